// The small kinds: the pearl, pollen, the rock arch, the rug, sand dollars,
// the school of fish, the snake, the stepping stone, the torch and the water
// fountain.

#include <gtest/gtest.h>

#include <memory>

#include "island/Island.h"
#include "item/ItemCreatures.h"
#include "item/ItemKindTesting.h"
#include "item/ItemPickups.h"
#include "item/ItemScenery.h"
#include "screen/Screen.h"
#include "sceneItems/Fish.h"
#include "sceneItems/School.h"
#include "sceneItems/Snake.h"
#include "video/Billboard2DManager.h"

namespace {

using namespace item_kind_testing;
using math::Vector2D;
using math::Vector3D;

// No members of its own: kind, make, newItem, run, island, services and callsOf all come from
// ItemKindFixture.
class ItemSceneryTest : public ItemKindFixture {};

// Where a plain item's isOrdinary is the opposite of isSpecial, a pearl answers no to both.
TEST_F(ItemSceneryTest, ThePearlIsNeverOrdinary) {
    std::unique_ptr<item::ItemPearl> pearl = make<item::ItemPearl>(u"( name: 'blackPearl' type: 'pearl' )");
    ASSERT_NE(pearl, nullptr);
    EXPECT_FALSE(pearl->isOrdinary());
    EXPECT_FALSE(pearl->isSpecial());
}

TEST_F(ItemSceneryTest, PollenDropsItsPlantNearerTheViewerAndFadesOut) {
    kind(u"( name: 'sprout' )");
    auto& pollenKind = static_cast<item::ItemPollenDefinition&>(kind(u"( name: 'pollen' type: 'pollen' )"));
    item::Item* plant = item::ItemDatabase::instance().definition(Symbol(u"sprout"))->createItem();
    // The pollen carries the plant made from the sprout kind; until landing the plant is not
    // inserted into the island.
    item::ItemPollen* pollen = pollenKind.createPollen(plant);
    island->insertObject(pollen);
    pollen->setSpecial(true);
    // The flight runs from (-200, 100, -50) down to (-100, 0, -80); the plant later lands one
    // nearer the viewer, at z -81.
    pollen->setFlight(Vector3D(-200, 100, -50), Vector3D(-100, 0, -80));
    pollen->setColor(Color(1, 0, 1, 1));

    // At 2 s the eased flight is half way, x -150 between -200 and -100; by 4.1 s it has landed,
    // so the flight ends between those times.
    run(*pollen, 2.0f);
    EXPECT_NEAR(pollen->position().x, -150, 0.5f) << "half way with the easing at its middle";
    EXPECT_FALSE(pollen->hasLanded());
    EXPECT_EQ(pollen->plant(), plant);
    EXPECT_FALSE(pollen->hitTest(Vector2D(400, 300)));

    run(*pollen, 2.1f);
    ASSERT_TRUE(pollen->hasLanded());
    EXPECT_EQ(pollen->plant(), nullptr) << "the island has it now";
    EXPECT_EQ(plant->position(), Vector3D(-100, 0, -81));
    EXPECT_TRUE(plant->isSpecial()) << "a special pollen's plant is special";
    bool inserted = false;
    // Walks the island's object list to prove the landed plant was inserted there, not merely
    // released.
    for (island::Object* o = island->firstObject(); o; o = o->next()) inserted |= o == plant;
    EXPECT_TRUE(inserted);
    EXPECT_FALSE(pollen->isMarkedForRemoval());

    // Landing came at most 4.1 s in; 2.5 s more makes 6.6 s, still fading, and 0.5 s after that,
    // 7.1 s, the pollen is marked for removal.
    run(*pollen, 2.5f);
    EXPECT_FALSE(pollen->isMarkedForRemoval()) << "still fading at 6.6 s";
    run(*pollen, 0.5f);
    EXPECT_TRUE(pollen->isMarkedForRemoval()) << "gone after 7 s";
}

// A save while the pollen flies: its saved form has no room for the child
// plant, so the plant goes onto the island first and is saved there; the
// pollen flies on without it.
TEST_F(ItemSceneryTest, ASaveDuringTheFlightKeepsTheCarriedPlant) {
    kind(u"( name: 'sprout' )");
    auto& pollenKind = static_cast<item::ItemPollenDefinition&>(kind(u"( name: 'pollen' type: 'pollen' )"));
    item::Item* plant = item::ItemDatabase::instance().definition(Symbol(u"sprout"))->createItem();
    item::ItemPollen* pollen = pollenKind.createPollen(plant);
    island->insertObject(pollen);
    pollen->setFlight(Vector3D(-200, 100, -50), Vector3D(-100, 0, -80));
    run(*pollen, 1.0f);
    ASSERT_EQ(pollen->plant(), plant);

    bang::Array saved;
    island::Islands::instance().write(saved);
    EXPECT_EQ(pollen->plant(), nullptr);
    EXPECT_EQ(island->itemCount(Symbol(u"sprout")), 1);
    EXPECT_FALSE(pollen->hasLanded());
    // A further second, 2 s in all, brings the flight to its half way point, as in the landing
    // test.
    run(*pollen, 1.0f);
    EXPECT_NEAR(pollen->position().x, -150, 0.5f) << "flying on";

    island::Islands::instance().read(saved);
    island::Island* again = island::Islands::instance().currentIsland();
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->itemCount(Symbol(u"sprout")), 1);
    // The restored sprout stands where the pollen would have dropped it, (-100, 0, -81), not where
    // the pollen was when the islands were written.
    EXPECT_EQ(again->firstItemNamed(Symbol(u"sprout"))->position(), Vector3D(-100, 0, -81));
}

