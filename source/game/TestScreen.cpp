/*
 * Runs the whole content check in a single update. Each listed minigame becomes the current game
 * and validates itself, the microgame validates one level, and every cut scene file is loaded and
 * restarted. Each step first writes its report line to standard error. At the end the screen
 * manager switches to "home".
 */
#include "game/TestScreen.h"

#include <cstdio>

#include "Marova2/Marova2.h"
#include "bang/Database.h"
#include "container/Vector.h"
#include "cutScene/CutScene.h"
#include "framework/NullEngine.h"
#include "game/ScreenStandIns.h"
#include "minigame/MinigameEngine.h"
#include "screen/ScreenManager.h"

namespace screen {

namespace {

// The minigames, in the order of the report.
const char16_t* const VALIDATED_MINIGAMES[] = {u"cascade",      u"cocoBowl",     u"iceCreamParlour", u"fishSwap",
                                     u"pirates",      u"pufferPopper", u"stoneStacker",    u"waterWords"};

// Standard error is flushed after each line so that report lines and the loaders' own messages
// appear in the order they happened.
void reportValidation(const char* format, const String& value) {
    std::fprintf(stderr, format, value.toUtf8().c_str());
    std::fflush(stderr);
}

}  // namespace

void TestScreen::update(float) {
    std::fputs("------------------------------\nValidating content ...\n------------------------------\n", stderr);
    std::fflush(stderr);
    // The engines are checked in the array's order, one at a time.
    for (const char16_t* name : VALIDATED_MINIGAMES) beginGame(Symbol(name));
    validateMicrogame(0, String(u"pirateScrolls.!"));

    const Database* database = Database::defaultDatabase();
    container::Vector<Symbol> files;
    cutScene::listCutSceneFiles(files);
    // The paths are built from the default database's folder plus the file names from the cut
    // scene listing.
    for (Symbol file : files) validateCutScene(database->path() + u"/config/cutScenes/" + file.text());

    ScreenManager::instance()->switchTo(Symbol(u"home"));
}

void TestScreen::beginGame(Symbol name) {
    reportValidation("Validating minigame: %s\n", name.toString());
    Marova2* application = Marova2::instance();
    // Without an application, the report line is still written but nothing is validated.
    if (!application) return;
    application->beginGame(name);
    // Only engines that are minigame engines validate; any other current engine is simply
    // replaced.
    if (auto* engine = dynamic_cast<minigame::MinigameEngine*>(application->currentGameEngine())) engine->validate();
    // The null engine becomes current again before the next name, so each minigame starts from the
    // same state.
    application->beginGame(framework::nullEngineName());
}

void TestScreen::validateMicrogame(int type, const String& levelFile) {
    reportValidation("Validating microgame: %s\n", levelFile);
    game::standin::validateMicrogame(type, levelFile);
}

void TestScreen::validateCutScene(const String& path) {
    reportValidation("Validating cut scene: %s\n", path);
    cutScene::CutScene scene;
    // Loading alone does not start the shots; restartScenes does.
    scene.load(path);
    scene.restartScenes();
}

}  // namespace screen
