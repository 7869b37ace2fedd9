/*
 * Holds the rack's ten spots: the constructor lays out the default triangle, read overwrites spots
 * from a dictionary, and position hands them out by index.
 */
#include "CocoBowl/source/PinConfiguration.h"

#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace cocoBowl {

namespace {

const char16_t* const PIN_CONFIGURATION_READER = u"cocoBowl::PinConfiguration::read";

// The triangle's measures, 2.5 times those of the table it was laid out on.
const float RACK_SPACING = 2.5f * 12.0f;
const float RACK_HALF_SPACING = 2.5f * 6.0f;
const float RACK_HEAD_DISTANCE = 2.5f * 320.0f;
const float RACK_ROW_SPACING = 2.5f * 10.392f;

}  // namespace

PinConfiguration::PinConfiguration() {
    // With s 30, h 15, d 800 and r 25.98, the head pin stands at (0, 800). Each row after it lies
    // 25.98 further down, its pins 30 apart and offset by 15 from the row before, so the last row
    // has x at -45, -15, 15 and 45.
    const float s = RACK_SPACING, h = RACK_HALF_SPACING, d = RACK_HEAD_DISTANCE, r = RACK_ROW_SPACING;
    const math::Vector2D triangle[PIN_COUNT] = {
        {0.0f, d},           {-h, d + r},         {h, d + r},          {-s, d + 2.0f * r}, {0.0f, d + 2.0f * r},
        {s, d + 2.0f * r},   {-(s + h), d + 3.0f * r}, {-h, d + 3.0f * r}, {h, d + 3.0f * r},  {s + h, d + 3.0f * r},
    };
    for (unsigned i = 0; i < PIN_COUNT; ++i) m_positions[i] = triangle[i];
}

void PinConfiguration::read(const bang::Dictionary& dictionary) {
    bang::Array positions;
    if (bang::lookup(dictionary, Symbol(u"positions"), bang::TYPE_ARRAY, positions, PIN_CONFIGURATION_READER)) {
        // At most ten entries are read; a shorter array leaves the later spots as they were.
        const unsigned count = positions.size() < PIN_COUNT ? positions.size() : PIN_COUNT;
        for (unsigned i = 0; i < count; ++i)
            bang::tokenToVector2D(positions.get(i), m_positions[i], PIN_CONFIGURATION_READER);
    }
    bang::Dictionary grid;
    if (bang::lookup(dictionary, Symbol(u"grid"), bang::TYPE_DICT, grid, PIN_CONFIGURATION_READER)) m_grid.read(grid);
}

math::Vector2D PinConfiguration::position(unsigned index) const {
    return index < PIN_COUNT ? m_positions[index] : math::Vector2D(0.0f, 0.0f);
}

}  // namespace cocoBowl
