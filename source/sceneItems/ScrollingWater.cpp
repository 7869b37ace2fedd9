#include "sceneItems/ScrollingWater.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "video/Billboard2D.h"

namespace video {

namespace {

constexpr float WATER_STRIP_WIDTH = 800.0f;
constexpr float WATER_STRIP_HEIGHT = 156.0f;
// How often the texture repeats across the strip, and how far the lit copy's
// texture is shifted against the dark one.
constexpr float WATER_REPEATS = 6.25f;
constexpr float WATER_SHIMMER = 0.046875f;
constexpr float WATER_TOP_V = 1.0f / 128.0f;

void setWaterTexCoords(Billboard2D& strip, float u0, float u1, float bottomV0, float bottomV1) {
    strip.setTexCoord(0, math::Vector2D(u0, WATER_TOP_V));
    strip.setTexCoord(1, math::Vector2D(u0, bottomV0));
    strip.setTexCoord(2, math::Vector2D(u1, bottomV1));
    strip.setTexCoord(3, math::Vector2D(u1, WATER_TOP_V));
}

}  // namespace

void ScrollingWater::read(const bang::Dictionary& dictionary) {
    static const Symbol scrollSpeed(u"scrollSpeed");
    bang::lookup(dictionary, scrollSpeed, bang::TYPE_NUM, m_scrollSpeed, u"video::ScrollingWater::read");
}

void ScrollingWater::update(float step) {
    const float offset = m_offset + m_scrollSpeed * step;
    if (!std::isfinite(offset)) {
        m_offset = 0.0f;
        return;
    }
    // The remainder at once: a long step (or a fast strip) takes no loop.
    float wrapped = std::fmod(offset, OFFSET_RANGE);
    if (wrapped < 0.0f) wrapped += OFFSET_RANGE;
    // A tiny negative remainder rounds up to the range itself.
    if (wrapped >= OFFSET_RANGE) wrapped = 0.0f;
    m_offset = wrapped;
}

void ScrollingWater::render(Canvas& canvas) {
    Billboard2D strip(db(), Symbol(u"mapWaterTile"));
    strip.setCentered(false);
    strip.setSize(math::Vector2D(WATER_STRIP_WIDTH, WATER_STRIP_HEIGHT));
    // Corners 1 and 2 keep the picture's own v.
    const float bottomV0 = strip.texCoord(1).y;
    const float bottomV1 = strip.texCoord(2).y;

    float u0 = m_offset / OFFSET_RANGE;
    float u1 = u0 + WATER_REPEATS;
    setWaterTexCoords(strip, u0, u1, bottomV0, bottomV1);
    strip.setInitialColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    strip.setPosition(position() + math::Vector2D(0.0f, 1.0f));
    strip.render(canvas);

    u0 += WATER_SHIMMER;
    u1 += WATER_SHIMMER;
    setWaterTexCoords(strip, u0, u1, bottomV0, bottomV1);
    strip.setInitialColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    strip.setPosition(position());
    strip.render(canvas);
}

}  // namespace video
