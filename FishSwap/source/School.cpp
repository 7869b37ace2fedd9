/*
 * Runs a school as a state machine: the level adds fish and then calls finish, blast or discard,
 * which fix the centre and pick the state, and update moves through the timed states while
 * steering every fish by its home or pull point. Entering a state that leaves the grid releases
 * each fish from its slot. Each arrival at the gem nibbles it, and the school waits until every
 * member nibbles.
 */
#include "FishSwap/source/School.h"

#include <algorithm>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/LevelServices.h"
#include "FishSwap/source/Slot.h"
#include "math/Random.h"
#include "math/SplinePath3D.h"

namespace fishSwap {

School::School(LevelServices& level)
    : m_level(level),
      m_velocity(12.8f, 0.0f, 0.0f),
      m_matchDuration(options().matchDuration),
      m_unlockDelay(options().matchUnlockDelay) {
    // m_state starts at 7, so this first setState is not skipped as a repeat.
    setState(COLLECTING);
}

School::~School() {
    for (Fish* fish : m_fish) delete fish;
}

void School::add(Fish* fish) {
    if (!fish) return;
    fish->setSchool(this);
    m_fish.push_back(fish);
}

void School::finish(Gem* gem) {
    m_gem = gem;
    computeCenter();
    setState(MATCHED);
}

void School::blast(const math::Vector3D& position, Gem* gem) {
    m_gem = gem;
    computeCenter();
    m_blastCenter = position;
    setState(BLASTED);
}

void School::discard() {
    computeCenter();
    setState(WANDERING);
}

void School::computeCenter() {
    // With no fish the previous centre stays; two fish at x 0 and x 100 give a centre at x 50.
    if (m_fish.empty()) return;
    math::Vector3D sum;
    for (const Fish* fish : m_fish) sum += fish->position();
    m_center = math::scaled(sum, 1.0f / static_cast<float>(m_fish.size()));
}

void School::release(Fish& fish) {
    // Fish without a slot are left as they are.
    if (Slot* slot = fish.slot()) {
        slot->lockFor(m_unlockDelay);
        slot->clearFish();
    }
}

void School::setState(int state) {
    if (state == m_state) return;
    m_state = state;
    m_time = 0.0f;
    switch (state) {
    case TO_GEM:
        // The fish head for the gem's position; without a gem they head for the centre computed
        // when the school finished or was blasted.
        if (m_gem) m_center = m_gem->position();
        for (Fish* fish : m_fish) {
            release(*fish);
            fish->setState(Fish::TO_GEM);
            fish->setHome(m_center);
        }
        break;
    case SWIMMING_AWAY:
        for (Fish* fish : m_fish) {
            release(*fish);
            fish->setState(Fish::SWIMMING_AWAY);
        }
        break;
    case WANDERING:
        m_path = std::make_unique<math::SplinePath3D>(false);
        for (Fish* fish : m_fish) {
            release(*fish);
            fish->setState(Fish::DISCARDED);
        }
        break;
    default: break;
    }
}

void School::fishArrived(Fish* fish) {
    if (!fish) return;
    fish->setState(Fish::NIBBLING);
    // Each arrival nibbles the gem once; the school moves on only when no member is in another
    // state.
    if (m_gem) m_gem->nibble(1);
    for (const Fish* member : m_fish)
        if (member->state() != Fish::NIBBLING) return;
    setState(NIBBLED);
}

bool School::isDone() const { return (m_state == SWIMMING_AWAY || m_state == BLASTED) && m_time > 2.0f; }

void School::update(float step) {
    m_time += step;
    for (Fish* fish : m_fish) fish->update(step);
    switch (m_state) {
    case MATCHED:
        // Strictly after the match duration; without a gem the school skips the nibbling and swims
        // away.
        if (m_matchDuration < m_time) setState(m_gem ? TO_GEM : SWIMMING_AWAY);
        break;
    case TO_GEM:
        for (Fish* fish : m_fish) fish->setHome(m_center);
        break;
    case NIBBLED:
        if (m_time > 1.0f) setState(SWIMMING_AWAY);
        break;
    case SWIMMING_AWAY:
        // Speed grows by 2000 a second up to 2000: from 12.8 it reaches 1012.8 after 0.5 s and the
        // cap just under 1 s.
        m_velocity.x = std::min(m_velocity.x + 2000.0f * step, 2000.0f);
        m_center += math::scaled(m_velocity, step);
        for (Fish* fish : m_fish) fish->setHome(m_center);
        break;
    case BLASTED:
        for (Fish* fish : m_fish) fish->setPullPoint(m_blastCenter);
        if (m_time >= 1.0f) setState(m_gem ? TO_GEM : SWIMMING_AWAY);
        break;
    case WANDERING: wander(step); break;
    default: break;
    }
}

void School::wander(float step) {
    if (m_fish.empty() || !m_path) return;
    m_pathDistance += PATH_SPEED * step;
    // The path must reach past every fish: with 5 fish at distance 600 it must be 680 long.
    const float needed = static_cast<float>(m_fish.size() - 1) * PATH_SPACING + m_pathDistance;
    const math::Vector3D pearl = m_level.pearlPosition();
    // A path whose length stops growing (points on top of each other, a
    // pearl out of reach of numbers) gets only so many points a frame.
    for (unsigned added = 0; m_path->length() < needed && added < MAX_PATH_POINTS_PER_UPDATE; ++added) {
        math::Vector3D direction;
        direction.setRandomDirection();
        // Each new point lies 100 to 250 units from the pearl in a random direction.
        m_path->addPoint(pearl + math::scaled(direction, math::randomFloat(100.0f, 250.0f)));
    }
    m_path->trim(m_pathDistance, needed);
    // Fish i sits i spacings further along the path than fish 0.
    for (std::size_t i = 0; i < m_fish.size(); ++i)
        m_fish[i]->setHome(m_path->pointAt(static_cast<float>(i) * PATH_SPACING + m_pathDistance));
}

void School::render(video::Canvas& canvas) {
    for (Fish* fish : m_fish) fish->render(canvas);
}

}  // namespace fishSwap
