/*
 * Checks a registry kept in plain text files, one per store, whose paths come from environment
 * variables. The fixture points both stores at files in a fresh temporary folder, so no two tests
 * share a store. Values go in through registrySetValue and come back through registryGetValue. The
 * tests also inspect the file text directly and write files by hand to check parsing,
 * case-insensitive keys and names, one message per unreadable line, and whole-file rewrites that
 * leave no temporary files. No test relies on state cached between calls, since every read parses
 * the file again.
 */
#include "platform/Registry.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

using platform::RegistryStore;
using platform::RegistryValue;
using testing_support::CaptureStream;
using testing_support::readFile;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using testing_support::writeFile;

// Each captured error message ends in a newline, so this counts the messages.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Builds a value with any type number and any bytes, including layouts fromString and fromNumber
// never produce, so reads and writes can be shown to keep them byte for byte.
RegistryValue rawValue(std::uint32_t type, std::vector<std::uint8_t> data) {
    RegistryValue value;
    value.type = type;
    value.data = std::move(data);
    return value;
}

// Each test gets store files of its own.
class RegistryTest : public ::testing::Test {
protected:
    TempDir m_dir;
    std::string m_userPath = m_dir.file("user.txt");
    std::string m_machinePath = m_dir.file("machine.txt");
    // Members are built in declaration order: m_dir exists before the paths are taken from it, and
    // the paths exist before the two store variables are pointed at them. Reordering these fields
    // would pass uninitialised strings.
    ScopedEnvironment m_user{"MAROVA2_USER_REGISTRY", m_userPath.c_str()};
    ScopedEnvironment m_machine{"MAROVA2_MACHINE_REGISTRY", m_machinePath.c_str()};

    // Later tests spell this key with other letter case and extra backslashes to show they reach
    // the same key.
    static constexpr const char16_t* kKey = u"Software\\NUV\\Marova2";
};

