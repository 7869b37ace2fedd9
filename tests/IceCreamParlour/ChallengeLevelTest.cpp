// The scoop-stacking challenge level on the test data: its keys, the toss
// and the clicks that make one, catches and the combo, scoops caught back and
// dropped, toucans with birds on and off, balloons, the cherry at the goal,
// winning and losing a second later, where the scooper and the cherry start on
// the screen, and a view ray that misses the play plane.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ChallengeTesting.h"
#include "gui/game/GameWidgetTesting.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

using ChallengeLevelTest = ChallengeFixture;

// Updates until the level leaves the state (at most `most`); how many it took.
unsigned updatesWhile(ChallengeLevel& level, std::int32_t state, unsigned most) {
    // Returns 0 when the level is already out of the state. It stops at most updates even if the
    // state never changes.
    unsigned count = 0;
    while (level.state() == state && count < most) {
        level.update(STEP);
        ++count;
    }
    return count;
}

}  // namespace

TEST_F(ChallengeLevelTest, AbsentKeysKeepTheDefaultsAndEachKeyTakesItsPlace) {
    // A level built without any keys shows the defaults: goal 20, birds on, camera z 100, pitch 0,
    // playing, and the stack at (-8, -5).
    ChallengeLevel fresh(*engine);
    EXPECT_EQ(fresh.scoopGoal(), 20u);
    EXPECT_TRUE(fresh.includeBirds());
    EXPECT_FLOAT_EQ(fresh.camera()->position().z, 100.0f);
    EXPECT_FLOAT_EQ(fresh.cameraPitch(), 0.0f);
    EXPECT_EQ(fresh.state(), ChallengeLevel::PLAYING);
    EXPECT_EQ(fresh.stack().worldPosition().y, -5.0f) << "the stack 5 above Horatio at (-8, -10, 0)";
    EXPECT_EQ(fresh.stack().worldPosition().x, -8.0f);
    {
        testing_support::CaptureStream quiet;
        // Each key read replaces its value. cameraPosition sets both the camera and its home.
        fresh.read(dictionary(u"( cameraPosition: [ 1 22 90 ] cameraPitch: 10 scoopGoal: 7 includeBirds: 'false' )"));
    }
    EXPECT_EQ(fresh.scoopGoal(), 7u);
    EXPECT_FALSE(fresh.includeBirds());
    EXPECT_FLOAT_EQ(fresh.camera()->position().y, 22.0f);
    EXPECT_FLOAT_EQ(fresh.cameraHome().y, 22.0f);
    EXPECT_FLOAT_EQ(fresh.cameraPitch(), 10.0f);
    {
        testing_support::CaptureStream quiet;
        // Reading again with only includeBirds leaves the goal from the earlier read.
        fresh.read(dictionary(u"( includeBirds: 'no' )"));
    }
    EXPECT_TRUE(fresh.includeBirds()) << "only the symbol false turns them off";
    EXPECT_EQ(fresh.scoopGoal(), 7u);
    // Goals a stack could never hold, or below one: bounded, never a wrapped number.
    for (const auto& [text, goal] : {std::pair{u"( scoopGoal: -3 )", 0u}, std::pair{u"( scoopGoal: 0.5 )", 0u},
                                     std::pair{u"( scoopGoal: 99999999 )", 1000000u}}) {
        testing_support::CaptureStream quiet;
        fresh.read(dictionary(text));
        EXPECT_EQ(fresh.scoopGoal(), goal) << String(text).toUtf8();
    }
    // The fixture's level has read the test data's goal of 3.
    EXPECT_EQ(level->scoopGoal(), 3u) << "the test data's";
}

// The toss speed is 4.5 plus 0.3 for each stacked scoop, capped at 6.7. For example, 7 stacked
// gives 4.5 + 2.1 = 6.6, and 8 would give 6.9, which is capped to 6.7.
TEST_F(ChallengeLevelTest, TheTossSpeedGrowsByThreeTenthsAScoopUpToSixPointSeven) {
    readKeys(u"( scoopGoal: 30 )");
    struct Case {
        unsigned stacked;
        float speed;
    };
    for (const Case& c : {Case{0, 4.5f}, Case{1, 4.8f}, Case{7, 6.6f}, Case{8, 6.7f}, Case{20, 6.7f}}) {
        fillTo(c.stacked);
        // Resetting the behaviour to default ends the previous case's toss, which would otherwise
        // block the press.
        level->scooper().setBehavior(Symbol(u"default"));
        EXPECT_TRUE(level->handleEvent(press()));
        // The newest scoop in flight is the last one.
        Scoop& tossed = *level->scoopAt(level->scoopCount() - 1);
        EXPECT_NEAR(tossed.velocity().y, c.speed, 1e-4f) << c.stacked << " stacked";
        EXPECT_FLOAT_EQ(tossed.worldPosition().y, level->scooper().worldPosition().y + 2.0f);
    }
}

