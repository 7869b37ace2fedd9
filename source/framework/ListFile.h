#pragma once
// List files: scripts whose result is an array of definitions (the sound,
// texture, billboard, music and soundscape lists, obstacles, drops, particle
// systems, worlds), run through the framework's script manager.

#include <functional>

#include "string/XString.h"

namespace bang {
class Array;
class Dictionary;
class ScriptManager;
}  // namespace bang

namespace framework {

// The script manager that runs list and settings files: the framework's when
// there is one, else the default database's "framework" manager; null when
// there is neither.
bang::ScriptManager* listScriptManager();

// The array the file leaves. False, with one log line naming the reader, when
// there is no script manager or the file leaves something else.
bool runListFile(const String& path, bang::Array& result, const char16_t* reader);

// Runs the list file and hands each element that is a dictionary to `take`,
// with its index, in order; an element that is not is logged under `reader`
// and skipped. False when no array came back (see runListFile); `gotArray`,
// when given, is told of the array before its first element.
bool forEachListedDictionary(const char16_t* reader, const String& path,
                             const std::function<void(unsigned, const bang::Dictionary&)>& take,
                             const std::function<void()>& gotArray = {});

}  // namespace framework
