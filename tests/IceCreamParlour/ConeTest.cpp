// The parlour's items: the names of cone types, flavours and toppings, the
// order of toppings, whether a cone can still become an order, the height
// of a stack, the hit area, and what counts as the same item.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Portable.h"

namespace parlour_cone_testing {

using namespace iceCreamParlour;

// Turns a symbol's text into UTF-8 for comparison, giving "(null)" when the symbol has no text, so
// a missing name still compares and prints as a readable string in the expectations below.
std::string nameText(Symbol name) { return name.text() ? String(name.text()).toUtf8() : std::string("(null)"); }

// Builds a cone of the type by adding every scoop in order and only then every topping; the
// prefix, height and equality tests below all depend on that order.
Cone coneOf(Cone::Type type, std::initializer_list<Flavor> scoops, std::initializer_list<Topping> toppings = {}) {
    Cone cone(type);
    for (Flavor scoop : scoops) cone.addScoop(scoop);
    for (Topping topping : toppings) cone.addTopping(topping);
    return cone;
}

// Each named value must map to its name and the name back to the same value, so the tables below
// must list names in enum order.
TEST(ParlourItemNamesTest, EveryValueHasItsNameAndBackAndOtherNamesAreUnknown) {
    const char* flavors[] = {"vanilla",    "chocolate",       "strawberry", "mintChocolateChip", "butterPecan",
                             "neapolitan", "cookiesAndCream", "rockyRoad",  "peppermint",        "bubblegum",
                             "fish",       "banana"};
    // The bound 12 is the count of named flavours; NO_FLAVOR is 12 (as checked below), so this
    // loop covers every named flavour and nothing more.
    for (int value = 0; value < 12; ++value) {
        const Flavor flavor = static_cast<Flavor>(value);
        EXPECT_EQ(nameText(flavorName(flavor)), flavors[value]);
        EXPECT_EQ(flavorFromName(flavorName(flavor)), flavor);
    }
    const char* toppings[] = {"none", "fudgeSauce", "berrySauce", "whippedCream", "cherry"};
    for (int value = 0; value < 5; ++value) {
        const Topping topping = static_cast<Topping>(value);
        EXPECT_EQ(nameText(toppingName(topping)), toppings[value]);
        EXPECT_EQ(toppingFromName(toppingName(topping)), topping);
    }
    const char* cones[] = {"coneKid", "coneWaffle", "sundaeBowl"};
    for (int value = 0; value < 3; ++value) {
        const Cone::Type type = static_cast<Cone::Type>(value);
        EXPECT_EQ(nameText(Cone::typeName(type)), cones[value]);
        EXPECT_EQ(Cone::typeFromName(Cone::typeName(type)), type);
    }

    // Unknown names, and the names of the unknown values.
    for (Symbol unknown : {Symbol(u"pistachio"), Symbol::empty(), Symbol(), Symbol(u"Vanilla")}) {
        // The lookups are case-sensitive ("Vanilla" is unknown), and the empty and the default
        // symbol both fall to the "no" value of each enum.
        EXPECT_EQ(flavorFromName(unknown), NO_FLAVOR);
        // NO_FLAVOR sits right after the last named flavour, which is what lets the loop above
        // stop at 12.
        EXPECT_EQ(flavorFromName(unknown), 12);
        EXPECT_EQ(toppingFromName(unknown), NO_TOPPING);
        EXPECT_EQ(Cone::typeFromName(unknown), Cone::NO_TYPE);
    }
    EXPECT_EQ(flavorName(NO_FLAVOR), Symbol::empty());
    EXPECT_EQ(toppingName(NO_TOPPING), Symbol::empty());
    EXPECT_EQ(Cone::typeName(Cone::NO_TYPE), Symbol::empty());
    // Values outside the enum on either side (-1 below, 40 above) give the empty name rather than
    // a neighbouring entry.
    EXPECT_EQ(flavorName(static_cast<Flavor>(-1)), Symbol::empty());
    EXPECT_EQ(Cone::typeName(static_cast<Cone::Type>(40)), Symbol::empty());

    // Pictures and colours.
    EXPECT_EQ(nameText(scoopBillboardName(BUBBLEGUM)), "iceCreamBallBubbleGum");
    // Picture names don't follow the flavour names: banana has its own picture, and "no flavour"
    // or "no topping" have none at all.
    EXPECT_EQ(nameText(scoopBillboardName(BANANA)), "peeledBanana");
    EXPECT_EQ(scoopBillboardName(NO_FLAVOR), Symbol::empty());
    EXPECT_EQ(nameText(toppingBillboardName(FUDGE_SAUCE)), "toppingChocolateSauce");
    EXPECT_EQ(toppingBillboardName(NONE), Symbol::empty());
    // Colours are RGBA in 0..1; an unknown flavour falls back to opaque white.
    EXPECT_EQ(flavorColor(FISH), Color(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(flavorColor(NO_FLAVOR), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(flavorColor(STRAWBERRY), Color(1.0f, 0.48f, 0.38f, 1.0f));
    EXPECT_TRUE(isIceCream(BUBBLEGUM));
    // Fish is a flavour for the cone but doesn't count as ice cream, and neither does the absence
    // of a flavour.
    EXPECT_FALSE(isIceCream(FISH));
    EXPECT_FALSE(isIceCream(NO_FLAVOR));
}

TEST(ParlourToppingOrderTest, AtMostOneSauceThenWhippedCreamAndTheCherryLast) {
    struct Case {
        Topping previous;
        Topping next;
        bool follows;
    };
    // The table spells out the order: after nothing, any topping may come; the two sauces exclude
    // each other and themselves; whipped cream may follow either sauce; the cherry follows whipped
    // cream; nothing follows the cherry; and no sauce may come after whipped cream.
    const Case cases[] = {
        {NONE, FUDGE_SAUCE, true},          {NONE, BERRY_SAUCE, true},        {NONE, WHIPPED_CREAM, true},
        {NONE, CHERRY, true},               {FUDGE_SAUCE, BERRY_SAUCE, false}, {BERRY_SAUCE, FUDGE_SAUCE, false},
        {BERRY_SAUCE, WHIPPED_CREAM, true}, {FUDGE_SAUCE, WHIPPED_CREAM, true}, {WHIPPED_CREAM, CHERRY, true},
        {CHERRY, FUDGE_SAUCE, false},       {CHERRY, WHIPPED_CREAM, false},     {CHERRY, CHERRY, false},
        {WHIPPED_CREAM, BERRY_SAUCE, false}, {FUDGE_SAUCE, FUDGE_SAUCE, false},
    };
    // The trailing message prints both enum values, so a failing row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(toppingCanFollow(c.previous, c.next), c.follows) << c.previous << " then " << c.next;
}

// The order is a waffle with vanilla then chocolate, topped with fudge then a cherry; each case
// checks whether a cone built so far can still grow into it.
TEST(ParlourConePrefixTest, ACanStillBecomeTheOrderOnlyAlongItsScoopsAndToppings) {
    const Cone order = coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}, {FUDGE_SAUCE, CHERRY});
    struct Case {
        const char* what;
        Cone cone;
        bool prefix;
    };
    // A cone is a prefix only if its type matches, its scoops match the order's leading scoops,
    // and it has toppings only once all the order's scoops are in and those toppings match the
    // order's leading toppings.
    const Case cases[] = {
        {"empty cone of the type", coneOf(Cone::WAFFLE, {}), true},
        {"empty cone of another type", coneOf(Cone::KID, {}), false},
        {"first scoop", coneOf(Cone::WAFFLE, {VANILLA}), true},
        {"both scoops", coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}), true},
        {"the first topping", coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}, {FUDGE_SAUCE}), true},
        {"the whole order", order, true},
        {"a wrong flavour", coneOf(Cone::WAFFLE, {CHOCOLATE}), false},
        {"a wrong second flavour", coneOf(Cone::WAFFLE, {VANILLA, VANILLA}), false},
        {"a scoop too many", coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE, CHOCOLATE}), false},
        {"a topping before the last scoop", coneOf(Cone::WAFFLE, {VANILLA}, {FUDGE_SAUCE}), false},
        {"a wrong topping", coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}, {CHERRY}), false},
        {"a topping too many", coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}, {FUDGE_SAUCE, CHERRY, CHERRY}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.cone.isPrefixOf(order), c.prefix) << c.what;

    // Each element matches, yet the sauce came before the second scoop.
    EXPECT_FALSE(coneOf(Cone::KID, {VANILLA}, {FUDGE_SAUCE})
                     .isPrefixOf(coneOf(Cone::KID, {VANILLA, CHOCOLATE}, {FUDGE_SAUCE})));
    // An empty cone is a prefix of every order of its type.
    for (Cone::Type type : {Cone::KID, Cone::WAFFLE, Cone::SUNDAE_BOWL})
        EXPECT_TRUE(Cone(type).isPrefixOf(coneOf(type, {BANANA, FISH}, {CHERRY})));
}

