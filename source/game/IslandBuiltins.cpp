#include "game/IslandBuiltins.h"

#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "user/Profile.h"
#include "metagame/Progression.h"
#include "user/UserManager.h"

namespace game {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The current profile; null after reporting that none is loaded.
user::Profile* requireProfile(BuiltinArguments& arguments) {
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) arguments.fail(u"no player profile is loaded");
    return profile;
}

// Takes the symbol argument, then hands it with the current profile to `act`.
template <class Act>
void withProfileSymbol(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName,
                       const char16_t* argumentName, Act act) {
    BuiltinArguments arguments(interpreter, failed, handlerName);
    Symbol value;
    if (!arguments.popSymbol(argumentName, value)) return;
    if (user::Profile* profile = requireProfile(arguments)) act(*profile, value);
}

// The island set when it holds an island; null after reporting that it is empty.
island::Islands* requireIslands(BuiltinArguments& arguments) {
    island::Islands& islands = island::Islands::instance();
    if (islands.islandCount() > 0) return &islands;
    arguments.fail(u"there are no islands");
    return nullptr;
}

}  // namespace

void builtin_island(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_island");
    bang::Dictionary definition;
    if (!arguments.popDictionary(u"dict", definition)) return;
    island::Islands::instance().addIsland(definition);
}

void builtin_islandIndex(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(static_cast<float>(island::Islands::instance().currentIndex())));
}

void builtin_islandName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandName");
    if (island::Islands* islands = requireIslands(arguments))
        interpreter.push(Token(islands->currentIsland()->name()));
}

void builtin_travelToIsland(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_travelToIsland");
    Symbol name;
    if (!arguments.popSymbol(u"name", name) || !requireIslands(arguments)) return;
    metagame::Progression::instance()->travelToIsland(name);
}

void builtin_islandIndexByDefinition(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_islandIndexByDefinition");
    Symbol name;
    if (!arguments.popSymbol(u"defName", name)) return;
    interpreter.push(Token(static_cast<float>(island::Islands::instance().indexOfDefinition(name))));
}

void builtin_userHasKey(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileSymbol(interpreter, failed, "builtin_userHasKey", u"key", [&](user::Profile& profile, Symbol key) {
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
    if (const user::Profile* profile = requireProfile(arguments)) interpreter.push(Token(profile->postcardName()));
}

void builtin_setUserPostcardName(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setUserPostcardName");
    String name;
    if (!arguments.popString(u"name", name)) return;
    if (user::Profile* profile = requireProfile(arguments)) profile->setPostcardName(name);
}

}  // namespace game
