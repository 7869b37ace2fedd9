/*
 * Builds and moves the challenge's objects: scoops, the stack on Horatio's cone, Horatio himself,
 * the scooper, the cherry, the toucan and the sand dollar balloons. Each object's update runs the
 * base minigame::Object update first and then its own motion. Objects reach the level through
 * runningChallengeLevel, which answers null when no challenge level runs, and every caller checks
 * for that. Scoops fly under gravity until Stack::tryCatch takes one; land then reparents it to
 * the stack, which owns and deletes it from that point. The stack's sway phase sets Horatio's walk
 * target and calls the level's launchToucan at each zero crossing.
 */
#include "IceCreamParlour/source/ChallengeObjects.h"

#include <algorithm>
#include <cmath>

#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "misc/Log.h"
#include "video/Billboard2D.h"
#include "video/Renderable.h"

namespace iceCreamParlour {

namespace {

// Divide degrees by this to get radians; multiply radians by it to get degrees.
constexpr float DEGREES_PER_RADIAN = 57.29577951f;
// Taken off the scoop's vertical velocity as GRAVITY * step on each update.
constexpr float GRAVITY = 8.0f;
// The catch reach is twice this, 10 units, measured from the top.
constexpr float CATCH_RADIUS = 5.0f;
// A landed scoop sits 2 * SCOOP_HEIGHT (8) above the top, and its landing script plays halfway, at
// 4.
constexpr float SCOOP_HEIGHT = 4.0f;
// Seconds between scoops knocked off during a crash, about 15 per second.
constexpr float CRASH_INTERVAL = 0.0667f;
// Caps the top scoop's sideways swing. With the top at height 80, the sway angle is held to
// asin(40/80) = 30 degrees.
constexpr float MOST_SIDEWAYS_SWING = 40.0f;
// The most Horatio's offset moves toward its target in one update.
constexpr float HORATIO_STEP = 1.2f;

// The axis every scoop and the stack turn about.
const math::Vector3D SCOOP_AXIS(0.0f, 0.0f, -1.0f);

// -1, 0 or 1.
int signOf(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

// (x, y) turned by the degrees; a positive angle leans toward +x.
math::Vector3D turned(float x, float y, float degrees) {
    // Example: turned(0, 8, 90) gives (8, 0, 0), and turned(0, 8, 30) gives about (4, 6.93, 0).
    const float a = degrees / DEGREES_PER_RADIAN;
    return math::Vector3D(x * std::cos(a) + y * std::sin(a), -x * std::sin(a) + y * std::cos(a), 0.0f);
}

// The engine script of the name at once at the world point, with the
// arguments when given.
void runChallengeScript(Symbol name, const math::Vector3D& at, const bang::Dictionary* arguments = nullptr) {
    // With no engine the script is skipped silently.
    IceCreamParlour* engine = currentEngine();
    if (!engine) return;
    if (arguments)
        engine->callScriptAtWorldPositionWith(name, at, true, *arguments);
    else
        engine->callScriptAtWorldPosition(name, at, true);
}

// Shown on the scooper's hand while it holds nothing.
class NothingShown : public video::Renderable {
public:
    // Draws nothing, so hanging it on the hand node hides the scoop.
    void render(video::Canvas&) override {}
};

}  // namespace

// A missing definition is logged only once per name, tracked in reported. An empty shared
// definition is then returned so object construction still succeeds.
const minigame::ObjectDefinition& challengeObjectDefinition(Symbol name) {
    IceCreamParlour* engine = currentEngine();
    if (const minigame::ObjectDefinition* found = engine ? engine->objectDefinition(name) : nullptr) return *found;
    static container::Vector<Symbol> reported;
    if (reported.indexOf(name) < 0) {
        reported.put(name);
        logReport(String(u"iceCreamParlour::challenge: no object definition '") + name.toNonNullString() +
                  u"'; its objects draw nothing and collide with nothing");
    }
    // It is static, so the returned reference stays valid after the call.
    static const minigame::ObjectDefinition EMPTY;
    return EMPTY;
}

// Null both when there is no engine and when the engine's current level is not the challenge.
ChallengeLevel* runningChallengeLevel() {
    IceCreamParlour* engine = currentEngine();
    return engine && engine->isChallengeLevel() ? engine->challengeLevel() : nullptr;
}

// ---- the scoop ----------------------------------------------------------------------------------------------

Scoop::Scoop() : minigame::Object(challengeObjectDefinition(Symbol(u"challengeScoop"))) {
    transform().setAxis(SCOOP_AXIS);
}

// The timer resets only on a real change, so repeating the current state keeps m_stateTime
// running.
void Scoop::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Scoop::setFlavor(Flavor flavor) {
    m_flavor = flavor;
    setBehavior(flavorName(flavor));
}

void Scoop::setStacked() {
    // The stacked behaviour's name is the flavour's name with "Stacked" appended.
    setBehavior(Symbol((flavorName(m_flavor).toNonNullString() + u"Stacked").text()));
    setState(STACKED);
}

void Scoop::knockOff() {
    // Each velocity component is drawn from [-0.6, 0.6], and the spin from up to 360 either way
    // per second of angle.
    const float x = math::randomFloat(-0.6f, 0.6f);
    const float y = math::randomFloat(-0.6f, 0.6f);
    const float z = math::randomFloat(-0.6f, 0.6f);
    m_velocity = math::Vector3D(x, y, z);
    m_spin = math::randomFloat(-360.0f, 360.0f);
    setState(FALLING_OFF);
}

void Scoop::update(float step) {
    minigame::Object::update(step);
    m_stateTime += step;
    // A stacked scoop rides its parent stack, so gravity and flight are skipped.
    if (m_state == STACKED) return;
    // Sampled before gravity so the peak is seen on exactly one update. Example: y at 0.05 with
    // step 1/60 becomes 0.05 - 0.133 = -0.083, so scoopPeaked fires once for a FLYING scoop.
    const bool wasRising = m_velocity.y >= 0.0f;
    m_velocity = math::Vector3D(m_velocity.x, m_velocity.y - GRAVITY * step, -m_velocity.z);
    if (m_state == FLYING && wasRising && m_velocity.y < 0.0f) {
        if (ChallengeLevel* level = runningChallengeLevel()) level->scoopPeaked(*this);
    }
    fly(step);
}

void Scoop::fly(float step) {
    // Kept so tryCatch can test the whole segment moved in this update.
    m_previousPosition = worldPosition();
    // The velocity is added whole each update; only the spin is scaled by step.
    setWorldPosition(m_previousPosition + m_velocity);
    transform().setAngle(transform().angle() + step * m_spin);
}

// ---- the stack ------------------------------------------------------------------------------------------------

Stack::Stack() : minigame::Object(challengeObjectDefinition(Symbol(u"challengeCone"))) {
    transform().setAxis(SCOOP_AXIS);
}

// Deletes every scoop that ever landed, including any still falling off.
Stack::~Stack() {
    for (unsigned i = 0; i < m_scoops.size(); ++i) delete m_scoops.get(i);
    m_scoops.clear();
}

void Stack::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Stack::render3D(video::Canvas& canvas, Symbol pass) {
    minigame::Object::render3D(canvas, pass);
    for (unsigned i = 0; i < m_scoops.size(); ++i) m_scoops.get(i)->render3D(canvas, pass);
}

unsigned Stack::scoopCount() const {
    unsigned count = 0;
    // m_scoops also holds knocked-off scoops during a crash, so only STACKED ones count.
    for (unsigned i = 0; i < m_scoops.size(); ++i) count += m_scoops.get(i)->state() == Scoop::STACKED ? 1u : 0u;
    return count;
}

// The cone itself when empty. While crashing, the highest scoop still stacked; otherwise the last
// one landed.
math::Vector3D Stack::topPosition() const {
    if (m_scoops.isEmpty()) return worldPosition();
    if (m_state == CRASHING) {
        for (unsigned i = m_scoops.size(); i-- > 0;)
            if (m_scoops.get(i)->state() == Scoop::STACKED) return m_scoops.get(i)->worldPosition();
        return worldPosition();
    }
    return m_scoops.back()->worldPosition();
}

// The angle follows sine. lead is the same wave two radians behind, and Horatio walks toward it.
float Stack::sine() const { return std::sin(m_phase); }

float Stack::lead() const { return std::sin(m_phase - 2.0f); }

bool Stack::tryCatch(Scoop& scoop) {
    // Only a standing stack catches, and only a scoop that is not rising.
    if (m_state != STANDING || scoop.velocity().y > 0.0f) return false;
    const bool empty = m_scoops.isEmpty();
    const math::Vector3D top = empty ? worldPosition() : m_scoops.back()->worldPosition();
    const math::Vector3D at = scoop.worldPosition();

    // The scoop is tested over its whole last step.
    math::Vector3D nearest;
    float t = 0.0f;
    // Testing the closest point on the step's segment catches a fast scoop even when it passes the
    // top between updates.
    math::Segment(scoop.previousPosition(), at).closestPoint(top, nearest, t);
    const float reach = 2.0f * CATCH_RADIUS;
    // Squared lengths are compared, so no square root is needed: a miss is 10 or more from the
    // top.
    if ((nearest - top).lengthSquared() >= reach * reach) return false;

    // Where the scoop touches the top, no nearer than the two radii.
    math::Vector3D contact(at.x, at.y, top.z);
    // Pushes the contact out to exactly 10 from the top in x and y. Example: dx 3, dy 4 gives
    // distance 5, so contact = top + (6, 8). A scoop dead centre goes to the +x side.
    const float dx = at.x - top.x;
    const float dy = at.y - top.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < reach) {
        if (distance < 0.0001f)
            contact = math::Vector3D(top.x + reach, top.y, top.z);
        else
            contact = math::Vector3D(top.x + dx / distance * reach, top.y + dy / distance * reach, top.z);
    }
    // The scoop must have begun its step at or above the contact, so one that comes up from below
    // is refused.
    if (scoop.previousPosition().y < contact.y) return false;

