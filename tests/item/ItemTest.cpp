// Items: their saved form (the kind's name, the task's sand dollars) and how a
// saved item is made again by its kind; collision shapes placed with the item;
// the price, the reveal, the fall onto the rest height, being held, going
// home, fading, node positions, splashes and the base answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/ItemTesting.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Sphere.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "physics/Sphere.h"

namespace {

using namespace island_testing;
using math::Vector3D;

// IslandFixture supplies addItemKind and makeItem for the tests of this first block.
class ItemTest : public IslandFixture {};

TEST_F(ItemTest, ASavedItemComesBackAsItsKind) {
    TestItemDefinition& shell = addItemKind(u"shell");
    std::unique_ptr<item::Item> original(makeItem(shell, Vector3D(5, 6, -7)));
    original->setTaskSandDollars(12);
    bang::Dictionary saved;
    original->write(saved);
    // The saved form names the type 'item' and the kind by its name, so restore can find the kind
    // again through the database.
    EXPECT_EQ(saved.lookup(Symbol(u"type"))->symbol(), Symbol(u"item"));
    EXPECT_EQ(saved.lookup(Symbol(u"definition"))->symbol(), Symbol(u"shell"));
    EXPECT_EQ(saved.lookup(Symbol(u"taskSandDollars"))->number(), 12.0f);

    std::unique_ptr<item::Item> copy(item::Item::restore(saved));
    ASSERT_NE(copy, nullptr);
    // restore looks the name up in the database, so the copy points at the very shell kind object.
    EXPECT_EQ(copy->definition(), &shell);
    EXPECT_EQ(copy->position(), Vector3D(5, 6, -7));
    EXPECT_EQ(copy->taskSandDollars(), 12u);
    EXPECT_TRUE(copy->isItem());
    EXPECT_EQ(copy->asItem(), copy.get());

    copy->setTaskSandDollars(0);
    bang::Dictionary again;
    copy->write(again);
    EXPECT_EQ(again.lookup(Symbol(u"taskSandDollars")), nullptr) << "none for a task: not written";
}

TEST_F(ItemTest, AnItemOfAnUnknownKindIsLeftOut) {
    addItemKind(u"shell");
    testing_support::CaptureStream warnings;
    // Three forms that fail: a kind never filed, no definition at all, and shell's name as a
    // double-quoted value rather than the single-quoted form, even though shell exists.
    for (const char16_t* script : {u"( type: 'item' definition: 'pebble' )", u"( type: 'item' )",
                                   u"( type: 'item' definition: \"shell\" )"})
        EXPECT_EQ(item::Item::restore(value(script).dictionary()), nullptr);
    // One capture spans all three; at least one of them left a warning with this text.
    EXPECT_NE(warnings.text().find("no known item definition"), std::string::npos);
}

TEST_F(ItemTest, ALaterKindOfTheSameNameTakesThePlace) {
    addItemKind(u"shell", 3);
    TestItemDefinition& second = addItemKind(u"shell", 8);
    // Filing under a name already used replaces the entry: one definition, and the 8 read back
    // shows it is the later one.
    EXPECT_EQ(item::ItemDatabase::instance().definitionCount(), 1u);
    EXPECT_EQ(item::ItemDatabase::instance().definition(Symbol(u"shell")), &second);
    EXPECT_EQ(second.visualHeight(), 8.0f);
    EXPECT_EQ(item::ItemDatabase::instance().definition(Symbol(u"pebble")), nullptr);
}

TEST_F(ItemTest, CollisionShapesTouchSpheres) {
    // Ball and rug both stand at x 100; only the ball, made with the extra arguments, gets a
    // collision shape.
    std::unique_ptr<item::Item> ball(makeItem(addItemKind(u"ball", 10, 5), Vector3D(100, 0, 0)));
    std::unique_ptr<item::Item> flat(makeItem(addItemKind(u"rug"), Vector3D(100, 0, 0)));
    ASSERT_EQ(ball->collisionShapeCount(), 1u);
    EXPECT_EQ(flat->collisionShapeCount(), 0u);
    // A sphere of radius 6 centred 10 away touches the ball's shape and one centred 20 away does
    // not; the rug, with no shapes, touches nothing.
    EXPECT_TRUE(ball->touchesSphere(math::Sphere(Vector3D(110, 0, 0), 6)));
    EXPECT_FALSE(ball->touchesSphere(math::Sphere(Vector3D(120, 0, 0), 6)));
    EXPECT_FALSE(flat->touchesSphere(math::Sphere(Vector3D(100, 0, 0), 6)));
}

}  // namespace

