/*
 * Writes a token tree to a binary file, reads one back, and loads scripts from such a file or from
 * source text. Writing first gathers every string, symbol and dictionary key into a pool of texts.
 * It then writes a four-byte header, the pool, and the tokens depth first, each as a header byte
 * (type letter plus executable bit) followed by its payload, with texts given as pool indexes.
 * Reading parses straight from a file buffer and checks every count and length against the bytes
 * left. At the first fault it marks the file damaged, and deserialize then yields a default token.
 * One Serializer holds both the writing and the reading state, and serialize and deserialize each
 * reset theirs at the start.
 */
#include "bang/Serializer.h"

#include <cstring>

#include "bang/Parser.h"
#include "error/XAssert.h"
#include "file/Buffer.h"
#include "file/Serialization.h"
#include "file/XFile.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "windows/MessageBox.h"

namespace bang {

namespace {

// Deeper nesting than any data needs: refused on writing (a value that holds
// itself would never end) and taken as damage on reading.
constexpr int MAX_VALUE_NESTING = 1000;

// The fewest bytes an array element and a dictionary pair take in the file.
constexpr unsigned ARRAY_ELEMENT_BYTES = 1;
// A pair is at least a key header byte, a 2-byte pool index and a value header byte.
constexpr unsigned DICTIONARY_PAIR_BYTES = 4;

// The characters that the string tokens of one file may copy out of its pool
// together: this many, and so many more for every byte of the file.
constexpr std::uint64_t MIN_REFERENCED_CHARS = 1u << 24;
// Example: a 1000-byte file lets its string tokens copy 16,777,216 + 8,000 characters in all.
constexpr std::uint64_t REFERENCED_CHARS_PER_BYTE = 8;

// The low bits of the token header byte; the executable flag is ORed onto the letter, and the
// reader takes the letter back with a 0x7F mask.
constexpr char LETTER_NUMBER = 'n';
constexpr char LETTER_STRING = 's';
constexpr char LETTER_SYMBOL = 'S';
constexpr char LETTER_ARRAY = '[';
constexpr char LETTER_DICTIONARY = '(';
constexpr char LETTER_ERROR = 'e';
constexpr char LETTER_BUILTIN = 'b';

String withName(const char16_t* text, const String& name) {
    String result(text);
    result.concat(name);
    return result;
}

}  // namespace

Serializer::Serializer(const String& fileName) : m_fileName(fileName) {}

Serializer::~Serializer() {
    // A write that never reached its end leaves the old file as it was.
    if (m_fp) file::discardReplacement(m_fp, m_temporaryName);
}

// ---- writing -------------------------------------------------------------------

bool Serializer::serialize(const Token& token) {
    // Resets the pool, the sticky failure flag and the depth, so nothing from an earlier call
    // reaches this file.
    m_stringPool.clear();
    m_poolIndexTable.clear();
    m_writeFailed = false;
    m_depth = 0;
    // Strings are gathered before the file is opened, so a value nested too deeply, or one with
    // too many texts, fails without touching the old file.
    if (!collectStrings(token)) return false;
    if (!openFileForWrite()) return false;
    writeFileHeader();
    writeStringPool();
    serializeToken(token);
    closeFile();
    // Write errors do not stop writing: each step only sets m_writeFailed, which is checked once
    // here, after closeFile has committed or discarded the temporary file.
    if (m_writeFailed) {
        String line = withName(u"Failed to write token file ", m_fileName);
        line.concat(u"; the file is left as it was");
        logReport(line);
        return false;
    }
    return true;
}

bool Serializer::maybeAddString(Symbol text) {
    // Each distinct text is pooled once, with indexes in first-seen order. Example: for /a "b" /a
    // the pool holds a at 0 and b at 1.
    if (m_poolIndexTable.find(text)) return true;
    // The assertion fires only while m_assertOnFailure is set; the limit is checked again at run
    // time either way.
    XASSERT(m_stringPool.size() + 1 < MAX_POOL_INDEX || !m_assertOnFailure);
    if (m_stringPool.size() + 1 >= MAX_POOL_INDEX) {
        logReport(withName(u"Too many texts for one token file (at most 65535): ", m_fileName));
        return false;
    }
    // The new text's index is the pool size before the put.
    m_poolIndexTable.insert(text, static_cast<PoolIndex>(m_stringPool.size()));
    m_stringPool.put(text.toString());
    return true;
}

bool Serializer::collectStrings(const Token& token) {
    switch (token.type()) {
    // A string is keyed by the Symbol of its text, so a string and a symbol with the same text
    // share one pool entry.
    case TYPE_STRING: return maybeAddString(Symbol(token.string().text()));
    case TYPE_SYMBOL: return maybeAddString(token.symbol());
    case TYPE_ARRAY:
    case TYPE_DICT: {
        // m_depth counts the arrays and dictionaries open on the path. A value that contains
        // itself recurses until the count passes MAX_VALUE_NESTING, and the write is then refused.
        if (++m_depth > MAX_VALUE_NESTING) {
            logReport(withName(u"A value nested too deeply (or holding itself) cannot be written: ", m_fileName));
            return false;
        }
        bool ok = true;
        if (token.type() == TYPE_ARRAY) {
            const Array& array = token.array();
            for (unsigned i = 0; ok && i < array.size(); ++i) ok = collectStrings(array.get(i));
        } else {
            for (const Dictionary::Node& node : token.dictionary()) {
                // Keys are pooled too, because the writer emits each key as a symbol token.
                ok = maybeAddString(node.m_key) && collectStrings(node.m_value);
                if (!ok) break;
            }
        }
        // Undone after the children, so each sibling is measured from the same level.
        --m_depth;
        return ok;
    }
    default: return true;
    }
}

bool Serializer::openFileForWrite() {
    // The bytes go to a temporary file that replaces the old one only once
    // every byte is written (closeFile).
    m_fp = file::openReplacement(m_fileName, m_temporaryName);
    XASSERT(m_fp || !m_assertOnFailure);
    if (!m_fp) {
        logReport(withName(u"Failed to open token file for writing: ", m_fileName));
        return false;
    }
    return true;
}

void Serializer::writeBytes(const void* bytes, unsigned n) {
    // A zero-length write does nothing; a short fwrite only sets the sticky flag.
    if (n && std::fwrite(bytes, 1, n, m_fp) != n) m_writeFailed = true;
}

void Serializer::writeFileHeader() {
    const unsigned char header[4] = {MAGIC, VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH};
    writeBytes(header, 4);
}

// Layout: the pool count, then for each text its length in bytes and its 16-bit units. Example: a
// 3-character text takes 4 + 6 bytes.
void Serializer::writeStringPool() {
    if (!file::serializeUInt(m_stringPool.size(), m_fp)) m_writeFailed = true;
    for (const String& text : m_stringPool) {
        const unsigned bytes = text.numChars() * 2;
        if (!file::serializeUInt(bytes, m_fp)) m_writeFailed = true;
        writeBytes(text.text(), bytes);   // 16-bit units, little-endian as they lie in memory
    }
}

void Serializer::writeTokenHeader(char letter, bool executable) {
    const auto header = static_cast<unsigned char>(static_cast<unsigned char>(letter) | (executable ? MODE_BIT : 0));
    if (!file::serializeUChar(header, m_fp)) m_writeFailed = true;
}

// collectStrings pooled every text before writing began, so the fallback 0 is reached only for a
// text that was not collected.
PoolIndex Serializer::poolIndexOf(Symbol text) {
    const PoolIndex* index = m_poolIndexTable.find(text);
    return index ? *index : 0;
}

// Writes in the order the reader expects. Nesting was already bounded by collectStrings, so this
// recursion does not check depth.
void Serializer::serializeToken(const Token& token) {
    const bool executable = token.isExecutable();
    switch (token.type()) {
    case TYPE_NUM:
        writeTokenHeader(LETTER_NUMBER, executable);
        if (!file::serializeFloat(token.number(), m_fp)) m_writeFailed = true;
        break;
    case TYPE_STRING:
        writeTokenHeader(LETTER_STRING, executable);
        if (!file::serializeUShort(poolIndexOf(Symbol(token.string().text())), m_fp)) m_writeFailed = true;
        break;
    case TYPE_SYMBOL:
        writeTokenHeader(LETTER_SYMBOL, executable);
        if (!file::serializeUShort(poolIndexOf(token.symbol()), m_fp)) m_writeFailed = true;
        break;
    case TYPE_ARRAY: {
        const Array& array = token.array();
        writeTokenHeader(LETTER_ARRAY, executable);
        if (!file::serializeUInt(array.size(), m_fp)) m_writeFailed = true;
        for (unsigned i = 0; i < array.size(); ++i) serializeToken(array.get(i));
        break;
    }
    case TYPE_DICT: {
        const Dictionary& dictionary = token.dictionary();
        // The pair count must come before the pairs, so it is found by walking the dictionary once
        // before any pair is written.
        unsigned count = 0;
        for (const Dictionary::Node& node : dictionary) {
            (void)node;
            ++count;
        }
        writeTokenHeader(LETTER_DICTIONARY, executable);
        if (!file::serializeUInt(count, m_fp)) m_writeFailed = true;
        for (const Dictionary::Node& node : dictionary) {
            // Each key is written as an executable symbol token; the reader accepts any symbol key
            // and keeps only its symbol.
            writeTokenHeader(LETTER_SYMBOL, true);
            if (!file::serializeUShort(poolIndexOf(node.m_key), m_fp)) m_writeFailed = true;
            serializeToken(node.m_value);
        }
        break;
    }
    // Builtin and error tokens have no payload. After the assertion only the letter is written,
    // and readToken's default case reads either one as an error token.
    case TYPE_BUILTIN:
        XASSERT_MESSAGE(false, u"Cannot serialize builtin function token");
        writeTokenHeader(LETTER_BUILTIN, executable);
        break;
    default:
        XASSERT_MESSAGE(false, u"Cannot serialize an error token");
        writeTokenHeader(LETTER_ERROR, executable);
        break;
    }
}

void Serializer::closeFile() {
    if (!m_fp) return;
    // A failed write discards the temporary file, and a failed commit counts as a write failure,
    // so serialize reports it.
    if (m_writeFailed)
        file::discardReplacement(m_fp, m_temporaryName);
    else if (!file::commitReplacement(m_fp, m_temporaryName, m_fileName))
        m_writeFailed = true;
    // Cleared so the destructor does not discard a file that has already been committed or
    // discarded.
    m_fp = nullptr;
}

// ---- reading -------------------------------------------------------------------

Token Serializer::deserialize() {
    // Every reading field is reset, so this call does not depend on what an earlier call left
    // behind.
    m_damaged = false;
    m_depth = 0;
    m_owed = 0;
    m_position = 0;
    m_size = 0;
    m_data = nullptr;
    m_stringPool.clear();
    m_poolText.clear();
    m_poolEntries.clear();
    m_poolSymbols.clear();
    // The result is not used here: readFileHeader asks the buffer itself whether it is valid.
    openFileForRead();
    if (!readFileHeader()) return Token();
    // The text that string tokens copy out of the pool is bounded by the file's size.
    m_referencedCharsLeft = MIN_REFERENCED_CHARS + REFERENCED_CHARS_PER_BYTE * static_cast<std::uint64_t>(m_size);
    if (!readStringPool()) return Token();
    Token token;
    // The whole file is one token, and any bytes after it are left unread.
    readToken(token);
    // A damaged file gives a default Token, and any partly read value is dropped.
    if (m_damaged) return Token();
    return token;
}

bool Serializer::openFileForRead() {
    const bool opened = m_buffer.open(m_fileName);
#if MAROVA2_ASSERTIONS
    if (!opened && m_assertOnFailure) {
        const String text = withName(u"Serializer failed to open file for read: ", m_fileName);
        XASSERT_MESSAGE(opened, text.text());
    }
#endif
    return opened;
}

bool Serializer::readFileHeader() {
    // A file that could not be opened is an error result without a message.
    if (!m_buffer.isValid()) return false;
    // The file is parsed straight from the buffer's bytes.
    m_size = m_buffer.numBytes();
    // m_data points into m_buffer, so the buffer has to stay open for as long as reading goes on.
    m_data = m_size ? m_buffer.firstByte() : nullptr;
    unsigned char bytes[4] = {0, 0, 0, 0};   // bytes not there count as 0
    const unsigned available = m_size;
    for (unsigned i = 0; i < 4 && i < available; ++i) bytes[i] = m_data[i];
    // An empty file fails here, before any version is compared.
    if (available == 0 || bytes[0] != MAGIC) {
        XASSERT_MESSAGE(!m_assertOnFailure, u"Magic cookie not found.");
        logReport(withName(u"Not a token file (magic cookie not found): ", m_fileName));
        return false;
    }
    const std::uint8_t current[3] = {VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH};
    const char16_t* names[3] = {u"Major", u"Minor", u"Patch"};
    // Only the first field that differs is named, but the message shows both whole versions. In a
    // file shorter than four bytes, the missing bytes count as 0, so it can fail here rather than
    // as damaged.
    for (int i = 0; i < 3; ++i) {
        if (bytes[i + 1] != current[i]) {
            const std::u16string text =
                platform::format(u"%s version differs.  Current is %d.%d.%d, file is %d.%d.%d", names[i],
                                 VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH, bytes[1], bytes[2], bytes[3]);
            XASSERT_MESSAGE(!m_assertOnFailure, text.c_str());
            String line(m_fileName);
            line.concat(u": ");
            line.concat(text.c_str());
            logReport(line);
            return false;
        }
    }
    // The header is whole only when all four bytes were there.
    if (available < 4) {
        damaged(String(u"the file ends inside its header"));
        return false;
    }
    unsigned char header[4];
    // The bytes were already checked; this call only moves m_position past them, to 4.
    return readBytes(header, 4, u"its header");
}

void Serializer::damaged(const String& detail) {
    // Only the first fault is logged. After it, readBytes refuses every further read, so one fault
    // does not produce a cascade of messages.
    if (m_damaged) return;
    m_damaged = true;
    String line(u"Damaged token file ");
    line.concat(m_fileName);
    line.concat(u": ");
    line.concat(detail);
    logReport(line);
}

unsigned Serializer::bytesLeft() const { return m_size - m_position; }

// m_owed holds the minimum bytes already promised to elements not yet read, and a new count has to
// fit beside them. Example: with 10 bytes left, an outer array of 6 owes 6. Its first element
// gives 1 back (owed 5), and that element's header and count take 5 bytes (left 5). An inner array
// of 3 then needs 5 + 3 = 8 > 5, so the file is damaged.
bool Serializer::claim(std::uint32_t count, unsigned bytesEach) {
    // The 64-bit product cannot overflow even for a count of 2^32-1.
    const std::uint64_t needed = static_cast<std::uint64_t>(count) * bytesEach;
    if (m_owed + needed > bytesLeft()) return false;
    m_owed += needed;
    return true;
}

bool Serializer::readBytes(void* destination, unsigned n, const char16_t* what) {
    if (m_damaged) return false;
    // Written as a subtraction, which cannot wrap, because m_position never passes m_size.
    if (n > m_size - m_position) {
        String detail(u"the file ends inside ");
        detail.concat(what);
        damaged(detail);
        return false;
    }
    if (n) std::memcpy(destination, m_data + m_position, n);
    m_position += n;
    return true;
}

bool Serializer::readStringPool() {
    std::uint32_t count = 0;
    if (!readBytes(&count, sizeof(count), u"the text count")) return false;
    // Every entry takes at least its 4-byte length.
    if (count >= MAX_POOL_INDEX || static_cast<std::uint64_t>(count) * 4 > bytesLeft()) {
        damaged(String(platform::format(u"a text count of %u does not fit the file", count).c_str()));
        return false;
    }
    // First every length, checked against the file (the entry keeps where its
    // characters lie in the file for now), then all the texts copied into one
    // buffer: one allocation for the whole pool.
    m_poolEntries.reserve(count);
    m_poolSymbols.reserve(count);
    std::uint64_t poolChars = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t bytes = 0;
        if (!readBytes(&bytes, sizeof(bytes), u"a text length")) return false;
        // Keeps every entry's characters inside the file, so the copy loop below reads only bytes
        // that are there.
        if (bytes > bytesLeft()) {
            damaged(String(platform::format(u"a text of %u bytes does not fit the file", bytes).c_str()));
            return false;
        }
        // An odd last byte (never written) is skipped.
        const unsigned chars = bytes / 2;
        if (!String::lengthFits(chars)) {
            damaged(String(platform::format(u"a text of %u characters is too long", chars).c_str()));
            return false;
        }
        // For now m_offset holds the file position; the copy loop below replaces it with the
        // offset into m_poolText.
        m_poolEntries.put(PoolEntry{m_position, chars, 0});
        m_poolSymbols.put(Symbol());
        m_position += bytes;
        // The extra 1 is for the terminating zero each text gets in m_poolText.
        poolChars += chars + 1;
    }
    // Within the file's size: every text's characters and its zero fit the
    // bytes of its length and text.
    m_poolText.reserve(static_cast<unsigned>(poolChars));
    m_poolText.setCount(static_cast<unsigned>(poolChars));
    std::uint32_t offset = 0;
    for (PoolEntry& entry : m_poolEntries) {
        char16_t* text = m_poolText.data() + offset;
        if (entry.m_storedChars) std::memcpy(text, m_data + entry.m_offset, entry.m_storedChars * sizeof(char16_t));
        text[entry.m_storedChars] = 0;
        // Strings and symbols end at the first zero character.
        entry.m_length = static_cast<std::uint32_t>(platform::textLength(text));
        entry.m_offset = offset;
        offset += entry.m_storedChars + 1;
    }
    return true;
}

