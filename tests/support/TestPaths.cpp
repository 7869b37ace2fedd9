// The folders of this clone and build. Only this small file has them on its
// compile line: the other objects of the tests do not depend on where the clone
// lives, so a compile cache serves every clone on the machine.

#include <string>
#include <string_view>

#include "support/TestSupport.h"

namespace testing_support {

std::string fixturePath(std::string_view relative) {
    return std::string(MAROVA2_TEST_FIXTURES) + "/" + std::string(relative);
}

std::string sourcePath(std::string_view relative) {
    return std::string(MAROVA2_SOURCE_DIR) + "/" + std::string(relative);
}

std::string binaryPath(std::string_view relative) {
    return std::string(MAROVA2_BINARY_DIR) + "/" + std::string(relative);
}

// Read before main, while the process starts: a constant.
const char* leakSanitizerOptions() { return "suppressions=" MAROVA2_LEAK_SUPPRESSIONS ":print_suppressions=0"; }

}  // namespace testing_support
