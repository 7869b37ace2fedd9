/*
 * Checks the token file format byte for byte and how reading copes with bad input. Each test
 * builds the expected or damaged file from small helpers that encode little-endian 32-bit words
 * and float bits. The layout they rely on is a four-byte header, then a 32-bit count of pooled
 * texts, each stored as a 32-bit byte length and UTF-16LE bytes, then one root token whose texts
 * are 3-byte references into that pool. `readBytes` writes given bytes to a fresh temporary file
 * and reads them back with standard error captured, so every failure case can check the single
 * line it logs.
 */
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "bang/Parser.h"
#include "bang/ScriptTesting.h"
#include "bang/Serializer.h"
#include "platform/FileSystem.h"
#include "bang/SameTree.h"
#include "support/AllocationCounter.h"
#include "support/TestSupport.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Token;
using bang_test::dummyBuiltin;
using testing_support::CaptureStream;
using testing_support::TempDir;

// Each value is narrowed to one char, so callers pass bytes in 0..255; larger values would keep
// only their low 8 bits.
std::string bytes(std::initializer_list<int> values) {
    std::string result;
    for (int v : values) result.push_back(static_cast<char>(v));
    return result;
}

// Little-endian, lowest byte first: u32(0x01020304) gives the bytes 04 03 02 01.
std::string u32(std::uint32_t v) {
    return bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF),
                  static_cast<int>(v >> 24)});
}

// The float's bit pattern is copied through memcpy rather than converted, so the expected bytes
// match what the serializer stores for a number.
std::string f32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return u32(bits);
}

// The log texts in HeaderMustMatchExactly show this is a magic byte followed by the version 1.2.0;
// changing any one of the four bytes makes reading fail.
const std::string HEADER = bytes({0x21, 1, 2, 0});

// Returns the serializer's own success flag, which the failure tests use together with what
// reaches standard error.
bool write(const std::string& path, const Token& token) {
    bang::Serializer serializer(string::fromUtf8(path));
    return serializer.serialize(token);
}

Token read(const std::string& path) { return bang::deserializeFile(string::fromUtf8(path)); }

// Reads a file of the given bytes; `log` receives what went to standard error.
Token readBytes(const std::string& content, std::string* log = nullptr) {
    // A new temporary directory per call, so no file from an earlier case can be read by mistake.
    TempDir dir;
    const std::string path = dir.file("t.bin");
    testing_support::writeFile(path, content);
    // The capture is opened only after the file is written, so the log holds nothing but what
    // reading printed.
    CaptureStream capture(CaptureStream::Error);
    Token token = read(path);
    const std::string text = capture.text();
    if (log) *log = text;
    return token;
}

// Counts newline characters, so a message without a final newline counts as zero lines.
unsigned lineCount(const std::string& text) {
    unsigned n = 0;
    for (char c : text)
        if (c == '\n') ++n;
    return n;
}

// The pool count is zero because a number needs no text; the root is a tag, a count of 1, then the
// number's tag and float bits.
TEST(SerializerTest, ExecutableArrayOfOneNumber) {
    TempDir dir;
    Array array;
    array.append(Token(1.5f));
    ASSERT_TRUE(write(dir.file("a.bin"), Token(array, true)));
    EXPECT_EQ(testing_support::readFile(dir.file("a.bin")),
              HEADER + u32(0) + bytes({0xDB}) + u32(1) + bytes({0x6E}) + f32(1.5f));
}

// The key symbol and the value string are both "a", so the pool holds a single 2-byte entry and
// both references below use index 0.
TEST(SerializerTest, StringAndSymbolShareOnePoolEntry) {
    TempDir dir;
    Dictionary dictionary;
    dictionary.insert(Symbol(u"a"), Token(u"a"));
    ASSERT_TRUE(write(dir.file("d.bin"), Token(dictionary)));
    EXPECT_EQ(testing_support::readFile(dir.file("d.bin")),
              HEADER + u32(1) + u32(2) + bytes({'a', 0}) + bytes({0x28}) + u32(1) + bytes({0xD3, 0, 0}) +
                  bytes({0x73, 0, 0}));
    const Token back = read(dir.file("d.bin"));
    ASSERT_EQ(back.type(), bang::TYPE_DICT);
    // A dictionary written as a literal token also reads back as a literal.
    EXPECT_FALSE(back.isExecutable());
    ASSERT_NE(back.dictionary().lookup(Symbol(u"a")), nullptr);
    EXPECT_EQ(back.dictionary().lookup(Symbol(u"a"))->string(), String(u"a"));
}

