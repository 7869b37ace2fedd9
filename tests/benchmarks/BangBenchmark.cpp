// Script loading: translating about 1 MB of script text against reading the
// same code back from its token file.

#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bang/Parser.h"
#include "bang/Serializer.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "string/XString.h"

namespace {

// Data records and procedures in the style of the game's scripts, repeated
// until the text reaches `bytes` characters.
String scriptText(std::size_t bytes) {
    std::string text;
    // The length is checked only before each record, so the text overshoots `bytes` by up to one
    // record; the record number varies the name, price (i % 97) and position so records differ.
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "% record " + n + "\n";
        text += "'item" + n + "' ( name: \"Item number " + n + "\" kind: 'shell' price: " + std::to_string(i % 97) +
                ".25 position: [ " + std::to_string(i % 13) + " -0.5 ." + std::to_string(i % 10) +
                " ] tags: [ 'beach' 'rare' ] visible: true ) def\n";
        // The doubled backslash puts a backslash and a t inside the script's string literal.
        text += "'use" + n + "' { dup 'price' lookup 2 * \"used\\t\" print { pop } if } def\n";
    }
    return string::fromUtf8(text);
}

const String& sampleText() {
    // 1 << 20 is 1,048,576 characters, built once on first use and shared by both benchmarks.
    static const String text = scriptText(1 << 20);
    return text;
}

std::string tokenFilePath() {
    // The token file is written once, on first use, from a translation of the same sample text;
    // the process id keeps runs of separate processes from sharing a file.
    static const std::string path = [] {
        const std::string file =
            platform::temporaryDirectory() + "/bang-benchmark-" + std::to_string(platform::processId()) + ".!.bin";
        bang::Serializer serializer(string::fromUtf8(file));
        serializer.serialize(bang::Token(bang::Parser::translate(sampleText(), String(u"bench.!")), true));
        // The lambda cannot capture, so it rebuilds the same path from the same pieces.
        std::atexit([] {
            platform::removeFile(platform::temporaryDirectory() + "/bang-benchmark-" +
                                 std::to_string(platform::processId()) + ".!.bin");
        });
        return file;
    }();
    return path;
}

void BM_ParseScriptText(benchmark::State& state) {
    const String& text = sampleText();
    for (auto _ : state) {
        bang::Array code = bang::Parser::translate(text, String(u"bench.!"));
        benchmark::DoNotOptimize(code);
    }
    // Throughput counts characters of the text, not the serialized size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.numChars());
}
BENCHMARK(BM_ParseScriptText)->Unit(benchmark::kMillisecond);

void BM_ReadTokenFile(benchmark::State& state) {
    // Calling tokenFilePath before the loop keeps the one-time parse and write outside the timing.
    const String file = string::fromUtf8(tokenFilePath());
    for (auto _ : state) {
        bang::Token code = bang::deserializeFile(file);
        benchmark::DoNotOptimize(code);
    }
    // Rated against the script text's length, not the token file's, so both benchmarks report
    // comparable throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * sampleText().numChars());
}
BENCHMARK(BM_ReadTokenFile)->Unit(benchmark::kMillisecond);

}  // namespace
