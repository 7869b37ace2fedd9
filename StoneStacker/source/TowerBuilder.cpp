/*
 * Drives the builder through a state machine over a queue of stones it owns, with the front stone
 * being the next one placed. take() locks the connections of a fitting stone and sends it flying
 * to its slot. update() then runs the states in turn: IDLE starts placing once the front stone has
 * landed; PLACING or PLACING_WRONGLY hands the stone to the tower or back to the level when the
 * animation ends; CLIMBING, LOWERING and JUMPING_DOWN move the builder toward placeTarget(). Every
 * step reads the current stacking level and its tower afresh, and copes when either is null.
 */
#include "StoneStacker/source/TowerBuilder.h"

#include <algorithm>
#include <cmath>

#include "StoneStacker/source/BlankName.h"
#include "StoneStacker/source/CharacterDefinition.h"
#include "StoneStacker/source/Stone.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/Tower.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "math/Random.h"
#include "video/Canvas.h"

namespace stoneStacker {

namespace {

// Used to convert atan2's radians to degrees and as the phase of the cosine easing curves.
constexpr float BUILDER_PI = 3.14159265358979f;
constexpr float CLIMB_SPEED = 320.0f;   // world units per second
constexpr float LOWER_DURATION = 0.6f;
// Scaled by the definition's scale in placeTarget; at scale 0.5 this gives (-87.5, 37, 0) from the
// stone slot.
const math::Vector3D HAND_OFFSET(-175.0f, 74.0f, 0.0f);   // in definition units

// Draws the stone at the origin of whatever transform the canvas holds (a
// skeleton node's), upright.
class StoneInHand : public video::Renderable {
public:
    // Does not own the stone; a null stone draws nothing.
    explicit StoneInHand(Stone* stone) : m_stone(stone) {}
    void update(float) override {}
    void render(video::Canvas& canvas) override {
        if (!m_stone) return;
        // Position and angle are saved and restored around the draw, so the node transform alone
        // places the stone and the stone's own state ends unchanged.
        const math::Vector3D kept = m_stone->position();
        const float keptAngle = m_stone->angle();
        m_stone->setPosition(math::Vector3D(0.0f, 0.0f, 0.0f));
        m_stone->setAngle(0.0f);
        m_stone->render(canvas);
        m_stone->setPosition(kept);
        m_stone->setAngle(keptAngle);
    }

private:
    Stone* m_stone;
};

// Draws nothing: stands in for a node that must not show.
class HiddenNode : public video::Renderable {
public:
    void update(float) override {}
    void render(video::Canvas&) override {}
};

// Null when no stacking level is current or the level has no tower.
Tower* currentTower() {
    Level* level = currentStackingLevel();
    return level ? level->tower() : nullptr;
}

}  // namespace

TowerBuilder::TowerBuilder(const CharacterDefinition* definition) : Character(definition) {
    // Seconds until the first "builderIdle" cue, drawn again after each cue.
    m_idleTimer = math::randomFloat(1.0f, 5.0f);
    setState(IDLE);
}

TowerBuilder::~TowerBuilder() = default;

// Held stones count, so a stone taken while others are still in flight gets the slot above them.
unsigned TowerBuilder::height() const {
    const Tower* tower = currentTower();
    return (tower ? tower->stoneCount() : 0u) + static_cast<unsigned>(m_held.size());
}

Stone* TowerBuilder::topStone() const {
    if (!m_held.empty()) return m_held.back().get();
    const Tower* tower = currentTower();
    return tower ? tower->topStone() : nullptr;
}

// An empty stack accepts any stone; otherwise the fit is tested against the last held stone, or
// the tower's top when nothing is held.
bool TowerBuilder::accepts(const Stone& stone) const {
    if (height() == 0) return true;
    const Stone* top = topStone();
    return !top || stone.fits(*top);
}

// Each held stone is checked against the stone it will land on: the first against the tower's top,
// each later one against the held stone before it. A first stone with nothing below counts as
// fitting.
bool TowerBuilder::hasWrongPlacement() const {
    if (m_state == PLACING_WRONGLY) return true;
    const Tower* tower = currentTower();
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        const Stone* below = i == 0 ? (tower ? tower->topStone() : nullptr) : m_held[i - 1].get();
        if (below && !m_held[i]->fits(*below)) return true;
    }
    return false;
}

bool TowerBuilder::isBusy() const {
    if (m_state == PLACING || m_state == PLACING_WRONGLY) return true;
    return std::any_of(m_held.begin(), m_held.end(), [](const std::unique_ptr<Stone>& stone) {
        return stone->state() == Stone::FLYING_TO_BUILDER;
    });
}

