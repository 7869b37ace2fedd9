/*
 * Implements the stack machine. Each step takes the next token from the top procedure frame and
 * acts on its type: executable names are resolved through a small name cache, then the dictionary
 * stack; builtins are called; any other token is pushed. A frame leaves the stack as soon as its
 * last token is fetched, so a procedure whose last token calls another does not deepen the stack.
 * Thread-local counters, shared by every interpreter on the thread, bound nested runs to the end.
 * RunToEnd tracks nesting, countStepToEnd charges each step against the step and memory limits,
 * and MemoryBound sets the memory baseline.
 */
#include "bang/Interpreter.h"

#include <cstdio>
#include <utility>

#include "bang/Parser.h"
#include "bang/ProcedureFrame.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "error/MemoryCount.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace bang {

bool Interpreter::errorOutputEnabled = false;
std::uint64_t Interpreter::stepLimit = 100000000;
// 64u << 20 is 64 × 1,048,576 = 67,108,864 bytes.
std::uint64_t Interpreter::memoryLimit = 64u << 20;
unsigned Interpreter::runNestingLimit = 64;
unsigned Interpreter::procedureDepthLimit = 100000;

namespace {

// The run to the end under way on this thread: how many runs to the end are
// inside one another, the steps they have taken together, and whether the
// lines about their nesting and their steps were written.
thread_local unsigned t_runsToEnd = 0;
thread_local std::uint64_t t_stepsToEnd = 0;
thread_local bool t_nestingLogged = false;
thread_local bool t_stepsLogged = false;

// The memory bound of this thread: whether one holds, the memory count when
// it began, whether the runs have gone past it, and whether that was written.
thread_local bool t_memoryBounded = false;
thread_local std::int64_t t_bytesAtStart = 0;
thread_local bool t_overMemory = false;
thread_local bool t_overMemoryLogged = false;

// Marks one run to the end for its scope, so every return path of run and runToCompletion restores
// the nesting count.
class RunToEnd {
public:
    RunToEnd() {
        // Only the outermost run (count going from 0 to 1) resets the shared step count and log
        // flags; inner runs add to the outer total.
        if (t_runsToEnd++ > 0) return;
        t_stepsToEnd = 0;
        t_nestingLogged = false;
        t_stepsLogged = false;
    }
    ~RunToEnd() { --t_runsToEnd; }
    RunToEnd(const RunToEnd&) = delete;
    RunToEnd& operator=(const RunToEnd&) = delete;
};

constexpr unsigned OPERAND_ROOM = 128;
constexpr unsigned DICTIONARY_ROOM = 8;
constexpr unsigned PROCEDURE_ROOM = 32;

void printLine(const String& text) { std::printf("%s\n", platform::toUtf8(text.text()).c_str()); }

// The bytes of values built since the memory bound began.
std::uint64_t builtToEnd() {
    // The count can fall below its start when values made before the bound are freed; clamping to
    // 0 keeps a negative difference from wrapping to a huge unsigned value (start 1000, now 900:
    // 0).
    const std::int64_t built = error::countedBytes() - t_bytesAtStart;
    return built > 0 ? static_cast<std::uint64_t>(built) : 0;
}

}  // namespace

Interpreter::Interpreter(Symbol name, ScriptManager* scriptManager)
    : m_name(name),
      m_scriptManager(scriptManager),
      m_dictionaries(DICTIONARY_ROOM),
      m_procedures(PROCEDURE_ROOM) {
    m_operands.reserve(OPERAND_ROOM);
    m_messages.setOwner(this);
}

// Going through halt deletes the heap dictionaries and frames the stacks own.
Interpreter::~Interpreter() { halt(); }

Database* Interpreter::database() const {
    if (!m_scriptManager || !m_scriptManager->table()) return nullptr;
    return m_scriptManager->table()->owner();
}

bool Interpreter::loadText(const String& text, const String& sourceName) {
    const Array code = Parser::translate(text, sourceName);
    // The parser signals failure either by returning no code or by returning one error token; both
    // leave the procedure stack untouched.
    if (code.size() == 0) return false;
    if (code.size() == 1 && code.get(0).type() == TYPE_ERROR) return false;
    pushProcedure(new ProcedureFrame(code));
    return true;
}

