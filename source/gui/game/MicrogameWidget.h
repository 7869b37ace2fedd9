#pragma once
// GUI::MicrogameWidget: puts the running microgame into a page. Its updates
// advance the microgame, its drawing draws it, and every event goes to the
// microgame first; only what the microgame leaves reaches the widget and its
// children. The microgame is asked for anew every time; while none runs the
// widget does nothing of its own.
//
// Dictionary form: the widget's keys only.

#include "gui/Widget.h"

namespace GUI {

class MicrogameWidget : public Widget {
public:
    MicrogameWidget();
    ~MicrogameWidget() override;

    void update(float step) override;
    void renderSelf(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;
};

}  // namespace GUI
