#pragma once
// Minigame objects: 3D-placed props drawn with a skeleton animation and driven
// by data. A definition (from the minigame's "defineMinigameObjects", which
// the engine keeps by name) names behaviours; a behaviour is a sequence of
// timed steps; each step shows a skeleton animation and may run a script or
// make the object expire when it starts or ends. An optional controller, made
// by the minigame's engine by the definition's "controller" name, moves the
// object and chooses its next behaviour. Objects carry collision spheres and
// capsules for hit tests. Object markers place objects by name in a level
// dictionary.
//
// Definition dictionary (keys read in this order, each optional):
//   name: 'crab'                   the definition's name, its key in the engine
//   controller: 'walker'           the controller kind the engine makes
//   behaviors: [ ( name: 'default' steps: [ step ... ] ) ... ]
//   referenceSkeleton: 'crabIdle'  the skeleton whose width `width` is drawn at
//   collisionSpheres: [ ( center: [ x y z ] radius: r ) ... ]
//   collisionCapsules: [ ( start: [ x y z ] end: [ x y z ] radius: r ) ... ]
//   width: 64                      the drawn width in world units
//   shadow: ( billboard )          drawn flat under the object
// Step dictionary:
//   skeleton: 'crabWalk'           the animation; the step lasts as long as it
//   duration: 0.5                  read after "skeleton", overrides its length;
//                                  negative (the default without either): the
//                                  step never ends
//   onEnter: ( script: { ... } expire: 'true' )   when the step starts
//   onExit: ( ... )                               when the step ends
// An action's script runs at once, at the object's position ("worldPosition"
// and "screenPosition" in its argument dictionary), in a process named
// "objectAction" of the engine's scripts. Every object starts with the
// behaviour "default"; a finished behaviour asks the controller what comes
// next, and without one goes back to "default".
//
// A minigame makes objects with `new Object(*engine.objectDefinition(name))`
// (or through an ObjectMarker of its level), owns them, calls update every
// frame and draws them with render3D through its render list: the pass
// "shadow" draws the shadow only, the empty pass the skeleton only. Objects
// must not outlive the engine, whose definitions they point to.

#include <cstdint>

#include "bang/Array.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "math/Capsule.h"
#include "math/Spatial3D.h"
#include "math/SpatialNode3D.h"
#include "math/Sphere.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

class Billboard2D;

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
}

namespace minigame {

class Object;

// What happens when a step starts or ends.
struct ObjectAction {
    // "script" (a procedure): run at the object's position; empty: none.
    bang::Array script;
    // "expire" (symbol; any symbol but false is true): the object expires.
    bool expire = false;

    void read(const bang::Dictionary& dictionary);
};

// One step of a behaviour.
struct ObjectStep {
    // "skeleton": the animation shown during the step (empty: the object
    // draws nothing then).
    Symbol skeleton;
    ObjectAction onEnter;
    ObjectAction onExit;
    // Seconds; negative: the step never ends.
    float duration = -1.0f;

    // "skeleton" also sets the duration to that animation's length; a
    // "duration" read after it overrides that.
    void read(const bang::Dictionary& dictionary);
};

// A named sequence of steps.
class ObjectBehavior {
public:
    ObjectBehavior() = default;
    ~ObjectBehavior();
    ObjectBehavior(const ObjectBehavior&) = delete;
    ObjectBehavior& operator=(const ObjectBehavior&) = delete;

    // "name", and "steps" (an array of step dictionaries; replaces the earlier
    // steps; an element that is no dictionary is left aside with one log line).
    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    unsigned stepCount() const { return m_steps.size(); }
    // Null past the last step.
    const ObjectStep* step(unsigned index) const { return index < m_steps.size() ? m_steps.get(index) : nullptr; }

private:
    Symbol m_name;
    container::Vector<ObjectStep*> m_steps;
};

class ObjectDefinition {
public:
    ObjectDefinition() = default;
    // Deletes the behaviours and the shadow.
    ~ObjectDefinition();
    ObjectDefinition(const ObjectDefinition&) = delete;
    ObjectDefinition& operator=(const ObjectDefinition&) = delete;