TEST_F(RegistryTest, ValueHelpersLayOutTheBytes) {
    // A string value is UTF-16 in little-endian byte order plus a two-byte zero terminator, so
    // even the empty string takes two bytes.
    EXPECT_EQ(RegistryValue::fromString(u"").data, (std::vector<std::uint8_t>{0, 0}));
    const RegistryValue text = RegistryValue::fromString(u"A\u00e9");
    EXPECT_EQ(text.type, platform::REGISTRY_STRING);
    EXPECT_EQ(text.data, (std::vector<std::uint8_t>{'A', 0, 0xE9, 0, 0, 0}));
    EXPECT_EQ(text.asString(), u"A\u00e9");

    // Numbers take four bytes, least significant first: 0x12345678 becomes 78 56 34 12.
    const RegistryValue number = RegistryValue::fromNumber(0x12345678);
    EXPECT_EQ(number.type, platform::REGISTRY_NUMBER);
    EXPECT_EQ(number.data, (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(number.asNumber(), 0x12345678u);

    // asString does not look at the type, so text stored under type 7 still reads as text.
    EXPECT_EQ(rawValue(7, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}).asString(), u"a");   // stops at the first zero
    EXPECT_EQ(rawValue(1, {'a', 0, 'b'}).asString(), u"");                         // odd size
    EXPECT_EQ(rawValue(1, {'a', 0, 'b', 0}).asString(), u"ab");                    // no terminator
    // asNumber needs at least four bytes and gives 0 with fewer. With more it reads only the first
    // four, so 1,0,0,0,9 reads as 1.
    EXPECT_EQ(rawValue(4, {1, 2, 3}).asNumber(), 0u);
    EXPECT_EQ(rawValue(4, {1, 0, 0, 0, 9}).asNumber(), 1u);
}

TEST_F(RegistryTest, ValuesOfEveryKindRoundTrip) {
    const RegistryValue values[] = {
        RegistryValue::fromString(u"C:\\Program Files\\NUV"),
        RegistryValue::fromString(u""),
        RegistryValue::fromString(u"quotes \" percent % newline\n tab\t end "),
        RegistryValue::fromString(u"caf\u00e9 \u65e5\u672c \U0001F600"),
        RegistryValue::fromNumber(0),
        RegistryValue::fromNumber(1),
        RegistryValue::fromNumber(0xFFFFFFFFu),
        rawValue(platform::REGISTRY_BINARY, {0, 1, 0x7F, 0x80, 0xFF}),
        rawValue(platform::REGISTRY_BINARY, {}),
        rawValue(platform::REGISTRY_EXPAND_STRING, {'%', 0, 'x', 0, 0, 0}),
        rawValue(platform::REGISTRY_MULTI_STRING, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}),
        rawValue(platform::REGISTRY_STRING, {'a', 0, 'b'}),              // odd size
        rawValue(platform::REGISTRY_STRING, {'a', 0, 'b', 0}),           // no terminator
        rawValue(platform::REGISTRY_STRING, {0x00, 0xD8, 0, 0}),         // lone surrogate
        rawValue(platform::REGISTRY_NUMBER, {1, 2, 3}),                  // short number
        rawValue(11, {1, 2, 3, 4, 5, 6, 7, 8}),                          // a 64-bit number
        rawValue(platform::REGISTRY_NONE, {}),
    };
    // Each value goes under its own name, v0, v1 and so on, so every kind sits in the same key.
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, kKey, u"v" + platform::fromUtf8(std::to_string(i)),
                                               values[i]));
    }
    // Reading back must raise no message, so even malformed strings, lone surrogates and short
    // numbers are written in a form the parser accepts again.
    CaptureStream errors;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        RegistryValue read;
        ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, kKey, u"v" + platform::fromUtf8(std::to_string(i)),
                                               read));
        // Type and bytes come back exactly, even for the odd-sized string and the type 11 value
        // that the helpers never build.
        EXPECT_EQ(read.type, values[i].type);
        EXPECT_EQ(read.data, values[i].data);
    }
    EXPECT_EQ(errors.text(), "");
    // Readable by a person: text as text, numbers in decimal.
    const std::string file = readFile(m_userPath);
    // Each key is a bracketed line and each value is name=type:data. v0 is a type 1 string in
    // quotes, v6 is 0xFFFFFFFF written as type 4 in decimal, and non-ASCII text appears as UTF-8
    // rather than escaped.
    EXPECT_NE(file.find("[Software\\NUV\\Marova2]"), std::string::npos) << file;
    EXPECT_NE(file.find("v0=1:\"C:\\Program Files\\NUV\""), std::string::npos) << file;
    EXPECT_NE(file.find("v6=4:4294967295"), std::string::npos) << file;
    EXPECT_NE(file.find("caf\u00e9"), std::string::npos) << file;
}

TEST_F(RegistryTest, MinusOneReadsBackAsTheLargestUnsignedNumber) {
    // Casting -1 gives 4294967295, and it must come back as that unsigned number rather than as a
    // negative one.
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, kKey, u"pck",
                                           RegistryValue::fromNumber(static_cast<std::uint32_t>(-1))));
    RegistryValue read;
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, kKey, u"pck", read));
    EXPECT_EQ(read.type, platform::REGISTRY_NUMBER);
    EXPECT_EQ(read.asNumber(), 4294967295u);

    // Numbers written by hand: decimal, hex or a negative decimal.
    ASSERT_TRUE(writeFile(m_userPath, "[Numbers]\na=4:-1\nb=4:0xFFFFFFFF\nc=4:  42 \nd=4:0x10\n"));
    // The section is written as [Numbers] but looked up as numbers, so section matching ignores
    // case here too. In c the spaces around the number are dropped, and -1 in a wraps into 32
    // bits.
    const std::pair<const char16_t*, std::uint32_t> expected[] = {
        {u"a", 4294967295u}, {u"b", 4294967295u}, {u"c", 42u}, {u"d", 16u}};
    for (const auto& [name, number] : expected) {
        ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, u"numbers", name, read));
        EXPECT_EQ(read.asNumber(), number);
        // Every parsed number is stored as exactly four bytes, whatever form it was written in.
        EXPECT_EQ(read.data.size(), 4u);
    }
}

