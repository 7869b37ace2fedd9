#pragma once
// GUI::IslandWidget: the window onto the current island of the island set. It
// owns no island: every frame it passes the frame time, the drawing and the
// player's input to whichever island is current at that moment, so a change of
// island needs nothing of the page. Widgets placed as its children are drawn
// over the island and get only the input the island leaves.
//
// Dictionary form: the widget's keys only.

#include "gui/Widget.h"

namespace GUI {

class IslandWidget : public Widget {
public:
    IslandWidget();
    ~IslandWidget() override;

    // The widget update, then the current island's.
    void update(float seconds) override;
    // The island fills the window whatever the widget's bounds: never skipped
    // as off screen.
    bool isCullable() const override;
    // The current island.
    void renderSelf(video::Canvas& canvas) override;
    // The current island first, whether or not this widget takes input; what
    // it leaves goes the widget's way.
    bool handleEvent(const framework::Event& event) override;
};

}  // namespace GUI
