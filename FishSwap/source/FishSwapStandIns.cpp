/*
 * Gem case definitions read only their name. A school owns the fish added to it: it points each
 * one back at itself, passes update and render to every fish in order, and deletes them all when
 * destroyed.
 */
#include "FishSwap/source/FishSwapStandIns.h"

#include "FishSwap/source/Fish.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace fishSwap {

void GemCaseDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, u"fishSwap::GemCaseDefinition::read");
}

School::~School() {
    for (Fish* fish : m_fish) delete fish;
}

void School::add(Fish* fish) {
    // A null fish is dropped rather than stored, so nothing added here is null.
    if (!fish) return;
    fish->setSchool(this);
    m_fish.push_back(fish);
}

void School::fishArrived(Fish* fish) {
    if (fish) fish->setState(Fish::NIBBLING);
}

void School::update(float step) {
    for (Fish* fish : m_fish) fish->update(step);
}

void School::render(video::Canvas& canvas) {
    for (Fish* fish : m_fish) fish->render(canvas);
}

}  // namespace fishSwap
