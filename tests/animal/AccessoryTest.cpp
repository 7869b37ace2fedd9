// Animal accessories: the attachment table, attaching an item (who may, how
// near, what sat there before), placing the carried items at their skeleton
// nodes every frame, dropping and removing them, and the questions others ask
// about what an animal carries.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animal/Accessory.h"
#include "animal/AccessoryAttachment.h"
#include "animal/AnimalTesting.h"
#include "support/TestSupport.h"

namespace {

using namespace animal_testing;
using math::Vector3D;

// The monkey's body: a hand at (10, 20), a neck at (0, 30) turned a third of
// a right angle, a head and a node for the hat.
const char16_t* const WEARER_BODY =
    u"( root: ( name: 'body' children: [ ( name: 'hand' animation: ( initialTranslation: [ 10 20 ] ) ) "
    u"  ( name: 'neck' animation: ( initialTranslation: [ 0 30 ] initialRotation: 30 ) ) "
    u"  ( name: 'head' animation: ( initialTranslation: [ 0 40 ] ) ) ( name: 'hat' ) ] ) )";

// Two angles in degrees are the same turn.
void expectSameTurn(float actual, float expected) {
    // std::remainder brings the difference into the range -180 to 180, so angles a whole turn
    // apart match. For example, 350 against -10 differs by 360, which leaves 0.
    EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0.0f, 1e-3f) << actual << " for " << expected;
}

// Each test gets a fresh island, the default attachment table, a monkey on the "monkeyBody"
// skeleton, and seven item kinds. The tests check only what the animal and its items report or
// log.
class AccessoryTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        // Items are placed on this island. objectsOf lists its objects, so a taken item shows as
        // missing from it.
        island = makeIsland();
        ASSERT_NE(island, nullptr);
        // The attachment table is set up before any kind names an attachment, and before any item
        // is attached.
        defineAttachments();
        addSkeletonFrom(u"monkeyBody", WEARER_BODY);
        // The monkey has scale 2, which doubles every skeleton offset in the placement test. Its
        // empty "standFan" action is what the umbrella's and fan's held "stand" actions point to,
        // so it may hold them.
        monkey.reset(addDefinition(u"( name: 'monkey' scale: 2 attachments: [ 'hat' 'necklace' 'shoes' 'saddle' ] "
                                   u"actions: ( default: ( skeleton: 'monkeyBody' ) standFan: ( ) ) )")
                         ->createAnimal());
        // The umbrella and the fan share the held action stand: 'standFan'. That is why holding
        // one takes the place of the other.
        umbrella = &addKind(u"( name: 'umbrella' pickUpable: 'true' heldActions: ( stand: 'standFan' ) )");
        fan = &addKind(u"( name: 'fan' pickUpable: 'true' heldActions: ( stand: 'standFan' ) )");
        rock = &addKind(u"( name: 'rock' )");
        // The hat's worn "stand" action is 'standHat', not the fan's 'standFan'. This is what
        // makes dropForHolding(fan) drop the hat.
        hat = &addKind(u"( name: 'hat' accessoryAttachment: 'hat' wornActions: ( stand: 'standHat' ) )");
        necklace = &addKind(u"( name: 'necklace' accessoryAttachment: 'necklace' )");
        shoes = &addKind(u"( name: 'shoes' accessoryAttachment: 'shoes' )");
        saddle = &addKind(u"( name: 'saddle' accessoryAttachment: 'saddle' )");
        // The log is cleared last, so each test sees only the entries its own steps produce.
        g_animalLog.clear();
    }
    void TearDown() override {
        // The monkey, with whatever it still carries, is destroyed before the base fixture's
        // teardown runs.
        monkey.reset();
        AnimalFixture::TearDown();
    }

    // The item of the kind placed beside the monkey and attached at the
    // attachment (its own, or "heldItem").
    LoggingItem* carry(LoggingItemKind& kind, const char16_t* attachment = u"heldItem") {
        // The item is put exactly at the monkey's position, an offset of zero, which is inside the
        // reach that the range test probes.
        LoggingItem* made = placeItem(kind, monkey->position());
        // A refusal fails the test with the kind's name, but the placed item is still returned.
        EXPECT_TRUE(monkey->attachItem(made, Symbol(attachment))) << utf8(kind.name());
        return made;
    }
    std::string reportedWhile(const std::function<void()>& act) {
        // Only text written to the stream while `act` runs is captured and returned.
        testing_support::CaptureStream stream;
        act();
        return stream.text();
    }

    island::Island* island = nullptr;
    std::unique_ptr<animal::Animal> monkey;
    LoggingItemKind* umbrella = nullptr;
    LoggingItemKind* fan = nullptr;
    LoggingItemKind* rock = nullptr;
    LoggingItemKind* hat = nullptr;
    LoggingItemKind* necklace = nullptr;
    LoggingItemKind* shoes = nullptr;
    LoggingItemKind* saddle = nullptr;
};