// Each term in the expected sums is the rise of one element, and it depends on what lies below. As
// written, vanilla adds 4 on a kid cone but 7 on banana; banana adds 10 on a cone, 14 in a bowl,
// 11 on banana and 15 on fish; fish adds 21 on vanilla; chocolate adds 8 on fish. An unknown scoop
// still takes 15.
TEST(ParlourConeHeightTest, ScoopsAndToppingsRiseByWhatLiesBelowThem) {
    struct Case {
        const char* what;
        Cone cone;
        float height;
    };
    const Case cases[] = {
        {"an empty cone", coneOf(Cone::WAFFLE, {}), 0.0f},
        {"a waffle of vanilla, chocolate and a cherry", coneOf(Cone::WAFFLE, {VANILLA, CHOCOLATE}, {CHERRY}), 37.0f},
        {"banana in a bowl, then vanilla", coneOf(Cone::SUNDAE_BOWL, {BANANA, VANILLA}), 14.0f + 7.0f},
        {"banana on a cone, banana, fish", coneOf(Cone::KID, {BANANA, BANANA, FISH}), 10.0f + 11.0f + 11.0f},
        {"vanilla, then fish", coneOf(Cone::KID, {VANILLA, FISH}), 4.0f + 21.0f},
        {"fish in a bowl, banana, vanilla", coneOf(Cone::SUNDAE_BOWL, {FISH, BANANA, VANILLA}), 15.0f + 15.0f + 7.0f},
        {"vanilla, fish, chocolate", coneOf(Cone::KID, {VANILLA, FISH, CHOCOLATE}), 4.0f + 21.0f + 8.0f},
        {"berry sauce, whipped cream, cherry on vanilla",
         coneOf(Cone::KID, {VANILLA}, {BERRY_SAUCE, WHIPPED_CREAM, CHERRY}), 4.0f + 5.0f + 15.0f + 4.0f - 2.0f},
        {"fudge on fish", coneOf(Cone::KID, {FISH}, {FUDGE_SAUCE}), 11.0f + 5.0f + 5.0f},
        {"whipped cream on fish", coneOf(Cone::KID, {FISH}, {WHIPPED_CREAM}), 11.0f + 5.0f + 7.0f},
        {"a cherry on banana", coneOf(Cone::WAFFLE, {BANANA}, {CHERRY}), 10.0f + 5.0f - 6.0f},
        {"sauce on banana", coneOf(Cone::WAFFLE, {BANANA}, {FUDGE_SAUCE}), 10.0f + 5.0f},
        {"an unknown scoop under vanilla", coneOf(Cone::WAFFLE, {NO_FLAVOR, VANILLA}), 15.0f + 4.0f},
    };
    // Float comparison within a few ulps, since the heights are sums of per-element rises.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.cone.height(), c.height) << c.what;
}

