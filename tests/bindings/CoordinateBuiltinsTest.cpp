// The coordinate builtins: pixels to the engine's world and back, and the
// window test.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "bang/Token.h"
#include "BindingsTesting.h"
#include "platform/Text.h"
#include "support/TestSupport.h"
#include "video/View2D.h"

namespace {

using bindings_testing::reported;

// Fixture for the conversion builtins. Each test that needs a current engine calls makeCurrent,
// and the bindings fixture's TearDown deletes that engine.
class CoordinateBuiltins : public bindings_testing::BindingsFixture {
protected:
    using RecordingEngine = bindings_testing::RecordingEngine;

    RecordingEngine* makeCurrent() {
        // The engine keeps its configuration in the temporary folder dir, which lives as long as
        // the fixture.
        auto* engine = new bindings_testing::RecordingEngine(u"cascade", dir.path());
        framework::setCurrentGameEngine(engine);
        return engine;
    }

    // Runs the builtin on two numbers pushed x first; the two results.
    std::pair<float, float> convert(const char16_t* name, float x, float y) {
        // callOnNumbers pushes x then y from C++, so values such as NaN and 1e20 need no script
        // text.
        const bindings_testing::Outcome outcome = callOnNumbers(name, {x, y});
        EXPECT_EQ(outcome.failed, 0);
        if (outcome.values.size() != 2) {
            ADD_FAILURE() << outcome.stack;
            // A pair far from every expected result, so the comparison fails visibly.
            return {-1e9f, -1e9f};
        }
        return {outcome.values.get(0).number(), outcome.values.get(1).number()};
    }

    testing_support::TempDir dir;
};

TEST_F(CoordinateBuiltins, AViewAsConstructedFlipsY) {
    makeCurrent();
    // With the view as built, x passes through unchanged and y changes sign, in both directions.
    EXPECT_EQ(run(u"10 20 toWorld"), "10 -20");
    EXPECT_EQ(run(u"10 -20 toScreen"), "10 20");
    // Fractions of a pixel are cut toward zero, negative ones too: the pixel (10, 0).
    EXPECT_EQ(convert(u"toWorld", 10.9f, -0.5f), std::make_pair(10.0f, 0.0f));
    // Truncation comes before the sign change: 2.9 becomes 2 and then -2, and -3.7 becomes -3.
    EXPECT_EQ(convert(u"toWorld", -3.7f, 2.9f), std::make_pair(-3.0f, -2.0f));
}

TEST_F(CoordinateBuiltins, AMinigameViewCentredOnTheWindow) {
    RecordingEngine* engine = makeCurrent();
    standInWindow(800, 600);
    video::View2D& view = engine->view();
    view.m_flipY = 0;
    view.m_screenOrigin = engine->screenCenter();
    // toWorld subtracts the origin (400, 300) and divides by 32, so 432 gives (432 - 400) / 32 =
    // 1; toScreen multiplies back and keeps fractions, so 0.01 gives 400.32.
    view.setSizes(math::Vector2D(25.0f, 18.75f), math::Vector2D(800.0f, 600.0f));   // 32 pixels a unit

    struct Case {
        const char16_t* name;
        float x, y;
        float resultX, resultY;
    };
    const Case cases[] = {
        {u"toWorld", 400.0f, 300.0f, 0.0f, 0.0f},
        {u"toWorld", 432.0f, 300.0f, 1.0f, 0.0f},
        {u"toWorld", 400.0f, 332.0f, 0.0f, 1.0f},
        {u"toScreen", 0.0f, 1.0f, 400.0f, 332.0f},
        {u"toScreen", 0.5f, 0.0f, 416.0f, 300.0f},   // fractional pixels stay
        {u"toScreen", 0.01f, 0.0f, 400.32f, 300.0f},
    };
    for (const Case& c : cases) {
        const auto [x, y] = convert(c.name, c.x, c.y);
        EXPECT_FLOAT_EQ(x, c.resultX) << platform::toUtf8(c.name) << " " << c.x << " " << c.y;
        EXPECT_FLOAT_EQ(y, c.resultY) << platform::toUtf8(c.name) << " " << c.x << " " << c.y;
    }
}

TEST_F(CoordinateBuiltins, PixelsBeyondTheIntegerRangeSaturateAndNaNIsZero) {
    makeCurrent();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1e20 saturates to the largest 32-bit integer and NaN becomes 0. For -1e20 the value is the
    // smallest, -2147483648, which then changes sign with y to 2147483648.
    EXPECT_EQ(convert(u"toWorld", 1e20f, nan), std::make_pair(2147483647.0f, 0.0f));
    EXPECT_EQ(convert(u"toWorld", nan, -1e20f), std::make_pair(0.0f, 2147483648.0f));
}

TEST_F(CoordinateBuiltins, IsOnScreenIncludesBothEdgesAndNeedsNoEngine) {
    // No makeCurrent here: isOnScreen needs only the window, and a point counts as inside at 0 and
    // at exactly 801 or 601.
    standInWindow(801, 601);
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},    {801.0f, 601.0f, true},  {400.5f, 300.5f, true}, {-0.01f, 10.0f, false},
        {801.5f, 10.0f, false}, {10.0f, 601.01f, false}, {10.0f, -1.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), 10.0f, false},
    };
    for (const Case& c : cases) {
        const bindings_testing::Outcome outcome = callOnNumbers(u"isOnScreen", {c.x, c.y});
        ASSERT_EQ(outcome.values.size(), 1u);
        EXPECT_EQ(outcome.values.get(0), bang::Token::fromBool(c.inside)) << c.x << " " << c.y;
    }
}