TEST(SerializerTest, RoundTrip) {
    Dictionary inner;
    inner.insert(Symbol(u"name"), Token(u"caf\u00e9 \u4e2d"));
    inner.insert(Symbol(u"top speed"), Token(-2.25f));
    inner.insert(Symbol(u"flag"), Token::fromBool(false));
    inner.insert(Symbol(u"empty"), Token(u""));
    Array list;
    list.append(Token(Symbol(u"run"), true));
    list.append(Token(Symbol(u"name")));   // shares the key's pool entry
    list.append(Token(inner));
    list.append(Token(Array(), true));
    list.append(Token(Dictionary()));
    list.append(Token(1e10f));
    Dictionary top;
    top.insert(Symbol(u"list"), Token(list));
    const Token original(top);

    TempDir dir;
    ASSERT_TRUE(write(dir.file("r.bin"), original));
    const Token back = read(dir.file("r.bin"));
    // sameTree compares the structures; the display text is printed on failure so a mismatch can
    // be seen.
    EXPECT_TRUE(bang_test::sameTree(original, back)) << back.toDisplayString().toUtf8();
    EXPECT_EQ(back.toDisplayString(), original.toDisplayString());
    // Equality for arrays and dictionaries compares bodies, not contents, so the tree that was
    // read back differs from the one that was written.
    EXPECT_FALSE(back == original);   // a new body

    // Writing again replaces the file.
    ASSERT_TRUE(write(dir.file("r.bin"), Token(2.0f)));
    // A second save to the same path must overwrite the file fully: the dictionary is gone and the
    // root is now a plain number.
    EXPECT_EQ(read(dir.file("r.bin")).number(), 2.0f);
}

TEST(SerializerTest, EmptyPoolEntryReadsAsEmptyString) {
    // A pool entry of length zero followed by a string reference to it.
    const Token token = readBytes(HEADER + u32(1) + u32(0) + bytes({0x73, 0, 0}));
    ASSERT_EQ(token.type(), bang::TYPE_STRING);
    EXPECT_EQ(token.string().numChars(), 0u);
    // Even with no characters the string has allocated storage, as the comment on the next test
    // requires.
    EXPECT_GT(token.string().capacity(), 0u);
}

// Texts of several lengths side by side in one pool, each read as a string and
// as a symbol: every one ends at its first zero character, whatever follows it
// in the file, and an empty one is a text with storage like u"".
TEST(SerializerTest, PooledTextsEndAtTheirFirstZero) {
    const struct {
        std::string stored;   // UTF-16LE bytes as the pool holds them
        const char16_t* text;
    } cases[] = {
        {"", u""},
        {bytes({'a', 0, 0, 0, 'b', 0}), u"a"},
        {bytes({0, 0, 'x', 0}), u""},
        {bytes({'h', 0, 'x'}), u"h"},
        {bytes({'l', 0, 'o', 0, 'n', 0, 'g', 0, 'e', 0, 'r', 0}), u"longer"},
        {bytes({0xE9, 0, 0x2D, 0x4E}), u"\u00e9\u4e2d"},
        {bytes({'z', 0}), u"z"},
    };
    // The pool count is taken from the table, so adding a case needs no other change.
    const unsigned count = sizeof(cases) / sizeof(cases[0]);
    std::string content = HEADER + u32(count);
    // Each entry's length field is its raw stored byte count, odd or with embedded zeros, so the
    // reader has to cut the text itself.
    for (const auto& c : cases) content += u32(static_cast<std::uint32_t>(c.stored.size())) + c.stored;
    // The root array holds two references per case.
    content += bytes({0x5B}) + u32(2 * count);
    // Index i is written low byte first as a 2-byte index, once as a string reference and once as
    // a symbol reference.
    for (unsigned i = 0; i < count; ++i) content += bytes({0x73, static_cast<int>(i), 0, 0x53, static_cast<int>(i), 0});
    std::string log;
    const Token token = readBytes(content, &log);
    ASSERT_EQ(token.type(), bang::TYPE_ARRAY) << log;
    ASSERT_EQ(token.array().size(), 2 * count);
    for (unsigned i = 0; i < count; ++i) {
        const String& string = token.array().get(2 * i).string();
        EXPECT_EQ(token.array().get(2 * i).type(), bang::TYPE_STRING) << i;
        EXPECT_EQ(string, String(cases[i].text)) << i;
        // A strict greater-than: the string owns storage beyond its characters, including the
        // empty case.
        EXPECT_GT(string.capacity(), string.numChars()) << i << ": a string with storage";
        EXPECT_EQ(token.array().get(2 * i + 1).symbol(), Symbol(cases[i].text)) << i;
    }
}

