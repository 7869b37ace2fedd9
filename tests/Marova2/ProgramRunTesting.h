#pragma once
// What the real-program runs of the minigames share: the program as a whole,
// headless, on a copy of the data folder with test scripts added, its own
// machine store naming the copy, its own user store and documents folder,
// and events played in through the event replay. The frame capture writes
// under the copy, so the source tree's data/ is never used.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bang/Serializer.h"
#include "bang/Token.h"
#include "framework/ProgramEntry.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "windows/Registry.h"

namespace testing_support {
// The suppressions the test programs use (support/TestPaths.cpp).
const char* leakSanitizerOptions();
}  // namespace testing_support

namespace program_run {

// The time a run may take, loading included, before it counts as hung. The
// longest run plays 72 seconds of game time; the sanitizer build on a loaded
// machine runs the game at well under half speed, so the bound is generous.
constexpr int RUN_MILLISECONDS = 300000;

// A new player's first world map reveals, one after the other and 2.3 s each,
// the minigames whose keys the player has: the one that comes with a new
// player (the word game) and those that a run's script may give (the
// parlour's run gives the parlour's, the bubble-chain run the bubble
// chain's, the raft and cannon minigame's and the fish swap's runs their
// own). Its buttons take clicks once they are all shown: the runs wait for
// five, at most.
constexpr double NEW_PLAYER_REVEALS = 5 * 2.3;

// The seed the runs' random numbers start from, which the program's start
// reads from the environment variable (framework/Framework.cpp) in place of
// the clock: together with the replayed events and the fixed frame step, a
// run then draws the same numbers however loaded the machine is (the bowling
// bottles' colours, the gusts in a flag).
constexpr const char* RANDOM_SEED_VARIABLE = "MAROVA2_RANDOM_SEED";
constexpr const char* RANDOM_SEED = "20261213";

// The runs' frames follow one another without the frame cap's wait
// (framework/ProgramEntry.h, the variable set to "1"): each still steps 0.033 s
// of game time, so the replayed events, the scripts' waits and the kept frames
// fall on the same frames as at the capped pace, and a run takes only the
// processor time it needs. Of the frames, every DRAW_EVERY-th and those the
// frame capture keeps are rasterised; the others make all their draw calls
// but leave the pixels alone, which spares the software renderer most of its
// work without changing a kept frame.
using framework::DRAW_EVERY_VARIABLE;
using framework::NO_FRAME_WAIT_VARIABLE;
constexpr const char* DRAW_EVERY = "10";

// The real program's run: its data copy, stores and documents folder, and
// the runs themselves. A test whose fixture is another holds one and calls
// prepare() first; ProgramRun is the fixture made of one.
class Program {
public:
    // Copies the data folder and names the copy in the machine store; the
    // user store chooses the window.
    void prepare() {
        std::filesystem::copy(testing_support::sourcePath("data"), data(), std::filesystem::copy_options::recursive);
        testing_support::ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", machineStore().c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_LOCAL_MACHINE, String(u"Software\\NUV\\Marova2"),
                                              String(u"database"), bang::Token(string::fromUtf8(data()))));
        chooseTheWindow();
    }
    // A player who chose the window: frames are the window's 800 by 600.
    void chooseTheWindow() {
        testing_support::ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\Marova2"),
                                              String(u"fullScreen"), bang::Token(0.0f)));
    }

    std::string data() const { return dir.file("data"); }
    std::string documents() const { return dir.file("documents/NUV/Marova2"); }
    std::string machineStore() const { return dir.file("machine-registry.txt"); }
    std::string userStore() const { return dir.file("user-registry.txt"); }

    // Adds script text at the end of one of the copy's script files (a path
    // inside the copy), which then loads from its text.
    void appendToScriptFile(const std::string& file, const std::string& text) {
        const std::string path = data() + "/" + file;
        std::filesystem::remove(path + ".bin");
        std::ofstream(path, std::ios::app) << "\n" << text << "\n";
    }
    // The same for one of the copy's script libraries in its "config".
    void appendToLibrary(const std::string& name, const std::string& text) {
        appendToScriptFile("config/" + name, text);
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
    // Adds the procedure `name`, which looks every `every` seconds whether the
    // page is active and, once it is, prints "complete", the engine's score
    // and the profile's sand dollars (as they stand then: a level-complete
    // page pays on its way) and runs `then`.
    void addAwaitPage(const std::string& name, double every, const std::string& page = "levelComplete",
                      const std::string& then = "") {
        addScripts("( " + name + ": {\n  '" + page + "' pageState 'active' ==\n" +
                   "  { \"complete\" println sandDollarsEarned println sandDollars println\n" + then + " }\n" +
                   "  { " + std::to_string(every) + " wait " + name + " } ifelse } )");
    }

    // Sets an environment variable for the program's runs from now on (and
    // for the programs it starts), beside those every run has.
    void setRunEnvironment(const std::string& name, const std::string& value) { runEnvironment[name] = value; }
    // The time the runs from now on may take before they count as hung.
    void setRunLimit(int milliseconds) { runMilliseconds = milliseconds; }

    // Runs the program with the arguments and the replayed events; its exit code.
    int run(const std::vector<std::string>& arguments, const std::string& replay = "") {
        std::vector<std::unique_ptr<testing_support::ScopedEnvironment>> added;
        for (const auto& [name, value] : runEnvironment)
            added.push_back(std::make_unique<testing_support::ScopedEnvironment>(name.c_str(), value.c_str()));
        testing_support::ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", machineStore().c_str());
        testing_support::ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
        testing_support::ScopedEnvironment home("XDG_DATA_HOME", dir.file("documents").c_str());
        testing_support::ScopedEnvironment leaks("LSAN_OPTIONS", testing_support::leakSanitizerOptions());
        testing_support::ScopedEnvironment seed(RANDOM_SEED_VARIABLE, RANDOM_SEED);
        testing_support::ScopedEnvironment noWait(NO_FRAME_WAIT_VARIABLE, "1");
        testing_support::ScopedEnvironment drawEvery(DRAW_EVERY_VARIABLE, DRAW_EVERY);
        const std::string replayFile = dir.file("replay.txt");
        testing_support::writeFile(replayFile, replay);
        testing_support::ScopedEnvironment events("MAROVA2_EVENT_REPLAY", replay.empty() ? nullptr : replayFile.c_str());
        std::vector<std::string> command{testing_support::binaryPath("bin/Marova2")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        testing_support::ChildProcess program(command, true);
        if (!program.started()) return -2;
        return program.wait(runMilliseconds);
    }

    std::string log() const { return testing_support::readFile(documents() + "/stderr.txt"); }
    std::string output() const { return testing_support::readFile(documents() + "/stdout.txt"); }

    // The player's "level" in the game's record of the saved profile's game
    // data ("gameData"); -1 when there is none.
    int savedGameLevel(const char16_t* game) const;

    testing_support::TempDir dir;
    std::map<std::string, std::string> runEnvironment;
    int runMilliseconds = RUN_MILLISECONDS;
};

class ProgramRun : public ::testing::Test, public Program {
protected:
    void SetUp() override { prepare(); }
};

// The dictionary of the profile saved in the documents folder (the first
// element of the player's file); empty when there is none.
inline bang::Dictionary savedProfile(const std::string& documents) {
    for (const auto& entry : std::filesystem::directory_iterator(documents + "/user")) {
        const std::string name = entry.path().filename().string();
        if (name == "userManager.!.bin" || name.size() < 7 || name.substr(name.size() - 6) != ".!.bin") continue;
        const bang::Token saved = bang::deserializeFile(string::fromUtf8(entry.path().string()));
        if (saved.type() == bang::TYPE_ARRAY && saved.array().size() > 0 && saved.array().get(0).type() == bang::TYPE_DICT)
            return saved.array().get(0).dictionary();
    }
    return bang::Dictionary();
}

// The game's record in the saved profile's game data ("gameData"); empty
// when there is none.
inline bang::Dictionary savedGameRecord(const std::string& documents, const char16_t* game) {
    const bang::Dictionary profile = savedProfile(documents);
    const bang::Token* games = profile.lookup(Symbol(u"gameData"));
    const bang::Token* record = games && games->type() == bang::TYPE_DICT ? games->dictionary().lookup(Symbol(game)) : nullptr;
    return record && record->type() == bang::TYPE_DICT ? record->dictionary() : bang::Dictionary();
}

inline int Program::savedGameLevel(const char16_t* game) const {
    const bang::Dictionary record = savedGameRecord(documents(), game);
    const bang::Token* level = record.lookup(Symbol(u"level"));
    return level && level->type() == bang::TYPE_NUM ? static_cast<int>(level->number()) : -1;
}

// The whole numbers printed on the lines after the line `after`, up to the
// first line that is none.
inline std::vector<long> numbersAfter(const std::string& printed, const std::string& after) {
    std::vector<long> numbers;
    const std::size_t start = printed.find(after + "\n");
    if (start == std::string::npos) return numbers;
    for (std::size_t at = start + after.size() + 1; at < printed.size();) {
        const std::size_t end = printed.find('\n', at);
        const std::string line = printed.substr(at, end - at);
        if (line.empty() || !(std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-')) break;
        numbers.push_back(std::stol(line));
        at = end == std::string::npos ? printed.size() : end + 1;
    }
    return numbers;
}

// The window point "x y" of a point in pixels, rounded to the nearest pixel.
inline std::string pointText(double x, double y) {
    return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y));
}

// One replayed event of the kind ("move", "down", "up") at the time and the
// window point "x y".
inline std::string eventAt(double at, const char* kind, const std::string& point) {
    return std::to_string(at) + " " + kind + " " + point + "\n";
}

// A click at the window point "x y" at the time: the move there, the press and
// the release a tenth of a second apart.
inline std::string clickAt(double at, const std::string& point) {
    return eventAt(at, "move", point) + eventAt(at + 0.1, "down", point) + eventAt(at + 0.2, "up", point);
}

// A new player's first task has a line for a won level: the level-complete
// page's "continue" makes its character speak it, and the page's "OK", where
// "continue" was, takes clicks once the line is out. A run clicks "OK" this
// long after "continue" (LevelEndPagesTest checks the lines are out by then),
// so its steps after the page come that much later.
constexpr double LEVEL_TEXT_OK_AFTER = 6.0;

// The level-complete page's "continue" at the time, then its "OK".
inline std::string continueThenOk(double at) {
    return clickAt(at, "600 65") + clickAt(at + LEVEL_TEXT_OK_AFTER, "600 65");
}

// A tap at the window point at the time: the move there, the press and the
// release all taken before the same frame (as a touchpad delivers a tap).
inline std::string tapAt(double at, const std::string& point) {
    return std::to_string(at) + " move " + point + "\n+ down " + point + "\n+ up " + point + "\n";
}

// The colour of a frame's pixel (window coordinates, y up).
struct Pixel {
    int r, g, b;
};
inline Pixel pixelAt(const surface::Surface& picture, unsigned x, unsigned y) {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(x, picture.height() - 1 - y, r, g, b, a);
    return {r, g, b};
}

// The last frame the capture kept in the folder; empty when there is none.
inline std::string lastCapturedFrame(const std::string& folder) {
    std::vector<std::string> frames;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder)) frames.push_back(entry.path().string());
    return frames.empty() ? std::string() : *std::max_element(frames.begin(), frames.end());
}

}  // namespace program_run
