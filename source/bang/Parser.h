#pragma once
// bang::Parser: turns script text into tokens.
//
// The text is a sequence of tokens in postfix order: numbers («12», «1.5»,
// «.5», «-3»), strings («"a\tb"», escapes \" \' \\ \n \t), symbols («x» runs,
// «key:» and «'two words'» are pushed as data), procedure literals in braces,
// user-visible texts («~"Play"&"menu button"») and the four bracket symbols
// «[ ] ( )» that build arrays and dictionaries when the code runs. "%" starts a
// comment that runs to the end of the line.
//
// Parse errors and warnings go to standard output ("parse error: ...", most
// followed by the line with a caret under the position); translate stops at the
// first error and returns an empty array. Within one translation each message
// is printed at most 5 times; a last line "parse error: <message> (N more
// times)" counts the rest.

#include "bang/Token.h"
#include "string/SourceStream.h"

namespace bang {

class Parser {
public:
    // The tokens of the whole text in order; an empty array when the text does
    // not parse (an empty text gives an empty array without a message).
    static Array translate(const String& text, const String& sourceName);

    // One token from the stream, or an error token after printing a parse error.
    static Token nextToken(string::SourceStream& stream);

    // "parse error: <message>\n" / "parse warning: <message>\n" on standard
    // output, then the source position block when showPosition; flushed.
    static void parseError(const string::SourceStream& stream, const char16_t* message, bool showPosition);
    static void parseWarning(const string::SourceStream& stream, const char16_t* message, bool showPosition);

    // What happens to user-visible texts: 0 they stay as written (the start), 1
    // each is registered in the user-visible text table, 2 each is replaced by
    // its translation from that table.
    static void setTextMode(int mode);
    static int textMode();

    // ---- the steps of the lexer -----------------------------------------------
    static void skipBlanksAndComments(string::SourceStream& stream);
    static void skipComment(string::SourceStream& stream);
    static Token parseNumber(string::SourceStream& stream);
    static Token parseNumberOrMinus(string::SourceStream& stream);
    static Token parseSymbol(string::SourceStream& stream);
    // Reads a literal closed by `delimiter` (its opening character is taken
    // unchecked) into `out`; false after reporting an error.
    static bool parseDelimited(string::SourceStream& stream, char16_t delimiter, String& out);
    static Token parseText(string::SourceStream& stream);
    static Token parseArray(string::SourceStream& stream);

    // Characters that may make up a symbol.
    static bool isSymbolChar(char16_t c);
    // Where a number literal ends: the end of the text, white space, a bracket.
    static bool isTokenEnd(char16_t c);
};

}  // namespace bang
