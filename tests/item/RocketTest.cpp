// Rockets and the rocket launcher: a lone rocket's flight, selecting and
// swapping rockets in the launcher, the lit fuses, the launch one every
// 1.5 s, and a launcher whose rocket kinds are missing.

#include <algorithm>
#include <memory>

#include "QuestItemTesting.h"
#include "item/ItemRocket.h"
#include "support/TestSupport.h"
#include "video/Camera.h"

namespace {

using item::ItemRocket;
using item::ItemRocketLauncher;
using math::Vector2D;
using math::Vector3D;

// Adds the rocket and launcher types to the quest fixture, plus a launcher skeleton whose five
// slot bones sit 40 apart on x, from -80 to 80.
class RocketTest : public quest_item_testing::QuestItemFixture {
protected:
    void SetUp() override {
        QuestItemFixture::SetUp();
        registerType(u"rocket", &item::ItemRocketDefinition::make);
        registerType(u"rocketLauncher", &item::ItemRocketLauncherDefinition::make);
        skeletonFrom(u"launcherRack",
                     u"( root: ( name: 'root' children: [ "
                     u"  ( name: 'rocket0' animation: ( initialTranslation: [ -80 0 ] ) ) "
                     u"  ( name: 'rocket1' animation: ( initialTranslation: [ -40 0 ] ) ) "
                     u"  ( name: 'rocket2' animation: ( initialTranslation: [ 0 0 ] ) ) "
                     u"  ( name: 'rocket3' animation: ( initialTranslation: [ 40 0 ] ) ) "
                     u"  ( name: 'rocket4' animation: ( initialTranslation: [ 80 0 ] ) ) ] ) )");
    }
    // Defines the five rocket kinds with scripts that record light, fly and explode. The except
    // argument skips one name so a test can define that kind differently.
    void rocketKinds(const char16_t* except = nullptr) {
        for (const char16_t* name : {u"rocketRed", u"rocketGreen", u"rocketBlue", u"rocketPurple", u"rocketYellow"})
            if (!except || String(name) != String(except))
                kind(name, u"rocket",
                     u"billboard: ( texture: 'dot' size: [ 4 4 ] ) freeFall: 'false' "
                     u"scripts: ( light: { 'light' recordCall } fly: { 'fly' recordCall } "
                     u"           explode: { 'explode' recordCall } )");
    }
    // The launcher's swap script records 'swap', which lets the swap test see exactly one swap
    // started.
    ItemRocketLauncher& addLauncher() {
        return addItem<ItemRocketLauncher>(
            kind(u"launcher", u"rocketLauncher", u"skeleton: 'launcherRack' scripts: ( swap: { 'swap' recordCall } )"),
            Vector3D(-100, 0, -50));
    }
    // Clicks are given in screen coordinates, so a slot is clicked by projecting its world
    // position through the island camera.
    Vector2D onScreen(const Vector3D& at) { return island->camera().project(at); }
    // The names of the rockets in slot order.
    static std::vector<std::string> order(const ItemRocketLauncher& launcher) {
        std::vector<std::string> names;
        // A slot holding no rocket reads as "-", as the missing-kind test expects for slot 1.
        for (std::int32_t slot = 0; slot < launcher.rocketCount(); ++slot)
            names.push_back(launcher.rocket(slot) ? String(launcher.rocket(slot)->definitionName().text()).toUtf8()
                                                  : "-");
        return names;
    }
    void click(ItemRocketLauncher& launcher, std::int32_t slot) {
        // The launcher's onClick is expected to return false even when the click selects a rocket.
        EXPECT_FALSE(launcher.onClick(onScreen(launcher.slotPosition(slot)))) << "never consumed";
    }
};

TEST_F(RocketTest, AClickedRocketLeavesAfterHalfASecondAndExplodesWithinFour) {
    rocketKinds();
    ItemRocket& rocket = addItem<ItemRocket>(*item::ItemDatabase::instance().definition(Symbol(u"rocketRed")),
                                             Vector3D(-100, 0, -50));
    // A lone rocket is made with a rotation between -30 and 30.
    EXPECT_GE(rocket.rotation(), -30.0f);
    EXPECT_LE(rocket.rotation(), 30.0f);
    // The first click lights the fuse. A second click while lit is still consumed and changes
    // nothing.
    EXPECT_TRUE(rocket.onClick(Vector2D())) << "always consumed";
    EXPECT_EQ(rocket.state(), ItemRocket::LIT);
    EXPECT_TRUE(rocket.onClick(Vector2D()));
    // After exactly 0.5 s the rocket is still LIT and 0.01 s more makes it fly, so the fuse must
    // run for more than half a second.
    rocket.update(0.5f);
    EXPECT_EQ(rocket.state(), ItemRocket::LIT) << "not before half a second";
    rocket.update(0.01f);
    ASSERT_EQ(rocket.state(), ItemRocket::FLYING);
    // A clicked rocket gets a flight limit of 4 s and an explosion height between 450 and 550.
    EXPECT_EQ(rocket.flightTimeLimit(), 4.0f);
    EXPECT_GE(rocket.explosionHeight(), 450.0f);
    EXPECT_LE(rocket.explosionHeight(), 550.0f);
    const float startY = rocket.position().y;
    float flown = 0.0f;
    // Steps of 0.1 s with a 5 s cap, so a rocket that never explodes still ends the loop. The 4.1
    // bound below allows the one step that crosses the 4 s limit.
    while (rocket.state() == ItemRocket::FLYING && flown < 5.0f) {
        rocket.update(0.1f);
        flown += 0.1f;
    }
    EXPECT_EQ(rocket.state(), ItemRocket::EXPLODED);
    EXPECT_LE(flown, 4.1f + 1e-3f);
    EXPECT_GT(rocket.position().y, startY) << "it went up";
    // Each script runs exactly once over the whole flight.
    const auto names = island_testing::recordedNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "light"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "fly"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "explode"), 1);
    // One update after the explosion the rocket is marked for removal.
    rocket.update(0.1f);
    EXPECT_TRUE(rocket.isMarkedForRemoval()) << "its particle systems (none here) are done";
}

