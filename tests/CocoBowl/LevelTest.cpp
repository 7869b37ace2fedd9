// The bowling level: its keys, the coconut it takes, the throw from the
// mouse (the launch, zero and backward strokes, the stroke's samples), the
// end of a roll, the announcements and the recording of rolls, the frames'
// racks, the end of the game against the record, its begin with its scenery
// and backdrop, and the cursor.

#include <gtest/gtest.h>

#include <cmath>

#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowlTesting.h"
#include "Marova2/Marova2Testing.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "sceneItems/Scene3DItem.h"
#include "video/TextAnimation.h"
#include "user/Profile.h"
#include "water/Waves.h"

namespace cocoBowl_testing {

class LevelTest : public CocoBowlFixture {
protected:
    // The launch's step velocity on the lane (x, z) after `release`.
    math::Vector2D launched() {
        // The move of one step, position minus previous position, taken as the velocity. The
        // lane's z goes into the vector's y.
        const math::Vector3D v = ball().position - ball().previousPosition;
        return math::Vector2D(v.x, v.z);
    }
    static float degreesOffStraight(const math::Vector2D& v) {
        // Measured from straight ahead, −z: (0, −4) gives 0°, and (4, −4) gives 45°, positive
        // towards +x.
        return std::atan2(v.x, -v.y) * 180.0f / 3.14159265f;
    }
    // The pins knocked down (falling) from the first.
    void knock(unsigned count) {
        // Knocks pins in index order, skipping those inactive or already down. It stops once count
        // are knocked or all ten are seen, so asking for more than stand just knocks them all.
        for (unsigned i = 0; i < 10 && count > 0; ++i)
            if (pin(i).isActive() && !pin(i).isDown()) {
                pin(i).setState(cocoBowl::Pin::FALLING);
                --count;
            }
    }
    unsigned activeStanding() {
        unsigned standing = 0;
        // Each pin adds 1 only when it is active and still STANDING; falling pins are not counted.
        for (unsigned i = 0; i < 10; ++i) standing += pin(i).isActive() && pin(i).state() == cocoBowl::Pin::STANDING;
        return standing;
    }
};

TEST_F(LevelTest, ReadsItsKeys) {
    makeLevel(u"( lane: ( type: 'plain' ) waterLevel: -40 cameraPosition: [ 1 200 300 ] cameraFOV: [ 50 40 ] "
              u"  cameraPitch: 20 gravity: [ 0 -500 0 ] coconut: 'heavy' pinDrag: 0.9 pinRadius: 8 verticalLift: 2 "
              u"  numPickups: [ 1 2 3 4 5 6 7 8 9 10 11 ] )");
    EXPECT_FLOAT_EQ(level().waterLevel(), -40.0f);
    EXPECT_FLOAT_EQ(level().camera()->position().y, 200.0f);
    EXPECT_FLOAT_EQ(level().camera()->fieldOfView().x, 50.0f);
    EXPECT_FLOAT_EQ(level().gravity().y, -500.0f);
    EXPECT_EQ(level().structure().numConstraints(), 20u);
    EXPECT_EQ(level().coconutName(), Symbol(u"heavy"));
    // The heavy coconut's radius is 16; the default one is 12, as the next test shows.
    EXPECT_FLOAT_EQ(ball().radius, 16.0f);
    EXPECT_FLOAT_EQ(pin(0).atom(0)->radius, 8.0f);
    EXPECT_FLOAT_EQ(pin(0).atom(1)->damping, 0.9f);
    // A pin stands with its centre at y = 8, the pinRadius read above.
    EXPECT_FLOAT_EQ(pin(0).position().y, 8.0f);
    EXPECT_FLOAT_EQ(level().verticalLift(), 2.0f);
    // Eleven per-frame counts are given; the tenth, at index 9, is kept as 10, and the eleventh is
    // dropped.
    EXPECT_EQ(level().numPickups(9), 10u);
    EXPECT_EQ(level().numPickups(10), 0u) << "the eleventh is left out";
    EXPECT_EQ(warned("WARNING\n"), 1u) << "only the plain lane's";

    // The gravity pulls the coconut down by g t^2 per step.
    ball().placeAt(math::Vector3D(0.0f, 100.0f, -100.0f));
    level().step(0.1f);
    // One step of 0.1 s moves the coconut down by 500 × 0.1² = 5, from 100 to 95.
    EXPECT_NEAR(ball().position.y, 100.0f - 500.0f * 0.01f, 1e-3f);
}

TEST_F(LevelTest, ACoconutTheEngineLacksIsTheDefaultOneAndWithoutThatThereIsNoThrow) {
    makeLevel(u"( lane: ( type: 'plain' ) coconut: 'golden' )");
    // Two warnings: the plain lane's, and the unknown coconut's. The default coconut is taken
    // instead.
    EXPECT_EQ(warned("WARNING\n"), 2u) << warnings;
    EXPECT_NE(warnings.find("The level's coconut 'golden' is none the game defines"), std::string::npos);
    EXPECT_EQ(level().coconutName(), Symbol(u"default"));
    EXPECT_FLOAT_EQ(ball().radius, 12.0f);

    // With no coconut definitions left, not even a default one, the coconut has no definition and
    // stays inactive. Presses are not handled, and a throw never leaves POSITIONING.
    engine->clearCoconutDefinitions();
    makeLevel(u"( lane: ( type: 'plain' ) coconut: 'golden' )");
    EXPECT_EQ(level().coconut().definition(), nullptr);
    EXPECT_FALSE(level().coconut().isActive());
    EXPECT_FALSE(level().handleEvent(press(math::Vector2D(400.0f, 140.0f))));
    EXPECT_EQ(level().throwState(), cocoBowl::Level::POSITIONING);
    throwCoconut();
    frames(10);
    EXPECT_EQ(level().throwState(), cocoBowl::Level::POSITIONING);
    EXPECT_EQ(countNotes("coconutReleased"), 0u);
}

TEST_F(LevelTest, TheCoconutFollowsTheMouseOnTheStartingLineUntilTheButtonGoesDown) {
    makeLevel();
    // The starting line lies on the ground at z = 20; its screen height is the reference for the
    // coconut's.
    const float lineY = screenOf(math::Vector3D(0.0f, 0.0f, 20.0f)).y;
    level().handleEvent(motion(math::Vector2D(430.0f, 50.0f), math::Vector2D(30.0f, 0.0f)));
    const math::Vector2D seen = screenOf(math::Vector3D(ball().position.x, 0.0f, ball().position.z));
    EXPECT_NEAR(seen.x, 430.0f, 1.0f);
    // The coconut's centre sits one default radius, 12, above the surface.
    EXPECT_FLOAT_EQ(ball().position.y, 12.0f);
    EXPECT_NEAR(screenOf(math::Vector3D(ball().position.x, 12.0f, ball().position.z)).y, lineY, 1.0f)
        << "on the line whatever the mouse's height";
    // Far to the side: kept on the lane.
    level().handleEvent(motion(math::Vector2D(5.0f, 50.0f), math::Vector2D(-425.0f, 0.0f)));
    // Moving the mouse past the lane's left side clamps the coconut's centre to x = −width / 2.
    EXPECT_FLOAT_EQ(ball().position.x, -lane().width() / 2.0f);
    // Another button does nothing; the first winds up.
    EXPECT_FALSE(level().handleEvent(press(math::Vector2D(400.0f, lineY), framework::MOUSE_BUTTON_RIGHT)));
    EXPECT_EQ(level().throwState(), cocoBowl::Level::POSITIONING);
    EXPECT_TRUE(level().handleEvent(press(math::Vector2D(400.0f, lineY))));
    EXPECT_EQ(level().throwState(), cocoBowl::Level::WINDUP);
    EXPECT_EQ(level().coconut().throwState(), cocoBowl::Coconut::WINDUP);
    // A second press while winding up is not handled.
    EXPECT_FALSE(level().handleEvent(press(math::Vector2D(400.0f, lineY))));
}

TEST_F(LevelTest, AStrokeLaunchesTheCoconutByItsLengthAndDirection) {
    makeLevel();
    ASSERT_GT(throwCoconut(400.0f, 60.0f, 20.0f), 0u);
    EXPECT_EQ(level().throwState(), cocoBowl::Level::RELEASED);
    EXPECT_EQ(level().coconut().throwState(), cocoBowl::Coconut::RELEASED);
    // Four steps of 20 pixels between the stroke's first and last sample.
    const math::Vector2D v = launched();
    // 80 pixels times 0.075 gives a step of 6.
    EXPECT_NEAR(v.length(), 80.0f * 0.075f, 0.05f);
    EXPECT_NEAR(degreesOffStraight(v), 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(ball().position.y - ball().previousPosition.y, 4.0f) << "the vertical lift";
    // The release note is queued, and it only appears after the engine's next update.
    EXPECT_EQ(takeNotes("coconutReleased").size(), 0u) << "started, not run at once";
    engine->update(0.033f);
    EXPECT_EQ(countNotes("coconutReleased"), 1u);
}

TEST_F(LevelTest, AStrokeOfNoLengthLeavesAtTheSlowestSpeedNearlyStraight) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        math::seedRandom(seed);
        makeLevel();
        // Five samples at one point make a stroke of length 0. The coconut leaves at the minimum
        // step of 4, within 3° of straight, for each of five seeds.
        for (int i = 0; i < 5; ++i) level().positionCoconut(math::Vector2D(400.0f, 100.0f));
        level().release();
        const math::Vector2D v = launched();
        EXPECT_NEAR(v.length(), 4.0f, 1e-4f) << "speed 1 clamped to the coconut's minimum";
        EXPECT_LE(std::fabs(degreesOffStraight(v)), 3.0f + 1e-3f);
    }
}

