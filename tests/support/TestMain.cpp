// The main of every test program: before any test runs, the process gets a
// temporary home of its own (HOME, the XDG folders and both registry stores point
// into it), runs headless (no dialogs, offscreen video, silent audio), and the
// home is removed at exit, so a test never touches the user's files.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {
std::string g_home;

void removeHome() {
    std::error_code ec;
    std::filesystem::remove_all(g_home, ec);
}
}

namespace testing_support {
const std::string& testHome() { return g_home; }
const char* leakSanitizerOptions();   // TestPaths.cpp
}

// SDL loads the GL driver and the sound library with dlopen and unloads them
// again when a window or device closes. A test program never unloads a library:
// the blocks a driver keeps for the life of the process stay reachable from
// its globals instead of turning into leaks when it goes, and a leak inside a
// library still names that library's module at exit.
extern "C" __attribute__((visibility("default"), used)) int dlclose(void*) { return 0; }

// LeakSanitizer reads its options from here (the suppressions, tests/leaks.supp),
// so a test program run by hand reports what ./check reports.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return testing_support::leakSanitizerOptions();
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/marova2-test-XXXXXX";
    if (!mkdtemp(pattern.data())) return 2;
    g_home = pattern;
    fs::create_directories(g_home + "/home");
    fs::create_directories(g_home + "/data");
    fs::create_directories(g_home + "/config");
    setenv("HOME", (g_home + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_home + "/cache").c_str(), 1);
    setenv("MAROVA2_MACHINE_REGISTRY", (g_home + "/machine-registry.txt").c_str(), 1);
    setenv("MAROVA2_USER_REGISTRY", (g_home + "/user-registry.txt").c_str(), 1);
    setenv("MAROVA2_NO_DIALOGS", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);

    std::atexit(removeHome);   // also when a death test's child ends the process

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    return RUN_ALL_TESTS();
}
