#include "string/XString.h"

#include <cstring>

#include "error/XAssert.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

int threeWay(int difference) {
    if (difference < 0) return 0;
    if (difference == 0) return 1;
    return 2;
}

void copyChars(char16_t* to, const char16_t* from, std::size_t n) {
    if (n > 0) std::memmove(to, from, n * sizeof(char16_t));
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
    copy(other.text());
}

String& String::operator=(const String& other) {
    copy(other);
    return *this;
}

String::~String() { delete[] m_text; }

// ---- storage ---------------------------------------------------------------

void String::reserve(unsigned n) {
    if (m_capacity >= n) return;
    char16_t* newText = new (std::nothrow) char16_t[n];
    XASSERT_MESSAGE(newText, u"Failed to allocate new character array for string");
    // The capacity always exceeds the length, so n > m_numChars here.
    std::uint32_t kept = m_numChars < n ? m_numChars : n - 1;
    copyChars(newText, m_text, kept);
    newText[kept] = 0;
    delete[] m_text;
    m_text = newText;
    m_capacity = n;
}

void String::setNumChars(unsigned n) {
    if (n == 0 && !m_text) return;
    if (m_capacity < n + 1) reserve(n + 1);
    m_numChars = n;
    m_text[n] = 0;
}

const char16_t* String::text() const {
    if (!m_text) {
        XASSERT(m_capacity == 0);
        XASSERT(m_numChars == 0);
        m_text = new char16_t[1];
        m_text[0] = 0;
        m_capacity = 1;
    }
    return m_text;
}

const char16_t* String::substring(unsigned index) const {
    XASSERT(m_text);
    XASSERT(index < m_numChars);
    return m_text + index;
}

char16_t* String::duplicateText() const {
    char16_t* result = new char16_t[m_numChars + 1];
    copyChars(result, m_text, m_numChars);
    result[m_numChars] = 0;
    return result;
}

// ---- copying and appending ---------------------------------------------------

void String::copy(const char16_t* text) {
    XASSERT(text);
    if (text == m_text) return;
    setNumChars(0);
    concat(text);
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
        setNumChars(textSize);
        copyChars(m_text, held.m_text, textSize);
        return;
    }
    setNumChars(textSize);
    copyChars(m_text, text, textSize);
}

void String::copy(const String& other) {
    if (m_numChars == 0 && other.m_numChars == 0) return;
    copy(other.text());
}

void String::concat(const char16_t* text) {
    XASSERT(text);
    std::size_t length = platform::textLength(text);
    std::uint32_t newLength = m_numChars + static_cast<std::uint32_t>(length);
    if (ownsText(text) && m_capacity < newLength + 1) {
        // Appending (part of) itself: the old buffer goes away in reserve.
        std::ptrdiff_t offset = text - m_text;
        reserve(newLength + 1);
        text = m_text + offset;
    } else {
        reserve(newLength + 1);
    }
    copyChars(m_text + m_numChars, text, length);
    m_text[newLength] = 0;
    m_numChars = newLength;
}

void String::concat(const String& other) { concat(other.text()); }

String& String::operator+=(const String& other) {
    concat(other.text());
    return *this;
}

void String::concat(char16_t c) {
    if (m_numChars + 2 > m_capacity) reserve(m_capacity == 0 ? 2 : m_capacity * 2);
    m_text[m_numChars] = c;
    ++m_numChars;
    m_text[m_numChars] = 0;
}

void String::insert(unsigned index, char16_t c) {
    if (index == m_numChars) {
        concat(c);
        return;
    }
    concat(m_text[m_numChars - 1]);
    copyChars(m_text + index + 1, m_text + index, m_numChars - 2 - index);
    m_text[index] = c;
}

void String::remove(unsigned index) {
    XASSERT(index < m_numChars);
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
    result.concat(a);
    result.concat(b);
    return result;
}

// ---- comparing and searching ---------------------------------------------------

int String::compare(const char16_t* text) const {
    XASSERT(text);
    if (!m_text) return 0;
    return threeWay(platform::compareText(m_text, text));
}

int String::compare(const String& other) const {
    bool thisEmpty = m_numChars == 0;
    bool otherEmpty = other.m_numChars == 0;
    if (thisEmpty && otherEmpty) return 1;
    if (thisEmpty) return 0;
    if (otherEmpty) return 2;
    return compare(other.text());
}

bool String::startsWith(const char16_t* text) const {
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
    std::uint32_t newLength = m_numChars + extra;
    reserve(newLength + 1);
    // From the right, so every character moves once.
    std::uint32_t to = newLength;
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
    out.put(0);
}

namespace {

char16_t widen(char byte) {
    return static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(byte)));
}

}  // namespace

void String::convertFromASCII(const char* asciiString) {
    XASSERT(asciiString);
    std::size_t length = std::strlen(asciiString);
    setNumChars(static_cast<unsigned>(length));
    for (std::size_t i = 0; i < length; ++i) m_text[i] = widen(asciiString[i]);
}

void String::convertFromASCII(const container::Vector<char>& asciiString) {
    unsigned length = asciiString.size();
    setNumChars(length);
    const char* bytes = asciiString.dataConst();
    for (unsigned i = 0; i < length; ++i) m_text[i] = widen(bytes[i]);
}

std::string String::toUtf8() const {
    if (!m_text) return std::string();
    return platform::toUtf8(std::u16string_view(m_text, m_numChars));
}

// ---- free functions -------------------------------------------------------

namespace string {

char16_t thousandSeparator = u',';

int compareText(const char16_t* a, const char16_t* b) { return threeWay(platform::compareText(a, b)); }

unsigned count(const String& s, char16_t c) {
    unsigned n = 0;
    for (unsigned i = 0; i < s.numChars(); ++i)
        if (s.charAt(i) == c) ++n;
    return n;
}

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
    for (unsigned i = 0; i < s.numChars(); ++i) s.setCharAt(i, static_cast<char16_t>(s.charAt(i) + 1));
}

void decrementCharacters(String& s) {
    for (unsigned i = 0; i < s.numChars(); ++i) s.setCharAt(i, static_cast<char16_t>(s.charAt(i) - 1));
}

String fromFloat(float x) {
    char16_t buffer[256];
    int length = platform::formatInto(buffer, 256, u"%f", static_cast<double>(x));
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

unsigned toUInt(const char16_t* text) { return static_cast<unsigned>(toInt(text)); }

unsigned toUInt(const String& s) { return toUInt(s.text()); }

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
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && separators.indexOf(c) >= 0) {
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
    if (static_cast<unsigned>(dot) + 1 < file.numChars()) extension = String(file.text() + dot + 1);
}

void insertThousandSeparators(String& s) {
    for (int n = static_cast<int>(s.numChars()) - 3; n > 0; n -= 3) s.insert(static_cast<unsigned>(n), thousandSeparator);
}

}  // namespace string

namespace bang {

String pathToBackslashes(const String& path) {
    String result(path);
    string::replace(result, u'/', u'\\');
    return result;
}

}  // namespace bang
