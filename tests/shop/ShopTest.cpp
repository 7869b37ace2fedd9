// The shop's inventories and dock contents, its sand-dollar display and its
// toucan, on the profile fixture's island "home".

#include <gtest/gtest.h>

#include "../game/GameTesting.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "shop/Shop.h"
#include "shop/ShopInventory.h"
#include "math/Random.h"
#include "user/UserManager.h"
#include "user/Profile.h"

namespace {

class ShopInventoryTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        newPlayer();
        for (const char16_t* name : {u"( name: 'palm' cost: 10 )", u"( name: 'ball' cost: 5 )"})
            item::ItemDatabase::instance().createDefinition(dictionary(name));
    }
    // The names of the contents filled from the inventory's text form.
    std::vector<std::string> listed(const char16_t* inventoryText) {
        inventory.read(dictionary(inventoryText));
        contents = std::make_unique<shop::ItemDockContents>(&inventory);
        contents->fill();
        std::vector<std::string> names;
        for (unsigned i = 0; i < contents->entryCount(); ++i) names.push_back(contents->entry(i).item.toString().toUtf8());
        return names;
    }
    static void placeOnIsland(const char16_t* name) {
        island::Islands::instance().currentIsland()->insertObject(
            item::ItemDatabase::instance().definition(Symbol(name))->createItem());
    }

    shop::ShopInventory inventory;
    std::unique_ptr<shop::ItemDockContents> contents;
};

using Names = std::vector<std::string>;

TEST_F(ShopInventoryTest, StockCountsTheItemsAlreadyOnTheIsland) {
    placeOnIsland(u"palm");
    placeOnIsland(u"ball");
    const struct {
        const char16_t* text;
        Names names;
    } cases[] = {
        {u"( elements: [ ( item: 'palm' stock: 1 ) ] )", Names{}},
        {u"( elements: [ ( item: 'palm' stock: 3 ) ] )", Names{"palm", "palm"}},
        {u"( elements: [ ( item: 'palm' stock: 0 ) ] )", Names{}},
        {u"( elements: [ ( item: 'ball' stock: -1 ) ( item: 'palm' ) ] )", Names{"ball", "palm"}},
        {u"( elements: [ ( item: 'palm' initial: 'false' ) ( item: 'ball' stock: 2 ) ] )", Names{"ball"}},
    };
    for (const auto& c : cases) EXPECT_EQ(listed(c.text), c.names) << String(c.text).toUtf8();

    user::UserManager::currentProfile()->unlockItem(Symbol(u"palm"));
    EXPECT_EQ(listed(u"( elements: [ ( item: 'palm' initial: 'false' ) ] )"), Names{"palm"});
}

TEST_F(ShopInventoryTest, ReadingKeepsElementsWithoutANewListAndNamesTheCategory) {
    listed(u"( category: 'fun' elements: [ ( item: 'palm' stock: 4 ) ] )");
    EXPECT_EQ(inventory.category(), shop::ShopInventory::FUN);
    EXPECT_EQ(listed(u"( category: 'hats' )").size(), 4u);
    EXPECT_EQ(inventory.category(), shop::ShopInventory::NONE);
    EXPECT_EQ(shop::ShopInventory::categoryName(2), Symbol(u"comfort"));
    EXPECT_EQ(shop::ShopInventory::categoryName(3), Symbol::empty());
}

TEST_F(ShopInventoryTest, TheLastUnitTakesItsEntryAndAnEmptyStockIsNeverSold) {
    EXPECT_EQ(listed(u"( elements: [ ( item: 'palm' stock: 1 ) ( item: 'ball' ) ] )"), (Names{"palm", "ball"}));
    contents->consume(0);
    EXPECT_EQ(inventory.element(0).stock, 0);
    ASSERT_EQ(contents->entryCount(), 1u);
    EXPECT_EQ(contents->entry(0).item, Symbol(u"ball"));
    contents->consume(0);   // unlimited
    EXPECT_EQ(contents->entryCount(), 1u);
    EXPECT_EQ(inventory.element(1).stock, -1);

    // Two units listed, both bought in one visit: the stock stops at 0 and
    // the shop refuses the entry that is left, taking it away.
    EXPECT_EQ(listed(u"( elements: [ ( item: 'palm' stock: 2 ) ] )"), (Names{"palm", "palm"}));
    contents->consume(0);
    contents->consume(0);
    EXPECT_EQ(inventory.element(0).stock, 0);
    ASSERT_EQ(contents->entryCount(), 1u);
    contents->consume(0);
    EXPECT_EQ(inventory.element(0).stock, 0);
    EXPECT_FALSE(contents->hasStockFor(0));
    user::UserManager::currentProfile()->setSandDollars(100);
    shop::Shop::instance().attemptPurchase(*contents, 0);
    EXPECT_EQ(contents->entryCount(), 0u);
    EXPECT_EQ(island::Islands::instance().currentIsland()->pendingPlacement(), nullptr);
    EXPECT_EQ(user::UserManager::currentProfile()->sandDollars(), 100u);
}

