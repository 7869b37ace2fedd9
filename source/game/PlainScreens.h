#pragma once
// The game's screens that keep every operation of the base: entering one
// closes the open pages it neither opens nor allows and opens its own pages.
//
// "blank" (the first screen of the game's own data), "cutSceneEditor" and
// "screensaverNoProfile" (the screen saver without a chosen player) have no
// behaviour of their own.

#include "screen/Screen.h"

namespace screen {

class BlankScreen : public Screen {
public:
    BlankScreen() : Screen(Symbol(u"blank")) {}
};

class CutSceneEditorScreen : public Screen {
public:
    CutSceneEditorScreen() : Screen(Symbol(u"cutSceneEditor")) {}
};

class ScreensaverNoProfileScreen : public Screen {
public:
    ScreensaverNoProfileScreen() : Screen(Symbol(u"screensaverNoProfile")) {}
};

}  // namespace screen
