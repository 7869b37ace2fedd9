// The normal level's play: its states and reveal, the player's input and aim,
// the shots in the launcher, pickups and the shower.
#include <algorithm>
#include <vector>
#include <cmath>
#include <string>

#include "ChainTesting.h"
#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Puffer.h"
#include "framework/Input.h"
#include "minigame/Tutorial.h"
#include "framework/InputEvent.h"
#include "billboard/Quad3D.h"
#include "video/VideoTesting.h"

namespace pufferpopper_testing {
namespace {

// A track straight up the middle of the screen, from far out (z = -30)
// towards the launcher (z = 4).
constexpr const char16_t* UP_THE_MIDDLE =
    u"( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ 0 0 -31 ] [ 0 0 -30 ] [ 0 0 4 ] "
    u"[ 0 0 5 ] ] ) ) maxChains: 1 bubblesPerChain: 6 )";

// Adds helpers on top of ChainTest to build a one-colour level with hints off, send mouse presses,
// move the shared cursor and step whole frames.
class LevelPlayTest : public ChainTest {
protected:
    // Wraps the given fields in a level dictionary with numColors 1. The caller gets a reference
    // to the level that readLevel returns.
    pufferPopper::Level& playLevel(const std::u16string& more) {
        pufferPopper::Level& level = readLevel((u"( numColors: 1 " + more + u" )").c_str());
        // With hints on, the launcher ignores presses (see the button test below), so tests that
        // need hints switch them back on.
        level.setHintsEnabled(false);
        return level;
    }
    // The default point (400, 400) lies in the middle column of the 800-wide window. The result is
    // whether the level consumed the press.
    static bool press(pufferPopper::Level& level, std::int32_t button, math::Point at = math::Point(400, 400)) {
        framework::Event event(framework::Event::MOUSE_BUTTON_DOWN, at, button);
        event.setButton(button);
        return level.handleEvent(event);
    }
    // This moves the global Input cursor rather than sending an event, so the level only sees the
    // new aim on its next update or updateAim. The coordinates are truncated to whole pixels.
    static void aimAt(float x, float y) {
        framework::Input::instance()->setMousePosition(math::Point(static_cast<int>(x), static_cast<int>(y)));
    }
    // Whole frames of STEP.
    static void runFrames(pufferPopper::Level& level, int frames) {
        // With STEP at 0.033 s, 60 frames make 1.98 s and 91 make 3.003 s.
        for (int i = 0; i < frames; ++i) level.update(STEP);
    }
};

// The track has maxChains 0 and sends nothing. The level goes from state 0 (reveal) to 1 and then
// to 4 once nothing is left, and it only reports completion after more than 3 s in state 4.
TEST_F(LevelPlayTest, TheLastChainGoneCompletesOnlyMoreThanThreeSecondsLater) {
    pufferPopper::Level& level = playLevel(u"tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' "
                                           u"points: [ [ -1 0 0 ] [ 0 0 0 ] [ 60 0 0 ] [ 61 0 0 ] ] ) ) maxChains: 0 ) ]");
    EXPECT_EQ(level.state(), 0);
    runFrames(level, 60);   // 1.98 s
    EXPECT_EQ(level.state(), 0) << "the reveal lasts more than 2 s";
    // The 61st frame brings the total to 2.013 s, which is past the reveal.
    level.update(STEP);
    EXPECT_EQ(level.state(), 1);
    level.update(STEP);   // nothing left to send: done in this frame
    EXPECT_EQ(level.state(), 4);
    EXPECT_FALSE(level.isComplete());
    int frames = 0;
    while (level.state() == 4 && frames < 200) {
        level.update(STEP);
        ++frames;
    }
    // After 90 frames (2.97 s) the level is still in state 4; the 91st frame (3.003 s) ends it.
    // isComplete stays false until then.
    EXPECT_EQ(frames, 91);   // 91 steps of 0.033 s pass 3 s
    EXPECT_TRUE(level.isComplete());
    // The "levelCompleting" script is queued, so its note only appears once the scripts run.
    runScripts();
    EXPECT_EQ(noteCount("levelCompleting"), 1u);
}

// Setting state 2 a second time is ignored, so "levelFailing" is noted once. State 2 holds through
// 2.97 s, and the 91st frame (3.003 s) moves the level to 3, which isFailed reports.
TEST_F(LevelPlayTest, ALossFailsForThreeSecondsThenStaysFailed) {
    pufferPopper::Level& level = playLevel(UP_THE_MIDDLE);
    level.setState(2);
    level.setState(2);   // the same state: nothing
    runScripts();
    EXPECT_EQ(noteCount("levelFailing"), 1u);
    runFrames(level, 90);   // 2.97 s
    EXPECT_EQ(level.state(), 2);
    level.update(STEP);
    EXPECT_EQ(level.state(), 3);
    EXPECT_TRUE(level.isFailed());
}

TEST_F(LevelPlayTest, TheRevealWalksEachPathFromItsEndOnATimerSharedByEveryLevel) {
    // The reveal timer is shared by every level, so it is reset here to keep earlier tests from
    // shifting when the effects fire.
    pufferPopper::resetRevealTimer();
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    level.update(STEP);
    ASSERT_EQ(noteCount("pathRevealEffects"), 1u);
    // Each script leaves its arguments note just before its name note, so size - 2 holds the
    // arguments of the last script run.
    const std::string& given = scriptNotes()[scriptNotes().size() - 2];
    // Hue 180 at full saturation and value; the path's far end first.
    EXPECT_NE(given.find("color: [0 1 1 1]"), std::string::npos) << given;
    // One 0.033 s step fires the first effect and leaves 0.01 s on the shared timer until the next
    // one.
    EXPECT_FLOAT_EQ(pufferPopper::revealTimer(), 0.01f);
    // A level made now waits out the remainder before its first effect.
    pufferPopper::Level& next = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    // 0.004 s is short of the 0.01 s left, so no effect fires; the following 0.006 s uses up the
    // rest and fires the second.
    next.update(0.004f);
    EXPECT_EQ(noteCount("pathRevealEffects"), 1u);
    next.update(0.006f);
    EXPECT_EQ(noteCount("pathRevealEffects"), 2u);
    // 64 more frames (2.112 s) finish the reveal: the source effect fires once and the level moves
    // to state 1.
    runFrames(next, 64);
    EXPECT_EQ(noteCount("pathRevealSourceEffects"), 1u);
    EXPECT_EQ(next.state(), 1);
}

TEST_F(LevelPlayTest, OnlyTheFirstLevelOfThePathShowsItsHintsFromTheCastleOn) {
    // The level at index 0 of the path starts with hints on and shooting locked. Playing it brings
    // up the "introCastle" tutorial, and showMatchThree unlocks the launcher. The level at index 1
    // has hints off and may shoot at once.
    pufferPopper::PufferPopper& engine = startEngine();
    playPath(2, 0);
    engine.createLevel(Symbol::empty());
    pufferPopper::Level& first = *engine.normalLevel();
    EXPECT_TRUE(first.hintsEnabled());
    EXPECT_FALSE(first.mayShoot()) << "locked until \"matchThree\" shows";
    engine.play();
    ASSERT_NE(engine.tutorial(), nullptr);
    ASSERT_NE(engine.tutorial()->current(), nullptr);
    EXPECT_EQ(engine.tutorial()->current()->name(), Symbol(u"introCastle"));
    first.showMatchThree();
    EXPECT_TRUE(first.mayShoot());

    engine.hideTutorialDisplay();
    playPath(2, 1);
    engine.createLevel(Symbol::empty());
    EXPECT_FALSE(engine.normalLevel()->hintsEnabled());
    EXPECT_TRUE(engine.normalLevel()->mayShoot());
}

// The level is never moved out of state 0 here, yet update still turns the aim towards the cursor.
// (600, 300) lies right of and above the launcher, so the angle falls between 0 and 80 degrees.
TEST_F(LevelPlayTest, ClicksWhileRevealingAreConsumedAndFireNothingWhileTheAimFollows) {
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    aimAt(600.0f, 300.0f);
    level.update(STEP);
    EXPECT_GT(level.aimAngle(), 0.0f);
    EXPECT_LT(level.aimAngle(), 80.0f);
    // The press is consumed (returns true), but the shot stays LOADED because firing waits for
    // state 1.
    EXPECT_TRUE(press(level, framework::MOUSE_BUTTON_LEFT));
    EXPECT_EQ(level.loadedShot()->state(), pufferPopper::AmmoBubble::LOADED);
    framework::Event motion(framework::Event::MOUSE_MOTION, math::Point(1, 1), 0);
    EXPECT_FALSE(level.handleEvent(motion)) << "only presses are taken";
}

// Angles are in degrees clockwise from straight up the water (−z). sin gives x and −cos gives z,
// so 90 points along +x. Aims beyond 80 degrees either side are clamped: 100 becomes 80 and 260
// becomes 280 (that is, −80).
TEST_F(LevelPlayTest, TheAimStaysWithinEightyDegreesOfStraightUp) {
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    // Window points whose aim lies at these angles, from the level's default
    // camera on the 800 by 600 window.
    const math::Vector3D origin = level.screenToWater(pufferPopper::launchScreenPosition());
    struct Case {
        float angle;
        float expected;
    };
    for (const Case& c : {Case{100.0f, 80.0f}, Case{260.0f, 280.0f}, Case{80.0f, 80.0f}, Case{280.0f, 280.0f},
                          Case{30.0f, 30.0f}}) {
        const float radians = c.angle * 3.14159265f / 180.0f;
        const math::Vector3D target = origin + math::Vector3D(std::sin(radians), 0.0f, -std::cos(radians));
        const math::Vector2D screen = level.worldToScreen(target);
        // The cursor takes whole pixels: near the angle, exact where snapped.
        aimAt(std::round(screen.x), std::round(screen.y));
        level.updateAim();
        EXPECT_NEAR(level.aimAngle(), c.expected, 1.5f) << c.angle;
        // A clamped angle is set exactly by the clamp. An angle inside the range only comes back
        // within 1.5 degrees, because the cursor is rounded to a pixel.
        if (c.expected != c.angle) { EXPECT_FLOAT_EQ(level.aimAngle(), c.expected) << c.angle; }
        const math::Vector3D& d = level.aimDirection();
        // Whatever the cursor, the aim direction is a unit vector lying flat on the water (y = 0).
        EXPECT_NEAR(d.length(), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(d.y, 0.0f);
    }
}

// State 1 makes the launcher ready. With hints enabled, both buttons are consumed yet change
// nothing. With hints off, the right button swaps the loaded and next shots (LOADED and WAITING
// trade places), and the left fires. While a shot is FLYING, a right press is still consumed but
// nothing is swapped.
TEST_F(LevelPlayTest, ButtonsFireAndSwapOnlyWhenTheLauncherIsReadyAndTheHintsAllow) {
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    level.setState(1);
    aimAt(400.0f, 400.0f);
    level.update(STEP);
    // On the first level nothing works before "matchThree" has shown.
    level.setHintsEnabled(true);
    pufferPopper::Ammo* loaded = level.loadedShot();
    pufferPopper::Ammo* next = level.nextShot();
    EXPECT_TRUE(press(level, framework::MOUSE_BUTTON_RIGHT));
    EXPECT_TRUE(press(level, framework::MOUSE_BUTTON_LEFT));
    // Hints still block the press: the same shot stays loaded and LOADED.
    EXPECT_EQ(level.loadedShot(), loaded);
    EXPECT_EQ(loaded->state(), pufferPopper::AmmoBubble::LOADED);
    level.setHintsEnabled(false);
    // The right button swaps the two shots.
    EXPECT_TRUE(press(level, framework::MOUSE_BUTTON_RIGHT));
    EXPECT_EQ(level.loadedShot(), next);
    EXPECT_EQ(level.nextShot(), loaded);
    EXPECT_EQ(next->state(), pufferPopper::AmmoBubble::LOADED);
    EXPECT_EQ(loaded->state(), pufferPopper::AmmoBubble::WAITING);
    // The left fires; a right click while it flies does nothing.
    EXPECT_TRUE(press(level, framework::MOUSE_BUTTON_LEFT));
    EXPECT_EQ(next->state(), pufferPopper::AmmoBubble::FLYING);
    EXPECT_TRUE(press(level, framework::MOUSE_BUTTON_RIGHT));
    EXPECT_EQ(level.loadedShot(), next);
    EXPECT_EQ(level.nextShot(), loaded);
}

TEST_F(LevelPlayTest, TheAimPathEndsAtTheFarEdgeOrBouncesOffASideAtMostThreeTimes) {
    // fadeoutScreenY is [500 550], and the straight-up aim path ends on window row 550, the second
    // of the two values.
    pufferPopper::Level& level = playLevel(std::u16string(u"fadeoutScreenY: [ 500 550 ] tracks: [ ") + UP_THE_MIDDLE + u" ]");
    level.setState(1);
    pufferPopper::Ammo& shot = *level.loadedShot();
    // Straight up: one segment ending on the far edge, at its middle.
    aimAt(400.0f, 400.0f);
    level.update(STEP);
    ASSERT_EQ(shot.aimPath().size(), 1u);
    // The segment's end is projected back to window pixels so it can be compared with the screen
    // edges.
    const math::Vector2D end = level.worldToScreen(shot.aimPath().segment(0).end);
    EXPECT_NEAR(end.y, 550.0f, 0.5f);
    EXPECT_NEAR(end.x, 400.0f, 0.5f);
    // Nearly sideways: off the right side, then the left, and so on.
    aimAt(780.0f, 80.0f);
    level.update(STEP);
    ASSERT_GE(shot.aimPath().size(), 2u);
    EXPECT_LE(shot.aimPath().size(), 4u);
    EXPECT_NEAR(level.worldToScreen(shot.aimPath().segment(0).end).x, 800.0f, 0.5f);
    EXPECT_NEAR(level.worldToScreen(shot.aimPath().segment(1).end).x, 0.0f, 0.5f);
    // Asking for a point at the full length gives the end of the last segment.
    EXPECT_NEAR(shot.aimPath().pointAt(shot.aimPath().totalLength()).x, shot.aimPath().segment(shot.aimPath().size() - 1).end.x, 1e-3f);
}

// With the launcher ready, activatePickup notes the "pickup" script at once (no runScripts is
// needed) and then applies the effect. Slow roll gets the full duration and nothing is left
// pending. Once a shot is flying, a shower pickup still notes "pickup" but is dropped: nothing is
// pending and no shower shots are set.
TEST_F(LevelPlayTest, PickupsAreLostWhileAShotFliesAndActAtOnceWhenTheLauncherIsReady) {
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    level.setState(1);
    pufferPopper::Bubble bubble;
    // Ready: the "pickup" procedure first, then the effect.
    level.activatePickup(&bubble, pufferPopper::PICKUP_SLOW_ROLL, 0, math::Vector3D());
    EXPECT_EQ(noteCount("pickup"), 1u);
    EXPECT_FLOAT_EQ(level.slowRollTime(), pufferPopper::options().slowRollDuration);
    EXPECT_EQ(level.pendingPickup(), 0);
    // Two in a row restart the time, they do not add up.
    runFrames(level, 30);
    level.activatePickup(&bubble, pufferPopper::PICKUP_SLOW_ROLL, 0, math::Vector3D());
    EXPECT_FLOAT_EQ(level.slowRollTime(), pufferPopper::options().slowRollDuration);
    // In flight: lost.
    aimAt(400.0f, 400.0f);
    ASSERT_TRUE(press(level, framework::MOUSE_BUTTON_LEFT));
    level.activatePickup(&bubble, pufferPopper::PICKUP_SHOWER, 0, math::Vector3D());
    EXPECT_EQ(level.pendingPickup(), 0);
    EXPECT_EQ(level.showerShotsLeft(), 0u);
    EXPECT_EQ(noteCount("pickup"), 2u);
}

// Both tracks send nothing, yet the shower still drops its pellets on the first track (x = 0).
// After 16 frames (0.528 s), one pellet has landed and one shower shot is used.
TEST_F(LevelPlayTest, AShowerWithoutChainsDropsOnTheFirstTrackAndAPendingColorBombWithoutABubbleIsSkipped) {
    // Two tracks that send nothing: x = 0 and x = 10.
    pufferPopper::Level& level = playLevel(
        u"tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ 0 0 -31 ] [ 0 0 -30 ] "
        u"[ 0 0 4 ] [ 0 0 5 ] ] ) ) maxChains: 0 ) ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' "
        u"points: [ [ 10 0 -31 ] [ 10 0 -30 ] [ 10 0 4 ] [ 10 0 5 ] ] ) ) maxChains: 0 ) ]");
    level.setState(1);
    pufferPopper::Bubble bubble;
    level.activatePickup(&bubble, pufferPopper::PICKUP_SHOWER, 0, math::Vector3D());
    EXPECT_EQ(noteCount("showerEffects"), 1u);
    EXPECT_EQ(level.showerShotsLeft(), static_cast<std::uint32_t>(pufferPopper::options().shotsPerShower));
    runFrames(level, 16);   // past the first 0.5 s
    ASSERT_EQ(level.pellets().size(), 1u);
    EXPECT_EQ(level.showerShotsLeft(), static_cast<std::uint32_t>(pufferPopper::options().shotsPerShower) - 1u);
    for (const pufferPopper::Pellet* pellet : level.pellets()) {
        EXPECT_NEAR(pellet->target().x, 0.0f, 1e-3f) << "on the first track's path";
        // The track runs from z = −30 to 4, 34 units long. Targets fall between 10 % (z = −26.6)
        // and 90 % (z = 0.6) of that span, with 0.5 of slack.
        EXPECT_GE(pellet->target().z, -30.0f + 0.1f * 34.0f - 0.5f);
        EXPECT_LE(pellet->target().z, -30.0f + 0.9f * 34.0f + 0.5f);
    }

    // A colour bomb waiting for the shot to end has no bubble: skipped.
    ASSERT_TRUE(press(level, framework::MOUSE_BUTTON_LEFT));
    level.activatePickup(&bubble, pufferPopper::PICKUP_COLOR_BOMB, 0, math::Vector3D());
    level.applyPickup(nullptr);
    EXPECT_EQ(noteCount("colorBombEffects"), 0u);
}

// Vertices 0 and 1 share x (the left side), 2 and 3 share x (the right side), and 1 and 2 share z
// (the near side). All lie at y = 0. waterScreenY 500 puts the far side on window row 500,
// waterTiles 2 repeats the texture twice across, and depth testing is off.
TEST_F(LevelPlayTest, TheWaterIsARectangleOnThePlaneUnderTheWindowAndDrawnAfterTheDepthClears) {
    pufferPopper::Level& level = playLevel(u"waterScreenY: 500 waterTiles: 2 waterColor: [ 0 0.5 1 0.5 ]");
    Quad3D water;
    level.waterQuad(water);
    for (unsigned i = 0; i < 4; ++i) EXPECT_NEAR(water.vertex(i).y, 0.0f, 1e-4f) << i;
    EXPECT_FLOAT_EQ(water.vertex(1).x, water.vertex(0).x);
    EXPECT_FLOAT_EQ(water.vertex(2).x, water.vertex(3).x);
    EXPECT_FLOAT_EQ(water.vertex(1).z, water.vertex(2).z);
    // The far side lies under the window's row 500 from side to side.
    const math::Vector2D farLeft = level.worldToScreen(water.vertex(0));
    const math::Vector2D farRight = level.worldToScreen(water.vertex(3));
    EXPECT_NEAR(farLeft.x, 0.0f, 0.5f);
    EXPECT_NEAR(farLeft.y, 500.0f, 0.5f);
    EXPECT_NEAR(farRight.x, 800.0f, 0.5f);
    EXPECT_GT(water.vertex(1).z, water.vertex(0).z) << "the near side nearer the camera";
    EXPECT_FLOAT_EQ(water.texCoord(2).x, 2.0f);
    EXPECT_EQ(water.color(0), Color(0.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_FALSE(water.renderSettings().m_depthTest);

    video_testing::RecordingCanvas canvas;
    level.render(canvas);
    canvas.flushBatch();
    ASSERT_FALSE(canvas.log.empty());
    // The test checks only that a depth-only clear appears in the render log, not where it falls
    // in the log.
    EXPECT_NE(std::find(canvas.log.begin(), canvas.log.end(),
                        "clearBuffers " + std::to_string(video::Canvas::CLEAR_DEPTH)),
              canvas.log.end());
}

// All the vertices of one frame of the level.
std::vector<video_testing::RecordedBatch> drawnFrame(pufferPopper::Level& level) {
    // flushBatch pushes the pending batch, so the last draw of the frame is in batches.
    video_testing::RecordingCanvas canvas;
    level.render(canvas);
    canvas.flushBatch();
    return canvas.batches;
}

// A stopRoll pickup flashes the window white, fading out over a second, over
// everything else.
TEST_F(LevelPlayTest, AStopRollFlashesTheWindowWhiteFadingOutOverASecond) {
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    level.setState(1);
    // This returns −1 unless the frame's last batch is all white (the low 24 bits of each packed
    // ARGB colour) and spans exactly 0..800 by 0..600. Otherwise it returns the first vertex's
    // alpha, the top byte.
    auto lastAlpha = [&]() -> int {
        const std::vector<video_testing::RecordedBatch> frame = drawnFrame(level);
        if (frame.empty() || frame.back().vertices.empty()) return -1;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const video_testing::RecordedVertex& v : frame.back().vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
            if ((v.color & 0xFFFFFFu) != 0xFFFFFFu) return -1;
        }
        if (left != 0.0f || bottom != 0.0f || right != 800.0f || top != 600.0f) return -1;
        return static_cast<int>(frame.back().vertices.front().color >> 24);
    };
    EXPECT_EQ(lastAlpha(), -1) << "no flash before the pickup";
    pufferPopper::Bubble bubble;
    level.activatePickup(&bubble, pufferPopper::PICKUP_STOP_ROLL, 0, math::Vector3D());
    EXPECT_FLOAT_EQ(level.flash().duration(), 1.0f);
    EXPECT_EQ(lastAlpha(), 255);
    runFrames(level, 15);   // 0.495 s
    // 255 × (1 − 0.495) ≈ 129, which is within 3 of 128.
    EXPECT_NEAR(lastAlpha(), 128, 3);
    runFrames(level, 16);   // past the second
    // 31 frames make 1.023 s, past the one-second flash, so the white quad is gone.
    EXPECT_EQ(lastAlpha(), -1);
}

// The debug grid: eleven white lines each way on the water plane, drawn only
// when "debug3D" asks for it.
TEST_F(LevelPlayTest, TheDebugGridIsDrawnOnlyWhenAskedFor) {
    pufferPopper::Level& level = playLevel(u"");
    level.setState(1);
    auto vertexCount = [&] {
        std::size_t count = 0;
        for (const video_testing::RecordedBatch& batch : drawnFrame(level)) count += batch.vertices.size();
        return count;
    };
    const std::size_t without = vertexCount();
    pufferPopper::options().debug3D = true;
    const std::size_t with = vertexCount();
    ASSERT_GT(with, without);
    EXPECT_EQ((with - without) % 22, 0u) << "22 lines alike";
}

// Clicks aimed straight up at a chain of one colour coming down the middle:
// the level completes.
TEST_F(LevelPlayTest, ClicksAimedAtTheChainWinTheLevel) {
    // The cursor stays at (400, 400), straight up the track. A press goes out whenever more than
    // 0.5 s has built up, which is every 16th frame (0.528 s), for at most 1200 frames (39.6 s).
    // The loop stops early on completion or failure.
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    aimAt(400.0f, 400.0f);
    float sinceClick = 0.0f;
    for (int frame = 0; frame < 1200 && !level.isComplete() && !level.isFailed(); ++frame) {
        level.update(STEP);
        sinceClick += STEP;
        if (sinceClick > 0.5f) {
            press(level, framework::MOUSE_BUTTON_LEFT);
            sinceClick = 0.0f;
        }
        // Scripts run every frame so that completion's notes and effects are gathered as play goes
        // on.
        runScripts();
    }
    EXPECT_TRUE(level.isComplete());
    EXPECT_EQ(noteCount("levelCompleting"), 1u);
}

TEST_F(LevelPlayTest, WithoutInputTheChainReachesTheEndAndTheLevelFails) {
    // The level gets no presses for at most 3000 frames (99 s), so the chain runs the whole track
    // to its end.
    pufferPopper::Level& level = playLevel(std::u16string(u"tracks: [ ") + UP_THE_MIDDLE + u" ]");
    for (int frame = 0; frame < 3000 && !level.isFailed(); ++frame) {
        level.update(STEP);
        runScripts();
    }
    EXPECT_TRUE(level.isFailed());
    EXPECT_EQ(noteCount("levelFailing"), 1u);
}

}  // namespace
}  // namespace pufferpopper_testing
