/*
 * Moves, blinks and draws the three decorative insects, and builds them from a dictionary. Each
 * update adds the time step to the clock. Each insect then samples one shared noise slice twice,
 * at its clock plus its random phase, to get a heading and a step length, and moves one step. The
 * insects' reset sends them back to the origin. The firefly is drawn with billboard passes; the
 * dragonfly and the ladybug are drawn with a posed skeleton. createEntity2D picks the class from
 * the "type" symbol, then lets the new insect read the rest of the dictionary.
 */
#include "sceneItems/Entity2D.h"

#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Noise.h"
#include "math/Random.h"
#include "math/Vector3D.h"
#include "misc/Log.h"
#include "scene/ComponentServices.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace video {

namespace {

// A random offset added to the clock before the path noise is sampled, so insects made at the same
// moment follow different stretches of the same noise.
float newInsectPhase() { return math::randomFloat(0.0f, 100.0f); }

// Poses the named skeleton at the time and draws it at the position, scaled.
void drawInsectSkeleton(Canvas& canvas, const char16_t* name, float time, const math::Vector2D& position,
                        float scaleX, float tilt) {
    // If the skeleton is missing, nothing is drawn and the matrix stack is left alone, because the
    // push comes only after this check.
    game::SkeletonServices& skeletons = game::skeletonServices();
    animation::Skeleton* skeleton = skeletons.skeleton(Database::defaultDatabase(), Symbol(name));
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateXY(position.x, position.y);
    // The y scale is always 0.4 and only x varies, so a negative scaleX mirrors the insect left to
    // right without turning it upside down.
    canvas.scale(scaleX, 0.4f, 1.0f);
    // The tilt turns about -z; a zero tilt skips the rotation entirely.
    if (tilt != 0.0f) canvas.rotate(tilt, 0.0f, 0.0f, -1.0f);
    skeletons.render(*skeleton, time, canvas);
    canvas.popMatrix();
}

}  // namespace

// ---- Entity2D ----------------------------------------------------------------------------------

void Entity2D::update(float step) { m_time += step; }

void Entity2D::read(const bang::Dictionary& dictionary) {
    static const Symbol positionKey(u"position");
    bang::lookup(dictionary, positionKey, bang::TYPE_ARRAY, m_position, u"video::Entity2D::read");
}

void Entity2D::write(bang::Dictionary& dictionary) const {
    dictionary.insert(Symbol(u"type"), bang::Token(typeName()));
    // (0, 0) is the member's default, so leaving it out of the dictionary loses nothing.
    if (m_position.x != 0.0f || m_position.y != 0.0f) {
        bang::Array position;
        position.append(bang::Token(m_position.x));
        position.append(bang::Token(m_position.y));
        dictionary.insert(Symbol(u"position"), bang::Token(position));
    }
}

void Entity2D::reset() { m_time = 0.0f; }

// y and z are fixed, so every insect samples the same one-dimensional slice of the noise; only s,
// and through it the phase, sets the insects apart.
float Entity2D::pathNoise(float s) { return math::noise3D(math::Vector3D(s, 1.234f, 2.345f)); }

void Entity2D::restartPath() {
    m_time = 0.0f;
    m_position.set(0.0f, 0.0f);
    m_phase = newInsectPhase();
}

void Entity2D::step(math::Vector2D unit, float degrees, float speed, bool mirrored) {
    // The heading is measured from the given unit vector: up for fireflies and dragonflies, right
    // for ladybugs. Mirroring negates x after the rotation, so a left-facing path is the
    // right-facing one reflected.
    unit.rotate(degrees);
    if (mirrored) unit.x = -unit.x;
    // The move is speed units per call whatever the time step; for example, speed 4 along (0, 1)
    // adds 4 to y on each call.
    m_position.x += unit.x * speed;
    m_position.y += unit.y * speed;
    // reset is virtual, so an insect goes back to (0, 0) with a new phase here; the check uses the
    // position after this move.
    if (m_resetHeight < m_position.y) reset();
}

// ---- Firefly -----------------------------------------------------------------------------------

Firefly::Firefly() { m_phase = newInsectPhase(); }

Symbol Firefly::typeName() const { return Symbol(u"firefly"); }

void Firefly::reset() { restartPath(); }

void Firefly::update(float step) {
    Entity2D::update(step);
    m_blinkTimer -= step;
    // When the timer runs out, the state flips and a fresh duration is drawn: lit spells last 1 to
    // 6, dark ones 0.2 to 1. Any overshoot below zero is dropped, not carried over.
    if (m_blinkTimer <= 0.0f) {
        m_lit = !m_lit;
        m_blinkTimer = m_lit ? math::randomFloat(1.0f, 6.0f) : math::randomFloat(0.2f, 1.0f);
    }
    const float s = m_time + m_phase;
    // The heading turns from straight up by noise x 180 degrees; the speed samples the noise at
    // 1.5 s, so it does not move in step with the heading.
    Entity2D::step(math::Vector2D(0.0f, 1.0f), pathNoise(s) * 180.0f, pathNoise(1.5f * s) * 3.0f + 2.5f, false);
}

