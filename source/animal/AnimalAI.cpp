/*
 * Keeps one animal's needs: a point counter per goal, measured against a capacity that grows with
 * the level, and a level that rises once eat, sleep and play are all full. It also holds the
 * desire with its two countdowns. update is the only place that counts the timers down and asks
 * the Animal to choose a desire; setDesire and restartShowTimer carry the chosen desire and its
 * showing back in. read and write move only the level and the points to and from a bang
 * dictionary.
 */
#include "animal/AnimalAI.h"

#include <algorithm>
#include <limits>

#include "animal/Animal.h"
#include "animal/AnimalText.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Random.h"

namespace animal {

namespace {

const Symbol& levelKey() {
    static const Symbol key(u"level");
    return key;
}
const Symbol& pointsKey() {
    static const Symbol key(u"points");
    return key;
}

// Valid goals are 0 to GOAL_COUNT - 1, so GOAL_NONE (4) fails here and every accessor ignores it.
bool isGoal(std::int32_t goal) { return goal >= 0 && goal < GOAL_COUNT; }

}  // namespace

Symbol goalName(std::int32_t goal) {
    // The entries are indexed by goal number, so their order must match the Goal enum.
    static const Symbol names[GOAL_COUNT] = {Symbol(u"eat"), Symbol(u"sleep"), Symbol(u"play"), Symbol(u"other")};
    return isGoal(goal) ? names[goal] : Symbol();
}

std::int32_t goalIndex(Symbol name) {
    for (std::int32_t goal = 0; goal < GOAL_COUNT; ++goal)
        if (goalName(goal) == name) return goal;
    return GOAL_NONE;
}

AnimalAI::AnimalAI() : m_showTimer(math::randomFloat(180.0f, 300.0f)) {}

float AnimalAI::points(std::int32_t goal) const { return isGoal(goal) ? m_points[goal] : 0.0f; }

void AnimalAI::addPoint(std::int32_t goal) {
    if (isGoal(goal)) m_points[goal] += 1.0f;
}

float AnimalAI::capacity(std::int32_t goal) const {
    (void)goal;
    // Any level a profile holds, the largest too.
    return m_level >= 9 ? 10.0f : static_cast<float>(m_level + 1);
}

std::int32_t AnimalAI::neediestGoal() const {
    std::int32_t neediest = GOAL_NONE;
    // The first goal that is not full is always taken; after that only a strictly smaller ratio
    // replaces it, so ties keep the lower goal.
    float lowest = 1.0f;
    for (std::int32_t goal = 0; goal < GOAL_COUNT; ++goal) {
        // Example at level 2 (capacity 3) with points 3, 1, 1, 2: the ratios are 1, 0.33, 0.33 and
        // 0.67, eat is skipped as full, and sleep wins over play on the tie.
        const float ratio = std::clamp(m_points[goal] / capacity(goal), 0.0f, 1.0f);
        if (ratio >= 1.0f) continue;
        if (neediest == GOAL_NONE || ratio < lowest) {
            neediest = goal;
            lowest = ratio;
        }
    }
    return neediest;
}

bool AnimalAI::isLevelComplete() const {
    for (std::int32_t goal : {GOAL_EAT, GOAL_SLEEP, GOAL_PLAY})
        if (m_points[goal] < capacity(goal)) return false;
    return true;
}

void AnimalAI::levelUp() {
    // The guard keeps the increment from overflowing a level read from a profile.
    if (m_level < std::numeric_limits<std::int32_t>::max()) ++m_level;
    std::fill(std::begin(m_points), std::end(m_points), 0.0f);
}

void AnimalAI::setDesire(Symbol name) {
    // Blank names become the one empty symbol, so a blank desire never counts as a change.
    if (isBlank(name)) name = Symbol();
    if (name != m_desire) m_shown = false;
    m_desire = name;
}

void AnimalAI::restartShowTimer() {
    m_showTimer = math::randomFloat(180.0f, 600.0f);
    m_shown = true;
}

void AnimalAI::update(Animal& animal, float dt) {
    static const Symbol desireInteraction(u"desire");
    if (animal.isInInteraction(desireInteraction)) return;
    m_showTimer -= dt;
    m_desireTimer -= dt;
    // Both timers keep running while a desire is held. When chooseDesire finds nothing, the desire
    // timer is not reset, so the choice is tried again on the next frame.
    if (!(isBlank(m_desire) || m_desireTimer <= 0.0f)) return;
    if (animal.chooseDesire()) m_desireTimer = math::randomFloat(120.0f, 300.0f);
}

void AnimalAI::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"animal::AnimalAI::read";
    // A missing or non-number "level" leaves the current level unchanged.
    bang::lookup(dictionary, levelKey(), bang::TYPE_NUM, m_level, reader);
    bang::Array points;
    if (!bang::lookup(dictionary, pointsKey(), bang::TYPE_ARRAY, points, reader)) return;
    // Only as many goals as the array holds are read, up to four; any remaining goals keep their
    // points.
    for (unsigned goal = 0; goal < GOAL_COUNT && goal < points.size(); ++goal)
        if (points.get(goal).type() == bang::TYPE_NUM) m_points[goal] = points.get(goal).number();
}

void AnimalAI::write(bang::Dictionary& dictionary) const {
    // The integer level is saved as a number token, which is why it is cast to float.
    dictionary.insert(levelKey(), bang::Token(static_cast<float>(m_level)));
    bang::Array points;
    for (float value : m_points) points.append(bang::Token(value));
    dictionary.insert(pointsKey(), bang::Token(points));
}

}  // namespace animal
