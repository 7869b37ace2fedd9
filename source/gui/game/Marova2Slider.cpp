/*
 * Draws the game's slider parts over the toolkit's slider logic. Two local helpers build the
 * pictures. One makes a texture picture whose position names its lower-left corner. The other
 * draws a named billboard turned by an angle. The track, handle and arrow classes use only these
 * helpers. Every call looks the pictures up again in the default database, so nothing is cached
 * between frames.
 */
#include "gui/game/Marova2Slider.h"

#include <algorithm>

#include "bang/KorveldDatabase.h"
#include "framework/Input.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"

namespace GUI {

namespace {

// A picture on the texture of the name, anchored at its lower-left corner.
Billboard2D sliderCornerPicture(const char16_t* textureName, float x, float y, float width, float height) {
    // Without a database the picture is built on a null texture rather than skipped.
    KorveldDatabase* database = db();
    Billboard2D picture(database ? database->textureManager()->texture(Symbol(textureName)) : nullptr);
    // Turning centering off and putting the centre at (0, 0) makes the given x and y the
    // lower-left corner, and the given size spreads up and to the right from it.
    picture.setCentered(false);
    picture.setCenter(math::Vector2D(0.0f, 0.0f));
    picture.setSize(math::Vector2D(width, height));
    picture.setPosition(x, y);
    return picture;
}

void setSliderTexCoords(Billboard2D& picture, const math::Vector2D (&corners)[4]) {
    for (unsigned i = 0; i < 4; ++i) picture.setTexCoord(i, corners[i]);
}

// The billboard of the name at the point, turned by the angle.
void drawSliderPicture(video::Canvas& canvas, const char16_t* name, float x, float y, float degrees) {
    Billboard2D picture(db(), Symbol(name));
    picture.setInitialRotation(degrees);
    picture.setPosition(x, y);
    picture.render(canvas);
}

}  // namespace

// ---- the slider -----------------------------------------------------------------------------------------

Marova2Slider::Marova2Slider(SliderHandle* handle, SliderArrow* backArrow, SliderArrow* forwardArrow)
    : Slider(handle, backArrow, forwardArrow) {}

Marova2Slider::~Marova2Slider() = default;

Marova2Slider* Marova2Slider::create() {
    return new Marova2Slider(new Marova2SliderHandle(), new Marova2SliderArrow(), new Marova2SliderArrow());
}

void Marova2Slider::renderTrack(video::Canvas& canvas) {
    const math::Rectangle track = trackBounds();
    Billboard2D trough = sliderCornerPicture(u"sliderTrough", track.m_x, track.m_y, track.m_w, track.m_h);
    // The columns 5/32 and 26/32 keep the trough to the inner part of a 32-wide texture.
    const float a = 5.0f / 32.0f;
    const float b = 26.0f / 32.0f;
    // Texture coordinates above 1 repeat the picture. A track 96 high gives v = 3, so the trough
    // picture shows three times along it.
    const float v = track.m_h / 32.0f;
    // The horizontal corner list is the vertical one moved along by one corner, which turns the
    // picture a quarter turn. Any other orientation keeps the billboard's default coordinates.
    if (orientation() == HORIZONTAL) {
        const math::Vector2D corners[4] = {{a, v}, {b, v}, {b, 0.0f}, {a, 0.0f}};
        setSliderTexCoords(trough, corners);
    } else if (orientation() == VERTICAL) {
        const math::Vector2D corners[4] = {{a, 0.0f}, {a, v}, {b, v}, {b, 0.0f}};
        setSliderTexCoords(trough, corners);
    }
    trough.render(canvas);
}

// ---- the handle ---------------------------------------------------------------------------------------------

Marova2SliderHandle::Marova2SliderHandle() = default;
Marova2SliderHandle::~Marova2SliderHandle() = default;

void Marova2SliderHandle::renderSelf(video::Canvas& canvas) {
    const math::Rectangle& box = rect();
    // The handle lights while dragged even after the cursor has left it.
    const bool lit = isDragging() || contains(framework::Input::instance()->cursorPosition());
    const char16_t* middle = lit ? u"sliderHandleMiddleOn" : u"sliderHandleMiddle";
    const char16_t* top = lit ? u"sliderHandleTopOn" : u"sliderHandleTop";
    const char16_t* bottom = lit ? u"sliderHandleBottomOn" : u"sliderHandleBottom";
    const float end = END_LENGTH;
    // Without a slider the handle is laid out as a vertical one.
    const bool horizontal = slider() && slider()->orientation() == Slider::HORIZONTAL;
    if (horizontal) {
        // The middle fills what the two ends leave. A handle 100 wide gives 100 - 2 × 16 = 68, and
        // one narrower than 32 gives 0.
        const float length = std::max(box.m_w - 2.0f * end, 0.0f);
        // The middle is END_LENGTH thick and centred across the handle's height, starting just
        // after the bottom end.
        Billboard2D bar = sliderCornerPicture(middle, box.m_x + end, box.m_y + (box.m_h - end) * 0.5f, length, end);
        // The picture on its side.
        const math::Vector2D corners[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
        setSliderTexCoords(bar, corners);
        // The three parts are drawn end, middle, end, so each end is drawn over the middle where
        // they touch.
        drawSliderPicture(canvas, top, box.m_x + box.m_w - end, 0.0f, 90.0f);
        bar.render(canvas);
        drawSliderPicture(canvas, bottom, box.m_x + end, 0.0f, 90.0f);
    } else {
        const float length = std::max(box.m_h - 2.0f * end, 0.0f);
        Billboard2D bar = sliderCornerPicture(middle, box.m_x + (box.m_w - end) * 0.5f, box.m_y + end, end, length);
        drawSliderPicture(canvas, top, 0.0f, box.m_y + box.m_h - end, 0.0f);
        bar.render(canvas);
        drawSliderPicture(canvas, bottom, 0.0f, box.m_y + end, 0.0f);
    }
}

// ---- the arrows -----------------------------------------------------------------------------------------------

Marova2SliderArrow::Marova2SliderArrow() = default;
Marova2SliderArrow::~Marova2SliderArrow() = default;

void Marova2SliderArrow::renderSelf(video::Canvas& canvas) {
    // Hovered and pressed arrows share the lit picture.
    const bool lit = visualState() == STATE_HOVER || visualState() == STATE_PRESSED;
    const bool across = direction() == LEFT || direction() == RIGHT;
    // The backing is drawn first so the arrow lies over it.
    drawSliderPicture(canvas, u"sliderArrowBacking", 0.0f, 0.0f, across ? 90.0f : 0.0f);
    const char16_t* arrow = nullptr;
    switch (direction()) {
    case DOWN:
        arrow = lit ? u"sliderArrowDownOn" : u"sliderArrowDown";
        break;
    case LEFT:
        arrow = lit ? u"sliderArrowLeftOn" : u"sliderArrowLeft";
        break;
    case RIGHT:
        arrow = lit ? u"sliderArrowRightOn" : u"sliderArrowRight";
        break;
    // Up and any direction not listed above both use the up picture.
    default:
        arrow = lit ? u"sliderArrowUpOn" : u"sliderArrowUp";
        break;
    }
    drawSliderPicture(canvas, arrow, 0.0f, 0.0f, 0.0f);
}

}  // namespace GUI
