#pragma once
// What the world map (gui/game/WorldMap.h), its minigame and island buttons
// and its porthole share: skeletons drawn by name at a time of their own, the
// looks and the hit test of a map button, and the way a button reaches the
// map.

#include <cstdint>

#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace user {
class Profile;
}
namespace video {
class Canvas;
}

namespace GUI {

// The current player's profile; null while none is loaded.
user::Profile* mapProfile();

// The skeleton of the name, posed at the time and drawn under the canvas's
// matrix and colour; nothing for the empty name or without an asset database.
void drawSkeletonAt(video::Canvas& canvas, Symbol name, float time);

// What a map button looks like: the skeleton shown while hovered or pressed
// ("skeletonOn"), the one shown otherwise ("skeletonOff"), and a rectangle
// in the button's coordinates that counts for the hit test besides the
// skeleton ("extraBounds", [x y width height]).
struct MapButtonLooks {
    Symbol on = Symbol::empty();
    Symbol off = Symbol::empty();
    math::Rectangle extraBounds;

    // The three keys; an absent key leaves its field as it was.
    void read(const bang::Dictionary& dictionary, const char16_t* reader);
    // `on` in the hover and pressed states, `off` in the normal and disabled ones.
    Symbol forState(std::int32_t buttonState) const;
    // Whether the point (the button's coordinates) falls on a picture of the
    // "off" skeleton, posed at the time, or in the extra rectangle.
    bool hits(const math::Vector2D& local, float time) const;
};

// The symbol under "method" in the dictionary under "action" (the way a
// script asks a map widget to act); empty when there is none, a wrong type
// reported with the reader's name.
Symbol mapActionMethod(const bang::Dictionary& dictionary, const char16_t* reader);

// The world map (the widget "worldMap" of the page "map") zooms towards the
// destination. A missing page or widget is reported with the caller's name
// and nothing zooms.
void zoomWorldMapTo(Symbol destination, const char16_t* caller);

}  // namespace GUI
