/*
 * Manages the processes of one script manager: it loads libraries and text definitions into the
 * globals, starts processes on the three-dictionary stack, gives them time slices, halts and
 * removes them, and runs single processes to completion. The run list owns every interpreter in
 * it, which is deleted by removeDone, deleteAt or the destructor. update gathers the processes
 * that finish during a pass and removes them together at its end. runToCompletion deletes a
 * process only when it is still in this run list, whoever started it.
 */
#include "bang/ScriptManager.h"

#include "bang/BuiltinRegistration.h"
#include "bang/Parser.h"
#include "bang/ProcedureFrame.h"
#include "bang/ScriptManagerTable.h"
#include "bang/Serializer.h"
#include "misc/Log.h"

#include <algorithm>
#include <vector>

namespace bang {

namespace {

// The stack check after the run reads whatever the library left when this budget ran out, finished
// or not.
constexpr unsigned LIBRARY_STEP_BUDGET = 1000;

// Both shapes count as no code, so the callers return false without running or binding anything.
bool isEmptyCode(const Array& code) {
    return code.size() == 0 || (code.size() == 1 && code.get(0).type() == TYPE_ERROR);
}

// A halted process whose atomic count is still above 0 is not done and stays in the run list.
bool isDone(const Interpreter* interpreter) {
    return interpreter->state() == Interpreter::STATE_HALTED && interpreter->atomicCount() <= 0;
}

// Takes the processes that are done out of the list in one pass, keeping the
// others' order, then deletes them; with `only`, just the ones it holds (in
// pointer order). Taken out one by one from the front of the list, thousands
// of processes run to their end in one slice cost time by the square of
// their number.
void removeDone(container::Vector<Interpreter*>& list, const std::vector<Interpreter*>* only) {
    // One pass: each kept process moves down to slot `kept`, then the count is cut. binary_search
    // needs `only` sorted; update sorts it before the call.
    std::vector<Interpreter*> done;
    unsigned kept = 0;
    for (unsigned i = 0; i < list.size(); ++i) {
        Interpreter* interpreter = list.get(i);
        if (isDone(interpreter) && (!only || std::binary_search(only->begin(), only->end(), interpreter)))
            done.push_back(interpreter);
        else
            list.setAt(kept++, interpreter);
    }
    list.setCount(kept);
    // Deletion happens only after setCount, once the list holds just the kept processes.
    for (Interpreter* interpreter : done) delete interpreter;
}

}  // namespace

ScriptManager::ScriptManager(ScriptManagerTable* table, Symbol name) : m_name(name), m_table(table) {
    if (m_table) m_table->add(this);
    registerBuiltins(m_system, false);
}

ScriptManager::~ScriptManager() {
    if (m_table) m_table->remove(this);
    while (!m_interpreters.isEmpty()) delete m_interpreters.pop();
}

bool ScriptManager::loadScriptLibrary(const String& path) {
    const Array code = load(path);
    if (isEmptyCode(code)) return false;

    // A stack-local process outside the run list. It sees the system dictionary and a fresh one
    // but not the globals, and it ends when this function returns.
    Interpreter library(Symbol::empty(), this);
    library.pushDictionary(new Dictionary(m_system));
    library.pushDictionary(new Dictionary());
    library.pushProcedure(new ProcedureFrame(code));
    library.run(LIBRARY_STEP_BUDGET, 0.0f);

    // Exactly one value must be left. For example, a library leaving a dictionary and a number is
    // rejected and the globals stay as they were.
    if (library.stackSize() != 1) return false;
    const Token* result = library.top();
    if (!result || result->type() != TYPE_DICT) return false;
    mergeGlobals(result->dictionary());
    return true;
}

bool ScriptManager::defineProcedureFromText(const String& text, Symbol name) {
    // A name such as intro gives the source name "<intro>" for parse messages.
    String sourceName(u"<");
    sourceName.concat(name.toString());
    sourceName.concat(u">");
    const Array code = Parser::translate(text, sourceName);
    if (isEmptyCode(code)) return false;
    m_globals.insert(name, Token(code, true));
    return true;
}

// ---- starting processes -----------------------------------------------------------

Interpreter* ScriptManager::spawn(Symbol name, const Array& procedure) {
    auto* interpreter = new Interpreter(name, this);
    interpreter->pushDictionary(new Dictionary(m_system));
    interpreter->pushDictionary(new Dictionary(m_globals));
    interpreter->pushDictionary(new Dictionary());
    interpreter->pushProcedure(new ProcedureFrame(procedure));
    // The process goes to the end of the run list. update re-reads the size on each step, so a
    // pass in progress reaches it in the same pass.
    m_interpreters.put(interpreter);
    return interpreter;
}

Interpreter* ScriptManager::spawnByName(Symbol name) {
    const Token* procedure = m_globals.lookup(name);
    if (!procedure || procedure->type() != TYPE_ARRAY) {
        String message(u"ScriptManager ");
        message.concat(m_name.toString());
        message.concat(u": no procedure to start named ");
        message.concat(name.toString());
        logReport(message);
        return nullptr;
    }
    return spawn(name, procedure->array());
}

Interpreter* ScriptManager::spawnUnnamed(const Array& procedure) { return spawn(Symbol::empty(), procedure); }

// The process is named by the path's text, so findInterpreter and haltNamed find it by path.
// Unlike loadScriptLibrary, the loaded code is not checked for emptiness.
Interpreter* ScriptManager::spawnFile(const String& path) { return spawn(Symbol(path.text()), load(path)); }

// ---- the run list ---------------------------------------------------------------------

Interpreter* ScriptManager::interpreterAt(unsigned index) {
    // An index out of range gives null rather than failing.
    return index < m_interpreters.size() ? m_interpreters.get(index) : nullptr;
}

const Interpreter* ScriptManager::interpreterAt(unsigned index) const {
    return index < m_interpreters.size() ? m_interpreters.get(index) : nullptr;
}

bool ScriptManager::hasInterpreter(const Interpreter* interpreter) const {
    for (const Interpreter* candidate : m_interpreters)
        if (candidate == interpreter) return true;
    return false;
}

unsigned ScriptManager::liveInterpreterCount() const {
    unsigned count = 0;
    for (const Interpreter* interpreter : m_interpreters)
        if (interpreter->state() != Interpreter::STATE_HALTED) ++count;
    return count;
}

// Halted processes of the same name are skipped, so one waiting for removal does not hide a later
// live one.
Interpreter* ScriptManager::findInterpreter(Symbol name) {
    for (Interpreter* interpreter : m_interpreters)
        if (interpreter->name() == name && interpreter->state() != Interpreter::STATE_HALTED) return interpreter;
    return nullptr;
}

void ScriptManager::deleteAt(unsigned index) {
    Interpreter* interpreter = m_interpreters.removeAt(index);
    delete interpreter;
}

void ScriptManager::update(unsigned budget, float seconds) {
    // The processes done at their own turn go once every process has had it.
    std::vector<Interpreter*> done;
    // i advances by hand, so processes spawned during the pass also run in it.
    for (unsigned i = 0; i < m_interpreters.size();) {
        Interpreter* interpreter = m_interpreters.get(i);
        interpreter->run(budget, seconds);
        // The run list may have changed under the process (a builtin that ran
        // something to completion): find it again.
        if (i >= m_interpreters.size() || m_interpreters.get(i) != interpreter) {
            // When the process is no longer in the list, i stays as it is and the loop runs
            // whatever now sits in slot i.
            const int at = m_interpreters.indexOf(interpreter);
            if (at < 0) continue;
            i = static_cast<unsigned>(at);
        }
        if (isDone(interpreter)) done.push_back(interpreter);
        ++i;
    }
    if (done.empty()) return;
    // Sorted by pointer for removeDone's binary_search.
    std::sort(done.begin(), done.end());
    removeDone(m_interpreters, &done);
}

// Only the state changes; the processes stay in the list until update or removeHalted deletes
// them.
void ScriptManager::haltAll() {
    for (Interpreter* interpreter : m_interpreters) interpreter->halt();
}

// Every process of that name is halted, not only the first.
bool ScriptManager::haltNamed(Symbol name) {
    bool found = false;
    for (Interpreter* interpreter : m_interpreters) {
        if (interpreter->name() != name) continue;
        interpreter->halt();
        found = true;
    }
    return found;
}

void ScriptManager::removeHalted() { removeDone(m_interpreters, nullptr); }

// ---- running to completion --------------------------------------------------------

Token ScriptManager::runProcedure(Symbol name) {
    Interpreter* interpreter = spawnByName(name);
    // With no such procedure, the default Token is returned and nothing is run or deleted.
    if (!interpreter) return Token();
    return runToCompletion(interpreter);
}

Token ScriptManager::runFile(const String& path) { return runLoadedFile(spawnFile(path)); }

Token ScriptManager::runLoadedFile(Interpreter* interpreter) {
    // The bound lives to the end of this scope, so it holds for the whole run.
    const Interpreter::MemoryBound bound;
    return runToCompletion(interpreter);
}

Token ScriptManager::runToCompletion(Interpreter* interpreter) {
    if (!interpreter) return Token();
    // Runs outside update's pass, so the process gets as many steps as it needs right here.
    interpreter->runToCompletion();
    Token result;
    // A process that leaves nothing gives the error token; its stack did not
    // run short.
    if (interpreter->stackSize() > 0) result = *interpreter->top();
    // Only a process of this run list is ours to delete.
    const int at = m_interpreters.indexOf(interpreter);
    // The index is looked up after the run because the run list may have changed during it. A
    // process that is not in the list is left to whoever owns it.
    if (at >= 0) deleteAt(static_cast<unsigned>(at));
    return result;
}

}  // namespace bang
