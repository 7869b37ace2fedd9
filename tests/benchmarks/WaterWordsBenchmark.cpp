// The word game's search for every word a grid spells: a full 7 x 8 grid of
// seeded letters (English letter frequencies) against the system dictionary
// (/usr/share/dict/words, the package wamerican), compiled here as the game
// compiles its list. A bonus round runs this search inside one frame: it
// should stay under 5 ms in a Release build.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "WaterWords/source/LetterGrid.h"
#include "WaterWords/source/Tile.h"
#include "container/Vector.h"
#include "math/GridAddress.h"
#include "math/Random.h"
#include "string/WordList.h"
#include "string/XString.h"

namespace {

// The dictionary, compiled once into a temporary file and loaded; false when
// the system has no dictionary.
bool loadSystemWords(xstring::WordList& list) {
    std::ifstream in("/usr/share/dict/words");
    if (!in) return false;
    std::vector<std::u16string> words;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) words.push_back(std::u16string(string::fromUtf8(line).text()));
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    container::Vector<String> compiled;
    for (const std::u16string& word : words) compiled.put(String(word.c_str()));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "marova2-waterwords-benchmark.cmp";
    xstring::WordList::saveCompiled(compiled, string::fromUtf8(path.string()));
    list.load(string::fromUtf8(path.string()));
    std::filesystem::remove(path);
    return list.numWords() > 0;
}

void BM_WaterWordsFindAllWords(benchmark::State& state) {
    static xstring::WordList words;
    static const bool loaded = loadSystemWords(words);
    if (!loaded) {
        state.SkipWithError("no /usr/share/dict/words (the package wamerican)");
        return;
    }
    // Letters as often as in English text, more or less.
    const char16_t* const pool = u"eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnsssssshhhhhhrrrrrrddddllllccuummwwffggyyppbbvkjxqz";
    const int poolSize = static_cast<int>(std::char_traits<char16_t>::length(pool));
    math::seedRandom(97);
    waterWords::LetterGrid grid;
    grid.reset(7, 8);
    for (std::uint32_t x = 0; x < 7; ++x)
        for (std::uint32_t y = 0; y < 8; ++y)
            grid.addTile(math::GridAddress(x, y))->setLetter(pool[math::randomInt(0, poolSize - 1)]);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<String> result;
        grid.findAllWords(words, result);
        found = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_WaterWordsFindAllWords)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The game's own list (data/WaterWords/config/words.cmp, tools/make-data-words).
std::filesystem::path ownList() {
    return std::filesystem::path(__FILE__).parent_path() / "../../data/WaterWords/config/words.cmp";
}

// Loading the game's own list, as its engine does once at its start.
void BM_WaterWordsLoadOwnList(benchmark::State& state) {
    if (!std::filesystem::exists(ownList())) {
        state.SkipWithError("no data/WaterWords/config/words.cmp beside the sources");
        return;
    }
    const String path = string::fromUtf8(ownList().string());
    std::size_t count = 0;
    for (auto _ : state) {
        xstring::WordList words;
        words.load(path);
        count = words.numWords();
        benchmark::DoNotOptimize(count);
    }
    state.counters["words"] = static_cast<double>(count);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ownList()));
}
BENCHMARK(BM_WaterWordsLoadOwnList)->Unit(benchmark::kMillisecond);

// The search with the game's own list on the 9 x 10 grid of its levels.
void BM_WaterWordsFindAllWordsOwnList(benchmark::State& state) {
    static xstring::WordList words;
    static const bool loaded = [] {
        if (!std::filesystem::exists(ownList())) return false;
        words.load(string::fromUtf8(ownList().string()));
        return words.numWords() > 0;
    }();
    if (!loaded) {
        state.SkipWithError("no data/WaterWords/config/words.cmp beside the sources");
        return;
    }
    const char16_t* const pool = u"aaaaaaaabbcccdddeeeeeeeeeeeffggghhhhiiiiiiijkllllmmmnnnnnnooooooopppqrrrrrrsssssstttttttttuuuvwwxyyz";
    const int poolSize = static_cast<int>(std::char_traits<char16_t>::length(pool));
    math::seedRandom(98);
    waterWords::LetterGrid grid;
    grid.reset(9, 10);
    for (std::uint32_t x = 0; x < 9; ++x)
        for (std::uint32_t y = 0; y < 10; ++y)
            grid.addTile(math::GridAddress(x, y))->setLetter(pool[math::randomInt(0, poolSize - 1)]);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<String> result;
        grid.findAllWords(words, result);
        found = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["words"] = static_cast<double>(found);
}
BENCHMARK(BM_WaterWordsFindAllWordsOwnList)->Unit(benchmark::kMillisecond);

}  // namespace