TEST(SerializerTest, OddPoolEntryLengthDropsTheLastByte) {
    // Three bytes hold one whole UTF-16 unit ('h') and a leftover byte, which is ignored.
    const Token token = readBytes(HEADER + u32(1) + u32(3) + bytes({'h', 0, 'x'}) + bytes({0x73, 0, 0}));
    ASSERT_EQ(token.type(), bang::TYPE_STRING);
    EXPECT_EQ(token.string(), String(u"h"));
}

TEST(SerializerTest, HeaderMustMatchExactly) {
    // The body after the header is an empty pool and the number 1.
    const std::string body = u32(0) + bytes({0x6E}) + f32(1.0f);
    const struct {
        const char* name;
        std::string header;
        const char* log;
    } cases[] = {
        {"magic", bytes({0x22, 1, 2, 0}), "magic cookie not found"},
        {"major", bytes({0x21, 2, 2, 0}), "Major version differs.  Current is 1.2.0, file is 2.2.0"},
        {"minor", bytes({0x21, 1, 1, 0}), "Minor version differs.  Current is 1.2.0, file is 1.1.0"},
        {"patch", bytes({0x21, 1, 2, 1}), "Patch version differs.  Current is 1.2.0, file is 1.2.1"},
    };
    for (const auto& c : cases) {
        std::string log;
        // Each header differs from HEADER in exactly one byte, and each must give an error token
        // with its own message.
        EXPECT_EQ(readBytes(c.header + body, &log).type(), bang::TYPE_ERROR) << c.name;
        EXPECT_NE(log.find(c.log), std::string::npos) << c.name << ": " << log;
    }
    // The unchanged header with the same body reads fine, so the failures above come from the
    // header alone.
    EXPECT_EQ(readBytes(HEADER + body).number(), 1.0f);
}

TEST(SerializerTest, MissingFileIsAnErrorToken) {
    TempDir dir;
    CaptureStream capture(CaptureStream::Error);
    // A file that does not exist gives an error token without printing anything, unlike a damaged
    // file.
    EXPECT_EQ(read(dir.file("none.bin")).type(), bang::TYPE_ERROR);
    EXPECT_EQ(capture.text(), "");
}

// A builtin function cannot be stored, so it is written as a single byte and read back as an
// executable error token.
TEST(SerializerTest, ErrorAndBuiltinTokensReadBackAsExecutableErrors) {
    Array array;
    array.append(Token(&dummyBuiltin));
    array.append(Token(3.0f));
    array.append(Token());
    TempDir dir;
    ASSERT_TRUE(write(dir.file("b.bin"), Token(array)));
    // The builtin and the default token each take exactly one byte, which keeps the following
    // number aligned.
    EXPECT_EQ(testing_support::readFile(dir.file("b.bin")),
              HEADER + u32(0) + bytes({0x5B}) + u32(3) + bytes({0xE2}) + bytes({0x6E}) + f32(3.0f) + bytes({0x65}));
    const Token back = read(dir.file("b.bin"));
    ASSERT_EQ(back.type(), bang::TYPE_ARRAY);
    ASSERT_EQ(back.array().size(), 3u);
    EXPECT_EQ(back.array().get(0).type(), bang::TYPE_ERROR);
    EXPECT_TRUE(back.array().get(0).isExecutable());
    // The number after the builtin byte is still decoded, so that byte consumed nothing else.
    EXPECT_EQ(back.array().get(1).number(), 3.0f);   // read as the next token
    EXPECT_EQ(back.array().get(2).type(), bang::TYPE_ERROR);
    EXPECT_FALSE(back.array().get(2).isExecutable());
}

