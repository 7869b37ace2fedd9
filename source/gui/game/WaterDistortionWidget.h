#pragma once
// GUI::WaterDistortion: the rippling-water picture (video::WaterDistortion) on
// a page. The widget owns the effect, hands it its settings, advances its
// clock with the widget's updates and draws it in the widget's place.
//
// Dictionary form: the widget's keys, then "waterDistortion" (dictionary): the
// effect's settings ("texture", "size", "xOffset", "rows", "columns",
// "wavelength", "amplitude", "speed"), which rebuild its grid. A dictionary
// without it leaves the effect as it was.

#include "gui/Widget.h"
#include "sceneItems/WaterDistortion.h"

namespace GUI {

class WaterDistortion : public Widget {
public:
    WaterDistortion();
    ~WaterDistortion() override;

    void update(float step) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    const video::WaterDistortion& distortion() const { return m_distortion; }

private:
    video::WaterDistortion m_distortion;
};

}  // namespace GUI