TEST_F(LevelTest, AStrokeTowardsThePlayerStillLeavesForwardAtTheSlowestSpeed) {
    makeLevel();
    throwCoconut(400.0f, 0.0f, 20.0f);
    level().setThrowState(cocoBowl::Level::WINDUP);
    // Six moves of (3, −10) make a stroke pointing back towards the player. The coconut still
    // leaves along −z, at the minimum speed of 4.
    for (int i = 0; i < 6; ++i) level().windUp(math::Vector2D(3.0f, -10.0f));
    level().release();
    const math::Vector2D v = launched();
    EXPECT_LT(v.y, 0.0f);
    EXPECT_NEAR(-v.y, 4.0f, 1e-3f);
}

TEST_F(LevelTest, NoMouseSamplesCountAsOneAndSoAsAStrokeOfNoLength) {
    // With mouseSamples at 0 the stroke's first and last sample coincide, so even the 60-pixel
    // stroke leaves at the minimum step of 4.
    cocoBowl::engineOptions().mouseSamples = 0;
    makeLevel();
    ASSERT_GT(throwCoconut(400.0f, 60.0f, 30.0f), 0u);
    EXPECT_NEAR(launched().length(), 4.0f, 1e-4f);
}

TEST_F(LevelTest, TheStrokesSamplesAreTheMostRecentOnes) {
    makeLevel();
    // Samples at x = 300, 310, … 410, of which the last nine (330 to 410) are kept. The stroke
    // spans the last five, 370 to 410, which is four steps as in the launch test.
    for (int i = 0; i < 12; ++i) level().positionCoconut(math::Vector2D(300.0f + 10.0f * i, 100.0f));
    EXPECT_EQ(level().screenSamples().size(), 9u);
    math::Vector2D start, end;
    math::Vector3D worldStart, worldEnd;
    ASSERT_TRUE(level().strokeSamples(start, end, worldStart, worldEnd));
    EXPECT_FLOAT_EQ(start.x, 370.0f);
    EXPECT_FLOAT_EQ(end.x, 410.0f);
}

