/*
 * Runs a gem from its case to its socket: it sits in the case until the case breaks, then reveals,
 * flies to the socket position and settles there. read and setCase attach the case whose position,
 * angle and scale the gem takes on, and nibble removes points from that case. update advances the
 * case, checks whether it broke and steps the state machine by elapsed time; setState resets the
 * clock and picks the skeleton and the flight's ends, which fly interpolates between. Rendering
 * splits the case in two around the gem so the gem appears inside it.
 */
#include "FishSwap/source/Gem.h"

#include <algorithm>

#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/Flight.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonNesting.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Interpolation.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

const char16_t* const GEM_READER = u"fishSwap::Gem::read";

bool isBlank(Symbol name) { return !name.text() || !*name.text(); }

// Scripts run only while an engine is current; otherwise the event is skipped.
void runGemScript(Symbol name, const math::Vector3D& at) {
    if (FishSwap* engine = currentEngine()) engine->callScriptAtWorldPosition(name, at, true);
}

}  // namespace

Gem::Gem() {
    static const Symbol SPARKLE(u"gemSparkle");
    if (KorveldDatabase* database = db()) {
        // The emitter starts off; only the reveal and the door flight turn it on.
        m_sparkle = database->particleSystemFactory()->particleSystemDefinition(SPARKLE)->create();
        m_sparkle->setEmitterFlag(false);
    }
}

Gem::~Gem() { delete m_sparkle; }

// ---- reading ---------------------------------------------------------------------------------

void Gem::read(const bang::Dictionary& dictionary) {
    static const Symbol CASE(u"case");
    static const Symbol POSITION(u"position");
    static const Symbol ANGLE(u"angle");
    static const Symbol SCALE(u"scale");
    static const Symbol SHADOW(u"shadow");

    Symbol caseName;
    if (bang::lookup(dictionary, CASE, bang::TYPE_SYMBOL, caseName, GEM_READER)) {
        // A case key drops the old case first, so a name the engine does not define leaves the gem
        // with no case.
        m_case.reset();
        const FishSwap* engine = currentEngine();
        const GemCaseDefinition* definition = engine ? engine->gemCaseDefinition(caseName) : nullptr;
        if (definition) m_case = std::make_unique<GemCase>(*definition);
    }
    math::Vector3D position;
    float angle = 0.0f;
    float scale = 1.0f;
    // Position, angle and scale go to the case only, so without a case these keys are ignored.
    if (m_case) {
        if (bang::lookup(dictionary, POSITION, bang::TYPE_ARRAY, position, GEM_READER)) m_case->setPosition(position);
        if (bang::lookup(dictionary, ANGLE, bang::TYPE_NUM, angle, GEM_READER)) m_case->setAngle(angle);
        if (bang::lookup(dictionary, SCALE, bang::TYPE_NUM, scale, GEM_READER)) m_case->setScale(scale);
    }
    bang::lookup(dictionary, SHADOW, bang::TYPE_SYMBOL, m_shadow, GEM_READER);
    // Reading starts the gem in its case again.
    m_state = UNREAD;
    setState(IN_CASE);
    if (m_case) m_angle = m_case->angle();
}

void Gem::setCase(std::unique_ptr<GemCase> gemCase) {
    m_case = std::move(gemCase);
    if (m_case) {
        m_angle = m_case->angle();
        m_scale = m_case->scale();
        // The gem's position is derived from the case's gemPosition, so the case setters below
        // move the gem with it.
        m_position = m_case->gemPosition();
    }
}

void Gem::setCasePosition(const math::Vector3D& position) {
    if (!m_case) return;
    m_case->setPosition(position);
    m_position = m_case->gemPosition();
}

void Gem::setCaseAngle(float degrees) {
    if (!m_case) return;
    m_case->setAngle(degrees);
    m_position = m_case->gemPosition();
}

void Gem::setCaseScale(float scale) {
    if (!m_case) return;
    m_case->setScale(scale);
    m_position = m_case->gemPosition();
}

// ---- points ----------------------------------------------------------------------------------

