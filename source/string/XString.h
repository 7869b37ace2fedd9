#pragma once
// String: the system's one text type, an owned, growable buffer of 16-bit
// characters (UTF-16 code units, no surrogate handling), kept terminated by a
// zero character once it has storage.
//
// Copies are deep; there is no sharing and no small-buffer storage. A String
// that never needed storage is "unallocated" (null text); an "empty" String has
// no characters, with or without storage. Some operations tell the two apart:
// compare with a plain text, startsWith and indexOf treat an unallocated String
// as having no text at all, and text() gives an unallocated String a one-cell
// buffer.
//
// Three-way comparisons return 0 (less), 1 (equal) or 2 (greater).
//
// Lengths are bounded: a String holds at most maxLength() characters (2^28 - 1,
// 512 MB of text). An operation whose result would be longer changes nothing
// and logs one line (the first ten times); callers that can fail (the script
// builtins) ask lengthFits first and fail in their own way. Running out of memory ends the
// program with an "out of memory" report (error::outOfMemory).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "container/Vector.h"

namespace file {
class BufferBinary;
}

class String {
public:
    String();
    String(const char16_t* text);
    String(const char16_t* text, unsigned n);
    String(const String& other);
    String& operator=(const String& other);
    ~String();

    // ---- size and storage ------------------------------------------------
    unsigned numChars() const { return m_numChars; }
    // Cells allocated, the terminator's included; 0 while unallocated.
    unsigned capacity() const { return m_capacity; }

    // The longest text a String holds, and whether a length is within it.
    static unsigned maxLength();
    static bool lengthFits(std::uint64_t n) { return n <= maxLength(); }
    // Tests lower the bound to reach it without gigabytes; returns the old one.
    // (The refusals logged are counted again from 0.)
    static unsigned setMaxLength(unsigned n);

    // Makes room for n cells, the terminator's included. Never shrinks. False,
    // with one log line and nothing changed, when n - 1 characters would be
    // more than maxLength().
    bool reserve(unsigned n);
    // Sets the length and writes the terminator; lengthening leaves the added
    // characters unspecified.
    void setNumChars(unsigned n);

    // The terminated characters; never null (an unallocated String first gets a
    // one-cell buffer holding only the terminator).
    const char16_t* text() const;
    // A pointer into the String's own buffer at `index` (no copy).
    const char16_t* substring(unsigned index) const;
    // A new[]-allocated terminated copy of the characters; the caller delete[]s it.
    char16_t* duplicateText() const;

    char16_t charAt(unsigned index) const { return index < m_numChars ? m_text[index] : 0; }
    void setCharAt(unsigned index, char16_t c) { m_text[index] = c; }

    // ---- copying and appending -------------------------------------------
    void copy(const char16_t* text);
    // Copies exactly textSize characters, zeros among them.
    void copy(const char16_t* text, unsigned textSize);
    void copy(const String& other);

    // Appends a text; reserves exactly the needed size.
    void concat(const char16_t* text);
    void concat(const String& other);
    // Appends one character; the capacity doubles (2 when there is none).
    void concat(char16_t c);
    String& operator+=(const String& other);

    // Inserts c at index (index <= numChars()).
    void insert(unsigned index, char16_t c);
    // Removes the character at index (index < numChars()).
    void remove(unsigned index);

    // ---- comparing and searching -----------------------------------------
    // 0 less, 1 equal, 2 greater. An unallocated String is less than any text,
    // the empty text included.
    int compare(const char16_t* text) const;
    // 1 when both are empty, 0 when only this one is, 2 when only the other is.
    int compare(const String& other) const;
    bool operator==(const String& other) const { return compare(other) == 1; }
    bool operator!=(const String& other) const { return compare(other) != 1; }

    bool startsWith(const char16_t* text) const;
    int indexOf(char16_t c) const;
    int lastIndexOf(char16_t c) const;
    int indexOf(const char16_t* text) const;

    // ---- changed copies and in-place changes -----------------------------
    String upperCase() const;
    String lowerCase() const;
    // Backslash-escapes line feed (\n), tab (\t), double quote, backslash and
    // apostrophe, in place.
    void escape();