TEST_F(LevelTest, EachThrowStateTellsTheInstructions) {
    makeLevel();
    level().setThrowState(cocoBowl::Level::WINDUP);
    level().setThrowState(cocoBowl::Level::RELEASED);
    level().setThrowState(cocoBowl::Level::SETTLING);
    level().setThrowState(cocoBowl::Level::POSITIONING);
    // One setInstructions note per state change, carrying the state's symbol; SETTLING's is empty.
    const std::vector<Note> notes = takeNotes("setInstructions");
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].symbol(0), "windup");
    EXPECT_EQ(notes[1].symbol(0), "released");
    EXPECT_EQ(notes[2].symbol(0), "");
    EXPECT_EQ(notes[3].symbol(0), "positioning");
}

TEST_F(LevelTest, ARollEndsWhenNothingMovesOnTowardsThePins) {
    makeLevel();
    // Rolling on towards standing pins: not before 3 s.
    level().setThrowState(cocoBowl::Level::RELEASED);
    ball().placeAt(math::Vector3D(0.0f, 12.0f, -200.0f));
    // Previous position 5 further along +z means the coconut moves 5 per step towards the pins, at
    // −z.
    ball().previousPosition = ball().position + math::Vector3D(0.0f, 0.0f, 5.0f);
    EXPECT_FALSE(level().isRollFinished());
    // Stopped or rolling back: at once.
    ball().previousPosition = ball().position;
    EXPECT_TRUE(level().isRollFinished());
    ball().previousPosition = ball().position + math::Vector3D(0.0f, 0.0f, 5.0f);
    // A wobbling pin keeps it going, even once the coconut stopped.
    pin(0).setState(cocoBowl::Pin::WOBBLING);
    ball().previousPosition = ball().position;
    EXPECT_FALSE(level().isRollFinished());
    pin(0).setState(cocoBowl::Pin::STANDING);
    // No standing pin, or the coconut out of play: at once.
    ball().previousPosition = ball().position + math::Vector3D(0.0f, 0.0f, 5.0f);
    // An inactive coconut finishes the roll even while it still moves forward.
    level().coconut().setActive(false);
    EXPECT_TRUE(level().isRollFinished());
    level().coconut().setActive(true);
    knock(10);
    EXPECT_TRUE(level().isRollFinished());
    // After 20 s whatever wobbles.
    lane().resetForFrame();
    pin(0).setState(cocoBowl::Pin::WOBBLING);
    level().setThrowState(cocoBowl::Level::RELEASED);
    level().update(20.5f);
    EXPECT_EQ(level().throwState(), cocoBowl::Level::SETTLING);
}

