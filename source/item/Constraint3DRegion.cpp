/*
 * Clamps a body's atoms into a named region of the current island's definition. bodyRegion finds
 * the region and warns once per caller-held flag when the island has no regions. apply then moves
 * each atom lying outside the region's outline onto its closest outline point.
 */
#include "item/Constraint3DRegion.h"

#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "math/Atom3D.h"
#include "math/Structure3D.h"
#include "string/XString.h"

namespace item {

namespace {

// A symbol without text gives an empty string, so the warning can be built from any name.
String regionSymbolText(Symbol name) { return String(name.text() ? name.text() : u""); }

}  // namespace

const island::Region* bodyRegion(Symbol name, bool& warned, const char* function) {
    const island::Island* island = island::Islands::instance().currentIsland();
    const island::IslandDefinition* definition = island ? island->definition() : nullptr;
    if (!definition) return nullptr;
    if (definition->regionCount() == 0) {
        if (!warned)
            error::warning(u"source/item/Constraint3DRegion.cpp", __LINE__, function,
                           u"The island '" + regionSymbolText(definition->name()) + u"' has no regions; the region '" +
                               regionSymbolText(name) + u"' keeps nothing in.",
                           false);
        // The flag is set even when the warning was already given, so later passes stay silent.
        // Because the flag lives in the caller, each constraint warns at most once.
        warned = true;
        return nullptr;
    }
    return definition->region(name);
}

Symbol Constraint3DRegion::name() const {
    static const Symbol NAME(u"region");
    return NAME;
}

void Constraint3DRegion::apply(physics::Structure3D& structure) {
    const island::Region* region = bodyRegion(m_regionName, m_warned, "item::Constraint3DRegion::apply");
    if (!region) return;
    for (unsigned i = 0; i < structure.numAtoms(); ++i) {
        physics::Atom3D& atom = *structure.atom(i);
        if (!region->lineMask.contains(atom.position)) atom.position = region->lineMask.closestPoint(atom.position);
    }
}

}  // namespace item
