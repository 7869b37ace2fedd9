/*
 * Script builtins that switch screens, name the current screen and pass dictionaries to a screen.
 * Lookups go through requireScreen, which reports a missing screen and gives back null.
 * popScreenCall pops the three arguments shared by the two call handlers, in the same order for
 * both, so a script pushes screen, method, dictionary.
 */
#include "bindings/ScreenBuiltins.h"

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bindings/BuiltinLookups.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// The screen of that name, or null after reporting "screen not found: <name>".
screen::Screen* requireScreen(BuiltinArguments& arguments, Symbol name) {
    return reportIfMissing(arguments, screen::ScreenManager::instance()->screen(name), u"screen", name.toString());
}

// Pops the dictionary (named `dictionaryName`), the method and the screen's
// name; the screen, or null after a report.
screen::Screen* popScreenCall(BuiltinArguments& arguments, const char16_t* dictionaryName,
                              bang::Dictionary& dictionary, Symbol& method) {
    // The dictionary is on top, then the method, then the screen name. Any failed pop stops the
    // call before the lookup.
    Symbol name;
    if (!arguments.popDictionary(dictionaryName, dictionary) || !arguments.popSymbol(u"method", method) ||
        !arguments.popSymbol(u"screen", name))
        return nullptr;
    return requireScreen(arguments, name);
}

}  // namespace

void builtin_screenSwitch(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_screenSwitch");
    Symbol name;
    if (!arguments.popSymbol(u"name", name)) return;
    // The name is checked first, so switchTo is only ever given a screen that exists.
    if (requireScreen(arguments, name)) screen::ScreenManager::instance()->switchTo(name);
}

void builtin_screen(bang::Interpreter& interpreter, std::int32_t&) {
    // Takes no arguments and never touches the failure flag.
    interpreter.push(Token(screen::ScreenManager::instance()->currentName(), true));
}

void builtin_screenCallMethod(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_screenCallMethod");
    bang::Dictionary argument;
    Symbol method;
    // The dictionary goes to the screen's onMessage under the method name; the script variant
    // passes it to runScriptSharing instead.
    if (screen::Screen* target = popScreenCall(arguments, u"arg", argument, method)) target->onMessage(method, argument);
}

void builtin_screenCallScript(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_screenCallScript");
    bang::Dictionary dictionary;
    Symbol method;
    if (screen::Screen* target = popScreenCall(arguments, u"dict", dictionary, method))
        target->runScriptSharing(method, dictionary);
}

}  // namespace bindings
