#pragma once
// The game's screens that keep every operation of the base: entering one
// closes the open pages it neither opens nor allows and opens its own pages.
//
// "blank" (the first screen of the game's own data), "cutSceneEditor" and
// "screensaverNoProfile" (the screen saver without a chosen player) have no
// behaviour of their own. The camera screen ("camera") and the task screens
// ("taskComplete", "taskStart", "task") keep the base's until the photographs
// and the tasks are built.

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

class CameraScreen : public Screen {
public:
    CameraScreen() : Screen(Symbol(u"camera")) {}
};

class TaskCompleteScreen : public Screen {
public:
    TaskCompleteScreen() : Screen(Symbol(u"taskComplete")) {}
};

class TaskStartScreen : public Screen {
public:
    TaskStartScreen() : Screen(Symbol(u"taskStart")) {}
};

class TaskScreen : public Screen {
public:
    TaskScreen() : Screen(Symbol(u"task")) {}
};

}  // namespace screen
