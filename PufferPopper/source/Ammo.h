#pragma once
// pufferPopper::Ammo: a shot. It waits as the next shot (drawn at half size),
// is loaded in the launcher (the aim path recomputed every frame and the beam
// drawn along it), flies along the aim path when fired ("cannonFire3") and
// ends (state 3) when it hits something that ends it or passes the far edge
// of the play area. The level deletes a finished shot.
//
// The aim path: up to four straight segments from the launcher along the
// level's aim, ending at the first puffer, bubble (for the kinds that stop at
// bubbles) or stopping object in the way (one outside the window's columns
// does not count), else bouncing off the window's sides (at most three times)
// and ending at the far edge (the second "fadeoutScreenY" value).
//
// The kinds: AmmoBubble (inserted into the chain it hits; popped on a puffer
// or a stopping object), AmmoAreaBomb (bursts every bubble within 6 units,
// "areaBomb"), AmmoSpread (ten pebbles popping one bubble each),
// AmmoStarfish (flies through the chains popping what it touches) and
// AmmoRainbowMissile (pops the first bubble it hits, "rainbowMissileHit").

#include <cstdint>
#include <memory>
#include <vector>

#include "PufferPopper/source/Bubble.h"
#include "container/Vector.h"
#include "math/Capsule.h"
#include "math/Rectangle.h"
#include "math/Vector3D.h"
#include "sceneItems/Spark.h"
#include "video/Renderable3D.h"

class ParticleSystem;

namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh
namespace video {
class Window;
}

namespace pufferPopper {

class Level;

struct AimSegment {
    math::Vector3D start;
    math::Vector3D end;
    float length = 0.0f;
    void set(const math::Vector3D& from, const math::Vector3D& to);
};

class AimPath {
public:
    void clear() { m_segments.clear(); }
    void add(const math::Vector3D& from, const math::Vector3D& to);
    std::uint32_t size() const { return m_segments.size(); }
    const AimSegment& segment(std::uint32_t index) const { return *m_segments.getRef(index); }
    float totalLength() const;
    // Beyond the end the last segment goes on in a straight line; an empty
    // path gives the zero vector.
    math::Vector3D pointAt(float distance) const;
    std::uint32_t segmentAt(float distance) const;

private:
    container::Vector<AimSegment> m_segments;
};

// Drawn in the level's surface pass, sorted by the place it is drawn at.
class Ammo : public video::Renderable3D {
public:
    enum State : std::int32_t { WAITING = 0, LOADED = 1, FLYING = 2, FINISHED = 3, MADE = 4 };

    Ammo();
    ~Ammo() override;
    Ammo(const Ammo&) = delete;
    Ammo& operator=(const Ammo&) = delete;

    void render3D(video::Canvas& canvas, Symbol pass) override {}
    math::Vector3D position() const override { return renderPosition(); }
    // Where the shot is drawn.
    virtual math::Vector3D renderPosition() const { return math::Vector3D(); }
    virtual void update(float step);
    virtual void fire();
    virtual float radius() const { return 0.5f; }
    virtual void setState(std::int32_t state);
    // Whether the aim path stops at bubbles.
    virtual bool hitsBubbles() const { return true; }
    virtual void onHitPuffer(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain);
    virtual void onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                             std::uint32_t bubble);
    virtual void onHitObject(const math::Capsule& shape, std::uint32_t object, const math::Vector3D& point);

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // The launcher's world point (the next shot's place while waiting).
    math::Vector3D launchPosition() const;
    float displayScale() const { return m_state == WAITING ? 0.5f : 1.0f; }
    void computeAimPath(const math::Vector3D& start, const math::Vector3D& direction, float radius,
                        std::uint32_t depth);
    const AimPath& aimPath() const { return m_aimPath; }
    // One frame of flight along the swept capsule.
    void collide(const math::Capsule& shape);
    // The beam's strip of two by two vertices, made on first use.
    mesh::Mesh& beamMesh();
    mesh::MeshDefinition* beamMeshData() const { return m_beamMeshData.get(); }

protected:
    static Level* level();
    // The beam along the aim path ("beamGlow" in the colour, then "beamCore"
    // in white, laid flat along each segment), and when given a picture, a
    // row of it one unit apart fading towards the far end, each `size` wide.
    void renderAimGuide(video::Canvas& canvas, const Color& color, Symbol picture = Symbol::empty(),
                        float size = 1.0f);
    // The shot's next place, a frame further along the aim path at its
    // speed; the shot moves there before it collides along the way.
    math::Vector3D advance(float step);
    void startFlight(float speed) {
        m_travelled = 0.0f;
        m_speed = speed;
    }

private:
    void renderBeamSegment(video::Canvas& canvas, const AimSegment& segment, bool last, const Color& color,
                           Symbol texture);
    // The window's clip rectangles to draw the strip in (see Ammo.cpp; none
    // when its picture is wholly transparent); false to draw it unclipped.
    static bool beamClip(video::Canvas& canvas, const video::Window& window, const mesh::Mesh& beam,
                         std::vector<math::Rectangle>& rectangles);

