// The score sheet: scores of whole games, the frames' rolls and totals, the
// strike and spare questions the level asks before a roll, the end of the
// game, the sheet's room; its drawing, the widget and its builtin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CocoBowl/source/ScoreSheet.h"
#include "CocoBowl/source/ScoreboardWidget.h"
#include "CocoBowlTesting.h"
#include "bang/Interpreter.h"
#include "gui/WidgetTable.h"
#include "video/VideoTesting.h"

namespace cocoBowl_testing {

namespace {

using cocoBowl::ScoreSheet;

// The sheet after the rolls, each added only while the game is not over.
ScoreSheet sheetOf(const std::vector<int>& rolls) {
    ScoreSheet sheet(10);
    for (int pins : rolls)
        if (!sheet.isComplete()) sheet.addRoll(pins);
    return sheet;
}

std::vector<int> repeated(int pins, unsigned count) { return std::vector<int>(count, pins); }

struct Game {
    const char* name;
    std::vector<int> rolls;
    int total;
};

}  // namespace

TEST(ScoreSheetTest, ScoresWholeGames) {
    std::vector<int> oneSpare = {5, 5, 3};
    oneSpare.resize(20, 0);
    std::vector<int> oneStrike = {10, 3, 4};
    oneStrike.resize(19, 0);
    const Game games[] = {
        {"gutters", repeated(0, 20), 0},      {"all ones", repeated(1, 20), 20},
        {"one spare", oneSpare, 16},          {"one strike", oneStrike, 24},
        {"twelve strikes", repeated(10, 12), 300}, {"all fives", repeated(5, 21), 150},
    };
    for (const Game& game : games) {
        const ScoreSheet sheet = sheetOf(game.rolls);
        EXPECT_TRUE(sheet.isComplete()) << game.name;
        EXPECT_EQ(sheet.numRolls(), static_cast<int>(game.rolls.size())) << game.name;
        EXPECT_EQ(sheet.highestTotal(), game.total) << game.name;
        EXPECT_EQ(sheet.currentFrame(), 9) << game.name;
    }
}

TEST(ScoreSheetTest, TwelveStrikesFillTheFramesOneRollEachAndTheLastThree) {
    ScoreSheet sheet(10);
    for (int roll = 0; roll < 12; ++roll) {
        EXPECT_FALSE(sheet.isComplete()) << roll;
        EXPECT_TRUE(sheet.isStrike(10)) << roll;
        sheet.addRoll(10);
    }
    EXPECT_TRUE(sheet.isComplete());
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(sheet.frame(i).m_numRolls, 1) << i;
        EXPECT_EQ(sheet.frame(i).m_total, 30 * (i + 1)) << i;
    }
    EXPECT_EQ(sheet.frame(9).m_numRolls, 3);
    EXPECT_EQ(sheet.frame(9).m_total, 300);
}

TEST(ScoreSheetTest, AFrameChangesAfterAStrikeOrTwoRollsAndTotalsWaitForTheirBonus) {
    ScoreSheet sheet(10);
    EXPECT_FALSE(sheet.addRoll(3));
    EXPECT_TRUE(sheet.isSpare(7));
    EXPECT_TRUE(sheet.addRoll(7));
    EXPECT_EQ(sheet.frame(0).m_total, 10) << "the spare's bonus roll is not made yet";
    EXPECT_FALSE(sheet.addRoll(4));
    EXPECT_EQ(sheet.frame(0).m_total, 14);
    EXPECT_EQ(sheet.frame(1).m_numRolls, 1);
    EXPECT_EQ(sheet.highestTotal(), 18);

    ScoreSheet strike(10);
    EXPECT_TRUE(strike.addRoll(10));
    EXPECT_FALSE(strike.addRoll(3));
    EXPECT_EQ(strike.frame(0).m_total, 13);
    EXPECT_TRUE(strike.addRoll(4));
    EXPECT_EQ(strike.frame(0).m_total, 17);
    EXPECT_EQ(strike.highestTotal(), 24);
}

