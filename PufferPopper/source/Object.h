#pragma once
// Level objects of the bubble-chain game: one per entry of a level's "objects"
// (and a track's crumbs), each made by its definition (ObjectDefinition.h),
// which it borrows from the engine. The level updates and draws them; shots
// ask them for contacts.
//
// Keys an object reads (after the engine found its "definition"), in order:
// "tag" (symbol, "default"), "translation" (three numbers), "axis" (three
// numbers, (0, -1, 0)), "angle" (degrees), "scale" (1) and
// "depthTestOverride" (symbol; anything but false is true). A key of the wrong
// type is reported and left aside.
//
// Drawing happens in the unnamed pass only: moved to the translation, facing
// the camera when the definition says so, turned by the angle about the axis
// and scaled by scale / 32 (a skeleton's units are 1/32 of the world's).
// Collision uses the same placement scaled by the scale itself.

#include "bang/Array.h"
#include "math/Capsule.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

class ParticleSystem;

namespace bang {
class Dictionary;
}
namespace math {
class Matrix;
}

namespace pufferPopper {

class FixedObjectDefinition;
class ObjectDefinition;
class PathObjectDefinition;

class Object : public video::Renderable3D {
public:
    explicit Object(const ObjectDefinition& definition) : m_definition(definition) {}
    ~Object() override = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Nothing here.
    void render3D(video::Canvas& canvas, Symbol pass) override {}
    // The translation.
    math::Vector3D position() const override { return m_translation; }
    // Nothing here.
    virtual void update(float step) {}
    virtual void read(const bang::Dictionary& dictionary);
    // "worldPosition" (the translation) and "screenPosition" (its projection
    // through the level's camera).
    virtual void write(bang::Dictionary& dictionary) const;
    // The definition's reset.
    virtual void reset();
    // A shot touched the object; nothing here.
    virtual void onContact(float value) {}
    // Whether a shot that touches the object pops; true here.
    virtual bool popsBubbles() const { return true; }
    // The canvas matrix pushed and set up for drawing (see above).
    virtual void beginRender(video::Canvas& canvas);
    virtual void endRender(video::Canvas& canvas);

    // Whether the capsule a shot sweeps meets one of the definition's shapes,
    // in order; the first contact point in outPoint.
    bool sweptContact(const math::Capsule& capsule, math::Vector3D& outPoint) const;
    // The collision placement: translation, rotation (when the angle is not
    // 0) and the uniform scale.
    math::Matrix collisionTransform() const;

    const ObjectDefinition& definition() const { return m_definition; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    Symbol tag() const { return m_tag; }
    const math::Vector3D& translation() const { return m_translation; }
    const math::Vector3D& axis() const { return m_axis; }
    float angle() const { return m_angle; }
    float scale() const { return m_scale; }
    bool depthTestOverride() const { return m_depthTestOverride; }
    // The translation (crumbs are placed this way).
    void setPosition(const math::Vector3D& point) { m_translation = point; }

private:
    const ObjectDefinition& m_definition;
    bool m_active = true;
    Symbol m_tag = Symbol(u"default");
    math::Vector3D m_translation;
    math::Vector3D m_axis = math::Vector3D(0.0f, -1.0f, 0.0f);
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    bool m_depthTestOverride = false;
};

// An object that moves between the states of its definition when shots touch
// it: each state shows a skeleton and a particle system and may run a script
// on contact. A new one is in state 0.
class FixedObject : public Object {
public:
    explicit FixedObject(const FixedObjectDefinition& definition);
    // Deletes the particle system.
    ~FixedObject() override;

    void render3D(video::Canvas& canvas, Symbol pass) override;
    // The state's clock and the particle system advance.
    void update(float step) override;
    // The state's "onContact" procedure, when it has one, runs at once with a
    // dictionary of the write keys and "time" (the state's clock). When it
    // leaves exactly one value, that is a dictionary whose "method" says what
    // happens: "setState" enters the state named by its "state";
    // "deactivate" stops the drawing. Anything else is reported and changes
    // nothing.
    void onContact(float value) override;
    // The current state's "popsBubbles"; true without states.
    bool popsBubbles() const override;

    // Enters the state: a new particle system of its name; the clock restarts,
    // except when the same state is entered again while its skeleton's
    // animation still runs.
    void setState(unsigned index);
    // The first state of the name; nothing when none has it.
    void setStateByName(Symbol name);

    unsigned state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    ParticleSystem* particleSystem() const { return m_particleSystem; }

private:
    const FixedObjectDefinition& m_fixedDefinition;
    unsigned m_state = 0;
    float m_stateTime = 0.0f;
    ParticleSystem* m_particleSystem = nullptr;
};

// A skeleton or a billboard; lying flat unless the definition faces the
// camera.
class PathObject : public Object {
public:
    explicit PathObject(const PathObjectDefinition& definition);

    void render3D(video::Canvas& canvas, Symbol pass) override;
    void update(float step) override { m_time += step; }
    bool popsBubbles() const override { return false; }

    float time() const { return m_time; }

private:
    const PathObjectDefinition& m_pathDefinition;
    float m_time = 0.0f;
};

// The skeleton "whirlpool", lying flat.
class WhirlpoolObject : public Object {
public:
    explicit WhirlpoolObject(const ObjectDefinition& definition) : Object(definition) {}

    void render3D(video::Canvas& canvas, Symbol pass) override;
    void update(float step) override { m_time += step; }
    bool popsBubbles() const override { return false; }

    float time() const { return m_time; }

private:
    float m_time = 0.0f;
};

}  // namespace pufferPopper
