/*
 * Keeps the rolls of a game and scores them. addRoll appends a roll, and recompute rebuilds every
 * frame from the whole roll list. The queries read that list through roll, which returns 0 for
 * rolls not yet thrown. render draws the frames top to bottom, one box per frame, with the last
 * box holding room for three rolls.
 */
#include "CocoBowl/source/ScoreSheet.h"

#include <algorithm>
#include <cstdio>

#include "bang/KorveldDatabase.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Log.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

constexpr std::int32_t ALL_PINS = 10;
// The most rolls a frame holds (the last one).
constexpr std::int32_t MOST_FRAME_ROLLS = 3;
// Vertical distance between frames on the sheet.
constexpr float FRAME_STEP = 40.0f;

const Color SHEET_BOX(1.0f, 1.0f, 1.0f, 1.0f);
const Color SHEET_CURRENT_BOX(0.5f, 1.0f, 1.0f, 1.0f);
const Color SHEET_OUTLINE(0.06f, 0.35f, 0.6f, 1.0f);
const Color SHEET_MARK(0.0f, 0.0f, 0.0f, 1.0f);

void sheetBox(video::Canvas& canvas, float x, float y, float width, float height, const Color& fill) {
    canvas.fillRectangleOutlined(x, y, width, height, fill, 1.0f, SHEET_OUTLINE);
}

void sheetLine(video::Canvas& canvas, float x0, float y0, float x1, float y1) {
    canvas.drawLine(math::Vector2D(x0, y0), math::Vector2D(x1, y1), SHEET_MARK, 1.0f);
}

// A cross in the box whose lower-left corner is (x, y), 20 on a side.
void sheetCross(video::Canvas& canvas, float x, float y) {
    sheetLine(canvas, x, y, x + 20.0f, y + 20.0f);
    sheetLine(canvas, x + 20.0f, y, x, y + 20.0f);
}

// The number centred on the point, shrunk to the width when it is wider, so
// that it stays inside its box.
void sheetNumber(video::Canvas& canvas, std::int32_t number, float x, float y, float width) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(number));
    text::FormattedText text(db(), Symbol(u"fontSystem"));
    text.setText(string::fromASCII(digits));
    text.style().setScale(math::Vector2D(1.0f, 1.0f));
    text.style().setAlignment(math::Vector2D(0.5f, 0.5f));
    text.fitWidth(width, true);
    text.setColor(SHEET_MARK);
    text.setPosition(math::Vector2D(x, y));
    text.render(canvas);
}

// A roll's count in the 20 by 20 box whose lower-left corner is (x, 0).
void sheetCount(video::Canvas& canvas, std::int32_t number, float x) {
    sheetNumber(canvas, number, x + 10.0f, 10.0f, 18.0f);
}

// A frame's total in the lower half of its box, from x over the width.
void sheetTotal(video::Canvas& canvas, std::int32_t number, float x, float width) {
    sheetNumber(canvas, number, x + width / 2.0f, -10.0f, width - 4.0f);
}

}  // namespace

// A sheet has at least one frame; n frames hold 2n + 1 rolls, which is 21 for ten frames, the most
// a game can have.
ScoreSheet::ScoreSheet(std::int32_t frames)
    : m_numFrames(std::max(frames, 1)),
      m_maxRolls(2 * m_numFrames + 1),
      m_rolls(static_cast<unsigned>(m_maxRolls), 0),
      m_frames(static_cast<unsigned>(m_numFrames)) {
    // Frame indexes are set once here; reset and recompute keep them when they clear the frames.
    for (std::int32_t i = 0; i < m_numFrames; ++i) m_frames[static_cast<unsigned>(i)].m_index = i;
    reset();
}

void ScoreSheet::reset() {
    std::fill(m_rolls.begin(), m_rolls.end(), 0);
    for (ScoreFrame& frame : m_frames) frame = ScoreFrame{frame.m_index, 0, {0, 0, 0}, 0};
    m_currentFrame = 0;
    m_numRolls = 0;
}

std::int32_t ScoreSheet::roll(std::int32_t index) const {
    // Out-of-range indexes give 0, so bonuses that reach past the rolls thrown so far count
    // nothing for now.
    return index >= 0 && index < m_numRolls ? m_rolls[static_cast<unsigned>(index)] : 0;
}

std::int32_t ScoreSheet::rollAfter(std::int32_t j, std::int32_t k) const { return roll(j + k); }

bool ScoreSheet::addRoll(std::int32_t pins) {
    if (m_numRolls >= m_maxRolls) {
        logReportf(u"cocoBowl::ScoreSheet::addRoll: the sheet holds %d rolls already; the roll of %d is left out",
                   static_cast<int>(m_maxRolls), static_cast<int>(pins));
        return false;
    }
    const std::int32_t before = m_currentFrame;
    // Negative counts are stored as 0. The result is true when this roll closed the frame that was
    // current.
    m_rolls[static_cast<unsigned>(m_numRolls++)] = std::max(pins, 0);
    recompute();
    return m_currentFrame != before;
}

