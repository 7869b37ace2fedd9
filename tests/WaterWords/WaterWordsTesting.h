#pragma once
// What the word game's tests share: the word game's engine current on a copy
// of tests/fixtures/WaterWords in a data folder of the test's own (its
// scripts note every procedure they run, with the dictionary they are given,
// through the builtin waterWordsTestNote), word lists compiled from the words
// the fixture names, the game data of "waterWords" (the path "main": a stage
// of "level0.!", "level1.!" and the challenge level "challenge.!", then a
// stage of "level1.!"; the path "extra" of "level1.!"), the player "Ann" on
// "main" level 1 (neither the tutorial's level nor a challenge level), the
// game widgets' fixture (fonts "font" and "fontSmall", pictures, the
// recording canvas `drawing`, an 800 by 600 window), a seeded run-time
// generator, levels made from script text, and the path of ready tiles that
// spells a word on a level's grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WaterWords/source/FoundWord.h"
#include "WaterWords/source/Tile.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "container/Vector.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "gui/PageManagerServices.h"
#include "gui/game/GameWidgetTesting.h"
#include "math/GridAddress.h"
#include "math/Random.h"
#include "minigame/GameData.h"
#include "string/WordList.h"
#include "support/ScriptNotes.h"
#include "support/TestSupport.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace waterwords_testing {

// What the fixture's scripts noted: the procedure, and the dictionary it was
// given (empty when none).
using Note = testing_support::ArgumentsNote;

// A path of ready tiles of the level that spells the word, walking the grid's
// neighbours, that `accepted` takes (any path without it). Empty when there
// is none.
using PathTest = std::function<bool(const std::vector<math::GridAddress>&)>;
inline bool extendReadyPath(const waterWords::Level& level, const std::u16string& word, const math::GridAddress& at,
                            const PathTest& accepted, std::vector<math::GridAddress>& path) {
    const waterWords::Tile* tile = level.tileAt(at);
    if (!tile || tile->state() != waterWords::Tile::READY || tile->letter() != word[path.size()]) return false;
    for (const math::GridAddress& taken : path)
        if (taken == at) return false;
    path.push_back(at);
    if (path.size() == word.size()) {
        if (!accepted || accepted(path)) return true;
    } else {
        for (int direction = 0; direction < 6; ++direction) {
            math::GridAddress next;
            if (level.grid().neighbour(at, direction, next) && extendReadyPath(level, word, next, accepted, path))
                return true;
        }
    }
    path.pop_back();
    return false;
}
inline std::vector<math::GridAddress> readyPathOf(const waterWords::Level& level, const std::u16string& word,
                                                  const PathTest& accepted = nullptr) {
    std::vector<math::GridAddress> path;
    if (word.empty()) return path;
    for (const math::GridAddress& start : level.grid().tileAddresses())
        if (extendReadyPath(level, word, start, accepted, path)) return path;
    return {};
}

inline std::vector<Note>& scriptNotes() {
    static std::vector<Note> notes;
    return notes;
}

// The notes of the procedure; all notes are then forgotten.
inline std::vector<Note> takeNotes(const std::string& procedure) {
    return testing_support::takeNotesOf(scriptNotes(), procedure);
}

// The procedures noted so far, in order; all notes are then forgotten.
inline std::vector<std::string> takeProcedures() {
    std::vector<std::string> names;
    for (const Note& note : scriptNotes()) names.push_back(note.procedure);
    scriptNotes().clear();
    return names;
}

constexpr auto builtin_waterWordsTestNote = &testing_support::builtin_noteWithArguments<scriptNotes>;

// Writes the words, in code-unit order, as a compiled word list.
inline void writeWordList(const std::string& path, std::vector<std::u16string> words) {
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    container::Vector<String> list;
    for (const std::u16string& word : words) list.put(String(word.c_str()));
    xstring::WordList::saveCompiled(list, string::fromUtf8(path));
}

inline const char16_t* const WATER_WORDS_GAME_DATA =
    u"( name: 'waterWords' music: 'tune' paths: [ "
    u"( name: 'main' title: \"Main\" nextPath: 'extra' stages: [ "
    u"  ( label: \"One\" levels: [ ( file: \"level0.!\" ) ( file: \"level1.!\" ) ( file: \"challenge.!\" ) ] ) "
    u"  ( label: \"Two\" levels: [ ( file: \"level1.!\" ) ] ) ] ) "
    u"( name: 'extra' stages: [ ( levels: [ ( file: \"level1.!\" ) ] ) ] ) ] )";

// The fixture's word lists.
inline std::vector<std::u16string> fixtureWords() {
    return {u"aaa", u"aaaa", u"aaaaa", u"an", u"ant", u"ants", u"at", u"cat", u"cats", u"sat", u"sea", u"seal",
            u"seas", u"tan", u"tea", u"teas", u"eat", u"eats", u"set", u"net", u"nets", u"ten", u"tens"};
}
inline std::vector<std::u16string> fixtureChallengeWords() { return {u"seal"}; }

