/*
 * Reads object definitions, behaviours, steps and actions out of script dictionaries, then runs
 * and draws the objects built from them. An ObjectDefinition owns its behaviours, each behaviour
 * owns its steps, and every Object keeps a reference to its definition. The Object holds only a
 * behaviour name, a step index and clocks, and looks its step up again on each call.
 * Object::update moves the step clock forward, applies onExit and onEnter actions, and hands
 * finished behaviours to the controller. Collision shapes and markers turn the definition's local
 * data into world positions.
 */
#include "minigame/Object.h"

#include <cmath>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "math/Intersection.h"
#include "math/Quaternion.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "misc/Log.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace minigame {

namespace {

const char16_t* const OBJECT_READER = u"minigame::ObjectDefinition::read";

// A step loop that data could keep going (steps of no length, a controller
// that keeps choosing) ends after this many steps in one frame.
constexpr unsigned MOST_STEPS_PER_FRAME = 1000;

// Built once on first use and shared by every object as the start behaviour and the fallback
// behaviour.
Symbol defaultBehaviorName() {
    static const Symbol name(u"default");
    return name;
}

// Null when no database exists, so callers must allow for a missing skeleton.
animation::Skeleton* objectSkeleton(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

// Each dictionary element of the array under the key, in order; other
// elements are left aside with one log line.
template <class Read>
bool forEachDictionary(const bang::Dictionary& dictionary, Symbol key, const char16_t* reader, Read read) {
    // Returns false only when the key does not hold an array; an array whose elements are all
    // skipped still returns true.
    bang::Array elements;
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, elements, reader)) return false;
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: element %u of '%s' is no dictionary", reader, i, key.toNonNullString().text());
            continue;
        }
        read(element.dictionary());
    }
    return true;
}

// The rotation of the running minigame level's camera; none without one.
math::Quaternion levelCameraRotation() {
    // Each link in the engine, level and camera chain may be missing; any missing link gives the
    // default quaternion.
    MinigameEngine* engine = runningMinigameEngine();
    MinigameLevel* level = engine ? engine->currentLevel() : nullptr;
    video::Camera* camera = level ? level->camera() : nullptr;
    return camera ? camera->transform().rotation() : math::Quaternion();
}

}  // namespace

// ---- actions, steps, behaviours ----------------------------------------------------------------------

void ObjectAction::read(const bang::Dictionary& dictionary) {
    static const Symbol SCRIPT(u"script");
    static const Symbol EXPIRE(u"expire");
    // Both keys are optional, so an absent key keeps the member's earlier value.
    bang::lookup(dictionary, SCRIPT, bang::TYPE_ARRAY, script, OBJECT_READER);
    bang::lookup(dictionary, EXPIRE, bang::TYPE_SYMBOL, expire, OBJECT_READER);
}

void ObjectStep::read(const bang::Dictionary& dictionary) {
    static const Symbol SKELETON(u"skeleton");
    static const Symbol ON_ENTER(u"onEnter");
    static const Symbol ON_EXIT(u"onExit");
    static const Symbol DURATION(u"duration");
    if (bang::lookup(dictionary, SKELETON, bang::TYPE_SYMBOL, skeleton, OBJECT_READER)) {
        // The animation's length becomes the duration first, so a "duration" key read below
        // overrides it; reordering these reads would reverse which one wins.
        if (animation::Skeleton* shown = objectSkeleton(skeleton)) duration = shown->duration();
    }
    bang::Dictionary action;
    // The same dictionary variable is reused for onEnter and onExit; each successful lookup fills
    // it before it is read.
    if (bang::lookup(dictionary, ON_ENTER, bang::TYPE_DICT, action, OBJECT_READER)) onEnter.read(action);
    if (bang::lookup(dictionary, ON_EXIT, bang::TYPE_DICT, action, OBJECT_READER)) onExit.read(action);
    bang::lookup(dictionary, DURATION, bang::TYPE_NUM, duration, OBJECT_READER);
}

// The behaviour owns its steps, which were allocated in read.
ObjectBehavior::~ObjectBehavior() { m_steps.deleteAll(); }

void ObjectBehavior::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol STEPS(u"steps");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, OBJECT_READER);
    // When "steps" is absent, the steps read earlier are kept.
    if (!dictionary.lookup(STEPS)) return;
    container::Vector<ObjectStep*> steps;
    // New steps are collected in a separate list, so the old ones are deleted only when the value
    // is an array; a non-array value leaves the existing steps in place.
    if (!forEachDictionary(dictionary, STEPS, OBJECT_READER, [&](const bang::Dictionary& form) {
            auto* step = new ObjectStep();
            step->read(form);
            steps.put(step);
        }))
        return;
    m_steps.deleteAll();
    for (ObjectStep* step : steps) m_steps.put(step);
}

