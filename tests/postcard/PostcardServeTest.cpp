// The postcard request against loopback serve hosts and a loopback web host
// that takes the failure reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PostcardTestSupport.h"
#include "math/Random.h"
#include "postcard/PostcardServe.h"

namespace {

using postcard_test::httpReply;
using postcard_test::LoopbackServer;
using postcard_test::requestLine;

const std::string serveReport = "GET /cgi-bin/Marova2/postcardServeFailed.pl?";

container::Vector<String> serveList(const std::vector<std::string>& words) {
    container::Vector<String> list;
    for (const std::string& word : words) list.put(string::fromUtf8(word));
    return list;
}

class PostcardServeTest : public ::testing::Test {
protected:
    // Posts the postcard of Ann to Bob over the pairs, from the start `start`.
    bool post(const std::vector<std::string>& words, int start = 0, bool download = true, bool alternate = true,
              const char16_t* language = u"en") {
        math::seedRandom(postcard_test::seedForRandomInt(static_cast<int>(words.size() / 2), start));
        PostcardServe serve(serveList(words));
        return serve.runPostcardServe(u"ann@example.org", u"bob@example.net", u"Ann Lee", u"http://p.example/1.jpg",
                                      u"http://p.example/2.jpg", u"http://example.org/get", language, download,
                                      alternate);
    }

    LoopbackServer webHost{LoopbackServer::Behaviour::Answer, httpReply("200 OK")};
    postcard_test::ScopedExchangeLimits limits{2000, 4000, 1u << 20};
    postcard_test::ScopedServiceHosts service{"query.invalid", webHost.host()};
};

TEST_F(PostcardServeTest, TheFormCarriesItsFieldsInOrder) {
    const std::string common = "from=ann%40example.org&to=bob%40example.net&sender=Ann%20Lee"
                               "&image1URL=http%3A%2F%2Fp.example%2F1.jpg&image2URL=http%3A%2F%2Fp.example%2F2.jpg";
    struct Case {
        bool download;
        bool alternate;
        const char16_t* language;
        std::string tail;
    };
    const Case cases[] = {
        {true, true, u"en", "&downloadLink=http%3A%2F%2Fexample.org%2Fget"},
        {false, true, u"en", "&enableDownload=0"},
        {true, false, u"en", "&downloadLink=http%3A%2F%2Fexample.org%2Fget&enableAlternateView=0"},
        {false, false, u"de", "&enableDownload=0&enableAlternateView=0&language=de"},
        {true, true, u"EN", "&downloadLink=http%3A%2F%2Fexample.org%2Fget&language=EN"},
        {true, true, u"", "&downloadLink=http%3A%2F%2Fexample.org%2Fget&language="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        LoopbackServer serveHost(LoopbackServer::Behaviour::Answer, httpReply("200 OK"));
        ASSERT_TRUE(serveHost.ok());
        ASSERT_TRUE(post({serveHost.host(), "/serve.pl"}, 0, c.download, c.alternate, c.language));
        const std::string request = serveHost.request();
        EXPECT_TRUE(postcard_test::isWellFramed(request)) << request;
        EXPECT_EQ(requestLine(request), "POST /serve.pl");
        const std::string body = common + c.tail;
        EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n"),
                  std::string::npos)
            << request;
        EXPECT_EQ(postcard_test::requestBody(request), body);
    }
    EXPECT_EQ(webHost.connections(), 0);

    // Letters, digits and "$-_.!*'()," stay as they are in a value.
    EXPECT_EQ(PostcardServe::formBody(u"a@b", u"c d", u"x+y", u"http://h/$-_.!*'(),~", u"\u00e9", u"", u"en", false, true)
                  .toUtf8(),
              "from=a%40b&to=c%20d&sender=x%2By&image1URL=http%3A%2F%2Fh%2F$-_.!*'(),%7E&image2URL=%E9"
              "&enableDownload=0");
}

TEST_F(PostcardServeTest, AFailedHostIsReportedAndTheNextAsked) {
    LoopbackServer failing(LoopbackServer::Behaviour::Answer, httpReply("500 Oops"));
    LoopbackServer accepting(LoopbackServer::Behaviour::Answer, httpReply("200 OK", "FAILED: not sent"));
    LoopbackServer unused(LoopbackServer::Behaviour::Answer, httpReply("200 OK"));
    ASSERT_TRUE(failing.ok() && accepting.ok() && unused.ok());
    ASSERT_TRUE(post({failing.host(), "/s1", accepting.host(), "/s2", unused.host(), "/s3"}, 0));
    EXPECT_EQ(failing.connections(), 1);
    EXPECT_EQ(accepting.connections(), 1);
    EXPECT_EQ(unused.connections(), 0);
    EXPECT_EQ(postcard_test::reportLines(webHost.requests(1)),
              (std::vector<std::string>{serveReport + "to=bob%40example.net&sender=Ann%20Lee&host=127.0.0.1%3A" +
                                        std::to_string(failing.port()) + "&path=%2Fs1"}));

    // Nobody takes it: one report per pair, and the run fails.
    ASSERT_FALSE(post({failing.host(), "/s1", "nowhere.invalid", "/s2", "a b", "/s3"}, 0));
    const std::vector<std::string> reports = postcard_test::reportLines(webHost.requests(4));
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[2], serveReport + "to=bob%40example.net&sender=Ann%20Lee&host=nowhere.invalid&path=%2Fs2");
    EXPECT_EQ(reports[3], serveReport + "to=bob%40example.net&sender=Ann%20Lee&host=a%20b&path=%2Fs3");
}

TEST_F(PostcardServeTest, TheStartIsDrawnInclusivelySoTheLastDrawStartsAtTheFirstPair) {
    LoopbackServer first(LoopbackServer::Behaviour::Answer, httpReply("500 Oops"));
    LoopbackServer second(LoopbackServer::Behaviour::Answer, httpReply("500 Oops"));
    ASSERT_TRUE(first.ok() && second.ok());
    for (int start : {2, 1}) {
        SCOPED_TRACE(start);
        EXPECT_FALSE(post({first.host(), "/a", second.host(), "/b"}, start));
        const int firstAt = first.acceptOrder().back();
        const int secondAt = second.acceptOrder().back();
        if (start == 2) {
            EXPECT_LT(firstAt, secondAt);
        } else {
            EXPECT_LT(secondAt, firstAt);
        }
    }

    // Lists that cannot be used send nothing.
    for (const std::vector<std::string>& words : {std::vector<std::string>{}, std::vector<std::string>{"h"}}) {
        PostcardServe serve(serveList(words));
        EXPECT_FALSE(serve.runPostcardServe(u"a", u"b", u"c", u"d", u"e", u"f", u"en", true, true));
    }
    EXPECT_EQ(first.connections() + second.connections(), 4);
}

}  // namespace
