// Core builtins: strings (and two neighbours registered with them: isEmpty
// tests a dictionary, empty pushes the empty symbol).
//
// Text is counted and indexed in 16-bit units from 0. No builtin here changes
// an operand: every string result is a new string token.

#include <cmath>
#include <cstdint>

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"

namespace bang {

namespace {

bool isAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool isAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Upper-cases the first character when it is one of a to z; nothing else.
void capitalizeFirst(String& text) {
    if (text.numChars() == 0) return;
    const char16_t first = text.charAt(0);
    if (isAsciiLower(first)) text.setCharAt(0, static_cast<char16_t>(first - u'a' + u'A'));
}

// What sprintf writes for an argument: a string's own text, anything else in
// its source-like form.
String tokenText(const Token& argument) {
    if (argument.type() == TYPE_STRING) return argument.string();
    return argument.toString();
}

}  // namespace

// concat
void builtin_concat(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_concat");
    String second, first;
    if (!arguments.popString(u"str1", second) || !arguments.popString(u"str0", first)) return;
    if (!String::lengthFits(static_cast<std::uint64_t>(first.numChars()) + second.numChars())) {
        arguments.fail(u"the result would be too long");
        return;
    }
    first.concat(second);
    interpreter.push(Token(first));
}

// stringLength
void builtin_stringLength(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_stringLength");
    String text;
    if (!arguments.popString(u"str", text)) return;
    interpreter.push(Token(static_cast<float>(text.numChars())));
}

// capitalize
//
// Only a first character from a to z changes («élan» stays as it is).
void builtin_capitalize(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_capitalize");
    String text;
    if (!arguments.popString(u"str", text)) return;
    capitalizeFirst(text);
    interpreter.push(Token(text));
}

// humanize
//
// Capitalised, with a blank before every later A to Z or 0 to 9: «fooBar» gives
// «Foo Bar», «level12» «Level 1 2», «a B» «A  B» (a blank already there gets a
// second one).
void builtin_humanize(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_humanize");
    String text;
    if (!arguments.popString(u"str", text)) return;
    capitalizeFirst(text);
    const unsigned length = text.numChars();
    std::uint64_t blanks = 0;
    for (unsigned i = 1; i < length; ++i)
        if (isAsciiUpper(text.charAt(i)) || isAsciiDigit(text.charAt(i))) ++blanks;
    if (!String::lengthFits(length + blanks)) {
        arguments.fail(u"the result would be too long");
        return;
    }
    String result(u"");
    result.reserve(static_cast<unsigned>(length + blanks + 1));
    for (unsigned i = 0; i < length; ++i) {
        const char16_t c = text.charAt(i);
        if (i > 0 && (isAsciiUpper(c) || isAsciiDigit(c))) result.concat(u' ');
        result.concat(c);
    }
    interpreter.push(Token(result));
}

// substring
//
// The tail from index ix (truncated toward zero). An index from 0 to the length
// less 1 gives that tail, the length itself the empty string; any other index
// is reported and nothing is pushed.
void builtin_substring(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_substring");
    float index = 0.0f;
    String text;
    if (!arguments.popNumber(u"ix", index) || !arguments.popString(u"str", text)) return;
    const double start = std::trunc(static_cast<double>(index));
    // Written so that NaN fails too.
    if (!(start >= 0.0 && start <= static_cast<double>(text.numChars()))) {
        arguments.fail(u"string index out of bounds");
        return;
    }
    const unsigned from = static_cast<unsigned>(start);
    interpreter.push(Token(String(text.text() + from, text.numChars() - from)));
}

// split
//
// Every character of the separators cuts; a double-quoted stretch is not cut
// and keeps its quotes; empty pieces are dropped.
void builtin_split(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_split");
    String separators, source;
    if (!arguments.popString(u"separators", separators) || !arguments.popString(u"source", source)) return;
    container::Vector<String> pieces;
    string::split(source, separators, pieces);
    Array result(pieces.size());
    for (unsigned i = 0; i < pieces.size(); ++i) result.put(Token(pieces.get(i)), i);
    interpreter.push(Token(result));
}

// sprintf
//
// Positional substitution, not a C format: "%%" writes "%", "%1" to "%9" write
// element 0 to 8 of args. Only one digit is read ("%12" is element 0 and a "2").
// Every other use of "%", and a digit beyond the elements given, is reported
// and nothing is pushed, so a format can never reach past its arguments.
void builtin_sprintf(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_sprintf");
    Array args;
    String format;
    if (!arguments.popArray(u"args", args) || !arguments.popString(u"format", format)) return;
    String result;
    const unsigned length = format.numChars();
    unsigned i = 0;
    while (i < length) {
        const char16_t c = format.charAt(i);
        if (!String::lengthFits(static_cast<std::uint64_t>(result.numChars()) + 1)) {
            arguments.fail(u"the result would be too long");
            return;
        }
        if (c != u'%') {
            result.concat(c);
            ++i;
            continue;
        }
        if (i + 1 >= length) {
            arguments.fail(u"sprintf '%' character found at end of string");
            return;
        }
        const char16_t next = format.charAt(i + 1);
        if (next == u'%') {
            result.concat(u'%');
            i += 2;
            continue;
        }
        const int n = static_cast<int>(next) - static_cast<int>(u'0');
        if (n < 1 || n > 9) {
            arguments.fail(u"sprintf illegal argument index");
            return;
        }
        if (static_cast<unsigned>(n - 1) >= args.size()) {
            arguments.fail(u"sprintf argument index out of bounds");
            return;
        }
        const String text = tokenText(args.get(static_cast<unsigned>(n - 1)));
        if (!String::lengthFits(static_cast<std::uint64_t>(result.numChars()) + text.numChars())) {
            arguments.fail(u"the result would be too long");
            return;
        }
        result.concat(text);
        i += 2;
    }
    interpreter.push(Token(result));
}

// commaString
//
// The text is not read as a number: every character counts, so «-123» gives
// «-,123» and «1234.5» «123,4.5».
void builtin_commaString(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_commaString");
    String text;
    if (!arguments.popString(u"str", text)) return;
    const unsigned length = text.numChars();
    if (length > 3 && !String::lengthFits(static_cast<std::uint64_t>(length) + (length - 1) / 3)) {
        arguments.fail(u"the result would be too long");
        return;
    }
    string::insertThousandSeparators(text);
    interpreter.push(Token(text));
}

// isEmpty
void builtin_isEmpty(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_isEmpty");
    Dictionary dictionary;
    if (!arguments.popDictionary(u"dict", dictionary)) return;
    interpreter.push(Token::fromBool(dictionary.isEmpty()));
}

// empty
//
// The executable empty symbol (lookup's answer for a missing key is the literal one).
void builtin_empty(Interpreter& interpreter, std::int32_t&) { interpreter.push(Token(Symbol::empty(), true)); }

}  // namespace bang
