/*
 * Implements the island, key, access and postcard-name builtins. They work through the island set
 * and progression singletons and through the loaded profile that requireLoadedProfile returns.
 * Handlers that take an argument pop it before checking for a profile or for islands, so a failed
 * check still consumes the argument, and on any failure they push nothing. Two local helpers carry
 * the shared checks: withProfileSymbol for the profile builtins that take a symbol, and
 * requireIslands for a non-empty island set, which requireCurrentIsland builds on. Indexes reach
 * scripts as float tokens.
 */
#include "game/IslandBuiltins.h"

#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "game/ProfileBuiltins.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "user/Profile.h"
#include "metagame/Progression.h"
#include "user/UserManager.h"

namespace game {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// Takes the symbol argument, then hands it with the current profile to `act`.
template <class Act>
void withProfileSymbol(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName,
                       const char16_t* argumentName, Act act) {
    // The symbol is popped before the profile is looked up, so with no loaded profile the argument
    // is still taken and act is never called.
    BuiltinArguments arguments(interpreter, failed, handlerName);
    Symbol value;
    if (!arguments.popSymbol(argumentName, value)) return;
    if (user::Profile* profile = requireLoadedProfile(arguments)) act(*profile, value);
}

// The island set when it holds an island; null after reporting that it is empty.
island::Islands* requireIslands(BuiltinArguments& arguments) {
    // Checks only that the set is not empty; the handlers that then call currentIsland() rely on
    // this check.
    island::Islands& islands = island::Islands::instance();
    if (islands.islandCount() > 0) return &islands;
    arguments.fail(u"there are no islands");
    return nullptr;
}

}  // namespace

// Shares requireIslands' report, so an empty set fails with the same message as the other island
// builtins.
island::Island* requireCurrentIsland(BuiltinArguments& arguments) {
    island::Islands* islands = requireIslands(arguments);
    return islands ? islands->currentIsland() : nullptr;
}

void builtin_island(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_island");
    bang::Dictionary definition;
    // When the pop fails, nothing is added; otherwise the set's own reading of the dictionary
    // decides the new island.
    if (!arguments.popDictionary(u"dict", definition)) return;
    island::Islands::instance().addIsland(definition);
}

void builtin_islandIndex(bang::Interpreter& interpreter, std::int32_t&) {
    // Uses no BuiltinArguments and checks for no islands, so it never reports and always pushes
    // the index, converted to float as script numbers are.
    interpreter.push(Token(static_cast<float>(island::Islands::instance().currentIndex())));
}

void builtin_islandName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandName");
    // Pushes nothing after requireIslands has reported an empty set.
    if (island::Islands* islands = requireIslands(arguments))
        interpreter.push(Token(islands->currentIsland()->name()));
}

void builtin_travelToIsland(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_travelToIsland");
    Symbol name;
    // The short-circuit order matters: a failed pop returns before the islands check, so only one
    // report is made. The island travelled to is then chosen by the progression, not here.
    if (!arguments.popSymbol(u"name", name) || !requireIslands(arguments)) return;
    metagame::Progression::instance()->travelToIsland(name);
}

void builtin_islandIndexByDefinition(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandIndexByDefinition");
    Symbol name;
    if (!arguments.popSymbol(u"defName", name)) return;
    // There is no islands check here: whatever indexOfDefinition returns is pushed as a float.
    interpreter.push(Token(static_cast<float>(island::Islands::instance().indexOfDefinition(name))));
}

void builtin_userHasKey(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileSymbol(interpreter, failed, "builtin_userHasKey", u"key", [&](user::Profile& profile, Symbol key) {
        // The lambda captures interpreter by reference so it can push its answer; the setters
        // below capture nothing.
        interpreter.push(Token::fromBool(profile.hasKey(key)));
    });
}

void builtin_giveKeyToUser(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileSymbol(interpreter, failed, "builtin_giveKeyToUser", u"key",
                      [](user::Profile& profile, Symbol key) { profile.giveKey(key); });
}

void builtin_userHasAccessToIsland(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileSymbol(interpreter, failed, "builtin_userHasAccessToIsland", u"name",
                      [&](user::Profile& profile, Symbol island) {
                          interpreter.push(Token::fromBool(profile.hasAccessToIsland(island)));
                      });
}

void builtin_giveUserAccessToIsland(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileSymbol(interpreter, failed, "builtin_giveUserAccessToIsland", u"name",
                      [](user::Profile& profile, Symbol island) { profile.giveAccessToIsland(island); });
}

void builtin_userPostcardName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_userPostcardName");
    // Takes no argument, so only a missing profile can stop the push.
    if (const user::Profile* profile = requireLoadedProfile(arguments)) interpreter.push(Token(profile->postcardName()));
}

void builtin_setUserPostcardName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setUserPostcardName");
    String name;
    // The string is taken before the profile check, in the same order as withProfileSymbol.
    if (!arguments.popString(u"name", name)) return;
    if (user::Profile* profile = requireLoadedProfile(arguments)) profile->setPostcardName(name);
}

void builtin_setIslandName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setIslandName");
    String name;
    if (!arguments.popString(u"name", name)) return;
    if (island::Island* current = requireCurrentIsland(arguments)) current->setName(name);
}

void builtin_islandNameByIndex(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandNameByIndex");
    float index = 0.0f;
    if (!arguments.popNumber(u"index", index)) return;
    // The float becomes an unsigned index through a Token, and the failure report uses that
    // converted value: with at most five islands, wanted 5 gives "there is no island 5".
    // requireIslands is not called; the lookup alone decides failure.
    const std::uint32_t wanted = Token(index).asUnsigned();
    if (const island::Island* found = island::Islands::instance().island(wanted))
        interpreter.push(Token(found->name()));
    else
        arguments.fail(u"there is no island " + string::fromUInt(wanted));
}

void builtin_islandNameByDefinitionName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandNameByDefinitionName");
    Symbol name;
    if (!arguments.popSymbol(u"defName", name)) return;
    // islandNamed's result is used without a null test, after requireIslands has found that the
    // set holds an island.
    if (island::Islands* islands = requireIslands(arguments))
        interpreter.push(Token(islands->islandNamed(name)->name()));
}

void builtin_islandDefinitionName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandDefinitionName");
    // Pushes the definition's name, not the island's own name that setIslandName changes.
    if (const island::Island* current = requireCurrentIsland(arguments))
        interpreter.push(Token(current->definition()->name()));
}

}  // namespace game
