// How the gem flower, cauldron and waterfall quests end: the gem flower
// pollinated once, more than two seconds after both parents have matured,
// and its seed planted once; the cauldron quest on the burst; the waterfall
// quest once the launcher has fired, with the launcher placed by the cave and
// the loose rockets taken when the quest brings its own launcher.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interaction/DirectorCookForgetMeNots.h"
#include "interaction/DirectorGrowGemFlower.h"
#include "interaction/DirectorStartWaterfall.h"
#include "interaction/QuestBandTesting.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/ItemCauldron.h"
#include "item/ItemGeneticPlant.h"
#include "item/ItemPickups.h"
#include "item/ItemQuestScenery.h"
#include "item/ItemRocket.h"
#include "item/ItemTypes.h"

namespace quest_director_testing {

namespace {

// A rocket kind filed under one colour that makes rockets of another: the
// launcher that takes its rockets from these kinds gets them in the right
// order and fires at once.
class ItemStateQuestSwappedRocketKind : public item::ItemRocketDefinition {
public:
    // Holds a reference to the real kind without owning it. The fixture's rocketKinds owns it and
    // is cleared only after the base TearDown.
    explicit ItemStateQuestSwappedRocketKind(item::ItemRocketDefinition& makes) : m_makes(makes) {}
    // The item comes from the wrapped kind, so a rocket looked up under this kind's delivered name
    // is really the in-order colour.
    item::Item* createItem() override { return m_makes.createItem(); }

private:
    item::ItemRocketDefinition& m_makes;
};

// The item types of the quest items, registered for the tests.
const struct {
    // A type name paired with its definition maker. SetUp registers each pair and TearDown
    // unregisters it.
    const char16_t* type;
    item::ItemDefinitionMaker make;
} ITEM_STATE_QUEST_TYPES[] = {
    {u"cauldron", &item::ItemCauldronDefinition::make},
    {u"crystalBoulder", &item::ItemCrystalBoulderDefinition::make},
    {u"geneticPlant", &item::ItemGeneticPlantDefinition::make},
    {u"pollen", &item::ItemPollenDefinition::make},
    {u"rocket", &item::ItemRocketDefinition::make},
    {u"rocketLauncher", &item::ItemRocketLauncherDefinition::make},
};

}  // namespace

class ItemStateQuestEndingsTest : public QuestBandFixture {
protected:
    void SetUp() override {
        QuestBandFixture::SetUp();
        // The types must be registered before itemKind or putItem use a 'type:' entry.
        for (const auto& kind : ITEM_STATE_QUEST_TYPES) item::registerItemType(Symbol(kind.type), kind.make);
        query(u"idle");
        query(u"celebrate");
        monkey = putBand()[0];
        for (const char16_t* admire : {u"admireCauldron", u"admireGemFlower", u"admireWaterfall"}) query(admire);
    }
    void TearDown() override {
        QuestBandFixture::TearDown();
        // Unregistering comes after the base TearDown, the reverse of SetUp's order.
        for (const auto& kind : ITEM_STATE_QUEST_TYPES) item::unregisterItemType(Symbol(kind.type));
    }

    item::ItemGeneticPlant& flower(const char16_t* name) {
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros need a void return.
        auto* made = dynamic_cast<item::ItemGeneticPlant*>(
            putItem(name, math::Vector3D(-40, 0, -20), u"type: 'geneticPlant' dna: [ ( ) ]"));
        EXPECT_NE(made, nullptr);
        return *made;
    }
    std::vector<item::ItemPollen*> pollenOnIsland() const {
        std::vector<item::ItemPollen*> found;
        // Walks the island's whole item list and keeps only the pollen.
        for (item::Item* i = island->firstItem(); i; i = island->nextItem(i))
            if (auto* pollen = dynamic_cast<item::ItemPollen*>(i)) found.push_back(pollen);
        return found;
    }
    animal::Animal* monkey = nullptr;