TEST_F(ItemSceneryTest, PollenThatNeverLandsDeletesItsPlant) {
    auto& pollenKind = static_cast<item::ItemPollenDefinition&>(kind(u"( name: 'pollen' type: 'pollen' )"));
    // This pollen is never inserted into an island, so it never lands and the unique_ptr deletes
    // it with the plant still inside at the test's end.
    std::unique_ptr<item::ItemPollen> pollen(pollenKind.createPollen(kind(u"( name: 'sprout' )").createItem()));
    run(*pollen, 1.0f);
    EXPECT_NE(pollen->plant(), nullptr);
    // The leak check sees the plant go with the pollen.
}

// A bare Screen subclass, so the test can register screens under the names whose switching the
// sand dollars react to.
class DiscoveryScreen : public screen::Screen {
public:
    using screen::Screen::Screen;
};

TEST_F(ItemSceneryTest, SandDollarsPayOnceHalfASecondAfterTheDiscoveryScreen) {
    screen::ScreenManager& screens = *screen::ScreenManager::instance();
    screens.addScreen(new DiscoveryScreen(Symbol(u"itemDiscovered")));
    screens.addScreen(new DiscoveryScreen(Symbol(u"play")));
    screens.switchTo(Symbol(u"itemDiscovered"));
    // numSandDollars 25 is the amount paid, recorded both in services->earned and in the
    // islandSandDollarsEarned call.
    kind(u"( name: 'purse' type: 'sandDollars' numSandDollars: 25 )");
    auto* purse = static_cast<item::ItemSandDollars*>(newItem(u"purse", Vector3D(-100, -40, -50)));
    island->insertObject(purse);

    run(*purse, 2.0f);
    // While the itemDiscovered screen is current the purse's clock does not run, so 2 s of updates
    // pay nothing.
    EXPECT_EQ(purse->elapsed(), 0.0f) << "the time stands while the find is shown";
    EXPECT_TRUE(services->earned.empty());

    screens.switchTo(Symbol(u"play"));
    // After the switch to play, 0.4 s is still short of the half second; 0.2 s more, 0.6 s in all,
    // pays.
    run(*purse, 0.4f);
    EXPECT_TRUE(services->earned.empty());
    run(*purse, 0.2f);
    ASSERT_EQ(services->earned.size(), 1u);
    EXPECT_EQ(services->earned[0], 25u);
    ASSERT_EQ(callsOf("islandSandDollarsEarned"), 1);
    EXPECT_EQ(island_testing::g_recordedCalls[0].number(u"numSandDollars"), 25.0f);
    EXPECT_EQ(island_testing::g_recordedCalls[0].point(u"worldPosition"), Vector3D(-100, -40, -50));
    // Having paid, the purse marks itself for removal, and the further second of updates pays no
    // more.
    EXPECT_TRUE(purse->isMarkedForRemoval());
    run(*purse, 1.0f);
    EXPECT_EQ(services->earned.size(), 1u) << "exactly once";
}

