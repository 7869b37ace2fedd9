/*
 * Draws one 2D spline, owned by the widget, with a line style, and can reveal it over time by
 * sweeping the style's fade-out window along the line. read builds the spline and style from a
 * dictionary and may start or stop the reveal through an action. update then advances the style
 * and, while revealing, moves the window forward each frame until both ends reach 1.
 */
#include "gui/Spline2DWidget.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "gui/WidgetSupport.h"
#include "math/Bounds2D.h"
#include "math/Spline2D.h"
#include "math/SplineFactory.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* SPLINE_READER = u"GUI::Spline2DWidget::read";

}  // namespace

Spline2DWidget::Spline2DWidget() = default;

// The widget owns the spline; read deletes the old one before replacing it.
Spline2DWidget::~Spline2DWidget() { delete m_spline; }

void Spline2DWidget::update(float seconds) {
    Widget::update(seconds);
    // The style advances every frame, whether or not a reveal is running.
    m_lineStyle.advance(seconds);
    if (m_effect != EFFECT_REVEAL) return;
    // The start moves by speed times elapsed time and the end stays one buffer ahead, both capped
    // at 1. Example: speed 0.5, buffer 0.1, start 0 and 0.2 s give a start of 0.1 and an end of
    // 0.2.
    const float start = m_lineStyle.m_fadeOutStart + seconds * m_revealSpeed;
    m_lineStyle.m_fadeOutStart = std::min(start, 1.0f);
    m_lineStyle.m_fadeOutEnd = std::min(start + m_revealBuffer, 1.0f);
}

math::Rectangle Spline2DWidget::localBounds() const {
    if (bounds()) return Widget::localBounds();
    // A null spline means nothing to draw and a zero rectangle at the origin.
    return m_spline ? m_spline->boundingRectangle() : math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
}

void Spline2DWidget::renderSelf(video::Canvas& canvas) {
    if (m_spline) canvas.drawSpline2D(*m_spline, m_lineStyle, false);
}

void Spline2DWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol SPLINE(u"spline");
    static const Symbol FORMAT(u"format");
    static const Symbol EFFECT(u"effect");
    static const Symbol REVEAL_SPEED(u"revealSpeed");
    static const Symbol REVEAL_BUFFER(u"revealBuffer");
    static const Symbol ACTION(u"action");

    Widget::read(dictionary);
    bang::Dictionary definition;
    if (bang::lookup(dictionary, SPLINE, bang::TYPE_DICT, definition, SPLINE_READER)) {
        delete m_spline;
        // A new spline replaces the old one only when the key is present.
        m_spline = math::createSpline2D(definition);
    }
    // definition is reused for the format dictionary.
    if (bang::lookup(dictionary, FORMAT, bang::TYPE_DICT, definition, SPLINE_READER))
        m_lineStyle.read(db(), definition);
    // Choosing 'reveal here only sets the effect; the fade window is reset only by the beginReveal
    // action.
    readNamedChoice(dictionary, EFFECT, {u"none", u"reveal"}, m_effect, SPLINE_READER);
    bang::lookup(dictionary, REVEAL_SPEED, bang::TYPE_NUM, m_revealSpeed, SPLINE_READER);
    bang::lookup(dictionary, REVEAL_BUFFER, bang::TYPE_NUM, m_revealBuffer, SPLINE_READER);
    bang::Dictionary action;
    // The action is handled after revealSpeed and revealBuffer are read, so a beginReveal without
    // its own values uses the ones just read.
    if (bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, SPLINE_READER)) readAction(action);
}

void Spline2DWidget::readAction(const bang::Dictionary& action) {
    static const Symbol METHOD(u"method");
    static const Symbol BEGIN_REVEAL(u"beginReveal");
    static const Symbol REMOVE_EFFECT(u"removeEffect");
    static const Symbol REVEAL_SPEED(u"revealSpeed");
    static const Symbol REVEAL_BUFFER(u"revealBuffer");
    Symbol method;
    if (!bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, SPLINE_READER)) return;
    if (method == BEGIN_REVEAL) {
        // The action's own speed and buffer, when given, override the widget's.
        bang::lookup(action, REVEAL_SPEED, bang::TYPE_NUM, m_revealSpeed, SPLINE_READER);
        bang::lookup(action, REVEAL_BUFFER, bang::TYPE_NUM, m_revealBuffer, SPLINE_READER);
        m_effect = EFFECT_REVEAL;
        // The window restarts at the beginning of the line: start 0, end one buffer on.
        m_lineStyle.m_fadeOutStart = 0.0f;
        m_lineStyle.m_fadeOutEnd = m_revealBuffer;
    } else if (method == REMOVE_EFFECT) {
        m_effect = EFFECT_NONE;
        // Both ends are set to 1, the values a finished reveal settles at under update's cap.
        m_lineStyle.m_fadeOutStart = 1.0f;
        m_lineStyle.m_fadeOutEnd = 1.0f;
    }
}

}  // namespace GUI