    // The admire scene of the quest: the monkey admires, the others celebrate.
    static std::vector<std::string> admireScene(const char* admire) {
        // Four made interactions, each lasting 3 with auto: the monkey admires and the other three
        // celebrate.
        return {std::string(admire) + " monkey 3 auto", "celebrate crab 3 auto", "celebrate hannah 3 auto",
                "celebrate horatio 3 auto"};
    }
};

TEST_F(ItemStateQuestEndingsTest, TheGemFlowerIsPollinatedOnceTwoSecondsAfterBothParentsMatureAndItsSeedPlantedOnce) {
    itemKind(u"pollen", u"type: 'pollen'");
    item::ItemGeneticPlant& orange = flower(u"flowerOrange");
    item::Item* can = putItem(u"wateringCan", math::Vector3D(20, 0, 0), u"pickUpable: 'true'");
    // Starting the director plants the existing orange flower, which shows up as SPROUT.
    auto& quest = useDirector<interaction::DirectorGrowGemFlower>(u"growGemFlower", *island);
    EXPECT_EQ(orange.state(), item::ItemGeneticPlant::SPROUT) << "planted by the quest";

    // A growing parent is no longer special; one mature parent is not enough.
    orange.setSpecial(true);
    orange.setState(item::ItemGeneticPlant::GROW);
    quest.update(0.25f);
    EXPECT_FALSE(orange.isSpecial());
    orange.makeMature();
    quest.update(0.25f);
    EXPECT_EQ(quest.state(), 0) << "the purple flower is missing";
    item::ItemGeneticPlant& purple = flower(u"flowerPurple");
    purple.makeMature();
    quest.update(0.25f);
    // The quest moves to state 1 on the update after the second parent matures.
    ASSERT_EQ(quest.state(), 1);

    // Pollination comes with the first frame more than two seconds on.
    const float step = 0.25f;
    // Eight frames of 0.25 add up to exactly 2.0 s, which is not more than two. The ninth frame
    // brings the total to 2.25 s and pollinates. The flowerGem kind is defined just before that
    // frame so the seed can be made.
    for (int frame = 0; frame < 8; ++frame) quest.update(step);
    EXPECT_TRUE(pollenOnIsland().empty()) << "two seconds are not more than two";
    itemKind(u"flowerGem", u"type: 'geneticPlant' dna: [ ( ) ]");
    quest.update(step);
    EXPECT_EQ(quest.state(), 2);
    std::vector<item::ItemPollen*> pollen = pollenOnIsland();
    ASSERT_EQ(pollen.size(), 2u) << "the seed's pollen and the partner's";
    // Of the two pollen items, the one with a plant is the seed's carrier.
    item::ItemPollen* carrying = pollen[0]->plant() ? pollen[0] : pollen[1];
    ASSERT_NE(carrying->plant(), nullptr);
    EXPECT_EQ(carrying->plant()->definitionName(), Symbol(u"flowerGem"));
    EXPECT_TRUE(carrying->plant()->isSpecial());
    EXPECT_EQ(carrying->flightTarget(), math::Vector3D(0, 30, 260));
    // Twenty more frames, 5 s in all, add no pollen.
    for (int frame = 0; frame < 20; ++frame) quest.update(step);
    EXPECT_EQ(pollenOnIsland().size(), 2u) << "pollinated once";

    // The seed lands: it is planted, then watched until it has grown.
    auto* gem = dynamic_cast<item::ItemGeneticPlant*>(putItem(u"flowerGem", math::Vector3D(0, 30, 260)));
    ASSERT_NE(gem, nullptr);
    ASSERT_EQ(gem->state(), item::ItemGeneticPlant::SEED);
    quest.update(step);
    EXPECT_EQ(gem->state(), item::ItemGeneticPlant::SPROUT);
    gem->setState(item::ItemGeneticPlant::GROW);
    // After the gem is set to GROW by hand, a further update must leave it there and make nothing,
    // which shows the seed is planted only once.
    g_made.clear();
    quest.update(step);
    EXPECT_EQ(gem->state(), item::ItemGeneticPlant::GROW) << "planted once";
    EXPECT_EQ(quest.state(), 2);
    gem->makeMature();
    quest.update(step);
    // A mature gem moves the quest to state 3 and makes the admire scene.
    EXPECT_EQ(quest.state(), 3);
    EXPECT_EQ(g_made, admireScene("admireGemFlower"));

    // Completing takes the can from the monkey's hands and the flowers away; all four idle.
    ASSERT_TRUE(monkey->attachItem(can, Symbol(u"heldItem")));
    g_made.clear();
    quest.complete();
    EXPECT_EQ(quest.state(), 4);
    for (item::Item* gone : {can, static_cast<item::Item*>(&orange), static_cast<item::Item*>(&purple),
                             static_cast<item::Item*>(gem)}) {
        EXPECT_TRUE(gone->isMarkedForRemoval()) << utf8(gone->definitionName());
    }
    EXPECT_FALSE(monkey->hasItem(can));
    // Completion makes four interactions, one per band member.
    EXPECT_EQ(g_made.size(), 4u);
}

TEST_F(ItemStateQuestEndingsTest, TheCauldronQuestEndsWhenTheCauldronBursts) {
    auto& quest = useDirector<interaction::DirectorCookForgetMeNots>(u"cookForgetMeNots", *island);
    quest.update(0.1f);
    // With no cauldron on the island, the quest stays at state 0.
    EXPECT_EQ(quest.state(), 0) << "no cauldron";
    auto* cauldron = dynamic_cast<item::ItemCauldron*>(putItem(u"cauldron", math::Vector3D(), u"type: 'cauldron'"));
    ASSERT_NE(cauldron, nullptr);
    item::Item* vapor = putItem(u"forgetMeNotVapor", math::Vector3D());
    // The idle, simmering and cooking states do not end the quest; only bursting does.
    for (std::int32_t cooking : {item::ItemCauldron::IDLE, item::ItemCauldron::SIMMERING, item::ItemCauldron::COOKING}) {
        cauldron->setState(cooking);
        quest.update(0.1f);
        EXPECT_EQ(quest.state(), 0) << "cauldron state " << cooking;
    }
    g_made.clear();
    cauldron->setState(item::ItemCauldron::BURSTING);
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 1);
    EXPECT_EQ(g_made, admireScene("admireCauldron"));

