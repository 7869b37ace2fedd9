#pragma once
// What the quest director tests share on top of the director tests' island:
// the accessory attachments, the item kinds the quests make or watch, items
// of a name put on the island, the screens "home" and "task", and a logging
// query that also shows the record it was asked with.

#include <functional>

#include "interaction/DirectorTesting.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemFish.h"
#include "item/ItemRaft.h"
#include "item/ItemSeaTurtle.h"
#include "item/ItemTypes.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace quest_director_testing {

using namespace director_testing;

// A DirectorTestQuery that hands each record it validates to the test first.
class QuestRecordQuery : public DirectorTestQuery {
public:
    using DirectorTestQuery::DirectorTestQuery;
    interaction::InteractionArgs* validate(interaction::InteractionArgs& args, std::int32_t level) override {
        if (onValidate) onValidate(args);
        return DirectorTestQuery::validate(args, level);
    }
    std::function<void(interaction::InteractionArgs&)> onValidate;
};

class QuestDirectorFixture : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        defineAttachments();
        item::registerItemType(Symbol(u"fish"), &item::ItemFishDefinition::make);
        item::registerItemType(Symbol(u"raft"), &item::ItemRaftDefinition::make);
        item::registerItemType(Symbol(u"seaTurtle"), &item::ItemSeaTurtleDefinition::make);
        screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"home")));
        screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"task")));
        screen::ScreenManager::instance()->switchTo(Symbol(u"task"));
    }
    void TearDown() override {
        DirectorFixture::TearDown();
        item::unregisterItemType(Symbol(u"fish"));
        item::unregisterItemType(Symbol(u"raft"));
        item::unregisterItemType(Symbol(u"seaTurtle"));
    }

    // The item kind of the name (made once, with the keys given besides).
    item::ItemDefinition& itemKind(const char16_t* name, const char16_t* keys = u"") {
        if (item::ItemDefinition* known = item::ItemDatabase::instance().definition(Symbol(name))) return *known;
        const String script = String(u"( name: '") + String(name) + String(u"' ") + String(keys) + String(u" )");
        item::ItemDatabase::instance().createDefinition(dictionary(script.text()));
        item::ItemDefinition* made = item::ItemDatabase::instance().definition(Symbol(name));
        EXPECT_NE(made, nullptr) << String(name).toUtf8();
        return *made;
    }
    // A new item of the kind on the island, at the position.
    item::Item* putItem(const char16_t* name, const math::Vector3D& at, const char16_t* keys = u"") {
        item::Item* made = itemKind(name, keys).createItem();
        made->setPosition(at);
        island->insertObject(made);
        return made;
    }
    // A record query registered for the test.
    QuestRecordQuery& recordQuery(const char16_t* name) {
        auto* made = new QuestRecordQuery(name);
        interaction::InteractionQueryRegistry::instance().add(made);
        registered.push_back(made->name());
        return *made;
    }
    // The monkey, able to hold and wear.
    animal::Animal* putMonkey() { return putAnimal(u"monkey", *island, u"attachments: [ 'heldItem' 'hat' 'saddle' ]"); }
};

}  // namespace quest_director_testing