// Every proper prefix of a valid file, from 0 bytes up to one short of the full size, must be
// refused cleanly.
TEST(SerializerTest, EveryTruncationIsAnErrorToken) {
    Dictionary dictionary;
    dictionary.insert(Symbol(u"key"), Token(u"value"));
    Array array;
    array.append(Token(1.5f));
    array.append(Token(dictionary));
    array.append(Token(Symbol(u"key"), true));
    TempDir dir;
    ASSERT_TRUE(write(dir.file("full.bin"), Token(array, true)));
    const std::string full = testing_support::readFile(dir.file("full.bin"));
    // The file is long enough to contain a header, a pool, a dictionary and references, so the
    // prefixes cut through each part.
    ASSERT_GT(full.size(), 20u);
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::string log;
        EXPECT_EQ(readBytes(full.substr(0, n), &log).type(), bang::TYPE_ERROR) << n << " bytes";
        // One line, also for the empty file (it has no magic cookie).
        EXPECT_EQ(lineCount(log), 1u) << n << " bytes: " << log;
    }
    // The full file still reads, so the errors above come from the truncation alone.
    EXPECT_EQ(readBytes(full).type(), bang::TYPE_ARRAY);
}

TEST(SerializerTest, DamagedContentIsAnErrorToken) {
    // A pool of one 2-byte text, shared by the cases that need a valid pool before their damaged
    // part.
    const std::string pool = u32(1) + u32(2) + bytes({'k', 0});
    const struct {
        const char* name;
        std::string content;
        const char* log;
    } cases[] = {
        {"string index past the pool", HEADER + pool + bytes({0x73, 1, 0}), "text index 1 is past the 1 pooled texts"},
        {"symbol index in an empty pool", HEADER + u32(0) + bytes({0x53, 0, 0}), "text index 0"},
        {"dictionary key that is a number", HEADER + pool + bytes({0x28}) + u32(1) + bytes({0x6E}) + f32(1.0f) +
                                                bytes({0x6E}) + f32(2.0f),
         "a dictionary key is not a symbol"},
        {"huge array count", HEADER + u32(0) + bytes({0x5B}) + u32(0xFFFFFFFFu) + bytes({0x65, 0x65}),
         "an array of 4294967295 elements does not fit the file"},
        {"huge dictionary count", HEADER + pool + bytes({0x28}) + u32(0x40000000u) + bytes({0xD3, 0, 0, 0x65}),
         "a dictionary of 1073741824 pairs does not fit the file"},
        {"huge text count", HEADER + u32(0xFFFFu) + u32(0), "a text count of 65535 does not fit the file"},
        {"text count beyond the index", HEADER + u32(0x10000u) + std::string(0x40000, '\0'),
         "a text count of 65536 does not fit the file"},
        {"huge text length", HEADER + u32(1) + u32(0xFFFFFFF0u) + bytes({'a', 0}),
         "a text of 4294967280 bytes does not fit the file"},
    };
    // Each damaged file must give an error token with its message logged on exactly one line.
    for (const auto& c : cases) {
        std::string log;
        EXPECT_EQ(readBytes(c.content, &log).type(), bang::TYPE_ERROR) << c.name;
        EXPECT_NE(log.find(c.log), std::string::npos) << c.name << ": " << log;
        EXPECT_EQ(lineCount(log), 1u) << c.name << ": " << log;
    }
}

// 100,000 nested one-element arrays take only 5 bytes per level, so a small file could exhaust the
// stack if reading recursed without a limit.
TEST(SerializerTest, DeepNestingIsRefusedNotOverflowed) {
    std::string content = HEADER + u32(0);
    for (int i = 0; i < 100000; ++i) content += bytes({0x5B}) + u32(1);
    content += bytes({0x65});
    std::string log;
    EXPECT_EQ(readBytes(content, &log).type(), bang::TYPE_ERROR);
    EXPECT_NE(log.find("nested too deeply"), std::string::npos) << log;

    // Reasonable nesting reads fine.
    std::string shallow = HEADER + u32(0);
    // 50 levels around the number 4 must read normally.
    for (int i = 0; i < 50; ++i) shallow += bytes({0x5B}) + u32(1);
    shallow += bytes({0x6E}) + f32(4.0f);
    Token token = readBytes(shallow);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(token.type(), bang::TYPE_ARRAY) << i;
        // Taking the element into a separate token before assigning keeps it alive while `token`
        // drops the outer array.
        const Token inner = token.array().get(0);
        token = inner;
    }
    EXPECT_EQ(token.number(), 4.0f);
}

