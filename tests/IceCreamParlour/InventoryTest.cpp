// A serving level's description and the parlour's inventory: read from a
// level's dictionary, a required key missing or of another type reported
// with its field kept, the inventory written and read back, grown, its random
// cone, and the inventories kept in the player's profile per venue and level.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "IceCreamParlour/source/CustomerKind.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlourTesting.h"
#include "bang/Dictionary.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

const char16_t* const FULL_DESCRIPTION =
    u"( duration: 90 goal: 150 expertGoal: 250 customerSpawnDelay: 7.5 maxCustomers: 4 maxScoops: 3 "
    u"  customers: [ 'granny' 'walrus' 7 'orca' ] venue: 'resort' )";

// The full description without the key; the key holding "'wrong'" instead when asked.
std::u16string descriptionWithout(const std::u16string& key, bool wrongType) {
    // The result is the full description minus one key, optionally with that key re-added holding
    // a double-quoted value of another type.
    std::u16string text = FULL_DESCRIPTION;
    // The search includes the leading space and the colon, so a key matches only as a whole word:
    // " goal:" is not found inside " expertGoal:".
    const std::size_t at = text.find(u" " + key + u":");
    // The customer list's value ends after its closing bracket. Any other value ends at the first
    // space after the value starts, two places past the colon. For goal, the erase takes " goal:
    // 150" and leaves one space before "expertGoal".
    const std::size_t valueEnd = key == u"customers" ? text.find(u"]", at) + 1 : text.find(u' ', text.find(u':', at) + 2);
    text.erase(at, valueEnd - at);
    // The wrong-typed pair goes just before the closing parenthesis. The tests expect its
    // double-quoted value to fail every typed lookup, the symbol lookup included.
    if (wrongType) text.insert(text.size() - 1, u" " + key + u": \"wrong\" ");
    return text;
}

}  // namespace

class ParlourRecordsTest : public ParlourFixture {
protected:
    // The script is parsed by the fixture's dictionary helper and handed to the Inventory
    // constructor.
    std::unique_ptr<Inventory> inventoryOf(const char16_t* script) {
        return std::make_unique<Inventory>(dictionary(script));
    }
    // A multiset holds each name as often as its entry appears, so two inventories compare equal
    // on names and counts whatever their order.
    static std::multiset<std::string> flavorNames(const Inventory& inventory) {
        std::multiset<std::string> names;
        for (unsigned i = 0; i < inventory.flavorCount(); ++i)
            names.insert(flavorName(inventory.flavor(i)).toNonNullString().toUtf8());
        return names;
    }
};

TEST_F(ParlourRecordsTest, ADescriptionReadsEveryKeyAndLeavesUnknownKindsAside) {
    LevelDescription description;
    description.read(dictionary(FULL_DESCRIPTION));
    EXPECT_FLOAT_EQ(description.duration(), 90.0f);
    EXPECT_EQ(description.goal(), 150u);
    EXPECT_EQ(description.expertGoal(), 250u);
    EXPECT_FLOAT_EQ(description.customerSpawnDelay(), 7.5f);
    EXPECT_EQ(description.maxCustomers(), 4u);
    EXPECT_EQ(description.maxScoops(), 3u);
    EXPECT_EQ(description.venue(), Symbol(u"resort"));
    std::string kinds;
    // Running from -1 through CUSTOMER_OTHER also checks the values just outside the real kinds.
    // The nine characters expected imply CUSTOMER_OTHER is 7, with granny at 1 and orca at 6 the
    // only kinds allowed; the number 7 in the list is not taken as a kind.
    for (int kind = -1; kind <= CUSTOMER_OTHER; ++kind) kinds += description.allowsCustomerKind(kind) ? "1" : "0";
    EXPECT_EQ(kinds, "001000010") << "granny and orca only";
    EXPECT_EQ(customerKindFromName(Symbol(u"seal")), CUSTOMER_SEAL);
    // An unknown name maps to CUSTOMER_OTHER, and that kind's name is the empty symbol.
    EXPECT_EQ(customerKindFromName(Symbol(u"walrus")), CUSTOMER_OTHER);
    EXPECT_EQ(customerKindName(CUSTOMER_MONKEY), Symbol(u"monkey"));
    EXPECT_EQ(customerKindName(CUSTOMER_OTHER), Symbol::empty());
}

