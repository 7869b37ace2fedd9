#pragma once
// KorveldDatabase: the application's asset database, the one Database of the
// system, which the Framework makes under the name "framework". Every named
// asset is fetched from one of its managers; each manager is made on the first
// call of its accessor and deleted with the database.
//
// The header sits with the script language because the script system's
// start-up (bang::FrameworkStartUp, in the core library that the postcard
// program and the tools link as well) makes the database. Everything that needs
// more than the core library is defined further up, with its owner:
// - each manager accessor with its manager (soundLibrary in audio/Library.cpp,
//   textureManager in texture/TextureManager.cpp, billboard2DManager in
//   video/Billboard2DManager.cpp, particleSystemFactory in
//   particleSystem/ParticleSystemAssets.cpp, shapeManager in
//   shape/ShapeAssets.cpp, the mesh definition table in
//   mesh/MeshDefinitionTable.cpp, the others with theirs);
// - the asset-list loader (beginLoad, loadStep, loadAll, reloadAll,
//   loadSettings, listManager) in framework/KorveldDatabase.cpp; it reaches the
//   managers through the table of framework/AssetLists.h, which each library
//   fills at start-up, so that a program linking only the lower libraries
//   still links (a list without a registered manager gets a stand-in).
// The destructor and asKorveldDatabase stay inline: the managers are deleted
// through the header-only AssetManager base.

#include <cstdint>

#include "bang/Database.h"
#include "file/BufferBinary.h"
#include "framework/AssetManager.h"

namespace animation {
class SkeletonManager;
}
namespace audio {
class Library;
}
namespace game {
class ObstacleFactory;
}
namespace mesh {
class MeshDefinition;
class MeshDefinitionTable;
}  // namespace mesh
namespace shape {
class ShapeManager;
}
class Billboard2DManager;
class DropFactory;
class FontFactory;
class ParticleSystemFactory;
class TextureManager;
class WorldManager;

class KorveldDatabase : public Database {
public:
    // The asset lists in load order: the step index of each.
    enum AssetListStep : unsigned {
        STEP_TEXTURES = 0,
        STEP_BILLBOARDS = 1,
        STEP_FONTS = 2,
        STEP_SOUNDS = 3,
        STEP_SHAPES = 4,
        STEP_PARTICLE_SYSTEMS = 5,
        STEP_SKELETONS = 6,
        STEP_OBSTACLES = 7,
        STEP_DROPS = 8,
        STEP_WORLDS = 9,
        STEP_COUNT = 10,
    };
    // The selection bit of a step is 1 << step; every list.
    static constexpr unsigned ALL_LISTS = (1u << STEP_COUNT) - 1;

    KorveldDatabase(Symbol name, const String& path) : Database(name, path) {}
    ~KorveldDatabase() override {
        delete m_soundLibrary;
        delete m_billboard2DManager;
        delete m_dropFactory;
        delete m_fontFactory;
        delete m_obstacleFactory;
        delete m_particleSystemFactory;
        delete m_shapeManager;
        delete m_skeletonManager;
        delete m_textureManager;
        delete m_worldManager;
        delete m_meshDefinitions;
        for (AssetManager* standIn : m_standIns) delete standIn;
    }
    KorveldDatabase* asKorveldDatabase() override { return this; }

    // ---- loading the asset lists (framework/KorveldDatabase.cpp) ------------------------------
    // Back to the first list; logs "Loading database...".
    void beginLoad();
    // Loads the list of the current step when its bit is set in `bits`, then
    // moves to the next step; after the last list it marks loading finished.
    void loadStep(unsigned bits);
    bool isLoaded() const { return m_loadingFinished; }
    // beginLoad, then loadStep until loading has finished.
    void loadAll(unsigned bits);
    // Deletes the selected managers, then loadAll.
    void reloadAll(unsigned bits);
    // Reads "/database.!" of the database folder when it exists.
    void loadSettings();
    // The index of the next list to load.
    std::int32_t loadStepIndex() const { return m_loadStep; }
    bool loadsMonolithicSkeletons() const { return m_monolithicSkeletons; }
    // The list buffer's next byte; false when it holds no more.
    bool peekByte(unsigned char& byte) const { return m_listBuffer.peekByte(byte); }
    // The manager that reads the list of the step: the registered one (made on
    // first use), or a stand-in that holds nothing when none is registered.
    AssetManager* listManager(unsigned step);

    // ---- the managers, each made on the first call -------------------------------------------
    audio::Library* soundLibrary();
    Billboard2DManager* billboard2DManager();
    DropFactory* dropFactory();
    FontFactory* fontFactory();
    game::ObstacleFactory* obstacleFactory();
    ParticleSystemFactory* particleSystemFactory();
    shape::ShapeManager* shapeManager();
    animation::SkeletonManager* skeletonManager();
    TextureManager* textureManager();
    WorldManager* worldManager();

    // ---- named mesh definitions (no list file; the table owns them) ----------------------------
    mesh::MeshDefinitionTable* meshDefinitions();
    // Null for a name that is not held.
    mesh::MeshDefinition* meshDefinition(Symbol name);
    // Held under its name; a definition of the same name is deleted.
    void addMeshDefinition(mesh::MeshDefinition* definition);
    bool hasMeshDefinition(Symbol name);

private:
    // The member that owns the manager of the step.
    AssetManager*& managerOfStep(unsigned step);

    std::int32_t m_loadStep = 0;
    bool m_loadingFinished = false;
    bool m_monolithicSkeletons = false;
    file::BufferBinary m_listBuffer;
    AssetManager* m_soundLibrary = nullptr;
    AssetManager* m_billboard2DManager = nullptr;
    AssetManager* m_dropFactory = nullptr;
    AssetManager* m_fontFactory = nullptr;
    AssetManager* m_obstacleFactory = nullptr;
    AssetManager* m_particleSystemFactory = nullptr;
    AssetManager* m_shapeManager = nullptr;
    AssetManager* m_skeletonManager = nullptr;
    AssetManager* m_textureManager = nullptr;
    AssetManager* m_worldManager = nullptr;
    AssetManager* m_meshDefinitions = nullptr;
    // The stand-ins of the lists without a registered manager, by step.
    AssetManager* m_standIns[STEP_COUNT] = {};
};

// The current asset database: the default database's asset-database view
// (null while the default database is missing or no asset database).
inline KorveldDatabase* db() {
    Database* database = Database::defaultDatabase();
    return database ? database->asKorveldDatabase() : nullptr;
}
