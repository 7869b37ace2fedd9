#pragma once
// The shop's sand-dollar panel at the right edge of the screen: the player's
// sand dollars and three tabs that switch the shop's mode (buy, sell, move).
// It slides to a place of its own for each mode (0 while the item docks show,
// 1 in sell and move modes, 2 while an item is placed and after shopping),
// and its amount blinks red when the player cannot afford an item.

#include <cstdint>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"

namespace framework {
class Event;
}
namespace video {
class Canvas;
}

namespace shop {

class ShopSandDollarDisplay : public math::Spatial2D {
public:
    static constexpr float SLIDE_SECONDS = 0.25f;
    static constexpr float FLASH_SECONDS = 3.0f;

    ShopSandDollarDisplay();

    // (685, 535), (685, 615), (685, 700) for places 0 to 2; (0, 0) otherwise.
    static math::Vector2D positionForMode(std::int32_t place);
    // The ease of the slides: a + (b - a) (1 - cos(pi t)) / 2.
    static float ease(float a, float b, float t);

    // A new place slides from the table position of the place being left;
    // the current place again changes nothing.
    void setMode(std::int32_t place);
    void flash() { m_flashTime = FLASH_SECONDS; }
    void update(float dt);
    void render(video::Canvas& canvas);
    // Motion sets the tab under the cursor; a press on a tab sets the shop's
    // mode and is consumed.
    bool handleEvent(const framework::Event& event);

    // The shop's mode: 0 unless it is 1 or 2.
    static std::int32_t selectedTab();
    // The tab whose picture (as drawn) holds the point relative to the
    // display; -1 for none.
    std::int32_t tabAt(const math::Vector2D& point) const;
    // The amount's colour now: black, or while flashing red when
    // floor(flashTime * 10) is odd and invisible when it is even.
    struct AmountColor {
        float r, g, b, a;
    };
    AmountColor amountColor() const;
    // White for the hovered tab, black for the others.
    bool isLabelWhite(std::int32_t tab) const { return tab == m_hoveredTab; }

    std::int32_t place() const { return m_place; }
    std::int32_t hoveredTab() const { return m_hoveredTab; }
    float flashTime() const { return m_flashTime; }

private:
    void renderModeTabs(video::Canvas& canvas);
    void renderAmount(video::Canvas& canvas);

    std::int32_t m_hoveredTab = 0;
    std::int32_t m_place = 0;
    float m_slideTime = 0.0f;
    math::Vector2D m_slideFrom;
    math::Vector2D m_slideTo;
    float m_flashTime = 0.0f;
};

}  // namespace shop