namespace {

using namespace island_testing;
using math::Vector2D;
using math::Vector3D;

// Items of the fixture's island "landItems": the ground (the sea floor) lies
// at -40 under the sea line 0, the gravity is 800.
class ItemBaseTest : public ItemFixture {
protected:
    // A kind read from the script text, filed in the database.
    item::ItemDefinition& kind(const char16_t* script) {
        // Parses the script; anything but a dictionary fails the test here.
        const bang::Token t = value(script);
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
        const bang::Token* name = t.dictionary().lookup(Symbol(u"name"));
        // The kind is found again through its name field; a script without one gives an empty
        // symbol.
        item::ItemDefinition* made = item::ItemDatabase::instance().definition(name ? name->symbol() : Symbol());
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // Updates in steps of 1/30 s for the seconds.
    static void run(item::Item& item, float seconds) {
        // The step count rounds seconds times 30 to the nearest whole: 2.0 s is 60 steps, 0.4 s is
        // 12, 0.5 s is 15.
        for (int step = 0; step < static_cast<int>(seconds * 30.0f + 0.5f); ++step) item.update(1.0f / 30.0f);
    }
};

TEST_F(ItemBaseTest, TheSellPriceIsAQuarterOfTheCostRoundedUpAndAtLeastOne) {
    const struct {
        int cost;
        std::int32_t price;
    } cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 1}, {5, 2}, {10, 3}, {12, 3}, {13, 4}, {400, 100}};
    for (const auto& c : cases) {
        // The cost goes into the script text, turned from UTF-8 into the UTF-16 text that kind
        // reads.
        const std::string script = "( name: 'priced' cost: " + std::to_string(c.cost) + " )";
        const String text = string::fromUtf8(script);
        std::unique_ptr<item::Item> made(kind(text.text()).createItem());
        EXPECT_EQ(made->sellPrice(), c.price) << "cost " << c.cost;
    }
}

TEST_F(ItemBaseTest, ARevealGrowsTheItemInAndFadesItInOverHalfASecond) {
    // At rest on the sand, under the camera.
    std::unique_ptr<item::Item> coconut(newItem(u"coconut", Vector3D(-100, -40, -50)));
    Vector2D at, shownScale, scale;
    Color color;
    // The scale before the reveal is the item's normal on-screen scale, the reference for every
    // check below.
    coconut->screenProjection(coconut->position(), at, shownScale, color);

    coconut->setRevealing();
    EXPECT_EQ(coconut->revealState(), item::Item::REVEALING);
    coconut->screenProjection(coconut->position(), at, scale, color);
    EXPECT_EQ(scale, Vector2D(0, 0)) << "nothing at first";
    EXPECT_FALSE(coconut->hitTest(at));

    // The reveal is linear over half a second: a quarter second in, scale and alpha are both at
    // one half.
    coconut->update(0.25f);
    coconut->screenProjection(coconut->position(), at, scale, color);
    expectNear(scale, Vector2D(shownScale.x * 0.5f, shownScale.y * 0.5f));
    EXPECT_FLOAT_EQ(color.m_a, 0.5f);
    QuadRecorder canvas;
    coconut->draw2D(canvas);
    ASSERT_EQ(canvas.drawnQuads().size(), 1u);
    // The drawn quad's width follows the revealed scale; its alpha is allowed one step of 1/255
    // from 0.5.
    EXPECT_NEAR(canvas.quads[0].bounds.m_w, 40 * shownScale.x * 0.5f, 1e-3);
    EXPECT_NEAR(canvas.quads[0].color.m_a, 0.5f, 1.0f / 255);

    // The second quarter second ends the reveal: the state turns SHOWN and its clock starts again
    // at 0.
    coconut->update(0.25f);
    EXPECT_EQ(coconut->revealState(), item::Item::SHOWN);
    EXPECT_EQ(coconut->revealTime(), 0.0f) << "a new state starts its clock";
    coconut->screenProjection(coconut->position(), at, scale, color);
    EXPECT_EQ(scale, shownScale);
    EXPECT_EQ(color, Color(1, 1, 1, 1));
}

