/*
 * Tests windows::RegistryKey against the platform registry stores, which stand for the
 * current-user and local-machine roots. The fixture empties both stores and can write or read raw
 * typed bytes directly, so the tests control exactly what get sees and what set leaves behind.
 * Reads turn four-byte numbers and UTF-16 strings into tokens. Writes turn number and string
 * tokens back into those layouts.
 */
#include "windows/Registry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Array.h"
#include "platform/Registry.h"
#include "string/StringPrinters.h"
#include "support/TestSupport.h"

namespace {

using platform::RegistryStore;
using platform::RegistryValue;
using windows::HKEY_CURRENT_USER;
using windows::HKEY_LOCAL_MACHINE;
using windows::RegistryKey;

// The one key every test uses; SetUp deletes its "Software" ancestor, which removes it together
// with all its values.
const char16_t* const KEY = u"Software\\NUV\\Marova2";

// Every test starts from empty stores.
class WindowsRegistry : public ::testing::Test {
protected:
    // Deletes the whole "Software" subtree in both stores, so no value from an earlier test
    // survives; the checks that KEY does not yet exist rely on this.
    void SetUp() override {
        platform::registryDeleteKey(RegistryStore::User, u"Software");
        platform::registryDeleteKey(RegistryStore::Machine, u"Software");
    }

    // Writes bytes under a type code directly, not through RegistryKey::set, so get can be tried
    // on layouts set never writes. The ASSERT inside this void helper ends only the helper, not
    // the calling test.
    static void store(RegistryStore where, const char16_t* name, std::uint32_t type, std::vector<std::uint8_t> data) {
        RegistryValue value;
        value.type = type;
        value.data = std::move(data);
        ASSERT_TRUE(platform::registrySetValue(where, KEY, name, value));
    }

    // A failed read records a test failure and returns a default-constructed value.
    static RegistryValue stored(RegistryStore where, const char16_t* name) {
        RegistryValue value;
        EXPECT_TRUE(platform::registryGetValue(where, KEY, name, value));
        return value;
    }
};

TEST_F(WindowsRegistry, ReadsStringsAndNumbersAsTokens) {
    // Numbers are four little-endian bytes read as signed: all ones gives -1, and {7, 0, 0, 0}
    // gives 7.
    store(RegistryStore::User, u"all", platform::REGISTRY_NUMBER, {0xFF, 0xFF, 0xFF, 0xFF});
    store(RegistryStore::User, u"seven", platform::REGISTRY_NUMBER, {7, 0, 0, 0});
    // UTF-16 little-endian: 'd',0 is 'd', 0x00,0x01 is U+0100, and the final 0,0 ends the string.
    // It is stored in the machine store, so it is read through HKEY_LOCAL_MACHINE.
    store(RegistryStore::Machine, u"database", platform::REGISTRY_STRING, {'d', 0, 0x00, 0x01, 0, 0});
    store(RegistryStore::User, u"cut", platform::REGISTRY_STRING, {'a', 0, 0, 0, 'b', 0, 0, 0});

    bang::Token token;
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(KEY), String(u"all"), token));
    ASSERT_EQ(token.type(), bang::TYPE_NUM);
    EXPECT_EQ(token.number(), -1.0f);
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(KEY), String(u"seven"), token));
    EXPECT_EQ(token.number(), 7.0f);
    ASSERT_TRUE(RegistryKey::get(HKEY_LOCAL_MACHINE, String(KEY), String(u"database"), token));
    ASSERT_EQ(token.type(), bang::TYPE_STRING);
    EXPECT_EQ(token.string(), String(u"d\u0100"));
    // Up to the first zero character.
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(KEY), String(u"cut"), token));
    EXPECT_EQ(token.string(), String(u"a"));
    // Value and key names ignore letter case, as on Windows.
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(u"software\\nuv\\marova2"), String(u"SEVEN"), token));
    EXPECT_EQ(token.number(), 7.0f);
}

