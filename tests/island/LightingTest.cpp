// Island lighting: the constant colour and its saved form, the glow-worm cave
// brightening with the progression, and descriptions that name no lighting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "island/Lighting.h"
#include "island/LiveIslandTesting.h"

namespace {

using namespace island_testing;
using math::Vector3D;

// Each test reads lightings from script text on the live island "home".
class LightingTest : public LiveIslandFixture {
protected:
    std::unique_ptr<island::Lighting> parse(const char16_t* script) {
        return island::Lighting::parseLighting(value(script).dictionary());
    }
};

// Compares channel by channel, each within gtest's float tolerance.
void expectColor(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.m_r, expected.m_r);
    EXPECT_FLOAT_EQ(actual.m_g, expected.m_g);
    EXPECT_FLOAT_EQ(actual.m_b, expected.m_b);
    EXPECT_FLOAT_EQ(actual.m_a, expected.m_a);
}

// A constant lighting with no colour lights objects in Color() and writes "color" as [ 1 1 1 1 ].
TEST_F(LightingTest, AConstantLightingLightsEverythingInItsColour) {
    island::Island* home = makeHome();
    ASSERT_NE(home, nullptr);
    const auto white = parse(u"( type: 'constant' )");
    EXPECT_EQ(white->typeName(), Symbol(u"constant"));
    expectColor(white->objectColor(Vector3D(5, 6, 7), *home), Color());
    bang::Dictionary written;
    white->write(written);
    EXPECT_EQ(written.lookup(Symbol(u"type"))->symbol(), Symbol(u"constant"));
    Color color(0, 0, 0, 0);
    ASSERT_TRUE(color.fromArray(*written.lookup(Symbol(u"color"))));
    expectColor(color, Color(1, 1, 1, 1));

    // A given colour is the same everywhere, for objects, for the scene and for the background.
    const auto dusk = parse(u"( type: 'constant' color: [ 0.5 0.25 0.75 1 ] )");
    for (const Vector3D& at : {Vector3D(0, 0, 0), Vector3D(-300, 40, -900)}) {
        expectColor(dusk->objectColor(at, *home), Color(0.5f, 0.25f, 0.75f, 1));
        expectColor(dusk->sceneColor(at, *home), Color(0.5f, 0.25f, 0.75f, 1));
    }
    expectColor(dusk->backgroundColor(), Color(0.5f, 0.25f, 0.75f, 1));
}

// The cave's saved form holds only its type; its brightness comes from the game's progression at
// the moment of asking.
TEST_F(LightingTest, TheCaveBrightensAsThePlayerGetsPastItsTasks) {
    island::Island* home = makeHome();
    ASSERT_NE(home, nullptr);
    const auto cave = parse(u"( type: 'glowwormCave' )");
    EXPECT_EQ(cave->typeName(), Symbol(u"glowwormCave"));
    bang::Dictionary written;
    cave->write(written);
    EXPECT_EQ(written.lookup(Symbol(u"type"))->symbol(), Symbol(u"glowwormCave"));
    EXPECT_EQ(written.lookup(Symbol(u"color")), nullptr);

    struct Case {
        std::vector<std::u16string> tasks;
        std::uint32_t current;
        int stage;
    };
    const std::vector<std::u16string> chain = {u"arrive", u"caveFireflies", u"caveCrystals", u"startWaterfall",
                                                u"leave"};
    // The fake's taskIndex answers 0 for a name it does not know. In the last case, "caveCrystals"
    // and "startWaterfall" both count as task 0, so current task 1 is past all three and the stage
    // is 3.
    const Case cases[] = {
        {chain, 0, 0},  // the first task
        {chain, 1, 0},  // on the fireflies
        {chain, 2, 1},  // past the fireflies
        {chain, 3, 2},  // past the crystals
        {chain, 4, 3},  // past the waterfall
        {{u"arrive", u"caveFireflies"}, 0, 0},
        {{u"arrive", u"caveFireflies"}, 1, 3},  // no "startWaterfall": past the first task is past it
    };
    // These tables are indexed by stage, 0 to 3: object colour, scene colour and glow.
    const Color objects[] = {Color(0.5f, 0.5f, 0.5f, 1), Color(0.75f, 0.75f, 0.75f, 1),
                             Color(0.85f, 0.85f, 0.85f, 1), Color(1, 1, 1, 1)};
    const Color sceneItems[] = {Color(0.2f, 0.2f, 0.2f, 1), Color(0.4f, 0.4f, 0.4f, 1), Color(0.8f, 0.8f, 0.8f, 1),
                                Color(1, 1, 1, 1)};
    const float glows[] = {0.0f, 0.2f, 0.6f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // stage() and glow() take no island; they read the progression through the installed game
        // services, which the fake lets the test set.
        services->tasks = c.tasks;
        services->currentIndex = c.current;
        EXPECT_EQ(island::LightingGlowwormCave::stage(), c.stage);
        expectColor(cave->objectColor(Vector3D(1, 2, 3), *home), objects[c.stage]);
        expectColor(cave->sceneColor(Vector3D(1, 2, 3), *home), sceneItems[c.stage]);
        EXPECT_FLOAT_EQ(island::LightingGlowwormCave::glow(), glows[c.stage]);
        expectColor(cave->backgroundColor(), Color());
    }
}

// The scripts are: an empty description, an unknown type, a type given as a string rather than a
// symbol, and a colour with no type. Each falls back to a constant white lighting and warns.
TEST_F(LightingTest, ADescriptionThatNamesNoLightingLightsWhite) {
    for (const char16_t* script : {u"( )", u"( type: 'moonlight' color: [ 0 0 1 1 ] )", u"( type: \"constant\" )",
                                   u"( color: [ 0 0 1 1 ] )"}) {
        SCOPED_TRACE(String(script).toUtf8());
        testing_support::CaptureStream warnings;
        const auto lighting = parse(script);
        // The warning text is taken right after parsing, before the assertions, so only what
        // parseLighting reported is checked.
        const std::string reported = warnings.text();
        ASSERT_NE(lighting, nullptr);
        EXPECT_EQ(lighting->typeName(), Symbol(u"constant"));
        expectColor(lighting->backgroundColor(), Color());
        EXPECT_NE(reported.find("island::Lighting::parseLighting"), std::string::npos) << reported;
        EXPECT_NE(reported.find("lit white"), std::string::npos) << reported;
    }
}

}  // namespace