    // The keys above, in that order; absent keys keep what was there. A
    // behaviour of a name read before takes that name's place.
    void read(const bang::Dictionary& dictionary);

    // width / the width of the reference skeleton's bounds; 1 when there is
    // no reference skeleton or its bounds have no width.
    float scale() const;
    // The behaviour of the name; null when the definition lacks it.
    const ObjectBehavior* behavior(Symbol name) const;

    Symbol name() const { return m_name; }
    Symbol controller() const { return m_controller; }
    Symbol referenceSkeleton() const { return m_referenceSkeleton; }
    float width() const { return m_width; }
    // In the object's own frame.
    const container::Vector<math::Sphere>& collisionSpheres() const { return m_collisionSpheres; }
    const container::Vector<math::Capsule>& collisionCapsules() const { return m_collisionCapsules; }
    // Null when the definition has none.
    Billboard2D* shadow() const { return m_shadow; }

private:
    Symbol m_name;
    Symbol m_controller;
    container::HashTable<Symbol, ObjectBehavior*> m_behaviors;
    Symbol m_referenceSkeleton;
    container::Vector<math::Sphere> m_collisionSpheres;
    container::Vector<math::Capsule> m_collisionCapsules;
    float m_width = 64.0f;
    Billboard2D* m_shadow = nullptr;
};

// Moves an object and chooses its behaviours; a minigame derives its own and
// makes them in its engine's createObjectController. The object owns it.
class ObjectController {
public:
    explicit ObjectController(Object& object) : m_object(object) {}
    virtual ~ObjectController() = default;
    ObjectController(const ObjectController&) = delete;
    ObjectController& operator=(const ObjectController&) = delete;

    // Called every frame before the object's steps advance; nothing here.
    virtual void update(float step) {}
    // The object's behaviour came to its end: here it goes back to "default".
    // An override that sets no behaviour leaves the object in its last step
    // until something sets one.
    virtual void behaviorFinished();

    Object& object() const { return m_object; }

private:
    Object& m_object;
};

class Object : public video::Renderable3D, public game::SpatialNode3D {
public:
    // How render3D turns the object.
    enum OrientationMode : std::int32_t {
        ORIENT_OWN = 0,            // its own rotation (angle about axis)
        ORIENT_ANGLE = 1,          // `angle` about (0, 0, -1)
        ORIENT_FLAT = 2,           // lying flat: 90 about (-1, 0, 0), then `angle` about (0, 0, -1)
        ORIENT_FACE_CAMERA = 3,    // the canvas camera's rotation, then `angle` about (0, 0, -1)
    };

    // The controller the running minigame engine makes for the definition's
    // "controller" (none without one), then the behaviour "default".
    explicit Object(const ObjectDefinition& definition);
    // Deletes the controller.
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // ---- virtual operations -------------------------------------------------------------------
    // Nothing for an expired object; "shadow": renderShadow; the empty pass:
    // the skeleton of the current animation at the object's place, turned as
    // orientationMode says, scaled by the definition's scale (mirrored in x
    // when not facing right); any other pass: nothing.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // Its place in the world.
    math::Vector3D position() const override;
    // Nothing for an expired object. The animation's clock, the controller,
    // then the steps: a step whose duration is over applies its onExit and
    // the next starts with the time left over (several in one frame when the
    // frame is long); after the last, behaviorFinished.
    virtual void update(float step);
    // The definition's shadow flat under the object (mirrored when not facing
    // right); nothing without one or for an expired object.
    virtual void renderShadow(video::Canvas& canvas);
    // The posed skeleton on the canvas.
    virtual void renderSkeleton(video::Canvas& canvas, animation::Skeleton& skeleton);
    // The controller decides; without one, setBehavior("default").
    virtual void behaviorFinished();

