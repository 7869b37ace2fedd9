/*
 * Draws the game's tab control look. The box first draws the strip under the tabs. For each
 * visible tab it then draws a background picture chosen by state, and the tab draws its own
 * caption over that picture. createTab makes every tab a Marova2Tab, and the maker function joins
 * this box with a plain panel.
 */
#include "gui/game/Marova2TabControl.h"

#include "bang/KorveldDatabase.h"
#include "gui/game/TiledPicture.h"
#include "math/Color.h"
#include "text/FormattedText.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

const Color TAB_CAPTION_COLOR(0.4117647f, 0.2745098f, 0.1568627f, 1.0f);

}  // namespace

// ---- tabs --------------------------------------------------------------------------------------------------

Marova2Tab::Marova2Tab() = default;
Marova2Tab::~Marova2Tab() = default;

void Marova2Tab::render(video::Canvas& canvas, bool, bool selected) {
    // An empty caption draws nothing, so no font is looked up for it.
    if (!isVisible() || text().numChars() == 0) return;
    text::FormattedText caption(db(), Symbol(selected ? u"font" : u"fontSmall"));
    caption.setText(text());
    caption.setColor(TAB_CAPTION_COLOR);
    // Moving the current tab's caption down by 5 keeps it aligned with the larger tab picture
    // drawn for the current tab.
    caption.setPosition(position() + math::Vector2D(0.0f, selected ? -5.0f : 0.0f));
    caption.fitWidth(CAPTION_WIDTH, true);
    caption.render(canvas);
}

// ---- the strip ---------------------------------------------------------------------------------------------

Marova2TabBox::Marova2TabBox() = default;
Marova2TabBox::~Marova2TabBox() = default;

void Marova2TabBox::renderStrip(video::Canvas& canvas) {
    if (!control()) return;
    const float w = control()->size().x;
    const float h = control()->tabSize().y;
    // The strip hangs below the tabs' centre line. With tabs 30 high the band runs from y = -36 to
    // -30, and the divider sits at -17.
    const float bottom = -h * 0.5f - 21.0f;
    canvas.fillRectangleGradient(-w * 0.5f, bottom, w, 6.0f, Color(0.0f, 0.0f, 0.0f, 0.4f),
                                 Color(0.0f, 0.0f, 0.0f, 0.1f), Color(0.0f, 0.0f, 0.0f, 0.5f),
                                 Color(0.0f, 0.0f, 0.0f, 0.2f));

    Billboard2D divider(db(), Symbol(u"tabDivider"));
    const float height = divider.size().y;
    // The divider keeps its own picture height but is stretched to the control's width. Tiling
    // repeats the texture across that width instead of stretching it.
    divider.setSize(math::Vector2D(w, height));
    tileTexture(divider, w, height);
    divider.setCentered(true);
    divider.setPosition(0.0f, -h * 0.5f - 2.0f);
    divider.render(canvas);
}

void Marova2TabBox::renderTab(video::Canvas& canvas, unsigned index, bool hovered, bool selected) {
    Tab* shown = tab(index);
    if (!shown || !shown->isVisible()) return;
    // Without a control the tab picture sits at y = 0.
    const float h = control() ? control()->tabSize().y : 0.0f;
    // Selected wins over hovered, so the current tab keeps its picture under the cursor.
    const char16_t* picture = selected  ? u"tabButtonForeground"
                              : hovered ? u"tabButtonBackgroundHighlight"
                                        : u"tabButtonBackgroundOff";
    Billboard2D background(db(), Symbol(picture));
    background.setPosition(tabPosition(index).x, -h * 0.5f);
    background.render(canvas);
    shown->render(canvas, hovered, selected);
}

// The new tab is handed to the caller, which owns it from then on.
Tab* Marova2TabBox::createTab(const bang::Dictionary& dictionary) {
    auto* made = new Marova2Tab();
    made->read(dictionary);
    return made;
}

Widget* makeMarova2TabControl() { return new TabControl(new Marova2TabBox(), new TabPanel()); }

}  // namespace GUI
