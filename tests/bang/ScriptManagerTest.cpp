/*
 * Exercises the script manager, which keeps a list of interpreter processes. Covered are spawning
 * by name, code or file, and running each process with a step budget per update. Also covered are
 * halting and later deleting processes, messages and select, and loading library files that must
 * leave exactly one dictionary. The last group runs files and procedures to completion under the
 * step and memory limits. Each test starts from a reset database registry and a new framework
 * start-up, plus a second manager, "engine", on the same table so the cross-manager builtins have
 * a target. Teardown deletes the engine before the start-up and resets the registry again.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "bang/BuiltinRegistration.h"
#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/FrameworkStartUp.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "error/MemoryCount.h"
#include "ScriptTesting.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Interpreter;
using bang::ScriptManager;
using bang::Token;
using bang_test::code;
using bang_test::stackText;

// Pushes a library dictionary: fromLibrary 5.
void makeLibrary(Interpreter& interpreter, std::int32_t&) {
    // Each call builds a new dictionary, so calling it twice leaves two separate values on the
    // stack.
    Dictionary library;
    library.insert(Symbol(u"fromLibrary"), Token(5.0f));
    interpreter.push(Token(library));
}

// The framework's start-up with one more manager, "engine", on the same table;
// both know makeLibrary.
class ScriptManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Reset before the start-up is made, so each test gets a fresh default database and
        // manager table, whatever earlier tests left.
        DatabaseRegistry::destroyInstance();
        m_startUp = new bang::FrameworkStartUp(false);
        // The engine is added to the same table under its name, and table->find returns it in the
        // first test.
        m_engine = new ScriptManager(Database::defaultDatabase()->scriptManagers(), Symbol(u"engine"));
        // Only these two managers get makeLibrary. Other managers hold just the core builtins.
        bang::defineBuiltin(manager().system(), u"makeLibrary", makeLibrary);
        bang::defineBuiltin(m_engine->system(), u"makeLibrary", makeLibrary);
    }
    void TearDown() override {
        // Deleted in reverse order of creation. The registry is then reset so the next SetUp
        // starts clean.
        delete m_engine;
        delete m_startUp;
        DatabaseRegistry::destroyInstance();
    }

    ScriptManager& manager() { return m_startUp->scriptManager(); }
    // Writes a script file in the temporary folder; its path.
    String script(const std::string& name, const std::string& text) {
        const std::string path = m_folder.file(name);
        testing_support::writeFile(path, text);
        return string::fromUtf8(path);
    }
    // A number of plain tokens.
    static Array plainTokens(int n) {
        Array procedure;
        for (int i = 0; i < n; ++i) procedure.append(Token(static_cast<float>(i)));
        return procedure;
    }

    bang::FrameworkStartUp* m_startUp = nullptr;
    ScriptManager* m_engine = nullptr;
    testing_support::TempDir m_folder;
};

TEST_F(ScriptManagerTest, NewManagerIsInItsTableWithTheCoreBuiltins) {
    ScriptManagerTable* table = Database::defaultDatabase()->scriptManagers();
    EXPECT_EQ(table->find(Symbol(u"engine")), m_engine);
    ScriptManager fresh(table, Symbol(u"fresh"));
    EXPECT_EQ(table->find(Symbol(u"fresh")), &fresh);
    // A new manager's system dictionary holds the 125 core builtins. It does not hold makeLibrary,
    // which SetUp added only to the other two managers.
    EXPECT_EQ(fresh.system().keyVector().size(), 125u);
    EXPECT_TRUE(fresh.globals().isEmpty());
    EXPECT_EQ(fresh.table(), table);
}

// A spawned process sees three dictionaries, innermost first: its locals at 0, globals at 1,
// system at 2. The def inside the process writes into the locals, so the global x stays 7. The
// copy named locals, taken before the run, still sees the new x.
TEST_F(ScriptManagerTest, ProcessDictionariesAreSystemGlobalsAndLocals) {
    manager().globals().insert(Symbol(u"worker"), Token(code(u"x: 1 def"), true));
    manager().globals().insert(Symbol(u"x"), Token(7.0f));
    Interpreter* process = manager().spawnByName(Symbol(u"worker"));
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->name(), Symbol(u"worker"));
    ASSERT_EQ(process->dictionaryDepth(), 3u);
    EXPECT_TRUE(*process->dictionaryAt(2) == manager().system());
    EXPECT_TRUE(*process->dictionaryAt(1) == manager().globals());
    Dictionary locals = *process->dictionaryAt(0);
    EXPECT_TRUE(locals.isEmpty());

    process->run(0, 0.0f);
    EXPECT_EQ(manager().globals().lookup(Symbol(u"x"))->number(), 7.0f);
    EXPECT_EQ(locals.lookup(Symbol(u"x"))->number(), 1.0f);
}

// The budget is 20 steps per process per update. After the first pass, each 30-token process has
// pushed 20 values. The second pass runs the last 10, and both processes end and are removed.
TEST_F(ScriptManagerTest, EachProcessTakesTheBudgetEveryPass) {
    Interpreter* a = manager().spawnUnnamed(plainTokens(30));
    Interpreter* b = manager().spawnUnnamed(plainTokens(30));
    manager().update(20, 0.033f);
    ASSERT_EQ(manager().interpreterCount(), 2u);
    EXPECT_EQ(a->stackSize(), 20u);
    EXPECT_EQ(b->stackSize(), 20u);
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().interpreterCount(), 0u);
}

// The process spawned inside the code joins the pass in progress and runs in it. After one update,
// ran is defined and both processes are gone.
TEST_F(ScriptManagerTest, ProcessStartedDuringThePassRunsInIt) {
    manager().spawnUnnamed(code(u"{ end ran: 1 def } spawn"));
    manager().update(20, 0.033f);
    EXPECT_NE(manager().globals().lookup(Symbol(u"ran")), nullptr);
    EXPECT_EQ(manager().interpreterCount(), 0u);
}

void haltVictims(Interpreter& interpreter, std::int32_t&) { interpreter.scriptManager()->haltNamed(Symbol(u"victim")); }

// Halting only marks a process, and the manager deletes it when the pass reaches its turn. In the
// first pair the victim comes after the halter, so it goes in the same pass, leaving 1. In the
// second pair the victim comes before the halter and has already had its turn. That leaves 3 (the
// old halter, the new victim and the new halter) until the next pass removes the victim.
TEST_F(ScriptManagerTest, HaltedProcessIsDeletedAtItsOwnTurn) {
    bang::defineBuiltin(manager().system(), u"haltVictims", haltVictims);
    // Halted by a process before it: deleted in the same pass.
    manager().spawnUnnamed(code(u"haltVictims 10 wait"));
    manager().spawn(Symbol(u"victim"), code(u"10 wait"));
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().interpreterCount(), 1u);
    // Halted by a process after it: deleted in the next pass.
    manager().spawn(Symbol(u"victim"), code(u"10 wait"));
    manager().spawnUnnamed(code(u"haltVictims 10 wait"));
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().interpreterCount(), 3u);
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().interpreterCount(), 2u);
}

// After one pass the sender has ended, leaving the unnamed waiter and the victim, which holds the
// one message sent. haltNamed reports whether any live process had the name. A halted process can
// no longer be found by name and is not counted as live, but it stays in the list until
// removeHalted.
TEST_F(ScriptManagerTest, HaltingFindingAndRemovingProcesses) {
    manager().spawnUnnamed(code(u"1 wait"));
    manager().spawn(Symbol(u"victim"), code(u"1 wait"));
    manager().spawnUnnamed(code(u"'victim' 'm' 1 sendMessage"));
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().interpreterCount(), 2u);
    EXPECT_EQ(manager().findInterpreter(Symbol(u"victim"))->messages().queuedCount(), 1u);
    EXPECT_TRUE(manager().haltNamed(Symbol(u"victim")));
    EXPECT_FALSE(manager().haltNamed(Symbol(u"nobody")));
    EXPECT_EQ(manager().findInterpreter(Symbol(u"victim")), nullptr);
    EXPECT_EQ(manager().liveInterpreterCount(), 1u);
    manager().removeHalted();
    EXPECT_EQ(manager().interpreterCount(), 1u);
    // haltAll only marks the rest. The update then deletes them.
    manager().haltAll();
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().interpreterCount(), 0u);
}

TEST_F(ScriptManagerTest, LibraryLeavingOneDictionaryIsMerged) {
    testing_support::CaptureStream quiet;   // the warning about the missing binary
    manager().globals().insert(Symbol(u"hidden"), Token(1.0f));
    // The library sees the builtins and its own definitions, not the globals
    // (a visible `hidden` would leave a second value).
    EXPECT_TRUE(manager().loadScriptLibrary(script("lib.!", "mine: 2 def mine pop makeLibrary hidden")));
    // Only the dictionary left on the stack is merged into globals. mine, defined with def while
    // the library ran, is not copied.
    EXPECT_EQ(manager().globals().lookup(Symbol(u"fromLibrary"))->number(), 5.0f);
    EXPECT_EQ(manager().globals().lookup(Symbol(u"mine")), nullptr);
}

// Each case leaves two values, a number, nothing, unparsable code or an empty file. Every one must
// fail and leave globals untouched. A path that does not exist fails too, and no process is left
// behind.
TEST_F(ScriptManagerTest, LibraryThatLeavesSomethingElseChangesNothing) {
    testing_support::CaptureStream quiet;
    testing_support::CaptureStream parseMessages(testing_support::CaptureStream::Output);
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"two.!", "makeLibrary makeLibrary"},
        {"number.!", "5"},
        {"nothing.!", "1 pop"},
        {"unparsable.!", "{ 1"},
        {"empty.!", ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(manager().loadScriptLibrary(script(c.name, c.text))) << c.name;
        EXPECT_TRUE(manager().globals().isEmpty()) << c.name;
    }
    EXPECT_FALSE(manager().loadScriptLibrary(script("absent.!", "") + u"-not-there"));
    EXPECT_EQ(manager().interpreterCount(), 0u);
}

TEST_F(ScriptManagerTest, LibraryTopLevelGetsAThousandCountedSteps) {
    testing_support::CaptureStream quiet;
    // n tokens in all, the last one pushing the library.
    auto library = [](int n) {
        std::string text;
        for (int i = 0; i < (n - 2) / 2; ++i) text += "1 pop ";
        if (n % 2) text += "begin ";
        return text + "begin makeLibrary";
    };
    // 1000 steps fit within the limit and 1001 do not. Globals are cleared in between so the
    // failed load is seen to add nothing.
    EXPECT_TRUE(manager().loadScriptLibrary(script("1000.!", library(1000))));
    manager().globals().clear();
    EXPECT_FALSE(manager().loadScriptLibrary(script("1001.!", library(1001))));
    EXPECT_TRUE(manager().globals().isEmpty());
    // Steps inside an atomic section are not counted.
    EXPECT_TRUE(manager().loadScriptLibrary(script("atomic.!", "beginAtomic " + library(1500) + " endAtomic")));
}

// The text is parsed and bound in globals as a procedure. Text that fails to parse returns false
// and binds nothing; its parse message is captured.
TEST_F(ScriptManagerTest, DefineProcedureFromText) {
    testing_support::CaptureStream quiet(testing_support::CaptureStream::Output);
    EXPECT_TRUE(manager().defineProcedureFromText(String(u"1 2"), Symbol(u"p")));
    const Token* p = manager().globals().lookup(Symbol(u"p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->toString().toUtf8(), "{1 2}");
    EXPECT_FALSE(manager().defineProcedureFromText(String(u"{"), Symbol(u"q")));
    EXPECT_EQ(manager().globals().lookup(Symbol(u"q")), nullptr);
}

// runProcedure runs a global procedure to its end and returns the top of its stack, so 42 over 1.
// runFile likewise returns the dictionary left by the file. Neither leaves a process in the list.
TEST_F(ScriptManagerTest, RunningToCompletion) {
    testing_support::CaptureStream quiet;
    manager().globals().insert(Symbol(u"answer"), Token(code(u"1 42"), true));
    EXPECT_EQ(manager().runProcedure(Symbol(u"answer")).number(), 42.0f);

    const Token record = manager().runFile(script("record.!", "makeLibrary"));
    ASSERT_EQ(record.type(), bang::TYPE_DICT);
    EXPECT_EQ(record.dictionary().lookup(Symbol(u"fromLibrary"))->number(), 5.0f);
    EXPECT_EQ(manager().interpreterCount(), 0u);

    // Nothing to run, or nothing left: an error token.
    EXPECT_EQ(manager().spawnByName(Symbol(u"unbound")), nullptr);
    // An unbound name, a value that is not a procedure, and a run that leaves an empty stack all
    // give an error token.
    EXPECT_EQ(manager().runProcedure(Symbol(u"unbound")).type(), bang::TYPE_ERROR);
    manager().globals().insert(Symbol(u"notProcedure"), Token(3.0f));
    EXPECT_EQ(manager().runProcedure(Symbol(u"notProcedure")).type(), bang::TYPE_ERROR);
    EXPECT_EQ(manager().runFile(script("empty.!", "1 pop")).type(), bang::TYPE_ERROR);
    EXPECT_EQ(manager().interpreterCount(), 0u);
}

// A procedure that leaves nothing is no script error: the error output (on
// here) stays empty.
TEST_F(ScriptManagerTest, AProcedureThatLeavesNothingReportsNoUnderflow) {
    bang_test::ErrorOutput output;
    manager().globals().insert(Symbol(u"quiet"), Token(code(u"1 pop"), true));
    EXPECT_EQ(manager().runProcedure(Symbol(u"quiet")).type(), bang::TYPE_ERROR);
    manager().globals().insert(Symbol(u"short"), Token(code(u"pop"), true));
    EXPECT_EQ(manager().runProcedure(Symbol(u"short")).type(), bang::TYPE_ERROR);
    // Exactly one underflow is reported: the one from "pop" on the empty stack in short. Reading
    // an empty result adds no report.
    EXPECT_EQ(testing_support::countOf(output.text(), "stack underflow"), 1u) << "only the procedure's own pop";
}

// A data file that reads itself again and again never ends on its own: loading
// it stops at the step limit with one report naming the file.
TEST_F(ScriptManagerTest, ASelfCallingFileStopsAtTheStepLimit) {
    // stepLimit is static and shared by every interpreter. It is saved here and put back before
    // any check, so later tests keep their usual limit.
    const std::uint64_t saved = Interpreter::stepLimit;
    Interpreter::stepLimit = 3000;
    const std::string path = m_folder.file("self.!");
    // Each run reads its own file again, so the nesting never ends on its own and only the step
    // limit stops it.
    const String file = script("self.!", "1 pop \"" + path + "\" read");
    testing_support::CaptureStream log;
    const Token result = manager().runFile(file);
    const std::string text = log.text();
    Interpreter::stepLimit = saved;
    EXPECT_EQ(result.type(), bang::TYPE_ERROR);
    EXPECT_NE(text.find("process '" + path + "' ran 3000 steps without ending; halted"), std::string::npos);
    EXPECT_EQ(manager().interpreterCount(), 0u);
}

// A data file is held to the memory bound while it runs: one that keeps
// making 256 MB arrays makes none and stops with one report naming it.
// The same code run as a procedure is not held to it.
TEST_F(ScriptManagerTest, ADataFileStopsAtTheMemoryBound) {
    const String file = script("greedy.!", "'more' { 16777216 array more } def more");
    testing_support::CaptureStream log;
    const std::int64_t before = error::countedBytes();
    const Token result = manager().runFile(file);
    // Less than 1 MiB stays counted after the run, so the refused arrays are not left behind.
    EXPECT_LT(error::countedBytes() - before, 1 << 20);
    const std::string text = log.text();
    EXPECT_EQ(result.type(), bang::TYPE_ERROR);
    EXPECT_EQ(testing_support::countOf(text, "process '" + m_folder.file("greedy.!") +
                                                 "' built more than 67108864 bytes of values"),
              1u)
        << text;
    // The report is made once in all, not once per attempt to build another array.
    EXPECT_EQ(testing_support::countOf(text, "built more than"), 1u) << text;

    // The same kind of allocation in a spawned process run with runToCompletion is not held to the
    // bound and returns the array's size.
    Interpreter* unbounded = manager().spawnUnnamed(bang_test::code(u"1000000 array size"));
    EXPECT_EQ(manager().runToCompletion(unbounded).number(), 1000000.0f);
}

TEST_F(ScriptManagerTest, SpawnFileIsNamedByItsPath) {
    testing_support::CaptureStream quiet;
    const String path = script("named.!", "1");
    // A spawned file is named after its full path, the same text it was given.
    Interpreter* process = manager().spawnFile(path);
    EXPECT_EQ(process->name(), Symbol(path.text()));
}

TEST_F(ScriptManagerTest, SelectTakesTheNewestNamedMessageFirst) {
    Dictionary branches;
    branches.insert(Symbol(u"a"), Token(code(u"'in a'"), true));
    branches.insert(Symbol(u"b"), Token(code(u"'in b'"), true));
    manager().globals().insert(Symbol(u"branches"), Token(branches));
    // Each select waits up to 5 seconds for a message named in branches. The first update reaches
    // the select with nothing pushed yet. On the next update the newest matching message, b, is
    // taken, and its id, value and branch result are pushed before 'after'. The update after that,
    // the second select takes a. c matches no branch and stays queued.
    Interpreter* p = manager().spawn(Symbol(u"p"), code(u"branches 5 select 'after' branches 5 select 10 wait"));
    p->postMessage(Symbol(u"a"), Token(1.0f));
    p->postMessage(Symbol(u"b"), Token(2.0f));
    p->postMessage(Symbol(u"c"), Token(3.0f));
    manager().update(20, 0.1f);
    EXPECT_EQ(stackText(*p), "");
    manager().update(20, 0.1f);
    EXPECT_EQ(stackText(*p), "'b' 2 'in b' 'after'");
    manager().update(20, 0.1f);
    EXPECT_EQ(stackText(*p), "'b' 2 'in b' 'after' 'a' 1 'in a'");
    // A message no branch names stays queued.
    ASSERT_EQ(p->messages().queuedCount(), 1u);
    EXPECT_EQ(p->messages().queuedId(0), Symbol(u"c"));
}

TEST_F(ScriptManagerTest, SelectOtherwiseAndTimeout) {
    Dictionary otherwise;
    otherwise.insert(Symbol(u"otherwise"), Token(code(u"'other'"), true));
    Dictionary timeout;
    timeout.insert(Symbol(u"timeout"), Token(Array(), true));
    manager().globals().insert(Symbol(u"otherwise"), Token(otherwise));
    manager().globals().insert(Symbol(u"timeout"), Token(timeout));

    // c matches no branch here, so the otherwise branch runs with the message's id and value
    // beneath its result.
    Interpreter* other = manager().spawn(Symbol(u"o"), code(u"otherwise 5 select 10 wait"));
    other->postMessage(Symbol(u"c"), Token(3.0f));
    // With a 0.5 second timeout and 0.2 second slices, the wait is not over until the third slice
    // after the select.
    Interpreter* timed = manager().spawn(Symbol(u"t"), code(u"timeout 0.5 select 10 wait"));
    manager().update(20, 0.2f);   // both select
    manager().update(20, 0.2f);
    EXPECT_EQ(stackText(*other), "'c' 3 'other'");
    EXPECT_EQ(stackText(*timed), "");
    manager().update(20, 0.2f);
    EXPECT_EQ(stackText(*timed), "");
    // The third slice after the select runs the branch, with timeout and, on
    // top, 0.
    manager().update(20, 0.2f);
    EXPECT_EQ(stackText(*timed), "'timeout' 0");
}

// A select with no matching branch and no timeout branch pushes nothing when its 0.1 seconds end.
// The process goes on to 'after', and the message stays queued.
TEST_F(ScriptManagerTest, SelectWithoutTimeoutBranchEndsSilently) {
    manager().globals().insert(Symbol(u"none"), Token(Dictionary()));
    Interpreter* p = manager().spawn(Symbol(u"p"), code(u"none 0.1 select 'after' 10 wait"));
    p->postMessage(Symbol(u"c"), Token(3.0f));
    manager().update(20, 0.033f);
    manager().update(20, 0.033f);
    EXPECT_EQ(stackText(*p), "");
    manager().update(20, 0.1f);
    EXPECT_EQ(stackText(*p), "'after'");
    EXPECT_EQ(p->messages().queuedCount(), 1u);
}

// The first update starts the wait. With 0.033 second frames, 30 further frames make 0.99 seconds,
// still under one second, so 'done' appears on the 31st.
TEST_F(ScriptManagerTest, WaitOfOneSecondEndsInThe31stFrame) {
    Interpreter* p = manager().spawn(Symbol(u"p"), code(u"1 wait 'done' 10 wait"));
    p->postMessage(Symbol(u"m"), Token(1.0f));
    manager().update(20, 0.033f);
    int frames = 0;
    while (p->stackSize() == 0 && frames < 100) {
        manager().update(20, 0.033f);
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    // A plain wait leaves the queue alone.
    EXPECT_EQ(p->messages().queuedCount(), 1u);
}

// sendMessage returns how many live processes named w received the message. Four are spawned and
// one is halted before the pass, so the result is 3. Each live one queues the value 5.
TEST_F(ScriptManagerTest, SendMessageCountsLiveProcessesOnly) {
    manager().spawnUnnamed(code(u"end result: 'w' 'm' 5 sendMessage def"));
    Interpreter* w[4];
    for (Interpreter*& process : w) process = manager().spawn(Symbol(u"w"), code(u"10 wait"));
    w[3]->halt();
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().globals().lookup(Symbol(u"result"))->number(), 3.0f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(w[i]->messages().queuedCount(), 1u);
        EXPECT_EQ(w[i]->messages().queuedValue(0).number(), 5.0f);
    }
}

// spawnRemote, spawnRemoteNamed and sendRemoteMessage reach the engine by its name in the shared
// table. The send returns 1, for the one process named e.
TEST_F(ScriptManagerTest, ProcessBuiltinsReachOtherManagers) {
    manager().spawnUnnamed(code(u"{ 10 wait } 'engine' spawnRemote { 10 wait } 'engine' 'e' spawnRemoteNamed "
                                u"end sent: 'engine' 'e' 'hi' 1 sendRemoteMessage def"));
    manager().update(20, 0.033f);
    EXPECT_EQ(m_engine->interpreterCount(), 2u);
    EXPECT_EQ(manager().globals().lookup(Symbol(u"sent"))->number(), 1.0f);
    ASSERT_NE(m_engine->findInterpreter(Symbol(u"e")), nullptr);
    EXPECT_EQ(m_engine->findInterpreter(Symbol(u"e"))->messages().queuedCount(), 1u);

    // Halting another manager's processes only marks them. The engine deletes them on its own
    // update.
    manager().spawnUnnamed(code(u"'engine' haltAll"));
    manager().update(20, 0.033f);
    EXPECT_EQ(m_engine->liveInterpreterCount(), 0u);
    m_engine->update(20, 0.033f);
    EXPECT_EQ(m_engine->interpreterCount(), 0u);
}

// spawnToCompletion runs the procedure in a new process at once and leaves the caller's stack as
// it was. The finished process stays at index 1, halted, until the next update removes it.
TEST_F(ScriptManagerTest, SpawnToCompletionLeavesTheCallerAlone) {
    Interpreter* caller = manager().spawnUnnamed(code(u"1 { 2 3 } spawnToCompletion"));
    caller->run(0, 0.0f);
    EXPECT_EQ(stackText(*caller), "1");
    // The finished process waits in the run list for the next update.
    ASSERT_EQ(manager().interpreterCount(), 2u);
    EXPECT_EQ(stackText(*manager().interpreterAt(1)), "2 3");
    EXPECT_EQ(manager().interpreterAt(1)->state(), Interpreter::STATE_HALTED);
    manager().update(20, 0.033f);
    EXPECT_EQ(manager().interpreterCount(), 0u);
}

TEST_F(ScriptManagerTest, DestructorDeletesEveryProcess) {
    // A manager made with no table can still spawn and run processes.
    auto* doomed = new ScriptManager(nullptr, Symbol(u"doomed"));
    doomed->spawnUnnamed(code(u"10 wait"));
    // beginAtomic is never closed, and with a budget of 1 neither process ends, so both must still
    // be deleted by the destructor.
    doomed->spawnUnnamed(code(u"beginAtomic"));
    doomed->update(1, 0.033f);
    EXPECT_EQ(doomed->interpreterCount(), 2u);
    // An index past the end of the list returns null.
    EXPECT_EQ(doomed->interpreterAt(5), nullptr);
    delete doomed;   // the sanitizer build reports anything left behind
}

TEST_F(ScriptManagerTest, MergeCopiesPairs) {
    Dictionary extra;
    extra.insert(Symbol(u"g"), Token(1.0f));
    manager().mergeGlobals(extra);
    manager().mergeSystem(extra);
    EXPECT_NE(manager().globals().lookup(Symbol(u"g")), nullptr);
    // The system dictionary goes from 125, to 126 with the makeLibrary added in SetUp, to 127 with
    // g. Merging into the engine, which also had 126, adds g and likewise reaches 127.
    EXPECT_EQ(manager().system().keyVector().size(), 127u);   // 125 + makeLibrary + g
    m_engine->mergeSystem(manager().system());
    EXPECT_EQ(m_engine->system().keyVector().size(), 127u);
}

}  // namespace