// A press on an empty scooper tosses a fresh ice cream at once, sets the scooper to toss and
// Horatio to worried. A press during the toss only reloads. Motion and button-up are not consumed.
// While the cherry flies, a press is consumed but tosses nothing.
TEST_F(ChallengeLevelTest, AClickTossesAtOnceFromAnEmptyScooperButNothingDuringATossOrTheCherry) {
    Scooper& scooper = level->scooper();
    ASSERT_FALSE(scooper.isLoaded()) << "loaded at the first update";
    EXPECT_TRUE(level->handleEvent(press()));
    ASSERT_EQ(level->scoopCount(), 1u);
    EXPECT_TRUE(isIceCream(level->scoopAt(0)->flavor()));
    EXPECT_FALSE(scooper.isLoaded());
    EXPECT_EQ(scooper.behaviorName(), Symbol(u"toss"));
    EXPECT_EQ(level->horatio().behaviorName(), Symbol(u"worried"));

    EXPECT_TRUE(level->handleEvent(press()));
    EXPECT_EQ(level->scoopCount(), 1u) << "the toss still plays";
    EXPECT_TRUE(scooper.isLoaded()) << "loaded all the same";

    EXPECT_FALSE(level->handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(10, 10), 0)));
    EXPECT_FALSE(level->handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_UP, math::Point(10, 10), 0)));

    scooper.setBehavior(Symbol(u"default"));
    level->cherry().start(math::Vector3D(0.0f, 0.0f, 0.0f), math::Vector3D(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(level->handleEvent(press())) << "consumed";
    EXPECT_EQ(level->scoopCount(), 1u) << "but nothing tossed while the cherry flies";
}

// The number sent with scoopLanded is the combo, not the stack height. Across this test the stack
// grows to 2, then 4, then 5, while the reports run 1 and 2, then 1 and 2 again, then 1 after the
// drop. challengeCombo is reported from a combo of 2.
TEST_F(ChallengeLevelTest, CatchesBuildTheComboAScoopCaughtBackOrDroppedResetsIt) {
    readKeys(u"( scoopGoal: 20 )");
    // With failing on a drop turned off, a dropped scoop costs only the combo.
    options().failOnDroppedScoop = false;
    level->update(STEP);
    // Calling calls() empties the record of script calls so far.
    calls();
    landingNext();
    level->update(STEP);
    EXPECT_EQ(calls(), std::vector<std::string>{"scoopLanded 1"});
    EXPECT_EQ(level->scoopCount(), 0u) << "the stack owns it";
    EXPECT_EQ(level->scooper().behaviorName(), Symbol(u"celebrateSmall"));
    EXPECT_EQ(level->horatio().behaviorName(), Symbol(u"relieved"));
    landingNext();
    level->update(STEP);
    EXPECT_EQ(calls(), (std::vector<std::string>{"scoopLanded 2", "challengeCombo 2"}));
    EXPECT_EQ(level->combo(), 2);

    // Falling back onto the empty scooper.
    level->scooper().unload();
    // A falling scoop just above the empty scooper is caught back. It reloads the scooper with its
    // flavour, plays catch and resets the combo.
    inFlightAt(level->scooper().worldPosition() + math::Vector3D(0.0f, 2.0f, 0.0f), 1.0f);
    level->update(STEP);
    EXPECT_EQ(level->scoopCount(), 0u);
    EXPECT_TRUE(level->scooper().isLoaded());
    EXPECT_EQ(level->scooper().flavor(), CHOCOLATE);
    EXPECT_EQ(level->scooper().behaviorName(), Symbol(u"catch"));
    EXPECT_EQ(level->combo(), 0);
    landingNext();
    level->update(STEP);
    landingNext();
    level->update(STEP);
    EXPECT_EQ(calls(), (std::vector<std::string>{"scoopLanded 1", "scoopLanded 2", "challengeCombo 2"}));

    // Past everything: dropped, and only the combo suffers.
    droppingNext();
    level->update(STEP);
    EXPECT_EQ(calls(), std::vector<std::string>{"scoopCrashed"});
    EXPECT_EQ(level->combo(), 0);
    EXPECT_EQ(level->horatio().behaviorName(), Symbol(u"wince"));
    EXPECT_EQ(level->stack().state(), Stack::STANDING);
    landingNext();
    level->update(STEP);
    EXPECT_EQ(calls(), std::vector<std::string>{"scoopLanded 1"});
    EXPECT_EQ(level->stack().scoopCount(), 5u);
}

// Runs once with birds on and once with birds off, each on a restarted level with six scoops and
// no toucan delay. It records whether the toucan ever leaves INACTIVE within 400 playing updates.
TEST_F(ChallengeLevelTest, WithBirdsOffNoToucanEverComes) {
    for (const bool birds : {true, false}) {
        restartLevel();
        readKeys(birds ? u"( scoopGoal: 20 )" : u"( scoopGoal: 20 includeBirds: 'false' )");
        fillTo(6);
        level->setToucanDelay(0.0f);
        bool launched = false;
        for (unsigned i = 0; i < 400 && level->state() == ChallengeLevel::PLAYING; ++i) {
            level->update(STEP);
            launched = launched || level->toucan().state() != Toucan::INACTIVE;
        }
        EXPECT_EQ(launched, birds) << (birds ? "birds on" : "birds off");
        if (!birds) {
            // With birds off, the toucan keeps its starting x of 0.
            EXPECT_FLOAT_EQ(level->toucan().worldPosition().x, 0.0f) << "never moved";
        }
    }
}

// The beak sits 3 ahead of the toucan along its flight, so a toucan flying +x placed 3 left of the
// top has its beak on the top scoop. A FLYING toucan crashes the stack and turns back at double
// speed (1 becomes -2). One already HIT crashes nothing and keeps its velocity.
TEST_F(ChallengeLevelTest, AFlyingToucansBeakOnTheStackCrashesItButATurnedBackOneKnocksNothing) {
    for (const bool flying : {true, false}) {
        restartLevel();
        readKeys(u"( scoopGoal: 20 )");
        fillTo(5);
        Toucan& toucan = level->toucan();
        toucan.setState(flying ? Toucan::FLYING : Toucan::HIT);
        toucan.setVelocity(math::Vector3D(1.0f, 0.0f, 0.0f));
        // The beak (3 ahead) on the top scoop.
        toucan.setWorldPosition(level->stack().topPosition() - math::Vector3D(3.0f, 0.0f, 0.0f));
        level->update(STEP);
        EXPECT_EQ(level->stack().state(), flying ? Stack::CRASHING : Stack::STANDING) << flying;
        EXPECT_EQ(toucan.state(), Toucan::HIT);
        EXPECT_EQ(countCalls("toucanHit"), flying ? 1u : 0u);
        EXPECT_FLOAT_EQ(toucan.velocity().x, flying ? -2.0f : 1.0f) << "turned back once only";
    }
}

// With three scoops no balloon comes, and the delay keeps counting below zero. The fourth scoop
// brings one on the next update.
TEST_F(ChallengeLevelTest, BalloonsComeFromFourScoopsAndAPoppedOneLetsTheScoopFlyOn) {
    readKeys(u"( scoopGoal: 20 )");
    fillTo(3);
    level->setBalloonDelay(0.0f);
    level->update(STEP);
    EXPECT_EQ(level->balloonCount(), 0u);
    EXPECT_LT(level->balloonDelay(), 0.0f) << "the delay keeps falling";
    fillTo(4);
    calls();
    level->update(STEP);
    ASSERT_EQ(level->balloonCount(), 1u) << "as soon as the fourth scoop is on";
    SandDollarBalloon& balloon = *level->balloonAt(0);
    // The speed magnitude lies between 6 and 24. The balloon starts at x -80 when moving right or
    // +80 when moving left and has moved one STEP.
    const float speed = balloon.velocity().x;
    EXPECT_GE(std::fabs(speed), 6.0f);
    EXPECT_LE(std::fabs(speed), 24.0f);
    EXPECT_NEAR(balloon.worldPosition().x, (speed > 0.0f ? -80.0f : 80.0f) + speed * STEP, 1e-3f) << "from the far side";
    EXPECT_NEAR(balloon.worldPosition().y, level->stack().topPosition().y + 10.0f, 1.5f);
    // A new delay of 5 to 25 seconds is drawn after each balloon.
    EXPECT_GE(level->balloonDelay(), 5.0f);
    EXPECT_LE(level->balloonDelay(), 25.0f);

    // A scoop placed inside the balloon pops it and flies on; its downward speed of 0.5 gains 8
    // times STEP from one update's gravity.
    Scoop* scoop = inFlightAt(balloon.worldPosition(), 0.5f);
    level->update(STEP);
    EXPECT_EQ(level->balloonCount(), 0u);
    EXPECT_EQ(calls(), std::vector<std::string>{"sandDollarBalloonPopped"});
    ASSERT_EQ(level->scoopCount(), 1u) << "the scoop flies on";
    EXPECT_EQ(level->scoopAt(0), scoop);
    EXPECT_NEAR(scoop->velocity().y, -0.5f - 8.0f * STEP, 1e-5f);
}

// The fixture's goal is 3, so the landing on a stack of two reaches it and starts the cherry. The
// late scoop 40 above stays in flight and later falls past as scoopCrashed. With failing on a drop
// off, the level is still WON about two seconds later, once the cherry lands. isComplete turns
// true only after a further 31 updates.
TEST_F(ChallengeLevelTest, TheGoalWithAScoopInFlightStartsTheCherryAndTheLevelIsCompleteASecondAfterItLands) {
    options().failOnDroppedScoop = false;
    fillTo(2);
    calls();
    landingNext();
    Scoop* late = inFlightAt(level->stack().topPosition() + math::Vector3D(0.0f, 40.0f, 0.0f), 0.0f);
    level->update(STEP);
    EXPECT_EQ(level->stack().scoopCount(), 3u);
    EXPECT_EQ(level->cherry().state(), Cherry::FLYING);
    ASSERT_EQ(level->scoopCount(), 1u);
    EXPECT_EQ(level->scoopAt(0), late);
    const unsigned flight = updatesWhile(*level, ChallengeLevel::PLAYING, 200);
    EXPECT_EQ(level->state(), ChallengeLevel::WON);
    EXPECT_NEAR(flight * STEP, 2.0f, 2.0f * STEP) << "the cherry's two seconds";
    EXPECT_EQ(level->stack().scoopCount(), 3u) << "the late scoop was not caught";
    EXPECT_EQ(calls(), (std::vector<std::string>{"scoopLanded 1", "scoopCrashed", "cherryTop"}))
        << "the late scoop fell past";
    EXPECT_FALSE(level->isComplete());
    updates(30);
    EXPECT_FALSE(level->isComplete()) << "0.99 seconds";
    updates(1);
    EXPECT_TRUE(level->isComplete());
    EXPECT_FALSE(level->isFailed());
}

// A drop with the default options crashes the stack and Horatio cowers. The level is LOST once the
// stack is CRASHED, with three crashes reported. isFailed follows 31 updates later, like the win.
TEST_F(ChallengeLevelTest, ADroppedScoopCrashesTheStackAndTheLevelFailsASecondAfterTheLastScoopIsGone) {
    fillTo(2);
    level->update(STEP);
    calls();
    droppingNext();
    level->update(STEP);
    EXPECT_EQ(level->stack().state(), Stack::CRASHING);
    EXPECT_EQ(level->horatio().behaviorName(), Symbol(u"cower"));
    const unsigned falling = updatesWhile(*level, ChallengeLevel::PLAYING, 500);
    EXPECT_LT(falling, 500u);
    EXPECT_EQ(level->state(), ChallengeLevel::LOST);
    EXPECT_EQ(level->stack().state(), Stack::CRASHED);
    EXPECT_EQ(countCalls("scoopCrashed"), 3u) << "the dropped scoop and the two of the stack";
    updates(30);
    EXPECT_FALSE(level->isFailed());
    updates(1);
    EXPECT_TRUE(level->isFailed());
    EXPECT_FALSE(level->isComplete());
}

TEST_F(ChallengeLevelTest, TheScooperHangsUnderTheCursorsColumnOnTheTopRowAndTheCherryStartsAtTheMetersFoot) {
    // For each cursor column, after one update the scooper projects to that x at screen y 600 and
    // lies on the z = 0 plane.
    for (const int x : {250, 400, 700}) {
        framework::Input::instance()->setMousePosition(math::Point(x, 300));
        level->update(STEP);
        const math::Vector2D shown = level->camera()->project(level->scooper().worldPosition());
        EXPECT_NEAR(shown.x, static_cast<float>(x), 0.5f);
        EXPECT_NEAR(shown.y, 600.0f, 0.5f) << "the top edge, y up";
        EXPECT_NEAR(level->scooper().worldPosition().z, 0.0f, 1e-3f);
    }
    fillTo(2);
    // The landing that reaches the goal starts the cherry at screen (770, 50).
    landingNext();
    level->update(STEP);
    ASSERT_EQ(level->cherry().state(), Cherry::FLYING);
    const math::Vector2D start = level->camera()->project(level->cherry().worldPosition());
    EXPECT_NEAR(start.x, 770.0f, 0.5f);
    EXPECT_NEAR(start.y, 50.0f, 0.5f) << "the meter's foot, y up";
}

TEST_F(ChallengeLevelTest, AViewRayMissingThePlayPlaneIsAWarningAndTheScooperStaysPut) {
    level->update(STEP);
    const math::Vector3D before = level->scooper().worldPosition();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN camera makes the view ray miss the plane. The warning text quotes the failed
    // intersection call, and the answer falls back to the scooper's current x and y.
    level->camera()->setPosition(math::Vector3D(nan, nan, nan));
    std::string log;
    math::Vector3D answered;
    {
        testing_support::CaptureStream errors;
        answered = level->projectToWorldXYPlane(math::Vector2D(400.0f, 600.0f));
        log = errors.text();
    }
    EXPECT_NE(log.find("mouseLine.intersectsPlane( plane, worldPosition, mouseNormal, distanceToPlane )"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("WARNING"), std::string::npos) << log;
    EXPECT_FLOAT_EQ(answered.x, before.x);
    EXPECT_FLOAT_EQ(answered.y, before.y);
}

}  // namespace parlour_testing

namespace parlour_testing {

// After 40 updates toward 2 of 3, the meter value is 40 × STEP × 0.1, still short of the target.
// The marker sits that value times METER_HEIGHT below 570.
TEST_F(ChallengeLevelTest, TheGoalMeterStandsAtTheRightWithATickAScoopItsCapAndItsMarker) {
    addPicture(u"healthDotOn", 10.0f, 10.0f);
    addPicture(u"challengeMeterMarker", 16.0f, 16.0f);
    fillTo(2);
    updates(40);
    const float m = level->meter().value() * ChallengeLevel::METER_HEIGHT;
    EXPECT_NEAR(level->meter().value(), 40 * STEP * 0.1f, 1e-4f) << "a tenth a second toward 2 of 3";
    game_widget_testing::PieceCanvas canvas;
    {
        testing_support::CaptureStream quiet;   // no skeletons or font in the test data
        level->render(canvas);
    }
    // One cap dot is drawn at (770, 575).
    const std::vector<game_widget_testing::Piece> dots = canvas.quadsOf("healthDotOn");
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0].center().x, 770.0f, 0.5f);
    EXPECT_NEAR(dots[0].center().y, 575.0f, 0.5f) << "the cap on the bar's top, y up";
    const std::vector<game_widget_testing::Piece> markers = canvas.quadsOf("challengeMeterMarker");
    ASSERT_EQ(markers.size(), 1u);
    // The marker is centred at x 767 and drawn at 1.2 times its 16-unit picture, so it is 19.2
    // wide.
    EXPECT_NEAR(markers[0].center().x, 767.0f, 0.5f);
    EXPECT_NEAR(markers[0].center().y, 570.0f - m, 0.5f) << "down from the top by the meter's value";
    EXPECT_NEAR(markers[0].extent().m_w, 16.0f * 1.2f, 0.1f);
    // The bar, then one tick a scoop of the goal of 3 from its top.
    std::vector<math::Rectangle> strips;
    for (const game_widget_testing::Piece& strip : canvas.stripsDrawn()) strips.push_back(strip.extent());
    // The bar spans y 50 to 570 (height 520) at x 765. The goal's three ticks follow, about 520 /
    // 3 ≈ 173.3 apart, going down from the top: 569.5, 396.5 and 222.5.
    ASSERT_GE(strips.size(), 4u);
    EXPECT_NEAR(strips[0].m_x, 765.0f, 0.5f);
    EXPECT_NEAR(strips[0].m_y, 50.0f, 0.5f);
    EXPECT_NEAR(strips[0].m_w, 10.0f, 0.5f);
    EXPECT_NEAR(strips[0].m_h, 520.0f, 0.5f);
    const float ticks[] = {569.5f, 396.5f, 222.5f};
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_NEAR(strips[1 + k].m_y + strips[1 + k].m_h * 0.5f, ticks[k], 1.0f) << "tick " << k;
        // Tick 0 is a multiple of five, so it reaches x 772.5, while the others end at 770.
        EXPECT_NEAR(strips[1 + k].m_x + strips[1 + k].m_w, k == 0 ? 772.5f : 770.0f, 1.0f) << "every fifth longer";
    }
}

}  // namespace parlour_testing