TEST_F(RegistryTest, KeysAndNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, kKey, u"fullScreen", RegistryValue::fromNumber(1)));
    // This write differs from the first only in letter case, so it replaces the same value rather
    // than adding a key or a name.
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, u"SOFTWARE\\nuv\\MAROVA2", u"FULLSCREEN",
                                           RegistryValue::fromNumber(0)));
    // Leading, trailing and doubled backslashes add no empty key parts: this reaches the key other
    // under the existing parent.
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, u"\\software\\NUV\\\\other\\", u"x",
                                           RegistryValue::fromNumber(5)));

    RegistryValue read;
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, u"software\\nuv\\marova2", u"fullscreen", read));
    // The later write's 0 wins, while the name list below shows that the first spelling survives.
    EXPECT_EQ(read.asNumber(), 0u);
    std::vector<std::u16string> names;
    ASSERT_TRUE(platform::registryValueNames(RegistryStore::User, u"Software\\NUV\\Marova2", names));
    EXPECT_EQ(names, std::vector<std::u16string>{u"fullScreen"});
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, u"Software\\NUV\\Other", u"X", read));
    EXPECT_EQ(read.asNumber(), 5u);

    const std::string file = readFile(m_userPath);
    // The file keeps the spelling from the first write of each key part and name. In the other
    // key, the existing parents keep theirs and the new part keeps the lower-case other it was
    // given; no upper-case spelling from the second write appears.
    EXPECT_NE(file.find("[Software\\NUV\\Marova2]\nfullScreen=4:0\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[Software\\NUV\\other]\nx=4:5\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("SOFTWARE"), std::string::npos) << file;

    // Only ASCII letters fold: "\u00c9" and "\u00e9" are different names.
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, kKey, u"\u00c9", RegistryValue::fromNumber(1)));
    EXPECT_FALSE(platform::registryGetValue(RegistryStore::User, kKey, u"\u00e9", read));
}

TEST_F(RegistryTest, KeysAreCreatedListedAndDeleted) {
    // The empty path names the root, which exists even before the store file does.
    EXPECT_TRUE(platform::registryKeyExists(RegistryStore::User, u""));
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::User, kKey));
    RegistryValue untouched = RegistryValue::fromNumber(77);
    // A failed read leaves the output as it was, so the 77 set beforehand survives.
    EXPECT_FALSE(platform::registryGetValue(RegistryStore::User, kKey, u"database", untouched));
    EXPECT_EQ(untouched.asNumber(), 77u);
    std::vector<std::u16string> names{u"stale"};
    // A failed listing, unlike a failed read, still clears the output, so stale entries never pass
    // for names of the key.
    EXPECT_FALSE(platform::registryValueNames(RegistryStore::User, kKey, names));
    EXPECT_TRUE(names.empty());

    ASSERT_TRUE(platform::registryCreateKey(RegistryStore::User, u"Control Panel\\Desktop"));
    EXPECT_TRUE(platform::registryKeyExists(RegistryStore::User, u"control panel\\desktop"));
    // Creating a nested key also creates each parent key.
    EXPECT_TRUE(platform::registryKeyExists(RegistryStore::User, u"Control Panel"));
    // Only whole key parts match: Control is a prefix of Control Panel but not a key.
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::User, u"Control"));
    ASSERT_TRUE(platform::registryValueNames(RegistryStore::User, u"Control Panel\\Desktop", names));
    EXPECT_TRUE(names.empty());

    for (const char16_t* name : {u"zeta", u"alpha", u"SCRNSAVE.EXE", u"ScreenSaveActive"}) {
        ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, u"Control Panel\\Desktop", name,
                                               RegistryValue::fromString(u"1")));
    }
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, u"Control Panel\\Desktop\\Sub", u"v",
                                           RegistryValue::fromNumber(1)));
    ASSERT_TRUE(platform::registryValueNames(RegistryStore::User, u"CONTROL PANEL\\DESKTOP", names));
    // Names come back in the order they were first set, not sorted. The sub-key's value v is
    // missing because a listing covers only one key.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"zeta", u"alpha", u"SCRNSAVE.EXE", u"ScreenSaveActive"}));

    // Deleting values.
    EXPECT_TRUE(platform::registryDeleteValue(RegistryStore::User, u"Control Panel\\Desktop", u"ALPHA"));
    // Deleting a name that is already gone, or a name in a key that does not exist, returns false.
    EXPECT_FALSE(platform::registryDeleteValue(RegistryStore::User, u"Control Panel\\Desktop", u"alpha"));
    EXPECT_FALSE(platform::registryDeleteValue(RegistryStore::User, u"Nowhere", u"alpha"));
    RegistryValue read;
    EXPECT_FALSE(platform::registryGetValue(RegistryStore::User, u"Control Panel\\Desktop", u"alpha", read));
    EXPECT_TRUE(platform::registryGetValue(RegistryStore::User, u"Control Panel\\Desktop", u"zeta", read));

    // Deleting a key takes its values and sub-keys; its parent stays.
    EXPECT_TRUE(platform::registryDeleteKey(RegistryStore::User, u"control panel\\DESKTOP"));
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::User, u"Control Panel\\Desktop"));
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::User, u"Control Panel\\Desktop\\Sub"));
    EXPECT_FALSE(platform::registryGetValue(RegistryStore::User, u"Control Panel\\Desktop", u"zeta", read));
    EXPECT_TRUE(platform::registryKeyExists(RegistryStore::User, u"Control Panel"));
    // A second delete of the same key finds nothing and returns false.
    EXPECT_FALSE(platform::registryDeleteKey(RegistryStore::User, u"Control Panel\\Desktop"));
    // The root cannot be deleted.
    EXPECT_FALSE(platform::registryDeleteKey(RegistryStore::User, u""));

    // The stores are separate files.
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::Machine, u"Control Panel"));
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::Machine, kKey, u"database", RegistryValue::fromString(u"/d")));
    EXPECT_FALSE(platform::registryKeyExists(RegistryStore::User, kKey));
    // Writing to the machine store gives it a file of its own, and its key stays absent from the
    // user store.
    EXPECT_TRUE(std::filesystem::exists(m_machinePath));
}