void Gem::reserve(int points) {
    if (m_case) m_case->reserve(points);
}

bool Gem::hasUnreservedPoints() const { return m_case && m_case->hasUnreservedPoints(); }

void Gem::nibble(int points) {
    if (FishSwap* engine = currentEngine())
        if (Level* level = engine->swapLevel()) level->tutorial().gemNibble(*this);
    if (m_case) m_case->removePoints(points);
    // Restarting the glow clock replays the gemGlow animation from its start after each nibble.
    m_glowTime = 0.0f;
}

// ---- states ----------------------------------------------------------------------------------

void Gem::setSkeleton(Symbol name) {
    // Setting the playing skeleton again leaves its time running; only a new name restarts it from
    // 0.
    if (name == m_skeleton) return;
    m_skeleton = name;
    m_skeletonTime = 0.0f;
}

void Gem::setSparkle(bool on) {
    if (m_sparkle) m_sparkle->setEmitterFlag(on);
}

void Gem::setState(int state) {
    static const Symbol GEM_IN_CASE(u"gemInCase");
    static const Symbol GEM_REVEAL(u"gemReveal");
    static const Symbol GEM_MOVE_TO_DOOR(u"gemMoveToDoor");
    static const Symbol GEM_ENTER_SOCKET(u"gemEnterSocket");
    // Entering the current state again does nothing, so its clock and flight ends are not reset.
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
    // Taken before the switch, from the case when there is one and otherwise from the gem's own
    // position.
    const math::Vector3D inCase = m_case ? m_case->gemPosition() : m_position;
    switch (state) {
    case IN_CASE:
        setSkeleton(GEM_IN_CASE);
        if (m_case) {
            m_angle = m_case->angle();
            m_scale = m_case->scale();
        }
        m_position = inCase;
        setSparkle(false);
        break;
    case REVEALING:
        setSkeleton(GEM_REVEAL);
        runGemScript(GEM_REVEAL, m_position);
        // The reveal turns and scales the gem from the case's angle and scale to upright and full
        // size while it stays in place.
        m_angleFrom = m_case ? m_case->angle() : m_angle;
        m_angleTo = 0.0f;
        m_scaleFrom = m_case ? m_case->scale() : m_scale;
        m_scaleTo = 1.0f;
        m_from = m_to = inCase;
        setSparkle(true);
        break;
    case MOVING_TO_DOOR:
        setSkeleton(GEM_MOVE_TO_DOOR);
        runGemScript(GEM_MOVE_TO_DOOR, m_position);
        m_angleFrom = m_angleTo = 0.0f;
        m_scaleFrom = m_scaleTo = 1.0f;
        // The door flight keeps angle 0 and scale 1 and ends at whatever m_socketPosition holds at
        // this moment.
        m_from = inCase;
        m_to = m_socketPosition;
        setSparkle(true);
        break;
    case IN_SOCKET:
        setSkeleton(GEM_ENTER_SOCKET);
        runGemScript(GEM_ENTER_SOCKET, m_position);
        m_from = m_to = m_socketPosition;
        setSparkle(false);
        // Cleared so the clink runs once per arrival, 0.7 seconds in.
        m_clinkPlayed = false;
        break;
    case HIDDEN:
        setSkeleton(Symbol::empty());
        setSparkle(false);
        break;
    default: break;
    }
}

void Gem::fly(float t) {
    t = math::clamp(t, 0.0f, 1.0f);
    m_position = flightPoint(m_from, m_to, t);
    // Angle and scale ease in and out over the same t that moves the position.
    m_angle = math::interpolateEaseInOut(m_angleFrom, m_angleTo, t);
    m_scale = math::interpolateEaseInOut(m_scaleFrom, m_scaleTo, t);
}

