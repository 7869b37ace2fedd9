// 2D characters and their definitions: the table filled from the script
// procedure, the action rule of the clock, and how a character is drawn.

#include <gtest/gtest.h>

#include <string>

#include "animation/Skeleton.h"
#include "bang/ScriptManager.h"
#include "sceneItems/Character2D.h"
#include "sceneItems/Scene2DTesting.h"

namespace {

using namespace scene2d_testing;

class Character2DTest : public Scene2DFixture {
protected:
    // Destroys the shared definition table so that one test's definitions do not reach the next.
    void TearDown() override {
        video::destroyCharacter2DDefinitions();
        Scene2DFixture::TearDown();
    }
    // Stores the script text as the procedure defineCharacter2Ds, then has Character2D run it to
    // fill the table. A failing ASSERT here ends only this helper, not the test.
    void define(const char16_t* script) {
        ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(String(script), Symbol(u"defineCharacter2Ds")));
        video::Character2D::defineCharacter2Ds(startUp->scriptManager());
    }
    // Looks the turtle up in the levelComplete set; the result may be null.
    video::Character2DDefinition* turtle() { return video::findCharacter2DDefinition(LEVEL, Symbol(u"turtle")); }

    const Symbol LEVEL{u"levelComplete"};
};

// Two sets. levelComplete defines turtle twice, the later entry with art scale 2, plus a bare
// crab. word holds owl and a plain number.
const char16_t* const TURTLE_SCRIPT =
    u"( levelComplete: [ ( name: 'turtle' artScale: 0.5 shadowSize: [ 40 10 ] "
    u"skeletons: ( idle: 'turtleIdle' cheer: 'turtleCheer' ) ) ( name: 'crab' ) ( name: 'turtle' artScale: 2 "
    u"skeletons: ( idle: 'turtleIdle' cheer: 'turtleCheer' ) shadowSize: [ 40 10 ] ) ] "
    u"word: [ ( name: 'owl' ) 5 ] )";

TEST_F(Character2DTest, TheTableIsFilledFromTheScriptAndRefilledWhole) {
    define(TURTLE_SCRIPT);
    ASSERT_NE(turtle(), nullptr);
    EXPECT_EQ(turtle()->artScale, 2.0f) << "the later definition of a name replaces the earlier";
    EXPECT_EQ(turtle()->shadowSize.x, 40.0f);
    EXPECT_EQ(turtle()->skeletons.skeleton(Symbol(u"cheer")), Symbol(u"turtleCheer"));
    EXPECT_TRUE(video::hasCharacter2DDefinition(LEVEL, Symbol(u"crab")));
    EXPECT_TRUE(video::hasCharacter2DDefinition(Symbol(u"word"), Symbol(u"owl")));

    // Redefining replaces the whole table, so sets and names absent from the new script are gone.
    define(u"( word: [ ( name: 'frog' ) ] )");
    EXPECT_FALSE(video::hasCharacter2DDefinition(LEVEL, Symbol(u"turtle")));
    EXPECT_FALSE(video::hasCharacter2DDefinition(Symbol(u"word"), Symbol(u"owl")));
    EXPECT_TRUE(video::hasCharacter2DDefinition(Symbol(u"word"), Symbol(u"frog")));

    // A script that leaves no dictionary leaves an empty table.
    define(u"42");
    EXPECT_EQ(video::Character2D::definitions().count(), 0u);
}

TEST_F(Character2DTest, LookingInAnUnknownSetAddsItEmpty) {
    const Symbol beach(u"beach");
    // hasCharacter2DDefinition only asks and leaves the set absent. findCharacter2DDefinition adds
    // the unknown set with no entries, even though it returns null.
    EXPECT_FALSE(video::hasCharacter2DDefinition(beach, Symbol(u"crab")));
    EXPECT_EQ(video::Character2D::definitions().find(beach), nullptr);
    EXPECT_EQ(video::findCharacter2DDefinition(beach, Symbol(u"crab")), nullptr);
    ASSERT_NE(video::Character2D::definitions().find(beach), nullptr);
    EXPECT_EQ(video::Character2D::definitions().find(beach)->count(), 0u);
}

TEST_F(Character2DTest, OnlyANewActionRestartsTheClock) {
    define(TURTLE_SCRIPT);
    // The fake skeleton services report 1.5 s for turtleCheer. Before any action is set, the
    // duration is 0.
    skeletons->durations["turtleCheer"] = 1.5f;
    video::Character2D character(turtle());
    EXPECT_EQ(character.duration(), 0.0f);
    character.setAction(Symbol(u"cheer"));
    EXPECT_EQ(character.duration(), 1.5f);
    character.update(0.75f);
    // Setting the same action again keeps the clock at 0.75. A different action resets it to 0 and
    // maps idle to its skeleton, turtleIdle.
    character.setAction(Symbol(u"cheer"));
    EXPECT_EQ(character.time(), 0.75f);
    character.setAction(Symbol(u"idle"));
    EXPECT_EQ(character.time(), 0.0f);
    EXPECT_EQ(character.skeletonName(), Symbol(u"turtleIdle"));

    character.setVisible(false);
    // A hidden character neither advances its clock nor draws.
    character.update(1.0f);
    character.render(canvas);
    EXPECT_EQ(character.time(), 0.0f);
    EXPECT_TRUE(skeletons->drawn.empty());
}