TEST_F(ItemBaseTest, AFreeItemFallsOntoItsRestHeightAndStopsThere) {
    // Rest height: the ground at -40 plus 5 times the scale 2.
    kind(u"( name: 'ball' restHeight: 5 scale: 2 )");
    kind(u"( name: 'cloud' restHeight: 5 scale: 2 freeFall: 'false' )");
    kind(u"( name: 'buoy' restHeight: 5 scale: 2 freeResolveUp: 'false' )");
    std::unique_ptr<item::Item> ball(newItem(u"ball", Vector3D(-100, 50, -50)));
    ball->update(1.0f / 30.0f);
    // The speed grows first and the step then moves by it: 800 × 1/30 per second, which moves the
    // ball (800/30)/30 = 800/900 in the first step.
    EXPECT_FLOAT_EQ(ball->fallSpeed(), 800.0f / 30.0f) << "the island's gravity";
    EXPECT_FLOAT_EQ(ball->position().y, 50.0f - 800.0f / 900.0f);
    float speed = ball->fallSpeed();
    int steps = 1;
    // The 300-step bound ends the loop should the ball never settle; each falling step must add
    // exactly 800/30.
    while (ball->fallSpeed() > 0.0f && steps < 300) {
        ball->update(1.0f / 30.0f);
        if (ball->fallSpeed() > 0.0f) {
            EXPECT_FLOAT_EQ(ball->fallSpeed(), speed + 800.0f / 30.0f) << "accelerating";
            speed = ball->fallSpeed();
        }
        ++steps;
    }
    // The landing step clamps onto the rest height and zeroes the speed rather than passing below
    // it.
    EXPECT_EQ(ball->position().y, -30.0f) << "exactly on the rest height";
    EXPECT_EQ(ball->fallSpeed(), 0.0f);
    // The ground read anew carries the resting ball along, up and down.
    island::IslandDefinition* ground = island::Islands::instance().definition(Symbol(u"landItems"));
    for (const float floor : {-25.0f, -60.0f, -40.0f}) {
        // Each new sea floor moves the rest height to floor + 10: -15, -50 and back to -30, and
        // two seconds of updates bring the resting ball there.
        ground->read(value(string::fromUtf8("( seaFloor: " + std::to_string(floor) + " )").text()).dictionary());
        run(*ball, 2.0f);
        EXPECT_EQ(ball->position().y, floor + 10.0f) << "on a sea floor at " << floor;
    }

    // A ball below its rest height is lifted; freeResolveUp false leaves the buoy low; freeFall
    // false leaves the cloud in the air; a held ball neither falls nor rises.
    const struct {
        const char16_t* kind;
        float from;
        bool held;
        float to;
    } cases[] = {
        {u"ball", -35, false, -30},   // lifted onto the rest height
        {u"buoy", -35, false, -35},   // not lifted
        {u"cloud", 50, false, 50},    // does not fall
        {u"ball", 50, true, 50},      // held: neither
        {u"ball", -35, true, -35},
    };
    for (const auto& c : cases) {
        std::unique_ptr<item::Item> made(newItem(c.kind, Vector3D(-100, c.from, -50)));
        made->setHeld(c.held);
        run(*made, 1.0f);
        EXPECT_EQ(made->position().y, c.to) << String(c.kind).toUtf8() << " from " << c.from;
    }
}

