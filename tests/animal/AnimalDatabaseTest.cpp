// Animal definitions and the animal database: the definitions read from
// "defineAnimals" by their type, what a type may hold, wear and use, the
// interaction choices per goal, and the animals put onto an island and taken
// off again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animal/AnimalTesting.h"
#include "bang/Array.h"
#include "support/TestSupport.h"
#include "video/Billboard2D.h"

namespace {

using namespace animal_testing;
using math::Vector3D;

// Turns symbols into UTF-8 strings so vectors of names compare and print in gtest assertions.
std::vector<std::string> texts(const std::vector<Symbol>& names) {
    std::vector<std::string> result;
    for (Symbol name : names) result.push_back(utf8(name));
    return result;
}

// Fixture that adds the "dot" prototype, which the monkey's shadow names, and defines attachments
// before each test. reportedWhile returns the text written while act runs.
class AnimalDatabaseTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        addDot();
        defineAttachments();
    }
    animal::AnimalDatabase& animals() { return animal::AnimalDatabase::instance(); }
    std::string reportedWhile(const std::function<void()>& act) {
        testing_support::CaptureStream stream;
        act();
        return stream.text();
    }
};

TEST_F(AnimalDatabaseTest, DefinitionsAreReadByTheirTypeAndOthersAreReportedAndSkipped) {
    // The six entries: three have known types ('monkey', 'horatio', 'animal'), 'ghost' has no
    // type, 'dragon' has an unknown type, and 7 is not a dictionary. Only the known-type entries
    // become definitions, and definitionNames lists them sorted. The reported number is the
    // entry's zero-based position, so ghost is 3 and dragon is 4.
    define(u"defineAnimals",
           u"[ ( type: 'monkey' name: 'monkey' scale: 0.5 jumpSpeed: 300 walkSpeed: 80 swimSpeed: 40 throwSpeed: 500 "
           u"    shadow: ( prototype: 'dot' ) scripts: ( onPoke: { 1 pop } ) "
           u"    head: ( poses: [ ( name: \"default\" skeleton: \"monkeyHead\" ) ] ) "
           u"    actions: ( default: ( ) stand: ( ) ) defaultInteractions: [ 'idle' 'dig' ] "
           u"    attachments: [ 'hat' 'necklace' ] "
           u"    waitActions: [ ( action: 'stand' ) ( action: 'yawn' durationRange: [ 2 5 ] ) 3 ] "
           u"    celebrateActions: [ ( action: 'dance' ) ] ) "
           u"  ( type: 'horatio' name: 'horatio' ) ( type: 'animal' name: 'crab' ) "
           u"  ( name: 'ghost' ) ( type: 'dragon' name: 'dragon' ) 7 ]");
    const std::string reported = reportedWhile([&] { animals().defineAnimals(); });
    EXPECT_EQ(texts(animals().definitionNames()), (std::vector<std::string>{"crab", "horatio", "monkey"}));
    EXPECT_NE(reported.find("Animal definition 3 has no known type ('')"), std::string::npos) << reported;
    EXPECT_NE(reported.find("Animal definition 4 has no known type ('dragon')"), std::string::npos) << reported;

    const animal::AnimalDefinition* monkey = animals().definition(Symbol(u"monkey"));
    ASSERT_NE(monkey, nullptr);
    EXPECT_EQ(monkey->scale(), 0.5f);
    EXPECT_EQ(monkey->jumpSpeed(), 300.0f);
    EXPECT_EQ(monkey->walkSpeed(), 80.0f);
    EXPECT_EQ(monkey->swimSpeed(), 40.0f);
    EXPECT_EQ(monkey->throwSpeed(), 500.0f);
    ASSERT_NE(monkey->shadow(), nullptr);
    // The shadow's width of 10 comes from the "dot" prototype it is built from.
    EXPECT_EQ(monkey->shadow()->bounds().m_w, 10.0f);
    EXPECT_TRUE(monkey->hasScript(Symbol(u"onPoke")));
    EXPECT_NE(monkey->head().pose(Symbol(u"default")), nullptr);
    EXPECT_TRUE(monkey->actions().contains(Symbol(u"stand")));
    EXPECT_EQ(texts(monkey->defaultInteractions()), (std::vector<std::string>{"idle", "dig"}));
    EXPECT_EQ(texts(monkey->attachments()), (std::vector<std::string>{"hat", "necklace"}));
    // The bare 3 among the wait actions is dropped, leaving two. An entry without durationRange
    // plays its whole animation, and yawn keeps its range of 2 to 5.
    ASSERT_EQ(monkey->waitActions().size(), 2u);
    EXPECT_EQ(monkey->waitActions()[0].action, Symbol(u"stand"));
    EXPECT_TRUE(monkey->waitActions()[0].playsWholeAnimation) << "no range: the whole animation";
    EXPECT_FALSE(monkey->waitActions()[1].playsWholeAnimation);
    EXPECT_EQ(monkey->waitActions()[1].durationRange.m_first, 2.0f);
    EXPECT_EQ(monkey->waitActions()[1].durationRange.m_second, 5.0f);
    ASSERT_EQ(monkey->celebrateActions().size(), 1u);
    const animal::AnimalDefinition* crab = animals().definition(Symbol(u"crab"));
    ASSERT_NE(crab, nullptr);
    // A definition with no scale gets 1.0, and one with no shadow key gets a null shadow.
    EXPECT_EQ(crab->scale(), 1.0f);
    EXPECT_EQ(crab->shadow(), nullptr);
    EXPECT_EQ(animals().definition(Symbol(u"ghost")), nullptr);

    // Read again, the definitions are made anew.
    define(u"defineAnimals", u"[ ( type: 'animal' name: 'hannah' ) ]");
    animals().defineAnimals();
    EXPECT_EQ(texts(animals().definitionNames()), std::vector<std::string>{"hannah"});
    // A procedure that leaves no array: no definitions.
    define(u"defineAnimals", u"5");
    animals().defineAnimals();
    EXPECT_TRUE(animals().definitionNames().empty());
}

