#pragma once
// What the stone stacker's tests share: its engine current (not initialised:
// its scripts are the test's own procedures, each cue noting its name), the
// characters "builderMonkey" (half the width of its pictures) and "tortoise",
// skeletons of known lengths for their actions, and the stacking level read
// from the fixture's level file (tests/fixtures/StoneStacker/config) or from
// script text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/Tower.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "math/Point.h"
#include "platform/RuntimeRandom.h"
#include "sceneItems/CreatureTesting.h"
#include "support/ScriptNotes.h"
#include "support/TestSupport.h"

namespace stonestacker_testing {

using namespace creature_testing;
using math::Vector2D;
using math::Vector3D;
using stoneStacker::Stone;

// The fixed frame step.
constexpr float STEP = 0.033f;

// What the scripts noted ("stoneStackerNote"), in order.
inline std::vector<std::string>& stackerNotes() {
    static std::vector<std::string> kept;
    return kept;
}

constexpr auto builtin_stoneStackerNote = &testing_support::builtin_noteText<stackerNotes>;

// The cues of the stones, the tower and the builder: each notes its name.
inline const char16_t* const STACKER_CUES[] = {
    u"stoneLiftOff", u"stoneRejected", u"specialAcquired", u"stoneStack", u"stoneStackWrong", u"builderIdle",
    u"discardScore", u"specialClicked", u"stoneSmashed", u"specialHammerActivating", u"specialCocoBombActivating",
    u"specialCocoBombActivated", u"specialLightningActivating", u"specialLightningActivated",
    u"specialToucanActivating", u"specialToucanActivated", u"specialMermaidActivating", u"specialMermaidActivated"};

class StackerTest : public CreatureTest {
public:
    void SetUp() override {
        CreatureTest::SetUp();
        stoneStacker::resetOptions();
        stackerNotes().clear();
        platform::seedRuntimeRandom(11);
        // The monkey's pictures are 100 wide (it is 50 wide: scale 0.5); it
        // places a stone in 0.5 s and drops one in 0.8 s.
        addPictureSkeleton(u"monkeyIdle", 100, 100);
        addTimedSkeleton(u"monkeyPlace", 0.5f);
        addTimedSkeleton(u"monkeyWrong", 0.8f);
        addTimedSkeleton(u"monkeyShort", 0.2f);
        // The tortoise is a picture 100 by 60 about its position.
        addPictureSkeleton(u"tortoiseWait", 100, 60);
        addTimedSkeleton(u"tortoiseShock", 0.3f);

        engine = new stoneStacker::StoneStacker();
        framework::setCurrentGameEngine(engine);
        bang::defineBuiltin(engine->scriptManager().system(), u"stoneStackerNote", builtin_stoneStackerNote);
        for (const char16_t* cue : STACKER_CUES) define(cue, u"pop '" + std::u16string(cue) + u"' stoneStackerNote");
        define(u"scoreTower", u"'scoreTower' stoneStackerNote stoneStackerNote");
        define(u"defineCharacters",
               u"[ ( name: 'builderMonkey' width: 50 referenceSkeleton: 'monkeyIdle' skeletons: ( "
               u"idle: 'monkeyIdle' reach: 'monkeyIdle' place: 'monkeyPlace' stackWrong: 'monkeyWrong' "
               u"stackWrongRelease: 'monkeyShort' climb: 'monkeyShort' lower: 'monkeyShort' jumpDown: 'monkeyShort' "
               u"complete: 'monkeyIdle' ) ) "
               u"( name: 'tortoise' width: 100 referenceSkeleton: 'tortoiseWait' skeletons: ( wait: 'tortoiseWait' "
               u"waitReady: 'tortoiseWait' walk: 'tortoiseWait' carry: 'tortoiseWait' hold: 'tortoiseWait' "
               u"absorbShock: 'tortoiseShock' ) ) ]");
        define(u"defineClimbStructures", u"[ ( name: 'ladder' ) ]");
        testing_support::CaptureStream quiet;
        engine->defineCharacters();
        engine->defineClimbStructures();
    }
    void TearDown() override {
        bang::undefineBuiltin(engine->scriptManager().system(), u"stoneStackerNote");
        framework::deleteCurrentGameEngine();
        stackerNotes().clear();
        stoneStacker::resetOptions();
        CreatureTest::TearDown();
    }

    // A skeleton of one node whose animation lasts the seconds.
    void addTimedSkeleton(const char16_t* name, float seconds) {
        const std::string text = String(name).toUtf8();
        addSkeleton(name, "( name: '" + text + "' root: ( name: 'root' animation: ( channels: ( translationX: ( "
                          "frames: [ ( time: 0 value: 0 ) ( time: " + std::to_string(seconds) + " value: 0 ) ] ) ) ) ) )");
    }
    // A procedure of the engine's scripts.
    void define(const char16_t* name, const std::u16string& body) {
        ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(String(body.c_str()), Symbol(name))) << "bad script";
    }

    // The engine's stacking level with its hints on or off, read from the
    // script text.
    stoneStacker::Level& readLevel(const std::string& script, bool hints = false) {
        engine->createLevel(Symbol::empty());
        stoneStacker::Level& made = *engine->stackingLevel();
        made.hints().setEnabled(hints);
        made.read(dictionary(script));
        return made;
    }
    // The fixture's first level.
    stoneStacker::Level& readFixtureLevel(bool hints = false) {
        return readLevel(testing_support::readFile(testing_support::fixturePath("StoneStacker/config/level0.!")), hints);
    }
    stoneStacker::Level& level() { return *engine->stackingLevel(); }

    void steps(unsigned count) {
        for (unsigned i = 0; i < count; ++i) level().update(STEP);
    }
    // Steps until the builder is idle, holds nothing, and no stone flies (at most 10 s).
    void settle() {
        for (unsigned i = 0; i < 300; ++i) {
            level().update(STEP);
            bool flying = false;
            for (const Stone* stone : level().stones()) flying |= stone->state() == Stone::FLYING_TO_TABLEAU;
            if (level().builder().isIdle() && !level().builder().holdsStone() && !flying) return;
        }
    }
    // The middle of the stone on the screen.
    Vector2D screenPointOf(const Stone& stone) {
        Vector3D middle = stone.position();
        middle.y += stone.size().y / 2.0f;
        return level().camera()->project(middle);
    }
    bool clickAt(const Vector2D& point) {
        framework::Event click(framework::Event::MOUSE_BUTTON_DOWN,
                               math::Point(static_cast<int>(point.x + 0.5f), static_cast<int>(point.y + 0.5f)),
                               framework::MOUSE_BUTTON_LEFT);
        click.setButton(framework::MOUSE_BUTTON_LEFT);
        return level().handleEvent(click);
    }
    bool click(const Stone& stone) { return clickAt(screenPointOf(stone)); }
    bool clickNextTower() { return clickAt(level().camera()->project(level().carrierEntrance())); }
    // The stones of the tableau in the state.
    std::vector<Stone*> stonesIn(int state) {
        std::vector<Stone*> found;
        for (Stone* stone : level().stones())
            if (stone->state() == state) found.push_back(stone);
        return found;
    }
    // The stone of the layout position.
    Stone* stoneAt(int index) {
        for (Stone* stone : level().stones())
            if (stone->index() == index) return stone;
        return nullptr;
    }
    // The notes the scripts left, which are then forgotten.
    std::vector<std::string> takeNotes() {
        std::vector<std::string> taken;
        taken.swap(stackerNotes());
        return taken;
    }

    stoneStacker::StoneStacker* engine = nullptr;
};

}  // namespace stonestacker_testing
