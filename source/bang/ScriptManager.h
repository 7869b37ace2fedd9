#pragma once
// bang::ScriptManager: a named set of scripts with its own processes.
//
// It owns a global dictionary (the definitions its script libraries provide), a
// system dictionary (the core builtins, registered by the constructor, and
// whatever builtins other parts add) and a run list of interpreters in order of
// creation. It registers itself in its database's table of script managers, by
// which processes find a manager by name.
//
// A process started here has the dictionary stack, bottom to top: the system
// dictionary, the global dictionary (the protected pair) and a new dictionary of
// its own, where its definitions go.
//
// Owners give the manager one slice per frame with update: every process runs
// up to the budget of counted steps, in order of creation; processes started
// during the pass run in the same pass; halted processes are deleted at their
// turn.

#include "bang/Interpreter.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

class ScriptManagerTable;

namespace bang {

class ScriptManager {
public:
    // Registers itself in the table (when there is one) and the core builtins
    // in its system dictionary.
    ScriptManager(ScriptManagerTable* table, Symbol name);
    // Unregisters its name and deletes every process, whatever its state.
    ~ScriptManager();
    ScriptManager(const ScriptManager&) = delete;
    ScriptManager& operator=(const ScriptManager&) = delete;

    Symbol name() const { return m_name; }
    ScriptManagerTable* table() const { return m_table; }
    Dictionary& globals() { return m_globals; }
    Dictionary& system() { return m_system; }

    // Copy every pair into the globals / the system dictionary.
    void mergeGlobals(const Dictionary& dictionary) { m_globals.merge(dictionary); }
    void mergeSystem(const Dictionary& dictionary) { m_system.merge(dictionary); }

    // Runs the script file as a library: its top level runs for at most 1000
    // counted steps with only the builtins and its own definitions in sight;
    // when it then leaves exactly one value, a dictionary, that is merged into
    // the globals and the result is true. Otherwise false, globals unchanged.
    bool loadScriptLibrary(const String& path);
    // Binds the name in the globals to the parsed text as a procedure. False
    // when the text gives no code.
    bool defineProcedureFromText(const String& text, Symbol name);

    // ---- starting processes -----------------------------------------------------
    Interpreter* spawn(Symbol name, const Array& procedure);
    // On the global procedure of that name; null (reported in the log) when the
    // globals bind no procedure to it.
    Interpreter* spawnByName(Symbol name);
    Interpreter* spawnUnnamed(const Array& procedure);
    // On the script file (bang::load), named by the path.
    Interpreter* spawnFile(const String& path);

    // ---- the run list -------------------------------------------------------------
    unsigned interpreterCount() const { return m_interpreters.size(); }
    Interpreter* interpreterAt(unsigned index);
    const Interpreter* interpreterAt(unsigned index) const;
    bool hasInterpreter(const Interpreter* interpreter) const;
    unsigned liveInterpreterCount() const;
    // The first process of that name that is not halted, or null.
    Interpreter* findInterpreter(Symbol name);

    // One time slice for every process.
    void update(unsigned budget, float seconds);
    void haltAll();
    // True when a process of that name was found.
    bool haltNamed(Symbol name);
    // Deletes the halted processes that are not atomic, keeping the others' order.
    void removeHalted();

    // ---- running to completion --------------------------------------------------
    // Each starts a process, runs it to completion, deletes it and returns the
    // value on top of its operand stack. An error token when nothing was
    // started or the process left an empty stack.
    Token runProcedure(Symbol name);
    // A data file's run is held to the memory bound (Interpreter::MemoryBound).
    Token runFile(const String& path);
    Token runToCompletion(Interpreter* interpreter);
    // runToCompletion of a process on a file's code, held to the memory bound
    // as runFile's is.
    Token runLoadedFile(Interpreter* interpreter);

    // Runs the global procedure `name` of `manager` in a new process to
    // completion and makes `dictionary` share the dictionary left on top of
    // its operand stack; `dictionary` is cleared first. False, with one log
    // line, when there is no such procedure or it leaves no dictionary on top
    // (`dictionary` then stays empty). The halted process stays in the run
    // list until the manager removes halted processes.
    static bool dictionaryVariable(Dictionary& dictionary, ScriptManager& manager, Symbol name);

private:
    void deleteAt(unsigned index);

    Symbol m_name;
    ScriptManagerTable* m_table;
    container::Vector<Interpreter*> m_interpreters;
    Dictionary m_globals;
    Dictionary m_system;
};

}  // namespace bang
