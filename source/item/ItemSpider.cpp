/*
 * Runs a spider on a physics thread. The definition supplies the hanging point and the reel cycle,
 * and threadLengthAt turns elapsed time into a rope length. The spider starts DANGLING on a
 * two-atom thread whose rope follows that cycle. snapThread rebuilds it as twenty atoms in two
 * ropes and switches to FALLING. A contact of the body atom, or the body dipping into the sea,
 * leads to VANISHING, and the end of that animation leads to GONE. The item's position follows the
 * thread's last atom after every step.
 */
#include "item/ItemSpider.h"

#include <cmath>

#include "animation/Skeleton.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Constraint3DIsland.h"
#include "math/Atom3D.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "math/Sphere.h"
#include "physics/Acceleration3DGravitySea.h"
#include "physics/Constraint3DPin.h"
#include "physics/Constraint3DRope.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// How fast the thread reels, in units per second.
constexpr float SPIDER_REEL_SPEED = 100.0f;
// Damping given to the body atom while it dangles.
constexpr float SPIDER_BODY_RETENTION = 0.985f;
constexpr float SPIDER_BODY_RADIUS = 25.0f;
constexpr float SPIDER_SNAPPED_BODY_MASS = 100.0f;
constexpr float SPIDER_SNAPPED_BODY_SLIDE = 0.8f;
constexpr float SPIDER_SNAPPED_THREAD_SLIDE = 0.9f;
// How far, in units, the atoms on either side of a snap, and the body, are pushed in random
// directions.
constexpr float SPIDER_SPRING_APART = 10.0f;
constexpr float SPIDER_LINE_WIDTH = 2.0f;

island::Island* spiderIsland() { return island::Islands::instance().currentIsland(); }

// The structure's update takes the previous frame's step as well as this one. Without a framework
// the current dt stands in for both.
float spiderPreviousStep(float dt) { return Framework::exists() ? Framework::instance()->frameStep() : dt; }

math::Vector3D spiderRandomPush() {
    math::Vector3D push;
    push.setRandomDirection();
    push *= SPIDER_SPRING_APART;
    return push;
}

}  // namespace

// ---- the kind -----------------------------------------------------------------------------------

void ItemSpiderDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const SPIDER_READER = u"item::ItemSpiderDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"threadPosition"), bang::TYPE_ARRAY, m_threadPosition, SPIDER_READER);
    bang::lookup(dictionary, Symbol(u"threadLength"), bang::TYPE_NUM, m_threadLength, SPIDER_READER);
    bang::lookup(dictionary, Symbol(u"plotTimeOffset"), bang::TYPE_NUM, m_plotTimeOffset, SPIDER_READER);
    bang::lookup(dictionary, Symbol(u"waitDuration"), bang::TYPE_NUM, m_waitDuration, SPIDER_READER);
}

Item* ItemSpiderDefinition::createItem() { return new ItemSpider(this); }

float ItemSpiderDefinition::threadLengthAt(float time) const {
    const float length = m_threadLength;
    const float wait = m_waitDuration;
    const float reel = length / SPIDER_REEL_SPEED;
    // Example: length 200 and wait 1 give a reel of 2 seconds and a period of 6.
    const float period = 2.0f * wait + 2.0f * reel;
    float t = time + m_plotTimeOffset;
    // Whole periods off; never for a period that would not shorten it.
    if (period > 0.0f && t > period) {
        t = std::fmod(t, period);
        // An exact multiple of the period maps to the period's end rather than to 0. Both give the
        // full length.
        if (t == 0.0f) t = period;
    }
    // A negative t, from a negative offset, also counts as fully down.
    if (t < wait) return length;
    if (t < wait + reel) return math::interpolateEaseInOut(length, 0.0f, (t - wait) / reel);
    if (t < 2.0f * wait + reel) return 0.0f;
    if (t < 2.0f * wait + 2.0f * reel) return math::interpolateEaseInOut(0.0f, length, (t - 2.0f * wait - reel) / reel);
    return length;
}

// ---- the spider ---------------------------------------------------------------------------------

ItemSpider::ItemSpider(ItemSpiderDefinition* definition) : Item(definition), m_spiderDefinition(definition) {
    setOrientation(math::randomBool() ? island::Object::LEFT : island::Object::RIGHT);
    reset();
}

ItemSpider::~ItemSpider() = default;

const math::Vector3D& ItemSpider::bodyPosition() const { return m_thread.atom(m_thread.numAtoms() - 1)->position; }

void ItemSpider::setSeaGravity() {
    // Existing accelerations are removed first, so repeated calls never stack gravity.
    m_thread.deleteAccelerations();
    island::Island* island = spiderIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    // Without a current island, or without a definition for it, the thread is left with no gravity
    // at all.
    if (!ground) return;
    m_thread.addAcceleration(
        new physics::Acceleration3DGravitySea(ground->gravity(), ground->seaLevel(), ground->waterDensity()));
}

