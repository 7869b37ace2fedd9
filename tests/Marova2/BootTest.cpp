// The program as a whole, headless, on a copy of the data folder with a test
// script added: it loads, switches to its first screen, whose page answers the
// clicks played in through the event replay, and ends through the page "quit";
// as the screen saver it ends on a click. Each run has its own machine store
// naming the copy, its own user store and its own documents folder (the frame
// capture writes under the data folder, so the source tree's data/ is never
// used).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "windows/Registry.h"

namespace testing_support {
// The suppressions the test programs use (support/TestPaths.cpp).
const char* leakSanitizerOptions();
}  // namespace testing_support

namespace {

namespace fs = std::filesystem;
using testing_support::countOf;
using testing_support::ScopedEnvironment;

// The seconds a run may take, loading included, in the slowest build.
constexpr int RUN_MILLISECONDS = 120000;

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(testing_support::sourcePath("data"), data(), fs::copy_options::recursive);
        // The machine store names the copy, as the build's store names data/.
        ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", machineStore().c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_LOCAL_MACHINE, String(u"Software\\NUV\\Marova2"),
                                              String(u"database"), bang::Token(string::fromUtf8(data()))));
        // A player who chose the window: the game mode's frames are the window's
        // 800 by 600 (the screen saver is full screen all the same).
        ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\Marova2"),
                                              String(u"fullScreen"), bang::Token(0.0f)));
    }

    std::string data() const { return dir.file("data"); }
    std::string documents() const { return dir.file("documents/NUV/Marova2"); }
    std::string machineStore() const { return dir.file("machine-registry.txt"); }
    std::string userStore() const { return dir.file("user-registry.txt"); }

    // Adds script text at the end of one of the copy's script libraries, which
    // then loads from its text.
    void appendToLibrary(const std::string& name, const std::string& text) {
        const std::string path = data() + "/config/" + name;
        fs::remove(path + ".bin");
        std::ofstream(path, std::ios::app) << "\n" << text << "\n";
    }
    // Adds procedures to the copy's last script library (replacing those of the
    // same name).
    void addScripts(const std::string& library) { appendToLibrary("pageElements.!", library + " mergeDictionary"); }
    // Runs the code once the data folder's own postLoad has run (which the
    // script library that defines it also keeps as "gamePostLoad").
    void afterPostLoad(const std::string& code) {
        appendToLibrary("scripts.!", "dup dup 'postLoad' lookup 'gamePostLoad' swap insert");
        addScripts("( postLoad: { gamePostLoad\n" + code + "\n} )");
    }

    // Runs the program with the arguments and the replayed events; its exit code.
    int run(const std::vector<std::string>& arguments, const std::string& replay = "") {
        ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", machineStore().c_str());
        ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
        ScopedEnvironment home("XDG_DATA_HOME", dir.file("documents").c_str());
        ScopedEnvironment leaks("LSAN_OPTIONS", testing_support::leakSanitizerOptions());
        const std::string replayFile = dir.file("replay.txt");
        testing_support::writeFile(replayFile, replay);
        ScopedEnvironment events("MAROVA2_EVENT_REPLAY", replay.empty() ? nullptr : replayFile.c_str());
        std::vector<std::string> command{testing_support::binaryPath("bin/Marova2")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        testing_support::ChildProcess program(command, true);
        if (!program.started()) return -2;
        return program.wait(RUN_MILLISECONDS);
    }

    std::string log() const { return testing_support::readFile(documents() + "/stderr.txt"); }
    std::string output() const { return testing_support::readFile(documents() + "/stdout.txt"); }

    testing_support::TempDir dir;
};

// The first page's buttons (window coordinates of their middles) and a point
// on the greeting button's face beside its text.
constexpr const char* HELLO = "300 110";
constexpr const char* QUIT = "500 110";
constexpr const char* CONFIRM_QUIT = "300 260";
constexpr unsigned HELLO_FACE_X = 225, HELLO_FACE_Y = 110;

std::string click(double at, const char* point) {
    return std::to_string(at) + " move " + point + "\n" + std::to_string(at + 0.1) + " down " + point + "\n" +
           std::to_string(at + 0.2) + " up " + point + "\n";
}

