// The token-file reader over any file, then the printers over what it read
// (which is then freed). What reading takes is bounded by the file's size:
// TokenFileFuzz.options gives inputs of up to 1 MB a memory limit that a
// reader allocating what the counts claim would break.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "bang/Serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.!.bin");
    file.write(data, size);
    const bang::Token token = bang::deserializeFile(file.path());
    if (token.type() == bang::TYPE_ERROR) return 0;
    const String plain = token.toString();
    const String pretty = token.toPrettyString();
    return 0;
}