bool Serializer::readPoolIndex(PoolIndex& index) {
    if (!readBytes(&index, sizeof(index), u"a text index")) return false;
    // Indexes run from 0 to the pool count minus one.
    if (index >= m_poolEntries.size()) {
        damaged(String(platform::format(u"text index %u is past the %u pooled texts", static_cast<unsigned>(index),
                                        m_poolEntries.size())
                           .c_str()));
        return false;
    }
    return true;
}

Symbol Serializer::poolSymbol(PoolIndex index) {
    Symbol* symbol = m_poolSymbols.getRef(index);
    // Symbols are made lazily and cached by index, and a default Symbol with null text marks one
    // not made yet. This way repeated keys share one Symbol, and unused entries never become
    // symbols.
    if (!symbol->text()) *symbol = Symbol(m_poolText.data() + m_poolEntries.getRef(index)->m_offset);
    return *symbol;
}

void Serializer::readToken(Token& slot) {
    unsigned char header = 0;
    // When a read fails, the slot keeps its prior value, and deserialize later discards the whole
    // result.
    if (!readBytes(&header, 1, u"a token")) return;
    switch (static_cast<char>(header & 0x7F)) {
    case LETTER_NUMBER: {
        float value = 0.0f;
        if (!readBytes(&value, sizeof(value), u"a number")) return;
        Token number(value);
        slot.swap(number);
        break;
    }
    case LETTER_STRING: readString(slot); break;
    case LETTER_SYMBOL: readSymbol(slot); break;
    case LETTER_ARRAY: readArray(slot); break;
    case LETTER_DICTIONARY: readDictionary(slot); break;
    default: break;   // "e", "b" and anything else: an error token, no payload
    }
    // The executable bit is set whatever the letter, including on a slot left unchanged.
    slot.setExecutable((header & MODE_BIT) != 0);
}

