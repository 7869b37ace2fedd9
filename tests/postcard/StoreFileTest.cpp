// The image store against a loopback storage endpoint, loopback web store hosts
// and a loopback web host that takes the failure reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PostcardTestSupport.h"
#include "math/Random.h"
#include "postcard/StoreFile.h"

namespace {

using postcard_test::httpReply;
using postcard_test::LoopbackServer;
using postcard_test::requestLine;
using postcard_test::storageDate;

// Every failure report is a GET of this script, with the failed pair's host and path as
// URL-encoded query fields.
const std::string storeReport = "GET /cgi-bin/Marova2/storeFileFailed.pl?";

container::Vector<String> wordList(const std::vector<std::string>& words) {
    container::Vector<String> list;
    for (const std::string& word : words) list.put(string::fromUtf8(word));
    return list;
}

// The host of a server, URL-encoded as the reports carry it.
std::string encodedHost(const LoopbackServer& server) { return "127.0.0.1%3A" + std::to_string(server.port()); }

// Three loopback servers stand in for the storage endpoint, the web store and the web host that
// takes failure reports. Storage answers storageStatus, which is 403 by default so storage pairs
// fail, and the web store answers webStoreReply. storageSettings and service come after the
// servers because members are built in declaration order and they need the servers' hosts.
class StoreFileTest : public ::testing::Test {
protected:
    String picture(const std::string& bytes, const std::string& name = "front.jpg") {
        EXPECT_TRUE(testing_support::writeFile(folder.file(name), bytes));
        return string::fromUtf8(folder.file(name));
    }

    // Uploads one picture over the words, from the start `start`.
    bool upload(const std::vector<std::string>& words, const String& file, int start = 0) {
        // With the default start of 0, the tests below expect the pairs to be tried from the first
        // one on.
        math::seedRandom(postcard_test::seedForRandomModulo(static_cast<int>(words.size() / 2), start));
        // Cleared first, so a failed upload cannot leave an earlier address behind.
        url = String(u"");
        StoreFile store(wordList(words));
        return store.attemptUploadImage(file, url, string::fromUtf8(storageDate));
    }

    // Waits for at least atLeast requests at the web host and keeps their report lines.
    std::vector<std::string> reports(std::size_t atLeast) { return postcard_test::reportLines(webHost.requests(atLeast)); }

    std::string storageStatus = "403 Forbidden";
    LoopbackServer storage{[this](const std::string&) { return httpReply(storageStatus, "<Error/>"); }};
    std::string webStoreReply = httpReply("200 OK", "BEGIN_RESPONSE:http://pictures.example.org/p1.jpg\n");
    LoopbackServer webStore{[this](const std::string&) { return webStoreReply; }};
    LoopbackServer webHost{LoopbackServer::Behaviour::Answer, httpReply("200 OK")};

