#include "container/Hash.h"

namespace bang {

std::uint32_t hashString(const String& s) {
    // Stops at an embedded zero, as equality of Strings does.
    std::uint32_t h = 5381;
    for (unsigned i = 0; i < s.numChars(); ++i) {
        char16_t c = s.charAt(i);
        if (c == 0) break;
        h = h * 33 + c;
    }
    return h;
}

}  // namespace bang