TEST(ScoreSheetTest, StrikesAndSparesAskedBeforeTheRoll) {
    struct Case {
        std::vector<int> before;
        int pins;
        bool strike;
        bool spare;
    };
    const Case cases[] = {
        {{}, 10, true, false},          {{}, 9, false, false},
        {{0}, 10, false, true},         {{3}, 7, false, true},
        {{3}, 6, false, false},         {repeated(0, 18), 10, true, false},
        {repeated(0, 18), 9, false, false},
        // The last frame: after a strike the second roll meets a fresh rack,
        // so a 0 there is no spare.
        {[] { auto r = repeated(0, 18); r.push_back(10); return r; }(), 10, true, false},
        {[] { auto r = repeated(0, 18); r.push_back(10); return r; }(), 0, false, false},
        // After a spare in the last frame its third roll may strike again.
        {[] { auto r = repeated(0, 18); r.push_back(4); r.push_back(6); return r; }(), 10, true, false},
        // A non-strike first roll of the last frame: the second does not strike.
        {[] { auto r = repeated(0, 18); r.push_back(0); return r; }(), 10, false, true},
    };
    for (const Case& c : cases) {
        const ScoreSheet sheet = sheetOf(c.before);
        EXPECT_EQ(sheet.isStrike(c.pins), c.strike) << c.before.size() << " rolls, then " << c.pins;
        EXPECT_EQ(sheet.isSpare(c.pins), c.spare) << c.before.size() << " rolls, then " << c.pins;
    }
}

TEST(ScoreSheetTest, TheLastFrameEndsAfterTwoRollsUnderTenOrThree) {
    auto last = [](std::vector<int> frame) {
        std::vector<int> rolls = repeated(0, 18);
        rolls.insert(rolls.end(), frame.begin(), frame.end());
        ScoreSheet sheet(10);
        for (int pins : rolls) sheet.addRoll(pins);
        return sheet;
    };
    EXPECT_TRUE(last({3, 4}).isComplete());
    EXPECT_FALSE(last({3, 7}).isComplete());
    EXPECT_TRUE(last({3, 7, 2}).isComplete());
    EXPECT_FALSE(last({10, 0}).isComplete());
    EXPECT_EQ(last({10, 0, 5}).highestTotal(), 15);
    EXPECT_FALSE(last({}).isComplete());
}

TEST(ScoreSheetTest, ARollPastTheSheetsRoomIsLeftOutWithALogLine) {
    ScoreSheet sheet(10);
    for (int roll = 0; roll < 21; ++roll) sheet.addRoll(5);
    ASSERT_EQ(sheet.numRolls(), 21);
    testing_support::CaptureStream log;
    EXPECT_FALSE(sheet.addRoll(5));
    EXPECT_EQ(sheet.numRolls(), 21);
    EXPECT_EQ(sheet.highestTotal(), 150);
    EXPECT_NE(log.text().find("cocoBowl::ScoreSheet::addRoll"), std::string::npos) << log.text();
}

// ---- drawing ---------------------------------------------------------------------------------------

// The black marks a sheet draws (no font in the tests: only the lines): for
// each, whether it reaches near both points.
class SheetDrawingTest : public CocoBowlFixture {
protected:
    std::vector<video_testing::RecordedBatch> drawn(const ScoreSheet& sheet) {
        video_testing::RecordingCanvas canvas;
        testing_support::CaptureStream quiet;
        sheet.render(canvas);
        canvas.flushBatch();
        std::vector<video_testing::RecordedBatch> black;
        for (const video_testing::RecordedBatch& batch : canvas.batches)
            if (!batch.vertices.empty() && (batch.vertices[0].color & 0x00FFFFFFu) == 0) black.push_back(batch);
        return black;
    }
    // How many marks run from near one point to near the other.
    static unsigned marksBetween(const std::vector<video_testing::RecordedBatch>& marks, float x0, float y0, float x1,
                                 float y1) {
        auto near = [](const video_testing::RecordedBatch& batch, float x, float y) {
            for (const video_testing::RecordedVertex& v : batch.vertices)
                if (std::fabs(v.x - x) < 2.5f && std::fabs(v.y - y) < 2.5f) return true;
            return false;
        };
        unsigned count = 0;
        for (const video_testing::RecordedBatch& batch : marks) count += near(batch, x0, y0) && near(batch, x1, y1);
        return count;
    }
    static ScoreSheet lastFrame(std::vector<int> frame) {
        std::vector<int> rolls = repeated(0, 18);
        rolls.insert(rolls.end(), frame.begin(), frame.end());
        return sheetOf(rolls);
    }
};

