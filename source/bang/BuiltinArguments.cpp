/*
 * Builds the messages core builtins report and pops typed operands for BuiltinArguments. Each
 * typed pop goes through the type-checking pop. On a mismatch, failType formats the argument-check
 * text with typeCheckFailed and hands it to fail, which puts the namestring in front, reports it
 * through the interpreter and sets the flag. Every failure path returns false, so a handler stops
 * at its first failed pop.
 */
#include "bang/BuiltinArguments.h"

#include "bang/Interpreter.h"
#include "bang/ShortText.h"

namespace bang {

void typeCheckFailed(const char16_t* argumentName, Token value, int expectedType, String& out) {
    // copy rather than concat, so any text already in `out` is replaced, not extended.
    out.copy(u"Type-check failed.  Argument '");
    out.concat(argumentName);
    out.concat(u"'\n(");
    out.concat(shortText(value));
    out.concat(u")\nis type '");
    out.concat(typeName(value.type()));
    out.concat(u"', should be type '");
    out.concat(typeName(expectedType));
    out.concat(u"'.");
}

void reportBuiltinFailure(Interpreter& interpreter, std::int32_t& failed, const char* namestring,
                          const String& detail) {
    // The ASCII namestring is turned into a String first, so the UTF-16 detail can be appended to
    // it.
    String message = string::fromASCII(namestring);
    message.concat(u": ");
    message.concat(detail);
    interpreter.reportError(message);
    // The flag is set after the report and is only ever set to 1, never to another nonzero code.
    failed = 1;
}

void reportBuiltinFailure(Interpreter& interpreter, std::int32_t& failed, const char* namestring,
                          const char16_t* detail) {
    reportBuiltinFailure(interpreter, failed, namestring, String(detail));
}

void reportNotImplemented(Interpreter& interpreter, std::int32_t& failed, const char* namestring) {
    reportBuiltinFailure(interpreter, failed, namestring, u"not implemented");
}

bool operandsAboveMark(const Array& operands, Symbol mark, unsigned& count) {
    const unsigned size = operands.size();
    // Scans from the top down. For example, operands a, mark, b, c (bottom to top) give depth 0
    // for c, 1 for b and 2 at the mark, so count is 2. On false, count is left as it was.
    for (unsigned depth = 0; depth < size; ++depth) {
        const Token& operand = operands.get(size - 1 - depth);
        if (operand.type() == TYPE_SYMBOL && operand.symbol() == mark) {
            count = depth;
            return true;
        }
    }
    return false;
}

bool BuiltinArguments::fail(const String& detail) {
    reportBuiltinFailure(m_interpreter, m_failed, m_namestring, detail);
    // Always false, so a handler can write `return arguments.fail(...)` inside its own bool
    // helpers.
    return false;
}

bool BuiltinArguments::fail(const char16_t* detail) { return fail(String(detail)); }

bool BuiltinArguments::failType(const char16_t* argumentName, const Token& value, TokenType type) {
    String message;
    typeCheckFailed(argumentName, value, type, message);
    return fail(message);
}

bool BuiltinArguments::popNumberChecked(const char16_t* argumentName, float& out) {
    Token token;
    if (!pop(token, argumentName, TYPE_NUM)) return false;
    out = token.number();
    return true;
}

bool BuiltinArguments::popSymbol(const char16_t* argumentName, Symbol& out) {
    Token token;
    if (!pop(token, argumentName, TYPE_SYMBOL)) return false;
    out = token.symbol();
    return true;
}

bool BuiltinArguments::popArray(const char16_t* argumentName, Array& out) {
    Token token;
    if (!pop(token, argumentName, TYPE_ARRAY)) return false;
    out = token.array();
    return true;
}

bool BuiltinArguments::popDictionary(const char16_t* argumentName, Dictionary& out) {
    Token token;
    if (!pop(token, argumentName, TYPE_DICT)) return false;
    out = token.dictionary();
    return true;
}

bool BuiltinArguments::popString(const char16_t* argumentName, String& out) {
    Token token;
    if (!pop(token, argumentName, TYPE_STRING)) return false;
    // copy replaces what `out` held before with the popped string's text.
    out.copy(token.string());
    return true;
}

}  // namespace bang
