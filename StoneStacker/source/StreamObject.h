#pragma once
// stoneStacker::StreamObject: what floats down the river of the stream
// challenge. Blocker stones, barrels, logs and the chest come from the
// level's supply; sand-dollar pick-ups and sticky burrs are thrown out of
// broken stones and barrels. The stream moves, releases and removes them;
// the smasher bumps into them and its smash rings break them.
//
// Coordinates are the stream's: 64 units a cell, the falls at z = 0, the
// river bed at y = 0. States: 0 tossed, 1 floating, 2 going over the falls,
// 3 gone, 4 constructed (a new object floats at once).

#include <cstdint>
#include <unordered_map>

#include "bang/Dictionary.h"
#include "math/Box.h"
#include "math/GridAddress.h"
#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace mesh {
class Mesh;
}

namespace stoneStacker {

class SmashRing;
class StoneSmasher;

class StreamObject : public math::Spatial3D, public video::Renderable3D {
public:
    enum State : std::int32_t { TOSSED = 0, FLOATING = 1, OVER_EDGE = 2, GONE = 3, CONSTRUCTED = 4 };

    StreamObject();
    ~StreamObject() override = default;

    math::Vector3D position() const override { return math::Spatial3D::position(); }
    using math::Spatial3D::setPosition;
    virtual void update(float step);
    virtual Symbol typeName() const = 0;
    // "address" (two numbers); missing leaves (0, 0).
    virtual void read(const bang::Dictionary& dictionary);
    virtual void smash(SmashRing& ring) {}
    virtual void contact(StoneSmasher& smasher) {}
    virtual math::Vector3D extents() const = 0;
    math::Box bounds() const { return math::Box(position(), extents()); }
    virtual bool blocksSmasher() const { return true; }

    // "shadow": the shadow; the empty pass: the body; others nothing.
    void render3D(video::Canvas& canvas, Symbol pass) override;

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // A random direction up to 15 degrees off the vertical, at the speed.
    void toss(float speed);
    // Raised by its extents above the point.
    void placeAt(const math::Vector3D& point);
    void goOverEdge();
    void hit(float strength);
    float hitTimer() const { return m_hitTimer; }
    bool isGone() const { return m_state == GONE; }
    bool isFloating() const { return m_state == FLOATING; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }
    const math::Vector3D& velocity() const { return m_velocity; }
    const math::GridAddress& address() const { return m_address; }
    void setAddress(const math::GridAddress& address) { m_address = address; }
    std::int32_t bounceCount() const { return m_bounceCount; }
    float spinRate() const { return m_spinRate; }

protected:
    virtual void renderBody(video::Canvas& canvas) = 0;
    virtual void renderShadow(video::Canvas& canvas);
    // A flat billboard under the object on the river bed.
    void renderDot(video::Canvas& canvas, Symbol picture, const math::Vector2D& size,
                   const math::Vector2D& scale) const;
    // Runs the engine script at the object's position, at once.
    void runScript(Symbol procedure) const;
    // The body faces the camera (all but the log).
    virtual bool facesCamera() const { return true; }
    float wobbleAngle() const;

    std::int32_t m_state = CONSTRUCTED;
    float m_stateTime = 0.0f;
    math::Vector3D m_velocity;
    float m_spinRate = 0.0f;
    float m_spinAngle = 0.0f;
    float m_hitTimer = 0.0f;
    math::GridAddress m_address;
    std::int32_t m_bounceCount = 0;
};

class BlockerStone : public StreamObject {
public:
    Symbol typeName() const override;
    // Also "hammer": any symbol but false means it holds one.
    void read(const bang::Dictionary& dictionary) override;
    void smash(SmashRing& ring) override;
    math::Vector3D extents() const override { return math::Vector3D(32.0f, 32.0f, 32.0f); }
    bool holdsHammer() const { return m_hammer; }
    void setHammer(bool hammer) { m_hammer = hammer; }

protected:
    void renderBody(video::Canvas& canvas) override;

private:
    bool m_hammer = false;
};

class Barrel : public StreamObject {
public:
    // The contents come from the level's table.
    Barrel();
    void update(float step) override;
    Symbol typeName() const override;
    void smash(SmashRing& ring) override;
    math::Vector3D extents() const override { return math::Vector3D(32.0f, 32.0f, 32.0f); }
    std::int32_t contents() const { return m_contents; }
    void setContents(std::int32_t contents) { m_contents = contents; }

protected:
    void renderBody(video::Canvas& canvas) override;

private:
    float m_clock = 0.0f;
    std::int32_t m_contents = 0;
};

class Log : public StreamObject {
public:
    // Spans above this are taken as this.
    static constexpr std::uint32_t MOST_SPAN = 64;

    void update(float step) override;
    Symbol typeName() const override;
    // Also "span" (cells across).
    void read(const bang::Dictionary& dictionary) override;
    // Reacts once per ring; never breaks.
    void smash(SmashRing& ring) override;
    math::Vector3D extents() const override;
    std::uint32_t span() const { return m_span; }
    void setSpan(std::uint32_t span);
    float rollAngle() const { return m_roll; }
    // The shared mesh of the span, built on first request; null when it
    // cannot be made.
    static mesh::Mesh* meshForSpan(std::uint32_t span);
    static unsigned meshCount();

protected:
    void renderBody(video::Canvas& canvas) override;
    void renderShadow(video::Canvas& canvas) override;
    bool facesCamera() const override { return false; }

private:
    std::uint32_t m_span = 0;
    float m_roll = 0.0f;
    std::unordered_map<std::int32_t, bool> m_ringsSeen;
};

class PickupSandDollar : public StreamObject {
public:
    void update(float step) override;
    Symbol typeName() const override;
    void smash(SmashRing& ring) override;
    void contact(StoneSmasher& smasher) override;
    math::Vector3D extents() const override { return math::Vector3D(18.0f, 18.0f, 18.0f); }
    // Script, gone, one point.
    void acquire();

protected:
    void renderBody(video::Canvas& canvas) override;
    void renderShadow(video::Canvas& canvas) override;

private:
    float m_clock = 0.0f;
};

class StickyBurr : public StreamObject {
public:
    void update(float step) override;
    Symbol typeName() const override;
    void smash(SmashRing& ring) override;
    void contact(StoneSmasher& smasher) override;
    math::Vector3D extents() const override { return math::Vector3D(32.0f, 32.0f, 32.0f); }
    float clock() const { return m_clock; }

protected:
    void renderBody(video::Canvas& canvas) override;
    void renderShadow(video::Canvas& canvas) override;

private:
    float m_clock = 0.0f;
};

class Chest : public StreamObject {
public:
    // Within this of the falls it starts cracking.
    static constexpr float CRACKING_DISTANCE = 512.0f;

    void update(float step) override;
    Symbol typeName() const override;
    math::Vector3D extents() const override { return math::Vector3D(64.0f, 64.0f, 64.0f); }
    bool isCracking() const { return m_cracking; }

protected:
    void renderBody(video::Canvas& canvas) override;
    void renderShadow(video::Canvas& canvas) override;

private:
    float m_clock = 0.0f;
    bool m_cracking = false;
};

// A new object of the supply type ("stone", "barrel", "log", "chest"); null
// for any other.
StreamObject* makeStreamObject(Symbol type);

// Whether the sphere's projection through the level camera still meets the
// window; true without a camera or window (nothing to leave).
bool sphereOnScreen(const math::Vector3D& centre, float radius);

}  // namespace stoneStacker
