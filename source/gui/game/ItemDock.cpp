/*
 * Lays out, draws and handles input for the shop's item docks and for the label that names the
 * hovered item. The dock keeps a pointer it does not own to the shop's contents, plus two
 * per-entry vectors (display scales and report flags). setDockList resets these vectors and update
 * resizes them to the current entry count, and every layout value comes from spacing(). Mouse
 * motion sets m_hoverIndex, update eases the scales towards it, rendering draws the hovered entry
 * last, and a press hands that entry to the shop. The label looks up its dock by name in its page
 * on each render and reads the dock's hover.
 */
#include "gui/game/ItemDock.h"

#include <algorithm>
#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Billboard.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/game/TiledPicture.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Bounds2D.h"
#include "math/Color.h"
#include "misc/Log.h"
#include "sceneItems/SandDollar.h"
#include "shop/Shop.h"
#include "string/XString.h"
#include "text/FormattedText.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* ITEM_DOCK_READER = u"GUI::ItemDock::read";
constexpr const char16_t* ITEM_DOCK_LABEL_READER = u"GUI::ItemDockLabel::read";

const Color DOCK_TEXT_COLOR(1.0f, 1.0f, 1.0f, 1.0f);
const Color DOCK_SHADE(0.0f, 0.0f, 0.0f, 0.5f);
const Color DOCK_SHADE_CLEAR(0.0f, 0.0f, 0.0f, 0.0f);

// The coin beside a price: its scale against the entry's, and how fast the
// hovered entry's coin spins.
constexpr float DOCK_COIN_SCALE = 0.4f;
constexpr float DOCK_COIN_DEGREES_PER_TURN = 270.0f;
// The end caps are drawn this far below the dock's origin.
constexpr float DOCK_CAP_Y = -100.0f;

// A null symbol text becomes an empty string, so the log format never receives a null pointer.
const char16_t* dockLogName(Symbol name) { return name.text() ? name.text() : u""; }

// The dock's texts: white in "fontSmall", over a half-black copy of
// themselves one pixel down and to the left.
text::FormattedText itemDockText(const String& content) {
    // A fresh text is built on each call, so every price and caption is laid out again on every
    // draw.
    text::FormattedText text(db(), Symbol(u"fontSmall"));
    text.setText(content);
    text.setColor(DOCK_TEXT_COLOR);
    text::TextStyle& style = text.style();
    // The shadow reuses the text's own font as its background layer.
    style.setBackground(style.font());
    style.setBackgroundPosition(math::Vector2D(-1.0f, -1.0f));
    style.setBackgroundColor(DOCK_SHADE);
    return text;
}

}  // namespace

// ---- the dock --------------------------------------------------------------------------------------

ItemDock::ItemDock() = default;
ItemDock::~ItemDock() = default;

void ItemDock::setDockList(shop::ItemDockContents* list) {
    m_dockList = list;
    m_hoverIndex = -1;
    // Scales start at 0, below REST_SCALE, so the next update's max with REST_SCALE lifts each
    // non-hovered entry straight to 1.0.
    m_itemScales.assign(count(), 0.0f);
    // The report flags are cleared, so unknown items in the new contents are logged once more.
    m_reported.assign(count(), false);
}

unsigned ItemDock::count() const { return m_dockList ? m_dockList->entryCount() : 0u; }

float ItemDock::spacing() const {
    const unsigned n = count();
    // For example, width 600 with 4 entries gives 150; with no entries the spacing is the width
    // itself, before the clamp.
    float spacing = n != 0 ? m_width / static_cast<float>(n) : m_width;
    // The maximum wins over a minimum above it.
    if (spacing < m_itemSpacingMin) spacing = m_itemSpacingMin;
    // With both limits left at their starting value of 0, every spacing comes out as 0.
    if (spacing > m_itemSpacingMax) spacing = m_itemSpacingMax;
    return spacing;
}

// For example, 4 entries at a spacing of 150 give 4 x 150 + 40 = 640.
float ItemDock::contentWidth() const { return spacing() * static_cast<float>(count()) + 40.0f; }

// The dock is never narrower than the configured width, even with no entries.
float ItemDock::dockWidth() const { return std::max(m_width, contentWidth()); }