    // ---- behaviour and animation ----------------------------------------------------------------
    // Step 0 of the behaviour starts (its onEnter, its animation). A name the
    // definition lacks: one warning "<definition> failed to find behavior:
    // <name>", and the object keeps its behaviour and step.
    void setBehavior(Symbol name);
    // Nothing for the animation being shown; otherwise it starts from 0.
    void setAnimation(Symbol name);
    // The current animation's skeleton (a placeholder, reported once, for a
    // name the skeletons lack); null without an animation or skeletons.
    animation::Skeleton* animationSkeleton() const;
    // Runs the action's script at the object's position, then expires the
    // object when the action says so.
    void applyAction(const ObjectAction& action);

    // ---- collision ----------------------------------------------------------------------------
    // The definition's shape in the world: mirrored in x when not facing
    // right, turned by the level camera's rotation and then the object's own,
    // moved to the object's place; radii unchanged.
    unsigned collisionSphereCount() const { return m_definition.collisionSpheres().size(); }
    unsigned collisionCapsuleCount() const { return m_definition.collisionCapsules().size(); }
    math::Sphere collisionSphere(unsigned index) const;
    math::Capsule collisionCapsule(unsigned index) const;
    // The sphere overlaps one of the object's spheres or, failing that, one of
    // its capsules (touching does not count).
    bool intersectsSphere(const math::Sphere& sphere) const;

    // ---- state -----------------------------------------------------------------------------------
    const ObjectDefinition& definition() const { return m_definition; }
    ObjectController* controller() const { return m_controller; }
    Symbol behaviorName() const { return m_behaviorName; }
    std::int32_t stepIndex() const { return m_stepIndex; }
    float stepTime() const { return m_stepTime; }
    Symbol animationName() const { return m_animationName; }
    float animationTime() const { return m_animationTime; }
    bool facingRight() const { return m_facingRight; }
    void setFacingRight(bool facingRight) { m_facingRight = facingRight; }
    bool isExpired() const { return m_expired; }
    void expire() { m_expired = true; }
    std::int32_t orientationMode() const { return m_orientationMode; }
    void setOrientationMode(std::int32_t mode) { m_orientationMode = mode; }
    // Degrees, for orientation modes 1 to 3.
    float angle() const { return m_angle; }
    void setAngle(float degrees) { m_angle = degrees; }

private:
    const ObjectStep* currentStep() const;
    // The current step's onEnter, then its animation.
    void startStep();
    // A point of the definition's frame in the world (see collisionSphere).
    math::Vector3D toWorld(const math::Vector3D& point) const;

    const ObjectDefinition& m_definition;
    ObjectController* m_controller = nullptr;
    Symbol m_behaviorName;
    std::int32_t m_stepIndex = 0;
    float m_stepTime = 0.0f;
    Symbol m_animationName;
    float m_animationTime = 0.0f;
    bool m_facingRight = true;
    bool m_expired = false;
    // The last step ended and behaviorFinished chose nothing new: the object
    // stays in that step (and applies its onExit no more) until a behaviour
    // is set.
    bool m_stepHeld = false;
    // Counts setBehavior's starts, so that the step loop sees whether
    // behaviorFinished chose anything.
    unsigned m_behaviorStarts = 0;
    std::int32_t m_orientationMode = ORIENT_OWN;
    float m_angle = 0.0f;
};

// Places an object of a definition, by name, in a level dictionary:
// ( name: 'crab' position: [ x y z ] ).
class ObjectMarker : public math::Spatial3D {
public:
    ObjectMarker() = default;
    ~ObjectMarker() override = default;

    // "name" and "position" (any script form of a point), each when present.
    void read(const bang::Dictionary& dictionary);
    // "name" (symbol) and "position" (three numbers).
    void write(bang::Dictionary& dictionary) const;
    // A new object of the running engine's definition of the name, at the
    // marker's position; null (one log line) without an engine or a
    // definition of that name. The caller owns it.
    Object* createObject() const;

    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }

private:
    Symbol m_name;
};

}  // namespace minigame
