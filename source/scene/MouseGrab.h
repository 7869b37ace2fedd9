#pragma once
// The right-button mouse grab shared by the controllers that turn with the
// mouse (the avatar and the free camera): pressing the right button grabs the
// mouse; releasing it while the mouse is grabbed lets go and puts the cursor at
// the window's centre (half the window's size, truncated to whole pixels; the
// cursor stays where it is when there is no window). Other events change
// nothing.

namespace framework {
class Event;
}

namespace scene {

void followRightButtonGrab(const framework::Event& event);

}  // namespace scene