TEST_F(RocketTest, SelectingNeighboursSwapsThemAndOtherClicksMoveOrClearTheSelection) {
    rocketKinds();
    ItemRocketLauncher& launcher = addLauncher();
    // This is the launcher's starting order. No rocket in it stands where the Red Green Blue
    // Purple Yellow arrangement reached in the launch test would put it.
    EXPECT_EQ(order(launcher),
              (std::vector<std::string>{"rocketPurple", "rocketBlue", "rocketRed", "rocketYellow", "rocketGreen"}));
    // The short update lets the rockets stand in their slots before they are clicked.
    launcher.update(0.01f);
    click(launcher, 2);
    EXPECT_EQ(launcher.firstSelection(), 2);
    // Slots 2 and 4 are not neighbours, so the click moves the first selection instead of pairing
    // them.
    click(launcher, 4);
    EXPECT_EQ(launcher.firstSelection(), 4) << "not a neighbour: the selection moves";
    EXPECT_EQ(launcher.secondSelection(), -1);
    click(launcher, 4);
    EXPECT_EQ(launcher.firstSelection(), -1) << "the same rocket again clears it";
    // Clicking 2 then 1 pairs them, with the smaller slot stored first.
    click(launcher, 2);
    click(launcher, 1);
    EXPECT_EQ(launcher.firstSelection(), 1) << "ordered: the smaller first";
    EXPECT_EQ(launcher.secondSelection(), 2);
    // The swap point is the midpoint of the two slots, offset by (20, 0, -10).
    Vector3D middle = launcher.slotPosition(1) + launcher.slotPosition(2);
    middle *= 0.5f;
    EXPECT_EQ(launcher.swapPoint(), middle + Vector3D(20, 0, -10));

    // startSwap exchanges the two rockets in the slot order at once, clears the selection and runs
    // the swap script. The movement follows over later updates.
    launcher.startSwap();
    EXPECT_EQ(order(launcher),
              (std::vector<std::string>{"rocketPurple", "rocketRed", "rocketBlue", "rocketYellow", "rocketGreen"}));
    EXPECT_EQ(launcher.firstSelection(), -1);
    EXPECT_EQ(island_testing::recordedNames(), std::vector<std::string>{"swap"});
    // While the swap runs, the two are neither selectable nor snapped to their slots.
    launcher.update(0.25f);
    EXPECT_TRUE(launcher.isSwapping(1));
    EXPECT_TRUE(launcher.isSwapping(2));
    EXPECT_FALSE(launcher.isSwapping(3));
    // The swap takes half a second, so after 0.25 s the rocket in slot 1 is midway in x between
    // the two slots.
    EXPECT_NEAR(launcher.rocket(1)->position().x, (launcher.slotPosition(1).x + launcher.slotPosition(2).x) / 2, 0.01f)
        << "half way at a quarter second";
    // A click on a rocket that is swapping selects nothing.
    click(launcher, 1);
    EXPECT_EQ(launcher.firstSelection(), -1);
    // The second quarter second ends the swap, leaving no swap running and the rocket exactly at
    // its slot.
    launcher.update(0.25f);
    EXPECT_EQ(launcher.swapCount(), 0);
    EXPECT_EQ(launcher.rocket(1)->position(), launcher.slotPosition(1));
}

