/*
 * Hooks the minigame and microgame screens into the application and the microgame manager.
 * Entering the map frees resources, entering the game opens its page, and leaving the game or
 * level-complete screen for a screen outside the minigame's own flow hands the application to the
 * null engine. The microgame screen maps a loadMicrogame message to start, entry to restart and
 * exit to end on the shared manager.
 */
#include "game/MinigameScreens.h"

#include "Marova2/Marova2.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/NullEngine.h"
#include "game/ScreenSteps.h"
#include "microgame/Microgame.h"
#include "microgame/MicrogameManager.h"

namespace screen {

namespace {

const Symbol& gameMapName() {
    static const Symbol name(u"gameMap");
    return name;
}

// The minigame ends: the null engine takes its place.
void endMinigameEngine() {
    // When no application instance exists, nothing happens and the minigame engine stays current.
    if (Marova2* application = Marova2::instance()) application->beginGame(framework::nullEngineName());
}

}  // namespace

void GameMapScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    game::releaseUnusedSounds();
    game::releaseTextures();
}

void GameScreen::onEnter(Symbol previousScreen) {
    // Screen::onEnter is not called, so pages other than "game" and the map page stay as they are.
    game::openPage(Symbol(u"game"));
    if (previousScreen == gameMapName()) game::closePage(gameMapName());
}

void GameScreen::onLeave(Symbol nextScreen) {
    // Staying on "game", or moving to its map or the level-complete screen, keeps the engine. Any
    // other destination ends the minigame.
    if (nextScreen == name() || nextScreen == gameMapName() || nextScreen == Symbol(u"levelComplete")) return;
    endMinigameEngine();
}

void LevelCompleteScreen::onLeave(Symbol nextScreen) {
    if (nextScreen != gameMapName()) endMinigameEngine();
}

void MicrogameScreen::onMessage(Symbol message, const bang::Dictionary& arguments) {
    if (message != Symbol(u"loadMicrogame")) return;
    const char16_t* const reader = u"screen::MicrogameScreen loadMicrogame";
    Symbol type;
    String levelFile;
    const bool hasType = bang::lookup(arguments, Symbol(u"type"), bang::TYPE_SYMBOL, type, reader);
    const bool hasFile = bang::lookup(arguments, Symbol(u"levelFilename"), bang::TYPE_STRING, levelFile, reader);
    // Both keys must be present with the right types; otherwise the message is ignored and no
    // microgame starts.
    if (!hasType || !hasFile) return;
    microgame::manager()->start(microgame::typeFromName(type), levelFile);
}

void MicrogameScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    if (microgame::Microgame* current = microgame::manager()->current()) current->restart();
}

void MicrogameScreen::onLeave(Symbol) { microgame::manager()->end(); }

}  // namespace screen
