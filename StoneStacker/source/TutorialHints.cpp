/*
 * Counts correct stacks and whether the wrong-stack hint has shown. While enabled, each event
 * shows its hint through the running minigame engine.
 */
#include "StoneStacker/source/TutorialHints.h"

#include "math/Vector2D.h"
#include "minigame/MinigameEngine.h"
#include "misc/Symbol.h"

namespace stoneStacker {

namespace {

// Does nothing when no minigame engine is running.
void showHint(const char16_t* display, const math::Vector2D& focus, const math::Vector2D& box) {
    if (minigame::MinigameEngine* engine = minigame::runningMinigameEngine())
        engine->showTutorialDisplay(Symbol(display), focus, box);
}

}  // namespace

void TutorialHints::clear() {
    m_enabled = false;
    m_stackCount = 0;
    m_wrongShown = false;
}

void TutorialHints::onPlay() {
    if (m_enabled) showHint(u"clickStone", math::Vector2D(450.0f, 150.0f), math::Vector2D(450.0f, 380.0f));
}

void TutorialHints::onStoneStacked() {
    if (!m_enabled) return;
    // The count keeps rising past 2, but only the first and second stacks show a hint.
    ++m_stackCount;
    if (m_stackCount == 1)
        showHint(u"stackAnother", math::Vector2D(130.0f, 250.0f), math::Vector2D(300.0f, 450.0f));
    else if (m_stackCount == 2)
        showHint(u"stackThemAll", math::Vector2D(400.0f, 300.0f), math::Vector2D(400.0f, 400.0f));
}

void TutorialHints::onStoneStackedWrong() {
    if (!m_enabled || m_wrongShown) return;
    // Shown once until clear() resets the flag.
    showHint(u"stoneStackedWrong", math::Vector2D(400.0f, 400.0f), math::Vector2D(400.0f, 400.0f));
    m_wrongShown = true;
}

}  // namespace stoneStacker
