#pragma once
// item::Constraint3DRegion: keeps the atoms of a body inside a named region of
// the current island: an atom outside the region's outline is put on its
// closest outline point. Only the position moves, so the move becomes part of
// the atom's velocity. A name the island does not define means its first
// region; on an island without regions nothing is done (one warning).

#include "math/Constraint3D.h"
#include "misc/Symbol.h"

namespace island {
class Region;
}

namespace item {

// The current island's region of the name for a body's constraint or
// acceleration: its first region when none has the name; null without a
// current island and on an island without regions, which is reported once
// per `warned` flag.
const island::Region* bodyRegion(Symbol name, bool& warned, const char* function);

class Constraint3DRegion : public physics::Constraint3D {
public:
    explicit Constraint3DRegion(Symbol regionName) : m_regionName(regionName) {}

    // "region".
    Symbol name() const override;
    void apply(physics::Structure3D& structure) override;

    Symbol regionName() const { return m_regionName; }

private:
    Symbol m_regionName;
    bool m_warned = false;
};

}  // namespace item
