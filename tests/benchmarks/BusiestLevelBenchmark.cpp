// The frames of the busiest minigame levels the data folder ships
// (tools/measure-minigame-frames measures every level): the word game's first
// level (the sea behind a wall of letter bubbles, the fish and
// the first hint), the bowling game's first level, its tutorial on the dock
// (the sea with its waves, what lies under it, the dock, the pins and their
// shadows, the hints), the match-three game's "Fruit frozen in the ice"
// (its main path's third level: a board of ice, ice blocks, freeze slots and
// borders round its holes), and the bubble-chain game's reef (its main path's
// third level, "The wreck on the reef": the sea floor, caustics, the water
// and its swell, two tracks, the wreck, the whirlpool and the launcher's aim
// beam).
// Played in process on the benchmarks' 800 by 600 OpenGL canvas: each
// iteration is one frame of the program's loop, its update and drawing,
// finished by the renderer. The reported time is the process's CPU time per
// frame, every thread's (the software renderer's included); cpu_ms_median and
// cpu_ms_p95 are the frames' median and 95th percentile (goal: the 95th
// percentile under 10 ms in a Release build, on one processor). The game is
// made once for the process: one of them runs at a time (--benchmark_filter).
//
// The label's frame hash hashes the pixels of three frames before the
// measured ones; with MAROVA2_LEVEL_FRAMES naming a folder, those frames are
// saved there as PNG files. The match-three level deals its fruit from the
// clock, so two runs show the same board only in a build whose deal is fixed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "MinigameLevelFrame.h"
#include "platform/System.h"

namespace busiest_level_benchmark {

// Frames played before the measured ones: the level's opening settles.
constexpr unsigned SETTLING_FRAMES = 90;

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void measureLevel(benchmark::State& state, const std::string& game, const std::string& path, unsigned index) {
    static benchmarking::MinigameLevelFrame* level = nullptr;
    static std::string made;
    static std::uint32_t hash = 0;
    const std::string wanted = game + " " + path + " " + std::to_string(index);
    if (level && made != wanted) {
        state.SkipWithError("the game is made once for the process: run one level's benchmark at a time");
        return;
    }
    if (!level) {
        made = wanted;
        level = new benchmarking::MinigameLevelFrame(game, path, index);
        if (level->ready()) {
            for (unsigned frame = 1; frame <= SETTLING_FRAMES; ++frame) {
                level->frame();
                if (frame % 30 != 0) continue;
                // MAROVA2_LEVEL_FRAMES=<folder> keeps the hashed frames there.
                const std::string folder = platform::environmentVariable("MAROVA2_LEVEL_FRAMES");
                hash = hash * 31u + level->frameHash(folder.empty() ? folder : folder + "/frame" +
                                                                                 std::to_string(frame) + ".png");
            }
        }
    }
    if (!level->ready()) {
        state.SkipWithError("the level did not begin on the screen \"game\"");
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        const double used = level->frame();
        state.SetIterationTime(used);
        seconds.push_back(used);
    }
    state.counters["cpu_ms_median"] = percentile(seconds, 0.5) * 1000.0;
    state.counters["cpu_ms_p95"] = percentile(seconds, 0.95) * 1000.0;
    char label[32];
    std::snprintf(label, sizeof label, "frame hash %08x", static_cast<unsigned>(hash));
    state.SetLabel(label);
}

void BM_WaterWordsBusiestLevelFrame(benchmark::State& state) { measureLevel(state, "waterWords", "main", 0); }
BENCHMARK(BM_WaterWordsBusiestLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

void BM_CocoBowlBusiestLevelFrame(benchmark::State& state) { measureLevel(state, "cocoBowl", "main", 0); }
BENCHMARK(BM_CocoBowlBusiestLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

void BM_CascadeBusiestLevelFrame(benchmark::State& state) { measureLevel(state, "cascade", "main", 2); }
BENCHMARK(BM_CascadeBusiestLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

void BM_PufferPopperBusiestLevelFrame(benchmark::State& state) { measureLevel(state, "pufferPopper", "main", 2); }
BENCHMARK(BM_PufferPopperBusiestLevelFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

}  // namespace busiest_level_benchmark