TEST_F(AnimalDatabaseTest, WhatATypeMayHoldWearAndUse) {
    animal::AnimalDefinition* monkey = new animal::AnimalDefinition();
    monkey->read(dictionary(u"( name: 'monkey' attachments: [ 'hat' ] "
                            u"actions: ( default: ( ) standUmbrella: ( ) standHat: ( ) drum: ( ) ) )"));
    animals().insertDefinition(monkey);
    struct Case {
        const char16_t* kind;
        bool hold;
        bool wear;
        bool use;
    };
    // Expected outcomes: holding needs pickUpable and every held action present in the monkey's
    // table, so the umbrella passes and the parasol and bongo fail. Wearing needs an attachment
    // the monkey lists ('hat' only) and worn actions it has, so the crown fails. Using needs a
    // playAction the monkey has plus a playRestAction: the flute's 'toot' is missing and the
    // whistle has no rest action. The rest action 'rest' itself is absent from the table, yet the
    // drums still count as usable.
    const Case cases[] = {
        {u"( name: 'rock' )", false, false, false},
        {u"( name: 'umbrella' pickUpable: 'true' heldActions: ( stand: 'standUmbrella' ) )", true, false, false},
        {u"( name: 'parasol' pickUpable: 'true' heldActions: ( stand: 'standShade' ) )", false, false, false},
        {u"( name: 'hat' accessoryAttachment: 'hat' wornActions: ( stand: 'standHat' ) )", false, true, false},
        {u"( name: 'crown' accessoryAttachment: 'hat' wornActions: ( stand: 'standRoyal' ) )", false, false, false},
        {u"( name: 'necklace' accessoryAttachment: 'necklace' )", false, false, false},
        {u"( name: 'saddle' accessoryAttachment: 'saddle' )", false, false, false},
        {u"( name: 'drums' playAction: 'drum' playRestAction: 'rest' )", false, false, true},
        {u"( name: 'tambourine' pickUpable: 'true' playAction: 'drum' playRestAction: 'rest' )", true, false, true},
        {u"( name: 'bongo' pickUpable: 'true' heldActions: ( stand: 'standBongo' ) playAction: 'drum' "
         u"playRestAction: 'rest' )",
         false, false, false},
        {u"( name: 'flute' playAction: 'toot' playRestAction: 'rest' )", false, false, false},
        {u"( name: 'whistle' playAction: 'drum' )", false, false, false},
    };
    for (const Case& c : cases) {
        LoggingItemKind& kind = addKind(c.kind);
        SCOPED_TRACE(utf8(kind.name()));
        std::unique_ptr<item::Item> made(kind.createItem());
        EXPECT_EQ(monkey->canHold(*made), c.hold);
        EXPECT_EQ(monkey->canWear(*made), c.wear);
        EXPECT_EQ(monkey->canUse(*made), c.use);
    }

    // attachmentOrder is true for equal names and whenever the first name is not in the attachment
    // list, and false when only the second is unknown.
    EXPECT_TRUE(monkey->attachmentOrder(Symbol(u"hat"), Symbol(u"hat")));
    EXPECT_TRUE(monkey->attachmentOrder(Symbol(u"tail"), Symbol(u"hat"))) << "an unknown name comes first";
    EXPECT_FALSE(monkey->attachmentOrder(Symbol(u"hat"), Symbol(u"tail")));
}

