/*
 * Builtins that read and change the current player profile, the user manager's shared settings and
 * the application's pause flag. Each builds a BuiltinArguments and pops its arguments first, and
 * only then looks for the profile through requireLoadedProfile, so a missing profile still
 * consumes the argument. Results go back as tokens, and counts go back as floats through
 * pushCount. The profile builtins that take a name share withProfileName, which runs its lambda
 * only after the name was popped.
 */
#include "game/ProfileBuiltins.h"

#include "Marova2/Marova2.h"
#include "bang/Array.h"
#include "bang/BuiltinArguments.h"
#include "container/Vector.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace game {

using bang::BuiltinArguments;
using bang::Token;

// The profile comes back whether or not fail was called, so every caller must test it for null
// before using it.
user::Profile* requireLoadedProfile(BuiltinArguments& arguments) {
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) arguments.fail(u"no player profile is loaded");
    return profile;
}

bool isEmailAddressForm(const String& address) {
    constexpr char16_t AT_SIGN = u'@';
    constexpr char16_t FULL_STOP = u'.';
    const long length = address.numChars();
    long at = -1;
    long dot = -1;
    unsigned atSigns = 0;
    for (long i = 0; i < length; ++i) {
        const char16_t c = address.charAt(static_cast<unsigned>(i));
        if (c == AT_SIGN) {
            if (at < 0) at = i;
            ++atSigns;
        } else if (c == FULL_STOP) {
            dot = i;
        }
    }
    // The last test rejects a full stop at the very end: "a@b." has dot 3 and length 4.
    return at >= 1 && atSigns == 1 && dot > at + 1 && dot + 1 != length;
}

namespace {

// Takes the bool argument (a symbol, true unless `false`) into `out`.
bool popFlagArgument(BuiltinArguments& arguments, const char16_t* argumentName, bool& out) {
    Symbol value;
    // On a failed pop `out` keeps the default the caller gave it.
    if (!arguments.popSymbol(argumentName, value)) return false;
    out = Token(value).asBool();
    return true;
}

// Takes the name argument of a profile builtin, then hands it with the user
// manager to `act`.
template <class Act>
void withProfileName(bang::Interpreter& interpreter, std::int32_t& failed, const char* handlerName, Act act) {
    BuiltinArguments arguments(interpreter, failed, handlerName);
    String name;
    // The user manager is fetched only after the name was popped; on a failed pop `act` never runs
    // and nothing is pushed.
    if (arguments.popString(u"name", name)) act(arguments, user::UserManager::instance(), name);
}

void pushCount(bang::Interpreter& interpreter, std::uint32_t count) {
    // Counts become float tokens, so above 16777216 not every count is exact.
    interpreter.push(Token(static_cast<float>(count)));
}

}  // namespace

void builtin_sandDollars(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_sandDollars");
    if (const user::Profile* profile = requireLoadedProfile(arguments)) pushCount(interpreter, profile->sandDollars());
}

void builtin_setSandDollars(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setSandDollars");
    float count = 0.0f;
    // The number is popped before the profile is checked, so the argument leaves the stack even
    // when no profile is loaded.
    if (!arguments.popNumber(u"sandDollars", count)) return;
    if (user::Profile* profile = requireLoadedProfile(arguments)) profile->setSandDollars(Token(count).asUnsigned());
}

void builtin_overallSession(bang::Interpreter& interpreter, std::int32_t&) {
    // This needs no profile, because the count belongs to the user manager.
    pushCount(interpreter, user::UserManager::instance().sessionCount());
}

void builtin_profileSession(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_profileSession");
    if (const user::Profile* profile = requireLoadedProfile(arguments))
        pushCount(interpreter, profile->sessionCount());
}

void builtin_isSoundEnabled(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_isSoundEnabled");
    if (const user::Profile* profile = requireLoadedProfile(arguments))
        interpreter.push(Token::fromBool(profile->isSoundEnabled()));
}

void builtin_setSoundEnabled(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setSoundEnabled");
    bool enabled = true;
    if (!popFlagArgument(arguments, u"enabled", enabled)) return;
    if (user::Profile* profile = requireLoadedProfile(arguments)) profile->setSoundEnabled(enabled);
}

void builtin_sentFeedback(bang::Interpreter& interpreter, std::int32_t&) {
    // Pushes the number 1 or 0, not a bool token as isSoundEnabled does.
    pushCount(interpreter, user::UserManager::instance().sentFeedback() ? 1u : 0u);
}

void builtin_setSentFeedback(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setSentFeedback");
    bool sent = false;
    if (popFlagArgument(arguments, u"sent", sent)) user::UserManager::instance().setSentFeedback(sent);
}

void builtin_pause(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_pause");
    bool paused = false;
    if (!popFlagArgument(arguments, u"paused", paused)) return;
    // Without a Marova2 instance the builtin fails instead of pausing.
    if (Marova2* application = Marova2::instance())
        application->setPaused(paused);
    else
        arguments.fail(u"the game's application object is not running");
}

void builtin_validateEmailAddress(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_validateEmailAddress");
    String address;
    if (arguments.popString(u"addr", address)) interpreter.push(Token::fromBool(isEmailAddressForm(address)));
}

void builtin_saveGame(bang::Interpreter&, std::int32_t&) { user::UserManager::instance().save(); }

void builtin_isProfileSelected(bang::Interpreter& interpreter, std::int32_t&) {
    // A profile counts as selected whenever its name has at least one character; it may still be
    // unloaded, which isProfileLoaded tells apart.
    interpreter.push(Token::fromBool(user::UserManager::instance().selectedProfile().numChars() > 0));
}

void builtin_selectedProfileName(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(user::UserManager::instance().selectedProfile()));
}

void builtin_isProfileLoaded(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token::fromBool(user::UserManager::currentProfile() != nullptr));
}

void builtin_addProfile(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileName(interpreter, failed, "builtin_addProfile",
                    [](BuiltinArguments&, user::UserManager& users, const String& name) { users.addProfile(name); });
}

void builtin_loadProfile(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileName(interpreter, failed, "builtin_loadProfile",
                    [](BuiltinArguments& arguments, user::UserManager& users, const String& name) {
                        // The existence check comes first, so an unknown name is reported to the
                        // script and never reaches loadProfile.
                        if (users.profileExists(name))
                            users.loadProfile(name);
                        else
                            arguments.fail(u"there is no player profile named " + name);
                    });
}

void builtin_removeProfile(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileName(interpreter, failed, "builtin_removeProfile",
                    [](BuiltinArguments&, user::UserManager& users, const String& name) { users.removeProfile(name); });
}

void builtin_profileExists(bang::Interpreter& interpreter, std::int32_t& failed) {
    withProfileName(interpreter, failed, "builtin_profileExists",
                    [&interpreter](BuiltinArguments&, user::UserManager& users, const String& name) {
                        interpreter.push(Token::fromBool(users.profileExists(name)));
                    });
}

void builtin_listAllProfiles(bang::Interpreter& interpreter, std::int32_t&) {
    container::Vector<String> names;
    // The names keep the order in which listProfiles fills them, and each becomes one string
    // element of the pushed array.
    user::UserManager::instance().listProfiles(names);
    bang::Array list;
    for (unsigned i = 0; i < names.size(); ++i) list.append(Token(names.get(i)));
    interpreter.push(Token(list));
}

void builtin_unlockAll(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_unlockAll");
    if (user::Profile* profile = requireLoadedProfile(arguments)) profile->unlockAll();
}

}  // namespace game
