#include "platform/CallStack.h"

#include <cstdlib>
#include <execinfo.h>

namespace platform {

// Never inlined: the return address below must be that of the caller's frame.
[[gnu::noinline]] std::vector<std::string> callStack(int skipFrames) {
    void* frames[128];
    const int count = backtrace(frames, 128);
    // The walk starts inside this function, and under some run-time libraries
    // inside an interposed walker as well: the caller's frame is the one that
    // holds the address this function returns to.
    const void* returnAddress = __builtin_extract_return_addr(__builtin_return_address(0));
    int first = count > 1 ? 1 : count;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == returnAddress) {
            first = i;
            break;
        }
    }
    first += skipFrames > 0 ? skipFrames : 0;
    std::vector<std::string> lines;
    char** symbols = backtrace_symbols(frames, count);
    for (int i = first; i < count; ++i) lines.emplace_back(symbols ? symbols[i] : "?");
    std::free(symbols);
    return lines;
}

}  // namespace platform
