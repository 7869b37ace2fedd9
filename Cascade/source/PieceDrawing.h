#pragma once
// How the cascade board looks: the pictures a piece is drawn with, the ice
// layers of a frozen piece, and the turn of a drawing towards a board
// direction. Everything is drawn in world units under the level's camera, the
// board at z 0. The pictures are the textures "fruits1", "bananas",
// "sandDollarGold", "luciteBlack", "luciteHighlight", "iceBlock", "iceball",
// "ringThick" and the skeletons "icePiece0" to "icePiece7".

#include "math/Color.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

class Texture;

namespace video {
class Canvas;
class LineStyle;
}

namespace cascade {

// The whole texture of the name as a square billboard of the size, centred on
// the position, turned by the angle (degrees) and tinted.
void drawPicture(video::Canvas& canvas, Symbol texture, const math::Vector3D& position, float size, float angle,
                 const Color& tint);

// The texture of the name in the asset database; null without one.
Texture* textureNamed(Symbol name);

// The style of a sandy trail behind a flying thing ("pathSand", unlit, facing
// the camera, fading out toward its end) of the width, added or blended; one
// per kind of trail, built once (its texture looked up at each call, since
// the asset database may change under it).
const video::LineStyle& sandTrailStyle(bool additive, float width);

// The fruit of the colour (0 to 7; nothing for others) as a resting piece
// shows it, with its shadow, of the size and turned by the angle.
void drawFruitPicture(video::Canvas& canvas, int colour, const math::Vector3D& at, float size, float angle);

// The ice skeletons ("icePiece<n>") a piece shows at one freeze level for a
// "fullFreeze" of 4, 5 or 6: their numbers into `layers`, how many (0, 1 or
// 2). Each level shows its own and those of every level below it; any other
// "fullFreeze" or level shows none.
int iceLayersOfLevel(int fullFreeze, int level, int layers[2]);

// Turns a drawing made facing right (direction 1) towards the direction:
// 0 rotates by 60 degrees about z, 2 by -60; 3 mirrors x and rotates by -60;
// 4 mirrors x; 5 mirrors x and rotates by 60.
void orientToDirection(video::Canvas& canvas, int direction);

}  // namespace cascade
