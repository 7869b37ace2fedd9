// The 3D scene items that hold creatures: the school follows its item, the
// octopus and the snake take their skeletons from the item and are hit by
// them, and a school item without its dictionary does nothing.

#include <gtest/gtest.h>

#include <string>

#include "bang/Dictionary.h"
#include "sceneItems/CreatureTesting.h"
#include "sceneItems/Octopus.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DCreatures.h"
#include "sceneItems/School.h"
#include "sceneItems/Snake.h"

namespace {

using namespace creature_testing;

// Each test adds creature items to a scene of its own, and TearDown clears that scene before the
// base TearDown runs.
class Scene3DCreaturesTest : public CreatureTest {
protected:
    void TearDown() override {
        scene.clear();
        CreatureTest::TearDown();
    }
    // Makes an item from the whole form given, adds it to the scene and returns it, which may be
    // null.
    video::Scene3DItem* item(const std::string& form) {
        video::Scene3DItem* made = video::createScene3DItem(dictionary(form), &scene);
        scene.add(made);
        return made;
    }

    video::Scene3D scene;
};

// The school dictionary gives the school the position (1, 2, 3) and three fish. The item's
// translation (10, 20, 30) replaces that position. After that, moving the item moves the school
// with it.
TEST_F(Scene3DCreaturesTest, ASchoolFollowsItsItemAndIsNothingWithoutItsDictionary) {
    video::Scene3DItem* made =
        item("( type: 'school' translation: [ 10 20 30 ] school: ( species: 'clown' position: [ 1 2 3 ] numFish: 3 ) )");
    ASSERT_NE(made->asSchool(), nullptr);
    game::School* school = made->asSchool()->school();
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(school->position(), math::Vector3D(10, 20, 30)) << "the item's translation wins";
    EXPECT_EQ(school->fishCount(), 3u);
    made->setPosition(math::Vector3D(-5, 0, 5));
    EXPECT_EQ(school->position(), math::Vector3D(-5, 0, 5));
    EXPECT_EQ(made->position(), math::Vector3D(-5, 0, 5));

    // Without a school dictionary the item holds no school. Updating, moving and drawing it in
    // both passes still leave the colour stack as it was.
    video::Scene3DItem* empty = item("( type: 'school' )");
    EXPECT_EQ(empty->asSchool()->school(), nullptr);
    scene.update(0.1f);
    empty->setPosition(math::Vector3D(1, 1, 1));
    empty->render3D(canvas, Symbol::empty());
    empty->render3D(canvas, Symbol(u"shadow"));
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

// The octopus body picture is 40 by 40 about the item's origin, so x 15 hits and x 25 misses. The
// snake head is 20 by 20, so (5, 5) hits and x 15 misses.
TEST_F(Scene3DCreaturesTest, TheOctopusAndTheSnakeTakeTheirSkeletonsAndAreHitByThem) {
    addPictureSkeleton(u"squid", 40, 40);
    addPictureSkeleton(u"cobra", 20, 20);
    video::Scene3DItem* octopus = item("( type: 'octopus' body: 'squid' )");
    video::Scene3DItem* snake = item("( type: 'snake' head: 'cobra' )");
    ASSERT_NE(octopus->asOctopus(), nullptr);
    ASSERT_NE(snake->asSnake(), nullptr);
    EXPECT_EQ(octopus->asOctopus()->octopus().body(), Symbol(u"squid"));
    EXPECT_EQ(octopus->asOctopus()->octopus().armCount(), 8u);
    EXPECT_EQ(snake->asSnake()->snake().head(), Symbol(u"cobra"));

    // The scene time is handed on to each creature as its own time.
    scene.setTime(1.5f);
    EXPECT_EQ(octopus->asOctopus()->octopus().time(), 1.5f);
    EXPECT_EQ(snake->asSnake()->snake().time(), 1.5f);

    Color color(0, 0, 0, 0);
    EXPECT_TRUE(octopus->hitTest(math::Vector2D(15, 0), nullptr, color));
    EXPECT_FALSE(octopus->hitTest(math::Vector2D(25, 0), nullptr, color));
    EXPECT_TRUE(snake->hitTest(math::Vector2D(5, 5), nullptr, color));
    EXPECT_FALSE(snake->hitTest(math::Vector2D(15, 0), nullptr, color));

    // Absent keys keep the default skeletons.
    video::Scene3DItem* plain = item("( type: 'snake' )");
    // Without a head key the snake keeps the skeleton 'snakeHead', and without a body key the
    // octopus keeps 'octopusBody'.
    EXPECT_EQ(plain->asSnake()->snake().head(), Symbol(u"snakeHead"));
    EXPECT_EQ(item("( type: 'octopus' )")->asOctopus()->octopus().body(), Symbol(u"octopusBody"));
}

}  // namespace
