/*
 * Keeps a flash and forwards the widget's update time to it, drawing it each frame. The flash only
 * starts when a dictionary's action asks for "begin" and carries a duration and both colours.
 */
#include "gui/game/FlashWidget.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Color.h"
#include "misc/Log.h"

namespace GUI {

namespace {

constexpr const char16_t* FLASH_READER = u"GUI::FlashWidget::read";

}  // namespace

FlashWidget::FlashWidget() = default;

FlashWidget::~FlashWidget() = default;

void FlashWidget::update(float seconds) {
    Widget::update(seconds);
    // After the widget's own update, the flash's time grows by the same seconds.
    m_flash.update(seconds);
}

void FlashWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol ACTION(u"action");
    static const Symbol METHOD(u"method");
    static const Symbol BEGIN(u"begin");
    static const Symbol DURATION(u"duration");
    static const Symbol START_COLOR(u"startColor");
    static const Symbol END_COLOR(u"endColor");
    Widget::read(dictionary);
    bang::Dictionary action;
    Symbol method;
    // A missing action, a missing method or a method other than "begin" returns silently, with the
    // flash untouched.
    if (!bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, FLASH_READER) ||
        !bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, FLASH_READER) || method != BEGIN)
        return;
    float duration = 0.0f;
    Color start, end;
    // The values are read into locals, so a "begin" that lacks any of the three leaves the flash
    // exactly as it was, even if some of them were read.
    if (!bang::lookup(action, DURATION, bang::TYPE_NUM, duration, FLASH_READER) ||
        !bang::lookup(action, START_COLOR, bang::TYPE_ARRAY, start, FLASH_READER) ||
        !bang::lookup(action, END_COLOR, bang::TYPE_ARRAY, end, FLASH_READER)) {
        logReportf(u"%s: flash '%s' begins only with a duration, a start colour and an end colour; left as it was",
                   FLASH_READER, name().text() ? name().text() : u"");
        return;
    }
    // Replaces whatever flash was running with the new one.
    m_flash.start(duration, start, end);
}

void FlashWidget::renderSelf(video::Canvas& canvas) { m_flash.render(canvas); }

bool FlashWidget::isCullable() const { return false; }

}  // namespace GUI
