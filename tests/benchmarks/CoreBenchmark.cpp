// Micro-benchmarks of the core text and container types: interning symbols,
// hash-table look-ups and building strings.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "container/HashTable.h"
#include "misc/Symbol.h"
#include "platform/Text.h"
#include "string/XString.h"

namespace {

// Builds count distinct texts by appending the decimal index to a fixed prefix; for count 3 the
// result is benchName0, benchName1 and benchName2.
std::vector<std::u16string> names(int count) {
    std::vector<std::u16string> result;
    for (int i = 0; i < count; ++i) result.push_back(u"benchName" + platform::fromUtf8(std::to_string(i)));
    return result;
}

// Interning texts that are already in the table (the usual case at run time).
void BM_SymbolIntern(benchmark::State& state) {
    std::vector<std::u16string> texts = names(1000);
    // Each text is interned once before timing and the Symbol is dropped at once, so every look-up
    // in the timed loop finds its text already present.
    for (const auto& t : texts) Symbol s(t.c_str());
    std::size_t i = 0;
    for (auto _ : state) {
        Symbol s(texts[i].c_str());
        benchmark::DoNotOptimize(s);
        // The index wraps to zero after the last text (999 goes to 0), so the loop cycles through
        // all 1000 names in turn rather than repeating one.
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_SymbolIntern);

void BM_SymbolTableLookUp(benchmark::State& state) {
    // state.range(0) is the registered argument, 16 or 1000, giving that many keys, each mapped to
    // its own index.
    std::vector<std::u16string> texts = names(static_cast<int>(state.range(0)));
    std::vector<Symbol> keys;
    container::HashTable<Symbol, int> table;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        keys.push_back(Symbol(texts[k].c_str()));
        table.insert(keys.back(), static_cast<int>(k));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // Keys are built before timing, so the measured cost is only the find, and every find hits
        // a key that is present.
        benchmark::DoNotOptimize(table.find(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_SymbolTableLookUp)->Arg(16)->Arg(1000);

void BM_StringTableLookUp(benchmark::State& state) {
    std::vector<std::u16string> texts = names(static_cast<int>(state.range(0)));
    // Set up exactly as the Symbol table, with String keys in their place, so the two benchmarks
    // differ only in key type.
    std::vector<String> keys;
    container::HashTable<String, int> table;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        keys.push_back(String(texts[k].c_str()));
        table.insert(keys.back(), static_cast<int>(k));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.find(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(BM_StringTableLookUp)->Arg(16)->Arg(1000);

void BM_StringAppendCharacters(benchmark::State& state) {
    for (auto _ : state) {
        String s;
        // Each iteration starts from an empty String and appends one character at a time, cycling
        // a to z; i = 27 gives 'b'.
        for (int i = 0; i < state.range(0); ++i) s.concat(static_cast<char16_t>(u'a' + i % 26));
        benchmark::DoNotOptimize(s.text());
    }
}
BENCHMARK(BM_StringAppendCharacters)->Arg(64)->Arg(1024);

void BM_StringAppendTexts(benchmark::State& state) {
    for (auto _ : state) {
        String s;
        // Appends the five-character text range(0) times, so argument 16 builds an 80-character
        // string.
        for (int i = 0; i < state.range(0); ++i) s.concat(u"word ");
        benchmark::DoNotOptimize(s.text());
    }
}
BENCHMARK(BM_StringAppendTexts)->Arg(16)->Arg(256);

}  // namespace