    // ---- 8-bit text --------------------------------------------------------
    // A new[]-allocated zero-terminated copy holding the low byte of each
    // character; the caller delete[]s it.
    char* convertToASCII() const;
    // Fills `out` with the low bytes and a terminating zero byte; an empty String
    // empties `out` and releases its storage.
    void convertToASCIIBuffer(container::Vector<char>& out) const;
    // Widens each byte as a signed 8-bit value (0x80 becomes 0xFF80).
    void convertFromASCII(const char* asciiString);
    void convertFromASCII(const container::Vector<char>& asciiString);

    // UTF-8 form, for file names and the console.
    std::string toUtf8() const;

    // ---- binary form (defined with the other binary forms, in file/) ------
    // A width byte (0: empty, nothing follows; 1: every character fits one byte;
    // 2: two bytes, little-endian, per character), the characters, and a zero
    // character of that width. False (with a log line) when a write fails.
    bool serialize(std::FILE* file) const;
    // Reads one binary form. False (with a log line, the String empty) when the
    // bytes run out before the zero character or the width byte is not 0, 1 or 2.
    bool deserialize(file::BufferBinary& buffer);

private:
    // Sets the length (within maxLength(), else one log line and false).
    bool resize(std::uint64_t n);
    // copy and concat of a text whose length (up to its first zero) is known.
    void copyText(const char16_t* text, std::size_t length);
    void appendText(const char16_t* text, std::size_t length);

    bool ownsText(const char16_t* text) const {
        return m_text && text >= m_text && text < m_text + m_capacity;
    }

    // text() gives an unallocated String its one-cell buffer, also when const.
    mutable char16_t* m_text;
    mutable std::uint32_t m_numChars;
    mutable std::uint32_t m_capacity;
};

String operator+(const char16_t* a, const String& b);
String operator+(const String& a, const char16_t* b);
String operator+(const String& a, const String& b);
String operator+(const String& a, char16_t b);
String operator+(char16_t a, const String& b);

namespace string {

// The character string::insertThousandSeparators inserts; a comma at start-up.
extern char16_t thousandSeparator;

// 0 less, 1 equal, 2 greater, by code units.
int compareText(const char16_t* a, const char16_t* b);

unsigned count(const String& s, char16_t c);
// Tab, line feed, carriage return and blank only.
bool isWhitespace(char16_t c);

void replace(String& s, char16_t from, char16_t to);
// "C" locale case mapping: only the basic Latin letters change.
void toUpper(String& s);
void toLower(String& s);
// Add or subtract one to every character code (16-bit wrap-around).
void incrementCharacters(String& s);
void decrementCharacters(String& s);

// "%f" with trailing zeros and then one trailing point removed: 2.0 gives "2".
String fromFloat(float x);
String fromInt(int i);
String fromUInt(unsigned u);
String fromBool(bool b);
// 0 (false for toBool: only the exact text "false") when nothing can be scanned.
float toFloat(const char16_t* text);
float toFloat(const String& s);
int toInt(const char16_t* text);
int toInt(const String& s);
// Scanned as a signed integer: "-1" gives 4294967295.
unsigned toUInt(const char16_t* text);
unsigned toUInt(const String& s);
bool toBool(const char16_t* text);
bool toBool(const String& s);

String fromASCII(const char* text);
String fromASCII(const container::Vector<char>& text);

// From UTF-8 (file names, the console); the result always has storage.
String fromUtf8(std::string_view text);

// Appends to `output` (which must be empty) the non-empty pieces of `text`
// between any of the separator characters; a double quote toggles a quoted
// stretch in which separators are ordinary characters and stays in the piece.
void split(const String& text, const String& separators, container::Vector<String>& output);

// Splits at the last "/" (directory "." when there is none) and the file part at
// its last "."; `extension` is only set when a character follows that ".".
void splitPath(const String& path, String& directory, String& name, String& extension);

// Inserts thousandSeparator every three characters counted from the right.
void insertThousandSeparators(String& s);

}  // namespace string

namespace bang {

// A copy with every "/" replaced by a backslash.
String pathToBackslashes(const String& path);

}  // namespace bang
