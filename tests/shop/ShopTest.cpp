// The shop's inventories and dock contents, its sand-dollar display and its
// toucan, on the profile fixture's island "home".

#include <gtest/gtest.h>

#include "../game/GameTesting.h"
#include "../gui/GuiTesting.h"
#include "Marova2/Marova2Testing.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "game/IslandServices.h"
#include "game/ScreenSteps.h"
#include "gui/Widget.h"
#include "gui/Page.h"
#include "island/GameServices.h"
#include "island/Object.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "shop/Shop.h"
#include "shop/ShopInventory.h"
#include "math/Random.h"
#include "user/UserManager.h"
#include "user/Profile.h"

namespace {

class ShopInventoryTest : public game_testing::GameFixture {
protected:
    // Each test starts with a new player and two definitions: palm costing 10 and ball costing 5.
    void SetUp() override {
        GameFixture::SetUp();
        newPlayer();
        for (const char16_t* name : {u"( name: 'palm' cost: 10 )", u"( name: 'ball' cost: 5 )"})
            item::ItemDatabase::instance().createDefinition(dictionary(name));
    }
    // The names of the contents filled from the inventory's text form.
    std::vector<std::string> listed(const char16_t* inventoryText) {
        // Reads the text into the fixture's inventory and makes new dock contents bound to it,
        // replacing the last ones. The entries are returned in dock order.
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

    // Declared before contents, so the contents, which hold a pointer to it, are destroyed first.
    shop::ShopInventory inventory;
    std::unique_ptr<shop::ItemDockContents> contents;
};

using Names = std::vector<std::string>;

// With one palm and one ball on the island, stock counts the copies already there: stock 1 gives 1
// - 1 = 0 entries, and stock 3 gives 2.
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
    // An element without a stock key lists one entry, like stock -1. An element with initial
    // 'false' is hidden until the profile unlocks its item, as the check after the loop shows.
    for (const auto& c : cases) EXPECT_EQ(listed(c.text), c.names) << String(c.text).toUtf8();

    user::UserManager::currentProfile()->unlockItem(Symbol(u"palm"));
    EXPECT_EQ(listed(u"( elements: [ ( item: 'palm' initial: 'false' ) ] )"), Names{"palm"});
}

TEST_F(ShopInventoryTest, ReadingKeepsElementsWithoutANewListAndNamesTheCategory) {
    // Without an elements key the old list stays, so the palm of stock 4 still fills four entries.
    // An unknown category reads as NONE.
    listed(u"( category: 'fun' elements: [ ( item: 'palm' stock: 4 ) ] )");
    EXPECT_EQ(inventory.category(), shop::ShopInventory::FUN);
    EXPECT_EQ(listed(u"( category: 'hats' )").size(), 4u);
    EXPECT_EQ(inventory.category(), shop::ShopInventory::NONE);
    // categoryName maps 2 to 'comfort' and gives the empty symbol for 3.
    EXPECT_EQ(shop::ShopInventory::categoryName(2), Symbol(u"comfort"));
    EXPECT_EQ(shop::ShopInventory::categoryName(3), Symbol::empty());
}

// Consuming the last unit of palm brings its stock to 0 and removes its entry, leaving ball as
// entry 0.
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
    // Two consumes bring the stock from 2 to 0 but remove only one of the two entries.
    contents->consume(0);
    contents->consume(0);
    EXPECT_EQ(inventory.element(0).stock, 0);
    ASSERT_EQ(contents->entryCount(), 1u);
    // A consume at stock 0 leaves it at 0 rather than going below.
    contents->consume(0);
    EXPECT_EQ(inventory.element(0).stock, 0);
    EXPECT_FALSE(contents->hasStockFor(0));
    user::UserManager::currentProfile()->setSandDollars(100);
    // With money to spare, the purchase of the empty entry removes it, starts no placement and
    // charges nothing.
    shop::Shop::instance().attemptPurchase(*contents, 0);
    EXPECT_EQ(contents->entryCount(), 0u);
    EXPECT_EQ(island::Islands::instance().currentIsland()->pendingPlacement(), nullptr);
    EXPECT_EQ(user::UserManager::currentProfile()->sandDollars(), 100u);
}

