#pragma once
// cocoBowl::Lane: the base of the bowling lanes. A lane owns what lies on the
// alley of one level: the ten pins, its blocks and their chunk definitions,
// and collision shapes of its own; it answers the level's questions about the
// surface (its height, what is off the lane, the point under a position) and
// reacts to strikes and spares. The defaults describe a flat, open lane at
// y = 0.
//
// Frame of the lane: the foul line at z = 0, the lane running towards -z to
// z = -length, x across it (0 on its middle line), y up; the approach lies at
// positive z. Dimensions: (width, height, length), the height being the
// thickness of the blocks below y = 0; 2.5 x (42, 6, 354.188) by default.
//
// Lane dictionary (read): "dimensions" (three numbers) and "chunkDefinitions"
// (an array of dictionaries, replacing the definitions held). The factory
// (LaneFactory.h) reads it, then initialize builds the scenery.
//
// The level drives the lane: update every frame; resetForFrame when a rack is
// fresh (blocks, pickups, pins reset and placed from the frame's pin
// configuration); removeFallenPins before a frame's further roll;
// queueUnderwaterRenderables, renderGeometry and queueRenderables when it
// draws; onStrike and onSpare after its scripts; clearObjects before it
// deletes the lane.

#include <array>
#include <memory>
#include <vector>

#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/Pickup.h"
#include "CocoBowl/source/Pin.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace physics {
class WorldGeometry;
}
namespace video {
class Canvas;
}

namespace cocoBowl {

class AreaInfluence;
class ChunkDefinition;
class LaneBlock;
class Level;

class Lane {
public:
    static constexpr unsigned PIN_COUNT = 10;
    // The most pickups a rack places.
    static constexpr unsigned MOST_PICKUPS = 50;

    explicit Lane(Level& level);
    // The base's clearObjects, then the rest.
    virtual ~Lane();
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

    // ---- virtual operations, in slot order ------------------------------------------------
    // The word that selects the lane.
    virtual Symbol typeName() const = 0;
    // preUpdate, then the pins, then each pickup: it floats, the active
    // coconut and then the active pins (until one collects it) are tested
    // against it, and a collected one goes at once.
    virtual void update(float step);
    // The blocks in order.
    virtual void renderGeometry(video::Canvas& canvas);
    // Nothing in the base.
    virtual void queueUnderwaterRenderables() {}
    // The pins, then the pickups, into the level's depth-sorted list.
    virtual void queueRenderables();
    virtual void read(const bang::Dictionary& dictionary);
    // createScenery.
    virtual void initialize();
    // resetGeometry, preUpdate, resetPickups, every pin reset, placePins.
    virtual void resetForFrame();
    // Nothing in the base; called once the pin constraints are in the structure.
    virtual void addConstraints() {}
    // The lane's areas, then its own collision shapes, leave the level's list
    // and go; the blocks go.
    virtual void clearObjects();
    // Far enough down the lane ("spinBegin" of its length) and still on it.
    virtual bool isSpinActive() const;
    virtual bool hasSolidFloor() const { return true; }
    // Below the surface, beyond either side or beyond the far end (strictly);
    // the approach side is never tested.
    virtual bool isOffLane(const math::Vector3D& position) const;
    // 0 in the base.
    virtual float surfaceHeight(const math::Vector3D& position) const;
    // False off the lane; otherwise the position at the surface's height.
    virtual bool projectOntoSurface(const math::Vector3D& position, math::Vector3D& out) const;
    virtual void onStrike() {}
    virtual void onSpare() {}
    // What the lane adds to the level's reward.
    virtual int sandDollarBonus() const = 0;
    virtual void createScenery() {}
    virtual void resetGeometry() {}
    virtual void preUpdate() {}
    // The pickups left go; spawnPickup for each pickup of the current frame (at most MOST_PICKUPS,
    // one log line for a count above).
    virtual void resetPickups();
    // One sand dollar at a random point over the middle of the lane (z
    // drawn first, from -0.7 to -0.2 of the length; x within 0.3 of the
    // width), floating over the surface.
    virtual void spawnPickup();

    // ---- the rest ------------------------------------------------------------------------------
    Pin& pin(unsigned i) { return m_pins[i < PIN_COUNT ? i : 0]; }
    const Pin& pin(unsigned i) const { return m_pins[i < PIN_COUNT ? i : 0]; }
    // Falling or inactive pins.
    int numPinsDown() const;
    // The current frame's pin configuration: each pin anchored on its spot,
    // its base one pin radius over the surface there.
    void placePins();
    // placePins; then every falling pin leaves play (it stays counted down).
    void removeFallenPins();
    math::Vector3D dimensions() const { return m_dimensions; }
    float width() const { return m_dimensions.x; }
    float height() const { return m_dimensions.y; }
    float length() const { return m_dimensions.z; }
    unsigned chunkDefinitionCount() const { return static_cast<unsigned>(m_chunkDefinitions.size()); }
    const ChunkDefinition* chunkDefinition(unsigned index) const;
    // The definition of the index, or the last one given when there are fewer;
    // with none at all a definition whose textures are the placeholder.
    const ChunkDefinition* chunkDefinitionOrLast(unsigned index);
    void deleteChunkDefinitions();
    unsigned blockCount() const { return static_cast<unsigned>(m_blocks.size()); }
    LaneBlock& block(unsigned index) { return *m_blocks[index]; }
    unsigned geometryCount() const { return static_cast<unsigned>(m_geometry.size()); }
    Level& level() const { return m_level; }
    unsigned pickupCount() const { return static_cast<unsigned>(m_pickups.size()); }
    Pickup& pickup(unsigned index) { return *m_pickups[index]; }
    void deletePickups() { m_pickups.clear(); }

protected:
    // The lane keeps the shape and puts it into the level's collision list.
    void addGeometry(physics::WorldGeometry* geometry);
    // The lane keeps the area (whose shape is in the level's list already)
    // until clearObjects.
    template <class Area>
    Area& addArea(std::unique_ptr<Area> area) {
        Area& kept = *area;
        m_areas.push_back(std::move(area));
        return kept;
    }
    // The lane keeps the block (whose box is in the level's list already).
    LaneBlock& addBlock(std::unique_ptr<LaneBlock> block);
    // The approach behind the foul line: a block of the definition, the lane's
    // width and height, from z = 0 to 100, its top (alone drawn) at y = 0.
    void addApproachBlock(const ChunkDefinition* definition);
    // A sand dollar at the point, kept by the lane.
    Pickup& addPickup(const math::Vector3D& point);
    void deleteBlocks();

    Level& m_level;

private:
    std::vector<std::unique_ptr<AreaInfluence>> m_areas;
    std::vector<std::unique_ptr<physics::WorldGeometry>> m_geometry;
    std::vector<std::unique_ptr<LaneBlock>> m_blocks;
    std::vector<std::unique_ptr<ChunkDefinition>> m_chunkDefinitions;
    std::unique_ptr<ChunkDefinition> m_placeholderDefinition;
    std::vector<std::unique_ptr<Pickup>> m_pickups;
    std::array<Pin, PIN_COUNT> m_pins;
    math::Vector3D m_dimensions;
};

}  // namespace cocoBowl
