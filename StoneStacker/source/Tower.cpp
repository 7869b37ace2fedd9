/*
 * Moves a stack of stones carried by a character and animates it. startMove sets the two end
 * points and the state, and update then eases the position along that line; ARRIVING ends in
 * WAITING, MOVING_TO_BUILD in AT_BUILD, and LEAVING stays as it is while scoring its stones one at
 * a time. Every frame the bounce set off by bump and the sway are advanced, then layOutStones
 * places each stacked stone on top of the last, from the tower's position and angle. The tower
 * owns its stones and the carrier; rendering draws the carrier first, then wild stones, then the
 * rest.
 */
#include "StoneStacker/source/Tower.h"

#include <algorithm>
#include <cmath>

#include "StoneStacker/source/Character.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/TowerBuilder.h"
#include "math/Interpolation.h"
#include "math/Noise.h"
#include "math/Random.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace stoneStacker {

namespace {

constexpr float TOWER_PI = 3.14159265358979f;
// Seconds between two stones scored while the tower leaves.
constexpr float SCORE_INTERVAL = 0.05f;
// Seconds after bump at which the dip in bounceOffset is over.
constexpr float BOUNCE_END = 1.4f;

// A direction drawn uniformly on the unit sphere.
math::Vector3D randomUnitDirection() {
    // With z uniform in [-1, 1] and the angle uniform, points are spread evenly over the sphere;
    // the max keeps rounding from passing a negative number to sqrt.
    const float z = math::randomFloat(-1.0f, 1.0f);
    const float angle = math::randomFloat(0.0f, 2.0f * TOWER_PI);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return math::Vector3D(r * std::cos(angle), r * std::sin(angle), z);
}

// The dip after a stone lands: down by d over 0.2 s, held until 0.6 s, back
// up until 1.4 s.
float bounceOffset(float time) {
    // d is 4% of the stone height. For example, at 1.0 s the dip is -d + d·easeOutSine(0.4 / 0.8 =
    // 0.5).
    const float d = 0.04f * STONE_HEIGHT;
    if (time < 0.2f) return -d * math::easeOutSine(time / 0.2f);
    if (time < 0.6f) return -d;
    if (time < BOUNCE_END) return -d + d * math::easeOutSine((time - 0.6f) / 0.8f);
    return 0.0f;
}

}  // namespace

// Each tower draws its own random direction, which layOutStones scales by time to sample noise, so
// separate towers sway differently. Without an engine the carrier gets a null definition.
Tower::Tower(Symbol carrierName) : m_swaySeed(randomUnitDirection()) {
    StoneStacker* engine = currentEngine();
    m_carrier = std::make_unique<Character>(engine ? engine->requireCharacterDefinition(carrierName) : nullptr);
}

Tower::~Tower() = default;

// The position and stones are set for progress 0 before setState, so the stones start at the start
// point in the first frame of the new state.
void Tower::startMove(const math::Vector3D& from, const math::Vector3D& to, int state) {
    m_moveStart = from;
    m_moveEnd = to;
    m_moveDuration = MOVE_DURATION;
    moveTo(0.0f);
    layOutStones();
    setState(state);
}

void Tower::moveToEntrance(const math::Vector3D& from, const math::Vector3D& to) { startMove(from, to, ARRIVING); }

void Tower::moveToBuild(const math::Vector3D& from, const math::Vector3D& to) { startMove(from, to, MOVING_TO_BUILD); }

void Tower::discard(const math::Vector3D& from, const math::Vector3D& to) { startMove(from, to, LEAVING); }

// Linear interpolation between the two end points. The carrier faces by comparing the projected
// screen x of the two ends, and equal x leaves its facing as it was.
void Tower::moveTo(float progress) {
    math::Vector3D along = m_moveEnd - m_moveStart;
    along *= progress;
    const math::Vector3D at = m_moveStart + along;
    setPosition(at);
    m_carrier->setPosition(at);
    Level* level = currentStackingLevel();
    if (!level) return;
    const math::Vector2D start = level->camera()->project(m_moveStart);
    const math::Vector2D end = level->camera()->project(m_moveEnd);
    if (start.x < end.x)
        m_carrier->setFacingRight(true);
    else if (start.x > end.x)
        m_carrier->setFacingRight(false);
}

