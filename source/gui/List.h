#pragma once
// GUI::List: a vertical list of entries that a subclass builds (the game's
// profile list, for one). The base owns the refresh: the entries are deleted,
// the subclass makes them again, they are stacked downward from the list's
// origin one pixel apart, the enclosing scrolled window hears of the new size
// and the selected entry is scrolled into view. Picking an entry runs the
// list's onChildSelect script.
//
// GUI::ListItem: an entry of fixed size centred on its origin, drawn as a white
// box with a thin grey edge, that reports a click (or a double click) to its list.
//
// Dictionary form: the widget's keys, then "itemSize" [w h] (the size the
// subclass gives its entries), "onChildSelect" (a procedure) and "action" (a
// dictionary: "method" 'refresh rebuilds the list).

#include "bang/Array.h"
#include "gui/Widget.h"
#include "math/Vector2D.h"

namespace GUI {

class ListItem;

class List : public Widget {
public:
    List();
    ~List() override;

    void read(const bang::Dictionary& dictionary) override;
    // clearItems, createItems, layoutItems; then, with a selection, the
    // selected entry's screen rectangle goes to ensureVisible.
    virtual void refresh();
    // Runs onChildSelect to completion in a process "onChildSelect".
    virtual void childSelected(ListItem* item);
    virtual bool hasSelection() const;
    virtual unsigned selectedIndex() const;
    virtual void clearItems();
    // The subclass adds its entries as children.
    virtual void createItems() = 0;
    // Stacks the entries down from 0, one pixel apart; then layoutChanged.
    virtual void layoutItems();

    const math::Vector2D& itemSize() const { return m_itemSize; }

private:
    math::Vector2D m_itemSize{200.0f, 20.0f};
    bang::Array m_onChildSelect;
};

class ListItem : public Widget {
public:
    ListItem(List* list, const math::Vector2D& size);

    // (-w/2, -h/2, w, h).
    math::Rectangle localBounds() const override;
    // A press inside: selected on a single click, doubleClicked on a double one; consumed.
    bool mouseDown(const framework::Event& event) override;
    // A white box with an edge one pixel wide in black at half alpha.
    void renderSelf(video::Canvas& canvas) override;
    // Both scroll the entry into view and tell the list childSelected.
    virtual void selected();
    virtual void doubleClicked();

    // The list has a selection and it is this entry.
    bool isSelectedItem() const;
    List* list() const { return m_list; }
    const math::Vector2D& size() const { return m_size; }

private:
    List* m_list;
    math::Vector2D m_size;
};

}  // namespace GUI
