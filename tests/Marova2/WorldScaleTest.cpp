// The home island in the world every island shares, ten times the first
// world's: the player sees what the first world showed, point for point and
// at the same size, and the animals keep their pace. The first world's
// numbers here are those of the data before the change: its camera, where it
// put things and the extents its frames drew.
//
// Where the first world's moves fell short, the code's lengths (arrival
// within 5 units, a body 20 units wide) being ten times too large for its
// island, the tests check the move the player asked for instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "interaction/Director.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"
#include "island/Area.h"
#include "island/IslandDefinition.h"
#include "item/ItemCastle.h"
#include "item/ItemCreatures.h"
#include "item/ItemDatabase.h"
#include "item/ItemRaft.h"
#include "math/Random.h"
#include "texture/Texture.h"
#include "video/Camera.h"
#include "video/VideoTesting.h"

namespace {

using marova2_testing::GameFixture;

constexpr float SCALE = island::Islands::WORLD_SCALE;

// A first-world point in this world.
math::Vector3D scaled(float x, float y, float z) { return math::Vector3D(x * SCALE, y * SCALE, z * SCALE); }

// Where the first world's camera showed a point of that world: at (0, 60, 70),
// tilted down 40 degrees, 60 degrees wide.
math::Vector2D firstWorldPixel(const math::Vector3D& point) {
    video::Camera camera;
    camera.setPosition(math::Vector3D(0.0f, 60.0f, 70.0f));
    camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), 40.0f);
    camera.setFieldOfView(math::Vector2D(60.0f, 45.0f));
    return camera.project(point);
}

// The window rectangle an object draws over in its main pass.
struct Extent {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};