TEST(ShopItemDockContents, WithoutAnInventoryADockStaysEmpty) {
    shop::ItemDockContents contents;
    // Without an inventory, fill leaves the dock empty even after add.
    contents.add(Symbol(u"palm"));
    contents.fill();
    EXPECT_EQ(contents.entryCount(), 0u);
}

// ---- purchases, sales and the end of a visit ------------------------------------------------------------

class ShopPurchaseTest : public ShopInventoryTest {
protected:
    void SetUp() override {
        ShopInventoryTest::SetUp();
        // The rock cannot be moved, so it is left out of the crowding count. Both toucan dialog
        // pages exist so the purchases can open them, and the dock starts with one palm entry.
        item::ItemDatabase::instance().createDefinition(dictionary(u"( name: 'rock' cost: 1 moveable: 'false' )"));
        for (const char16_t* page : {u"shopToucanDialogTooExpensive", u"shopToucanDialogTooCrowded"})
            marova2_testing::addPage(page);
        listed(u"( elements: [ ( item: 'palm' ) ] )");
    }
    // The shop is a single instance shared by all tests, so any placement and selection are
    // cleared before the fixture goes; the stream keeps the resulting log lines quiet.
    void TearDown() override {
        {
            testing_support::CaptureStream quiet;   // the fixture has no dock page
            shop().setMode(shop::Shop::BUY);         // drops an unfinished placement
            shop().declineToSellSelectedItem();
        }
        ShopInventoryTest::TearDown();
    }
    static shop::Shop& shop() { return shop::Shop::instance(); }
    static island::Island& home() { return *island::Islands::instance().currentIsland(); }
    static user::Profile& player() { return *user::UserManager::currentProfile(); }
    static void placeMany(const char16_t* name, unsigned count) {
        for (unsigned i = 0; i < count; ++i) placeOnIsland(name);
    }
    // What a purchase of the palm led to.
    std::string purchase() {
        testing_support::CaptureStream quiet;
        for (const char16_t* page : {u"shopToucanDialogTooExpensive", u"shopToucanDialogTooCrowded"})
            game::closePage(Symbol(page));
        shop().attemptPurchase(*contents, 0);
        std::string outcome;
        if (home().pendingPlacement()) outcome += "placing ";
        if (marova2_testing::isPageOpen(u"shopToucanDialogTooCrowded")) outcome += "too crowded ";
        if (marova2_testing::isPageOpen(u"shopToucanDialogTooExpensive")) outcome += "too expensive ";
        shop().setMode(shop::Shop::BUY);
        return outcome;
    }
    static bool release(float x, float y) {
        return shop().handleEvent(gui_testing::mouseEvent(framework::Event::MOUSE_BUTTON_UP, x, y));
    }
};

// 299 palms plus 4 unmoveable rocks count as 299, so the palm may still be placed; one ball more
// makes 300 and refuses it as too crowded. At 9 sand dollars only "too expensive" appears, so
// money is checked before crowding.
TEST_F(ShopPurchaseTest, ThreeHundredMoveableItemsCrowdTheIslandAndMoneyIsCheckedFirst) {
    player().setSandDollars(10);
    placeMany(u"palm", 299);
    placeMany(u"rock", 4);   // not moveable: they do not count
    EXPECT_EQ(purchase(), "placing ");
    placeOnIsland(u"ball");
    EXPECT_EQ(purchase(), "too crowded ");
    player().setSandDollars(9);
    EXPECT_EQ(purchase(), "too expensive ");
    // Nothing was paid for what was never placed.
    EXPECT_EQ(player().sandDollars(), 9u);
}

