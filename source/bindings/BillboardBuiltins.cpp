/*
 * Binds script builtins to the 2D billboard, texture and billboard-prototype assets of an asset
 * database, which is named by the script or, for drawing, is the default database. Each builtin
 * pops its arguments, finds the database through requireAssetDatabase, and then does one of three
 * things: it changes a registered asset in place, it pushes a new dictionary filled by an asset's
 * write, or (for the flips) it works on a temporary billboard that no manager holds. The helpers
 * popNamedAsset and popDefinition set the stack layout, read from the top down: the definition
 * (when there is one), then the asset name, then the database name.
 */
#include "bindings/BillboardBuiltins.h"

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "bindings/AssetBuiltins.h"
#include "bindings/BuiltinLookups.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// Pops the asset name, then the database name; the asset database, or null
// after a report.
KorveldDatabase* popNamedAsset(BuiltinArguments& arguments, const char16_t* nameArgument, Symbol& name) {
    Symbol databaseName;
    // Because of the short-circuit, the database name is popped only after the asset name pops
    // cleanly. The database is looked up only after both pops succeed.
    if (!arguments.popSymbol(nameArgument, name) || !arguments.popSymbol(u"dbName", databaseName)) return nullptr;
    return requireAssetDatabase(arguments, databaseName);
}

// Pops the definition, the name and the database name; the asset database, or
// null after a report.
KorveldDatabase* popDefinition(BuiltinArguments& arguments, Symbol& name, bang::Dictionary& definition) {
    // The definition is on top, so the script pushes the database name first, then the asset name,
    // then the dictionary.
    if (!arguments.popDictionary(u"dict", definition)) return nullptr;
    return popNamedAsset(arguments, u"name", name);
}

// Pushes what the asset writes into a new dictionary.
template <class Asset>
void pushDescription(bang::Interpreter& interpreter, const Asset& asset) {
    // Any type with a const write into a dictionary works here. Each call builds a fresh
    // dictionary, so nothing from an earlier description carries over.
    bang::Dictionary description;
    asset.write(description);
    interpreter.push(Token(description));
}

// "describeBillboard" and "prototypeWrite": the registered billboard (or the
// manager's placeholder) described.
void describeBillboard(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler) {
    BuiltinArguments arguments(interpreter, failed, handler);
    Symbol name;
    // The result of billboard(name) is used directly. With an unknown name, the manager's
    // placeholder is what gets described.
    if (KorveldDatabase* assets = popNamedAsset(arguments, u"name", name))
        pushDescription(interpreter, *assets->billboard2DManager()->billboard(name));
}

// The flip builtins: a temporary billboard of the kind reads the definition,
// toggles the flip bits the text selects and is described.
template <class Kind>
void flipBillboard(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler) {
    BuiltinArguments arguments(interpreter, failed, handler);
    String flip;
    bang::Dictionary definition;
    Symbol databaseName;
    // Stack layout for the flips, top first: the flip text, then the definition, then the database
    // name.
    if (!arguments.popString(u"flipStr", flip) || !arguments.popDictionary(u"dictionary", definition) ||
        !arguments.popSymbol(u"dbName", databaseName))
        return;
    KorveldDatabase* assets = requireAssetDatabase(arguments, databaseName);
    if (!assets) return;
    // A default-built billboard local to this call. Neither the registered billboards nor the
    // script's dictionary are changed; the result exists only in the pushed description.
    Kind billboard;
    billboard.read(assets, definition);
    // Toggling, not setting: an axis the definition already flips comes back unflipped.
    billboard.toggleFlip(Billboard::parseFlip(flip));
    pushDescription(interpreter, billboard);
}

}  // namespace

void builtin_defineBillboard(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_defineBillboard");
    Symbol name;
    bang::Dictionary definition;
    // The definition is handed to the manager under the popped name.
    if (KorveldDatabase* assets = popDefinition(arguments, name, definition))
        assets->billboard2DManager()->addBillboard(name, definition);
}

void builtin_describeBillboard(bang::Interpreter& interpreter, std::int32_t& failed) {
    describeBillboard(interpreter, failed, "builtin_describeBillboard");
}

void builtin_flipBillboard2D(bang::Interpreter& interpreter, std::int32_t& failed) {
    // The 2D and 3D flips share one body; only the billboard type read and described differs.
    flipBillboard<Billboard2D>(interpreter, failed, "builtin_flipBillboard2D");
}

void builtin_flipBillboard3D(bang::Interpreter& interpreter, std::int32_t& failed) {
    flipBillboard<Billboard3D>(interpreter, failed, "builtin_flipBillboard3D");
}

void builtin_billboardExists(bang::Interpreter& interpreter, std::int32_t& failed) {
    // The lambda picks which manager the shared existence test asks; the popped argument is named
    // "billboardName" in reports.
    testAssetExists(interpreter, failed, "builtin_billboardExists", u"billboardName",
                    [](KorveldDatabase& database) -> AssetManager* { return database.billboard2DManager(); });
}

void builtin_listAllBillboards(bang::Interpreter& interpreter, std::int32_t& failed) {
    // Same manager as billboardExists, so the list holds the names that test would accept.
    listAssetNames(interpreter, failed, "builtin_listAllBillboards",
                   [](KorveldDatabase& database) -> AssetManager* { return database.billboard2DManager(); });
}

void builtin_textureRead(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_textureRead");
    Symbol name;
    bang::Dictionary definition;
    KorveldDatabase* assets = popDefinition(arguments, name, definition);
    if (!assets) return;
    // With an unknown name this is the manager's placeholder, so the placeholder's own definition
    // gets replaced.
    Texture* texture = assets->textureManager()->texture(name);
    texture->read(definition);
    // The device texture is made again from the new definition on its next use.
    texture->unload();
}

void builtin_textureWrite(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_textureWrite");
    Symbol name;
    if (KorveldDatabase* assets = popNamedAsset(arguments, u"name", name))
        pushDescription(interpreter, *assets->textureManager()->texture(name));
}

void builtin_prototypeRead(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_prototypeRead");
    Symbol name;
    bang::Dictionary definition;
    if (KorveldDatabase* assets = popDefinition(arguments, name, definition))
        assets->billboard2DManager()->billboard(name)->read(assets, definition);
}

void builtin_prototypeWrite(bang::Interpreter& interpreter, std::int32_t& failed) {
    // Same work as describeBillboard; only the handler name in reports differs.
    describeBillboard(interpreter, failed, "builtin_prototypeWrite");
}

}  // namespace bindings