// ---- definitions ------------------------------------------------------------------------------------

ObjectDefinition::~ObjectDefinition() {
    // Deletes the behaviours and the shadow that read allocated; objects built from this
    // definition must not outlive it.
    m_behaviors.deleteAllValues();
    delete m_shadow;
}

void ObjectDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol CONTROLLER(u"controller");
    static const Symbol BEHAVIORS(u"behaviors");
    static const Symbol REFERENCE_SKELETON(u"referenceSkeleton");
    static const Symbol COLLISION_SPHERES(u"collisionSpheres");
    static const Symbol COLLISION_CAPSULES(u"collisionCapsules");
    static const Symbol WIDTH(u"width");
    static const Symbol SHADOW(u"shadow");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, OBJECT_READER);
    bang::lookup(dictionary, CONTROLLER, bang::TYPE_SYMBOL, m_controller, OBJECT_READER);
    forEachDictionary(dictionary, BEHAVIORS, OBJECT_READER, [&](const bang::Dictionary& form) {
        auto* behavior = new ObjectBehavior();
        behavior->read(form);
        // A later behaviour with the same name replaces an earlier one, which is deleted here. For
        // example, two entries named "default" leave only the second.
        if (ObjectBehavior* earlier = m_behaviors.findPointer(behavior->name())) delete earlier;
        m_behaviors.insert(behavior->name(), behavior);
    });
    bang::lookup(dictionary, REFERENCE_SKELETON, bang::TYPE_SYMBOL, m_referenceSkeleton, OBJECT_READER);
    // The lists are replaced only when the key is present and holds an array; an array with no
    // dictionaries empties the list.
    if (dictionary.lookup(COLLISION_SPHERES)) {
        container::Vector<math::Sphere> spheres;
        if (forEachDictionary(dictionary, COLLISION_SPHERES, OBJECT_READER, [&](const bang::Dictionary& form) {
                math::Sphere sphere;
                sphere.read(form);
                spheres.put(sphere);
            }))
            m_collisionSpheres = spheres;
    }
    if (dictionary.lookup(COLLISION_CAPSULES)) {
        container::Vector<math::Capsule> capsules;
        if (forEachDictionary(dictionary, COLLISION_CAPSULES, OBJECT_READER, [&](const bang::Dictionary& form) {
                math::Capsule capsule;
                capsule.read(form);
                capsules.put(capsule);
            }))
            m_collisionCapsules = capsules;
    }
    bang::lookup(dictionary, WIDTH, bang::TYPE_NUM, m_width, OBJECT_READER);
    bang::Dictionary shadow;
    if (bang::lookup(dictionary, SHADOW, bang::TYPE_DICT, shadow, OBJECT_READER)) {
        // A second "shadow" key replaces the first billboard rather than adding another.
        delete m_shadow;
        m_shadow = new Billboard2D();
        m_shadow->read(db(), shadow);
    }
}

float ObjectDefinition::scale() const {
    // A missing or empty reference name gives scale 1.
    if (!m_referenceSkeleton.text() || !*m_referenceSkeleton.text()) return 1.0f;
    animation::Skeleton* reference = objectSkeleton(m_referenceSkeleton);
    // The skeleton is posed at time 0 before its bounds are read, so the width used is the width
    // of that pose.
    if (reference) reference->pose(0.0f);
    const float referenceWidth = reference ? reference->bounds().m_w : 0.0f;
    // A skeleton without extent (a placeholder) would scale the object away
    // to infinity.
    if (!(std::fabs(referenceWidth) > 0.0f) || !std::isfinite(referenceWidth)) return 1.0f;
    // A negative reference width gives a negative scale.
    return m_width / referenceWidth;
}

// Null when the name is unknown; currentStep and update rely on that null.
const ObjectBehavior* ObjectDefinition::behavior(Symbol name) const { return m_behaviors.findPointer(name); }

// ---- the controller -------------------------------------------------------------------------------

void ObjectController::behaviorFinished() { m_object.setBehavior(defaultBehaviorName()); }

// ---- the object -----------------------------------------------------------------------------------

