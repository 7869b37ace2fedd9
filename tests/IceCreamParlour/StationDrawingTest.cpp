// What the parlour's station kinds and customers draw, on a level of the test
// data whose data folder the test fills with pictures and skeletons of its
// own: the cone stack's hit area (a tiny picture, half of it transparent),
// the flying scoops' arcs, the cone holders by venue, the cash's sand
// dollars, and a customer's balloon above it and stars below it (window
// pixels, y up).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cash.h"
#include "IceCreamParlour/source/ConeStation.h"
#include "IceCreamParlour/source/Customer.h"
#include "IceCreamParlour/source/Garbage.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/ScooperStation.h"
#include "IceCreamParlour/source/ToppingStation.h"
#include "IceCreamParlourTesting.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "gui/GuiTesting.h"
#include "gui/game/GameWidgetTesting.h"
#include "string/XString.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace parlour_testing {

using namespace iceCreamParlour;
using game_widget_testing::Piece;

class ParlourStationDrawingTest : public ParlourFixture {
protected:
    void SetUp() override {
        ParlourFixture::SetUp();
        engine = startOnLevel();
        ASSERT_NE(engine->normalLevel(), nullptr);
    }
    // The level's venue from now on.
    void setVenue(const char16_t* venue) {
        testing_support::CaptureStream quiet;
        engine->normalLevel()->read(dictionary(
            (u"( duration: 60 goal: 10 expertGoal: 25 customerSpawnDelay: 5 maxCustomers: 3 maxScoops: 2 "
             u"  customers: [ 'normal' ] venue: '" + std::u16string(venue) +
             u"' cones: [ 'coneKid' ] flavors: [ 'vanilla' ] toppings: [ 'cherry' ] )").c_str()));
        ASSERT_EQ(engine->normalLevel()->venueName(), Symbol(venue));
    }
    std::vector<std::string> texturesDrawn(game_widget_testing::PieceCanvas& canvas) {
        std::vector<std::string> names;
        for (const Piece& piece : canvas.all()) names.push_back(piece.texture);
        return names;
    }

    IceCreamParlour* engine = nullptr;
};

TEST_F(ParlourStationDrawingTest, TheConeStackHitsOnAVisiblePixelOrInsideTheBounds) {
    // 100 by 20 pixels at 0.65: 65 by 13 around (0, -30), transparent left of the middle.
    addPicture(u"stackKidCone", 100.0f, 20.0f, true);
    ConeStation station(Cone::KID);
    station.setPosition(3.0f, 2.0f);
    const auto pixels = [](float x, float y) { return math::Vector2D(x / 32.0f, y / 32.0f); };
    EXPECT_TRUE(station.hitTest(pixels(30.0f, -30.0f))) << "a visible pixel outside the bounds (22.4 pixels wide)";
    EXPECT_TRUE(station.hitTest(pixels(-10.0f, -30.0f))) << "a transparent pixel inside the bounds";
    EXPECT_FALSE(station.hitTest(pixels(-30.0f, -30.0f))) << "a transparent pixel outside the bounds";
    EXPECT_FALSE(station.hitTest(pixels(30.0f, 0.0f))) << "beside the picture, outside the bounds";
    EXPECT_TRUE(station.hitTest(pixels(0.0f, 20.0f)));

    game_widget_testing::PieceCanvas canvas;
    station.setHighlighted(true);
    station.render(canvas);
    const std::vector<Piece> stacks = canvas.quadsOf("stackKidCone");
    ASSERT_EQ(stacks.size(), 2u) << "the outline first";
    EXPECT_FLOAT_EQ(stacks[1].center().x, 400.0f + 96.0f);
    EXPECT_FLOAT_EQ(stacks[1].center().y, 300.0f + 64.0f - 30.0f);
    EXPECT_FLOAT_EQ(stacks[1].extent().m_w, 65.0f);
}

