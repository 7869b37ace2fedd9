#pragma once
// pirates::AmmoBarrel: a barrel of ammunition a ship left in the water. It
// bobs on the waves and grows in over its first half second, during which it
// cannot be grabbed; a shot of the player that touches it then grabs it: the
// raft gets a pile of its packets. The level owns it.

#include <cstdint>

#include "Pirates/source/Target.h"
#include "math/SpatialNode3D.h"
#include "video/Renderable3D.h"

namespace pirates {

class AmmoDefinition;

class AmmoBarrel : public game::SpatialNode3D, public Target, public video::Renderable3D {
public:
    // The radius of its collision sphere.
    static constexpr float RADIUS = 15.0f;
    // How long it grows in, and cannot be grabbed.
    static constexpr float GROW_TIME = 0.5f;

    // Holds the definition's packets per barrel.
    explicit AmmoBarrel(AmmoDefinition* definition);
    ~AmmoBarrel() override;

    // ---- Target: one sphere at the world position ------------------------------------
    int sphereCount() const override { return 1; }
    math::Sphere sphere(int index) const override;

    // Only in the main pass: the kind's icon facing the camera, 30 units wide
    // (less while it grows in).
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return worldPosition(); }

    // Ages and floats 5 units above the water under it.
    void update(float step);
    bool isGrabbable() const { return m_age >= GROW_TIME; }
    // The raft gets a pile of the barrel's kind and count; the engine script
    // "ammoBarrelGrabbed" runs with the kind's text, the world position and
    // its screen point.
    void grab();

    AmmoDefinition* definition() const { return m_definition; }
    std::uint32_t count() const { return m_count; }
    float age() const { return m_age; }

private:
    AmmoDefinition* m_definition;   // not owned
    std::uint32_t m_count;
    float m_age = 0.0f;
};

}  // namespace pirates