TEST_F(ItemSceneryTest, TheSnakeStandsAtItsPlaceAndShowsOnlyInTheForgetMeNotTask) {
    std::unique_ptr<item::ItemSnake> snake =
        make<item::ItemSnake>(u"( name: 'snake' type: 'snake' fixedPosition: [ -120 -40 -90 ] )", Vector3D(5, 5, 5));
    ASSERT_NE(snake, nullptr);
    EXPECT_EQ(snake->orientation(), island::Object::LEFT);
    snake->onAdd();
    EXPECT_EQ(snake->position(), Vector3D(-120, -40, -90)) << "placed where the player put it, it jumps back";

    island_testing::QuadRecorder canvas;
    run(*snake, 1.0f);
    // Outside the forgetMeNot task the snake is hidden, its inner snake's clock stays at 0 and
    // render3D draws no quad.
    EXPECT_FALSE(snake->isShown());
    EXPECT_EQ(snake->snake().time(), 0.0f) << "not updated outside the task";
    snake->render3D(canvas, Symbol());
    EXPECT_TRUE(canvas.drawnQuads().empty());

    services->taskName = Symbol(u"forgetMeNot");
    run(*snake, 0.5f);
    EXPECT_TRUE(snake->isShown());
    EXPECT_NEAR(snake->time(), 0.5f, 1e-4) << "the time restarts when the snake shows";
    EXPECT_NEAR(snake->snake().time(), 0.5f, 1e-4);

    services->taskName = Symbol(u"otherTask");
    snake->update(0.1f);
    // Leaving the task hides it again and restarts the item's time: 0.1 s after the switch the
    // time is 0.1, not 0.6.
    EXPECT_FALSE(snake->isShown());
    EXPECT_NEAR(snake->time(), 0.1f, 1e-4);
}

TEST_F(ItemSceneryTest, MovingASchoolMovesEveryFishByTheOffset) {
    std::unique_ptr<item::ItemSchool> school = make<item::ItemSchool>(
        u"( name: 'tangs' type: 'school' school: ( species: 'blueTang' numFish: 4 ) )", Vector3D(100, -20, -50));
    ASSERT_NE(school, nullptr);
    ASSERT_EQ(school->school().fishCount(), 4u);
    std::vector<Vector3D> before;
    for (unsigned i = 0; i < 4; ++i) before.push_back(school->school().fish(i)->position());
    school->setPosition(Vector3D(130, -25, -40));
    EXPECT_EQ(school->school().position(), Vector3D(130, -25, -40));
    for (unsigned i = 0; i < 4; ++i) {
        // Each fish keeps its place within the school: its change equals the school's offset,
        // whatever its start.
        const Vector3D moved = school->school().fish(i)->position() - before[i];
        EXPECT_NEAR(moved.x, 30, 1e-3);
        EXPECT_NEAR(moved.y, -5, 1e-3);
        EXPECT_NEAR(moved.z, 10, 1e-3);
    }
}

