#pragma once
// The fuzz targets a replay program holds (ReplayMain.cpp): each target's
// entry point, compiled under the target's own name, with that name. The
// build writes the table of each program (tests/fuzz/CMakeLists.txt).

#include <cstddef>
#include <cstdint>

namespace fuzzing {

struct ReplayTarget {
    const char* name;
    int (*testOneInput)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayTarget replayTargets[];
extern const std::size_t replayTargetCount;

}  // namespace fuzzing
