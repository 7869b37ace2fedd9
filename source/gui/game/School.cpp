/*
 * Simulates and draws a school of fish as the atoms of a Structure2D. read builds the atoms and
 * one spacing constraint, sets drag and radius, and scatters the fish at rest. update counts down
 * a timer and, when it runs out, kicks every fish towards a random point before stepping the
 * structure. renderSelf draws a shadow pass, then a picture pass. All randomness comes from the
 * widget's own generator.
 */
#include "gui/game/School.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "physics/Constraint2DSpacing.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/View2D.h"

namespace GUI {

namespace {

constexpr const char16_t* SCHOOL_READER = u"GUI::School::read";
const math::Vector2D SCHOOL_SHADOW_OFFSET(-8.0f, -8.0f);
const math::Vector2D SCHOOL_HEADING(0.0f, 1.0f);

}  // namespace

School::School() = default;
School::~School() = default;

void School::read(const bang::Dictionary& dictionary) {
    static const Symbol BILLBOARD(u"billboard");
    static const Symbol NUM_FISH(u"numFish");
    static const Symbol FISH_DRAG(u"fishDrag");
    static const Symbol FISH_RADIUS(u"fishRadius");
    static const Symbol BOOST_SPEED(u"boostSpeed");
    Widget::read(dictionary);
    bang::Dictionary picture;
    if (bang::lookup(dictionary, BILLBOARD, bang::TYPE_DICT, picture, SCHOOL_READER)) {
        m_billboard = std::make_unique<Billboard2D>();
        m_billboard->read(db(), picture);
    }
    float fishCount = 0.0f;
    if (bang::lookup(dictionary, NUM_FISH, bang::TYPE_NUM, fishCount, SCHOOL_READER)) {
        // Clamping to 1e9 before the cast keeps the conversion to unsigned in range. Negative,
        // zero and NaN counts give 0. For example, numFish 300 is logged and cut to 256.
        unsigned n = fishCount > 0.0f ? static_cast<unsigned>(std::min(fishCount, 1e9f)) : 0u;
        if (n > MAX_FISH) {
            logReportf(u"%s: %u fish asked for, %u kept", SCHOOL_READER, n, MAX_FISH);
            n = MAX_FISH;
        }
        // Old constraints go first, so the structure ends with one spacing constraint over atoms 0
        // to n-1 of the new count.
        m_structure.deleteConstraints();
        m_structure.setNumAtoms(n);
        if (n > 0) m_structure.addConstraint(new physics::Constraint2DSpacing(0, n - 1));
    }
    float drag = 0.97f;
    float radius = 0.5f;
    bang::lookup(dictionary, FISH_DRAG, bang::TYPE_NUM, drag, SCHOOL_READER);
    bang::lookup(dictionary, FISH_RADIUS, bang::TYPE_NUM, radius, SCHOOL_READER);
    // Runs on every read, even without numFish. An absent fishDrag or fishRadius resets every fish
    // to 0.97 and 0.5, and the fish are reshuffled.
    for (unsigned i = 0; i < m_structure.numAtoms(); ++i) {
        physics::Atom2D* fish = m_structure.atomAt(i);
        fish->drag = drag;
        fish->radius = radius;
        // x is drawn in its own statement because C++ leaves the order of argument evaluation
        // unspecified. This fixes which random number goes to x.
        const float x = m_random.nextFloat(-3.0f, 3.0f);
        fish->position.set(x, m_random.nextFloat(-3.0f, 3.0f));
        fish->previousPosition = fish->position;
    }
    bang::lookup(dictionary, BOOST_SPEED, bang::TYPE_NUM, m_boostSpeed, SCHOOL_READER);
}

void School::update(float step) {
    Widget::update(step);
    m_boostTimer -= step;
    if (m_boostTimer <= 0.0f) {
        // 3 times 0.5..2.5 gives 1.5 to 7.5 seconds. The timer starts at 0, so the first update
        // already pushes.
        m_boostTimer = 3.0f * m_random.nextFloat(0.5f, 2.5f);
        const float x = m_random.nextFloat(-10.0f, 10.0f);
        pushTowards(math::Vector2D(x, m_random.nextFloat(-7.5f, 7.5f)));
    }
    m_structure.update(step);
}

void School::pushTowards(const math::Vector2D& target) {
    const float k = m_random.nextFloat(0.5f, 1.1f) * m_boostSpeed;
    for (unsigned i = 0; i < m_structure.numAtoms(); ++i) {
        physics::Atom2D* fish = m_structure.atomAt(i);
        math::Vector2D towards = target - fish->position;
        if (towards.x != 0.0f || towards.y != 0.0f) towards.normalize();
        // The motion is position minus previousPosition, the same difference renderSelf turns into
        // a heading. Setting previousPosition k behind along the unit direction gives a step of k.
        // A fish exactly on the target gets previousPosition equal to position and stops.
        fish->previousPosition = fish->position - math::Vector2D(towards.x * k, towards.y * k);
    }
}

math::Vector2D School::screenPointOf(const math::Vector2D& world) {
    const video::View2D* view = video::Canvas::engineView();
    // Without an engine view, world coordinates are used unchanged as screen points.
    return view ? view->worldToScreen(world) : world;
}

void School::renderSelf(video::Canvas& canvas) {
    if (!m_billboard) return;
    const unsigned count = m_structure.numAtoms();
    // Shadows go first, in quarter-opacity black, so the pictures cover them. Their offset is
    // added after the screen transform, so it stays 8 pixels at any view scale.
    m_billboard->setInitialColor(Color(0.0f, 0.0f, 0.0f, 0.25f));
    for (unsigned i = 0; i < count; ++i) {
        const physics::Atom2D* fish = m_structure.atomAt(i);
        m_billboard->setInitialRotation((fish->position - fish->previousPosition).angleTo(SCHOOL_HEADING));
        m_billboard->setPosition(screenPointOf(fish->position) + SCHOOL_SHADOW_OFFSET);
        m_billboard->render(canvas);
    }
    m_billboard->setInitialScale(math::Vector2D(1.0f, 1.0f));
    m_billboard->setInitialColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    for (unsigned i = 0; i < count; ++i) {
        const physics::Atom2D* fish = m_structure.atomAt(i);
        m_billboard->setInitialRotation((fish->position - fish->previousPosition).angleTo(SCHOOL_HEADING));
        m_billboard->setPosition(screenPointOf(fish->position));
        m_billboard->render(canvas);
    }
}

}  // namespace GUI