// ---- operand stack ------------------------------------------------------------

// ---- dictionary stack -------------------------------------------------------

void Interpreter::pushDictionary(Dictionary* dictionary) {
    if (!dictionary) return;
    m_dictionaries.put(dictionary);
    // A new top dictionary can shadow names, so every remembered binding is invalidated.
    noteDictionaryKeyChange();
}

Dictionary* Interpreter::popDictionary() {
    const unsigned depth = m_dictionaries.size();
    // The test is for exactly two: at depth 1 the last handle can still be popped, and at depth 3
    // a pop leaves two.
    if (depth == 2) {
        reportError(u"attempt to expose protected dictionary");
        return nullptr;
    }
    if (depth == 0) {
        reportError(u"dictionary stack underflow");
        return nullptr;
    }
    // This is noted before the pop so that names bound in the leaving dictionary are no longer
    // served from the cache.
    noteDictionaryKeyChange();
    return m_dictionaries.pop();
}

Dictionary* Interpreter::currentDictionary() {
    if (m_dictionaries.isEmpty()) {
        reportError(u"dictionary stack underflow");
        return nullptr;
    }
    return m_dictionaries.back();
}

Dictionary* Interpreter::dictionaryAt(unsigned n) {
    const unsigned depth = m_dictionaries.size();
    if (n >= depth) {
        reportError(u"dictionary stack index out of bounds");
        return nullptr;
    }
    // n counts from the top and storage from the bottom: with depth 5, n = 0 is index 4 and n = 4
    // is index 0.
    return m_dictionaries.get(depth - 1 - n);
}

// ---- procedure stack ---------------------------------------------------------

void Interpreter::pushProcedureChecked(ProcedureFrame* frame) {
    if (!frame) return;
    // An empty procedure would only be dropped on its first step, so deleting it here keeps it out
    // of the depth count.
    if (frame->m_procedure.size() == 0) {
        delete frame;
        return;
    }
    // The frame is freed before halting because halt frees only frames that are on the stack.
    if (m_procedures.size() >= procedureDepthLimit) {
        delete frame;
        reportError(u"procedure stack overflow");
        logAboutProcess(u"procedure stack overflow; halted");
        halt();
        return;
    }
    m_procedures.put(frame);
}

ProcedureFrame* Interpreter::popProcedure() {
    if (m_procedures.isEmpty()) {
        reportError(u"procedure stack underflow");
        return nullptr;
    }
    return m_procedures.pop();
}

ProcedureFrame* Interpreter::currentProcedure() {
    if (m_procedures.isEmpty()) {
        reportError(u"procedure stack underflow");
        return nullptr;
    }
    return m_procedures.back();
}

ProcedureFrame* Interpreter::procedureAt(unsigned n) {
    const unsigned depth = m_procedures.size();
    if (n >= depth) {
        reportError(u"procedure stack index out of bounds");
        return nullptr;
    }
    return m_procedures.get(depth - 1 - n);
}

void Interpreter::dropFrame(ProcedureFrame* frame) {
    // This pops the top and deletes the pointer passed, so callers must pass the top frame.
    m_procedures.pop();
    delete frame;
}

bool Interpreter::fetchNextToken(Token& out) {
    // Precondition: the procedure stack is not empty; nextProcedureToken checks this before each
    // call.
    ProcedureFrame* frame = m_procedures.back();
    const std::uint32_t index = frame->m_index;
    const unsigned size = frame->m_procedure.size();
    if (index >= size) {
        // The procedure was shortened while it ran: it has ended.
        dropFrame(frame);
        return false;
    }
    frame->m_index = index + 1;
    // out is a copy, so it stays valid after dropFrame deletes the procedure it came from.
    out = frame->m_procedure.get(index);
    // With three tokens, fetching index 2 copies the token and drops the frame, so the caller runs
    // it one frame shallower.
    if (index + 1 >= size) {
        // The last token runs with its frame already gone (tail calls).
        dropFrame(frame);
    }
    return true;
}

