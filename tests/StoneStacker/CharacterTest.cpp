// The stacker's characters: their animations, their scale and hit points,
// and a character whose definition the engine lacks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StoneStacker/StoneStackerTesting.h"
#include "StoneStacker/source/Character.h"
#include "StoneStacker/source/CharacterDefinition.h"

namespace {

using namespace stonestacker_testing;
using stoneStacker::Character;
using stoneStacker::CharacterDefinition;

class CharacterTest : public StackerTest {
protected:
    using StackerTest::define;
    // Returns the definition by value. Each Character below keeps its address, so the definition
    // must outlive it.
    CharacterDefinition define(const std::string& script) {
        CharacterDefinition made;
        made.read(dictionary(script));
        return made;
    }
    // A camera placed at z 600, used to project world points to screen positions for the scale and
    // hit tests.
    video::Camera front() {
        video::Camera seen;
        seen.setPosition(Vector3D(0, 0, 600));
        return seen;
    }
};

TEST_F(CharacterTest, TheAnimationPlayingDoesNotRestartAndAnInvisibleCharacterKeepsItsTime) {
    // The capture keeps warnings out of the test output.
    testing_support::CaptureStream quiet;
    const CharacterDefinition definition =
        define("( name: 'm' width: 50 referenceSkeleton: 'monkeyIdle' skeletons: ( idle: 'monkeyIdle' "
               "reach: 'monkeyIdle' place: 'monkeyPlace' ) )");
    Character character(&definition);
    // place maps to monkeyPlace, whose animation lasts 0.5 s.
    character.setAnimation(Symbol(u"place"));
    EXPECT_EQ(character.skeletonName(), Symbol(u"monkeyPlace"));
    EXPECT_FLOAT_EQ(character.animationDuration(), 0.5f);
    character.advance(0.3f);
    // Asking again for the action already playing keeps the clock at 0.3.
    character.setAnimation(Symbol(u"place"));
    EXPECT_FLOAT_EQ(character.animationTime(), 0.3f) << "not restarted";
    character.setVisible(false);
    character.advance(0.3f);
    EXPECT_FLOAT_EQ(character.animationTime(), 0.3f) << "kept while invisible";
    character.setVisible(true);
    character.advance(0.3f);
    // The visible time is 0.3 + 0.3 = 0.6, past the 0.5 s duration.
    EXPECT_TRUE(character.animationDone());
    // idle uses monkeyIdle, not the monkeyPlace skeleton that was playing, so its clock starts at
    // 0.
    character.setAnimation(Symbol(u"idle"));
    EXPECT_FLOAT_EQ(character.animationTime(), 0.0f);
    character.advance(0.2f);
    // reach maps to monkeyIdle, the skeleton idle already runs, so its 0.2 carries over.
    character.setAnimation(Symbol(u"reach"));
    EXPECT_FLOAT_EQ(character.animationTime(), 0.2f) << "the same skeleton runs on";
    // playFromStart restarts even the skeleton already running.
    character.playFromStart(Symbol(u"reach"));
    EXPECT_FLOAT_EQ(character.animationTime(), 0.0f);
}

TEST_F(CharacterTest, AnActionWithoutASkeletonPlaysTheTablesFallbackWithAWarning) {
    const CharacterDefinition definition = define("( name: 'm' skeletons: ( place: 'monkeyPlace' ) )");
    Character character(&definition);
    testing_support::CaptureStream warned;
    // dance has no entry; with only place in the table, monkeyPlace plays and the warning names
    // the action.
    character.setAnimation(Symbol(u"dance"));
    EXPECT_EQ(character.skeletonName(), Symbol(u"monkeyPlace"));
    EXPECT_NE(warned.text().find("dance"), std::string::npos) << warned.text();
}

TEST_F(CharacterTest, ScaleIsWidthOverTheReferenceWidthAndAWidthOfZeroLeavesHitPointsUndivided) {
    testing_support::CaptureStream quiet;
    video::Camera seen = front();
    // screen is world point (10, 20, 0) as the camera sees it; each case maps it back into
    // skeleton space.
    const Vector2D screen = seen.project(Vector3D(10, 20, 0));
    struct Case {
        const char* width;
        bool right;
        float scale;
        Vector2D local;
    };
    // Scale is width over the reference width, so 50 gives 0.5 and 200 gives 2. Local coordinates
    // are the point divided by scale: (10,20)/0.5 = (20,40) and (10,20)/2 = (5,10). Facing left
    // mirrors x to -20. Width 0 gives scale 0 and leaves the point undivided at (10,20).
    for (const Case& c : {Case{"50", true, 0.5f, Vector2D(20, 40)}, Case{"50", false, 0.5f, Vector2D(-20, 40)},
                          Case{"0", true, 0.0f, Vector2D(10, 20)}, Case{"200", true, 2.0f, Vector2D(5, 10)}}) {
        SCOPED_TRACE(std::string(c.width) + (c.right ? " right" : " left"));
        const CharacterDefinition definition =
            define(std::string("( name: 'm' referenceSkeleton: 'monkeyIdle' skeletons: ( idle: 'monkeyIdle' ) width: ") +
                   c.width + " )");
        EXPECT_FLOAT_EQ(definition.scale(), c.scale);
        Character character(&definition);
        character.setFacingRight(c.right);
        Vector2D local;
        // The call reports success through its return value and writes the result into local.
        ASSERT_TRUE(character.toSkeletonSpace(seen, screen, local));
        EXPECT_NEAR(local.x, c.local.x, 0.05f);
        EXPECT_NEAR(local.y, c.local.y, 0.05f);
    }
}

TEST_F(CharacterTest, AHitFallsOnTheSkeletonsPictureAtTheCharactersPlace) {
    testing_support::CaptureStream quiet;
    const CharacterDefinition definition =
        define("( name: 't' width: 100 referenceSkeleton: 'tortoiseWait' skeletons: ( wait: 'tortoiseWait' ) )");
    Character character(&definition);
    character.setPosition(Vector3D(200, -50, 0));
    character.setAnimation(Symbol(u"wait"));
    video::Camera seen = front();
    // The character stands at (200,-50). The tortoiseWait picture covers that spot and a point 40
    // right and 20 up, but not 60 right or the origin.
    EXPECT_TRUE(character.hitTest(seen, seen.project(Vector3D(200, -50, 0))));
    EXPECT_TRUE(character.hitTest(seen, seen.project(Vector3D(240, -30, 0))));
    EXPECT_FALSE(character.hitTest(seen, seen.project(Vector3D(260, -50, 0))));
    EXPECT_FALSE(character.hitTest(seen, seen.project(Vector3D(0, 0, 0))));
}

TEST_F(CharacterTest, ACharacterTheEngineLacksIsReportedOnceDrawsNothingAndIsNeverHit) {
    // A new engine that defines no characters.
    framework::deleteCurrentGameEngine();
    engine = new stoneStacker::StoneStacker();
    framework::setCurrentGameEngine(engine);
    // The note builtin is defined on the new engine's script system before any level script runs
    // there.
    bang::defineBuiltin(engine->scriptManager().system(), u"stoneStackerNote", builtin_stoneStackerNote);
    std::string log;
    {
        testing_support::CaptureStream quiet;
        // The fixture level is played twice so the log shows each missing character reported only
        // once across both runs.
        for (int i = 0; i < 2; ++i) {
            readFixtureLevel();
            steps(20);
            clickNextTower();
            steps(30);
        }
        log = quiet.text();
    }
    // Counts every occurrence, starting each search one past the last hit.
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("no character 'builderMonkey'"), 1u) << log;
    EXPECT_EQ(count("no character 'tortoise'"), 1u) << log;
    ASSERT_NE(level().nextTower(), nullptr);
    stoneStacker::Character& carrier = level().nextTower()->carrier();
    // With no definition the carrier has zero duration and cannot be hit, even at its own
    // projected place.
    EXPECT_EQ(carrier.definition(), nullptr);
    EXPECT_FLOAT_EQ(carrier.animationDuration(), 0.0f);
    EXPECT_FALSE(carrier.hitTest(*level().camera(), level().camera()->project(carrier.position())));
    // Batches are cleared first so only what the carrier, in both passes, and the builder draw is
    // counted.
    canvas.batches.clear();
    carrier.render3D(canvas, Symbol::empty());
    carrier.render3D(canvas, Symbol(u"shadow"));
    level().builder().render3D(canvas, Symbol::empty());
    EXPECT_TRUE(canvas.drawnBatches().empty());
}

}  // namespace
