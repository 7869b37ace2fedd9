/*
 * Reads one tableau section from a dictionary (stone positions, the floor plane and the shadow
 * outline) and finds where a vertical line through a point meets that floor, within the outline.
 * It also maps the special-type names to their indices and back, through a table built once.
 */
#include "StoneStacker/source/TableauSection.h"

#include <cmath>

#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace stoneStacker {

namespace {

const char16_t* const SECTION_READER = u"stoneStacker::TableauSection::read";

// The array is built on the first call and reused afterwards; its order fixes the type numbers, so
// reordering it renumbers every special type.
const Symbol* specialNames() {
    static const Symbol NAMES[SPECIAL_TYPE_COUNT] = {Symbol(u"hammer"), Symbol(u"cocoBomb"), Symbol(u"lightning"),
                                                     Symbol(u"toucan"), Symbol(u"mermaid")};
    return NAMES;
}

// (0, 1, 0) turned about (-1, 0, 0) by the angle.
math::Vector3D pitchedNormal(float degrees) {
    // For example, 90 degrees gives about (0, 0, -1): the normal is tipped fully toward negative
    // z.
    const float radians = degrees * 3.14159265358979f / 180.0f;
    return math::Vector3D(0.0f, std::cos(radians), -std::sin(radians));
}

}  // namespace

// A linear search, so "toucan" returns 3 and an unknown or empty name returns SPECIAL_TYPE_COUNT
// (5).
int specialType(Symbol name) {
    const Symbol* names = specialNames();
    for (int i = 0; i < SPECIAL_TYPE_COUNT; ++i)
        if (names[i] == name) return i;
    return SPECIAL_TYPE_COUNT;
}

Symbol specialName(int type) {
    return type >= 0 && type < SPECIAL_TYPE_COUNT ? specialNames()[type] : Symbol::empty();
}

void TableauSection::read(const bang::Dictionary& dictionary) {
    static const Symbol LAYOUT(u"layout");
    static const Symbol FLOOR_POINT(u"floorPoint");
    static const Symbol FLOOR_PITCH(u"floorPitch");
    static const Symbol SHADOW_MASK(u"shadowMask");
    bang::Array layout;
    if (bang::lookup(dictionary, LAYOUT, bang::TYPE_ARRAY, layout, SECTION_READER)) {
        // The old layout is cleared only when the key is present, so a dictionary without "layout"
        // keeps the earlier stones.
        m_layout.clear();
        for (unsigned i = 0; i < layout.size(); ++i) {
            math::Vector3D point;
            if (!bang::tokenToVector3D(layout.get(i), point)) {
                logReport(String(u"stoneStacker::TableauSection::read: layout element ") + string::fromUInt(i) +
                          u" is no point of three numbers; no stone stands there");
                continue;
            }
            m_layout.push_back(point);
        }
    }
    math::Vector3D floorPoint;
    if (bang::lookup(dictionary, FLOOR_POINT, bang::TYPE_ARRAY, floorPoint, SECTION_READER)) m_floor.point = floorPoint;
    // Only the normal follows the pitch; the floor point is set separately, so either key can be
    // given alone.
    if (bang::lookup(dictionary, FLOOR_PITCH, bang::TYPE_NUM, m_floorPitch, SECTION_READER))
        m_floor.normal = pitchedNormal(m_floorPitch);
    bang::Dictionary mask;
    if (bang::lookup(dictionary, SHADOW_MASK, bang::TYPE_DICT, mask, SECTION_READER)) {
        // A fresh polygon is made before reading so that points from an earlier mask do not stay
        // behind.
        m_shadowMask = math::Polygon3D();
        m_shadowMask.read(mask);
    }
}

bool TableauSection::floorBelow(const math::Vector3D& point, math::Vector3D& hit) const {
    math::Vector3D cut;
    float t = 0.0f;
    // The line runs straight down, so cut = point - t·(0, 1, 0); a negative t puts the cut above
    // the point.
    if (!m_floor.intersectLine(point, math::Vector3D(0.0f, -1.0f, 0.0f), cut, t)) return false;
    // t below -1 means the floor is more than 1 unit above the point, e.g. t = -3 gives a cut 3
    // above it.
    if (t < -1.0f || !std::isfinite(cut.y)) return false;
    // An empty mask accepts every cut point.
    if (!m_shadowMask.m_points.isEmpty() && !m_shadowMask.contains(cut)) return false;
    hit = cut;
    return true;
}

}  // namespace stoneStacker
