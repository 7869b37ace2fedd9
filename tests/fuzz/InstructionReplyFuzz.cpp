// The instruction query's reading of a query host's answer: the status, the
// tag and the four lines. What it takes is used as the later steps use it: each
// pair framed into a request, the status and date into a form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "container/Vector.h"
#include "postcard/HttpExchange.h"
#include "postcard/PostcardQuery.h"
#include "postcard/PostcardServe.h"

namespace {

void frameEveryPair(const container::Vector<String>& words) {
    if (words.size() == 0 || words.size() % 2 != 0 || words.size() > 2 * PostcardQuery::maxInstructionPairs)
        std::abort();
    container::Vector<char> request;
    for (unsigned i = 0; i < words.size(); i += 2) {
        const String& host = *words.getRef(i);
        const String& path = *words.getRef(i + 1);
        if (!network::isSendableWord(host) || !network::isSendableWord(path)) std::abort();
        network::frameGetRequest(host, path, request);
        // A sendable word never breaks the request line: "GET ", the path, " HTTP/1.0", and its end.
        for (unsigned b = 0; b < request.size(); ++b) {
            if (request.get(b) != '\r' && request.get(b) != '\n') continue;
            if (b != 4 + path.numChars() + 9) std::abort();
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const container::Vector<char> reply = fuzzing::byteVector(data, size);

    int code = 0;
    int statusClass = 0;
    network::parseHttpStatus(reply, code, statusClass);

    String status;
    String date;
    container::Vector<String> store;
    container::Vector<String> serve;
    if (!PostcardQuery::parseInstructions(reply, status, date, store, serve)) {
        if (store.size() || serve.size() || status.numChars() || date.numChars()) std::abort();
        return 0;
    }
    frameEveryPair(store);
    frameEveryPair(serve);
    const String body = PostcardServe::formBody(status, date, *serve.getRef(0), *store.getRef(0), *store.getRef(1),
                                                u"", status, statusClass == 200, code == 200);
    if (body.numChars() == 0) std::abort();
    return 0;
}