TEST_F(ParlourStationDrawingTest, FlyingScoopsFollowTheirArcAndLandOnTheStack) {
    struct Case {
        float e;
        float duration;
        math::Vector2D start;
        math::Vector2D end;
        bool belowZero;
        float x;
        float y;
        float rotation;
    };
    // Half way: half the way plus 1280 e (D - e); at the end: the end.
    const Case cases[] = {
        {0.39f, 0.78f, {80, 70}, {-40, 300}, true, 20.0f, 185.0f + 1280.0f * 0.39f * 0.39f, 90.0f},
        {0.78f, 0.78f, {80, 70}, {-40, 300}, true, -40.0f, 300.0f, 0.0f},
        {1.0f, 0.67f, {-47, 130}, {74, 194}, false, 74.0f, 194.0f, 0.0f},
        {0.0f, 0.67f, {-47, 130}, {74, 194}, false, -47.0f, 130.0f, -270.0f},
    };
    for (const Case& c : cases) {
        math::Vector2D at;
        float rotation = 0.0f;
        ScooperStation::flightAt(c.e, c.duration, c.start, c.end, c.rotation == 90.0f || c.e == 0.78f ? 180.0f : -270.0f,
                                 c.belowZero, at, rotation);
        EXPECT_NEAR(rotation, c.rotation, 1e-3f) << c.e;
        EXPECT_NEAR(at.x, c.x, 1e-3f) << c.e;
        EXPECT_NEAR(at.y, c.y, 1e-2f) << c.e;
    }

    // A scoop launched onto a waffle with one vanilla scoop lands at its top,
    // drawn in the animal's half-size frame.
    addPictureSkeleton(u"scooperPiling");
    addPicture(u"iceCreamBallChocolate", 10.0f, 10.0f);
    IceCreamStation station(CHOCOLATE, false);
    station.setPosition(-2.0f, 1.0f);
    Avatar avatar;
    avatar.giveItem(portableOf(Cone::WAFFLE, {VANILLA}));
    station.interact(avatar);
    while (true) {
        float time = 0.0f;
        if (station.currentAnimation(time) == ScooperStation::LAUNCH && time > 0.38f) break;
        station.update(STEP);
    }
    Symbol picture;
    math::Vector2D at;
    float rotation = 0.0f;
    ASSERT_TRUE(station.flight(picture, at, rotation));
    EXPECT_EQ(picture, Symbol(u"iceCreamBallChocolate"));
    float time = 0.0f;
    station.currentAnimation(time);
    const float u = time / 0.78f;
    // The waffle's vanilla rises 4, a chocolate 15 over it: 19 drawing units, 38 at half size.
    EXPECT_NEAR(at.x, 80.0f - 120.0f * u, 1e-3f);
    EXPECT_NEAR(at.y, 70.0f + (38.0f + 100.0f - 70.0f) * u + 1280.0f * time * (0.78f - time), 1e-2f);
    game_widget_testing::PieceCanvas canvas;
    {
        testing_support::CaptureStream quiet;   // the bucket's pictures are not in this data
        station.render(canvas);
    }
    const std::vector<Piece> scoops = canvas.quadsOf("iceCreamBallChocolate");
    ASSERT_EQ(scoops.size(), 1u);
    EXPECT_NEAR(scoops[0].center().x, 400.0f - 64.0f + 0.5f * at.x, 0.01f);
    EXPECT_NEAR(scoops[0].center().y, 300.0f + 32.0f + 0.5f * at.y, 0.01f);
}

