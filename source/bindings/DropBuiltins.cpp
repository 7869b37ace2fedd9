/*
 * Turns script calls into drops. popDrop builds each drop from the running script's asset
 * database, and a render group then takes it, by default the game display. The drop stays in a
 * unique_ptr until a group takes it with release(), so any early return destroys it.
 */
#include "bindings/DropBuiltins.h"

#include <memory>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bindings/BuiltinLookups.h"
#include "framework/GameEngine.h"
#include "math/Color.h"
#include "math/Point.h"
#include "math/Vector2D.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropDefinition.h"
#include "particleSystem/DropFactory.h"
#include "video/RenderGroup.h"
#include "video/View2D.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

constexpr const char16_t* DROP_OPTIONS = u"drop options";

// Pops ypos, xpos and the name (in that order) and makes a drop of the running
// script's database at the position; null after a report.
std::unique_ptr<Drop> popDrop(BuiltinArguments& arguments, math::Vector2D& position) {
    // Arguments come off the stack top first, so a script pushes name, xpos, ypos; position fills
    // in as each number is popped and may be partly set when a later pop fails.
    Symbol name;
    if (!arguments.popNumber(u"ypos", position.y) || !arguments.popNumber(u"xpos", position.x) ||
        !arguments.popSymbol(u"name", name))
        return nullptr;
    KorveldDatabase* assets = requireScriptAssets(arguments);
    if (!assets) return nullptr;
    DropDefinition* definition = assets->dropFactory()->dropDefinition(name);
    if (!definition) {
        failNotFound(arguments, u"drop definition", name.toString());
        return nullptr;
    }
    return std::unique_ptr<Drop>(definition->create(position));
}

// The window pixel of a point, each coordinate cut toward zero, in the world
// of the engine's 2D view.
math::Vector2D pixelToWorld(const framework::GameEngine& engine, const math::Vector2D& point) {
    return engine.view().pixelToWorld(math::Point(Token(point.x).asInt(), Token(point.y).asInt()));
}

}  // namespace

void builtin_drop(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_drop");
    math::Vector2D position;
    std::unique_ptr<Drop> drop = popDrop(arguments, position);
    if (!drop) return;
    if (video::RenderGroup* display = requireGameDisplay(arguments)) display->add(drop.release());
}

void builtin_dropV(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_dropV");
    bang::Dictionary options;
    // The options dictionary sits above the three arguments that popDrop takes, so it has to be
    // popped first.
    if (!arguments.popDictionary(u"args", options)) return;
    math::Vector2D position;
    std::unique_ptr<Drop> drop = popDrop(arguments, position);
    if (!drop) return;

    bool inWorldSpace = false;
    // Only a present key changes the flag; otherwise isInWorldSpace below reads whatever the
    // definition gave the drop.
    if (bang::lookup(options, Symbol(u"inWorldSpace"), bang::TYPE_SYMBOL, inWorldSpace, DROP_OPTIONS))
        drop->setInWorldSpace(inWorldSpace);
    framework::GameEngine* engine = nullptr;
    if (drop->isInWorldSpace()) {
        engine = requireGameEngine(arguments);
        if (!engine) return;
        // The engine is needed, and the start rewritten, only in world space; without an engine
        // the handler returns and the drop is destroyed.
        drop->setStart(pixelToWorld(*engine, position));
    }

    math::Vector2D destination = position;
    bang::lookup(options, Symbol(u"destX"), bang::TYPE_NUM, destination.x, DROP_OPTIONS);
    bang::lookup(options, Symbol(u"destY"), bang::TYPE_NUM, destination.y, DROP_OPTIONS);
    // A missing coordinate falls back to the start, e.g. xpos 100, ypos 50 and only destX 300 give
    // (300, 50); it is converted to the world only when the start was.
    drop->setDestination(engine ? pixelToWorld(*engine, destination) : destination);

    String text;
    if (bang::lookup(options, Symbol(u"text"), bang::TYPE_STRING, text, DROP_OPTIONS)) drop->setTextContent(text);
    Color color;   // opaque white until read
    if (bang::lookup(options, Symbol(u"color"), bang::TYPE_ARRAY, color, DROP_OPTIONS)) drop->setColor(color);

    Symbol displayName;
    video::RenderGroup* display =
        bang::lookup(options, Symbol(u"display"), bang::TYPE_SYMBOL, displayName, DROP_OPTIONS)
            ? requireRenderGroup(arguments, displayName)
            : requireGameDisplay(arguments);
    // When no group is found, the drop is destroyed as the unique_ptr leaves scope.
    if (display) display->add(drop.release());
}

}  // namespace bindings