TEST_F(RegistryTest, AwkwardNamesKeepTheFileReadable) {
    // The names hold the file's own syntax characters (=, brackets, newlines, #, ;, %, quotes,
    // colons, backslashes), along with edge spaces, a tab, non-ASCII text and the empty name. Each
    // name gets a string value and a number value under each key.
    const std::u16string names[] = {
        u"a=b", u"[section]", u"line\nbreak", u"cr\rhere", u"# not a comment", u"; semi", u"100%", u"%41",
        u"\"quoted\"", u" leading and trailing ", u"tab\t", u"caf\u00e9", u"\u65e5\u672c\u8a9e", u"\U0001F600",
        u"", u"x:4:1", u"back\\slash"};
    // The keys contain brackets, =, %, a newline and spaces, and the second and third keys have
    // two parts each.
    const std::u16string keys[] = {u"Key=With[Brackets]", u"Line\nBreak\\\u00c9t\u00e9 %20", u" spaced \\ parts "};
    int n = 0;
    for (const std::u16string& key : keys) {
        for (const std::u16string& name : names) {
            ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, key, name,
                                                   RegistryValue::fromString(name + u"=" + key)));
            // n runs across both loops, giving each name#n value a distinct number that the
            // reading loop recomputes in the same order.
            ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, key, name + u"#n", RegistryValue::fromNumber(n++)));
        }
    }

    CaptureStream errors;
    n = 0;
    for (const std::u16string& key : keys) {
        std::vector<std::u16string> listed;
        ASSERT_TRUE(platform::registryValueNames(RegistryStore::User, key, listed));
        // Each key lists exactly 34 values, so no awkward name was split into several or merged
        // with another.
        EXPECT_EQ(listed.size(), 2 * std::size(names));
        for (const std::u16string& name : names) {
            SCOPED_TRACE(platform::toUtf8(key) + " / " + platform::toUtf8(name));
            RegistryValue read;
            ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, key, name, read));
            EXPECT_EQ(read.asString(), name + u"=" + key);
            ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, key, name + u"#n", read));
            EXPECT_EQ(read.asNumber(), static_cast<std::uint32_t>(n++));
        }
    }
    EXPECT_EQ(errors.text(), "");
    // One line per key and value, besides the comments and blank lines.
    int contentLines = 0;
    const std::string file = readFile(m_userPath);
    // Splits the file at newlines; a last line without one runs to the end of the file.
    for (std::size_t start = 0; start < file.size();) {
        std::size_t end = file.find('\n', start);
        const std::string line = file.substr(start, end - start);
        // Lines starting with # count as comments. A value named "# not a comment" must therefore
        // be written so that its line does not start with #, or the total comes out short.
        if (!line.empty() && line[0] != '#') ++contentLines;
        start = end == std::string::npos ? file.size() : end + 1;
    }
    // 3 keys × (1 key line + 2 × 17 value lines) = 105, so every value sits on one line, even when
    // its name or text holds a newline.
    EXPECT_EQ(contentLines, static_cast<int>(std::size(keys) * (1 + 2 * std::size(names))));
}

