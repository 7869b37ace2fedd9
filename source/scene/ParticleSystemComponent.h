#pragma once
// game::ParticleSystemComponent ("particleSystem"): runs and draws a particle
// system made from a named definition of the asset database (through
// game::ParticleSystemServices), with the depth test forced on.
//
// Keys: "particleSystem" (symbol: the current system is replaced by a new one
// of that definition at (0, 0, 0) with parameter 0). Writing: "class"
// particleSystem and "particleSystem" (the definition's name).

#include "scene/Component.h"

class ParticleSystem;

namespace game {

class ParticleSystemComponent : public Component {
public:
    explicit ParticleSystemComponent(Object3D* owner);
    // Deletes the system.
    ~ParticleSystemComponent() override;

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The local transform, the children, the system (depth test forced on), the
    // inverse transform.
    void render(video::Canvas& canvas) override;
    // The children, then the system.
    void update(float step) override;
    // False.
    bool isOpaque() const override;
    // 1.
    float boundingRadius() const override;
    // A new system of the same definition.
    Component* clone(Object3D* owner) const override;

    ParticleSystem* system() const { return m_system; }
    // Takes ownership; the current system is deleted.
    void setSystem(ParticleSystem* system);

private:
    ParticleSystem* m_system = nullptr;
};

}  // namespace game
