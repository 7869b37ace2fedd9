#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/ProcedureFrame.h"
#include "bang/ScriptManager.h"
#include "error/MemoryCount.h"
#include "support/AllocationCounter.h"
#include "ScriptTesting.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Interpreter;
using bang::ProcedureFrame;
using bang::ScriptManager;
using bang::Token;
using bang_test::code;
using bang_test::ErrorOutput;
using bang_test::report;
using bang_test::stackText;
using testing_support::countOf;

// A manager off any table: the core builtins in its system dictionary.
class InterpreterTest : public testing::Test {
protected:
    Interpreter* process(const char16_t* text) { return m_manager.spawn(Symbol(u"p"), code(text)); }

    ScriptManager m_manager{nullptr, Symbol(u"m")};
};

TEST_F(InterpreterTest, HaltsOnTheStepAfterTheLastToken) {
    Interpreter interpreter(Symbol(u"p"), nullptr);
    bang_test::load(interpreter, u"1 2");
    interpreter.step();
    interpreter.step();
    EXPECT_EQ(interpreter.state(), Interpreter::STATE_RUNNABLE);
    EXPECT_EQ(interpreter.procedureDepth(), 0u);
    interpreter.step();
    EXPECT_EQ(interpreter.state(), Interpreter::STATE_HALTED);
    EXPECT_EQ(stackText(interpreter), "1 2");
}

TEST_F(InterpreterTest, EmptyProcedureIsDroppedAndTheProcessHaltsAtOnce) {
    Interpreter interpreter(Symbol(u"p"), nullptr);
    interpreter.pushProcedure(new ProcedureFrame(Array()));
    EXPECT_EQ(interpreter.procedureDepth(), 0u);
    interpreter.step();
    EXPECT_EQ(interpreter.state(), Interpreter::STATE_HALTED);
}

TEST_F(InterpreterTest, BudgetCountsSteps) {
    Interpreter interpreter(Symbol(u"p"), nullptr);
    Array procedure;
    for (int i = 0; i < 30; ++i) procedure.append(Token(static_cast<float>(i)));
    interpreter.pushProcedure(new ProcedureFrame(procedure));
    EXPECT_EQ(interpreter.run(20, 0.033f), 20u);
    EXPECT_EQ(interpreter.stackSize(), 20u);
    interpreter.run(20, 0.033f);
    EXPECT_EQ(interpreter.stackSize(), 30u);
    EXPECT_EQ(interpreter.state(), Interpreter::STATE_HALTED);
}

TEST_F(InterpreterTest, BudgetZeroRunsToTheEnd) {
    Interpreter* p = process(u"1 2 3 4 5");
    EXPECT_EQ(p->run(0, 0.0f), 0u);
    EXPECT_EQ(p->state(), Interpreter::STATE_HALTED);
    EXPECT_EQ(stackText(*p), "1 2 3 4 5");
}

TEST_F(InterpreterTest, AtomicSectionRunsUncountedWithinOneSlice) {
    std::u16string text = u"beginAtomic";
    for (int i = 0; i < 100; ++i) text += u" 1";
    text += u" endAtomic 2 3";
    Interpreter* p = process(text.c_str());

    // The slice that runs beginAtomic ends right after it: it was the counted step.
    EXPECT_EQ(p->run(1, 0.0f), 1u);
    EXPECT_EQ(p->stackSize(), 0u);
    EXPECT_EQ(p->state(), Interpreter::STATE_ATOMIC);
    // The next slice runs the 100 tokens and endAtomic uncounted, then one counted step.
    EXPECT_EQ(p->run(1, 0.0f), 1u);
    EXPECT_EQ(p->stackSize(), 101u);
    EXPECT_EQ(p->operandAt(0)->number(), 2.0f);
    EXPECT_EQ(p->state(), Interpreter::STATE_RUNNABLE);
}

TEST_F(InterpreterTest, UnmatchedEndAtomicGoesBelowZero) {
    Interpreter* p = process(u"endAtomic");
    p->run(0, 0.0f);
    Interpreter interpreter(Symbol(u"q"), nullptr);
    interpreter.endAtomic();
    EXPECT_EQ(interpreter.atomicCount(), -1);
    interpreter.beginAtomic();
    EXPECT_EQ(interpreter.atomicCount(), 0);
    EXPECT_FALSE(interpreter.isAtomic());
    EXPECT_EQ(interpreter.state(), Interpreter::STATE_RUNNABLE);
}