TEST_F(RocketTest, OnlyRocketsInTheirRightSlotShowALitFuse) {
    rocketKinds();
    ItemRocketLauncher& launcher = addLauncher();
    launcher.update(0.01f);
    // In the starting order no rocket matches its right slot, so no fuse is lit. Every rocket in
    // the launcher stands at rotation 30 and is special.
    const bool expectedLit[] = {false, false, false, false, false};
    for (std::int32_t slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(launcher.rocket(slot)->state() == ItemRocket::LIT_IN_LAUNCHER, expectedLit[slot]) << slot;
        EXPECT_EQ(launcher.rocket(slot)->rotation(), 30.0f);
        EXPECT_TRUE(launcher.rocket(slot)->isSpecial());
    }
    // Purple Blue Red Yellow Green -> Purple Red Blue: Blue (slot 2) is right now.
    click(launcher, 1);
    click(launcher, 2);
    launcher.startSwap();
    // 0.6 s is past the half-second swap. Afterwards only slot 2 shows a lit fuse, and the
    // launcher keeps arranging.
    launcher.update(0.6f);
    for (std::int32_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(launcher.rocket(slot)->state() == ItemRocket::LIT_IN_LAUNCHER, slot == 2) << slot;
    EXPECT_EQ(launcher.state(), ItemRocketLauncher::ARRANGING);
}

TEST_F(RocketTest, AllFiveRightLaunchesOneEveryOneAndAHalfSeconds) {
    rocketKinds();
    ItemRocketLauncher& launcher = addLauncher();
    // Purple Blue Red Yellow Green -> Red Green Blue Purple Yellow.
    launcher.update(0.01f);  // the rockets stand in their slots
    // Traced from Purple Blue Red Yellow Green: (0,1) gives Blue Purple Red Yellow Green, (1,2)
    // Blue Red Purple Yellow Green, (0,1) Red Blue Purple Yellow Green, (3,4) Red Blue Purple
    // Green Yellow, (2,3) Red Blue Green Purple Yellow, and (1,2) Red Green Blue Purple Yellow.
    const std::int32_t swaps[][2] = {{0, 1}, {1, 2}, {0, 1}, {3, 4}, {2, 3}, {1, 2}};
    for (const auto& pair : swaps) {
        click(launcher, pair[0]);
        click(launcher, pair[1]);
        launcher.startSwap();
        // Each 0.5 s update lets the swap finish before the next pair is clicked.
        launcher.update(0.5f);
    }
    ASSERT_EQ(order(launcher),
              (std::vector<std::string>{"rocketRed", "rocketGreen", "rocketBlue", "rocketPurple", "rocketYellow"}));
    // Once all five are right the launcher switches to launching, and every rocket still in it
    // shows a lit fuse.
    ASSERT_EQ(launcher.state(), ItemRocketLauncher::LAUNCHING) << "once the last swap has ended";
    EXPECT_EQ(launcher.rocketCount(), 5);
    for (std::int32_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(launcher.rocket(slot)->state(), ItemRocket::LIT_IN_LAUNCHER) << slot;
    // Walks the island's object list. Rockets still held by the launcher are not found there, so
    // the result holds only launched rockets.
    const auto flyingOnIsland = [&]() {
        std::vector<ItemRocket*> found;
        for (island::Object* o = island->firstObject(); o; o = o->next())
            if (auto* flying = dynamic_cast<ItemRocket*>(o)) found.push_back(flying);
        return found;
    };
    // 0.01 s is enough to launch the first rocket. Unlike a clicked rocket, a launched one flies
    // for 2 s, explodes at 540 and starts with zero velocity.
    launcher.update(0.01f);
    EXPECT_EQ(launcher.rocketCount(), 4) << "the first leaves at once";
    ASSERT_EQ(flyingOnIsland().size(), 1u);
    EXPECT_EQ(flyingOnIsland()[0]->definitionName(), Symbol(u"rocketRed"));
    EXPECT_EQ(flyingOnIsland()[0]->state(), ItemRocket::FLYING);
    EXPECT_EQ(flyingOnIsland()[0]->flightTimeLimit(), 2.0f);
    EXPECT_EQ(flyingOnIsland()[0]->explosionHeight(), 540.0f);
    EXPECT_NEAR(flyingOnIsland()[0]->velocity().length(), 0.0f, 1e-5f) << "it starts from rest";
    // Timed from the first launch, 1.49 s falls short of the 1.5 s interval and 1.51 s passes it.
    // Three more 1.5 s updates launch the last three and leave the launcher DONE.
    launcher.update(1.49f);
    EXPECT_EQ(launcher.rocketCount(), 4);
    launcher.update(0.02f);
    EXPECT_EQ(launcher.rocketCount(), 3);
    for (int i = 0; i < 3; ++i) launcher.update(1.5f);
    EXPECT_EQ(launcher.rocketCount(), 0);
    EXPECT_EQ(launcher.state(), ItemRocketLauncher::DONE);
}

TEST_F(RocketTest, AMissingRocketKindLeavesItsSlotEmptyWithAWarning) {
    // rocketBlue is defined as a pearl, so the launcher warns and leaves slot 1 empty.
    rocketKinds(u"rocketBlue");
    kind(u"rocketBlue", u"pearl");  // a kind that is no rocket
    testing_support::CaptureStream warnings;
    ItemRocketLauncher& launcher = addLauncher();
    EXPECT_NE(warnings.text().find("'rocketBlue' is no rocket"), std::string::npos);
    EXPECT_EQ(order(launcher), (std::vector<std::string>{"rocketPurple", "-", "rocketRed", "rocketYellow", "rocketGreen"}));
    launcher.update(0.1f);
    click(launcher, 1);
    EXPECT_EQ(launcher.firstSelection(), -1) << "an empty slot is not selected";
    island_testing::QuadRecorder canvas;
    // Rendering with an empty slot leaves the launcher ARRANGING, since the arrangement can never
    // be completed.
    launcher.render3D(canvas, Symbol());
    EXPECT_EQ(launcher.state(), ItemRocketLauncher::ARRANGING) << "never all right";
}

}  // namespace
