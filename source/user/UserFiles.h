#pragma once
// The player's folder "user" in the documents folder and the files in it that
// the profiles and the user manager keep: each a script file that holds one
// executable array with one dictionary, saved in its token form (the name with
// ".bin" appended) and read back by running it.

#include "bang/Token.h"
#include "container/Vector.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}

namespace user {

// "<documents>/user"; empty without an application.
String userFolder();
// Makes the folder when it is missing. A folder that can neither be found nor
// made is a failed assertion: the program reports it and ends. Nothing
// without an application.
void makeUserFolder();

// Whether the file or its token form exists.
bool savedFileExists(const String& path);
// Runs the file (its token form when that is there and current) to its end in
// a new process of the framework's script manager. False when the file gives
// no code or its run was stopped at a bound of runs to the end (too many
// steps, too much memory for its values: bang/Interpreter.h); otherwise
// `operands` holds what the process left, bottom first.
bool runSavedFile(const String& path, container::Vector<bang::Token>& operands);
// The dictionary as the one element of an executable array, in token form at
// `path` + ".bin", through a temporary file renamed over the old one. False
// when it could not be written (the old file is then as it was) and for an
// empty path (without an application there is no player folder).
bool saveDictionary(const String& path, const bang::Dictionary& dictionary);
// A file that could not be used, kept out of the way of the next save: the
// file and its token form, each that exists, are renamed to
// "<name>.rejected-<seconds since 1970>" (a number added when that name is
// taken), each with one log line.
void setAside(const String& path);

}  // namespace user
