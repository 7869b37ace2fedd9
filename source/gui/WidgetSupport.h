#pragma once
// Small pieces several widgets share: clipping their drawing to a rectangle of
// their own, keeping the canvas's matrices across a 3D drawing, reading a
// rectangle or a choice among names from their attribute dictionaries, the test
// for the colour that tints nothing, the asset databases they name and the
// skeletons they show by name.

#include <cstdint>
#include <initializer_list>

#include "math/Color.h"
#include "math/MatrixStack.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"

class KorveldDatabase;

namespace video {
class Canvas;
}

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
}

namespace GUI {

class Widget;

// The rectangle of the widget's local coordinates on the screen, its x and y
// taken to the nearest whole pixel (halves down), pushed as a viewport with its
// own 2D view; false (nothing pushed) without a window. popClip undoes it.
bool pushClip(const Widget& widget, const math::Rectangle& local);
void popClip();

// The canvas's world, view and projection stacks, kept across a 3D drawing
// that resets them (a camera, a 2D projection of its own), and put back
// afterwards, so that the rest of the page draws on as before.
class SavedMatrices {
public:
    explicit SavedMatrices(const video::Canvas& canvas);
    void restore(video::Canvas& canvas) const;

private:
    math::MatrixStack m_stacks[3];
};

// "key" [x y w h]: true when the key held four numbers; otherwise (one log
// line when the key is there) the rectangle stays.
bool readRectangle(const bang::Dictionary& dictionary, Symbol key, math::Rectangle& out, const char16_t* reader);

// "key": a symbol that picks one of a few names (such as 'left 'right
// 'center): out becomes the name's place among them. False, out unchanged,
// when the key is absent or holds another symbol.
bool readNamedChoice(const bang::Dictionary& dictionary, Symbol key, std::initializer_list<const char16_t*> names,
                     std::int32_t& out, const char16_t* reader);

bool isOpaqueWhite(const Color& color);
// Whether every value is a finite number (states read from files are checked so).
bool allFinite(std::initializer_list<float> values);

// The asset database registered under the name, or the default database's
// for the empty name; null when the registry holds no such asset database.
KorveldDatabase* assetDatabase(Symbol databaseName);

// The shared skeleton of that name from the default asset database's skeleton
// manager (a name it lacks gets its placeholder); null for the empty name or
// without an asset database.
animation::Skeleton* namedSkeleton(Symbol name);

}  // namespace GUI