// Each release is sent at the given point; only the placement's state after it is checked.
TEST_F(ShopPurchaseTest, APlacementEndsOnAFarAndLateReleaseOrOnTheNextPress) {
    player().setSandDollars(100);
    testing_support::CaptureStream quiet;
    shop().attemptPurchase(*contents, 0);
    ASSERT_NE(home().pendingPlacement(), nullptr);
    // Within 10 px of the press, or sooner than 0.4 s after it: the item goes on following the cursor.
    release(6.0f, 7.0f);
    EXPECT_NE(home().pendingPlacement(), nullptr);
    release(60.0f, 70.0f);
    EXPECT_NE(home().pendingPlacement(), nullptr);
    // Advances the framework by 0.5 s, past the 0.4 s limit, so the next releases count as late.
    Framework::instance()->update(0.5f);
    release(6.0f, 7.0f);
    EXPECT_NE(home().pendingPlacement(), nullptr);
    // Far and late: the placement ends (here refused, as the item stands on no region).
    release(60.0f, 70.0f);
    EXPECT_EQ(home().pendingPlacement(), nullptr);
    EXPECT_EQ(player().sandDollars(), 100u);

    shop().attemptPurchase(*contents, 0);
    ASSERT_NE(home().pendingPlacement(), nullptr);
    // A press while the item follows the cursor ends the placement, and the shop goes back to BUY
    // mode.
    shop().handleEvent(gui_testing::mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 1.0f, 1.0f));
    EXPECT_EQ(home().pendingPlacement(), nullptr);
    EXPECT_EQ(shop().mode(), shop::Shop::BUY);
}

// With nothing dragged, a sale changes nothing; the object count is taken before the palm is
// selected.
TEST_F(ShopPurchaseTest, SellingPaysForTheSelectedItemAndWithoutOneDoesNothing) {
    player().setSandDollars(40);
    placeOnIsland(u"palm");
    unsigned before = 0;
    for (const island::Object* o = home().firstObject(); o; o = o->next()) ++before;
    shop().sellSelectedItem(50);
    EXPECT_EQ(player().sandDollars(), 40u);

    home().setDraggedObject(home().firstItem());
    shop().sellSelectedItem(50);
    EXPECT_EQ(player().sandDollars(), 90u);
    unsigned after = 0;
    // The sold palm stays in the list but is marked for removal, so only unmarked objects are
    // counted.
    for (const island::Object* o = home().firstObject(); o; o = o->next()) after += !o->isMarkedForRemoval();
    EXPECT_EQ(after, before - 1);
    // The sale empties the selection: a second one pays nothing.
    shop().sellSelectedItem(50);
    EXPECT_EQ(player().sandDollars(), 90u);
}

// With no meter task, endShopping switches to "home", drops the pending placement and hides the
// toucan.
TEST_F(ShopPurchaseTest, EndingTheVisitWithoutAMeterTaskGoesHome) {
    addScreens({u"home", u"shop"});
    switchTo(u"shop");
    player().setSandDollars(100);
    testing_support::CaptureStream quiet;
    shop().attemptPurchase(*contents, 0);
    ASSERT_NE(home().pendingPlacement(), nullptr);
    shop().endShopping();
    EXPECT_EQ(current(), "home");
    EXPECT_EQ(home().pendingPlacement(), nullptr);
    EXPECT_EQ(shop().toucan().state(), shop::Toucan::HIDDEN);
}

// A 40 x 20 "done" widget on the shop page is expected to sit 10 px left of and 170 px above the
// toucan after every update, whether the toucan is showing or hiding.
TEST_F(ShopPurchaseTest, TheDoneButtonStaysAboveTheToucanWhileItSlides) {
    GUI::Page* page = marova2_testing::addPage(u"shop");
    GUI::Widget* done = gui_testing::shapeAsBox(new GUI::Widget, u"done", 40.0f, 20.0f, 0.0f, 0.0f);
    page->addChild(done);
    shop::Toucan toucan;
    for (int step = 0; step < 4; ++step) {
        toucan.update(0.07f);
        EXPECT_EQ(done->position().x, toucan.position().x - 10.0f) << step;
        EXPECT_EQ(done->position().y, toucan.position().y - 170.0f) << step;
    }
    toucan.hide();
    toucan.update(0.1f);
    EXPECT_EQ(done->position().y, toucan.position().y - 170.0f);
}

