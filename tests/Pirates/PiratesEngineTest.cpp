/*
 * Tests the pirates engine through its public calls, most of them on an engine from the shared
 * base's startEngine. They cover which ammo, animal, ship, ship set, piece layout and wave tables
 * it reads; which tile meshes it adds; which levels createLevel makes; and how end and
 * engineShutdown empty what it holds. Further tests read and rewrite the options file and follow
 * the default soundscape through a level's phases. They also make the engine through the game
 * engine registry, and feed definition procedures of the wrong shape to see which elements are
 * left out and which log lines name them.
 */
#include <map>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/ShipDefinition.h"
#include "PiratesTesting.h"
#include "bang/ScriptManager.h"
#include "billboard/Billboard3D.h"
#include "game/GameEngines.h"
#include "mesh/MeshDefinition.h"
#include "water/Waves.h"

namespace {

using pirates_testing::PiratesTest;

TEST_F(PiratesTest, EngineReadsEveryTableOfItsData) {
    pirates::Pirates& engine = startEngine();
    EXPECT_TRUE(engine.hasAmmoDefinition(Symbol(u"coconut")));
    EXPECT_TRUE(engine.hasAmmoDefinition(Symbol(u"fire")));
    EXPECT_EQ(engine.ammoDefinition(Symbol(u"banana"))->packetsPerBarrel, 5u);
    EXPECT_EQ(engine.ammoDefinition(Symbol(u"grape")), nullptr);
    EXPECT_TRUE(engine.hasAnimalDefinition(Symbol(u"horatio")));
    EXPECT_FLOAT_EQ(engine.animalDefinition(Symbol(u"monkey"))->artScale, 0.8f);
    EXPECT_TRUE(engine.hasShipDefinition(Symbol(u"shipTwoSail")));
    EXPECT_TRUE(engine.hasShipSet(Symbol(u"tutorial")));
    // hasShipSet is false for armada, yet shipSet still gives a set for it, an empty one, so the
    // lookup itself does not fail on a missing name.
    EXPECT_FALSE(engine.hasShipSet(Symbol(u"armada")));
    EXPECT_TRUE(engine.shipSet(Symbol(u"armada")).isEmpty());
    ASSERT_EQ(engine.pieceLayoutCount(), 4u);
    EXPECT_EQ(engine.pieceLayout(0)->name(), Symbol(u"one"));
    EXPECT_EQ(engine.findPieceLayout(Symbol(u"fourT"))->shapeCount(), 4u);
    EXPECT_EQ(engine.findPieceLayout(Symbol(u"fiveL")), nullptr);
    // The four layouts asserted above take indexes 0 to 3, so 4 is one past the end and yields
    // null rather than failing.
    EXPECT_EQ(engine.pieceLayout(4), nullptr);

    // The water of a named setting, and of one the data lack (its defaults).
    std::unique_ptr<water::Waves> night(engine.createWaves(Symbol(u"night")));
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(night->resolution().w, 4u);
    // The lookup of a setting the data lack runs with the log captured; the test checks only that
    // it still gets waves, of width 0.
    testing_support::CaptureStream log;
    std::unique_ptr<water::Waves> none(engine.createWaves(Symbol(u"storm")));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->resolution().w, 0u);
}

TEST_F(PiratesTest, TheLaterOfTwoShipDefinitionsOfOneNameWins) {
    pirates::Pirates& engine = startEngine();
    // The data define chick twice, and 40 is the later definition's width.
    EXPECT_FLOAT_EQ(engine.shipDefinition(Symbol(u"chick"))->width(), 40.0f);
}

TEST_F(PiratesTest, TileMeshesAreAddedOnceAndKeptWhenPresent) {
    startEngine();
    mesh::MeshDefinition* normal = database->meshDefinition(Symbol(u"tileFloorNormal"));
    mesh::MeshDefinition* strong = database->meshDefinition(Symbol(u"tileFloorStrong"));
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(strong, nullptr);
    // One part per side (front, right, left, top), against one for all four.
    EXPECT_EQ(normal->partCount(), 4u);
    EXPECT_EQ(strong->partCount(), 1u);
    EXPECT_EQ(normal->vertexCount(), 16u);
    // Half of a cell: 5 across, 2.5 high.
    float top = -100.0f, right = -100.0f;
    for (std::uint32_t i = 0; i < normal->vertexCount(); ++i) {
        top = std::max(top, normal->position(i).y);
        right = std::max(right, normal->position(i).x);
    }
    EXPECT_FLOAT_EQ(top, 2.5f);
    EXPECT_FLOAT_EQ(right, 5.0f);
    // Calling addTileMeshes again after startEngine must leave the same definition in the
    // database, so a mesh already present is not replaced.
    pirates::Pirates::addTileMeshes();
    EXPECT_EQ(database->meshDefinition(Symbol(u"tileFloorNormal")), normal);
}