// An empty cone reports "no flavour" and "no topping" as its top rather than failing.
TEST(ParlourConeTest, ATopOfNothingAndTheHitAreaGrowingWithItsScoops) {
    Cone cone(Cone::KID);
    EXPECT_EQ(cone.topScoop(), NO_FLAVOR);
    EXPECT_EQ(cone.topTopping(), NONE);
    // Without an engine a world unit is a pixel.
    EXPECT_EQ(cone.bounds(), math::Rectangle(-15.0f, -0.5f, 30.0f, 40.0f));
    cone.addScoop(MINT_CHOCOLATE_CHIP);
    cone.addScoop(PEPPERMINT);
    cone.addTopping(WHIPPED_CREAM);
    EXPECT_EQ(cone.topScoop(), PEPPERMINT);
    EXPECT_EQ(cone.topTopping(), WHIPPED_CREAM);
    // Two scoops and whipped cream raise the area's height from 40 to 70, while its left edge,
    // bottom and width stay put: the area grows only upward.
    EXPECT_EQ(cone.bounds(), math::Rectangle(-15.0f, -0.5f, 30.0f, 70.0f));
}

// Portables are compared by kind first; two cones are equal only when type, scoops and toppings
// match in order.
TEST(ParlourPortableTest, ItemsAreEqualByKindAndConesByTheirWholeBuild) {
    const auto cone = [](std::initializer_list<Flavor> scoops, std::initializer_list<Topping> toppings = {}) {
        return Portable(std::make_unique<Cone>(coneOf(Cone::WAFFLE, scoops, toppings)));
    };
    const Portable treat(std::make_unique<Treat>());
    const Portable otherTreat(std::make_unique<Treat>());
    // Two separate Treat objects compare equal, because treats are told apart only by their kind.
    EXPECT_TRUE(treat == otherTreat);
    EXPECT_EQ(treat.kind(), Portable::KIND_TREAT);
    EXPECT_EQ(treat.cone(), nullptr);
    EXPECT_TRUE(cone({VANILLA}, {CHERRY}) == cone({VANILLA}, {CHERRY}));
    EXPECT_FALSE(cone({VANILLA}) == cone({VANILLA}, {CHERRY}));
    // The same scoops in another order make a different cone.
    EXPECT_FALSE(cone({VANILLA, CHOCOLATE}) == cone({CHOCOLATE, VANILLA}));
    EXPECT_FALSE(cone({}) == treat);
    EXPECT_FALSE(treat == cone({}));
    // Empty cones of different types are unequal, so the type is part of the build.
    EXPECT_FALSE(Portable(std::make_unique<Cone>(Cone::KID)) == cone({}));
    EXPECT_EQ(makeCone(Cone::SUNDAE_BOWL)->cone()->type(), Cone::SUNDAE_BOWL);
    EXPECT_NE(makeTreat()->treat(), nullptr);
}

}  // namespace parlour_cone_testing
