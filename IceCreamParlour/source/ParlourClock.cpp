/*
 * A widget that shows on a clock face how much of a normal level's duration has passed. The
 * fraction is refreshed every update from the current engine, and an optional face scale is read
 * from the widget's dictionary.
 */
#include "IceCreamParlour/source/ParlourClock.h"

#include <algorithm>

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "misc/Log.h"

namespace GUI {

IceCreamParlourClock::IceCreamParlourClock() = default;

IceCreamParlourClock::~IceCreamParlourClock() = default;

void IceCreamParlourClock::update(float seconds) {
    Widget::update(seconds);
    const iceCreamParlour::IceCreamParlour* parlour = iceCreamParlour::currentEngine();
    // Without an engine, on a challenge stage or without a level, the hand keeps whatever fraction
    // it last had.
    if (!parlour || parlour->isChallengeLevel()) return;
    const iceCreamParlour::Level* level = parlour->normalLevel();
    if (!level) return;
    const float duration = level->description().duration();
    // A zero or negative duration counts as over. For example, 30 seconds elapsed of 120 gives
    // 0.25, and time past the duration clamps to 1.
    const float fraction = duration > 0.0f ? level->elapsed() / duration : 1.0f;
    m_clock.setFraction(std::clamp(fraction, 0.0f, 1.0f));
}

void IceCreamParlourClock::read(const bang::Dictionary& dictionary) {
    static const Symbol SCALE(u"scale");
    Widget::read(dictionary);
    const bang::Token* scale = dictionary.lookup(SCALE);
    if (!scale) return;
    if (scale->type() == bang::TYPE_ARRAY && scale->array().size() == 2 &&
        scale->array().get(0).type() == bang::TYPE_NUM && scale->array().get(1).type() == bang::TYPE_NUM) {
        m_clock.setScale(math::Vector2D(scale->array().get(0).number(), scale->array().get(1).number()));
        return;
    }
    logReport(u"GUI::IceCreamParlourClock::read: \"scale\" is no array of two numbers; the clock keeps its scale");
}

void IceCreamParlourClock::renderSelf(video::Canvas& canvas) { m_clock.render(canvas); }

}  // namespace GUI