TEST_F(ParlourStationDrawingTest, ConeHoldersStandInTheBoatParlourAndResortOnly) {
    for (const char16_t* name : {u"coneHolderParlour", u"coneHolderBoat", u"cherryBowl", u"parrotPlucking",
                                 u"capuchinShakeIntro"})
        addPictureSkeleton(name);
    addPicture(u"coneHolderParlourOverlay", 10.0f, 10.0f);
    addPicture(u"coneHolderBoatOverlay", 10.0f, 10.0f);
    addPicture(u"coneKid", 10.0f, 10.0f);
    addPicture(u"iceCreamBallVanilla", 10.0f, 10.0f);
    struct Case {
        const char16_t* venue;
        const char* holder;   // "" for none
    };
    for (const Case& c : {Case{u"parlour", "coneHolderParlour"}, Case{u"boat", "coneHolderBoat"}, Case{u"cart", ""},
                          Case{u"walrusland", ""}}) {
        setVenue(c.venue);
        CherryStation cherry;
        WhippedCreamStation cream;
        for (ToppingStation* station : std::initializer_list<ToppingStation*>{&cherry, &cream}) {
            Avatar avatar;
            avatar.giveItem(portableOf(Cone::KID, {VANILLA}));
            station->interact(avatar);
            station->update(STEP);
            game_widget_testing::PieceCanvas canvas;
            {
                testing_support::CaptureStream quiet;   // the animals' other pictures are not in this data
                station->render(canvas);
            }
            const std::string venue = String(c.venue).toUtf8();
            const std::string holder = c.holder;
            EXPECT_EQ(canvas.quadsOf(holder.empty() ? "coneHolderParlour" : holder).size(), holder.empty() ? 0u : 1u)
                << venue;
            EXPECT_EQ(canvas.quadsOf(holder.empty() ? "coneHolderBoatOverlay" : holder + "Overlay").size(),
                      holder.empty() ? 0u : 1u)
                << venue;
            EXPECT_EQ(canvas.quadsOf("coneKid").size(), 1u) << venue << " the cone is drawn all the same";
        }
    }
}

// Each tub shows its own flavour: the game's scooper skeletons nest the tub
// skeleton at "bucketTop", on whose "iceCream" node the station hangs the
// picture of its flavour, in every animation of the scooper.
TEST_F(ParlourStationDrawingTest, EachTubDrawsItsOwnFlavourOnTheGamesScooperSkeletons) {
    std::filesystem::create_directories(data.file("config/skeletons"));
    for (const char* name : {"iceCreamTub", "scooperIdle", "scooperIdle2", "scooperIdle3", "scooperGrab",
                             "scooperScoop1", "scooperPiling", "scooperGrabRelease"})
        std::filesystem::copy_file(testing_support::sourcePath(std::string("data/config/skeletons/") + name + ".bin"),
                                   data.file(std::string("config/skeletons/") + name + ".bin"),
                                   std::filesystem::copy_options::overwrite_existing);
    addPicture(u"iceCreamFlavorVanilla", 10.0f, 10.0f);
    addPicture(u"iceCreamFlavorChocolate", 10.0f, 10.0f);
    addPicture(u"coneKid", 10.0f, 10.0f);
    struct Case {
        Flavor flavor;
        const char* own;
        const char* other;
    };
    for (const Case& c : {Case{VANILLA, "iceCreamFlavorVanilla", "iceCreamFlavorChocolate"},
                          Case{CHOCOLATE, "iceCreamFlavorChocolate", "iceCreamFlavorVanilla"}}) {
        IceCreamStation tub(c.flavor, false);
        // Idle, then at work on a cone (the grab, the scoop, the release).
        for (const bool working : {false, true}) {
            if (working) {
                Avatar avatar;
                avatar.giveItem(portableOf(Cone::KID, {}));
                ASSERT_TRUE(tub.interact(avatar));
                ASSERT_TRUE(tub.hasItem());
            }
            for (int frame = 0; frame < 40; ++frame) {
                tub.update(STEP);
                game_widget_testing::PieceCanvas canvas;
                {
                    testing_support::CaptureStream quiet;   // the animals' other pictures are not in this data
                    tub.render(canvas);
                }
                EXPECT_EQ(canvas.quadsOf(c.own).size(), 1u) << c.own << (working ? " working " : " idle ") << frame;
                EXPECT_EQ(canvas.quadsOf(c.other).size(), 0u) << c.own;
            }
        }
    }
}

