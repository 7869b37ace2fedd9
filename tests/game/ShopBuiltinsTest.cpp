// The game builtins of island names, the shop, the item definitions, pans
// and script-made items and effects, on the profile fixture's islands "Home"
// (current) and "Reef".

#include <gtest/gtest.h>

#include <string>

#include "game/GameTesting.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "item/ItemDatabase.h"
#include "math/Segment.h"
#include "math/Vector2D.h"
#include "shop/Shop.h"
#include "video/SizedWindow.h"
#include "video/Window.h"

namespace shop_builtins_testing {

using game_testing::Outcome;
using game_testing::reported;

// Each test starts with a player, three item definitions and an 800 by 600 window with the current
// island's camera aimed at it.
class ShopBuiltinsTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        newPlayer();
        // "ab" and "Ab" differ only by case, for the listing order test.
        for (const char16_t* text : {u"( name: 'palm' cost: 10 )", u"( name: 'ab' )", u"( name: 'Ab' )"})
            item::ItemDatabase::instance().createDefinition(dictionary(text));
        // The camera looks down -z from above the origin onto a screen of 800 by 600.
        video_testing::SizedWindow::install(800, 600);
        // Rotation by 0 leaves the camera unturned, and the matrices must be updated before
        // unproject can use the new pose.
        home().camera().setPosition(math::Vector3D(0, 0, 100));
        home().camera().setRotation(math::Vector3D(-1, 0, 0), 0);
        home().camera().updateMatrices();
    }
    void TearDown() override {
        {
            testing_support::CaptureStream quiet;   // the fixture has no shop pages
            // The shop tests change the mode, so it is put back to BUY; the change logs about
            // missing shop pages, which is silenced here.
            shop::Shop::instance().setMode(shop::Shop::BUY);
        }
        // Pairs with the window installed in SetUp.
        video::Window::destroyInstance();
        GameFixture::TearDown();
    }
    static island::Island& home() { return *island::Islands::instance().currentIsland(); }
    static unsigned objectCount() {
        unsigned count = 0;
        // Walks the island's object list from its first object along next.
        for (const island::Object* o = home().firstObject(); o; o = o->next()) ++count;
        return count;
    }
    // The script text of the point the current island's camera shows at the pixel.
    static std::u16string pointAtPixel(float x) {
        // The vertical pixel 300 is the screen's middle row.
        const math::Segment ray = home().camera().unproject(math::Vector2D(x, 300.0f));
        // The midpoint of the ray's two ends is a point that projects back onto the same pixel.
        math::Vector3D p = ray.start + ray.end;
        p *= 0.5f;
        return String(u"[ " + string::fromFloat(p.x) + u" " + string::fromFloat(p.y) + u" " + string::fromFloat(p.z) +
                      u" ]")
            .text();
    }
};

TEST_F(ShopBuiltinsTest, IslandNamesByIndexDefinitionAndTheCurrentOne) {
    // The 0.9 index is truncated to 0.
    EXPECT_EQ(run(u"1 islandNameByIndex 0 islandNameByIndex 0.9 islandNameByIndex").stack, "\"Reef\" \"Home\" \"Home\"");
    // The unknown definition 'atoll' still yields "Home".
    EXPECT_EQ(run(u"'reef' islandNameByDefinitionName 'atoll' islandNameByDefinitionName").stack, "\"Reef\" \"Home\"");
    // Renaming acts on the current island, seen both through index 0 and through islandName.
    EXPECT_EQ(run(u"\"Sunny Home\" setIslandName 0 islandNameByIndex islandName").stack, "\"Sunny Home\" \"Sunny Home\"");
    EXPECT_EQ(run(u"islandDefinitionName").stack, "'home'");

    const struct {
        const char16_t* script;
        const char* message;
    } pastTheEnd[] = {{u"2 islandNameByIndex", "builtin_islandNameByIndex: there is no island 2"},
                      {u"-1 islandNameByIndex", "builtin_islandNameByIndex: there is no island 4294967295"}};
    for (const auto& c : pastTheEnd) {
        const Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.report, reported(c.message));
        EXPECT_EQ(outcome.stack, "");
    }
}