TEST_F(ItemBaseTest, ASpecialItemKeptInViewGoesHomeWhenItStrays) {
    // Home on the sand under the camera, inside the animal area (x -300 to
    // 300, z -300 to 100); resting there.
    const Vector3D home(-100, -40, -50);
    // Each row after the first changes one condition from those that send the item home: special,
    // kept in view, given a home, not held, and either out of the area or off the screen.
    const struct {
        const char* name;
        Vector3D at;
        bool cameraAway, special, keepInView, hasHome, held;
        bool wentHome;
    } cases[] = {
        {"in view and in the area", Vector3D(100, -40, 0), false, true, true, true, false, false},
        {"out of the area", Vector3D(250, -40, -350), false, true, true, true, false, true},
        {"off the screen", Vector3D(100, -40, 0), true, true, true, true, false, true},
        {"not special", Vector3D(250, -40, -350), false, false, true, true, false, false},
        {"not kept in view", Vector3D(250, -40, -350), false, true, false, true, false, false},
        {"no home", Vector3D(250, -40, -350), false, true, true, false, false, false},
        {"held", Vector3D(250, -40, -350), false, true, true, true, true, false},
    };
    // fixCamera puts the camera back each turn, since the off-screen row moves it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixCamera(island->camera());
        // From x 3000 the point (100, -40, 0) lies off the screen, though still inside the area.
        if (c.cameraAway) island->camera().setPosition(Vector3D(3000, 0, 500));
        std::unique_ptr<item::Item> treasure(newItem(u"coconut", c.at));
        treasure->setSpecial(c.special);
        treasure->setKeepInView(c.keepInView);
        if (c.hasHome) treasure->setHomePosition(home);
        treasure->setHeld(c.held);
        EXPECT_EQ(treasure->isOrdinary(), !c.special);
        // One update is enough: going home is a jump to the home point, not a walk.
        treasure->update(1.0f / 30.0f);
        EXPECT_EQ(treasure->position(), c.wentHome ? home : c.at);
    }
}

TEST_F(ItemBaseTest, AnItemFadesTowardTheOpacityOfItsOcclusionLevel) {
    std::unique_ptr<item::Item> coconut(newItem(u"coconut", Vector3D(-100, -40, -50)));
    // Occlusion level 1 aims the fade at 0.2 and the fade moves 1.0 per second: 1.0 to 0.8, 0.6,
    // 0.4 after three steps of 0.2 s, 0.2 after four, and it stops there instead of overshooting.
    coconut->setOcclusionLevel(1);
    for (int step = 0; step < 3; ++step) coconut->update(0.2f);
    EXPECT_NEAR(coconut->fade(), 0.4f, 1e-5) << "1.0 per second";
    coconut->update(0.2f);
    EXPECT_NEAR(coconut->fade(), 0.2f, 1e-5) << "within 0.8 s";
    coconut->update(0.2f);
    EXPECT_EQ(coconut->fade(), 0.2f) << "and stays there";

    // Level 2 fades to 0.1, levels 3 and 7 to 0, and level 0 back to 1; six steps of 0.2 s cover
    // any change up to 1.2.
    const struct {
        std::int32_t level;
        float fade;
    } levels[] = {{2, 0.1f}, {3, 0.0f}, {7, 0.0f}, {0, 1.0f}};
    for (const auto& level : levels) {
        coconut->setOcclusionLevel(level.level);
        for (int step = 0; step < 6; ++step) coconut->update(0.2f);
        EXPECT_EQ(coconut->fade(), level.fade) << "level " << level.level;
        QuadRecorder canvas;
        coconut->draw2D(canvas);
        const auto& quads = canvas.drawnQuads();
        // A fade of 0 draws no quad at all; otherwise the quad's alpha is the fade, within 1/255.
        if (level.fade == 0.0f) {
            EXPECT_TRUE(quads.empty()) << "vanished";
        } else {
            ASSERT_EQ(quads.size(), 1u);
            EXPECT_NEAR(quads[0].color.m_a, level.fade, 1.0f / 255);
        }
    }
}