math::Vector2D ItemDock::itemPosition(unsigned index) const {
    const unsigned n = count();
    const float s = spacing();
    // Centres the row on the dock. With n 4, spacing 150 and dock width 640, entry 0 is at 0 + 320
    // - 225 = 95 and entry 3 at 450 + 320 - 225 = 545.
    float x = static_cast<float>(index) * s + dockWidth() * 0.5f;
    // The shift is skipped for n of 0 or 1; for 0 the unsigned n - 1 would wrap around.
    if (n > 1) x -= static_cast<float>(n - 1) * s * 0.5f;
    return math::Vector2D(x, -10.0f);
}

math::Rectangle ItemDock::itemRectangle(unsigned index) const {
    const math::Vector2D at = itemPosition(index);
    const float s = spacing();
    // Each rectangle is one spacing wide and centred on its entry, so neighbours touch without
    // overlapping.
    return math::Rectangle(at.x - s * 0.5f, at.y - m_height * 0.5f, s, m_height);
}

math::Rectangle ItemDock::localBounds() const {
    if (const math::Bounds2D* shape = bounds()) return shape->boundingRectangle();
    // Without a bounds shape, the bounds run from x 0 to the dock width, centred vertically on 0.
    return math::Rectangle(0.0f, -m_height * 0.5f, dockWidth(), m_height);
}

bool ItemDock::hasHover() const {
    // Also false once the contents shrink below a stored index or are detached.
    return m_hoverIndex >= 0 && static_cast<unsigned>(m_hoverIndex) < count();
}

item::ItemDefinition* ItemDock::hoveredDefinition() const {
    if (!hasHover()) return nullptr;
    // m_dockList is non-null here, because hasHover needs count() above 0, and count() is 0
    // without contents.
    return item::ItemDatabase::instance().definition(m_dockList->entry(static_cast<unsigned>(m_hoverIndex)).item);
}

float ItemDock::itemScale(unsigned index) const { return index < m_itemScales.size() ? m_itemScales[index] : 0.0f; }

void ItemDock::read(const bang::Dictionary& dictionary) {
    static const Symbol SPACING_MIN(u"itemSpacingMin");
    static const Symbol SPACING_MAX(u"itemSpacingMax");
    static const Symbol WIDTH(u"width");
    static const Symbol HEIGHT(u"height");
    // Absent keys keep their current values.
    Widget::read(dictionary);
    bang::lookup(dictionary, SPACING_MIN, bang::TYPE_NUM, m_itemSpacingMin, ITEM_DOCK_READER);
    bang::lookup(dictionary, SPACING_MAX, bang::TYPE_NUM, m_itemSpacingMax, ITEM_DOCK_READER);
    bang::lookup(dictionary, WIDTH, bang::TYPE_NUM, m_width, ITEM_DOCK_READER);
    bang::lookup(dictionary, HEIGHT, bang::TYPE_NUM, m_height, ITEM_DOCK_READER);
}

// ---- the frame ---------------------------------------------------------------------------------------

void ItemDock::update(float seconds) {
    Widget::update(seconds);
    scrollAtEdges(seconds);
    // The contents may have changed their number of entries since they came.
    const unsigned n = count();
    // resize keeps the existing scales and flags; new entries start at scale 0 and unreported.
    m_itemScales.resize(n, 0.0f);
    m_reported.resize(n, false);
    for (unsigned i = 0; i < n; ++i) {
        float& scale = m_itemScales[i];
        // For example, at 60 frames a second each step is 4.5 / 60 = 0.075, so a hovered entry
        // grows from 1.0 to 1.5 in about 7 frames.
        if (static_cast<int>(i) == m_hoverIndex)
            scale = std::min(scale + SCALE_RATE * seconds, HOVER_SCALE);
        else
            scale = std::max(scale - SCALE_RATE * seconds, REST_SCALE);
    }
}

void ItemDock::scrollAtEdges(float seconds) {
    Widget* owner = parent();
    // Scrolling needs a parent, which is the widget that gets scrolled.
    if (!owner) return;
    const math::Vector2D cursor = framework::Input::instance()->cursorPosition();
    if (cursor.y > EDGE_SCROLL_TOP) return;
    const float windowWidth = static_cast<float>(framework::videoServices().windowSize().w);
    float step = 0.0f;
    if (cursor.x < EDGE_SCROLL_BAND) {
        // Strength rises to 1 at the edge. A cursor x of 5 gives -(20 - 5) / 20 = -0.75, so the
        // parent scrolls by -600 x seconds.
        step = -std::clamp((EDGE_SCROLL_BAND - cursor.x) / EDGE_SCROLL_BAND, 0.0f, 1.0f);
    } else if (cursor.x > windowWidth - EDGE_SCROLL_BAND) {
        step = std::clamp((cursor.x - (windowWidth - EDGE_SCROLL_BAND)) / EDGE_SCROLL_BAND, 0.0f, 1.0f);
    } else {
        // A cursor between the two bands does not scroll.
        return;
    }
    owner->scrollBy(math::Vector2D(EDGE_SCROLL_SPEED * step * seconds, 0.0f));
}

