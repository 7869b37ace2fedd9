/*
 * Keeps every loose fish and every school of the level in three vectors it owns, making fish by
 * type and deleting fish and finished schools. Each update first reorders the fish by x, then
 * updates each fish that is not held or swapping and lets the level collect pickups for fish that
 * are idle or moving in, then updates both school lists. Removal puts the last fish in the gap, so
 * the order between sorts is loose; the next update's sort restores it.
 */
#include "FishSwap/source/FishSet.h"

#include <algorithm>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/GenericFish.h"
#include "FishSwap/source/LevelServices.h"
#include "FishSwap/source/School.h"
#include "FishSwap/source/SpecialFish.h"
#include "misc/Log.h"

namespace fishSwap {

namespace {

bool heldOrSwapped(const Fish* fish) { return fish->state() == Fish::SWAPPING || fish->state() == Fish::HELD; }

// Removes and deletes the schools that are done, the last taking each one's place.
void updateSchools(std::vector<School*>& schools, float step) {
    // i only advances when the school stays, because the last school moved into slot i still needs
    // its update this frame: with [A, B, C] and A done, the list becomes [C, B] and C is updated
    // next at index 0.
    for (std::size_t i = 0; i < schools.size();) {
        School* school = schools[i];
        school->update(step);
        if (school->isDone()) {
            schools[i] = schools.back();
            schools.pop_back();
            delete school;
        } else {
            ++i;
        }
    }
}

}  // namespace

FishSet::FishSet(LevelServices& level) : m_level(level) {}

FishSet::~FishSet() { clear(); }

Fish* FishSet::createFish(int type) {
    Fish* fish = nullptr;
    // The type picks the class; an unknown type makes nothing and adds nothing to the set.
    if (isSpeciesType(type))
        fish = new GenericFish(m_level, type);
    else if (isSpecialType(type))
        fish = new SpecialFish(m_level, type);
    else {
        logReportf(u"fishSwap::FishSet::createFish: there is no fish type %d; no fish is made", type);
        return nullptr;
    }
    m_fish.push_back(fish);
    return fish;
}

void FishSet::deleteFish(Fish* fish) {
    // The fish is deleted even when the set did not hold it, because removeFish quietly ignores a
    // fish it cannot find.
    removeFish(fish);
    delete fish;
}

void FishSet::removeFish(Fish* fish) {
    auto found = std::find(m_fish.begin(), m_fish.end(), fish);
    if (found == m_fish.end()) return;
    *found = m_fish.back();
    m_fish.pop_back();
}

School* FishSet::newSchool() {
    m_schools.push_back(new School(m_level));
    return m_schools.back();
}

School* FishSet::newCompletionSchool() {
    auto* school = new School(m_level);
    // Completion schools sit in their own list but are updated, drawn and cleared like the others.
    school->setUnlockDelay(0.0f);
    m_completionSchools.push_back(school);
    return school;
}

void FishSet::forgetGems() {
    for (School* school : m_schools) school->forgetGem();
    for (School* school : m_completionSchools) school->forgetGem();
}

void FishSet::clear() {
    for (Fish* fish : m_fish) delete fish;
    m_fish.clear();
    for (School* school : m_schools) delete school;
    m_schools.clear();
    for (School* school : m_completionSchools) delete school;
    m_completionSchools.clear();
}

void FishSet::sortByPosition() {
    const std::size_t count = m_fish.size();
    // A shell sort with halving gaps that shifts smaller x to the right, so the largest x ends
    // first; for x values 1, 3, 2 the gap is 1 and the passes give 3, 1, 2 and then 3, 2, 1.
    for (std::size_t gap = count / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < count; ++i) {
            Fish* moving = m_fish[i];
            const float x = moving->position().x;
            std::size_t j = i;
            while (j >= gap && m_fish[j - gap]->position().x < x) {
                m_fish[j] = m_fish[j - gap];
                j -= gap;
            }
            m_fish[j] = moving;
        }
    }
}

void FishSet::update(float step) {
    // Sorting before the updates means the draw later in the same frame already uses this order.
    sortByPosition();
    for (Fish* fish : m_fish) {
        if (heldOrSwapped(fish)) continue;
        fish->update(step);
        if (fish->state() == Fish::IDLE || fish->state() == Fish::MOVING_IN) m_level.collectPickups(*fish);
    }
    updateSchools(m_schools, step);
    updateSchools(m_completionSchools, step);
}

void FishSet::renderFish(video::Canvas& canvas) {
    for (Fish* fish : m_fish)
        if (!heldOrSwapped(fish)) fish->render(canvas);
}

void FishSet::renderSchools(video::Canvas& canvas) {
    for (School* school : m_schools) school->render(canvas);
    for (School* school : m_completionSchools) school->render(canvas);
}

}  // namespace fishSwap