class WorldScaleTest : public GameFixture {
protected:
    // Drawn as the island draws it: through the island's camera (the kinds
    // that turn with the view, such as the bottles, draw nothing without it).
    Extent drawnExtent(island::Object& object) {
        canvas->flushBatch();
        canvas->batches.clear();
        canvas->setViewCamera(&island().camera());
        object.render3D(*canvas, Symbol::empty());
        canvas->clearViewCamera();
        canvas->flushBatch();
        Extent extent;
        for (const video_testing::RecordedBatch& batch : canvas->batches) {
            // The monkey's tail is a strip that swings with its own motion:
            // its figure is measured without it.
            if (batch.texture && batch.texture->name() == Symbol(u"monkeyTail")) continue;
            for (const video_testing::RecordedVertex& v : batch.vertices) {
                extent.left = std::min(extent.left, v.x);
                extent.bottom = std::min(extent.bottom, v.y);
                extent.right = std::max(extent.right, v.x);
                extent.top = std::max(extent.top, v.y);
            }
        }
        return extent;
    }
    // The object stands where the first world showed its point and draws as
    // large as the first world drew it (to 2 %).
    void expectAsInTheFirstWorld(island::Object& object, const math::Vector3D& firstWorldPoint, const Extent& drawn,
                                 bool width = true) {
        const math::Vector2D shown = project(object.position());
        const math::Vector2D before = firstWorldPixel(firstWorldPoint);
        EXPECT_NEAR(shown.x, before.x, 1.0f);
        EXPECT_NEAR(shown.y, before.y, 1.0f);
        const Extent now = drawnExtent(object);
        if (width) {
            EXPECT_NEAR(now.width(), drawn.width(), 0.02f * drawn.width());
        }
        EXPECT_NEAR(now.height(), drawn.height(), 0.02f * drawn.height());
    }
    static bool in(animal::Animal& animal, const char16_t* interaction) {
        return animal.isInInteraction(Symbol(interaction));
    }
    // The area cell's ground point at the first-world point (x, z).
    math::Vector3D cellAt(float x, float z) { return island().area()->cellAt(scaled(x, 0.0f, z))->position; }
    static float acrossGround(const math::Vector3D& a, const math::Vector3D& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};

TEST_F(WorldScaleTest, TheHomeIslandShowsWhatTheFirstWorldShowedWhereItShowedIt) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    struct Row {
        const char16_t* name;
        math::Vector3D firstWorldPoint;
        Extent drawn;
    };
    const Row items[] = {
        {u"palmTree", {-11.0f, 3.0f, -7.0f}, {298.38f, 343.40f, 350.62f, 432.66f}},
        {u"coconut", {-7.0f, 3.0f, -4.0f}, {342.84f, 330.28f, 353.23f, 340.67f}},
        {u"hammock", {7.0f, 3.0f, -8.0f}, {415.63f, 348.64f, 484.99f, 381.70f}},
        {u"beachBall", {3.0f, 4.2f, 4.0f}, {413.47f, 288.65f, 434.63f, 305.97f}},
        {u"sandCastle", {11.0f, 3.0f, 3.0f}, {470.89f, 295.08f, 502.39f, 326.58f}},
        {u"islandFlowerGrown", {-5.0f, 3.0f, 11.0f}, {338.74f, 249.20f, 376.60f, 328.94f}},
    };
    for (const Row& row : items) {
        SCOPED_TRACE(String(row.name).toUtf8());
        item::Item* item = itemNamed(row.name);
        ASSERT_NE(item, nullptr);
        expectAsInTheFirstWorld(*item, row.firstWorldPoint, row.drawn);
    }
    // The animals at their start, held still and facing right as they come
    // onto the island, standing as they do by default. The first
    // world's monkey was as wide as its figure and the box that stood for its
    // tail; its tail is now a strip apart from the figure, so only the
    // monkey's height is compared.
    struct AnimalRow {
        Row row;
        bool width;
    };
    const AnimalRow animals[] = {
        {{u"monkey", {14.0f, 3.0f, 4.0f}, {495.82f, 289.70f, 521.33f, 334.49f}}, false},
        {{u"crab", {-16.0f, 3.0f, 18.0f}, {228.16f, 201.82f, 283.30f, 230.20f}}, true},
    };
    for (const AnimalRow& a : animals) {
        SCOPED_TRACE(String(a.row.name).toUtf8());
        animal::Animal* animal = animalNamed(a.row.name);
        ASSERT_NE(animal, nullptr);
        holdStill(*animal);
        animal->setOrientation(island::Object::RIGHT);
        animal->resetToStartPosition();
        animal->selectAction(Symbol(u"default"));
        expectAsInTheFirstWorld(*animal, a.row.firstWorldPoint, a.row.drawn, a.width);
    }
}

// A ball bought in the shop stands where the player put it down, and the
// first task's chest sets its ball down where the first world's did.
TEST_F(WorldScaleTest, ABoughtBallAndTheTasksBallStandWhereTheFirstWorldShowedThem) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    const math::Vector2D putDown(400.0f, 410.0f);
    ASSERT_TRUE(buyFromDock(1, 0, putDown));
    std::vector<item::Item*> balls;
    island().itemsNamed(Symbol(u"beachBall"), balls);
    ASSERT_EQ(balls.size(), 2u);
    // The new game's own ball stands elsewhere.
    item::Item* bought = balls[0];
    for (item::Item* ball : balls)
        if ((project(ball->position()) - putDown).length() < (project(bought->position()) - putDown).length())
            bought = ball;
    const math::Vector2D at = project(bought->position());
    EXPECT_NEAR(at.x, putDown.x, 1.0f);
    EXPECT_NEAR(at.y, putDown.y, 1.0f);
    const Extent drawn = drawnExtent(*bought);
    EXPECT_NEAR(drawn.width(), 408.45f - 391.55f, 0.35f);
    EXPECT_NEAR(drawn.height(), 416.91f - 403.09f, 0.35f);

    if (marova2_testing::isPageOpen(u"shopToucanDialogTaskReady")) clickWidget(u"shopToucanDialogTaskReady", u"ok");
    clickWidget(u"shop", u"done");
    ASSERT_TRUE(secondsUntil([&] {
        island().itemsNamed(Symbol(u"beachBall"), balls);
        return balls.size() == 3;
    }, 10.0f));
    item::Item* delivered = nullptr;
    for (item::Item* ball : balls)
        if (ball->isSpecial()) delivered = ball;
    ASSERT_NE(delivered, nullptr);
    expectAsInTheFirstWorld(*delivered, math::Vector3D(6.0f, 4.2f, 10.0f), {439.62f, 253.88f, 461.98f, 272.17f});
}