TEST_F(ItemSceneryTest, ALitTorchClickedTwiceIsLitAgainWithAFreshLight) {
    std::unique_ptr<item::ItemTorch> torch = make<item::ItemTorch>(
        u"( name: 'tikiTorch' type: 'torch' skeleton: 'tikiTorch' scripts: ( light: { 'light' recordCall } ) )",
        Vector3D(-100, -40, -50));
    ASSERT_NE(torch, nullptr);
    EXPECT_FALSE(torch->isOn());
    EXPECT_TRUE(torch->isTinted());

    // The state after each of three clicks: on, off, on; the light script runs only on lighting,
    // so its count goes 1, 1, 2, and lit means the tikiTorchLit skeleton.
    const struct {
        bool on;
        const char* skeleton;
        int lights;
    } clicks[] = {{true, "tikiTorchLit", 1}, {false, "tikiTorch", 1}, {true, "tikiTorchLit", 2}};
    for (const auto& c : clicks) {
        EXPECT_FALSE(torch->onClick(Vector2D(400, 300))) << "the item's click, not consumed";
        EXPECT_EQ(torch->isOn(), c.on);
        EXPECT_EQ(torch->isTinted(), !c.on) << "a lit torch gives light";
        EXPECT_EQ(String(torch->skeletonName().text()).toUtf8(), c.skeleton);
        EXPECT_EQ(callsOf("light"), c.lights);
    }
}

TEST_F(ItemSceneryTest, TheFountainStartsOnEveryOtherClick) {
    std::unique_ptr<item::ItemWaterFountain> fountain = make<item::ItemWaterFountain>(
        u"( name: 'fountain' type: 'waterFountain' scripts: ( start: { 'start' recordCall } ) )");
    ASSERT_NE(fountain, nullptr);
    // Clicks one and three turn it on and run the start script, so after three it is on with two
    // starts; unlike the torch it stays tinted while on.
    for (int click = 0; click < 3; ++click) fountain->onClick(Vector2D());
    EXPECT_TRUE(fountain->isOn());
    EXPECT_EQ(callsOf("start"), 2);
    EXPECT_TRUE(fountain->isTinted());
}

TEST_F(ItemSceneryTest, TheSteppingStoneActivatesAndSwallowsTheClick) {
    std::unique_ptr<item::ItemSteppingStone> stone = make<item::ItemSteppingStone>(
        u"( name: 'stone' type: 'steppingStone' skeleton: 'stoneRest' skeletonActivate: 'stoneSink' "
        u"  scripts: ( activate: { 'activate' recordCall } onClick: { 'onClick' recordCall } ) )");
    ASSERT_NE(stone, nullptr);
    for (int click = 0; click < 2; ++click) {
        // The quarter second of update moves the animation on, so the second pass shows the reset
        // to 0 while stoneSink already plays.
        stone->update(0.25f);
        EXPECT_TRUE(stone->onClick(Vector2D()));
        EXPECT_EQ(stone->skeletonName(), Symbol(u"stoneSink"));
        EXPECT_EQ(stone->animationTime(), 0.0f) << "from the start, even when it plays already";
    }
    // Each click runs both the activate and the onClick script once.
    EXPECT_EQ(callsOf("activate"), 2);
    EXPECT_EQ(callsOf("onClick"), 2);
}

TEST_F(ItemSceneryTest, TheRockArchStandsAtItsFixedPosition) {
    std::unique_ptr<item::ItemRockArch> arch =
        make<item::ItemRockArch>(u"( name: 'arch' type: 'rockArch' fixedPosition: [ 10 20 30 ] )");
    ASSERT_NE(arch, nullptr);
    // onAdd moves the arch to the kind's fixedPosition.
    arch->onAdd();
    EXPECT_EQ(arch->position(), Vector3D(10, 20, 30));
}

