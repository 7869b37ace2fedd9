// The particle-system cache from any file, read by the factory of an asset
// database of its own (the billboards' prototypes and textures are looked up
// there and come out as placeholders), then every definition read written back
// and the systems of the first ones run for a few updates.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "file/BufferBinary.h"
#include "misc/Symbol.h"
#include "particleSystem/ParticleSystem.h"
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

    // One update gives birth to at most 65,536 particles per emitter: the
    // systems run are those of the first definitions, up to 16 emitters.
    unsigned emitters = 0;
    for (Symbol name : names) {
        ParticleSystemDefinition* definition = factory.particleSystemDefinition(name);
        emitters += definition->emitterCount();
        if (emitters > 16) break;
        ParticleSystem* system = definition->create();
        for (int update = 0; update < 3; ++update) system->update(0.033f);
        delete system;
    }
    return 0;
}