TEST_F(PiratesTest, CreateLevelMakesOnlyNormalLevels) {
    playPath(3, 0);
    pirates::Pirates& engine = startEngine();
    // challenge is not a mode createLevel makes: no level comes of it, and currentLevel stays null
    // as well.
    engine.createLevel(Symbol(u"challenge"));
    EXPECT_EQ(engine.level(), nullptr);
    EXPECT_EQ(engine.currentLevel(), nullptr);

    // The path's first level shows the tutorial hints, the others do not.
    engine.createLevel(Symbol::empty());
    ASSERT_NE(engine.level(), nullptr);
    EXPECT_TRUE(engine.level()->showsTutorialHints());
    // Moving the profile's pirates level to 1 is what turns the hints off for the next
    // createLevel.
    user::UserManager::currentProfile()->setGameLevel(Symbol(u"pirates"), 1);
    engine.createLevel(Symbol::empty());
    EXPECT_FALSE(engine.level()->showsTutorialHints());

    // A refused mode deletes the level before.
    engine.createLevel(Symbol(u"challenge"));
    // A normal level existed before this call, and it is not kept when the mode is refused.
    EXPECT_EQ(engine.level(), nullptr);
}

TEST_F(PiratesTest, EndDeletesTheLevel) {
    pirates::Pirates& engine = startEngine();
    engine.createLevel(Symbol::empty());
    ASSERT_NE(engine.level(), nullptr);
    engine.end();
    EXPECT_EQ(engine.level(), nullptr);
    // end clears both the engine's own level and the global pirates::currentLevel.
    EXPECT_EQ(pirates::currentLevel(), nullptr);
}

TEST_F(PiratesTest, TablesAreEmptyAfterShutdown) {
    pirates::Pirates& engine = startEngine();
    engine.createLevel(Symbol::empty());
    engine.engineShutdown();
    EXPECT_EQ(engine.level(), nullptr);
    for (const char16_t* name : {u"coconut", u"cannonball", u"banana", u"fish", u"fire"})
        EXPECT_FALSE(engine.hasAmmoDefinition(Symbol(name))) << String(name).toUtf8();
    EXPECT_FALSE(engine.hasAnimalDefinition(Symbol(u"hannah")));
    EXPECT_FALSE(engine.hasShipDefinition(Symbol(u"chick")));
    EXPECT_FALSE(engine.hasShipSet(Symbol(u"single")));
    EXPECT_TRUE(engine.waveSettings().isEmpty());
    EXPECT_EQ(engine.pieceLayoutCount(), 0u);

    // A second initialisation fills them again, without doubles.
    engine.engineInit();
    // Exactly 4 again, not 8, shows that the second init does not add layouts on top of earlier
    // ones.
    EXPECT_EQ(engine.pieceLayoutCount(), 4u);
    EXPECT_TRUE(engine.hasShipDefinition(Symbol(u"chick")));
}