TEST_F(ItemBaseTest, PickedUpAndDroppedItemsAreHeldInBetween) {
    // Only the stick's kind resets its rotation on release, so the coconut keeps its 30 degrees.
    kind(u"( name: 'stick' resetRotationOnRelease: 'yes' pickUpable: 'yes' )");
    std::unique_ptr<item::Item> stick(newItem(u"stick", Vector3D(-100, 20, -50)));
    std::unique_ptr<item::Item> coconut(newItem(u"coconut", Vector3D(-100, 20, -50)));
    for (item::Item* held : {stick.get(), coconut.get()}) {
        held->setRotation(30);
        // A null holder is passed; pickup and drop still set and clear the held flag.
        held->onPickedUp(nullptr);
        EXPECT_TRUE(held->isHeld());
        held->onDropped(nullptr);
        EXPECT_FALSE(held->isHeld());
    }
    EXPECT_EQ(stick->rotation(), 0.0f) << "upright again";
    EXPECT_EQ(coconut->rotation(), 30.0f);
    EXPECT_TRUE(stick->isPickUpable() && coconut->isPickUpable());
}

TEST_F(ItemBaseTest, TheBaseAnswersForEveryKind) {
    // groundLayer and ripple are set on the rug kind only; the coconut shows the defaults, off the
    // ground layer and making ripples.
    kind(u"( name: 'rug' groundLayer: 'yes' ripple: 'false' )");
    std::unique_ptr<item::Item> rug(newItem(u"rug"));
    std::unique_ptr<item::Item> coconut(newItem(u"coconut"));
    EXPECT_EQ(rug->typeName(), Symbol(u"item"));
    EXPECT_TRUE(rug->isGroundLayer());
    EXPECT_FALSE(coconut->isGroundLayer());
    EXPECT_FALSE(rug->makesRipples());
    EXPECT_TRUE(coconut->makesRipples());
    EXPECT_EQ(coconut->displayName(), String(u"Coconut"));
    EXPECT_FALSE(rug->isPickUpable());
    EXPECT_FALSE(coconut->acceptsMallet());
    EXPECT_FALSE(coconut->canBeWatered());
    EXPECT_EQ(coconut->interactionForAnimal(nullptr), nullptr);
    EXPECT_TRUE(coconut->isTinted());
    EXPECT_FALSE(coconut->isAnimal());
    EXPECT_EQ(coconut->asItem(), coconut.get());
    EXPECT_FALSE(coconut->isSpecial());
    EXPECT_TRUE(coconut->keepsInView());
    EXPECT_EQ(coconut->throwerGuid(), 0u);
    // Launches, blows and water change nothing here.
    coconut->launch(Vector3D(10, 10, 0));
    coconut->onHitWithMallet();
    coconut->onWatered();
    EXPECT_EQ(coconut->position(), Vector3D(0, 0, 0));
}

TEST_F(ItemBaseTest, AKindsParticleSystemRunsForEachOfItsItems) {
    kind(u"( name: 'torch' particleSystem: 'sparks' particleSystemPosition: [ 3 4 ] )");
    std::unique_ptr<item::Item> first(newItem(u"torch", Vector3D(-100, 20, -50)));
    std::unique_ptr<item::Item> second(newItem(u"torch", Vector3D(-100, 20, -50)));
    ASSERT_TRUE(first->hasParticleSystem());
    // Each item runs its own system made from the kind's 'sparks' definition; a kind with none
    // gives no system.
    EXPECT_NE(first->particleSystem(), second->particleSystem()) << "one each";
    EXPECT_EQ(first->particleSystem()->definition()->name(), Symbol(u"sparks"));
    std::unique_ptr<item::Item> pebble(newItem(u"pebble"));
    EXPECT_FALSE(pebble->hasParticleSystem());
}

