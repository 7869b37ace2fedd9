// The binary form of String and Symbol values inside the system's binary records:
// a width byte (0, 1 or 2), the characters at that width, little-endian, and a
// zero character of the same width.

#include <cstdint>
#include <vector>

#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Symbol.h"
#include "platform/Text.h"
#include "string/XString.h"

namespace {

// Writes the binary form of `length` characters.
bool writeCountedText(const char16_t* text, unsigned length, std::FILE* file, const char16_t* function) {
    // The width is the smallest that holds every character: 1, unless some character exceeds 0xFF;
    // the scan stops once it finds 2. Examples: "AB" gives 1, "A" followed by U+03BB gives 2, and
    // an empty text gives 0.
    unsigned char bpc = 0;
    for (unsigned i = 0; i < length && bpc < 2; ++i) bpc = text[i] > 0xFF ? 2 : 1;
    if (!file || std::fwrite(&bpc, 1, 1, file) != 1) {
        file::reportFailedTransfer(function, u"fwrite( &bpc, 1, 1, file ) == 1");
        return false;
    }
    // Width 0 is the whole form of an empty text: no characters and no terminator follow.
    if (bpc == 0) return true;

    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(length) * bpc);
    for (unsigned i = 0; i < length; ++i) {
        bytes.push_back(static_cast<unsigned char>(text[i] & 0xFF));
        // The low byte goes first, so 0x03BB is stored as BB 03; at width 1 only the low byte is
        // written.
        if (bpc == 2) bytes.push_back(static_cast<unsigned char>(text[i] >> 8));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        file::reportFailedTransfer(function, u"fwrite( &value, sizeof( value ), 1, file ) == 1");
        return false;
    }
    const unsigned char null[2] = {0, 0};
    // The terminator has the text's width: one zero byte at width 1, two zero bytes at width 2.
    if (std::fwrite(null, 1, bpc, file) != bpc) {
        file::reportFailedTransfer(function, u"fwrite( &null, 1, 1, file ) == 1");
        return false;
    }
    return true;
}

// Where the readers take their bytes from.
struct BufferSource {
    // The buffer is held by reference, so its position advances as the readers consume bytes.
    file::BufferBinary& buffer;
    static constexpr const char16_t* WIDTH_CHECK = u"buffer.getByte( bytesPerChar )";
    static constexpr const char16_t* CHARACTER_CHECK = u"buffer.readBytes( &character, bytesPerChar )";
    bool readWidth(unsigned char& width) { return buffer.getByte(width); }
    bool readCharacter(unsigned char* character, unsigned width) { return buffer.readBytes(character, width); }
};

struct StreamSource {
    std::FILE* file;
    static constexpr const char16_t* WIDTH_CHECK =
        u"fread( (void *) &bytesPerChar, sizeof( bytesPerChar ), 1, file ) == 1";
    static constexpr const char16_t* CHARACTER_CHECK = u"fread( &character, sizeof( character ), 1, file ) == 1";
    // A null stream reads as a failed width read.
    bool readWidth(unsigned char& width) { return file && std::fread(&width, 1, 1, file) == 1; }
    bool readCharacter(unsigned char* character, unsigned width) {
        return file && std::fread(character, width, 1, file) == 1;
    }
};

// Empty means width 0. Text means a terminated run of characters. Failed means a short read or a
// width above 2, already logged.
enum class ReadResult { Empty, Text, Failed };

// Reads one binary form; for Text the characters, zero-terminated, are in `text`.
template <class Source>
ReadResult readText(Source source, container::Vector<char16_t>& text, const char16_t* function) {
    // Cleared first, so the scratch vector holds only this read's characters, even after a
    // failure.
    text.clear();
    unsigned char bytesPerChar = 0;
    if (!source.readWidth(bytesPerChar)) {
        file::reportFailedTransfer(function, Source::WIDTH_CHECK);
        return ReadResult::Failed;
    }
    if (bytesPerChar == 0) return ReadResult::Empty;
    if (bytesPerChar > 2) {
        file::reportFailedTransfer(function, u"bytesPerChar is 0, 1 or 2");
        return ReadResult::Failed;
    }
    for (;;) {
        // Zeroed on each pass, so a width-1 character keeps a high byte of 0.
        unsigned char character[2] = {0, 0};
        if (!source.readCharacter(character, bytesPerChar)) {
            file::reportFailedTransfer(function, Source::CHARACTER_CHECK);
            return ReadResult::Failed;
        }
        const char16_t c = static_cast<char16_t>(character[0] | (character[1] << 8));
        // The terminating zero is stored too, so the vector is zero-terminated and its size is the
        // length plus one.
        text.put(c);
        if (c == 0) return ReadResult::Text;
    }
}

// The readers' reusable scratch storage (the readers run on one thread).
container::Vector<char16_t>& scratch() {
    // One static vector serves every String and Symbol read. Each read overwrites it, so its
    // contents hold only until the next read.
    static container::Vector<char16_t> characters;
    return characters;
}

}  // namespace

// ---- String ------------------------------------------------------------------

bool String::serialize(std::FILE* file) const {
    // A String without storage writes width 0, the same as an empty one.
    return writeCountedText(m_text, m_text ? m_numChars : 0, file, u"String::serialize");
}

bool String::deserialize(file::BufferBinary& buffer) {
    // The string is emptied first, so a failed read leaves it empty rather than holding its old
    // text.
    setNumChars(0);
    container::Vector<char16_t>& text = scratch();
    switch (readText(BufferSource{buffer}, text, u"String::deserialize")) {
    case ReadResult::Empty:
        return true;
    case ReadResult::Text:
        // Drops the terminator: "ab" arrives as a, b, 0 with size 3 and is copied as 2 characters.
        copy(text.data(), text.size() - 1);
        return true;
    case ReadResult::Failed:
        break;
    }
    return false;
}

// ---- Symbol ------------------------------------------------------------------

bool Symbol::serialize(std::FILE* file) const {
    const auto length = static_cast<unsigned>(platform::textLength(m_text));
    return writeCountedText(m_text, length, file, u"Symbol::serialize");
}

namespace {

template <class Source>
bool readSymbol(Source source, Symbol& symbol) {
    container::Vector<char16_t>& text = scratch();
    switch (readText(source, text, u"Symbol::deserialize")) {
    case ReadResult::Empty:
        symbol = Symbol::empty();
        return true;
    case ReadResult::Text:
        // fromText receives the scratch data while it is still zero-terminated.
        Symbol::fromText(symbol, text.data());
        return true;
    case ReadResult::Failed:
        // On Failed, the symbol is not assigned and keeps its previous value.
        break;
    }
    return false;
}

}  // namespace

bool Symbol::deserialize(std::FILE* file) { return readSymbol(StreamSource{file}, *this); }

// Both overloads share readSymbol and differ only in where the bytes come from.
bool Symbol::deserialize(file::BufferBinary& buffer) { return readSymbol(BufferSource{buffer}, *this); }
