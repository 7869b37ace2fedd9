// The PNG loader over any file: the header alone, then the whole picture.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fuzz.png");
    file.write(data, size);
    std::uint32_t width = 0, height = 0, format = 0;
    surface::PNGLoader::readPNGInfo(file.path(), width, height, format);
    surface::Surface picture;
    surface::PNGLoader::loadPNG(file.path(), picture);
    return 0;
}