void Gem::update(float step) {
    static const Symbol GEM_CLINK(u"gemClink");
    m_time += step;
    m_skeletonTime += step;
    m_glowTime += step;
    if (m_case) m_case->update(step);
    switch (m_state) {
    case IN_CASE:
        // Checked after the case's own update this frame, so a break is seen in the same step.
        if (m_case && m_case->isBroken()) setState(REVEALING);
        break;
    case REVEALING:
        // The reveal lasts 1 second and the door flight 1.5; on the last step fly(1) lands the gem
        // exactly on its end before the next state resets the clock. Example: m_time 0.75 in the
        // door flight gives fly(0.5).
        if (m_time >= 1.0f) {
            fly(1.0f);
            setState(MOVING_TO_DOOR);
        } else {
            fly(m_time / 1.0f);
        }
        break;
    case MOVING_TO_DOOR:
        if (m_time >= 1.5f) {
            fly(1.0f);
            setState(IN_SOCKET);
        } else {
            fly(m_time / 1.5f);
        }
        break;
    case IN_SOCKET:
        if (m_time >= 0.7f && !m_clinkPlayed) {
            runGemScript(GEM_CLINK, m_position);
            m_clinkPlayed = true;
        }
        break;
    default: break;
    }
    // The sparkle follows the gem's position after this frame's move.
    if (m_sparkle) {
        m_sparkle->setPosition(m_position);
        m_sparkle->update(step);
    }
}

// ---- drawing ---------------------------------------------------------------------------------

void Gem::renderCasePart(video::Canvas& canvas, bool front) {
    static const Symbol GEM(u"gem");
    // Nothing is drawn without a case or a case skeleton name.
    if (!m_case || isBlank(m_case->definition().skeleton())) return;
    animation::Skeleton* skeleton = game::creatureSkeleton(m_case->definition().skeleton());
    if (!skeleton) return;
    const animation::SkeletonNesting nesting(*skeleton);
    if (!nesting.entered()) return;
    skeleton->pose(m_case->shownTime());
    canvas.pushMatrix();
    m_case->applyTransform(canvas);
    bool pastGem = false;
    for (animation::Node* node : skeleton->renderList()) {
        // The render list is split at the node named "gem": nodes before it are drawn when front
        // is false, nodes after it when front is true, and the gem node itself is never drawn.
        if (!pastGem && node->name() == GEM) {
            pastGem = true;
            continue;
        }
        if (pastGem == front) node->render(canvas);
    }
    canvas.popMatrix();
}

void Gem::renderPosed(video::Canvas& canvas, Symbol name, float time) {
    animation::Skeleton* skeleton = game::creatureSkeleton(name);
    if (!skeleton) return;
    skeleton->pose(time);
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // Placed at the gem's position, turned by m_angle and scaled in x and y only, leaving depth
    // unscaled.
    canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
    canvas.scale(m_scale, m_scale, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

void Gem::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol GEM_GLOW(u"gemGlow");
    // Only the default pass draws anything; every named pass returns at once.
    if (pass != Symbol::empty()) return;
    // Case back, then glow while cased, then gem and sparkle, then case front: this order makes
    // the gem appear inside its case.
    renderCasePart(canvas, false);
    if (m_state == IN_CASE) renderPosed(canvas, GEM_GLOW, m_glowTime);
    if (m_state != HIDDEN) {
        if (!isBlank(m_skeleton)) renderPosed(canvas, m_skeleton, m_skeletonTime);
        if (m_sparkle) m_sparkle->render3D(canvas, pass);
    }
    renderCasePart(canvas, true);
}

void Gem::renderShadow(video::Canvas& canvas) {
    if (!m_shadow || !m_case) return;
    Billboard2D* shadow = m_case->definition().shadow();
    if (!shadow) return;
    const std::int32_t total = m_case->definition().totalPoints();
    // The shadow fades as points go: 30 of 120 remaining gives alpha 0.25; a definition with no
    // points draws it fully transparent.
    const float alpha = total > 0 ? static_cast<float>(m_case->remainingPoints()) / static_cast<float>(total) : 0.0f;
    canvas.pushMatrix();
    canvas.pushColor();
    canvas.translateVector3D(m_case->position());
    canvas.scale(m_case->scale(), m_case->scale(), 1.0f);
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
    shadow->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace fishSwap