// A held stone is pending when it is flying home or will not fit what lies below it; its screen
// rectangle is taken with the factor 0.9.
bool TowerBuilder::overlapsPendingStones(const math::Rectangle& rectangle, video::Camera& camera) const {
    const Tower* tower = currentTower();
    for (std::size_t i = 0; i < m_held.size(); ++i) {
        const Stone& held = *m_held[i];
        const Stone* below = i == 0 ? (tower ? tower->topStone() : nullptr) : m_held[i - 1].get();
        const bool pending = held.state() == Stone::FLYING_TO_TABLEAU || (below && !held.fits(*below));
        if (pending && held.screenRectangle(camera, 0.9f).intersects(rectangle)) return true;
    }
    return false;
}

// The unique_ptr takes ownership at once. The slot index is height() before the push, so with 3
// tower stones and 1 held stone the new stone aims at slot 4.
void TowerBuilder::take(Stone* stone) {
    static const Symbol IDLE_ACTION(u"idle");
    static const Symbol REACH(u"reach");
    std::unique_ptr<Stone> taken(stone);
    // Connections are locked only when the stone fits; a stone that does not fit keeps its own
    // connections and is later dropped.
    if (height() != 0) {
        Stone* top = topStone();
        if (top && stone->fits(*top)) {
            // The wild halves meet: a wild half takes the other's connection.
            if (top->isWild())
                stone->unlockBottom();
            else
                stone->lockBottom(top->topConnection());
            if (stone->isWild())
                top->unlockTop();
            else
                top->lockTop(stone->bottomConnection());
        }
    }
    // The flight target is half a stone height above the level's position for the slot; without a
    // level it is just that half-height offset.
    math::Vector3D target(0.0f, 0.5f * STONE_HEIGHT, 0.0f);
    if (const Level* level = currentStackingLevel()) target += level->stoneTargetPosition(static_cast<int>(height()));
    stone->liftOff(target);
    m_held.push_back(std::move(taken));
    if (action() == IDLE_ACTION) setAnimation(REACH);
}

// Does nothing in the ending states, so the jump is not restarted and a finished or failed builder
// stays put.
void TowerBuilder::finish() {
    if (m_state == JUMPING_DOWN || m_state == COMPLETE || m_state == FAILED) return;
    setState(JUMPING_DOWN);
}

// Without a level the builder stays where it is. Without a tower, or once it is ending, it heads
// for the build position. Otherwise the scaled hand offset is added to the slot of the tower's
// next stone, so the target rises as the tower grows. A null definition gives scale 0, which
// leaves just the slot.
math::Vector3D TowerBuilder::placeTarget() const {
    const Level* level = currentStackingLevel();
    if (!level) return position();
    const Tower* tower = level->tower();
    if (!tower || m_state == JUMPING_DOWN || m_state == COMPLETE || m_state == FAILED) return level->buildPosition();
    math::Vector3D hand = HAND_OFFSET;
    hand *= definition() ? definition()->scale() : 0.0f;
    return hand + level->stoneTargetPosition(static_cast<int>(tower->stoneCount()));
}

void TowerBuilder::moveToPlace() { setPosition(placeTarget()); }

// Also resets the move target. update() calls Character::setPosition directly, which leaves
// m_moveTarget as update sets it.
void TowerBuilder::setPosition(const math::Vector3D& position) {
    Character::setPosition(position);
    m_moveTarget = position;
}

// Only the front stone is considered, and only after its flight is done. A tower without a top
// stone counts as a fit.
void TowerBuilder::startPlacing() {
    if (m_held.empty() || !m_held.front()->flightDone()) return;
    Stone& first = *m_held.front();
    first.hold();
    const Tower* tower = currentTower();
    const Stone* top = tower ? tower->topStone() : nullptr;
    setState(!top || first.fits(*top) ? PLACING : PLACING_WRONGLY);
}

// Maps the skeleton's "stone" node origin and unit up vector into world space by the character
// scale, mirrored in x when facing left; z stays the character's.
void TowerBuilder::attachFirstHeld() {
    static const Symbol STONE_NODE(u"stone");
    if (m_held.empty()) return;
    animation::Skeleton* skeleton = posedSkeleton();
    animation::Node* node = skeleton ? skeleton->node(STONE_NODE) : nullptr;
    if (!node) return;
    const float s = scale();
    const float sx = facingRight() ? s : -s;
    const math::Vector2D origin = node->matrix().transformPoint(math::Vector2D(0.0f, 0.0f));
    const math::Vector2D upPoint = node->matrix().transformPoint(math::Vector2D(0.0f, 1.0f));
    const math::Vector3D at = position();
    Stone& first = *m_held.front();
    first.setPosition(math::Vector3D(at.x + sx * origin.x, at.y + s * origin.y, at.z));
    const float upX = sx * (upPoint.x - origin.x);
    const float upY = s * (upPoint.y - origin.y);
    // With up along (0, 1) the angle is 0; with up along (1, 0) it is atan2(-1, 0), that is -90
    // degrees. A zero vector leaves the angle as it was.
    if (upX != 0.0f || upY != 0.0f) first.setAngle(std::atan2(-upX, upY) * 180.0f / BUILDER_PI);
}

