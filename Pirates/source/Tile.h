#pragma once
// pirates::Tile: one square floor tile of the raft, 10 by 10 units, one per
// grid cell. It belongs first to a piece (in the tray or the hand), then to
// the raft once placed, and finally, broken off, to wreckage; its position is
// relative to that owner. Tiles break when a pirate's shot or a ship's blast
// hits them or a fire on them burns out; strong tiles (the raft's cannon
// footings) never break.

#include <cstdint>
#include <memory>

#include "math/Box.h"
#include "math/GridAddress.h"
#include "math/SpatialNode3D.h"
#include "math/Sphere.h"
#include "video/Renderable3D.h"

namespace pirates {

class Ammo;
class RaftFire;
class Ship;

class Tile : public video::Renderable3D, public game::SpatialNode3D {
public:
    enum State : std::int32_t { STATE_WHOLE = 0, STATE_BROKEN = 1 };

    // Half the tile's edge: how near a point must be to count as on the tile.
    static constexpr float HALF_SIZE = 5.0f;
    // The radius of the tile's world sphere (shot hits, the raft's bounds).
    static constexpr float SPHERE_RADIUS = 7.5f;

    Tile();
    // Deletes the fire.
    ~Tile() override;
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // ---- virtual operations ---------------------------------------------------------
    // Draws nothing.
    void render3D(video::Canvas& canvas, Symbol pass) override {}
    // The world position.
    math::Vector3D position() const override { return worldPosition(); }
    // The state clock runs; a fire on the tile follows it and is updated.
    virtual void update(float step);
    // A pirate's shot, a ship's blast, a fire burnt out: each breaks a
    // breakable tile and does nothing to a strong one.
    virtual void hitByAmmo(Ammo* ammo);
    virtual void hitByBlast(Ship* source);
    virtual void burnOut();

    // ---- state ------------------------------------------------------------------------
    // A new state resets the clock; entering the broken state runs the engine
    // script "tileBroken". The same state again changes nothing.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    bool isBroken() const { return m_state == STATE_BROKEN; }

    // ---- fire --------------------------------------------------------------------------
    // Deletes the current fire and keeps the new one (null clears it).
    void setFire(RaftFire* fire);
    RaftFire* fire() const { return m_fire.get(); }
    // Hands the fire to the caller and clears it.
    RaftFire* takeFire();
    bool isBurning() const { return m_fire != nullptr; }

    // ---- geometry ----------------------------------------------------------------------
    // Within 5 units of the world position in x and in z (height ignored).
    bool containsPoint(const math::Vector3D& point) const;
    // Centred on the world position, extents (5, 5, 5).
    math::Box worldBox() const;
    // At the world position, radius 7.5.
    math::Sphere worldSphere() const;

    // ---- flags -------------------------------------------------------------------------
    bool isBreakable() const { return m_breakable; }
    void setBreakable(bool breakable) { m_breakable = breakable; }
    bool isAnchor() const { return m_anchor; }
    void setAnchor(bool anchor) { m_anchor = anchor; }
    bool isPlaced() const { return m_placed; }
    void setPlaced(bool placed) { m_placed = placed; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    const math::GridAddress& address() const { return m_address; }
    void setAddress(const math::GridAddress& address) { m_address = address; }
    std::int32_t component() const { return m_component; }
    void setComponent(std::int32_t component) { m_component = component; }

private:
    std::int32_t m_state = STATE_WHOLE;
    float m_stateTime = 0.0f;
    bool m_breakable = true;
    bool m_anchor = false;
    bool m_placed = false;
    bool m_highlighted = false;
    math::GridAddress m_address;
    std::int32_t m_component = -1;
    std::unique_ptr<RaftFire> m_fire;
};

}  // namespace pirates
