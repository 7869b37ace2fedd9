/*
 * Wraps a video::WaterDistortion effect as a page widget: update advances the base widget and then
 * the effect's clock, read passes only the nested "waterDistortion" dictionary to the effect, and
 * renderSelf draws it.
 */
#include "gui/game/WaterDistortionWidget.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"

namespace GUI {

WaterDistortion::WaterDistortion() = default;
WaterDistortion::~WaterDistortion() = default;

void WaterDistortion::update(float step) {
    Widget::update(step);
    m_distortion.update(step);
}

void WaterDistortion::read(const bang::Dictionary& dictionary) {
    static const Symbol WATER_DISTORTION(u"waterDistortion");
    Widget::read(dictionary);
    bang::Dictionary settings;
    if (bang::lookup(dictionary, WATER_DISTORTION, bang::TYPE_DICT, settings, u"GUI::WaterDistortion::read"))
        m_distortion.read(settings);
}

void WaterDistortion::renderSelf(video::Canvas& canvas) { m_distortion.render(canvas); }

}  // namespace GUI
