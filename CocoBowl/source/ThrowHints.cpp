/*
 * Shows the first game's tutorial hints through HintDisplays, but only once the hints are enabled;
 * countWindup keeps the wind-up count that decides when launch and spin appear.
 */
#include "CocoBowl/source/ThrowHints.h"

namespace cocoBowl {

namespace {

// The wind-up after which the spin is explained.
constexpr int SPIN_HINT_WINDUP = 6;

}  // namespace

void ThrowHints::showWindUp() {
    // While disabled, wind-ups are not counted either, so counting starts from enabling.
    if (!m_enabled) return;
    m_displays.showTutorialDisplay(Symbol(u"windUp"), math::Vector2D(400.0f, 300.0f), math::Vector2D(400.0f, 50.0f));
}

void ThrowHints::showSpin() {
    // Exact equality: spin shows only while the count is 6, not before or after.
    if (!m_enabled || m_windups != SPIN_HINT_WINDUP) return;
    m_displays.showTutorialDisplay(Symbol(u"spin"), math::Vector2D(400.0f, 250.0f), math::Vector2D(400.0f, 250.0f));
}

void ThrowHints::countWindup() {
    if (!m_enabled) return;
    // Pre-increment: the first call lifts the count from 0 to 1 and shows launch; later calls only
    // count.
    if (++m_windups == 1)
        m_displays.showTutorialDisplay(Symbol(u"launch"), math::Vector2D(400.0f, 500.0f),
                                       math::Vector2D(400.0f, 500.0f));
}

void ThrowHints::hide() {
    if (m_enabled) m_displays.hideTutorialDisplay();
}

}  // namespace cocoBowl