// The tower takes ownership of the stone. It is placed at the level's target for its index, which
// is the count of stones before adding it, so the third stone gets index 2.
void Tower::addStone(Stone* stone) {
    stone->setState(Stone::STACKED);
    if (Level* level = currentStackingLevel())
        stone->setPosition(level->stoneTargetPosition(static_cast<int>(m_stones.size())));
    m_stones.emplace_back(stone);
}

// Restarting the time restarts the dip from the top, even if a bounce is already under way.
void Tower::bump() {
    static const Symbol ABSORB_SHOCK(u"absorbShock");
    m_bounceTime = 0.0f;
    m_bouncing = true;
    m_carrier->playFromStart(ABSORB_SHOCK);
}

bool Tower::hitTest(video::Camera& camera, const math::Vector2D& point) { return m_carrier->hitTest(camera, point); }

void Tower::setState(int state) {
    // A repeated state is ignored, so its animation is not restarted and its state time keeps
    // running.
    if (state == m_state) return;
    static const Symbol WALK(u"walk");
    static const Symbol WAIT(u"wait");
    static const Symbol WAIT_READY(u"waitReady");
    static const Symbol CARRY(u"carry");
    static const Symbol HOLD(u"hold");
    static const Symbol SCORE_TOWER(u"scoreTower");
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    case ARRIVING: m_carrier->setAnimation(WALK); break;
    case WAITING: {
        const Level* level = currentStackingLevel();
        m_carrier->setAnimation(level && level->mustStartNewTower() ? WAIT_READY : WAIT);
        break;
    }
    case MOVING_TO_BUILD: m_carrier->setAnimation(CARRY); break;
    case AT_BUILD: m_carrier->setAnimation(HOLD); break;
    case LEAVING:
        if (StoneStacker* engine = currentEngine())
            engine->runProcedureWith(SCORE_TOWER, {bang::Token(static_cast<float>(m_stones.size()))});
        m_carrier->setAnimation(CARRY);
        break;
    default: break;
    }
}

void Tower::updateScoring(float step) {
    // A single stone is not scored, and nothing happens once every stone has had its tick.
    if (m_stones.size() <= 1 || m_scoreIndex >= m_stones.size()) return;
    m_scoreTimer -= step;
    if (m_scoreTimer > 0.0f) return;
    static const Symbol DISCARD_SCORE(u"discardScore");
    static const Symbol BLIP(u"blip");
    m_scoreTimer = SCORE_INTERVAL;
    const math::Vector3D at = m_stones[m_scoreIndex]->position();
    if (StoneStacker* engine = currentEngine()) engine->callScriptAtWorldPosition(DISCARD_SCORE, at, true);
    if (Level* level = currentStackingLevel())
        level->playSound(BLIP, at, 0.9f, 1.0f + 0.07f * static_cast<float>(m_scoreIndex));
    ++m_scoreIndex;
}

void Tower::updateSway(float step) {
    if (m_bouncing) {
        m_sway = 0.0f;
        m_swayTarget = 0.0f;
        return;
    }
    // The sway rises by 1 per second and falls by 2 per second toward its target: 4 while leaving,
    // 1 otherwise, and 0 while the builder is busy. A bounce zeroes it at once.
    m_swayTarget = m_state == LEAVING ? 4.0f : 1.0f;
    const Level* level = currentStackingLevel();
    if (level && level->builder().isBusy()) m_swayTarget = 0.0f;
    if (m_sway < m_swayTarget)
        m_sway = std::min(m_swayTarget, m_sway + 1.0f * step);
    else
        m_sway = std::max(m_swayTarget, m_sway - 2.0f * step);
}

