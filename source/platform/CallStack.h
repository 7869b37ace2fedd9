#pragma once
// The call stack of the calling thread as text, one line per frame, innermost first.

#include <string>
#include <vector>

namespace platform {

std::vector<std::string> callStack(int skipFrames = 0);

}  // namespace platform