// The island "home" with the region "landItems" over all of it, where items stand by default.
class ShopPlacementTest : public game_testing::GameFixture {
protected:
    // The region's points reach 5000 each way in x and z, so an item at the origin stands on land.
    // The island's first shop inventory holds a palm of stock 3.
    void SetUp() override {
        GameFixture::SetUp();
        // The island definitions read their shop inventories through them.
        game::installIslandServices();
        define(u"defineIslands",
               u"[ ( name: 'home' regions: [ ( name: 'landItems' type: 'land' lineMask: ( points: [ [ -5000 0 5000 ] "
               u"[ 5000 0 5000 ] [ 5000 0 -5000 ] [ -5000 0 -5000 ] ] ) ) ] "
               u"shopInventories: [ ( elements: [ ( item: 'palm' stock: 3 ) ] ) ( ) ( ) ] ) ( name: 'reef' ) ]");
        {
            testing_support::CaptureStream quiet;
            island::Islands::instance().defineIslands();
        }
        newPlayer();
        item::ItemDatabase::instance().createDefinition(dictionary(u"( name: 'palm' cost: 10 )"));
        inventory.read(dictionary(u"( elements: [ ( item: 'palm' stock: 2 ) ] )"));
        contents = std::make_unique<shop::ItemDockContents>(&inventory);
        contents->fill();
    }
    void TearDown() override {
        {
            testing_support::CaptureStream quiet;
            shop::Shop::instance().setMode(shop::Shop::BUY);
        }
        GameFixture::TearDown();
        island::installGameServices(nullptr);
    }
    static island::Island& home() { return *island::Islands::instance().currentIsland(); }

    shop::ShopInventory inventory;
    std::unique_ptr<shop::ItemDockContents> contents;
};

// Exactly 10 sand dollars pays for the 10-dollar palm, leaving 0, and the placing press takes one
// unit, 2 to 1.
TEST_F(ShopPlacementTest, BuyingWithExactlyTheCostLeavesNothingAndTakesAUnit) {
    user::Profile& player = *user::UserManager::currentProfile();
    player.setSandDollars(10);
    testing_support::CaptureStream quiet;
    shop::Shop::instance().attemptPurchase(*contents, 0);
    island::Object* placed = home().pendingPlacement();
    ASSERT_NE(placed, nullptr);
    placed->setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));
    shop::Shop::instance().handleEvent(gui_testing::mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 1.0f, 1.0f));
    EXPECT_EQ(home().pendingPlacement(), nullptr);
    EXPECT_EQ(home().newlyPlaced(), placed);
    EXPECT_EQ(player.sandDollars(), 0u);
    EXPECT_EQ(inventory.element(0).stock, 1);
    // The next one is too expensive.
    shop::Shop::instance().attemptPurchase(*contents, 0);
    EXPECT_EQ(home().pendingPlacement(), nullptr);
}

// A purchase that stands on the island: the pending item put on the region and the press that places it.
item::Item* shopPlaceBought(shop::ItemDockContents& contents) {
    shop::Shop::instance().attemptPurchase(contents, 0);
    island::Island& island = *island::Islands::instance().currentIsland();
    island::Object* placed = island.pendingPlacement();
    if (!placed) return nullptr;
    placed->setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));
    shop::Shop::instance().handleEvent(gui_testing::mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 1.0f, 1.0f));
    return island.newlyPlaced() == placed ? placed->asItem() : nullptr;
}

// A script that starts the visit anew while a bought item follows the
// cursor: the docks are made again, so the placement is declined first, and
// the next press buys nothing (it reached the old dock's freed memory).
TEST_F(ShopPlacementTest, StartingTheVisitAgainDeclinesThePlacement) {
    shop::Shop& shop = shop::Shop::instance();
    user::Profile& player = *user::UserManager::currentProfile();
    const shop::ShopInventory& stock = *home().definition()->shopInventoryAt(0);
    player.setSandDollars(100);
    testing_support::CaptureStream quiet;
    shop.startShopping();
    // The definition's stock of 3 with no palm on the island gives three dock entries.
    ASSERT_EQ(shop.dock(0)->entryCount(), 3u);
    shop.attemptPurchase(*shop.dock(0), 0);
    ASSERT_NE(home().pendingPlacement(), nullptr);
    home().pendingPlacement()->setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));   // a place the rules accept

    // After the script, no palm is placed, no money or stock is taken, and the rebuilt dock has
    // three entries again.
    EXPECT_EQ(run(u"startShopping").report, "");
    EXPECT_EQ(home().pendingPlacement(), nullptr);
    shop.handleEvent(gui_testing::mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 1.0f, 1.0f));
    EXPECT_EQ(home().itemCount(Symbol(u"palm")), 0);
    EXPECT_EQ(player.sandDollars(), 100u);
    EXPECT_EQ(stock.element(0).stock, 3);
    EXPECT_EQ(shop.dock(0)->entryCount(), 3u);

    // The new docks sell.
    ASSERT_NE(shopPlaceBought(*shop.dock(0)), nullptr);
    EXPECT_EQ(home().itemCount(Symbol(u"palm")), 1);
    EXPECT_EQ(player.sandDollars(), 90u);
    EXPECT_EQ(stock.element(0).stock, 2);
}

