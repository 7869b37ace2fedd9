#pragma once
// Asset list files: scripts whose result is an array of dictionaries, one per
// asset definition (obstacles, drops, particle systems, worlds).

#include <functional>

#include "string/XString.h"

namespace bang {
class Array;
class Dictionary;
}  // namespace bang

namespace framework {

// Runs the list file at `path` to its end with the framework's script manager
// and hands each element that is a dictionary to `take`, with its index, in
// order. Logged under `reader` ("<reader>: ...") and skipped: no framework to
// run it, a result that is not an array (`what` names what the array should
// hold), an element that is not a dictionary. False when no array came back;
// `gotArray`, when given, is told of the array before its first element.
bool forEachListedDictionary(const char16_t* reader, const String& path, const char16_t* what,
                             const std::function<void(unsigned, const bang::Dictionary&)>& take,
                             const std::function<void()>& gotArray = {});

}  // namespace framework
