/*
 * Runs the Pirates minigame. At init it adds two tile meshes to the database and fills definition
 * tables from script procedures: ammo, animals, ships, ship sets, wave settings and piece layouts.
 * clearTables empties these tables on shutdown and on destruction. The engine owns the current
 * Level, made only for the default mode. The free functions at the end reach the running Pirates
 * engine and its level, doing nothing or returning a default value when no Pirates engine is
 * current.
 */
#include "Pirates/source/Pirates.h"

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesHud.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/ShipDefinition.h"
#include "bang/Array.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "framework/GameEngine.h"
#include "game/GameEngines.h"
#include "math/Random.h"
#include "mesh/IndexList.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "mesh/Primitives.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "sceneItems/LevelWater.h"
#include "water/Waves.h"

namespace pirates {

namespace {

// Names the reader in log messages about definition data.
const char16_t* const PIRATES_ENGINE_READER = u"pirates::Pirates::engineInit";

// Reads each dictionary the procedure leaves into a new definition stored
// under its own name; a definition of the same name is deleted at once.
template <class Definition>
void defineByName(bang::ScriptManager& scripts, Symbol procedure,
                  container::HashTable<Symbol, Definition*>& table, Symbol (*nameOf)(const Definition&)) {
    minigame::forEachDefinition(scripts.runProcedure(procedure), PIRATES_ENGINE_READER, procedure,
                                [&](const bang::Dictionary& element) {
                                    // The definition must be read before it can be stored, because
                                    // its name comes from the data itself.
                                    auto* definition = new Definition();
                                    definition->read(element);
                                    const Symbol name = nameOf(*definition);
                                    delete table.find(name);
                                    table.insert(name, definition);
                                });
}

// A copy of the mesh definition under another name: the same vertices and parts.
mesh::MeshDefinition* renamedMeshDefinition(const mesh::MeshDefinition& source, Symbol name) {
    // The copy keeps the source's kind, its 2D flag and its texture-coordinate flag. Each vertex
    // attribute is copied only where the source has it.
    auto* copy = new mesh::MeshDefinition(name, source.kind(), source.is2D(), source.hasTexCoords());
    copy->allocate(source.vertexCount());
    for (std::uint32_t i = 0; i < source.vertexCount(); ++i) {
        if (source.is2D())
            copy->position2D(i) = source.position2D(i);
        else
            copy->position(i) = source.position(i);
        if (source.hasNormals()) copy->normal(i) = source.normal(i);
        if (source.hasColors()) copy->color(i) = source.color(i);
        if (source.hasTexCoords()) copy->texCoord(i) = source.texCoord(i);
    }
    for (unsigned p = 0; p < source.partCount(); ++p) {
        const mesh::Part& part = *source.part(p);
        // Parts and index lists are rebuilt as new objects, so the copy shares none of them with
        // the source. Texture, material and shade model are passed over as they are.
        auto* made = new mesh::Part(part.id());
        made->setTexture(part.texture());
        made->setMaterial(part.material());
        made->setShadeModel(part.shadeModel());
        for (unsigned l = 0; l < part.indexListCount(); ++l) {
            const mesh::IndexList& list = *part.indexList(l);
            auto* indices = new mesh::IndexList(list.kind());
            indices->allocate(list.count());
            for (std::uint32_t k = 0; k < list.count(); ++k) indices->set(k, list.get(k));
            made->addIndexList(indices);
        }
        copy->addPart(made);
    }
    // The caller owns the copy; addTileMesh hands it to the database.
    return copy;
}

void addTileMesh(KorveldDatabase& database, Symbol name, bool partPerSide) {
    // An existing mesh of the name is kept, so a repeated engineInit adds nothing.
    if (database.hasMeshDefinition(name)) return;
    const std::unique_ptr<mesh::MeshDefinition> box(mesh::makeThreeQuartersBox(
        mesh::MeshDefinition::KIND_NORMALS, math::Vector3D(5.0f, 2.5f, 5.0f), partPerSide));
    // The temporary box is freed when the function returns, and only its renamed copy is stored.
    // If no box is made, nothing is added.
    if (box) database.addMeshDefinition(renamedMeshDefinition(*box, name));
}

}  // namespace

Pirates::Pirates() : minigame::MinigameEngine(Symbol(u"pirates")) {}

Pirates::~Pirates() {
    // The level goes first, because its pieces hold pointers to the piece layouts that clearTables
    // deletes.
    m_level.reset();
    clearTables();
}

// ---- the engine ------------------------------------------------------------------------------------

void Pirates::engineInit() {
    minigame::MinigameEngine::engineInit();
    addTileMeshes();
    defineAmmo();
    defineAnimals();
    defineShips();
    defineShipSets();
    defineWaves();
    definePieceLayouts();
}

void Pirates::engineShutdown() {
    minigame::MinigameEngine::engineShutdown();
    clearTables();
}

void Pirates::clearTables() {
    m_ammoDefinitions.deleteAllValues();
    m_animalDefinitions.deleteAllValues();
    m_shipSets = bang::Dictionary();
    m_shipDefinitions.deleteAllValues();
    m_waveSettings = bang::Dictionary();
    while (!m_pieceLayouts.empty()) m_pieceLayouts.pop_back();
}

void Pirates::end() {
    minigame::MinigameEngine::end();
    m_level.reset();
}

String Pirates::configPath() { return dataFolder(u"/Pirates/config"); }

const minigame::OptionList* Pirates::optionTable() const { return &pirates::tunableTable(); }

Symbol Pirates::defaultSoundscape() {
    static const Symbol underwater(u"underwater");
    static const Symbol standard(u"default");
    // The underwater soundscape is used only while a level exists and is in its build phase.
    return m_level && m_level->isBuildPhase() ? underwater : standard;
}

minigame::MinigameLevel* Pirates::currentLevel() const { return m_level.get(); }

void Pirates::registerBuiltins(bang::Dictionary& builtins, bool remove) { registerHudBuiltins(builtins, remove); }

void Pirates::createLevel(Symbol mode) {
    m_level.reset();
    // Only an empty or default mode symbol gets a level; any other mode leaves none. Tutorial
    // hints are on only for level index 0.
    if (mode != Symbol::empty() && mode != Symbol()) return;
    m_level = std::make_unique<Level>(*this);
    m_level->setTutorialHints(levelIndex() == 0);
}

void Pirates::play() {
    minigame::MinigameEngine::play();
    // The intro is shown only when a level exists and this is not a challenge level.
    if (m_level && !isChallengeLevel()) m_level->tutorialHints().showIntro();
}

void Pirates::defineLevelCompleteCharacters() {
    for (const char16_t* name : {u"captain", u"buzzard", u"chick", u"rooster", u"duck"})
        addLevelCompleteCharacter(Symbol(name));
}

// ---- the tables -------------------------------------------------------------------------------------

void Pirates::addTileMeshes() {
    KorveldDatabase* database = db();
    // Without a database, no tile meshes are added.
    if (!database) return;
    addTileMesh(*database, Symbol(u"tileFloorNormal"), true);
    addTileMesh(*database, Symbol(u"tileFloorStrong"), false);
}

void Pirates::defineAmmo() {
    defineByName<AmmoDefinition>(scriptManager(), Symbol(u"defineAmmo"), m_ammoDefinitions,
                                 [](const AmmoDefinition& definition) { return definition.name; });
}

void Pirates::defineAnimals() {
    defineByName<AnimalDefinition>(scriptManager(), Symbol(u"defineAnimals"), m_animalDefinitions,
                                   [](const AnimalDefinition& definition) { return definition.name; });
}

void Pirates::defineShips() {
    defineByName<ShipDefinition>(scriptManager(), Symbol(u"defineShips"), m_shipDefinitions,
                                 [](const ShipDefinition& definition) { return definition.name(); });
}

void Pirates::defineShipSets() {
    static const Symbol procedure(u"defineShipSets");
    const bang::Token result = scriptManager().runProcedure(procedure);
    // Ship sets must come back as a dictionary; otherwise the table is left empty and one line is
    // logged.
    if (result.type() == bang::TYPE_DICT) {
        m_shipSets = result.dictionary();
        return;
    }
    m_shipSets = bang::Dictionary();
    logReportf(u"%s: 'defineShipSets' leaves type '%s', should be type 'dictionary'; no ship sets",
               PIRATES_ENGINE_READER, bang::typeName(result.type()).text());
}

void Pirates::defineWaves() {
    bang::ScriptManager::dictionaryVariable(m_waveSettings, scriptManager(), Symbol(u"defineWaves"));
    // Runs after the wave dictionary is read.
    scriptManager().removeHalted();
}

void Pirates::definePieceLayouts() {
    static const Symbol PROCEDURE(u"definePieceLayouts");
    minigame::forEachDefinition(scriptManager().runProcedure(PROCEDURE), PIRATES_ENGINE_READER, PROCEDURE,
                                [this](const bang::Dictionary& element) {
                                    auto layout = std::make_unique<PieceLayout>();
                                    layout->read(element);
                                    // Layouts without shapes are dropped, so every stored layout
                                    // has shape 0 and a Piece built from it at index 0 gets tiles.
                                    if (layout->shapeCount() == 0) {
                                        logReportf(u"%s: the piece layout '%s' has no shapes; left out",
                                                   PIRATES_ENGINE_READER, layout->name().toNonNullString().text());
                                        return;
                                    }
                                    m_pieceLayouts.push_back(std::move(layout));
                                });
}

bool Pirates::hasShipSet(Symbol name) const {
    // True only when the entry exists and is a dictionary; shipSet returns an empty dictionary in
    // the same cases where this is false.
    const bang::Token* set = m_shipSets.lookup(name);
    return set && set->type() == bang::TYPE_DICT;
}

bang::Dictionary Pirates::shipSet(Symbol name) const {
    const bang::Token* set = m_shipSets.lookup(name);
    return set && set->type() == bang::TYPE_DICT ? set->dictionary() : bang::Dictionary();
}

PieceLayout* Pirates::pieceLayout(unsigned index) const {
    return index < m_pieceLayouts.size() ? m_pieceLayouts[index].get() : nullptr;
}

PieceLayout* Pirates::findPieceLayout(Symbol name) const {
    // Duplicate names are not removed when layouts are read, so the first layout read under a name
    // wins.
    for (const auto& layout : m_pieceLayouts)
        if (layout->name() == name) return layout.get();
    return nullptr;
}

PieceLayout* Pirates::randomPieceLayout(int minTiles, int maxTiles) const {
    std::vector<PieceLayout*> candidates;
    // Both bounds are inclusive. For example, layouts of 3, 4, 4 and 5 cells with both bounds 4
    // give two candidates. A minimum above the maximum gives null.
    for (const auto& layout : m_pieceLayouts)
        if (layout->cellCount() >= minTiles && layout->cellCount() <= maxTiles) candidates.push_back(layout.get());
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(math::randomInt(0, static_cast<int>(candidates.size()) - 1))];
}

