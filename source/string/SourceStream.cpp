/*
 * Implements the read cursor: next moves the offset and keeps line and column, peek looks ahead
 * without moving, and positionText and printSourceInfo turn the current line and column into
 * messages. The stream holds only a pointer to the text, so the String must outlive it and must
 * not change while it is read.
 */
#include "string/SourceStream.h"

#include <cstdio>

#include "error/XAssert.h"
#include "platform/Text.h"

namespace string {

SourceStream::SourceStream(const String& t, const String& name, int offset)
    : m_text(&t), m_offset(offset), m_line(1), m_column(1), m_name(name) {
#if MAROVA2_ASSERTIONS
    // Checked only in builds with assertions; an offset past the end makes atEnd true at once.
    if (!(offset <= static_cast<int>(t.numChars()))) {
        error::reportFailedAssertion(u"offset <= t.numChars()", u"" __FILE__, __LINE__, __func__, nullptr);
    }
#endif
}

char16_t SourceStream::peek(int n) const {
    // Widened to 64 bits so that a large n cannot overflow; a negative index also yields 0.
    const long long index = static_cast<long long>(m_offset) + n;
    if (index < 0 || index >= static_cast<long long>(m_text->numChars())) return 0;
    return m_text->charAt(static_cast<unsigned>(index));
}

char16_t SourceStream::next() {
    // A negative offset, which the constructor allows, never reads or moves.
    if (atEnd() || m_offset < 0) return 0;
    const char16_t c = m_text->charAt(static_cast<unsigned>(m_offset));
    ++m_offset;
    if (c == u'\n') {
        ++m_line;
        // Column 0 here is why the first character of a later line leaves column 1, while on the
        // first line it leaves column 2.
        m_column = 0;
    } else if (c == u'\t') {
        // A tab counts eight columns flat, not up to the next tab stop.
        m_column += 8;
    } else {
        ++m_column;
    }
    return c;
}

bool SourceStream::atEnd() const { return m_offset >= static_cast<int>(m_text->numChars()); }

String SourceStream::positionText() const {
    String result(m_name);
    result.concat(u" line ");
    result.concat(string::fromInt(m_line));
    result.concat(u" character ");
    result.concat(string::fromInt(m_column + 1));
    return result;
}

String SourceStream::copyLine(const char16_t* s) {
    XASSERT(s);
    String result(u"");
    if (!s) return result;
    const char16_t* end = s;
    while (*end && *end != u'\n') ++end;
    result.copy(s, static_cast<unsigned>(end - s));
    return result;
}

String SourceStream::caretLine(int n) {
    String result(u"");
    for (int i = 1; i < n; ++i) result.concat(u' ');
    result.concat(u'^');
    return result;
}

void SourceStream::printSourceInfo() const {
    const char16_t* linePtr = m_text->text();
    // Walks from the start of the text, past one line feed per line, to reach line m_line.
    for (int i = 1; i < m_line; ++i) {
        while (*linePtr && *linePtr != u'\n') ++linePtr;
        XASSERT(*linePtr == '\n');
        if (*linePtr) ++linePtr;
    }
    // A long line is quoted around the column only, "..." marking what is left out.
    unsigned length = 0;
    while (length <= MAX_QUOTED_CHARS && linePtr[length] && linePtr[length] != u'\n') ++length;
    // length stops at MAX_QUOTED_CHARS + 1, so this test tells a short line from a long one
    // without measuring all of it.
    if (length <= MAX_QUOTED_CHARS) {
        const String line = copyLine(linePtr);
        const String caret = caretLine(m_column);
        std::printf("line %d\n> %s\n  %s\n", m_line, line.toUtf8().c_str(), caret.toUtf8().c_str());
        return;
    }
    unsigned skipped = 0;
    const int wanted = m_column - 1 - static_cast<int>(MAX_QUOTED_CHARS / 2);
    while (wanted > 0 && skipped < static_cast<unsigned>(wanted) && linePtr[skipped] && linePtr[skipped] != u'\n')
        ++skipped;
    unsigned n = 0;
    while (n < MAX_QUOTED_CHARS && linePtr[skipped + n] && linePtr[skipped + n] != u'\n') ++n;
    // Whether characters remain after the quoted stretch, which earns a trailing "...".
    const bool more = linePtr[skipped + n] && linePtr[skipped + n] != u'\n';
    String line(skipped ? u"..." : u"");
    line.concat(String(linePtr + skipped, n));
    if (more) line.concat(u"...");
    const String caret = caretLine(m_column - static_cast<int>(skipped) + (skipped ? 3 : 0));
    std::printf("line %d\n> %s\n  %s\n", m_line, line.toUtf8().c_str(), caret.toUtf8().c_str());
}

}  // namespace string

namespace xstring {

bool isIdentifierChar(char16_t c) {
    // Basic Latin only: letters such as 'é' are not identifier characters.
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

}  // namespace xstring
