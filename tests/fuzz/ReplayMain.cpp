// The main of the fuzz targets' replay programs in the normal builds: the first
// argument names the target, and each file named after it, and every file
// inside each folder named there (in name order), is fed once to the target. A
// crash shows which file was running; an exit code of 0 means every input was
// read without one. No input at all is a failure, so a missing corpus folder
// does not pass silently; so is a target the program does not hold.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ReplayTargets.h"

namespace {

bool readInput(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The target of the name; null when the program holds none of that name.
const fuzzing::ReplayTarget* findTarget(std::string_view name) {
    for (std::size_t i = 0; i < fuzzing::replayTargetCount; ++i)
        if (name == fuzzing::replayTargets[i].name) return &fuzzing::replayTargets[i];
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const fuzzing::ReplayTarget* target = argc > 1 ? findTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <corpus folder or input file>...\n", argv[0]);
        if (argc > 1) std::fprintf(stderr, "no target %s; the targets are:\n", argv[1]);
        for (std::size_t i = 0; i < fuzzing::replayTargetCount; ++i)
            std::fprintf(stderr, "  %s\n", fuzzing::replayTargets[i].name);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path argument(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(argument, error)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(argument, error))
                if (entry.is_regular_file()) found.push_back(entry.path());
            std::sort(found.begin(), found.end());
            inputs.insert(inputs.end(), found.begin(), found.end());
        } else {
            inputs.push_back(argument);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s %s <corpus folder or input file>...: no inputs given or found\n", argv[0],
                     target->name);
        return 2;
    }

    std::vector<std::uint8_t> bytes;
    for (const auto& input : inputs) {
        if (!readInput(input, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 2;
        }
        std::printf("running %s (%zu bytes)\n", input.c_str(), bytes.size());
        std::fflush(stdout);
        // An empty vector's data() may be null; the fuzzer always passes a pointer.
        static const std::uint8_t nothing = 0;
        target->testOneInput(bytes.empty() ? &nothing : bytes.data(), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