TEST_F(LevelTest, AStrikeIsAnnouncedAfterASecondAndRecordedAfterThree) {
    makeLevel();
    level().setThrowState(cocoBowl::Level::RELEASED);
    knock(10);
    float announced = -1.0f, recorded = -1.0f, time = 0.0f;
    // At most 200 updates of 0.05 s, 10 s in all, which is ample for the 3 s expected.
    for (int i = 0; i < 200 && recorded < 0.0f; ++i) {
        engine->update(0.05f);
        time += 0.05f;
        if (announced < 0.0f && level().strikeOrSpareShown()) announced = time;
        if (level().scoreSheet().numRolls() == 1) recorded = time;
    }
    // The roll ends in the first frame, then 1 s and 3 s pass (give or take
    // a frame of float sums).
    EXPECT_NEAR(announced, 1.1f, 0.06f);
    EXPECT_NEAR(recorded, 3.1f, 0.06f);
    EXPECT_EQ(countNotes("showStrike"), 1u);
    // Recording the strike moves the score sheet to frame 1, racks all pins, and gives the throw
    // back to POSITIONING.
    EXPECT_EQ(level().scoreSheet().currentFrame(), 1);
    EXPECT_EQ(lane().numPinsDown(), 0) << "a fresh rack";
    EXPECT_EQ(level().throwState(), cocoBowl::Level::POSITIONING);
}

