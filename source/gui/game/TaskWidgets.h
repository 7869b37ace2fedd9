#pragma once
// The widgets that show the progression's current task on the game's pages.
// None keeps task data: each asks the progression again whenever it updates
// or draws.
//
// GUI::TaskWidget: a button that shows the quest-meter label with a progress
// bar of the task's meter while the current task runs on the island the player
// is on and is not infinite ("the meter is shown"); otherwise the quest-log
// label. Beside it a speech bubble, "bubbleQuestLogOn" while hovered (not
// while pressed) and "bubbleQuestLogOff" otherwise. The bar slides towards the
// meter's fraction; the action method "snap" sets it there at once.
//
// GUI::TaskItemDock: the current task's icons on a tiled strip with an end cap
// at each side; the icons animate only while the task fills its meter.
// Dictionary form: the widget's keys, "width" and "height" (numbers).
//
// GUI::TaskItemDockLabel: the task's icon instructions on a dark band near the
// lower edge of the window, until the sand dollars spent reach what the icons
// require (never for a task that requires nothing).

#include <memory>

#include "gui/Button.h"
#include "gui/Widget.h"
#include "math/Vector2D.h"

class Billboard2D;

namespace metagame {
class Task;
}
namespace video {
class ProgressBar;
}

namespace GUI {

class TaskWidget : public Button {
public:
    TaskWidget();
    ~TaskWidget() override;

    void update(float seconds) override;
    bool contains(const math::Vector2D& screenPoint) const override;
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    // Whether the current task's meter is shown (see above).
    static bool isMeterShown();
    // The bubble skeleton of the button's look now.
    Symbol bubbleSkeleton() const;
    const video::ProgressBar& progressBar() const { return *m_progressBar; }

private:
    // The rectangle of the labels (and the bar while the meter is shown).
    math::Rectangle labelRectangle(bool meterShown) const;

    std::unique_ptr<video::ProgressBar> m_progressBar;
    std::unique_ptr<Billboard2D> m_meterLabel;
    std::unique_ptr<Billboard2D> m_logLabel;
    math::Vector2D m_bubbleOffset;
};

class TaskItemDock : public Widget {
public:
    TaskItemDock();
    ~TaskItemDock() override;

    void update(float seconds) override;
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

private:
    float m_width = 0.0f;
    float m_height = 0.0f;
};

class TaskItemDockLabel : public Widget {
public:
    TaskItemDockLabel();
    ~TaskItemDockLabel() override;

    void renderSelf(video::Canvas& canvas) override;
};

// The task's icons at the point, over their shadow 5 pixels down and left.
void drawTaskIcons(video::Canvas& canvas, metagame::Task& task, const math::Vector2D& at);

}  // namespace GUI