TEST_F(BootTest, TheGameLoadsShowsItsPageAnswersClicksAndQuitsThroughTheQuitPage) {
    // Once running: capture frames, measure text in the fonts of the generated
    // glyph picture, and report the greeting before and after its button's
    // click and the pages after the quit button's; the quit page's own button
    // then ends the program.
    afterPostLoad(
        "( videoCapture: ( folder: \"capture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'true' ) )\n"
        "frameworkRead\n"
        "{ 0.1 wait\n"
        "  \"Marova\" 'font' stringWidth println\n"
        "  \"Marova\" 'fontBig' stringWidth println\n"
        "  [ 'main' 'greeting' ] writeDictPathed 'text' lookup println\n"
        "  0.6 wait [ 'main' 'greeting' ] writeDictPathed 'text' lookup println\n"
        "  0.7 wait 'main' pageState println 'quit' pageState println\n"
        "  frameworkMode println\n"
        "  'TEST_OK' println\n"
        "  3 wait 'NOT_QUIT' println quit } spawn");
    ASSERT_EQ(run({}, click(0.2, HELLO) + click(0.9, QUIT) + click(1.5, CONFIRM_QUIT)), 0) << log();

    const std::string text = log();
    EXPECT_NE(text.find("Framework mode: game\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Build: tester"), std::string::npos) << text;
    EXPECT_NE(text.find("Loading database..."), std::string::npos) << text;
    EXPECT_NE(text.find("Loaded audio and texture monoliths."), std::string::npos) << text;
    EXPECT_EQ(countOf(text, "Loaded pages: "), 5u) << text;
    EXPECT_NE(text.find("Enter screen: blank"), std::string::npos) << text;
    EXPECT_EQ(text.find("Finished load"), std::string::npos) << text;
    EXPECT_EQ(text.find("no procedure to start"), std::string::npos) << text;
    // Every texture, font and layer the pages name is there.
    for (const char* missing : {"Using placeholder", "there is no font", "does not exist"})
        EXPECT_EQ(text.find(missing), std::string::npos) << missing << "\n" << text;

    // 6 glyphs of 12 pixels and 5 gaps of 1; half as wide again in the big font.
    // The click changed the greeting; the quit button put the quit page in the
    // first page's place. The game's builtins are there from the start.
    EXPECT_EQ(output(),
              "77\n113\n\"Welcome to the islands.\"\n\"Hello from the islands!\"\ninactive\nactive\n'game'\n'TEST_OK'\n");

    ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
    bang::Token pck;
    ASSERT_TRUE(windows::RegistryKey::get(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\Marova2"),
                                          String(u"pck"), pck));
    ASSERT_EQ(pck.type(), bang::TYPE_STRING);
    EXPECT_TRUE(std::regex_match(pck.string().toUtf8(), std::regex("[0-9a-f]{3,12}"))) << pck.string().toUtf8();

    // The user manager was saved at the end, the run counted.
    const bang::Token manager = bang::deserializeFile(string::fromUtf8(documents() + "/user/userManager.!.bin"));
    ASSERT_EQ(manager.type(), bang::TYPE_ARRAY) << text;
    ASSERT_EQ(manager.array().size(), 1u);
    ASSERT_EQ(manager.array().get(0).type(), bang::TYPE_DICT);
    const bang::Token* sessions = manager.array().get(0).dictionary().lookup(Symbol(u"session"));
    ASSERT_NE(sessions, nullptr);
    EXPECT_EQ(sessions->number(), 1.0f);

    // The first frame of the running game shows the page: the greeting button's
    // face in its own orange (245, 158, 41).
    const std::string frame = data() + "/capture/frame0000.png";
    ASSERT_TRUE(fs::exists(frame)) << text;
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture));
    EXPECT_EQ(picture.width(), 800u);
    EXPECT_EQ(picture.height(), 600u);
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(HELLO_FACE_X, 600 - HELLO_FACE_Y, r, g, b, a);
    EXPECT_NEAR(r, 245, 8);
    EXPECT_NEAR(g, 158, 8);
    EXPECT_NEAR(b, 41, 8);
}

TEST_F(BootTest, TheScreenSaverEndsOnAReplayedClick) {
    // Motion at the window's centre does not count; the press ends the program.
    ASSERT_EQ(run({"C:\\WINDOWS\\system32\\Marova2.scr", "/s"},
                  "% after loading\n0.1 move 400 300\n0.2 move 400 300\n0.4 down 20 20\n"),
              0)
        << log();
    const std::string text = log();
    EXPECT_NE(text.find("Framework mode: screensaver\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Loaded pages: "), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(documents() + "/stdout.txt"));
}

}  // namespace
