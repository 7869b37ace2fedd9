#pragma once
// GUI::Label: a widget that shows one line of formatted text
// (text::FormattedText) at the widget's origin, optionally with a layout
// animation per character that scripts start, stop, restart or set to a time
// with an "action" dictionary, whose "method" is "setLayoutAnimationTime"
// (with "animationTime"), "stopLayoutAnimation", "startLayoutAnimation" or
// "restartLayoutAnimation". The layout animation advances only while the
// label is visible. The pass-down `preload` (also what a minigame level's
// begin sends through its backdrop page) loads the font ahead of display and
// sets the layout animation back to its start.
//
// Dictionary form: the widget's keys, the text-style keys ("font", "scale",
// "color", "layout", "background", "backgroundPosition", "backgroundColor",
// "renderText", "alignment", "underline", "underlineColor", "strikeout",
// "snapToPixel", "blend", "textureStyle", "dropShadow", "dropShadowColor",
// "dropShadowPosition"), "text" (string), then "action". A label starts
// without a font. write gives the widget's keys and "text".
// Binary state: the widget's, then the formatted text's.

#include "gui/Widget.h"
#include "text/FormattedText.h"

namespace GUI {

class Label : public Widget {
public:
    Label();

    void update(float seconds) override;
    void preload() override;
    math::Rectangle localBounds() const override;
    bool serialize(std::FILE* file) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    void renderSelf(video::Canvas& canvas) override;

    text::FormattedText& text() { return m_text; }
    const text::FormattedText& text() const { return m_text; }

private:
    void readAction(const bang::Dictionary& action);

    text::FormattedText m_text;
};

}  // namespace GUI
