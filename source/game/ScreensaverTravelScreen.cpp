/*
 * Runs the screen saver's journey as a four-phase state machine. onEnter picks a destination
 * island and starts the first fade, update adds to the phase time and switches phases when a fade
 * or the journey ends, and setPhase sets up the widgets for each new phase. The two skeleton
 * widgets are looked up again on every use rather than kept, so each step checks them for null.
 */
#include "game/ScreensaverTravelScreen.h"

#include <vector>

#include "animation/Skeleton.h"
#include "game/ScreenSteps.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/SkeletonWidget.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "metagame/Progression.h"
#include "misc/Log.h"
#include "screen/ScreenManager.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace screen {

namespace {

// PageManager::exists is tested before instance is called; the dynamic_cast yields null for a
// widget of another class.
GUI::SkeletonWidget* pageSkeletonWidget(const char16_t* name) {
    if (!GUI::PageManager::exists()) return nullptr;
    GUI::Page* page =
        GUI::PageManager::instance()->requiredPage(Symbol(u"screensaverTravel"), u"game::ScreensaverTravelScreen");
    GUI::Widget* widget = page ? page->findWidget(Symbol(name)) : nullptr;
    return dynamic_cast<GUI::SkeletonWidget*>(widget);
}

}  // namespace

GUI::SkeletonWidget* ScreensaverTravelScreen::travelWidget() { return pageSkeletonWidget(u"travel"); }

GUI::SkeletonWidget* ScreensaverTravelScreen::overlayWidget() { return pageSkeletonWidget(u"overlay"); }

// With no skeleton this gives 0, so a fade phase ends on its first update.
float ScreensaverTravelScreen::overlayDuration() {
    const GUI::SkeletonWidget* overlay = overlayWidget();
    const animation::Skeleton* skeleton = overlay ? overlay->skeleton() : nullptr;
    return skeleton ? skeleton->duration() : 0.0f;
}

void ScreensaverTravelScreen::goHome() { ScreenManager::instance()->switchTo(Symbol(u"home")); }

void ScreensaverTravelScreen::goHomeUntravelled() {
    // The island is shown its while again before the next try: its clock
    // would otherwise send the screen saver here again at once.
    if (island::Island* shown = island::Islands::instance().currentIsland()) shown->restartStateClock();
    goHome();
}

void ScreensaverTravelScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    island::Islands& islands = island::Islands::instance();
    // The origin is recorded first so that the loop below can leave the current island out of the
    // candidates.
    m_originIsland = islands.currentIndex();

    std::vector<std::uint32_t> candidates;
    // Without a loaded profile the list stays empty and the screen goes home untravelled.
    if (const user::Profile* profile = user::UserManager::currentProfile())
        for (Symbol name : profile->accessibleIslands()) {
            const std::uint32_t index = islands.indexOfDefinition(name);
            if (index != m_originIsland) candidates.push_back(index);
        }
    if (candidates.empty()) {
        goHomeUntravelled();
        return;
    }
    if (!travelWidget() || !overlayWidget()) {
        logReport(u"Screen screensaverTravel: the page \"screensaverTravel\" with the skeleton widgets \"travel\" "
                  u"and \"overlay\" is missing; the screen saver goes home");
        goHomeUntravelled();
        return;
    }
    // Example: with three candidates and math::random() returning 7, 7 % 3 = 1 picks the second
    // candidate.
    m_destinationIsland = candidates[static_cast<std::size_t>(math::random()) % candidates.size()];
    // The first fade starts only after both widgets were found; sounds that are not playing are
    // released as the journey begins.
    setPhase(FADE_OUT);
    game::releaseUnusedSounds();
}

void ScreensaverTravelScreen::setPhase(std::uint32_t phase) {
    // Entering the current phase again would restart its clock and skeleton, so it is ignored.
    if (phase == m_phase) return;
    m_phase = phase;
    m_phaseTime = 0.0f;
    GUI::SkeletonWidget* travel = travelWidget();
    GUI::SkeletonWidget* overlay = overlayWidget();
    switch (phase) {
    case FADE_OUT:
        if (travel) travel->setVisible(false);
        if (overlay) overlay->setSkeleton(Symbol(u"screensaverFadeOut"));
        break;
    case TRAVEL:
        if (travel) {
            travel->setSkeleton(
                Symbol(metagame::Progression::instance()->bananaBoatRepaired() ? u"screensaverBananaBoat"
                                                                               : u"screensaverRaft"));
            travel->setVisible(true);
            travel->randomizeTime();
            // A horizontal scale of -1 mirrors the picture; a random bool chooses it.
            travel->setScale(math::Vector2D(math::randomBool() ? -1.0f : 1.0f, 1.0f));
        }
        if (overlay) overlay->setSkeleton(Symbol(u"screensaverFadeIn"));
        break;
    case FADE_OUT_AGAIN:
        if (overlay) overlay->setSkeleton(Symbol(u"screensaverFadeOut"));
        break;
    case ARRIVAL: {
        if (travel) travel->setVisible(false);
        if (overlay) overlay->setSkeleton(Symbol(u"screensaverFadeIn"));
        island::Islands& islands = island::Islands::instance();
        // The island becomes current before its music and state are set, so currentIsland returns
        // the destination.
        islands.setCurrent(m_destinationIsland);
        if (island::Island* arrived = islands.currentIsland()) {
            arrived->playMusic();
            arrived->setState(island::Island::PLAY);
        }
        break;
    }
    default: break;
    }
}

void ScreensaverTravelScreen::update(float step) {
    Screen::update(step);
    m_phaseTime += step;
    switch (m_phase) {
    case FADE_OUT:
        if (m_phaseTime >= overlayDuration()) setPhase(TRAVEL);
        break;
    case TRAVEL:
        // The journey uses a strict comparison with TRAVEL_SECONDS, while the fades end once the
        // time reaches the overlay's duration.
        if (m_phaseTime > TRAVEL_SECONDS) setPhase(FADE_OUT_AGAIN);
        break;
    case FADE_OUT_AGAIN:
        if (m_phaseTime >= overlayDuration()) setPhase(ARRIVAL);
        break;
    case ARRIVAL:
        if (m_phaseTime >= overlayDuration()) goHome();
        break;
    default: break;
    }
}

}  // namespace screen
