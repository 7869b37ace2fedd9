// The coral castle's flower garden, in process on data/, from a profile saved
// at its task: the chest brings an orange and a purple flower and a watering
// can; under the sea the two grow without watering, breed a gem flower once
// both bloom, and the monkey admires it when it has grown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "animal/Animal.h"
#include "interaction/InteractionManager.h"
#include "interaction/QuestDirector.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemGeneticPlant.h"
#include "item/ItemPickups.h"
#include "plant/Plant.h"
#include "platform/Clock.h"
#include "user/Profile.h"

namespace marova2_testing {

namespace {

// Where the player's own watering can is put down: on the sea bed at the front.
const math::Vector2D GEM_FLOWER_CAN_PUT_DOWN(400.0f, 150.0f);
// Where the gem flower's seed is sent.
const math::Vector3D GEM_FLOWER_TARGET(0.0f, 30.0f, 260.0f);

// The calendar holds still while it lives: whatever the quest waits for, it
// is not the wall clock.
class StillCalendar {
public:
    explicit StillCalendar(std::int64_t seconds) {
        platform::setCalendarSource([seconds] { return seconds; });
    }
    ~StillCalendar() { platform::setCalendarSource(nullptr); }
    StillCalendar(const StillCalendar&) = delete;
    StillCalendar& operator=(const StillCalendar&) = delete;
};

}  // namespace

class GemFlowerQuestTest : public StoryPlayer {
protected:
    static item::ItemGeneticPlant* plantNamed(const char16_t* name) {
        return dynamic_cast<item::ItemGeneticPlant*>(itemNamed(name));
    }
    static std::size_t pollenFlying() {
        std::size_t count = 0;
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            if (dynamic_cast<item::ItemPollen*>(item)) ++count;
        return count;
    }
    static std::string currentDefinition() {
        return island::Islands::instance().currentIsland()->definition()->name().toString().toUtf8();
    }

