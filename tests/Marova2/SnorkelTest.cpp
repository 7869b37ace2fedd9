// Snorkelling on the home island in process on data/: the snorkel and the two
// flippers are sold in the shop and put on by the player's clicks; wearing
// them, the monkey swims out where the player clicks deep water, dives, comes
// up with a find or a shrug and treads water until the next click. With the
// gear lying on the island the monkey fetches it by itself and dives in the
// snorkelling water on its side of the island.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "Marova2/ProcedureRuns.h"
#include "animal/Accessory.h"
#include "animal/Action.h"
#include "gui/Label.h"
#include "interaction/SnorkelInteractions.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"

namespace marova2_testing {

namespace {

const char16_t* const SNORKEL_GEAR[] = {u"snorkel", u"flipperLeft", u"flipperRight"};

// Where the gear is put down: on the grass.
const math::Vector3D SNORKEL_GEAR_AT[] = {{-150.0f, 30.0f, 30.0f}, {60.0f, 30.0f, 90.0f}, {160.0f, 30.0f, 110.0f}};

// Where the shop puts the bought gear down: on the grass at the front.
const math::Vector2D SNORKEL_PUT_DOWN[] = {{300.0f, 200.0f}, {400.0f, 180.0f}, {500.0f, 200.0f}};

// Deep water off the right beach, in the window.
const math::Vector3D SNORKEL_DIVE_AT[] = {{430.0f, 0.0f, -100.0f}, {400.0f, 0.0f, -40.0f}};

using SnorkelDive = interaction::InteractionSnorkelDive;

}  // namespace

class SnorkelTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        // Past the story's first tasks, whose chest a purchase would fill.
        ASSERT_TRUE(reachHomeAtTask(u"enjoyOutsetIsland"));
        m_monkey = animalNamed(u"monkey");
        ASSERT_NE(m_monkey, nullptr);
        holdOthersStill();
    }
    // The crab, Hannah (who snorkels too) and Horatio wait where they are.
    void holdOthersStill() {
        for (const char16_t* name : {u"crab", u"hannah", u"horatio"})
            if (animal::Animal* other = animalNamed(name)) holdStill(*other);
    }
    // The gear bought in the fun dock and put down on the grass, back on the island.
    void buyTheGear() {
        for (unsigned piece = 0; piece < 3; ++piece)
            ASSERT_TRUE(buyNamedFromDock(FUN, SNORKEL_GEAR[piece], SNORKEL_PUT_DOWN[piece])) << String(SNORKEL_GEAR[piece]).toUtf8();
        leaveTheShop();
        ASSERT_EQ(currentScreen(), "home");
        for (const char16_t* name : SNORKEL_GEAR) ASSERT_NE(itemNamed(name), nullptr) << String(name).toUtf8();
    }
    // The gear lying on the grass, put there as a purchase would be.
    void layOutGear() {
        for (unsigned piece = 0; piece < 3; ++piece) {
            item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(SNORKEL_GEAR[piece]));
            ASSERT_NE(kind, nullptr);
            item::Item* made = kind->createItem();
            made->setPosition(SNORKEL_GEAR_AT[piece]);
            island().insertObject(made);
        }
        frames(1);
    }
    // A click on each piece lying on the island: the monkey goes there and
    // puts it on. Between the clicks it waits, so that it fetches nothing by
    // itself.
    void putOnGearByClicks() {
        // The island's animals come anew after the shop.
        m_monkey = animalNamed(u"monkey");
        ASSERT_NE(m_monkey, nullptr);
        holdOthersStill();
        for (const char16_t* name : SNORKEL_GEAR) {
            SCOPED_TRACE(String(name).toUtf8());
            holdStill(*m_monkey);
            item::Item* piece = itemNamed(name);
            ASSERT_NE(piece, nullptr);
            clickWorld(piece->position() + math::Vector3D(0.0f, 3.0f, 0.0f));
            EXPECT_EQ(interactionOf(*m_monkey), "donItem");
            ASSERT_TRUE(secondsUntil([&] { return m_monkey->hasWornNamed(Symbol(name)); }, 20.0f));
            EXPECT_EQ(itemNamed(name), nullptr) << "worn, it no longer lies on the island";
        }
        holdStill(*m_monkey);
    }
    SnorkelDive* diveOf() const { return dynamic_cast<SnorkelDive*>(m_monkey->currentInteraction()); }
    int diveState() const { return diveOf() ? diveOf()->state() : -1; }
    std::string actionOf() const {
        return m_monkey->action() ? m_monkey->action()->name().toNonNullString().toUtf8() : std::string();
    }
    static std::string labelText(const char16_t* name) {
        auto* label = dynamic_cast<GUI::Label*>(widget(u"itemDiscovered", name));
        return label ? label->text().text().toUtf8() : std::string("(no label)");
    }
    static const island::IslandDefinition& world() { return *island().definition(); }
    static std::string regionAt(const math::Vector3D& at) {
        const island::Region* region = world().regionAtPoint(at);
        return region ? region->name.toNonNullString().toUtf8() : std::string();
    }

    animal::Animal* m_monkey = nullptr;
};

