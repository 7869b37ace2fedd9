// particlec: the particle-system compiler. Reads the text definitions of the
// asset list "particleSystems" and writes the particle-system cache, the binary
// form the game loads, so that a data folder's particle systems are made from
// their source.
//
//   particlec definitions.! cache [data-folder]
//
// The data folder (by default the folder above the one holding the
// definitions, as in <data>/config/particleSystems.!) gives the textures and
// the billboard prototypes the emitters' billboards name: its "textures" and
// "billboards" lists are loaded first, so that each billboard record holds what
// differs from its prototype, as the game reads it back.
//
// The definitions are written in the order of their names. The cache is
// written under a temporary name and renamed into place. When the definitions
// leave no array, or a definition cannot be written, particlec says "could not
// compile <file>" on standard error (the reasons are logged before it) and ends
// with exit code 1; the old cache is kept then.

#include <cstdio>
#include <string>

#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "error/OutOfMemory.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "tools/ToolFiles.h"
#include "video/RendererAssets.h"

namespace {

bool writeCache(KorveldDatabase& database, ParticleSystemFactory& factory, const std::string& cache) {
    return tools::writeWhole(cache, [&](std::FILE* file) {
        container::Vector<Symbol> names;
        factory.names(names, String(u""));
        bool written = true;
        for (unsigned i = 0; written && i < names.size(); ++i)
            written = factory.particleSystemDefinition(names.get(i))->serialize(&database, file);
        return written;
    });
}

bool compile(const std::string& definitions, const std::string& cache, const std::string& dataFolder) {
    bang::FrameworkStartUp scripts(false);
    KorveldDatabase& database = scripts.database();
    database.setPath(string::fromUtf8(dataFolder));
    database.loadAll(1u << KorveldDatabase::STEP_TEXTURES | 1u << KorveldDatabase::STEP_BILLBOARDS);
    ParticleSystemFactory* factory = database.particleSystemFactory();
    return factory->readDefinitions(string::fromUtf8(definitions)) && writeCache(database, *factory, cache);
}

}  // namespace

int main(int argc, char** argv) {
    error::installOutOfMemoryHandler();
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: particlec definitions.! cache [data-folder]\n");
        return 2;
    }
    video::registerAssetManagers();
    registerParticleSystemAssets();
    const std::string definitions = argv[1];
    const std::string dataFolder = argc == 4 ? argv[3] : tools::dataFolderOf(definitions);
    if (!compile(definitions, argv[2], dataFolder)) {
        std::fflush(stdout);
        std::fprintf(stderr, "could not compile %s\n", argv[1]);
        return 1;
    }
    return 0;
}