void Tower::layOutStones() {
    float angle = 0.0f;
    if (!m_bouncing) {
        const StoneStacker* engine = currentEngine();
        const float time = engine ? engine->time() : 0.0f;
        math::Vector3D seed = m_swaySeed;
        seed *= time * options().towerSwaySpeed;
        // The angle is noise at a point that drifts with time along the seed direction, scaled by
        // the options and by the current sway, so a sway of 0 keeps the tower upright.
        angle = math::noise3D(seed) * options().towerSwayMagnitude * m_sway;
    }
    const float radians = angle * TOWER_PI / 180.0f;
    // The first stone sits 36 above the base, lowered by the bounce dip while it lasts.
    float y = 36.0f + (m_bouncing ? bounceOffset(m_bounceTime) : 0.0f);
    const math::Vector3D base = position();
    for (const std::unique_ptr<Stone>& stone : m_stones) {
        // Stones from the first one not STACKED onward are left where they are.
        if (stone->state() != Stone::STACKED) break;
        // (0, y) turned by the angle (counter-clockwise).
        stone->setPosition(math::Vector3D(base.x - y * std::sin(radians), base.y + y * std::cos(radians), base.z));
        stone->setAngle(angle);
        // Each next stone is raised by this stone's height minus the overlap, so neighbouring
        // stones sink into each other a little.
        y += stone->size().y - STONE_OVERLAP * STONE_HEIGHT;
    }
}

void Tower::update(float step) {
    m_stateTime += step;
    switch (m_state) {
    case ARRIVING:
    case MOVING_TO_BUILD:
        if (m_stateTime >= m_moveDuration) {
            moveTo(1.0f);
            setState(m_state == ARRIVING ? WAITING : AT_BUILD);
        } else {
            // A sine ease-out; halfway through the time, progress is sin(π/4) ≈ 0.707.
            moveTo(std::sin(std::min(1.0f, m_stateTime / m_moveDuration) * TOWER_PI / 2.0f));
        }
        break;
    case WAITING: {
        static const Symbol WAIT(u"wait");
        static const Symbol WAIT_READY(u"waitReady");
        const Level* level = currentStackingLevel();
        // The animation is chosen again each frame so that it follows changes in whether a new
        // tower must be started.
        m_carrier->setAnimation(level && level->mustStartNewTower() ? WAIT_READY : WAIT);
        break;
    }
    case LEAVING:
        // 1 - cos gives an ease-in that stays at 1 once the time has passed; the state does not
        // change here.
        moveTo(1.0f - std::cos(std::min(1.0f, m_stateTime / m_moveDuration) * TOWER_PI / 2.0f));
        updateScoring(step);
        break;
    default: break;
    }
    if (m_bouncing) {
        m_bounceTime += step;
        if (m_bounceTime >= BOUNCE_END) m_bouncing = false;
    }
    updateSway(step);
    // The stones are laid out after the bounce and sway have advanced, so this frame's offsets are
    // used.
    layOutStones();
    for (const std::unique_ptr<Stone>& stone : m_stones) stone->update(step);
    m_carrier->advance(step);
    static const Symbol ABSORB_SHOCK(u"absorbShock");
    static const Symbol HOLD(u"hold");
    // When the shock animation has finished, the carrier goes back to holding.
    if (m_carrier->animationDone() && m_carrier->action() == ABSORB_SHOCK) m_carrier->setAnimation(HOLD);
}

void Tower::render(video::Canvas& canvas) {
    m_carrier->render3D(canvas, Symbol::empty());
    // Wild stones are drawn first, so the other stones are drawn over them.
    for (const std::unique_ptr<Stone>& stone : m_stones)
        if (stone->isWild()) stone->render(canvas);
    for (const std::unique_ptr<Stone>& stone : m_stones)
        if (!stone->isWild()) stone->render(canvas);
}

void Tower::renderShadows(video::Canvas& canvas) {
    static const Symbol SHADOW(u"shadow");
    m_carrier->render3D(canvas, SHADOW);
    for (const std::unique_ptr<Stone>& stone : m_stones) stone->drawShadow(canvas);
}

}  // namespace stoneStacker
