#pragma once
// The fixture of the item kind tests: the item fixture's island "landItems"
// (sand left of x = 0, a lagoon right of it, the ground 40 under the sea line,
// the camera at z 500 looking down -z), the island procedures of
// item/kinds.! (each records its call), the kinds' rows of the type table,
// and kinds read from script text.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "island/GameServices.h"
#include "island/ItemTesting.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemTypeRegistrations.h"
#include "item/ItemTypes.h"
#include "screen/ScreenManager.h"

namespace item_kind_testing {

// The game's side as the kinds see it: the current task's name and the sand
// dollars earned.
class KindGameServices : public island::GameServices {
public:
    island::CurrentTask currentTask() const override {
        island::CurrentTask task;
        task.exists = taskName.text() && taskName.text()[0];
        task.name = taskName;
        return task;
    }
    void earnSandDollars(std::uint32_t count) override { earned.push_back(count); }

    Symbol taskName = Symbol::empty();
    std::vector<std::uint32_t> earned;
};

class ItemKindFixture : public island_testing::ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        ASSERT_TRUE(startUp->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::fixturePath("item/kinds.!"))));
        item::registerItemTypes();
        auto made = std::make_unique<KindGameServices>();
        services = made.get();
        island::installGameServices(std::move(made));
    }
    void TearDown() override {
        // The fixture's own "pearl" row goes with its TearDown; every kind's row goes here.
        for (const char16_t* type : {u"ball", u"blendedDrink", u"blender", u"cauldron", u"pollen", u"raft",
                                     u"rockArch", u"rug", u"sandDollars", u"school", u"snake", u"steppingStone",
                                     u"torch", u"waterFountain"})
            item::unregisterItemType(Symbol(type));
        screen::ScreenManager::destroyInstance();
        ItemFixture::TearDown();
    }

    // A kind read from the script text, filed in the database.
    item::ItemDefinition& kind(const char16_t* script) {
        const bang::Token t = value(script);
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
        const bang::Token* name = t.dictionary().lookup(Symbol(u"name"));
        item::ItemDefinition* made = item::ItemDatabase::instance().definition(name ? name->symbol() : Symbol());
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // A new item of the kind read from the script text, at the position.
    template <typename Kind>
    std::unique_ptr<Kind> make(const char16_t* script, const math::Vector3D& at = math::Vector3D()) {
        item::Item* made = kind(script).createItem();
        made->setPosition(at);
        Kind* typed = dynamic_cast<Kind*>(made);
        EXPECT_NE(typed, nullptr);
        if (!typed) delete made;
        return std::unique_ptr<Kind>(typed);
    }
    // Updates in steps of 1/30 s for the seconds.
    static void run(item::Item& item, float seconds) {
        for (int step = 0; step < static_cast<int>(seconds * 30.0f + 0.5f); ++step) item.update(1.0f / 30.0f);
    }
    // How many calls of the name were recorded.
    static int callsOf(const std::string& name) {
        int count = 0;
        for (const island_testing::RecordedCall& call : island_testing::g_recordedCalls) count += call.name == name;
        return count;
    }

    KindGameServices* services = nullptr;
};

}  // namespace item_kind_testing
