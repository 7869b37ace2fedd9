// The coconut: its reset from its definition, the water, its drawn rolling,
// the spin, the first pin of a throw, and its drawing.

#include <gtest/gtest.h>

#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowlTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "Marova2/Marova2Testing.h"
#include "video/VideoTesting.h"

namespace cocoBowl_testing {

// Each test starts on a level made from the plain lane script, whose coconut and pins the helpers
// reach.
class CoconutTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        makeLevel();
    }
    cocoBowl::Coconut& coconut() { return level().coconut(); }
    // Released and rolling at the velocity (per step) from the point.
    void rolling(const math::Vector3D& at, const math::Vector3D& velocity) {
        coconut().setThrowState(cocoBowl::Coconut::RELEASED);
        // The level keeps a throw state of its own, separate from the coconut's, so both are set.
        level().setThrowState(cocoBowl::Level::RELEASED);
        ball().placeAt(at);
        // Putting the previous point one velocity behind the current one is what gives the ball
        // its per-step velocity for the coming step.
        ball().previousPosition = at - velocity;
    }
};

TEST_F(CoconutTest, AResetTakesTheDefinitionsMeasuresAndRestsOnTheFoulLine) {
    cocoBowl::Coconut& ball = coconut();
    ball.setDefinition(engine->coconutDefinition(Symbol(u"heavy")));
    ball.reset();
    EXPECT_TRUE(ball.isActive());
    EXPECT_FLOAT_EQ(ball.atom(0)->radius, 16.0f);
    EXPECT_FLOAT_EQ(ball.atom(0)->mass, 6.0f);
    EXPECT_FLOAT_EQ(ball.atom(0)->bounceFactor, 0.0f);
    // The height equals the radius of 16, so the ball sits on a surface at y 0, at the foul line z
    // 0.
    EXPECT_FLOAT_EQ(ball.position().y, 16.0f);
    EXPECT_FLOAT_EQ(ball.position().z, 0.0f);
    EXPECT_EQ(ball.throwState(), cocoBowl::Coconut::POSITIONING);
    // Without a definition it is out of play.
    ball.setDefinition(nullptr);
    ball.reset();
    EXPECT_FALSE(ball.isActive());
}

TEST_F(CoconutTest, OnlyStrictlyBelowTheWaterLevelItSinksAndReportsItOnce) {
    // At -75 the ball is not strictly below the water and stays in play; half a unit lower it
    // sinks.
    ball().placeAt(math::Vector3D(0.0f, -75.0f, -100.0f));
    coconut().update(0.033f);
    EXPECT_TRUE(coconut().isActive());
    ball().placeAt(math::Vector3D(0.0f, -75.5f, -100.0f));
    coconut().update(0.033f);
    // A contact after the update has already sunk the ball adds no second note, as the count of
    // one below shows.
    coconut().contactWater();
    EXPECT_FALSE(coconut().isActive());
    EXPECT_TRUE(coconut().isInWater());
    const std::vector<Note> notes = takeNotes("coconutContactedWater");
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_EQ(notes[0].given.size(), 1u);
    EXPECT_EQ(notes[0].given[0].type(), bang::TYPE_DICT) << "its world position";
}

TEST_F(CoconutTest, EachBodyReportsTheWaterAndTheLavaOnceUntilItsReset) {
    struct Case {
        cocoBowl::Atomic* body;
        const char* water;
        const char* lava;
    };
    // Both bodies go through the common Atomic interface, so the same calls and checks cover the
    // coconut and pin 2.
    const Case cases[] = {{&coconut(), "coconutContactedWater", "coconutContactedLava"},
                          {&pin(2), "pinContactedWater", "pinContactedLava"}};
    for (const Case& c : cases) {
        // Cleared for each body so the counts below belong to it alone.
        scriptNotes().clear();
        for (int i = 0; i < 3; ++i) {
            c.body->contactWater();
            c.body->contactLava();
        }
        EXPECT_EQ(countNotes(c.water), 1u) << c.water;
        EXPECT_EQ(countNotes(c.lava), 1u) << c.lava;
        EXPECT_TRUE(c.body->isInWater());
        EXPECT_TRUE(c.body->isInLava());
        // Reset clears the water and lava flags, so the next lava contact is reported again and
        // the count rises to 2.
        c.body->reset();
        EXPECT_FALSE(c.body->isInWater());
        c.body->contactLava();
        EXPECT_EQ(countNotes(c.lava), 2u) << c.lava;
    }
}

TEST_F(CoconutTest, RollingTurnsTheBallByTheDistanceOverItsRadius) {
    const math::Quaternion start = coconut().orientation();
    coconut().roll(math::Vector3D(5.0f, 0.0f, -5.0f), math::Vector3D(5.0f, 0.0f, -5.0f));
    EXPECT_EQ(coconut().orientation(), start) << "between equal points";
    coconut().roll(math::Vector3D(5.0f, 0.0f, -5.0f), math::Vector3D(5.0f, 3.0f, -5.0f));
    EXPECT_EQ(coconut().orientation(), start) << "no motion in x and z";
    // A quarter of the circumference along -z: a quarter turn about x.
    coconut().setOrientation(math::Quaternion());
    // With the coconut's radius of 12, a distance of 2π·12·0.25 ≈ 18.85 turns it 18.85 / 12 = π/2,
    // the 90 degrees checked below.
    coconut().roll(math::Vector3D(), math::Vector3D(0.0f, 0.0f, -2.0f * 3.14159265f * 12.0f * 0.25f));
    math::Vector3D axis;
    float angle = 0.0f;
    coconut().orientation().getAxisAngle(axis, angle);
    EXPECT_NEAR(angle, 90.0f, 1e-2f);
    // Only the size of the x component is checked, leaving the axis's sign open.
    EXPECT_NEAR(std::fabs(axis.x), 1.0f, 1e-4f);
}

