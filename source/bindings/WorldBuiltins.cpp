/*
 * Script builtins for worlds, scene objects and text metrics. Each pops its operands through a
 * BuiltinArguments that carries the handler name for reports. Scene objects are looked up in the
 * running script's database, while worlds and fonts come from the main asset database. A failed
 * lookup reports and returns before anything is changed or pushed, except in the text metrics,
 * which still push 0.
 */
#include "bindings/WorldBuiltins.h"

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bindings/BuiltinLookups.h"
#include "scene/Object3D.h"
#include "scene/World.h"
#include "scene/WorldManager.h"
#include "text/Font.h"
#include "text/FontFactory.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The object of that name in the current world of the running script's
// database; null after a report.
game::Object3D* requireSceneObject(BuiltinArguments& arguments, Symbol name) {
    KorveldDatabase* assets = requireScriptAssets(arguments);
    if (!assets) return nullptr;
    // The world manager may have no current world, so a null here is reported rather than used.
    World* world = assets->worldManager()->currentWorld();
    if (!world) {
        failNotFound(arguments, u"world", String(u"current"));
        return nullptr;
    }
    game::Object3D* object = world->findObject(name);
    if (!object) failNotFound(arguments, u"scene object", name.toString());
    return object;
}

// The text metric builtins: pops the font name, then the string, and pushes
// what `measure` gives for them; 0 after reporting a font that is not held.
// Nothing is pushed after a bad operand.
void pushTextMetric(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler,
                    float (*measure)(const Font& font, const String& text)) {
    BuiltinArguments arguments(interpreter, failed, handler);
    Symbol fontName;
    String text;
    // Short-circuit evaluation: when the font name fails, the string is not popped.
    if (!arguments.popSymbol(u"fontName", fontName) || !arguments.popString(u"string", text)) return;
    KorveldDatabase* assets = requireMainAssets(arguments);
    if (!assets) return;
    const Font* font = assets->fontFactory()->findFont(fontName);
    if (!font) failNotFound(arguments, u"font", fontName.toString());
    // Pushing 0 after the report leaves one number on the stack for the script either way.
    interpreter.push(Token(font ? measure(*font, text) : 0.0f));
}

}  // namespace

void builtin_stringWidth(bang::Interpreter& interpreter, std::int32_t& failed) {
    pushTextMetric(interpreter, failed, "builtin_stringWidth",
                   [](const Font& font, const String& text) { return font.stringWidth(text); });
}

void builtin_stringHeight(bang::Interpreter& interpreter, std::int32_t& failed) {
    pushTextMetric(interpreter, failed, "builtin_stringHeight",
                   [](const Font& font, const String&) { return font.height(); });
}

void builtin_selectWorld(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_selectWorld");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    // The name is passed on unchecked; the world manager decides what an unknown name does.
    if (KorveldDatabase* assets = requireMainAssets(arguments)) assets->worldManager()->selectWorld(name);
}

void builtin_objectReadDict(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_objectReadDict");
    bang::Dictionary dictionary;
    Symbol name;
    // The dictionary is popped first, so it is the top operand and the name lies below it. The
    // name is not popped when the dictionary fails.
    if (!arguments.popDictionary(u"dict", dictionary) || !arguments.popSymbol(u"name", name)) return;
    // The object reads against the interpreter's database.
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
    // A new dictionary on each call, filled by the object and pushed as one value.
    interpreter.push(Token(dictionary));
}

}  // namespace bindings