// A customer's order stands inside its thought balloon: the balloon's
// picture (128 pixels, drawn centred 95 pixels above the customer) is white
// inside its outline from the order's foot (57 pixels up, 22 left) to the
// top of a two-scoop order in half size, with room on each side.
TEST(ParlourThoughtBalloonData, TheOrderStandsInsideTheBalloonsPicture) {
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(
        string::fromUtf8(testing_support::sourcePath("data/pictures/iceCreamParlour/thoughtBalloon1.png")), picture));
    ASSERT_EQ(picture.width(), 128u);
    ASSERT_EQ(picture.format(), surface::RGBA8888);
    // A point above the customer (x right, y up) as a pixel of the picture.
    const auto inside = [&](float x, float y) {
        const int column = static_cast<int>(x + 20.0f + 64.0f);
        const int line = static_cast<int>(64.0f - (y - 95.0f));
        if (column < 0 || line < 0 || column >= 128 || line >= 128) return false;
        const std::uint8_t* texel = picture.row(static_cast<std::uint32_t>(line)) + 4 * column;
        return texel[0] == 255 && texel[1] == 255 && texel[2] == 255 && texel[3] > 0;
    };
    const float footY = 57.0f, topY = 57.0f + (15.0f * 2.0f + 40.0f) / 2.0f, x = -22.0f;
    for (const float margin : {0.0f, 8.0f}) {
        EXPECT_TRUE(inside(x, footY - margin)) << "below the foot by " << margin;
        EXPECT_TRUE(inside(x, topY + margin)) << "above the top by " << margin;
        EXPECT_TRUE(inside(x - 15.0f - margin, (footY + topY) / 2.0f)) << "left by " << margin;
        EXPECT_TRUE(inside(x + 15.0f + margin, (footY + topY) / 2.0f)) << "right by " << margin;
    }
}

// A waiting customer's patience stars leave its face to be read: the stars
// (32 pixels, centred 35 below the customer, 10 apart, up to four) cover none
// of the eyes, brows or mouth (pixels much darker than the rest of the
// picture) of any kind's mood picture (64 pixels, centred 16 below).
TEST(ParlourCustomerFaceData, ThePatienceStarsCoverNoFeatureOfAnyFace) {
    const auto load = [](const std::string& name, surface::Surface& picture) {
        return surface::PNGLoader::loadPNG(
            string::fromUtf8(testing_support::sourcePath("data/pictures/iceCreamParlour/" + name + ".png")), picture);
    };
    const auto luminance = [](const std::uint8_t* texel) {
        return 0.3f * texel[0] + 0.59f * texel[1] + 0.11f * texel[2];
    };
    surface::Surface star;
    ASSERT_TRUE(load("satisfactionStar", star));
    ASSERT_EQ(star.format(), surface::RGBA8888);
    for (const std::string kind : {"Normal", "Granny", "Mafia", "Monkey"})
        for (const std::string mood : {"WaitingA", "WaitingB", "DisgruntledA", "DisgruntledB", "MadA", "MadB"}) {
            SCOPED_TRACE(kind + mood);
            surface::Surface face;
            ASSERT_TRUE(load("customer" + kind + mood, face));
            ASSERT_EQ(face.format(), surface::RGBA8888);
            ASSERT_EQ(face.width(), 64u);
            std::vector<float> shades;
            for (std::uint32_t row = 0; row < 64; ++row)
                for (std::uint32_t column = 0; column < 64; ++column)
                    if (face.row(row)[4 * column + 3] > 0) shades.push_back(luminance(face.row(row) + 4 * column));
            ASSERT_FALSE(shades.empty());
            std::nth_element(shades.begin(), shades.begin() + shades.size() / 2, shades.end());
            const float dark = 0.6f * shades[shades.size() / 2];
            unsigned covered = 0;
            for (int count = 1; count <= 4; ++count)
                for (int i = 1; i <= count; ++i) {
                    const int left = -5 * count + 10 * i - 16;   // the star's left edge, x right of the customer
                    for (std::uint32_t row = 0; row < star.height(); ++row)
                        for (std::uint32_t column = 0; column < star.width(); ++column) {
                            if (star.row(row)[4 * column + 3] == 0) continue;
                            // The star's top (35 - 16 below the customer) is 35 rows below the face's (16 above it).
                            const int faceRow = static_cast<int>(row) + 35;
                            const int faceColumn = left + static_cast<int>(column) + 32;
                            if (faceRow < 0 || faceRow >= 64 || faceColumn < 0 || faceColumn >= 64) continue;
                            const std::uint8_t* texel = face.row(static_cast<std::uint32_t>(faceRow)) + 4 * faceColumn;
                            covered += texel[3] > 0 && luminance(texel) < dark;
                        }
                }
            EXPECT_EQ(covered, 0u) << "feature pixels under the stars";
        }
}

