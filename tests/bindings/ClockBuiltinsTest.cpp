// The clock, display and input builtins.

#include <string>

#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "BindingsTesting.h"
#include "framework/Input.h"
#include "math/Point.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace {

using bindings_testing::reported;

// Tests that fix the clock through setCalendarSource rely on this TearDown to put the platform
// source back before the next test.
class ClockBuiltins : public bindings_testing::BindingsFixture {
protected:
    void TearDown() override {
        platform::setCalendarSource(nullptr);
        BindingsFixture::TearDown();
    }
};

TEST_F(ClockBuiltins, LocalTimeHoldsTheCLibrarysFields) {
    // Holds TZ at UTC for the scope, so localTime reads the fixed instant with no offset.
    testing_support::ScopedEnvironment zone("TZ", "UTC");
    platform::setCalendarSource([] { return std::int64_t{1167609600}; });   // 1 January 2007, 00:00 UTC

    const bang::Array calls = values(u"localTime localTime");
    ASSERT_EQ(calls.size(), 2u);
    const bang::Token& first = calls.get(0);
    const bang::Token& second = calls.get(1);
    ASSERT_EQ(first.type(), bang::TYPE_DICT);
    EXPECT_NE(first, second) << "each call builds a new dictionary";

    const bang::Dictionary& time = first.dictionary();
    // Nine keys: the ascii text and the eight numeric fields checked below.
    EXPECT_EQ(time.keyVector().size(), 9u);
    const bang::Token* ascii = time.lookup(Symbol(u"ascii"));
    ASSERT_NE(ascii, nullptr);
    ASSERT_EQ(ascii->type(), bang::TYPE_STRING);
    EXPECT_EQ(ascii->string().toUtf8(), "Mon Jan  1 00:00:00 2007");
    // The fields follow the C library's broken-down time: the year counts from 1900, so 2007 is
    // 107, while month and dayOfYear start at 0, so 1 January gives 0 for both.
    const std::pair<const char16_t*, float> fields[] = {{u"year", 107.0f},     {u"month", 0.0f}, {u"dayOfWeek", 1.0f},
                                                        {u"dayOfYear", 0.0f}, {u"day", 1.0f},   {u"hour", 0.0f},
                                                        {u"minute", 0.0f},    {u"second", 0.0f}};
    for (const auto& [key, value] : fields) {
        const bang::Token* field = time.lookup(Symbol(key));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->type(), bang::TYPE_NUM);
        EXPECT_EQ(field->number(), value) << Symbol(key).toString().toUtf8();
    }

    // The local zone decides the fields: 31 December 2006, 19:00 five hours west.
    testing_support::ScopedEnvironment west("TZ", "EST5");
    const bang::Array west2006 = values(u"localTime");
    ASSERT_EQ(west2006.size(), 1u);
    const bang::Dictionary& evening = west2006.get(0).dictionary();
    EXPECT_EQ(evening.lookup(Symbol(u"ascii"))->string().toUtf8(), "Sun Dec 31 19:00:00 2006");
    EXPECT_EQ(evening.lookup(Symbol(u"year"))->number(), 106.0f);
    // 31 December is day 364 when counting from 0 in a 365-day year.
    EXPECT_EQ(evening.lookup(Symbol(u"dayOfYear"))->number(), 364.0f);
    EXPECT_EQ(evening.lookup(Symbol(u"hour"))->number(), 19.0f);
}

TEST_F(ClockBuiltins, CapFramerateTakesEverySymbolButFalseAsOn) {
    struct Case {
        const char16_t* script;
        const char* result;
    };
    const Case cases[] = {
        {u"'false' capFramerate isFramerateCapped", "'false'"},
        {u"'true' capFramerate isFramerateCapped", "'true'"},
        {u"'false' capFramerate 'no' capFramerate isFramerateCapped", "'true'"},
        {u"'false' capFramerate 'off' capFramerate isFramerateCapped", "'true'"},
        // A number fails the type test and leaves the cap as it was.
        {u"'false' capFramerate 0 capFramerate isFramerateCapped", "'false'"},
    };
    // The cap is switched on before each case so every case starts from the same state; the
    // scripts that begin with 'false' turn it off first.
    for (const Case& c : cases) {
        app->setFramerateCapped(true);
        EXPECT_EQ(run(c.script), c.result) << platform::toUtf8(c.script);
    }
    // The last case leaves the cap off: its 'false' took effect and the rejected 0 changed
    // nothing.
    EXPECT_FALSE(app->isFramerateCapped());
}

TEST_F(ClockBuiltins, MouseIsTheInputsCursorPosition) {
    framework::Input::instance()->setMousePosition(math::Point(123, 45));
    // Pixel coordinates set on the input come back as numbers, x first.
    EXPECT_EQ(run(u"mouseX mouseY"), "123 45");
}

TEST_F(ClockBuiltins, WindowSizeAndCentreOfAnOddWindow) {
    standInWindow(801, 601);
    EXPECT_EQ(run(u"resolutionX resolutionY resolution"), "801 601 [801 601]");
    // With an odd size the single numbers keep the half pixel (801 / 2 = 400.5), but the array
    // form holds whole pixels, [400 300].
    EXPECT_EQ(run(u"screenCenterX screenCenterY screenCenter"), "400.5 300.5 [400 300]");

    // Each call makes a new array.
    for (const char16_t* script : {u"resolution resolution", u"screenCenter screenCenter"}) {
        const bang::Array twice = values(script);
        ASSERT_EQ(twice.size(), 2u);
        EXPECT_NE(twice.get(0), twice.get(1)) << platform::toUtf8(script);
    }
}

TEST_F(ClockBuiltins, FullScreenEnabledIsTheWindowsFlag) {
    standInWindow(800, 600, true);
    EXPECT_EQ(run(u"fullScreenEnabled"), "'true'");
    // The builtin reads the window's current flag on each call rather than a value taken once.
    window().setFullScreen(false);
    EXPECT_EQ(run(u"fullScreenEnabled"), "'false'");
}

TEST_F(ClockBuiltins, QuitAsksTheMainLoopToStopAndTheScriptGoesOn) {
    EXPECT_FALSE(app->isQuitRequested());
    // quit only records the request; the rest of the script still runs and pushes 5.
    EXPECT_EQ(run(u"quit 5"), "5");
    EXPECT_TRUE(app->isQuitRequested());
}

}  // namespace
