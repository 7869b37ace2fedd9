#pragma once
// GUI::ProfileList: the list of player profiles on the profile pages, one
// entry (GUI::ProfileItem) per profile the user manager lists, in its order.
// The user manager's selected profile is the list's selection and is drawn
// highlighted; a click on an entry selects its profile, a double click (whose
// first press has selected it) loads it.
//
// Dictionary form: the list's keys ("itemSize", "onChildSelect", "action"
// with the method 'refresh, which rebuilds the entries).

#include "gui/List.h"
#include "string/XString.h"

namespace GUI {

class ProfileList : public List {
public:
    ProfileList();
    ~ProfileList() override;

    // The user manager has a selected profile name.
    bool hasSelection() const override;
    // The selected name's place among the user manager's names; 0 when it is none of them.
    unsigned selectedIndex() const override;
    // One entry of the item size per profile name.
    void createItems() override;
};

class ProfileItem : public ListItem {
public:
    ProfileItem(List* list, const math::Vector2D& size, const String& profileName);
    ~ProfileItem() override;

    // A box shaded from top to bottom (lighter and yellower for the selected
    // profile) with a pale blue edge, and the name in black, squeezed in x to
    // 40 pixels less than the entry's width.
    void renderSelf(video::Canvas& canvas) override;
    // The list's handling, then the profile becomes the selected one.
    void selected() override;
    // The list's handling, then the profile is loaded.
    void doubleClicked() override;

    const String& profileName() const { return m_profileName; }

private:
    String m_profileName;
};

}  // namespace GUI
