/*
 * Tests distributor::Distributor's full-screen setting and its singleton installation. The setting
 * is stored as the number "fullScreen" under a per-application key in the user registry. The
 * fixture points MAROVA2_USER_REGISTRY at a file in a temporary folder, so each test works on an
 * empty store of its own. Tests write values through platform or windows registry calls and read
 * them back through the Distributor, or the reverse. The last test installs, replaces and destroys
 * the singleton directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "bang/Token.h"
#include "distributor/Distributor.h"
#include "framework/FrameworkTesting.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"
#include "windows/Registry.h"

namespace {

using testing_support::ScopedEnvironment;
using testing_support::TempDir;

// Each test gets a user registry store of its own.
class DistributorTest : public framework_testing::FrameworkFixture {
protected:
    // The singleton is destroyed before the framework, so an instance installed by one test is
    // gone before the next.
    void TearDown() override {
        distributor::Distributor::destroyInstance();
        FrameworkFixture::TearDown();
    }

    const String key{u"Software\\NUV\\FrameworkTest"};
    // Members initialize in declaration order: dir, then the path inside it, then the variable
    // that names it, and only then settings.
    TempDir dir;
    std::string storePath = dir.file("user-registry.txt");
    ScopedEnvironment store{"MAROVA2_USER_REGISTRY", storePath.c_str()};
    distributor::Distributor settings;
};

TEST_F(DistributorTest, TheKeyNamesTheCompanyAndTheApplication) {
    EXPECT_EQ(std::u16string(distributor::registryKey().text()), u"Software\\NUV\\FrameworkTest");
}

// Only a stored number 0 means windowed. Any other number, including all bits set, a text "0" or a
// missing value means full screen.
TEST_F(DistributorTest, FullScreenUnlessTheStoredNumberIsZero) {
    struct Case {
        const char* what;
        bool hasValue;
        platform::RegistryValue value;
        bool fullScreen;
    };
    const Case cases[] = {
        {"zero", true, platform::RegistryValue::fromNumber(0), false},
        {"one", true, platform::RegistryValue::fromNumber(1), true},
        {"another number", true, platform::RegistryValue::fromNumber(7), true},
        {"all bits set", true, platform::RegistryValue::fromNumber(0xFFFFFFFFu), true},
        {"a text, not a number", true, platform::RegistryValue::fromString(u"0"), true},
        {"a key without the value", false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent key is deleted, or found absent, before each case so earlier values cannot
        // leak in.
        ASSERT_TRUE(platform::registryDeleteKey(platform::RegistryStore::User, u"Software\\NUV") ||
                    !platform::registryKeyExists(platform::RegistryStore::User, u"Software\\NUV"));
        ASSERT_TRUE(platform::registryCreateKey(platform::RegistryStore::User, key.text()));
        if (c.hasValue) {
            ASSERT_TRUE(platform::registrySetValue(platform::RegistryStore::User, key.text(), u"fullScreen", c.value));
        }
        EXPECT_EQ(settings.isFullScreen(), c.fullScreen);
    }
}

TEST_F(DistributorTest, NoKeyMeansFullScreen) {
    ASSERT_FALSE(platform::registryKeyExists(platform::RegistryStore::User, key.text()));
    EXPECT_TRUE(settings.isFullScreen());
}

// The value is stored as a numeric token, 0 or 1.
TEST_F(DistributorTest, TheSettingIsWrittenAsOneOrZeroAndReadBack) {
    settings.setFullScreen(false);
    bang::Token value;
    ASSERT_TRUE(windows::RegistryKey::get(windows::HKEY_CURRENT_USER, key, String(u"fullScreen"), value));
    ASSERT_EQ(value.type(), bang::TYPE_NUM);
    EXPECT_EQ(value.number(), 0.0f);
    EXPECT_FALSE(settings.isFullScreen());

    settings.setFullScreen(true);
    ASSERT_TRUE(windows::RegistryKey::get(windows::HKEY_CURRENT_USER, key, String(u"fullScreen"), value));
    EXPECT_EQ(value.number(), 1.0f);
    EXPECT_TRUE(settings.isFullScreen());
}

// With no application, isFullScreen answers the default true and setFullScreen writes nothing, so
// the 0 written before stays.
TEST_F(DistributorTest, WithoutAnApplicationNothingIsReadOrWritten) {
    settings.setFullScreen(false);
    Framework::destroyInstance();
    app = nullptr;
    EXPECT_TRUE(settings.isFullScreen());
    settings.setFullScreen(true);   // no key to write under
    bang::Token value;
    ASSERT_TRUE(windows::RegistryKey::get(windows::HKEY_CURRENT_USER, key, String(u"fullScreen"), value));
    EXPECT_EQ(value.number(), 0.0f);
}

// Setting the installed pointer again keeps it. Installing another deletes the old one, and
// destroyInstance deletes the current one and leaves null.
TEST(DistributorInstance, InstallingReplacesAndDeletesThePreviousOne) {
    static int deleted;
    deleted = 0;   // the count of this run (the test may run more than once in a process)
    struct Counted : distributor::Distributor {
        ~Counted() override { ++deleted; }
    };
    EXPECT_EQ(distributor::Distributor::instance(), nullptr);
    auto* first = new Counted();
    distributor::Distributor::setInstance(first);
    EXPECT_EQ(distributor::Distributor::instance(), first);
    distributor::Distributor::setInstance(first);   // the installed one again: kept
    EXPECT_EQ(deleted, 0);
    auto* second = new Counted();
    distributor::Distributor::setInstance(second);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(distributor::Distributor::instance(), second);
    distributor::Distributor::destroyInstance();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(distributor::Distributor::instance(), nullptr);
}

}  // namespace
