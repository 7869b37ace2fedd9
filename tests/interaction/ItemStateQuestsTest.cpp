// The item-state quests on the director tests' island: the spiders quest
// waits for the monkey's flight and lets only cannon flowers catch it, the
// boulder count and its texts, the palace press that goes to the nearest
// piece within reach, and the quests registered under their names.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "interaction/BoatRepairInteractions.h"
#include "interaction/DirectorClearSpiders.h"
#include "interaction/DirectorRepairPalace.h"
#include "interaction/DirectorRevealCrystals.h"
#include "interaction/DirectorTesting.h"
#include "interaction/InteractionRegistrations.h"
#include "island/Island.h"
#include "item/AttachLine.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemDatabase.h"
#include "item/ItemPalacePiece.h"
#include "item/ItemQuestScenery.h"
#include "item/ItemSpider.h"
#include "video/Camera.h"

namespace director_testing {

namespace {

// Grants "placePearl" and notes the piece of each request.
class PiecePearlQuery : public interaction::InteractionQuery {
public:
    Symbol name() const override { return Symbol(u"placePearl"); }
    // Only a place-pearl record with both an animal and a piece is accepted. Each accepted request
    // appends the piece's definition name and the level to pieces, for example "gazebo at 2", and
    // then hands create a new one-animal record for the same animal.
    interaction::InteractionArgs* validate(interaction::InteractionArgs& args, std::int32_t level) override {
        auto* record = dynamic_cast<interaction::InteractionArgsPlacePearl*>(&args);
        if (!record || !record->animal || !record->piece) return nullptr;
        pieces.push_back(utf8(record->piece->definitionName()) + " at " + std::to_string(level));
        return new interaction::InteractionArgsOneAnimal(record->animal);
    }
    // Wraps the accepted record in a DirectorTestInteraction named placePearl and passes on
    // whether the request came from the user.
    interaction::Interaction* create(interaction::InteractionArgs* args, bool user) override {
        return new DirectorTestInteraction(name(), args, user);
    }
    // Holds one entry per accepted validate call, in call order. The palace test clears it between
    // presses so that each press is checked on its own.
    std::vector<std::string> pieces;
};

}  // namespace

class ItemStateQuestsTest : public DirectorFixture {
protected:
    // The base setup runs first, and then the idle and celebrate queries are added for every test
    // in this fixture.
    void SetUp() override {
        DirectorFixture::SetUp();
        query(u"idle");
        query(u"celebrate");
    }

    // An item of a kind of the class, read from the keys, on the island.
    template <typename Definition, typename Kind>
    Kind& addItem(const char16_t* keys) {
        // The new definition is read from the keys and inserted into the shared item database
        // before an item is created from it. The item is then put on the island and returned by
        // reference, so Definition must be a kind that creates a Kind.
        auto* kind = new Definition();
        kind->read(dictionary(keys));
        item::ItemDatabase::instance().insertDefinition(kind);
        auto* made = dynamic_cast<Kind*>(kind->createItem());
        EXPECT_NE(made, nullptr);
        island->insertObject(made);
        return *made;
    }
    item::ItemSpider& addSpider(const char16_t* name) {
        // Only the name varies between spiders: all of them share the thread position (0, 300, 0),
        // the length 200 and the wait duration 1.
        const String keys = String(u"( name: '") + name +
                            u"' threadPosition: [ 0 300 0 ] threadLength: 200 waitDuration: 1 )";
        return addItem<item::ItemSpiderDefinition, item::ItemSpider>(keys.text());
    }
    item::ItemCrystalBoulder& addBoulder(const char16_t* name) {
        // A boulder needs nothing but its name; the quest looks for boulders under these names.
        const String keys = String(u"( name: '") + name + u"' )";
        return addItem<item::ItemCrystalBoulderDefinition, item::ItemCrystalBoulder>(keys.text());
    }
    item::ItemPalacePiece& addPiece(const char16_t* name, const char16_t* position) {
        // The position is pasted into the keys as text, so callers pass a bracketed vector such as
        // "[ -20 0 0 ]".
        const String keys = String(u"( name: '") + name + u"' icon: 'star' fixedPosition: " + position + u" )";
        return addItem<item::ItemPalacePieceDefinition, item::ItemPalacePiece>(keys.text());
    }
    static framework::Event press(const math::Vector2D& at) {
        // Builds a button-1 press at the screen point. The int casts truncate toward zero, so
        // (103.7, 50.2) becomes (103, 50).
        return framework::Event(framework::Event::MOUSE_BUTTON_DOWN,
                                math::Point(static_cast<int>(at.x), static_cast<int>(at.y)), 1);
    }
};

TEST_F(ItemStateQuestsTest, TheQuestsAreMadeByTheirNames) {
    interaction::registerDirectors();
    // Every row the start-up call made goes again.
    for (const char16_t* name :
         {u"default", u"taskSkip", u"buildRaft", u"catchMoby", u"clearSpiders", u"cookForgetMeNots", u"digCannon",
          u"growGemFlower", u"repairPalace", u"revealCrystals", u"searchShipwreck", u"snorkelLocket",
          u"startWaterfall", u"windSong"})
        directors.push_back(Symbol(name));
    // Only part of the registered directors is checked here. Each of them must be made by
    // setDirector and report back the very name it was asked for.
    const char16_t* const names[] = {u"clearSpiders",  u"cookForgetMeNots", u"growGemFlower", u"repairPalace",
                                     u"revealCrystals", u"startWaterfall",   u"windSong"};
    for (const char16_t* name : names) {
        island->interactionManager().setDirector(Symbol(name));
        // The name is streamed into the failure message so that a missing director can be told
        // apart from the others.
        ASSERT_NE(island->interactionManager().director(), nullptr) << utf8(Symbol(name));
        EXPECT_EQ(island->interactionManager().director()->name(), Symbol(name));
    }
    // Switches the manager back to the default director once the loop is done.
    island->interactionManager().setDirector(Symbol(u"default"));
}

TEST_F(ItemStateQuestsTest, ClearSpidersWaitsForTheMonkeysFlightAndCatchesOnlyOnCannonFlowers) {
    animal::Animal* monkey = putAnimal(u"monkey", *island);
    query(u"admireDoor");
    query(u"launch");
    item::ItemSpider& first = addSpider(u"spider0");
    item::ItemSpider& second = addSpider(u"spider1");
    // The quest is made after both spiders exist, so it finds both, marks them special and counts
    // two hanging.
    auto& quest = useDirector<interaction::DirectorClearSpiders>(u"clearSpiders", *island);
    EXPECT_TRUE(first.isSpecial());
    EXPECT_TRUE(second.isSpecial());
    EXPECT_EQ(quest.hangingSpiders(), 2);

    // Snapping the first thread at its own body position drops that spider. Because the second
    // still hangs, update keeps state 0.
    first.snapThread(first.bodyPosition());
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 0) << "one spider still hangs";