TEST_F(ParlourRecordsTest, ADescriptionReadAgainAllowsOnlyTheKindsOfItsNewList) {
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char* kinds;  // normal granny mafia monkey dolphin seal orca
    };
    // Each case reads the same description twice with only the customer list changed, so the
    // expected kinds test a replace rather than a merge: normal and granny, then normal, leaves
    // normal alone.
    const Case cases[] = {
        {u"[ 'normal' 'granny' ]", u"[ 'normal' ]", "1000000"},
        {u"[ 'monkey' 'orca' ]", u"[ 'seal' ]", "0000010"},
        {u"[ 'normal' ]", u"[ ]", "0000000"},
        // A second list of the wrong type is reported and leaves the first.
        {u"[ 'granny' ]", u"'normal'", "0100000"},
    };
    for (const Case& c : cases) {
        const std::string what = String(c.first).toUtf8() + " then " + String(c.second).toUtf8();
        LevelDescription description;
        testing_support::CaptureStream log;
        // Both reads go through one object, so the second list must clear what the first allowed
        // unless the second is refused.
        for (const char16_t* list : {c.first, c.second})
            description.read(dictionary((u"( duration: 90 goal: 1 expertGoal: 2 customerSpawnDelay: 5 maxCustomers: 1 "
                                         u"maxScoops: 1 venue: 'cart' customers: " + std::u16string(list) + u" )").c_str()));
        log.text();
        std::string kinds;
        // These are the seven kinds from CUSTOMER_NORMAL up to, but not including, CUSTOMER_OTHER,
        // in the order the Case comment names.
        for (int kind = CUSTOMER_NORMAL; kind < CUSTOMER_OTHER; ++kind) kinds += description.allowsCustomerKind(kind) ? "1" : "0";
        EXPECT_EQ(kinds, c.kinds) << what;
    }
}

