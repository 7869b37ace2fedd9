/*
 * Builtins for the shop and for putting new objects on the current island. The shop builtins
 * forward to the shop::Shop singleton. islandPositionToPan maps a 3D point through the island
 * camera to a pan between -1 and 1. addItem and addParticleEffect make an object, let it read its
 * init dictionary, insert it into the current island and push its guid.
 */
#include "game/ShopBuiltins.h"

#include <vector>

#include "bang/Array.h"
#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "game/IslandBuiltins.h"
#include "island/Effect.h"
#include "island/Island.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "shop/Shop.h"

namespace game {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The half width of the 800 pixel wide screen that pans run across.
constexpr float SCREEN_HALF_WIDTH_FOR_PAN = 400.0f;

// Lets the object read the dictionary, puts it on the island and pushes its guid.
void placeScriptObject(bang::Interpreter& interpreter, island::Island& island, island::Object* object,
                       const bang::Dictionary& init) {
    // The object reads its settings before the island receives it; its guid goes out as a float,
    // which is exact up to 16777216.
    object->read(init);
    island.insertObject(object);
    interpreter.push(Token(static_cast<float>(static_cast<std::uint32_t>(object->guid()))));
}

}  // namespace

void builtin_startShopping(bang::Interpreter&, std::int32_t&) { shop::Shop::instance().startShopping(); }

void builtin_endShopping(bang::Interpreter&, std::int32_t&) { shop::Shop::instance().endShopping(); }

void builtin_setShopMode(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setShopMode");
    Symbol mode;
    // The symbol is mapped to a mode by modeFromName before the shop sees it.
    if (arguments.popSymbol(u"mode", mode)) shop::Shop::instance().setMode(shop::Shop::modeFromName(mode));
}

void builtin_shopMode(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(shop::Shop::modeName(shop::Shop::instance().mode()), true));
}

void builtin_sellSelectedItem(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_sellSelectedItem");
    float price = 0.0f;
    // The price goes through Token's asUnsigned, as the count in setSandDollars does.
    if (arguments.popNumber(u"sandDollars", price)) shop::Shop::instance().sellSelectedItem(Token(price).asUnsigned());
}

void builtin_declineToSellSelectedItem(bang::Interpreter&, std::int32_t&) {
    shop::Shop::instance().declineToSellSelectedItem();
}

void builtin_listAllItemDefinitions(bang::Interpreter& interpreter, std::int32_t&) {
    std::vector<Symbol> names;
    item::ItemDatabase::instance().definitionNames(names);
    bang::Array list;
    for (Symbol name : names) list.append(Token(name, true));
    interpreter.push(Token(list));
}

void builtin_islandPositionToPan(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandPositionToPan");
    Token position;
    if (!arguments.pop(position)) return;
    math::Vector3D point;
    // If fromArray does not succeed, the script gets a failure and nothing is pushed.
    if (!point.fromArray(position)) {
        arguments.fail(u"the position is not an array of three numbers");
        return;
    }
    island::Island* current = requireCurrentIsland(arguments);
    if (!current) return;
    float x = current->camera().project(point).x;
    // Written as !(x > 0) so that a NaN projection is also clamped to 0.
    if (!(x > 0.0f)) x = 0.0f;
    if (x >= 2.0f * SCREEN_HALF_WIDTH_FOR_PAN) x = 2.0f * SCREEN_HALF_WIDTH_FOR_PAN;
    // Maps 0..800 onto -1..1: a projected x of 200 gives 200 / 400 - 1 = -0.5, anything past the
    // right edge gives 1 and anything at or left of 0 gives -1.
    interpreter.push(Token(x / SCREEN_HALF_WIDTH_FOR_PAN - 1.0f));
}

void builtin_addItem(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_addItem");
    bang::Dictionary init;
    Symbol name;
    // init is popped first, so the script pushes the definition name below the init dictionary; if
    // either pop fails nothing else happens.
    if (!arguments.popDictionary(u"init", init) || !arguments.popSymbol(u"definitionName", name)) return;
    island::Island* current = requireCurrentIsland(arguments);
    if (!current) return;
    // An unknown name, or a definition that makes no item, is reported to the script, and nothing
    // is pushed.
    item::ItemDefinition* definition = item::ItemDatabase::instance().definition(name);
    if (!definition) {
        arguments.fail(u"there is no item definition named " + name.toString());
        return;
    }
    item::Item* made = definition->createItem();
    if (!made) {
        arguments.fail(u"the item definition " + name.toString() + u" made no item");
        return;
    }
    placeScriptObject(interpreter, *current, made, init);
}

void builtin_addParticleEffect(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_addParticleEffect");
    bang::Dictionary init;
    if (!arguments.popDictionary(u"init", init)) return;
    // The effect is created with new only once a current island exists, and it is then handed to
    // insertObject.
    if (island::Island* current = requireCurrentIsland(arguments))
        placeScriptObject(interpreter, *current, new island::Effect, init);
}

}  // namespace game