// Quitting (the program's end saves) while a bought item follows the cursor:
// the item is neither paid for nor saved; the saved island holds what was
// placed and paid for before.
TEST_F(ShopPlacementTest, QuittingMidPlacementSavesNoUnpaidItem) {
    shop::Shop& shop = shop::Shop::instance();
    user::Profile& player = *user::UserManager::currentProfile();
    const shop::ShopInventory& stock = *home().definition()->shopInventoryAt(0);
    player.setSandDollars(100);
    addScreens({u"home", u"shop"});
    switchTo(u"shop");
    testing_support::CaptureStream quiet;
    shop.startShopping();
    // The first palm is bought and placed (90 sand dollars, stock 2). The second stays pending
    // when the program ends.
    ASSERT_NE(shopPlaceBought(*shop.dock(0)), nullptr);
    shop.attemptPurchase(*shop.dock(0), 0);
    ASSERT_NE(home().pendingPlacement(), nullptr);
    home().pendingPlacement()->setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));

    app->setMode(Marova2::MODE_GAME);
    app->setState(Marova2::STATE_RUNNING);
    app->end();
    EXPECT_EQ(home().pendingPlacement(), nullptr);
    EXPECT_EQ(home().itemCount(Symbol(u"palm")), 1);
    EXPECT_EQ(player.sandDollars(), 90u);
    EXPECT_EQ(stock.element(0).stock, 2);
    // Only the first palm appears in the saved island, and the saved balance is 90.
    const bang::Dictionary saved = documents.saved("0.!.bin");
    EXPECT_EQ(saved.lookup(Symbol(u"sandDollars"))->number(), 90.0f);
    const bang::Dictionary island = saved.lookup(Symbol(u"islands"))->array().get(0).dictionary();
    EXPECT_EQ(island.lookup(Symbol(u"definition"))->symbol(), Symbol(u"home"));
    EXPECT_EQ(island.lookup(Symbol(u"objects"))->array().size(), 1u) << "the palm paid for, alone";

    // The shop's next frame brings its docks back.
    EXPECT_EQ(shop.sandDollarDisplay().place(), 2);
    shop.update(0.0f);
    EXPECT_EQ(shop.sandDollarDisplay().place(), 0);
}

// The task needs 15 sand dollars. The first palm gives all its 10; the second pays its full 10,
// but only the 5 still needed go to the meter. The balance is 100 - 20 = 80.
TEST_F(ShopPlacementTest, TheMeterTakesWhatIsStillNeededAndASaleGivesOnlyThatBack) {
    addScreens({u"home", u"shop"});
    testing_support::CaptureStream quiet;
    metagame::Progression& progression = *metagame::Progression::instance();
    progression.read(dictionary(u"( tasks: [ ( name: 'a' island: 'home' icons: [ ( sandDollarsRequired: 15 ) ] ) ] )"));
    progression.resumeTask(Symbol(u"a"), dictionary(u"( state: 'fillMeter' )"));
    metagame::Task& task = *progression.currentTask();
    ASSERT_EQ(task.state(), metagame::Task::FILL_METER);
    user::UserManager::currentProfile()->setSandDollars(100);
    inventory.read(dictionary(u"( elements: [ ( item: 'palm' stock: -1 ) ] )"));
    contents->fill();

    item::Item* first = shopPlaceBought(*contents);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->taskSandDollars(), 10u);
    item::Item* second = shopPlaceBought(*contents);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->taskSandDollars(), 5u);
    EXPECT_EQ(task.progress(), 15u);
    EXPECT_EQ(user::UserManager::currentProfile()->sandDollars(), 80u);

    // The second palm gave 5 to the meter: its sale takes back 5, not its cost.
    home().setDraggedObject(second);
    // Selling the second palm for 4 takes back its 5 from the meter (15 to 10) and pays 4 (80 to
    // 84).
    shop::Shop::instance().sellSelectedItem(4);
    EXPECT_EQ(task.progress(), 10u);
    EXPECT_EQ(user::UserManager::currentProfile()->sandDollars(), 84u);

    // Short of the meter: the visit ends at home.
    switchTo(u"shop");
    shop::Shop::instance().endShopping();
    EXPECT_EQ(current(), "home");
    EXPECT_EQ(task.state(), metagame::Task::FILL_METER);

    // Full: the task waits for the animals, and the screen stays.
    switchTo(u"shop");
    // A third palm adds the 5 that are missing (10 to 15), so endShopping moves the task on
    // instead of going home.
    ASSERT_NE(shopPlaceBought(*contents), nullptr);
    EXPECT_EQ(task.progress(), 15u);
    shop::Shop::instance().endShopping();
    EXPECT_EQ(task.state(), metagame::Task::AWAITING_INTERACTION);
    EXPECT_EQ(current(), "shop");
}

