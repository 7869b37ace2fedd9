/*
 * Tests the HTTP client pieces: URL encoding, parsing the status line, framing GET and POST
 * requests, splitting host and port, and whole exchanges with loopback servers that answer, stay
 * silent, trickle, never stop or close early. `ScopedExchangeLimits` sets, for the duration of a
 * scope, the wait limit for each piece, the limit for the whole exchange, and the byte cap on a
 * reply, in that order. A failed exchange is expected to leave the reply empty. The last test is
 * skipped when no real server is configured.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "PostcardTestSupport.h"
#include "postcard/HttpExchange.h"

namespace {

using postcard_test::LoopbackServer;
using postcard_test::ScopedExchangeLimits;
using postcard_test::toBytes;
using postcard_test::toStdString;
using Clock = std::chrono::steady_clock;

// Milliseconds elapsed, measured on the steady clock so that wall-clock changes cannot skew the
// timing checks.
long millisecondsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TEST(UrlEncoding, KeepsTheSafeCharactersAndEncodesTheRestByTheirLowByte) {
    struct Case {
        std::u16string text;
        const char* encoded;
    };
    // Characters above 127 are encoded as their low byte even when that byte is a safe character:
    // U+4E2D becomes %2D, not '-'. The tilde is always encoded. An embedded zero survives because
    // the length is given explicitly.
    const Case cases[] = {
        {u"", ""},
        {u" +/=", "%20%2B%2F%3D"},
        {u"$-_.!*'(),", "$-_.!*'(),"},
        {u"azAZ09", "azAZ09"},
        {u"~", "%7E"},
        {u"a@b.org&x=1", "a%40b.org%26x%3D1"},
        {u"\r\n\t%", "%0D%0A%09%25"},
        {u"\u00E9", "%E9"},
        {u"\u4E2D", "%2D"},
        {u"\uFF80", "%80"},   // a byte above 127 read from a reply comes back as that byte
        {std::u16string(u"a\0b", 3), "a%00b"},
    };
    for (const Case& c : cases) {
        const String text(c.text.data(), static_cast<unsigned>(c.text.size()));
        EXPECT_EQ(network::urlEncode(text).toUtf8(), c.encoded) << c.encoded;
        EXPECT_EQ(network::urlEncodeText(c.text.data(), static_cast<unsigned>(c.text.size())).toUtf8(), c.encoded);
    }
    // Only the characters counted; appending keeps what was there.
    EXPECT_EQ(network::urlEncodeText(u"a b c", 3).toUtf8(), "a%20b");
    // urlEncodeChar appends to `out`, so "x=" is kept and "%2F" and "y" follow it.
    String out(u"x=");
    network::urlEncodeChar(u'/', out);
    network::urlEncodeChar(u'y', out);
    EXPECT_EQ(out.toUtf8(), "x=%2Fy");
}

TEST(UrlEncoding, EncodesAsciiAsPythonsQuoteExceptTheTilde) {
    std::u16string ascii;
    for (char16_t c = 0; c < 128; ++c) ascii.push_back(c);
    bool ran = false;
    std::string expected = postcard_test::toolOutput(
        {"python3", "-c",
         "import sys, urllib.parse; sys.stdout.write(urllib.parse.quote(''.join(map(chr, range(128))), "
         "safe=\"$-_.!*'(),\"))"},
        ran);
    if (!ran) GTEST_SKIP() << "python3 is not available";
    // Python's quote leaves '~' as it is, so the expected text has its tilde swapped for %7E
    // before the comparison.
    const std::size_t tilde = expected.find('~');
    ASSERT_NE(tilde, std::string::npos);
    expected.replace(tilde, 1, "%7E");
    EXPECT_EQ(network::urlEncode(String(ascii.data(), 128)).toUtf8(), expected);
}

TEST(HttpStatus, ReadsTheCodeAndClassFromTheStatusLine) {
    struct Case {
        std::string reply;
        int code;
        int statusClass;
    };
    // Only 200 and 302 are reported as such, and any other valid status comes back as 303 with its
    // hundreds class. Anything that cannot be read gives 303 and 501: a missing code, a code of
    // two digits, a code outside 100 to 599, a code in the wrong place, a status line that is not
    // first, or a non-ASCII byte in place of a digit.
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\n\r\nbody", 200, 200},
        {"HTTP/1.1 201 Created\r\n", 303, 200},
        {"HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\n", 302, 300},
        {"HTTP/1.0 404 Not Found\r\n", 303, 400},
        {"HTTP/1.0 100 Continue\r\n", 303, 100},
        {"HTTP/1.0 503 Busy\r\n", 303, 500},
        {"HTTP/1.0 200 OK\n\nbare line feeds", 200, 200},
        {"HTTP/1.0 302", 302, 300},   // no line end at all
        {"HTTP/1.0   200    OK\r\n", 200, 200},
        {"HTTP/1.0 2000 OK\r\n", 303, 200},
        {"", 303, 501},
        {"HTTP/1.0\r\n", 303, 501},
        {"HTTP/1.0 20 OK\r\n", 303, 501},
        {"HTTP/1.0 600 Odd\r\n", 303, 501},
        {"HTTP/1.0 OK 200\r\n", 303, 501},
        {"\r\nHTTP/1.0 200 OK\r\n", 303, 501},
        {"garbage\nHTTP/1.0 200 OK\r\n", 303, 501},
        {std::string("HTTP/1.0 \xB2\x30\x30 OK\r\n"), 303, 501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        int code = 0;
        int statusClass = 0;
        // The outputs start at 0 so that a parser that left them unset would be caught.
        network::parseHttpStatus(toBytes(c.reply), code, statusClass);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(statusClass, c.statusClass);
    }
}

TEST(HttpRequests, AreFramedWithTheHostAndNothingAfterTheMessage) {
    container::Vector<char> request;
    // A GET carries only the request line and the Host header, with no body and nothing after the
    // blank line.
    network::frameGetRequest(u"web.example.org", u"/cgi-bin/report.pl?host=a%20b", request);
    EXPECT_EQ(toStdString(request),
              "GET /cgi-bin/report.pl?host=a%20b HTTP/1.0\r\nHost: web.example.org\r\n\r\n");

    container::Vector<String> headers;
    headers.put(u"From: mail@example.org");
    headers.put(u"Content-Type: application/x-www-form-urlencoded");
    // Content-Length counts bytes: "from=a%40b&name=" is 16, and é is sent as the single byte
    // 0xE9, giving 17.
    network::framePostRequest(u"127.0.0.1:8080", u"/serve", headers, u"from=a%40b&name=\u00E9", request);
    EXPECT_EQ(toStdString(request),
              "POST /serve HTTP/1.0\r\nHost: 127.0.0.1:8080\r\nFrom: mail@example.org\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 17\r\n\r\n"
              "from=a%40b&name=\xE9");

    // Even with no headers and an empty body, a POST carries a Content-Length of 0.
    network::framePostRequest(u"h", u"/", container::Vector<String>(), u"", request);
    EXPECT_EQ(toStdString(request), "POST / HTTP/1.0\r\nHost: h\r\nContent-Length: 0\r\n\r\n");
}

TEST(HttpHosts, APortAfterAColonReplacesPort80) {
    struct Case {
        const char16_t* host;
        const char* name;
        unsigned port;
    };
    // A port is split off only when it is all digits and lies between 1 and 65535. Otherwise the
    // whole text stays as the name and the port is 80.
    const Case cases[] = {
        {u"www.example.org", "www.example.org", 80}, {u"127.0.0.1:8080", "127.0.0.1", 8080},
        {u"localhost:1", "localhost", 1},            {u"h:65535", "h", 65535},
        {u"h:65536", "h:65536", 80},                 {u"h:0", "h:0", 80},
        {u"h:", "h:", 80},                           {u"h:80x", "h:80x", 80},
        {u"h:123456", "h:123456", 80},
    };
    for (const Case& c : cases) {
        String name;
        std::uint16_t port = 0;
        network::splitHostAndPort(c.host, name, port);
        EXPECT_EQ(name.toUtf8(), c.name);
        EXPECT_EQ(port, c.port) << c.name;
    }
}

String hostOf(const LoopbackServer& server) { return string::fromUtf8(server.host()); }

TEST(HttpExchange, SendsTheRequestAndReadsTheWholeReply) {
    const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + postcard_test::patternBytes(5000);
    LoopbackServer server(LoopbackServer::Behaviour::Answer, reply);
    ASSERT_TRUE(server.ok());
    container::Vector<char> request;
    network::frameGetRequest(hostOf(server), u"/instructions?domain=example.org", request);

    container::Vector<char> received;
    // The stray '!' must not survive, because the exchange replaces what the reply vector held.
    received.put('!');
    ASSERT_TRUE(network::exchangeWithHost(hostOf(server), request, received));
    EXPECT_EQ(toStdString(received), reply);
    EXPECT_EQ(server.request(), "GET /instructions?domain=example.org HTTP/1.0\r\nHost: " + server.host() + "\r\n\r\n");
    EXPECT_EQ(server.connections(), 1);
}

TEST(HttpExchange, AReplyMayFillTheCapButNotPassIt) {
    const std::string reply = "HTTP/1.0 200 OK\r\n\r\n" + std::string(3000, 'r');
    // The reply is 19 header bytes plus 3000, or 3019. A cap of 3019 or more succeeds and a cap of
    // 100 fails, leaving the reply empty.
    for (unsigned cap : {3019u, 3020u, 5000u, 100u}) {
        SCOPED_TRACE(cap);
        ScopedExchangeLimits limits(2000, 5000, cap);
        LoopbackServer server(LoopbackServer::Behaviour::Answer, reply);
        ASSERT_TRUE(server.ok());
        container::Vector<char> received;
        const bool done = network::exchangeWithHost(hostOf(server), toBytes("GET / HTTP/1.0\r\n\r\n"), received);
        EXPECT_EQ(done, cap >= reply.size());
        EXPECT_EQ(toStdString(received), done ? reply : std::string());
    }
}

TEST(HttpExchange, HostsThatCannotBeReachedFailAtOnce) {
    std::uint16_t closedPort = 0;
    {
        // Once `gone` is destroyed its port is closed, so connecting to it is refused at once.
        LoopbackServer gone(LoopbackServer::Behaviour::Answer);
        ASSERT_TRUE(gone.ok());
        closedPort = gone.port();
    }
    // Waiting would outlast the test: they fail without a wait.
    ScopedExchangeLimits endless(3600000, 3600000, 1u << 20);
    // Names under .invalid never resolve, with or without a port.
    for (const std::string& host : {"127.0.0.1:" + std::to_string(closedPort), std::string("nowhere.invalid"),
                                    std::string("nowhere.invalid:8080")}) {
        SCOPED_TRACE(host);
        network::HttpConnection connection;
        EXPECT_FALSE(connection.connect(string::fromUtf8(host)));
        container::Vector<char> reply;
        // When connect has failed, exchange must fail too rather than wait.
        EXPECT_FALSE(connection.exchange(toBytes("GET / HTTP/1.0\r\n\r\n"), reply));
    }
}

TEST(HttpExchange, APeerThatStaysSilentFailsWithinTheWaitLimit) {
    // Only the wait limit can end it: the exchange's own would outlast the test.
    ScopedExchangeLimits limits(300, 3600000, 1u << 20);
    // The silent server accepts the connection and then sends nothing.
    LoopbackServer server(LoopbackServer::Behaviour::Silent);
    ASSERT_TRUE(server.ok());
    container::Vector<char> reply;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(network::exchangeWithHost(hostOf(server), toBytes("GET / HTTP/1.0\r\n\r\n"), reply));
    // The check allows 10 ms below the 300 ms limit.
    EXPECT_GE(millisecondsSince(start), 290);   // not cut short
    EXPECT_TRUE(reply.isEmpty());
}

TEST(HttpExchange, APeerThatNeverStopsFailsAtTheExchangeLimitOrTheCap) {
    {
        // Each piece comes within the wait limit; the whole exchange is limited.
        ScopedExchangeLimits limits(300, 700, 1u << 20);
        // The trickling server keeps sending small pieces, each within the 300 ms wait, so only
        // the 700 ms exchange limit stops it.
        LoopbackServer server(LoopbackServer::Behaviour::Trickle);
        ASSERT_TRUE(server.ok());
        container::Vector<char> reply;
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(network::exchangeWithHost(hostOf(server), toBytes("GET / HTTP/1.0\r\n\r\n"), reply));
        EXPECT_GE(millisecondsSince(start), 690);   // not cut short
    }
    {
        // Only the cap can end it: both time limits would outlast the test.
        ScopedExchangeLimits limits(3600000, 3600000, 256u << 10);
        LoopbackServer server(LoopbackServer::Behaviour::Endless);
        ASSERT_TRUE(server.ok());
        container::Vector<char> reply;
        EXPECT_FALSE(network::exchangeWithHost(hostOf(server), toBytes("GET / HTTP/1.0\r\n\r\n"), reply));
        // A reply cut off at the 256 KiB cap is thrown away, not returned in part.
        EXPECT_TRUE(reply.isEmpty());
    }
}

TEST(HttpExchange, APeerThatClosesWhileTheRequestIsSentFailsTheExchange) {
    ScopedExchangeLimits limits(2000, 5000, 1u << 20);
    LoopbackServer server(LoopbackServer::Behaviour::CloseEarly);
    ASSERT_TRUE(server.ok());
    // A 2 MiB body is sent so that the server can close before the request has been fully written.
    const std::string body = postcard_test::patternBytes(2u << 20);
    container::Vector<char> reply;
    EXPECT_FALSE(network::exchangeWithHost(hostOf(server), toBytes("PUT / HTTP/1.0\r\n\r\n" + body), reply));
    // The server read less than the body before it closed.
    EXPECT_LT(server.request().size(), body.size());
}

TEST(HttpExchange, ReadsTheStatusOfRealServers) {
    postcard_test::SignaturePeer peer;
    // The test is skipped, with the reason given, when no peer is configured.
    if (peer.host.empty()) GTEST_SKIP() << peer.reason;
    const String host = string::fromUtf8(peer.host);
    struct Case {
        const char16_t* path;
        const char* statusLine;
    };
    // Both an HTTP/1.0 and an HTTP/1.1 status line must parse as 200, and both bodies end in
    // "hello".
    for (const Case& c : {Case{u"/", "HTTP/1.0 200 OK\r\n"}, Case{u"/http11", "HTTP/1.1 200 OK\r\n"}}) {
        container::Vector<char> request;
        network::frameGetRequest(host, c.path, request);
        container::Vector<char> reply;
        ASSERT_TRUE(network::exchangeWithHost(host, request, reply));
        const std::string text = toStdString(reply);
        EXPECT_EQ(text.substr(0, std::string(c.statusLine).size()), c.statusLine);
        EXPECT_EQ(text.substr(text.size() - 5), "hello");
        int code = 0;
        int statusClass = 0;
        network::parseHttpStatus(reply, code, statusClass);
        EXPECT_EQ(code, 200);
        EXPECT_EQ(statusClass, 200);
    }
}

}  // namespace
