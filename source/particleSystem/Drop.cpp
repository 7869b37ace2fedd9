/*
 * Moves, ages and draws one drop from its shared DropDefinition. update advances the age and moves
 * the position. It also keeps the particle system at the drop's screen position and fires script
 * frames. render then draws under the definition's animation, oscillators and the drop's colour.
 * Both read the same age, so the motion and the drawing stay in step. The drop owns its particle
 * system and its cloned text, but never the definition.
 */
#include "particleSystem/Drop.h"

#include <cmath>

#include "bang/ScriptFrameList.h"
#include "particleSystem/DropDefinition.h"
#include "particleSystem/DropText.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "scene/ComponentServices.h"
#include "video/AnimationDefinition.h"
#include "video/AnimationState.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/View2D.h"

namespace {
constexpr float PI = 3.14159265358979f;
}  // namespace

Drop::Drop(const DropDefinition& definition, const math::Vector2D& position)
    : m_definition(&definition),
      m_start(position),
      m_destination(position),
      m_position(position),
      m_center(definition.center()) {
    // Each drop gets its own particle system from the definition. The text is a clone, so
    // setTextContent changes only this drop's copy.
    if (ParticleSystemDefinition* particles = definition.particleSystem())
        m_particleSystem = particles->createAt(position, 0.0f);
    if (const DropText* text = definition.text()) m_text = text->clone();
}

Drop::~Drop() {
    delete m_particleSystem;
    delete m_text;
}

// ---- setters -----------------------------------------------------------------------------------------

void Drop::setStart(const math::Vector2D& start) {
    m_start = start;
    m_position = start;
}

void Drop::setTextContent(const String& text) {
    if (m_text) m_text->setText(text);
}

void Drop::setText(DropText* text) {
    if (text == m_text) return;
    delete m_text;
    m_text = text;
}

void Drop::setAge(float age) {
    // Moving the script time with the age keeps frames before the new age from firing on the next
    // update.
    m_age = age;
    m_scriptTime = age;
}

// ---- motion -------------------------------------------------------------------------------------------

float Drop::ease(std::int32_t easing, float t) {
    switch (easing) {
        case EASING_LINEAR:
            return t;
        case EASING_IN_OUT:
            // For example, t = 0.25 gives (1 - cos(pi/4)) / 2 ≈ 0.146, and t = 0.5 gives 0.5.
            return (1.0f - std::cos(PI * t)) / 2.0f;
        case EASING_IN:
            return 1.0f - std::cos(PI * t / 2.0f);
        case EASING_OUT:
            return std::sin(PI * t / 2.0f);
        // EASING_NONE and any unknown value both end up here, so such a drop stays at its start.
        default:
            return 0.0f;
    }
}

math::Vector2D Drop::screenPosition() const {
    // When no engine view exists, a world-space position is used unmapped.
    if (m_inWorldSpace)
        if (const video::View2D* view = video::Canvas::engineView()) return view->worldToScreen(m_position);
    return m_position;
}

void Drop::update(float step) {
    if (!m_active) return;
    m_age += step;
    const DropDefinition& d = *m_definition;
    // A negative lifespan never expires. With removeWhenExpired off, the drop keeps moving past
    // its lifespan.
    if (d.lifespan() >= 0.0f && d.lifespan() < m_age && m_removeWhenExpired) {
        markDone();
        return;
    }

    if (m_age > d.delay()) {
        if (d.rotation() == 0.0f) {
            // For example, delay 1, lifespan 3 and age 2 give t = 0.5. t is not clamped, so a kept
            // drop with linear easing runs on past its destination once the age exceeds the
            // lifespan.
            const float t = d.lifespan() > d.delay() ? (m_age - d.delay()) / (d.lifespan() - d.delay()) : 0.0f;
            math::Vector2D travel = m_destination - m_start;
            travel *= ease(m_easing, t);
            m_position = m_start + travel;
        } else {
            // The offset is rebuilt from the start each update, not turned a little more each
            // time. For example, rotation 90 with 0.5 past the delay gives start turned 45 about
            // the centre.
            math::Vector2D offset = m_start - m_center;
            offset.rotate(d.rotation() * (m_age - d.delay()));
            m_position = m_center + offset;
        }
    }

    if (m_particleSystem) {
        m_particleSystem->setPosition2D(screenPosition());
        m_particleSystem->update(step);
    }
    if (m_text) m_text->update(step);
    if (bang::ScriptFrameList* channel = d.scriptChannel()) {
        channel->fire(m_scriptTime, m_age);
        // Advancing the script time here lets the next update fire only the frames after this age.
        m_scriptTime = m_age;
    }
}

// ---- drawing ------------------------------------------------------------------------------------------

void Drop::render(video::Canvas& canvas) {
    if (!m_active) return;
    const DropDefinition& d = *m_definition;
    const math::Vector2D p = screenPosition();

    float angle = 0.0f;
    const math::Vector2D flight = m_destination - m_start;
    // The angle comes from the planned flight from start to destination, not from the current
    // motion. A zero flight has no direction and is skipped.
    if (d.alignsToVelocity() && flight != math::Vector2D()) angle = flight.angleTo(math::Vector2D(0.0f, 1.0f));
    // A zero angle needs only a translation, which is undone by the opposite translation below
    // instead of a matrix push and pop.
    if (angle == 0.0f) {
        canvas.translateXY(p.x, p.y);
    } else {
        canvas.pushMatrix();
        canvas.translateXY(p.x, p.y);
        canvas.rotate(angle, 0.0f, 0.0f, -1.0f);
    }

    animation::AnimationState state;
    if (d.animation()) {
        d.animation()->evaluate(m_age, state);
        state.apply(canvas);
    }
    for (unsigned i = 0; i < d.oscillatorCount(); ++i) {
        const DropOscillator& oscillator = *d.oscillator(i);
        if (!oscillator.isFinished(m_age)) oscillator.apply(canvas, m_age);
    }
    const bool tinted = m_color != OPAQUE_WHITE;
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
    }

    if (Billboard2D* billboard = d.billboard()) billboard->render(canvas);
    if (animation::Skeleton* skeleton = d.skeleton()) game::skeletonServices().render(*skeleton, m_age, canvas);
    if (m_text) m_text->render(canvas);

    // The undo runs in reverse order: colour, then oscillators, then the animation state, then the
    // position. This matches the order in which each was applied.
    if (tinted) canvas.popColor();
    for (unsigned i = 0; i < d.oscillatorCount(); ++i) {
        const DropOscillator& oscillator = *d.oscillator(i);
        if (!oscillator.isFinished(m_age)) oscillator.undo(canvas);
    }
    if (d.animation()) state.unapply(canvas);
    if (angle == 0.0f)
        canvas.translateXY(-p.x, -p.y);
    else
        canvas.popMatrix();

    // The particle system is drawn after the drop's transform is undone, because update already
    // placed it at the screen position. The tint is pushed again because it was popped above.
    if (m_particleSystem) {
        if (tinted) {
            canvas.pushColor();
            canvas.multiplyColor(m_color);
        }
        m_particleSystem->render(canvas);
        if (tinted) canvas.popColor();
    }
}
