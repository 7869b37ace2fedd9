// The storage client against a local storage service (moto_server, read back
// with boto3). Skips with the reason when either is not installed.

#include <gtest/gtest.h>

#include <string>

#include "PostcardTestSupport.h"
#include "postcard/S3.h"
#include "postcard/Sha1.h"

namespace {

using testing_support::ChildProcess;

// Gives the SHA-1 of the bytes as lowercase hex, two digits per byte with the high nibble first.
// This is the form the check script prints for a stored object.
std::string storedSha1Hex(const std::string& bytes) {
    crypto::Sha1Context context;
    crypto::Sha1::init(context);
    crypto::Sha1::update(context, reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<std::uint32_t>(bytes.size()));
    unsigned char digest[crypto::Sha1::digestSize];
    crypto::Sha1::final(digest, context);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : digest) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

TEST(StorageService, StoresThePutObjectWithItsTypeAndAccess) {
    // A free loopback port for the service.
    std::uint16_t port = 0;
    {
        postcard_test::LoopbackServer probe(postcard_test::LoopbackServer::Behaviour::Answer);
        ASSERT_TRUE(probe.ok());
        port = probe.port();
    }
    const std::string portText = std::to_string(port);
    ChildProcess service({postcard_test::pythonTool("moto_server"), "-H", "127.0.0.1", "-p", portText}, true);
    if (!service.started()) GTEST_SKIP() << "moto_server is not installed";

    std::string reason;
    auto check = postcard_test::startPythonFixture(
        "storage-check.py", {portText, "postcard-pictures", postcard_test::testAccessKey, postcard_test::testSecretKey},
        reason);
    if (!check) GTEST_SKIP() << reason;
    std::string line;
    // Polls in short steps for the script's first line. Once the service has exited, wait(0) no
    // longer gives -1, so the test skips instead of polling forever.
    while (!check->readLine(line, 200)) {
        if (service.wait(0) != -1) GTEST_SKIP() << "moto_server ended at once (is moto installed?)";
    }
    // The script may refuse with "skip: " and a reason, which is passed on as the skip message.
    if (line.rfind("skip: ", 0) == 0) GTEST_SKIP() << line.substr(6);
    ASSERT_EQ(line, "ready");

    postcard_test::ScopedStorageSettings storage("127.0.0.1:" + portText);
    postcard_test::ScopedExchangeLimits limits(10000, 30000, 1u << 20);
    testing_support::TempDir folder;
    const std::string bytes = postcard_test::patternBytes(300000);
    ASSERT_TRUE(testing_support::writeFile(folder.file("front.jpg"), bytes));
    const String file = string::fromUtf8(folder.file("front.jpg"));

    network::S3 client(300000);
    // The true and false arguments are read back as public and private access below.
    ASSERT_TRUE(client.putFile(file, u"postcard-pictures", u"pictures/front-1.jpg", u"mime/jpeg", true,
                               u"Tue, 27 Mar 2007 21:15:45 +0000"));
    ASSERT_TRUE(client.putFile(file, u"postcard-pictures", u"pictures/back-1.jpg", u"mime/jpeg", false,
                               u"Tue, 27 Mar 2007 21:15:46 +0000"));
    // A bucket the service does not have.
    EXPECT_FALSE(client.putFile(file, u"no-such-bucket", u"x.jpg", u"mime/jpeg", true,
                                u"Tue, 27 Mar 2007 21:15:47 +0000"));

    // One key per line goes to the script, which answers with the stored object's size, digest,
    // type and access.
    ASSERT_TRUE(check->writeLine("pictures/front-1.jpg"));
    ASSERT_TRUE(check->readLine(line, 20000));
    EXPECT_EQ(line, "300000 " + storedSha1Hex(bytes) + " mime/jpeg public");
    ASSERT_TRUE(check->writeLine("pictures/back-1.jpg"));
    ASSERT_TRUE(check->readLine(line, 20000));
    EXPECT_EQ(line, "300000 " + storedSha1Hex(bytes) + " mime/jpeg private");
}

}  // namespace