TEST_F(InterpreterTest, WaitEndsTheSliceButIsRefusedWhileAtomic) {
    {
        ErrorOutput output;
        Interpreter* atomic = process(u"beginAtomic 1 wait 7 endAtomic 8");
        EXPECT_EQ(atomic->run(1, 0.0f), 1u);
        EXPECT_EQ(atomic->run(1, 0.0f), 1u);
        EXPECT_EQ(stackText(*atomic), "7 8");
        EXPECT_EQ(output.text(), report("m", "p", "Waiting not allowed while atomic"));
    }
    Interpreter* plain = process(u"1 wait 7");
    EXPECT_EQ(plain->run(20, 0.0f), 3u);
    EXPECT_EQ(plain->state(), Interpreter::STATE_WAITING);
    EXPECT_EQ(plain->stackSize(), 0u);
}

TEST_F(InterpreterTest, SelectIsRefusedWhileAtomicAndUnderRunToCompletion) {
    Dictionary branches;
    branches.insert(Symbol(u"a"), Token(code(u"'got a'"), true));
    m_manager.globals().insert(Symbol(u"branches"), Token(branches));

    ErrorOutput output;
    Interpreter* atomic = process(u"beginAtomic branches 5 select 'went on' endAtomic");
    atomic->run(1, 0.0f);
    atomic->run(1, 0.0f);
    const bool atomicWaits = atomic->state() == Interpreter::STATE_WAITING;
    const std::string atomicStack = stackText(*atomic);

    Interpreter* completed = process(u"branches 5 select 'went on'");
    completed->runToCompletion();
    const std::string printed = output.text();
    EXPECT_FALSE(atomicWaits);
    EXPECT_EQ(atomicStack, "'went on'");
    EXPECT_EQ(completed->state(), Interpreter::STATE_HALTED);
    EXPECT_EQ(stackText(*completed), "'went on'");
    EXPECT_EQ(printed, report("m", "p", "Waiting not allowed while atomic") +
                       report("m", "p", "Waiting not allowed while atomic"));
}

TEST_F(InterpreterTest, RunToCompletionNeverHangsOnAWait) {
    // An unmatched endAtomic cancels the section runToCompletion opened, so the
    // wait itself is accepted; nothing could ever advance it.
    Interpreter* p = process(u"endAtomic 10 wait 'done'");
    p->runToCompletion();
    EXPECT_EQ(p->state(), Interpreter::STATE_HALTED);
    EXPECT_EQ(stackText(*p), "'done'");
    EXPECT_EQ(p->atomicCount(), 0);
}

// A builtin that records the deepest procedure stack it sees and answers, for
// `if`, whether to go on: true for the first 100,000 calls.
int g_calls = 0;
unsigned g_deepest = 0;
void tick(Interpreter& interpreter, std::int32_t&) {
    ++g_calls;
    if (interpreter.procedureDepth() > g_deepest) g_deepest = interpreter.procedureDepth();
    interpreter.push(Token::fromBool(g_calls < 100000));
}

TEST_F(InterpreterTest, TailCallsKeepTheProcedureStackFlat) {
    g_calls = 0;
    g_deepest = 0;
    bang::defineBuiltin(m_manager.system(), u"tick", tick);
    m_manager.globals().insert(Symbol(u"f"), Token(code(u"tick { f } if"), true));
    Interpreter* p = process(u"f");
    p->runToCompletion();
    EXPECT_EQ(g_calls, 100000);
    EXPECT_LE(g_deepest, 1u);
    EXPECT_EQ(p->state(), Interpreter::STATE_HALTED);
}