// The holders' overlays are drawn as billboards: in the game's data each is a
// listed texture with its file (a billboard of its own name), not a skeleton.
TEST(ParlourHolderOverlayData, EachVenuesOverlayIsAListedTextureWithItsFile) {
    const std::string list = testing_support::readFile(testing_support::sourcePath("data/config/textures.!"));
    for (const std::string name : {"coneHolderBoatOverlay", "coneHolderParlourOverlay", "coneHolderResortOverlay"}) {
        const std::size_t entry = list.find("( name: '" + name + "' file: \"");
        ASSERT_NE(entry, std::string::npos) << name;
        const std::size_t start = list.find('"', entry) + 1;
        const std::string file = list.substr(start, list.find('"', start) - start);
        EXPECT_TRUE(std::filesystem::is_regular_file(testing_support::sourcePath("data/" + file))) << file;
        EXPECT_FALSE(std::filesystem::exists(testing_support::sourcePath("data/config/skeletons/" + name + ".bin")))
            << name;
    }
}

TEST_F(ParlourStationDrawingTest, CashShowsASandDollarForEveryTenBetweenOneAndTen) {
    addPicture(u"sandDollar", 16.0f, 16.0f);
    for (const auto& [amount, count] : {std::pair<std::uint32_t, std::size_t>{5, 1}, {10, 1}, {35, 3}, {250, 10}}) {
        Cash cash(amount);
        game_widget_testing::PieceCanvas canvas;
        cash.render(canvas);
        EXPECT_EQ(canvas.quadsOf("sandDollar").size(), count) << amount;
        EXPECT_FLOAT_EQ(canvas.quadsOf("sandDollar").at(0).center().y, 300.0f - 14.0f) << "14 pixels below";
    }
}

