#include "bindings/WorldBuiltins.h"

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bindings/BuiltinLookups.h"
#include "scene/Object3D.h"
#include "scene/World.h"
#include "scene/WorldManager.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The object of that name in the current world of the running script's
// database; null after a report.
game::Object3D* requireSceneObject(BuiltinArguments& arguments, Symbol name) {
    KorveldDatabase* assets = requireScriptAssets(arguments);
    if (!assets) return nullptr;
    World* world = assets->worldManager()->currentWorld();
    if (!world) {
        failNotFound(arguments, u"world", String(u"current"));
        return nullptr;
    }
    game::Object3D* object = world->findObject(name);
    if (!object) failNotFound(arguments, u"scene object", name.toString());
    return object;
}

}  // namespace

void builtin_selectWorld(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_selectWorld");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    if (KorveldDatabase* assets = requireMainAssets(arguments)) assets->worldManager()->selectWorld(name);
}

void builtin_objectReadDict(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_objectReadDict");
    bang::Dictionary dictionary;
    Symbol name;
    if (!arguments.popDictionary(u"dict", dictionary) || !arguments.popSymbol(u"name", name)) return;
    if (game::Object3D* object = requireSceneObject(arguments, name)) object->read(interpreter.database(), dictionary);
}

void builtin_objectWriteDict(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_objectWriteDict");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    game::Object3D* object = requireSceneObject(arguments, name);
    if (!object) return;
    bang::Dictionary dictionary;
    object->write(dictionary);
    interpreter.push(Token(dictionary));
}

}  // namespace bindings
