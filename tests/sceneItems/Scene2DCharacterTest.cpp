// Key-framed characters of 2D scenes: where the scene time puts them, how the
// tweens blend, which skeleton each key frame shows and how it is drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sceneItems/Scene2D.h"
#include "sceneItems/Scene2DCharacter.h"
#include "sceneItems/Scene2DTesting.h"

namespace {

using namespace scene2d_testing;

// character() reads a character from a frames list given as text; skeletonName gives the name of
// the skeleton now shown, or an empty string when there is none.
class Scene2DCharacterTest : public Scene2DFixture {
protected:
    std::unique_ptr<video::Scene2DCharacter> character(const std::string& frames) {
        auto made = std::make_unique<video::Scene2DCharacter>();
        made->read(dictionary("( type: 'character' frames: [ " + frames + " ] )"));
        return made;
    }
    std::string skeletonName(video::Scene2DItem& item) {
        return item.skeleton() ? RecordingSkeletons::of(*item.skeleton()).name : "";
    }
};

TEST_F(Scene2DCharacterTest, TheSceneTimeChoosesTheKeyFrameAndBlendsTowardsTheNext) {
    // The first frame lasts 2 s and blends into the second, which has no duration and is the last.
    const std::unique_ptr<video::Scene2DCharacter> walker =
        character("( duration: 2 translation: [ 0 0 ] skeleton: 'walk' scale: [ 1 1 ] rotation: 0 ) "
                  "( translation: [ 10 0 ] skeleton: 'jump' scale: [ 3 2 ] rotation: 90 color: [ 1 1 1 0 ] )");
    struct Case {
        float time;
        float x;
        float skeletonTime;
        const char* skeleton;
        float scaleX, rotation, alpha;
    };
    // At t=1, halfway through the first frame, x 0→10 gives 5, scale 1→3 gives 2, rotation 0→90
    // gives 45 and alpha 1→0 gives 0.5. Skeleton time counts from the start of the frame shown, so
    // t=3 is 1 s into jump and t=100 is 98.
    const Case cases[] = {
        {1.0f, 5.0f, 1.0f, "walk", 2.0f, 45.0f, 0.5f},
        {3.0f, 10.0f, 1.0f, "jump", 3.0f, 90.0f, 0.0f},
        {0.5f, 2.5f, 0.5f, "walk", 1.5f, 22.5f, 0.75f},   // back in time at once
        {2.0f, 10.0f, 0.0f, "jump", 3.0f, 90.0f, 0.0f},
        {100.0f, 10.0f, 98.0f, "jump", 3.0f, 90.0f, 0.0f},
    };
    // One character serves every case, so order matters: 0.5 after 3 checks that going back needs
    // no reset, and 2.0 exactly already shows jump at skeleton time 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        walker->setTime(c.time);
        EXPECT_FLOAT_EQ(walker->position().x, c.x);
        EXPECT_EQ(walker->position().y, 0.0f);
        EXPECT_FLOAT_EQ(walker->skeletonTime(), c.skeletonTime);
        EXPECT_EQ(skeletonName(*walker), c.skeleton);
        EXPECT_FLOAT_EQ(walker->scale().x, c.scaleX);
        EXPECT_FLOAT_EQ(walker->rotation(), c.rotation);
        EXPECT_FLOAT_EQ(walker->color().m_a, c.alpha);
    }
}

// With tween 'immediate' the first frame holds its values without blending up to 1.99, and the
// next frame's values apply at exactly 2.
TEST_F(Scene2DCharacterTest, AnImmediateFrameHoldsUntilTheNextBegins) {
    const std::unique_ptr<video::Scene2DCharacter> hopper =
        character("( duration: 2 tween: 'immediate' translation: [ 4 4 ] skeleton: 'sit' ) "
                  "( translation: [ 10 -2 ] skeleton: 'hop' )");
    hopper->setTime(1.99f);
    EXPECT_EQ(hopper->position().x, 4.0f);
    EXPECT_EQ(hopper->position().y, 4.0f);
    hopper->setTime(2.0f);
    EXPECT_EQ(hopper->position().x, 10.0f);
    EXPECT_EQ(hopper->position().y, -2.0f);
}