TEST(ShopItemDockContents, WithoutAnInventoryADockStaysEmpty) {
    shop::ItemDockContents contents;
    contents.add(Symbol(u"palm"));
    contents.fill();
    EXPECT_EQ(contents.entryCount(), 0u);
}

// ---- the sand-dollar display -----------------------------------------------------------------------------

TEST(ShopSandDollarDisplay, ANewPlaceDuringASlideJumpsFromTheTablePlace) {
    shop::ShopSandDollarDisplay display;
    EXPECT_EQ(display.hoveredTab(), 0);
    EXPECT_TRUE(display.isLabelWhite(0));
    display.setMode(1);
    display.update(0.125f);
    EXPECT_NEAR(display.position().y, 575.0f, 0.01f);
    display.setMode(2);
    display.update(0.0f);
    EXPECT_NEAR(display.position().y, 615.0f, 0.01f);   // from place 1's table position
    display.update(0.125f);
    display.setMode(2);                                // the same place: no restart
    display.update(0.125f);
    EXPECT_NEAR(display.position().y, 700.0f, 0.01f);
    display.update(1.0f);
    EXPECT_EQ(shop::ShopSandDollarDisplay::positionForMode(7).x, 0.0f);
}

TEST(ShopSandDollarDisplay, AFlashShowsTheAmountRedFifteenTimesThenBlack) {
    shop::ShopSandDollarDisplay display;
    display.flash();
    int redTenths = 0;
    bool wasRed = false;
    int redRuns = 0;
    for (int tenth = 0; tenth < 31; ++tenth) {
        const auto color = display.amountColor();
        const bool red = color.r == 1.0f && color.a == 1.0f;
        if (!red) {
            EXPECT_TRUE(color.a == 0.0f || display.flashTime() == 0.0f);
        }
        redTenths += red;
        redRuns += red && !wasRed;
        wasRed = red;
        display.update(0.1f);
    }
    EXPECT_EQ(redRuns, 15);
    EXPECT_EQ(redTenths, 15);
    const auto black = display.amountColor();
    EXPECT_EQ(black.r + black.g + black.b, 0.0f);
    EXPECT_EQ(black.a, 1.0f);
}

// ---- the toucan ---------------------------------------------------------------------------------------------

TEST(ShopToucan, ShowingAgainDoesNotRestartAndHidingSlidesFromTheShownPlace) {
    shop::Toucan toucan;
    EXPECT_EQ(toucan.position().y, 745.0f);
    toucan.update(0.125f);
    EXPECT_NEAR(toucan.position().y, 657.5f, 0.01f);
    toucan.show();
    toucan.update(0.125f);
    EXPECT_NEAR(toucan.position().y, 570.0f, 0.01f);
    toucan.update(0.1f);
    toucan.hide();
    toucan.update(0.0f);
    EXPECT_NEAR(toucan.position().y, 570.0f, 0.01f);
}

TEST(ShopToucan, AChirpKeepsItsVolumeAndPitchInRange) {
    math::seedRandom(7);
    for (int i = 0; i < 200; ++i) {
        const shop::Toucan::ChirpSound sound = shop::Toucan::drawChirp();
        EXPECT_GE(sound.volume, 0.8f);
        EXPECT_LT(sound.volume, 0.85f);
        EXPECT_GE(sound.pitch, 0.95f);
        EXPECT_LT(sound.pitch, 1.05f);
    }
}

TEST(ShopModes, NamesAndSymbols) {
    EXPECT_EQ(shop::Shop::modeFromName(Symbol(u"sell")), 1);
    EXPECT_EQ(shop::Shop::modeFromName(Symbol(u"move")), 2);
    EXPECT_EQ(shop::Shop::modeFromName(Symbol(u"juggle")), 0);
    EXPECT_EQ(shop::Shop::modeName(1), Symbol(u"sell"));
    EXPECT_EQ(shop::Shop::modeName(5), Symbol::empty());
}

}  // namespace