void ScoreSheet::recompute() {
    for (ScoreFrame& frame : m_frames) frame = ScoreFrame{frame.m_index, 0, {0, 0, 0}, 0};
    const std::int32_t last = m_numFrames - 1;
    // i is the frame, a the roll's place in it, sum the running total carried across frames.
    std::int32_t i = 0, a = 0, sum = 0, j = 0;
    // Frames before the last take one roll on a strike and two otherwise; a spare adds the next
    // roll, a strike the next two. Example: rolls 10, 7, 3, 4 give totals 20, 34 and 38.
    for (; j < m_numRolls && i != last; ++j) {
        ScoreFrame& frame = m_frames[static_cast<unsigned>(i)];
        const std::int32_t position = a;
        frame.m_rollIndex[position] = j;
        sum += m_rolls[static_cast<unsigned>(j)];
        bool over = false;
        if (position == 1) {
            if (m_rolls[static_cast<unsigned>(j)] + m_rolls[static_cast<unsigned>(j - 1)] == ALL_PINS)
                sum += rollAfter(j, 1);
            over = true;
        } else if (m_rolls[static_cast<unsigned>(j)] == ALL_PINS) {
            sum += rollAfter(j, 1) + rollAfter(j, 2);
            over = true;
        } else {
            a = 1;
        }
        frame.m_numRolls = position + 1;
        frame.m_total = sum;
        if (over) {
            a = 0;
            ++i;
        }
    }
    // The last frame takes up to three rolls, adding only their sum with no bonuses.
    if (i == last) {
        ScoreFrame& frame = m_frames[static_cast<unsigned>(last)];
        for (; j < m_numRolls && a < MOST_FRAME_ROLLS; ++j, ++a) {
            frame.m_rollIndex[a] = j;
            frame.m_numRolls = a + 1;
            sum += m_rolls[static_cast<unsigned>(j)];
        }
        frame.m_total = sum;
    }
    // The current frame is the first one still open, or the last.
    m_currentFrame = i;
}

bool ScoreSheet::facesFreshRack() const {
    const ScoreFrame& frame = m_frames[static_cast<unsigned>(m_currentFrame)];
    if (frame.m_numRolls == 0) return true;
    // Before the last frame, a frame with a roll in it never faces a fresh rack.
    if (m_currentFrame != m_numFrames - 1) return false;
    const std::int32_t first = roll(frame.m_rollIndex[0]);
    if (frame.m_numRolls == 1) return first == ALL_PINS;
    const std::int32_t second = roll(frame.m_rollIndex[1]);
    // After a strike the second roll is a rack of its own; a spare racks again.
    return first == ALL_PINS ? second == ALL_PINS : first + second == ALL_PINS;
}

bool ScoreSheet::isStrike(std::int32_t pins) const { return pins >= ALL_PINS && facesFreshRack(); }

bool ScoreSheet::isSpare(std::int32_t pins) const {
    const ScoreFrame& frame = m_frames[static_cast<unsigned>(m_currentFrame)];
    // A spare needs one or two rolls already in the frame and no fresh rack, since on a fresh rack
    // a ten is a strike. Example: in the last frame, 10 and 3 followed by 7 is a spare, since 3 +
    // 7 = 10.
    if (frame.m_numRolls == 0 || frame.m_numRolls >= MOST_FRAME_ROLLS || facesFreshRack()) return false;
    return pins + roll(m_numRolls - 1) == ALL_PINS;
}

bool ScoreSheet::isComplete() const {
    if (m_currentFrame != m_numFrames - 1) return false;
    const ScoreFrame& frame = m_frames[static_cast<unsigned>(m_currentFrame)];
    if (frame.m_numRolls == MOST_FRAME_ROLLS) return true;
    // The last frame ends with three rolls, or with two that leave pins standing.
    return frame.m_numRolls == 2 && roll(frame.m_rollIndex[0]) + roll(frame.m_rollIndex[1]) < ALL_PINS;
}

std::int32_t ScoreSheet::highestTotal() const {
    std::uint32_t highest = 0;
    // Totals are cumulative, so the highest one up to the current frame is the running score.
    for (std::int32_t i = 0; i <= m_currentFrame && i < m_numFrames; ++i)
        highest = std::max(highest, static_cast<std::uint32_t>(m_frames[static_cast<unsigned>(i)].m_total));
    return static_cast<std::int32_t>(highest);
}

void ScoreSheet::render(video::Canvas& canvas) const {
    canvas.pushMatrix();
    for (const ScoreFrame& frame : m_frames) {
        if (frame.m_index == m_numFrames - 1)
            renderLastFrame(canvas, frame);
        else
            renderFrame(canvas, frame);
        // Each frame goes 40 below the one before; the matrix pushed above is restored after the
        // last.
        canvas.translateXY(0.0f, -FRAME_STEP);
    }
    canvas.popMatrix();
}