TEST_F(Scene2DCharacterTest, AFrameWithoutSkeletonAndAResetCharacterShowNothing) {
    const std::unique_ptr<video::Scene2DCharacter> blinker =
        character("( duration: 1 skeleton: 'wave' ) ( duration: 1 ) ( skeleton: 'bow' )");
    // The middle frame has no skeleton, so only the 0.5 and 2.5 renders draw; 2.5 is 0.5 s into
    // the last frame.
    blinker->setTime(0.5f);
    blinker->render(canvas);
    blinker->setTime(1.5f);
    blinker->render(canvas);
    blinker->setTime(2.5f);
    blinker->render(canvas);
    ASSERT_EQ(skeletons->drawn.size(), 2u);
    // Only the first ten characters are compared; "bow t=0.5 " keeps the trailing space so a
    // longer time would not match.
    EXPECT_EQ(skeletons->drawn[0].substr(0, 10), "wave t=0.5");
    EXPECT_EQ(skeletons->drawn[1].substr(0, 10), "bow t=0.5 ");

    // After resetTime no skeleton is shown, and render draws nothing until setTime picks a frame
    // again.
    blinker->resetTime();
    EXPECT_EQ(blinker->skeleton(), nullptr);
    blinker->render(canvas);
    EXPECT_EQ(skeletons->drawn.size(), 2u);
    blinker->setTime(0.25f);
    blinker->render(canvas);
    EXPECT_EQ(skeletons->drawn.size(), 3u);

    // No frames at all: nothing to show, for any time.
    const std::unique_ptr<video::Scene2DCharacter> empty = character("");
    // With no frames, every call is expected to leave the skeleton null and draw nothing.
    EXPECT_EQ(empty->frameCount(), 0u);
    empty->setTime(1.0f);
    empty->resetTime();
    empty->render(canvas);
    EXPECT_EQ(empty->skeleton(), nullptr);
    EXPECT_EQ(skeletons->drawn.size(), 3u);
}

TEST_F(Scene2DCharacterTest, ItDrawsAtItsOffsetTurnedScaledAndTinted) {
    const std::unique_ptr<video::Scene2DCharacter> crab =
        character("( skeleton: 'crab' skeletonOffset: [ 5 6 ] rotation: 90 scale: [ 2 2 ] color: [ 1 0 1 0.5 ] )");
    crab->setTime(0.0f);
    crab->render(canvas);
    ASSERT_EQ(skeletons->drawn.size(), 1u);
    // Rotation 90 with scale 2 maps the unit x axis to (0,-2) and y to (2,0); the skeleton sits at
    // its offset (5,6), tinted by the frame colour.
    EXPECT_EQ(skeletons->drawn[0], "crab t=0 at=(5,6) x=(0,-2) y=(2,0) rgba=(1,0,1,0.5)");
    // The character pushes exactly one colour for the drawing and pops it afterwards.
    EXPECT_EQ(canvas.colorStackSize(), skeletons->colorDepths[0] - 1);

    // In a scene: the layer places it at its key frame's translation.
    video::Scene2D scene;
    scene.read(dictionary("( layers: [ ( items: [ ( type: 'character' frames: [ ( translation: [ 30 40 ] "
                          "skeleton: 'gull' ) ] ) ] ) ] )"));
    // The update sets the skeleton time to 0.25. Without a view the layer adds no offset, so the
    // skeleton sits at the translation (30,40), untinted.
    scene.update(0.25f);
    scene.layer(0)->render(canvas, math::Rectangle(0, 0, 800, 600));
    ASSERT_EQ(skeletons->drawn.size(), 2u);
    EXPECT_EQ(skeletons->drawn[1], "gull t=0.25 at=(30,40) x=(1,0) y=(0,1) rgba=(1,1,1,1)");
}

TEST_F(Scene2DCharacterTest, ReadingFramesAgainReplacesThem) {
    const std::unique_ptr<video::Scene2DCharacter> actor = character("( skeleton: 'a' ) ( skeleton: 'b' )");
    EXPECT_EQ(actor->frameCount(), 2u);
    // A read without frames keeps the existing frames; one with frames replaces them instead of
    // appending.
    actor->read(dictionary("( layerPosition: [ 1 2 ] )"));
    EXPECT_EQ(actor->frameCount(), 2u);
    actor->read(dictionary("( frames: [ ( skeleton: 'c' translation: [ 7 0 ] ) ] )"));
    ASSERT_EQ(actor->frameCount(), 1u);
    actor->setTime(0.0f);
    EXPECT_EQ(skeletonName(*actor), "c");
    EXPECT_EQ(actor->position().x, 7.0f);
}

}  // namespace