    testing_support::TempDir folder;
    postcard_test::ScopedExchangeLimits limits{2000, 4000, 1u << 20};
    postcard_test::ScopedStorageSettings storageSettings{storage.host()};
    postcard_test::ScopedServiceHosts service{"query.invalid", webHost.host(), "postcards@example.org"};
    String url;
};

TEST_F(StoreFileTest, AFailedStoragePairIsReportedBeforeTheWebStoreIsAsked) {
    ASSERT_TRUE(storage.ok() && webStore.ok() && webHost.ok());
    const std::string bytes = postcard_test::patternBytes(1000);
    ASSERT_TRUE(upload({"s3", "postcard-pictures", webStore.host(), "/store.pl"}, picture(bytes)));
    EXPECT_EQ(url.toUtf8(), "http://pictures.example.org/p1.jpg\n");   // the line break stays

    // Storage first, then its report, then the web store.
    ASSERT_EQ(storage.acceptOrder().size(), 1u);
    ASSERT_EQ(webHost.acceptOrder().size(), 1u);
    ASSERT_EQ(webStore.acceptOrder().size(), 1u);
    // The acceptOrder values are compared across servers, which gives the order in which the three
    // connections came.
    EXPECT_LT(storage.acceptOrder()[0], webHost.acceptOrder()[0]);
    EXPECT_LT(webHost.acceptOrder()[0], webStore.acceptOrder()[0]);
    EXPECT_EQ(reports(1), (std::vector<std::string>{storeReport + "host=s3&path=postcard-pictures"}));
    // The key is i, then two hex numbers without padding, then .jpg.
    EXPECT_TRUE(std::regex_match(requestLine(storage.request()),
                                 std::regex("PUT /postcard-pictures/i[0-9a-f]{1,8}[0-9a-f]{1,8}\\.jpg")))
        << storage.request().substr(0, 80);
    EXPECT_NE(storage.request().find("\r\nContent-Type: mime/jpeg\r\n"), std::string::npos);
    EXPECT_NE(storage.request().find("\r\nx-amz-acl: public-read\r\n"), std::string::npos);

    // The web store gets the picture as Base64 text in a form field.
    const std::string posted = webStore.request();
    EXPECT_TRUE(postcard_test::isWellFramed(posted)) << posted.substr(0, 300);
    EXPECT_EQ(requestLine(posted), "POST /store.pl?extension=jpg&encoding=base64");
    EXPECT_NE(posted.find("\r\nFrom: postcards@example.org\r\nContent-Type: application/x-www-form-urlencoded\r\n"),
              std::string::npos);
    const std::string body = postcard_test::requestBody(posted);
    ASSERT_EQ(body.rfind("data=", 0), 0u);
    // Base64's +, / and = are percent-encoded, so none may appear raw after data=.
    EXPECT_EQ(body.find_first_of("+/=", 5), std::string::npos);
    EXPECT_EQ(postcard_test::base64Decoded(postcard_test::urlDecoded(body.substr(5))), bytes);
}

TEST_F(StoreFileTest, AStoredObjectIsAddressedByItsBucketAndKey) {
    storageStatus = "200 OK";
    ASSERT_TRUE(upload({"s3", "postcard-pictures"}, picture("jpeg")));
    const std::string line = requestLine(storage.request());
    const std::string key = line.substr(line.rfind('/') + 1);
    // A stored picture's address is the storage host, bucket and key. A success sends no report,
    // so the web host sees no connection.
    EXPECT_EQ(url.toUtf8(), "http://" + storage.host() + "/postcard-pictures/" + key);
    EXPECT_EQ(webHost.connections(), 0);
}

TEST_F(StoreFileTest, KeysComeFromTheSystemsRandomSource) {
    // Both numbers are written in lowercase hex without padding and simply joined, so 0x1a and 0
    // give i1a0.
    EXPECT_EQ(StoreFile::storageKey(0x1a, 0).toUtf8(), "i1a0.jpg");
    EXPECT_EQ(StoreFile::storageKey(0xffffffffu, 0x10).toUtf8(), "iffffffff10.jpg");
    EXPECT_EQ(StoreFile::storageKey(0x7fff, 0x7fff).toUtf8(), "i7fff7fff.jpg");

    // Players whose run-time generators start alike still get different keys.
    std::set<std::string> keys;
    // Reseeding math's generator to 42 before each key would repeat any key drawn from it. At
    // least 19 of the 20 keys differ, so the key does not come from that generator.
    for (int i = 0; i < 20; ++i) {
        math::seedRandom(42);
        const std::string key = StoreFile::storageKey().toUtf8();
        EXPECT_TRUE(std::regex_match(key, std::regex("i[0-9a-f]{2,16}\\.jpg"))) << key;
        keys.insert(key);
    }
    EXPECT_GE(keys.size(), 19u);
}

TEST_F(StoreFileTest, WebStoreAnswersWithoutAnAddressFailThePair) {
    struct Case {
        const char* name;
        std::string reply;
        const char* url;   // null: the pair fails
    };
    // Status 500 fails even with the tag, while 201 passes. Everything after BEGIN_RESPONSE:,
    // spaces and line breaks included, becomes the address, and nothing after it fails.
    const Case cases[] = {
        {"200 without the tag", httpReply("200 OK", "stored"), nullptr},
        {"the tag at the very end", httpReply("200 OK", "BEGIN_RESPONSE:"), nullptr},
        {"status 500", httpReply("500 Oops", "BEGIN_RESPONSE:http://x/1.jpg"), nullptr},
        {"status 201", httpReply("201 Created", "BEGIN_RESPONSE:http://x/1.jpg"), "http://x/1.jpg"},
        {"everything after the tag", httpReply("200 OK", "x BEGIN_RESPONSE: a b\r\nc"), " a b\r\nc"},
    };
    std::size_t failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        webStoreReply = c.reply;
        EXPECT_EQ(upload({webStore.host(), "/store.pl"}, picture("abc")), c.url != nullptr);
        if (c.url) {
            EXPECT_EQ(url.toUtf8(), c.url);
        } else {
            ++failures;
        }
        // Reports accumulate over the cases, so the count is checked against all failures so far.
        EXPECT_EQ(reports(failures).size(), failures);
    }
    const std::vector<std::string> lines = reports(failures);
    for (const std::string& line : lines)
        EXPECT_EQ(line, storeReport + "host=" + encodedHost(webStore) + "&path=%2Fstore.pl");
}

TEST_F(StoreFileTest, AnUnreachableWebStoreEndsThePicturesUpload) {
    // The first pair's host cannot be reached, which ends the upload: the later web store and
    // storage pairs see no connection.
    ASSERT_FALSE(upload({"nowhere.invalid", "/a", webStore.host(), "/b", "s3", "bucket"}, picture("abc")));
    EXPECT_EQ(webStore.connections(), 0);
    EXPECT_EQ(storage.connections(), 0);
    EXPECT_EQ(reports(1), (std::vector<std::string>{storeReport + "host=nowhere.invalid&path=%2Fa"}));
}