void ScoreSheet::renderFrame(video::Canvas& canvas, const ScoreFrame& frame) const {
    const Color& fill = frame.m_index == m_currentFrame ? SHEET_CURRENT_BOX : SHEET_BOX;
    // The frame's 40 by 40 box has its corner at (-20, -20), with the 20 by 20 box for the second
    // roll at (0, 0); the current frame is tinted.
    sheetBox(canvas, -20.0f, -20.0f, 40.0f, 40.0f, fill);
    sheetBox(canvas, 0.0f, 0.0f, 20.0f, 20.0f, fill);
    if (frame.m_numRolls == 0) return;
    const std::int32_t j = frame.m_rollIndex[0];
    const std::int32_t first = roll(j);
    const bool strike = first == ALL_PINS;
    // A strike draws a cross in the second roll's box and leaves the first count out.
    if (strike)
        sheetCross(canvas, 0.0f, 0.0f);
    else
        sheetCount(canvas, first, -20.0f);
    bool spare = false;
    if (frame.m_numRolls >= 2) {
        const std::int32_t second = roll(frame.m_rollIndex[1]);
        spare = first + second == ALL_PINS;
        if (spare)
            sheetLine(canvas, 0.0f, 0.0f, 20.0f, 20.0f);
        else
            sheetCount(canvas, second, 0.0f);
    }
    const std::int32_t last = frame.m_rollIndex[frame.m_numRolls - 1];
    bool final = false;
    // The total shows only once its bonuses are thrown: a strike at roll j needs rolls j + 1 and j
    // + 2, and a spare needs the roll after its second. With rolls 10, 7 the strike shows no total
    // until a third roll.
    if (strike)
        final = j + 2 < m_numRolls;
    else if (frame.m_numRolls >= 2)
        final = !spare || last + 1 < m_numRolls;
    if (final) sheetTotal(canvas, frame.m_total, -20.0f, 40.0f);
}

void ScoreSheet::renderLastFrame(video::Canvas& canvas, const ScoreFrame& frame) const {
    const Color& fill = frame.m_index == m_currentFrame ? SHEET_CURRENT_BOX : SHEET_BOX;
    // The 60-wide box holds three roll slots: first at x -20, second at 0, third at 20.
    sheetBox(canvas, -20.0f, -20.0f, 60.0f, 40.0f, fill);
    sheetBox(canvas, 0.0f, 0.0f, 20.0f, 20.0f, fill);
    sheetBox(canvas, 20.0f, 0.0f, 20.0f, 20.0f, fill);
    if (frame.m_numRolls >= 1) {
        const std::int32_t first = roll(frame.m_rollIndex[0]);
        // A first-roll strike is a cross drawn across the first slot itself, from x -20 to 0.
        if (first == ALL_PINS) {
            sheetLine(canvas, -20.0f, 0.0f, 0.0f, 20.0f);
            sheetLine(canvas, 0.0f, 0.0f, -20.0f, 20.0f);
        } else {
            sheetCount(canvas, first, -20.0f);
        }
    }
    // A roll on a fresh rack that takes all ten is a cross; one that clears
    // what the roll before it left is a spare's line; any other is its count.
    if (frame.m_numRolls >= 2) {
        const std::int32_t first = roll(frame.m_rollIndex[0]);
        const std::int32_t second = roll(frame.m_rollIndex[1]);
        if (first == ALL_PINS && second == ALL_PINS)
            sheetCross(canvas, 0.0f, 0.0f);
        else if (first != ALL_PINS && first + second == ALL_PINS)
            sheetLine(canvas, 0.0f, 0.0f, 20.0f, 20.0f);
        else
            sheetCount(canvas, second, 0.0f);
    }
    if (frame.m_numRolls >= 3) {
        const std::int32_t first = roll(frame.m_rollIndex[0]);
        const std::int32_t second = roll(frame.m_rollIndex[1]);
        const std::int32_t third = roll(frame.m_rollIndex[2]);
        // The third roll faces a fresh rack after two strikes or after a spare. Example: 10, 4, 6
        // draws the 6 as a spare's line, since 4 + 6 clears the rack.
        const bool freshRack = first == ALL_PINS ? second == ALL_PINS : first + second == ALL_PINS;
        if (freshRack && third == ALL_PINS)
            sheetCross(canvas, 20.0f, 0.0f);
        else if (!freshRack && second + third == ALL_PINS)
            sheetLine(canvas, 20.0f, 0.0f, 40.0f, 20.0f);
        else
            sheetCount(canvas, third, 20.0f);
    }
    // The same test as isComplete decides whether the total shows.
    const bool over = frame.m_numRolls == 3 ||
                      (frame.m_numRolls == 2 && roll(frame.m_rollIndex[0]) + roll(frame.m_rollIndex[1]) < ALL_PINS);
    if (over) sheetTotal(canvas, frame.m_total, -20.0f, 60.0f);
}

}  // namespace cocoBowl
