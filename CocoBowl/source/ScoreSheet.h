#pragma once
// cocoBowl::ScoreSheet: the ten-frame score sheet of one game of bowling with
// the usual bonuses: a strike (all ten with a frame's first roll) scores the
// next two rolls on top, a spare (ten with its two rolls) the next one; the
// last frame holds up to three rolls and no bonus of its own. Totals whose
// bonus rolls are still to come count those as 0 until they are made.
//
// The level asks, before it adds a roll, whether the roll would be a strike
// or a spare, adds it, learns whether the frame is over, and reads the
// running total (highestTotal) and whether the game is over (isComplete).
//
// Drawing: one box per frame down the page, 40 units apart, the current
// frame's in light blue; a strike is a cross, a spare a slash, other counts
// are written centred in their boxes (in the last frame a 10 after a strike is
// a cross, a 0 after one a count); a frame's total appears once it is final,
// centred in the lower half of its box and narrowed to fit there.

#include <cstdint>
#include <vector>

namespace video {
class Canvas;
}

namespace cocoBowl {

struct ScoreFrame {
    std::int32_t m_index = 0;
    std::int32_t m_numRolls = 0;
    std::int32_t m_rollIndex[3] = {0, 0, 0};
    std::int32_t m_total = 0;
};

class ScoreSheet {
public:
    // A sheet of `frames` frames (at least 1), empty.
    explicit ScoreSheet(std::int32_t frames);

    // No rolls, every frame empty, the first frame current.
    void reset();
    // Appends the roll (a negative count counts 0) and recomputes the frames;
    // whether the current frame changed (the rack is to be renewed). A roll
    // past the sheet's room is left out with one log line.
    bool addRoll(std::int32_t pins);
    // Asked before the roll is added: the roll takes all ten of a fresh rack
    // (facesFreshRack).
    bool isStrike(std::int32_t pins) const;
    // Asked before the roll is added: the roll clears what the roll before it
    // left standing of its rack, making ten with it. In the last frame that is
    // its second roll after a first below ten, or its third after a strike and
    // a second below ten; never a roll on a fresh rack.
    bool isSpare(std::int32_t pins) const;
    // The next roll meets ten standing pins: a frame's first roll, and in the
    // last frame the roll after a strike or after a spare.
    bool facesFreshRack() const;
    // The last frame holds three rolls, or two that make less than ten.
    bool isComplete() const;
    // The largest total of the frames up to the current one: the score so far.
    std::int32_t highestTotal() const;
    std::int32_t currentFrame() const { return m_currentFrame; }
    std::int32_t numFrames() const { return m_numFrames; }
    std::int32_t numRolls() const { return m_numRolls; }
    std::int32_t maxRolls() const { return m_maxRolls; }
    std::int32_t roll(std::int32_t index) const;
    const ScoreFrame& frame(std::int32_t index) const { return m_frames[static_cast<unsigned>(index)]; }

    // Draws the sheet from the canvas's current origin down.
    void render(video::Canvas& canvas) const;

private:
    void recompute();
    // Roll j + k when made, else 0.
    std::int32_t rollAfter(std::int32_t j, std::int32_t k) const;
    void renderFrame(video::Canvas& canvas, const ScoreFrame& frame) const;
    void renderLastFrame(video::Canvas& canvas, const ScoreFrame& frame) const;

    std::int32_t m_numFrames;
    std::int32_t m_maxRolls;
    std::vector<std::int32_t> m_rolls;
    std::int32_t m_numRolls = 0;
    std::vector<ScoreFrame> m_frames;
    std::int32_t m_currentFrame = 0;
};

}  // namespace cocoBowl