Token Interpreter::nextProcedureToken() {
    Token token;
    // Frames that have run past a shortened procedure are dropped and the next frame is tried; if
    // all of them go, the default token is returned.
    while (!m_procedures.isEmpty())
        if (fetchNextToken(token)) break;
    return token;
}

// ---- execution -----------------------------------------------------------------

Interpreter::State Interpreter::state() const {
    // Halted is tested first, so a halted process with messages still pending reports halted.
    if (m_halted) return STATE_HALTED;
    if (m_messages.isWaiting()) return STATE_WAITING;
    if (m_atomicCount > 0) return STATE_ATOMIC;
    return STATE_RUNNABLE;
}

// This is the out-of-line entry for other callers; stepRunnable uses execNameInline directly.
void Interpreter::execName(Symbol name) { execNameInline(name); }

[[gnu::always_inline]] inline void Interpreter::execNameInline(Symbol name) {
    // On a cache miss, lookupInDictionaries searches and refills the cache; an undefined name
    // returns with nothing executed.
    const Token* bound = cachedBinding(name);
    if (!bound) bound = lookupInDictionaries(name);
    if (!bound) return;
    switch (bound->type()) {
    case TYPE_ARRAY:
        // Only executable arrays become frames; a literal array falls through and is pushed as a
        // value.
        if (bound->isExecutable()) {
            const Array& procedure = bound->array();
            pushProcedure(new ProcedureFrame(procedure));
            return;
        }
        break;
    case TYPE_BUILTIN: callBuiltin(bound->builtin()); return;
    default: break;
    }
    push(*bound);
}

[[gnu::always_inline]] inline void Interpreter::stepRunnable() {
    // With no frame left, the process has reached the end of its code, which halts it.
    if (m_procedures.isEmpty()) {
        halt();
        return;
    }
    // The token is read in place. What it holds is taken out (the name, the
    // function) before the frame may go, and a literal is copied onto the
    // stack while the frame still holds its procedure.
    ProcedureFrame* frame = m_procedures.back();
    const std::uint32_t index = frame->m_index;
    const unsigned size = frame->m_procedure.size();
    if (index >= size) {
        // The procedure was shortened while it ran: it has ended.
        dropFrame(frame);
        return;
    }
    frame->m_index = index + 1;
    // The last token runs with its frame already gone (tail calls).
    const bool last = index + 1 >= size;
    const Token& token = frame->m_procedure.get(index);
    switch (token.type()) {
    case TYPE_ERROR:
        if (last) dropFrame(frame);
        reportError(u"error token encountered in source stream");
        return;
    case TYPE_SYMBOL:
        if (token.isExecutable()) {
            const Symbol name = token.symbol();
            if (last) dropFrame(frame);
            execNameInline(name);
            return;
        }
        break;
    case TYPE_BUILTIN: {
        const BuiltinFunction function = token.builtin();
        if (last) dropFrame(frame);
        callBuiltin(function);
        return;
    }
    default: break;
    }
    m_operands.append(token);
    if (last) dropFrame(frame);
}

void Interpreter::step() {
    // A waiting process takes no step until run lets its wait advance.
    if (m_halted || m_messages.isWaiting()) return;
    stepRunnable();
}

unsigned Interpreter::run(unsigned budget, float seconds) {
    // The pending wait gets the elapsed seconds first; if it is still pending, the slice ends with
    // 0 steps counted.
    if (state() == STATE_WAITING) {
        m_messages.update(seconds);
        if (state() == STATE_WAITING) return 0;
    }
    if (budget == 0) {
        const RunToEnd run;
        if (!mayRunToEnd()) return 0;
        // The loop ends on a halt or a wait, or when countStepToEnd refuses, which has already
        // halted the process.
        for (State s = state(); (s == STATE_RUNNABLE || s == STATE_ATOMIC) && countStepToEnd(); s = state()) step();
        return 0;
    }
    for (unsigned i = 0; i < budget; ++i) {
        // The cheap field tests screen each step; state() is computed only when one of them fires.
        if (m_halted || m_atomicCount > 0 || m_messages.isWaiting()) {
            // An atomic section started in this slice runs to its end here as one run to the end,
            // under the shared bounds.
            if (state() == STATE_ATOMIC) {
                const RunToEnd run;
                if (mayRunToEnd())
                    while (state() == STATE_ATOMIC && countStepToEnd()) step();
            }
            // With budget 10, a wait started by the fourth step (i = 3) is found at i = 4, and 5
            // is returned.
            if (state() != STATE_RUNNABLE) return i + 1;
        }
        stepRunnable();
    }
    return budget;
}

