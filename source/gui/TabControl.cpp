/*
 * Implements the tab objects, the strip, the panel and the control that ties them together. The
 * control owns the box and the panel as children, and both point back to it for size, tabSize and
 * tabPadLeft. The control also places both of them on each update. Selection lives in the control:
 * the box's mouse handlers call selectTab, which shows only the matching panel child. Drawing is
 * split into passes on the box so that the panel comes between the unselected tabs and the strip,
 * and the selected tab is drawn last.
 */
#include "gui/TabControl.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/LookupTruth.h"
#include "framework/InputEvent.h"
#include "gui/WidgetTable.h"
#include "math/Bounds2D.h"
#include "misc/Log.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* TAB_CONTROL_READER = u"GUI::TabControl::read";

}  // namespace

// ---- tabs ------------------------------------------------------------------------------------------------

void Tab::update(float) {}

void Tab::render(video::Canvas& canvas, bool, bool) {
    static const Symbol FONT(u"fontSystem");
    // A hidden tab or an empty caption draws nothing; the hovered and selected flags do not change
    // the caption.
    if (!m_visible || m_text.numChars() == 0) return;
    text::FormattedText caption(db(), FONT);
    caption.setText(m_text);
    caption.setPosition(position());
    caption.render(canvas);
}

void Tab::read(const bang::Dictionary& dictionary) {
    static const Symbol VISIBLE(u"visible");
    static const Symbol TEXT(u"text");
    bang::lookupTruth(dictionary, VISIBLE, m_visible);
    bang::lookup(dictionary, TEXT, bang::TYPE_STRING, m_text, u"GUI::Tab::read");
}

// ---- the strip ---------------------------------------------------------------------------------------------

TabBox::~TabBox() {
    deleteTabs();
    // The tabs are deleted first, then the vector's own storage is released.
    m_tabs.deallocate();
}

void TabBox::deleteTabs() {
    while (!m_tabs.isEmpty()) {
        delete m_tabs.back();
        m_tabs.pop();
    }
    // The hover is reset because the hovered index could name a deleted tab.
    m_hovering = false;
    m_hoveredTab = 0;
}

void TabBox::setTabs(const bang::Array& dictionaries) {
    deleteTabs();
    for (unsigned i = 0; i < dictionaries.size(); ++i) {
        const bang::Token& entry = dictionaries.get(i);
        // Skipped entries take no index, so [dict, 5, dict] gives two tabs, the second at index 1.
        if (entry.type() != bang::TYPE_DICT) {
            logReportf(u"GUI::TabBox::setTabs: tab %u is no dictionary; skipped", i);
            continue;
        }
        m_tabs.put(createTab(entry.dictionary()));
    }
}

Tab* TabBox::createTab(const bang::Dictionary& dictionary) {
    auto* made = new Tab();
    made->read(dictionary);
    return made;
}

math::Vector2D TabBox::tabPosition(unsigned index) const {
    if (!m_control) return math::Vector2D(0.0f, 0.0f);
    unsigned before = 0;
    // Only visible tabs before the index count; the tab's own visibility does not move it.
    for (unsigned i = 0; i < index && i < m_tabs.size(); ++i)
        if (m_tabs.get(i)->isVisible()) ++before;
    const math::Vector2D& size = m_control->size();
    const math::Vector2D& tabSize = m_control->tabSize();
    // The x value is the strip's left edge, plus half a tab, plus the padding, plus one tab per
    // visible tab before. For example, size.x 400, tabSize.x 100, tabPadLeft 10 and one visible
    // tab before give -200 + 50 + 10 + 100 = -40. y stays on the strip's axis.
    return math::Vector2D(-size.x * 0.5f + tabSize.x * 0.5f + m_control->tabPadLeft() + tabSize.x * before, 0.0f);
}

math::Rectangle TabBox::tabRect(unsigned index) const {
    const math::Vector2D centre = tabPosition(index);
    const math::Vector2D tabSize = m_control ? m_control->tabSize() : math::Vector2D(0.0f, 0.0f);
    // A rectangle of tabSize centred on tabPosition; without a control it is a zero-size rectangle
    // at the origin.
    return math::Rectangle(centre.x - tabSize.x * 0.5f, centre.y - tabSize.y * 0.5f, tabSize.x, tabSize.y);
}

void TabBox::update(float seconds) {
    for (unsigned i = 0; i < m_tabs.size(); ++i) {
        m_tabs.get(i)->update(seconds);
        // Positions are recomputed every update, so showing or hiding a tab packs the row again on
        // the next frame.
        m_tabs.get(i)->setPosition(tabPosition(i));
    }
    Widget::update(seconds);
}