TEST_F(SheetDrawingTest, MarksStrikesAsCrossesAndSparesAsOneLine) {
    // 3, 7, 4: the first frame's spare line.
    const auto spare = drawn(sheetOf({3, 7, 4}));
    EXPECT_EQ(spare.size(), 1u);
    EXPECT_EQ(marksBetween(spare, 0.0f, 0.0f, 20.0f, 20.0f), 1u);
    // A strike: a cross in the small box.
    const auto strike = drawn(sheetOf({10, 3}));
    EXPECT_EQ(strike.size(), 2u);
    EXPECT_EQ(marksBetween(strike, 0.0f, 0.0f, 20.0f, 20.0f), 1u);
    EXPECT_EQ(marksBetween(strike, 20.0f, 0.0f, 0.0f, 20.0f), 1u);
    // Last frame 10, 0: a cross in its first box; the 0 is a count, no mark.
    const auto tenNought = drawn(lastFrame({10, 0}));
    EXPECT_EQ(tenNought.size(), 2u);
    EXPECT_EQ(marksBetween(tenNought, -20.0f, 0.0f, 0.0f, 20.0f), 1u);
    EXPECT_EQ(marksBetween(tenNought, 0.0f, 0.0f, 20.0f, 20.0f), 0u);
    EXPECT_EQ(marksBetween(tenNought, 20.0f, 0.0f, 0.0f, 20.0f), 0u);
    // Last frame 0, 10: the second roll is a spare's line.
    const auto noughtTen = drawn(lastFrame({0, 10}));
    EXPECT_EQ(noughtTen.size(), 1u);
    EXPECT_EQ(marksBetween(noughtTen, 0.0f, 0.0f, 20.0f, 20.0f), 1u);
    EXPECT_EQ(marksBetween(noughtTen, 20.0f, 0.0f, 0.0f, 20.0f), 0u);
    // A third strike in the last frame: a cross in its third box.
    const auto third = drawn(lastFrame({10, 10, 10}));
    EXPECT_EQ(marksBetween(third, 20.0f, 0.0f, 40.0f, 20.0f), 1u);
    EXPECT_EQ(marksBetween(third, 40.0f, 0.0f, 20.0f, 20.0f), 1u);
}