TEST_F(AccessoryTest, TheAttachmentsAreReadFromTheirScript) {
    const animal::AccessoryAttachment* held = animal::attachment(Symbol(u"heldItem"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->parent, Symbol(u"hand"));
    EXPECT_EQ(held->type, animal::AccessoryAttachment::HELD);
    const animal::AccessoryAttachment* worn = animal::attachment(Symbol(u"necklace"));
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->positionAsChild.y, 5.0f);
    EXPECT_EQ(worn->type, animal::AccessoryAttachment::WORN);
    // 'saddle' reads as FIXED. Such an entry makes no kind wearable, as the saddle's isWearable
    // shows.
    EXPECT_EQ(animal::attachment(Symbol(u"saddle"))->type, animal::AccessoryAttachment::FIXED);
    EXPECT_FALSE(animal::hasAttachment(Symbol(u"tail")));
    EXPECT_TRUE(hat->isWearable());
    EXPECT_FALSE(saddle->isWearable());
    EXPECT_EQ(hat->accessoryAttachmentEntry(), animal::attachment(Symbol(u"hat")));
    EXPECT_EQ(saddle->accessoryAttachmentEntry(), animal::attachment(Symbol(u"saddle")));
    EXPECT_EQ(umbrella->accessoryAttachmentEntry(), nullptr);
    EXPECT_FALSE(umbrella->isWearable());

    // Read again: the table is made anew; an odd type is 3, an element that
    // is no dictionary is left out; an entry without a node makes no item
    // without an attachment wearable.
    define(u"defineAccessoryAttachments", u"[ ( node: 'tail' type: 'dangling' ) 7 ( type: 'worn' ) ]");
    // Reading the script again replaces the whole table. 'heldItem' and 'hat' vanish, so the hat
    // stops being wearable.
    animal::defineAccessoryAttachments();
    EXPECT_FALSE(umbrella->isWearable());
    EXPECT_FALSE(hat->isWearable());
    EXPECT_FALSE(animal::hasAttachment(Symbol(u"heldItem")));
    ASSERT_TRUE(animal::hasAttachment(Symbol(u"tail")));
    // The unknown type 'dangling' reads as OTHER.
    EXPECT_EQ(animal::attachment(Symbol(u"tail"))->type, animal::AccessoryAttachment::OTHER);
}