    // The last spider falls while the monkey is still in the air.
    interaction::InteractionArgsAnimal flight(monkey);
    // The launch is accepted at the director's interrupt level, so the monkey is in flight when
    // the last spider falls.
    ASSERT_TRUE(quest.requestInteraction(Symbol(u"launch"), flight, interaction::INTERRUPT_DIRECTOR));
    second.snapThread(second.bodyPosition());
    EXPECT_EQ(quest.hangingSpiders(), 0);
    quest.update(0.1f);
    // No spider hangs now, yet the state stays 0 while the flight is still running.
    EXPECT_EQ(quest.state(), 0) << "the flight ends first";

    // Clearing the manager ends the flight. g_made is emptied so that the first entry after the
    // next update is the one the quest makes on reaching state 1.
    island->interactionManager().clear();
    g_made.clear();
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 1);
    ASSERT_FALSE(g_made.empty());
    EXPECT_EQ(g_made[0], "admireDoor monkey 3 auto");

    // Only a cannon flower's line catches a flying animal.
    auto& flower = addItem<item::ItemCannonFlowerDefinition, item::ItemCannonFlower>(u"( name: 'cannonFlowerMedium' )");
    // Both lines share one line definition and differ only in the item they are attached to, the
    // cannon flower or the first spider.
    item::AttachLineDefinition lineKind;
    item::AttachLine flowerLine(&lineKind, &flower);
    item::AttachLine spiderLine(&lineKind, &first);
    EXPECT_TRUE(quest.canCatchLaunched(flowerLine));
    EXPECT_FALSE(quest.canCatchLaunched(spiderLine));

    // Completing takes the flower and the spiders away.
    quest.complete();
    // complete moves the quest to state 2 and marks the flower and the spiders for removal.
    EXPECT_EQ(quest.state(), 2);
    EXPECT_TRUE(flower.isMarkedForRemoval());
    EXPECT_TRUE(first.isMarkedForRemoval());
}

TEST_F(ItemStateQuestsTest, RevealCrystalsCountsTheUnbrokenBouldersAndNamesTheLastOne) {
    putAnimal(u"monkey", *island);
    query(u"admireCrystals");
    item::ItemCrystalBoulder& left = addBoulder(u"crystalBoulderLeft");
    item::ItemCrystalBoulder& right = addBoulder(u"crystalBoulderRight");
    item::ItemCrystalBoulder& large = addBoulder(u"crystalBoulderLarge");
    // "crystalBoulderMedium" is missing: it is skipped.
    left.reset();
    right.reset();
    large.reset();
    auto& quest = useDirector<interaction::DirectorRevealCrystals>(u"revealCrystals", *island);
    EXPECT_TRUE(left.isSpecial());
    // Only the three boulders that exist are counted.
    EXPECT_EQ(quest.unbrokenBoulders(), 3);
    // A cracked boulder still counts as unbroken, but one that is revealing its crystal does not:
    // 3 becomes 2.
    right.setState(item::ItemCrystalBoulder::CRACKED);
    large.setState(item::ItemCrystalBoulder::CRYSTAL_REVEALING);
    EXPECT_EQ(quest.unbrokenBoulders(), 2) << "a cracked boulder still counts";

    // boulderText puts the count into the many text while more than one boulder is left, as in
    // "Break 2 boulders". With exactly one left it returns the last text instead.
    const String many(u"Break %d boulders");
    const String last(u"Break the last boulder");
    const struct {
        std::int32_t left;
        const char* shown;
    } texts[] = {{3, "Break 3 boulders"}, {2, "Break 2 boulders"}, {1, "Break the last boulder"}};
    for (const auto& c : texts)
        EXPECT_EQ(interaction::DirectorRevealCrystals::boulderText(c.left, many, last).toUtf8(), c.shown) << c.left;

    // With left and right revealed and large still revealing, no boulder counts as unbroken, so
    // the next update reaches state 1.
    left.setState(item::ItemCrystalBoulder::CRYSTAL_REVEALED);
    right.setState(item::ItemCrystalBoulder::CRYSTAL_REVEALED);
    g_made.clear();
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 1);
    ASSERT_FALSE(g_made.empty());
    EXPECT_EQ(g_made[0], "admireCrystals monkey 3 auto");

    // Beginning the quest again puts the boulder back to ENCASED and takes away its special mark.
    quest.begin();
    EXPECT_EQ(left.state(), item::ItemCrystalBoulder::ENCASED);
    EXPECT_FALSE(left.isSpecial());
}

