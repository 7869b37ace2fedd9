/*
 * Checks the PufferPopper engine at the framework level: making it by name, reading and writing
 * its option table, adding and removing its script builtins, filing object definitions, creating
 * objects, choosing the current level and starting motion scripts. Most tests get the engine from
 * the fixture's startEngine(), and the later lookups show that it has by then read the options
 * file, the definitions, the wave presets and the layer names. Log output is checked by opening a
 * CaptureStream before the call under test and reading its text afterwards.
 */
#include <string>

#include "PufferPopper/source/CollisionGeometry.h"
#include "PufferPopper/source/Object.h"
#include "PufferPopper/source/ObjectDefinition.h"
#include "math/Matrix.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopperTesting.h"
#include "bang/Dictionary.h"
#include "game/GameEngines.h"
#include "minigame/MinigameLevel.h"
#include "minigame/OptionTable.h"

namespace pufferpopper_testing {
namespace {

using pufferPopper::options;

class EngineTest : public PufferPopperTest {};

TEST_F(EngineTest, TheEngineSwitchMakesTheEngineByItsName) {
    // The engine is registered first, so that makeGameEngine can find it by the same symbol.
    pufferPopper::registerEngine();
    framework::GameEngine* made = game::makeGameEngine(Symbol(u"pufferPopper"));
    // The dynamic_cast checks that the factory built the PufferPopper type itself and not some
    // other GameEngine.
    ASSERT_NE(dynamic_cast<pufferPopper::PufferPopper*>(made), nullptr);
    EXPECT_EQ(made->name(), Symbol(u"pufferPopper"));
    const std::string path = made->configPath().toUtf8();
    // "/PufferPopper/config" is 20 characters long, so the substr compares exactly the tail of the
    // path, whatever directory the test data sit in.
    EXPECT_EQ(path.substr(path.size() - 20), "/PufferPopper/config");
    // The factory hands the engine to the caller, and this one is not the fixture's engine, so the
    // test deletes it.
    delete made;
}

TEST_F(EngineTest, AnOptionsFileChangesOnlyTheKeysItHoldsAndIsWrittenWholeInTableOrder) {
    // The file holds only launchSpeed. startEngine reads it, so launchSpeed becomes 60 while every
    // other key keeps the value in memory.
    testing_support::writeFile(data.file("PufferPopper/config/options.!"), "( launchSpeed: 60 )");
    options().beamWidth = 7.0f;   // what the process holds stays for the keys the file lacks
    pufferPopper::PufferPopper& engine = startEngine();
    EXPECT_FLOAT_EQ(options().launchSpeed, 60.0f);
    EXPECT_FLOAT_EQ(options().beamWidth, 7.0f);
    EXPECT_EQ(options().shotsPerShower, 10);
    EXPECT_TRUE(options().closeAllGaps);
    EXPECT_FLOAT_EQ(options().challengeBubbleMinSpeed, 300.0f);

    // writeOptions is expected to write every key of the table, not just the one the file held.
    ASSERT_TRUE(engine.writeOptions());
    const std::string text = testing_support::readFile(data.file("PufferPopper/config/options.!"));
    std::size_t at = 0;
    // Each key is searched for from just past the previous match. A key that appears only earlier
    // in the text fails, so the loop checks both that each key is present and that the keys follow
    // table order.
    for (std::size_t i = 0; i < pufferPopper::optionTable().count(); ++i) {
        const std::string key = String(pufferPopper::optionTable().key(i)).toUtf8() + ":";
        const std::size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order in\n" << text;
        at = found + key.size();
    }
    EXPECT_EQ(pufferPopper::optionTable().count(), 26u);
    EXPECT_NE(text.find("launchSpeed: 60"), std::string::npos) << text;
    // Booleans are written as quoted symbols, 'true' or 'false'.
    EXPECT_NE(text.find("closeAllGaps: 'true'"), std::string::npos) << text;
    EXPECT_NE(text.find("debug3D: 'false'"), std::string::npos) << text;

    // The file written reads back to the same values.
    options() = pufferPopper::Options();
    // Options were reset just above, and a reset table holds 4 for beamWidth (as the next test
    // shows). So the 7 and the 60 can only come back from the file just written.
    engine.readOptions();
    EXPECT_FLOAT_EQ(options().launchSpeed, 60.0f);
    EXPECT_FLOAT_EQ(options().beamWidth, 7.0f);
}

TEST_F(EngineTest, BooleanOptionsAreTrueForEverySymbolButFalseAndWrongTypesAreLeftAside) {
    struct Case {
        const char16_t* script;
        bool closeAllGaps;
        bool debug3D;
    };
    // Only the symbol 'false' gives false. Any other symbol, even 'no', gives true.
    const Case cases[] = {
        {u"( closeAllGaps: 'false' debug3D: 'yes' )", false, true},
        {u"( closeAllGaps: 'no' debug3D: 'true' )", true, true},
        {u"( closeAllGaps: 'false' debug3D: 'false' )", false, false},
    };
    for (const Case& c : cases) {
        // Resetting before each case stops a value left by the previous case from passing the
        // checks.
        options() = pufferPopper::Options();
        pufferPopper::optionTable().read(dictionary(c.script));
        EXPECT_EQ(options().closeAllGaps, c.closeAllGaps) << String(c.script).toUtf8();
        EXPECT_EQ(options().debug3D, c.debug3D) << String(c.script).toUtf8();
    }
    options() = pufferPopper::Options();
    testing_support::CaptureStream log;
    // Three mistyped values. The symbol 'wide' for beamWidth is reported and left aside, so
    // beamWidth stays 4. The number 12.7 for the integer shotsPerShower is cut to 12. The number 3
    // for the boolean rainbowMissileMode is reported, and the flag reads true afterwards.
    pufferPopper::optionTable().read(dictionary(u"( beamWidth: 'wide' shotsPerShower: 12.7 rainbowMissileMode: 3 )"));
    const std::string text = log.text();
    EXPECT_FLOAT_EQ(options().beamWidth, 4.0f);
    EXPECT_EQ(options().shotsPerShower, 12);
    EXPECT_TRUE(options().rainbowMissileMode);
    EXPECT_NE(text.find("beamWidth"), std::string::npos) << text;
    EXPECT_NE(text.find("rainbowMissileMode"), std::string::npos) << text;
}

TEST_F(EngineTest, RemovingTheBuiltinsDropsSurfaceEffectOnly) {
    pufferPopper::PufferPopper& engine = startEngine();
    bang::Dictionary builtins;
    builtins.insert(Symbol(u"other"), bang::Token(1.0f));
    // With false the call adds the engine's builtins, surfaceEffect among them, to the dictionary
    // passed in. With true it takes them out again.
    engine.registerBuiltins(builtins, false);
    ASSERT_NE(builtins.lookup(Symbol(u"surfaceEffect")), nullptr);
    EXPECT_EQ(builtins.lookup(Symbol(u"surfaceEffect"))->type(), bang::TYPE_BUILTIN);
    engine.registerBuiltins(builtins, true);
    EXPECT_EQ(builtins.lookup(Symbol(u"surfaceEffect")), nullptr);
    // Removal leaves an entry the engine did not add, here "other", in place.
    EXPECT_NE(builtins.lookup(Symbol(u"other")), nullptr);
}

TEST_F(EngineTest, DefinitionsAreFiledByNameTheLaterWinningAndUnknownKindsLeftOut) {
    pufferPopper::PufferPopper& engine = startEngine();
    struct Case {
        const char16_t* name;
        const char16_t* kind;
    };
    for (const Case& c : {Case{u"rock", u"default"}, Case{u"clam", u"fixed"}, Case{u"shell", u"path"},
                          Case{u"flower", u"path"}, Case{u"whirlpool", u"whirlpool"}}) {
        // Each name must be filed and must report the kind (type name) it was read as.
        const pufferPopper::ObjectDefinition* definition = engine.levelObjectDefinition(Symbol(c.name));
        ASSERT_NE(definition, nullptr) << String(c.name).toUtf8();
        EXPECT_EQ(definition->typeName(), Symbol(c.kind)) << String(c.name).toUtf8();
    }
    // Five entries: the two definitions named rock count once, and spiral is not filed at all.
    EXPECT_EQ(engine.levelObjectDefinitionCount(), 5u);
    EXPECT_EQ(engine.levelObjectDefinition(Symbol(u"spiral")), nullptr);
    const pufferPopper::ObjectDefinition* rock = engine.levelObjectDefinition(Symbol(u"rock"));
    // A unit sphere centred 3.5 from the origin overlaps a rock of radius 3, because 3 + 1 = 4 >
    // 3.5. A radius-2 rock would give only 3 < 3.5, so the check tells which rock definition won.
    ASSERT_EQ(rock->geometry().size(), 1u);
    // The later rock has radius 3.
    EXPECT_TRUE(rock->geometry().get(0)->overlaps(math::Matrix(), math::Sphere(math::Vector3D(3.5f, 0, 0), 1.0f)));
    // The minigame objects of the framework are a table of their own.
    EXPECT_NE(engine.objectDefinition(Symbol(u"challengePuffer")), nullptr);
    // Wave presets are a separate table keyed by name. 'calm' is also used by the level tests.
    EXPECT_NE(engine.waveDefinitions().lookup(Symbol(u"calm")), nullptr);
    const container::Vector<Symbol>& layers = engine.layerNames();
    // Six layers are expected, with underwater at index 0 and ceiling at index 5.
    ASSERT_EQ(layers.size(), 6u);
    EXPECT_EQ(layers.get(0), Symbol(u"underwater"));
    EXPECT_EQ(layers.get(5), Symbol(u"ceiling"));

    // engineShutdown empties the level definition table.
    engine.engineShutdown();
    EXPECT_EQ(engine.levelObjectDefinitionCount(), 0u);
}

TEST_F(EngineTest, CreateObjectNeedsADefinitionOfTheName) {
    pufferPopper::PufferPopper& engine = startEngine();
    // The definition key picks the definition, and translation and scale are read into the new
    // object. The unique_ptr owns what createObject returns.
    std::unique_ptr<pufferPopper::Object> rock(
        engine.createObject(dictionary(u"( definition: 'rock' translation: [ 1 2 3 ] scale: 2 )")));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->translation(), math::Vector3D(1, 2, 3));
    EXPECT_FLOAT_EQ(rock->scale(), 2.0f);
    testing_support::CaptureStream log;
    // An unknown definition name yields null and is logged by name. A dictionary with no
    // definition key also yields null.
    EXPECT_EQ(engine.createObject(dictionary(u"( definition: 'boulder' )")), nullptr);
    EXPECT_EQ(engine.createObject(dictionary(u"( translation: [ 1 2 3 ] )")), nullptr);
    const std::string text = log.text();
    EXPECT_NE(text.find("boulder"), std::string::npos) << text;
}

TEST_F(EngineTest, TheChallengeLevelIsCurrentOnlyWhileThePlayerIsOnAChallengeLevel) {
    pufferPopper::PufferPopper& engine = startEngine();
    // playPath(2, 1) puts the player on the stage's challenge level, as the comments in the next
    // test describe.
    playPath(2, 1);
    // Creating in mode 'challenge' fills only the challenge slot and leaves normalLevel null.
    engine.createLevel(Symbol(u"challenge"));
    ASSERT_NE(engine.challengeLevel(), nullptr);
    EXPECT_EQ(engine.normalLevel(), nullptr);
    EXPECT_EQ(engine.currentLevel(), engine.challengeLevel());
    // The same level on an ordinary level of the path is not the current one.
    playPath(2, 0);
    // Back on the ordinary level the challenge level still exists, but nothing is current, because
    // no normal level was made.
    EXPECT_FALSE(engine.isChallengeLevel());
    EXPECT_EQ(engine.currentLevel(), nullptr);
    EXPECT_NE(engine.challengeLevel(), nullptr);
}

TEST_F(EngineTest, TheEmptyModeMakesANormalLevelOtherModesNone) {
    pufferPopper::PufferPopper& engine = startEngine();
    playPath(2, 0);
    // An empty mode symbol makes a normal level, starting in state 0.
    engine.createLevel(Symbol::empty());
    ASSERT_NE(engine.normalLevel(), nullptr);
    EXPECT_EQ(engine.currentLevel(), engine.normalLevel());
    EXPECT_EQ(engine.normalLevel()->state(), 0);
    // On the stage's challenge level the framework's current level is the
    // challenge level, even while a normal level exists.
    playPath(2, 1);
    // The current level is null here even though a normal level exists.
    EXPECT_EQ(engine.currentLevel(), nullptr);
    playPath(2, 0);
    // For 'tutorial' and 'normal', creating a level clears both slots, including the challenge
    // level made just before.
    for (const char16_t* mode : {u"tutorial", u"normal"}) {
        engine.createLevel(Symbol(u"challenge"));
        ASSERT_NE(engine.challengeLevel(), nullptr);
        engine.createLevel(Symbol(mode));
        EXPECT_EQ(engine.challengeLevel(), nullptr) << String(mode).toUtf8();
        EXPECT_EQ(engine.normalLevel(), nullptr) << String(mode).toUtf8();
    }
}

TEST_F(EngineTest, TheLevelCompleteCharacterIsThePuffer) {
    pufferPopper::PufferPopper& engine = startEngine();
    playPath(2, 1);
    EXPECT_EQ(engine.levelCompleteCharacter(), Symbol(u"puffer"));
}

TEST_F(EngineTest, MotionScriptsGetThePlaceTheAngleAndTheVelocity) {
    pufferPopper::PufferPopper& engine = startEngine();
    readChallenge(u"( )");   // motion happens on a level
    // Defines the procedure motionProbe with the body pufferTestRecord. As the checks below show,
    // running it records one note of the values it was given in scriptNotes().
    engine.scriptManager().defineProcedureFromText(String(u"pufferTestRecord"), Symbol(u"motionProbe"));
    // Starts an interpreter named after the procedure, giving it the world position, the angle in
    // degrees and the velocity.
    engine.startMotionScript(Symbol(u"motionProbe"), math::Vector3D(1, 2, 3), 45.0f, math::Vector3D(0, 0, -5));
    bang::Interpreter* process = engine.scriptManager().findInterpreter(Symbol(u"motionProbe"));
    ASSERT_NE(process, nullptr);
    // The script is run to completion so that its note exists before the checks.
    engine.scriptManager().runToCompletion(process);
    ASSERT_EQ(scriptNotes().size(), 1u);
    const std::string& note = scriptNotes()[0];
    EXPECT_NE(note.find("angle: 45"), std::string::npos) << note;
    EXPECT_NE(note.find("worldPosition: [1"), std::string::npos) << note;
    EXPECT_NE(note.find("velocity:"), std::string::npos) << note;
    EXPECT_NE(note.find("screenPosition:"), std::string::npos) << note;
    const unsigned running = engine.scriptManager().interpreterCount();
    // A procedure that was never defined starts no interpreter, so the count is unchanged.
    engine.startMotionScript(Symbol(u"noSuchProcedure"), math::Vector3D(), 0.0f, math::Vector3D());
    EXPECT_EQ(engine.scriptManager().interpreterCount(), running);
}

}  // namespace
}  // namespace pufferpopper_testing