// Above or below, up to 100 away is in reach. Across, what counts is the distance in x and z
// together, at most 40. (24, 90, -32) is exactly sqrt(24² + 32²) = 40 across and is taken. (24.1,
// 0, 32) is about 40.06 across and is refused.
TEST_F(AccessoryTest, AnItemIsTakenWithin100AboveOrBelowAnd40Across) {
    // The monkey stands away from the origin, so the offsets are tested relative to its own
    // position.
    monkey->setPosition(Vector3D(20, 0, -30));
    struct Case {
        Vector3D offset;
        bool taken;
    };
    const Case cases[] = {
        {{0, 100, 0}, true},    {{0, 100.5f, 0}, false}, {{0, -100, 0}, true},   {{0, -100.5f, 0}, false},
        {{40, 0, 0}, true},     {{40.1f, 0, 0}, false},  {{0, 0, -40}, true},    {{0, 0, 40.1f}, false},
        {{24, 90, -32}, true},  {{24.1f, 0, 32}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << " " << c.offset.y << " " << c.offset.z);
        // The log is cleared for each case, so "umbrella picked up" must come from this case's
        // attach.
        g_animalLog.clear();
        LoggingItem* made = placeItem(*umbrella, monkey->position() + c.offset);
        EXPECT_EQ(monkey->attachItem(made, Symbol(u"heldItem")), c.taken);
        EXPECT_EQ(monkey->hasItem(made), c.taken);
        EXPECT_EQ(objectsOf(*island), c.taken ? std::vector<std::string>{} : std::vector<std::string>{"umbrella"})
            << "a taken item leaves the island";
        if (c.taken) {
            EXPECT_TRUE(made->isHeld());
            EXPECT_EQ(g_animalLog, std::vector<std::string>{"umbrella picked up"});
            // Dropping clears the held flag. The drop is done before the next case so that the
            // monkey's hand is empty again.
            monkey->dropHeld();
            EXPECT_FALSE(made->isHeld());
        }
        // The item is removed from the island in every case, whether it was dropped back or never
        // taken. That way the next case's objectsOf sees only its own item.
        island->removeObject(made);
    }
}

TEST_F(AccessoryTest, AnItemTheAnimalMayNotHoldOrAnUnknownAttachmentIsRefused) {
    LoggingItem* stone = placeItem(*rock, monkey->position());
    // A rock kind without pickUpable may not be held at all.
    EXPECT_FALSE(monkey->attachItem(stone, Symbol(u"heldItem"))) << "not pick-upable";
    // An umbrella whose held action the monkey lacks.
    LoggingItemKind& parasol = addKind(u"( name: 'parasol' pickUpable: 'true' heldActions: ( stand: 'standShade' ) )");
    // The parasol is pick-upable, but its held "stand" action 'standShade' is not among the
    // monkey's actions, so it is refused.
    EXPECT_FALSE(monkey->attachItem(placeItem(parasol, monkey->position()), Symbol(u"heldItem")));

    const std::string reported =
        reportedWhile([&] { EXPECT_FALSE(monkey->attachItem(stone, Symbol(u"backpack"))); });
    EXPECT_NE(reported.find("WARNING"), std::string::npos);
    EXPECT_NE(reported.find("'backpack'"), std::string::npos) << reported;
    EXPECT_TRUE(monkey->accessories().empty());
    EXPECT_EQ(objectsOf(*island).size(), 2u) << "both still lie on the island";
}

TEST_F(AccessoryTest, ASecondItemAtAnAttachmentDropsTheFirst) {
    LoggingItem* first = carry(*umbrella);
    g_animalLog.clear();
    std::string reported;
    LoggingItem* second = placeItem(*fan, monkey->position());
    // attachItem still takes the second item. It drops the first itself, after warning that the
    // animal should already have dropped it.
    reported = reportedWhile([&] { EXPECT_TRUE(monkey->attachItem(second, Symbol(u"heldItem"))); });
    EXPECT_NE(reported.find("Animal should have already dropped item: umbrella"), std::string::npos) << reported;
    // The drop is logged before the pick-up.
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"umbrella dropped", "fan picked up"}));
    EXPECT_EQ(monkey->firstHeld(), second);
    EXPECT_EQ(objectsOf(*island), std::vector<std::string>{"umbrella"});
    EXPECT_FALSE(monkey->hasItem(first));
}

