#pragma once
// The game builtins of the player's profiles and session:
//
//   sandDollars                 -> the profile's sand dollars
//   n setSandDollars            the profile's sand dollars (truncated; 999999 at most)
//   overallSession              -> the sessions over all profiles
//   profileSession              -> the profile's sessions
//   isSoundEnabled              -> the profile's sound flag
//   bool setSoundEnabled        the profile's sound flag (the volume stays)
//   sentFeedback                -> 1 or 0, whether feedback was sent
//   bool setSentFeedback        the sent-feedback flag
//   bool pause                  the application's pause flag
//   addr validateEmailAddress   -> whether the text has the form of an e-mail address
//   saveGame                    the profile and the user manager to their files
//   isProfileSelected           -> whether a profile name is selected
//   selectedProfileName         -> the selected profile name
//   isProfileLoaded             -> whether a profile is current
//   name addProfile             a new profile of the name, selected
//   name loadProfile            the named profile becomes current
//   name removeProfile          the named profile and its files are gone
//   name profileExists          -> whether a profile has the name (any letter case)
//   listAllProfiles             -> the profile names, sorted without regard to case
//   unlockAll                   every minigame, level and far island open
//
// They keep the conventions of bang/BuiltinArguments.h; a bool argument is a
// symbol that means true unless it is `false`. Without a loaded profile the
// builtins of the profile, and "loadProfile" with a name no profile has, report
// so (after taking their argument) and push nothing.

#include <cstdint>

#include "string/XString.h"

namespace bang {
class BuiltinArguments;
class Interpreter;
}  // namespace bang

namespace user {
class Profile;
}

namespace game {

// The current profile; null after reporting "no player profile is loaded".
user::Profile* requireLoadedProfile(bang::BuiltinArguments& arguments);

// Whether the text has one at sign after at least one character, and its last
// full stop at least one character after the at sign and before the end.
bool isEmailAddressForm(const String& address);

void builtin_sandDollars(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setSandDollars(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_overallSession(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_profileSession(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isSoundEnabled(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setSoundEnabled(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_sentFeedback(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setSentFeedback(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_pause(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_validateEmailAddress(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_saveGame(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isProfileSelected(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_selectedProfileName(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_isProfileLoaded(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_addProfile(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_loadProfile(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_removeProfile(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_profileExists(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_listAllProfiles(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_unlockAll(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
