/*
 * Runs a pin through its states and draws it. The spacing constraint reports touches through
 * contactAtomic, which measures the impact and picks the next state. Update then advances that
 * state once per step: it holds an anchored standing base on its spot on the lane and sets the top
 * over the base with applyWobble. setState keeps both atoms' slide factor in step with the state,
 * and every method that reads the atoms first checks that atom 0 and atom 1 exist.
 */
#include "CocoBowl/source/Pin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Lane.h"
#include "bang/KorveldDatabase.h"
#include "math/Atom3D.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "sceneItems/SoftStroke.h"
#include "sceneItems/TurntableSprite.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"

namespace cocoBowl {

namespace {

// Half the mass of a whole pin (3.5) on each atom.
constexpr float PIN_ATOM_MASS = 1.75f;
constexpr float PIN_BOUNCE = 0.7f;
// The amplitude below which a wobble is over.
constexpr float PIN_WOBBLE_REST = 0.01f;

const Symbol& pinTypeName() {
    static const Symbol name(u"pin");
    return name;
}

const Symbol& shadowPassName() {
    static const Symbol name(u"shadow");
    return name;
}

// Snapping to zero under PIN_WOBBLE_REST makes a decaying wobble end instead of shrinking forever;
// at 0.88 per step an amplitude of 20 reaches zero after 60 steps.
void decayWobble(float& amplitude, float factor) {
    amplitude *= factor;
    if (amplitude < PIN_WOBBLE_REST) amplitude = 0.0f;
}

}  // namespace

Pin::Pin(Level& level, unsigned atomIndex) : Atomic(level, atomIndex), m_colour(math::randomInt(0, 2)) {}

Symbol Pin::typeName() const { return pinTypeName(); }

void Pin::setState(std::int32_t state) {
    // Setting the current state again changes nothing, neither the slide factor nor the wobble.
    if (state == m_state) return;
    m_state = state;
    applySlide();
    if (state == STANDING) {
        // Only the duration is cleared here, so a pin that stands again after a wobble keeps its
        // amplitude, which update then decays at 0.88 per step.
        m_wobbleDuration = 0.0f;
    } else if (state == FALLING) {
        m_wobbleTime = m_wobbleFrequency = m_wobbleAmplitude = m_wobbleDuration = 0.0f;
    }
}

void Pin::applySlide() {
    // The factor is looked up by state, so standing, wobbling and falling pins can slide
    // differently; both atoms get the same one.
    const float slide = engineOptions().slide(m_state);
    for (unsigned k = 0; k < 2; ++k)
        if (physics::Atom3D* end = atom(k)) end->slideFactor = slide;
}

void Pin::reset() {
    Atomic::reset();
    m_state = STANDING;
    m_wobbleTime = m_wobbleFrequency = m_wobbleAmplitude = m_wobbleDuration = 0.0f;
    m_anchored = true;
    for (unsigned k = 0; k < 2; ++k) {
        physics::Atom3D* end = atom(k);
        if (!end) continue;
        end->radius = m_level.pinRadius();
        end->mass = PIN_ATOM_MASS;
        end->damping = m_level.pinDrag();
        end->bounceFactor = PIN_BOUNCE;
    }
    applySlide();
}

void Pin::setPosition(const math::Vector3D& point) {
    if (physics::Atom3D* base = atom(0)) base->placeAt(point);
    if (physics::Atom3D* top = atom(1)) top->placeAt(point + math::Vector3D(0.0f, engineOptions().pinHeight, 0.0f));
}

void Pin::placeAt(const math::Vector3D& spot) {
    m_spot = spot;
    m_anchored = true;
    setPosition(spot);
}

void Pin::startWobble(float impactSquared) {
    // A zero or negative square gives impact 0 and so no wobble. Example: a square of 0.25 gives
    // impact 0.5, frequency 5, amplitude 5 and duration 0.25; a square of 4 gives impact 2, which
    // puts all three at their caps of 10, 20 and 1.
    const float impact = impactSquared > 0.0f ? std::sqrt(impactSquared) : 0.0f;
    m_wobbleTime = 0.0f;
    m_wobbleFrequency = std::min(10.0f * impact, 10.0f);
    m_wobbleAmplitude = std::min(10.0f * impact, 20.0f);
    m_wobbleDuration = std::min(0.5f * impact, 1.0f);
}

void Pin::applyWobble() {
    physics::Atom3D* base = atom(0);
    physics::Atom3D* top = atom(1);
    if (!base || !top) return;
    math::Vector3D offset(0.0f, engineOptions().pinHeight, 0.0f);
    if (m_wobbleAmplitude > 0.0f) {
        math::Quaternion tilt;
        tilt.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f),
                          std::sin(m_wobbleTime * m_wobbleFrequency) * m_wobbleAmplitude);
        offset = tilt.rotate(offset);
    }
    // The top is placed outright, overriding whatever the physics did to it this step.
    top->position = base->position + offset;
}

math::Capsule Pin::capsule() const {
    const physics::Atom3D* base = atom(0);
    const physics::Atom3D* top = atom(1);
    if (!base || !top) return math::Capsule();
    return math::Capsule(base->position, top->position, base->radius);
}

