// The token-file reader over any file.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "bang/Serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.!.bin");
    file.write(data, size);
    const bang::Token token = bang::deserializeFile(file.path());
    return 0;
}