TEST_F(AnimalDatabaseTest, TheInteractionChoicesPerGoal) {
    // The bare 5 and the entry without a query are dropped from eat. 'fun' is no goal name, so
    // play stays empty, and other's 3 is not an array.
    define(u"defineAnimalInteractionChoices",
           u"( eat: [ ( query: 'eatFood' ) 5 ( query: 'drink' ) ( other: 'x' ) ] sleep: [ ( query: 'sleep' ) ] "
           u"  fun: [ ( query: 'juggle' ) ] other: 3 )");
    animals().defineAnimalInteractionChoices();
    EXPECT_EQ(texts(animals().interactionChoices(animal::GOAL_EAT)), (std::vector<std::string>{"eatFood", "drink"}));
    EXPECT_EQ(texts(animals().interactionChoices(animal::GOAL_SLEEP)), std::vector<std::string>{"sleep"});
    EXPECT_TRUE(animals().interactionChoices(animal::GOAL_PLAY).empty());
    EXPECT_TRUE(animals().interactionChoices(animal::GOAL_OTHER).empty());
    EXPECT_TRUE(animals().interactionChoices(animal::GOAL_NONE).empty());

    // "[ ]" is not a dictionary, and reading it clears every goal's choices.
    define(u"defineAnimalInteractionChoices", u"[ ]");
    animals().defineAnimalInteractionChoices();
    EXPECT_TRUE(animals().interactionChoices(animal::GOAL_EAT).empty()) << "made anew, from nothing";
}

TEST_F(AnimalDatabaseTest, TheMonkeyAndTheCrabComeFirstThenHannahAndHoratioOnceIntroduced) {
    // Start positions are given only for the crab and hannah.
    island::Island* island = makeIsland(u"animalStartPosition: ( crab: [ 60 0 0 ] hannah: [ -60 0 0 ] )");
    for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"}) {
        const String script = String(u"( name: '") + String(name) + String(u"' actions: ( default: ( ) ) )");
        addDefinition(script.text());
    }
    LoggingItemKind& rock = addKind(u"( name: 'rock' )");
    // The rock is placed first so it stays the island's first object, ahead of the spawned
    // animals.
    placeItem(rock, Vector3D(0, 0, -300));

    // Without the introduced flag only the monkey and the crab spawn, appended after the rock in
    // that order.
    animals().spawnAnimals(*island);
    EXPECT_EQ(objectsOf(*island), (std::vector<std::string>{"rock", "monkey", "crab"}));
    const animal::Animal* crab = island->firstObject()->next()->next()->asAnimal();
    ASSERT_NE(crab, nullptr);
    EXPECT_EQ(crab->position(), Vector3D(60, 0, 0)) << "at its start position";

    // Spawning again takes the old ones off first.
    std::int32_t newest = 0;
    for (island::Object* object = island->firstObject(); object; object = object->next())
        newest = std::max(newest, object->guid());
    services->introduced = true;
    animals().spawnAnimals(*island);
    EXPECT_EQ(objectsOf(*island), (std::vector<std::string>{"rock", "monkey", "crab", "hannah", "horatio"}));
    for (island::Object* object = island->firstObject()->next(); object; object = object->next())
        EXPECT_GT(object->guid(), newest) << "new animals";

    // A type that is missing is reported and left out.
    define(u"defineAnimals", u"[ ( type: 'animal' name: 'monkey' ) ( type: 'horatio' name: 'horatio' ) ]");
    animals().removeAnimals(*island);
    animals().defineAnimals();
    const std::string reported = reportedWhile([&] { animals().spawnAnimals(*island); });
    EXPECT_NE(reported.find("There is no animal definition 'crab'"), std::string::npos) << reported;
    EXPECT_NE(reported.find("There is no animal definition 'hannah'"), std::string::npos) << reported;
    EXPECT_EQ(objectsOf(*island), (std::vector<std::string>{"rock", "monkey", "horatio"}));
}

TEST_F(AnimalDatabaseTest, RemovedAnimalsLeaveWhatTheyCarryOnTheIsland) {
    island::Island* island = makeIsland();
    addDefinition(u"( name: 'monkey' actions: ( default: ( ) ) )");
    addDefinition(u"( name: 'crab' actions: ( default: ( ) ) )");
    LoggingItemKind& umbrella = addKind(u"( name: 'umbrella' pickUpable: 'true' )");
    LoggingItemKind& hat = addKind(u"( name: 'hat' accessoryAttachment: 'hat' )");
    animals().spawnAnimals(*island);
    animal::Animal* monkey = island->firstObject()->asAnimal();
    animal::Animal* crab = island->firstObject()->next()->asAnimal();
    ASSERT_TRUE(monkey && crab);
    ASSERT_TRUE(monkey->attachItem(placeItem(umbrella, monkey->position()), Symbol(u"heldItem")));
    ASSERT_TRUE(monkey->attachItem(placeItem(hat, monkey->position()), Symbol(u"hat")));
    // The monkey wears the hat and holds one umbrella, and the crab holds a second umbrella.
    ASSERT_TRUE(crab->attachItem(placeItem(umbrella, crab->position()), Symbol(u"heldItem")));

    // The log is cleared so only removal events are compared. The hat is dropped first, then both
    // umbrellas, and the three items stay on the island while both animals leave it.
    g_animalLog.clear();
    animals().removeAnimals(*island);
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"hat dropped", "umbrella dropped", "umbrella dropped"}));
    std::vector<std::string> left = objectsOf(*island);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"hat", "umbrella", "umbrella"}));
}

