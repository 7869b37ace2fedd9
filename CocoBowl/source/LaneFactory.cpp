/*
 * Turns a level's lane dictionary into a lane object. The type word is matched against a fixed
 * table of constructors, and a word the table lacks falls back to the plain lane with a warning.
 * The chosen lane then reads the dictionary and is initialized before it is returned. The plain
 * lane's own scenery is defined here too: a floor plane plus one top-faced block.
 */
#include "CocoBowl/source/LaneFactory.h"

#include <array>

#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneDock.h"
#include "CocoBowl/source/LaneLava.h"
#include "CocoBowl/source/LaneMoai.h"
#include "CocoBowl/source/LanePirate.h"
#include "CocoBowl/source/LaneTepui.h"
#include "CocoBowl/source/LaneTiki.h"
#include "CocoBowl/source/LaneUnderwater.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "physics/Plane.h"

namespace cocoBowl {

namespace {

// The lanes the game knows, by their type word; the themed lanes join it.
struct LaneKind {
    const char16_t* word;
    std::unique_ptr<Lane> (*make)(Level& level);
};

// One function per lane class, so the table can hold plain function pointers; each makes a lane
// bound to the given level.
template <class Kind>
std::unique_ptr<Lane> makeLane(Level& level) {
    return std::make_unique<Kind>(level);
}

const std::array<LaneKind, 7> LANE_KINDS{{
    {u"dock", makeLane<LaneDock>},
    {u"lava", makeLane<LaneLava>},
    {u"moai", makeLane<LaneMoai>},
    {u"pirate", makeLane<LanePirate>},
    {u"tepui", makeLane<LaneTepui>},
    {u"tiki", makeLane<LaneTiki>},
    {u"underwater", makeLane<LaneUnderwater>},
}};

}  // namespace

// A linear scan in table order: the first word equal to the type wins, and no match gives null so
// the caller can choose the fallback.
std::unique_ptr<Lane> makeLaneOfType(Symbol type, Level& level) {
    for (const LaneKind& kind : LANE_KINDS)
        if (type == Symbol(kind.word)) return kind.make(level);
    return nullptr;
}

std::unique_ptr<Lane> createLane(const bang::Dictionary& dictionary, Level& level) {
    Symbol type;
    bang::lookup(dictionary, Symbol(u"type"), bang::TYPE_SYMBOL, type, u"cocoBowl::createLane");
    std::unique_ptr<Lane> lane = makeLaneOfType(type, level);
    if (!lane) {
        error::warning(u"CocoBowl/source/LaneFactory.cpp", __LINE__, "cocoBowl::createLane",
                       String(u"The lane type '") + type.toNonNullString() +
                           u"' is none the game knows: the level is played on a plain lane.");
        lane = std::make_unique<LanePlain>(level);
    }
    // Reading comes before initialize, so initialization sees the dictionary's settings for
    // whichever lane was made, the fallback included.
    lane->read(dictionary);
    lane->initialize();
    return lane;
}

Symbol LanePlain::typeName() const {
    static const Symbol name(u"plain");
    return name;
}

void LanePlain::createScenery() {
    addGeometry(new physics::Plane());
    const ChunkDefinition* floor = chunkDefinition(0);
    // Without chunk definition 0 the lane keeps only the floor plane and draws no block.
    if (!floor) return;
    const math::Vector3D size = dimensions();
    // Half extents are half the lane's dimensions and the centre is at y = -size.y/2, z =
    // -size.z/2, so the top lies at y = 0 and the block runs from z = 0 to z = -size.z; for size
    // (60, 20, 400) the centre is (0, -10, -200).
    auto block = std::make_unique<LaneBlock>(m_level.world(), floor,
                                             math::Vector3D(size.x / 2.0f, size.y / 2.0f, size.z / 2.0f),
                                             math::Vector3D(1.0f, 1.0f, 8.0f));
    block->setPosition(math::Vector3D(0.0f, -size.y / 2.0f, -size.z / 2.0f));
    // Only the top face is drawn.
    block->setFaceMask(LaneBlock::FACE_TOP);
    addBlock(std::move(block));
}

}  // namespace cocoBowl
