#pragma once
// A minigame of the tests' own on the minigame framework: an engine and a
// level that note what is asked of them, for the framework's tests and for
// those of the display, widgets and builtins that read the running minigame.
//
// The level is complete after its "clicks" mouse presses (3 unless its level
// dictionary says otherwise; 0: never), each earning "pointsPerClick" (0
// unless it says otherwise), and has failed once a key went down.
// Its layer "effects" holds its effects. The engine's configuration folder is
// the data folder's "/TestGame/config" (tests/fixtures/testgame/CONFIG holds
// one, in another case) unless a test names another; its level mode
// "refused" makes no level; it adds the builtin "testGameNote", which notes
// the symbol or string it is given (the fixture's scripts note their
// procedures with it).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "game/GameEngines.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "support/ScriptNotes.h"
#include "video/Camera.h"
#include "video/Effect3DLists.h"

namespace minigame_testing {

// What the test minigame noted, in order: its C++ operations ("createLevel",
// "read", "begin", "complete" ...) and the notes of its scripts.
inline std::vector<std::string>& notes() {
    static std::vector<std::string> kept;
    return kept;
}
inline void note(const std::string& what) { notes().push_back(what); }
// The notes so far, which are then forgotten.
inline std::vector<std::string> takeMinigameNotes() {
    std::vector<std::string> taken;
    taken.swap(notes());
    return taken;
}

constexpr auto builtin_testGameNote = &testing_support::builtin_noteText<notes>;

class TestLevel : public minigame::MinigameLevel {
public:
    TestLevel(minigame::MinigameEngine& engine, Symbol mode) : MinigameLevel(engine), mode(mode) {
        layers().addList(Symbol(u"effects"));
    }

    void read(const bang::Dictionary& levelDictionary) override {
        MinigameLevel::read(levelDictionary);
        bang::lookup(levelDictionary, Symbol(u"clicks"), bang::TYPE_NUM, clicksToWin);
        bang::lookup(levelDictionary, Symbol(u"pointsPerClick"), bang::TYPE_NUM, pointsPerClick);
        note("read");
    }
    void begin() override { note("begin"); }
    bool handleEvent(const framework::Event& event) override {
        if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN) {
            ++clicks;
            engine().addScore(pointsPerClick);
            return true;
        }
        if (event.kind() == framework::Event::KEY_DOWN) {
            keyPressed = true;
            return true;
        }
        return false;
    }
    bool isComplete() override { return completeNow || (clicksToWin > 0 && clicks >= clicksToWin); }
    bool isFailed() override { return failNow || keyPressed; }
    void onComplete() override { note("onComplete"); }
    void onFailed() override { note("onFailed"); }
    void update(float step) override {
        ++updates;
        updatedFor += step;
        updateLayers(step);
    }
    void pausedUpdate(float step) override { pausedFor += step; }
    video::Camera* camera() override { return seenThrough.get(); }
    std::uint32_t bonusSandDollars() const override { return bonus; }

    // The level's "levelCompleteCharacter", as its level dictionary would give it.
    void nameCharacter(Symbol character) {
        bang::Dictionary named;
        named.insert(Symbol(u"levelCompleteCharacter"), bang::Token(character));
        MinigameLevel::read(named);
    }
    void setBonusSandDollars(std::uint32_t amount) { bonus = amount; }

    const Symbol mode;
    unsigned clicksToWin = 3;
    unsigned pointsPerClick = 0;
    unsigned clicks = 0;
    bool keyPressed = false;
    bool completeNow = false;
    bool failNow = false;
    unsigned updates = 0;
    float updatedFor = 0.0f;
    float pausedFor = 0.0f;
    std::uint32_t bonus = 0;
    std::unique_ptr<video::Camera> seenThrough;
};

class TestEngine : public minigame::MinigameEngine {
public:
    explicit TestEngine(Symbol name = defaultName()) : MinigameEngine(name) {}
    ~TestEngine() override = default;

    static Symbol defaultName() { return Symbol(u"testGame"); }
    // The configuration folder of the engines made from here on; empty: the
    // data folder's "/TestGame/config".
    static String& configFolder() {
        static String folder;
        return folder;
    }
    // The characters defineLevelCompleteCharacters adds.
    static std::vector<Symbol>& characters() {
        static std::vector<Symbol> names;
        return names;
    }

    String configPath() override {
        return configFolder().numChars() > 0 ? configFolder() : dataFolder(u"/TestGame/config");
    }
    minigame::MinigameLevel* currentLevel() const override { return m_level.get(); }
    TestLevel* level() const { return m_level.get(); }
    void createLevel(Symbol mode) override {
        m_level.reset();
        note("createLevel " + mode.toNonNullString().toUtf8());
        if (mode == Symbol(u"refused")) return;
        m_level = std::make_unique<TestLevel>(*this, mode);
    }
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override {
        note(remove ? "builtins removed" : "builtins");
        if (remove)
            bang::undefineBuiltin(builtins, u"testGameNote");
        else
            bang::defineBuiltin(builtins, u"testGameNote", builtin_testGameNote);
    }
    void defineLevelCompleteCharacters() override {
        note("characters");
        for (Symbol name : characters()) addLevelCompleteCharacter(name);
    }
    void optionsFromDictionary(const bang::Dictionary& options) override {
        note("options read");
        bang::lookup(options, Symbol(u"speed"), bang::TYPE_NUM, speed);
    }
    void optionsToDictionary(bang::Dictionary& options) override {
        note("options written");
        options.insert(Symbol(u"speed"), bang::Token(speed));
    }
    void updateHUD() override { ++hudUpdates; }

    // A level of the normal mode without running a level file, or the one
    // given; the engine owns it.
    TestLevel& giveLevel() {
        createLevel(Symbol::empty());
        return *m_level;
    }
    void giveLevel(std::unique_ptr<TestLevel> level) { m_level = std::move(level); }
    // The score of a level in play; unsigned sums wrap round, so adding the
    // difference lands on it.
    void setScore(std::uint32_t amount) { addScore(amount - score()); }

    float speed = 2.0f;
    unsigned hudUpdates = 0;

private:
    std::unique_ptr<TestLevel> m_level;
};

// The engine switch makes test engines of the name (TestEngine::defaultName
// when none is given); forget with game::unregisterGameEngine.
inline void registerTestEngine(Symbol name = TestEngine::defaultName()) {
    static Symbol registered;
    registered = name;
    game::registerGameEngine(name, [] { return static_cast<framework::GameEngine*>(new TestEngine(registered)); });
}

// The running test engine; null when another engine is current.
inline TestEngine* runningTestEngine() { return dynamic_cast<TestEngine*>(minigame::runningMinigameEngine()); }

}  // namespace minigame_testing
