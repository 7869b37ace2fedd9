#pragma once
// GUI::DrawWidget: a widget whose picture a script draws. Every time the
// widget is drawn it runs its "onDraw" script to completion, inside the
// frame's drawing with the widget's transform on the canvas, so the drawing
// builtins (matrix push, pop, translate, rotate and scale, lines, rectangles,
// billboards at a pen position) work in the widget's own coordinates: origin
// at the widget's position, x to the right, y up. What the script draws lies
// under the widget's children. A script that changes the canvas matrix
// restores it itself; the widget undoes only its own transform.
//
// Dictionary form: the widget's keys, then "onDraw" (a procedure). It writes
// only the widget's keys.

#include "bang/Array.h"
#include "gui/Widget.h"

namespace GUI {

class DrawWidget : public Widget {
public:
    void read(const bang::Dictionary& dictionary) override;
    // Runs onDraw to completion; nothing while it is empty.
    void renderSelf(video::Canvas& canvas) override;

    const bang::Array& onDraw() const { return m_onDraw; }

private:
    bang::Array m_onDraw;
};

}  // namespace GUI
