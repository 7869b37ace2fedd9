/*
 * Reads the "onDraw" procedure after the base widget's keys and hands it to runScript under that
 * same name on every self-render; the canvas goes unused.
 */
#include "gui/DrawWidget.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace GUI {

void DrawWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol ON_DRAW(u"onDraw");
    Widget::read(dictionary);
    bang::lookup(dictionary, ON_DRAW, bang::TYPE_ARRAY, m_onDraw, u"GUI::DrawWidget::read");
}

void DrawWidget::renderSelf(video::Canvas&) {
    static const Symbol PROCESS(u"onDraw");
    runScript(PROCESS, m_onDraw);
}

}  // namespace GUI
