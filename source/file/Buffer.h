#pragma once
// file::Buffer: a whole text file in memory as 16-bit characters, handed out
// piece by piece.
//
// UTF-16 files with a byte-order mark (FF FE little-endian, FE FF big-endian)
// are read as their 16-bit units, the mark left out and an odd last byte
// ignored. Every other file is read as 8-bit text, one character per byte
// (ISO 8859-1): UTF-8 is not decoded, and a UTF-8 mark stays as the characters
// 0xEF 0xBB 0xBF. The file is not kept open.
//
// Every reading operation answers false (or an empty result) while the buffer is
// invalid, that is before a successful open.

#include "container/Vector.h"
#include "string/XString.h"

namespace file {

class Buffer {
public:
    Buffer();
    // Calls open; the caller checks isValid.
    explicit Buffer(const String& path);

    // Reads the whole file; false (and the buffer invalid and empty) when it
    // cannot be opened or read.
    bool open(const String& path);
    bool isValid() const { return m_valid; }

    // The character at the position, then the position advances; false at the end.
    bool getChar(char16_t& c);
    // The character at position + n - 1 without moving (n = 1 the current
    // character, n = 0 the one before it); false when that index is outside the text.
    bool peekChar(char16_t& c, unsigned n = 1) const;
    // Copies n characters and advances by n; false (nothing copied) when fewer remain.
    bool readChars(char16_t* destination, unsigned n);
    // Position 0; returns isValid().
    bool rewind();
    // Moves the position back by n characters (undoes a look-ahead).
    void back(unsigned n) { m_position -= static_cast<int>(n); }
    // True when the characters at the position equal the whole zero-terminated
    // text (an empty text matches); the position does not move.
    bool matches(const char16_t* text) const;
    // The next non-empty line without its line end. CR, LF and CR LF all end a
    // line; empty lines are skipped; the last line needs no line end. False when
    // the text is exhausted (or the buffer invalid).
    bool readLine(String& out);

    // All characters regardless of the position; empty when invalid.
    String toString() const;
    const char16_t* firstChar() const { return m_buffer.data(); }
    unsigned numChars() const { return m_buffer.size(); }
    bool atEnd() const { return m_position >= static_cast<int>(m_buffer.size()); }

private:
    // The character index the position stands at, or false when outside the text.
    bool index(int at, unsigned& out) const;

    bool m_valid = false;
    container::Vector<char16_t> m_buffer;
    int m_position = 0;
};

}  // namespace file