void Serializer::readString(Token& slot) {
    PoolIndex index = 0;
    if (!readPoolIndex(index)) return;
    // Each string token takes a copy of its text: many 3-byte references to one
    // long text would otherwise make a small file take gigabytes.
    const PoolEntry& entry = *m_poolEntries.getRef(index);
    // The charge is the stored characters, not the length up to the first zero, so units after a
    // zero still count against the limit.
    if (entry.m_storedChars > m_referencedCharsLeft) {
        damaged(String(u"its strings refer to more text than the file can hold"));
        return;
    }
    m_referencedCharsLeft -= entry.m_storedChars;
    Token string(m_poolText.data() + entry.m_offset, entry.m_length);
    slot.swap(string);
}

void Serializer::readSymbol(Token& slot) {
    PoolIndex index = 0;
    if (!readPoolIndex(index)) return;
    Token symbol(poolSymbol(index));
    slot.swap(symbol);
}

void Serializer::readArray(Token& slot) {
    std::uint32_t count = 0;
    if (!readBytes(&count, sizeof(count), u"an array's count")) return;
    // Every element takes at least its header byte, in the bytes that the
    // arrays and dictionaries around this one do not already claim.
    if (!claim(count, ARRAY_ELEMENT_BYTES)) {
        damaged(String(platform::format(u"an array of %u elements does not fit the file", count).c_str()));
        return;
    }
    if (++m_depth > MAX_VALUE_NESTING) {
        damaged(String(u"arrays and dictionaries are nested too deeply"));
        return;
    }
    // The elements are read straight into their slots.
    Array array(count);
    for (std::uint32_t i = 0; i < count && !m_damaged; ++i) {
        // Gives back this element's promised byte before it is read, so its real bytes are then
        // counted once, by m_position.
        m_owed -= ARRAY_ELEMENT_BYTES;
        readToken(array.get(i));
    }
    --m_depth;
    // A damaged array is dropped whole, and the slot is left unchanged.
    if (m_damaged) return;
    Token token(array);
    slot.swap(token);
}

