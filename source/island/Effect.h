#pragma once
// island::Effect: a particle system shown at a point of an island, a splash
// or a puff; it removes itself once the system has finished. Scripts place
// effects on the current island; the island keeps, sorts, updates and draws
// them like its other objects, and never saves them.
//
// Keys, besides the object's own: "particleSystem" (symbol: the asset
// database's particle-system definition, a missing one the factory's
// placeholder), "scale" (two numbers: an extra scale of the drawing), "color"
// (four numbers: multiplies the drawing) and "groundLayer" (symbol: drawn in
// the island's ground layer).

#include <memory>

#include "island/Object.h"

class ParticleSystem;

namespace island {

class Effect : public Object {
public:
    Effect();
    ~Effect() override;

    // The main pass: the system at the screen point of the effect, scaled by
    // the perspective there and by the effect's scale, tinted and coloured.
    // The other passes as every object.
    void render3D(video::Canvas& canvas, Symbol layer) override;
    bool isEffect() const override { return true; }
    Effect* asEffect() override { return this; }
    // The system runs; once it is done (or when there is none) the effect is
    // marked for removal.
    void update(float dt) override;
    void read(const bang::Dictionary& dictionary) override;
    // The object's keys and "particleSystem"; "scale", "color" and
    // "groundLayer" only when they differ from their defaults.
    void write(bang::Dictionary& dictionary) const override;
    bool isSaved() const override { return false; }
    Symbol typeName() const override;
    bool isGroundLayer() const override { return m_groundLayer; }
    bool hitTest(const math::Vector2D&) override { return false; }
    bool onClick(const math::Vector2D&) override { return false; }
    bool hasScript(Symbol) const override { return false; }
    void localBounds(math::Rectangle& bounds) const override { bounds = math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f); }

    Symbol particleSystemName() const { return m_particleSystemName; }
    ParticleSystem* particleSystem() const { return m_particleSystem.get(); }
    const math::Vector2D& scale() const { return m_scale; }
    const Color& color() const { return m_color; }

private:
    Symbol m_particleSystemName = Symbol::empty();
    std::unique_ptr<ParticleSystem> m_particleSystem;
    math::Vector2D m_scale{1.0f, 1.0f};
    Color m_color;
    bool m_groundLayer = false;
};

}  // namespace island
