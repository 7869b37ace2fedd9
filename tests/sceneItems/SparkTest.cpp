// Sparks: the trail ring, homing flight and its turn limit, arrival, settling
// into the head, the listeners, and the trail drawn as a strip.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "container/Ring.h"
#include "math/Random.h"
#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/Spark.h"

namespace {

using namespace sceneitems_testing;
using math::Vector3D;

// This listener records each spark it is told has arrived, so tests can count the notifications.
class CountingSparkListener : public video::SparkListener {
public:
    void sparkArrived(video::Spark& spark) override { arrivals.push_back(&spark); }
    std::vector<video::Spark*> arrivals;
};

class SparkTest : public SceneItemsTest {
protected:
    // The seed is fixed, wobble is zero and no skeleton is named, so flight is straight and each
    // run repeats the same way.
    void SetUp() override {
        SceneItemsTest::SetUp();
        math::seedRandom(7);
        system.m_wobble = 0.0f;
        system.m_skeletonName = Symbol::empty();
    }

    video::SparkSystem system;
};

// A ring of capacity 10 keeps 9 values. After pushing 1 to 12 it holds 4 to 12, oldest first.
TEST(RingTest, ARingOfCapacityNKeepsTheNewestNMinusOne) {
    container::Ring<int> ring(10);
    EXPECT_TRUE(ring.isEmpty());
    for (int i = 1; i <= 12; ++i) ring.push(i);
    ASSERT_EQ(ring.count(), 9u);
    for (unsigned i = 0; i < 9; ++i) EXPECT_EQ(ring.get(i), static_cast<int>(i) + 4) << i;

    struct Case {
        std::uint32_t asked;
        std::uint32_t capacity;
    };
    // A requested capacity of 0 or 1 becomes 2, while 2 and 3 stay as they are. With capacity 2,
    // only the newer of the two pushed values remains.
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{3, 3}}) {
        container::Ring<int> small(c.asked);
        EXPECT_EQ(small.capacity(), c.capacity) << c.asked;
        small.push(5);
        small.push(6);
        EXPECT_EQ(small.count(), 1u + (c.capacity > 2 ? 1u : 0u)) << c.asked;
        EXPECT_EQ(small.get(small.count() - 1), 6) << c.asked;
    }
}

TEST_F(SparkTest, ASparkWithinOneStepArrivesWithoutMovingAndSettlesIntoItsHead) {
    CountingSparkListener listener;
    system.addListener(&listener);
    system.setPosition(Vector3D(5, 0, 0));
    system.spawn(1, Vector3D(0, 0, 0), Vector3D(1, 0, 0));
    video::Spark* spark = system.spark(0);
    // The step would carry the spark 10, past the target only 5 away. So it arrives where it was
    // spawned and records no trail.
    system.update(0.1f);   // a step of 10: the target is 5 away
    EXPECT_TRUE(spark->isArrived());
    EXPECT_EQ(spark->position(), Vector3D(0, 0, 0));
    EXPECT_EQ(spark->trail().count(), 0u);
    ASSERT_EQ(listener.arrivals.size(), 1u);
    // A second update sends no second notification, and the spark stays in the system.
    system.update(0.1f);
    EXPECT_EQ(listener.arrivals.size(), 1u) << "told once";
    EXPECT_EQ(system.sparkCount(), 1u);
}

TEST_F(SparkTest, AnArrivedSparkWithAFullTrailIsDoneOnTheTenthUpdate) {
    system.setPosition(Vector3D(1000, 0, 0));
    // With zero acceleration the speed stays constant. Twelve updates toward a target 1000 away
    // fill the trail to its nine entries.
    system.m_acceleration = 0.0f;
    system.spawn(1, Vector3D(0, 0, 0), Vector3D(1, 0, 0));
    for (int i = 0; i < 12; ++i) system.update(0.01f);
    video::Spark* spark = system.spark(0);
    ASSERT_EQ(spark->trail().count(), 9u);
    // After finish, the spark is still counted for nine updates and is removed on the tenth.
    spark->finish();
    for (int i = 1; i <= 10; ++i) {
        system.update(0.01f);
        EXPECT_EQ(system.sparkCount(), i < 10 ? 1u : 0u) << "settle update " << i;
    }
}

