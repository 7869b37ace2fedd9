// Core builtins: reading, parsing, printing and conversion.
//
// File names are used as given (a relative name is taken from the current
// folder). Printing goes to standard output, unflushed, as each value's
// source-like text (Token::toString): a string prints between double quotes.
// Truth values: fileExists and bangFileExists push literal `true`/`false`;
// parse pushes them executable.

#include <cstdio>

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ProcedureFrame.h"
#include "bang/Serializer.h"
#include "file/XFile.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace bang {

namespace {

void writeToStdout(const String& text) { std::fputs(platform::toUtf8(text.text()).c_str(), stdout); }

}  // namespace

void builtin_fileExists(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_fileExists");
    String name;
    if (!arguments.popString(u"file", name)) return;
    interpreter.push(Token::fromBool(file::exists(name)));
}

// A script exists when its source or its token file does.
void builtin_bangFileExists(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_bangFileExists");
    String name;
    if (!arguments.popString(u"file", name)) return;
    bool exists = file::exists(name);
    if (!exists) {
        String binaryName(name);
        binaryName.concat(u".bin");
        exists = file::exists(binaryName);
    }
    interpreter.push(Token::fromBool(exists));
}

// The script's code runs next, in this process and with its dictionaries,
// before the token that follows `read`.
void builtin_read(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_read");
    String name;
    if (!arguments.popString(u"scriptFile", name)) return;
    const Array code = load(name);
    if (code.size() == 0) {
        String message(u"Unable to parse script: ");
        message.concat(name);
        arguments.fail(message);
        return;
    }
    interpreter.pushProcedure(new ProcedureFrame(code));
}

// Never reports: an empty result leaves a message string and executable `false`.
void builtin_parse(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_parse");
    String source;
    if (!arguments.popString(u"source", source)) return;
    const Array code = Parser::translate(source, String(u"<<data>>"));
    if (code.size() == 0) {
        interpreter.push(Token(u"Parse Failed: No code generated"));
        interpreter.push(Token(falseSymbol(), true));
        return;
    }
    interpreter.push(Token(code, true));
    interpreter.push(Token(trueSymbol(), true));
}

// A missing or bad file gives an error token; no report.
void builtin_deserialize(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_deserialize");
    String source;
    if (!arguments.popString(u"source", source)) return;
    interpreter.push(deserializeFile(source));
}

void builtin_print(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_print");
    Token value;
    if (!arguments.pop(value)) return;
    writeToStdout(value.toString());
}

void builtin_println(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_println");
    Token value;
    if (!arguments.pop(value)) return;
    writeToStdout(value.toString());
    std::fputc('\n', stdout);
}

// Every operand, top first, one a line; the stack is left as it is.
void builtin_dump(Interpreter& interpreter, std::int32_t&) {
    const Array& operands = interpreter.operands();
    for (unsigned i = operands.size(); i > 0; --i) {
        writeToStdout(operands.get(i - 1).toString());
        std::fputc('\n', stdout);
    }
}

// A place for a debugger's breakpoint.
void builtin_break(Interpreter&, std::int32_t&) {}

// A string keeps its text (no quotes); anything else becomes its source-like text.
void builtin_toString(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_toString");
    Token value;
    if (!arguments.pop(value)) return;
    if (value.type() == TYPE_STRING) {
        interpreter.push(Token(value.string()));
        return;
    }
    interpreter.push(Token(value.toString()));
}

void builtin_symbolToString(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_symbolToString");
    Symbol symbol;
    if (!arguments.popSymbol(u"token", symbol)) return;
    interpreter.push(Token(symbol.toString()));
}

void builtin_stringToSymbol(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_stringToSymbol");
    String text;
    if (!arguments.popString(u"token", text)) return;
    interpreter.push(Token(Symbol(text.text())));
}

// The longest number at the front of the text (after white space), in plain
// decimal form only; 0 when the text starts with none.
void builtin_toNumber(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_toNumber");
    String text;
    if (!arguments.popString(u"str", text)) return;
    float value = 0.0f;
    platform::scan(text.text(), u"%f", &value);
    interpreter.push(Token(value));
}

void builtin_literalMode(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_literalMode");
    Token value;
    if (!arguments.pop(value)) return;
    value.setExecutable(false);
    interpreter.push(value);
}

void builtin_executableMode(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_executableMode");
    Token value;
    if (!arguments.pop(value)) return;
    value.setExecutable(true);
    interpreter.push(value);
}

}  // namespace bang
