#pragma once
// The read cursor the text parsers share: hands out the characters of a source
// text one at a time and keeps the line and column of the read position.
//
// Columns: 1 at construction, 0 after each line feed, then one more per
// character read (eight more for a tab). So after the k-th character of the
// first line the column is k + 1, after the k-th character of a later line it
// is k; positionText shows the column plus one.

#include "string/XString.h"

namespace string {

class SourceStream {
public:
    // Reads `text` (which must outlive the stream) from `offset`, with line 1 and
    // column 1 whatever the offset.
    SourceStream(const String& text, const String& name, int offset = 0);

    // The character n places after the read position; 0 at or past the end.
    char16_t peek(int n = 0) const;
    // The character at the read position, moving past it; 0 at the end, where
    // nothing moves.
    char16_t next();
    bool atEnd() const;

    // "<name> line <line> character <column + 1>".
    String positionText() const;
    // The characters from `start` up to, not including, the next line feed or the
    // end of the text.
    static String copyLine(const char16_t* start);
    // n - 1 blanks and a caret (a lone caret for n of 0 or 1).
    static String caretLine(int n);
    // Writes "line <line>\n> <the current line>\n  <caret line>\n" to standard
    // output, the caret under the column-th character of the line. A line
    // longer than MAX_QUOTED_CHARS is quoted by that many characters around the
    // column, with "..." for the parts left out.
    void printSourceInfo() const;
    static constexpr unsigned MAX_QUOTED_CHARS = 160;

    int offset() const { return m_offset; }
    int line() const { return m_line; }
    int column() const { return m_column; }
    const String& name() const { return m_name; }
    const String& text() const { return *m_text; }

private:
    const String* m_text;
    int m_offset;
    int m_line;
    int m_column;
    String m_name;
};

}  // namespace string

namespace xstring {

// The digits, the basic Latin letters and the underscore.
bool isIdentifierChar(char16_t c);

}  // namespace xstring