// The monkey walks to the clicked point at the first world's pace on the
// screen (1.353 s for 11.36 of its units), and stops there: the first world's
// monkey stopped 5 units, a twelfth of its island, short.
TEST_F(WorldScaleTest, TheMonkeyWalksToAClickedPointAtTheFirstWorldsPace) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    const math::Vector3D from = monkey->position();
    const math::Vector3D to = scaled(0.0f, 3.0f, 12.0f);
    clickWorld(to);
    ASSERT_TRUE(in(*monkey, u"moveToPosition"));
    const auto took = secondsUntil([&] { return !in(*monkey, u"moveToPosition"); }, 20.0f);
    ASSERT_TRUE(took);
    EXPECT_LE(acrossGround(monkey->position(), to), 5.5f);
    const float walked = acrossGround(monkey->position(), from) / SCALE;
    EXPECT_NEAR(*took / walked, 1.353f / 11.36f, 0.1f * 1.353f / 11.36f) << *took << " s for " << walked;
}

// From a point near the palm the monkey runs and jumps onto the trunk as the
// first world's did (lifting off 0.59 s after the click), and climbs it to
// where the player clicked at its walking pace; the first world's monkey,
// 5 units from the clicked point as it touched the trunk, climbed no further.
TEST_F(WorldScaleTest, TheMonkeyClimbsThePalmToWhereThePlayerClicked) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    item::Item* palm = itemNamed(u"palmTree");
    ASSERT_NE(monkey, nullptr);
    ASSERT_NE(palm, nullptr);
    // Neither animal's own choice takes part: the monkey stands and waits
    // for the click, and the crab does not come to pinch it.
    holdStill(*animalNamed(u"crab"));
    holdStill(*monkey);
    monkey->setPosition(cellAt(-4.0f, -2.0f));
    frames(1);
    const math::Vector3D clicked = palm->position() + scaled(0.25f, 5.0f, 0.0f);
    const float ground = monkey->position().y;
    clickWorld(clicked);
    ASSERT_TRUE(in(*monkey, u"climbItem"));
    const auto liftOff = secondsUntil([&] { return monkey->position().y > ground + 0.1f * SCALE; }, 5.0f);
    ASSERT_TRUE(liftOff);
    EXPECT_NEAR(*liftOff, 0.594f, 0.1f * 0.594f);
    ASSERT_TRUE(secondsUntil([&] { return monkey->isOnAttachLine(); }, 5.0f));
    const float foot = monkey->position().y;
    const auto climbed = secondsUntil([&] { return !in(*monkey, u"climbItem"); }, 10.0f);
    ASSERT_TRUE(climbed);
    EXPECT_TRUE(monkey->isOnAttachLine());
    EXPECT_NEAR(monkey->position().y, clicked.y, 0.5f * SCALE);
    const float pace = monkey->definition()->walkSpeed();
    EXPECT_NEAR(*climbed, (monkey->position().y - foot) / pace, 0.1f * (monkey->position().y - foot) / pace);
}

