/*
 * Turns script text into tokens. translate reads top-level tokens with nextToken until the stream
 * ends, and nextToken dispatches on the first character to the number, symbol, string, text and
 * array readers. parseArray recurses through nextToken for each element. A reader that fails
 * prints a message and returns Token(), and callers that get TYPE_ERROR stop at once, so one error
 * empties the whole translation. Messages go to stdout through printMessage, capped per kind and
 * text by the ReportLimit that translate keeps on the thread.
 */
#include "bang/Parser.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "error/XAssert.h"
#include "misc/NestingLevel.h"
#include "platform/Text.h"
#include "string/Localization.h"

namespace bang {

namespace {

// The symbol alphabet: lower-case letters, upper-case letters, digits, then 22
// punctuation characters.
const char16_t* const SYMBOL_ALPHABET =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789`~!@#$^&*-_=+\\|,<.>/?;";

// 0 keeps ~ texts as written, 1 records each with addText, and 2 replaces each by lookupText. It
// is one global for all threads, unlike the nesting counter below.
int g_textMode = 0;

// Procedure literals nest deeper than any script needs beyond this (the scripts
// nest a few levels). Each level is a recursion of the parser (a text of nothing
// but "{" must not reach the end of the stack), and an error inside reports
// "error in array literal" with the whole current line once per level, so the
// bound also keeps that output, and its cost, small.
constexpr int MAX_PROCEDURE_NESTING = 32;
// Kept per thread so that concurrent translations each count their own depth; parseArray reads it
// through misc::NestingLevel.
thread_local int t_procedureNesting = 0;

Symbol openBracketSymbol() {
    static const Symbol symbol(u"[");
    return symbol;
}
Symbol closeBracketSymbol() {
    static const Symbol symbol(u"]");
    return symbol;
}
Symbol openParenSymbol() {
    static const Symbol symbol(u"(");
    return symbol;
}
Symbol closeParenSymbol() {
    static const Symbol symbol(u")");
    return symbol;
}

// While a text is translated, each message is printed at most
// MAX_REPORTS_PER_KIND times; the rest are counted and summed up at the end.
constexpr unsigned MAX_REPORTS_PER_KIND = 5;

// One distinct message of a kind, with how often it was offered, printed or not.
struct ReportCount {
    std::string kind;
    std::string message;
    unsigned count;
};

class ReportLimit {
public:
    // The constructor puts this limit in front of any outer one on the thread, and the destructor
    // restores that outer one. A nested translate therefore counts on its own, and the outer count
    // resumes afterwards.
    ReportLimit() : m_outer(t_limit) { t_limit = this; }
    ~ReportLimit() {
        t_limit = m_outer;
        bool printed = false;
        // Only messages offered more than the limit get a summary. A message offered 8 times
        // prints 5 times, then once more with "(3 more times)".
        for (const ReportCount& report : m_counts) {
            if (report.count <= MAX_REPORTS_PER_KIND) continue;
            std::printf("parse %s: %s (%u more times)\n", report.kind.c_str(), report.message.c_str(),
                        report.count - MAX_REPORTS_PER_KIND);
            printed = true;
        }
        if (printed) std::fflush(stdout);
    }
    ReportLimit(const ReportLimit&) = delete;
    ReportLimit& operator=(const ReportLimit&) = delete;

    // The limit of the translation under way on this thread; null outside one.
    static ReportLimit* current() { return t_limit; }

    // Counts the message; false once it has been printed often enough.
    bool admit(const char* kind, const std::string& message) {
        // A linear search over kind and text pairs. The count keeps rising past the limit so the
        // destructor can report the surplus.
        for (ReportCount& report : m_counts) {
            if (report.kind == kind && report.message == message) return ++report.count <= MAX_REPORTS_PER_KIND;
        }
        m_counts.push_back(ReportCount{kind, message, 1});
        return true;
    }

private:
    static thread_local ReportLimit* t_limit;
    ReportLimit* m_outer;
    std::vector<ReportCount> m_counts;
};

thread_local ReportLimit* ReportLimit::t_limit = nullptr;

void printMessage(const char* kind, const string::SourceStream& stream, const char16_t* message,
                  bool showPosition) {
    const std::string text = platform::toUtf8(message);
    // Outside translate there is no limit, and every message prints.
    if (ReportLimit* limit = ReportLimit::current(); limit && !limit->admit(kind, text)) return;
    std::printf("parse %s: %s\n", kind, text.c_str());
    if (showPosition) stream.printSourceInfo();
    std::fflush(stdout);
}

// 10 to the power n (n >= 0), by repeated squaring.
double powerOfTen(unsigned n) {
    // For example, n = 3: bit 0 makes result 10 and squares base to 100; bit 1 makes result 1000;
    // n is then 0.
    double result = 1.0;
    double base = 10.0;
    while (n) {
        if (n & 1u) result *= base;
        base *= base;
        n >>= 1;
    }
    return result;
}

}  // namespace

void Parser::parseError(const string::SourceStream& stream, const char16_t* message, bool showPosition) {
    printMessage("error", stream, message, showPosition);
}

void Parser::parseWarning(const string::SourceStream& stream, const char16_t* message, bool showPosition) {
    printMessage("warning", stream, message, showPosition);
}

void Parser::setTextMode(int mode) { g_textMode = mode; }

int Parser::textMode() { return g_textMode; }

bool Parser::isSymbolChar(char16_t c) {
    // The stream's end character 0 is rejected first; the rest is a linear scan of the alphabet.
    if (c == 0) return false;
    for (const char16_t* p = SYMBOL_ALPHABET; *p; ++p)
        if (*p == c) return true;
    return false;
}

bool Parser::isTokenEnd(char16_t c) {
    return c == 0 || platform::isSpace(c) || c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'{' ||
           c == u'}';
}

// ---- blanks and comments ---------------------------------------------------------

void Parser::skipComment(string::SourceStream& stream) {
    // Consumes the newline as well; a comment at the end of the text stops at atEnd.
    while (!stream.atEnd()) {
        if (stream.next() == u'\n') return;
    }
}

void Parser::skipBlanksAndComments(string::SourceStream& stream) {
    while (!stream.atEnd()) {
        const char16_t c = stream.peek();
        // Only these four characters are blanks here, whereas isTokenEnd uses platform::isSpace.
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ') {
            stream.next();
        } else if (c == u'%') {
            skipComment(stream);
        } else {
            return;
        }
    }
}

// ---- tokens ------------------------------------------------------------------------

Token Parser::nextToken(string::SourceStream& stream) {
    skipBlanksAndComments(stream);
    if (stream.atEnd()) {
        // Reached when nextToken is called with only blanks or comments left.
        parseError(stream, u"end of file -- no more tokens", true);
        return Token();
    }
    const char16_t c = stream.peek();
    switch (c) {
    // Opening [ and ( become literal symbols, and closing ] and ) become executable ones.
    case u'[': stream.next(); return Token(openBracketSymbol(), false);
    case u']': stream.next(); return Token(closeBracketSymbol(), true);
    case u'(': stream.next(); return Token(openParenSymbol(), false);
    case u')': stream.next(); return Token(closeParenSymbol(), true);
    // The { is not consumed here; parseArray reads it itself.
    case u'{': return parseArray(stream);
    default: break;
    }
    // A leading point starts a number, so .5 reads 0.5.
    if (platform::isDigit(c) || c == u'.') return parseNumber(stream);
    if (c == u'-') return parseNumberOrMinus(stream);
    if (c == u'"') {
        String text;
        if (!parseDelimited(stream, u'"', text)) return Token();
        return Token(text);
    }
    // Tested before isSymbolChar because ~ is in the symbol alphabet, as is the - handled above.
    if (c == u'~') return parseText(stream);
    if (isSymbolChar(c)) return parseSymbol(stream);
    if (c == u'\'') {
        String text;
        if (!parseDelimited(stream, u'\'', text)) return Token();
        // A quoted symbol is always literal and may hold characters outside the alphabet.
        return Token(Symbol(text.text()), false);
    }
    if (c == u'}') {
        // The stray } is consumed before the report.
        stream.next();
        parseError(stream, u"mismatched '}'", true);
        return Token();
    }
    parseError(stream, u"unexpected character", true);
    return Token();
}

Token Parser::parseNumberOrMinus(string::SourceStream& stream) {
    const char16_t after = stream.peek(1);
    // A - starts a number only when a digit or point follows it, so -3 is a number while - and
    // -foo are symbols.
    if (platform::isDigit(after) || after == u'.') return parseNumber(stream);
    return parseSymbol(stream);
}

Token Parser::parseNumber(string::SourceStream& stream) {
    double sign = 1.0;
    if (stream.peek() == u'-') {
        stream.next();
        sign = -1.0;
    }
    double value = 0.0;
    // digits counts every digit on both sides of the point, and pointPosition how many came before
    // it. For 12.34, value accumulates 1234 with digits 4 and the point at 2, then is divided by
    // 10^2.
    unsigned digits = 0;
    bool hasPoint = false;
    unsigned pointPosition = 0;
    // Reading runs to the next token end, so 3x fails with garbage after number literal and 1.2.3
    // with too many decimal points.
    while (!isTokenEnd(stream.peek())) {
        const char16_t c = stream.next();
        if (platform::isDigit(c)) {
            value = value * 10.0 + static_cast<double>(c - u'0');
            ++digits;
        } else if (c == u'.') {
            if (hasPoint) {
                parseError(stream, u"too many decimal points in number literal", true);
                return Token();
            }
            hasPoint = true;
            pointPosition = digits;
        } else {
            parseError(stream, u"garbage after number literal", true);
            return Token();
        }
    }
    if (hasPoint) value /= powerOfTen(digits - pointPosition);
    // Accumulated in double and stored as float; the sign is applied last.
    return Token(static_cast<float>(sign * value));
}

Token Parser::parseSymbol(string::SourceStream& stream) {
    String text;
    while (isSymbolChar(stream.peek())) text.concat(stream.next());
    bool executable = true;
    if (stream.peek() == u':') {
        stream.next();
        executable = false;
    }
    return Token(Symbol(text.text()), executable);
}

bool Parser::parseDelimited(string::SourceStream& stream, char16_t delimiter, String& out) {
    out.copy(u"");
    // The caller has only peeked at the opening delimiter.
    stream.next();   // the opening delimiter
    for (;;) {
        const char16_t c = stream.next();
        // The closing delimiter is consumed, and the text excludes both delimiters.
        if (c == delimiter) return true;
        if (c == 0) {
            parseError(stream, u"end of file in string/symbol literal", true);
            return false;
        }
        // A literal cannot span lines; a newline inside one needs the \n escape.
        if (c == u'\n') {
            parseError(stream, u"end of line in string/symbol literal", true);
            return false;
        }
        // Only five escapes are accepted; any other, such as \x, fails the whole literal.
        if (c == u'\\') {
            const char16_t escaped = stream.next();
            switch (escaped) {
            case u'"': out.concat(u'"'); break;
            case u'\'': out.concat(u'\''); break;
            case u'\\': out.concat(u'\\'); break;
            case u'n': out.concat(u'\n'); break;
            case u't': out.concat(u'\t'); break;
            case 0: parseError(stream, u"end of file in escape sequence", true); return false;
            default: parseError(stream, u"illegal escape sequence", true); return false;
            }
            continue;
        }
        out.concat(c);
    }
}

Token Parser::parseText(string::SourceStream& stream) {
    // Taken before the ~ is consumed, so the recorded position is where the text starts.
    const String position = stream.positionText();
    stream.next();   // the "~"
    String text;
    const bool textRead = parseDelimited(stream, u'"', text);
    String context;
    bool contextRead = true;
    // The context must follow the closing quote directly after an &. Without it the context
    // becomes "no context" and a warning is printed without the position.
    if (stream.peek() == u'&') {
        stream.next();
        contextRead = parseDelimited(stream, u'"', context);
    } else {
        context.copy(u"no context");
        parseWarning(stream, u"no context for user-visible text", false);
    }
    // Both literals are read before this check, so a bad text still consumes its context.
    if (!textRead || !contextRead) return Token();
#if defined(MAROVA2_POSTCARD_BUILD)
    using Table = string::Localization;
#else
    using Table = xstring::Localization;
#endif
    if (g_textMode == 1)
        Table::addText(text, text, context, position);
    else if (g_textMode == 2)
        text = Table::lookupText(text, context);
    return Token(text);
}

Token Parser::parseArray(string::SourceStream& stream) {
#if defined(MAROVA2_POSTCARD_BUILD)
    // Saved before the { is consumed, so setSource records the line of the opening brace.
    const int line = stream.line();
#endif
    stream.next();   // the "{"
    const misc::NestingLevel level(t_procedureNesting);
    // The depth includes this level, so more than 32 open braces fail before any element is read.
    if (level.depth() > MAX_PROCEDURE_NESTING) {
        parseError(stream, u"procedure literals nested too deeply", true);
        return Token();
    }
    Array elements;
    for (;;) {
        skipBlanksAndComments(stream);
        if (stream.peek() == u'}' && !stream.atEnd()) {
            stream.next();
            break;
        }
        if (stream.atEnd()) {
            parseError(stream, u"end of file in array literal", true);
            return Token();
        }
        // Each element goes through nextToken, so a nested { recurses into parseArray one level
        // deeper.
        Token token = nextToken(stream);
        if (token.type() == TYPE_ERROR) {
            parseError(stream, u"error in array literal", true);
            return Token();
        }
        elements.append(std::move(token));
    }
#if defined(MAROVA2_POSTCARD_BUILD)
    elements.setSource(Symbol(stream.name().text()), line);
#endif
    // Returned as an executable array token.
    return Token(elements, true);
}

// ---- whole texts ---------------------------------------------------------------------

Array Parser::translate(const String& text, const String& sourceName) {
    // Lives for the whole translation, so repeated messages are counted together and summed up
    // when translate returns.
    const ReportLimit limit;
    string::SourceStream stream(text, sourceName);
    Array tokens;
#if defined(MAROVA2_POSTCARD_BUILD)
    String lastSymbol(u"");
#endif
    while (!stream.atEnd()) {
        Token token = nextToken(stream);
        // Any error returns an empty array, and the tokens read so far are discarded.
        if (token.type() == TYPE_ERROR) {
#if defined(MAROVA2_POSTCARD_BUILD)
            String message(u"translation failed, last symbol parsed: ");
            message.concat(lastSymbol);
            parseError(stream, message.text(), false);
#else
            parseError(stream, u"translation failed", false);
#endif
            return Array();
        }
#if defined(MAROVA2_POSTCARD_BUILD)
        // Kept in postcard builds only, to name the last symbol in the failure message.
        if (token.type() == TYPE_SYMBOL) lastSymbol = token.symbol().toString();
#endif
        tokens.append(std::move(token));
        // Skipping blanks after each token lets trailing spaces or comments end the loop through
        // atEnd, instead of sending nextToken to its end-of-file error.
        skipBlanksAndComments(stream);
    }
    return tokens;
}

}  // namespace bang
