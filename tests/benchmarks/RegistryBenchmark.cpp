// Reading a large registry store: a value at the end of a store of n values
// and n / 4 keys. Reading takes time in proportion to the store's size (a
// reading that compared each line with the lines before it would grow with
// n squared); the complexity fit shows which.

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/Registry.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "platform/Text.h"

namespace {

void BM_RegistryReadLargeStore(benchmark::State& state) {
    const int values = static_cast<int>(state.range(0));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("marova2-registry-benchmark-" + std::to_string(platform::processId()) + ".txt");
    {
        std::ofstream store(path, std::ios::binary);
        store << "[Many]\n";
        for (int i = 0; i < values; ++i) store << "v" << i << "=4:" << i << "\n";
        for (int i = 0; i < values / 4; ++i) store << "[K" << i << "]\nx=4:" << i << "\n";
    }
    const std::string before = platform::environmentVariable("MAROVA2_USER_REGISTRY");
    platform::setEnvironmentVariable("MAROVA2_USER_REGISTRY", path.string());
    const std::u16string last = u"V" + platform::fromUtf8(std::to_string(values - 1));
    for (auto _ : state) {
        platform::RegistryValue read;
        benchmark::DoNotOptimize(platform::registryGetValue(platform::RegistryStore::User, u"Many", last, read));
    }
    platform::setEnvironmentVariable("MAROVA2_USER_REGISTRY", before);
    std::filesystem::remove(path);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegistryReadLargeStore)->RangeMultiplier(2)->Range(10000, 80000)->Complexity();

}  // namespace
