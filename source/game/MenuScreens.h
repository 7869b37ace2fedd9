#pragma once
// The game's menu screens: the title, the message composer and the cut scene.
//
// "title": the first screen of a run (entered from no screen) starts the music
// "outsetIsland" and greets the player: the page "welcomeBack" when a player
// profile is selected, else "welcome". Later visits only apply the page sets.
//
// "messageCompose": entered from "snapshotDirect" it runs its script
// "fromSnapshotDirect".
//
// "cutScene": opens the page of the current task's introduction cut scene
// (none while no task is in its introduction).

#include "screen/Screen.h"

namespace screen {

class TitleScreen : public Screen {
public:
    TitleScreen() : Screen(Symbol(u"title")) {}
    void onEnter(Symbol previousScreen) override;
};

class MessageComposeScreen : public Screen {
public:
    MessageComposeScreen() : Screen(Symbol(u"messageCompose")) {}
    void onEnter(Symbol previousScreen) override;
};

class CutSceneScreen : public Screen {
public:
    CutSceneScreen() : Screen(Symbol(u"cutScene")) {}
    void onEnter(Symbol previousScreen) override;
};

}  // namespace screen
