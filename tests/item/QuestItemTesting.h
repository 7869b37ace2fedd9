#pragma once
// The quest item tests' kit on top of the item fixture (island/ItemTesting.h):
// the quest item kinds registered under their type names and kinds read from
// script text into the item database.

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "interaction/Director.h"
#include "interaction/GardenInteractions.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/ItemHandlingInteractions.h"
#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemTypes.h"
#include "string/XString.h"

namespace quest_item_testing {

// A director that records what it is asked for and accepts while `accept`.
// What the request carried (the record itself lives on the caller's stack).
struct RecordedRequest {
    Symbol query;
    std::int32_t level;
    animal::Animal* animal;
    math::Vector3D velocity;           // of a launch
    item::ItemRocketLauncher* launcher;  // of a rocket swap
};
inline std::vector<RecordedRequest> g_requests;
inline bool g_acceptRequests = true;

class RecordingDirector : public interaction::Director {
public:
    using interaction::Director::Director;
    Symbol name() const override { return Symbol(u"questItemRecording"); }
    bool requestInteraction(interaction::InteractionQuery& query, interaction::InteractionArgs& args,
                            std::int32_t level) override {
        RecordedRequest made{query.name(), level, nullptr, math::Vector3D(), nullptr};
        if (auto* one = dynamic_cast<interaction::InteractionArgsOneAnimal*>(&args)) made.animal = one->animal;
        if (auto* launch = dynamic_cast<interaction::InteractionArgsLaunch*>(&args)) made.velocity = launch->velocity;
        if (auto* swap = dynamic_cast<interaction::InteractionArgsSwapRockets*>(&args)) made.launcher = swap->launcher;
        g_requests.push_back(made);
        return g_acceptRequests;
    }
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new RecordingDirector(manager);
    }
};

// A query of a name that refuses everything (the director above is asked for it).
class NamedQuery : public interaction::InteractionQuery {
public:
    explicit NamedQuery(const char16_t* name) : m_name(name) {}
    Symbol name() const override { return m_name; }
    interaction::InteractionArgs* validate(interaction::InteractionArgs&, std::int32_t) override { return nullptr; }
    interaction::Interaction* create(interaction::InteractionArgs* args, bool) override {
        delete args;
        return nullptr;
    }

private:
    Symbol m_name;
};

class QuestItemFixture : public island_testing::ItemFixture {
protected:
    // Registers the type for this test (taken out again at the end).
    void registerType(const char16_t* type, item::ItemDefinitionMaker maker) {
        item::registerItemType(Symbol(type), maker);
        m_types.push_back(type);
    }
    // The island's director records requests for the named queries from now on.
    void recordRequests(std::initializer_list<const char16_t*> queries) {
        g_requests.clear();
        g_acceptRequests = true;
        interaction::registerDirector(Symbol(u"questItemRecording"), &RecordingDirector::make);
        island->interactionManager().setDirector(Symbol(u"questItemRecording"));
        for (const char16_t* name : queries) {
            interaction::InteractionQueryRegistry::instance().add(new NamedQuery(name));
            m_queries.push_back(name);
        }
    }
    void TearDown() override {
        for (const char16_t* name : m_queries) interaction::InteractionQueryRegistry::instance().remove(Symbol(name));
        if (!m_queries.empty()) interaction::unregisterDirector(Symbol(u"questItemRecording"));
        g_requests.clear();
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
    std::vector<const char16_t*> m_queries;
};

}  // namespace quest_item_testing