water::Waves* Pirates::createWaves(Symbol name) const { return video::makeWaves(m_waveSettings, name); }

// ---- the minigame's shared services --------------------------------------------------------------------

void registerEngine() {
    game::registerGameEngine(Symbol(u"pirates"), []() -> framework::GameEngine* { return new Pirates(); });
}

// The dynamic_cast gives null when the current engine is another minigame's, which every helper
// below checks for.
Pirates* currentEngine() { return dynamic_cast<Pirates*>(framework::currentGameEngine()); }

Level* currentLevel() {
    Pirates* engine = currentEngine();
    return engine ? engine->level() : nullptr;
}

math::Vector3D levelGravity() {
    const Level* level = currentLevel();
    // Without a level, the gravity is a default-constructed vector.
    return level ? level->levelDefinition().gravity() : math::Vector3D();
}

void runEngineScript(Symbol procedure) {
    if (Pirates* engine = currentEngine()) engine->scriptManager().runProcedure(procedure);
}

void callEngineScriptAt(Symbol procedure, const math::Vector3D& worldPosition) {
    if (Pirates* engine = currentEngine()) engine->callScriptAtWorldPosition(procedure, worldPosition, true);
}

void runEngineScriptOfAt(Symbol processName, const bang::Array& procedure, const math::Vector3D& worldPosition) {
    // An empty procedure array returns before the engine is looked up.
    if (procedure.size() == 0) return;
    if (Pirates* engine = currentEngine()) engine->callScriptOfAtWorldPosition(processName, procedure, worldPosition, true);
}

math::Vector2D screenPositionOf(const math::Vector3D& worldPosition) {
    Pirates* engine = currentEngine();
    return engine ? engine->projectToScreen(worldPosition) : math::Vector2D(0.0f, 0.0f);
}

void applyWorldBillboardSettings(Billboard3D& billboard) {
    billboard.setDepthTest(true);
    billboard.setDepthWrite(true);
    billboard.setAlphaTest(true);
    // With the reference at 0 and a greater-than test, texels of zero alpha are discarded, so they
    // neither draw nor write depth.
    billboard.setAlphaFunction(video::RenderState::COMPARE_GREATER);
    billboard.setAlphaReference(0.0f);
}

}  // namespace pirates