TEST_F(PiratesTest, OptionsKeepTheDefaultsOfAbsentKeysAndWriteAllKeys) {
    // The file sets four keys of the right type and pointsPerBarrel to a symbol instead of a
    // number; all other keys keep their defaults.
    ASSERT_TRUE(testing_support::writeFile(data.file("Pirates/config/options.!"),
                                           "% Game options for pirates\n"
                                           "( showGrid: 'true' maxFireGeneration: 3 freezeDuration: 2.5 "
                                           "fireSpreadAllDirections: 'false' pointsPerBarrel: 'many' )\n"));
    testing_support::CaptureStream log;
    pirates::Pirates& engine = startEngine();
    const pirates::Tunables& values = pirates::tunables();
    // firingRange is absent from the file, so 750 is the default.
    EXPECT_FLOAT_EQ(values.firingRange, 750.0f);
    EXPECT_TRUE(values.showGrid);
    EXPECT_EQ(values.maxFireGeneration, 3u);
    EXPECT_FLOAT_EQ(values.freezeDuration, 2.5f);
    EXPECT_FALSE(values.fireSpreadAllDirections);
    // A value of another type leaves the default, with a line naming the key.
    EXPECT_EQ(values.pointsPerBarrel, 25u);
    EXPECT_NE(log.text().find("pointsPerBarrel"), std::string::npos);

    ASSERT_TRUE(engine.writeOptions());
    const bang::Token written = engine.scriptManager().runFile(engine.optionsPath());
    ASSERT_EQ(written.type(), bang::TYPE_DICT);
    const bang::Dictionary& options = written.dictionary();
    // writeOptions writes all 23 keys, defaults and file values alike, so running the written file
    // through the script manager gives back the whole table.
    EXPECT_EQ(options.keyVector().size(), 23u);
    // number and flag give -1 or ? when a key is missing or of another type, so a bad entry fails
    // the comparison instead of being read wrongly.
    const auto number = [&](const char16_t* key) {
        const bang::Token* value = options.lookup(Symbol(key));
        return value && value->type() == bang::TYPE_NUM ? value->number() : -1.0f;
    };
    const auto flag = [&](const char16_t* key) {
        const bang::Token* value = options.lookup(Symbol(key));
        return value && value->type() == bang::TYPE_SYMBOL ? value->symbol().toNonNullString().toUtf8() : "?";
    };
    EXPECT_FLOAT_EQ(number(u"firingRange"), 750.0f);
    EXPECT_FLOAT_EQ(number(u"maxFireGeneration"), 3.0f);
    EXPECT_FLOAT_EQ(number(u"freezeDuration"), 2.5f);
    // The badly typed 'many' is not written back: the default 25 is written in its place.
    EXPECT_FLOAT_EQ(number(u"pointsPerBarrel"), 25.0f);
    EXPECT_FLOAT_EQ(number(u"inactiveShipDistance"), 2000.0f);
    EXPECT_EQ(flag(u"showGrid"), "true");
    EXPECT_EQ(flag(u"singlePlayerShots"), "true");
    EXPECT_EQ(flag(u"fireSpreadAllDirections"), "false");
    EXPECT_EQ(flag(u"penguinSwimIdly"), "false");
}

TEST_F(PiratesTest, DefaultSoundscapeFollowsTheBuildPhase) {
    pirates::Pirates& engine = startEngine();
    // With no level the soundscape is default; in a level it changes to underwater only while the
    // phase is build.
    EXPECT_EQ(engine.defaultSoundscape(), Symbol(u"default"));
    engine.createLevel(Symbol::empty());
    engine.level()->setPhase(pirates::Level::PHASE_BATTLE);
    EXPECT_EQ(engine.defaultSoundscape(), Symbol(u"default"));
    engine.level()->setPhase(pirates::Level::PHASE_BUILD);
    EXPECT_EQ(engine.defaultSoundscape(), Symbol(u"underwater"));
}

TEST_F(PiratesTest, EngineSwitchMakesThePiratesEngine) {
    // Registering lets makeGameEngine build the engine by name, yet making it does not make it the
    // current engine; the name is unregistered at the end so later tests start without it.
    pirates::registerEngine();
    std::unique_ptr<framework::GameEngine> made(game::makeGameEngine(Symbol(u"pirates")));
    ASSERT_NE(dynamic_cast<pirates::Pirates*>(made.get()), nullptr);
    EXPECT_EQ(made->name(), Symbol(u"pirates"));
    // The config path is the database path followed by /Pirates/config.
    EXPECT_EQ(made->configPath(), String(u"") + database->path() + u"/Pirates/config");
    EXPECT_EQ(pirates::currentEngine(), nullptr);
    game::unregisterGameEngine(Symbol(u"pirates"));
}

TEST_F(PiratesTest, LevelCompleteCharactersComeInTheirOrder) {
    pirates::Pirates& engine = startEngine();
    playPath(5, 0);
    // Index i is the character expected at profile level i, so level 5 comes back to the captain.
    const char* expected[] = {"captain", "buzzard", "chick", "rooster", "duck", "captain"};
    for (std::uint32_t level = 0; level < 6; ++level) {
        user::UserManager::currentProfile()->setGameLevel(Symbol(u"pirates"), level);
        EXPECT_EQ(engine.levelCompleteCharacter().toNonNullString().toUtf8(), expected[level]) << level;
    }
}