// The gear is sold in the fun dock; clicks put each piece on, and the monkey
// wears the mask at its head and a flipper at each foot.
TEST_F(SnorkelTest, TheGearIsBoughtAndPutOnByClicks) {
    buyTheGear();
    putOnGearByClicks();
    play(1.0f);
    draw();
    std::vector<item::Item*> worn;
    for (const animal::Accessory* accessory : m_monkey->accessories()) worn.push_back(accessory->item());
    ASSERT_EQ(worn.size(), 3u);
    const math::Vector3D feet = m_monkey->position();
    for (item::Item* piece : worn) {
        SCOPED_TRACE(piece->definitionName().toNonNullString().toUtf8());
        const float above = piece->position().y - feet.y;
        if (piece->definitionName() == Symbol(u"snorkel"))
            EXPECT_GT(above, 35.0f) << "at the head";
        else
            EXPECT_LT(above, 8.0f) << "at a foot";
        EXPECT_LT(math::Vector2D(piece->position().x - feet.x, piece->position().z - feet.z).length(), 20.0f);
    }
}

// A click on deep water: the monkey swims there, dives, surfaces (both of the
// surfacing procedures run), shows what it found or shrugs, and treads water
// until the next click sends it to dive again. A click on the grass ends it.
TEST_F(SnorkelTest, EachDiveOnDeepWaterBringsUpAFindOrAShrugAndTheMonkeyTreadsWaterAfter) {
    layOutGear();
    putOnGearByClicks();
    ProcedureRuns::watch(app->scriptManager(), {u"snorkelDive", u"snorkelSurface", u"snorkelBlow", u"snorkelItemRevealed"});
    const std::set<std::string> table = {"sandDollars1", "sandDollars10", "sandDollars100", "sandDollars1000"};
    unsigned dives = 0, finds = 0, shrugs = 0;
    bool swam = false;
    for (; dives < 24 && (finds == 0 || shrugs == 0); ++dives) {
        SCOPED_TRACE("dive " + std::to_string(dives + 1));
        const math::Vector3D target = SNORKEL_DIVE_AT[dives % 2];
        clickWorld(target);
        ASSERT_NE(diveOf(), nullptr) << "the click starts a dive";
        EXPECT_TRUE(diveOf()->isUserInitiated());
        ASSERT_TRUE(secondsUntil([&] {
            swam = swam || actionOf() == "swimUnderwater";
            return diveState() == SnorkelDive::DIVING;
        }, 30.0f)) << "state " << diveState();
        EXPECT_LT(math::Vector2D(m_monkey->position().x - target.x, m_monkey->position().z - target.z).length(), 30.0f);
        EXPECT_GE(world().waterDepth(m_monkey->position()), 40.0f);
        EXPECT_EQ(actionOf(), "snorkelDive");
        ASSERT_TRUE(secondsUntil([&] { return diveState() == SnorkelDive::SURFACING; }, 5.0f));
        EXPECT_EQ(actionOf(), "snorkelSurface");
        ASSERT_TRUE(secondsUntil([&] { return diveState() == SnorkelDive::FOUND || diveState() == SnorkelDive::FOUND_NOTHING; }, 5.0f));
        EXPECT_EQ(ProcedureRuns::of("snorkelSurface"), dives + 1);
        EXPECT_EQ(ProcedureRuns::of("snorkelBlow"), dives + 1);
        const std::uint32_t purse = player()->sandDollars();
        if (diveState() == SnorkelDive::FOUND) {
            ++finds;
            const Symbol found = diveOf()->treasure();
            const std::string treasure = found.toNonNullString().toUtf8();
            EXPECT_EQ(table.count(treasure), 1u) << treasure;
            EXPECT_EQ(ProcedureRuns::of("snorkelItemRevealed"), finds);
            ASSERT_TRUE(secondsUntil([] { return currentScreen() == "itemDiscovered"; }, 5.0f));
            EXPECT_EQ(actionOf(), "snorkelAdmireItem");
            EXPECT_EQ(labelText(u"text"), "Your monkey found something under the sea!");
            EXPECT_EQ(labelText(u"itemName"),
                      item::ItemDatabase::instance().definition(found)->displayName().toUtf8());
            play(1.0f);
            EXPECT_EQ(currentScreen(), "itemDiscovered") << "the find stays shown until the player closes it";
            clickWidget(u"itemDiscovered", u"ok");
            EXPECT_EQ(currentScreen(), "home");
            EXPECT_TRUE(secondsUntil([&] { return player()->sandDollars() > purse; }, 2.0f)) << "the find pays";
        } else {
            ++shrugs;
            EXPECT_EQ(actionOf(), "snorkelShrug");
            EXPECT_EQ(currentScreen(), "home");
        }
        ASSERT_TRUE(secondsUntil([&] { return diveState() == SnorkelDive::AFTER_DIVE; }, 5.0f));
        // It treads water where it came up until the player clicks.
        const math::Vector3D up = m_monkey->position();
        ASSERT_TRUE(secondsUntil([&] {
            EXPECT_EQ(diveState(), SnorkelDive::AFTER_DIVE);
            return actionOf() == "floatAtSurface";
        }, 2.0f));
        play(2.0f);
        EXPECT_EQ(diveState(), SnorkelDive::AFTER_DIVE);
        EXPECT_EQ(actionOf(), "floatAtSurface");
        EXPECT_FLOAT_EQ(m_monkey->position().y, world().seaLevel());
        EXPECT_LT((m_monkey->position() - up).length(), 1.0f);
    }
    std::printf("%u dives: %u finds, %u shrugs\n", dives, finds, shrugs);
    EXPECT_GT(finds, 0u);
    EXPECT_GT(shrugs, 0u);
    EXPECT_TRUE(swam);
    EXPECT_EQ(ProcedureRuns::of("snorkelDive"), dives);
    // A click on the grass: it swims and walks back, and the snorkelling ends.
    clickWorld(math::Vector3D(100.0f, 30.0f, 60.0f));
    ASSERT_NE(diveOf(), nullptr);
    EXPECT_EQ(diveState(), SnorkelDive::SWIMMING_ONLY);
    ASSERT_TRUE(secondsUntil([&] { return diveOf() == nullptr; }, 40.0f));
    EXPECT_EQ(ProcedureRuns::of("snorkelDive"), dives) << "no dive on land";
    for (const char16_t* name : SNORKEL_GEAR) EXPECT_TRUE(m_monkey->hasWornNamed(Symbol(name)));
}

