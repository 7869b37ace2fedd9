#pragma once
// bang::Interpreter: one running script process, a stack machine that executes
// procedures (executable arrays) token by token.
//
// Three stacks: the operand stack (values), the dictionary stack (name
// resolution, searched from the top down) and the procedure stack (the frames of
// the procedures it is inside). Every interpreter belongs to a script manager,
// which creates it, gives it time slices and deletes it once it has halted.
//
// Interpreters are cooperative: one runs only inside run or runToCompletion and
// gives control back after a budget of counted steps, when it starts a wait, or
// when it halts. Steps inside an atomic section are not counted, so a slice that
// runs the first token of a section goes on to its end.
//
// Every run to the end is bounded: runToCompletion, a slice without a budget
// and an atomic section together take at most stepLimit steps (runs to the end
// inside one another share the count); past it the process is halted with one
// log line naming it, and so is every run it is inside, without another line. Runs to the end nest on the machine's stack: one that
// would start inside runNestingLimit others is halted before its first step
// (one log line per outermost run). While a MemoryBound lives (the loaders of
// data and player files hold one around the file's run), the runs to the end
// may build at most memoryLimit bytes of values between them (texts, symbols,
// arrays, dictionaries: error/MemoryCount.h); past it the process is halted
// with one log line, and so is every run it is inside, at its next step. The
// procedure stack holds at most procedureDepthLimit frames: a process that
// would go deeper gets a "procedure stack overflow" error and halts.
//
// No other error stops a process: each is reported through reportError and the
// process goes on with its next token. Reports are dropped (without being
// composed) unless the diagnostic switch errorOutputEnabled is on (it is off by
// default), in which case they go to standard output.

#include <cstdint>

#include "bang/InterpreterMessages.h"
#include "bang/ProcedureFrame.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

class Database;

namespace bang {

class ScriptManager;

class Interpreter {
public:
    // Run states, computed by state() in this order: halted, waiting, atomic,
    // runnable. A process that waits inside an atomic section is waiting.
    enum State {
        STATE_RUNNABLE = 0,
        STATE_ATOMIC = 1,
        STATE_WAITING = 2,
        STATE_HALTED = 3,
    };

    // Prints error reports (and undefined names) to standard output when set.
    static bool errorOutputEnabled;
    // The bounds above: 100,000,000 steps, 64 MB of values, 64 runs to the end
    // inside one another and 100,000 frames (tests lower them).
    static std::uint64_t stepLimit;
    static std::uint64_t memoryLimit;
    static unsigned runNestingLimit;
    static unsigned procedureDepthLimit;

    // Holds the runs to the end on this thread to memoryLimit bytes of values
    // built from its construction on. One made while another lives adds
    // nothing: the outer bound holds.
    class MemoryBound {
    public:
        MemoryBound();
        ~MemoryBound();
        MemoryBound(const MemoryBound&) = delete;
        MemoryBound& operator=(const MemoryBound&) = delete;

    private:
        bool m_inner;
    };

    // Whether the runs under a MemoryBound may build a block of that many bytes
    // more (always, under none). When they may not, they are over the bound:
    // the process is halted at its next step, and the caller makes nothing.
    // Builtins that make a block of a size the data gives ask first, so that no
    // such block is ever made beyond the bound.
    static bool runMayBuild(std::uint64_t bytes);

    Interpreter(Symbol name, ScriptManager* scriptManager);
    // Halts (freeing the dictionaries and frames still held).
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    Symbol name() const { return m_name; }
    ScriptManager* scriptManager() const { return m_scriptManager; }
    // The database of the owning manager's table; null without one.
    Database* database() const;

    // Parses the text under the source name and pushes a frame for it. False,
    // and nothing changed, when the text gives no code.
    bool loadText(const String& text, const String& sourceName);

