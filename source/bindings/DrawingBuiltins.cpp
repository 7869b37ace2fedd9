/*
 * Immediate drawing builtins on the current canvas: matrix stack changes, pen lines and
 * rectangles, a billboard drawn from a description, and a forced render. A pen is a script
 * dictionary holding x, y, color and lineWidth, which readPen copies into a Pen over its defaults.
 * lineto and rlineto then write the end point into the popped pen dictionary. matrixPairBuiltin
 * and penBuiltin handle the popping and the canvas look-up, so each builtin supplies only its
 * drawing step as a function.
 */
#include "bindings/DrawingBuiltins.h"

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bindings/BuiltinLookups.h"
#include "framework/Framework.h"
#include "math/Color.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/LayerManager.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// Passed to every pen lookup as the reader's name.
constexpr const char16_t* PEN_READER = u"pen";

// The keys of a pen dictionary.
struct PenKeys {
    Symbol x{u"x"}, y{u"y"}, color{u"color"}, lineWidth{u"lineWidth"};
};

const PenKeys& penKeys() {
    // Built on first use and kept, so the four key symbols are made once rather than on every
    // draw.
    static const PenKeys keys;
    return keys;
}

// What the drawing builtins take from a pen dictionary.
struct Pen {
    // Fields a pen dictionary does not fill keep these values: the origin, all four colour
    // components at 1, and a line width of 1.
    math::Vector2D at{0.0f, 0.0f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float lineWidth = 1.0f;
};

Pen readPen(const bang::Dictionary& dictionary) {
    const PenKeys& keys = penKeys();
    Pen pen;
    bang::lookup(dictionary, keys.x, bang::TYPE_NUM, pen.at.x, PEN_READER);
    bang::lookup(dictionary, keys.y, bang::TYPE_NUM, pen.at.y, PEN_READER);
    // The colour is taken from an array; the other three keys are taken from numbers.
    bang::lookup(dictionary, keys.color, bang::TYPE_ARRAY, pen.color, PEN_READER);
    bang::lookup(dictionary, keys.lineWidth, bang::TYPE_NUM, pen.lineWidth, PEN_READER);
    return pen;
}

// The canvas, or null after reporting "canvas not found: current".
video::Canvas* requireCanvas(BuiltinArguments& arguments) {
    video::Canvas* canvas = video::Canvas::instance();
    if (!canvas) failNotFound(arguments, u"canvas", String(u"current"));
    return canvas;
}

// Pops two numbers, the second first (under the names given).
bool popPair(BuiltinArguments& arguments, const char16_t* first, const char16_t* second, float& a, float& b) {
    // The second name is popped first because it was pushed last: for x then y, y comes off the
    // stack first.
    return arguments.popNumber(second, b) && arguments.popNumber(first, a);
}

// The matrix builtins that take x and y: pops y, then x, and hands them to
// `change` with the canvas.
void matrixPairBuiltin(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler,
                       void (*change)(video::Canvas& canvas, float x, float y)) {
    BuiltinArguments arguments(interpreter, failed, handler);
    float x = 0.0f, y = 0.0f;
    // Both numbers must pop before the canvas is looked up, so a missing canvas is reported only
    // for well-formed calls.
    if (!popPair(arguments, u"x", u"y", x, y)) return;
    if (video::Canvas* canvas = requireCanvas(arguments)) change(*canvas, x, y);
}

// The pen builtins that take two numbers and the pen: pops the pen, then the
// second number, then the first; hands the canvas, the pen's dictionary and
// what it holds, and the numbers to `draw`.
template <class Draw>
void penBuiltin(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler, const char16_t* first,
                const char16_t* second, Draw draw) {
    BuiltinArguments arguments(interpreter, failed, handler);
    bang::Dictionary dictionary;
    float a = 0.0f, b = 0.0f;
    // Stack layout, top first: the pen, then the second number, then the first number.
    if (!arguments.popDictionary(u"pen", dictionary) || !popPair(arguments, first, second, a, b)) return;
    video::Canvas* canvas = requireCanvas(arguments);
    if (!canvas) return;
    // The lambda receives both the dictionary and the Pen read from it: it draws from the Pen and
    // writes any move into the dictionary.
    draw(*canvas, dictionary, readPen(dictionary), a, b);
}

// A line from the pen to the point; the pen moves there.
void lineAndMove(video::Canvas& canvas, bang::Dictionary& dictionary, const Pen& pen, const math::Vector2D& to) {
    canvas.drawLine(pen.at, to, pen.color, pen.lineWidth, false, video::RenderState::BLEND_NORMAL);
    // The end point overwrites x and y, so a second lineto on the same dictionary starts where the
    // first one ended.
    dictionary.insert(penKeys().x, Token(to.x));
    dictionary.insert(penKeys().y, Token(to.y));
}

}  // namespace

