/*
 * Implements String, a growable zero-terminated UTF-16 buffer, and the free string helpers. A
 * String keeps m_text, m_numChars and m_capacity, the capacity at least one more than the length
 * for the terminator; no buffer is made until a change or text() needs one. A change that would
 * exceed maxLength() is refused with a rate-limited log line and leaves the String as it was, and
 * each buffer made or freed is reported to the memory counter by its capacity. Copies and appends
 * of another String stop at its first zero character, and comparisons return 0, 1 or 2 for less,
 * equal and greater.
 */
#include "string/XString.h"

#include <cstring>

#include "error/MemoryCount.h"
#include "error/OutOfMemory.h"
#include "error/XAssert.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

// Maps a signed difference to the 0/1/2 convention: compare("a", "b") gives 0 and equal texts give
// 1, which is why callers test == 1 for equality.
int threeWay(int difference) {
    if (difference < 0) return 0;
    if (difference == 0) return 1;
    return 2;
}

void copyChars(char16_t* to, const char16_t* from, std::size_t n) {
    // memmove because insert, remove and self-copies move characters within one buffer; a count of
    // 0 never touches the pointers.
    if (n > 0) std::memmove(to, from, n * sizeof(char16_t));
}

// The length of a String's text up to its first zero: the String's own length
// unless a zero character lies inside. Blocks of characters are tested whole,
// which the compiler does several at a time.
std::size_t lengthUpToZero(const char16_t* text, std::size_t numChars) {
    constexpr std::size_t BLOCK = 16;
    std::size_t i = 0;
    // Example: 40 characters with a zero at 35: blocks 0–15 and 16–31 pass, block 32–47 doesn't
    // fit whole, so the tail loop runs from 32 and stops at 35.
    for (; i + BLOCK <= numChars; i += BLOCK) {
        unsigned zeros = 0;
        for (std::size_t k = 0; k < BLOCK; ++k) zeros |= text[i + k] == 0 ? 1u : 0u;
        if (zeros) break;
    }
    while (i < numChars && text[i]) ++i;
    return i;
}

// The largest length any String may have whatever setMaxLength asks: 2^28 - 1 characters.
constexpr unsigned MAX_LENGTH = (1u << 28) - 1;
unsigned g_maxLength = MAX_LENGTH;

// The log line of a refused length; after the first few, refusals are only
// counted (a loop that keeps failing must not fill the log).
constexpr unsigned MAX_TOO_LONG_REPORTS = 10;
unsigned g_tooLongReports = 0;

void reportTooLong(std::uint64_t n) {
    ++g_tooLongReports;
    // The tenth report carries the note that later ones are dropped.
    if (g_tooLongReports > MAX_TOO_LONG_REPORTS) return;
    logReportf(u"String: a text of %llu characters is longer than the %u a text may have; left unchanged%s",
               static_cast<unsigned long long>(n), g_maxLength,
               g_tooLongReports == MAX_TOO_LONG_REPORTS ? u" (further texts refused are not logged)" : u"");
}

}  // namespace

// ---- construction ----------------------------------------------------------

String::String() : m_text(nullptr), m_numChars(0), m_capacity(0) {}

String::String(const char16_t* text) : m_text(nullptr), m_numChars(0), m_capacity(0) {
    XASSERT(text);
    copy(text);
}

String::String(const char16_t* text, unsigned n) : m_text(nullptr), m_numChars(0), m_capacity(0) {
    XASSERT(text);
    copy(text, n);
}

String::String(const String& other) : m_text(nullptr), m_numChars(0), m_capacity(0) {
    const char16_t* text = other.text();
    // Example: a source holding "ab", a zero and "c" (length 4) gives a copy of length 2.
    copyText(text, lengthUpToZero(text, other.m_numChars));
}

String& String::operator=(const String& other) {
    copy(other);
    return *this;
}

String::~String() {
    // Freed by capacity, matching what reserve and text() reported when they made the buffer.
    if (m_text) error::countBlockFreed(static_cast<std::size_t>(m_capacity) * sizeof(char16_t));
    delete[] m_text;
}

// ---- storage ---------------------------------------------------------------

unsigned String::maxLength() { return g_maxLength; }

