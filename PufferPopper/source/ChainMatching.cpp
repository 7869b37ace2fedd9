// The rules of runs, gaps and combos of pufferPopper::Chain (Chain.h), the
// end of a used-up or swallowed chain, and the roll into the castle.

#include <cstdint>

#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopper/source/Puffer.h"
#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "PufferPopper/source/PufferPopperOptions.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "math/Vector2D.h"
#include "video/Camera.h"

namespace pufferPopper {

namespace {

// Top speed, in units per second, of the chain rolling into the castle.
constexpr float CASTLE_ROLL_SPEED = 12.5f;

Level* levelOfChains() {
    PufferPopper* engine = currentEngine();
    return engine ? engine->normalLevel() : nullptr;
}

math::Vector2D screenPoint(const math::Vector3D& point) {
    Level* level = levelOfChains();
    // The origin when there is no level.
    return level ? level->camera()->project(point) : math::Vector2D();
}

}  // namespace

// The run spreads both ways from index over unpopped bubbles of its colour, so a popped bubble
// ends it: R R [R] G gives first 0, last 2, count 3. Under three it returns with no effect.
bool Chain::checkMatch(std::uint32_t index) {
    static const Symbol MATCH(u"match");
    static const Symbol COUNT(u"count");
    static const Symbol COLOR_NAME(u"colorName");
    static const Symbol COLOR(u"color");
    static const Symbol COMBO_COUNT(u"comboCount");
    static const Symbol X(u"x");
    static const Symbol Y(u"y");
    static const Symbol MATCHED_PICKUP(u"matchedPickup");
    const std::int32_t color = m_bubbles.getRef(index)->color();
    std::uint32_t count = 1;
    // A run holding any pulling-back bubble came from a closing gap and counts as a combo.
    bool closing = m_bubbles.getRef(index)->isPullingBack();
    std::uint32_t first = index;
    std::uint32_t last = index;
    while (first > 0 && !m_bubbles.getRef(first - 1)->isPopped() && m_bubbles.getRef(first - 1)->color() == color) {
        --first;
        ++count;
        closing = closing || m_bubbles.getRef(first)->isPullingBack();
    }
    while (last + 1 < m_bubbles.size() && !m_bubbles.getRef(last + 1)->isPopped() &&
           m_bubbles.getRef(last + 1)->color() == color) {
        ++last;
        ++count;
        closing = closing || m_bubbles.getRef(last)->isPullingBack();
    }
    if (count < 3) return false;

    PufferPopper* engine = currentEngine();
    // The match process gets its arguments only after the pops, so they can report a matched
    // pickup.
    bang::Interpreter* process = engine ? engine->scriptManager().spawnByName(MATCH) : nullptr;
    bang::Dictionary arguments;
    math::Vector3D centre;
    for (std::uint32_t i = first; i <= last; ++i) centre += m_bubbles.getRef(i)->position();
    // The run's mean position, projected to the screen for the script and the level.
    centre /= static_cast<float>(count);
    const math::Vector2D screen = screenPoint(centre);
    Level* level = levelOfChains();
    if (closing) {
        ++m_comboCount;
        if (level && level->bestCombo() < static_cast<std::int32_t>(m_comboCount))
            level->setBestCombo(static_cast<std::int32_t>(m_comboCount));
    }
    arguments.insert(COUNT, bang::Token(static_cast<float>(count)));
    arguments.insert(COLOR_NAME, bang::Token(colorName(color), true));
    arguments.insert(COLOR, colorOf(color).toArray());
    arguments.insert(COMBO_COUNT, bang::Token(static_cast<float>(m_comboCount)));
    arguments.insert(X, bang::Token(screen.x));
    arguments.insert(Y, bang::Token(screen.y));
    bool matchedPickup = false;
    // A pop's script may pop more of this chain: the run is walked by index.
    for (std::uint32_t i = first; i <= last && i < m_bubbles.size(); ++i) {
        Bubble& bubble = *m_bubbles.getRef(i);
        matchedPickup = matchedPickup || bubble.pickup() != 0;
        bubble.pop();
    }
    // Popping a pickup sets the level's stop time to 0.3.
    if (matchedPickup && level) level->setStopTime(0.3f);
    arguments.insert(MATCHED_PICKUP, bang::Token::fromBool(matchedPickup));
    if (process) process->push(bang::Token(arguments));
    if (level) level->onMatch(screen, count, m_comboCount);
    return true;
}

void Chain::applyGapRule(std::uint32_t index) {
    Bubble& ahead = *m_bubbles.getRef(index);
    // The bubble in front of the gap pulls back when it is the first, when the colours on both
    // sides of the gap match, or when the option closes all gaps.
    if (options().closeAllGaps || index == 0 || m_bubbles.getRef(index - 1)->color() == ahead.color())
        ahead.setPullingBack(true);
}

bool Chain::closeGap(std::uint32_t index) {
    const float velocity = m_bubbles.getRef(index)->velocity();
    bool burst = false;
    // A burst is tried only when the two bubbles now touching share a colour.
    if (index > 0 && m_bubbles.getRef(index - 1)->color() == m_bubbles.getRef(index)->color()) burst = checkMatch(index);
    // The pusher and every bubble behind take the pulled bubble's speed; those ahead take it too,
    // or stop after a burst.
    m_speed = velocity;
    for (std::uint32_t i = 0; i < index; ++i) m_bubbles.getRef(i)->setVelocity(velocity);
    for (std::uint32_t i = index + 1; i < m_bubbles.size(); ++i) m_bubbles.getRef(i)->setVelocity(burst ? 0.0f : velocity);
    m_bubbles.getRef(index)->setPullingBack(false);
    return burst;
}

void Chain::absorb(const Chain& older) {
    const std::uint32_t first = m_bubbles.size();
    for (const Bubble& bubble : older.m_bubbles) m_bubbles.put(bubble);
    // The older chain's bubbles go past this chain's head, and the first of them pulls back until
    // it meets it.
    if (first < m_bubbles.size()) m_bubbles.getRef(first)->setPullingBack(true);
}

void Chain::finish() {
    Level* level = levelOfChains();
    if (!level) return;
    // The emptied puffer is handed to the level; without a level none is made.
    auto* emptied = new PufferDepleted();
    emptied->setPosition(pufferPosition());
    level->addDepletedPuffer(emptied);
}

void Chain::runIntoCastle(float step) {
    static const Symbol SMASH(u"smashCastle");
    // Freezes end at once so the roll cannot stall.
    m_puffer.setFreezeTime(0.0f);
    for (std::uint32_t i = 0; i < m_bubbles.size();) {
        Bubble& bubble = *m_bubbles.getRef(i);
        bubble.setFreezeTime(0.0f);
        bubble.update(step);
        if (bubble.isPopped()) {
            m_bubbles.removeAt(i);
            continue;
        }
        ++i;
    }
    // Above 12.5 the speed drops at once; below it the speed rises by 30 a second, so from 2 at
    // step 0.1 it reaches 5.
    if (m_speed > CASTLE_ROLL_SPEED) {
        m_speed = CASTLE_ROLL_SPEED;
    } else if (m_speed < CASTLE_ROLL_SPEED) {
        m_speed = std::min(CASTLE_ROLL_SPEED, m_speed + 30.0f * step);
    }
    m_rearDistance += m_speed * step;
    const float length = m_path.length();
    // Spacing follows the walk in updateBubbles with the same 0.5 room behind the puffer, but
    // without gaps or pulls.
    float front = m_rearDistance + 0.5f;
    for (std::uint32_t i = 0; i < m_bubbles.size(); ++i) {
        Bubble& bubble = *m_bubbles.getRef(i);
        const float r = bubble.effectiveRadius();
        if (bubble.distance() <= front + r) bubble.setDistance(front + r);
        bubble.setPosition(m_path.pointAt(bubble.distance()));
        if (!bubble.isPopped()) front = bubble.distance() + r;
        // A bubble whose front edge comes within 0.5 of the path's end bursts against the castle
        // and runs smashCastle to completion, pushing the end's screen x, then y.
        if (!bubble.isPopped() && bubble.distance() + bubble.radius() + 0.5f >= length) {
            bubble.pop();
            PufferPopper* engine = currentEngine();
            bang::Interpreter* process = engine ? engine->scriptManager().spawnByName(SMASH) : nullptr;
            if (process) {
                const math::Vector2D screen = screenPoint(m_path.endPoint());
                process->push(bang::Token(screen.x));
                process->push(bang::Token(screen.y));
                engine->scriptManager().runToCompletion(process);
            }
        }
    }
}

}  // namespace pufferPopper