    // Completion marks both the cauldron and the vapor for removal.
    quest.complete();
    EXPECT_EQ(quest.state(), 2);
    EXPECT_TRUE(cauldron->isMarkedForRemoval());
    EXPECT_TRUE(vapor->isMarkedForRemoval());
}

class StartWaterfallQuestTest : public ItemStateQuestEndingsTest {
protected:
    void SetUp() override {
        ItemStateQuestEndingsTest::SetUp();
        // Slot i of the database gets a swapped kind named delivered[i] that makes inOrder[i]
        // rockets. Slot 0 is filed as 'rocketPurple' but makes red rockets.
        const char16_t* const inOrder[] = {u"rocketRed", u"rocketGreen", u"rocketBlue", u"rocketPurple",
                                           u"rocketYellow"};
        const char16_t* const delivered[] = {u"rocketPurple", u"rocketBlue", u"rocketRed", u"rocketYellow",
                                             u"rocketGreen"};
        for (int slot = 0; slot < 5; ++slot) {
            auto real = std::make_unique<item::ItemRocketDefinition>();
            // Builds a dictionary such as "( name: 'rocketRed' )" for each real kind.
            real->read(dictionary((String(u"( name: '") + inOrder[slot] + u"' )").text()));
            rocketKinds.push_back(std::move(real));
        }
        for (int slot = 0; slot < 5; ++slot) {
            auto* swapped = new ItemStateQuestSwappedRocketKind(*rocketKinds[static_cast<std::size_t>(slot)]);
            swapped->read(dictionary((String(u"( name: '") + delivered[slot] + u"' )").text()));
            item::ItemDatabase::instance().insertDefinition(swapped);
        }
        itemKind(u"rocketLauncher", u"type: 'rocketLauncher'");
        // All three boulders sit at the origin, in the order left, right, medium.
        for (const char16_t* name : {u"crystalBoulderLeft", u"crystalBoulderRight", u"crystalBoulderMedium"})
            boulders.push_back(putItem(name, math::Vector3D(), u"type: 'crystalBoulder'"));
    }
    void TearDown() override {
        ItemStateQuestEndingsTest::TearDown();
        // The real kinds are freed only after the base TearDown, because the swapped kinds in the
        // database still refer to them.
        rocketKinds.clear();
    }
    // A rocket of the colour lying loose on the island.
    item::Item* looseRocket(std::size_t colour) {
        // Built from the real kind, not through the database. Colour indexes inOrder, so 0 is red
        // and 4 is yellow.
        item::Item* made = rocketKinds[colour]->createItem();
        island->insertObject(made);
        return made;
    }
    item::ItemRocketLauncher* launcher() const {
        return dynamic_cast<item::ItemRocketLauncher*>(island->firstItemNamed(Symbol(u"rocketLauncher")));
    }

