#pragma once
// Level-object definitions of the bubble-chain game: the props a level places
// by name (rocks, plants, wrecks and scenery), read once per engine from the
// result of the engine script "defineObjects". Four kinds, chosen by "type":
//
//   "default"    ObjectDefinition           an object that only collides
//   "fixed"      FixedObjectDefinition      states, each with a skeleton, a
//                                           particle system and a contact script
//   "path"       PathObjectDefinition       a skeleton or a billboard (a track's
//                                           crumbs)
//   "whirlpool"  WhirlpoolObjectDefinition  the skeleton "whirlpool", lying flat
//
// Keys of every kind: "name" (symbol), "geometry" (array of shape
// dictionaries, CollisionGeometry.h; replaces the earlier shapes) and
// "faceCamera" (symbol; anything but false is true; true by default). Fixed:
// "states", an array of state dictionaries with "name", "popsBubbles",
// "onContact" (a procedure), "skeleton", "skeletonScale" (two numbers),
// "particleSystem", "particleSystemPosition" (three numbers) and
// "particleSystemScale" (two numbers). Path: "skeleton" and "billboard" (a
// billboard dictionary). A key of the wrong type is reported and left aside.

#include "bang/Array.h"
#include "container/Vector.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

class Billboard3D;

namespace bang {
class Dictionary;
}

namespace pufferPopper {

class CollisionGeometry;
class Object;

class ObjectDefinition {
public:
    ObjectDefinition() = default;
    // Deletes the geometry.
    virtual ~ObjectDefinition();
    ObjectDefinition(const ObjectDefinition&) = delete;
    ObjectDefinition& operator=(const ObjectDefinition&) = delete;

    virtual Symbol typeName() const;
    virtual void read(const bang::Dictionary& dictionary);
    // A new object of the matching kind, owned by the caller.
    virtual Object* createObject() const;
    // Nothing in every kind.
    virtual void reset() const {}

    Symbol name() const { return m_name; }
    bool faceCamera() const { return m_faceCamera; }
    const container::Vector<CollisionGeometry*>& geometry() const { return m_geometry; }

private:
    Symbol m_name;
    container::Vector<CollisionGeometry*> m_geometry;
    bool m_faceCamera = true;
};

class FixedObjectDefinition : public ObjectDefinition {
public:
    struct State {
        Symbol name;
        bool popsBubbles = true;
        bang::Array onContact;
        Symbol skeleton;
        math::Vector2D skeletonScale = math::Vector2D(1.0f, 1.0f);
        Symbol particleSystem;
        math::Vector3D particleSystemPosition;
        math::Vector2D particleSystemScale = math::Vector2D(1.0f, 1.0f);

        void read(const bang::Dictionary& dictionary);
    };

    FixedObjectDefinition() = default;
    ~FixedObjectDefinition() override;

    Symbol typeName() const override;
    // The base's keys, then "states" (replacing the earlier states when present).
    void read(const bang::Dictionary& dictionary) override;
    Object* createObject() const override;

    unsigned stateCount() const { return m_states.size(); }
    // Null out of range.
    const State* state(unsigned index) const { return index < m_states.size() ? m_states.get(index) : nullptr; }

private:
    void deleteStates();

    container::Vector<State*> m_states;
};

class PathObjectDefinition : public ObjectDefinition {
public:
    PathObjectDefinition() = default;
    // Deletes the billboard.
    ~PathObjectDefinition() override;

    Symbol typeName() const override;
    // The base's keys, then "skeleton" and "billboard" (a new billboard in
    // place of the earlier one).
    void read(const bang::Dictionary& dictionary) override;
    Object* createObject() const override;

    Symbol skeleton() const { return m_skeleton; }
    Billboard3D* billboard() const { return m_billboard; }

private:
    Symbol m_skeleton;
    Billboard3D* m_billboard = nullptr;
};

class WhirlpoolObjectDefinition : public ObjectDefinition {
public:
    Symbol typeName() const override;
    Object* createObject() const override;
};

// A new definition of the dictionary's "type" ("fixed", "path", "whirlpool"
// or "default"), having read the dictionary; null (one log line) for any other
// type.
ObjectDefinition* createObjectDefinition(const bang::Dictionary& dictionary);

}  // namespace pufferPopper