math::Rectangle TabBox::localBounds() const {
    if (const math::Bounds2D* shape = bounds()) return shape->boundingRectangle();
    if (!m_control) return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    const math::Vector2D& size = m_control->size();
    const math::Vector2D& tabSize = m_control->tabSize();
    // The strip is the control's full width and one tab high, centred on the box's origin.
    return math::Rectangle(-size.x * 0.5f, -tabSize.y * 0.5f, size.x, tabSize.y);
}

bool TabBox::mouseDown(const framework::Event&) {
    // The click only acts on the hover found by the last mouseMove; with no hovered tab it is not
    // consumed.
    if (!m_hovering || !m_control) return false;
    m_control->selectTab(m_hoveredTab);
    return true;
}

bool TabBox::mouseMove(const framework::Event& event) {
    const math::Vector2D local = fromScreen(event.position());
    // The hover is cleared before the search so that leaving every tab drops it; the first visible
    // tab that is hit wins.
    m_hovering = false;
    for (unsigned i = 0; i < m_tabs.size(); ++i) {
        if (!m_tabs.get(i)->isVisible() || !tabRect(i).contains(local)) continue;
        m_hoveredTab = i;
        m_hovering = true;
        break;
    }
    // The move is never consumed, so other widgets still receive it.
    return false;
}

