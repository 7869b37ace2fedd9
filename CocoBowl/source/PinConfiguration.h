#pragma once
// cocoBowl::PinConfiguration: the ten spots of a rack, each (x, d): x across
// the lane, d the distance down it from the foul line (the pin stands at
// z = -d). The default is the usual triangle with the head pin 800 down the
// lane, 30 between neighbours in a row and 25.98 between rows. The debug grid
// of the rack comes with it.
//
// Dictionary form: "positions" (an array of up to ten arrays of two numbers;
// entry i sets spot i, the spots without an entry keep theirs; entries past
// the tenth are left out) and "grid" (the debug grid's dictionary).

#include "math/Vector2D.h"
#include "sceneItems/DebugGrid.h"

namespace bang {
class Dictionary;
}

namespace cocoBowl {

class PinConfiguration {
public:
    static constexpr unsigned PIN_COUNT = 10;

    // The default triangle.
    PinConfiguration();

    void read(const bang::Dictionary& dictionary);
    // Spot 0 to 9; (0, 0) for any other index.
    math::Vector2D position(unsigned index) const;
    const editor::Grid& grid() const { return m_grid; }

private:
    math::Vector2D m_positions[PIN_COUNT];
    editor::Grid m_grid;
};

}  // namespace cocoBowl
