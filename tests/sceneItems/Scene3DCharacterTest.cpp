// Key-framed 3D scene characters: blending between key frames, the skeleton
// offset, frames without a skeleton, looping, and how the skeleton is drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "sceneItems/Scene2DTesting.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DCharacter.h"

namespace {

using namespace scene2d_testing;

// Each test builds characters into a scene of its own. TearDown empties that scene before the base
// fixture's own TearDown runs.
class Scene3DCharacterTest : public Scene2DFixture {
protected:
    void TearDown() override {
        scene.clear();
        Scene2DFixture::TearDown();
    }
    // Wraps the given keys in a dictionary whose type is 'character', makes the item in this scene
    // and adds it there. It returns the character view, or null when the factory made nothing.
    video::Scene3DCharacter* character(const std::string& form) {
        video::Scene3DItem* made = video::createScene3DItem(dictionary("( type: 'character' " + form + " )"), &scene);
        scene.add(made);
        return made ? made->asCharacter() : nullptr;
    }

    video::Scene3D scene;
};

// The first frame lasts 2 seconds, and the state blends from it towards the second frame. Halfway,
// at time 1: x = 0 + (10 - 0) * 0.5 = 5, scale x = 1 + (3 - 1) * 0.5 = 2, rotation 45, and red
// goes 1 to 0, giving 0.5. The skeleton stays the first frame's until that frame ends.
TEST_F(Scene3DCharacterTest, KeyFramesBlendTheirStateAndRestartTheSkeletonClock) {
    video::Scene3DCharacter* walker =
        character("frames: [ ( duration: 2 skeleton: 'walk' scale: [ 1 1 ] color: [ 1 1 1 1 ] ) "
                  "( translation: [ 10 0 0 ] skeleton: 'stand' scale: [ 3 5 ] rotation: 90 color: [ 0 0 0 1 ] ) ]");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->typeName(), Symbol(u"character"));
    EXPECT_EQ(walker->frameCount(), 2u);
    EXPECT_EQ(walker->currentFrame()->typeName(), Symbol(u"scene3DCharacterFrame"));
    struct Case {
        float time;
        float x;
        float skeletonTime;
        const char16_t* skeleton;
        float scaleX;
        float rotation;
        float grey;
    };
    // At time 3 the second frame began 1 second ago, at time 2, so its skeleton plays at 1. At
    // time 0.5 the state is a quarter of the way: 2.5, 1.5, 22.5 and 0.75.
    const Case cases[] = {
        {1.0f, 5.0f, 1.0f, u"walk", 2.0f, 45.0f, 0.5f},
        {3.0f, 10.0f, 1.0f, u"stand", 3.0f, 90.0f, 0.0f},
        {0.5f, 2.5f, 0.5f, u"walk", 1.5f, 22.5f, 0.75f},   // back in time: the same state as ever
    };
    // Each case sets an absolute scene time and checks the whole state, so the expected state
    // depends on the time alone and not on the case before it.
    for (const Case& c : cases) {
        scene.setTime(c.time);
        EXPECT_FLOAT_EQ(walker->position().x, c.x) << c.time;
        // The skeleton time is measured from the start of the current frame, not from the start of
        // the scene.
        EXPECT_FLOAT_EQ(walker->skeletonTime(), c.skeletonTime) << c.time;
        EXPECT_EQ(walker->skeletonName(), Symbol(c.skeleton)) << c.time;
        EXPECT_FLOAT_EQ(walker->scale().x, c.scaleX) << c.time;
        EXPECT_FLOAT_EQ(walker->rotation(), c.rotation) << c.time;
        EXPECT_FLOAT_EQ(walker->color().m_r, c.grey) << c.time;
    }
}

// The skeleton offset is added to the frame's translation: (2, 0, 0) + (0, 1, 0) gives (2, 1, 0).
TEST_F(Scene3DCharacterTest, TheSkeletonOffsetMovesTheItem) {
    video::Scene3DCharacter* made =
        character("frames: [ ( translation: [ 2 0 0 ] skeletonOffset: [ 0 1 0 ] skeleton: 'crab' ) ]");
    scene.setTime(0.0f);
    EXPECT_EQ(made->position(), math::Vector3D(2, 1, 0));
}

// For its first second the character has no skeleton, so nothing is drawn, no point hits it and
// its bounds are 0 wide. At 1.25 the second frame has run for 0.25, and that is the time the
// red-tinted crab is drawn at.
TEST_F(Scene3DCharacterTest, AFrameWithoutASkeletonShowsAndHitsNothing) {
    video::Scene3DCharacter* made =
        character("frames: [ ( duration: 1 ) ( duration: 1 skeleton: 'crab' color: [ 1 0 0 1 ] ) ]");
    // An out-parameter only: hitTest may write the colour under the point into it.
    Color color(0, 0, 0, 0);
    scene.setTime(0.5f);
    made->render3D(canvas, Symbol::empty());
    EXPECT_TRUE(skeletons->drawn.empty());
    EXPECT_FALSE(made->hitTest(math::Vector2D(0, 0), nullptr, color));
    EXPECT_EQ(made->localBounds().m_w, 0.0f);

    scene.setTime(1.25f);
    // A pass with a tag draws no skeleton.
    made->render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(skeletons->drawn.empty()) << "only the main pass";
    made->render3D(canvas, Symbol::empty());
    ASSERT_EQ(skeletons->drawn.size(), 1u);
    EXPECT_EQ(skeletons->drawn[0], "crab t=0.25 at=(0,0) x=(1,0) y=(0,1) rgba=(1,0,0,1)");
    EXPECT_EQ(canvas.colorStackSize(), 0u) << "the tint is popped";
}

// Both frames together last 3 seconds, so a looping character at time 4 is at 4 - 3 = 1. That is
// the first instant of frame 'b', so its skeleton time is 0.
TEST_F(Scene3DCharacterTest, ALoopingCharacterWrapsItsTime) {
    video::Scene3DCharacter* made =
        character("loop: 'true' frames: [ ( duration: 1 skeleton: 'a' ) ( duration: 2 skeleton: 'b' ) ]");
    EXPECT_TRUE(made->isLooping());
    scene.setTime(4.0f);
    EXPECT_EQ(made->skeletonName(), Symbol(u"b"));
    EXPECT_FLOAT_EQ(made->skeletonTime(), 0.0f);

    // This character joins the same scene, so the next setTime reaches both. Without looping, time
    // 4 is 3 seconds into 'b', past its 2-second duration.
    video::Scene3DCharacter* once = character("frames: [ ( duration: 1 skeleton: 'a' ) ( duration: 2 skeleton: 'b' ) ]");
    scene.setTime(4.0f);
    EXPECT_EQ(once->skeletonName(), Symbol(u"b"));
    EXPECT_FLOAT_EQ(once->skeletonTime(), 3.0f) << "the last frame holds while its skeleton plays on";
}

TEST_F(Scene3DCharacterTest, ACharacterWithoutFramesShowsNothing) {
    // The one entry in frames is a number, not a dictionary, and it yields no frame.
    video::Scene3DCharacter* made = character("frames: [ 5 ]");
    EXPECT_EQ(made->frameCount(), 0u);
    scene.setTime(1.0f);
    made->render3D(canvas, Symbol::empty());
    EXPECT_TRUE(skeletons->drawn.empty());
}

}  // namespace
