// How the swap level's fish are drawn: the species fish with its shadow over
// the grid, lonely background, glow and grow effects, crown and corona, and
// the special fish with its shadow and fading.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/GenericFish.h"
#include "FishSwap/source/SpecialFish.h"

namespace {

using namespace fishswap_testing;

// The drawn width of a quad's top edge (corner 0 to corner 2), whatever its turn.
float quadWidth(const std::vector<video::ColoredTexturedVertex>& v) {
    // Measuring corner 0 to corner 2 with hypot gives the same length whether the quad is turned
    // or mirrored, so a 40-wide picture at scale 0.35 always measures 14.
    return std::hypot(v.at(2).x - v.at(0).x, v.at(2).y - v.at(0).y);
}

// Each test finds its batches by texture pointer, so every picture the fish may draw is registered
// here and its texture kept in a field.
class FishDrawingTest : public FishSwapTest {
protected:
    void SetUp() override {
        FishSwapTest::SetUp();
        // The texture is looked up only when the skeleton was added; otherwise body stays null.
        body = addPictureSkeleton(u"fishBlueTang", 40, 20) ? texture(u"fishBlueTang") : nullptr;
        addPictureSkeleton(u"fishBlueTangShadow", 40, 20);
        shadow = texture(u"fishBlueTangShadow");
        addPictureSkeleton(u"fishLonelyBackground", 10, 10);
        lonely = texture(u"fishLonelyBackground");
        glowDot = addPicture(u"fishFuzzyDotBig", 20, 20)->texture();
        crown = addPicture(u"crown", 16, 8)->texture();
        addParticleSystem(u"corona");
        addPictureSkeleton(u"specialCrown", 40, 20);
        special = texture(u"specialCrown");
        specialDot = addPicture(u"fuzzyDotBig", 20, 20)->texture();

        // With the camera 1000 units out and a 60-degree horizontal field, about ±577 units across
        // are in view at depth 0. So x 500 is still in the window but off the grid, while x 100000
        // is outside the window.
        camera.setFieldOfView(math::Vector2D(60, 45));
        camera.setClipFar(10000);
        camera.setPosition(Vector3D(0, 0, 1000));
        level.levelCamera = &camera;
        // A two-cell grid; slot (0,0) holds the species fish and slot (1,0) the special fish in
        // the tests below.
        makeGrid(2, 1, "[ [ 0 0 0 ] [ 1 0 0 ] ]");
    }
    // A grown fish of the type, idle at the point.
    Fish* grown(int type, const Vector3D& at = Vector3D(0, 0, 0)) {
        // Setting home to the same point as the position leaves the fish nothing to travel, so its
        // drawn centre stays at `at`.
        Fish* made = fish->createFish(type);
        made->setPosition(at);
        made->setHome(at);
        made->setState(Fish::IDLE);
        made->update(0.1f);
        return made;
    }
    // The batches drawn with the texture.
    std::vector<DrawingCanvas::Batch> drawnWith(Fish& drawn, Texture* with) {
        // Clearing first keeps batches from earlier renders out of the count. The found list keeps
        // drawing order, which the special-fish test relies on (shadow before body).
        canvas.batches.clear();
        drawn.render(canvas);
        std::vector<DrawingCanvas::Batch> found;
        for (const auto& batch : canvas.drawnBatches())
            if (batch.texture == with) found.push_back(batch);
        return found;
    }

