#include "platform/CallStack.h"

#include <cstdlib>
#include <execinfo.h>

namespace platform {

std::vector<std::string> callStack(int skipFrames) {
    void* frames[128];
    const int count = backtrace(frames, 128);
    std::vector<std::string> lines;
    char** symbols = backtrace_symbols(frames, count);
    // Frame 0 is this function itself.
    for (int i = 1 + (skipFrames > 0 ? skipFrames : 0); i < count; ++i) {
        lines.emplace_back(symbols ? symbols[i] : "?");
    }
    std::free(symbols);
    return lines;
}

}  // namespace platform