TEST_F(Character2DTest, ACharacterFacingLeftIsDrawnMirroredAtTheSameHeight) {
    define(TURTLE_SCRIPT);
    video::Character2D character(turtle());
    character.setPosition(200.0f, 100.0f);
    character.render(canvas);
    EXPECT_TRUE(skeletons->drawn.empty()) << "nothing before the first action";
    character.setAction(Symbol(u"idle"));
    character.update(0.5f);
    character.render(canvas);
    character.setFacingRight(false);
    character.render(canvas);
    ASSERT_EQ(skeletons->drawn.size(), 2u);
    // The art scale of 2 scales both axes. Facing left negates only the x axis, leaving the
    // position and the height unchanged.
    EXPECT_EQ(skeletons->drawn[0], "turtleIdle t=0.5 at=(200,100) x=(2,0) y=(0,2) rgba=(1,1,1,1)");
    EXPECT_EQ(skeletons->drawn[1], "turtleIdle t=0.5 at=(200,100) x=(-2,0) y=(0,2) rgba=(1,1,1,1)");
}

TEST_F(Character2DTest, TheShadowIsTheDefinitionsSizeInTranslucentBlack) {
    define(TURTLE_SCRIPT);
    addPicture(u"shadow", 8.0f, 8.0f);
    video::Character2D character(turtle());
    // The 8 by 8 shadow picture is stretched to the definition's shadowSize of 40 by 10 and
    // centred on x 50. Its colour is black with an alpha near 77 of 255.
    character.drawShadow(canvas, math::Vector2D(50.0f, 20.0f));
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    const Extent e = extentOf(batches[0].vertices);
    EXPECT_FLOAT_EQ(e.right - e.left, 40.0f);
    EXPECT_FLOAT_EQ(e.top - e.bottom, 10.0f);
    EXPECT_FLOAT_EQ((e.right + e.left) / 2, 50.0f);
    EXPECT_NEAR(alphaOf(batches[0].vertices[0].color), 77u, 1u);
    EXPECT_EQ(redOf(batches[0].vertices[0].color), 0u);
}

// Skeleton services that hand out one real skeleton for every name.
class OneSkeleton : public game::SkeletonServices {
public:
    // Keeps a pointer to the test's skeleton without owning it.
    explicit OneSkeleton(animation::Skeleton* skeleton) : m_skeleton(skeleton) {}
    // Ignores the database and the name, so every skeleton name resolves to the one body.
    animation::Skeleton* skeleton(Database*, Symbol) override { return m_skeleton; }

private:
    animation::Skeleton* m_skeleton;
};

TEST_F(Character2DTest, HitsAreTestedOnTheMirroredSkeletonWithoutTheArtScale) {
    define(TURTLE_SCRIPT);
    addPicture(u"dot", 10.0f, 10.0f);
    animation::Skeleton body;
    // A body with a head 20 units along x that carries a 10 by 10 dot.
    body.read(database, dictionary("( root: ( name: 'body' children: [ ( name: 'head' animation: "
                                   "( initialTranslation: [ 20 0 ] ) billboardChannel: ( billboard: "
                                   "( prototype: 'dot' ) ) ) ] ) )"));
    game::installSkeletonServices(std::make_unique<OneSkeleton>(&body));
    video::Character2D character(turtle());
    character.setPosition(200.0f, 100.0f);
    EXPECT_FALSE(character.hitTest(math::Vector2D(220.0f, 100.0f))) << "no skeleton before the first action";
    character.setAction(Symbol(u"idle"));
    // Around the position 200, the dot sits at 220, so (220, 100) and (224, 104) hit while 180
    // misses. With the art scale applied, the head would sit at 240 instead.
    EXPECT_TRUE(character.hitTest(math::Vector2D(220.0f, 100.0f)));
    EXPECT_TRUE(character.hitTest(math::Vector2D(224.0f, 104.0f)));
    EXPECT_FALSE(character.hitTest(math::Vector2D(180.0f, 100.0f)));
    EXPECT_FALSE(character.hitTest(math::Vector2D(240.0f, 100.0f))) << "the art scale of 2 is not applied";
    character.setFacingRight(false);
    // Facing left mirrors the head to 180.
    EXPECT_TRUE(character.hitTest(math::Vector2D(180.0f, 100.0f)));
    EXPECT_FALSE(character.hitTest(math::Vector2D(220.0f, 100.0f)));
}

}  // namespace
