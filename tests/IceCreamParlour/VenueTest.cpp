// The four venues on the test level: their counter places and exit lines,
// places they do not have, the stations an inventory calls for (their order,
// places and table entries), a rebuild, the station under a point, the avatar
// among the stations, and the intro events.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/ConeStation.h"
#include "IceCreamParlour/source/Counter.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "IceCreamParlour/source/IceCreamParlourLevelDescription.h"
#include "IceCreamParlour/source/Parlour.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/ToppingStation.h"
#include "IceCreamParlourTesting.h"
#include "gui/game/GameWidgetTesting.h"

namespace parlour_testing {

using namespace iceCreamParlour;

namespace {

// The five flavour entries, with vanilla listed twice, give five flavour stations; with three
// cones, the garbage eater and four toppings, that makes the thirteen stations the station test
// counts.
const char16_t* const FULL_INVENTORY =
    u"( venue: 'parlour' cones: [ 'sundaeBowl' 'coneKid' 'coneWaffle' ] "
    u"  flavors: [ 'vanilla' 'chocolate' 'fish' 'vanilla' 'banana' ] "
    u"  toppings: [ 'whippedCream' 'fudgeSauce' 'cherry' 'berrySauce' ] )";

// Converts a screen point to world coordinates, so the tables below are written in screen pixels.
math::Vector2D S(float x, float y) { return screenToWorld(math::Vector2D(x, y)); }

}  // namespace

class ParlourVenueTest : public ParlourVenueFixture {
protected:
    void SetUp() override {
        ParlourVenueFixture::SetUp();
        // The description names the parlour, but the tests below ask for each of the four venues
        // by name.
        describe(u"( duration: 60 goal: 10 expertGoal: 25 customerSpawnDelay: 5 maxCustomers: 5 "
                 u"  maxScoops: 2 customers: [ 'normal' ] venue: 'parlour' )",
                 FULL_INVENTORY);
    }
};

TEST_F(ParlourVenueTest, EachVenueHasItsCounterPlacesAndExitLine) {
    struct Case {
        const char16_t* venue;
        math::Vector2D place0;
        math::Vector2D place2;
        math::Vector2D exitPlace1;   // from the queue's own position
        math::Vector2D exitPlace5;
        float walkLimit;
    };
    // Q is an arbitrary queue position ten units right of the origin; only the first exit place of
    // the cart, parlour and resort depends on it, while the boat's first and every venue's fifth
    // place are fixed points.
    const math::Vector2D Q(10.0f, 0.0f);
    // The parlour's third counter place is its first moved 4.8 units left, and the boat alone has
    // a negative walk limit.
    const Case cases[] = {
        {u"cart", S(509, 365), S(355, 365), Q + math::Vector2D(-1.27f, 3.15f), S(570, 400) + math::Vector2D(-2, 0), 650},
        {u"boat", S(506, 425), S(306, 421), S(540, 450) + math::Vector2D(-2, 0), S(540, 450) + math::Vector2D(-10, 0),
         -1000},
        {u"parlour", S(596, 437), S(596, 437) + math::Vector2D(-4.8f, 0), Q + math::Vector2D(-1.27f, 3.25f),
         S(570, 440) + math::Vector2D(-2, 0), 670},
        {u"resort", S(592, 427), S(438, 450), Q + math::Vector2D(-1.27f, 3.25f), S(570, 440) + math::Vector2D(-2, 0),
         670},
    };
    for (const Case& c : cases) {
        Parlour& p = venue(c.venue);
        const std::string name = String(c.venue).toUtf8();
        EXPECT_EQ(p.name(), Symbol(c.venue));
        EXPECT_EQ(p.counterPlace(0), c.place0) << name;
        EXPECT_EQ(p.counterPlace(2), c.place2) << name;
        // Exit places are compared by distance within 1e-4 because they are computed, while
        // counter places must match exactly.
        EXPECT_NEAR((p.exitQueuePlace(1, Q) - c.exitPlace1).length(), 0.0f, 1e-4f) << name;
        EXPECT_NEAR((p.exitQueuePlace(5, Q) - c.exitPlace5).length(), 0.0f, 1e-4f) << name;
        EXPECT_FLOAT_EQ(p.exitWalkLimit(), c.walkLimit) << name;
        // The counter's exit queue sits at the venue's exit queue position, and only the resort's
        // tip jar is floaty.
        EXPECT_EQ(p.counter().exitQueue().position(), p.exitQueuePosition()) << name;
        EXPECT_EQ(p.counter().exitQueue().tipJar().isFloaty(), name == "resort") << name;
    }
    // Places a venue does not have are the origin.
    EXPECT_EQ(venue(u"cart").counterPlace(3), math::Vector2D());
    EXPECT_EQ(venue(u"cart").bananaStationPosition(), math::Vector2D());
    EXPECT_EQ(venue(u"cart").toppingStationPosition(CHERRY), math::Vector2D());
    EXPECT_EQ(venue(u"resort").counterPlace(5), math::Vector2D());
    EXPECT_EQ(venue(u"boat").iceCreamStationPosition(3), math::Vector2D());
    // An unknown venue name builds no parlour.
    EXPECT_EQ(createParlour(Symbol(u"igloo")), nullptr);
}

TEST_F(ParlourVenueTest, TheInventoryCallsForItsStationsInTheirTableAndDrawingOrder) {
    Parlour& p = venue(u"parlour");
    // 3 ice creams, fish, banana, 3 cones, the garbage eater, 4 toppings.
    ASSERT_EQ(p.stationCount(), 13u);
    // Stations are stored back to front, each at or below the previous one's y, and this is also
    // the order they are drawn in.
    for (unsigned i = 1; i < p.stationCount(); ++i)
        EXPECT_GE(p.station(i - 1)->position().y, p.station(i)->position().y) << "back to front " << i;
    // Vanilla is listed twice: two stations, the table keeps the later (the third place).
    auto* vanilla = dynamic_cast<IceCreamStation*>(p.flavorStation(VANILLA));
    ASSERT_NE(vanilla, nullptr);
    // The second vanilla entry takes the third ice cream place and is the last tub; chocolate, at
    // the second place, is not.
    EXPECT_EQ(vanilla->position(), p.iceCreamStationPosition(2));
    EXPECT_TRUE(vanilla->isLastTub());
    auto* chocolate = dynamic_cast<IceCreamStation*>(p.flavorStation(CHOCOLATE));
    ASSERT_NE(chocolate, nullptr);
    EXPECT_EQ(chocolate->position(), p.iceCreamStationPosition(1));
    EXPECT_FALSE(chocolate->isLastTub());
    EXPECT_NE(dynamic_cast<FishStation*>(p.flavorStation(FISH)), nullptr);
    EXPECT_EQ(p.flavorStation(FISH)->position(), p.fishStationPosition());
    EXPECT_NE(dynamic_cast<BananaStation*>(p.flavorStation(BANANA)), nullptr);
    // Strawberry is not in the inventory, so it has no station.
    EXPECT_EQ(p.flavorStation(STRAWBERRY), nullptr);
    for (Cone::Type type : {Cone::KID, Cone::WAFFLE, Cone::SUNDAE_BOWL}) {
        auto* cones = dynamic_cast<ConeStation*>(p.coneStation(type));
        ASSERT_NE(cones, nullptr);
        EXPECT_EQ(cones->coneType(), type);
        EXPECT_EQ(cones->position(), p.coneStationPosition(type));
    }
    // The garbage eater changes with the venue: an iguana in the parlour, a dolphin at the resort
    // and a pelican on the boat.
    auto* garbage = dynamic_cast<Garbage*>(p.garbage());
    ASSERT_NE(garbage, nullptr);
    EXPECT_EQ(garbage->kind(), Garbage::IGUANA);
    EXPECT_EQ(dynamic_cast<Garbage*>(venue(u"resort").garbage())->kind(), Garbage::DOLPHIN);
    EXPECT_EQ(dynamic_cast<Garbage*>(venue(u"boat").garbage())->kind(), Garbage::PELICAN);

    // A treat station with the option, in no table.
    options().includeTreatStation = true;
    // Asking for the venue again after setting the option gives fourteen stations, one more than
    // the thirteen.
    Parlour& treats = venue(u"parlour");
    EXPECT_EQ(treats.stationCount(), 14u);
    bool found = false;
    for (unsigned i = 0; i < treats.stationCount(); ++i)
        if (auto* treat = dynamic_cast<TreatStation*>(treats.station(i))) {
            found = true;
            EXPECT_EQ(treat->position(), math::Vector2D(0.0f, -7.5f));
        }
    EXPECT_TRUE(found);
}

TEST_F(ParlourVenueTest, ARebuildLosesHeldItemsAndTheCounterKeepsItsCustomers) {
    Parlour& p = venue(u"parlour");
    auto* scooper = dynamic_cast<ModifierStation*>(p.flavorStation(CHOCOLATE));
    Avatar avatar;
    // The avatar hands its kid cone to the chocolate scooper, so that station holds an item before
    // the rebuild.
    avatar.giveItem(portableOf(Cone::KID, {}));
    scooper->interact(avatar);
    ASSERT_TRUE(scooper->hasItem());
    testing_support::CaptureStream quiet;
    CustomerDefinition kind(dictionary(u"( name: 'normal' timeToTakeOrder: 9 tip: { 0 } )"));
    p.addCustomer(std::make_unique<Customer>(kind, coneOf(Cone::KID, {VANILLA})));
    // Rebuilding from the same inventory makes new stations, so the held cone is gone; the
    // counter's customer stays, is listed first, and is the fourteenth entry beside the thirteen
    // stations.
    p.buildStations(*inventory);
    EXPECT_FALSE(dynamic_cast<ModifierStation*>(p.flavorStation(CHOCOLATE))->hasItem());
    EXPECT_EQ(p.counter().customerCount(), 1u);
    EXPECT_EQ(p.stationCount(), 14u) << "the customer and the stations";
    EXPECT_EQ(p.station(0), p.firstCustomer());
}

TEST_F(ParlourVenueTest, TheStationUnderAPointIsTheFrontOne) {
    Parlour& p = venue(u"parlour");
    // The two sauces share a place; the fudge sauce, made later, is drawn in front.
    testing_support::CaptureStream quiet;   // the saucer is not in the test data
    // Fudge and berry sauce share one place; the point is nudged 0.1 off that place, and the
    // lookup returns the station drawn in front, the fudge sauce.
    Station* hit = p.stationAt(p.toppingStationPosition(FUDGE_SAUCE) + math::Vector2D(0.1f, 0.1f));
    auto* sauce = dynamic_cast<SauceStation*>(hit);
    ASSERT_NE(sauce, nullptr);
    EXPECT_EQ(sauce->topping(), FUDGE_SAUCE);
    // A point with no station under it gives null.
    EXPECT_EQ(p.stationAt(math::Vector2D(0.0f, 20.0f)), nullptr);
}

TEST_F(ParlourVenueTest, TheAvatarIsDrawnAmongTheStationsByItsHeight) {
    for (const char16_t* name : {u"stackKidCone", u"stackWaffleCone", u"stackSundaeBowl", u"shadow"})
        addPicture(name, 10.0f, 10.0f);
    Parlour& p = venue(u"parlour");
    Avatar avatar;
    struct Case {
        float y;
        const char* order;
    };
    // Waffle at y 2.4, kid at 1.2, bowl at -0.7.
    for (const Case& c : {Case{0.0f, "stackWaffleCone stackKidCone shadow stackSundaeBowl "},
                          Case{3.0f, "shadow stackWaffleCone stackKidCone stackSundaeBowl "},
                          Case{-5.0f, "stackWaffleCone stackKidCone stackSundaeBowl shadow "}}) {
        // The avatar's shadow is placed among the cone stacks by y: at 0 it falls between the kid
        // cone at 1.2 and the bowl at -0.7, at 3 it is above the waffle at 2.4 and drawn first,
        // and at -5 it is drawn last.
        avatar.setPosition(-30.0f, c.y);
        game_widget_testing::PieceCanvas canvas;
        {
            testing_support::CaptureStream quiet;   // the animals are not in the test data
            p.renderStations(canvas, avatar);
        }
        std::string order;
        // Only the three cone stacks and the shadow are kept, in drawing order; every other piece
        // is ignored.
        for (const game_widget_testing::Piece& piece : canvas.all())
            if (piece.texture == "stackKidCone" || piece.texture == "stackWaffleCone" ||
                piece.texture == "stackSundaeBowl" || piece.texture == "shadow")
                order += piece.texture + " ";
        EXPECT_EQ(order, c.order) << c.y;
    }
}

TEST_F(ParlourVenueTest, TheIntroEventGoesToTheTutorialEveryUpdateExceptOnTheCart) {
    for (const char16_t* name : {u"boat", u"parlour", u"resort", u"cart"}) {
        Parlour& p = venue(name);
        testing_support::CaptureStream log;
        // The test data has no intro event, so each attempt to send it logs one "no event 'intro"
        // line; three updates give three lines on every venue but the cart, which gives none.
        for (int i = 0; i < 3; ++i) p.update(STEP);
        const std::string text = log.text();
        unsigned events = 0;
        for (std::size_t at = text.find("no event 'intro"); at != std::string::npos; at = text.find("no event 'intro", at + 1))
            ++events;
        EXPECT_EQ(events, String(name).toUtf8() == "cart" ? 0u : 3u) << String(name).toUtf8();
    }
}

}  // namespace parlour_testing