TEST_F(RegistryTest, UnreadableLinesAreSkippedWithOneMessageEach) {
    struct Case {
        const char* line;
    };
    // The cases cover a line with no =, a missing or non-numeric type, an unterminated quote, bad
    // or short % escapes, bad or odd-length hex, numbers outside 32 bits (-1 is accepted but one
    // past the signed range is not), a bare 0x, an oversized type and a bad escape in a name.
    const Case cases[] = {
        {"just some words"},
        {"name=1"},
        {"name=x:1"},
        {"name=1:\"unterminated"},
        {"name=1:\"bad escape %zz\""},
        {"name=1:\"short escape %4\""},
        {"name=3:hex:0g"},
        {"name=3:hex:123"},
        {"name=4:99999999999"},
        {"name=4:-2147483649"},
        {"name=4:0x"},
        {"name=99999999999:1"},
        {"bad%zzname=4:1"},
        {"\x01\x02\xff\xfe=\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(writeFile(m_userPath, std::string("[Good]\nfirst=4:1\n") + c.line + "\nsecond=4:2\n"));
        CaptureStream errors;
        RegistryValue first, second;
        EXPECT_TRUE(platform::registryGetValue(RegistryStore::User, u"Good", u"first", first));
        const std::string message = errors.text();
        // The first read reports the bad line with exactly one message.
        EXPECT_EQ(lineCount(message), 1) << message;
        EXPECT_NE(message.find("line 3"), std::string::npos) << message;
        // A separate capture keeps whatever the second read prints out of the message checked
        // above.
        CaptureStream quiet;
        EXPECT_TRUE(platform::registryGetValue(RegistryStore::User, u"Good", u"second", second));
        EXPECT_EQ(first.asNumber(), 1u);
        EXPECT_EQ(second.asNumber(), 2u);
        // The bad line defines no value, even when it starts like name=.
        EXPECT_FALSE(platform::registryGetValue(RegistryStore::User, u"Good", u"name", first));
    }

    // A broken key line hides its values behind one message; values before any key are reported one by one.
    ASSERT_TRUE(writeFile(m_userPath, std::string("orphan=4:1\n[Broken\na=4:1\nb=4:2\n[Fine]\nc=4:3\n\0\xff\n", 47)));
    {
        CaptureStream errors;
        RegistryValue read;
        EXPECT_TRUE(platform::registryGetValue(RegistryStore::User, u"Fine", u"c", read));
        EXPECT_EQ(read.asNumber(), 3u);
        // Three messages result: one for the value before any key, one for the unclosed [Broken
        // line (which also covers a and b), and one for the line with a NUL byte. The explicit
        // length 47 in the write above keeps the bytes past that NUL.
        EXPECT_EQ(lineCount(errors.text()), 3) << errors.text();
    }

    // A change keeps the readable values and drops the broken lines.
    ASSERT_TRUE(writeFile(m_userPath, "[Good]\nfirst=4:1\ngarbage\n"));
    {
        CaptureStream errors;
        // A change rewrites the file from what parsed. The garbage line is reported once here and
        // is then gone, so the read below adds no message.
        ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, u"Good", u"second", RegistryValue::fromNumber(2)));
        RegistryValue read;
        EXPECT_TRUE(platform::registryGetValue(RegistryStore::User, u"Good", u"first", read));
        EXPECT_EQ(read.asNumber(), 1u);
        EXPECT_EQ(lineCount(errors.text()), 1) << errors.text();
    }
}

