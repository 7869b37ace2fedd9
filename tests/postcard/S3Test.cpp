#include <gtest/gtest.h>

#include <string>

#include "PostcardTestSupport.h"
#include "postcard/S3.h"

namespace {

using postcard_test::LoopbackServer;
using postcard_test::ScopedExchangeLimits;
using postcard_test::ScopedStorageSettings;
using postcard_test::storageDate;

constexpr const char* okReply = "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n";

class S3Test : public ::testing::Test {
protected:
    // A picture file of `size` bytes.
    String picture(std::size_t size, const std::string& name = "picture.jpg") {
        bytes = postcard_test::patternBytes(size);
        const std::string path = folder.file(name);
        EXPECT_TRUE(testing_support::writeFile(path, bytes));
        return string::fromUtf8(path);
    }

    bool put(const String& file, bool publicRead = true, const char16_t* key = u"pictures/front-1.jpg") {
        network::S3 storage(300000);
        return storage.putFile(file, u"postcard-pictures", key, u"mime/jpeg", publicRead,
                               string::fromUtf8(storageDate));
    }

    // The signature of the Authorization header of a captured request.
    static std::string signatureOf(const std::string& request) {
        const std::string field = std::string("Authorization: AWS ") + postcard_test::testAccessKey + ":";
        const std::size_t at = request.find(field);
        if (at == std::string::npos) return std::string();
        const std::size_t start = at + field.size();
        return request.substr(start, request.find("\r\n", start) - start);
    }