TEST_F(PiratesTest, DefinitionsOfTheWrongShapeAreLeftOutWithALogLine) {
    pirates::Pirates& engine = startEngine();
    bang::ScriptManager& scripts = engine.scriptManager();
    // redefine swaps the named data procedure for the given text, so the define call that follows
    // runs that text.
    const auto redefine = [&](const char16_t* name, const char16_t* text) {
        ASSERT_TRUE(scripts.defineProcedureFromText(String(text), Symbol(name)));
    };
    testing_support::CaptureStream log;
    // A procedure that leaves no array defines nothing.
    redefine(u"defineAmmo", u"( name: 'grape' )");
    engine.defineAmmo();
    EXPECT_FALSE(engine.hasAmmoDefinition(Symbol(u"grape")));
    // An element that is no dictionary is left out; the others count.
    redefine(u"defineAnimals", u"[ 'parrot' ( name: 'parrot' ) 7 ]");
    engine.defineAnimals();
    EXPECT_TRUE(engine.hasAnimalDefinition(Symbol(u"parrot")));
    // Ship sets that are no dictionary: none.
    redefine(u"defineShipSets", u"[ ( single: ( ) ) ]");
    engine.defineShipSets();
    EXPECT_TRUE(engine.shipSets().isEmpty());
    // A layout without shapes is refused: its pieces would have no shape to read.
    const unsigned layouts = engine.pieceLayoutCount();
    redefine(u"definePieceLayouts", u"[ ( name: 'empty' ) ( name: 'bare' shapes: [ ] ) ( name: 'dot' shapes: [ ( grid: [ [ 1 ] ] ) ] ) ]");
    engine.definePieceLayouts();
    EXPECT_EQ(engine.pieceLayoutCount(), layouts + 1);
    EXPECT_EQ(engine.findPieceLayout(Symbol(u"empty")), nullptr);
    EXPECT_EQ(engine.findPieceLayout(Symbol(u"bare")), nullptr);
    EXPECT_NE(engine.findPieceLayout(Symbol(u"dot")), nullptr);
    const std::string text = log.text();
    EXPECT_NE(text.find("defineAmmo leaves type 'dictionary', should leave an array"), std::string::npos) << text;
    // Two lines for defineAnimals: one for the symbol 'parrot' and one for the number 7.
    EXPECT_EQ(testing_support::countOf(text, "of defineAnimals is type"), 2u) << text;
    EXPECT_NE(text.find("'defineShipSets' leaves type"), std::string::npos) << text;
    EXPECT_NE(text.find("the piece layout 'empty' has no shapes"), std::string::npos) << text;
    EXPECT_NE(text.find("the piece layout 'bare' has no shapes"), std::string::npos) << text;
}

TEST_F(PiratesTest, RandomPieceLayoutDealsAmongTheCountsAsked) {
    pirates::Pirates& engine = startEngine();
    // Counts: one 1, fourStraight 4, fourZFlipped 4, fourT 4.
    EXPECT_EQ(engine.randomPieceLayout(2, 3), nullptr);
    EXPECT_EQ(engine.randomPieceLayout(5, 1), nullptr);
    EXPECT_EQ(engine.randomPieceLayout(1, 1)->name(), Symbol(u"one"));
    std::map<std::string, unsigned> dealt;
    // Over 300 deals each of the three four-cell layouts would get about 100, so more than 60
    // apiece checks that none is left out or far underdealt.
    for (int i = 0; i < 300; ++i) ++dealt[engine.randomPieceLayout(2, 4)->name().toNonNullString().toUtf8()];
    EXPECT_EQ(dealt.size(), 3u);
    for (const auto& [name, count] : dealt) EXPECT_GT(count, 60u) << name;
}

TEST_F(PiratesTest, WorldBillboardSettings) {
    Billboard3D barrel;
    // Depth test and depth write stay on, so a world billboard both hides and is hidden by other
    // depth-writing geometry; the alpha test is on with reference 0.
    pirates::applyWorldBillboardSettings(barrel);
    EXPECT_TRUE(barrel.depthTest());
    EXPECT_TRUE(barrel.depthWrite());
    EXPECT_TRUE(barrel.alphaTest());
    EXPECT_EQ(barrel.alphaFunction(), 6u);
    EXPECT_FLOAT_EQ(barrel.alphaReference(), 0.0f);
}

}  // namespace
