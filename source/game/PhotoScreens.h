#pragma once
// The game's screens of the camera and of the tasks.
//
// "camera": the island goes into play and the screen flashes; more than a
// tenth of a second later the whole window is photographed (the camera
// snapshot, also the texture "snapshot") and the game goes on to
// "snapshotDirect".
// "taskComplete": the island's task is done; from half a second on, the
// completion interaction of the current task is photographed for the quest
// log (the whole window, with a warning, when it does not run), the view
// glides back to the window's centre and the quest log shows the photo.
// "taskStart": the current task's island becomes current, in its task-chest
// state with its music, and the task awaits its interaction.
// "task": the current island plays its music in task play.

#include "screen/Screen.h"

namespace math {
class Rectangle;
}
namespace surface {
class Surface;
}

namespace screen {

class CameraScreen : public Screen {
public:
    CameraScreen() : Screen(Symbol(u"camera")) {}
    void onEnter(Symbol previousScreen) override;
    void update(float step) override;

    // The photograph of the window rectangle becomes the camera snapshot and
    // the texture "snapshot".
    void takeSnapshot(const math::Rectangle& rectangle);
    // The surface becomes 512 by 384 pixels of 24-bit RGB holding the latest
    // snapshot's picture; white before any snapshot of this run.
    static void copySnapshot(surface::Surface& target);
    // The run's snapshot is forgotten, as at the start (tests begin so).
    static void forgetSnapshot();
};

class TaskCompleteScreen : public Screen {
public:
    TaskCompleteScreen() : Screen(Symbol(u"taskComplete")) {}
    void onEnter(Symbol previousScreen) override;
    void update(float step) override;

    // The quest-log photo of the window rectangle, saved for the current
    // profile and task.
    void takePhoto(const math::Rectangle& rectangle);

private:
    bool m_photographed = false;
};

class TaskStartScreen : public Screen {
public:
    TaskStartScreen() : Screen(Symbol(u"taskStart")) {}
    void onEnter(Symbol previousScreen) override;
};

class TaskScreen : public Screen {
public:
    TaskScreen() : Screen(Symbol(u"task")) {}
    void onEnter(Symbol previousScreen) override;
};

}  // namespace screen
