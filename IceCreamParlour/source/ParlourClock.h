#pragma once
// GUI::IceCreamParlourClock: the interface's clock of the serving time. Its
// hand sweeps the part of the serving level's duration gone by (standing at
// the start before the level's first update, full once the time is over); on
// a challenge stage it stands still. Dictionary form: the widget's keys, then
// "scale" [x y], the face's scale (1 by 1 without it).

#include "gui/Widget.h"
#include "sceneItems/Clock.h"

namespace GUI {

class IceCreamParlourClock : public Widget {
public:
    IceCreamParlourClock();
    ~IceCreamParlourClock() override;

    void update(float seconds) override;
    void read(const bang::Dictionary& dictionary) override;
    void renderSelf(video::Canvas& canvas) override;

    const video::Clock& clock() const { return m_clock; }

private:
    video::Clock m_clock;
};

}  // namespace GUI
