// Core builtins: processes and messages.
//
// The current manager is the script manager of the calling process; a named
// manager is the one the table of the current manager's database holds under
// the name (sendRemoteMessage looks in the default database's table). A name
// that no table holds is reported in the common failure form and nothing
// happens.

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"

namespace bang {

namespace {

// The calling process's manager; reported when it has none.
ScriptManager* currentManager(BuiltinArguments& arguments) {
    // The manager comes from the calling interpreter itself; when there is none, the report is
    // made here, so callers only test the returned pointer and return.
    ScriptManager* manager = arguments.interpreter().scriptManager();
    if (!manager) arguments.fail(u"no script manager");
    return manager;
}

// A null table is treated like a table that lacks the name. Both cases give the same report, the
// text "no script manager named " plus the name, and a null result.
ScriptManager* findManager(BuiltinArguments& arguments, ScriptManagerTable* table, Symbol name) {
    ScriptManager* manager = table ? table->find(name) : nullptr;
    if (!manager) {
        String message(u"no script manager named ");
        message.concat(name.toString());
        arguments.fail(message);
    }
    return manager;
}

// The manager of that name in the table of the current manager's database.
ScriptManager* namedManager(BuiltinArguments& arguments, Symbol name) {
    ScriptManager* current = currentManager(arguments);
    // Returning before the lookup keeps a call with no current manager to one report instead of
    // two.
    if (!current) return nullptr;
    return findManager(arguments, current->table(), name);
}

// Queues the message in every live process of that name; the count.
unsigned sendTo(ScriptManager& manager, Symbol interpreterName, Symbol messageId, const Token& value) {
    unsigned count = 0;
    // For example, with three processes named `worker`, one of them halted, the message is queued
    // in two of them and 2 is returned.
    for (unsigned i = 0; i < manager.interpreterCount(); ++i) {
        Interpreter* process = manager.interpreterAt(i);
        // A process is skipped on a name mismatch or when it is halted, since a halted process can
        // still sit in the manager's list until the next update.
        if (process->name() != interpreterName || process->state() == Interpreter::STATE_HALTED) continue;
        process->postMessage(messageId, value);
        ++count;
    }
    return count;
}

}  // namespace

void builtin_spawn(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_spawn");
    Array script;
    // When the pop fails, it has already reported, and nothing is spawned.
    if (!arguments.popArray(u"script", script)) return;
    // Nothing is pushed: the new process is not handed back to the script.
    if (ScriptManager* manager = currentManager(arguments)) manager->spawnUnnamed(script);
}

void builtin_spawnToCompletion(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_spawnToCompletion");
    Array script;
    if (!arguments.popArray(u"script", script)) return;
    ScriptManager* manager = currentManager(arguments);
    if (!manager) return;
    // The halted process stays in the run list until the next update.
    manager->spawnUnnamed(script)->runToCompletion();
}

void builtin_spawnNamed(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_spawnNamed");
    Symbol name;
    Array script;
    // The name is popped first, so the script pushes the array before the name: `script name
    // spawnNamed`.
    if (!arguments.popSymbol(u"name", name) || !arguments.popArray(u"script", script)) return;
    if (ScriptManager* manager = currentManager(arguments)) manager->spawn(name, script);
}

void builtin_spawnRemote(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_spawnRemote");
    Symbol managerName;
    Array script;
    // The manager name is on top and the script array is beneath it. An unknown manager name is
    // reported by namedManager, and nothing is spawned.
    if (!arguments.popSymbol(u"managerName", managerName) || !arguments.popArray(u"script", script)) return;
    if (ScriptManager* manager = namedManager(arguments, managerName)) manager->spawnUnnamed(script);
}

void builtin_spawnRemoteNamed(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_spawnRemoteNamed");
    Symbol interpreterName;
    Symbol managerName;
    Array script;
    // Pop order is interpreterName (top), then managerName, then the script array (deepest).
    if (!arguments.popSymbol(u"interpreterName", interpreterName) ||
        !arguments.popSymbol(u"managerName", managerName) || !arguments.popArray(u"script", script))
        return;
    if (ScriptManager* manager = namedManager(arguments, managerName)) manager->spawn(interpreterName, script);
}

void builtin_wait(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_wait");
    float delay = 0.0f;
    // The delay passes to the interpreter unchecked, so zero or negative values reach
    // interpreter.wait as they are.
    if (!arguments.popNumber(u"delay", delay)) return;
    interpreter.wait(delay);
}

void builtin_select(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_select");
    float timeout = 0.0f;
    Dictionary handlers;
    // The timeout is on top and the handlers dictionary is under it.
    if (!arguments.popNumber(u"timeout", timeout) || !arguments.popDictionary(u"handlers", handlers)) return;
    interpreter.select(timeout, handlers);
}

void builtin_sendMessage(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_sendMessage");
    Token value;
    Symbol messageId;
    Symbol interpreterName;
    // The value is popped untyped, so any token can be sent. The message id lies beneath it and
    // the target name deepest.
    if (!arguments.pop(value) || !arguments.popSymbol(u"messageId", messageId) ||
        !arguments.popSymbol(u"interpreterName", interpreterName))
        return;
    ScriptManager* manager = currentManager(arguments);
    if (!manager) return;
    const unsigned count = sendTo(*manager, interpreterName, messageId, value);
    // A count of 0, when no live process has the name, is pushed like any other count rather than
    // reported.
    interpreter.push(Token(static_cast<float>(count)));
}

void builtin_sendRemoteMessage(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_sendRemoteMessage");
    Token value;
    Symbol messageId;
    Symbol interpreterName;
    Symbol managerName;
    if (!arguments.pop(value) || !arguments.popSymbol(u"messageId", messageId) ||
        !arguments.popSymbol(u"interpreterName", interpreterName) ||
        !arguments.popSymbol(u"scriptManagerName", managerName))
        return;
    // The remote manager is looked up in the default database's table, not the current manager's.
    // So this builtin works even for a process with no script manager. A missing default database
    // gives the same "no script manager named" report.
    Database* database = Database::defaultDatabase();
    ScriptManager* manager =
        findManager(arguments, database ? database->scriptManagers() : nullptr, managerName);
    if (!manager) return;
    const unsigned count = sendTo(*manager, interpreterName, messageId, value);
    interpreter.push(Token(static_cast<float>(count)));
}

// Takes no operands and cannot fail here.
void builtin_halt(Interpreter& interpreter, std::int32_t&) { interpreter.halt(); }

void builtin_haltAll(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_haltAll");
    Symbol managerName;
    if (!arguments.popSymbol(u"managerName", managerName)) return;
    // The manager is resolved like spawnRemote's. An unknown name is reported, and nothing is
    // halted.
    if (ScriptManager* manager = namedManager(arguments, managerName)) manager->haltAll();
}

// Neither atomic builtin pops an operand or reports anything itself.
void builtin_beginAtomic(Interpreter& interpreter, std::int32_t&) { interpreter.beginAtomic(); }

void builtin_endAtomic(Interpreter& interpreter, std::int32_t&) { interpreter.endAtomic(); }

void builtin_currentScriptManager(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_currentScriptManager");
    // The name is pushed as an executable symbol. Without a current manager, the report is made
    // and nothing is pushed.
    if (ScriptManager* manager = currentManager(arguments)) interpreter.push(Token(manager->name(), true));
}

}  // namespace bang
