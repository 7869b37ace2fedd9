#include "FishSwap/source/FishSwapStandIns.h"

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwapOptions.h"

namespace fishSwap {

School::~School() {
    for (Fish* fish : m_fish) delete fish;
}

void School::add(Fish* fish) {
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

void callEngineScriptAt(Symbol, const math::Vector3D&) {}

float engineClock() { return 0.0f; }

}  // namespace fishSwap
