// The binary forms of strings and symbols: a run of string and symbol forms read
// from a file buffer until one fails, and a run of symbol forms from a stream.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzSupport.h"
#include "file/BufferBinary.h"
#include "misc/Symbol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.bin");
    file.write(data, size);
    file::BufferBinary buffer(file.path());
    if (buffer.isValid()) {
        String text;
        Symbol symbol;
        while (!buffer.atEnd() && text.deserialize(buffer) && !buffer.atEnd() && symbol.deserialize(buffer)) {
        }
    }

    if (size > 0) {
        std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        if (stream) {
            Symbol symbol;
            while (symbol.deserialize(stream)) {
            }
            std::fclose(stream);
        }
    }
    return 0;
}
