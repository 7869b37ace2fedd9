#pragma once
// What the island tests share: the script system without an application (the
// default asset database on a data folder of the test's own), values written
// as script text, the seeded run-time generator, and the game's services
// taken back after every test.

#include <gtest/gtest.h>

#include <string>

#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "island/GameServices.h"
#include "math/Random.h"
#include "platform/Process.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace island_testing {

// Writes an RGB PNG with an encoder of its own (Python's zlib): the green byte
// at column x, row y is the Python expression `green`; red and blue are other
// values, so only green can give a height.
inline bool writeHeightPng(const std::string& path, int width, int height, const std::string& green) {
    static const char* const writer =
        "import sys, zlib, struct\n"
        "w, h, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]\n"
        "g = eval('lambda x, y: ' + sys.argv[4])\n"
        "raw = b''.join(b'\\0' + bytes(v for x in range(w) for v in (17, g(x, y) & 255, 201)) for y in range(h))\n"
        "def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))\n"
        "open(path, 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))"
        " + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))\n";
    std::string output;
    int status = -1;
    const bool ran = platform::runCommand(
        "python3", {"python3", "-c", writer, std::to_string(width), std::to_string(height), path, green}, output,
        status);
    EXPECT_TRUE(ran && status == 0) << output;
    return ran && status == 0;
}

class IslandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        database->setPath(string::fromUtf8(dir.path()));
        math::seedRandom(1);
    }
    void TearDown() override {
        island::installGameServices(nullptr);
        delete startUp;
    }

    // The value that a script text leaves, e.g. u"( name: 'beach' )".
    bang::Token value(const char16_t* script) {
        static const Symbol procedure(u"islandTestValue");
        EXPECT_TRUE(startUp->scriptManager().defineProcedureFromText(String(script), procedure)) << "bad test script";
        return startUp->scriptManager().runProcedure(procedure);
    }

    testing_support::TempDir dir;
    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
};

}  // namespace island_testing