namespace parlour_testing {

TEST_F(ParlourVenueTest, EachVenueDrawsItsSceneryCounterAndPeekingCustomerInItsOrder) {
    // Each name here is registered as a one-picture skeleton, and each in the next list as a
    // 10-by-10 picture; all go into the set that filters the drawn pieces.
    const char16_t* const skeletons[] = {
        u"cartParasol", u"tippingPost", u"counterCart", u"cartFoliageLeft", u"iceCreamCartBack", u"iceCreamCartFront",
        u"parlourBoatTrees1", u"parlourBoatTrees", u"boatCustomerOverlay", u"boatBanner", u"boatFreezerBack",
        u"boatFreezerFront", u"parlourCustomerOverlay", u"parlourHangingLanterns", u"parlourFreezerFront",
        u"umbrellaNear", u"resortCounterBack", u"resortCounterFront", u"resortFreezerFront", u"peekBack", u"peekFront",
    };
    const char16_t* const pictures[] = {u"ricketyFence", u"barrelInSand", u"barrel", u"floatyShadow", u"floatyYellow",
                                        u"tipJarBack", u"tipJarFront", u"pigFloatyShadow", u"pigFloatyBack", u"pigFloaty"};
    std::set<std::string> scenery;
    for (const char16_t* name : skeletons) {
        addPictureSkeleton(name);
        scenery.insert(String(name).toUtf8());
    }
    for (const char16_t* name : pictures) {
        addPicture(name, 10.0f, 10.0f);
        scenery.insert(String(name).toUtf8());
    }
    testing_support::CaptureStream quiet;   // the stations' pictures are not in the test data
    // The definition names peekBack and peekFront as the peeking skeletons, which appear in each
    // venue's order only when this customer is passed to render.
    CustomerDefinition kind(dictionary(u"( name: 'normal' peekingBackgroundSkeleton: 'peekBack' "
                                       u"  peekingForegroundSkeleton: 'peekFront' tip: { 0 } )"));
    Customer peeking(kind, coneOf(Cone::KID, {VANILLA}));
    struct Case {
        const char16_t* venue;
        const char* order;
    };
    // Some scenery is drawn twice: the cart's barrelInSand, the boat's barrel and the resort's
    // umbrellaNear.
    const Case cases[] = {
        {u"cart", "cartParasol tippingPost counterCart tipJarBack tipJarFront peekBack cartFoliageLeft peekFront "
                  "ricketyFence iceCreamCartBack barrelInSand barrelInSand iceCreamCartFront "},
        {u"boat", "parlourBoatTrees1 parlourBoatTrees peekBack boatCustomerOverlay tipJarBack tipJarFront peekFront "
                  "boatBanner boatFreezerBack barrel barrel boatFreezerFront "},
        {u"parlour", "peekBack parlourCustomerOverlay tipJarBack tipJarFront peekFront parlourHangingLanterns "
                     "parlourFreezerFront "},
        {u"resort", "peekBack peekFront umbrellaNear floatyShadow floatyYellow resortCounterBack pigFloatyShadow "
                    "pigFloatyBack pigFloaty umbrellaNear resortCounterFront resortFreezerFront "},
    };
    for (const Case& c : cases) {
        Parlour& p = venue(c.venue);
        Avatar avatar;
        game_widget_testing::PieceCanvas canvas;
        p.render(canvas, avatar, &peeking);
        std::string order;
        for (const game_widget_testing::Piece& piece : canvas.all())
            if (scenery.count(piece.texture)) order += piece.texture + " ";
        EXPECT_EQ(order, c.order) << String(c.venue).toUtf8();
        // Without a peeking customer its steps are left out.
        game_widget_testing::PieceCanvas alone;
        p.render(alone, avatar, nullptr);
        for (const game_widget_testing::Piece& piece : alone.all())
            EXPECT_TRUE(piece.texture != "peekBack" && piece.texture != "peekFront") << String(c.venue).toUtf8();
    }
}

}  // namespace parlour_testing
