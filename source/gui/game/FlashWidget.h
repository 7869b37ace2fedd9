#pragma once
// GUI::FlashWidget: tints the whole window with a colour that changes over
// time (sceneItems/Flash.h), for example a white flash that fades out. A
// script starts the flash with an action; it never stops by itself: past its
// duration the colour keeps moving the same way, so a flash that fades out is
// gone for good while one that grows stays on the screen. A new "begin"
// starts it again. Before the first "begin" it draws nothing.
//
// Dictionary form: the widget's keys, then "action" ( method: 'begin'
// duration: seconds  startColor: [r g b a]  endColor: [r g b a] ). A "begin"
// that lacks one of the three is left alone (one log line); other methods do
// nothing.

#include "gui/Widget.h"
#include "sceneItems/Flash.h"

namespace GUI {

class FlashWidget : public Widget {
public:
    FlashWidget();
    ~FlashWidget() override;

    // The widget update, then the flash's time grows.
    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    // It covers the whole window: never skipped as off screen.
    bool isCullable() const override;
    void renderSelf(video::Canvas& canvas) override;

    const video::Flash& flash() const { return m_flash; }

private:
    video::Flash m_flash;
};

}  // namespace GUI