// These options are what goal, expertGoal and customerSpawnDelay keep when their key fails. The
// other fallbacks (duration 180, maxCustomers 5, maxScoops 1, no kinds, the empty venue) are not
// set here; they are the values expected below.
TEST_F(ParlourRecordsTest, ARequiredKeyMissingOrOfAnotherTypeIsReportedAndKeepsItsStartingValue) {
    options().goal = 111;
    options().expertGoal = 222;
    options().customerSpawnDelay = 3.0f;
    struct Case {
        const char16_t* key;
        const char* lookup;
    };
    // Each expected report quotes the typed lookup that failed, so changing a lookup's key
    // constant or its type means changing it here too.
    const Case cases[] = {
        {u"duration", "t = dict.lookupTyped( DURATION, bang::TYPE_NUM )"},
        {u"goal", "t = dict.lookupTyped( GOAL, bang::TYPE_NUM )"},
        {u"expertGoal", "t = dict.lookupTyped( EXPERT_GOAL, bang::TYPE_NUM )"},
        {u"customerSpawnDelay", "t = dict.lookupTyped( CUSTOMER_SPAWN_DELAY, bang::TYPE_NUM )"},
        {u"maxCustomers", "t = dict.lookupTyped( MAX_CUSTOMERS, bang::TYPE_NUM )"},
        {u"maxScoops", "t = dict.lookupTyped( MAX_SCOOPS, bang::TYPE_NUM )"},
        {u"customers", "t = dict.lookupTyped( CUSTOMERS, bang::TYPE_ARRAY )"},
        {u"venue", "t = dict.lookupTyped( VENUE, bang::TYPE_SYMBOL )"},
    };
    for (const Case& c : cases) {
        for (bool wrongType : {false, true}) {
            const std::string what = String(c.key).toUtf8() + (wrongType ? " of another type" : " missing");
            LevelDescription description;
            testing_support::CaptureStream log;
            // Each description lacks just one key, or holds it with a value of the wrong type, and
            // is otherwise the full one.
            description.read(dictionary(descriptionWithout(c.key, wrongType).c_str()));
            const std::string text = log.text();
            EXPECT_NE(text.find(c.lookup), std::string::npos) << what << "\n" << text;
            EXPECT_NE(text.find("iceCreamParlour::LevelDescription::read"), std::string::npos) << what;
            EXPECT_NE(text.find("IceCreamParlourLevelDescription"), std::string::npos) << what;
            // No other "lookupTyped" may follow the expected one, so one failing key gives exactly
            // one report.
            EXPECT_EQ(text.find("lookupTyped", text.find(c.lookup) + std::strlen(c.lookup)), std::string::npos) << what << ": one report";

            const std::u16string key = c.key;
            // Only the dropped key departs from the full description. Without goal, for example,
            // goal is the 111 from the options while expertGoal still reads 250.
            EXPECT_FLOAT_EQ(description.duration(), key == u"duration" ? 180.0f : 90.0f) << what;
            EXPECT_EQ(description.goal(), key == u"goal" ? 111u : 150u) << what;
            EXPECT_EQ(description.expertGoal(), key == u"expertGoal" ? 222u : 250u) << what;
            EXPECT_FLOAT_EQ(description.customerSpawnDelay(), key == u"customerSpawnDelay" ? 3.0f : 7.5f) << what;
            EXPECT_EQ(description.maxCustomers(), key == u"maxCustomers" ? 5u : 4u) << what;
            EXPECT_EQ(description.maxScoops(), key == u"maxScoops" ? 1u : 3u) << what;
            EXPECT_EQ(description.allowsCustomerKind(CUSTOMER_GRANNY), key != u"customers") << what;
            EXPECT_EQ(description.venue(), key == u"venue" ? Symbol::empty() : Symbol(u"resort")) << what;
        }
    }

    // An inventory's lists alike.
    testing_support::CaptureStream log;
    // Here cones is a symbol rather than an array and flavors is absent. Both are reported and
    // both lists stay empty, while the well-formed toppings list is still read.
    const std::unique_ptr<Inventory> inventory = inventoryOf(u"( venue: 'cart' cones: 'coneKid' toppings: [ 'cherry' ] )");
    EXPECT_NE(log.text().find("t = dict.lookupTyped( CONES, bang::TYPE_ARRAY )"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("t = dict.lookupTyped( FLAVORS, bang::TYPE_ARRAY )"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("iceCreamParlour::Inventory::Inventory"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("IceCreamParlourInventory"), std::string::npos) << log.text();
    EXPECT_EQ(inventory->venue(), Symbol(u"cart"));
    EXPECT_EQ(inventory->coneCount(), 0u);
    EXPECT_EQ(inventory->flavorCount(), 0u);
    EXPECT_TRUE(inventory->hasTopping(CHERRY));
    // With no venue key, the inventory's venue is the empty symbol.
    EXPECT_EQ(inventoryOf(u"( cones: [ ] flavors: [ ] toppings: [ ] )")->venue(), Symbol::empty());
}

TEST_F(ParlourRecordsTest, AnInventoryCountsEachFlavourEntryAndKnowsNothingOfUnknownNames) {
    // The cones are two waffles and an unknown "cup". The six flavour entries hold vanilla twice
    // and an unknown "pistachio", and the toppings include an unknown "sprinkles".
    const std::unique_ptr<Inventory> inventory = inventoryOf(
        u"( venue: 'parlour' cones: [ 'coneWaffle' 'coneWaffle' 'cup' ] "
        u"  flavors: [ 'vanilla' 'fish' 'vanilla' 'banana' 'pistachio' 'bubblegum' ] toppings: [ 'cherry' 'sprinkles' ] )");
    EXPECT_EQ(inventory->venue(), Symbol(u"parlour"));
    // Flavours are kept as a list: every entry counts, "pistachio" included, although it is held
    // as NO_FLAVOR at index 4.
    EXPECT_EQ(inventory->flavorCount(), 6u);
    EXPECT_EQ(inventory->countIceCreamFlavors(), 3u) << "vanilla twice and bubblegum";
    EXPECT_EQ(inventory->flavor(4), NO_FLAVOR);
    EXPECT_TRUE(inventory->hasFlavor(FISH));
    EXPECT_FALSE(inventory->hasFlavor(CHOCOLATE));
    EXPECT_TRUE(inventory->hasCone(Cone::WAFFLE));
    EXPECT_TRUE(inventory->hasCone(Cone::NO_TYPE));
    // Cones are kept as a set of types: the two waffles, plus the cup held as NO_TYPE, make 2.
    EXPECT_EQ(inventory->coneCount(), 2u);
    // "sprinkles" is held as NO_TOPPING.
    EXPECT_TRUE(inventory->hasTopping(NO_TOPPING));
    EXPECT_FALSE(inventory->hasTopping(FUDGE_SAUCE));

    inventory->addFlavor(VANILLA);
    inventory->addCone(Cone::WAFFLE);
    inventory->addCone(Cone::KID);
    inventory->addTopping(CHERRY);
    // A flavour already held still adds an entry (7 of them). A second waffle leaves the cone set
    // unchanged and only the kid cone adds to it (3), and a second cherry leaves the toppings at
    // 2.
    EXPECT_EQ(inventory->flavorCount(), 7u);
    EXPECT_EQ(inventory->countIceCreamFlavors(), 4u);
    EXPECT_EQ(inventory->coneCount(), 3u);
    EXPECT_EQ(inventory->toppingCount(), 2u);

    // Written and read back: the same sets and the same list.
    bang::Dictionary written;
    inventory->write(written);
    const Inventory back(written);
    EXPECT_EQ(back.venue(), Symbol(u"parlour"));
    // The multiset check compares names with their counts; the loop after it also checks that the
    // order is the same.
    EXPECT_EQ(flavorNames(back), flavorNames(*inventory));
    for (unsigned i = 0; i < back.flavorCount(); ++i) EXPECT_EQ(back.flavor(i), inventory->flavor(i)) << i;
    for (Cone::Type type : {Cone::KID, Cone::WAFFLE, Cone::SUNDAE_BOWL, Cone::NO_TYPE})
        EXPECT_EQ(back.hasCone(type), inventory->hasCone(type)) << type;
    for (Topping topping : {NONE, FUDGE_SAUCE, BERRY_SAUCE, WHIPPED_CREAM, CHERRY, NO_TOPPING})
        EXPECT_EQ(back.hasTopping(topping), inventory->hasTopping(topping)) << topping;
}

TEST_F(ParlourRecordsTest, ARandomConeIsOneOfTheRealTypesHeldOrNoneWithout) {
    // Only unknown cone names are held, so nothing but NO_TYPE is present and randomCone returns
    // NO_TYPE, just as it does for an empty inventory.
    EXPECT_EQ(inventoryOf(u"( venue: 'cart' cones: [ 'cup' 'mug' ] flavors: [ ] toppings: [ ] )")->randomCone(),
              Cone::NO_TYPE);
    EXPECT_EQ(Inventory().randomCone(), Cone::NO_TYPE);
    const std::unique_ptr<Inventory> two =
        inventoryOf(u"( venue: 'cart' cones: [ 'sundaeBowl' 'cup' 'coneKid' ] flavors: [ ] toppings: [ ] )");
    // The array is indexed by Cone::Type, so its four slots rely on the types fitting 0 to 3.
    unsigned seen[4] = {};
    for (int i = 0; i < 200; ++i) ++seen[two->randomCone()];
    // Over 200 draws, neither the waffle (not held) nor the NO_TYPE from "cup" is ever returned.
    // Each held real type comes up more than 50 times, a loose bound beside the 100 each that an
    // even split would give.
    EXPECT_EQ(seen[Cone::WAFFLE] + seen[Cone::NO_TYPE], 0u);
    EXPECT_GT(seen[Cone::KID], 50u);
    EXPECT_GT(seen[Cone::SUNDAE_BOWL], 50u);
}

TEST_F(ParlourRecordsTest, ALevelStartsFromItsOwnSaveOrTheLevelBeforeOrElseItsOwnLists) {
    // The level's own lists hold one flavour, so a flavourCount of 1 marks a load that fell back
    // to them.
    const bang::Dictionary levelLists =
        dictionary(u"( venue: 'cart' cones: [ 'coneKid' ] flavors: [ 'vanilla' ] toppings: [ ] )");
    const Symbol cart(u"cart");
    const auto saved = [&](const char16_t* script) { return Inventory(dictionary(script)); };

    // Nothing saved: its own lists, on every level.
    EXPECT_FALSE(hasSavedInventory(cart, 0));
    EXPECT_EQ(loadInventory(cart, 0, levelLists)->flavorCount(), 1u);

    // Level 1 completed: level 2 starts from it, level 3 from its own lists.
    saveInventory(cart, 1, saved(u"( venue: 'cart' cones: [ 'coneKid' ] flavors: [ 'vanilla' 'fish' ] toppings: [ ] )"));
    EXPECT_TRUE(hasSavedInventory(cart, 1));
    EXPECT_FALSE(hasSavedInventory(cart, 2));
    // Level 2 has no save of its own and takes level 1's. Level 3 looks only at level 2, finds
    // nothing, and uses its own lists.
    EXPECT_EQ(loadInventory(cart, 2, levelLists)->flavorCount(), 2u);
    EXPECT_EQ(loadInventory(cart, 3, levelLists)->flavorCount(), 1u);
    EXPECT_EQ(loadInventory(cart, 0, levelLists)->flavorCount(), 1u) << "level 0 looks at no level before it";
    // Another venue keeps inventories of its own.
    EXPECT_EQ(loadInventory(Symbol(u"boat"), 2, levelLists)->flavorCount(), 1u);
    EXPECT_FALSE(hasSavedInventory(Symbol(u"boat"), 1));

    // Level 2 completed and played again: its own save.
    saveInventory(cart, 2, saved(u"( venue: 'cart' cones: [ 'coneKid' 'sundaeBowl' ] flavors: [ 'vanilla' 'fish' 'banana' ] "
                                 u"toppings: [ 'cherry' ] )"));
    EXPECT_TRUE(hasSavedInventory(cart, 2));
    const std::unique_ptr<Inventory> replay = loadInventory(cart, 2, levelLists);
    EXPECT_EQ(replay->flavorCount(), 3u);
    EXPECT_TRUE(replay->hasCone(Cone::SUNDAE_BOWL));
    EXPECT_TRUE(replay->hasTopping(CHERRY));
    // A save replaces the one before it.
    saveInventory(cart, 2, saved(u"( venue: 'cart' cones: [ ] flavors: [ ] toppings: [ ] )"));
    EXPECT_EQ(loadInventory(cart, 2, levelLists)->flavorCount(), 0u);

    // The record as the profile keeps it: by venue, then by the index's digits.
    const bang::Dictionary record = player->subDictionary(Symbol(u"iceCreamParlour"));
    const bang::Token* inventories = record.lookup(Symbol(u"inventory"));
    ASSERT_NE(inventories, nullptr);
    ASSERT_EQ(inventories->type(), bang::TYPE_DICT);
    const bang::Token* venue = inventories->dictionary().lookup(cart);
    ASSERT_NE(venue, nullptr);
    ASSERT_EQ(venue->type(), bang::TYPE_DICT);
    EXPECT_NE(venue->dictionary().lookup(Symbol(u"1")), nullptr);
    EXPECT_NE(venue->dictionary().lookup(Symbol(u"2")), nullptr);

    // A save of another type in the record is passed over.
    bang::Dictionary damaged = venue->dictionary();
    damaged.insert(Symbol(u"4"), bang::Token(5.0f));
    testing_support::CaptureStream quiet;
    // An entry for level 4 that is a number rather than a dictionary is not expected to count as a
    // save. Level 5, which looks at level 4 as the level before it, falls back to its own lists as
    // well.
    EXPECT_FALSE(hasSavedInventory(cart, 4));
    EXPECT_EQ(loadInventory(cart, 4, levelLists)->flavorCount(), 1u);
    EXPECT_EQ(loadInventory(cart, 5, levelLists)->flavorCount(), 1u);
}

TEST_F(ParlourRecordsTest, WithoutAPlayerALevelReadsItsOwnListsAndSavesNothing) {
    {
        testing_support::CaptureStream quiet;
        // Removing the profile leaves no current profile, so the save and load below run without
        // one.
        user::UserManager::instance().removeProfile(String(u"Ann"));
    }
    player = nullptr;
    ASSERT_EQ(user::UserManager::currentProfile(), nullptr);
    const Symbol cart(u"cart");
    // With no profile this save is dropped. hasSavedInventory finds nothing, and level 1, which
    // would otherwise start from level 0's fish, loads its own empty lists.
    saveInventory(cart, 0, Inventory(dictionary(u"( venue: 'cart' cones: [ ] flavors: [ 'fish' ] toppings: [ ] )")));
    EXPECT_FALSE(hasSavedInventory(cart, 0));
    EXPECT_EQ(loadInventory(cart, 1, dictionary(u"( venue: 'cart' cones: [ ] flavors: [ ] toppings: [ ] )"))->flavorCount(),
              0u);
}

}  // namespace parlour_testing
