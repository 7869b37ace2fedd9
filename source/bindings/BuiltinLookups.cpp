/*
 * Shared look-ups for the builtin handlers. Each require function asks a singleton, registry or
 * the interpreter for an object and passes it back. When the object is null, it first calls
 * failNotFound, which builds "<what> not found: <name>" and hands it to the arguments' fail. The
 * rest convert between script arrays and engine values: positionOf reads a point from an array,
 * pushNameList turns symbols into an array, and symbolsOf turns an array back into symbols.
 */
#include "bindings/BuiltinLookups.h"

#include "bang/Array.h"
#include "bang/DatabaseRegistry.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "video/RenderGroupTable.h"

namespace bindings {

// Answers whatever fail answers, so a caller can return the call directly.
bool failNotFound(bang::BuiltinArguments& arguments, const char16_t* what, const String& name) {
    String detail(what);
    detail.concat(u" not found: ");
    detail.concat(name);
    return arguments.fail(detail);
}

Framework* requireFramework(bang::BuiltinArguments& arguments) {
    Framework* application = Framework::instance();
    // The fixed name "framework" completes the message; there is no script-given name to show.
    if (!application) failNotFound(arguments, u"application", String(u"framework"));
    return application;
}

framework::GameEngine* requireGameEngine(bang::BuiltinArguments& arguments) {
    framework::GameEngine* engine = framework::currentGameEngine();
    if (!engine) failNotFound(arguments, u"game engine", String(u"current"));
    return engine;
}

KorveldDatabase* requireAssetDatabase(bang::BuiltinArguments& arguments, Symbol name) {
    Database* database = DatabaseRegistry::instance().find(name);
    // A registered database that is not an asset database is treated the same as no database.
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    if (!assets) failNotFound(arguments, u"asset database", name.toNonNullString());
    return assets;
}

KorveldDatabase* requireScriptAssets(bang::BuiltinArguments& arguments) {
    // This is the interpreter's own database, not one named by the script.
    Database* database = arguments.interpreter().database();
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    if (!assets) failNotFound(arguments, u"asset database", String(u"<the script's>"));
    return assets;
}

KorveldDatabase* requireMainAssets(bang::BuiltinArguments& arguments) {
    KorveldDatabase* assets = db();
    if (!assets) failNotFound(arguments, u"asset database", String(u"<default>"));
    return assets;
}

video::RenderGroup* requireRenderGroup(bang::BuiltinArguments& arguments, Symbol name) {
    video::RenderGroup* group = video::RenderGroupTable::instance().group(name);
    if (!group) failNotFound(arguments, u"render group", name.toNonNullString());
    return group;
}

video::RenderGroup* requireGameDisplay(bang::BuiltinArguments& arguments) {
    framework::GameEngine* engine = requireGameEngine(arguments);
    // The game display is the render group named after the engine. When there is no engine, only
    // that is reported, and the group look-up is skipped.
    return engine ? requireRenderGroup(arguments, engine->name()) : nullptr;
}

bool positionOf(const bang::Token& token, math::Vector2D& out) {
    if (token.type() != bang::TYPE_ARRAY) return false;
    const bang::Array& numbers = token.array();
    // Elements past the second are ignored: [3 4 5] gives (3, 4), while [3] or [3 /a] gives false.
    if (numbers.size() < 2 || numbers.get(0).type() != bang::TYPE_NUM || numbers.get(1).type() != bang::TYPE_NUM)
        return false;
    out.set(numbers.get(0).number(), numbers.get(1).number());
    return true;
}

void pushNameList(bang::Interpreter& interpreter, const container::Vector<Symbol>& names) {
    bang::Array list(names.size());
    // The array is sized up front and each slot is filled by index, so the names keep their order.
    for (unsigned i = 0; i < names.size(); ++i) list.put(bang::Token(names.get(i), true), i);
    interpreter.push(bang::Token(list));
}

container::Vector<Symbol> symbolsOf(const bang::BuiltinArguments& arguments, const bang::Array& names) {
    container::Vector<Symbol> symbols;
    for (unsigned i = 0; i < names.size(); ++i) {
        const bang::Token& element = names.get(i);
        if (element.type() == bang::TYPE_SYMBOL) {
            symbols.put(element.symbol());
            continue;
        }
        // A bad element is only logged; no failure is set, and the builtin carries on. If element
        // 2 of four is a number, the result holds three symbols.
        String line = string::fromUtf8(arguments.namestring());
        line.concat(u": element ");
        line.concat(string::fromUInt(i));
        line.concat(u" of the names is no symbol; skipped");
        logReport(line);
    }
    return symbols;
}

}  // namespace bindings