TEST_F(ItemSceneryTest, ARugIsHitOnlyInsideItsOutlineOnTheScreen) {
    database->billboard2DManager()->addBillboard(Symbol(u"stripes"),
                                                 value(u"( texture: 'dot' size: [ 50 100 ] )").dictionary());
    // 200 wide on the ground: scale 4, so 200 across and 400 deep, lying on
    // the sand left of the camera.
    std::unique_ptr<item::ItemRug> rug = make<item::ItemRug>(
        u"( name: 'rug' type: 'rug' size: 200 pattern: 'stripes' )", Vector3D(-200, -40, -300));
    // Around its point (-200, -40, -300) the rug spans x -300 to -100 and z -500 to -100.
    ASSERT_NE(rug, nullptr);
    video::Camera& camera = island->camera();
    EXPECT_TRUE(rug->hitTest(camera.project(Vector3D(-200, -40, -300))));
    // (-295, -110) lies 5 inside both the left and the near edge; x -90 is 10 past the right edge.
    EXPECT_TRUE(rug->hitTest(camera.project(Vector3D(-295, -40, -110)))) << "near the front corner";
    EXPECT_FALSE(rug->hitTest(camera.project(Vector3D(-90, -40, -300))));
    // The outline narrows with the distance: near the far edge, a point just
    // inside the near corner's x lies in the rectangle around the outline but
    // outside the outline.
    const Vector2D nearLeft = camera.project(Vector3D(-300, -40, -100));
    const Vector2D farLeft = camera.project(Vector3D(-300, -40, -500));
    // The far corner must project well right of the near one for the narrowing to be tested.
    ASSERT_GT(farLeft.x, nearLeft.x + 10);
    // y lies 90 percent of the way from the near left corner's height to the far one's; x is 2
    // right of the near corner, left of where the outline's slanted edge runs at that height.
    const Vector2D nearFarEdge(nearLeft.x + 2, farLeft.y * 0.9f + nearLeft.y * 0.1f);
    EXPECT_FALSE(rug->hitTest(nearFarEdge));
    // At the same height, 2 right of the far corner's x lies inside the outline.
    EXPECT_TRUE(rug->hitTest(Vector2D(farLeft.x + 2, nearFarEdge.y)));
}

TEST_F(ItemSceneryTest, TheTypeTableMakesEveryKindOfItsOwnClass) {
    // Each type string is paired with a check that the made item is of that class.
    const struct {
        const char16_t* script;
        bool (*isRight)(item::Item*);
    } cases[] = {
        {u"( name: 'a' type: 'pearl' )", [](item::Item* i) { return dynamic_cast<item::ItemPearl*>(i) != nullptr; }},
        {u"( name: 'b' type: 'pollen' )", [](item::Item* i) { return dynamic_cast<item::ItemPollen*>(i) != nullptr; }},
        {u"( name: 'c' type: 'rockArch' )",
         [](item::Item* i) { return dynamic_cast<item::ItemRockArch*>(i) != nullptr; }},
        {u"( name: 'd' type: 'rug' )", [](item::Item* i) { return dynamic_cast<item::ItemRug*>(i) != nullptr; }},
        {u"( name: 'e' type: 'sandDollars' )",
         [](item::Item* i) { return dynamic_cast<item::ItemSandDollars*>(i) != nullptr; }},
        {u"( name: 'f' type: 'school' )", [](item::Item* i) { return dynamic_cast<item::ItemSchool*>(i) != nullptr; }},
        {u"( name: 'g' type: 'snake' )", [](item::Item* i) { return dynamic_cast<item::ItemSnake*>(i) != nullptr; }},
        {u"( name: 'h' type: 'steppingStone' )",
         [](item::Item* i) { return dynamic_cast<item::ItemSteppingStone*>(i) != nullptr; }},
        {u"( name: 'i' type: 'torch' )", [](item::Item* i) { return dynamic_cast<item::ItemTorch*>(i) != nullptr; }},
        {u"( name: 'j' type: 'waterFountain' )",
         [](item::Item* i) { return dynamic_cast<item::ItemWaterFountain*>(i) != nullptr; }},
    };
    for (const auto& c : cases) {
        // kind files the definition and createItem makes the item through the type table; the
        // unique_ptr deletes it each turn.
        std::unique_ptr<item::Item> made(kind(c.script).createItem());
        EXPECT_TRUE(c.isRight(made.get())) << String(c.script).toUtf8();
    }
}

}  // namespace
