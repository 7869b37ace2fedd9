#pragma once
// The game's look for the toolkit's slider (gui/Slider.h), which keeps its
// behaviour: a textured trough, a handle of three pictures (two ends and a
// middle stretched between them, lit while dragged or under the cursor) and
// arrows on a backing (lit while hovered or pressed). The pictures are looked
// up in the default database each time they are drawn.
//
// Pictures: the texture "sliderTrough"; the textures "sliderHandleMiddle" and
// "sliderHandleMiddleOn"; the billboards "sliderHandleTop", "sliderHandleBottom"
// (each with an "On" form), "sliderArrowBacking" and "sliderArrowUp", "Down",
// "Left", "Right" (each with an "On" form).

#include "gui/Slider.h"

namespace GUI {

class Marova2Slider : public Slider {
public:
    Marova2Slider(SliderHandle* handle, SliderArrow* backArrow, SliderArrow* forwardArrow);
    ~Marova2Slider() override;

    // A slider of the game's own handle and arrows.
    static Marova2Slider* create();

    // The trough over the track rectangle: the texture's columns 5/32 to
    // 26/32, repeated every 32 pixels along the track's height.
    void renderTrack(video::Canvas& canvas) override;
};

class Marova2SliderHandle : public SliderHandle {
public:
    // The length of either end and the thickness of the middle.
    static constexpr float END_LENGTH = 16.0f;

    Marova2SliderHandle();
    ~Marova2SliderHandle() override;

    // The top end, the middle (no longer than the handle less both ends, at
    // least 0), the bottom end; across a horizontal slider the ends are turned
    // by 90 degrees and the middle's picture lies on its side.
    void renderSelf(video::Canvas& canvas) override;
};

class Marova2SliderArrow : public SliderArrow {
public:
    Marova2SliderArrow();
    ~Marova2SliderArrow() override;

    // The backing (turned by 90 degrees for left and right), then the arrow of
    // the direction.
    void renderSelf(video::Canvas& canvas) override;
};

}  // namespace GUI
