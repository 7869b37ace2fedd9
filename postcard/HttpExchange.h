#pragma once
// What every request of the postcard sender shares: URL encoding of query and
// form values, the framing of GET and POST requests, one HTTP/1.0 exchange per
// connection, and the reading of a reply's status.
//
// An exchange never waits for ever: each wait (connect, send, receive, close)
// lasts at most the time per wait, the whole exchange from the connect on at
// most the time per exchange, and a reply may hold at most the reply cap; any of
// them ends the exchange as failed. Tests lower the limits.

#include <cstdint>

#include "container/Vector.h"
#include "network/Socket.h"
#include "string/XString.h"

namespace network {

// ---- URL encoding --------------------------------------------------------------

// Appends one character: digits, basic Latin letters and "$-_.!*'()," as they
// are; anything else as "%" and two upper-case hexadecimal digits of the
// character's low eight bits (a blank is %20, a plus sign %2B).
void urlEncodeChar(char16_t character, String& out);
// The encoding of `count` characters of text.
String urlEncodeText(const char16_t* text, unsigned count);
String urlEncode(const String& value);

// ---- replies -----------------------------------------------------------------

// The status of a reply: the status line is the bytes up to the first carriage
// return or line feed; its second word gives the code (200 or 302 when it is
// exactly that, else 303) and the class (100 to 500 after its first digit). A
// reply without a second word of at least three characters, or whose word does
// not start with a digit from 1 to 5, has the code 303 and the class 501.
void parseHttpStatus(const container::Vector<char>& reply, int& code, int& statusClass);

// ---- requests ------------------------------------------------------------------

// Appends the text as 8-bit bytes: the low byte of each character, no
// terminating zero.
void appendEightBit(const String& text, container::Vector<char>& out);

// A GET request for `target` (path and query) on `host`: the request line, the
// Host header and the empty line that ends the head. Nothing follows.
void frameGetRequest(const String& host, const String& target, container::Vector<char>& out);
// A POST request: the request line, the Host header, each of `headers` (whole
// header lines without their line end), the Content-Length of the body, the
// empty line, and the body as 8-bit text (the low byte of each character).
// Nothing follows the body.
void framePostRequest(const String& host, const String& target, const container::Vector<String>& headers,
                      const String& body, container::Vector<char>& out);

// ---- exchanges ---------------------------------------------------------------------

struct ExchangeLimits {
    unsigned waitMilliseconds = 30000;        // each connect, send, receive or close wait
    unsigned exchangeMilliseconds = 120000;   // one whole exchange, from the connect on
    unsigned maxReplyBytes = 1u << 20;        // the largest reply taken
};

// The limits every exchange starts with; setExchangeLimits replaces them for the
// exchanges that start afterwards.
const ExchangeLimits& exchangeLimits();
void setExchangeLimits(const ExchangeLimits& limits);

// The host name and port of a host as the service names it: "name" is port 80,
// "name:port" (a decimal port from 1 to 65535) that port.
void splitHostAndPort(const String& host, String& name, std::uint16_t& port);

// One connection for one request and its reply.
class HttpConnection {
public:
    // Takes the current exchange limits; the time per exchange starts at connect.
    HttpConnection();
    // Closes at once when still open.
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Resolves the host (see splitHostAndPort) and connects to the first of its
    // addresses that takes the connection. False when already used, when the
    // name does not resolve, or when no connection results within the limits.
    bool connect(const String& host);
    // Sends the whole request, reads the reply until the host closes and closes
    // gracefully. False when the connection was not made, when any of the three
    // fails or passes a limit, or when the reply would exceed the cap; `reply`
    // is empty then. The connection is closed either way.
    bool exchange(const container::Vector<char>& request, container::Vector<char>& reply);

private:
    ExchangeLimits m_limits;
    TimeLimit m_time;
    Socket m_socket;
    bool m_used = false;
};

// Connects to the host and makes one exchange.
bool exchangeWithHost(const String& host, const container::Vector<char>& request, container::Vector<char>& reply);

}  // namespace network