// The gear bought and lying on the grass: the monkey fetches each piece by
// itself, swims out to the snorkelling water of its side of the island,
// dives once, and goes on with no page shown.
TEST_F(SnorkelTest, WithTheGearOnTheIslandTheMonkeyFetchesItAndDivesOnItsSide) {
    buyTheGear();
    m_monkey = animalNamed(u"monkey");
    ASSERT_NE(m_monkey, nullptr);
    holdOthersStill();
    ASSERT_TRUE(secondsUntil([&] { return interactionOf(*m_monkey) == "snorkelAI"; }, 120.0f))
        << "the monkey chooses to snorkel";
    EXPECT_FALSE(diveOf()->isUserInitiated());
    ASSERT_TRUE(secondsUntil([&] { return diveState() == SnorkelDive::SWIMMING_ONLY; }, 40.0f)) << "state " << diveState();
    for (const char16_t* name : SNORKEL_GEAR) EXPECT_TRUE(m_monkey->hasWornNamed(Symbol(name))) << String(name).toUtf8();
    const bool left = m_monkey->position().x < world().animalArea().center.x;
    ASSERT_TRUE(secondsUntil([&] {
        EXPECT_EQ(currentScreen(), "home");
        return diveState() == SnorkelDive::DIVING;
    }, 60.0f)) << "state " << diveState();
    // In its side's snorkelling water: the region's point it chose, reached
    // to the nearest cell of the walking grid (20 apart), so within a cell of
    // the region's edge (the regions lie 400 to 490 out, 350 back to 150 forward).
    const math::Vector3D at = m_monkey->position();
    const std::string region = regionAt(at);
    EXPECT_TRUE(region == (left ? "snorkelLeft" : "snorkelRight") ||
                ((left ? -at.x : at.x) > 380.0f && (left ? -at.x : at.x) < 510.0f && at.z > -370.0f && at.z < 170.0f))
        << region << " at " << at.x << " " << at.z;
    EXPECT_GE(world().waterDepth(m_monkey->position()), 40.0f);
    ASSERT_TRUE(secondsUntil([&] {
        EXPECT_EQ(currentScreen(), "home");
        return interactionOf(*m_monkey) != "snorkelAI";
    }, 20.0f)) << "one dive, then it ends";
}

}  // namespace marova2_testing
