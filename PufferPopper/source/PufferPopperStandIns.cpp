/*
 * Records each call as one line of text, appended in call order to one process-wide list that
 * nothing here clears; `activatePickup` always answers 0.
 */
#include "PufferPopper/source/PufferPopperStandIns.h"

namespace pufferPopper {
namespace standin {

// A function-local static, so the list exists before any call first records.
std::vector<std::string>& calls() {
    static std::vector<std::string> noted;
    return noted;
}

void onMatch(const math::Vector2D&, std::uint32_t count, std::uint32_t comboCount) {
    calls().push_back("onMatch " + std::to_string(count) + " " + std::to_string(comboCount));
}

std::int32_t activatePickup(Bubble&, std::int32_t kind, std::int32_t color, const math::Vector3D&) {
    calls().push_back("activatePickup " + std::to_string(kind) + " " + std::to_string(color));
    return 0;
}

void showIntroPuffer(Chain&) { calls().push_back("showIntroPuffer"); }

void showMatchThree() { calls().push_back("showMatchThree"); }

void matchFirstChainColor(Chain&) { calls().push_back("matchFirstChainColor"); }

}  // namespace standin
}  // namespace pufferPopper