    Texture* body = nullptr;
    Texture* shadow = nullptr;
    Texture* lonely = nullptr;
    Texture* glowDot = nullptr;
    Texture* crown = nullptr;
    Texture* special = nullptr;
    Texture* specialDot = nullptr;
};

// The body is drawn at scale 0.35 of its 40-unit picture. A brightness of 0.5 gives red 127 (0.5 ×
// 255, truncated) at full alpha. The shadow is black at alpha 102 (0.4 × 255).
TEST_F(FishDrawingTest, AFishOverTheGridDrawsItsShadowAndBodyAtItsScaleAndBrightness) {
    Fish* drawn = grown(0);
    drawn->setBrightness(0.5f);
    const auto bodies = drawnWith(*drawn, body);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NEAR(quadWidth(bodies[0].vertices), 40 * 0.35f, 1e-3f);
    EXPECT_EQ(redOf(bodies[0].vertices[0].color), 127u);
    EXPECT_EQ(alphaOf(bodies[0].vertices[0].color), 255u);
    const auto shadows = drawnWith(*drawn, shadow);
    ASSERT_EQ(shadows.size(), 1u);
    EXPECT_EQ(alphaOf(shadows[0].vertices[0].color), 102u);
    EXPECT_EQ(redOf(shadows[0].vertices[0].color), 0u);
    EXPECT_GT(extentOf(shadows[0].vertices).left, extentOf(bodies[0].vertices).left) << "offset to the right";

    // Off the grid the shadow is dropped but the body is still drawn.
    Fish* away = grown(0, Vector3D(500, 0, 0));
    EXPECT_TRUE(drawnWith(*away, shadow).empty()) << "no shadow off the grid";
    EXPECT_EQ(drawnWith(*away, body).size(), 1u);
}

TEST_F(FishDrawingTest, TheHoveredGroupGlowsAndTheFishUnderTheHandGrows) {
    Fish* drawn = grown(0);
    // The glow needs the fish to sit in a slot. It appears only after the slot is both marked and
    // made the glow target.
    Slot& slot = *grid->slot(GridAddress(0, 0));
    slot.replaceFish(drawn);
    EXPECT_TRUE(drawnWith(*drawn, glowDot).empty());
    slot.setMarked(true);
    slot.setGlowTarget(true);
    const auto dots = drawnWith(*drawn, glowDot);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(alphaOf(dots[0].vertices[0].color), 127u);
    // The glow dot is 3.5 times its 20-unit picture at the fish scale, grown by the 1.1 hover
    // factor: 20 × 3.5 × 0.35 × 1.1 = 26.95.
    EXPECT_NEAR(quadWidth(dots[0].vertices), 20 * 3.5f * 0.35f * 1.1f, 1e-3f);
    EXPECT_NEAR(quadWidth(drawnWith(*drawn, body)[0].vertices), 40 * 0.35f * 1.1f, 1e-3f);
}

TEST_F(FishDrawingTest, APoppedFishGrowsToOnePointFourWithinHalfTheMatchDuration) {
    Fish* popped = grown(0);
    popped->setState(Fish::POPPED);
    const float base = 40 * 0.35f;
    EXPECT_NEAR(quadWidth(drawnWith(*popped, body)[0].vertices), base, 1e-3f);
    // With 0.0625 s as a quarter of the duration, the full duration is 0.25 s and the growth ends
    // at 0.125 s. The eased midpoint between 1 and 1.4 is 1.2.
    popped->update(0.0625f);   // a quarter of the duration: half way along the ease
    EXPECT_NEAR(quadWidth(drawnWith(*popped, body)[0].vertices), base * 1.2f, 1e-3f);
    popped->update(0.0625f);
    EXPECT_NEAR(quadWidth(drawnWith(*popped, body)[0].vertices), base * 1.4f, 1e-3f);
    popped->update(1.0f);
    EXPECT_NEAR(quadWidth(drawnWith(*popped, body)[0].vertices), base * 1.4f, 1e-3f);
    // The popped scale of 1.4 stays after leaving POPPED for NIBBLING.
    popped->setState(Fish::NIBBLING);
    EXPECT_NEAR(quadWidth(drawnWith(*popped, body)[0].vertices), base * 1.4f, 1e-3f);
}

TEST_F(FishDrawingTest, ASwimmingAwayFishFadesOutOverThreeSecondsWithoutShadow) {
    Fish* leaving = grown(0);
    leaving->setState(Fish::SWIMMING_AWAY);
    // Home is set after the state change, so the leaving fish has a home at the origin while it
    // swims away.
    leaving->setHome(Vector3D(0, 0, 0));
    EXPECT_TRUE(drawnWith(*leaving, shadow).empty());
    EXPECT_EQ(alphaOf(drawnWith(*leaving, body)[0].vertices[0].color), 255u);
    for (int i = 0; i < 15; ++i) leaving->update(0.1f);
    // After 1.5 s of a 3 s linear fade, alpha is 255 × 0.5 = 127.5, checked within 1.
    EXPECT_NEAR(static_cast<int>(alphaOf(drawnWith(*leaving, body)[0].vertices[0].color)), 127, 1);
    for (int i = 0; i < 16; ++i) leaving->update(0.1f);
    // Once fully transparent the body is not drawn at all, rather than drawn at alpha 0.
    EXPECT_TRUE(drawnWith(*leaving, body).empty()) << "transparent after 3 s";
    Fish* pushed = grown(0);
    pushed->setState(Fish::PUSHED);
    EXPECT_TRUE(drawnWith(*pushed, shadow).empty());
    EXPECT_EQ(alphaOf(drawnWith(*pushed, body)[0].vertices[0].color), 255u);
}

TEST_F(FishDrawingTest, AFishOutsideTheWindowWithoutATrailDrawsOnlyItsLonelyBackground) {
    Fish* lost = grown(0, Vector3D(100000, 0, 0));
    // An attracted fish draws the lonely background. When it is outside the window and has no
    // trail, that background is its only batch.
    lost->setAttracted(true);
    canvas.batches.clear();
    lost->render(canvas);
    const auto& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, lonely);
    Fish* seen = grown(0);
    seen->setAttracted(true);
    EXPECT_EQ(drawnWith(*seen, lonely).size(), 1u);
    EXPECT_EQ(drawnWith(*seen, body).size(), 1u);
}

