// The postcard sender's reading of a reply: the status line's code and class,
// and the reply taken as text (one character per byte) and URL-encoded again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "container/Vector.h"
#include "postcard/HttpExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    container::Vector<char> reply;
    reply.reserve(static_cast<unsigned>(size));
    for (std::size_t i = 0; i < size; ++i) reply.put(static_cast<char>(data[i]));

    int code = 0;
    int statusClass = 0;
    network::parseHttpStatus(reply, code, statusClass);
    if (code != 200 && code != 302 && code != 303) std::abort();
    if (statusClass != 501 && (statusClass < 100 || statusClass > 500 || statusClass % 100 != 0)) std::abort();
    if (code == 200 && statusClass != 200) std::abort();

    String text;
    text.convertFromASCII(reply);
    if (text.numChars() != reply.size()) std::abort();
    const String encoded = network::urlEncode(text);
    // Every byte is kept as it is or becomes three characters.
    if (encoded.numChars() < text.numChars() || encoded.numChars() > 3 * text.numChars()) std::abort();

    // The body after the head, as the callers look for their answers in it.
    const int head = text.indexOf(u"\r\n\r\n");
    if (head >= 0) network::urlEncodeText(text.text() + head, text.numChars() - static_cast<unsigned>(head));
    return 0;
}
