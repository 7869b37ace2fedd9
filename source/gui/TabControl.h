#pragma once
// Tab controls: one of several views with a strip of tabs, one per view,
// above or below them.
//
// GUI::TabControl (size, centred on its origin) owns two children: the strip,
// GUI::TabBox, which holds the tabs (GUI::Tab, light objects made from
// dictionaries) and hits and draws them, and GUI::TabPanel, which holds the
// views in tab order and shows only the selected one. Tabs of tabSize sit in
// a row from the strip's left edge plus tabPadLeft; a hidden tab takes no
// room. The selected tab is drawn last, over the strip's bottom line.
//
// Dictionary form of the control: the widget's keys, then "size" [w h],
// "tabSize" [w h], "tabPadLeft", "tabAbove" (truth), "tabs" (dictionaries
// with "text" and "visible") and "views" (widget ids; a missing id is
// reported and skipped). New tabs or views drop the selection; after reading,
// a control without a selection selects its first visible tab.

#include "container/Vector.h"
#include "gui/Widget.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "string/XString.h"

namespace GUI {

class TabControl;

class Tab : public math::Spatial2D {
public:
    Tab() = default;
    ~Tab() override = default;

    virtual void update(float seconds);
    // The text in the font "fontSystem" at the tab's position, when visible.
    virtual void render(video::Canvas& canvas, bool hovered, bool selected);
    // "visible" (truth) and "text".
    virtual void read(const bang::Dictionary& dictionary);

    const String& text() const { return m_text; }
    void setText(const String& text) { m_text.copy(text); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

private:
    String m_text;
    bool m_visible = true;
};

class TabBox : public Widget {
public:
    TabBox() = default;
    // Deletes the tabs, the last first.
    ~TabBox() override;

    // Each tab's update and its place in the row; then the widget update.
    void update(float seconds) override;
    // The bounds shape's rectangle, or the strip across the control, one tab high.
    math::Rectangle localBounds() const override;
    // While a tab is hovered, any button selects it (consumed).
    bool mouseDown(const framework::Event& event) override;
    // Finds the hovered tab; never consumed.
    bool mouseMove(const framework::Event& event) override;
    // A white line 5 pixels high across the control just below the tabs.
    virtual void renderStrip(video::Canvas& canvas);
    // Nothing for a hidden tab; else its rectangle in grey (white when hovered
    // or selected), then the tab's own drawing.
    virtual void renderTab(video::Canvas& canvas, unsigned index, bool hovered, bool selected);
    virtual Tab* createTab(const bang::Dictionary& dictionary);

    void setControl(TabControl* control) { m_control = control; }
    TabControl* control() const { return m_control; }
    // The tabs of the dictionaries in place of the old ones.
    void setTabs(const bang::Array& dictionaries);
    unsigned tabCount() const { return m_tabs.size(); }
    Tab* tab(unsigned index) const { return index < m_tabs.size() ? m_tabs.get(index) : nullptr; }
    // The centre of the tab: visible tabs before it take room, hidden ones none.
    math::Vector2D tabPosition(unsigned index) const;
    math::Rectangle tabRect(unsigned index) const;
    // In the box's transform: every tab but the selected one; the strip; the
    // selected tab.
    void renderTabs(video::Canvas& canvas);
    void renderStripPass(video::Canvas& canvas);
    void renderCurrentTab(video::Canvas& canvas);
    bool isHovering() const { return m_hovering; }
    unsigned hoveredTab() const { return m_hoveredTab; }

private:
    void deleteTabs();

    TabControl* m_control = nullptr;
    container::Vector<Tab*> m_tabs;
    unsigned m_hoveredTab = 0;
    bool m_hovering = false;
};

class TabPanel : public Widget {
public:
    TabPanel() = default;

    // The bounds shape's rectangle, or the control less the strip.
    math::Rectangle localBounds() const override;
    // Only the child of the index is visible.
    void showOnly(unsigned index);

    void setControl(TabControl* control) { m_control = control; }
    TabControl* control() const { return m_control; }

private:
    TabControl* m_control = nullptr;
};

class TabControl : public Widget {
public:
    // The box and the panel become the children, in that order.
    TabControl(TabBox* box, TabPanel* panel);

    // The widget update, then the box and the panel placed at the top and
    // below it (or at the bottom and above it).
    void update(float seconds) override;
    // The tabs, the panel, the strip and the selected tab, in that order.
    void render(video::Canvas& canvas) override;
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    void childRemoved(Widget* child) override;

    // Shows the tab (when hidden) and only its view.
    void selectTab(unsigned index);
    // Shows the tab; selects it when nothing is selected.
    void showTab(unsigned index);
    // Hides the tab; when it was selected, the first visible tab is selected, if any.
    void hideTab(unsigned index);
    bool hasSelection() const { return m_hasSelection; }
    unsigned currentTab() const { return m_current; }
    // The panel's children become the widgets of the ids.
    void setViews(const bang::Array& ids);

    const math::Vector2D& size() const { return m_size; }
    const math::Vector2D& tabSize() const { return m_tabSize; }
    float tabPadLeft() const { return m_tabPadLeft; }
    bool tabAbove() const { return m_tabAbove; }
    TabBox* box() const { return m_box; }
    TabPanel* panel() const { return m_panel; }

private:
    void selectFirstVisible();

    math::Vector2D m_size{0.0f, 0.0f};
    math::Vector2D m_tabSize{0.0f, 0.0f};
    float m_tabPadLeft = 0.0f;
    TabBox* m_box;
    TabPanel* m_panel;
    bool m_hasSelection = false;
    unsigned m_current = 0;
    bool m_tabAbove = true;
};

}  // namespace GUI
