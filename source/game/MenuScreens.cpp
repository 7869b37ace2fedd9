/*
 * Gives the title, message-compose and cut-scene screens their entry steps. Each runs the base
 * Screen::onEnter first, then, depending on the screen it came from or on the current task, starts
 * music, runs a screen script or opens a page.
 */
#include "game/MenuScreens.h"

#include "audio/Music.h"
#include "bang/Dictionary.h"
#include "game/ScreenSteps.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "user/UserManager.h"

namespace screen {

void TitleScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    // Only an entry from no screen at all (the first of a run) plays the music and greets the
    // player.
    if (previousScreen != Symbol::empty()) return;
    audio::MusicManager::instance()->play(Symbol(u"outsetIsland"), true, 1.0f);
    // A profile counts as selected when its selected name has at least one character.
    const bool selected = user::UserManager::instance().selectedProfile().numChars() > 0;
    game::openPage(Symbol(selected ? u"welcomeBack" : u"welcome"));
}

void MessageComposeScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    if (previousScreen == Symbol(u"snapshotDirect")) runScript(Symbol(u"fromSnapshotDirect"), bang::Dictionary());
}

void CutSceneScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    // The page is named only while the task is in its intro.
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    // An empty name from the task, or no task at all, opens no page.
    const Symbol page = task ? task->introCutSceneName() : Symbol::empty();
    if (page != Symbol::empty()) game::openPage(page);
}

}  // namespace screen