// ---- drawing -------------------------------------------------------------------------------------------

void ItemDock::renderSelf(video::Canvas& canvas) {
    const float width = dockWidth();
    renderBackground(canvas, width);
    const unsigned n = count();
    for (unsigned i = 0; i < n; ++i)
        if (static_cast<int>(i) != m_hoverIndex) renderEntry(canvas, i);
    if (hasHover()) renderEntry(canvas, static_cast<unsigned>(m_hoverIndex));
}

void ItemDock::renderBackground(video::Canvas& canvas, float width) const {
    // The frame is 20 taller than the dock, and its middle is 20 below the dock's origin.
    drawItemDockFrame(canvas, width, m_height + 20.0f, -20.0f, DOCK_CAP_Y);
}

void drawItemDockFrame(video::Canvas& canvas, float width, float height, float centreY, float capY) {
    KorveldDatabase* database = db();
    Billboard2D tiles(database ? database->textureManager()->texture(Symbol(u"canvasTile")) : nullptr);
    tiles.setSize(math::Vector2D(width, height));
    tileTexture(tiles, width, height);
    tiles.setPosition(width * 0.5f, centreY);
    tiles.render(canvas);

    Billboard2D cap(database, Symbol(u"shopItemDockEnd"));
    // One billboard serves both caps: it is rotated once, then flipped and drawn again at the
    // right edge.
    cap.setInitialRotation(90.0f);
    cap.setPosition(0.0f, capY);
    cap.render(canvas);
    cap.toggleFlip(Billboard::FLIP_VERTICAL);
    cap.setPosition(width, capY);
    cap.render(canvas);
}

void ItemDock::renderEntry(video::Canvas& canvas, unsigned index) {
    const shop::ItemDockEntry& entry = m_dockList->entry(index);
    item::ItemDefinition* definition = item::ItemDatabase::instance().definition(entry.item);
    if (!definition) {
        // The size check covers contents that grew since the last update resized the flags.
        if (index < m_reported.size() && !m_reported[index]) {
            m_reported[index] = true;
            logReportf(u"GUI::ItemDock: dock '%s', entry %u: no item is defined as '%s'; the entry is not drawn",
                       dockLogName(name()), index, dockLogName(entry.item));
        }
        return;
    }
    const math::Vector2D at = itemPosition(index);
    // The preview is 75% of the smaller of height and spacing; for example, height 100 and spacing
    // 150 give 75.
    const float size = 0.75f * std::min(m_height, spacing());
    // Unavailable entries ignore the hover scale and use a fixed 0.8.
    const float scale = entry.available ? itemScale(index) : 0.8f;
    definition->drawPreview(canvas, at, size, true, scale, true, !entry.available);

    if (!entry.available) {
        Billboard2D tick(db(), Symbol(u"checkMark"));
        tick.setPosition(at.x, at.y - 40.0f);
        tick.render(canvas);
        // Ticked-off entries show no price and no coin.
        return;
    }
    String digits = string::fromUInt(static_cast<unsigned>(definition->cost()));
    // The digits are formatted before the text is built, so the measured price width includes the
    // separators.
    string::insertThousandSeparators(digits);
    text::FormattedText price = itemDockText(digits);
    price.setPosition(at.x + 8.0f, at.y - 40.0f);
    price.render(canvas);

    video::SandDollar coin;
    // The coin's x depends on the price's measured width, which is why the price is built first.
    coin.setPosition(at.x - price.width() * 0.5f - 8.0f, at.y - 40.0f);
    // Scaled by the entry's current scale, so the coin grows with the hovered entry.
    coin.setScale(math::Vector2D(DOCK_COIN_SCALE * scale, DOCK_COIN_SCALE * scale));
    if (static_cast<int>(index) == m_hoverIndex) {
        // The spin follows framework time; without a framework the turn stays at 0.
        coin.setTurn(Framework::exists() ? Framework::instance()->time() : 0.0f);
        coin.setDegreesPerTurn(DOCK_COIN_DEGREES_PER_TURN);
    }
    coin.render(canvas);
}

