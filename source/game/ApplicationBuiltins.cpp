/*
 * Implements the application-level script builtins. Each builds BuiltinArguments from the
 * interpreter, the failure flag and its own name, pops its arguments, then either pushes a result
 * token or calls into the application object. Those that need the application get it through
 * requireApplication, which records a failure and returns null when none is running. The
 * build-flag builtins push a constant false, and beginScreensaver works only through the user and
 * screen managers.
 */
#include "game/ApplicationBuiltins.h"

#include "Marova2/Marova2.h"
#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "minigame/GameData.h"
#include "screen/ScreenManager.h"
#include "user/UserManager.h"

namespace game {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The application object; null after reporting its absence.
Marova2* requireApplication(BuiltinArguments& arguments) {
    Marova2* application = Marova2::instance();
    // The failure is reported through the arguments object under the calling builtin's name; each
    // caller then returns without pushing anything.
    if (!application) arguments.fail(u"the game's application object is not running");
    return application;
}

}  // namespace

void builtin_frameworkMode(bang::Interpreter& interpreter, std::int32_t& failed) {
    // Interned once, in the order of the run modes.
    static const Symbol names[] = {Symbol(u"screensaver"), Symbol(u"configuration"), Symbol(u"smallPreview"),
                                   Symbol(u"game")};
    BuiltinArguments arguments(interpreter, failed, "builtin_frameworkMode");
    const Marova2* application = requireApplication(arguments);
    if (!application) return;
    // The mode's integer value indexes the names: e.g. 3 pushes 'game, while a value of 4 or more
    // pushes nothing.
    const auto mode = static_cast<std::uint32_t>(application->mode());
    if (mode < std::size(names)) interpreter.push(Token(names[mode]));
}

void builtin_isBetaBuild(bang::Interpreter& interpreter, std::int32_t&) { interpreter.push(Token::fromBool(false)); }

void builtin_isNUVShopBuild(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token::fromBool(false));
}

void builtin_enableScreensaver(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_enableScreensaver");
    if (Marova2* application = requireApplication(arguments)) application->installScreenSaver();
}

void builtin_isScreensaverEnabled(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_isScreensaverEnabled");
    if (Marova2* application = requireApplication(arguments))
        interpreter.push(Token::fromBool(application->isScreenSaverInstalled()));
}

void builtin_beginScreensaver(bang::Interpreter&, std::int32_t&) {
    static const Symbol noProfile(u"screensaverNoProfile");
    user::UserManager& users = user::UserManager::instance();
    // A copy: loading a profile may change the selected name.
    const String selected = users.selectedProfile();
    // An empty selected name means no player is chosen, so the screen screensaverNoProfile is
    // shown instead of a profile being loaded.
    if (selected.numChars() > 0)
        users.loadProfile(selected);
    else
        screen::ScreenManager::instance()->switchTo(noProfile);
}

void builtin_showFramerate(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_showFramerate");
    Symbol enable;
    // The argument is popped before the application is looked up, so it is consumed even when the
    // application is absent.
    if (!arguments.popSymbol(u"enable", enable)) return;
    // Only the symbol 'false turns the display off; any other symbol, e.g. 'no or 'off, turns it
    // on.
    if (Marova2* application = requireApplication(arguments)) application->showFramerate(enable != Symbol(u"false"));
}

void builtin_isFramerateShown(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_isFramerateShown");
    if (const Marova2* application = requireApplication(arguments))
        interpreter.push(Token::fromBool(application->isFramerateShown()));
}

void builtin_setExitURL(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setExitURL");
    String address;
    if (!arguments.popString(u"URL", address)) return;
    if (Marova2* application = requireApplication(arguments)) application->setExitURL(address);
}

void builtin_defineGameData(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_defineGameData");
    bang::Dictionary definition;
    // This needs no application object: the dictionary goes straight to the minigame game data.
    if (!arguments.popDictionary(u"dict", definition)) return;
    minigame::GameData::define(definition);
}

void builtin_registerGameEngine(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_registerGameEngine");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    // The popped name is handed unchanged to the application's beginGame.
    if (Marova2* application = requireApplication(arguments)) application->beginGame(name);
}

}  // namespace game
