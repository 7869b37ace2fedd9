/*
 * Places, reads, draws and collides level objects, and implements three kinds built on them.
 * Object reads its placement from a dictionary and wraps drawing in beginRender and endRender,
 * which push and pop the canvas matrix and possibly the first state flag, so they must come in
 * pairs. It tests contacts against its definition's shapes through collisionTransform. FixedObject
 * keeps a state index, a clock and an owned particle system, which setState replaces; onContact
 * runs the state's script and acts on the dictionary it returns. PathObject and WhirlpoolObject
 * advance their own clock and pose a skeleton with it.
 */
#include "PufferPopper/source/Object.h"

#include "PufferPopper/source/CollisionGeometry.h"
#include "PufferPopper/source/ObjectDefinition.h"
#include "PufferPopper/source/PufferPopper.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "billboard/Billboard3D.h"
#include "math/Matrix.h"
#include "math/MatrixStack.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "string/XString.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pufferPopper {

namespace {

// A skeleton's units are this much of the world's.
constexpr float SKELETON_UNIT = 1.0f / 32.0f;

// A null or empty symbol text counts as the unnamed pass; every render3D here draws only in that
// pass.
bool isUnnamedPass(Symbol pass) { return !pass.text() || !*pass.text(); }

// Returns null when there is no database or the name is empty, so callers skip drawing without
// asking the skeleton manager.
animation::Skeleton* namedSkeleton(Symbol name) {
    KorveldDatabase* database = db();
    if (!database || !name.text() || !*name.text()) return nullptr;
    return database->skeletonManager()->skeleton(name);
}

// Draws the skeleton posed at the age, lying flat unless `upright`.
void renderPosedSkeleton(video::Canvas& canvas, animation::Skeleton& skeleton, float age, bool upright) {
    canvas.pushMatrix();
    // The 90 degree turn about -x lays the drawing plane flat; the push and pop keep it from
    // reaching the caller's matrix.
    if (!upright) canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    skeleton.pose(age);
    skeleton.render(canvas);
    canvas.popMatrix();
}

}  // namespace

// ---- every object --------------------------------------------------------------------------------

void Object::read(const bang::Dictionary& dictionary) {
    // A missing or wrong-typed key leaves its field at the class default, so a dictionary with
    // only "translation" still gives a usable object.
    static const Symbol TAG(u"tag");
    static const Symbol TRANSLATION(u"translation");
    static const Symbol AXIS(u"axis");
    static const Symbol ANGLE(u"angle");
    static const Symbol SCALE(u"scale");
    static const Symbol DEPTH_TEST_OVERRIDE(u"depthTestOverride");
    const char16_t* const reader = u"pufferPopper::Object::read";
    bang::lookup(dictionary, TAG, bang::TYPE_SYMBOL, m_tag, reader);
    bang::lookup(dictionary, TRANSLATION, bang::TYPE_ARRAY, m_translation, reader);
    bang::lookup(dictionary, AXIS, bang::TYPE_ARRAY, m_axis, reader);
    bang::lookup(dictionary, ANGLE, bang::TYPE_NUM, m_angle, reader);
    bang::lookup(dictionary, SCALE, bang::TYPE_NUM, m_scale, reader);
    bang::lookup(dictionary, DEPTH_TEST_OVERRIDE, bang::TYPE_SYMBOL, m_depthTestOverride, reader);
}

void Object::write(bang::Dictionary& dictionary) const {
    static const Symbol WORLD_POSITION(u"worldPosition");
    static const Symbol SCREEN_POSITION(u"screenPosition");
    // Both positions come from the translation; with no current engine the screen position is a
    // default vector.
    dictionary.insert(WORLD_POSITION, m_translation.toArray());
    PufferPopper* engine = currentEngine();
    const math::Vector2D screen = engine ? engine->projectToScreen(m_translation) : math::Vector2D();
    dictionary.insert(SCREEN_POSITION, screen.toArray());
}

// Delegates to the definition, which every object made from it shares.
void Object::reset() { m_definition.reset(); }

void Object::beginRender(video::Canvas& canvas) {
    canvas.pushMatrix();
    // The order is translation, camera rotation, then the object's own rotation and scale, so
    // rotation and scale act in the object's local frame.
    canvas.translateVector3D(m_translation);
    if (m_definition.faceCamera()) {
        if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    }
    canvas.rotateAxis(m_angle, m_axis);
    // At scale 2 the canvas is scaled by 2 / 32 = 0.0625, which maps skeleton units into the
    // world.
    const float s = m_scale * SKELETON_UNIT;
    canvas.scale(s, s, s);
    // endRender pops this flag under the same test, so m_depthTestOverride must not change between
    // the two calls.
    if (m_depthTestOverride) canvas.pushFirstStateFlag(true);
}

