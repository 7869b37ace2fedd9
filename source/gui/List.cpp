/*
 * Implements List and ListItem; a List's read can trigger a refresh. ListItem is a fixed-size,
 * centred entry that tells its list when clicked. refresh rebuilds the items through clearItems,
 * createItems and layoutItems, then scrolls the selected item into view. In this class
 * hasSelection is always false, so that scroll never runs and isSelectedItem is always false.
 */
#include "gui/List.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/InputEvent.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* LIST_READER = u"GUI::List::read";

// The widget's local bounds on the screen.
math::Rectangle onScreen(const Widget& widget) {
    math::Rectangle rectangle = widget.localBounds();
    rectangle.move(widget.toScreen(math::Vector2D(0.0f, 0.0f)));
    return rectangle;
}

}  // namespace

// ---- the list -------------------------------------------------------------------------------------

List::List() = default;
List::~List() = default;

void List::read(const bang::Dictionary& dictionary) {
    static const Symbol ITEM_SIZE(u"itemSize");
    static const Symbol ON_CHILD_SELECT(u"onChildSelect");
    static const Symbol ACTION(u"action");
    static const Symbol METHOD(u"method");
    static const Symbol REFRESH(u"refresh");

    Widget::read(dictionary);
    bang::lookup(dictionary, ITEM_SIZE, bang::TYPE_ARRAY, m_itemSize, LIST_READER);
    bang::lookup(dictionary, ON_CHILD_SELECT, bang::TYPE_ARRAY, m_onChildSelect, LIST_READER);
    bang::Dictionary action;
    if (bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, LIST_READER)) {
        Symbol method;
        // Only an action whose method is "refresh" does anything; other methods are ignored.
        if (bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, LIST_READER) && method == REFRESH) refresh();
    }
}

void List::refresh() {
    clearItems();
    createItems();
    layoutItems();
    // Scrolling needs a selection whose index still falls within the rebuilt children.
    if (!hasSelection()) return;
    const unsigned index = selectedIndex();
    if (index >= childCount()) return;
    ensureVisible(onScreen(*child(index)), true, true);
}

void List::childSelected(ListItem*) {
    static const Symbol PROCESS(u"onChildSelect");
    runScript(PROCESS, m_onChildSelect);
}

bool List::hasSelection() const { return false; }

unsigned List::selectedIndex() const { return 0; }

void List::clearItems() { clearChildren(); }

void List::layoutItems() {
    stackChildrenDown(0.0f, 1.0f);
    layoutChanged();
}

// ---- entries --------------------------------------------------------------------------------------------

ListItem::ListItem(List* list, const math::Vector2D& size) : m_list(list), m_size(size) {}

// The rectangle is centred on the origin: size (100, 20) gives (-50, -10, 100, 20).
math::Rectangle ListItem::localBounds() const {
    return math::Rectangle(-m_size.x * 0.5f, -m_size.y * 0.5f, m_size.x, m_size.y);
}

bool ListItem::mouseDown(const framework::Event& event) {
    if (!contains(event.position())) return false;
    // A single click selects; a click count of two or more counts as a double click.
    if (event.clickCount() < 2)
        selected();
    else
        doubleClicked();
    return true;
}

void ListItem::renderSelf(video::Canvas& canvas) {
    const float w = m_size.x;
    const float h = m_size.y;
    canvas.fillRectangle(-w * 0.5f, -h * 0.5f, w, h, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The outline is inset by one on each side: size 100 × 20 gives (-49, -9, 98, 18).
    canvas.drawRectangleOutline(-w * 0.5f + 1.0f, -h * 0.5f + 1.0f, w - 2.0f, h - 2.0f, 1.0f,
                                Color(0.0f, 0.0f, 0.0f, 0.5f));
}

void ListItem::selected() {
    ensureVisible(onScreen(*this), true, true);
    // The list is told after the item is scrolled into view; without a list only the scroll
    // happens.
    if (m_list) m_list->childSelected(this);
}

void ListItem::doubleClicked() {
    ensureVisible(onScreen(*this), true, true);
    if (m_list) m_list->childSelected(this);
}

bool ListItem::isSelectedItem() const {
    if (!m_list || !m_list->hasSelection()) return false;
    const unsigned index = m_list->selectedIndex();
    // True only when the list's selected index points at this very item.
    return index < m_list->childCount() && m_list->child(index) == this;
}

}  // namespace GUI