// Fires at most once per state, because setState clears m_scriptSent, and only after the state has
// run longer than after seconds.
void TowerBuilder::callAtFirstHeld(Symbol procedure, float after) {
    if (m_scriptSent || m_stateTime <= after || m_held.empty()) return;
    m_scriptSent = true;
    if (StoneStacker* engine = currentEngine())
        engine->callScriptAtWorldPosition(procedure, m_held.front()->position(), true);
}

// Re-entering the current state is ignored, so its timer, cue flag and animation are not
// restarted.
void TowerBuilder::setState(int state) {
    if (state == m_state) return;
    static const Symbol IDLE_ACTION(u"idle");
    static const Symbol PLACE(u"place");
    static const Symbol STACK_WRONG(u"stackWrong");
    static const Symbol CLIMB(u"climb");
    static const Symbol LOWER(u"lower");
    static const Symbol JUMP_DOWN(u"jumpDown");
    static const Symbol COMPLETE_ACTION(u"complete");
    static const Symbol FAILED_ACTION(u"failed");
    m_state = state;
    m_stateTime = 0.0f;
    m_scriptSent = false;
    switch (state) {
    case IDLE: setAnimation(IDLE_ACTION); break;
    case PLACING:
        setAnimation(PLACE);
        attachFirstHeld();
        break;
    case PLACING_WRONGLY:
        setAnimation(STACK_WRONG);
        attachFirstHeld();
        break;
    case CLIMBING: setAnimation(CLIMB); break;
    case LOWERING:
        setAnimation(LOWER);
        attachFirstHeld();
        // The start position is the origin of the eased move in update.
        m_moveStart = position();
        break;
    case JUMPING_DOWN:
        setAnimation(JUMP_DOWN);
        m_moveStart = position();
        break;
    case COMPLETE: setAnimation(COMPLETE_ACTION); break;
    case FAILED: setAnimation(FAILED_ACTION); break;
    default: break;
    }
}

