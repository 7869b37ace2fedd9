#pragma once
// The shop's item docks.
//
// GUI::ItemDock: one strip of items on offer (food, fun or comfort): a tiled
// background with an end cap at each side and, side by side on it, each entry
// of the dock contents the shop attaches, drawn as a small preview with its
// price and a sand-dollar coin (an unavailable entry is greyed and ticked off).
// The entry under the mouse grows, its coin spins, and a press on it asks the
// shop to buy it. A dock wider than its frame sits in a scrolled window, which
// it scrolls while the cursor is near the window's left or right edge in the
// lowest 130 pixels of the window.
//
// Layout, with n entries (0 without contents): the spacing is width / n (the
// width itself for none), held between itemSpacingMin and itemSpacingMax; the
// dock is the wider of the width and n x spacing + 40; entry i sits at x =
// i x spacing + dock width / 2 - (n - 1) x spacing / 2, y = -10, in a
// rectangle of spacing by height around that point.
//
// GUI::ItemDockLabel: the display name of the entry under the mouse of the
// dock named by "dockName" (in the label's page), on a dark band beside that
// entry, kept on the screen.
//
// Dictionary form: the widget's keys, then for the dock "itemSpacingMin",
// "itemSpacingMax", "width" and "height" (numbers, 0 at first); for the label
// "dockName" (symbol).
//
// Faults of data draw nothing and are reported once: an entry whose item the
// item database does not know (until new contents are attached), a label whose
// "dockName" is no item dock of its page (until it finds one).

#include <vector>

#include "gui/Widget.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace item {
class ItemDefinition;
}
namespace text {
class FormattedText;
}
namespace shop {
class ItemDockContents;
}

namespace GUI {

class ItemDock : public Widget {
public:
    // The distance from the window's left and right edges within which the
    // cursor scrolls, the highest cursor y that scrolls, and the speed at full
    // strength (pixels per second).
    static constexpr float EDGE_SCROLL_BAND = 20.0f;
    static constexpr float EDGE_SCROLL_TOP = 130.0f;
    static constexpr float EDGE_SCROLL_SPEED = 800.0f;
    // How fast an entry's scale follows the hover (per second), and its ends.
    static constexpr float SCALE_RATE = 4.5f;
    static constexpr float HOVER_SCALE = 1.5f;
    static constexpr float REST_SCALE = 1.0f;

    ItemDock();
    ~ItemDock() override;

    // The widget update, the edge scrolling, then every entry's scale one
    // step towards 1.5 (hovered) or 1.0.
    void update(float seconds) override;
    // The bounds shape's rectangle, or (0, -height / 2, dock width, height).
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    // The background, the caps, the entries (the hovered one last).
    void renderSelf(video::Canvas& canvas) override;
    // Not while not accepting events. Motion finds the hovered entry (none off
    // the dock), then the widget's handling. A press on the dock buys the
    // hovered entry when it is available (consumed); a press off the dock is
    // not consumed and goes nowhere else.
    bool handleEvent(const framework::Event& event) override;

    // The shop attaches its contents (not owned; null for none): no hover, and
    // every entry's scale 0 until the next update.
    void setDockList(shop::ItemDockContents* list);
    const shop::ItemDockContents* dockList() const { return m_dockList; }

    // ---- layout -----------------------------------------------------------------------------
    unsigned count() const;
    float spacing() const;
    float contentWidth() const;
    float dockWidth() const;
    math::Vector2D itemPosition(unsigned index) const;
    math::Rectangle itemRectangle(unsigned index) const;

    // ---- the hover ------------------------------------------------------------------------------
    int hoverIndex() const { return m_hoverIndex; }
    bool hasHover() const;
    // The hovered entry's item definition; null without a hover or when the
    // item database does not know it.
    item::ItemDefinition* hoveredDefinition() const;
    // The entry's display scale (0 for an index without one).
    float itemScale(unsigned index) const;

    float itemSpacingMin() const { return m_itemSpacingMin; }
    float itemSpacingMax() const { return m_itemSpacingMax; }
    float width() const { return m_width; }
    float height() const { return m_height; }

private:
    void scrollAtEdges(float seconds);
    void renderBackground(video::Canvas& canvas, float width) const;
    void renderEntry(video::Canvas& canvas, unsigned index);
    bool purchase();

    shop::ItemDockContents* m_dockList = nullptr;
    std::vector<float> m_itemScales;
    float m_itemSpacingMin = 0.0f;
    float m_itemSpacingMax = 0.0f;
    float m_width = 0.0f;
    float m_height = 0.0f;
    int m_hoverIndex = -1;
    // The entries whose unknown item has been reported.
    std::vector<bool> m_reported;
};

class ItemDockLabel : public Widget {
public:
    ItemDockLabel();
    ~ItemDockLabel() override;

    void read(const bang::Dictionary& dictionary) override;
    // The band and the name of the dock's hovered entry; nothing without one.
    void renderSelf(video::Canvas& canvas) override;

    Symbol dockName() const { return m_dockName; }
    // The item dock of that name in the label's page; null when there is none.
    ItemDock* dock() const;

private:
    Symbol m_dockName = Symbol::empty();
    bool m_reportedMissingDock = false;
};

// The docks' frame: the tiled background of the size, its middle at
// (width / 2, centreY), and an end cap at each side at the height capY.
void drawItemDockFrame(video::Canvas& canvas, float width, float height, float centreY, float capY);
// A dock caption on a dark band that fades out to its left and right.
void drawItemDockCaption(video::Canvas& canvas, text::FormattedText& caption);

}  // namespace GUI