TEST_F(CoordinateBuiltins, FailuresNameTheArgumentAndConsumeWhatWasPopped) {
    makeCurrent();
    const std::string typeCheck = "Type-check failed.  Argument '";
    struct Family {
        const char16_t* name;
        std::string handler, x, y;
    };
    const Family families[] = {{u"toWorld", "builtin_toWorld", "screenX", "screenY"},
                               {u"toScreen", "builtin_toScreen", "worldX", "worldY"},
                               {u"isOnScreen", "builtin_isOnScreen", "screenX", "screenY"}};
    for (const Family& f : families) {
        struct Case {
            const char16_t* pushes;
            std::string stack, message;
        };
        // Arguments are popped y first and stay popped. In "1", the 1 is taken as y before the
        // underflow, leaving nothing; in "9 'a' 2", both 2 and 'a' go before x fails, leaving 9.
        const Case cases[] = {
            {u"", "", "stack underflow"},
            {u"9 1 \"up\"", "9 1",
             typeCheck + f.y + "'\n(\"up\")\nis type 'string', should be type 'number'."},
            {u"1", "", "stack underflow"},
            {u"9 'a' 2", "9", typeCheck + f.x + "'\n('a')\nis type 'symbol', should be type 'number'."},
        };
        for (const Case& c : cases) {
            const bindings_testing::Outcome outcome = call(c.pushes, f.name);
            EXPECT_EQ(outcome.report, reported(f.handler + ": " + c.message)) << f.handler;
            EXPECT_EQ(outcome.stack, c.stack) << f.handler;
            EXPECT_EQ(outcome.failed, 1) << f.handler;
        }
    }
}

TEST_F(CoordinateBuiltins, WithoutAGameEngineTheConversionsReportIt) {
    for (const char* handler : {"toWorld", "toScreen"}) {
        // Widens the ASCII name one char at a time into UTF-16 for call().
        const std::u16string name(handler, handler + std::char_traits<char>::length(handler));
        // This test never calls makeCurrent, so no engine is current for either builtin; the 7
        // underneath shows how far the failure reaches.
        const bindings_testing::Outcome outcome = call(u"7 1 2", name.c_str());
        EXPECT_EQ(outcome.report, reported("builtin_" + std::string(handler) + ": game engine not found: current"));
        EXPECT_EQ(outcome.stack, "7") << "both arguments are consumed";
        EXPECT_EQ(outcome.failed, 1);
    }
}

}  // namespace
