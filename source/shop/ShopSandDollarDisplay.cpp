/*
 * Draws the shop's sand-dollar panel (mode tabs, backdrop, and the player's amount with a coin),
 * all relative to the panel's position. Updates move it along a cosine-eased slide between its
 * places and count down the blink of the amount. The selected tab is read from the shop's mode
 * each time, and a click on a tab goes back to the shop as a new mode.
 */
#include "shop/ShopSandDollarDisplay.h"

#include <algorithm>
#include <cmath>

#include "bang/KorveldDatabase.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "gui/game/WorldMapSupport.h"
#include "shop/Shop.h"
#include "string/XString.h"
#include "text/FormattedText.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace shop {

namespace {

// Tab pictures and labels relative to the display, not selected and selected.
const math::Vector2D SHOP_TAB_PICTURE[2][3] = {{{-62.0f, -27.0f}, {1.0f, -27.0f}, {64.0f, -27.0f}},
                                               {{-62.0f, -27.0f}, {0.0f, -27.0f}, {63.0f, -27.0f}}};
// The selected label sits 7 units lower in y than its other place, and the middle and right labels
// shift one unit left, as their pictures do.
const math::Vector2D SHOP_TAB_LABEL[2][3] = {{{-62.0f, -25.0f}, {1.0f, -25.0f}, {64.0f, -25.0f}},
                                             {{-62.0f, -32.0f}, {0.0f, -32.0f}, {63.0f, -32.0f}}};
const char16_t* const SHOP_TAB_LABEL_KEYS[3] = {u"shopModeBuy", u"shopModeSell", u"shopModeMove"};

// The picture is yellow for the selected tab and blue otherwise; tabAt hit-tests this same
// picture, so the clickable area follows what is drawn.
Billboard2D shopTabPicture(std::int32_t tab, bool selected) {
    Billboard2D picture(db(), Symbol(selected ? u"shopModeTabYellow" : u"shopModeTabBlue"));
    const math::Vector2D& at = SHOP_TAB_PICTURE[selected ? 1 : 0][tab];
    picture.setPosition(at.x, at.y);
    return picture;
}

// Gives an empty string when there is no Framework.
String shopSettingString(const char16_t* key) {
    return Framework::exists() ? Framework::instance()->settingString(Symbol(key), u"shop::ShopSandDollarDisplay")
                               : String();
}

void drawShopText(video::Canvas& canvas, const String& content, const math::Vector2D& at, float maxWidth,
                  const Color& color) {
    text::FormattedText text(db(), Symbol(u"fontSmall"));
    text.setText(content);
    text.setColor(color);
    text.fitWidth(maxWidth, true);
    text.setPosition(at.x, at.y);
    text.render(canvas);
}

}  // namespace

// Slide from and slide to are both place 0, so updates before the first setMode keep the panel at
// place 0.
ShopSandDollarDisplay::ShopSandDollarDisplay()
    : m_slideFrom(positionForMode(0)), m_slideTo(positionForMode(0)) {
    setPosition(positionForMode(0));
}

math::Vector2D ShopSandDollarDisplay::positionForMode(std::int32_t place) {
    switch (place) {
    case 0: return math::Vector2D(685.0f, 535.0f);
    case 1: return math::Vector2D(685.0f, 615.0f);
    case 2: return math::Vector2D(685.0f, 700.0f);
    default: return math::Vector2D(0.0f, 0.0f);
    }
}

// t = 0 gives a and t = 1 gives b; for a = 535, b = 615 and t = 0.5 it gives 575.
float ShopSandDollarDisplay::ease(float a, float b, float t) {
    return a + (b - a) * (1.0f - std::cos(3.14159265358979f * t)) * 0.5f;
}

void ShopSandDollarDisplay::setMode(std::int32_t place) {
    if (place == m_place) return;
    m_slideFrom = positionForMode(m_place);
    m_slideTo = positionForMode(place);
    m_place = place;
    // Restarting the clock makes the following updates run the slide.
    m_slideTime = 0.0f;
}