// The monkey holding the ball throws it at the crab, which it reaches: it
// lands by the crab or strikes it; the first world's ball fell short, pushed
// off by the thrower's own body (20 units wide there, a third of the island).
TEST_F(WorldScaleTest, TheMonkeyThrowsTheBallToTheCrab) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    animal::Animal* crab = animalNamed(u"crab");
    item::Item* ball = itemNamed(u"beachBall");
    ASSERT_NE(monkey, nullptr);
    ASSERT_NE(crab, nullptr);
    ASSERT_NE(ball, nullptr);
    if (!monkey->definition()->actions().contains(Symbol(u"windUpForThrowOverhand")))
        GTEST_SKIP() << "the data's monkey has no overhand throw yet";
    // The crab stays where it is put; the monkey does only what it is told.
    holdStill(*crab);
    clickWorld(ball->position());
    ASSERT_TRUE(secondsUntil([&] { return monkey->hasHeld() && !in(*monkey, u"pickUpItem"); }, 20.0f));
    holdStill(*monkey);
    monkey->setPosition(cellAt(10.0f, 10.0f));
    crab->setPosition(cellAt(-10.0f, 12.0f));
    frames(1);
    clickWorld(crab->nodePosition(Symbol(u"head")));
    ASSERT_TRUE(in(*monkey, u"throwItem"));
    ASSERT_TRUE(secondsUntil([&] { return !monkey->hasHeld(); }, 3.0f));
    const math::Vector3D target = crab->position();
    float nearest = acrossGround(ball->position(), target);
    bool struck = false;
    secondsUntil([&] {
        nearest = std::min(nearest, acrossGround(ball->position(), target));
        struck = struck || in(*crab, u"hitByItem");
        return false;
    }, 1.5f);
    EXPECT_TRUE(struck || nearest <= 3.0f * SCALE) << "the ball came no nearer than " << nearest;
}

// Asked to hide, the crab digs itself in and comes out again after as long
// as the first world's did with the same number drawn: the hidden time it
// draws as it starts, then its dig-up.
TEST_F(WorldScaleTest, TheCrabHidesAsLongAsTheFirstWorldsDid) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_NE(crab, nullptr);
    holdStill(*animalNamed(u"monkey"));
    // The number the crab draws, drawn here first from the same state of the
    // shared generator.
    constexpr std::uint32_t HIDE_SEED = 1213;
    math::seedRandom(HIDE_SEED);
    const float hiddenFor = math::randomFloat(5.0f, 10.0f);
    math::seedRandom(HIDE_SEED);
    interaction::InteractionArgsAnimal hide(crab);
    ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"crabHide"), hide,
                                                                             interaction::INTERRUPT_USER));
    const auto hidden = secondsUntil([&] { return !in(*crab, u"crabHide"); }, 30.0f);
    ASSERT_TRUE(hidden);
    const Symbol digUp = crab->definition()->actions().action(Symbol(u"hideDigUp"))->skeleton();
    const float expected = hiddenFor + db()->skeletonManager()->skeleton(digUp)->duration();
    EXPECT_NEAR(*hidden, expected, 0.1f * expected) << hiddenFor << " s hidden";
}