// The array holds a token that shares its own body, so walking it would never end.
TEST(SerializerTest, AValueHoldingItselfIsNotWritten) {
    Array array;
    array.append(Token(1.0f));
    array.append(Token(array));
    TempDir dir;
    CaptureStream capture(CaptureStream::Error);
    EXPECT_FALSE(write(dir.file("cycle.bin"), Token(array)));
    EXPECT_NE(capture.text().find("cannot be written"), std::string::npos);
    // Nothing is left with content at the target path after the refused write.
    EXPECT_FALSE(testing_support::readFile(dir.file("cycle.bin")).size() > 0);
    array.put(Token(), 1);   // break the cycle so the body is freed
}

// The intermediate folders do not exist, so opening the file fails.
TEST(SerializerTest, UnwritableFileFails) {
    TempDir dir;
    CaptureStream capture(CaptureStream::Error);
    EXPECT_FALSE(write(dir.file("no/such/folder/x.bin"), Token(1.0f)));
    EXPECT_NE(capture.text().find("Failed to open token file for writing"), std::string::npos);
}

TEST(SerializerTest, TooManyTextsAreRefused) {
    // 65,536 distinct texts: one more than a 2-byte index can pool.
    Array array(65536);
    // Names are written backwards from the end of the buffer in base 16, using the letters 'a' to
    // 'p': 0 gives "a", 17 gives "bb", and 65535 gives "pppp", so 8 units are enough.
    char16_t text[8];
    for (unsigned i = 0; i < 65536; ++i) {
        unsigned n = i;
        int at = 7;
        text[at] = 0;
        do {
            text[--at] = static_cast<char16_t>(u'a' + n % 16);
            n /= 16;
        } while (n);
        // Each of the 65,536 symbols is distinct, so the pool would need 65,536 entries.
        array.get(i) = Token(Symbol(text + at));
    }
    TempDir dir;
    {
        CaptureStream capture(CaptureStream::Error);
        EXPECT_FALSE(write(dir.file("many.bin"), Token(array)));
        EXPECT_NE(capture.text().find("Too many texts"), std::string::npos);
    }
    // The refused save leaves no file behind.
    EXPECT_FALSE(platform::fileExists(dir.file("many.bin")));
    // Dropping one symbol leaves 65,535 texts, the most a 2-byte index can address, and this must
    // be written and read back.
    array.removeLast();
    EXPECT_TRUE(write(dir.file("many.bin"), Token(array)));
    const Token back = read(dir.file("many.bin"));
    ASSERT_EQ(back.type(), bang::TYPE_ARRAY);
    EXPECT_EQ(back.array().size(), 65535u);
    EXPECT_EQ(back.array().get(65534).symbol(), array.get(65534).symbol());
}

// Files made to take far more memory than their size: every count claims all
// the bytes that are left, or many 3-byte references copy one long text. What
// reading holds at most stays within 64 bytes per byte of the file, plus 40 MB
// where string tokens copy text (their copies are bounded by 16M characters
// and 8 more per byte of the file).
TEST(SerializerTest, MemoryTakenIsBoundedByTheFileSize) {
    // Each crafted file is 16 KB.
    constexpr std::size_t SIZE = 16384;
    constexpr std::size_t TEXT_ALLOWANCE = 40u << 20;
    // Arrays or dictionaries in one another, each claiming every byte after its count.
    const auto claimingAll = [](int letter, unsigned bytesEach) {
        std::string content = HEADER + u32(0);
        // Each level adds a letter and a count, 5 bytes, and claims every byte after it. The first
        // level starts at offset 8 and claims (16384 - 8 - 5) / bytesEach.
        while (content.size() + 5 <= SIZE) {
            const std::size_t after = SIZE - content.size() - 5;
            content += bytes({letter}) + u32(static_cast<std::uint32_t>(after / bytesEach));
        }
        // The rest is filled with the byte written for an error token, so each claimed element
        // could be one byte.
        return content + std::string(SIZE - content.size(), '\x65');
    };
    // One text of 32,768 characters, then an array of references to it.
    const auto references = [](unsigned count) {
        // The pool holds one text of 65,536 bytes; each later 3-byte reference could make a string
        // of 32,768 characters.
        std::string content = HEADER + u32(1) + u32(65536) + std::string(65536, 'a');
        content += bytes({0x5B}) + u32(count);
        for (unsigned i = 0; i < count; ++i) content += bytes({0x73, 0, 0});
        return content;
    };
    // An array of empty dictionaries, the costliest value per byte.
    std::string emptyDictionaries = HEADER + u32(0) + bytes({0x5B}) + u32(3000);
    // 3,000 dictionaries of 5 bytes each give a 15,013-byte file, so the bound is 64 × 15,013 =
    // 960,832 bytes.
    for (int i = 0; i < 3000; ++i) emptyDictionaries += bytes({0x28}) + u32(0);

    const struct {
        const char* name;
        std::string content;
        bool readable;
        std::size_t allowance;
    } cases[] = {
        {"arrays claiming every byte", claimingAll(0x5B, 1), false, 0},
        {"dictionaries claiming every byte", claimingAll(0x28, 4), false, 0},
        {"an array of empty dictionaries", emptyDictionaries, true, 0},
        {"20,000 references to a long text", references(20000), false, TEXT_ALLOWANCE},
        {"100 references to a long text", references(100), true, TEXT_ALLOWANCE},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.file("claims.bin");
        testing_support::writeFile(path, c.content);
        CaptureStream capture(CaptureStream::Error);
        std::size_t peak = 0;
        bool readable = false;
        {
            // The counter spans only the read, so `peak` is the most memory held at once while
            // decoding.
            const testing_support::AllocationCounter counter;
            readable = read(path).type() != bang::TYPE_ERROR;
            peak = counter.peak();
        }
        EXPECT_EQ(readable, c.readable) << c.name << ": " << capture.text();
        // With 100 references the copies come to 3.2M characters, within the allowance. With
        // 20,000 they would exceed it, so that file must be refused.
        EXPECT_LE(peak, 64 * c.content.size() + c.allowance) << c.name << ", " << c.content.size() << " bytes";
    }
}