// Once the slide time passes SLIDE_SECONDS the position is left alone, while the flash keeps
// counting down to 0 and no lower.
void ShopSandDollarDisplay::update(float dt) {
    m_slideTime += dt;
    m_flashTime = std::max(0.0f, m_flashTime - dt);
    if (m_slideTime > SLIDE_SECONDS) return;
    const float t = std::clamp(m_slideTime / SLIDE_SECONDS, 0.0f, 1.0f);
    setPosition(ease(m_slideFrom.x, m_slideTo.x, t), ease(m_slideFrom.y, m_slideTo.y, t));
}

std::int32_t ShopSandDollarDisplay::selectedTab() {
    const std::int32_t mode = Shop::instance().mode();
    return mode == 1 || mode == 2 ? mode : 0;
}

ShopSandDollarDisplay::AmountColor ShopSandDollarDisplay::amountColor() const {
    if (m_flashTime <= 0.0f) return AmountColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Ten phases per second: at flashTime 2.95, k = 29 and the amount is red; at 2.85, k = 28 and
    // it is fully transparent.
    const auto k = static_cast<std::int64_t>(m_flashTime * 5.0f * 2.0f);
    return k % 2 == 1 ? AmountColor{1.0f, 0.0f, 0.0f, 1.0f} : AmountColor{0.0f, 0.0f, 0.0f, 0.0f};
}

// Tabs are drawn before the backdrop, so the backdrop covers them where they overlap; the amount
// is drawn last, on top.
void ShopSandDollarDisplay::render(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateVector2D(position());
    renderModeTabs(canvas);
    GUI::drawSkeletonAt(canvas, Symbol(u"shopSandDollarDisplayBackdrop"), 0.0f);
    renderAmount(canvas);
    canvas.popMatrix();
}

void ShopSandDollarDisplay::renderModeTabs(video::Canvas& canvas) {
    const std::int32_t selected = selectedTab();
    for (std::int32_t tab = 0; tab < 3; ++tab) {
        shopTabPicture(tab, tab == selected).render(canvas);
        const float shade = isLabelWhite(tab) ? 1.0f : 0.0f;
        // The label's place follows selection, as the picture's does, while its shade follows only
        // the hovered tab.
        drawShopText(canvas, shopSettingString(SHOP_TAB_LABEL_KEYS[tab]), SHOP_TAB_LABEL[tab == selected ? 1 : 0][tab],
                     45.0f, Color(shade, shade, shade, 1.0f));
    }
}

void ShopSandDollarDisplay::renderAmount(video::Canvas& canvas) {
    drawShopText(canvas, shopSettingString(u"youHave"), math::Vector2D(0.0f, 43.0f), 80.0f,
                 Color(0.35686275f, 0.3254902f, 0.3137255f, 1.0f));
    const user::Profile* profile = user::UserManager::currentProfile();
    // The amount is zero without a current profile; separators are added to the digit string
    // before drawing.
    String amount = string::fromUInt(profile ? profile->sandDollars() : 0u);
    string::insertThousandSeparators(amount);
    const AmountColor c = amountColor();
    drawShopText(canvas, amount, math::Vector2D(0.0f, 10.0f), 130.0f, Color(c.r, c.g, c.b, c.a));
    Billboard2D coin(db(), Symbol(u"sandDollarGold"));
    coin.setSize(math::Vector2D(32.0f, 32.0f));
    coin.setPosition(-55.0f, 10.0f);
    coin.render(canvas);
}

std::int32_t ShopSandDollarDisplay::tabAt(const math::Vector2D& point) const {
    const std::int32_t selected = selectedTab();
    // Tabs are tried in order 0 to 2, and the first hit wins.
    for (std::int32_t tab = 0; tab < 3; ++tab) {
        Color texel;
        if (shopTabPicture(tab, tab == selected).hitTest(point, texel)) return tab;
    }
    return -1;
}

bool ShopSandDollarDisplay::handleEvent(const framework::Event& event) {
    // Subtracting the panel's position makes the point relative, matching how the pictures are
    // placed. Since m_hoveredTab starts at 0, the buy label is white until the first motion.
    const math::Vector2D point = event.position() - position();
    switch (event.kind()) {
    case framework::Event::MOUSE_MOTION:
        m_hoveredTab = tabAt(point);
        // Motion is never consumed, so other handlers see it too.
        return false;
    case framework::Event::MOUSE_BUTTON_DOWN: {
        const std::int32_t tab = tabAt(point);
        if (tab < 0) return false;
        Shop::instance().setMode(tab);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace shop
