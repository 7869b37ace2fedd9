/*
 * Gives each island screen its entry steps through the game helpers: each onEnter runs the base
 * Screen::onEnter first, then sets the island's state, opens pages, plays sound or updates profile
 * flags. The item-discovered screen holds a camera exit target. Its "configure" message sets that
 * target and its onLeave applies it. Without a successful configure before the leave, the view
 * jumps to focus (0, 0) at zoom 1.
 */
#include "game/IslandScreens.h"

#include "shop/Shop.h"

#include "Marova2/Marova2.h"
#include "audio/Soundscape.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "framework/BetaLog.h"
#include "game/ScreenSteps.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "screen/ScreenManager.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace screen {

void HomeScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    game::playIslandMusic(name());
    const Marova2* application = Marova2::instance();
    // A null application, or any mode other than the game, opens no pages, but the music, texture
    // and island steps below still run.
    if (application && application->mode() == Marova2::MODE_GAME) {
        game::openPage(Symbol(u"homeInterface"));
        const user::Profile* profile = user::UserManager::currentProfile();
        // MapScreen::onEnter sets this flag, so after one visit to the world map this page no
        // longer opens here.
        if (profile && !profile->hasFlag(Symbol(u"playInstructionsShown"))) game::openPage(Symbol(u"playInstructions"));
    }
    game::releaseTextures();
    if (island::Island* current = game::currentIsland(name())) {
        current->setState(island::Island::PLAY);
        if (current->definition())
            BetaLog::instance()->addEvent(Symbol(u"Enter home island"), bang::Token(current->definition()->name()));
    }
}

void MapScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    if (user::Profile* profile = user::UserManager::currentProfile()) {
        // Reaching the map counts as having seen the play instructions, which HomeScreen checks on
        // its next entry.
        profile->setFlag(Symbol(u"playInstructionsShown"));
        const Symbol shown(u"worldMapInstructionsShown");
        if (!profile->hasFlag(shown)) {
            game::openPage(Symbol(u"worldMapInstructions"));
            // The flag is set only after the page opens, so each profile sees the page once.
            profile->setFlag(shown);
        }
    }
    game::releaseUnusedSounds();
}

void ShopScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    shop::Shop::instance().startShopping();
    game::setIslandState(name(), island::Island::SHOP);
}

void SnapshotDirectScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    game::setIslandState(name(), island::Island::PLAY);
}

void QuestLogScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    island::Island* current = game::currentIsland(name());
    if (!current) return;
    interaction::Director* director = current->interactionManager().director();
    // The music plays when there is no director, or when the director does not keep the
    // soundscape.
    if (!director || !director->keepsSoundscape()) current->playMusic();
    if (current->definition()) audio::SoundscapeManager::instance()->play(current->definition()->soundscape());
}

void ItemDiscoveredScreen::onMessage(Symbol message, const bang::Dictionary& arguments) {
    if (message == Symbol(u"configure")) {
        // Both or neither: a missing or mistyped key leaves the last exit as it was.
        const char16_t* const reader = u"screen::ItemDiscoveredScreen configure";
        math::Vector2D focus;
        float zoom = 1.0f;
        const bool hasFocus = bang::lookup(arguments, Symbol(u"exitFocus"), bang::TYPE_ARRAY, focus, reader);
        const bool hasZoom = bang::lookup(arguments, Symbol(u"exitZoom"), bang::TYPE_NUM, zoom, reader);
        if (!hasFocus || !hasZoom) return;
        m_exitFocus = focus;
        m_exitZoom = zoom;
    } else if (message == Symbol(u"exit")) {
        const island::Island* current = game::currentIsland(name());
        // With no island, or an island in neither state below (for example SHOP), "exit" does
        // nothing and this screen stays.
        if (!current) return;
        if (current->state() == island::Island::PLAY)
            ScreenManager::instance()->switchTo(Symbol(u"home"));
        else if (current->state() == island::Island::TASK_PLAY)
            ScreenManager::instance()->switchTo(Symbol(u"task"));
    }
}

void ItemDiscoveredScreen::onLeave(Symbol) {
    // Uses the values from the last complete "configure", or the defaults when none arrived.
    if (island::Island* current = game::currentIsland(name()))
        current->viewController().jumpTo(m_exitFocus, m_exitZoom);
}

}  // namespace screen