TEST_F(LevelTest, ARollWithoutAStrikeOrSpareIsRecordedAfterTwoSeconds) {
    makeLevel();
    level().setThrowState(cocoBowl::Level::RELEASED);
    knock(3);
    // A stopped coconut ends the roll at the first update, so the timing starts from there.
    ball().previousPosition = ball().position;
    float recorded = -1.0f, time = 0.0f;
    for (int i = 0; i < 200 && recorded < 0.0f; ++i) {
        engine->update(0.05f);
        time += 0.05f;
        if (level().scoreSheet().numRolls() == 1) recorded = time;
    }
    EXPECT_NEAR(recorded, 2.1f, 0.06f);
    EXPECT_FALSE(level().strikeOrSpareShown());
    EXPECT_EQ(level().scoreSheet().roll(0), 3);
    // The frame's second roll faces the pins left standing.
    EXPECT_EQ(level().scoreSheet().currentFrame(), 0);
    EXPECT_EQ(activeStanding(), 7u);
    // The second roll of the frame starts counting from the 3 already down.
    EXPECT_EQ(level().pinsDownBefore(), 3);
    EXPECT_EQ(engine->score(), 3u);
    // A spare: the other seven.
    level().setThrowState(cocoBowl::Level::RELEASED);
    knock(7);
    // Up to 80 updates, 4 s, waiting for the second roll to be recorded.
    for (int i = 0; i < 80 && level().scoreSheet().numRolls() == 1; ++i) engine->update(0.05f);
    EXPECT_EQ(countNotes("showSpare"), 1u);
    EXPECT_EQ(level().scoreSheet().roll(1), 7);
    EXPECT_EQ(level().scoreSheet().currentFrame(), 1);
    EXPECT_EQ(activeStanding(), 10u);
}

TEST_F(LevelTest, TheTenthFrameRacksAgainAfterAStrikeOrASpare) {
    makeLevel();
    // Eighteen rolls of 0 fill frames 1 to 9 at two rolls each, so the next roll is in the tenth
    // frame, index 9.
    for (int roll = 0; roll < 18; ++roll) level().recordRoll(0);
    ASSERT_EQ(level().scoreSheet().currentFrame(), 9);
    knock(10);
    level().recordRoll(10);
    EXPECT_EQ(activeStanding(), 10u) << "a fresh rack after the strike";
    EXPECT_EQ(level().pinsDownBefore(), 0);
    knock(3);
    level().recordRoll(3);
    EXPECT_EQ(activeStanding(), 7u) << "the third roll faces the pins left";
    EXPECT_EQ(level().pinsDownBefore(), 3);
    knock(2);
    level().recordRoll(2);
    EXPECT_TRUE(level().scoreSheet().isComplete());
    // 10 + 3 + 2 = 15, with zeros before.
    EXPECT_EQ(level().scoreSheet().highestTotal(), 15);
    // The game is over, and 15 stays under the default record of 100, so the state is COMPLETE,
    // not NEW_RECORD.
    EXPECT_EQ(level().levelState(), cocoBowl::Level::COMPLETE) << "under the record of 100";
    EXPECT_TRUE(level().isComplete());

    // A spare in the tenth frame racks again too.
    makeLevel();
    for (int roll = 0; roll < 18; ++roll) level().recordRoll(0);
    knock(4);
    level().recordRoll(4);
    knock(6);
    level().recordRoll(6);
    EXPECT_EQ(activeStanding(), 10u);
    // 4 + 6 is a spare in the tenth frame, so a third roll is owed and the game goes on.
    EXPECT_FALSE(level().scoreSheet().isComplete());
}