void Pin::contactAtomic(Atomic& other, const math::Vector3D& point) {
    static const Symbol STANDING_TO_FALLING(u"pinStandingToFalling");
    // Any touch, however light, frees the base from its spot, so update stops holding it there.
    m_anchored = false;
    float impact = 0.0f;
    for (unsigned k = 0; k < 2; ++k)
        if (const physics::Atom3D* end = atom(k)) impact += (end->position - end->previousPosition).length();
    const float impactSquared = impact * impact;
    const EngineOptions& options = engineOptions();
    // A falling pin ignores touches here; only standing and wobbling pins change state.
    if (m_state == STANDING) {
        if (impactSquared > options.fallingThreshold * options.fallingThreshold) {
            setState(FALLING);
            // Only standing-to-falling raises an event here; a wobbling pin that falls raises
            // none.
            raiseEventAt(STANDING_TO_FALLING, point, true);
        } else if (impactSquared > options.wobblingThreshold * options.wobblingThreshold) {
            setState(WOBBLING);
            startWobble(impactSquared);
        }
    } else if (m_state == WOBBLING) {
        if (impactSquared > options.wobblingToFallingThreshold * options.wobblingToFallingThreshold)
            setState(FALLING);
    }
}

void Pin::contactWater() { reportWater(Symbol(u"pinContactedWater")); }

void Pin::contactLava() { reportLava(Symbol(u"pinContactedLava")); }

void Pin::update(float step) {
    if (!isActive()) return;
    physics::Atom3D* base = atom(0);
    if (!base) return;
    // The water test comes first and holds in every state, so a falling pin below the water is
    // deactivated too.
    if (base->position.y < m_level.waterLevel()) {
        setActive(false);
        contactWater();
        return;
    }
    Lane* lane = m_level.lane();
    if (m_state == STANDING) {
        if (m_anchored) {
            // Without a lane the ground is height 0; the base's bottom is held on the surface at
            // the spot's x and z.
            const float ground = lane ? lane->surfaceHeight(m_spot) : 0.0f;
            base->placeAt(math::Vector3D(m_spot.x, ground + base->radius, m_spot.z));
        }
        m_wobbleTime += step;
        if (m_wobbleAmplitude > 0.0f) {
            m_wobbleFrequency += 3.5f * step;
            decayWobble(m_wobbleAmplitude, 0.88f);
        }
        applyWobble();
    } else if (m_state == WOBBLING) {
        m_wobbleTime += step;
        // At the end of the wobble a random draw below wobblingToFallingProbability makes the pin
        // fall; otherwise it stands and its top is set over the base at once.
        if (m_wobbleTime >= m_wobbleDuration) {
            if (math::randomFloat(0.0f, 1.0f) < engineOptions().wobblingToFallingProbability) {
                setState(FALLING);
            } else {
                setState(STANDING);
                applyWobble();
            }
        } else {
            m_wobbleFrequency += step;
            decayWobble(m_wobbleAmplitude, 0.99f);
            applyWobble();
        }
    }
    // Checked after the state's own step, for standing and wobbling pins alike.
    if (m_state != FALLING && lane && lane->isOffLane(base->position)) setState(FALLING);
}

void Pin::render3D(video::Canvas& canvas, Symbol pass) {
    if (!isActive()) return;
    const physics::Atom3D* base = atom(0);
    const physics::Atom3D* top = atom(1);
    if (!base || !top) return;
    if (pass == shadowPassName()) {
        math::Vector3D under, overTop;
        if (!m_level.findSurfaceBelow(base->position, under) || !m_level.findSurfaceBelow(top->position, overTop))
            return;
        const math::Vector3D lift(0.0f, 4.0f, 0.0f);
        video::drawSoftStroke(canvas, u"dot", under + lift, overTop + lift, 15.0f, false, false,
                              Color(0.0f, 0.0f, 0.0f, 0.5f));
        return;
    }
    const Lane* lane = m_level.lane();
    // The bottle is drawn with the flag set unless the lane has a solid floor and both atoms are
    // no lower than their radius less 1.
    const bool onFloor = lane && lane->hasSolidFloor() && base->position.y >= base->radius - 1.0f &&
                         top->position.y >= top->radius - 1.0f;
    video::drawBottlePin(canvas, base->position, top->position, math::Vector2D(0.35f, 0.35f), !onFloor, false, false,
                         m_colour);
    if (engineOptions().debugPins && m_state == STANDING && base->position.x != base->previousPosition.x)
        drawSlideReadout(canvas);
}

void Pin::drawSlideReadout(video::Canvas& canvas) {
    const physics::Atom3D* base = atom(0);
    char text[48];
    std::snprintf(text, sizeof text, "slide: %.2f", static_cast<double>(base->slideFactor));
    text::FormattedText readout(db(), Symbol(u"fontSmall"));
    readout.setText(string::fromASCII(text));
    readout.setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    const float radius = canvas.projectedRadius(base->position);
    canvas.pushMatrix();
    canvas.translateVector3D(base->position);
    // Only a positive radius is divided out, so a zero radius causes no division by zero.
    if (radius > 0.0f) canvas.scale(1.0f / radius, 1.0f / radius, 1.0f / radius);
    readout.render(canvas);
    canvas.popMatrix();
}

}  // namespace cocoBowl
