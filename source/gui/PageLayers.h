#pragma once
// The layers pages live in, found by their exact name.

#include "misc/Symbol.h"

namespace video {
class Layer;
}

namespace GUI {

class Page;

// The layer of that name; null when the layer manager holds none.
video::Layer* findLayerNamed(Symbol name);
// Takes the page out of every layer it is drawn or asked for events in.
void removePageFromLayers(Page* page);

}  // namespace GUI