TEST(SerializerTest, ReferencesMayRepeatAText) {
    // Within the bound, every reference is a string of its own with the text.
    std::string content = HEADER + u32(1) + u32(8) + bytes({'a', 0, 'b', 0, 'c', 0, 'd', 0});
    // The same index is used twice as a string and once as a symbol.
    content += bytes({0x5B}) + u32(3) + bytes({0x73, 0, 0, 0x73, 0, 0, 0x53, 0, 0});
    const Token token = readBytes(content);
    ASSERT_EQ(token.type(), bang::TYPE_ARRAY);
    ASSERT_EQ(token.array().size(), 3u);
    EXPECT_EQ(token.array().get(0).string().toUtf8(), "abcd");
    EXPECT_EQ(token.array().get(1).string().toUtf8(), "abcd");
    EXPECT_EQ(token.array().get(2).symbol(), Symbol(u"abcd"));
}

// A save writes a temporary file and renames it over the old one at the end: a
// save that fails half-way (here the disk fills up) leaves the old file byte for
// byte and nothing else behind.
TEST(SerializerTest, AFailedSaveLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("record.!.bin");
    Array record;
    record.append(Token(u"kept"));
    // A small record saved first; its bytes are the reference for after the failed save.
    ASSERT_TRUE(write(path, Token(record, true)));
    const std::string before = testing_support::readFile(path);

    Array large;
    // 20,000 numbers need about 100 KB, far over the 4096-byte limit below.
    for (int i = 0; i < 20000; ++i) large.append(Token(static_cast<float>(i)));
    {
        CaptureStream capture(CaptureStream::Error);
        bool written = true;
        {
            // The limit lasts only for this save, so the later save has room.
            const testing_support::ScopedFileSizeLimit limit(4096);
            written = write(path, Token(large, true));
        }
        EXPECT_FALSE(written);
        EXPECT_NE(capture.text().find("Failed to write token file"), std::string::npos) << capture.text();
    }
    // The old record is unchanged byte for byte.
    EXPECT_EQ(testing_support::readFile(path), before);
    std::vector<platform::DirectoryEntry> entries;
    ASSERT_TRUE(platform::listDirectory(dir.path(), entries));
    // Only the record file is in the directory, so no temporary file was left by the failed save.
    for (const platform::DirectoryEntry& entry : entries)
        EXPECT_TRUE(entry.name == "." || entry.name == ".." || entry.name == "record.!.bin") << entry.name;

    // With room enough the same save replaces the file.
    ASSERT_TRUE(write(path, Token(large, true)));
    const Token back = read(path);
    ASSERT_EQ(back.type(), bang::TYPE_ARRAY);
    EXPECT_EQ(back.array().size(), 20000u);
}

}  // namespace
