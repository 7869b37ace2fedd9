// The particle-system cache from any file, read by the factory of an asset
// database of its own (the billboards' prototypes and textures are looked up
// there and come out as placeholders), then every definition read written back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "file/BufferBinary.h"
#include "misc/Symbol.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("particleSystems.bin");
    static const bool answered = (fuzzing::answerMessageBoxes(), true);
    (void)answered;
    file.write(data, size);
    file::BufferBinary buffer(file.path());
    if (!buffer.isValid()) return 0;

    KorveldDatabase database(Symbol(u"fuzz"), String(u""));
    ParticleSystemFactory factory(&database);
    factory.deserialize(buffer);

    container::Vector<Symbol> names;
    factory.names(names, String(u""));
    std::vector<char> written(2 * size + 64);
    for (Symbol name : names) {
        std::FILE* out = fmemopen(written.data(), written.size(), "wb");
        if (!out) break;
        factory.particleSystemDefinition(name)->serialize(&database, out);
        std::fclose(out);
    }
    return 0;
}
