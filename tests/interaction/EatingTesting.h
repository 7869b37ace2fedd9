#pragma once
// What the tests of eating, drinking and the machines share: the behaviour
// fixture's flat world with the real item side, the food dispenser and the
// minibar in the type table, the monkey with its needs record, food and
// machines placed in the world, and interactions requested through their
// queries and run by the island's manager (which lets them go before the
// animals they hold).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animal/AnimalDatabase.h"
#include "animal/BehaviorTesting.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemMinibar.h"
#include "item/ItemTypes.h"

namespace eating_testing {

using namespace behavior_testing;
using interaction::InteractionArgsAnimal;

class EatingTest : public BehaviorTest {
protected:
    void SetUp() override {
        BehaviorTest::SetUp();
        item::installItemSide(nullptr);
        item::registerItemType(Symbol(u"foodDispenser"), &item::ItemFoodDispenserDefinition::make);
        item::registerItemType(Symbol(u"minibar"), &item::ItemMinibarDefinition::make);
    }
    void TearDown() override {
        endInteractions();
        item::unregisterItemType(Symbol(u"foodDispenser"));
        item::unregisterItemType(Symbol(u"minibar"));
        BehaviorTest::TearDown();
    }
    // The interactions go before the animals they hold.
    static void endInteractions() {
        island::Islands& islands = island::Islands::instance();
        for (std::uint32_t i = 0; i < islands.islandCount(); ++i) islands.island(i)->interactionManager().clear();
    }
    void endEatingCase(animal::Animal& animal) {
        endInteractions();
        endCase(animal);
    }
    // The flat world with the monkey (and its needs record) at the origin.
    animal::Animal& monkeyInWorld() {
        world();
        animal::AnimalDatabase::instance().createAIRecords();
        return monkey();
    }
    island::Island& currentIsland() { return *island::Islands::instance().currentIsland(); }
    // A new item of the kind read from the script text once (a kind read
    // again would take the place of the one its items point to).
    NoticingItem* placeOnce(const char16_t* script, const Vector3D& at) {
        const Symbol name = dictionary(script).lookup(Symbol(u"name"))->symbol();
        auto* known = dynamic_cast<NoticingKind*>(item::ItemDatabase::instance().definition(name));
        return place(known ? *known : noticingKind(script), at);
    }
    NoticingItem* food(const Vector3D& at) {
        return placeOnce(u"( name: 'banana' edible: 'true' pickUpable: 'true' )", at);
    }
    // A machine of the type whose list names the kind, holding one at once
    // when stocked (else after 2 s of updates).
    item::Item* machine(const char16_t* type, const char16_t* list, const char16_t* product, const Vector3D& at,
                        bool stocked = true) {
        // One kind per type and product.
        const std::u16string kind = std::u16string(type) + product + u"Machine";
        const std::u16string script =
            u"( name: '" + kind + u"' type: '" + type + u"' " + list + u": [ '" + product + u"' ] )";
        const Symbol name(kind.c_str());
        if (!item::ItemDatabase::instance().definition(name))
            item::ItemDatabase::instance().createDefinition(dictionary(script.c_str()));
        item::Item* made = item::ItemDatabase::instance().definition(name)->createItem();
        made->setPosition(at);
        currentIsland().insertObject(made);
        if (stocked)
            for (int i = 0; i < 5; ++i) made->update(0.5f);
        return made;
    }
    // The query's interaction for the animal, made at the player's level and
    // run by the island's manager.
    template <class Query>
    interaction::Interaction* start(animal::Animal& animal, std::int32_t level = interaction::INTERRUPT_USER) {
        Query query;
        InteractionArgsAnimal args(&animal);
        return startWith(query, args, level);
    }
    interaction::Interaction* startWith(interaction::InteractionQuery& query, interaction::InteractionArgs& args,
                                        std::int32_t level = interaction::INTERRUPT_USER) {
        interaction::InteractionArgs* accepted = query.validate(args, level);
        EXPECT_NE(accepted, nullptr);
        if (!accepted) return nullptr;
        interaction::Interaction* made = query.create(accepted, true);
        currentIsland().interactionManager().add(made);
        return made;
    }
    // Holds a new item of the kind.
    item::Item* holdNew(animal::Animal& animal, const char16_t* script) {
        NoticingItem* held = placeOnce(script, animal.position());
        EXPECT_TRUE(animal.attachItem(held, Symbol(u"heldItem")));
        return held;
    }
    static std::int32_t frontKind(const animal::Animal& animal) {
        return animal.currentBehavior() ? animal.currentBehavior()->kind() : -1;
    }
};

}  // namespace eating_testing
