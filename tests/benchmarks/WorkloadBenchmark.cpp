// Executed tokens per second of the core builtins on four workloads, the ones
// the peer comparison (bench.sh, with bangrun) times against PostScript and Lua:
// doubly recursive Fibonacci, a counted loop by tail recursion, dictionary
// look-ups under symbol keys and string appends. Sizes are smaller than the
// comparison's, the token mix is the same.
//
// Each run is a process of a script manager with the core builtins, run in
// slices of a million counted steps (as bangrun --budget 1000000 does); the
// results stay on the operand stack and are checked.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"

namespace {

using bang::Interpreter;

constexpr unsigned SLICE = 1000000;

// Runs the script to its end; the counted steps. `top` and `below` get the two
// top operands (numbers), -1 where there is none.
std::uint64_t runWorkload(const char16_t* script, float& top, float& below) {
    bang::ScriptManager manager(nullptr, Symbol(u"bench"));
    Interpreter* process = manager.spawnUnnamed(bang::Parser::translate(String(script), String(u"bench")));
    std::uint64_t steps = 0;
    while (process->state() != Interpreter::STATE_HALTED) steps += process->run(SLICE, 0.033f);
    const bang::Array& operands = process->operands();
    const unsigned n = operands.size();
    top = n >= 1 ? operands.get(n - 1).number() : -1.0f;
    below = n >= 2 ? operands.get(n - 2).number() : -1.0f;
    manager.removeHalted();
    return steps;
}

void runBenchmark(benchmark::State& state, const char16_t* script, float expectedTop, float expectedBelow) {
    std::uint64_t steps = 0;
    float top = 0.0f;
    float below = 0.0f;
    for (auto _ : state) {
        steps += runWorkload(script, top, below);
        benchmark::DoNotOptimize(top);
    }
    if (top != expectedTop || below != expectedBelow) state.SkipWithError("wrong result");
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_WorkloadFibonacci(benchmark::State& state) {
    runBenchmark(state, u"'fib' { dup 2 >= { dup 1 - fib swap 2 - fib + } if } def 0 24 fib", 46368.0f, 0.0f);
}
BENCHMARK(BM_WorkloadFibonacci)->Unit(benchmark::kMillisecond);

void BM_WorkloadTailLoop(benchmark::State& state) {
    // sum of 1..200000 modulo 1000000
    runBenchmark(state,
                 u"'N' 200000 def "
                 u"'sumloop' { dup N <= { swap 1 index + 1000000 modulus swap 1 + sumloop } { pop } ifelse } def "
                 u"0 0 1 sumloop",
                 100000.0f, 0.0f);
}
BENCHMARK(BM_WorkloadTailLoop)->Unit(benchmark::kMillisecond);

void BM_WorkloadDictionary(benchmark::State& state) {
    // 2000 keys, 10 passes of look-ups: the key count and the hits.
    runBenchmark(state,
                 u"'NKEYS' 2000 def 'PASSES' 10 def 'tbl' ( ) def 'keylist' NKEYS array def 'hits' 0 def "
                 u"'buildKeys' { dup NKEYS < { keylist 1 index \"k\" 3 index toString concat stringToSymbol put "
                 u"1 + buildKeys } { pop } ifelse } def "
                 u"'insertKeys' { dup NKEYS < { tbl keylist 2 index at 2 index insert 1 + insertKeys } { pop } ifelse } "
                 u"def "
                 u"'lookupKeys' { dup NKEYS < { tbl keylist 2 index at lookup 1 index == { 'hits' 1 += } if "
                 u"1 + lookupKeys } { pop } ifelse } def "
                 u"'lookupPasses' { dup PASSES < { 0 lookupKeys 1 + lookupPasses } { pop } ifelse } def "
                 u"0 buildKeys 0 insertKeys 0 lookupPasses tbl keys size hits",
                 20000.0f, 2000.0f);
}
BENCHMARK(BM_WorkloadDictionary)->Unit(benchmark::kMillisecond);

void BM_WorkloadStringAppend(benchmark::State& state) {
    // 5000 appends; the final length.
    runBenchmark(state,
                 u"'NSTR' 5000 def "
                 u"'buildStr' { dup NSTR <= { swap 1 index toString concat swap 1 + buildStr } { pop } ifelse } def "
                 u"0 \"\" 1 buildStr stringLength",
                 18893.0f, 0.0f);
}
BENCHMARK(BM_WorkloadStringAppend)->Unit(benchmark::kMillisecond);

}  // namespace