    // The kinds of the right colours, in slot order (outside the item database).
    std::vector<std::unique_ptr<item::ItemRocketDefinition>> rocketKinds;
    std::vector<item::Item*> boulders;  // left, right, medium
};

TEST_F(StartWaterfallQuestTest, ANewLauncherTakesTheLooseRocketsAndStandsByTheCave) {
    std::vector<item::Item*> loose;
    for (std::size_t colour = 0; colour < 5; ++colour) loose.push_back(looseRocket(colour));
    // A second red is placed, so only one rocket of each colour is expected to be taken.
    item::Item* secondRed = looseRocket(0);
    auto& quest = useDirector<interaction::DirectorStartWaterfall>(u"startWaterfall", *island);
    ASSERT_NE(launcher(), nullptr);
    EXPECT_TRUE(launcher()->isSpecial());
    // The launcher stands at x 300, z 100, at the island's ground height there.
    const float ground = island->definition()->height(math::Vector3D(300, 20, 100));
    EXPECT_EQ(launcher()->position(), math::Vector3D(300, ground, 100));
    for (item::Item* rocket : loose) {
        EXPECT_TRUE(rocket->isMarkedForRemoval()) << utf8(rocket->definitionName());
    }
    EXPECT_FALSE(secondRed->isMarkedForRemoval()) << "one of each colour";
    EXPECT_TRUE(boulders[0]->isSpecial());
    EXPECT_TRUE(boulders[1]->isSpecial());
    // Only the two front boulders, left and right, are made special.
    EXPECT_FALSE(boulders[2]->isSpecial()) << "only the two in front";
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 0);
}

TEST_F(StartWaterfallQuestTest, TheQuestEndsOnceTheLauncherHasFiredAndAnIslandsLauncherKeepsTheLooseRockets) {
    // The island already has a launcher, so the loose blue rocket must stay.
    item::Item* loose = looseRocket(2);
    item::Item* own = putItem(u"rocketLauncher", math::Vector3D(-50, 0, -50));
    auto& quest = useDirector<interaction::DirectorStartWaterfall>(u"startWaterfall", *island);
    ASSERT_EQ(launcher(), own) << "no second launcher";
    EXPECT_FALSE(loose->isMarkedForRemoval());
    // The island's own launcher is moved to the cave spot at x 300, z 100.
    EXPECT_EQ(own->position().x, 300.0f);
    EXPECT_EQ(own->position().z, 100.0f);

    // The launcher fires its five rockets 1.5 s apart; the quest waits for the last.
    g_made.clear();
    // Each 0.5 s frame updates the launcher before the quest. The quest must stay at 0 until the
    // launcher is DONE. The cap of 100 frames, 50 s, ends the loop if firing never finishes.
    int frames = 0;
    while (launcher()->state() != item::ItemRocketLauncher::DONE && frames < 100) {
        EXPECT_EQ(quest.state(), 0);
        launcher()->update(0.5f);
        quest.update(0.5f);
        ++frames;
    }
    ASSERT_EQ(launcher()->state(), item::ItemRocketLauncher::DONE);
    EXPECT_EQ(quest.state(), 1);
    EXPECT_EQ(g_made, admireScene("admireWaterfall"));

    // Completion removes the launcher and takes the special mark off the front boulder.
    quest.complete();
    EXPECT_EQ(quest.state(), 2);
    EXPECT_TRUE(own->isMarkedForRemoval());
    EXPECT_FALSE(boulders[0]->isSpecial());
}

TEST_F(StartWaterfallQuestTest, BeginTakesTheLauncherAndEveryRocket) {
    item::Item* loose = looseRocket(4);
    auto& quest = useDirector<interaction::DirectorStartWaterfall>(u"startWaterfall", *island);
    // This yellow rocket is placed after the quest started, so the first taking cannot have
    // removed it.
    item::Item* secondYellow = looseRocket(4);
    ASSERT_TRUE(loose->isMarkedForRemoval());
    // Calling begin() again must take the later rocket too, remove the launcher or leave none, and
    // clear the front boulder's special mark.
    quest.begin();
    EXPECT_TRUE(launcher() == nullptr || launcher()->isMarkedForRemoval());
    EXPECT_TRUE(secondYellow->isMarkedForRemoval());
    EXPECT_FALSE(boulders[0]->isSpecial());
}

}  // namespace quest_director_testing
