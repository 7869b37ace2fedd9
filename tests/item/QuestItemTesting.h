#pragma once
// The quest item tests' kit on top of the item fixture (island/ItemTesting.h):
// the quest item kinds registered under their type names and kinds read from
// script text into the item database.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemTypes.h"
#include "string/XString.h"

namespace quest_item_testing {

class QuestItemFixture : public island_testing::ItemFixture {
protected:
    // Registers the type for this test (taken out again at the end).
    void registerType(const char16_t* type, item::ItemDefinitionMaker maker) {
        item::registerItemType(Symbol(type), maker);
        m_types.push_back(type);
    }
    void TearDown() override {
        for (const char16_t* type : m_types) item::unregisterItemType(Symbol(type));
        ItemFixture::TearDown();
    }

    // A kind read from "( name: '<name>' type: '<type>' <rest> )", filed in the database.
    item::ItemDefinition& kind(const char16_t* name, const char16_t* type, const char16_t* rest = u"") {
        const String script = String(u"( name: '") + name + u"' type: '" + type + u"' " + rest + u" )";
        const bang::Token t = value(script.text());
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
        item::ItemDefinition* made = item::ItemDatabase::instance().definition(Symbol(name));
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // Loads a script library of island procedures ("( name: { ... } ... )" text).
    void addProcedures(const char* library) {
        const std::string path = dir.file("questProcedures.!");
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(library, file);
        std::fclose(file);
        ASSERT_TRUE(startUp->scriptManager().loadScriptLibrary(string::fromUtf8(path)));
    }
    // A new item of the kind on the island at the point.
    template <class Kind>
    Kind& addItem(item::ItemDefinition& itemKind, const math::Vector3D& at) {
        auto* made = static_cast<Kind*>(itemKind.createItem());
        made->setPosition(at);
        island->insertObject(made);
        return *made;
    }

private:
    std::vector<const char16_t*> m_types;
};

}  // namespace quest_item_testing
