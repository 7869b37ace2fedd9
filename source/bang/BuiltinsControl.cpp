// Core builtins: stack, control flow and definitions.
//
// Truth: a condition is false exactly when it is the symbol `false`. Running a
// procedure means pushing a frame for it: it runs from the interpreter's next
// step, above the frame of the procedure that called the builtin.

#include <unordered_set>

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/ProcedureFrame.h"

namespace bang {

namespace {

void runProcedure(Interpreter& interpreter, const Array& procedure) {
    interpreter.pushProcedure(new ProcedureFrame(procedure));
}

Symbol defaultSymbol() {
    static const Symbol symbol(u"default");
    return symbol;
}

// Substitutes the bound values for the executable names of `table` inside the
// procedure and inside every procedure it holds (including the substituted
// ones). Each array body is walked once, so a procedure that holds itself,
// directly or through the substitution, ends the walk. The procedures still to
// walk wait in a list, so that procedures nested however deeply take no stack.
void bindProcedure(const Array& procedure, const Dictionary& table) {
    // Bodies already walked; the handles in `held` keep them alive so that no
    // address is reused during the walk.
    std::unordered_set<const void*> walked;
    container::Vector<Array> held;
    container::Vector<Array> pending;
    pending.put(procedure);
    while (!pending.isEmpty()) {
        Array current = pending.pop();
        if (!walked.insert(current.identity()).second) continue;
        held.put(current);
        for (unsigned i = 0; i < current.size(); ++i) {
            const Token& element = current.get(i);
            if (element.type() == TYPE_SYMBOL && element.isExecutable()) {
                if (const Token* bound = table.lookup(element.symbol())) {
                    const Token value(*bound);
                    current.put(value, i);
                }
            }
            const Token& now = current.get(i);
            if (now.type() == TYPE_ARRAY && now.isExecutable()) pending.put(now.array());
        }
    }
}

}  // namespace

void builtin_pop(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pop");
    Token value;
    arguments.pop(value);
}

void builtin_dup(Interpreter& interpreter, std::int32_t& failed) {
    if (interpreter.stackSize() == 0) {
        BuiltinArguments(interpreter, failed, "builtin_dup").fail(u"stack underflow");
        return;
    }
    // A copy of the top goes on top (the stack may move as it grows: push
    // copies a token of its own block first).
    interpreter.push(*interpreter.operandAt(0));
}

void builtin_swap(Interpreter& interpreter, std::int32_t& failed) {
    if (interpreter.stackSize() < 2) {
        reportBuiltinFailure(interpreter, failed, "builtin_swap", u"Too few arguments.");
        return;
    }
    interpreter.operandAt(0)->swap(*interpreter.operandAt(1));
}

namespace {

// Pops n operands that are known to be there.
void dropControlOperands(Interpreter& interpreter, unsigned n) {
    Token dropped;
    for (unsigned i = 0; i < n; ++i) interpreter.pop(dropped);
}

}  // namespace

void builtin_ifelse(Interpreter& interpreter, std::int32_t& failed) {
    // Well-formed operands are read in place; anything else takes the checked
    // pops below, which report.
    if (interpreter.stackSize() >= 3) {
        const Token& falseBody = *interpreter.operandAt(0);
        const Token& trueBody = *interpreter.operandAt(1);
        if (falseBody.type() == TYPE_ARRAY && trueBody.type() == TYPE_ARRAY) {
            const bool isFalse = interpreter.operandAt(2)->isFalse();
            auto* frame = new ProcedureFrame(isFalse ? falseBody.array() : trueBody.array());
            dropControlOperands(interpreter, 3);
            interpreter.pushProcedure(frame);
            return;
        }
    }
    BuiltinArguments arguments(interpreter, failed, "builtin_ifelse");
    Token falseBody;
    Token trueBody;
    Token condition;
    if (!arguments.pop(falseBody, u"falseBody", TYPE_ARRAY) || !arguments.pop(trueBody, u"trueBody", TYPE_ARRAY) ||
        !arguments.pop(condition))
        return;
    runProcedure(interpreter, condition.isFalse() ? falseBody.array() : trueBody.array());
}

void builtin_if(Interpreter& interpreter, std::int32_t& failed) {
    if (interpreter.stackSize() >= 2) {
        const Token& trueBody = *interpreter.operandAt(0);
        if (trueBody.type() == TYPE_ARRAY) {
            ProcedureFrame* frame =
                interpreter.operandAt(1)->isFalse() ? nullptr : new ProcedureFrame(trueBody.array());
            dropControlOperands(interpreter, 2);
            if (frame) interpreter.pushProcedure(frame);
            return;
        }
    }
    BuiltinArguments arguments(interpreter, failed, "builtin_if");
    Token trueBody;
    Token condition;
    if (!arguments.pop(trueBody, u"trueBody", TYPE_ARRAY) || !arguments.pop(condition)) return;
    if (!condition.isFalse()) runProcedure(interpreter, trueBody.array());
}

void builtin_switch(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_switch");
    Token held;
    Symbol value;
    if (!arguments.pop(held, u"cases", TYPE_DICT) || !arguments.popSymbol(u"value", value)) return;
    const Dictionary& cases = held.dictionary();
    Symbol key = value;
    const Token* chosen = cases.lookup(key);
    if (!chosen) {
        key = defaultSymbol();
        chosen = cases.lookup(key);
    }
    if (!chosen) return;
    if (chosen->type() != TYPE_ARRAY) {
        // A case must be a procedure; the case's name stands as the argument.
        String message;
        typeCheckFailed(key.text(), *chosen, TYPE_ARRAY, message);
        arguments.fail(message);
        return;
    }
    runProcedure(interpreter, chosen->array());
}

void builtin_def(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_def");
    Token value;
    Symbol name;
    if (!arguments.pop(value) || !arguments.popSymbol(u"name", name)) return;
    // The nearest dictionary that takes the binding: one that holds the name,
    // or one that is not protected.
    for (unsigned n = 0; n < interpreter.dictionaryDepth(); ++n)
        if (interpreter.dictionaryAt(n)->insert(name, value)) return;
}

void builtin_begin(Interpreter& interpreter, std::int32_t&) { interpreter.pushDictionary(new Dictionary()); }

void builtin_end(Interpreter& interpreter, std::int32_t& failed) {
    if (interpreter.dictionaryDepth() == 0) {
        reportBuiltinFailure(interpreter, failed, "builtin_end", u"dictionary stack underflow");
        return;
    }
    // The interpreter itself refuses to expose the protected pair.
    delete interpreter.popDictionary();
}

void builtin_load(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_load");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    const Token* bound = interpreter.lookup(name);
    if (!bound) {
        arguments.fail(u"LOAD FAILED");
        return;
    }
    interpreter.push(*bound);
}

void builtin_bind(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_bind");
    Array vars;
    Token function;
    if (!arguments.popArray(u"vars", vars) || !arguments.pop(function, u"function", TYPE_ARRAY)) return;
    if (!function.isExecutable()) {
        arguments.fail(u"cannot bind a non-executable array");
        return;
    }
    Dictionary table;
    for (unsigned i = 0; i < vars.size(); ++i) {
        const Token& name = vars.get(i);
        if (name.type() != TYPE_SYMBOL) {
            String message(u"non-symbol found in binding set: ");
            message.concat(name.toString());
            arguments.fail(message);
            return;
        }
        const Token* bound = interpreter.lookup(name.symbol());
        if (!bound) {
            String message(u"undefined variable to bind: ");
            message.concat(name.toString());
            arguments.fail(message);
            return;
        }
        table.insert(name.symbol(), *bound);
    }
    bindProcedure(function.array(), table);
    interpreter.push(function);
}

void builtin_type(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_type");
    Token value;
    if (!arguments.pop(value)) return;
    const String name = typeName(value.type());
    interpreter.push(Token(Symbol(name.text()), true));
}

void builtin_eval(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_eval");
    Token value;
    if (!arguments.pop(value)) return;
    switch (value.type()) {
    case TYPE_ARRAY: runProcedure(interpreter, value.array()); break;
    case TYPE_SYMBOL: interpreter.execName(value.symbol()); break;
    default: interpreter.push(value); break;
    }
}

void builtin_return(Interpreter& interpreter, std::int32_t& failed) {
    if (interpreter.procedureDepth() == 0) {
        reportBuiltinFailure(interpreter, failed, "builtin_return", u"procedure stack underflow");
        return;
    }
    delete interpreter.popProcedure();
}

}  // namespace bang