void Object::endRender(video::Canvas& canvas) {
    canvas.popMatrix();
    if (m_depthTestOverride) canvas.popFirstStateFlag();
}

math::Matrix Object::collisionTransform() const {
    math::MatrixStack stack;
    stack.push();
    stack.translate(m_translation);
    // The rotation is skipped at angle 0. Unlike beginRender, this placement has no camera facing
    // and no 1/32 factor.
    if (m_angle != 0.0f) stack.rotate(m_axis, m_angle);
    stack.scale(m_scale, m_scale, m_scale);
    return stack.top();
}

bool Object::sweptContact(const math::Capsule& capsule, math::Vector3D& outPoint) const {
    const math::Matrix transform = collisionTransform();
    const container::Vector<CollisionGeometry*>& shapes = m_definition.geometry();
    // Returns at the first shape, in definition order, that reports contact; outPoint then holds
    // that shape's point.
    for (unsigned i = 0; i < shapes.size(); ++i)
        if (shapes.get(i)->sweptContact(transform, capsule, outPoint)) return true;
    return false;
}

// ---- fixed ---------------------------------------------------------------------------------------

FixedObject::FixedObject(const FixedObjectDefinition& definition)
    : Object(definition), m_fixedDefinition(definition) {
    // m_state is already 0, so this takes the same-state path; the clock is 0 either way, and
    // state 0's particle system is created.
    setState(0);
}

FixedObject::~FixedObject() { delete m_particleSystem; }

void FixedObject::update(float step) {
    m_stateTime += step;
    if (m_particleSystem) m_particleSystem->update(step);
}

bool FixedObject::popsBubbles() const {
    const FixedObjectDefinition::State* current = m_fixedDefinition.state(m_state);
    // Without a state at this index, including a definition with no states, the object pops
    // bubbles.
    return current ? current->popsBubbles : true;
}

void FixedObject::setState(unsigned index) {
    // same is taken before m_state changes; only a state entered again can keep its clock.
    const bool same = index == m_state;
    m_state = index;
    // The old particle system is deleted even when the same state is entered again, so its
    // particles always restart.
    delete m_particleSystem;
    m_particleSystem = nullptr;
    const FixedObjectDefinition::State* current = m_fixedDefinition.state(m_state);
    if (!current) {
        // For an index out of range, m_state still holds that index; the object gets no particle
        // system, and render3D draws nothing for it.
        m_stateTime = 0.0f;
        return;
    }
    // An empty name, or a name the factory has no definition for, leaves the object without a
    // particle system.
    if (current->particleSystem.text() && *current->particleSystem.text()) {
        if (KorveldDatabase* database = db()) {
            if (ParticleSystemDefinition* system =
                    database->particleSystemFactory()->particleSystemDefinition(current->particleSystem))
                m_particleSystem = system->create();
        }
    }
    // Example: a state whose skeleton lasts 2 s, entered again at clock 1.2, keeps 1.2; at clock
    // 2.5, or when another state is entered, the clock goes to 0.
    animation::Skeleton* skeleton = same ? namedSkeleton(current->skeleton) : nullptr;
    // A running animation of the state entered again keeps its time.
    if (!skeleton || m_stateTime > skeleton->duration()) m_stateTime = 0.0f;
}

void FixedObject::setStateByName(Symbol name) {
    // Linear search; the first state with the name wins, and an unknown name leaves the state as
    // it is.
    for (unsigned i = 0; i < m_fixedDefinition.stateCount(); ++i) {
        if (m_fixedDefinition.state(i)->name == name) {
            setState(i);
            return;
        }
    }
}