// ---- input -------------------------------------------------------------------------------------------------

bool ItemDock::handleEvent(const framework::Event& event) {
    if (!acceptsEvents()) return false;
    switch (event.kind()) {
    case framework::Event::MOUSE_MOTION:
        // The hover is cleared on every motion, so leaving the dock ends it.
        m_hoverIndex = -1;
        if (contains(event.position())) {
            const math::Vector2D local = fromScreen(event.position());
            for (unsigned i = 0; i < count(); ++i) {
                // The first rectangle that contains the point wins.
                if (!itemRectangle(i).contains(local)) continue;
                m_hoverIndex = static_cast<int>(i);
                break;
            }
        }
        // Motion always goes on to the widget's handling, with or without a hover.
        return Widget::handleEvent(event);
    case framework::Event::MOUSE_BUTTON_DOWN:
        return contains(event.position()) && purchase();
    default:
        return Widget::handleEvent(event);
    }
}

bool ItemDock::purchase() {
    if (!m_dockList || !hasHover()) return false;
    const unsigned index = static_cast<unsigned>(m_hoverIndex);
    // An unavailable entry is not offered to the shop, and the press is then not consumed.
    if (!m_dockList->entry(index).available) return false;
    shop::Shop::instance().attemptPurchase(*m_dockList, index);
    // Consumed as soon as the shop has been asked, whatever the shop then does.
    return true;
}

// ---- the label -------------------------------------------------------------------------------------------

ItemDockLabel::ItemDockLabel() = default;
ItemDockLabel::~ItemDockLabel() = default;

void ItemDockLabel::read(const bang::Dictionary& dictionary) {
    static const Symbol DOCK_NAME(u"dockName");
    Widget::read(dictionary);
    // A new name re-arms the missing-dock report.
    if (bang::lookup(dictionary, DOCK_NAME, bang::TYPE_SYMBOL, m_dockName, ITEM_DOCK_LABEL_READER))
        m_reportedMissingDock = false;
}

ItemDock* ItemDockLabel::dock() const {
    Page* owner = page();
    Widget* found = owner ? owner->findWidget(m_dockName) : nullptr;
    // A widget of another kind with that name casts to null, so it counts as missing.
    return dynamic_cast<ItemDock*>(found);
}

void ItemDockLabel::renderSelf(video::Canvas& canvas) {
    const ItemDock* named = dock();
    if (!named) {
        if (!m_reportedMissingDock) {
            m_reportedMissingDock = true;
            logReportf(u"GUI::ItemDockLabel: label '%s': its page has no item dock named '%s'; nothing is drawn",
                       dockLogName(name()), dockLogName(m_dockName));
        }
        return;
    }
    // Finding the dock re-arms the report, so a dock that goes missing again is logged again.
    m_reportedMissingDock = false;
    const item::ItemDefinition* definition = named->hoveredDefinition();
    if (!definition) return;

    text::FormattedText caption = itemDockText(definition->displayName());
    // hoverIndex is non-negative here, because hoveredDefinition is non-null only with a hover.
    const float x = named->itemPosition(static_cast<unsigned>(named->hoverIndex())).x;
    // A point 35 above the entry in the dock's space, carried through screen space into this
    // label's space.
    caption.setPosition(fromScreen(named->toScreen(math::Vector2D(x, 35.0f))));
    caption.setPosition(keepTextOnScreen(caption, 25.0f, 10.0f));

    drawItemDockCaption(canvas, caption);
}

void drawItemDockCaption(video::Canvas& canvas, text::FormattedText& caption) {
    const math::Rectangle box = caption.bounds();
    const float half = box.m_w * 0.5f;
    // The two halves meet at the text's middle; each is half the text width plus 30 wide, and the
    // band is 4 taller than the text.
    canvas.fillRectangleGradient(box.m_x - 30.0f, box.m_y - 2.0f, half + 30.0f, box.m_h + 4.0f, DOCK_SHADE_CLEAR,
                                 DOCK_SHADE_CLEAR, DOCK_SHADE, DOCK_SHADE);
    canvas.fillRectangleGradient(box.m_x + half, box.m_y - 2.0f, half + 30.0f, box.m_h + 4.0f, DOCK_SHADE,
                                 DOCK_SHADE, DOCK_SHADE_CLEAR, DOCK_SHADE_CLEAR);
    caption.render(canvas);
}

}  // namespace GUI