TEST_F(ShopBuiltinsTest, TheShopModeRoundTripsAsAnExecutableSymbol) {
    // The mode comes back unquoted, as an executable symbol rather than a quoted one.
    EXPECT_EQ(run(u"'sell' setShopMode shopMode").stack, "sell");
    EXPECT_EQ(shop::Shop::instance().mode(), shop::Shop::SELL);
    // An unknown mode such as 'juggle' reads back as buy.
    EXPECT_EQ(run(u"'move' setShopMode shopMode 'juggle' setShopMode shopMode").stack, "move buy");
    EXPECT_EQ(run(u"declineToSellSelectedItem 5 sellSelectedItem").report, "");
}

TEST_F(ShopBuiltinsTest, ItemDefinitionsAreListedUpperCaseFirst) {
    // Upper case sorts before lower case, so "Ab" precedes "ab".
    EXPECT_EQ(run(u"listAllItemDefinitions").stack, "[Ab ab palm]");
}

TEST_F(ShopBuiltinsTest, PansRunFromTheLeftToTheRightEdge) {
    const struct {
        float pixel;
        float pan;
    } cases[] = {{400.0f, 0.0f}, {-50.0f, -1.0f}, {0.0f, -1.0f}, {600.0f, 0.5f}, {900.0f, 1.0f}};
    for (const auto& c : cases) {
        const Outcome outcome = run((pointAtPixel(c.pixel) + u" islandPositionToPan").c_str());
        ASSERT_FALSE(outcome.stack.empty()) << c.pixel;
        EXPECT_NEAR(std::stof(outcome.stack), c.pan, 1e-3f) << c.pixel;
    }
    testing_support::CaptureStream quiet;
    // A short array, a non-number element and a bare number each fail the same check.
    for (const char16_t* script : {u"[ 1 2 ] islandPositionToPan", u"[ 1 2 'x' ] islandPositionToPan",
                                   u"7 islandPositionToPan"}) {
        const Outcome outcome = run(script);
        EXPECT_EQ(outcome.report, reported("builtin_islandPositionToPan: the position is not an array of three numbers"));
        EXPECT_EQ(outcome.stack, "");
    }
}

TEST_F(ShopBuiltinsTest, ItemsAndEffectsJoinTheIslandUnderIncreasingGuids) {
    const unsigned before = objectCount();
    // The two items and the effect each push a guid, giving three space-separated numbers.
    const Outcome two = run(u"'palm' ( translation: [ 10 20 0 ] ) addItem 'palm' ( ) addItem ( scale: [ 2 2 ] ) addParticleEffect");
    EXPECT_EQ(two.report, "");
    const std::string stack = two.stack;
    const std::size_t first = stack.find(' '), second = stack.find(' ', first + 1);
    ASSERT_NE(second, std::string::npos) << stack;
    const long a = std::stol(stack.substr(0, first)), b = std::stol(stack.substr(first + 1, second - first - 1)),
               c = std::stol(stack.substr(second + 1));
    // The guids must strictly increase in the order the objects were added.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(objectCount(), before + 3);
    unsigned effects = 0;
    for (const island::Object* o = home().firstObject(); o; o = o->next()) {
        effects += o->isEffect();
        // The first item's translation sets its position, so its x is 10.
        if (o->guid() == a) {
            EXPECT_EQ(o->position().x, 10.0f);
        }
    }
    // Only the particle effect counts as an effect, not the two items.
    EXPECT_EQ(effects, 1u);
}

TEST_F(ShopBuiltinsTest, AWrongOrUnknownDefinitionAddsNothing) {
    const unsigned before = objectCount();
    const struct {
        const char16_t* script;
        std::string stack;
        std::string message;
    } cases[] = {
        // The dictionary on top is taken before the name is checked.
        {u"\"palm\" ( ) addItem", "",
         "builtin_addItem: Type-check failed.  Argument 'definitionName'\n(\"palm\")\nis type 'string', should be type "
         "'symbol'."},
        {u"'palm' 3 addItem", "'palm'",
         "builtin_addItem: Type-check failed.  Argument 'init'\n(3)\nis type 'number', should be type 'dictionary'."},
        {u"'coconutCannon' ( ) addItem", "", "builtin_addItem: there is no item definition named coconutCannon"},
        {u"addParticleEffect", "", "builtin_addParticleEffect: stack underflow"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.script);
        EXPECT_EQ(outcome.report, reported(c.message)) << String(c.script).toUtf8();
        EXPECT_EQ(outcome.stack, c.stack) << String(c.script).toUtf8();
    }
    // None of the failed calls adds an object to the island.
    EXPECT_EQ(objectCount(), before);
}

}  // namespace shop_builtins_testing