TEST_F(FishDrawingTest, ACrownedFishShowsCoronaAndCrown) {
    Fish* crowned = grown(0);
    auto* generic = dynamic_cast<fishSwap::GenericFish*>(crowned);
    ASSERT_NE(generic, nullptr);
    EXPECT_TRUE(drawnWith(*crowned, crown).empty());
    // The corona is made only when the fish is crowned, so it is null before.
    EXPECT_EQ(generic->corona(), nullptr);
    crowned->setCrowned(true);
    const auto crowns = drawnWith(*crowned, crown);
    ASSERT_EQ(crowns.size(), 1u);
    EXPECT_NE(generic->corona(), nullptr);
    // The crown is drawn at 1.2 times its 16-unit picture at fish scale: 16 × 1.2 × 0.35 = 6.72.
    EXPECT_NEAR(quadWidth(crowns[0].vertices), 16 * 1.2f * 0.35f, 1e-3f);
}

TEST_F(FishDrawingTest, ASpecialFishHasAShadowAGlowWhenMarkedAndFadesAsItSwimsAway) {
    Fish* crownFish = grown(fishSwap::FISH_CROWN);
    // The special fish uses one texture for both shadow and body. The first batch is the black
    // shadow at alpha 102, and the second is the body at scale 0.7, twice the species fish's: 40 ×
    // 0.7 = 28.
    auto specials = drawnWith(*crownFish, special);
    ASSERT_EQ(specials.size(), 2u) << "shadow and body";
    EXPECT_EQ(alphaOf(specials[0].vertices[0].color), 102u);
    EXPECT_EQ(redOf(specials[0].vertices[0].color), 0u);
    EXPECT_EQ(alphaOf(specials[1].vertices[0].color), 255u);
    EXPECT_NEAR(quadWidth(specials[1].vertices), 40 * 0.7f, 1e-3f);

    Slot& slot = *grid->slot(GridAddress(1, 0));
    slot.replaceFish(crownFish);
    // For the special fish, marking the slot alone is enough for its glow dot; no glow target is
    // set.
    slot.setMarked(true);
    EXPECT_EQ(drawnWith(*crownFish, specialDot).size(), 1u);

    crownFish->setState(Fish::SWIMMING_AWAY);
    crownFish->setHome(crownFish->position());
    specials = drawnWith(*crownFish, special);
    ASSERT_EQ(specials.size(), 1u) << "no shadow";
    // A special fish swimming away starts at half alpha, 127. It fades to 0 over 1.5 s: after 0.7
    // s, 255 × 0.5 × (1 − 0.7 / 1.5) ≈ 68.
    EXPECT_EQ(alphaOf(specials[0].vertices[0].color), 127u);
    for (int i = 0; i < 7; ++i) crownFish->update(0.1f);
    EXPECT_NEAR(static_cast<int>(alphaOf(drawnWith(*crownFish, special)[0].vertices[0].color)), 68, 1);
    for (int i = 0; i < 8; ++i) crownFish->update(0.1f);
    EXPECT_TRUE(drawnWith(*crownFish, special).empty()) << "gone after 1.5 s";
}

TEST_F(FishDrawingTest, AFishFacingLeftIsMirroredAndTheWobbleStaysSmall) {
    Fish* left = grown(0);
    left->setHome(Vector3D(-100, 0, 0));
    // Zero-length updates let the fish turn toward its home at x −100 without moving.
    for (int i = 0; i < 5; ++i) left->update(0.0f);
    ASSERT_TRUE(left->isFacingLeft());
    const auto bodies = drawnWith(*left, body);
    ASSERT_EQ(bodies.size(), 1u);
    const Extent e = extentOf(bodies[0].vertices);
    // The mirrored body stays centred on the origin within 3 units, so the wobble is small. Its
    // width is still 40 × 0.35 = 14, because quadWidth ignores the flip.
    EXPECT_NEAR((e.left + e.right) / 2, 0, 3.0f);
    EXPECT_NEAR((e.bottom + e.top) / 2, 0, 3.0f);
    EXPECT_NEAR(quadWidth(bodies[0].vertices), 14.0f, 1e-3f);
}

TEST_F(FishDrawingTest, TheSetDrawsItsFishButNotTheHeldAndSwappedOnes) {
    grown(0, Vector3D(-20, 0, 0));
    grown(0, Vector3D(20, 0, 0))->setState(Fish::HELD);
    grown(0, Vector3D(60, 0, 0))->setState(Fish::SWAPPING);
    canvas.batches.clear();
    // The set draws all its fish in one call. Counting quads as vertices / 4 across all body
    // batches shows only the idle fish at x −20 is drawn.
    fish->renderFish(canvas);
    unsigned bodies = 0;
    for (const auto& batch : canvas.drawnBatches())
        if (batch.texture == body) bodies += static_cast<unsigned>(batch.vertices.size() / 4);
    EXPECT_EQ(bodies, 1u);
}

}  // namespace