// A 0 after a strike in the tenth frame meets a fresh rack: no spare; the
// 10 after it clears that rack's standing pins: a spare.
TEST_F(LevelTest, ANoughtAfterATenthFrameStrikeIsNoSpare) {
    makeLevel();
    for (int roll = 0; roll < 18; ++roll) level().recordRoll(0);
    // Bowls one roll through the real update loop: release, knock, stop the coconut, then step up
    // to 5 s until exactly one more roll is recorded.
    auto bowl = [this](unsigned pins) {
        const std::int32_t rolls = level().scoreSheet().numRolls();
        level().setThrowState(cocoBowl::Level::RELEASED);
        knock(pins);
        ball().previousPosition = ball().position;
        for (int i = 0; i < 100 && level().scoreSheet().numRolls() == rolls; ++i) engine->update(0.05f);
        ASSERT_EQ(level().scoreSheet().numRolls(), rolls + 1);
    };
    scriptNotes().clear();
    bowl(10);
    EXPECT_EQ(countNotes("showStrike"), 1u);
    bowl(0);
    EXPECT_EQ(countNotes("showSpare"), 0u);
    EXPECT_EQ(countNotes("showStrike"), 1u);
    EXPECT_EQ(activeStanding(), 10u) << "the third roll faces what the 0 left";
    bowl(10);
    EXPECT_EQ(countNotes("showSpare"), 1u);
    EXPECT_EQ(countNotes("showStrike"), 1u);
    EXPECT_TRUE(level().scoreSheet().isComplete());
    // 10 + 0 + 10 = 20.
    EXPECT_EQ(level().scoreSheet().highestTotal(), 20);
}

// The level's begin starts its scenery over: the scene's items, the waves and
// the words of its backdrop page (a label inside a panel), which is open while
// the level plays and closes with it.
TEST_F(LevelTest, BeginStartsTheSceneTheWavesAndTheBackdropsWordsOver) {
    makeLevel(u"( lane: ( type: 'plain' ) background: 'backdrop' waterLevel: -40 "
              u"  scene: ( items: [ ( type: 'skeleton' skeleton: 'laneTop' tag: 'background' ) ] ) "
              u"  waves: ( resolution: [ 4 4 ] waves: [ ( wavelength: 0.01 amplitude: 3 speed: 1 ) ] ) )");
    GUI::Page* backdrop = GUI::findPage(Symbol(u"backdrop"));
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(marova2_testing::isPageOpen(u"backdrop"));
    auto* words = dynamic_cast<GUI::Label*>(backdrop->findWidget(Symbol(u"words")));
    ASSERT_NE(words, nullptr);
    ASSERT_NE(level().waves(), nullptr);
    EXPECT_FLOAT_EQ(level().waves()->m_waterLevel, -40.0f);
    video::Scene3DSkeleton* item = level().scene().item(0)->asSkeleton();
    ASSERT_NE(item, nullptr);

    {
        testing_support::CaptureStream quiet;   // the skeleton is a placeholder
        // Frames and a half-second page update push every clock past 0.4 s, so that the reset to 0
        // by begin can be seen.
        frames(15);
        backdrop->update(0.5f);
    }
    ASSERT_GT(level().scene().time(), 0.4f);
    ASSERT_GT(item->time(), 0.4f);
    ASSERT_GT(level().waves()->time(), 0.4f);
    ASSERT_GT(words->text().style().animation()->animationTime, 0.4f);
    level().begin();
    EXPECT_FLOAT_EQ(level().scene().time(), 0.0f);
    EXPECT_FLOAT_EQ(item->time(), 0.0f);
    EXPECT_FLOAT_EQ(level().waves()->time(), 0.0f);
    EXPECT_FLOAT_EQ(words->text().style().animation()->animationTime, 0.0f);

    // Creating a level with an empty name ends the current one, and its backdrop page closes with
    // it.
    engine->createLevel(Symbol::empty());
    EXPECT_FALSE(marova2_testing::isPageOpen(u"backdrop")) << "the backdrop goes with its level";
}