// A profile saved in the first world (tests/fixtures/island/tenthScaleProfile.bin:
// a new player's home island after the shop, a beach ball bought and put down
// at (400, 410), resting on the ground 7 pixels higher) loads with every item standing where it stood on the screen;
// saved again in this world and read back, they stay there.
TEST_F(WorldScaleTest, AProfileSavedInTheFirstWorldKeepsItsItemsWhereTheyStoodOnScreen) {
    struct Row {
        const char16_t* name;
        math::Vector3D firstWorldPoint;
    };
    const Row saved[] = {
        {u"palmTree", {-11.0f, 3.0f, -7.0f}},  {u"coconut", {-7.0f, 3.0f, -4.0f}},
        {u"hammock", {7.0f, 3.0f, -8.0f}},     {u"beachBall", {3.0f, 4.2f, 4.0f}},
        {u"beachBall", {0.0f, 4.2f, -23.513f}}, {u"sandCastle", {11.0f, 3.0f, 3.0f}},
        {u"islandFlowerGrown", {-5.0f, 3.0f, 11.0f}},
    };
    // Every row's item, by the pixel where the first world showed it.
    const auto expectItemsWhereTheyStood = [&] {
        std::vector<item::Item*> items;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item)) items.push_back(item);
        EXPECT_EQ(items.size(), std::size(saved));
        for (const Row& row : saved) {
            SCOPED_TRACE(String(row.name).toUtf8());
            const math::Vector2D pixel = firstWorldPixel(row.firstWorldPoint);
            const auto standing = std::find_if(items.begin(), items.end(), [&](item::Item* item) {
                return item->definitionName() == Symbol(row.name) && (project(item->position()) - pixel).length() <= 1.0f;
            });
            EXPECT_NE(standing, items.end()) << "at " << pixel.x << " " << pixel.y;
        }
    };
    user::UserManager& users = user::UserManager::instance();
    ASSERT_TRUE(users.addProfile(String(u"Islander")));
    const std::string file = users.profilePath(0).toUtf8() + ".bin";
    std::filesystem::create_directories(documents.user());
    std::filesystem::copy_file(testing_support::fixturePath("island/tenthScaleProfile.bin"), file);
    ASSERT_TRUE(users.loadProfile(String(u"Islander")));
    // The home island first, then the rest of the chain it gains.
    ASSERT_EQ(island::Islands::instance().islandCount(), 5u);
    ASSERT_EQ(island::Islands::instance().currentIndex(), 0u);
    expectItemsWhereTheyStood();

    // Saved in this world: the island notes its scale, the positions are its own.
    ASSERT_TRUE(users.save());
    const bang::Dictionary island0 =
        documents.saved("0.!.bin").lookup(Symbol(u"islands"))->array().get(0).dictionary();
    EXPECT_EQ(island0.lookup(Symbol(u"worldScale"))->number(), SCALE);
    // Another player in between, and the first one's profile is read again.
    ASSERT_TRUE(users.addProfile(String(u"Other")));
    ASSERT_TRUE(users.loadProfile(String(u"Other")));
    ASSERT_TRUE(users.loadProfile(String(u"Islander")));
    expectItemsWhereTheyStood();
}

// Every item kind of the data, set down in the island's middle, draws at the
// world's scale: a small kind left at the first world's size draws a tenth as
// large, a dot of a pixel or two, and one scaled twice fills the window.
TEST_F(WorldScaleTest, EveryItemKindDrawsAtTheWorldsScale) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    std::vector<Symbol> kinds;
    item::ItemDatabase::instance().definitionNames(kinds);
    ASSERT_FALSE(kinds.empty());
    for (Symbol kind : kinds) {
        SCOPED_TRACE(kind.toString().toUtf8());
        item::Item* made = item::ItemDatabase::instance().definition(kind)->createItem();
        ASSERT_NE(made, nullptr);
        made->setPosition(cellAt(0.0f, 0.0f));
        island().insertObject(made);
        frames(1);
        // A castle's shot set down on the ground has landed: it bursts and goes.
        bool there = false;
        for (item::Item* item = island().firstItem(); item && !there; item = island().nextItem(item)) there = item == made;
        if (!there) {
            EXPECT_NE(dynamic_cast<item::ItemCastleAmmoDefinition*>(item::ItemDatabase::instance().definition(kind)),
                      nullptr)
                << "gone after a frame";
            continue;
        }
        // The snake shows only during the brew (HomeQuestsTest measures it there).
        if (dynamic_cast<item::ItemSnake*>(made)) {
            island().removeObject(made);
            continue;
        }
        // A raft draws only the parts it was given: one barrel, landed.
        if (auto* raft = dynamic_cast<item::ItemRaft*>(made)) {
            item::Item* barrel = item::ItemDatabase::instance().definition(Symbol(u"barrel"))->createItem();
            barrel->setPosition(raft->position());
            raft->addComponent(barrel);
            play(1.2f);
        }
        const Extent drawn = drawnExtent(*made);
        // The smallest kind (the seed) draws 14 pixels wide, the largest (the
        // palm tree) 95 tall.
        EXPECT_GE(std::max(drawn.width(), drawn.height()), 5.0f) << drawn.width() << " by " << drawn.height();
        EXPECT_LE(std::max(drawn.width(), drawn.height()), 300.0f) << drawn.width() << " by " << drawn.height();
        island().removeObject(made);
    }
}

}  // namespace
