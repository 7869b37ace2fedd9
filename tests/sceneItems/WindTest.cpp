// Gusts of wind: the state of the time, the new curve of each blow, the fade
// of the streak, and the wind scene item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "math/Random.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DEffects.h"
#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/Wind.h"

namespace {

using namespace sceneitems_testing;

class WindTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        // A fixed seed makes the random curves repeat from run to run.
        math::seedRandom(99);
        addTexture(u"windBeam", 32);
    }
    void TearDown() override {
        scene.clear();
        SceneItemsTest::TearDown();
    }
    static std::vector<float> heights(const video::Wind& wind) {
        std::vector<float> ys;
        // Collects the y of every control point, so two blows can be compared curve for curve.
        for (unsigned i = 0; i < wind.curve().numPoints(); ++i) ys.push_back(wind.curve().controlPoint(i).y);
        return ys;
    }
    // The largest alpha of what the streak drew, 0 to 255; -1 when nothing was drawn.
    int drawnAlpha(video::Wind& wind) {
        canvas.strips.clear();
        wind.render(canvas);
        int alpha = -1;
        for (const auto& strip : canvas.strips)
            for (const video::ColoredTexturedVertex& v : strip) alpha = std::max(alpha, static_cast<int>(alphaOf(v.color)));
        return alpha;
    }

    video::Scene3D scene;
};

TEST_F(WindTest, TheTimeChoosesTheStateAndALoopWraps) {
    video::Wind wind;
    EXPECT_EQ(wind.state(), video::Wind::FRESH);
    wind.read(dictionary("( startDelay: 1 travelTime: 2 endDelay: 1 loop: 'true' )"));
    struct Case {
        float time;
        int state;
        float inState;
    };
    // The cycle is 1 + 2 + 1 = 4 seconds. 5.5 wraps to 1.5, half a second into blowing; 3.5 is
    // half a second into the end delay; 4.0 wraps to the start of the start delay. time() gives
    // the time within the state.
    const Case cases[] = {{5.5f, 1, 0.5f}, {3.5f, 2, 0.5f}, {0.5f, 0, 0.5f}, {1.0f, 1, 0.0f}, {4.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        wind.setTime(c.time);
        EXPECT_EQ(wind.state(), c.state) << c.time;
        EXPECT_FLOAT_EQ(wind.time(), c.inState) << c.time;
    }
    video::Wind still;
    // A loop with no delays and no travel has no length, and the gust reports ENDED instead of
    // looping.
    still.read(dictionary("( travelTime: 0 loop: 'true' )"));
    still.setTime(1.0f);
    EXPECT_EQ(still.state(), video::Wind::ENDED) << "a loop of no length ends";
}

TEST_F(WindTest, EveryBlowFollowsANewCurveOfAtLeastFourPoints) {
    video::Wind wind;
    wind.read(dictionary("( numPoints: 2 length: 300 height: 40 travelTime: 1 )"));
    // Fewer than four points are raised to four. The length of 300 spans the curve from -150 to
    // 150, and each height stays within half of 40.
    EXPECT_EQ(wind.numPoints(), 4u);
    wind.setTime(0.25f);
    const std::vector<float> first = heights(wind);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_FLOAT_EQ(wind.curve().controlPoint(0).x, -150.0f);
    EXPECT_FLOAT_EQ(wind.curve().controlPoint(3).x, 150.0f);
    for (float y : first) EXPECT_LE(std::abs(y), 20.0f);
    wind.setTime(0.5f);
    EXPECT_EQ(heights(wind), first) << "the same blow keeps its curve";
    // Time 2.0 is past the one-second travel, so going back to 0.5 starts a new blow with a new
    // random curve.
    wind.setTime(2.0f);
    wind.setTime(0.5f);
    EXPECT_NE(heights(wind), first) << "a new blow, a new curve";

    video::Wind huge;
    // A huge point count is bounded to MAX_POINTS.
    huge.read(dictionary("( numPoints: 100000000 )"));
    EXPECT_EQ(huge.numPoints(), video::Wind::MAX_POINTS);
}

TEST_F(WindTest, TheStreakFadesInAndOutOverItsTravel) {
    video::Wind wind;
    wind.read(dictionary("( length: 400 height: 50 windLength: 100 travelTime: 2 lineWidth: 10 )"));
    struct Case {
        float time;
        int alpha;
    };
    // At the start the streak is fully transparent, so nothing is drawn; 2 is
    // the end of the travel: the gust has ended.
    const Case cases[] = {{0.0f, -1}, {0.5f, 180}, {1.0f, 255}, {1.5f, 180}, {2.0f, -1}};
    for (const Case& c : cases) {
        wind.setTime(c.time);
        EXPECT_NEAR(drawnAlpha(wind), c.alpha, 1) << c.time;
    }
    video::Wind windless;
    // Without windLength the streak has no length and draws nothing.
    windless.read(dictionary("( length: 400 height: 50 travelTime: 2 )"));
    windless.setTime(1.0f);
    EXPECT_EQ(drawnAlpha(windless), -1) << "no wind length, nothing drawn";
}

TEST_F(WindTest, TheSceneItemDrivesItsGustByTheSceneClock) {
    video::Scene3DItem* made = video::createScene3DItem(
        dictionary("( type: 'wind' wind: ( startDelay: 1 length: 100 windLength: 50 ) )"), &scene);
    scene.add(made);
    ASSERT_NE(made->asWind(), nullptr);
    video::Wind* wind = made->asWind()->wind();
    ASSERT_NE(wind, nullptr);
    // The start delay of 1 puts scene time 1.5 half a second into the blowing state.
    scene.setTime(1.5f);
    EXPECT_EQ(wind->state(), video::Wind::BLOWING);
    made->render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.strips.size(), 1u);

    video::Scene3DItem* empty = video::createScene3DItem(dictionary("( type: 'wind' )"), &scene);
    scene.add(empty);
    // The strip count is not reset, so its staying at 1 shows that this item drew nothing.
    scene.setTime(2.0f);
    empty->render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.strips.size(), 1u) << "without its dictionary the item does nothing";
}

}  // namespace
