// The insects of 2D scenes: the factory, the drift that starts again above
// 740, the firefly's blinking on a seeded generator, and how each is drawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Random.h"
#include "sceneItems/Entity2D.h"
#include "sceneItems/Scene2DTesting.h"

namespace {

using namespace scene2d_testing;

class InsectTest : public Scene2DFixture {
protected:
    // The random generator is seeded again after each test, so tests that seed it themselves don't
    // change what later tests draw.
    void TearDown() override {
        math::seedRandom(1);
        Scene2DFixture::TearDown();
    }
    // The factory returns a raw pointer, or null when the dictionary makes no insect; the
    // unique_ptr owns the result either way.
    std::unique_ptr<video::Entity2D> make(const std::string& form) {
        return std::unique_ptr<video::Entity2D>(video::createEntity2D(dictionary(form)));
    }
};

TEST_F(InsectTest, TheFactoryMakesEachKindThatHasReadItsDictionary) {
    struct Case {
        const char* form;
        const char* type;   // null: no insect
        float x, y;
    };
    // An unknown type and a missing type both give null. A position missing from the dictionary
    // leaves the insect at the origin.
    const Case cases[] = {
        {"( type: 'firefly' position: [ 10 20 ] )", "firefly", 10, 20},
        {"( type: 'dragonfly' )", "dragonfly", 0, 0},
        {"( type: 'ladybug' position: [ -5 3 ] )", "ladybug", -5, 3},
        {"( type: 'moth' position: [ 1 1 ] )", nullptr, 0, 0},
        {"( position: [ 1 1 ] )", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<video::Entity2D> insect = make(c.form);
        if (!c.type) {
            EXPECT_EQ(insect, nullptr);
            continue;
        }
        ASSERT_NE(insect, nullptr);
        EXPECT_EQ(insect->typeName().toString().toUtf8(), c.type);
        EXPECT_EQ(insect->position().x, c.x);
        EXPECT_EQ(insect->position().y, c.y);

        bang::Dictionary written;
        insect->write(written);
        Symbol type;
        EXPECT_TRUE(bang::lookup(written, Symbol(u"type"), bang::TYPE_SYMBOL, type));
        EXPECT_EQ(type.toString().toUtf8(), c.type);
        // The written dictionary carries a position only when it is not the origin, so the
        // dragonfly at 0,0 writes none.
        EXPECT_EQ(written.lookup(Symbol(u"position")) != nullptr, c.x != 0 || c.y != 0);
    }
}

TEST_F(InsectTest, AnInsectAboveTheResetHeightIsBackAtTheOriginAfterThatUpdate) {
    for (const char* type : {"firefly", "dragonfly", "ladybug"}) {
        SCOPED_TRACE(type);
        std::unique_ptr<video::Entity2D> insect = make(std::string("( type: '") + type + "' )");
        ASSERT_NE(insect, nullptr);
        // Five updates make the time positive first, so the reset to 0 below is seen.
        for (int i = 0; i < 5; ++i) insect->update(0.033f);
        EXPECT_GT(insect->time(), 0.0f);
        // One step moves an insect at most 5.5 units.
        insect->setPosition(math::Vector2D(30.0f, video::Entity2D::RESET_HEIGHT + 6.0f));
        insect->update(0.033f);
        EXPECT_EQ(insect->position().x, 0.0f);
        EXPECT_EQ(insect->position().y, 0.0f);
        EXPECT_EQ(insect->time(), 0.0f);

        // Just below the height it flies on.
        insect->setPosition(math::Vector2D(0.0f, 100.0f));
        insect->update(0.033f);
        // At y 100 the update moves the insect but keeps it within one step, with no reset.
        EXPECT_NE(insect->position().y, 0.0f);
        EXPECT_NEAR(insect->position().y, 100.0f, 5.5f);
    }
}

// Both dragonflies get the same updates, so different x values show that each construction draws
// its own random values.
TEST_F(InsectTest, TwoInsectsMadeTogetherFollowDifferentPaths) {
    video::Dragonfly first;
    video::Dragonfly second;
    for (int i = 0; i < 20; ++i) {
        first.update(0.033f);
        second.update(0.033f);
    }
    EXPECT_NE(first.position().x, second.position().x);
}

TEST_F(InsectTest, AFireflyStaysDarkAFifthToOneSecondAndLitOneToSixSeconds) {
    // Each seed gives a different sequence of timers. 6000 steps of 0.01 s make 60 s, and a full
    // cycle is at most 7 s, so more than 5 spans of each state must appear.
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        math::seedRandom(seed);
        video::Firefly firefly;
        EXPECT_TRUE(firefly.isLit());
        const float step = 0.01f;
        bool lit = true;
        float span = 0.0f;
        int darkSpans = 0, litSpans = 0;
        for (int i = 0; i < 6000; ++i) {
            firefly.update(step);
            span += step;
            // A change is seen only at a step boundary, so a span can run up to one step past its
            // timer; the upper bounds allow for that, and both bounds allow 0.001 for float sums.
            if (firefly.isLit() == lit) continue;
            lit = firefly.isLit();
            // The timer just drawn for the new state.
            if (lit) {
                EXPECT_GE(firefly.blinkTimer(), 1.0f);
                EXPECT_LE(firefly.blinkTimer(), 6.0f);
                EXPECT_GE(span, 0.2f - 0.001f) << "dark span";
                EXPECT_LE(span, 1.0f + step + 0.001f) << "dark span";
                ++darkSpans;
            } else {
                EXPECT_GE(firefly.blinkTimer(), 0.2f);
                EXPECT_LE(firefly.blinkTimer(), 1.0f);
                EXPECT_GE(span, 1.0f - 0.001f) << "lit span";
                EXPECT_LE(span, 6.0f + step + 0.001f) << "lit span";
                ++litSpans;
            }
            span = 0.0f;
        }
        EXPECT_GT(darkSpans, 5);
        EXPECT_GT(litSpans, 5);
    }
}

TEST_F(InsectTest, ALitFireflyGlowsInThreePassesAndADarkOneInOne) {
    addPicture(u"fuzzyDot", 8.0f, 8.0f);
    video::Firefly firefly;
    firefly.setPosition(math::Vector2D(100.0f, 50.0f));
    firefly.render(canvas);
    std::vector<video::ColoredTexturedVertex> vertices;
    for (const DrawingCanvas::Batch& batch : canvas.drawnBatches())
        vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
    // A lit firefly draws three quads with the same vertex count, so the vertices split evenly
    // into passes in drawing order.
    ASSERT_EQ(vertices.size() % 3, 0u);
    const std::size_t perQuad = vertices.size() / 3;
    ASSERT_GT(perQuad, 0u);
    // Against the 8-unit picture the passes are 16, 48 and 6 wide. The alphas 128, 51 and 255 are
    // about 0.5, 0.2 and 1.0 of 255, each compared within 1.
    const float widths[] = {16.0f, 48.0f, 6.0f};
    const std::uint32_t alphas[] = {128u, 51u, 255u};
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const std::vector<video::ColoredTexturedVertex> quad(vertices.begin() + pass * perQuad,
                                                             vertices.begin() + (pass + 1) * perQuad);
        const Extent e = extentOf(quad);
        EXPECT_FLOAT_EQ(e.right - e.left, widths[pass]);
        EXPECT_FLOAT_EQ((e.right + e.left) / 2, 100.0f);
        EXPECT_NEAR(alphaOf(quad[0].color), alphas[pass], 1u);
    }