void Interpreter::runToCompletion() {
    // Raising the atomic count makes wait and select refuse. The loop ends only once the process
    // is halted: by its end, a halt, or a bound.
    beginAtomic();
    const RunToEnd run;
    if (!mayRunToEnd()) return;
    while (!m_halted) {
        if (m_messages.isWaiting()) {
            // Nothing would ever advance this wait (an unmatched endAtomic let
            // the process start one): refuse it as an atomic section does.
            refuseWait();
            // Cancelling lets the next step run instead of returning early in step.
            m_messages.cancel();
        }
        if (!countStepToEnd()) break;
        step();
    }
}

bool Interpreter::countStepToEnd() {
    // The count is per thread, not per interpreter. With stepLimit 100 and an outer run at 60, an
    // inner run gets at most 40 steps.
    if (++t_stepsToEnd > stepLimit) {
        // The runs this one is inside are halted with it, without a line each.
        if (!t_stepsLogged) {
            t_stepsLogged = true;
            logAboutProcess(platform::format(u"ran %llu steps without ending; halted",
                                             static_cast<unsigned long long>(stepLimit))
                                .c_str());
        }
        // Only this interpreter halts here. The count stays over the limit, so each enclosing run
        // fails its next check and halts too, silently.
        haltAtBound();
        return false;
    }
    // t_overMemory is sticky: once set, every later check fails without recomputing, which halts
    // the enclosing runs at their next step.
    if (!t_memoryBounded || (!t_overMemory && builtToEnd() <= memoryLimit)) return true;
    t_overMemory = true;
    if (!t_overMemoryLogged) {
        t_overMemoryLogged = true;
        logAboutProcess(platform::format(u"built more than %llu bytes of values while running to its end; halted",
                                         static_cast<unsigned long long>(memoryLimit))
                            .c_str());
    }
    haltAtBound();
    return false;
}

// Only the outermost bound records the baseline and clears the flags, and only it ends the bound
// in its destructor.
Interpreter::MemoryBound::MemoryBound() : m_inner(t_memoryBounded) {
    if (m_inner) return;
    t_memoryBounded = true;
    t_bytesAtStart = error::countedBytes();
    t_overMemory = false;
    t_overMemoryLogged = false;
}

Interpreter::MemoryBound::~MemoryBound() {
    if (!m_inner) t_memoryBounded = false;
}

bool Interpreter::runMayBuild(std::uint64_t bytes) {
    if (!t_memoryBounded) return true;
    // bytes <= memoryLimit is tested first so the subtraction cannot wrap. With a 64 MB limit, 60
    // MB built and 5 MB asked: 60 > 59, so the request is refused.
    if (!t_overMemory && bytes <= memoryLimit && builtToEnd() <= memoryLimit - bytes) return true;
    // Only the flag is set here; countStepToEnd logs and halts at the process's next step.
    t_overMemory = true;
    return false;
}

bool Interpreter::mayRunToEnd() {
    // The count already includes the caller's RunToEnd. With a limit of 64, the 64th nested run
    // may start and the 65th is refused.
    if (t_runsToEnd <= runNestingLimit) return true;
    if (!t_nestingLogged) {
        t_nestingLogged = true;
        logAboutProcess(platform::format(u"would run to its end inside %u others; halted", runNestingLimit).c_str());
    }
    haltAtBound();
    return false;
}

void Interpreter::haltAtBound() {
    // The flag is set before the halt, so haltedAtBound separates bound halts from ordinary ones.
    m_haltedAtBound = true;
    halt();
}

