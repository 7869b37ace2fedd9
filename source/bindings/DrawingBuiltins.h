#pragma once
// The immediate drawing builtins, meant for the "onDraw" script of a drawing
// widget (gui/DrawWidget.h), which runs while the widget's transform is on the
// canvas: the current matrix (push, pop, translate, rotate, scale), lines,
// rectangle outlines, filled rectangles and 2D billboards at a pen position,
// and the drawing of one whole frame at once.
//
// The pen is the script's own dictionary: "x" and "y" (the current point: the
// start of a line, the lower-left corner of a rectangle, the position of a
// billboard; 0 when absent), "color" [r g b a] (opaque white when absent) and
// "lineWidth" (1 when absent). lineto and rlineto move the pen: they store the
// end point under "x" and "y" of that same dictionary.
//
// Without a canvas every one of them reports "canvas not found" under its
// handler's name after taking its arguments, and draws nothing. refreshScreen
// is refused with a report while the layers are being drawn (from a script
// that a widget runs as it draws): a frame cannot start inside another.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_pushMatrix(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_popMatrix(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_translateMatrix(bang::Interpreter& interpreter, std::int32_t& failed);
// Degrees about (0, 0, -1).
void builtin_rotateMatrix(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_scaleMatrix(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_lineto(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_rlineto(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_strokeRect(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_fillRect(bang::Interpreter& interpreter, std::int32_t& failed);
// The billboard the dictionary describes, read with the game's main asset
// database, placed at the pen.
void builtin_drawBillboard(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_refreshScreen(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