TEST_F(StoreFileTest, APictureAboveTheStorageLimitCanOnlyGoToAWebStore) {
    // The picture is one byte over maxStorageBytes. Each storage pair is reported without being
    // contacted, and the web store still takes the picture.
    const std::string bytes = postcard_test::patternBytes(StoreFile::maxStorageBytes + 1);
    ASSERT_TRUE(upload({"s3", "one", "s3", "two", webStore.host(), "/w"}, picture(bytes)));
    EXPECT_EQ(storage.connections(), 0);
    EXPECT_EQ(reports(2), (std::vector<std::string>{storeReport + "host=s3&path=one", storeReport + "host=s3&path=two"}));
    EXPECT_EQ(postcard_test::base64Decoded(postcard_test::urlDecoded(postcard_test::requestBody(webStore.request()).substr(5))),
              bytes);
}

TEST_F(StoreFileTest, ContentLengthCountsTheEncodedText) {
    struct Case {
        std::string bytes;
        const char* body;
        const char* length;
    };
    // Content-Length counts the body after URL encoding. For example, "a" is YQ== in Base64, each
    // = becomes %3D, and with data= in front that is 13 bytes.
    const Case cases[] = {
        {"abc", "data=YWJj", "9"},
        {std::string("\0\0\x3e", 3), "data=AAA%2B", "11"},
        {std::string("\0\0\x3f", 3), "data=AAA%2F", "11"},
        {"a", "data=YQ%3D%3D", "13"},
    };
    std::size_t posts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ASSERT_TRUE(upload({webStore.host(), "/w"}, picture(c.bytes)));
        // Every case posts to the same server, so this waits for the total posted so far.
        const std::vector<std::string> requests = webStore.requests(++posts);
        ASSERT_EQ(requests.size(), posts);
        const std::string& posted = requests.back();
        EXPECT_TRUE(postcard_test::isWellFramed(posted)) << posted;
        EXPECT_NE(posted.find(std::string("\r\nContent-Length: ") + c.length + "\r\n\r\n"), std::string::npos) << posted;
        EXPECT_EQ(postcard_test::requestBody(posted), c.body);
    }
}

TEST_F(StoreFileTest, AMissingOrEmptyPictureFailsEveryPair) {
    for (const std::string& file : {folder.file("missing.jpg"), folder.file("empty.jpg")}) {
        SCOPED_TRACE(file);
        // Rewritten on each pass, while missing.jpg is never written.
        testing_support::writeFile(folder.file("empty.jpg"), "");
        const int reportsBefore = webHost.connections();
        EXPECT_FALSE(upload({"s3", "bucket", webStore.host(), "/w"}, string::fromUtf8(file)));
        // Both pairs fail and each sends one report, without either server being contacted.
        EXPECT_EQ(webHost.connections() - reportsBefore, 2);
    }
    EXPECT_EQ(storage.connections(), 0);
    EXPECT_EQ(webStore.connections(), 0);
}

TEST_F(StoreFileTest, ListsThatCannotBeUsedFailWithoutTraffic) {
    // A list with no words or an odd count makes attemptUploadImage fail. The connection count
    // afterwards shows these lists sent nothing.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, std::vector<std::string>{"s3"}, std::vector<std::string>{"s3", "b", "h"}}) {
        StoreFile store(wordList(words));
        EXPECT_FALSE(store.attemptUploadImage(picture("abc"), url, u"today"));
    }
    // A pair that cannot be sent is reported and the next one asked.
    ASSERT_TRUE(upload({"bad host", "/w", webStore.host(), "/w"}, picture("abc")));
    // The space in the unusable host appears as %20 in the report.
    EXPECT_EQ(reports(1), (std::vector<std::string>{storeReport + "host=bad%20host&path=%2Fw"}));
    EXPECT_EQ(storage.connections() + webStore.connections(), 1);
}

TEST_F(StoreFileTest, TheSecondPictureWaitsForTheFirst) {
    String url1;
    String url2;
    StoreFile store(wordList({webStore.host(), "/w"}));
    // Both pictures go through the same pair and get the web store's one canned address.
    ASSERT_TRUE(store.uploadImages(picture("front", "front.jpg"), picture("back", "back.jpg"), url1, url2,
                                   string::fromUtf8(storageDate)));
    EXPECT_EQ(url1.toUtf8(), "http://pictures.example.org/p1.jpg\n");
    EXPECT_EQ(url2.toUtf8(), "http://pictures.example.org/p1.jpg\n");
    EXPECT_EQ(webStore.connections(), 2);

    webStoreReply = httpReply("500 Oops");
    EXPECT_FALSE(store.uploadImages(picture("front", "front.jpg"), picture("back", "back.jpg"), url1, url2,
                                    string::fromUtf8(storageDate)));
    EXPECT_EQ(webStore.connections(), 3);   // the second picture was not tried
}

}  // namespace
