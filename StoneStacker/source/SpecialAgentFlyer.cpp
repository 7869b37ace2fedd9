/*
 * The toucan and the mermaid share one agent, driven by a Kind record of resource names, flight
 * time and drawing scale. Once set to ACTIVATING from outside, update moves it in a straight line
 * from the start point to the end point over the kind's duration. It then switches to ACTIVATED,
 * which re-links the revealed stones, and finishes FLYER_LINGER seconds later while its dust
 * fades.
 */
#include "StoneStacker/source/SpecialAgentFlyer.h"

#include <vector>

#include "StoneStacker/source/RandomPick.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "bang/KorveldDatabase.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"

namespace stoneStacker {

namespace {

// Dust effect, two cue names, animation, flight seconds and drawing scale, in Kind's field order.
const SpecialAgentFlyer::Kind TOUCAN{u"toucanMagicDust", u"specialToucanActivating", u"specialToucanActivated",
                                     u"toucanFlying", 3.0f, 1.0f};
const SpecialAgentFlyer::Kind MERMAID{u"mermaidMagicDust", u"specialMermaidActivating", u"specialMermaidActivated",
                                      u"mermaidSwim", 4.0f, 0.5f};
// Seconds after activation before the agent finishes, letting the trailing dust die out.
constexpr float FLYER_LINGER = 2.0f;

}  // namespace

// m_kind keeps a reference, so the Kind must outlive the agent; the two namespace constants do.
SpecialAgentFlyer::SpecialAgentFlyer(const Kind& kind, const math::Vector2D& from, const math::Vector2D& to)
    : m_kind(kind), m_from(from), m_to(to) {
    setPosition(from);
    if (KorveldDatabase* database = db())
        m_dust = database->particleSystemFactory()->particleSystemDefinition(Symbol(kind.dust))->create();
}

SpecialAgentFlyer::~SpecialAgentFlyer() { delete m_dust; }

SpecialAgentToucan::SpecialAgentToucan(const math::Vector2D& from, const math::Vector2D& to)
    : SpecialAgentFlyer(TOUCAN, from, to) {}

SpecialAgentMermaid::SpecialAgentMermaid(const math::Vector2D& from, const math::Vector2D& to)
    : SpecialAgentFlyer(MERMAID, from, to) {}

void SpecialAgentFlyer::onActivating() {
    cue(m_kind.activating, true);
    setAnimation(Symbol(m_kind.animation));
}

void SpecialAgentFlyer::onActivated() {
    if (m_dust) m_dust->setEmitterFlag(false);
    Level* level = currentStackingLevel();
    if (!level) return;
    std::vector<Stone*> candidates;
    for (Stone* stone : level->stones())
        if (stone->state() == Stone::REVEALED) candidates.push_back(stone);
    const TowerBuilder& builder = level->builder();
    // The chain starts on the tower's top connection when the builder has a top stone, otherwise
    // on a random connection.
    int current = builder.height() != 0 && builder.topStone() ? builder.topStone()->topConnection()
                                                                : level->randomConnection();
    StoneStacker* engine = currentEngine();
    while (!candidates.empty()) {
        Stone* stone = takeRandom(candidates);
        // Each stone's bottom takes the previous link's top and it then gets a fresh random top,
        // so every stone fits on the one linked before it and the first fits on the tower.
        stone->setBottomConnection(current);
        current = level->randomConnection();
        stone->setTopConnection(current);
        math::Vector3D middle = stone->position();
        middle.y += stone->size().y / 2.0f;
        // The activated cue runs as a process at each stone's middle, not at once.
        if (engine) engine->callScriptAtWorldPosition(Symbol(m_kind.activated), middle, false);
    }
}

void SpecialAgentFlyer::update(float step) {
    if (isFinished()) return;
    SpecialAgent::update(step);
    if (state() == ACTIVATING) {
        // t stops at the duration: with the toucan's 3 s, a state time of 1.5 s puts it halfway,
        // at (400, 550) on a flight from (-100, 550) to (900, 550).
        const float t = stateTime() < m_kind.duration ? stateTime() : m_kind.duration;
        math::Vector2D along = m_to - m_from;
        along *= t / m_kind.duration;
        setPosition(m_from + along);
        // Reaching the end switches state in the same frame, and onActivated does the re-linking.
        if (stateTime() >= m_kind.duration) setState(ACTIVATED);
    } else if (state() == ACTIVATED && stateTime() >= FLYER_LINGER) {
        finish();
        return;
    }
    // The dust keeps following and updating after activation, with its emitter off, until the
    // agent finishes.
    if (m_dust) {
        m_dust->setPosition2D(position());
        m_dust->update(step);
    }
}

void SpecialAgentFlyer::render(video::Canvas& canvas) {
    if (isFinished()) return;
    if (state() == ACTIVATING) {
        // When the flight heads left, the animation is mirrored so it faces the way it travels.
        const float sx = m_from.x > m_to.x ? -m_kind.scale : m_kind.scale;
        renderAnimation(canvas, sx, m_kind.scale);
    }
    if (m_dust) m_dust->render(canvas);
}

}  // namespace stoneStacker