// The last frame as bowling has it: a roll that takes all ten of a fresh rack
// (the frame's first, one after a strike, one after a spare) is a strike and
// a cross; one that clears what the roll before it left is a spare and a line
// in its box; anything else is a count. Asked before each roll.
TEST_F(SheetDrawingTest, TenthFramesAnswerSparesAndMarkTheirRollsAsBowlingDoes) {
    struct Case {
        std::vector<int> rolls;
        std::vector<bool> strikes, spares;
        // Per box of the frame: a cross, a spare's line.
        std::vector<bool> crosses, lines;
    };
    const Case cases[] = {
        {{10, 0, 5}, {true, false, false}, {false, false, false}, {true, false, false}, {false, false, false}},
        {{10, 0, 10}, {true, false, false}, {false, false, true}, {true, false, false}, {false, false, true}},
        {{10, 10, 0}, {true, true, false}, {false, false, false}, {true, true, false}, {false, false, false}},
        {{10, 3, 7}, {true, false, false}, {false, false, true}, {true, false, false}, {false, false, true}},
        {{3, 7, 3}, {false, false, false}, {false, true, false}, {false, false, false}, {false, true, false}},
        {{4, 6, 4}, {false, false, false}, {false, true, false}, {false, false, false}, {false, true, false}},
        {{0, 10, 5}, {false, false, false}, {false, true, false}, {false, false, false}, {false, true, false}},
        {{0, 10, 10}, {false, false, true}, {false, true, false}, {false, false, true}, {false, true, false}},
        {{10, 10, 10}, {true, true, true}, {false, false, false}, {true, true, true}, {false, false, false}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (int pins : c.rolls) name += std::to_string(pins) + " ";
        ScoreSheet sheet = lastFrame({});
        for (unsigned k = 0; k < c.rolls.size(); ++k) {
            ASSERT_FALSE(sheet.isComplete()) << name;
            EXPECT_EQ(sheet.isStrike(c.rolls[k]), c.strikes[k]) << name << "roll " << k + 1;
            EXPECT_EQ(sheet.isSpare(c.rolls[k]), c.spares[k]) << name << "roll " << k + 1;
            sheet.addRoll(c.rolls[k]);
        }
        EXPECT_TRUE(sheet.isComplete()) << name;
        const auto marks = drawn(sheet);
        unsigned expected = 0;
        for (unsigned box = 0; box < 3; ++box) {
            const float x = -20.0f + 20.0f * static_cast<float>(box);
            const unsigned rising = c.crosses[box] + c.lines[box];
            EXPECT_EQ(marksBetween(marks, x, 0.0f, x + 20.0f, 20.0f), rising) << name << "box " << box + 1;
            EXPECT_EQ(marksBetween(marks, x + 20.0f, 0.0f, x, 20.0f), c.crosses[box] ? 1u : 0u)
                << name << "box " << box + 1;
            expected += rising + c.crosses[box];
        }
        EXPECT_EQ(marks.size(), expected) << name;
    }
}

TEST_F(SheetDrawingTest, TheWidgetDrawsTheLevelsSheetOnlyWhileTheBowlingEngineIsCurrent) {
    makeLevel();
    level().scoreSheet().addRoll(10);
    GUI::ScoreboardWidget widget;
    video_testing::RecordingCanvas canvas;
    testing_support::CaptureStream quiet;
    widget.renderSelf(canvas);
    canvas.flushBatch();
    EXPECT_FALSE(canvas.batches.empty());

    engine->createLevel(Symbol(u"challenge"));
    video_testing::RecordingCanvas withoutLevel;
    widget.renderSelf(withoutLevel);
    withoutLevel.flushBatch();
    EXPECT_TRUE(withoutLevel.batches.empty());

    framework::deleteCurrentGameEngine();
    engine = nullptr;
    video_testing::RecordingCanvas otherEngine;
    widget.renderSelf(otherEngine);
    otherEngine.flushBatch();
    EXPECT_TRUE(otherEngine.batches.empty());
}

TEST_F(SheetDrawingTest, TheBuiltinMakesAWidgetOrReportsItsOperand) {
    const game_testing::Outcome made = run(u"( position: [ 40 560 ] ) scoreboardWidget");
    EXPECT_EQ(made.report, "");
    ASSERT_EQ(madeWidgets.size(), 1u) << made.stack;
    GUI::Widget* widget = GUI::WidgetTable::instance().remove(madeWidgets[0]);
    madeWidgets.clear();
    ASSERT_NE(dynamic_cast<GUI::ScoreboardWidget*>(widget), nullptr);
    EXPECT_EQ(widget->typeName(), Symbol(u"widget"));
    EXPECT_FLOAT_EQ(widget->position().y, 560.0f);
    delete widget;

    const game_testing::Outcome empty = run(u"scoreboardWidget");
    EXPECT_NE(empty.report.find("builtin_scoreboardWidget: stack underflow"), std::string::npos) << empty.report;
    const game_testing::Outcome number = run(u"3 scoreboardWidget");
    EXPECT_NE(number.report.find("builtin_scoreboardWidget: "), std::string::npos) << number.report;
    EXPECT_NE(number.report.find("'attrs'"), std::string::npos) << number.report;
    EXPECT_EQ(number.stack, "");
    EXPECT_TRUE(madeWidgets.empty());
}

}  // namespace cocoBowl_testing