void FixedObject::onContact(float) {
    static const Symbol TIME(u"time");
    static const Symbol METHOD(u"method");
    static const Symbol STATE(u"state");
    static const Symbol SET_STATE(u"setState");
    static const Symbol DEACTIVATE(u"deactivate");
    const char16_t* const reader = u"pufferPopper::FixedObject::onContact";
    const FixedObjectDefinition::State* current = m_fixedDefinition.state(m_state);
    PufferPopper* engine = currentEngine();
    // Nothing runs without a state, a non-empty procedure and an engine.
    if (!current || current->onContact.size() == 0 || !engine) return;
    bang::Interpreter* process = engine->scriptManager().spawnUnnamed(current->onContact);
    if (!process) return;
    bang::Dictionary arguments;
    // The script's single argument is a dictionary holding worldPosition, screenPosition and time.
    write(arguments);
    arguments.insert(TIME, bang::Token(m_stateTime));
    process->push(bang::Token(arguments));
    process->runToCompletion();
    // The stack size is read before the script manager hands back the result. Only a stack of
    // exactly one value is acted on; zero or several values end the call silently.
    const unsigned left = process->stackSize();
    const bang::Token result = engine->scriptManager().runToCompletion(process);
    if (left != 1) return;
    if (result.type() != bang::TYPE_DICT) {
        logReport(String(reader) + u": the contact procedure left type '" + bang::typeName(result.type()) +
                  u"', should leave a dictionary; nothing changes");
        return;
    }
    Symbol method;
    if (!bang::lookup(result.dictionary(), METHOD, bang::TYPE_SYMBOL, method, reader)) {
        logReport(String(reader) + u": the contact procedure's dictionary has no \"method\"; nothing changes");
        return;
    }
    if (method == SET_STATE) {
        Symbol state;
        // A missing or non-symbol "state" changes nothing, and setStateByName ignores unknown
        // names.
        if (bang::lookup(result.dictionary(), STATE, bang::TYPE_SYMBOL, state, reader)) setStateByName(state);
    } else if (method == DEACTIVATE) {
        // Only the active flag changes; the state, its clock and its particle system stay.
        setActive(false);
    } else {
        logReport(String(reader) + u": method '" + method.toNonNullString() +
                  u"' is neither setState nor deactivate; nothing changes");
    }
}

void FixedObject::render3D(video::Canvas& canvas, Symbol pass) {
    if (!isUnnamedPass(pass)) return;
    const FixedObjectDefinition::State* current = m_fixedDefinition.state(m_state);
    beginRender(canvas);
    if (current) {
        if (animation::Skeleton* skeleton = namedSkeleton(current->skeleton)) {
            canvas.pushMatrix();
            // skeletonScale scales x and y on top of beginRender's scale; z stays 1.
            canvas.scale(current->skeletonScale.x, current->skeletonScale.y, 1.0f);
            skeleton->pose(m_stateTime);
            skeleton->render(canvas);
            canvas.popMatrix();
        }
        if (m_particleSystem) {
            canvas.pushMatrix();
            // The particle system has its own offset and scale. Each part's push and pop keeps its
            // transform out of the other part.
            canvas.translateVector3D(current->particleSystemPosition);
            canvas.scale(current->particleSystemScale.x, current->particleSystemScale.y, 1.0f);
            m_particleSystem->render(canvas);
            canvas.popMatrix();
        }
    }
    endRender(canvas);
}

// ---- path ----------------------------------------------------------------------------------------

PathObject::PathObject(const PathObjectDefinition& definition) : Object(definition), m_pathDefinition(definition) {}

void PathObject::render3D(video::Canvas& canvas, Symbol pass) {
    if (!isUnnamedPass(pass)) return;
    // faceCamera turns the object toward the camera in beginRender and, here, keeps the skeleton
    // and billboard upright; otherwise both lie flat.
    const bool upright = m_pathDefinition.faceCamera();
    beginRender(canvas);
    if (animation::Skeleton* skeleton = namedSkeleton(m_pathDefinition.skeleton()))
        renderPosedSkeleton(canvas, *skeleton, m_time, upright);
    // When the definition has both a skeleton and a billboard, both are drawn.
    if (Billboard3D* billboard = m_pathDefinition.billboard()) {
        canvas.pushMatrix();
        if (!upright) canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
        billboard->render(canvas);
        canvas.popMatrix();
    }
    endRender(canvas);
}

// ---- whirlpool -----------------------------------------------------------------------------------

void WhirlpoolObject::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol WHIRLPOOL(u"whirlpool");
    if (!isUnnamedPass(pass)) return;
    beginRender(canvas);
    // upright is always false here, whatever faceCamera says. Without a skeleton named
    // "whirlpool", only the placement is pushed and popped.
    if (animation::Skeleton* skeleton = namedSkeleton(WHIRLPOOL)) renderPosedSkeleton(canvas, *skeleton, m_time, false);
    endRender(canvas);
}

}  // namespace pufferPopper