TEST_F(ItemBaseTest, CollisionShapesArePlacedWhereTheItemStands) {
    // The sphere of radius 10 is scaled by 2 to a radius of 20.
    kind(u"( name: 'boulder' scale: 2 geometry: [ ( geometry: ( type: 'sphere' radius: 10 ) ) ] )");
    std::unique_ptr<item::Item> boulder(newItem(u"boulder", Vector3D(50, 0, 0)));
    ASSERT_EQ(boulder->collisionShapeCount(), 1u);
    EXPECT_EQ(boulder->collisionShape(0)->category, 2u);
    // From x 50, a sphere of radius 6 at 75 is 25 away, within 20 + 6; one at 80 is 30 away,
    // beyond it.
    EXPECT_TRUE(boulder->touchesSphere(math::Sphere(Vector3D(75, 0, 0), 6))) << "radius 10 times the scale 2";
    EXPECT_FALSE(boulder->touchesSphere(math::Sphere(Vector3D(80, 0, 0), 6)));

    // Moving the item moves its shape: from -50, the sphere at 75 is far out of reach.
    boulder->setPosition(Vector3D(-50, 0, 0));
    EXPECT_FALSE(boulder->touchesSphere(math::Sphere(Vector3D(75, 0, 0), 6)));
    math::Sphere pushed(Vector3D(-40, 0, 0), 5);
    boulder->keepSphereOut(pushed);
    // keepSphereOut pushes the sphere away along the line between the centres until it just
    // touches: -50 + 20 + 5 = -25.
    expectNear(pushed.center, Vector3D(-25, 0, 0));
    // The item's shapes are placed copies; the kind's own shape keeps its translation of 0.
    EXPECT_EQ(item::ItemDatabase::instance().definition(Symbol(u"boulder"))->geometry(0).shape().transform.translation,
              Vector3D(0, 0, 0))
        << "the kind's shape stays where it was defined";
}

TEST_F(ItemBaseTest, ANodePositionFollowsThePlacingOfTheItem) {
    // The lid node sits at (5, 10) in the crate's skeleton; scale 2 makes that (10, 20) from the
    // item's point.
    skeletonFrom(u"crate", u"( root: ( name: 'root' children: [ ( name: 'lid' "
                           u"  animation: ( initialTranslation: [ 5 10 ] ) ) ] ) )");
    kind(u"( name: 'crate' skeleton: 'crate' scale: 2 )");
    std::unique_ptr<item::Item> crate(newItem(u"crate", Vector3D(100, 0, -50)));
    EXPECT_EQ(crate->skeletonName(), Symbol(u"crate")) << "the kind's skeleton";
    // Facing right adds (10, 20) to (100, 0, -50); facing left mirrors x to -10; a turn by 90
    // degrees takes (10, 20) to (20, -10).
    const struct {
        std::int32_t facing;
        float rotation;
        Vector3D expected;
    } cases[] = {
        {island::Object::RIGHT, 0, Vector3D(110, 20, -50)},
        {island::Object::LEFT, 0, Vector3D(90, 20, -50)},
        {island::Object::RIGHT, 90, Vector3D(120, -10, -50)},  // turned clockwise on the screen
    };
    for (const auto& c : cases) {
        crate->setOrientation(c.facing);
        crate->setRotation(c.rotation);
        expectNear(crate->nodePosition(Symbol(u"lid")), c.expected);
    }

    testing_support::CaptureStream warnings;
    // An unknown node falls back to the item's position and warns, naming the method, the node and
    // the skeleton.
    EXPECT_EQ(crate->nodePosition(Symbol(u"nose")), crate->position());
    const std::string text = warnings.text();
    EXPECT_NE(text.find("item::Item::nodePosition"), std::string::npos);
    EXPECT_NE(text.find("Node 'nose' not found in skeleton 'crate'"), std::string::npos) << text;
}

