// The HUD: the five builtins, the battle clock and the dolphin counter.

#include "Pirates/source/PiratesHud.h"
#include "PiratesBattleTesting.h"
#include "video/VideoTesting.h"
#include <cmath>
#include <memory>
#include "bang/ScriptManager.h"
#include "bang/ScriptTesting.h"
#include "gui/WidgetTable.h"

namespace {

using pirates_testing::BattleTest;
using pirates_testing::STEP;

class HudTest : public BattleTest {
protected:
    // The value the script text leaves, run in the application's scripts.
    bang::Token run(const char16_t* text) {
        bang::ScriptManager& scripts = app->scriptManager();
        EXPECT_TRUE(scripts.defineProcedureFromText(String(text), Symbol(u"piratesHudTest")));
        return scripts.runProcedure(Symbol(u"piratesHudTest"));
    }
};

// While the battle runs, the three value builtins read the level, and a dolphin fed shows up at
// once. After engine->end() there is no level, so they give the empty symbol and 0.
TEST_F(HudTest, TheValueBuiltinsReadTheLevelAndNothingWithoutOne) {
    battle(12, 12, u"winCondition: 'dolphins' dolphinGoal: 3");
    EXPECT_EQ(run(u"winCondition").symbol(), Symbol(u"dolphins"));
    EXPECT_FLOAT_EQ(run(u"dolphinGoal").number(), 3.0f);
    level->dolphinFed();
    EXPECT_FLOAT_EQ(run(u"dolphinsFed").number(), 1.0f);
    engine->end();
    EXPECT_EQ(run(u"winCondition").symbol(), Symbol::empty());
    EXPECT_FLOAT_EQ(run(u"dolphinGoal").number(), 0.0f);
    EXPECT_FLOAT_EQ(run(u"dolphinsFed").number(), 0.0f);
}

TEST_F(HudTest, TheWidgetBuiltinsMakeWidgetsOfADictionaryAndReportAnythingElse) {
    battle();
    // "( )" passes an empty dictionary of attributes; the clock's scale attribute is checked
    // below.
    for (const char16_t* maker : {u"( ) dolphinCount", u"( scale: [ 2 3 ] ) piratesClock"}) {
        const bang::Token id = run(maker);
        ASSERT_EQ(id.type(), bang::TYPE_SYMBOL) << String(maker).toUtf8();
        EXPECT_TRUE(id.isExecutable());
        // rfind with position 0 finds the text only at the start, so this checks that the symbol
        // begins with "#widget-".
        EXPECT_EQ(id.symbol().toNonNullString().toUtf8().rfind("#widget-", 0), 0u) << id.symbol().toNonNullString().toUtf8();
        // remove hands the widget over, so the unique_ptr deletes it at the end of each pass and
        // the table's count returns to where it was.
        std::unique_ptr<GUI::Widget> made(GUI::WidgetTable::instance().remove(id.symbol()));
        ASSERT_NE(made, nullptr);
        // The counter fails this cast and skips the scale check.
        if (auto* clock = dynamic_cast<GUI::PiratesClock*>(made.get())) {
            EXPECT_EQ(clock->clock().scale(), math::Vector2D(2.0f, 3.0f));
        }
    }
    // Taken before the two bad calls, to show that a failed call registers no widget.
    const unsigned widgets = GUI::WidgetTable::instance().count();
    std::string reports;
    {
        bang_test::ErrorOutput errors;
        run(u"5 dolphinCount");
        run(u"piratesClock");
        // The reports are read before errors goes out of scope, while it is still capturing.
        reports = errors.text();
    }
    EXPECT_EQ(GUI::WidgetTable::instance().count(), widgets);
    EXPECT_NE(reports.find("bang::builtin_dolphinCount: Type-check failed.  Argument 'attrs'\n(5)\nis type 'number', "
                           "should be type 'dictionary'."),
              std::string::npos)
        << reports;
    EXPECT_NE(reports.find("bang::builtin_piratesClock: stack underflow"), std::string::npos) << reports;

    // Bound twice, removed twice: harmless.
    bang::Dictionary builtins;
    pirates::registerHudBuiltins(builtins, false);
    // Registering twice into the same dictionary still leaves one binding for each of the five
    // names.
    pirates::registerHudBuiltins(builtins, false);
    for (const char16_t* name : {u"winCondition", u"dolphinGoal", u"dolphinsFed", u"piratesClock", u"dolphinCount"}) {
        const bang::Token* bound = builtins.lookup(Symbol(name));
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->type(), bang::TYPE_BUILTIN);
    }
    pirates::registerHudBuiltins(builtins, true);
    // The second removal finds nothing to remove and leaves the dictionary empty.
    pirates::registerHudBuiltins(builtins, true);
    EXPECT_TRUE(builtins.isEmpty());
}

// With a time limit of 1 the angle is 2π times the battle time, so 0.5 s gives about 3.1416. Past
// the limit the angle stays at one full turn, and a level that is not timed keeps it at 0.
TEST_F(HudTest, TheClockRunsToAFullTurnAtTheLimitAndStaysAtZeroWithoutOne) {
    battle(12, 12, u"timed: 'true' timeLimit: 1");
    GUI::PiratesClock clock;
    clock.update(STEP);
    // An update before any battle time has run shows 0.
    EXPECT_FLOAT_EQ(clock.clock().angle(), 0.0f);
    runFor(0.5f);
    clock.update(STEP);
    // A full turn is 2 pi.
    const float turn = 2.0f * 3.14159265f;
    EXPECT_NEAR(clock.clock().angle(), turn * level->battleTime(), 1e-3f);
    runFor(1.0f);
    ASSERT_GT(level->battleTime(), 1.0f);
    clock.update(STEP);
    EXPECT_NEAR(clock.clock().angle(), turn, 1e-5f);

    // No keys: the level is not timed, so a second of battle leaves the clock at 0.
    battle();
    runFor(1.0f);
    clock.update(STEP);
    EXPECT_FLOAT_EQ(clock.clock().angle(), 0.0f);
}

// When the count changes, numberScale jumps to 2, is 1 + sin(π/4) ≈ 1.707 after 0.25 s, and is
// back at 1 after 0.5 s. More time leaves it at 1. With no change since the start, it never leaves
// 1.
TEST_F(HudTest, TheCounterShowsNoughtStillAndPopsOncePerChange) {
    battle(12, 12, u"winCondition: 'dolphins' dolphinGoal: 10");
    GUI::DolphinCount counter;
    counter.update(STEP);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_FLOAT_EQ(counter.numberScale(), 1.0f);
    for (int fed = 1; fed <= 2; ++fed) {
        level->dolphinFed();
        // A zero-length update takes in the new count without running the pop.
        counter.update(0.0f);
        EXPECT_EQ(counter.count(), fed);
        EXPECT_FLOAT_EQ(counter.numberScale(), 2.0f);
        counter.update(0.25f);
        EXPECT_NEAR(counter.numberScale(), 1.0f + std::sin(0.25f * 3.14159265f), 1e-4f);
        counter.update(0.25f);
        EXPECT_FLOAT_EQ(counter.numberScale(), 1.0f);
        counter.update(1.0f);
        EXPECT_FLOAT_EQ(counter.numberScale(), 1.0f);
    }
    // Drawn in "fontBig".
    video_testing::RecordingCanvas canvas;
    counter.renderSelf(canvas);
    // The recorded batches are only filled once the canvas is flushed.
    canvas.flushBatch();
    EXPECT_FALSE(canvas.batches.empty());
}

}  // namespace
