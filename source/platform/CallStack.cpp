#include "platform/CallStack.h"

#include <cstdlib>
#include <execinfo.h>

namespace platform {

std::vector<std::string> callStack(int skipFrames) {
    void* frames[128];
    const int count = backtrace(frames, 128);
    std::vector<std::string> lines;
    char** symbols = backtrace_symbols(frames, count);
    // The first two frames are the walker and this function.
    for (int i = 2 + (skipFrames > 0 ? skipFrames : 0); i < count; ++i) {
        lines.emplace_back(symbols ? symbols[i] : "?");
    }
    std::free(symbols);
    return lines;
}

}  // namespace platform
