/*
 * Holds a bowling lane's ten pins, its pickups, its collision geometry, its drawn blocks and its
 * chunk definitions. The level calls read, then initialize to build the scenery, then
 * resetForFrame each frame of play, and update each step. Geometry goes through addGeometry, so
 * the lane owns it and also registers it with the level's physics world. clearObjects removes it
 * from that world again. The surface is flat at height 0 between x = ±width/2 and z = 0 to
 * -length.
 */
#include "CocoBowl/source/Lane.h"

#include <algorithm>

#include "CocoBowl/source/ChunkDefinition.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/LaneBlock.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Atom3D.h"
#include "math/Intersection.h"
#include "math/Random.h"
#include "math/WorldGeometry.h"
#include "misc/Log.h"
#include "physics/StructureWorld.h"

namespace cocoBowl {

namespace {

const char16_t* const LANE_READER = u"cocoBowl::Lane::read";

// 2.5 times the lane of the table it was laid out on.
const math::Vector3D DEFAULT_LANE_DIMENSIONS(2.5f * 42.0f, 2.5f * 6.0f, 2.5f * 354.188f);

}  // namespace

// Each pin is built with its own odd number from 1 to 19, in pin order.
Lane::Lane(Level& level)
    : m_level(level),
      m_pins{{Pin(level, 1), Pin(level, 3), Pin(level, 5), Pin(level, 7), Pin(level, 9), Pin(level, 11),
              Pin(level, 13), Pin(level, 15), Pin(level, 17), Pin(level, 19)}},
      m_dimensions(DEFAULT_LANE_DIMENSIONS) {}

// The geometry leaves the physics world before the chunk definitions and pickups are deleted.
Lane::~Lane() {
    Lane::clearObjects();
    deleteChunkDefinitions();
    deletePickups();
}

// Pins update before the pickups are tested, so each test uses the pins' current capsules.
void Lane::update(float step) {
    preUpdate();
    for (Pin& pin : m_pins) pin.update(step);
    Coconut& coconut = m_level.coconut();
    for (std::size_t i = 0; i < m_pickups.size();) {
        Pickup& pickup = *m_pickups[i];
        pickup.update(step);
        const math::Sphere reach = pickup.sphere();
        const physics::Atom3D* ball = coconut.atom(0);
        // The coconut is tested first; once a pickup is collected, no further pin is tested
        // against it.
        if (coconut.isActive() && ball && reach.intersects(math::Sphere(ball->position, ball->radius)))
            pickup.contacted(coconut);
        for (unsigned p = 0; p < PIN_COUNT && !pickup.isCollected(); ++p)
            if (m_pins[p].isActive() && math::sphereOverlapsCapsule(reach, m_pins[p].capsule()))
                pickup.contacted(m_pins[p]);
        // The index advances only when the pickup stays, because erasing moves the next pickup
        // into slot i.
        if (pickup.isCollected())
            m_pickups.erase(m_pickups.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void Lane::renderGeometry(video::Canvas& canvas) {
    for (const std::unique_ptr<LaneBlock>& block : m_blocks) block->render(canvas);
}

void Lane::queueRenderables() {
    for (Pin& pin : m_pins) m_level.queueByDepth(pin);
    for (const std::unique_ptr<Pickup>& pickup : m_pickups) m_level.queueByDepth(*pickup);
}

// Dimensions keep their value when the key is absent; chunk definitions are replaced only when the
// array is present.
void Lane::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, Symbol(u"dimensions"), bang::TYPE_ARRAY, m_dimensions, LANE_READER);
    bang::Array definitions;
    if (bang::lookup(dictionary, Symbol(u"chunkDefinitions"), bang::TYPE_ARRAY, definitions, LANE_READER)) {
        deleteChunkDefinitions();
        for (unsigned i = 0; i < definitions.size(); ++i) {
            bang::Dictionary definition;
            // A non-dictionary element still adds a definition, from an empty dictionary, so the
            // indices stay aligned with the array's positions.
            if (definitions.get(i).type() == bang::TYPE_DICT) definition = definitions.get(i).dictionary();
            else
                logReportf(u"cocoBowl::Lane::read: chunk definition %u is no dictionary; it has no textures", i);
            m_chunkDefinitions.push_back(std::make_unique<ChunkDefinition>(definition));
        }
    }
}

void Lane::initialize() { createScenery(); }

// Pins are placed after their reset, so each frame starts with every pin on its rack spot.
void Lane::resetForFrame() {
    resetGeometry();
    preUpdate();
    resetPickups();
    for (Pin& pin : m_pins) pin.reset();
    placePins();
}

void Lane::clearObjects() {
    m_areas.clear();
    physics::StructureWorld& world = m_level.world();
    // Each geometry is removed from the world before its owner is cleared, so the world keeps no
    // pointer to freed geometry.
    for (const std::unique_ptr<physics::WorldGeometry>& geometry : m_geometry) world.removeGeometry(geometry.get());
    m_geometry.clear();
    deleteBlocks();
}

bool Lane::isSpinActive() const {
    const math::Vector3D position = m_level.coconut().position();
    // Example with the default length of 885.47 and spinBegin 0.25: spin acts only once z is at or
    // below -221.37, and only while the ball stays on the lane.
    if (position.z > -engineOptions().spinBegin * length()) return false;
    return !isOffLane(position);
}

bool Lane::isOffLane(const math::Vector3D& position) const {
    const float halfWidth = width() / 2.0f;
    // A point behind the start (z > 0) does not count as off the lane; only the sides, the far end
    // and falling below the surface do.
    return position.y < surfaceHeight(position) || position.x < -halfWidth || position.x > halfWidth ||
           position.z < -length();
}

float Lane::surfaceHeight(const math::Vector3D&) const { return 0.0f; }

bool Lane::projectOntoSurface(const math::Vector3D& position, math::Vector3D& out) const {
    if (isOffLane(position)) return false;
    out = math::Vector3D(position.x, surfaceHeight(position), position.z);
    return true;
}

void Lane::resetPickups() {
    deletePickups();
    // The count comes from the level for the current frame, and it is capped at MOST_PICKUPS with
    // one log line.
    unsigned count = m_level.numPickups(static_cast<unsigned>(m_level.scoreSheet().currentFrame()));
    if (count > MOST_PICKUPS) {
        logReportf(u"cocoBowl::Lane::resetPickups: %u pickups asked for in one frame; %u are placed", count,
                   MOST_PICKUPS);
        count = MOST_PICKUPS;
    }
    for (unsigned i = 0; i < count; ++i) spawnPickup();
}

void Lane::spawnPickup() {
    // Pickups fall between 20% and 70% of the way down the lane, and within the middle 60% of its
    // width. With the default width of 105, x is in ±31.5.
    const float z = math::randomFloat(-0.7f * length(), -0.2f * length());
    const float x = math::randomFloat(-0.3f * width(), 0.3f * width());
    // The pickup is raised by its radius plus 5, so its sphere clears the surface.
    addPickup(math::Vector3D(x, surfaceHeight(math::Vector3D(x, 0.0f, z)) + engineOptions().pickupRadius + 5.0f, z));
}

// The returned reference stays valid until update or resetPickups deletes the pickup.
Pickup& Lane::addPickup(const math::Vector3D& point) {
    m_pickups.push_back(std::make_unique<Pickup>(*this, Pickup::SAND_DOLLAR));
    m_pickups.back()->setPosition(point);
    return *m_pickups.back();
}

int Lane::numPinsDown() const {
    int down = 0;
    // A pin taken out of play counts as down, so pins cleared earlier in the frame still score.
    for (const Pin& pin : m_pins)
        if (pin.isDown() || !pin.isActive()) ++down;
    return down;
}

void Lane::placePins() {
    const PinConfiguration& rack = m_level.pinConfiguration(static_cast<unsigned>(m_level.scoreSheet().currentFrame()));
    for (unsigned i = 0; i < PIN_COUNT; ++i) {
        const math::Vector2D spot = rack.position(i);
        // The rack's second coordinate is a distance down the lane, so it becomes a negative z.
        const float ground = surfaceHeight(math::Vector3D(spot.x, 0.0f, -spot.y));
        m_pins[i].placeAt(math::Vector3D(spot.x, ground + m_level.pinRadius(), -spot.y));
    }
}

// Every pin is put back on its spot first, so the standing pins are upright again; only the fallen
// ones then leave play.
void Lane::removeFallenPins() {
    placePins();
    for (Pin& pin : m_pins)
        if (pin.isDown()) pin.setActive(false);
}

const ChunkDefinition* Lane::chunkDefinition(unsigned index) const {
    return index < m_chunkDefinitions.size() ? m_chunkDefinitions[index].get() : nullptr;
}

// An index past the end takes the last definition: with 3 definitions, index 7 gives index 2. With
// none, the lane uses a placeholder, built once.
const ChunkDefinition* Lane::chunkDefinitionOrLast(unsigned index) {
    if (!m_chunkDefinitions.empty()) return m_chunkDefinitions[std::min<std::size_t>(index, m_chunkDefinitions.size() - 1)].get();
    if (!m_placeholderDefinition) {
        bang::Dictionary names;
        for (const char16_t* key : {u"textureTop", u"textureSide", u"textureFront"})
            names.insert(Symbol(key), bang::Token(Symbol(u"laneChunkMissing")));
        m_placeholderDefinition = std::make_unique<ChunkDefinition>(names);
    }
    return m_placeholderDefinition.get();
}

void Lane::deleteChunkDefinitions() { m_chunkDefinitions.clear(); }

// The lane takes ownership of the pointer and adds the geometry to the world, and clearObjects
// undoes both.
void Lane::addGeometry(physics::WorldGeometry* geometry) {
    m_geometry.emplace_back(geometry);
    m_level.world().addGeometry(geometry);
}

LaneBlock& Lane::addBlock(std::unique_ptr<LaneBlock> block) {
    m_blocks.push_back(std::move(block));
    return *m_blocks.back();
}

void Lane::deleteBlocks() { m_blocks.clear(); }

void Lane::addApproachBlock(const ChunkDefinition* definition) {
    const math::Vector3D size = dimensions();
    auto block = std::make_unique<LaneBlock>(m_level.world(), definition,
                                             math::Vector3D(size.x / 2.0f, size.y / 2.0f, 50.0f),
                                             math::Vector3D(1.0f, 1.0f, 1.0f));
    // The block's centre sits half the lane's thickness below the surface, 50 units on the
    // positive-z side of the start. Only its top face is drawn.
    block->setPosition(math::Vector3D(0.0f, -size.y / 2.0f, 50.0f));
    block->setFaceMask(LaneBlock::FACE_TOP);
    addBlock(std::move(block));
}

}  // namespace cocoBowl