    // Dark: one small dim dot.
    while (firefly.isLit()) firefly.update(0.1f);
    canvas.batches.clear();
    firefly.render(canvas);
    vertices.clear();
    for (const DrawingCanvas::Batch& batch : canvas.drawnBatches())
        vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
    // A dark firefly draws one quad with the same vertex count as one pass: 4 wide, fully opaque,
    // with red 51 (0.2 of 255) for the dim colour.
    ASSERT_EQ(vertices.size(), perQuad);
    const Extent e = extentOf(vertices);
    EXPECT_FLOAT_EQ(e.right - e.left, 4.0f);
    EXPECT_EQ(alphaOf(vertices[0].color), 255u);
    EXPECT_EQ(redOf(vertices[0].color), 51u);
}

TEST_F(InsectTest, ALadybugFacingLeftMovesAndIsDrawnMirrored) {
    // Seeding to the same value before each construction gives both ladybugs the same random
    // draws, so the only difference is the facing.
    math::seedRandom(99);
    video::Ladybug right;
    math::seedRandom(99);
    video::Ladybug left;
    right.setFacingLeft(false);
    left.setFacingLeft(true);
    for (int i = 0; i < 10; ++i) {
        right.update(0.033f);
        left.update(0.033f);
        // The x movement is mirrored at every step and the y movement is the same.
        ASSERT_FLOAT_EQ(left.position().x, -right.position().x);
        ASSERT_FLOAT_EQ(left.position().y, right.position().y);
    }
    right.setPosition(math::Vector2D(10.0f, 20.0f));
    left.setPosition(math::Vector2D(10.0f, 20.0f));
    right.render(canvas);
    left.render(canvas);
    ASSERT_EQ(skeletons->drawn.size(), 2u);
    // Both at the position, 0.4 high; the left one's x axis reversed.
    EXPECT_NE(skeletons->drawn[0].find("ladybugHover t=0.33 at=(10,20)"), std::string::npos) << skeletons->drawn[0];
    EXPECT_NE(skeletons->drawn[1].find("ladybugHover t=0.33 at=(10,20)"), std::string::npos) << skeletons->drawn[1];
    // Everything from " x=(" to the end of the line, including the axes and the colour, must
    // differ between the two ladybugs.
    const auto axis = [](const std::string& line) { return line.substr(line.find(" x=(")); };
    EXPECT_NE(axis(skeletons->drawn[0]), axis(skeletons->drawn[1]));

    video::Dragonfly dragonfly;
    dragonfly.setPosition(math::Vector2D(-4.0f, 8.0f));
    dragonfly.render(canvas);
    // A dragonfly that was never updated is drawn at time 0, with x and y axes of 0.4 and a white
    // tint.
    EXPECT_EQ(skeletons->drawn.back(), "dragonflyHoverSide t=0 at=(-4,8) x=(0.4,0) y=(0,0.4) rgba=(1,1,1,1)");
}

}  // namespace