TEST_F(ItemStateQuestsTest, APalacePressGoesToTheNearestPieceWithin40PixelsElseToTheBase) {
    putAnimal(u"monkey", *island);
    // Registering the recording query under placePearl lets the test see which piece each press
    // asks for and at what level.
    auto* pearls = new PiecePearlQuery();
    interaction::InteractionQueryRegistry::instance().add(pearls);
    registered.push_back(pearls->name());
    item::ItemPalacePiece& bridge = addPiece(u"bridge", u"[ -20 0 0 ]");
    item::ItemPalacePiece& gazebo = addPiece(u"gazebo", u"[ 20 0 0 ]");
    auto& quest = useDirector<interaction::DirectorRepairPalace>(u"repairPalace", *island);
    EXPECT_TRUE(bridge.isSpecial());
    EXPECT_TRUE(gazebo.isSpecial());

    // The pieces are compared in screen space, through the island's camera projection.
    const math::Vector2D atBridge = island->camera().project(bridge.position());
    const math::Vector2D atGazebo = island->camera().project(gazebo.position());
    const float apart = atGazebo.x - atBridge.x;
    // Keeping the gap between 10 and 60 puts every probe below within 40 of a piece. With a gap of
    // 40, for example, the 0.75 probe is 30 from the bridge and 10 from the gazebo, so it goes to
    // the gazebo. The 0.5 probe is 20 from each, and the tie goes to the bridge, which was added
    // first.
    ASSERT_GT(apart, 10.0f);
    ASSERT_LT(apart, 60.0f) << "the two pieces lie within reach of one press";

    // Between the two but nearer the gazebo: the gazebo. Exactly between: the earlier piece.
    EXPECT_EQ(quest.pieceNear(math::Vector2D(atBridge.x + apart * 0.75f, atBridge.y)), &gazebo);
    EXPECT_EQ(quest.pieceNear(math::Vector2D(atBridge.x + apart * 0.5f, atBridge.y)), &bridge);
    // Reach is strictly less than 40 pixels: a probe 39 to the left of the bridge still finds it,
    // while one 40 to the left finds nothing.
    EXPECT_EQ(quest.pieceNear(math::Vector2D(atBridge.x - 39.0f, atBridge.y)), &bridge);
    EXPECT_EQ(quest.pieceNear(math::Vector2D(atBridge.x - 40.0f, atBridge.y)), nullptr) << "40 is too far";

    // A press 5 pixels from the gazebo is handled and asks placePearl for the gazebo at level 2.
    EXPECT_TRUE(quest.handleInput(press(math::Vector2D(atGazebo.x + 5.0f, atGazebo.y))));
    EXPECT_EQ(pearls->pieces, (std::vector<std::string>{"gazebo at 2"}));

    // A press far from every piece is the base's: the monkey is sent there, no pearl.
    pearls->pieces.clear();
    // A press about 283 pixels from the bridge is beyond reach of every piece, so no placePearl
    // request is recorded.
    quest.handleInput(press(math::Vector2D(atBridge.x - 200.0f, atBridge.y + 200.0f)));
    EXPECT_TRUE(pearls->pieces.empty());

    // Repaired pieces end the quest with all four admiring (the others are missing here).
    query(u"admirePalace");
    g_made.clear();
    // One repaired piece out of two is not enough, so the state stays 0.
    bridge.setState(item::ItemPalacePiece::REPAIRED);
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 0);
    gazebo.setState(item::ItemPalacePiece::REPAIRED);
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 1);
    ASSERT_FALSE(g_made.empty());
    EXPECT_EQ(g_made[0], "admirePalace monkey 3 auto");
    // complete leaves the state at 1 and clears the pieces' special mark.
    quest.complete();
    EXPECT_EQ(quest.state(), 1) << "the state stays";
    EXPECT_FALSE(bridge.isSpecial());
}

}  // namespace director_testing
