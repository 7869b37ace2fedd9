#pragma once
// Dialog balloons: the speech balloons of the game's dialogs, level-complete
// texts and tutorials, drawn from nine textures (four corners 32 x 32, four
// edges and a centre that stretch) and an optional tail picture on one side.
//
// Textures "dialogNW", "dialogN", "dialogNE", "dialogW", "dialogCenter",
// "dialogE", "dialogSW", "dialogS", "dialogSE" (N the side of larger y, W the
// side of smaller x) and the 2D billboard "dialogTail", from the current asset
// database.

#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace video {

class Canvas;

// The side a balloon's tail sits on.
enum DialogTailSide : int {
    DIALOG_TAIL_LEFT = 0,
    DIALOG_TAIL_RIGHT = 1,
    DIALOG_TAIL_BOTTOM = 2,
    DIALOG_TAIL_TOP = 3,
    DIALOG_TAIL_NONE = 4,
    // A name that is none of the five; the tail is drawn unrotated at the
    // balloon's centre.
    DIALOG_TAIL_UNKNOWN = 5,
};

// "left", "right", "bottom", "top", "none" give 0 to 4; any other name 5.
int dialogTailSideFromName(Symbol name);

// The balloon centred on `centre`, at least 64 x 64, tinted by `color`; the
// tail on `side` at `position` (0 to 1 along that side), none for side 4, and
// for any side but 0 to 4 unrotated and unflipped at the centre.
void drawDialogBalloon(Canvas& canvas, const Color& color, const math::Vector2D& centre, const math::Vector2D& size,
                       int side, float position);

}  // namespace video