    std::int32_t m_state = MADE;
    float m_stateTime = 0.0f;
    AimPath m_aimPath;
    std::unique_ptr<mesh::Mesh> m_beamMesh;
    std::unique_ptr<mesh::MeshDefinition> m_beamMeshData;
    std::vector<math::Rectangle> m_beamClip;
    float m_travelled = 0.0f;
    float m_speed = 0.0f;
};

class AmmoBubble : public Ammo {
public:
    explicit AmmoBubble(const Bubble& bubble) : m_bubble(bubble) {}

    Bubble& bubble() { return m_bubble; }
    const Bubble& bubble() const { return m_bubble; }
    // Waiting: the target radius 0.25; loaded: 0.5.
    void setState(std::int32_t state) override;
    float radius() const override { return m_bubble.radius(); }
    void update(float step) override;
    void fire() override;
    void onHitPuffer(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain) override;
    void onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                     std::uint32_t bubble) override;
    void onHitObject(const math::Capsule& shape, std::uint32_t object, const math::Vector3D& point) override;
    // Keeps a colour some chain still holds or may still bring.
    void keepColorAvailable();
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D renderPosition() const override { return m_bubble.renderPosition(); }

private:
    Bubble m_bubble;
};

// A shot with a place of its own, flying at a multiple of the launch speed.
class AmmoFlier : public Ammo {
public:
    math::Vector3D renderPosition() const override { return m_position; }
    void update(float step) override;
    void fire() override;

protected:
    explicit AmmoFlier(float speedScale) : m_speedScale(speedScale) {}
    // A picture of the name, a unit wide, at the shot's place facing the
    // camera (at the launcher, scaled, while waiting or loaded).
    void renderPicture(video::Canvas& canvas, Symbol picture);
    // Where the shot is drawn: at the launcher while waiting or loaded.
    math::Vector3D drawnAt() const;
    // The display scale at the launcher, 1 in flight.
    float drawnScale() const;
    // In flight: the timer runs down; at 0 the effects run at the shot and
    // the timer restarts at the interval give or take 0.02 s.
    void updateTail(float step, float& timer, Symbol effects, float interval);

    math::Vector3D m_position;

private:
    float m_speedScale;
};

class AmmoAreaBomb : public AmmoFlier {
public:
    // Its fuse, the particle system "cocoBombFuse", burns from the start.
    AmmoAreaBomb();
    ~AmmoAreaBomb() override;
    void update(float step) override;
    ParticleSystem* fuse() const { return m_fuse.get(); }
    void onHitPuffer(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain) override;
    void onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                     std::uint32_t bubble) override;
    void onHitObject(const math::Capsule& shape, std::uint32_t object, const math::Vector3D& point) override;
    // Every bubble within 6 units pops; "areaBomb" runs there.
    void explode();
    void render3D(video::Canvas& canvas, Symbol pass) override;

private:
    std::unique_ptr<ParticleSystem> m_fuse;
};

class AmmoStarfish : public AmmoFlier {
public:
    AmmoStarfish();
    ~AmmoStarfish() override;
    // Fired, it trails the particle system "sparkleTrail" (kept, not drawn).
    void fire() override;
    void update(float step) override;
    ParticleSystem* trail() const { return m_trail.get(); }
    bool hitsBubbles() const override { return false; }
    // Pops the bubble ("pop") and flies on.
    void onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                     std::uint32_t bubble) override;
    // Lying flat and spinning; loaded, over the skeleton "starburstRotate".
    void render3D(video::Canvas& canvas, Symbol pass) override;

private:
    std::unique_ptr<ParticleSystem> m_trail;
    float m_tailTimer = 0.03f;
};

class AmmoRainbowMissile : public AmmoFlier {
public:
    AmmoRainbowMissile();
    void update(float step) override;
    void onHitPuffer(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain) override;
    void onHitBubble(const math::Capsule& shape, std::uint32_t track, std::uint32_t chain,
                     std::uint32_t bubble) override;
    void onHitObject(const math::Capsule& shape, std::uint32_t object, const math::Vector3D& point) override;
    // "rainbowMissileHit" at the missile on the layer "aboveWater".
    void hitEffect();
    // The skeleton "rainbowMissile" facing the camera (loaded, over
    // "starburstRotate"); loaded, its beam runs through the rainbow twice a
    // second at half strength.
    void render3D(video::Canvas& canvas, Symbol pass) override;

private:
    float m_tailTimer = 0.0f;
};

class AmmoSpread : public Ammo {
public:
    struct Pebble {
        bool alive = true;
        math::Vector3D position;
        math::Vector3D velocity;
    };
    static constexpr std::uint32_t PEBBLES = 10;

    // Each pebble trails a spark of its own that narrows to nothing.
    AmmoSpread();
    void fire() override;
    void update(float step) override;
    void render3D(video::Canvas& canvas, Symbol pass) override;
    const Pebble& pebble(std::uint32_t index) const { return m_pebbles[index % PEBBLES]; }
    float flightTime() const { return m_flightTime; }
    const video::SparkSystem& trails() const { return m_trails; }

private:
    Pebble m_pebbles[PEBBLES];
    float m_flightTime = 0.0f;
    video::SparkSystem m_trails;
};

}  // namespace pufferPopper