unsigned String::setMaxLength(unsigned n) {
    const unsigned old = g_maxLength;
    // Clamped to MAX_LENGTH; resetting the report count lets the next refusals be logged again.
    g_maxLength = n < MAX_LENGTH ? n : MAX_LENGTH;
    g_tooLongReports = 0;
    return old;
}

bool String::reserve(unsigned n) {
    // n counts the terminator, so the length checked is n - 1; a buffer never shrinks here.
    if (m_capacity >= n) return true;
    if (!lengthFits(static_cast<std::uint64_t>(n) - 1)) {
        reportTooLong(static_cast<std::uint64_t>(n) - 1);
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(char16_t);
    // A refused allocation and a failed nothrow new both end in outOfMemory.
    char16_t* newText = error::allocationRefused(bytes) ? nullptr : new (std::nothrow) char16_t[n];
    XASSERT_MESSAGE(newText, u"Failed to allocate new character array for string");
    if (!newText) error::outOfMemory("String", bytes);
    error::countBlockMade(bytes);
    // The capacity always exceeds the length, so n > m_numChars here.
    std::uint32_t kept = m_numChars < n ? m_numChars : n - 1;
    // The old text carries over, and its terminator is written again after it.
    copyChars(newText, m_text, kept);
    newText[kept] = 0;
    if (m_text) error::countBlockFreed(static_cast<std::size_t>(m_capacity) * sizeof(char16_t));
    delete[] m_text;
    m_text = newText;
    m_capacity = n;
    return true;
}

bool String::resize(std::uint64_t n) {
    // Keeps an unused String without a buffer.
    if (n == 0 && !m_text) return true;
    if (!lengthFits(n)) {
        reportTooLong(n);
        return false;
    }
    const auto length = static_cast<std::uint32_t>(n);
    // Growing keeps the old characters; the units between the old and new length keep whatever the
    // buffer held, so callers such as copy and convertFromASCII fill them.
    if (m_capacity < length + 1 && !reserve(length + 1)) return false;
    m_numChars = length;
    m_text[length] = 0;
    return true;
}

void String::setNumChars(unsigned n) { resize(n); }

const char16_t* String::text() const {
    if (!m_text) {
        XASSERT(m_capacity == 0);
        XASSERT(m_numChars == 0);
        // text() is const yet allocates, so callers always get a zero-terminated pointer.
        m_text = new char16_t[1];
        m_text[0] = 0;
        m_capacity = 1;
        error::countBlockMade(sizeof(char16_t));
    }
    return m_text;
}

// Points into the buffer and is valid only until a change reallocates it.
const char16_t* String::substring(unsigned index) const {
    XASSERT(m_text);
    XASSERT(index < m_numChars);
    return m_text + index;
}

char16_t* String::duplicateText() const {
    // The caller owns the new[] array and must delete[] it.
    char16_t* result = new char16_t[m_numChars + 1];
    copyChars(result, m_text, m_numChars);
    result[m_numChars] = 0;
    return result;
}

// ---- copying and appending ---------------------------------------------------

void String::copy(const char16_t* text) {
    XASSERT(text);
    // Copying a String's own text onto it changes nothing.
    if (text == m_text) return;
    copyText(text, platform::textLength(text));
}

void String::copyText(const char16_t* text, std::size_t length) {
    if (text == m_text) return;
    if (!lengthFits(length)) {
        reportTooLong(length);
        return;
    }
    // Emptying first makes appendText write from the start; the buffer is kept.
    setNumChars(0);
    appendText(text, length);
}

void String::copy(const char16_t* text, unsigned textSize) {
    XASSERT(text);
    if (text == m_text) {
        XASSERT(numChars() == textSize);
        return;
    }
    if (ownsText(text)) {
        // A stretch of this String's own buffer: take it aside first, the
        // terminator and a new buffer would overwrite it.
        String held(text, textSize);
        if (!resize(textSize)) return;
        copyChars(m_text, held.m_text, textSize);
        return;
    }
    if (!resize(textSize)) return;
    copyChars(m_text, text, textSize);
}

void String::copy(const String& other) {
    // Two empty Strings: nothing to do, and neither is given a buffer.
    if (m_numChars == 0 && other.m_numChars == 0) return;
    const char16_t* text = other.text();
    copyText(text, lengthUpToZero(text, other.m_numChars));
}

void String::concat(const char16_t* text) {
    XASSERT(text);
    appendText(text, platform::textLength(text));
}

void String::appendText(const char16_t* text, std::size_t length) {
    // Summed in 64 bits so that a length near 2^32 cannot wrap before the check.
    const std::uint64_t total = static_cast<std::uint64_t>(m_numChars) + length;
    if (!lengthFits(total)) {
        reportTooLong(total);
        return;
    }
    const auto newLength = static_cast<std::uint32_t>(total);
    // Example: s = "ab" with capacity 3 appending s.text() of length 2: reserve(5) frees the old
    // buffer, the offset 0 is applied to the new one, and s becomes "abab".
    if (ownsText(text) && m_capacity < newLength + 1) {
        // Appending (part of) itself: the old buffer goes away in reserve.
        std::ptrdiff_t offset = text - m_text;
        if (!reserve(newLength + 1)) return;
        text = m_text + offset;
    } else if (!reserve(newLength + 1)) {
        return;
    }
    copyChars(m_text + m_numChars, text, length);
    m_text[newLength] = 0;
    m_numChars = newLength;
}

void String::concat(const String& other) {
    const char16_t* text = other.text();
    appendText(text, lengthUpToZero(text, other.m_numChars));
}

String& String::operator+=(const String& other) {
    concat(other);
    return *this;
}

void String::concat(char16_t c) {
    if (!lengthFits(static_cast<std::uint64_t>(m_numChars) + 1)) {
        reportTooLong(static_cast<std::uint64_t>(m_numChars) + 1);
        return;
    }
    // The character and the terminator need two free units; example: length 3 in capacity 4
    // reserves 8.
    if (m_numChars + 2 > m_capacity) {
        // Doubling, up to the room the longest text takes.
        const std::uint64_t doubled = m_capacity == 0 ? 2 : static_cast<std::uint64_t>(m_capacity) * 2;
        // The cap keeps the doubling from asking for more than the longest allowed text needs.
        const std::uint64_t most = static_cast<std::uint64_t>(maxLength()) + 1;
        if (!reserve(static_cast<unsigned>(doubled < most ? doubled : most))) return;
    }
    m_text[m_numChars] = c;
    ++m_numChars;
    m_text[m_numChars] = 0;
}

void String::insert(unsigned index, char16_t c) {
    if (!lengthFits(static_cast<std::uint64_t>(m_numChars) + 1)) {
        reportTooLong(static_cast<std::uint64_t>(m_numChars) + 1);
        return;
    }
    if (index == m_numChars) {
        concat(c);
        return;
    }
    // Example: "abc" with X at 1: appending 'c' gives "abcc" of length 4, moving 4 - 2 - 1 = 1
    // character from 1 to 2 gives "abbc", and the store gives "aXbc".
    concat(m_text[m_numChars - 1]);
    copyChars(m_text + index + 1, m_text + index, m_numChars - 2 - index);
    m_text[index] = c;
}

void String::remove(unsigned index) {
    XASSERT(index < m_numChars);
    // Shifts the rest of the text left over the removed character.
    copyChars(m_text + index, m_text + index + 1, m_numChars - index - 1);
    --m_numChars;
    m_text[m_numChars] = 0;
}

String operator+(const char16_t* a, const String& b) {
    XASSERT(a);
    String result(a);
    result.concat(b);
    return result;
}

String operator+(const String& a, const char16_t* b) {
    XASSERT(b);
    String result(a);
    result.concat(b);
    return result;
}

String operator+(const String& a, const String& b) {
    String result(a);
    result.concat(b);
    return result;
}

String operator+(const String& a, char16_t b) {
    String result(a);
    result.concat(b);
    return result;
}

String operator+(char16_t a, const String& b) {
    String result;
    // Starting empty lets the single character go first.
    result.concat(a);
    result.concat(b);
    return result;
}

// ---- comparing and searching ---------------------------------------------------

int String::compare(const char16_t* text) const {
    XASSERT(text);
    // A String with no buffer reports 0 (less) whatever text it is compared with.
    if (!m_text) return 0;
    return threeWay(platform::compareText(m_text, text));
}

int String::compare(const String& other) const {
    bool thisEmpty = m_numChars == 0;
    bool otherEmpty = other.m_numChars == 0;
    // Emptiness is decided by length here, so two empty Strings are equal (1) with or without a
    // buffer.
    if (thisEmpty && otherEmpty) return 1;
    if (thisEmpty) return 0;
    if (otherEmpty) return 2;
    return compare(other.text());
}

bool String::startsWith(const char16_t* text) const {
    // Without a buffer, even the empty prefix gives false.
    if (!m_text) return false;
    std::size_t length = platform::textLength(text);
    if (m_numChars < length) return false;
    return length == 0 || std::memcmp(m_text, text, length * sizeof(char16_t)) == 0;
}

int String::indexOf(char16_t c) const {
    for (std::uint32_t i = 0; i < m_numChars; ++i)
        if (m_text[i] == c) return static_cast<int>(i);
    return -1;
}

int String::lastIndexOf(char16_t c) const {
    for (std::uint32_t i = m_numChars; i > 0; --i)
        if (m_text[i - 1] == c) return static_cast<int>(i - 1);
    return -1;
}

int String::indexOf(const char16_t* text) const {
    XASSERT(text);
    if (!m_text || !text || text[0] == 0) return -1;
    std::size_t length = platform::textLength(text);
    if (length > m_numChars) return -1;
    for (std::size_t i = 0; i + length <= m_numChars; ++i) {
        // The first character is tested before the full memcmp.
        if (m_text[i] == text[0] && std::memcmp(m_text + i, text, length * sizeof(char16_t)) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// ---- changed copies and in-place changes ----------------------------------------

String String::upperCase() const {
    String result(*this);
    string::toUpper(result);
    return result;
}

String String::lowerCase() const {
    String result(*this);
    string::toLower(result);
    return result;
}

namespace {

char16_t escapeLetter(char16_t c) {
    // The letter that follows the backslash, or 0 for a character left as it is.
    switch (c) {
    case u'\n': return u'n';
    case u'\t': return u't';
    case u'"':
    case u'\\':
    case u'\'': return c;
    default: return 0;
    }
}

}  // namespace

void String::escape() {
    std::uint32_t extra = 0;
    for (std::uint32_t i = 0; i < m_numChars; ++i)
        if (escapeLetter(m_text[i])) ++extra;
    if (extra == 0) return;
    const std::uint64_t total = static_cast<std::uint64_t>(m_numChars) + extra;
    if (!lengthFits(total)) {
        reportTooLong(total);
        return;
    }
    const auto newLength = static_cast<std::uint32_t>(total);
    if (!reserve(newLength + 1)) return;
    // From the right, so every character moves once.
    std::uint32_t to = newLength;
    // Example: a"b (3) has one escapable character, so the length becomes 4: b goes to 3, the
    // quote to 2 with a backslash at 1, and a stays at 0, giving a\"b. Writing from the right
    // never overwrites an unread character, as to never falls below from.
    for (std::uint32_t from = m_numChars; from > 0; --from) {
        char16_t c = m_text[from - 1];
        char16_t letter = escapeLetter(c);
        if (letter) {
            m_text[--to] = letter;
            m_text[--to] = u'\\';
        } else {
            m_text[--to] = c;
        }
    }
    m_numChars = newLength;
    m_text[newLength] = 0;
}

// ---- 8-bit text ------------------------------------------------------------

char* String::convertToASCII() const {
    // The caller owns the new[] array; only the low byte of each character is kept, so 0x0141
    // becomes 0x41.
    char* result = new char[m_numChars + 1];
    for (std::uint32_t i = 0; i < m_numChars; ++i) {
        char16_t c = m_text[i];
#if MAROVA2_ASSERTIONS
        if (c > 127) {
            XASSERT_MESSAGE(false, platform::format(u"String::convertToASCII() invalid char, m_text[%d]: %c, m_text: ",
                                                    static_cast<int>(i), static_cast<int>(c))
                                       .c_str());
        }
#endif
        result[i] = static_cast<char>(c & 0xFF);
    }
    result[m_numChars] = 0;
    return result;
}

void String::convertToASCIIBuffer(container::Vector<char>& out) const {
    // An empty String leaves out empty, without the terminating 0 that a non-empty one gets.
    if (m_numChars == 0) {
        out.deallocate();
        return;
    }
    out.reserve(m_numChars + 1);
    out.setCount(0);
    for (std::uint32_t i = 0; i < m_numChars; ++i) {
        char16_t c = m_text[i];
#if MAROVA2_ASSERTIONS
        if (c > 127) {
            XASSERT_MESSAGE(false,
                            platform::format(u"String::convertToASCIIBuffer() invalid char, m_text[%d]: %c, m_text: %s",
                                             static_cast<int>(i), static_cast<int>(c), m_text)
                                .c_str());
        }
#endif
        out.put(static_cast<char>(c & 0xFF));
    }
    // The 0 counts in out's size.
    out.put(0);
}

namespace {

char16_t widenByte(char byte) {
    // Sign-extends: byte 0xE9 becomes char16_t 0xFFE9, while bytes 0x00–0x7F keep their value.
    return static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte)));
}

}  // namespace

void String::convertFromASCII(const char* asciiString) {
    XASSERT(asciiString);
    std::size_t length = std::strlen(asciiString);
    if (!resize(length)) return;
    // resize has already written the terminator at length.
    for (std::size_t i = 0; i < length; ++i) m_text[i] = widenByte(asciiString[i]);
}

void String::convertFromASCII(const container::Vector<char>& asciiString) {
    unsigned length = asciiString.size();
    if (!resize(length)) return;
    const char* bytes = asciiString.dataConst();
    for (unsigned i = 0; i < length; ++i) m_text[i] = widenByte(bytes[i]);
}

std::string String::toUtf8() const {
    // Without a buffer the result is empty.
    if (!m_text) return std::string();
    return platform::toUtf8(std::u16string_view(m_text, m_numChars));
}

// ---- free functions -------------------------------------------------------

namespace string {

// The default separator; Localization::readSettings can replace it.
char16_t thousandSeparator = u',';

int compareText(const char16_t* a, const char16_t* b) { return threeWay(platform::compareText(a, b)); }

unsigned count(const String& s, char16_t c) {
    unsigned n = 0;
    for (unsigned i = 0; i < s.numChars(); ++i)
        if (s.charAt(i) == c) ++n;
    return n;
}

// Only tab, line feed, carriage return and blank.
bool isWhitespace(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r' || c == u' '; }

void replace(String& s, char16_t from, char16_t to) {
    if (from == to) return;
    for (unsigned i = 0; i < s.numChars(); ++i)
        if (s.charAt(i) == from) s.setCharAt(i, to);
}

void toUpper(String& s) {
    for (unsigned i = 0; i < s.numChars(); ++i) s.setCharAt(i, platform::toUpper(s.charAt(i)));
}

void toLower(String& s) {
    for (unsigned i = 0; i < s.numChars(); ++i) s.setCharAt(i, platform::toLower(s.charAt(i)));
}

void incrementCharacters(String& s) {
    // Each unit wraps on its own: 0xFFFF becomes 0.
    for (unsigned i = 0; i < s.numChars(); ++i) s.setCharAt(i, static_cast<char16_t>(s.charAt(i) + 1));
}

void decrementCharacters(String& s) {
    for (unsigned i = 0; i < s.numChars(); ++i) s.setCharAt(i, static_cast<char16_t>(s.charAt(i) - 1));
}

String fromFloat(float x) {
    char16_t buffer[256];
    int length = platform::formatInto(buffer, 256, u"%f", static_cast<double>(x));
    // A negative count falls back to the length of what the buffer holds.
    if (length < 0) length = static_cast<int>(platform::textLength(buffer));
    while (length > 0 && buffer[length - 1] == u'0') --length;
    if (length > 0 && buffer[length - 1] == u'.') --length;
    buffer[length] = 0;
    return String(buffer);
}

String fromInt(int i) { return String(platform::format(u"%d", i).c_str()); }

String fromUInt(unsigned u) { return String(platform::format(u"%u", u).c_str()); }

String fromBool(bool b) { return String(b ? u"true" : u"false"); }

float toFloat(const char16_t* text) {
    float value = 0;
    // 0 when no number can be read.
    if (platform::scan(text, u"%f", &value) != 1) return 0;
    return value;
}

float toFloat(const String& s) { return toFloat(s.text()); }

int toInt(const char16_t* text) {
    int value = 0;
    if (platform::scan(text, u"%d", &value) != 1) return 0;
    return value;
}

int toInt(const String& s) { return toInt(s.text()); }

// Goes through toInt, so "-1" gives the largest unsigned value.
unsigned toUInt(const char16_t* text) { return static_cast<unsigned>(toInt(text)); }

unsigned toUInt(const String& s) { return toUInt(s.text()); }

// True for any text not equal to "false", the empty text included.
bool toBool(const char16_t* text) { return compareText(text, u"false") != 1; }

bool toBool(const String& s) { return toBool(s.text()); }

String fromASCII(const char* text) {
    String result;
    result.convertFromASCII(text);
    return result;
}

String fromASCII(const container::Vector<char>& text) {
    String result;
    result.convertFromASCII(text);
    return result;
}

String fromUtf8(std::string_view text) {
    std::u16string wide = platform::fromUtf8(text);
    String result(wide.data(), static_cast<unsigned>(wide.size()));
    // Forces a buffer, so the result has one even when the text is empty.
    result.text();
    return result;
}

void split(const String& text, const String& separators, container::Vector<String>& output) {
    XASSERT(output.isEmpty());
    const char16_t* chars = text.text();
    unsigned length = text.numChars();
    bool quoted = false;
    unsigned start = 0;
    for (unsigned i = 0; i < length; ++i) {
        char16_t c = chars[i];
        // A double quote toggles quoting; separators inside quotes are kept, and the quotes stay
        // in the piece.
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && separators.indexOf(c) >= 0) {
            // Empty pieces between adjacent separators are dropped; example: a,"b,c",,d split at
            // "," gives a, "b,c" and d.
            if (i > start) output.put(String(chars + start, i - start));
            start = i + 1;
        }
    }
    if (length > start) output.put(String(chars + start, length - start));
}

void splitPath(const String& path, String& directory, String& name, String& extension) {
    const char16_t* chars = path.text();
    int slash = path.lastIndexOf(u'/');
    String file;
    if (slash < 0) {
        // Without a slash the directory is "." and the whole path is the file name.
        directory = u".";
        file = path;
    } else {
        directory = String(chars, static_cast<unsigned>(slash));
        file = String(chars + slash + 1, path.numChars() - static_cast<unsigned>(slash) - 1);
    }
    int dot = file.lastIndexOf(u'.');
    if (dot < 0) {
        name = file;
        return;
    }
    name = String(file.text(), static_cast<unsigned>(dot));
    // Without a dot, or with a dot as the last character, extension keeps the value it came with;
    // example: "data/words.cmp" gives "data", "words" and "cmp".
    if (static_cast<unsigned>(dot) + 1 < file.numChars()) extension = String(file.text() + dot + 1);
}

void insertThousandSeparators(String& s) {
    // One pass: a separator before every character that has a multiple of
    // three characters after it, the first excepted.
    const unsigned length = s.numChars();
    if (length <= 3) return;
    // Example: "1234567" (7) needs (7 - 1) / 3 = 2 separators; i = 1 and i = 4 have 6 and 3
    // characters after them, giving "1,234,567".
    const unsigned separators = (length - 1) / 3;
    if (!String::lengthFits(static_cast<std::uint64_t>(length) + separators)) {
        reportTooLong(static_cast<std::uint64_t>(length) + separators);
        return;
    }
    String result(u"");
    // Reserving once keeps concat from reallocating inside the loop.
    result.reserve(length + separators + 1);
    for (unsigned i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0) result.concat(thousandSeparator);
        result.concat(s.charAt(i));
    }
    s = result;
}

}  // namespace string

namespace bang {

String pathToBackslashes(const String& path) {
    String result(path);
    string::replace(result, u'/', u'\\');
    return result;
}

}  // namespace bang