void builtin_pushMatrix(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pushMatrix");
    if (video::Canvas* canvas = requireCanvas(arguments)) canvas->pushMatrix();
}

void builtin_popMatrix(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_popMatrix");
    if (video::Canvas* canvas = requireCanvas(arguments)) canvas->popMatrix();
}

void builtin_translateMatrix(bang::Interpreter& interpreter, std::int32_t& failed) {
    matrixPairBuiltin(interpreter, failed, "builtin_translateMatrix",
                      [](video::Canvas& canvas, float x, float y) { canvas.translate(x, y, 0.0f); });
}

void builtin_rotateMatrix(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_rotateMatrix");
    float angle = 0.0f;
    if (!arguments.popNumber(u"angle", angle)) return;
    // Only the angle is popped; the rotation is always about the axis (0, 0, -1).
    if (video::Canvas* canvas = requireCanvas(arguments)) canvas->rotate(angle, 0.0f, 0.0f, -1.0f);
}

void builtin_scaleMatrix(bang::Interpreter& interpreter, std::int32_t& failed) {
    matrixPairBuiltin(interpreter, failed, "builtin_scaleMatrix",
                      [](video::Canvas& canvas, float x, float y) { canvas.scale(x, y, 1.0f); });
}

void builtin_lineto(bang::Interpreter& interpreter, std::int32_t& failed) {
    penBuiltin(interpreter, failed, "builtin_lineto", u"newx", u"newy",
               [](video::Canvas& canvas, bang::Dictionary& dictionary, const Pen& pen, float x, float y) {
                   // Absolute: the line goes from the pen's x and y to (newx, newy).
                   lineAndMove(canvas, dictionary, pen, math::Vector2D(x, y));
               });
}

void builtin_rlineto(bang::Interpreter& interpreter, std::int32_t& failed) {
    penBuiltin(interpreter, failed, "builtin_rlineto", u"dx", u"dy",
               [](video::Canvas& canvas, bang::Dictionary& dictionary, const Pen& pen, float dx, float dy) {
                   // Relative: a pen at (10, 5) with dx 3 and dy -2 draws to (13, 3), and the pen
                   // ends there.
                   lineAndMove(canvas, dictionary, pen, math::Vector2D(pen.at.x + dx, pen.at.y + dy));
               });
}

void builtin_strokeRect(bang::Interpreter& interpreter, std::int32_t& failed) {
    penBuiltin(interpreter, failed, "builtin_strokeRect", u"width", u"height",
               [](video::Canvas& canvas, bang::Dictionary&, const Pen& pen, float width, float height) {
                   // The pen's position is the rectangle's corner, and the pen does not move.
                   canvas.drawRectangleOutline(pen.at.x, pen.at.y, width, height, pen.lineWidth, pen.color);
               });
}

void builtin_fillRect(bang::Interpreter& interpreter, std::int32_t& failed) {
    penBuiltin(interpreter, failed, "builtin_fillRect", u"width", u"height",
               [](video::Canvas& canvas, bang::Dictionary&, const Pen& pen, float width, float height) {
                   // Same corner and size as strokeRect, filled with the pen's colour; the pen's
                   // line width is not used.
                   canvas.fillRectangle(pen.at.x, pen.at.y, width, height, pen.color,
                                        video::RenderState::BLEND_NORMAL);
               });
}

void builtin_drawBillboard(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_drawBillboard");
    bang::Dictionary pen, description;
    // Stack layout, top first: the pen, then the billboard description.
    if (!arguments.popDictionary(u"pen", pen) || !arguments.popDictionary(u"bb", description)) return;
    video::Canvas* canvas = requireCanvas(arguments);
    // The main asset database is looked up only when there is a canvas, so at most one failure is
    // reported.
    KorveldDatabase* assets = canvas ? requireMainAssets(arguments) : nullptr;
    if (!assets) return;
    // A temporary billboard that no manager holds; it is positioned from the pen, filled from the
    // description and drawn once.
    Billboard2D billboard;
    billboard.setPosition(readPen(pen).at);
    billboard.read(assets, description);
    canvas->drawBillboard2D(billboard);
}

void builtin_refreshScreen(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_refreshScreen");
    // exists() is tested first, so instance() is asked for only when a layer manager is there.
    if (video::LayerManager::exists() && video::LayerManager::instance().isRendering()) {
        arguments.fail(u"refused while the layers are being drawn");
        return;
    }
    // Renders a frame right now, from inside the running script call.
    if (Framework* application = requireFramework(arguments)) application->render();
}

}  // namespace bindings
