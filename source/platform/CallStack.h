#pragma once
// The call stack of the calling thread as text, one line per frame, innermost
// first: the caller's own frame, then its callers. skipFrames leaves out that
// many frames more from the inside (a walker leaves out its own frame with 1).

#include <string>
#include <vector>

namespace platform {

std::vector<std::string> callStack(int skipFrames = 0);

}  // namespace platform