void Serializer::readDictionary(Token& slot) {
    std::uint32_t count = 0;
    if (!readBytes(&count, sizeof(count), u"a dictionary's count")) return;
    // Every pair takes at least a key (3 bytes) and a value header.
    if (!claim(count, DICTIONARY_PAIR_BYTES)) {
        damaged(String(platform::format(u"a dictionary of %u pairs does not fit the file", count).c_str()));
        return;
    }
    if (++m_depth > MAX_VALUE_NESTING) {
        damaged(String(u"arrays and dictionaries are nested too deeply"));
        return;
    }
    Dictionary dictionary;
    for (std::uint32_t i = 0; i < count && !m_damaged; ++i) {
        m_owed -= DICTIONARY_PAIR_BYTES;
        Token key;
        readToken(key);
        if (m_damaged) break;
        // A key of any other type makes the file damaged; the writer only ever emits symbol keys.
        if (key.type() != TYPE_SYMBOL) {
            damaged(String(u"a dictionary key is not a symbol"));
            break;
        }
        Token value;
        readToken(value);
        if (m_damaged) break;
        dictionary.insert(key.symbol(), value);
    }
    --m_depth;
    if (m_damaged) return;
    Token token(dictionary);
    slot.swap(token);
}

// Uses a fresh Serializer on each call, so no reading state carries over between files.
Token deserializeFile(const String& fileName) {
    Serializer serializer(fileName);
    return serializer.deserialize();
}

