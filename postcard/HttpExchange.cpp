/*
 * Builds and carries out the postcard sender's plain HTTP/1.0 traffic. Callers frame a request
 * into bytes with frameGetRequest or framePostRequest, URL-encoding values on the way. They pass
 * it to exchangeWithHost, which opens one HttpConnection, and read the outcome with
 * parseHttpStatus. The exchange limits are process-wide state: each connection copies them when it
 * is built, so setExchangeLimits only affects connections made later.
 */
#include "postcard/HttpExchange.h"

namespace network {

namespace {

const char16_t hexDigits[] = u"0123456789ABCDEF";

bool isKeptInUrls(char16_t c) {
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    for (const char16_t* kept = u"$-_.!*'(),"; *kept; ++kept)
        if (c == *kept) return true;
    return false;
}

// A function-local static made on first use; every HttpConnection copies it, and setExchangeLimits
// overwrites it.
ExchangeLimits& currentExchangeLimits() {
    static ExchangeLimits limits;
    return limits;
}

}  // namespace

// ---- URL encoding --------------------------------------------------------------

void urlEncodeChar(char16_t character, String& out) {
    if (isKeptInUrls(character)) {
        out.concat(character);
        return;
    }
    out.concat(u'%');
    // The high hex digit goes first, then the low one: '@' (0x40) becomes "%40".
    out.concat(hexDigits[(character >> 4) & 0xF]);
    out.concat(hexDigits[character & 0xF]);
}

String urlEncodeText(const char16_t* text, unsigned count) {
    String encoded(u"");
    for (unsigned i = 0; i < count; ++i) urlEncodeChar(text[i], encoded);
    return encoded;
}

String urlEncode(const String& value) { return urlEncodeText(value.text(), value.numChars()); }

// ---- replies -----------------------------------------------------------------

void parseHttpStatus(const container::Vector<char>& reply, int& code, int& statusClass) {
    // These defaults stand whenever the status line cannot be read.
    code = 303;
    statusClass = 501;
    unsigned end = 0;
    while (end < reply.size() && reply.get(end) != '\r' && reply.get(end) != '\n') ++end;

    // One character per byte, widened with its sign as the replies are read.
    String line(u"");
    line.reserve(end + 1);
    for (unsigned i = 0; i < end; ++i)
        line.concat(static_cast<char16_t>(static_cast<signed char>(reply.get(i))));
    container::Vector<String> words;
    string::split(line, u" \r\n", words);
    // For "HTTP/1.1 404 Not Found" the second word is "404", so the code stays 303 and the class
    // becomes 400.
    if (words.size() < 2 || words.get(1).numChars() < 3) return;

    const String& status = words.get(1);
    if (status.compare(u"200") == 1) code = 200;
    else if (status.compare(u"302") == 1) code = 302;
    const char16_t first = status.charAt(0);
    if (first >= u'1' && first <= u'5') statusClass = (first - u'0') * 100;
}

// ---- requests ------------------------------------------------------------------

void appendEightBit(const String& text, container::Vector<char>& out) {
    const char16_t* chars = text.text();
    const unsigned count = text.numChars();
    out.reserve(out.size() + count);
    for (unsigned i = 0; i < count; ++i) out.put(static_cast<char>(chars[i] & 0xFF));
}

void frameGetRequest(const String& host, const String& target, container::Vector<char>& out) {
    out.clear();
    // No body and no Content-Length: the head alone, ending with the empty line.
    appendEightBit(u"GET " + target + u" HTTP/1.0\r\nHost: " + host + u"\r\n\r\n", out);
}

void framePostRequest(const String& host, const String& target, const container::Vector<String>& headers,
                      const String& body, container::Vector<char>& out) {
    String head = u"POST " + target + u" HTTP/1.0\r\nHost: " + host + u"\r\n";
    for (const String& header : headers) head += header + u"\r\n";
    // The body's character count equals its byte count, since appendEightBit writes one byte per
    // character.
    head += u"Content-Length: " + string::fromUInt(body.numChars()) + u"\r\n\r\n";
    out.clear();
    appendEightBit(head, out);
    appendEightBit(body, out);
}

// ---- exchanges ---------------------------------------------------------------------

const ExchangeLimits& exchangeLimits() { return currentExchangeLimits(); }

void setExchangeLimits(const ExchangeLimits& limits) { currentExchangeLimits() = limits; }

void splitHostAndPort(const String& host, String& name, std::uint16_t& port) {
    name = host;
    port = 80;
    // The last colon splits: "example.com:8080" gives example.com and 8080, while "host:",
    // "host:0" or "host:x1" keep the whole text and port 80.
    const int colon = host.lastIndexOf(u':');
    if (colon < 0) return;
    const unsigned digits = host.numChars() - static_cast<unsigned>(colon) - 1;
    // At most five digits keep value well inside unsigned range before the 65535 check.
    if (digits == 0 || digits > 5) return;
    unsigned value = 0;
    for (unsigned i = static_cast<unsigned>(colon) + 1; i < host.numChars(); ++i) {
        const char16_t c = host.charAt(i);
        if (c < u'0' || c > u'9') return;
        value = value * 10 + (c - u'0');
    }
    if (value == 0 || value > 65535) return;
    name = String(host.text(), static_cast<unsigned>(colon));
    port = static_cast<std::uint16_t>(value);
}

HttpConnection::HttpConnection() : m_limits(exchangeLimits()), m_time(m_limits.waitMilliseconds) {}

HttpConnection::~HttpConnection() { m_socket.close(); }

bool HttpConnection::connect(const String& host) {
    // A connection serves one connect only; a second call fails even when the first one failed.
    if (m_used) return false;
    m_used = true;
    // Connecting, sending, receiving and closing all share this one deadline, which starts here.
    m_time = TimeLimit(m_limits.waitMilliseconds, m_limits.exchangeMilliseconds);
    String name;
    std::uint16_t port = 80;
    splitHostAndPort(host, name, port);
    AddressList* addresses = resolve(name, port, false);
    if (!addresses) return false;
    const Socket noCancel;
    const int connected = m_socket.connectWithTimeout(addresses, noCancel, m_time);
    // The address list is freed whatever the outcome.
    freeAddresses(addresses);
    if (connected == waitDone) return true;
    m_socket.close();
    return false;
}

bool HttpConnection::exchange(const container::Vector<char>& request, container::Vector<char>& reply) {
    reply.clear();
    if (!m_socket.isOpen()) return false;
    const Socket noCancel;
    // Each step runs only after the one before it succeeded, and all of them count against m_time.
    const bool done = m_socket.sendWithTimeout(request.data(), request.size(), noCancel, m_time) == waitDone &&
                      m_socket.receiveWithTimeout(reply, noCancel, m_time, m_limits.maxReplyBytes) == waitDone &&
                      m_socket.closeGracefullyWithTimeout(noCancel, m_time, m_limits.maxReplyBytes) == waitDone;
    m_socket.close();
    // A partial reply is never handed back.
    if (!done) reply.clear();
    return done;
}

bool exchangeWithHost(const String& host, const container::Vector<char>& request, container::Vector<char>& reply) {
    HttpConnection connection;
    // A failed connect still leaves reply empty, as a failed exchange would.
    if (!connection.connect(host)) {
        reply.clear();
        return false;
    }
    return connection.exchange(request, reply);
}

}  // namespace network
