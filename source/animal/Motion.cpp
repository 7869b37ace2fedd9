/*
 * Carries out each kind of motion by writing the animal's position, rotation and action every
 * update. Straight moves interpolate linearly by elapsed over duration. A walk over the ground
 * replaces y with the terrain height, and a swim tilts the animal along its path. A walk on an
 * attach line derives its progress from walkSpeed times elapsed and writes it into the animal's
 * line seat. A jump works out its launch speed, angle and flight time once in begin, then runs a
 * wind-up, flying and landing state machine. The terrain and gravity come from the current
 * island's definition; with no island the gravity is 0.
 */
#include "animal/Motion.h"

#include <cmath>

#include "animal/Action.h"
#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animation/Skeleton.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "math/Ballistics.h"
#include "math/Vector2D.h"

namespace animal {

namespace {

const island::IslandDefinition* motionIslandDefinition() {
    const island::Island* island = island::Islands::instance().currentIsland();
    return island ? island->definition() : nullptr;
}

// Zero when there is no island or definition, which makes every jump a straight flight.
float motionGravity() {
    const island::IslandDefinition* ground = motionIslandDefinition();
    return ground ? ground->gravity() : 0.0f;
}

void playMotionAction(Animal& animal, const char16_t* name) { animal.selectAction(Symbol(name)); }

// Takes the vector by value, so scaling never touches the caller's vector.
math::Vector3D motionVectorTimes(math::Vector3D v, float f) {
    v *= f;
    return v;
}

// The horizontal (x and z) squared distance.
float jumpMissSquared(const math::Vector3D& a, const math::Vector3D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Whether place a lies before place b on a line.
bool lineWalkGoesForward(const item::LinePosition& a, const item::LinePosition& b) {
    // Compares segments first, then fractions; equal places do not count as forward.
    return a.segment < b.segment || (a.segment == b.segment && a.fraction < b.fraction);
}

}  // namespace

// ---- straight moves ---------------------------------------------------------------------------------

MotionStraight::MotionStraight(Animal& animal, const math::Vector3D& from, const math::Vector3D& to, float speed)
    : Motion(animal), m_start(from), m_delta(to - from) {
    // No speed takes no time: the first update arrives.
    if (speed > 0.0f) m_duration = m_delta.length() / speed;
}

// For example, a move of length 100 at speed 50 lasts 2 s, so at 0.5 s elapsed this returns the
// start plus a quarter of the delta.
math::Vector3D MotionStraight::advance(float dt) {
    m_elapsed += dt;
    // Uses <=, so a duration of 0 finishes on the first update, even one with a dt of 0.
    if (m_duration <= m_elapsed) {
        finish();
        return m_start + m_delta;
    }
    return m_start + motionVectorTimes(m_delta, m_elapsed / m_duration);
}

MotionWalkOnGround::MotionWalkOnGround(Animal& animal, const math::Vector3D& from, const math::Vector3D& to)
    : MotionStraight(animal, from, to, animal.definition()->walkSpeed()) {}

void MotionWalkOnGround::begin() {
    animal().setRotation(0.0f);
    playMotionAction(animal(), u"walk");
}

void MotionWalkOnGround::update(float dt) {
    math::Vector3D at = advance(dt);
    // The terrain height replaces the interpolated y; without an island definition the
    // interpolated y is kept.
    if (const island::IslandDefinition* ground = motionIslandDefinition()) at.y = ground->height(at);
    animal().setPosition(at);
    animal().faceTowards(m_start + m_delta);
}

MotionSwimUnderwater::MotionSwimUnderwater(Animal& animal, const math::Vector3D& from, const math::Vector3D& to)
    : MotionStraight(animal, from, to, animal.definition()->swimSpeed()) {}

void MotionSwimUnderwater::begin() {
    animal().setRotation(0.0f);
    playMotionAction(animal(), u"swimUnderwater");
}

void MotionSwimUnderwater::update(float dt) {
    animal().setPosition(advance(dt));
    // The tilt uses x and y, the screen plane; z plays no part in the angle.
    const math::Vector2D across(m_delta.x, m_delta.y);
    // A zero vector has no angle, so a swim that only changes z leaves the rotation as it was.
    if (across.x == 0.0f && across.y == 0.0f) return;
    const float angle = across.angleTo(math::Vector2D(1.0f, 0.0f));
    // A leftward swim mirrors the animal and adds 180 degrees to the angle so the tilt still
    // follows the swim.
    if (m_delta.x < 0.0f) {
        animal().setOrientation(island::Object::LEFT);
        animal().setRotation(angle + 180.0f);
    } else {
        animal().setOrientation(island::Object::RIGHT);
        animal().setRotation(angle);
    }
}

void MotionSwimUnderwater::end() { animal().setRotation(0.0f); }

// ---- along an attach line ---------------------------------------------------------------------------

MotionWalkOnAttachLine::MotionWalkOnAttachLine(Animal& animal, item::AttachLine& line, const item::LinePosition& from,
                                               const item::LinePosition& to)
    : Motion(animal), m_line(line), m_from(from), m_to(to), m_length(line.distanceBetween(from, to)) {
    // Without a line definition the sides default to item::ALL_FLAGS. The seat side is 2 when bit
    // 2 is set, otherwise 1.
    const std::int32_t sides = line.definition() ? line.definition()->sides() : item::ALL_FLAGS;
    animal.lineSeat().side = (sides & 2) != 0 ? 2 : 1;
}

void MotionWalkOnAttachLine::begin() {
    // A walk shorter than 5.0 finishes without calling placeAnimal, so the line seat is not
    // written.
    if (m_length < 5.0f) {
        finish();
        return;
    }
    placeAnimal();
}

void MotionWalkOnAttachLine::update(float dt) {
    m_elapsed += dt;
    // Distance comes from total elapsed time rather than per-frame steps, so a change of walkSpeed
    // during the walk rescales all the progress made so far.
    const float travelled = animal().definition()->walkSpeed() * m_elapsed;
    // Past the length the animal snaps to the end place. placeAnimal still runs, and reached()
    // then gives m_to.
    if (m_length < travelled) {
        animal().setPosition(m_line.pointAt(m_to));
        finish();
    } else {
        animal().setPosition(m_line.pointAt(m_line.advance(m_from, m_to, travelled)));
    }
    placeAnimal();
}

void MotionWalkOnAttachLine::end() { animal().setRotation(0.0f); }

item::LinePosition MotionWalkOnAttachLine::reached() const {
    const float travelled = animal().definition()->walkSpeed() * m_elapsed;
    // Uses the same formula as update, so the seat written by placeAnimal matches the position
    // that was set.
    return m_length > travelled ? m_line.advance(m_from, m_to, travelled) : m_to;
}

void MotionWalkOnAttachLine::placeAnimal() {
    const item::LinePosition at = reached();
    Animal::LineSeat& seat = animal().lineSeat();
    seat.segment = at.segment;
    seat.fraction = at.fraction;
    // towardsStart is 0 when from lies before to, and 1 otherwise, including equal places.
    seat.towardsStart = lineWalkGoesForward(m_from, m_to) ? 0 : 1;
    animal().takeLineMovePosture();
}

// ---- the jump ---------------------------------------------------------------------------------------

MotionJump::MotionJump(Animal& animal, const math::Vector3D& from, const math::Vector3D& to, bool endsOnLine)
    : Motion(animal), m_from(from), m_to(to), m_endsOnLine(endsOnLine) {}

void MotionJump::begin() {
    static const Symbol hang(u"hang");
    static const Symbol brachiate(u"brachiate");
    static const Symbol dropFromHang(u"dropFromHang");
    static const Symbol jumpFromHang(u"jumpFromHang");
    Animal& jumper = animal();
    jumper.setRotation(0.0f);
    m_angle = 45.0f;
    m_speed = 0.0f;
    const float g = motionGravity();
    const float fullSpeed = jumper.definition()->jumpSpeed();
    bool found = true;
    // There are three cases. With no gravity, the jump flies straight at full speed. When the
    // solver finds no speed within jumpSpeed (tolerance 1.0), it flies straight at full speed and
    // found is false, so the angle stays 45. Otherwise the solver's speed is kept.
    if (g == 0.0f) {
        // Without gravity there is no arc (its flight time divides by g): a
        // straight flight at the full speed, towards the target.
        m_straight = true;
        m_speed = fullSpeed;
    } else if (!math::minimumLaunchSpeed(m_from, m_to, 0.0f, fullSpeed, 1.0f, g, m_speed)) {
        m_straight = true;
        m_speed = fullSpeed;
        found = false;
    }
    if (found) {
        float flat = 45.0f;
        float lob = 45.0f;
        // The flat angle is used whenever at least one angle is reported. With none, the flight is
        // straight at the solver's speed and the angle stays 45.
        if (math::launchAnglesTo(m_from, m_to, m_speed, g, flat, lob) > 0)
            m_angle = flat;
        else
            m_straight = true;
    }
    math::Vector3D direction;
    // The tilted velocity is built for straight jumps too. It drives only the arc flight and the
    // hang-drop speed check.
    math::tiltedDirection(direction, m_from, m_to, m_angle);
    m_velocity = motionVectorTimes(direction, m_speed);

    if (m_straight) {
        // For example, 200 units at speed 400 give 0.5 s; a speed of 0 gives a duration of 0.
        m_duration = m_speed > 0.0f ? (m_to - m_from).length() / m_speed : 0.0f;
    } else {
        float early = 0.0f;
        float late = 0.0f;
        // When two flight times exist, the later one wins only if m_from plus velocity times that
        // time lands horizontally nearer the target than it does for the early time.
        const int times = math::flightTimes(m_from.y - m_to.y, m_speed, m_angle, g, early, late);
        // No time at all (rounding at the very limit of reach): it lands on
        // its first step.
        m_duration = times == 0 ? 0.0f : early;
        if (times == 2 && jumpMissSquared(m_to, m_from + motionVectorTimes(m_velocity, late)) <
                              jumpMissSquared(m_to, m_from + motionVectorTimes(m_velocity, early)))
            m_duration = late;
    }

    const AnimalDefinition& kind = *jumper.definition();
    const Action* current = jumper.action();
    // A jump from "hang" or "brachiate" at no more than a quarter of jumpSpeed goes straight to
    // FLYING (jumpSpeed 400 gives a limit of 100; the check compares squares). A faster jump plays
    // "jumpFromHang" if the definition has it and stays in WIND_UP until it has played; otherwise
    // it plays "jump" and flies.
    if (current && (current->name() == hang || current->name() == brachiate)) {
        const float dropSpeed = 0.25f * fullSpeed;
        if (m_velocity.lengthSquared() <= dropSpeed * dropSpeed) {
            playMotionAction(jumper, kind.actions().contains(dropFromHang) ? u"dropFromHang" : u"jump");
            setState(FLYING);
        } else if (kind.actions().contains(jumpFromHang)) {
            playMotionAction(jumper, u"jumpFromHang");
        } else {
            playMotionAction(jumper, u"jump");
            setState(FLYING);
        }
    } else {
        // Every other pose starts in WIND_UP with "jumpWindup".
        playMotionAction(jumper, u"jumpWindup");
    }
}

bool MotionJump::hasPlayed() const {
    // With no skeleton the duration is 0, so any positive animation time counts as played.
    const animation::Skeleton* body = animal().skeleton();
    return animal().animationTime() > (body ? body->duration() : 0.0f);
}

void MotionJump::update(float dt) {
    Animal& jumper = animal();
    // The animal turns toward the target in every state, including the wind-up and the landing.
    jumper.faceTowards(m_to);
    switch (m_state) {
    case WIND_UP:
        if (hasPlayed()) {
            setState(FLYING);
            playMotionAction(jumper, u"jump");
        }
        break;
    case FLYING: {
        math::Vector3D at;
        if (m_straight) {
            m_elapsed += dt;
            if (m_duration <= m_elapsed) {
                at = m_to;
                setState(LANDING);
            } else {
                at = m_from + motionVectorTimes(m_to - m_from, m_elapsed / m_duration);
            }
        } else {
            const math::Vector3D before = jumper.position();
            // Gravity is read from the current island on every frame, and the velocity is updated
            // before it moves the position.
            m_velocity.y -= motionGravity() * dt;
            at = before + motionVectorTimes(m_velocity, dt);
            m_elapsed += dt;
            // The jump lands once the flight time has passed or the previous position is within
            // 5.0 of the target (25 is 5 squared). Either way the position snaps to m_to.
            if (m_duration < m_elapsed || (before - m_to).lengthSquared() < 25.0f) {
                at = m_to;
                setState(LANDING);
            }
        }
        jumper.setPosition(at);
        break;
    }
    default:
        // In LANDING the motion finishes once the current action, "jumpLand", has played to its
        // end.
        if (hasPlayed()) finish();
        break;
    }
}

void MotionJump::setState(std::int32_t state) {
    // Setting the same state again does nothing, so the landing step runs only once.
    if (state == m_state) return;
    m_state = state;
    if (state != LANDING) return;
    // A jump onto a line finishes at once, without the "jumpLand" animation.
    if (m_endsOnLine)
        finish();
    else
        playMotionAction(animal(), u"jumpLand");
}

// ---- instant ----------------------------------------------------------------------------------------

void MotionImmediate::begin() {
    // The motion is placed and finished inside begin, so update has nothing left to do.
    animal().setPosition(m_to);
    finish();
}

}  // namespace animal