    testing_support::TempDir folder;
    std::string bytes;
    ScopedExchangeLimits limits{2000, 10000, 1u << 20};
};

TEST_F(S3Test, PutSendsTheHeadInOrderAndThenExactlyTheFile) {
    for (bool publicRead : {true, false}) {
        SCOPED_TRACE(publicRead);
        LoopbackServer server(LoopbackServer::Behaviour::Answer, okReply);
        ASSERT_TRUE(server.ok());
        ScopedStorageSettings storage(server.host());
        ASSERT_TRUE(put(picture(300000), publicRead));

        const std::string request = server.request();
        const std::string signature = signatureOf(request);
        EXPECT_EQ(signature.size(), 28u);
        const std::string access = publicRead ? "public-read" : "private";
        const std::string head = "PUT /postcard-pictures/pictures/front-1.jpg HTTP/1.0\r\nHost: " + server.host() +
                                 "\r\nContent-Length: 300000\r\nAuthorization: AWS AKIAIOSFODNN7EXAMPLE:" + signature +
                                 "\r\nDate: " + storageDate + "\r\nContent-Type: mime/jpeg\r\nx-amz-acl: " + access +
                                 "\r\n\r\n";
        ASSERT_EQ(request.size(), head.size() + bytes.size());
        EXPECT_EQ(request.substr(0, head.size()), head);
        EXPECT_TRUE(request.compare(head.size(), std::string::npos, bytes) == 0);
    }
}

TEST_F(S3Test, TheSignatureCoversTheStringToSign) {
    LoopbackServer server(LoopbackServer::Behaviour::Answer, okReply);
    ASSERT_TRUE(server.ok());
    ScopedStorageSettings storage(server.host());
    for (bool publicRead : {true, false}) {
        SCOPED_TRACE(publicRead);
        ASSERT_TRUE(put(picture(1000), publicRead));
        const std::string stringToSign = std::string("PUT\n\nmime/jpeg\n") + storageDate + "\nx-amz-acl:" +
                                         (publicRead ? "public-read" : "private") +
                                         "\n/postcard-pictures/pictures/front-1.jpg";
        bool ran = false;
        const std::string expected = postcard_test::toolOutput(
            {"python3", "-c",
             "import base64, hashlib, hmac, sys; "
             "sys.stdout.write(base64.b64encode(hmac.new(sys.argv[1].encode(), sys.argv[2].encode(), "
             "hashlib.sha1).digest()).decode())",
             postcard_test::testSecretKey, stringToSign},
            ran);
        if (!ran) GTEST_SKIP() << "python3 is not available";
        EXPECT_EQ(signatureOf(server.request()), expected);
    }
}

TEST_F(S3Test, TheReplyStatusDecides) {
    struct Case {
        const char* reply;
        bool stored;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n\r\n", true},
        {"HTTP/1.1 201 Created\r\n\r\n", true},
        {"HTTP/1.0 204 No Content\r\n\r\n", true},
        {"HTTP/1.1 403 Forbidden\r\n\r\n<Error><Code>SignatureDoesNotMatch</Code></Error>", false},
        {"HTTP/1.0 302 Found\r\n\r\n", false},
        {"HTTP/1.0 500 Internal Server Error\r\n\r\n", false},
        {"", false},
        {"200 OK\r\n\r\n", false},
    };
    const String file = picture(2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        LoopbackServer server(LoopbackServer::Behaviour::Answer, c.reply);
        ASSERT_TRUE(server.ok());
        ScopedStorageSettings storage(server.host());
        EXPECT_EQ(put(file), c.stored);
        EXPECT_EQ(server.connections(), 1);
    }
}

TEST_F(S3Test, FilesThatCannotBeSentCauseNoTraffic) {
    LoopbackServer server(LoopbackServer::Behaviour::Answer, okReply);
    ASSERT_TRUE(server.ok());
    ScopedStorageSettings storage(server.host());
    EXPECT_FALSE(put(picture(300001, "large.jpg")));
    EXPECT_FALSE(put(picture(0, "empty.jpg")));
    EXPECT_FALSE(put(string::fromUtf8(folder.file("missing.jpg"))));
    EXPECT_FALSE(put(string::fromUtf8(folder.path())));   // a folder
    EXPECT_EQ(server.connections(), 0);

    // Without an endpoint nothing is sent either.
    ScopedStorageSettings nowhere("");
    EXPECT_FALSE(put(picture(10)));
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(S3Test, PeersThatMisbehaveFailThePutWithinTheLimits) {
    const String file = picture(300000);
    {
        // Only the wait limit can end it: the exchange's own would outlast the test.
        ScopedExchangeLimits lowered(300, 3600000, 1u << 20);
        LoopbackServer silent(LoopbackServer::Behaviour::Silent);
        ASSERT_TRUE(silent.ok());
        ScopedStorageSettings storage(silent.host());
        EXPECT_FALSE(put(file));
    }
    {
        ScopedExchangeLimits lowered(2000, 10000, 256u << 10);
        LoopbackServer endless(LoopbackServer::Behaviour::Endless);
        ASSERT_TRUE(endless.ok());
        ScopedStorageSettings storage(endless.host());
        EXPECT_FALSE(put(file));   // the reply starts with 200 but never ends
    }
    {
        LoopbackServer closing(LoopbackServer::Behaviour::CloseEarly);
        ASSERT_TRUE(closing.ok());
        ScopedStorageSettings storage(closing.host());
        EXPECT_FALSE(put(file));
    }
}

TEST_F(S3Test, ASignatureCheckingPeerAcceptsTheRightKeyAndRefusesChanges) {
    postcard_test::SignaturePeer peer;
    if (peer.host.empty()) GTEST_SKIP() << peer.reason;
    const String file = picture(300000);
    {
        ScopedStorageSettings storage(peer.host);
        EXPECT_TRUE(put(file));
        EXPECT_TRUE(put(file, false));
    }
    {
        ScopedStorageSettings storage(peer.host, postcard_test::testAccessKey,
                                      "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEX");
        EXPECT_FALSE(put(file));
    }

    // The very request the client sends, as captured, is accepted; with its date
    // changed it is refused.
    LoopbackServer capture(LoopbackServer::Behaviour::Answer, okReply);
    ASSERT_TRUE(capture.ok());
    {
        ScopedStorageSettings storage(capture.host());
        ASSERT_TRUE(put(file));
    }
    const std::string request = capture.request();
    std::string changed = request;
    const std::size_t date = changed.find("Date: Tue, 27");
    ASSERT_NE(date, std::string::npos);
    changed[date + 12] = '8';

    ScopedStorageSettings storage(peer.host);
    network::S3 storageClient(300000);
    container::Vector<char> reply;
    ASSERT_TRUE(storageClient.sendRequest(postcard_test::toBytes(request), reply));
    const std::string accepted = postcard_test::toStdString(reply);
    EXPECT_EQ(accepted.substr(0, 15), "HTTP/1.0 200 OK");
    ASSERT_TRUE(storageClient.sendRequest(postcard_test::toBytes(changed), reply));
    EXPECT_EQ(postcard_test::toStdString(reply).substr(0, 22), "HTTP/1.0 403 Forbidden");

    // The peer answers a stored body with its SHA-1.
    bool ran = false;
    const std::string path = folder.file("picture.jpg");
    const std::string sha1 = postcard_test::toolOutput({"sha1sum", path}, ran);
    if (ran) {
        EXPECT_EQ(accepted.substr(accepted.size() - 40), sha1.substr(0, 40));
    }
}

}  // namespace
