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

// Read before main, while the process starts: a constant. The sanitizer does
// not follow the threads' dynamic TLS: the GL driver's worker threads come and go
// with every context, and walking a block of one that has just ended crashed the
// leak check's tracer at exit. Our own thread-locals are static TLS, still read.
const char* leakSanitizerOptions() {
    return "suppressions=" MAROVA2_LEAK_SUPPRESSIONS ":print_suppressions=0:intercept_tls_get_addr=0";
}

}  // namespace testing_support
