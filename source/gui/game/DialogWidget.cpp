/*
 * Reads a speech balloon's colour, size, tail side and tail position from the widget's dictionary,
 * keeping each field whose key is absent. It draws the balloon at the widget's local origin.
 */
#include "gui/game/DialogWidget.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "sceneItems/DialogBalloon.h"

namespace GUI {

namespace {

constexpr const char16_t* DIALOG_READER = u"GUI::DialogWidget::read";

}  // namespace

DialogWidget::DialogWidget() : m_tailSide(video::DIALOG_TAIL_NONE) {}

DialogWidget::~DialogWidget() = default;

void DialogWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol COLOR(u"color");
    static const Symbol SIZE(u"size");
    static const Symbol TAIL_SIDE(u"tailSide");
    static const Symbol TAIL_PERCENT(u"tailPercent");
    Widget::read(dictionary);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, DIALOG_READER);
    bang::lookup(dictionary, SIZE, bang::TYPE_ARRAY, m_size, DIALOG_READER);
    Symbol side;
    if (bang::lookup(dictionary, TAIL_SIDE, bang::TYPE_SYMBOL, side, DIALOG_READER))
        m_tailSide = video::dialogTailSideFromName(side);
    // "tailPercent" is stored as the tail position, and an absent key keeps the previous one.
    bang::lookup(dictionary, TAIL_PERCENT, bang::TYPE_NUM, m_tailPosition, DIALOG_READER);
}

void DialogWidget::renderSelf(video::Canvas& canvas) {
    // The origin (0, 0) of the widget's local coordinates is the balloon's centre.
    video::drawDialogBalloon(canvas, m_color, math::Vector2D(0.0f, 0.0f), m_size, m_tailSide, m_tailPosition);
}

bool DialogWidget::isCullable() const { return false; }

}  // namespace GUI