TEST_F(AnimalDatabaseTest, DeactivatedOrSavedTheIslandsAnimalsPutDownWhatTheyCarry) {
    addDefinition(u"( name: 'monkey' actions: ( default: ( ) ) )");
    addDefinition(u"( name: 'crab' actions: ( default: ( ) ) )");
    LoggingItemKind& umbrella = addKind(u"( name: 'umbrella' pickUpable: 'true' )");
    LoggingItemKind& hat = addKind(u"( name: 'hat' accessoryAttachment: 'hat' )");
    // Deactivating the island and preparing it for a save are each expected to make its animals
    // put down what they carry.
    const struct {
        const char* what;
        std::function<void(island::Island&)> act;
    } cases[] = {
        {"deactivated", [](island::Island& island) { island.deactivate(); }},
        {"before a save", [](island::Island& island) { island.prepareForSave(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh island with a newly spawned monkey and crab.
        island::Island* island = makeIsland();
        animals().spawnAnimals(*island);
        animal::Animal* monkey = island->animalNamed(Symbol(u"monkey"));
        animal::Animal* crab = island->animalNamed(Symbol(u"crab"));
        ASSERT_TRUE(monkey && crab);
        ASSERT_TRUE(monkey->attachItem(placeItem(umbrella, monkey->position()), Symbol(u"heldItem")));
        ASSERT_TRUE(monkey->attachItem(placeItem(hat, monkey->position()), Symbol(u"hat")));
        ASSERT_TRUE(crab->attachItem(placeItem(umbrella, crab->position()), Symbol(u"heldItem")));
        bang::Dictionary saved;
        island->write(saved);
        // While the items are carried, the island writes none of them among its objects.
        EXPECT_EQ(saved.lookup(Symbol(u"objects"))->array().size(), 0u) << "carried items are no island's";

        c.act(*island);
        EXPECT_TRUE(monkey->accessories().empty());
        EXPECT_TRUE(crab->accessories().empty());
        std::vector<std::string> left = objectsOf(*island);
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"crab", "hat", "monkey", "umbrella", "umbrella"}));
        island->write(saved);
        // Five objects are on the island, yet only the three loose items are written, so the
        // animals are not among the saved objects.
        EXPECT_EQ(saved.lookup(Symbol(u"objects"))->array().size(), 3u) << "they are saved with the island";
    }
}

// Saved while the task plays, the island has its animals put down what they
// carry before the task goes back to its playing start: the task then takes
// back the items it brought, the carried ones too, and they are not saved.
TEST_F(AnimalDatabaseTest, SavedWhileTheTaskPlaysTheCarriedItemsAreDownBeforeTheTaskTakesItsOwnBack) {
    addDefinition(u"( name: 'monkey' actions: ( default: ( ) ) )");
    LoggingItemKind& umbrella = addKind(u"( name: 'umbrella' pickUpable: 'true' )");
    island::Island* island = makeIsland();
    {
        // Entering TASK_PLAY writes output, which is captured here to keep the test log quiet.
        testing_support::CaptureStream quiet;
        island->setState(island::Island::TASK_PLAY);
    }
    animal::Animal* monkey = island->animalNamed(Symbol(u"monkey"));
    ASSERT_NE(monkey, nullptr);
    ASSERT_TRUE(monkey->attachItem(placeItem(umbrella, monkey->position()), Symbol(u"heldItem")));
    // A second umbrella lies loose on the island beside the held one.
    placeItem(umbrella, monkey->position());
    // The task-reset hook marks every umbrella on the island for removal. prepareForSave must drop
    // the held umbrella first, so both umbrellas get marked and neither is saved.
    services->taskReset = [island] {
        std::vector<item::Item*> brought;
        island->itemsNamed(Symbol(u"umbrella"), brought);
        for (item::Item* item : brought) item->markForRemoval();
    };
    island->prepareForSave();
    // The hook is cleared right after the save, so the lambda holding the island pointer is not
    // called again.
    services->taskReset = nullptr;
    EXPECT_TRUE(monkey->accessories().empty());
    bang::Dictionary saved;
    island->write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"objects"))->array().size(), 0u) << "the task's items are not saved";
}

}  // namespace
