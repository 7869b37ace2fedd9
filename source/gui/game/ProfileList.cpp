/*
 * Shows the user manager's profiles as a list that keeps no selection of its own. Each call reads
 * the profile names and the selected name back from the user manager. createItems makes one
 * ProfileItem per name. Each item compares its name with the selected one when drawn, and hands
 * its name back to the user manager when clicked.
 */
#include "gui/game/ProfileList.h"

#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "math/Color.h"
#include "text/FormattedText.h"
#include "user/UserManager.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// The entries' shading, top colour first.
const Color PROFILE_SELECTED_TOP(0.9647059f, 0.972549f, 0.7764706f, 1.0f);
const Color PROFILE_SELECTED_BOTTOM(0.9254902f, 0.9294118f, 0.4352941f, 1.0f);
const Color PROFILE_OTHER_TOP(0.972549f, 0.8901961f, 0.7764706f, 1.0f);
const Color PROFILE_OTHER_BOTTOM(0.8156863f, 0.7019608f, 0.5529412f, 1.0f);
// The edge is drawn 2 pixels inside each entry.
const Color PROFILE_EDGE_COLOR(0.7372549f, 0.9215686f, 0.972549f, 1.0f);
const Color PROFILE_NAME_COLOR(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

// ---- the list ----------------------------------------------------------------------------------------

ProfileList::ProfileList() = default;
ProfileList::~ProfileList() = default;

// Only checks that the name is not empty, not that it is among the listed profiles.
bool ProfileList::hasSelection() const { return user::UserManager::instance().selectedProfile().numChars() > 0; }

// The names are fetched again on each call, so the index follows the manager's current order; no
// match returns 0, the same as the first entry.
unsigned ProfileList::selectedIndex() const {
    const user::UserManager& users = user::UserManager::instance();
    container::Vector<String> names;
    users.listProfiles(names);
    for (unsigned i = 0; i < names.size(); ++i)
        if (names.get(i) == users.selectedProfile()) return i;
    return 0;
}

void ProfileList::createItems() {
    container::Vector<String> names;
    user::UserManager::instance().listProfiles(names);
    // Each entry gets this list, the list's item size and one name, in the manager's order.
    for (unsigned i = 0; i < names.size(); ++i) addChild(new ProfileItem(this, itemSize(), names.get(i)));
}

// ---- an entry ----------------------------------------------------------------------------------------------

ProfileItem::ProfileItem(List* list, const math::Vector2D& size, const String& profileName)
    : ListItem(list, size), m_profileName(profileName) {}

ProfileItem::~ProfileItem() = default;

void ProfileItem::renderSelf(video::Canvas& canvas) {
    const float w = size().x;
    const float h = size().y;
    const bool chosen = m_profileName == user::UserManager::instance().selectedProfile();
    const Color& top = chosen ? PROFILE_SELECTED_TOP : PROFILE_OTHER_TOP;
    const Color& bottom = chosen ? PROFILE_SELECTED_BOTTOM : PROFILE_OTHER_BOTTOM;
    // The box is centred on the entry's origin, from (-w/2, -h/2).
    canvas.fillRectangleGradient(-w * 0.5f, -h * 0.5f, w, h, top, bottom, top, bottom);
    // Inset 2 pixels on each side: an entry of 300 by 40 gets an outline of 296 by 36 starting at
    // (-148, -18).
    canvas.drawRectangleOutline(-w * 0.5f + 2.0f, -h * 0.5f + 2.0f, w - 4.0f, h - 4.0f, 2.0f, PROFILE_EDGE_COLOR);

    // The caption is built anew on every draw, so a renamed profile shows at once.
    text::FormattedText caption(db(), Symbol(u"font"));
    caption.setText(m_profileName);
    caption.setColor(PROFILE_NAME_COLOR);
    caption.setPosition(0.0f, 0.0f);
    caption.fitWidth(w - 40.0f, false);
    caption.render(canvas);
}

// The list's script may rebuild the list and so delete this entry: the name
// is taken first and nothing of the entry is touched after the list's turn.
void ProfileItem::selected() {
    const String name = m_profileName;
    ListItem::selected();
    user::UserManager::instance().setSelectedProfile(name);
}

void ProfileItem::doubleClicked() {
    const String name = m_profileName;
    ListItem::doubleClicked();
    user::UserManager::instance().loadProfile(name);
}

}  // namespace GUI