void ItemSpider::reset() {
    const math::Vector3D& top = m_spiderDefinition->threadPosition();
    const float segment = m_spiderDefinition->threadLengthAt(0.0f);
    m_thread.setNumAtoms(2);
    m_thread.deleteConstraints();
    m_thread.numConstraintIterations = 1;
    // Zero masks keep the dangling thread out of collision detection, so only the pin and the rope
    // act on it.
    m_thread.detectMask = m_thread.responseMask = 0;
    m_pin = new physics::Constraint3DPin(0, top);
    m_rope = new physics::Constraint3DRope(0, 1, segment);
    // The structure owns both constraints from here on. m_pin and m_rope only point into it.
    m_thread.addConstraint(m_pin);
    m_thread.addConstraint(m_rope);
    setSeaGravity();
    for (unsigned i = 0; i < 2; ++i)
        m_thread.atom(i)->placeAt(top - math::Vector3D(0.0f, segment * static_cast<float>(i), 0.0f));
    m_thread.atom(1)->damping = SPIDER_BODY_RETENTION;
    m_snapIndex = 0;
    // When the spider is already DANGLING, setState returns early, so neither the state time nor
    // the skeleton is reset.
    setState(DANGLING);
    setPosition(bodyPosition());
}

void ItemSpider::setState(std::int32_t state) {
    // Asking for the current state does nothing, so m_time keeps counting.
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
    switch (state) {
        case DANGLING: setSkeleton(Symbol(u"spiderRedWiggle")); break;
        case FALLING: setSkeleton(Symbol(u"spiderRedFall")); break;
        case VANISHING: setSkeleton(Symbol(u"spiderRedDisappear")); break;
        // GONE and STATE_NONE get the empty skeleton.
        default: setSkeleton(Symbol::empty()); break;
    }
}

void ItemSpider::stepThread(float dt) {
    m_thread.update(spiderPreviousStep(dt), dt);
    setPosition(bodyPosition());
}

void ItemSpider::update(float dt) {
    if (m_state == GONE) return;
    Item::update(dt);
    m_time += dt;
    if (m_state == DANGLING) {
        const float length = m_spiderDefinition->threadLengthAt(m_time);
        // The cycle length is shared between the rope's segments. The dangling thread has one
        // segment, so the rope takes the whole length.
        if (m_rope) m_rope->length = length / static_cast<float>(m_thread.numAtoms() - 1);
        stepThread(dt);
    } else if (m_state == VANISHING) {
        const animation::Skeleton* look = skeleton();
        // With no skeleton the duration counts as 0, so the spider is gone as soon as the
        // animation time is positive.
        if ((look ? look->duration() : 0.0f) < animationTime()) setState(GONE);
    }
    if (m_state != GONE) stepThread(dt);
    // The sea touches it too: the body floats far too well to sink to the
    // sea floor, and would bob on the water for ever.
    if (m_state == FALLING && bodyInSea()) setState(VANISHING);
}

bool ItemSpider::bodyInSea() const {
    island::Island* island = spiderIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    if (!ground || m_thread.numAtoms() == 0) return false;
    const physics::Atom3D& body = *m_thread.atom(m_thread.numAtoms() - 1);
    // The bottom of the body's sphere is compared with sea level. Example: y 30 and radius 25
    // against sea level 10 give 5 < 10, so the body is in the sea.
    return body.position.y - body.radius < ground->seaLevel();
}

void ItemSpider::render3D(video::Canvas& canvas, Symbol pass) {
    if (m_state != GONE) Item::render3D(canvas, pass);
}

void ItemSpider::renderShadow(video::Canvas& canvas) {
    if (m_state != GONE) Item::renderShadow(canvas);
}

void ItemSpider::draw2D(video::Canvas& canvas) {
    if (m_state == GONE) return;
    island::Island* island = spiderIsland();
    if (island) {
        video::Camera& camera = island->camera();
        if (m_state == DANGLING) {
            // A whole thread is one line from the hanging point to the body.
            canvas.drawLine(camera.project(m_spiderDefinition->threadPosition()), camera.project(bodyPosition()),
                            Color(1.0f, 1.0f, 1.0f, 1.0f), SPIDER_LINE_WIDTH);
        } else {
            float alpha = 1.0f;
            if (m_state == VANISHING) {
                const animation::Skeleton* look = skeleton();
                const float duration = look ? look->duration() : 0.0f;
                // The pieces fade with the vanishing animation. Example: duration 2 and time 0.5
                // give alpha 0.75. Without a positive duration they are invisible.
                alpha = duration > 0.0f && animationTime() < duration ? 1.0f - animationTime() / duration : 0.0f;
            }
            const Color white(1.0f, 1.0f, 1.0f, alpha);
            for (unsigned i = 1; i < m_thread.numAtoms(); ++i) {
                // The segment between atoms snap − 1 and snap is the break, so skipping it leaves
                // two pieces.
                if (i == m_snapIndex) continue;
                canvas.drawLine(camera.project(m_thread.atom(i - 1)->position),
                                camera.project(m_thread.atom(i)->position), white, SPIDER_LINE_WIDTH);
            }
        }
    }
    // The spider is drawn after the thread, so it appears over it.
    Item::draw2D(canvas);
}