void Interpreter::logAboutProcess(const char16_t* message) {
    String line(u"ScriptManager ");
    if (m_scriptManager) line.concat(m_scriptManager->name().toString());
    line.concat(u": process '");
    line.concat(m_name.toString());
    line.concat(u"' ");
    line.concat(message);
    logReport(line);
}

Token* Interpreter::lookup(Symbol name) {
    if (Token* bound = cachedBinding(name)) return bound;
    return lookupInDictionaries(name);
}

Token* Interpreter::lookupInDictionaries(Symbol name) {
    // The changes counter is read once and stamped on the new entry, which stays valid until the
    // next key change.
    const std::uint64_t changes = dictionaryKeyChanges();
    // The search runs from the top index down, so a nearer dictionary shadows deeper ones.
    for (unsigned i = m_dictionaries.size(); i-- > 0;) {
        if (Token* bound = m_dictionaries.get(i)->lookup(name)) {
            NameCacheEntry* set = &m_nameCache[nameCacheSet(name) * NAME_CACHE_WAYS];
            // The newest binding goes first; the one it displaces moves on
            // unless the first entry is out of date.
            static_assert(NAME_CACHE_WAYS == 2);
            // With A (current) then B in the set, looking up C leaves C then A, and B is gone. If
            // A's stamp is stale, C overwrites it and B stays. Repeating a name only refreshes the
            // first entry.
            if (set[0].m_changes == changes && set[0].m_name != name.text()) set[1] = set[0];
            set[0].m_name = name.text();
            set[0].m_bound = bound;
            set[0].m_changes = changes;
            return bound;
        }
    }
    // With the switch off the report would be dropped: nothing is composed (a
    // loop over an undefined name stays as cheap as any other).
    if (errorOutputEnabled) {
        std::printf("error: undefined symbol: %s\n", platform::toUtf8(name.text()).c_str());
        // Under the switch, the undefined name is also pushed onto the operand stack.
        push(Token(name, true));
    }
    return nullptr;
}

void Interpreter::callBuiltin(BuiltinFunction function) {
    std::int32_t failed = 0;
    // A null function does nothing.
    if (function) function(*this, failed);
}

void Interpreter::halt() {
    // A change is noted only when dictionaries remain, since clearing an empty stack changes no
    // binding.
    if (!m_dictionaries.isEmpty()) noteDictionaryKeyChange();
    while (!m_dictionaries.isEmpty()) delete m_dictionaries.pop();
    while (!m_procedures.isEmpty()) delete m_procedures.pop();
    // Zeroing the count makes isAtomic false after a halt.
    m_atomicCount = 0;
    m_halted = true;
}

// ---- waiting and messages -------------------------------------------------------

void Interpreter::refuseWait() { reportError(u"Waiting not allowed while atomic"); }

void Interpreter::wait(float seconds) {
    // state() puts waiting ahead of atomic, so this refuses only a process that is atomic and not
    // already waiting.
    if (state() == STATE_ATOMIC) {
        refuseWait();
        return;
    }
    m_messages.wait(seconds);
}

void Interpreter::select(float timeout, const Dictionary& branches) {
    if (state() == STATE_ATOMIC) {
        refuseWait();
        return;
    }
    m_messages.select(timeout, branches);
}

void Interpreter::postMessage(Symbol id, const Token& value) { m_messages.post(id, value); }

// ---- errors ---------------------------------------------------------------------------

void Interpreter::reportError(const String& message) {
    // Returning before the string is built means a disabled report costs one test.
    if (!errorOutputEnabled) return;
    String report(u"\n\nScriptManager: ");
    if (m_scriptManager) report.concat(m_scriptManager->name().toString());
    report.concat(u"\nInterpreter: ");
    report.concat(m_name.toString());
    report.concat(u"\n\n");
    report.concat(message);
    printLine(report);
}

void Interpreter::reportError(const char16_t* message) {
    // This overload also tests the switch first, so no String is built when it is off.
    if (errorOutputEnabled) reportError(String(message));
}

}  // namespace bang
