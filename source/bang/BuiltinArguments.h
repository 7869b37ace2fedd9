#pragma once
// The conventions every core builtin follows, and the helpers that keep them.
//
// - Operands are popped from the top of the operand stack; the last operand of
//   a builtin's list (bottom to top) is popped and tested first.
// - Before each pop the stack is tested: an empty one is reported as
//   "<namestring>: stack underflow".
// - A typed operand is tested right after its own pop, before the next pop:
//   its type code must equal the expected one exactly (the executable flag is
//   not looked at). A mismatch is reported as "<namestring>: " and the
//   argument-check message of typeCheckFailed.
// - Reporting (the common failure form) means: the message "<namestring>: " +
//   detail goes to the interpreter's reportError, the failure flag becomes 1 and
//   the handler returns at once. The operands popped so far are gone, nothing is
//   pushed, the rest of the stack is as it was, and the process goes on with its
//   next token.
//
// A handler written with BuiltinArguments:
//
//     void builtin_if(Interpreter& interpreter, std::int32_t& failed) {
//         BuiltinArguments arguments(interpreter, failed, "builtin_if");
//         Token body, condition;
//         if (!arguments.pop(body, u"trueBody", TYPE_ARRAY) || !arguments.pop(condition)) return;
//         ...
//     }

#include <cstdint>

#include "bang/Interpreter.h"
#include "bang/Token.h"

namespace bang {

// The argument-check message, into `out` (cleared first):
//   Type-check failed.  Argument '<name>'
//   (<value as source text>)
//   is type '<type>', should be type '<expected type>'.
void typeCheckFailed(const char16_t* argumentName, Token value, int expectedType, String& out);

// The common failure form: "<namestring>: <detail>" through the interpreter's
// error report, and the flag set to 1.
void reportBuiltinFailure(Interpreter& interpreter, std::int32_t& failed, const char* namestring,
                          const String& detail);
void reportBuiltinFailure(Interpreter& interpreter, std::int32_t& failed, const char* namestring,
                          const char16_t* detail);

// What a core builtin still without its handler does: "<namestring>: not implemented".
void reportNotImplemented(Interpreter& interpreter, std::int32_t& failed, const char* namestring);

// How many operands lie above the nearest one (from the top) that is the symbol
// `mark`, whatever its flag: what "]" and ")" collect. False when no operand is
// the mark.
bool operandsAboveMark(const Array& operands, Symbol mark, unsigned& count);

class BuiltinArguments {
public:
    // `namestring`: ASCII, "builtin_" and a word; it must outlive the object.
    BuiltinArguments(Interpreter& interpreter, std::int32_t& failed, const char* namestring)
        : m_interpreter(interpreter), m_failed(failed), m_namestring(namestring) {}

    Interpreter& interpreter() { return m_interpreter; }
    const char* namestring() const { return m_namestring; }

    // Pops the top operand into `out`; false after reporting "stack underflow".
    bool pop(Token& out) {
        if (m_interpreter.stackSize() == 0) return fail(u"stack underflow");
        m_interpreter.pop(out);
        return true;
    }
    // Pops and tests the type code; false after reporting the underflow or the
    // argument-check message naming `argumentName`.
    bool pop(Token& out, const char16_t* argumentName, TokenType type) {
        if (!pop(out)) return false;
        return out.type() == type || failType(argumentName, out, type);
    }
    bool popNumber(const char16_t* argumentName, float& out) {
        return m_interpreter.popNumberIfNumber(out) || popNumberChecked(argumentName, out);
    }
    bool popSymbol(const char16_t* argumentName, Symbol& out);
    bool popArray(const char16_t* argumentName, Array& out);
    bool popDictionary(const char16_t* argumentName, Dictionary& out);
    bool popString(const char16_t* argumentName, String& out);

    // Reports "<namestring>: <detail>" and sets the flag; the handler then
    // returns. Always false, like the pops that fail.
    bool fail(const String& detail);
    bool fail(const char16_t* detail);

private:
    // Reports the argument-check message for a popped operand; false.
    bool failType(const char16_t* argumentName, const Token& value, TokenType type);
    // popNumber when the top operand is no number (or there is none).
    bool popNumberChecked(const char16_t* argumentName, float& out);

    Interpreter& m_interpreter;
    std::int32_t& m_failed;
    const char* m_namestring;
};

}  // namespace bang