Object::Object(const ObjectDefinition& definition) : m_definition(definition), m_behaviorName(defaultBehaviorName()) {
    const Symbol controllerName = definition.controller();
    // A controller is made only for a non-empty name while an engine is running; otherwise
    // behaviorFinished falls back to "default".
    if (controllerName.text() && *controllerName.text()) {
        if (MinigameEngine* engine = runningMinigameEngine())
            m_controller = engine->createObjectController(*this, controllerName);
    }
    // When the definition has no "default" behaviour, this logs a warning, and currentStep stays
    // null, so the object never advances.
    setBehavior(defaultBehaviorName());
}

Object::~Object() { delete m_controller; }

math::Vector3D Object::position() const { return worldPosition(); }

const ObjectStep* Object::currentStep() const {
    const ObjectBehavior* behavior = m_definition.behavior(m_behaviorName);
    // A negative step index, or an index past the last step, gives null.
    return behavior && m_stepIndex >= 0 ? behavior->step(static_cast<unsigned>(m_stepIndex)) : nullptr;
}

void Object::setBehavior(Symbol name) {
    const ObjectBehavior* behavior = m_definition.behavior(name);
    if (!behavior) {
        error::warning(u"" __FILE__, __LINE__, "minigame::Object::setBehavior",
                       m_definition.name().toNonNullString() + u" failed to find behavior: " + name.toNonNullString(),
                       false);
        return;
    }
    m_behaviorName = name;
    // Starting a behaviour resets the step and its clock and clears the hold. The counter
    // increment tells the loop in update that a new behaviour began.
    m_stepIndex = 0;
    m_stepTime = 0.0f;
    m_stepHeld = false;
    ++m_behaviorStarts;
    startStep();
}

void Object::startStep() {
    const ObjectStep* step = currentStep();
    if (!step) return;
    // onEnter runs before the animation changes; it may expire the object, and update checks for
    // that afterwards.
    applyAction(step->onEnter);
    setAnimation(step->skeleton);
}

void Object::setAnimation(Symbol name) {
    // Setting the name already shown keeps its clock running, so consecutive steps that use the
    // same skeleton do not restart the animation.
    if (name == m_animationName) return;
    m_animationName = name;
    m_animationTime = 0.0f;
}

animation::Skeleton* Object::animationSkeleton() const {
    if (!m_animationName.text() || !*m_animationName.text()) return nullptr;
    return objectSkeleton(m_animationName);
}

void Object::applyAction(const ObjectAction& action) {
    static const Symbol PROCESS(u"objectAction");
    if (action.script.size() > 0) {
        if (MinigameEngine* engine = runningMinigameEngine())
            engine->callScriptOfAtWorldPosition(PROCESS, action.script, position(), true);
    }
    // Expiry is only ever set here, never cleared.
    if (action.expire) m_expired = true;
}

void Object::behaviorFinished() {
    if (m_controller)
        m_controller->behaviorFinished();
    else
        setBehavior(defaultBehaviorName());
}

void Object::update(float step) {
    // The controller may expire the object, so expiry is checked again before the steps advance.
    if (m_expired) return;
    m_animationTime += step;
    if (m_controller) m_controller->update(step);
    if (m_expired) return;
    m_stepTime += step;
    // The round limit caps work in one frame. A held step leaves the loop until setBehavior clears
    // the hold.
    for (unsigned round = 0; round < MOST_STEPS_PER_FRAME && !m_stepHeld; ++round) {
        const ObjectBehavior* behavior = m_definition.behavior(m_behaviorName);
        const ObjectStep* current = currentStep();
        // The comparison is strict: with duration 0.5 and step time exactly 0.5, the step waits
        // another frame. A negative duration never ends.
        if (!current || current->duration < 0.0f || !(current->duration < m_stepTime)) return;
        applyAction(current->onExit);
        if (m_expired) return;
        // current is non-null here, so behavior is non-null too.
        if (static_cast<unsigned>(m_stepIndex) + 1 >= behavior->stepCount()) {
            const unsigned startsBefore = m_behaviorStarts;
            // A new behaviour starts at step time 0 in setBehavior, so time left over from the
            // finished behaviour is dropped.
            behaviorFinished();
            if (m_expired) return;
            // Nothing new was chosen: the object stays where it is.
            if (m_behaviorStarts == startsBefore) {
                m_stepHeld = true;
                return;
            }
            continue;
        }
        // The leftover time carries into the next step. For example, durations 0.5 and 0.3 with a
        // 1.0 frame end step 0 and leave 0.5 in step 1, which is more than 0.3, so step 1 ends in
        // the same frame.
        m_stepTime -= current->duration;
        ++m_stepIndex;
        startStep();
        if (m_expired) return;
    }
}

// ---- drawing ----------------------------------------------------------------------------------------