TEST_F(WindowsRegistry, FailedReadsLeaveTheTokenUnchanged) {
    store(RegistryStore::User, u"blob", platform::REGISTRY_BINARY, {1, 2, 3});
    // 16002 bytes fail and 16000 bytes succeed, so the value buffer's limit lies between these
    // sizes.
    store(RegistryStore::User, u"huge", platform::REGISTRY_STRING, std::vector<std::uint8_t>(16002, 'x'));
    store(RegistryStore::User, u"fits", platform::REGISTRY_STRING, std::vector<std::uint8_t>(16000, 0));
    // Each failing case must leave this token unchanged, so get may assign only after a read has
    // fully succeeded.
    const bang::Token before(u"before");
    struct Case {
        windows::RootKey root;
        const char16_t* key;
        const char16_t* name;
    } cases[] = {
        {HKEY_CURRENT_USER, KEY, u"blob"},          // another type
        {HKEY_CURRENT_USER, KEY, u"huge"},          // longer than the value buffer
        {HKEY_CURRENT_USER, KEY, u"missing"},       // no such value
        {HKEY_CURRENT_USER, u"Software\\Other", u"blob"},   // no such key
        {HKEY_LOCAL_MACHINE, KEY, u"blob"},         // the other store
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.name));
        bang::Token token = before;
        EXPECT_FALSE(RegistryKey::get(c.root, String(c.key), String(c.name), token));
        EXPECT_EQ(token, before);
    }
    bang::Token token;
    EXPECT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(KEY), String(u"fits"), token));
}

// Numbers are cut toward zero: 2.9 is stored as 2, and -1.5 as -1 (all ones). Strings keep a
// two-byte terminator, so the empty string is {0, 0}.
TEST_F(WindowsRegistry, WritesNumbersTruncatedAndStringsWithTheirTerminator) {
    // The key is absent here, so the first set has to create it.
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::User, KEY));
    struct Case {
        const char16_t* name;
        bang::Token token;
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {u"a", bang::Token(2.9f), platform::REGISTRY_NUMBER, {2, 0, 0, 0}},
        {u"b", bang::Token(-1.5f), platform::REGISTRY_NUMBER, {0xFF, 0xFF, 0xFF, 0xFF}},
        {u"c", bang::Token(u""), platform::REGISTRY_STRING, {0, 0}},
        {u"d", bang::Token(u"1"), platform::REGISTRY_STRING, {'1', 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.name));
        ASSERT_TRUE(RegistryKey::set(HKEY_CURRENT_USER, String(KEY), String(c.name), c.token));
        const RegistryValue value = stored(RegistryStore::User, c.name);
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.data, c.bytes);
    }
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::Machine, KEY));
}

TEST_F(WindowsRegistry, RefusesOtherTokenTypesAndWritesNothing) {
    // Array, symbol and default tokens are refused, and since KEY still does not exist afterwards,
    // a refused set creates nothing.
    for (const bang::Token& token : {bang::Token(bang::Array()), bang::Token(Symbol(u"fullScreen")), bang::Token()}) {
        EXPECT_FALSE(RegistryKey::set(HKEY_CURRENT_USER, String(KEY), String(u"value"), token));
    }
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::User, KEY));
}

TEST_F(WindowsRegistry, ValuesRoundTrip) {
    ASSERT_TRUE(RegistryKey::set(HKEY_CURRENT_USER, String(KEY), String(u"fullScreen"), bang::Token(1.0f)));
    ASSERT_TRUE(RegistryKey::set(HKEY_CURRENT_USER, String(KEY), String(u"pck"), bang::Token(u"caf\u00E9 \u263A")));
    bang::Token number, text;
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(KEY), String(u"fullScreen"), number));
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(KEY), String(u"pck"), text));
    EXPECT_EQ(number.number(), 1.0f);
    EXPECT_EQ(text.string(), String(u"caf\u00E9 \u263A"));

    // The shared buffer can be released between reads.
    windows::releaseRegistryBuffer();
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(KEY), String(u"pck"), text));
    // get allocates the shared buffer again after it has been released.
    EXPECT_NE(windows::registryBuffer(), nullptr);
}

}  // namespace