    // ---- operand stack (tokens are copied in and out) ------------------------
    unsigned stackSize() const { return m_operands.size(); }
    void push(const Token& token) { m_operands.append(token); }
    void pushOperand(const Token& token) { m_operands.append(token); }
    // Moves the top operand into `out` (its previous value is dropped). On an
    // empty stack reports "stack underflow" and leaves `out` unchanged.
    void pop(Token& out) {
        const unsigned size = m_operands.size();
        if (size == 0) {
            reportError(u"stack underflow");
            return;
        }
        Token& slot = m_operands.get(size - 1);
        out.swap(slot);
        // The slot now holds what `out` held before: drop it, leaving an error
        // token (which the next push overwrites without freeing anything).
        Token dropped;
        dropped.swap(slot);
        m_operands.removeLast();
    }
    // The top operand's number when the top operand is a number, which then
    // leaves the stack; false, and nothing changed, otherwise.
    bool popNumberIfNumber(float& out) {
        const unsigned size = m_operands.size();
        if (size == 0) return false;
        const Token& slot = m_operands.get(size - 1);
        if (slot.type() != TYPE_NUM) return false;
        out = slot.number();
        m_operands.removeLast();
        return true;
    }
    // The top operand in place; "stack underflow" and null when empty.
    Token* top() {
        const unsigned size = m_operands.size();
        if (size == 0) {
            reportError(u"stack underflow");
            return nullptr;
        }
        return &m_operands.get(size - 1);
    }
    // The operand n places from the top (0 is the top); "stack index out of
    // bounds" and null when there is none.
    Token* operandAt(unsigned n) {
        const unsigned size = m_operands.size();
        if (n >= size) {
            reportError(u"stack index out of bounds");
            return nullptr;
        }
        return &m_operands.get(size - 1 - n);
    }
    // The whole stack, bottom first (read-only view for diagnostics and tests).
    const Array& operands() const { return m_operands; }

    // ---- dictionary stack ------------------------------------------------------
    unsigned dictionaryDepth() const { return m_dictionaries.size(); }
    // Takes ownership of a heap-allocated handle.
    void pushDictionary(Dictionary* dictionary);
    // Removes the top handle and hands it to the caller, who deletes it. Refused
    // (null, nothing changed) with "attempt to expose protected dictionary" when
    // exactly two are on the stack and "dictionary stack underflow" when none is.
    Dictionary* popDictionary();
    Dictionary* currentDictionary();
    Dictionary* dictionaryAt(unsigned n);

    // ---- procedure stack ----------------------------------------------------------
    unsigned procedureDepth() const { return m_procedures.size(); }
    // Takes ownership; a frame of an empty procedure is deleted at once. A
    // frame beyond procedureDepthLimit is deleted and the process halts.
    void pushProcedure(ProcedureFrame* frame) {
        if (frame && frame->m_procedure.size() != 0 && m_procedures.size() < procedureDepthLimit) {
            m_procedures.put(frame);
            return;
        }
        pushProcedureChecked(frame);
    }
    // Removes the top frame and hands it to the caller, who deletes it.
    ProcedureFrame* popProcedure();
    ProcedureFrame* currentProcedure();
    ProcedureFrame* procedureAt(unsigned n);
    // A copy of the next token of the top frame; the frame leaves the stack as
    // soon as its last token has been fetched. An error token when there is none.
    Token nextProcedureToken();

    // ---- execution ---------------------------------------------------------------
    State state() const;
    // Executes one token.
    void step();
    // One time slice: at most `budget` counted steps (0: no limit) after letting
    // a pending wait advance by `seconds`. Returns the counted steps.
    unsigned run(unsigned budget, float seconds);
    // Steps inside an atomic section until halted, no other process in between.
    void runToCompletion();
    // The token bound to the name in the nearest dictionary that holds it, or
    // null (reported as an undefined symbol).
    Token* lookup(Symbol name);
    // Resolves the name and executes what it denotes: a procedure is entered, a
    // builtin called, any other value pushed.
    void execName(Symbol name);
    void callBuiltin(BuiltinFunction function);

    void beginAtomic() { ++m_atomicCount; }
    void endAtomic() { --m_atomicCount; }
    bool isAtomic() const { return m_atomicCount > 0; }
    std::int32_t atomicCount() const { return m_atomicCount; }