void TowerBuilder::update(float step) {
    static const Symbol STACK_WRONG_RELEASE(u"stackWrongRelease");
    static const Symbol IDLE_ACTION(u"idle");
    static const Symbol BUILDER_IDLE(u"builderIdle");
    static const Symbol STONE_STACK(u"stoneStack");
    static const Symbol STONE_STACK_WRONG(u"stoneStackWrong");
    // The animation and every held stone advance each frame whatever the state.
    advance(step);
    m_stateTime += step;
    for (const std::unique_ptr<Stone>& stone : m_held) stone->update(step);
    Level* level = currentStackingLevel();
    switch (m_state) {
    case IDLE:
        // Follows the target each frame, so the builder tracks the tower while idle.
        Character::setPosition(placeTarget());
        startPlacing();
        // The state is checked again because startPlacing may just have left IDLE. The idle
        // animation returns only after the wrong-drop release animation finishes.
        if (m_state == IDLE && animationDone() && action() == STACK_WRONG_RELEASE) setAnimation(IDLE_ACTION);
        m_idleTimer -= step;
        if (m_idleTimer <= 0.0f) {
            if (StoneStacker* engine = currentEngine()) engine->callScriptAtWorldPosition(BUILDER_IDLE, position(), true);
            m_idleTimer = math::randomFloat(1.0f, 5.0f);
        }
        break;
    case PLACING: {
        Character::setPosition(placeTarget());
        attachFirstHeld();
        callAtFirstHeld(STONE_STACK, 0.35f);
        if (!animationDone() || m_held.empty()) break;
        // Released and erased together, so the queue never keeps a pointer the tower or level now
        // owns.
        Stone* placed = m_held.front().release();
        m_held.erase(m_held.begin());
        Tower* tower = level ? level->tower() : nullptr;
        if (!tower) {
            // No tower to place it on: it goes home.
            placed->reject();
            if (level)
                level->insertStone(placed);
            else
                delete placed;
            setState(IDLE);
            break;
        }
        tower->addStone(placed);
        tower->bump();
        level->afterStack();
        // Climbs when more stones remain, either held or on the level. Otherwise the level starts
        // a new tower and the builder jumps down.
        if (!m_held.empty() || !level->stones().empty()) {
            setState(CLIMBING);
        } else {
            level->startNewTower();
            finish();
        }
        break;
    }
    case PLACING_WRONGLY: {
        Character::setPosition(placeTarget());
        attachFirstHeld();
        callAtFirstHeld(STONE_STACK_WRONG, 0.6f);
        if (!animationDone() || m_held.empty()) break;
        Stone* dropped = m_held.front().release();
        m_held.erase(m_held.begin());
        dropped->reject();
        if (level)
            level->insertStone(dropped);
        else
            delete dropped;
        setState(IDLE);
        // This overrides the idle animation that setState just set; the IDLE case puts it back
        // once the release ends.
        setAnimation(STACK_WRONG_RELEASE);
        break;
    }
    case CLIMBING: {
        // Constant speed: 100 units away at a step of 1/60 s moves about 5.33 units this frame.
        // Within one step's reach it snaps to the target and goes idle. startPlacing may switch to
        // placing mid-climb.
        m_moveTarget = placeTarget();
        const math::Vector3D to = m_moveTarget - position();
        const float distance = to.length();
        if (distance > CLIMB_SPEED * step) {
            math::Vector3D along = to;
            along *= CLIMB_SPEED * step / distance;
            Character::setPosition(position() + along);
            startPlacing();
        } else {
            Character::setPosition(m_moveTarget);
            setState(IDLE);
        }
        break;
    }
    // Cosine ease-in-out over 0.6 s. At 0.3 s the factor is (1 - cos(pi/2)) / 2 = 0.5. A span of 1
    // unit or less snaps at once. The target is re-read each frame, so it may move during the
    // ease.
    case LOWERING: {
        m_moveTarget = placeTarget();
        const math::Vector3D span = m_moveTarget - m_moveStart;
        if (m_stateTime < LOWER_DURATION && span.lengthSquared() > 1.0f) {
            math::Vector3D along = span;
            along *= (1.0f - std::cos(BUILDER_PI * m_stateTime / LOWER_DURATION)) / 2.0f;
            Character::setPosition(m_moveStart + along);
        } else {
            Character::setPosition(m_moveTarget);
            setState(IDLE);
        }
        startPlacing();
        attachFirstHeld();
        break;
    }
    // Ease-out 1 - cos(pi/2 * t / 0.6), reaching 1 at 0.6 s; halfway the factor is about 0.29. In
    // this state the target is the build position.
    case JUMPING_DOWN: {
        m_moveTarget = placeTarget();
        if (m_stateTime < LOWER_DURATION) {
            math::Vector3D along = m_moveTarget - m_moveStart;
            along *= 1.0f - std::cos(BUILDER_PI / 2.0f * m_stateTime / LOWER_DURATION);
            Character::setPosition(m_moveStart + along);
        } else {
            Character::setPosition(m_moveTarget);
            setState(COMPLETE);
        }
        break;
    }
    default: break;
    }
}

// The shadow pass draws the character's shadow, then each held stone's. Only the blank pass draws
// the body; any other pass draws nothing.
void TowerBuilder::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    static const Symbol STONE_NODE(u"stone");
    static const Symbol BUBBLE_NODE(u"bubble");
    if (pass == SHADOW) {
        Character::render3D(canvas, pass);
        for (const std::unique_ptr<Stone>& stone : m_held) stone->drawShadow(canvas);
        return;
    }
    if (!isBlank(pass)) return;
    animation::Skeleton* skeleton = isVisible() && definition() ? posedSkeleton() : nullptr;
    animation::Node* hand = skeleton ? skeleton->node(STONE_NODE) : nullptr;
    // With a "stone" node present, the front stone is skipped here because the node override draws
    // it in the hand.
    for (std::size_t i = hand ? 1 : 0; i < m_held.size(); ++i) m_held[i]->render(canvas);
    if (!skeleton) return;
    StoneInHand inHand(m_held.empty() ? nullptr : m_held.front().get());
    if (hand) hand->setOverride(m_held.empty() ? nullptr : &inHand);
    HiddenNode hidden;
    const Level* level = currentStackingLevel();
    animation::Node* bubble = skeleton->node(BUBBLE_NODE);
    // The bubble node shows only underwater; otherwise it is replaced by a node that draws
    // nothing.
    if (bubble) bubble->setOverride(level && level->isUnderwater() ? nullptr : &hidden);
    pushCharacterTransform(canvas);
    skeleton->render(canvas);
    canvas.popMatrix();
    // Overrides are cleared because inHand and hidden are locals that die when the function
    // returns.
    if (hand) hand->setOverride(nullptr);
    if (bubble) bubble->setOverride(nullptr);
}

}  // namespace stoneStacker
