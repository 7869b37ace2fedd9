#pragma once
// GUI::SliderListener: what hears of a slider's moves (its owner, such as a
// scrolled window): a move of the handle or an arrow, and a click on the track
// before or after the handle. The slider does not page by itself; the
// listener decides what a page is.

namespace GUI {

class Slider;

class SliderListener {
public:
    SliderListener() = default;
    virtual ~SliderListener() = default;

    virtual void sliderMoved(Slider* slider) = 0;
    virtual void sliderPageBack(Slider* slider) = 0;
    virtual void sliderPageForward(Slider* slider) = 0;
};

}  // namespace GUI
