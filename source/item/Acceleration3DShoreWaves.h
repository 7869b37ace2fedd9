#pragma once
// item::Acceleration3DShoreWaves: the waves that wash a floating body ashore.
// Every atom that reaches through the sea surface outside the named region of
// the current island is pushed horizontally towards the region's closest
// outline point with the strength; an atom already drifting that way keeps
// only what it lacks of the strength, one faster than the strength gets the
// full push again. A name the island does not define means its first region;
// on an island without regions nothing is pushed (one warning).

#include "math/Acceleration3D.h"
#include "misc/Symbol.h"

namespace item {

class Acceleration3DShoreWaves : public physics::Acceleration3D {
public:
    Acceleration3DShoreWaves(float strength, Symbol regionName) : m_strength(strength), m_regionName(regionName) {}

    void apply(physics::Structure3D& structure) override;

    float strength() const { return m_strength; }
    Symbol regionName() const { return m_regionName; }

private:
    float m_strength;
    Symbol m_regionName;
    bool m_warned = false;
};

}  // namespace item
