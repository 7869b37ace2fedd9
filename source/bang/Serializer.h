#pragma once
// Token files: one token, with everything it holds, in a compact binary file
// (the binary form of "name.!" is "name.!.bin").
//
// Layout, little-endian, no padding:
//   "!" 1 2 0                      magic and version
//   u32 N, then N entries          the text pool: u32 byte length, UTF-16LE characters
//   the root token                 header byte (0x80 = executable) and payload:
//     'n' f32 | 's' u16 index | 'S' u16 index | '[' u32 count, tokens
//     '(' u32 count, (key symbol, value) pairs | 'e' | 'b' (no payload)
//
// Each distinct text is pooled once (strings and symbols share entries) and
// referred to by a 2-byte index.
//
// The reader trusts nothing in the file: a wrong header, a count or length
// larger than the bytes left, an index past the pool, a dictionary key that is
// not a symbol or nesting deeper than any data needs give an error token (the
// damage is logged in one line).
//
// What reading takes is bounded by the file's size. Counts are claimed
// together: every element an array or dictionary announces must fit the bytes
// that the ones around it have not already claimed, so all arrays together
// hold at most one slot per byte of the file. String tokens each copy their
// pooled text; together they copy at most 16M characters and 8 more for every
// byte of the file (a file beyond that is damaged).
//
// Writing replaces the file only once every byte is written: the token goes to
// a temporary file beside it, renamed over the old file at the end. A write
// that fails leaves the old file as it was.

#include <cstdint>
#include <cstdio>

#include "bang/Token.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "file/BufferBinary.h"

namespace bang {

using PoolIndex = std::uint16_t;
// The number of values of a pool index: a pool holds at most 65,535 texts.
constexpr unsigned MAX_POOL_INDEX = 65536;

class Serializer {
public:
    static constexpr std::uint8_t MAGIC = 0x21;
    static constexpr std::uint8_t VERSION_MAJOR = 1;
    static constexpr std::uint8_t VERSION_MINOR = 2;
    static constexpr std::uint8_t VERSION_PATCH = 0;
    static constexpr std::uint8_t MODE_BIT = 0x80;

    explicit Serializer(const String& fileName);
    ~Serializer();
    Serializer(const Serializer&) = delete;
    Serializer& operator=(const Serializer&) = delete;

    // Writes the file for the token, replacing any earlier file of that name.
    // False when the file cannot be written or the token holds more distinct
    // texts than a pool can index (then no file is written).
    bool serialize(const Token& token);
    // The token in the file, or an error token when the file is missing, its
    // header is wrong or its content is damaged.
    Token deserialize();
    // From now on a file that cannot be opened, is no token file, is of another
    // version or holds too many texts is only logged, never a failed assertion:
    // for files such as caches that may be missing, foreign or damaged.
    void reportFailuresOnly() { m_assertOnFailure = false; }

private:
    // ---- writing ---------------------------------------------------------------
    bool collectStrings(const Token& token);
    bool maybeAddString(Symbol text);
    bool openFileForWrite();
    void writeFileHeader();
    void writeStringPool();
    void serializeToken(const Token& token);
    void writeTokenHeader(char letter, bool executable);
    void closeFile();
    void writeBytes(const void* bytes, unsigned n);
    PoolIndex poolIndexOf(Symbol text);

    // ---- reading ---------------------------------------------------------------
    // One pooled text: where its characters start in m_poolText (a zero
    // character follows them there), how many the file stored and how many come
    // before the first zero among them (what strings and symbols take).
    struct PoolEntry {
        std::uint32_t m_offset;
        std::uint32_t m_storedChars;
        std::uint32_t m_length;
    };

    bool openFileForRead();
    bool readFileHeader();
    bool readStringPool();
    // Each reads the next token (or its payload) into `slot`, which is an
    // error token when called; damage leaves it one.
    void readToken(Token& slot);
    void readString(Token& slot);
    void readSymbol(Token& slot);
    void readArray(Token& slot);
    void readDictionary(Token& slot);
    // Reads n bytes; on a short read marks the file damaged and gives false.
    bool readBytes(void* destination, unsigned n, const char16_t* what);
    bool readPoolIndex(PoolIndex& index);
    Symbol poolSymbol(PoolIndex index);
    // Claims the bytes that `count` more tokens of `bytesEach` will take at
    // least; false when they do not fit the bytes left unclaimed.
    bool claim(std::uint32_t count, unsigned bytesEach);
    // Marks the file damaged; the first damage is logged.
    void damaged(const String& detail);
    unsigned bytesLeft() const;

    String m_fileName;
    file::BufferBinary m_buffer;
    std::FILE* m_fp = nullptr;
    // Writing: the temporary file m_fp writes, renamed over the file at the end.
    String m_temporaryName;
    container::Vector<String> m_stringPool;
    container::HashTable<Symbol, PoolIndex, SymbolHash> m_poolIndexTable;
    // Reading: the pooled texts one after another, each followed by a zero
    // character, and where each one lies; the symbol of each, interned on first
    // use.
    container::Vector<char16_t> m_poolText;
    container::Vector<PoolEntry> m_poolEntries;
    container::Vector<Symbol> m_poolSymbols;
    // Reading: the file's bytes in m_buffer and how many have been taken.
    const unsigned char* m_data = nullptr;
    unsigned m_size = 0;
    unsigned m_position = 0;
    // Reading: bytes claimed by the arrays and dictionaries being read for
    // their tokens still to come, and characters string tokens may still copy.
    std::uint64_t m_owed = 0;
    std::uint64_t m_referencedCharsLeft = 0;
    bool m_damaged = false;
    bool m_writeFailed = false;
    bool m_assertOnFailure = true;
    int m_depth = 0;
};

// Makes a serializer for the file and reads its token.
Token deserializeFile(const String& fileName);

// The code of a script: the token file "<name>.bin" when it exists and the
// source is not newer, otherwise the source "<name>" translated. Never null: a
// script that cannot be read gives an empty array.
Array load(const String& name);
// The same for files the program may find missing, foreign or damaged (caches):
// failures are logged, never failed assertions, and give an empty array.
Array loadReportingFailures(const String& name);

}  // namespace bang