// A store of many bad lines writes a few messages and then their count.
TEST_F(RegistryTest, ManyUnreadableLinesAreCounted) {
    std::string store = "[Good]\nfirst=4:1\n";
    for (int i = 0; i < 1000; ++i) store += "garbage\n";
    ASSERT_TRUE(writeFile(m_userPath, store));
    CaptureStream errors;
    RegistryValue read;
    EXPECT_TRUE(platform::registryGetValue(RegistryStore::User, u"Good", u"first", read));
    const std::string message = errors.text();
    EXPECT_EQ(lineCount(message), 6) << message;
    EXPECT_NE(message.find("line 7 skipped"), std::string::npos) << message;
    EXPECT_NE(message.find(": 995 more lines skipped\n"), std::string::npos) << message;
}

TEST_F(RegistryTest, HandWrittenStoresAreRead) {
    // The file has CRLF endings, a comment, a blank line, and spaces around the brackets, = and :.
    // The same key appears twice, with other case and extra backslashes, alongside a duplicate
    // name, the empty name, and hex bytes in mixed case split by commas or spaces.
    ASSERT_TRUE(writeFile(m_userPath,
                          "# comment\r\n"
                          "\r\n"
                          "  [ Software\\NUV\\Marova2 ]  \r\n"
                          "  database = 1 : \"/data/island\"  \r\n"
                          "[software\\\\NUV\\Marova2\\]\r\n"   // the same key again
                          "fullScreen=4:0\n"
                          "fullscreen=4:1\n"   // a later line for the same name wins
                          "=1:\"default\"\n"
                          "raw=3:hex:DE,AD be ef\n"));
    CaptureStream errors;
    RegistryValue read;
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, kKey, u"database", read));
    EXPECT_EQ(read.type, platform::REGISTRY_STRING);
    EXPECT_EQ(read.asString(), u"/data/island");
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, kKey, u"fullScreen", read));
    // The later line's 1 wins, but the name keeps the spelling fullScreen it was first seen with,
    // as the list below shows.
    EXPECT_EQ(read.asNumber(), 1u);
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, kKey, u"", read));
    EXPECT_EQ(read.asString(), u"default");
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, kKey, u"raw", read));
    EXPECT_EQ(read.data, (std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    std::vector<std::u16string> names;
    ASSERT_TRUE(platform::registryValueNames(RegistryStore::User, kKey, names));
    // Names are listed by first appearance across both sections of the same key, and the empty
    // name is listed like any other.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"database", u"fullScreen", u"", u"raw"}));
    // None of these hand-written layouts counts as an unreadable line.
    EXPECT_EQ(errors.text(), "");
}

TEST_F(RegistryTest, AStoreThatCannotBeReadIsNeverReplaced) {
    // A folder where the store file should be: reads fail, writes refuse.
    ASSERT_TRUE(platform::makeDirectory(m_userPath));
    RegistryValue read;
    // The path exists but is a folder, so reading fails instead of treating the store as empty.
    EXPECT_FALSE(platform::registryGetValue(RegistryStore::User, kKey, u"x", read));
    // Writes are refused as well, since they would replace a store whose contents could not be
    // read. The folder is still there afterwards.
    EXPECT_FALSE(platform::registrySetValue(RegistryStore::User, kKey, u"x", RegistryValue::fromNumber(1)));
    EXPECT_FALSE(platform::registryCreateKey(RegistryStore::User, kKey));
    EXPECT_TRUE(platform::isDirectory(m_userPath));
}

TEST_F(RegistryTest, ChangesRewriteTheFileWholeAndLeaveNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, kKey, u"n", RegistryValue::fromNumber(i)));
    }
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
        entries.push_back(entry.path().filename().string());
    }
    // Only the user store file remains: no temporary file survives the five rewrites, and the
    // untouched machine store has no file.
    EXPECT_EQ(entries, std::vector<std::string>{"user.txt"});
    // Another process's change is seen at once: nothing is cached.
    ASSERT_TRUE(writeFile(m_userPath, "[Software\\NUV\\Marova2]\nn=4:42\n"));
    RegistryValue read;
    ASSERT_TRUE(platform::registryGetValue(RegistryStore::User, kKey, u"n", read));
    EXPECT_EQ(read.asNumber(), 42u);
}