// ---- the sand-dollar display -----------------------------------------------------------------------------

TEST(ShopSandDollarDisplay, ANewPlaceDuringASlideJumpsFromTheTablePlace) {
    // The display starts at tab 0 with a white label. Mode 1 slides it to y 575 after 0.125 s.
    shop::ShopSandDollarDisplay display;
    EXPECT_EQ(display.hoveredTab(), 0);
    EXPECT_TRUE(display.isLabelWhite(0));
    display.setMode(1);
    display.update(0.125f);
    EXPECT_NEAR(display.position().y, 575.0f, 0.01f);
    // Switching to place 2 mid-slide jumps to place 1's table position (y 615) and slides from
    // there.
    display.setMode(2);
    display.update(0.0f);
    EXPECT_NEAR(display.position().y, 615.0f, 0.01f);   // from place 1's table position
    display.update(0.125f);
    // The same place again leaves the slide running, so after 0.25 s in all it has reached y 700.
    display.setMode(2);                                // the same place: no restart
    display.update(0.125f);
    EXPECT_NEAR(display.position().y, 700.0f, 0.01f);
    display.update(1.0f);
    // A mode with no table entry gives x 0.
    EXPECT_EQ(shop::ShopSandDollarDisplay::positionForMode(7).x, 0.0f);
}

// Thirty-one tenths cover the flash: 15 red tenths in 15 separate runs mean red and not-red
// alternate every tenth. Each not-red tenth is transparent, or comes after the flash ends, and the
// flash ends on opaque black.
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
    // The toucan starts at y 745 and slides up 700 px per second: 87.5 px after 0.125 s gives
    // 657.5.
    shop::Toucan toucan;
    EXPECT_EQ(toucan.position().y, 745.0f);
    toucan.update(0.125f);
    EXPECT_NEAR(toucan.position().y, 657.5f, 0.01f);
    // show while already sliding in does not restart the slide: another 0.125 s reaches the shown
    // place at 570.
    toucan.show();
    toucan.update(0.125f);
    EXPECT_NEAR(toucan.position().y, 570.0f, 0.01f);
    toucan.update(0.1f);
    // hide starts from the shown place, so an update of 0 s still finds it at 570.
    toucan.hide();
    toucan.update(0.0f);
    EXPECT_NEAR(toucan.position().y, 570.0f, 0.01f);
}

TEST(ShopToucan, AChirpKeepsItsVolumeAndPitchInRange) {
    // A fixed seed makes the 200 draws repeatable. Volume must stay in [0.8, 0.85) and pitch in
    // [0.95, 1.05).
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
    // 'sell' is mode 1 and 'move' mode 2. An unknown name gives 0, and modeName gives the empty
    // symbol for a mode it has no name for.
    EXPECT_EQ(shop::Shop::modeFromName(Symbol(u"sell")), 1);
    EXPECT_EQ(shop::Shop::modeFromName(Symbol(u"move")), 2);
    EXPECT_EQ(shop::Shop::modeFromName(Symbol(u"juggle")), 0);
    EXPECT_EQ(shop::Shop::modeName(1), Symbol(u"sell"));
    EXPECT_EQ(shop::Shop::modeName(5), Symbol::empty());
}

}  // namespace
