#pragma once
// What the stone stacker uses of its pieces that come later, standing in until
// they are built: the stacking level's drawing (nothing yet).

namespace video {
class Canvas;
}

namespace stoneStacker {

class Level;

namespace standin {

// The stacking level's drawing.
void renderLevel(Level& level, video::Canvas& canvas);

}  // namespace standin
}  // namespace stoneStacker
