#pragma once
// The look-ups every engine builtin family shares. A look-up that finds nothing
// reports "<handler name>: <what> not found: <name>" through the interpreter's
// error report, sets the failure flag and answers null; the handler then
// returns without pushing anything, and the script goes on.

#include "bang/BuiltinArguments.h"
#include "container/Vector.h"
#include "math/Vector2D.h"

class Framework;
class KorveldDatabase;

namespace framework {
class GameEngine;
}
namespace video {
class RenderGroup;
}

namespace bindings {

// Reports "<what> not found: <name>"; always false.
bool failNotFound(bang::BuiltinArguments& arguments, const char16_t* what, const String& name);

// What a look-up found, passed through; when it found nothing, after
// reporting "<what> not found: <name>".
template <class T>
T* reportIfMissing(bang::BuiltinArguments& arguments, T* found, const char16_t* what, const String& name) {
    if (!found) failNotFound(arguments, what, name);
    return found;
}

// The application object, or null after reporting "application not found: framework".
Framework* requireFramework(bang::BuiltinArguments& arguments);

// The current game engine, or null after reporting "game engine not found:
// current" (before the loader has made the null engine there is none).
framework::GameEngine* requireGameEngine(bang::BuiltinArguments& arguments);

// ---- asset databases ---------------------------------------------------------------------------
// The asset database registered under the name, or null after reporting
// "asset database not found: <name>" (no database of that name, or one that
// holds no assets).
KorveldDatabase* requireAssetDatabase(bang::BuiltinArguments& arguments, Symbol name);
// The asset database that owns the running script's script manager, or null
// after reporting "asset database not found: <the script's>".
KorveldDatabase* requireScriptAssets(bang::BuiltinArguments& arguments);
// The game's main asset database (the default database), or null after
// reporting "asset database not found: <default>".
KorveldDatabase* requireMainAssets(bang::BuiltinArguments& arguments);

// ---- render groups -----------------------------------------------------------------------------
// The render group registered under the name, or null after reporting
// "render group not found: <name>".
video::RenderGroup* requireRenderGroup(bang::BuiltinArguments& arguments, Symbol name);
// The current game engine's render group (the game display), or null after
// reporting the missing engine or group.
video::RenderGroup* requireGameDisplay(bang::BuiltinArguments& arguments);

// ---- positions ---------------------------------------------------------------------------------
// True, with the point, when the token is an array whose first two elements
// are numbers (x, then y); false otherwise.
bool positionOf(const bang::Token& token, math::Vector2D& out);

// ---- name lists --------------------------------------------------------------------------------
// Pushes the names as a literal array whose elements are executable symbols,
// in the given order.
void pushNameList(bang::Interpreter& interpreter, const container::Vector<Symbol>& names);
// The symbols of a names array in order. An element of another type is left
// out with one log line naming the handler.
container::Vector<Symbol> symbolsOf(const bang::BuiltinArguments& arguments, const bang::Array& names);

}  // namespace bindings