TEST_F(AccessoryTest, CarriedItemsFollowTheirNodesWithTheAnimalsFacingAndTurn) {
    LoggingItem* held = carry(*umbrella);
    LoggingItem* worn = carry(*necklace, u"necklace");
    LoggingItem* fixed = carry(*saddle, u"saddle");
    // The fixed item gets its own position and rotation, so the test can show that
    // positionAccessories leaves them as they are.
    fixed->setPosition(Vector3D(1, 2, 3));
    fixed->setRotation(12);

    // A point of the skeleton (x, y) seen from the animal at (100, 0, -50),
    // scale 2, turned by `turn` degrees clockwise, mirrored when facing left.
    const auto placed = [](float x, float y, float turn, bool left) {
        // Facing left mirrors x through a scale of -2. At turn 0, facing right, the hand (10, 20)
        // lands at (120, 40, -50); facing left it lands at (80, 40, -50).
        const float sx = (left ? -2.0f : 2.0f) * x;
        const float sy = 2.0f * y;
        const float a = turn * 3.14159265f / 180.0f;
        return Vector3D(100 + sx * std::cos(a) + sy * std::sin(a), -sx * std::sin(a) + sy * std::cos(a), -50);
    };
    struct Case {
        float turn;
        bool left;
        float heldRotation;
        float wornRotation;
    };
    // A held item's rotation is the turn alone. A worn item adds the neck's 30 when facing right
    // and subtracts it when facing left. So facing left, turn 0 gives -30, read as 330, and turn
    // 20 gives -10, read as 350.
    const Case cases[] = {{0, false, 0, 30}, {0, true, 0, 330}, {20, false, 20, 50}, {20, true, 20, 350}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.turn << (c.left ? " left" : " right"));
        // Position, turn and facing are set for every case. Carried items move only when
        // positionAccessories is called.
        monkey->setPosition(Vector3D(100, 0, -50));
        monkey->setRotation(c.turn);
        monkey->setOrientation(c.left ? island::Object::LEFT : island::Object::RIGHT);
        monkey->positionAccessories();
        expectNear(held->position(), placed(10, 20, c.turn, c.left));
        expectSameTurn(held->rotation(), c.heldRotation);
        EXPECT_EQ(held->orientation(), c.left ? island::Object::LEFT : island::Object::RIGHT);
        // The necklace hangs 5 along the neck's own y axis, turned 30.
        const float n = 30 * 3.14159265f / 180.0f;
        // The offset (0, 5) turned by 30 is about (2.5, 4.33). Added to the neck at (0, 30), this
        // gives the skeleton point (2.5, 34.33), which then goes through the monkey's scale,
        // facing and turn.
        expectNear(worn->position(), placed(5 * std::sin(n), 30 + 5 * std::cos(n), c.turn, c.left));
        expectSameTurn(worn->rotation(), c.wornRotation);
        EXPECT_EQ(worn->orientation(), c.left ? island::Object::LEFT : island::Object::RIGHT);
        // A fixed item is never moved.
        EXPECT_EQ(fixed->position(), Vector3D(1, 2, 3));
        EXPECT_EQ(fixed->rotation(), 12.0f);
    }
}

TEST_F(AccessoryTest, AnItemWhoseNodeTheSkeletonLacksIsDropped) {
    carry(*umbrella);
    // The monkey's attachments include 'shoes', but monkeyBody has no node of that name, so the
    // shoes can be worn now and are dropped once they are placed.
    LoggingItem* feet = carry(*shoes, u"shoes");
    carry(*saddle, u"saddle");
    g_animalLog.clear();
    std::string reported = reportedWhile([&] { monkey->positionAccessories(); });
    EXPECT_NE(reported.find("Node not found for accessory, item: shoes, animal: monkey, accessory type: worn, "
                            "attachment name: shoes"),
              std::string::npos)
        << reported;
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"shoes dropped"});
    EXPECT_EQ(objectsOf(*island), std::vector<std::string>{"shoes"});
    EXPECT_FALSE(monkey->hasItem(feet));
    EXPECT_TRUE(monkey->hasHeld()) << "the next one is placed still";
    EXPECT_TRUE(monkey->hasFixed()) << "a fixed one is never looked at";

    // An attachment that the table no longer has: dropped the same way.
    carry(*hat, u"hat");
    // The table now holds only 'heldItem'. The worn hat's attachment is gone from it.
    define(u"defineAccessoryAttachments", u"[ ( node: 'heldItem' parent: 'hand' type: 'held' ) ]");
    animal::defineAccessoryAttachments();
    reported = reportedWhile([&] { monkey->positionAccessories(); });
    EXPECT_NE(reported.find("item: hat, animal: monkey, accessory type: worn, attachment name: hat"),
              std::string::npos)
        << reported;
    EXPECT_FALSE(monkey->hasWornNamed(Symbol(u"hat")));
    EXPECT_TRUE(monkey->hasHeldNamed(Symbol(u"umbrella")));
}

