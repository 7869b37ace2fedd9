// The table of the texture monolith from any file, then the pictures of a few
// names decoded from their offsets as a simple texture would (without a
// device): the seeds name their pictures "stone", "glow" and the empty name.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzSupport.h"
#include "misc/Symbol.h"
#include "surface/JPEGLoader.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("textures.dat");
    static const Symbol names[] = {Symbol(u"stone"), Symbol(u"glow"), Symbol::empty()};
    file.write(data, size);
    TextureManager manager(nullptr);
    if (!manager.loadMonolith(file.path())) return 0;
    for (const Symbol& name : names) {
        std::FILE* monolith = nullptr;
        TextureManager::MonolithAddress address;
        if (!manager.monolithAddress(name, monolith, address)) continue;
        surface::Surface picture;
        if (address.alphaOffset >= 0)
            surface::JPEGLoader::loadJPEGPairAt(monolith, address.colorOffset, address.alphaOffset, picture);
        else if (std::fseek(monolith, address.colorOffset, SEEK_SET) == 0)
            surface::JPEGLoader::decodeJPEG(monolith, picture);
    }
    return 0;
}
