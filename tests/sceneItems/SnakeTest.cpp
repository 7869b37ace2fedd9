// The snake: the body laid out from the head to the tail, the head end
// following the posed head's node "body" while the tail stays, the head
// animation's clock, and drawing with and without a camera.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/Atom3D.h"
#include "sceneItems/CreatureTesting.h"
#include "sceneItems/Snake.h"
#include "sceneItems/SnakeBody.h"

namespace {

using namespace creature_testing;
using game::Snake;
using math::Vector3D;

class SnakeTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        addSkeleton(u"snakeHead", "( name: 'snakeHead' root: ( name: 'head' ) )");
        // A head whose "body" node slides 100 along x per second.
        addSkeleton(u"snakeSliding",
                    "( name: 'snakeSliding' root: ( name: 'head' children: [ ( name: 'body' animation: ( channels: "
                    "  ( translationX: ( frames: [ ( time: 0 value: 0 ) ( time: 10 value: 1000 ) ] ) ) ) ) ] ) )");
    }
    static Vector3D atom(Snake& snake, unsigned i) { return snake.body().structure().atom(i)->position; }
};

TEST_F(SnakeTest, AFreshSnakeLiesInAStraightLineBehindItsHead) {
    Snake snake(1000.0f, 128.0f, 128.0f, 1.0f);
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_NEAR(atom(snake, i).x, -1000.0f / 7 * i, 1e-3f) << i;
        EXPECT_EQ(atom(snake, i).y, 0.0f);
        EXPECT_EQ(atom(snake, i).z, 0.0f);
        // At rest.
        EXPECT_EQ(snake.body().structure().atom(i)->previousPosition, atom(snake, i));
        EXPECT_FLOAT_EQ(snake.body().structure().atom(i)->damping, 0.9f);
    }
    // The curve runs through the atoms, extended by one segment at each end.
    const math::CatmullRomSpline3D& curve = snake.body().curve();
    ASSERT_EQ(curve.numPoints(), 10u);
    EXPECT_NEAR(curve.controlPoint(0).x, 1000.0f / 7, 1e-3f);
    EXPECT_NEAR(curve.controlPoint(9).x, -1000.0f - 1000.0f / 7, 1e-3f);
    EXPECT_NEAR(curve.length(), 1000.0f, 1.0f);
}

TEST_F(SnakeTest, TheHeadEndFollowsTheBodyNodeAndTheTailStays) {
    Snake snake(700.0f, 100.0f, 40.0f, 1.0f);
    snake.setPosition(Vector3D(50, 20, -10));
    snake.setHead(Symbol(u"snakeSliding"));
    snake.body().resetBody();
    EXPECT_NEAR(distance(atom(snake, 0), Vector3D(50, 20, -10)), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(atom(snake, 7), Vector3D(-650, 20, -10)), 0.0f, 1e-4f);
    for (int frame = 1; frame <= 30; ++frame) {
        snake.advance(0.033f);
        const float node = 100.0f * snake.time();
        EXPECT_NEAR(distance(atom(snake, 0), Vector3D(50 + node, 20, -10)), 0.0f, 1e-2f) << frame;
        EXPECT_NEAR(distance(atom(snake, 7), Vector3D(-650, 20, -10)), 0.0f, 1e-4f) << frame;
    }
    // The atoms between stay near the line and within the rope's reach.
    for (unsigned i = 1; i < 8; ++i) EXPECT_LT(distance(atom(snake, i), atom(snake, i - 1)), 150.0f) << i;
}

TEST_F(SnakeTest, ANewHeadRestartsItsAnimationAndTheSameOneKeepsIt) {
    Snake snake(1000.0f, 128.0f, 128.0f, 1.0f);
    snake.advance(0.5f);
    snake.setHead(Symbol(u"snakeHead"));
    EXPECT_FLOAT_EQ(snake.time(), 0.5f);
    snake.setHead(Symbol(u"snakeSliding"));
    EXPECT_FLOAT_EQ(snake.time(), 0.0f);
    snake.setTime(2.0f);
    EXPECT_FLOAT_EQ(snake.time(), 2.0f);
}

TEST_F(SnakeTest, DrawnWithACameraTheBodyStripLiesUnderTheHead) {
    addTexture(u"snakeBody", 8);
    addPictureSkeleton(u"headPicture", 60, 60);
    Snake snake(1000.0f, 128.0f, 64.0f, 1.0f);
    snake.setHead(Symbol(u"headPicture"));
    snake.setPosition(Vector3D(400, 0, -2000));
    snake.body().resetBody();
    canvas.setCamera(&camera);
    snake.render3D(canvas, Symbol(u"foreground"));
    EXPECT_TRUE(canvas.strips.empty());

    snake.render3D(canvas, Symbol::empty());
    ASSERT_EQ(canvas.strips.size(), 1u);
    const std::vector<video::ColoredTexturedVertex>& strip = canvas.strips[0];
    // Ten pieces per segment, two vertices a point; the middle half of the
    // texture across; from 128 wide at the head to 64 at the tail, in the x-y plane.
    ASSERT_EQ(strip.size(), 2u * (7 * 10 + 1));
    for (size_t i = 0; i < strip.size(); i += 2) {
        EXPECT_FLOAT_EQ(strip[i].u, 0.25f);
        EXPECT_FLOAT_EQ(strip[i + 1].u, 0.75f);
        EXPECT_FLOAT_EQ(strip[i].z, -2000.0f);
    }
    EXPECT_NEAR(std::fabs(strip[0].y - strip[1].y), 128.0f, 0.5f);
    EXPECT_NEAR(std::fabs(strip[strip.size() - 2].y - strip.back().y), 64.0f, 0.5f);
    // Then the head's picture at the snake's position.
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, texture(u"headPicture"));
    const Extent head = extentOf(batches[0].vertices);
    EXPECT_NEAR((head.left + head.right) / 2, 400.0f, 1e-3f);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

TEST_F(SnakeTest, WithoutACameraNothingIsDrawnAndTheWarningComesAtMostOnce) {
    Snake snake(1000.0f, 128.0f, 128.0f, 1.0f);
    BoxRecorder boxes;
    std::string log;
    {
        testing_support::CaptureStream errors;
        snake.render3D(canvas, Symbol::empty());
        snake.render3D(canvas, Symbol::empty());
        log = errors.text();
    }
    EXPECT_TRUE(canvas.strips.empty());
    EXPECT_TRUE(canvas.drawnBatches().empty());
    // Once per run: the first drawing without a camera in this process warned.
    size_t warnings = 0;
    for (size_t at = log.find("Snake requires 3D camera"); at != std::string::npos;
         at = log.find("Snake requires 3D camera", at + 1))
        ++warnings;
    EXPECT_LE(warnings, 1u) << log;
}

}  // namespace