// A write killed half-way leaves a temporary file beside the store: the next
// change of the store removes it.
TEST_F(RegistryTest, TemporaryFilesLeftBehindGoWithTheNextChange) {
    // The name is built from the store's file name, the id from endedProcessId and a suffix, and
    // the file holds a half-written value.
    const std::string leftOver = m_dir.file(".user.txt.tmp" + std::to_string(testing_support::endedProcessId()) + "_7");
    ASSERT_TRUE(writeFile(leftOver, "[Software\\NUV\\Marova2]\nn=4:"));
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, kKey, u"n", RegistryValue::fromNumber(1)));
    EXPECT_FALSE(platform::fileExists(leftOver));
}

TEST_F(RegistryTest, StorePathsComeFromTheEnvironment) {
    // With the fixture's variables set, each store's path is exactly that variable's value.
    EXPECT_EQ(platform::registryStorePath(RegistryStore::User), m_userPath);
    EXPECT_EQ(platform::registryStorePath(RegistryStore::Machine), m_machinePath);

    TempDir config;
    ScopedEnvironment noUser("MAROVA2_USER_REGISTRY", nullptr);
    // An unset variable and an empty one both count as absent, so the defaults apply.
    ScopedEnvironment noMachine("MAROVA2_MACHINE_REGISTRY", "");
    ScopedEnvironment xdg("XDG_CONFIG_HOME", config.path().c_str());
    // With XDG_CONFIG_HOME set, the user store lies at a fixed sub-path under it.
    const std::string userPath = config.path() + "/NUV/Marova2/user-registry.txt";
    EXPECT_EQ(platform::registryStorePath(RegistryStore::User), userPath);
    // The machine store falls back to a file beside the running program.
    EXPECT_EQ(platform::registryStorePath(RegistryStore::Machine),
              platform::executableDirectory() + "/machine-registry.txt");

    // The folder of the store is made on the first change.
    ASSERT_TRUE(platform::registrySetValue(RegistryStore::User, kKey, u"fullScreen", RegistryValue::fromNumber(1)));
    // The write went to the default path, creating its missing folders, and not to the fixture's
    // path, which is now unset.
    EXPECT_TRUE(std::filesystem::exists(userPath));
    EXPECT_FALSE(std::filesystem::exists(m_userPath));

    {
        ScopedEnvironment noXdg("XDG_CONFIG_HOME", nullptr);
        ScopedEnvironment home("HOME", config.path().c_str());
        // Without XDG_CONFIG_HOME, the default moves under the .config folder in HOME.
        EXPECT_EQ(platform::registryStorePath(RegistryStore::User),
                  config.path() + "/.config/NUV/Marova2/user-registry.txt");
    }
}

TEST_F(RegistryTest, StoreFilesGivenByPath) {
    // Neither built nor bin exists yet. These file functions take a path directly and do not
    // consult the environment.
    const std::string path = m_dir.path() + "/built/bin/machine-registry.txt";
    RegistryValue read;
    // Reading a missing file fails, while the write below creates the folders and the file.
    EXPECT_FALSE(platform::registryGetValueFromFile(path, kKey, u"database", read));
    ASSERT_TRUE(platform::registrySetValueInFile(path, kKey, u"database", RegistryValue::fromString(u"/src/data")));
    // Key and name still match regardless of case when the store is named by path.
    ASSERT_TRUE(platform::registryGetValueFromFile(path, u"software\\nuv\\marova2", u"DATABASE", read));
    EXPECT_EQ(read.asString(), u"/src/data");
    // An empty path is refused.
    EXPECT_FALSE(platform::registrySetValueInFile("", kKey, u"database", RegistryValue::fromNumber(1)));
}

}  // namespace