void Object::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (m_expired) return;
    if (pass == SHADOW) {
        renderShadow(canvas);
        return;
    }
    // Any non-empty pass other than "shadow" draws nothing.
    if (pass.text() && *pass.text()) return;
    animation::Skeleton* skeleton = animationSkeleton();
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    switch (m_orientationMode) {
        case ORIENT_OWN: canvas.rotateAxis(transform().angle(), transform().axis()); break;
        case ORIENT_ANGLE: canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f); break;
        case ORIENT_FLAT:
            canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
            canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
            break;
        case ORIENT_FACE_CAMERA:
            if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
            canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
            break;
        // An unknown mode value applies no rotation.
        default: break;
    }
    const float s = m_definition.scale();
    // A negative x scale mirrors the drawing when the object faces left.
    canvas.scale(m_facingRight ? s : -s, s, 1.0f);
    skeleton->pose(m_animationTime);
    renderSkeleton(canvas, *skeleton);
    canvas.popMatrix();
}

void Object::renderShadow(video::Canvas& canvas) {
    Billboard2D* shadow = m_definition.shadow();
    if (m_expired || !shadow) return;
    canvas.pushMatrix();
    canvas.translateVector3D(position());
    canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    // Mirroring is applied after the flat rotation, so it flips the billboard's own x.
    if (!m_facingRight) canvas.scale(-1.0f, 1.0f, 1.0f);
    shadow->render(canvas);
    canvas.popMatrix();
}

void Object::renderSkeleton(video::Canvas& canvas, animation::Skeleton& skeleton) { skeleton.render(canvas); }

// ---- collision --------------------------------------------------------------------------------------

math::Vector3D Object::toWorld(const math::Vector3D& point) const {
    // The order is mirror, then camera rotation, then the object's own rotation when its angle is
    // non-zero, then translation. For example, (1,0,0) facing left with identity rotations and
    // position (10,0,0) becomes (9,0,0).
    math::Vector3D p = point;
    if (!m_facingRight) p.x = -p.x;
    p = levelCameraRotation().rotate(p);
    const math::Transform& own = transform();
    if (own.angle() != 0.0f) p = own.rotation().rotate(p);
    return p + position();
}

math::Sphere Object::collisionSphere(unsigned index) const {
    // The index must be below collisionSphereCount.
    const math::Sphere& own = *m_definition.collisionSpheres().getRef(index);
    return math::Sphere(toWorld(own.center), own.radius);
}

math::Capsule Object::collisionCapsule(unsigned index) const {
    const math::Capsule& own = *m_definition.collisionCapsules().getRef(index);
    return math::Capsule(toWorld(own.start), toWorld(own.end), own.radius);
}

// Spheres are tested before capsules, and the first overlap returns true.
bool Object::intersectsSphere(const math::Sphere& sphere) const {
    for (unsigned i = 0; i < collisionSphereCount(); ++i)
        if (math::spheresOverlap(sphere, collisionSphere(i))) return true;
    for (unsigned i = 0; i < collisionCapsuleCount(); ++i)
        if (math::sphereOverlapsCapsule(sphere, collisionCapsule(i))) return true;
    return false;
}

// ---- markers -----------------------------------------------------------------------------------------

void ObjectMarker::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol POSITION(u"position");
    static const char16_t* const READER = u"minigame::ObjectMarker::read";
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, READER);
    math::Vector3D at;
    // The marker moves only when "position" can be read as a point.
    if (bang::lookup(dictionary, POSITION, bang::TYPE_ARRAY, at, READER)) setPosition(at);
}

void ObjectMarker::write(bang::Dictionary& dictionary) const {
    dictionary.insert(Symbol(u"name"), bang::Token(m_name));
    dictionary.insert(Symbol(u"position"), position().toArray());
}

Object* ObjectMarker::createObject() const {
    MinigameEngine* engine = runningMinigameEngine();
    const ObjectDefinition* definition = engine ? engine->objectDefinition(m_name) : nullptr;
    if (!definition) {
        // The message differs by case: with an engine it says no definition of the name exists,
        // and without one it says no minigame is running.
        logReportf(u"minigame::ObjectMarker::createObject: %s object definition '%s'",
                   engine ? u"no" : u"no minigame runs to give the", m_name.toNonNullString().text());
        return nullptr;
    }
    // The constructor runs the "default" behaviour's onEnter before setPosition below, so that
    // script sees the object's position from before it is placed at the marker.
    auto* made = new Object(*definition);
    made->setPosition(position());
    return made;
}

}  // namespace minigame