class WaterWordsFixture : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        // The page files build their pages with the engine builtins.
        bindings::installEngineBuiltins();
        GameWidgetFixture::SetUp();
        GUI::installPageServices();
        waterWords::options() = waterWords::Options();
        waterWords::WaterWords::unloadWordLists();
        scriptNotes().clear();
        std::filesystem::copy(testing_support::fixturePath("WaterWords"), dir.file("WaterWords"),
                              std::filesystem::copy_options::recursive);
        writeWordList(configFile("words.cmp"), mainWords());
        writeWordList(configFile("wordsChallenge.cmp"), fixtureChallengeWords());
        bang::defineBuiltin(app->scriptManager().system(), u"waterWordsTestNote", builtin_waterWordsTestNote);
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"[ ]"), Symbol(u"createDefaultIslands")));
        minigame::GameData::define(gui_testing::dictionary(WATER_WORDS_GAME_DATA));
        {
            testing_support::CaptureStream quiet;
            user::UserManager::instance().addProfile(String(u"Ann"));
            user::UserManager::instance().loadProfile(String(u"Ann"));
        }
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        standOn(1);
        math::seedRandom(7);
        engine = new waterWords::WaterWords();
        framework::setCurrentGameEngine(engine);
        {
            testing_support::CaptureStream log;
            engine->engineInit();
            initLog = log.text();
        }
        scriptNotes().clear();
    }
    void TearDown() override {
        if (engine) {
            testing_support::CaptureStream quiet;
            engine->engineShutdown();
        }
        framework::deleteCurrentGameEngine();
        waterWords::WaterWords::unloadWordLists();
        waterWords::options() = waterWords::Options();
        scriptNotes().clear();
        minigame::clearGameData();
        GameWidgetFixture::TearDown();
        framework::installPageServices(nullptr);
    }

    // The words of the main list ("words.cmp").
    virtual std::vector<std::u16string> mainWords() { return fixtureWords(); }

    std::string configFile(const std::string& name) const { return dir.file("WaterWords/config/" + name); }

    // The player on the level of the path.
    void standOn(unsigned level, const char16_t* path = u"main") {
        player->setGamePath(Symbol(u"waterWords"), Symbol(path));
        player->setGameLevel(Symbol(u"waterWords"), level);
    }

    // A level of the normal mode read from the script text, current in the
    // engine (its log lines in `readLog`).
    waterWords::Level& makeLevel(const char16_t* script) {
        engine->createLevel(Symbol::empty());
        testing_support::CaptureStream log;
        engine->level()->read(gui_testing::dictionary(script));
        readLog = log.text();
        return *engine->level();
    }
    // A level of the grid's rows (1: a bubble, 0: a hole) with the letters of
    // the rows (bottom row first, '.' for a hole), every tile ready in its
    // cell, and the level in play.
    waterWords::Level& levelOf(const std::vector<std::string>& rows, unsigned goal = 3) {
        std::u16string grid = u"[ ";
        for (const std::string& row : rows) {
            grid += u"[ ";
            for (char letter : row) grid += letter == '.' ? u"0 " : u"1 ";
            grid += u"] ";
        }
        grid += u"]";
        const std::u16string script =
            u"( goalWordCount: " + std::u16string(String(string::fromUInt(goal)).text()) + u" grid: " + grid + u" )";
        waterWords::Level& level = makeLevel(script.c_str());
        for (std::uint32_t y = 0; y < rows.size(); ++y)
            for (std::uint32_t x = 0; x < rows[y].size(); ++x)
                if (waterWords::Tile* tile = level.tileAt(math::GridAddress(x, y))) {
                    tile->setLetter(static_cast<char16_t>(rows[y][x]));
                    tile->setPosition(waterWords::Level::cellPosition(math::GridAddress(x, y)));
                    tile->setState(waterWords::Tile::READY);
                }
        level.setState(waterWords::Level::PLAY);
        scriptNotes().clear();
        return level;
    }

    // The window pixel of a cell's middle.
    math::Vector2D pixelOf(std::uint32_t x, std::uint32_t y) const {
        return engine->view().worldToScreen(waterWords::Level::cellPosition(math::GridAddress(x, y)));
    }
    static framework::Event mouse(int kind, const math::Vector2D& at, int buttons = framework::MOUSE_BUTTON_LEFT) {
        framework::Event event(kind, math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
                               buttons);
        event.setButton(framework::MOUSE_BUTTON_LEFT);
        return event;
    }
    // A click on the cell as the player makes it: the mouse moves there,
    // presses and lets go. Whether the press was taken.
    bool click(std::uint32_t x, std::uint32_t y) {
        waterWords::Level& level = *engine->level();
        level.handleEvent(mouse(framework::Event::MOUSE_MOTION, pixelOf(x, y), 0));
        const bool taken = level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, pixelOf(x, y)));
        level.handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, pixelOf(x, y), 0));
        return taken;
    }
    // The addresses of the level's word, as (x, y) pairs.
    static std::vector<std::pair<unsigned, unsigned>> chosen(const waterWords::Level& level) {
        std::vector<std::pair<unsigned, unsigned>> cells;
        for (const math::GridAddress& address : level.selection()) cells.emplace_back(address.x, address.y);
        return cells;
    }
    // Frames of the level alone.
    void frames(unsigned count, float step = 0.033f) {
        for (unsigned i = 0; i < count; ++i) engine->level()->update(step);
    }

    waterWords::WaterWords* engine = nullptr;
    user::Profile* player = nullptr;
    std::string initLog;
    std::string readLog;
};

}  // namespace waterwords_testing