TEST_F(InterpreterTest, LookupFindsTheNearestBinding) {
    Interpreter interpreter(Symbol(u"p"), nullptr);
    auto* bottom = new Dictionary();
    bottom->insert(Symbol(u"x"), Token(1.0f));
    bottom->insert(Symbol(u"y"), Token(2.0f));
    auto* top = new Dictionary();
    top->insert(Symbol(u"x"), Token(3.0f));
    interpreter.pushDictionary(bottom);
    interpreter.pushDictionary(top);
    EXPECT_EQ(interpreter.lookup(Symbol(u"x"))->number(), 3.0f);
    EXPECT_EQ(interpreter.lookup(Symbol(u"y"))->number(), 2.0f);
    // The pointer is the binding itself.
    interpreter.lookup(Symbol(u"y"))->copy(Token(5.0f));
    EXPECT_EQ(bottom->lookup(Symbol(u"y"))->number(), 5.0f);
}

// A name that has run once resolves anew after every change of the
// dictionaries that could give it another binding.
TEST_F(InterpreterTest, ANameFollowsEveryChangeOfItsBinding) {
    const Symbol x(u"x");
    struct Case {
        const char* change;
        void (*apply)(Interpreter& interpreter, Dictionary& middle, Dictionary& top);
        float expected;
    };
    const Case cases[] = {
        {"value replaced", [](Interpreter&, Dictionary&, Dictionary& top) { top.insert(Symbol(u"x"), Token(5.0f)); },
         5.0f},
        {"key removed", [](Interpreter&, Dictionary&, Dictionary& top) { top.remove(Symbol(u"x")); }, 1.0f},
        {"dictionary cleared", [](Interpreter&, Dictionary&, Dictionary& top) { top.clear(); }, 1.0f},
        {"handle given another body", [](Interpreter&, Dictionary&, Dictionary& top) { top = Dictionary(); }, 1.0f},
        {"shadowed by a dictionary pushed",
         [](Interpreter& interpreter, Dictionary&, Dictionary&) {
             auto* above = new Dictionary();
             above->insert(Symbol(u"x"), Token(3.0f));
             interpreter.pushDictionary(above);
         },
         3.0f},
        {"top dictionary popped",
         [](Interpreter& interpreter, Dictionary&, Dictionary&) { delete interpreter.popDictionary(); }, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Interpreter interpreter(Symbol(u"p"), nullptr);
        auto* bottom = new Dictionary();
        auto* middle = new Dictionary();
        auto* top = new Dictionary();
        middle->insert(x, Token(1.0f));
        top->insert(x, Token(2.0f));
        interpreter.pushDictionary(bottom);
        interpreter.pushDictionary(middle);
        interpreter.pushDictionary(top);
        bang_test::load(interpreter, u"x");
        interpreter.step();
        c.apply(interpreter, *middle, *top);
        bang_test::load(interpreter, u"x");
        interpreter.step();
        EXPECT_EQ(stackText(interpreter), "2 " + Token(c.expected).toDisplayString().toUtf8());
    }
}

// The same from scripts: definitions shadow a builtin that has run, and
// begin/end scopes come and go.
TEST_F(InterpreterTest, ScriptsSeeTheirNewDefinitions) {
    const struct {
        const char16_t* script;
        const char* stack;
    } cases[] = {
        {u"2 dup 'dup' { 10 } def dup", "2 2 10"},
        {u"'f' { 1 } def f 'f' { 2 } def f", "1 2"},
        {u"'x' 1 def x begin x 'x' 2 def x end x", "1 1 2 1"},
        {u"'n' 1 def n 'n' 5 += n", "1 6"},
    };
    for (const auto& c : cases) {
        Interpreter* p = process(c.script);
        p->run(0, 0.0f);
        EXPECT_EQ(stackText(*p), c.stack) << String(c.script).toUtf8();
    }
}

TEST_F(InterpreterTest, UndefinedNamesDependOnTheSwitch) {
    Interpreter* quiet = process(u"nowhere 1");
    quiet->run(0, 0.0f);
    EXPECT_EQ(stackText(*quiet), "1");

    ErrorOutput output;
    Interpreter* loud = process(u"nowhere 1");
    loud->run(0, 0.0f);
    EXPECT_EQ(stackText(*loud), "nowhere 1");
    EXPECT_TRUE(loud->operandAt(1)->isExecutable());
    EXPECT_EQ(output.text(), "error: undefined symbol: nowhere\n");
}

TEST_F(InterpreterTest, DictionaryStackGuardsTheProtectedPair) {
    ErrorOutput output;
    Interpreter interpreter(Symbol(u"p"), &m_manager);
    EXPECT_EQ(interpreter.popDictionary(), nullptr);
    EXPECT_EQ(interpreter.currentDictionary(), nullptr);
    interpreter.pushDictionary(new Dictionary());
    interpreter.pushDictionary(new Dictionary());
    EXPECT_EQ(interpreter.popDictionary(), nullptr);
    EXPECT_EQ(interpreter.dictionaryDepth(), 2u);
    interpreter.pushDictionary(new Dictionary());
    Dictionary* popped = interpreter.popDictionary();
    EXPECT_NE(popped, nullptr);
    delete popped;
    EXPECT_EQ(interpreter.dictionaryDepth(), 2u);
    EXPECT_EQ(interpreter.dictionaryAt(2), nullptr);
    EXPECT_EQ(output.text(), report("m", "p", "dictionary stack underflow") +
                                 report("m", "p", "dictionary stack underflow") +
                                 report("m", "p", "attempt to expose protected dictionary") +
                                 report("m", "p", "dictionary stack index out of bounds"));
}

TEST_F(InterpreterTest, OperandAccess) {
    ErrorOutput output;
    Interpreter interpreter(Symbol(u"p"), &m_manager);
    Token out(9.0f);
    interpreter.pop(out);
    EXPECT_EQ(out.number(), 9.0f);
    EXPECT_EQ(interpreter.top(), nullptr);
    interpreter.push(Token(1.0f));
    interpreter.push(Token(u"two"));
    EXPECT_EQ(interpreter.operandAt(0)->string(), String(u"two"));
    EXPECT_EQ(interpreter.operandAt(1)->number(), 1.0f);
    EXPECT_EQ(interpreter.operandAt(2), nullptr);
    interpreter.pop(out);
    EXPECT_EQ(out.string(), String(u"two"));
    EXPECT_EQ(interpreter.stackSize(), 1u);
    EXPECT_EQ(output.text(), report("m", "p", "stack underflow") + report("m", "p", "stack underflow") +
                                 report("m", "p", "stack index out of bounds"));
}

TEST_F(InterpreterTest, ProcedureStackAccess) {
    ErrorOutput output;
    Interpreter interpreter(Symbol(u"p"), &m_manager);
    EXPECT_EQ(interpreter.popProcedure(), nullptr);
    EXPECT_EQ(interpreter.currentProcedure(), nullptr);
    bang_test::load(interpreter, u"1 2");
    bang_test::load(interpreter, u"3");
    EXPECT_EQ(interpreter.procedureAt(1)->m_procedure.size(), 2u);
    EXPECT_EQ(interpreter.procedureAt(2), nullptr);
    EXPECT_EQ(interpreter.nextProcedureToken().number(), 3.0f);
    EXPECT_EQ(interpreter.procedureDepth(), 1u);
    EXPECT_EQ(output.text(), report("m", "p", "procedure stack underflow") +
                                 report("m", "p", "procedure stack underflow") +
                                 report("m", "p", "procedure stack index out of bounds"));
}

TEST_F(InterpreterTest, ErrorTokenIsReportedAndSkipped) {
    Array procedure = code(u"1 2");
    procedure.append(Token());
    procedure.append(Token(3.0f));
    ErrorOutput output;
    Interpreter* p = m_manager.spawn(Symbol(u"p"), procedure);
    p->run(0, 0.0f);
    EXPECT_EQ(stackText(*p), "1 2 3");
    EXPECT_EQ(output.text(), report("m", "p", "error token encountered in source stream"));
}

TEST_F(InterpreterTest, NamesRunProceduresCallBuiltinsAndPushOtherValues) {
    m_manager.globals().insert(Symbol(u"proc"), Token(code(u"1 2"), true));
    m_manager.globals().insert(Symbol(u"data"), Token(code(u"1 2"), false));
    m_manager.globals().insert(Symbol(u"n"), Token(4.0f));
    m_manager.globals().insert(Symbol(u"alias"), Token(Symbol(u"proc"), true));
    Interpreter* p = process(u"proc data n alias {5} 'lit'");
    p->run(0, 0.0f);
    EXPECT_EQ(stackText(*p), "1 2 [1 2] 4 proc {5} 'lit'");
}

// Shortens the running procedure to one token.
void shorten(Interpreter& interpreter, std::int32_t&) { interpreter.currentProcedure()->m_procedure.reserve(1); }

TEST_F(InterpreterTest, ShortenedRunningProcedureEndsItsFrame) {
    bang::defineBuiltin(m_manager.system(), u"shorten", shorten);
    m_manager.globals().insert(Symbol(u"p"), Token(code(u"shorten 1 2 3"), true));
    Interpreter* process = this->process(u"p 4");
    process->run(0, 0.0f);
    EXPECT_EQ(stackText(*process), "4");
    EXPECT_EQ(process->state(), Interpreter::STATE_HALTED);
}

TEST_F(InterpreterTest, HaltKeepsTheOperands) {
    Interpreter* p = process(u"1 2 halt 3");
    p->postMessage(Symbol(u"m"), Token(1.0f));
    p->run(0, 0.0f);
    EXPECT_EQ(p->state(), Interpreter::STATE_HALTED);
    EXPECT_EQ(stackText(*p), "1 2");
    EXPECT_EQ(p->dictionaryDepth(), 0u);
    EXPECT_EQ(p->procedureDepth(), 0u);
    EXPECT_EQ(p->messages().queuedCount(), 1u);
}

TEST_F(InterpreterTest, RunToCompletionIgnoresTheBudgetAndLeavesTheCountAtZero) {
    std::u16string text;
    for (int i = 0; i < 50; ++i) text += u"1 ";
    text += u"beginAtomic";
    Interpreter* p = process(text.c_str());
    p->runToCompletion();
    EXPECT_EQ(p->stackSize(), 50u);
    EXPECT_EQ(p->state(), Interpreter::STATE_HALTED);
    EXPECT_EQ(p->atomicCount(), 0);
}

TEST_F(InterpreterTest, ErrorReportsAreDroppedWithTheSwitchOff) {
    testing_support::CaptureStream capture(testing_support::CaptureStream::Output);
    Interpreter* p = process(u"pop nowhere");
    p->run(0, 0.0f);
    p->reportError(u"dropped");
    EXPECT_EQ(capture.text(), "");
}

TEST_F(InterpreterTest, LoadTextRefusesTextWithoutCode) {
    Interpreter interpreter(Symbol(u"p"), &m_manager);
    testing_support::CaptureStream capture(testing_support::CaptureStream::Output);
    EXPECT_FALSE(interpreter.loadText(String(u"{ 1"), String(u"bad")));
    EXPECT_FALSE(interpreter.loadText(String(u""), String(u"empty")));
    EXPECT_EQ(interpreter.procedureDepth(), 0u);
    EXPECT_TRUE(interpreter.loadText(String(u"1 2"), String(u"good")));
    EXPECT_EQ(interpreter.procedureDepth(), 1u);
}

// Lowers one of the bounds of the runs to the end for one test.
template <class T>
class ScopedLimit {
public:
    ScopedLimit(T& limit, T value) : m_limit(limit), m_saved(limit) { limit = value; }
    ~ScopedLimit() { m_limit = m_saved; }
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;

private:
    T& m_limit;
    T m_saved;
};

// Every way of running a process to its end stops an endless process at the
// step limit: the process is halted with one log line naming it.
TEST_F(InterpreterTest, RunsToTheEndStopAtTheStepLimit) {
    EXPECT_EQ(Interpreter::stepLimit, 100000000u);
    const ScopedLimit<std::uint64_t> limit(Interpreter::stepLimit, 10000);
    m_manager.globals().insert(Symbol(u"forever"), Token(code(u"1 pop forever"), true));
    const struct {
        const char* name;
        const char16_t* text;
        void (*run)(Interpreter&);
    } cases[] = {
        {"runToCompletion", u"forever", [](Interpreter& p) { p.runToCompletion(); }},
        {"a slice without a budget", u"forever", [](Interpreter& p) { p.run(0, 0.0f); }},
        {"an atomic section", u"beginAtomic forever", [](Interpreter& p) {
             p.run(1, 0.0f);   // beginAtomic is the counted step
             p.run(1, 0.0f);
         }},
    };
    for (const auto& c : cases) {
        Interpreter* p = process(c.text);
        testing_support::CaptureStream log;
        c.run(*p);
        const std::string text = log.text();
        EXPECT_EQ(p->state(), Interpreter::STATE_HALTED) << c.name;
        EXPECT_NE(text.find("ScriptManager m: process 'p' ran 10000 steps without ending; halted"), std::string::npos)
            << c.name << ": " << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
    }
}

TEST_F(InterpreterTest, SpawnToCompletionStopsAtTheStepLimit) {
    const ScopedLimit<std::uint64_t> limit(Interpreter::stepLimit, 10000);
    m_manager.globals().insert(Symbol(u"forever"), Token(code(u"1 pop forever"), true));
    // The caller goes on after the endless process it started has been halted.
    Interpreter* p = process(u"{ forever } spawnToCompletion 7");
    testing_support::CaptureStream log;
    p->run(20, 0.0f);
    const std::string text = log.text();
    EXPECT_EQ(stackText(*p), "7");
    EXPECT_NE(text.find("process '' ran 10000 steps without ending"), std::string::npos) << text;

    // Runs to the end inside one another share the count: the outer one is
    // halted as well, and the whole run stays within the bound. One line says
    // so, naming the process that ran into the bound.
    Interpreter* outer = process(u"{ forever } spawnToCompletion 7");
    testing_support::CaptureStream outerLog;
    outer->runToCompletion();
    const std::string outerText = outerLog.text();
    EXPECT_EQ(stackText(*outer), "");
    EXPECT_NE(outerText.find("process '' ran 10000 steps"), std::string::npos) << outerText;
    EXPECT_EQ(std::count(outerText.begin(), outerText.end(), '\n'), 1) << outerText;

    // A script that starts a run to the end in each of its steps, each nested
    // as deep as it may go: a line for each outermost run, not for every run
    // halted inside it (a line each took seconds).
    const ScopedLimit<std::uint64_t> low(Interpreter::stepLimit, 200);
    m_manager.globals().insert(Symbol(u"deep"), Token(code(u"{ deep } spawnToCompletion deep"), true));
    Interpreter* caller = process(u"deep");
    testing_support::CaptureStream deepLog;
    caller->run(30, 0.0f);
    const std::string deepText = deepLog.text();
    const unsigned lines = testing_support::countOf(deepText, "steps without ending");
    EXPECT_GE(lines, 1u) << deepText;
    EXPECT_LE(lines, 30u) << deepText;
}

// With the switch off a report would be dropped, so none is composed: a
// script that keeps running into an undefined name allocates nothing for it.
TEST_F(InterpreterTest, AnUndefinedNameAllocatesNothingWithTheSwitchOff) {
    Interpreter* p = process(u"nope nope 1");
    p->step();
    const testing_support::AllocationCounter counter;
    p->step();
    EXPECT_EQ(counter.peak(), 0u);
    EXPECT_EQ(stackText(*p), "");
}

// Under a memory bound a run to the end may build so much memory for its
// values and no more: past the bound the process is halted at its next step
// with one log line, however it builds (array elements, texts, dictionary
// entries, the symbols it interns), and what it holds then is little more than
// the bound.
TEST_F(InterpreterTest, RunsToTheEndStopAtTheMemoryBound) {
    EXPECT_EQ(Interpreter::memoryLimit, 64u << 20);
    constexpr std::uint64_t LIMIT = 1u << 20;
    const ScopedLimit<std::uint64_t> limit(Interpreter::memoryLimit, LIMIT);
    const struct {
        const char* name;
        const char16_t* text;
    } cases[] = {
        {"an array that grows", u"'a' 0 array def 'grow' { a 1 append grow } def grow"},
        {"arrays made one after another", u"'more' { 1000 array more } def more"},
        {"a text that doubles", u"\"ab\" 'grow' { dup concat grow } def grow"},
        {"a dictionary of new symbols", u"'d' ( ) def 'n' 0 def "
                                        u"'grow' { d n toString stringToSymbol n insert 'n' 1 += grow } def grow"},
    };
    for (const auto& c : cases) {
        Interpreter* p = process(c.text);
        const std::int64_t before = error::countedBytes();
        testing_support::CaptureStream log;
        {
            const Interpreter::MemoryBound bound;
            p->runToCompletion();
        }
        const std::string text = log.text();
        EXPECT_TRUE(p->haltedAtBound()) << c.name;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
        EXPECT_EQ(countOf(text, "process 'p' built more than 1048576 bytes of values while running to its end; halted"), 1u)
            << c.name << ": " << text;
        EXPECT_LT(error::countedBytes() - before, static_cast<std::int64_t>(4 * LIMIT)) << c.name;
        m_manager.removeHalted();
    }
}

// The array builtin makes no block past what the runs under a memory bound
// may still build: it fails, and the runs stop at their next step, inner and
// outer alike. Under no bound the same array is made.
TEST_F(InterpreterTest, AnArrayPastTheMemoryBoundIsNotMade) {
    const ScopedLimit<std::uint64_t> limit(Interpreter::memoryLimit, 1u << 20);
    Interpreter* p = process(u"{ 1000 array 100000 array 7 } spawnToCompletion 8");
    const std::int64_t before = error::countedBytes();
    std::string printed;
    testing_support::CaptureStream log;
    {
        ErrorOutput output;
        const Interpreter::MemoryBound bound;
        const Interpreter::MemoryBound inner;   // adds nothing
        p->runToCompletion();
        printed = output.text();
    }
    EXPECT_LT(error::countedBytes() - before, 1 << 20);
    EXPECT_EQ(stackText(*p), "");
    EXPECT_TRUE(p->haltedAtBound());
    EXPECT_EQ(printed, report("m", "", "builtin_array: array size is more than a run to the end may build"));
    EXPECT_EQ(countOf(log.text(), "built more than"), 1u) << log.text();

    Interpreter* unbounded = process(u"100000 array size");
    unbounded->runToCompletion();
    EXPECT_EQ(stackText(*unbounded), "100000");
    EXPECT_FALSE(unbounded->haltedAtBound());
}

// Runs to the end nest on the machine's stack: a process that runs itself to
// the end over and over is stopped 64 runs deep with one log line, and the
// runs around it go on to their ends. Doubled at every level, the runs still
// log one line.
TEST_F(InterpreterTest, RunsToTheEndNestAtMost64Deep) {
    EXPECT_EQ(Interpreter::runNestingLimit, 64u);
    const struct {
        const char* name;
        const char16_t* text;
        unsigned nesting;
    } cases[] = {
        // (end: the definition goes to the manager's globals, where the new
        // processes find it)
        {"one run inside the other", u"end 'r' { { r } spawnToCompletion } def r 7", 64},
        {"two runs inside each", u"end 'r' { { r } spawnToCompletion { r } spawnToCompletion } def r 7", 8},
    };
    for (const auto& c : cases) {
        Interpreter* p = process(c.text);
        testing_support::CaptureStream log;
        {
            const ScopedLimit<unsigned> limit(Interpreter::runNestingLimit, c.nesting);
            p->runToCompletion();
        }
        const std::string text = log.text();
        EXPECT_EQ(stackText(*p), "7") << c.name;
        EXPECT_FALSE(p->haltedAtBound()) << c.name;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << c.name << ": " << text;
        EXPECT_EQ(countOf(text, "process '' would run to its end inside " + std::to_string(c.nesting) + " others; halted"),
                  1u)
            << c.name << ": " << text;
        m_manager.removeHalted();
    }
}

// Recursion that is not in tail position deepens the procedure stack: past
// 100,000 frames the process gets one "procedure stack overflow" and halts.
TEST_F(InterpreterTest, TheProcedureStackIsBounded) {
    EXPECT_EQ(Interpreter::procedureDepthLimit, 100000u);
    m_manager.globals().insert(Symbol(u"deeper"), Token(code(u"deeper 1"), true));
    Interpreter* p = process(u"deeper");
    std::string printed;
    testing_support::CaptureStream log;
    {
        ErrorOutput output;
        p->runToCompletion();
        printed = output.text();
    }
    EXPECT_EQ(p->state(), Interpreter::STATE_HALTED);
    EXPECT_EQ(p->procedureDepth(), 0u);
    EXPECT_EQ(stackText(*p), "");
    EXPECT_EQ(printed, report("m", "p", "procedure stack overflow"));
    EXPECT_NE(log.text().find("process 'p' procedure stack overflow; halted"), std::string::npos);
}

}  // namespace