TEST_F(AccessoryTest, HoldingOrWearingAnItemDropsWhatDoesNotGoWithIt) {
    carry(*umbrella);
    carry(*hat, u"hat");
    carry(*necklace, u"necklace");
    carry(*saddle, u"saddle");
    // A fan held: the umbrella goes (held), the hat too (its "stand" is
    // another than the fan's); the necklace and the saddle stay.
    g_animalLog.clear();
    // Holding a fan drops the other held item, and drops any worn item whose action for the same
    // name differs from the fan's.
    monkey->dropForHolding(*fan);
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"umbrella dropped", "hat dropped"}));

    // A cap worn over "stand" as the hat: the hat would go; the necklace
    // changes nothing, and held items are no matter.
    carry(*hat, u"hat");
    carry(*fan);
    // The cap shares the hat's attachment but uses a different "stand" action, 'standCap'. The bow
    // uses the same 'standHat' as the hat.
    LoggingItemKind& cap = addKind(u"( name: 'cap' accessoryAttachment: 'hat' wornActions: ( stand: 'standCap' ) )");
    LoggingItemKind& bow = addKind(u"( name: 'bow' accessoryAttachment: 'hat' wornActions: ( stand: 'standHat' ) )");
    g_animalLog.clear();
    monkey->dropForWearing(bow);
    EXPECT_TRUE(g_animalLog.empty()) << "the same replacement goes together";
    monkey->dropForWearing(cap);
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"hat dropped"});
    EXPECT_TRUE(monkey->hasHeldNamed(Symbol(u"fan")));
    EXPECT_TRUE(monkey->hasWornNamed(Symbol(u"necklace")));
    EXPECT_TRUE(monkey->hasFixedNamed(Symbol(u"saddle")));
}

TEST_F(AccessoryTest, WhatTheAnimalCarriesAndLettingGoOfIt) {
    LoggingItem* held = carry(*umbrella);
    LoggingItem* worn = carry(*hat, u"hat");
    carry(*saddle, u"saddle");
    EXPECT_EQ(monkey->firstHeld(), held);
    EXPECT_EQ(monkey->accessoryAt(Symbol(u"hat"))->item(), worn);
    EXPECT_TRUE(monkey->hasAccessoryAt(Symbol(u"saddle")));
    EXPECT_FALSE(monkey->hasAccessoryAt(Symbol(u"necklace")));
    EXPECT_TRUE(monkey->hasItemNamed(Symbol(u"hat"), animal::Accessory::WORN));
    EXPECT_FALSE(monkey->hasItemNamed(Symbol(u"hat"), animal::Accessory::HELD));
    EXPECT_TRUE(monkey->holdsItemNamed(Symbol(u"saddle")));
    EXPECT_FALSE(monkey->holdsItemNamed(Symbol(u"fan")));
    EXPECT_FALSE(monkey->holdsSpecialItem());
    // Marking the held item special is enough for holdsSpecialItem to report it.
    held->setSpecial(true);
    EXPECT_TRUE(monkey->holdsSpecialItem());

    // Removing deletes the item; dropping puts it back, the last first.
    g_animalLog.clear();
    // removeHeld takes the item away without a drop entry in the log.
    monkey->removeHeld();
    EXPECT_FALSE(monkey->hasHeld());
    EXPECT_TRUE(g_animalLog.empty());
    // Items are dropped in the reverse of the order they were attached: the saddle goes before the
    // hat.
    monkey->dropAllAccessories();
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"saddle dropped", "hat dropped"}));
    // The hat and the saddle are back on the island; the removed umbrella is not.
    EXPECT_EQ(objectsOf(*island).size(), 2u);
    EXPECT_TRUE(monkey->accessories().empty());
}

}  // namespace
