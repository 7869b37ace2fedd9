#pragma once
// The pet tests' kit on top of the item fixture (island/ItemTesting.h): the
// pet kinds and the pet food registered under their type names, skeletons of
// known lengths for every action a pet plays, and kinds read from script
// text. The island "landItems" has its sand left of x = 0 and its ground at
// -40 everywhere.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemChameleon.h"
#include "item/ItemDatabase.h"
#include "item/ItemGecko.h"
#include "item/ItemKiwi.h"
#include "item/ItemPet.h"
#include "item/ItemPetFood.h"
#include "item/ItemTortoise.h"
#include "item/ItemTypes.h"
#include "string/XString.h"

namespace pet_testing {

// Lengths of the actions' skeletons (seconds).
constexpr float HATCHING_SECONDS = 2.0f;
constexpr float EAT_SECONDS = 1.0f;
constexpr float SLEEP_SECONDS = 2.0f;
constexpr float WAKE_SECONDS = 1.0f;
constexpr float GROW_SECONDS = 1.0f;
constexpr float IDLE_SECONDS = 1.5f;

// A pet kind of three levels (goals 2, 2, 2 on the first two, none on the
// last; speeds 50 and 100; scales 1, 1.5, 2; bite at 0.2 s), eating "seeds".
// The table "small" with every action a pet plays.
#define PET_TESTING_SKELETONS                                                                                   \
    u"skeletons: ( small: ( inEgg: 'petEgg' hatching: 'petHatching' idle: 'petIdle' play: 'petPlay' "          \
    u"    walk: 'petWalk' run: 'petRun' stand: 'petStand' eat: 'petEat' sleep: 'petSleep' wake: 'petWake' " \
    u"    grow: 'petGrow' ) ) "
inline const char16_t* const PET_SKELETONS = PET_TESTING_SKELETONS;
inline const char16_t* const PET_LEVELS =
    PET_TESTING_SKELETONS
    u"levels: [ "
    u"  ( eatGoal: 2 sleepGoal: 2 playGoal: 2 skeletonTable: 'small' displayName: \"Chick\" biteTime: 0.2 "
    u"    idleBehaviors: [ ( skeleton: 'idle' ) ] playBehaviors: [ ( skeleton: 'play' durationRange: [ 2 3 ] ) ] ) "
    u"  ( eatGoal: 2 sleepGoal: 2 playGoal: 2 skeletonTable: 'small' displayName: \"Youngster\" biteTime: 0.2 "
    u"    scale: 1.5 idleBehaviors: [ ( skeleton: 'idle' ) ] playBehaviors: [ ( skeleton: 'play' ) ] ) "
    u"  ( skeletonTable: 'small' displayName: \"Adult\" biteTime: 0.2 scale: 2 "
    u"    idleBehaviors: [ ( skeleton: 'idle' ) ] playBehaviors: [ ( skeleton: 'play' ) ] ) ] "
    u"favoriteFood: 'seeds' ";

class PetFixture : public island_testing::ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        item::registerItemType(Symbol(u"kiwi"), &item::ItemKiwiDefinition::make);
        item::registerItemType(Symbol(u"gecko"), &item::ItemGeckoDefinition::make);
        item::registerItemType(Symbol(u"chameleon"), &item::ItemChameleonDefinition::make);
        item::registerItemType(Symbol(u"tortoise"), &item::ItemTortoiseDefinition::make);
        item::registerItemType(Symbol(u"petFood"), &item::ItemPetFoodDefinition::make);
        const struct {
            const char16_t* name;
            float seconds;
        } lengths[] = {{u"petEgg", 1.0f},        {u"petHatching", HATCHING_SECONDS}, {u"petIdle", IDLE_SECONDS},
                       {u"petPlay", 1.0f},       {u"petWalk", 1.0f},                 {u"petRun", 1.0f},
                       {u"petStand", 1.0f},      {u"petEat", EAT_SECONDS},           {u"petSleep", SLEEP_SECONDS},
                       {u"petWake", WAKE_SECONDS}, {u"petGrow", GROW_SECONDS},       {u"petFoodFull", 0.5f},
                       {u"petFoodHalf", 0.5f},   {u"petFoodEmpty", 0.5f}};
        for (const auto& length : lengths) skeletonLasting(length.name, length.seconds);
    }
    void TearDown() override {
        for (const char16_t* type : {u"kiwi", u"gecko", u"chameleon", u"tortoise", u"petFood"})
            item::unregisterItemType(Symbol(type));
        ItemFixture::TearDown();
    }

    // The gull's animations, each lasting 0.2 s with a 4 by 4 picture at its root "item".
    void addGullSkeletons() {
        for (const char16_t* name : {u"gullGliding", u"gullPrepareToLand", u"gullLanding2", u"gullStanding2",
                                     u"gullWalking", u"gullPluckBegin", u"gullPluckEnd", u"gullTakeOff", u"gullSmacked",
                                     u"gullFlapping"})
            skeletonFrom(name,
                         u"( root: ( name: 'item' billboardChannel: ( billboard: ( texture: 'dot' size: [ 4 4 ] ) ) "
                         u"animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) ( time: 0.2 value: 0 ) "
                         u"] ) ) ) ) )");
    }
    // A kind read from "( name: '<name>' type: '<type>' <rest> )", filed in the database.
    item::ItemDefinition& kind(const char16_t* name, const char16_t* type, const char16_t* rest) {
        const String script = String(u"( name: '") + name + u"' type: '" + type + u"' " + rest + u" )";
        const bang::Token t = value(script.text());
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
        item::ItemDefinition* made = item::ItemDatabase::instance().definition(Symbol(name));
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // The kiwi of PET_LEVELS (cost 40, a "hatch" and a "pluckedFromEgg" hook
    // that record their calls).
    item::ItemDefinition& kiwiKind() {
        const String rest = String(u"cost: 40 pickUpable: 'true' scripts: ( hatch: { 'hatch' recordCall } "
                                   u"pluckedFromEgg: { 'pluckedFromEgg' recordCall } ) ") +
                            PET_LEVELS;
        return kind(u"kiwi", u"kiwi", rest.text());
    }
    // A food of the value, with a "bite" hook that records its calls.
    item::ItemPetFood& addFood(const math::Vector3D& at, float foodValue = 1.0f) {
        const String rest = u"skeleton: 'petFoodFull' scripts: ( bite: { 'bite' recordCall } ) foodValue: " +
                            string::fromFloat(foodValue);
        item::Item* made = kind(u"seeds", u"petFood", rest.text()).createItem();
        made->setPosition(at);
        island->insertObject(made);
        return *static_cast<item::ItemPetFood*>(made);
    }
    // A new pet of the kind on the island at the point, in the state.
    template <class Pet = item::ItemPet>
    Pet& addPet(item::ItemDefinition& petKind, const math::Vector3D& at, std::int32_t state) {
        auto* pet = static_cast<Pet*>(petKind.createItem());
        pet->setPosition(at);
        island->insertObject(pet);
        pet->setState(state);
        return *pet;
    }
    // The pet read from the saved form's pairs ("( ... )" text) on top of a new one.
    static void readInto(item::ItemPet& pet, const bang::Token& saved) { pet.read(saved.dictionary()); }
};

}  // namespace pet_testing

#undef PET_TESTING_SKELETONS
