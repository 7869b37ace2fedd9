#pragma once
// screen::TestScreen, the screen "test": checks the game's content in one
// pass, in the first update after it is entered, with a report on standard
// error. Each minigame engine in turn is made current and lists its levels;
// the microgame loads its level "pirateScrolls.!"; every cut scene of
// "/config/cutScenes" loads and starts its shots once. Errors of the content
// show as the loaders' own messages between the report's lines. Then the null
// engine is current and the screen goes "home".
//
//   ------------------------------
//   Validating content ...
//   ------------------------------
//   Validating minigame: cascade
//   ...
//   Validating microgame: pirateScrolls.!
//   Validating cut scene: <data folder>/config/cutScenes/<file>

#include "screen/Screen.h"
#include "string/XString.h"

namespace screen {

class TestScreen : public Screen {
public:
    TestScreen() : Screen(Symbol(u"test")) {}

    // The whole validation (the time in the screen does not advance).
    void update(float step) override;

    static void beginGame(Symbol name);
    static void validateMicrogame(int type, const String& levelFile);
    static void validateCutScene(const String& path);
};

}  // namespace screen