    // The tilt from vertical is damped to 0.1 on the bare cone (never over 18 degrees) and 0.55 on
    // a scoop. Example: contact (6, 8) gives atan2 = 36.87 degrees, so 20.3 on a scoop and 3.7 on
    // the cone.
    float tilt = std::atan2(contact.x - top.x, contact.y - top.y) * DEGREES_PER_RADIAN;
    tilt *= empty ? 0.1f : 0.55f;
    if (std::fabs(tilt) > 60.0f) return false;

    scoop.transform().setAxis(SCOOP_AXIS);
    // The stack's own turn is subtracted because the scoop becomes its child.
    scoop.transform().setAngle(tilt - transform().angle());
    const math::Vector3D position = top + turned(0.0f, 2.0f * SCOOP_HEIGHT, tilt);
    const math::Vector3D landing = top + turned(0.0f, SCOOP_HEIGHT, tilt);
    // z is taken from the top, so the scoop joins the stack's plane.
    land(scoop, math::Vector3D(position.x, position.y, top.z), math::Vector3D(landing.x, landing.y, top.z));
    return true;
}

void Stack::land(Scoop& scoop, const math::Vector3D& position, const math::Vector3D& landingPoint) {
    static const Symbol SCOOP_LANDED(u"scoopLanded");
    static const Symbol COLOR(u"color");
    static const Symbol COMBO(u"combo");
    scoop.setStacked();
    scoop.setParent(this);
    scoop.setWorldPosition(position);
    m_scoops.put(&scoop);
    ChallengeLevel* level = runningChallengeLevel();
    bang::Dictionary arguments;
    arguments.insert(COLOR, flavorColor(scoop.flavor()).toArray());
    // Reports the combo this landing makes: the level's combo plus one, or 1 with no level.
    arguments.insert(COMBO, bang::Token(static_cast<float>((level ? level->combo() : 0) + 1)));
    runChallengeScript(SCOOP_LANDED, landingPoint, &arguments);
}

void Stack::crash() {
    // A stack crashes only once. The level is told first, and a zero timer knocks off the first
    // scoop on the next update.
    if (m_state != STANDING) return;
    if (ChallengeLevel* level = runningChallengeLevel()) level->stackCrashed();
    m_crashTime = 0.0f;
    setState(CRASHING);
}

bool Stack::hitByToucan(const Toucan& toucan) const {
    // The toucan's second collision sphere is tested; a toucan with fewer than two spheres never
    // hits.
    if (toucan.collisionSphereCount() < 2) return false;
    const math::Sphere beak = toucan.collisionSphere(1);
    for (unsigned i = 0; i < m_scoops.size(); ++i) {
        const Scoop& scoop = *m_scoops.get(i);
        if (scoop.state() == Scoop::STACKED && scoop.intersectsSphere(beak)) return true;
    }
    return false;
}

void Stack::update(float step) {
    minigame::Object::update(step);
    m_stateTime += step;
    if (m_state == STANDING)
        updateSway(step);
    else if (m_state == CRASHING)
        updateCrash(step);
}

void Stack::updateSway(float step) {
    m_previousSine = std::sin(m_phase);
    const unsigned count = scoopCount();
    // The phase moves faster where the sine is large, never less than 0.01 per update, and stops
    // with no scoop. Example: at phase π/2 with step 1/60 it gains 0.0167.
    if (count > 0) m_phase += std::max(step * std::fabs(std::sin(m_phase)), 0.01f);
    // Two degrees of sway per counted scoop, so 10 scoops give 20.
    m_amplitude = 2.0f * static_cast<float>(count);
    if (count > 0) {
        // The top scoop's height in the stack. Example: 20 scoops give amplitude 40, but at height
        // 80 the cap cuts it to 30.
        const float height = m_scoops.back()->transform().translation().y;
        if (height > MOST_SIDEWAYS_SWING) {
            const float limit = std::asin(MOST_SIDEWAYS_SWING / height) * DEGREES_PER_RADIAN;
            if (std::fabs(limit) < std::fabs(m_amplitude)) m_amplitude = std::copysign(std::fabs(limit), m_amplitude);
        }
    }
    transform().setAngle(m_amplitude * std::sin(m_phase));
    // The sign changes at each zero crossing, which is twice per 2π of phase.
    if (signOf(std::sin(m_phase)) != signOf(m_previousSine)) {
        if (ChallengeLevel* level = runningChallengeLevel()) level->launchToucan();
    }
}

void Stack::updateCrash(float step) {
    m_crashTime -= step;
    if (m_crashTime <= 0.0f) {
        // Knocks off the highest scoop still stacked, one per interval.
        for (unsigned i = m_scoops.size(); i-- > 0;) {
            if (m_scoops.get(i)->state() == Scoop::STACKED) {
                m_scoops.get(i)->knockOff();
                break;
            }
        }
        m_crashTime = CRASH_INTERVAL;
    }
    ChallengeLevel* level = runningChallengeLevel();
    // The stack updates its own scoops here. i is not advanced after a removal, so the next scoop
    // is not skipped. With no level nothing is removed.
    for (unsigned i = 0; i < m_scoops.size();) {
        Scoop* scoop = m_scoops.get(i);
        scoop->update(step);
        if (level && level->isBelowFloor(scoop->worldPosition())) {
            level->scoopCrashed(*scoop);
            delete m_scoops.removeAt(i);
            continue;
        }
        ++i;
    }
    // CRASHED only once every scoop has fallen below the floor.
    if (m_scoops.isEmpty()) setState(CRASHED);
}

// ---- Horatio ------------------------------------------------------------------------------------------------------

Horatio::Horatio() : minigame::Object(challengeObjectDefinition(Symbol(u"challengeHoratio"))) {
    // Parenting the stack carries it along as Horatio walks.
    m_stack.setParent(this);
}

void Horatio::render3D(video::Canvas& canvas, Symbol pass) {
    minigame::Object::render3D(canvas, pass);
    m_stack.render3D(canvas, pass);
}

void Horatio::setBase(const math::Vector3D& position) {
    m_base = position;
    setWorldPosition(position);
}

void Horatio::update(float step) {
    static const Symbol DEFAULT_BEHAVIOR(u"default");
    static const Symbol BALANCING_SLOW(u"balancingSlow");
    static const Symbol BALANCING_FAST(u"balancingFast");
    minigame::Object::update(step);
    m_stack.update(step);
    // Once the stack stops standing, Horatio stays where he is.
    if (m_stack.state() != Stack::STANDING) return;
    // Reach is 4 per stacked scoop, up to 40 from 10 scoops on.
    const float reach = std::min(4.0f * static_cast<float>(m_stack.scoopCount()), 40.0f);
    const float target = m_stack.lead() * reach;
    const float difference = target - m_offset;
    float speed = 0.0f;
    // Steps at most HORATIO_STEP per update. Example: offset 0 toward target 5 moves to 1.2 at
    // speed 1.2; toward target 0.5 it snaps there at speed 0.5.
    if (std::fabs(difference) > HORATIO_STEP) {
        m_offset += std::copysign(HORATIO_STEP, difference);
        speed = HORATIO_STEP;
    } else {
        m_offset = target;
        speed = std::fabs(difference);
    }
    // Faster walking bobs faster, with a height of 0.25.
    m_walkPhase += step * speed * 40.0f;
    const float bob = 0.25f * std::sin(m_walkPhase);
    setWorldPosition(m_base + math::Vector3D(m_offset, bob, 0.0f));
    // Switches to fast balancing while the sway is past half and Horatio moves faster than 0.4.
    // When that ends it drops back to slow balancing, not to default.
    if (std::fabs(m_stack.sine()) > 0.5f && speed > 0.4f) {
        if (behaviorName() == DEFAULT_BEHAVIOR || behaviorName() == BALANCING_SLOW) setBehavior(BALANCING_FAST);
    } else if (behaviorName() == BALANCING_FAST) {
        setBehavior(BALANCING_SLOW);
    }
}

// ---- the scooper ----------------------------------------------------------------------------------------------------

Scooper::Scooper() : minigame::Object(challengeObjectDefinition(Symbol(u"challengeScooper"))) {}

void Scooper::update(float step) {
    minigame::Object::update(step);
    // The growing load time drives the held scoop's grow-in in renderSkeleton.
    m_loadTime += step;
}

void Scooper::load(Flavor flavor) {
    m_loaded = true;
    m_flavor = flavor;
    m_loadTime = 0.0f;
}

void Scooper::catchBack(Flavor flavor) {
    static const Symbol CATCH(u"catch");
    m_loaded = true;
    m_flavor = flavor;
    // Starting at 0.5 shows the caught scoop at full size at once, skipping the grow-in.
    m_loadTime = 0.5f;
    setBehavior(CATCH);
}

void Scooper::renderSkeleton(video::Canvas& canvas, animation::Skeleton& skeleton) {
    static const Symbol SCOOP_NODE(u"scoop");
    static NothingShown nothing;
    animation::Node* hand = skeleton.node(SCOOP_NODE);
    // A skeleton without a "scoop" node is drawn unchanged.
    if (!hand) {
        skeleton.render(canvas);
        return;
    }
    if (!m_loaded) {
        // The override is set only for this render and cleared right after.
        hand->setOverride(&nothing);
        skeleton.render(canvas);
        hand->setOverride(nullptr);
        return;
    }
    Billboard2D held(db(), scoopBillboardName(m_flavor));
    // Size eases from 0 to 1.5 over the first half second after loading. At 0.25 seconds, t is
    // 0.5.
    const float size = math::interpolateEaseInOut(0.0f, 1.5f, std::min(m_loadTime / 0.5f, 1.0f));
    held.setInitialScale(math::Vector2D(held.initialScale().x * size, held.initialScale().y * size));
    hand->setOverride(&held);
    skeleton.render(canvas);
    hand->setOverride(nullptr);
}

void ObjectControllerChallengeScooper::behaviorFinished() {
    static const Symbol TOSS(u"toss");
    static const Symbol DEFAULT_BEHAVIOR(u"default");
    // Only a finished toss returns to default; other behaviours, such as catch, are left as they
    // are.
    if (object().behaviorName() == TOSS) object().setBehavior(DEFAULT_BEHAVIOR);
}

// ---- the cherry ------------------------------------------------------------------------------------------------------

Cherry::Cherry() : minigame::Object(challengeObjectDefinition(Symbol(u"challengeCherry"))) {}

void Cherry::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Cherry::start(const math::Vector3D& from, const math::Vector3D& to) {
    m_from = from;
    m_to = to;
    setWorldPosition(from);
    setState(FLYING);
}

void Cherry::update(float step) {
    static const Symbol CHERRY_TOP(u"cherryTop");
    minigame::Object::update(step);
    m_stateTime += step;
    if (m_state != FLYING) return;
    // t is clamped to 1. cherryTop runs once, because the state leaves FLYING at the same time.
    const float t = std::min(m_stateTime / FLIGHT_TIME, 1.0f);
    setWorldPosition(math::Vector3D(math::interpolateEaseInOut(m_from.x, m_to.x, t),
                                    math::interpolateEaseInOut(m_from.y, m_to.y, t),
                                    math::interpolateEaseInOut(m_from.z, m_to.z, t)));
    if (t >= 1.0f) {
        runChallengeScript(CHERRY_TOP, worldPosition());
        setState(LANDED);
    }
}

// ---- the toucan -------------------------------------------------------------------------------------------------------

Toucan::Toucan() : minigame::Object(challengeObjectDefinition(Symbol(u"toucan"))) {}

void Toucan::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void Toucan::update(float step) {
    minigame::Object::update(step);
    m_stateTime += step;
    // Moves by velocity times step, so the velocity is in units per second.
    setWorldPosition(worldPosition() + math::Vector3D(m_velocity.x * step, m_velocity.y * step, m_velocity.z * step));
}

void Toucan::hit() {
    static const Symbol HIT_BEHAVIOR(u"hit");
    static const Symbol TOUCAN_HIT(u"toucanHit");
    // Reverses and doubles the horizontal speed, and facing follows the new direction. Example: x
    // 3 becomes -6, facing left.
    m_velocity.x *= -2.0f;
    setFacingRight(m_velocity.x > 0.0f);
    setState(HIT);
    setBehavior(HIT_BEHAVIOR);
    runChallengeScript(TOUCAN_HIT, worldPosition());
}

// ---- the balloon --------------------------------------------------------------------------------------------------------

SandDollarBalloon::SandDollarBalloon() : minigame::Object(challengeObjectDefinition(Symbol(u"sandDollarBalloon"))) {}

void SandDollarBalloon::update(float step) {
    minigame::Object::update(step);
    // Drifts by velocity times step, with no gravity.
    setWorldPosition(worldPosition() + math::Vector3D(m_velocity.x * step, m_velocity.y * step, m_velocity.z * step));
}

}  // namespace iceCreamParlour