void Firefly::render(Canvas& canvas) {
    // One billboard serves every pass, so each lit pass sets its own blend, scale and colour
    // rather than keeping the previous pass's.
    Billboard2D dot(db(), Symbol(u"fuzzyDot"));
    dot.setPosition(m_position);
    struct Pass {
        RenderState::BlendStyle blend;
        float scale;
        Color color;
    };
    if (m_lit) {
        // Drawn in order: a narrow glow, a wide faint glow, then an opaque white core on top.
        const Pass passes[] = {
            {RenderState::BLEND_ADDITIVE, 2.0f, Color(0.3f, 1.0f, 0.3f, 0.5f)},
            {RenderState::BLEND_ADDITIVE, 6.0f, Color(0.0f, 1.0f, 0.0f, 0.2f)},
            {RenderState::BLEND_NORMAL, 0.75f, Color(1.0f, 1.0f, 1.0f, 1.0f)},
        };
        for (const Pass& pass : passes) {
            dot.setBlendStyle(pass.blend);
            dot.setInitialScale(math::Vector2D(pass.scale, pass.scale));
            dot.setInitialColor(pass.color);
            dot.render(canvas);
        }
        return;
    }
    // Dark: a single half-size dim green dot, with no blend style set.
    dot.setInitialScale(math::Vector2D(0.5f, 0.5f));
    dot.setInitialColor(Color(0.2f, 0.7f, 0.2f, 1.0f));
    dot.render(canvas);
}

// ---- Dragonfly ---------------------------------------------------------------------------------

Dragonfly::Dragonfly() { m_phase = newInsectPhase(); }

Symbol Dragonfly::typeName() const { return Symbol(u"dragonfly"); }

void Dragonfly::reset() { restartPath(); }

void Dragonfly::update(float step) {
    Entity2D::update(step);
    const float s = m_time + m_phase;
    Entity2D::step(math::Vector2D(0.0f, 1.0f), pathNoise(s) * 180.0f, pathNoise(1.5f * s) * 3.0f + 2.5f, false);
}

void Dragonfly::render(Canvas& canvas) {
    drawInsectSkeleton(canvas, u"dragonflyHoverSide", m_time, m_position, 0.4f, 0.0f);
}

// ---- Ladybug -----------------------------------------------------------------------------------

Ladybug::Ladybug() {
    // The facing is chosen 50/50 once, at creation; restartPath leaves it alone.
    m_facingLeft = math::randomInt(0, 1) == 1;
    m_phase = newInsectPhase();
}

Symbol Ladybug::typeName() const { return Symbol(u"ladybug"); }

void Ladybug::reset() { restartPath(); }

void Ladybug::update(float step) {
    Entity2D::update(step);
    const float s = m_time + m_phase;
    // The heading is noise x 90 - 30 degrees from +x. The speed samples the noise at half rate, so
    // it changes more slowly than the heading.
    Entity2D::step(math::Vector2D(1.0f, 0.0f), pathNoise(s) * 90.0f - 30.0f, pathNoise(0.5f * s) * 3.0f + 2.5f,
                   m_facingLeft);
}

void Ladybug::render(Canvas& canvas) {
    // At draw time m_time is what the last update used, so the tilt is the same sample that set
    // the latest heading, and the body leans with its course.
    const float tilt = pathNoise(m_time + m_phase) * 20.0f;
    drawInsectSkeleton(canvas, u"ladybugHover", m_time, m_position, m_facingLeft ? -0.4f : 0.4f, tilt);
}

// ---- the factory -------------------------------------------------------------------------------

Entity2D* createEntity2D(const bang::Dictionary& dictionary) {
    static const Symbol typeKey(u"type");
    Symbol type;
    bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, type, u"video::createEntity2D");
    Entity2D* entity = nullptr;
    // Any other symbol leaves entity null.
    if (type == Symbol(u"firefly"))
        entity = new Firefly();
    else if (type == Symbol(u"dragonfly"))
        entity = new Dragonfly();
    else if (type == Symbol(u"ladybug"))
        entity = new Ladybug();
    if (!entity) {
        logReportf(u"video::createEntity2D: there is no insect of type '%s'; none made",
                   type.toString().text());
        return nullptr;
    }
    // The position is read only after construction, so the constructor's random phase and facing
    // are kept.
    entity->read(dictionary);
    return entity;
}

}  // namespace video