TEST_F(CoconutTest, TheSpinActsOnlyInTheSpinZoneAndPushesTowardsItsSide) {
    // Before a quarter of the lane: no spin.
    rolling(math::Vector3D(0.0f, 12.0f, -100.0f), math::Vector3D(0.0f, 0.0f, -5.0f));
    EXPECT_FALSE(level().isSpinning());
    // In the zone, a spin of 0 changes nothing.
    rolling(math::Vector3D(0.0f, 12.0f, -400.0f), math::Vector3D(0.0f, 0.0f, -5.0f));
    ASSERT_TRUE(level().isSpinning());
    const math::Quaternion turned = coconut().orientation();
    // The cursor is set on the input directly, with no event; the window is 800 wide, so x 400 is
    // its middle.
    moveCursor(math::Vector2D(400.0f, 300.0f));
    level().step(0.033f);
    EXPECT_FLOAT_EQ(level().spin(), 0.0f);
    EXPECT_FLOAT_EQ(coconut().spin(), 0.0f);
    EXPECT_FLOAT_EQ(ball().position.x, 0.0f);
    // The mouse at the window's left edge: a spin of -1 pushes towards -x.
    moveCursor(math::Vector2D(0.0f, 300.0f));
    level().step(0.033f);
    EXPECT_FLOAT_EQ(level().spin(), -1.0f);
    level().step(0.033f);
    EXPECT_FLOAT_EQ(coconut().spin(), -0.15f);
    const float x = ball().position.x;
    level().step(0.033f);
    EXPECT_LT(ball().position.x, x);
    EXPECT_FALSE(coconut().orientation() == turned);
}

TEST_F(CoconutTest, TheFirstPinOfAThrowIsReportedOnceAndAgainAfterTheNextRelease) {
    coconut().setThrowState(cocoBowl::Coconut::RELEASED);
    // Two pins and the coconut itself are touched in one throw; only the first pin counts, and
    // touching itself is no pin.
    coconut().contactAtomic(pin(0), pin(0).position());
    coconut().contactAtomic(pin(1), pin(1).position());
    coconut().contactAtomic(coconut(), pin(1).position());
    engine->update(0.033f);
    EXPECT_EQ(takeNotes("coconutContactedFirstPin").size(), 1u);
    // Setting RELEASED again starts a new throw, so the next pin touched is a first pin once more.
    coconut().setThrowState(cocoBowl::Coconut::RELEASED);
    coconut().contactAtomic(pin(2), pin(2).position());
    engine->update(0.033f);
    EXPECT_EQ(takeNotes("coconutContactedFirstPin").size(), 1u);
}

// ---- drawing ---------------------------------------------------------------------------------------

class CoconutDrawingTest : public CoconutTest {
protected:
    // The vertices the coconut's main pass draws.
    unsigned drawnVertices() {
        video_testing::RecordingCanvas canvas;
        // The camera is applied first so the coconut draws through the level's view.
        level().camera()->apply(canvas);
        testing_support::CaptureStream quiet;
        coconut().render3D(canvas, Symbol::empty());
        // Flushing hands the last open batch to the recording, which would otherwise miss its
        // vertices.
        canvas.flushBatch();
        unsigned count = 0;
        for (const video_testing::RecordedBatch& batch : canvas.batches) count += batch.vertices.size();
        return count;
    }
};

TEST_F(CoconutDrawingTest, TheSpinArrowShowsWhileSpinningUnlessAModalPageIsOpen) {
    // At z -100 the ball is before the spin zone, giving the count without an arrow.
    rolling(math::Vector3D(0.0f, 12.0f, -100.0f), math::Vector3D(0.0f, 0.0f, -5.0f));
    const unsigned plain = drawnVertices();
    rolling(math::Vector3D(0.0f, 12.0f, -400.0f), math::Vector3D(0.0f, 0.0f, -5.0f));
    ASSERT_TRUE(level().isSpinning());
    const unsigned spinning = drawnVertices();
    EXPECT_GT(spinning, plain) << "the arrow";

    GUI::Page* modal = marova2_testing::addPage(u"modalTest");
    modal->setModal(true);
    modal->open();
    // A page manager update lets the opening take effect before the modal check.
    GUI::PageManager::instance()->update(0.033f);
    ASSERT_TRUE(GUI::PageManager::instance()->isModalPageOpen());
    // With the modal page open the arrow is left out and the count falls back to the plain one.
    EXPECT_EQ(drawnVertices(), plain);
}

TEST_F(CoconutDrawingTest, TheHaloShowsWhileWoundUp) {
    const unsigned plain = drawnVertices();
    // Only the level's throw state changes, and that alone adds the halo's vertices.
    level().setThrowState(cocoBowl::Level::WINDUP);
    EXPECT_GT(drawnVertices(), plain);
    // An inactive coconut draws nothing at all, even while wound up.
    coconut().setActive(false);
    EXPECT_EQ(drawnVertices(), 0u);
}

}  // namespace cocoBowl_testing