    // What the quest showed, frame by frame, as the story's play of it ran.
    struct Seen {
        std::vector<std::int32_t> states;   // the director's, each once as entered
        std::vector<bool> instructionDrawn;   // at the first frame of each of those
        std::vector<std::int32_t> gemStates;   // the gem flower's, each once as entered
        std::optional<float> parentsBloomed, pollenLaunched;
        unsigned pollenLaunches = 0;
        bool watered = false;   // an animal watered, or the chest's can was held
        bool gemSpecial = true;
        math::Vector3D gemPosition;
        bool admired = false;   // the monkey admires the gem flower in the last state
    };
    void watchQuest(Seen& seen, bool& pollenBefore) {
        interaction::QuestDirector* director = questDirector();
        if (!director) return;
        if (seen.states.empty() || seen.states.back() != director->state()) {
            seen.states.push_back(director->state());
            seen.instructionDrawn.push_back(questDrawsAnything());
        }
        item::ItemGeneticPlant* orange = plantNamed(u"flowerOrange");
        item::ItemGeneticPlant* purple = plantNamed(u"flowerPurple");
        if (!seen.parentsBloomed && orange && purple && orange->state() == item::ItemGeneticPlant::MATURE &&
            purple->state() == item::ItemGeneticPlant::MATURE)
            seen.parentsBloomed = elapsed;
        const bool pollen = pollenFlying() > 0;
        if (pollen && !pollenBefore) {
            ++seen.pollenLaunches;
            if (!seen.pollenLaunched) seen.pollenLaunched = elapsed;
        }
        pollenBefore = pollen;
        for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"})
            if (animal::Animal* animal = animalNamed(name); animal && animal->isInInteraction(Symbol(u"waterPlant")))
                seen.watered = true;
        for (item::Item* can : itemsOf(u"wateringCan"))
            if (can->isTaskDelivery() && can->isHeld()) seen.watered = true;
        if (item::ItemGeneticPlant* gem = plantNamed(u"flowerGem")) {
            if (seen.gemStates.empty() || seen.gemStates.back() != gem->state()) seen.gemStates.push_back(gem->state());
            seen.gemSpecial = seen.gemSpecial && gem->isSpecial();
            seen.gemPosition = gem->position();
        }
        if (director->state() == 3) {
            animal::Animal* monkey = animalNamed(u"monkey");
            seen.admired = seen.admired || (monkey && monkey->isInInteraction(Symbol(u"admireGemFlower")));
        }
    }
};

// The task opens the coral castle. The chest's two seeds are planted as the
// quest begins and, under the sea, grow into bloom with no animal watering
// them and the calendar standing still; two seconds after both bloom they
// send their pollen, once, and its seed lands where it was sent, is planted
// and grows into the gem flower, which the monkey admires. The instruction
// shows until then. "Close" clears the flowers and the chest's watering can,
// keeps the one the player bought, and the next task's film begins.
TEST_F(GemFlowerQuestTest, TheTwoFlowersGrowUnderTheSeaAndBreedTheGemFlowerThatTheMonkeyAdmires) {
    const StillCalendar calendar(platform::calendarSeconds());
    ASSERT_TRUE(startAtTask(u"growPurpleAndOrangeFlower")) << currentTaskName();
    EXPECT_TRUE(player()->hasAccessToIsland(Symbol(u"coralCastle")));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(currentDefinition(), "coralCastle");
    ASSERT_TRUE(island().definition()->isUnderwater());

    // The player's own watering can, from the coral castle's shop.
    ASSERT_TRUE(buyNamedFromDock(FOOD, u"wateringCan", GEM_FLOWER_CAN_PUT_DOWN)) << currentScreen();
    Seen seen;
    bool pollenBefore = false;
    ASSERT_TRUE(playGrowPurpleAndOrangeFlower([&] { watchQuest(seen, pollenBefore); }));

    EXPECT_EQ(seen.states, (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(seen.instructionDrawn, (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(seen.watered) << "the flowers under the sea were watered";
    ASSERT_TRUE(seen.parentsBloomed.has_value());
    ASSERT_TRUE(seen.pollenLaunched.has_value());
    const float afterBloom = *seen.pollenLaunched - *seen.parentsBloomed;
    EXPECT_GT(afterBloom, 2.0f);
    EXPECT_LT(afterBloom, 2.0f + 3 * FRAME_SECONDS);
    EXPECT_EQ(seen.pollenLaunches, 1u);
    // The gem flower's seed is planted where it lands, then grows and blooms.
    ASSERT_FALSE(seen.gemStates.empty());
    EXPECT_EQ(seen.gemStates.back(), item::ItemGeneticPlant::MATURE);
    for (std::int32_t state : {item::ItemGeneticPlant::SPROUT_DIE, item::ItemGeneticPlant::NONE})
        EXPECT_EQ(std::count(seen.gemStates.begin(), seen.gemStates.end(), state), 0) << state;
    EXPECT_TRUE(seen.gemSpecial);
    EXPECT_LT(std::abs(seen.gemPosition.x - GEM_FLOWER_TARGET.x), 2.0f);
    EXPECT_LT(std::abs(seen.gemPosition.z - GEM_FLOWER_TARGET.z), 2.0f);
    EXPECT_TRUE(seen.admired);
    auto* gem = plantNamed(u"flowerGem");
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->isOnScreen());
    EXPECT_GT(gem->grownPlant().elementCount(), item::ItemGeneticPlant::ELEMENT_LIMIT)
        << "the gem flower shows no more pictures than any other plant";
    // Grown, it stands taller than either parent.
    math::Rectangle gemBounds;
    gem->localBounds(gemBounds);
    for (const char16_t* name : {u"flowerOrange", u"flowerPurple"}) {
        item::ItemGeneticPlant* parent = plantNamed(name);
        ASSERT_NE(parent, nullptr) << String(name).toUtf8();
        math::Rectangle parentBounds;
        parent->localBounds(parentBounds);
        EXPECT_GT(parentBounds.m_h, 50.0f) << String(name).toUtf8();
        EXPECT_GT(gemBounds.m_h, parentBounds.m_h) << String(name).toUtf8();
    }

    const std::string next = taskAfter(u"growPurpleAndOrangeFlower");
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
    EXPECT_EQ(currentTaskName(), next);
    island::Island* coral = island::Islands::instance().islandNamed(Symbol(u"coralCastle"));
    ASSERT_NE(coral, nullptr);
    // "Close" completed the quest: its director, still the coral castle's,
    // stands in its last state.
    auto* finished = dynamic_cast<interaction::QuestDirector*>(coral->interactionManager().director());
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->name(), Symbol(u"growGemFlower"));
    EXPECT_EQ(finished->state(), 4);
    for (const char16_t* name : {u"flowerOrange", u"flowerPurple", u"flowerGem"})
        EXPECT_EQ(coral->firstItemNamed(Symbol(name)), nullptr) << String(name).toUtf8();
    std::vector<item::Item*> cans;
    coral->itemsNamed(Symbol(u"wateringCan"), cans);
    ASSERT_EQ(cans.size(), 1u);
    EXPECT_FALSE(cans.front()->isTaskDelivery()) << "the chest's can stays, or the player's goes";
}

}  // namespace marova2_testing