TEST_F(LevelTest, ABackdropNoPageHasIsOneLogLine) {
    makeLevel(u"( lane: ( type: 'plain' ) background: 'nowhere' )");
    testing_support::CaptureStream log;
    level().begin();
    frames(2);
    engine->createLevel(Symbol::empty());
    // The unknown page's name is counted across both the warnings and the log of begin, the frames
    // and the level's end. It must come up once in all.
    EXPECT_EQ(testing_support::countOf(warnings + log.text(), "nowhere"), 1u) << warnings << log.text();
}

TEST_F(LevelTest, TheGamesEndComparesItsTotalWithTheRecordOfItsPath) {
    struct Case {
        std::uint32_t record;
        std::int32_t state;
    };
    // Twelve strikes: 300.
    const Case cases[] = {{300, cocoBowl::Level::COMPLETE}, {299, cocoBowl::Level::NEW_RECORD}};
    for (const Case& c : cases) {
        player->setCocoBowlRecord(Symbol(u"main"), c.record);
        makeLevel();
        const std::uint32_t scoreBefore = engine->score();
        for (int roll = 0; roll < 12; ++roll) {
            knock(10);
            level().recordRoll(10);
        }
        EXPECT_EQ(level().levelState(), c.state) << c.record;
        EXPECT_EQ(level().results().laneScore, 300u);
        EXPECT_EQ(engine->score() - scoreBefore, 300u);
        EXPECT_EQ(level().bonusSandDollars(), 300u);
        const std::vector<Note> notes = takeNotes("showNewRecord");
        if (c.state == cocoBowl::Level::NEW_RECORD) {
            ASSERT_EQ(notes.size(), 1u);
            // The note carries the new total first and the old record second.
            EXPECT_EQ(notes[0].number(0), 300.0f);
            EXPECT_EQ(notes[0].number(1), 299.0f);
            EXPECT_EQ(player->cocoBowlRecord(Symbol(u"main")), 300u);
            EXPECT_FALSE(level().isComplete());
            EXPECT_FALSE(level().isFailed());
        } else {
            EXPECT_TRUE(notes.empty());
        }
    }
    // A path without a record has 100.
    player->setGamePath(Symbol(u"cocoBowl"), Symbol(u"other"));
    makeLevel();
    // Twenty rolls of 5 make ten spares, the twenty-first is the tenth frame's bonus roll: 9 × 15
    // + (5 + 5 + 5) = 150, above the default record of 100, so it becomes the record for the other
    // path.
    for (int roll = 0; roll < 20; ++roll) level().recordRoll(5);
    level().recordRoll(5);
    EXPECT_EQ(level().scoreSheet().highestTotal(), 150);
    EXPECT_EQ(level().levelState(), cocoBowl::Level::NEW_RECORD);
    EXPECT_EQ(player->cocoBowlRecord(Symbol(u"other")), 150u);
}

TEST_F(LevelTest, TheCursorHidesWhileTheCoconutRollsBeforeTheSpinZone) {
    makeLevel();
    EXPECT_TRUE(level().showsCursor());
    EXPECT_TRUE(engine->showsCursor());
    level().setThrowState(cocoBowl::Level::RELEASED);
    ball().placeAt(math::Vector3D(0.0f, 12.0f, -100.0f));
    // Released and rolling at z = −100 on the lane: the cursor is hidden, in the level and in the
    // engine alike.
    EXPECT_FALSE(level().showsCursor());
    EXPECT_FALSE(engine->showsCursor());
    ball().placeAt(math::Vector3D(0.0f, 12.0f, -400.0f));
    EXPECT_TRUE(level().showsCursor()) << "the player steers the spin";
    ball().placeAt(math::Vector3D(90.0f, 12.0f, -100.0f));
    EXPECT_TRUE(level().showsCursor()) << "off the lane";
    level().setThrowState(cocoBowl::Level::SETTLING);
    EXPECT_TRUE(level().showsCursor());
}

}  // namespace cocoBowl_testing
