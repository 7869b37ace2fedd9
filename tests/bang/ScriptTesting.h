#pragma once
// Small helpers for the interpreter, manager and builtin tests.

#include <cstdint>
#include <string>

#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ProcedureFrame.h"
#include "bang/Token.h"
#include "support/TestSupport.h"

namespace bang_test {

// A builtin that does nothing, for the tokens that hold one.
inline void dummyBuiltin(bang::Interpreter&, std::int32_t&) {}

// The tokens of a script text (parse messages, if any, go to standard output).
inline bang::Array code(const char16_t* text) { return bang::Parser::translate(String(text), String(u"test.!")); }

// Pushes a frame for the script text.
inline void load(bang::Interpreter& interpreter, const char16_t* text) {
    interpreter.pushProcedure(new bang::ProcedureFrame(code(text)));
}

// The operand stack, bottom first, as display text joined by blanks.
inline std::string stackText(const bang::Interpreter& interpreter) {
    std::string text;
    const bang::Array& operands = interpreter.operands();
    for (unsigned i = 0; i < operands.size(); ++i) {
        if (i) text += ' ';
        text += operands.get(i).toDisplayString().toUtf8();
    }
    return text;
}

// Turns the error output on for its lifetime and collects what is printed.
class ErrorOutput {
public:
    ErrorOutput() : m_saved(bang::Interpreter::errorOutputEnabled), m_capture(testing_support::CaptureStream::Output) {
        bang::Interpreter::errorOutputEnabled = true;
    }
    ~ErrorOutput() { bang::Interpreter::errorOutputEnabled = m_saved; }
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;

    std::string text() { return m_capture.text(); }

private:
    bool m_saved;
    testing_support::CaptureStream m_capture;
};

// The report of an interpreter named `process` in the manager `manager`.
inline std::string report(const std::string& manager, const std::string& process, const std::string& message) {
    return "\n\nScriptManager: " + manager + "\nInterpreter: " + process + "\n\n" + message + "\n";
}

}  // namespace bang_test