// ---- loading scripts -------------------------------------------------------------

namespace {

bool lastWriteTime(const String& path, std::uint64_t& seconds) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (!file::modificationTime(path, low, high)) return false;
    // Joins the high and low 32-bit halves into one value; it is only compared, to order the
    // source against the binary.
    seconds = (static_cast<std::uint64_t>(high) << 32) | low;
    return true;
}

// Reads the script as load does; with assertOnFailure false every failure is
// logged only and gives an empty array.
Array loadScript(const String& name, bool assertOnFailure) {
    String binaryName(name);
    binaryName.concat(u".bin");
    std::uint64_t sourceTime = 0;
    std::uint64_t binaryTime = 0;
    const bool sourceExists = lastWriteTime(name, sourceTime);
    const bool binaryExists = lastWriteTime(binaryName, binaryTime);
    // The binary wins unless the source exists and is strictly newer. Example: times 150 and 200
    // for binary and source load the source; equal times load the binary; a lone source loads the
    // source.
    const bool useBinary = binaryExists && !(sourceExists && sourceTime > binaryTime);

    if (!binaryExists && !sourceExists && !assertOnFailure) {
        logReport(withName(u"Failed to find source or binary for file: ", name));
        return Array();
    }
    // With assertions on, this asserts only when the source is missing too. Without them, a
    // message box warns about the missing binary, and loading goes on from the source.
    if (!binaryExists && assertOnFailure) {
#if MAROVA2_ASSERTIONS
        if (!sourceExists) {
            const String text = withName(u"Failed to find source or binary for file: ", name);
            XASSERT_MESSAGE(sourceExists, text.text());
        }
#else
        String text(u"Failed to find binary file: ");
        text.concat(binaryName);
        text.concat(u"\nRun 'bc.pl --localize' to compile all bang script files\n");
        windows::messageBox(u"WARNING", text.text());
#endif
    }

    if (useBinary) {
        logReport(withName(u"loading binary: ", binaryName));
        Serializer serializer(binaryName);
        if (!assertOnFailure) serializer.reportFailuresOnly();
        const Token token = serializer.deserialize();
        // Any result that is not an array, whether an error token from a damaged file or a valid
        // token of another type, gives an empty array.
        if (token.type() != TYPE_ARRAY) {
            if (assertOnFailure) XASSERT(token.type() == TYPE_ARRAY);
            // A damaged file has been reported by the reader already.
            if (token.type() != TYPE_ERROR) logReport(withName(u"Invalid script file: ", binaryName));
            return Array();
        }
#if MAROVA2_ASSERTIONS
        if (token.array().size() == 0 && assertOnFailure) {
            const String text = withName(u"Invalid script file: ", name);
            XASSERT_MESSAGE(token.array().size() != 0, text.text());
        }
#endif
        // An empty array is returned as it is; only assertion builds flag it.
        return token.array();
    }

    logReport(withName(u"loading source: ", name));
    file::Buffer buffer;
    const bool opened = buffer.open(name);
    if (!opened && !assertOnFailure) {
        logReport(withName(u"Failed to open source file: ", name));
        return Array();
    }
#if MAROVA2_ASSERTIONS
    if (!opened) {
        const String text = withName(u"Failed to open source file: ", name);
        XASSERT_MESSAGE(opened, text.text());
    }
#endif
    // When the file could not be opened and assertOnFailure is set, the parser gets empty text,
    // after the assertion in assertion builds.
    const Array code = Parser::translate(opened ? buffer.toString() : String(u""), name);
#if MAROVA2_ASSERTIONS
    if (code.size() == 0 && assertOnFailure) {
        const String text = withName(u"Invalid script file: ", name);
        XASSERT_MESSAGE(code.size() != 0, text.text());
    }
#endif
    return code;
}

}  // namespace

// The asserting form, used where a missing or invalid script is a program error.
Array load(const String& name) { return loadScript(name, true); }

// The form that only logs, used where the caller handles an empty array itself.
Array loadReportingFailures(const String& name) { return loadScript(name, false); }

}  // namespace bang