TEST_F(ItemBaseTest, SplashesWhereTheItemCrossesTheSeaLineInTheWater) {
    std::unique_ptr<item::Item> pebble(newItem(u"pebble"));
    // In the down case the bottom, 5 below the centre, runs from 45 to -55 and reaches 0 after 45
    // of those 100 units, at x 100 + 45 = 145; the up case crosses at the same point; the under 1
    // case crosses 0 by only 0.5 and makes none.
    const struct {
        const char* name;
        Vector3D from, to;
        float radius;
        const char* call;
        Vector3D at;
    } cases[] = {
        // The bottom (5 below) goes under at a quarter... of the way: y 45 to -55.
        {"down", Vector3D(100, 50, -50), Vector3D(200, -50, -50), 5, "itemSplashDown", Vector3D(145, 0, -50)},
        {"up", Vector3D(100, -50, -50), Vector3D(200, 50, -50), 5, "itemSplashUp", Vector3D(145, 0, -50)},
        {"on the sand", Vector3D(-300, 50, -50), Vector3D(-200, -50, -50), 5, nullptr, Vector3D()},
        {"under 1", Vector3D(100, 0.2f, -50), Vector3D(100, -0.5f, -50), 0, nullptr, Vector3D()},
        {"above the water", Vector3D(100, 50, -50), Vector3D(100, 20, -50), 5, nullptr, Vector3D()},
        {"the bottom still above", Vector3D(100, 50, -50), Vector3D(100, 6, -50), 5, nullptr, Vector3D()},
        {"under the water", Vector3D(100, -20, -50), Vector3D(100, -80, -50), 5, nullptr, Vector3D()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each turn so the checks see only this splash's calls.
        g_recordedCalls.clear();
        pebble->splash(c.from, c.to, c.radius);
        if (!c.call) {
            EXPECT_TRUE(g_recordedCalls.empty());
            continue;
        }
        ASSERT_EQ(recordedNames(), std::vector<std::string>{c.call});
        expectNear(g_recordedCalls[0].point(u"worldPosition"), c.at);
        EXPECT_EQ(g_recordedCalls[0].number(u"radius"), c.radius);
        const Vector2D screen = island->camera().project(c.at);
        // The screen position is the world point projected, with 0 as its third part.
        expectNear(g_recordedCalls[0].point(u"screenPosition"), Vector3D(screen.x, screen.y, 0));
    }
}

TEST_F(ItemBaseTest, TheSavedFormComesBackAndTheIslandSkipsUnknownKinds) {
    std::unique_ptr<item::Item> coconut(newItem(u"coconut", Vector3D(12, 34, -56)));
    coconut->setOrientation(island::Object::LEFT);
    // Orientation, a variable and the task reward travel in the saved form alongside position and
    // kind.
    coconut->setVariable(Symbol(u"mood"), bang::Token(Symbol(u"happy")));
    coconut->setTaskSandDollars(7);
    bang::Dictionary saved;
    coconut->write(saved);
    std::unique_ptr<item::Item> copy(item::Item::restore(saved));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->definition(), coconut->definition());
    EXPECT_EQ(copy->position(), Vector3D(12, 34, -56));
    EXPECT_EQ(copy->orientation(), island::Object::LEFT);
    EXPECT_EQ(copy->variable(Symbol(u"mood"))->symbol(), Symbol(u"happy"));
    EXPECT_EQ(copy->taskSandDollars(), 7u);

    // An island's saved items: the one of no known kind is left out, the
    // others come back.
    testing_support::CaptureStream warnings;
    // One island named Saved of the landItems kind, with three objects: an unknown kind, one with
    // no definition, and a coconut.
    island::Islands::instance().read(
        value(u"[ ( name: \"Saved\" definition: 'landItems' objects: [ "
              u"    ( type: 'item' definition: 'kraken' translation: [ 1 2 3 ] ) "
              u"    ( type: 'item' translation: [ 1 2 3 ] ) "
              u"    ( type: 'item' definition: 'coconut' translation: [ 4 5 6 ] taskSandDollars: 3 ) ] ) ]")
            .array());
    // The warning names the missing kind in parentheses.
    EXPECT_NE(warnings.text().find("no known item definition ('kraken')"), std::string::npos);
    island::Island* restored = island::Islands::instance().currentIsland();
    ASSERT_NE(restored, nullptr);
    std::vector<item::Item*> items;
    for (island::Object* o = restored->firstObject(); o; o = o->next()) items.push_back(o->asItem());
    // Both unknown objects are skipped and reading goes on: the island holds the coconut alone,
    // with its task reward of 3.
    ASSERT_EQ(items.size(), 1u);
    ASSERT_NE(items[0], nullptr);
    EXPECT_EQ(items[0]->definitionName(), Symbol(u"coconut"));
    EXPECT_EQ(items[0]->taskSandDollars(), 3u);
}

}  // namespace