void TabBox::renderStrip(video::Canvas& canvas) {
    if (!m_control) return;
    const math::Vector2D& size = m_control->size();
    const math::Vector2D& tabSize = m_control->tabSize();
    // The line is 5 high and ends at -tabSize.y/2, the edge where the tab rectangles begin.
    canvas.fillRectangle(-size.x * 0.5f, -tabSize.y * 0.5f - 5.0f, size.x, 5.0f, Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void TabBox::renderTab(video::Canvas& canvas, unsigned index, bool hovered, bool selected) {
    Tab* shown = tab(index);
    if (!shown || !shown->isVisible()) return;
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // A hovered or selected tab is filled white; any other tab is grey.
    canvas.fillRectangle(tabRect(index), hovered || selected ? white : grey);
    shown->render(canvas, hovered, selected);
}

void TabBox::renderTabs(video::Canvas& canvas) {
    if (!isRenderable()) return;
    pushTransform(canvas);
    renderSelf(canvas);
    const bool selection = m_control && m_control->hasSelection();
    for (unsigned i = 0; i < m_tabs.size(); ++i) {
        // The selected tab is skipped here and drawn by renderCurrentTab after the strip, so it
        // covers the strip's line.
        if (selection && i == m_control->currentTab()) continue;
        renderTab(canvas, i, m_hovering && i == m_hoveredTab, false);
    }
    renderAfterChildren(canvas);
    popTransform(canvas);
}

void TabBox::renderStripPass(video::Canvas& canvas) {
    if (!isRenderable()) return;
    pushTransform(canvas);
    renderSelf(canvas);
    renderStrip(canvas);
    renderAfterChildren(canvas);
    popTransform(canvas);
}

void TabBox::renderCurrentTab(video::Canvas& canvas) {
    // Nothing is drawn while the control has no selection.
    if (!m_control || !m_control->hasSelection() || !isRenderable()) return;
    pushTransform(canvas);
    renderSelf(canvas);
    // If currentTab names no tab, tab() returns null and renderTab draws nothing.
    renderTab(canvas, m_control->currentTab(), false, true);
    renderAfterChildren(canvas);
    popTransform(canvas);
}

// ---- the panel ------------------------------------------------------------------------------------------------

math::Rectangle TabPanel::localBounds() const {
    if (const math::Bounds2D* shape = bounds()) return shape->boundingRectangle();
    if (!m_control) return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    const math::Vector2D& size = m_control->size();
    // The panel is the control minus one tab row. For example, size.y 300 and tabSize.y 40 give a
    // panel 260 high, centred on its origin.
    const float height = size.y - m_control->tabSize().y;
    return math::Rectangle(-size.x * 0.5f, -height * 0.5f, size.x, height);
}

void TabPanel::showOnly(unsigned index) {
    // Every other child is hidden; an index past the last child hides all of them.
    for (unsigned i = 0; i < childCount(); ++i) child(i)->setVisible(i == index);
}

// ---- the control ------------------------------------------------------------------------------------------------

TabControl::TabControl(TabBox* box, TabPanel* panel) : m_box(box), m_panel(panel) {
    // Both pointers are dereferenced here, so box and panel must be non-null.
    m_box->setControl(this);
    m_panel->setControl(this);
    addChild(m_box);
    addChild(m_panel);
}

void TabControl::update(float seconds) {
    Widget::update(seconds);
    // The sign picks the side. For example, with tabAbove, size.y 300 and tabSize.y 40, the box
    // sits at y 130 and spans 110..150. The panel sits at -20 and spans -150..110, so the two meet
    // without overlapping.
    const float top = m_tabAbove ? 1.0f : -1.0f;
    if (m_box) m_box->setPosition(math::Vector2D(0.0f, top * (m_size.y * 0.5f - m_tabSize.y * 0.5f)));
    if (m_panel) m_panel->setPosition(math::Vector2D(0.0f, -top * m_tabSize.y * 0.5f));
}

void TabControl::render(video::Canvas& canvas) {
    if (!isRenderable()) return;
    pushTransform(canvas);
    renderSelf(canvas);
    // The unselected tabs are drawn first, then the panel and its overlay, then the strip and the
    // selected tab on top.
    if (m_box) m_box->renderTabs(canvas);
    if (m_panel) {
        m_panel->render(canvas);
        m_panel->renderOverlayPass(canvas);
    }
    if (m_box) {
        m_box->renderStripPass(canvas);
        m_box->renderCurrentTab(canvas);
    }
    renderAfterChildren(canvas);
    popTransform(canvas);
}

math::Rectangle TabControl::localBounds() const {
    if (const math::Bounds2D* shape = bounds()) return shape->boundingRectangle();
    return math::Rectangle(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y);
}

void TabControl::childRemoved(Widget* child) {
    // The pointers are cleared when a child is removed, so later calls skip the missing box or
    // panel.
    if (child == m_box) m_box = nullptr;
    if (child == m_panel) m_panel = nullptr;
}

void TabControl::selectTab(unsigned index) {
    // The index is stored as given; the panel and the tab react only when they have a child or tab
    // at that index.
    m_hasSelection = true;
    m_current = index;
    if (m_panel) m_panel->showOnly(index);
    if (Tab* selected = m_box ? m_box->tab(index) : nullptr) selected->setVisible(true);
}

void TabControl::showTab(unsigned index) {
    if (Tab* shown = m_box ? m_box->tab(index) : nullptr) shown->setVisible(true);
    // An existing selection stays; only a control with nothing selected jumps to the shown tab.
    if (!m_hasSelection) selectTab(index);
}

void TabControl::hideTab(unsigned index) {
    if (Tab* hidden = m_box ? m_box->tab(index) : nullptr) hidden->setVisible(false);
    // Hiding a tab that is not selected leaves the selection alone.
    if (!m_hasSelection || m_current != index) return;
    // The selection is cleared before the search, so when no visible tab remains the control stays
    // without a selection.
    m_hasSelection = false;
    selectFirstVisible();
}

void TabControl::selectFirstVisible() {
    if (!m_box) return;
    for (unsigned i = 0; i < m_box->tabCount(); ++i) {
        // The first visible tab in index order is selected.
        if (!m_box->tab(i)->isVisible()) continue;
        selectTab(i);
        return;
    }
}

void TabControl::setViews(const bang::Array& ids) {
    if (!m_panel) {
        logReport(u"GUI::TabControl::setViews: the control has no panel; the views stay in the widget table");
        return;
    }
    // The panel's old views are removed before the new ids are adopted in order, so views line up
    // with tab indices.
    m_panel->clearChildren();
    adoptFromTable(*m_panel, ids, u"GUI::TabControl::setViews");
}

void TabControl::read(const bang::Dictionary& dictionary) {
    static const Symbol SIZE(u"size");
    static const Symbol TAB_SIZE(u"tabSize");
    static const Symbol TAB_PAD_LEFT(u"tabPadLeft");
    static const Symbol TAB_ABOVE(u"tabAbove");
    static const Symbol TABS(u"tabs");
    static const Symbol VIEWS(u"views");

    Widget::read(dictionary);
    bang::lookup(dictionary, SIZE, bang::TYPE_ARRAY, m_size, TAB_CONTROL_READER);
    bang::lookup(dictionary, TAB_SIZE, bang::TYPE_ARRAY, m_tabSize, TAB_CONTROL_READER);
    bang::lookup(dictionary, TAB_PAD_LEFT, bang::TYPE_NUM, m_tabPadLeft, TAB_CONTROL_READER);
    bang::lookupTruth(dictionary, TAB_ABOVE, m_tabAbove);
    bang::Array list;
    // New tabs replace the old ones only when the box exists, and they drop the selection.
    if (bang::lookup(dictionary, TABS, bang::TYPE_ARRAY, list, TAB_CONTROL_READER) && m_box) {
        m_box->setTabs(list);
        m_hasSelection = false;
    }
    if (bang::lookup(dictionary, VIEWS, bang::TYPE_ARRAY, list, TAB_CONTROL_READER)) {
        setViews(list);
        m_hasSelection = false;
    }
    // Runs after both lists are read, so a reselection sees the new tabs and views.
    if (!m_hasSelection) selectFirstVisible();
}

}  // namespace GUI
