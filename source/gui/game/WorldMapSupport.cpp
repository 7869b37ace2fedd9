/*
 * Holds the helpers that the world map and its buttons share: the current profile, a named
 * skeleton posed and drawn, a map button's looks and hit test, the action method a script names,
 * and the path from a button to the map's zoom. No helper keeps state of its own beyond the
 * symbols it builds once as function statics. Each lookup goes through the user manager, the page
 * manager or the named-skeleton table at the moment of the call.
 */
#include "gui/game/WorldMapSupport.h"

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/WidgetSupport.h"
#include "gui/game/WorldMap.h"
#include "misc/Log.h"
#include "user/UserManager.h"

namespace GUI {

user::Profile* mapProfile() { return user::UserManager::currentProfile(); }

void drawSkeletonAt(video::Canvas& canvas, Symbol name, float time) {
    animation::Skeleton* skeleton = namedSkeleton(name);
    // A name with no skeleton draws nothing. Posing before rendering makes the drawn frame the one
    // at `time`, not whatever pose the skeleton held before.
    if (!skeleton) return;
    skeleton->pose(time);
    skeleton->render(canvas);
}

void MapButtonLooks::read(const bang::Dictionary& dictionary, const char16_t* reader) {
    static const Symbol SKELETON_ON(u"skeletonOn");
    static const Symbol SKELETON_OFF(u"skeletonOff");
    static const Symbol EXTRA_BOUNDS(u"extraBounds");
    bang::lookup(dictionary, SKELETON_ON, bang::TYPE_SYMBOL, on, reader);
    bang::lookup(dictionary, SKELETON_OFF, bang::TYPE_SYMBOL, off, reader);
    readRectangle(dictionary, EXTRA_BOUNDS, extraBounds, reader);
}

Symbol MapButtonLooks::forState(std::int32_t buttonState) const {
    // Every value other than hover and pressed falls to `off`.
    return buttonState == Button::STATE_HOVER || buttonState == Button::STATE_PRESSED ? on : off;
}

// The test always poses and probes the `off` skeleton, even while `on` is shown, so the clickable
// shape stays the same when the button lights up. With no skeleton, or a miss on its nodes, only
// the extra rectangle counts.
bool MapButtonLooks::hits(const math::Vector2D& local, float time) const {
    if (animation::Skeleton* skeleton = namedSkeleton(off)) {
        skeleton->pose(time);
        Color texel;
        if (skeleton->nodeAt(local, nullptr, texel)) return true;
    }
    return extraBounds.contains(local);
}

Symbol mapActionMethod(const bang::Dictionary& dictionary, const char16_t* reader) {
    static const Symbol ACTION(u"action");
    static const Symbol METHOD(u"method");
    bang::Dictionary action;
    Symbol method = Symbol::empty();
    // The method is looked up only when "action" was read as a dictionary; otherwise the empty
    // symbol is returned.
    if (bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, reader))
        bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, reader);
    return method;
}

void zoomWorldMapTo(Symbol destination, const char16_t* caller) {
    static const Symbol MAP_PAGE(u"map");
    static const Symbol WORLD_MAP(u"worldMap");
    Page* page = PageManager::instance()->page(MAP_PAGE);
    // The dynamic_cast makes a widget named "worldMap" of another class count as missing rather
    // than be zoomed.
    auto* map = page ? dynamic_cast<WorldMap*>(page->findWidget(WORLD_MAP)) : nullptr;
    if (!map) {
        // A null destination text is logged as an empty string, so the format never receives a
        // null.
        logReportf(u"%s: there is no world map 'worldMap' in a page 'map' to zoom towards '%s'", caller,
                   destination.text() ? destination.text() : u"");
        return;
    }
    map->zoomTo(destination);
}

}  // namespace GUI
