// The storage client against a local storage service (moto_server, read back
// with boto3). Skips with the reason when either is not installed.

#include <gtest/gtest.h>

#include <string>

#include "PostcardTestSupport.h"
#include "postcard/S3.h"

namespace {

TEST(StorageService, StoresThePutObjectWithItsTypeAndAccess) {
    postcard_test::StorageServicePeer service("postcard-pictures");
    if (!service.skip.empty()) GTEST_SKIP() << service.skip;

    postcard_test::ScopedStorageSettings storage(service.host);
    postcard_test::ScopedExchangeLimits limits(10000, 30000, 1u << 20);
    testing_support::TempDir folder;
    const std::string bytes = postcard_test::patternBytes(300000);
    ASSERT_TRUE(testing_support::writeFile(folder.file("front.jpg"), bytes));
    const String file = string::fromUtf8(folder.file("front.jpg"));

    network::S3 client(300000);
    ASSERT_TRUE(client.putFile(file, u"postcard-pictures", u"pictures/front-1.jpg", u"mime/jpeg", true,
                               u"Tue, 27 Mar 2007 21:15:45 +0000"));
    ASSERT_TRUE(client.putFile(file, u"postcard-pictures", u"pictures/back-1.jpg", u"mime/jpeg", false,
                               u"Tue, 27 Mar 2007 21:15:46 +0000"));
    // A bucket the service does not have.
    EXPECT_FALSE(client.putFile(file, u"no-such-bucket", u"x.jpg", u"mime/jpeg", true,
                                u"Tue, 27 Mar 2007 21:15:47 +0000"));

    EXPECT_EQ(service.describe("pictures/front-1.jpg"),
              "300000 " + postcard_test::sha1Hex(bytes) + " mime/jpeg public");
    EXPECT_EQ(service.describe("pictures/back-1.jpg"),
              "300000 " + postcard_test::sha1Hex(bytes) + " mime/jpeg private");
}

}  // namespace