TEST_F(ParlourStationDrawingTest, ACustomerThinksAboveItselfAndShowsItsStarsBelow) {
    for (const char16_t* name : {u"thoughtBalloon1", u"bubbleTrail", u"satisfactionStar", u"customerNormalWaitingA",
                                 u"customerNormalWaitingB", u"coneKid", u"iceCreamBallVanilla"})
        addPicture(name, 10.0f, 10.0f);
    testing_support::CaptureStream quiet;
    CustomerDefinition kind(
        dictionary(u"( name: 'normal' timeToTakeOrder: 8 timeToReceiveOrder: 8 bubbleTrailOffset: [ -5 40 ] tip: { 0 } )"));
    Customer customer(kind, coneOf(Cone::KID, {VANILLA}));
    customer.setPosition(1.0f, -2.0f);
    customer.setState(Customer::WAITING_TO_ORDER);
    Avatar avatar;
    customer.interact(avatar);
    for (int i = 0; i < 20; ++i) customer.update(STEP);
    game_widget_testing::PieceCanvas canvas;
    customer.renderOverlays(canvas);
    const math::Vector2D at(432.0f, 236.0f);
    const std::vector<Piece> balloon = canvas.quadsOf("thoughtBalloon1");
    ASSERT_EQ(balloon.size(), 1u);
    EXPECT_FLOAT_EQ(balloon[0].center().y, at.y + 95.0f) << "above the customer";
    EXPECT_FLOAT_EQ(canvas.quadsOf("coneKid").at(0).center().y, at.y + 57.0f);
    EXPECT_FLOAT_EQ(canvas.quadsOf("bubbleTrail").at(0).center().y, at.y + 40.0f);
    const std::vector<Piece> stars = canvas.quadsOf("satisfactionStar");
    ASSERT_EQ(stars.size(), 4u);
    for (const Piece& star : stars) EXPECT_FLOAT_EQ(star.center().y, at.y - 35.0f) << "below it";
    EXPECT_FLOAT_EQ(stars[0].center().x, at.x - 20.0f + 10.0f);
    EXPECT_EQ(canvas.quadsOf(customer.frame() ? "customerNormalWaitingB" : "customerNormalWaitingA").at(0).center().y,
              at.y - 16.0f);

    // A wrong cone: for a second the order blinks with its outline.
    avatar.giveItem(portableOf(Cone::WAFFLE, {VANILLA}));
    customer.interact(avatar);
    unsigned outlined = 0;
    unsigned plain = 0;
    for (int i = 0; i < 40; ++i) {
        game_widget_testing::PieceCanvas flash;
        customer.renderOverlays(flash);
        const std::size_t cones = flash.quadsOf("coneKid").size();
        if (customer.wrongOrderTime() > 0.0f) {
            EXPECT_EQ(cones, std::sin(30.0f * customer.wrongOrderTime()) > 0.0f ? 2u : 1u) << i;
            (cones == 2 ? outlined : plain)++;
        } else {
            EXPECT_EQ(cones, 1u) << i << " the flash is over";
        }
        customer.update(STEP);
    }
    EXPECT_GT(outlined, 5u);
    EXPECT_GT(plain, 5u);
}

}  // namespace parlour_testing

namespace parlour_testing {

TEST_F(ParlourStationDrawingTest, ATossedItemFliesBetweenTheGarbageEatersPartsInPlaceOfItsMarker) {
    for (const char16_t* name : {u"jaw", u"lip", u"gemRed", u"marker"}) addPicture(name, 10.0f, 10.0f);
    const auto node = [](const char* name, const char* picture, const std::string& children = "") {
        return std::string("( name: '") + name + "' billboardChannel: ( billboard: ( prototype: '" + picture + "' ) )" +
               (children.empty() ? "" : " children: [ " + children + " ]") + " )";
    };
    addSkeleton(u"iguanaChomp", "( root: " + node("jaw", "jaw", node("coneMarker", "marker") + " " + node("lip", "lip")) + " )");
    Garbage garbage(Garbage::IGUANA);
    garbage.setPosition(4.0f, 2.0f);

    game_widget_testing::PieceCanvas idle;
    garbage.render(idle);
    std::string order;
    for (const Piece& piece : idle.all()) order += piece.texture + " ";
    EXPECT_EQ(order, "jaw lip ") << "the marker's place stays empty without a toss";

    Avatar avatar;
    avatar.giveItem(makeTreat());
    garbage.clicked(avatar);
    avatar.update(STEP);
    ASSERT_EQ(avatar.state(), Avatar::TOSSING);
    game_widget_testing::PieceCanvas tossing;
    garbage.render(tossing);
    order.clear();
    for (const Piece& piece : tossing.all()) order += piece.texture + " ";
    EXPECT_EQ(order, "jaw gemRed lip ") << "the item between the animal's parts";
    EXPECT_FLOAT_EQ(tossing.quadsOf("jaw").at(0).center().x, 400.0f + 128.0f);
}

}  // namespace parlour_testing
