#pragma once
// The barrel display: a row of small barrels along the bottom of the screen,
// one for each barrel block keeping the raft afloat, their outlines green
// above six, yellow from four to six, red from three down. Each barrel lost
// since the last update runs the engine script "meterBarrelPopped" at its
// slot. Window pixels, y up: slot i at (230 + 30 i, 30).

#include <cstdint>

#include "math/Color.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace pirates {

class BarrelMeter : public video::Renderable {
public:
    static math::Vector2D slotPosition(unsigned index);
    // The outline's tint for a number of barrels.
    static Color strokeColor(std::int32_t count);

    // Takes the current raft's number of blocks; the slots beyond it that
    // were shown pop, each at once.
    void update(float step) override;
    // "barrelSmall", then "barrelSmallStroke" tinted, at every slot shown.
    void render(video::Canvas& canvas) override;
    void reset() { m_count = 0; }
    // The count shown, as the builder counts the barrels.
    void setCount(std::int32_t count) { m_count = count; }
    std::int32_t count() const { return m_count; }

private:
    std::int32_t m_count = 0;
};

}  // namespace pirates