TEST_F(SparkTest, TheHeadingTurnsTowardsTheTargetByAtMostTheTurnRate) {
    struct Case {
        Vector3D heading;
        float turned;   // degrees towards the target after one update of 0.1 s
    };
    // maxTurn = (100 + 100 x 0.1) x 0.1 = 11 degrees.
    const Case cases[] = {{Vector3D(1, 0, 0), 0.0f}, {Vector3D(0, 1, 0), 11.0f}, {Vector3D(-1, 0.001f, 0), 11.0f}};
    // Each case builds its own system, so no spark carries over from another case.
    for (const Case& c : cases) {
        video::SparkSystem flock;
        flock.m_wobble = 0.0f;
        flock.m_skeletonName = Symbol::empty();
        flock.setPosition(Vector3D(1000, 0, 0));
        flock.spawn(1, Vector3D(0, 0, 0), c.heading);
        const Vector3D before = flock.spark(0)->direction();
        flock.update(0.1f);
        const Vector3D after = flock.spark(0)->direction();
        // The angle is measured from +x, the direction of the target, using acos of the normalised
        // x. Multiplying by 57.29578 turns radians into degrees.
        const float angleBefore = std::acos(std::max(-1.0f, std::min(1.0f, before.x / before.length()))) * 57.29578f;
        const float angleAfter = std::acos(std::max(-1.0f, std::min(1.0f, after.x / after.length()))) * 57.29578f;
        EXPECT_NEAR(angleBefore - angleAfter, c.turned, 0.01f) << c.heading.x << "," << c.heading.y;
    }
}

TEST_F(SparkTest, ATrailLengthBelowTwoStillKeepsTheHead) {
    // A length of 1, 0 or -5 still gives a ring of capacity 2, which keeps only the head.
    for (std::int32_t length : {1, 0, -5}) {
        video::SparkSystem flock;
        flock.m_wobble = 0.0f;
        flock.m_trailLength = length;
        flock.setPosition(Vector3D(1000, 0, 0));
        flock.spawn(1, Vector3D(0, 0, 0), Vector3D(1, 0, 0));
        flock.update(0.1f);
        flock.update(0.1f);
        EXPECT_EQ(flock.spark(0)->trail().capacity(), 2u) << length;
        EXPECT_EQ(flock.spark(0)->trail().count(), 1u) << length;
    }
}

TEST_F(SparkTest, ALongerHeadingFliesFurther) {
    system.setPosition(Vector3D(1000, 0, 0));
    // With zero acceleration, the distance flown is the heading's length times 100 times the step.
    // A length of 2 gives 20 in 0.1 s, and a length of 1 gives 10.
    system.m_acceleration = 0.0f;
    system.spawn(1, Vector3D(0, 0, 0), Vector3D(2, 0, 0));
    system.spawn(1, Vector3D(0, 0, 0), Vector3D(1, 0, 0));
    system.update(0.1f);
    EXPECT_FLOAT_EQ(system.spark(0)->position().x, 20.0f);
    EXPECT_FLOAT_EQ(system.spark(1)->position().x, 10.0f);
}

TEST_F(SparkTest, TheTrailIsDrawnAsOneStripFromTheHead) {
    system.setPosition(Vector3D(1000, 0, 0));
    system.spawn(1, Vector3D(0, 0, 0), Vector3D(1, 0, 0));
    system.render3D(canvas, Symbol::empty());
    // Drawing before any update gives no strip. After two updates, the shadow pass still draws
    // none, and only the pass with the empty name draws one strip.
    EXPECT_TRUE(canvas.strips.empty()) << "no trail yet";
    system.update(0.1f);
    system.update(0.1f);
    system.render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(canvas.strips.empty());
    system.render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.strips.size(), 1u);
}

}  // namespace
