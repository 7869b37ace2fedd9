// Interpreter throughput: executed tokens per second for a recursive Fibonacci
// and a counted loop written in the script language.
//
// The arithmetic and comparisons are the benchmark's own small handlers (with
// the usual operand checks), so the figure measures the interpreter itself:
// dispatch, name look-up through the dictionary stack, procedure frames and
// tail calls.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"

namespace {

using bang::Interpreter;
using bang::Token;

template <class Operation>
void binary(Interpreter& interpreter, std::int32_t& failed, const char* namestring, Operation operation) {
    bang::BuiltinArguments arguments(interpreter, failed, namestring);
    float rhs = 0.0f;
    float lhs = 0.0f;
    if (!arguments.popNumber(u"rhs", rhs) || !arguments.popNumber(u"lhs", lhs)) return;
    interpreter.push(operation(lhs, rhs));
}

void add(Interpreter& interpreter, std::int32_t& failed) {
    binary(interpreter, failed, "bench_add", [](float a, float b) { return Token(a + b); });
}
void subtract(Interpreter& interpreter, std::int32_t& failed) {
    binary(interpreter, failed, "bench_subtract", [](float a, float b) { return Token(a - b); });
}
void less(Interpreter& interpreter, std::int32_t& failed) {
    binary(interpreter, failed, "bench_less", [](float a, float b) { return Token::fromBool(a < b); });
}
void greater(Interpreter& interpreter, std::int32_t& failed) {
    binary(interpreter, failed, "bench_greater", [](float a, float b) { return Token::fromBool(a > b); });
}

class Scripts {
public:
    Scripts() : m_manager(nullptr, Symbol(u"bench")) {
        bang::defineBuiltin(m_manager.system(), u"+", add);
        bang::defineBuiltin(m_manager.system(), u"-", subtract);
        bang::defineBuiltin(m_manager.system(), u"<", less);
        bang::defineBuiltin(m_manager.system(), u">", greater);
        m_manager.defineProcedureFromText(String(u"dup 2 < { } { dup 1 - fib swap 2 - fib + } ifelse"),
                                          Symbol(u"fib"));
        m_manager.defineProcedureFromText(String(u"dup 0 > { 1 - loop } if"), Symbol(u"loop"));
    }

    // Runs the script as a process in slices of 20 counted steps; the steps taken.
    std::uint64_t run(const char16_t* script, float& result) {
        Interpreter* process = m_manager.spawnUnnamed(bang::Parser::translate(String(script), String(u"bench")));
        std::uint64_t steps = 0;
        while (process->state() != Interpreter::STATE_HALTED) steps += process->run(20, 0.033f);
        result = process->top() ? process->top()->number() : -1.0f;
        m_manager.removeHalted();
        return steps;
    }

private:
    bang::ScriptManager m_manager;
};

void runScript(benchmark::State& state, const char16_t* script, float expected) {
    Scripts scripts;
    std::uint64_t steps = 0;
    float result = 0.0f;
    for (auto _ : state) {
        steps += scripts.run(script, result);
        benchmark::DoNotOptimize(result);
    }
    if (result != expected) state.SkipWithError("wrong result");
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_RecursiveFibonacci(benchmark::State& state) { runScript(state, u"20 fib", 6765.0f); }
BENCHMARK(BM_RecursiveFibonacci)->Unit(benchmark::kMillisecond);

void BM_CountedLoop(benchmark::State& state) { runScript(state, u"100000 loop", 0.0f); }
BENCHMARK(BM_CountedLoop)->Unit(benchmark::kMillisecond);

}  // namespace