    // Stops the process for good: every dictionary and frame is freed; the
    // operands and queued messages stay readable.
    void halt();
    // The process was halted by a bound of runs to the end (steps, memory or
    // nesting), not by its own end or a halt asked for.
    bool haltedAtBound() const { return m_haltedAtBound; }

    // ---- waiting and messages -------------------------------------------------------
    // A plain timed wait; refused inside an atomic section ("Waiting not allowed
    // while atomic"), and the process goes on.
    void wait(float seconds);
    // Waits for a message; refused inside an atomic section like wait.
    void select(float timeout, const Dictionary& branches);
    void postMessage(Symbol id, const Token& value);
    InterpreterMessages& messages() { return m_messages; }
    const InterpreterMessages& messages() const { return m_messages; }

    // ---- errors -------------------------------------------------------------------------
    // "\n\nScriptManager: <manager>\nInterpreter: <name>\n\n<message>", printed
    // only under errorOutputEnabled. Changes no state.
    void reportError(const String& message);
    void reportError(const char16_t* message);

private:
    // Fetches the next token into `out` (an error token on entry). False when
    // the top frame's index has run past its procedure (a procedure shortened
    // while it ran): the frame is dropped instead.
    bool fetchNextToken(Token& out);
    // Runs the next token of the top frame; the process is neither halted nor
    // waiting.
    void stepRunnable();
    // pushProcedure for a null frame, an empty procedure or a full stack.
    void pushProcedureChecked(ProcedureFrame* frame);
    // Takes the top frame off the stack and deletes it.
    void dropFrame(ProcedureFrame* frame);
    void refuseWait();
    // The binding remembered for the name, if still current; null otherwise.
    Token* cachedBinding(Symbol name) const {
        const NameCacheEntry* set = &m_nameCache[nameCacheSet(name) * NAME_CACHE_WAYS];
        const std::uint64_t changes = dictionaryKeyChanges();
        for (unsigned way = 0; way < NAME_CACHE_WAYS; ++way)
            if (set[way].m_name == name.text() && set[way].m_changes == changes) return set[way].m_bound;
        return nullptr;
    }
    static unsigned nameCacheSet(Symbol name) { return mixSymbolAddress(name) >> (32 - NAME_CACHE_SET_BITS); }
    // lookup past the remembered bindings.
    Token* lookupInDictionaries(Symbol name);
    void execNameInline(Symbol name);
    // Counts one step of a run to the end; false, with the process halted and
    // a log line, once the run has used up stepLimit or built past memoryLimit.
    bool countStepToEnd();
    // Halts a run to the end that would start inside runNestingLimit others.
    // False, with the process halted, when this one would.
    bool mayRunToEnd();
    void haltAtBound();
    // One log line naming the process and its manager, then the message.
    void logAboutProcess(const char16_t* message);

    Symbol m_name;
    ScriptManager* m_scriptManager;
    Array m_operands;
    container::Vector<Dictionary*> m_dictionaries;
    container::Vector<ProcedureFrame*> m_procedures;
    std::int32_t m_atomicCount = 0;
    InterpreterMessages m_messages;
    bool m_halted = false;
    bool m_haltedAtBound = false;

    // Recent look-ups: the binding each name resolved to, valid while no
    // dictionary has changed its keys and no dictionary stack has changed
    // since (dictionaryKeyChanges).
    struct NameCacheEntry {
        const char16_t* m_name = nullptr;
        Token* m_bound = nullptr;
        std::uint64_t m_changes = 0;
    };
    // Sets of two entries, the newer first: names whose sets collide still
    // stay remembered in pairs.
    static constexpr unsigned NAME_CACHE_SET_BITS = 6;
    static constexpr unsigned NAME_CACHE_WAYS = 2;
    NameCacheEntry m_nameCache[NAME_CACHE_WAYS << NAME_CACHE_SET_BITS];
};

}  // namespace bang