void ItemSpider::contact(physics::WorldGeometry&, physics::Structure3D& structure, unsigned atomIndex) {
    // Only the body, the structure's last atom, counts, and only while falling.
    if (m_state == FALLING && atomIndex + 1 == structure.numAtoms()) setState(VANISHING);
}

bool ItemSpider::threadHitBy(const math::Sphere& sphere) const {
    math::Vector3D nearest;
    // Each segment between consecutive atoms is tested; the nearest point that intersectsSphere
    // reports is not used.
    for (unsigned i = 1; i < m_thread.numAtoms(); ++i)
        if (math::Segment(m_thread.atom(i - 1)->position, m_thread.atom(i)->position).intersectsSphere(sphere, nearest))
            return true;
    return false;
}

void ItemSpider::snapThread(const math::Vector3D& where) {
    // A copy: the point may be one of the thread's own atoms, which the new thread replaces.
    const math::Vector3D point = where;
    const unsigned last = SNAPPED_ATOMS - 1;
    m_thread.setNumAtoms(SNAPPED_ATOMS);
    physics::Atom3D& body = *m_thread.atom(last);
    body.radius = SPIDER_BODY_RADIUS;
    body.mass = SPIDER_SNAPPED_BODY_MASS;
    body.slideFactor = SPIDER_SNAPPED_BODY_SLIDE;

    const math::Vector3D& top = m_spiderDefinition->threadPosition();
    // The cycle's length at the current state time is shared by 19 segments. Example: a length of
    // 190 gives 10 units each. All twenty atoms are laid in a straight vertical line from the
    // hanging point, whatever the thread's swing was.
    const float segment = m_spiderDefinition->threadLengthAt(m_time) / static_cast<float>(last);
    for (unsigned i = 0; i < SNAPPED_ATOMS; ++i) {
        physics::Atom3D& atom = *m_thread.atom(i);
        atom.placeAt(top - math::Vector3D(0.0f, segment * static_cast<float>(i), 0.0f));
        if (i != last) atom.slideFactor = SPIDER_SNAPPED_THREAD_SLIDE;
    }

    // The atom nearest to the point (the first of equals), kept off both ends
    // so that each piece has a segment at least.
    unsigned snap = 0;
    float nearest = (m_thread.atom(0)->position - point).length();
    for (unsigned i = 1; i < SNAPPED_ATOMS; ++i) {
        const float distance = (m_thread.atom(i)->position - point).length();
        if (distance < nearest) {
            nearest = distance;
            snap = i;
        }
    }
    // The index is clamped to 1 … last − 1. This way neither the pinned atom 0 nor the body begins
    // the lower piece.
    if (snap == 0) snap = 1;
    if (snap == last) snap = last - 1;
    m_snapIndex = snap;

    const math::Vector3D apart = spiderRandomPush();
    // The two atoms beside the break move in opposite directions by the same push. The body gets a
    // push of its own.
    m_thread.atom(snap - 1)->position += apart;
    m_thread.atom(snap)->position -= apart;
    body.position += spiderRandomPush();

    // Deleting the constraints also deletes the dangling pin and rope, so the pointers to them are
    // cleared at once.
    m_thread.deleteConstraints();
    m_pin = nullptr;
    m_rope = nullptr;
    m_thread.addConstraint(new physics::Constraint3DPin(0, top));
    // One rope spans atoms 0 … snap − 1 and one spans snap … last; the pin holds atom 0 at the
    // hanging point.
    m_thread.addConstraint(new physics::Constraint3DRope(0, snap - 1, segment));
    m_thread.addConstraint(new physics::Constraint3DRope(snap, last, segment));
    m_thread.addConstraint(new Constraint3DIsland(this));
    // More constraint iterations than the single one used while dangling, for the longer thread.
    m_thread.numConstraintIterations = 4;
    // The flag keeps a later snap from registering this listener with the structure twice.
    if (!m_listening) {
        m_thread.addContactListener(this);
        m_listening = true;
    }
    // Collision masks are switched on now, so contact can report the body touching something.
    m_thread.detectMask = m_thread.responseMask = 0xffff;

    setState(FALLING);
    // The script runs at the break atom's position after the push.
    const math::Vector3D broken = m_thread.atom(snap)->position;
    if (island::Island* island = spiderIsland()) island->runScriptAt(Symbol(u"spiderThreadSnapped"), broken, true);
}

}  // namespace item
