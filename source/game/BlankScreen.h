#pragma once
// screen::BlankScreen: the screen "blank", which keeps every operation of the
// base: entering it closes the pages it neither opens nor allows and opens its
// own. The game's first screen after loading.

#include "screen/Screen.h"

namespace screen {

class BlankScreen : public Screen {
public:
    BlankScreen();
};

}  // namespace screen
