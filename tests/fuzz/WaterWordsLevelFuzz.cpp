// The word game's data from any bytes: a level dictionary (its camera,
// background, goal, waves, pages and letter grid; wrong types included), the
// riddles file (an array of clues or of anything else), the options and the
// letter pool and the tutorial's seed word, on a normal, tutorial or
// challenge level (an input byte chooses) with a challenge list that may be
// empty. They are read into a fresh engine and a level of its own; play
// begins, 60 frames of 0.033 s run with tiles chosen, clicks and drags, words
// submitted (also through the builtins), swaptopuses filled, chosen and
// swapping, bonus rounds begun and answered, tutorial displays closed and the
// treasure chest and bonus drawn; the level is drawn, its grid searched for
// every word, its results taken; then the engine goes.
//
// Input form: the dictionaries, bytes and numbers in the order the target asks
// for them (see FuzzDictionaryBytes.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzDictionaryBytes.h"
#include "FuzzGameApplication.h"
#include "FuzzMinigame.h"
#include "FuzzSupport.h"
#include "Marova2/Marova2.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "animation/SkeletonAssets.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "container/Vector.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "game/GameBuiltins.h"
#include "gui/PageManager.h"
#include "gui/PageManagerServices.h"
#include "math/GridAddress.h"
#include "math/Point.h"
#include "minigame/GameData.h"
#include "minigame/LevelResults.h"
#include "platform/System.h"
#include "string/WordList.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/DirectXCanvas.h"

namespace {

const char16_t* const WATER_WORDS_KEYS[] = {
    u"cameraPosition", u"cameraPitch", u"background", u"goalWordCount", u"waves", u"grid",
    u"levelCompleteCharacter", u"soundscape", u"pages", u"complete", u"help",
    u"hint", u"answer", u"alternates",
    u"initialSwaps", u"seedWords", u"bonusCountdown", u"bonusTimeLimit", u"challengeReplaceLetters",
    u"challengeShowKeyWord", u"debug3D",
};
const char16_t* const WATER_WORDS_SYMBOLS[] = {
    u"waterWordsBackground", u"calm", u"rough", u"missing", u"", u"true", u"false", u"levelComplete", u"menu",
};
const char16_t* const LETTER_POOLS[] = {u"", u"a", u"aab", u"etaoinshrdlucmfw", u"\u00e9\u00df"};
const char16_t* const SEED_WORDS[] = {u"", u"sea", u"aaaaaaaaaaaaaaaaaaaaaaaaa", u"t"};
const char16_t* const TRIED_WORDS[] = {u"", u"sea", u"seal", u"aaaaaa", u"tea", u"ocean"};

std::string& configFolder() {
    static std::string folder;
    return folder;
}

using fuzzing::writeText;

void writeWords(const std::string& name, const std::vector<const char16_t*>& words) {
    container::Vector<String> list;
    for (const char16_t* word : words) list.put(String(word));
    xstring::WordList::saveCompiled(list, string::fromUtf8(configFolder() + "/" + name));
}

// Once per process: the application with its builtins, page services, the
// game data of "waterWords" (a stage of a first, a normal and a challenge
// level) and a player; the game's folder among the scratch files with its
// scripts, pages and main word list.
void setUpWordGame() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::filesystem::path scratch = fuzzing::startGameApplication("waterwords");
    configFolder() = (scratch / "WaterWords" / "config").string();
    std::filesystem::create_directories(configFolder());
    writeText(configFolder() + "/scripts.!",
              "( defineMinigameObjects: { [ ] } defineMinigameCharacter2Ds: { [ ] } defineStrings: { ( letterPool: \"a\" tutorialWord: seedWord bonusTitle: \"B\" ) } "
              "defineTutorial: { ( displays: [ ( name: 'note' text: \"A note\" ) ] events: [ "
              "( name: 'invalidWord' display: 'note' threshold: 3 ) ( name: 'wordDuplicated' display: 'note' ) ] ) } "
              "preloadEngineResources: { } showGameInterface: { } hideGameInterface: { } "
              "updateHUD: { } defineWaves: { ( calm: ( resolution: [ 4 4 ] ) rough: [ 1 2 ] ) } "
              "currentWordScore: { 10 } tileSelected: { pop } tileEntered: { pop } invalidWord: { pop } "
              "wordCreated: { pop } keyLetterCreated: { pop } bubblePopped: { pop } matchEffect: { pop } "
              "keyLetterEarned: { pop } keyLetterInserted: { pop } swaptopusExitBottle: { pop } "
              "swapTileSelected: { pop currentWord pop } tileSwapped: { pop \"sea\" isAWord pop } "
              "bonusFound: { submitWord } bonusTimeExpired: { } cancelSwap: { } )");
    writeText(configFolder() + "/pages.!",
              "( background: ( name: 'waterWordsBackground' layer: 'background' ) page "
              "complete: ( name: 'levelComplete' layer: 'menu' modal: 'true' ) page )");
    writeWords("words.cmp", {u"aaa", u"aaaa", u"aaaaa", u"ant", u"eat", u"sea", u"seal", u"tea", u"ten"});
    fuzzing::defineOneStageGame(u"waterWords", {u"level0.!", u"level1.!", u"challenge.!"});
    user::UserManager& users = user::UserManager::instance();
    users.addProfile(String(u"Fuzz"));
    users.loadProfile(String(u"Fuzz"));
    user::UserManager::currentProfile()->setGamePath(Symbol(u"waterWords"), Symbol(u"main"));
}

// Sometimes a grid of rows of bubbles (1), holes (0) and other numbers.
void addGrid(bang::Dictionary& level, fuzzing::DictionaryBytes& bytes) {
    if (bytes.byte() % 3 == 0) return;
    bang::Array rows;
    const unsigned height = bytes.byte() % 11;
    for (unsigned y = 0; y < height; ++y) {
        bang::Array row;
        const unsigned width = bytes.byte() % 10;
        for (unsigned x = 0; x < width; ++x) {
            const std::uint8_t cell = bytes.byte();
            row.append(bang::Token(cell < 200 ? static_cast<float>(cell % 2) : bytes.number()));
        }
        rows.append(bang::Token(row));
    }
    level.insert(Symbol(u"grid"), bang::Token(rows));
}

framework::Event fuzzEvent(fuzzing::DictionaryBytes& bytes, const waterWords::WaterWords& engine) {
    // Near a cell mostly; anywhere in or beyond the window otherwise.
    const std::uint8_t x = bytes.byte(), y = bytes.byte();
    math::Point at(x * 4 - 100, y * 3 - 100);
    if (bytes.byte() & 1) {
        const math::Vector2D cell = engine.view().worldToScreen(
            waterWords::Level::cellPosition(math::GridAddress(x % 9, y % 11)));
        at = math::Point(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
    switch (bytes.byte() % 4) {
    case 0: {
        framework::Event down(framework::Event::MOUSE_BUTTON_DOWN, at, framework::MOUSE_BUTTON_LEFT);
        down.setButton(framework::MOUSE_BUTTON_LEFT);
        return down;
    }
    case 1: {
        framework::Event up(framework::Event::MOUSE_BUTTON_UP, at, 0);
        up.setButton(framework::MOUSE_BUTTON_LEFT);
        return up;
    }
    case 2: return framework::Event(framework::Event::MOUSE_MOTION, at, framework::MOUSE_BUTTON_LEFT);
    default: return framework::Event(framework::Event::MOUSE_MOTION, at, 0);
    }
}

// The word builtins, as the game's buttons and scripts call them.
void runBuiltins(waterWords::WaterWords& engine, std::uint8_t which) {
    static const char16_t* const CALLS[] = {u"submitWord", u"currentWord isAWord pop", u"3 isAWord", u"isAWord"};
    bang::ScriptManager& scripts = engine.scriptManager();
    scripts.runToCompletion(scripts.spawnUnnamed(bang::Parser::translate(String(CALLS[which % 4]), String(u"fuzz.!"))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUpWordGame();
    static video::DirectXCanvas canvas;
    fuzzing::DictionaryBytes bytes(data, size, WATER_WORDS_KEYS, WATER_WORDS_SYMBOLS);

    bang::Dictionary levelData = bytes.dictionary(1);
    addGrid(levelData, bytes);
    bang::Array clues;
    const unsigned clueCount = bytes.byte() % 5;
    for (unsigned i = 0; i < clueCount; ++i)
        clues.append(bytes.byte() % 4 == 0 ? bytes.value(1) : bang::Token(bytes.dictionary(1)));
    const bang::Dictionary optionData = bytes.dictionary(1);

    // The riddles file: the array, or some other value.
    writeText(configFolder() + "/clues.!",
              (bytes.byte() % 6 == 0 ? bytes.value(1) : bang::Token(clues)).toDisplayString().toUtf8());
    // The challenge list is read again: empty, or with a key word too long for any grid.
    waterWords::WaterWords::unloadWordLists();
    if (bytes.byte() & 1)
        writeWords("wordsChallenge.cmp", {});
    else
        writeWords("wordsChallenge.cmp", {u"seal", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"});
    user::UserManager::currentProfile()->setGameLevel(Symbol(u"waterWords"), bytes.byte() % 3);

    auto* engine = new waterWords::WaterWords();
    framework::setCurrentGameEngine(engine);
    // The tutorial's seed word: a global the strings read.
    engine->scriptManager().globals().insert(Symbol(u"seedWord"), bang::Token(String(SEED_WORDS[bytes.byte() % 4])));
    engine->engineInit();
    engine->optionsFromDictionary(optionData);
    bang::Dictionary written;
    engine->optionsToDictionary(written);
    engine->setLetterPool(String(LETTER_POOLS[bytes.byte() % 5]));
    engine->advanceClueIndex();
    if (engine->currentClueIndex() >= engine->clues().size() && !engine->clues().empty()) __builtin_trap();

    engine->createLevel(Symbol::empty());
    if (waterWords::Level* level = engine->level()) {
        level->read(levelData);
        level->beginPlay();
        for (unsigned frame = 0; frame < 60; ++frame) {
            switch (bytes.byte() % 6) {
            case 0: {
                const std::uint32_t column = bytes.byte() % 12;
                level->selectTile(math::GridAddress(column, bytes.byte() % 12));
                break;
            }
            case 1: level->submitWord(); break;
            case 2: level->handleEvent(fuzzEvent(bytes, *engine)); break;
            case 3: level->setState(waterWords::Level::PLAY); break;
            case 4: {
                const std::uint8_t action = bytes.byte();
                switch (action % 8) {
                case 0: level->fillSwaptopus(static_cast<float>(bytes.byte()) / 64.0f); break;
                case 1: level->selectSwaptopus(bytes.byte() % 4); break;
                case 2: {
                    const std::uint32_t column = bytes.byte() % 12;
                    level->swapTileClicked(math::GridAddress(column, bytes.byte() % 12));
                    break;
                }
                case 3: level->bonusWord().beginBonus(static_cast<std::int32_t>(bytes.byte() % 6) - 1); break;
                case 4: level->bonusWord().checkWord(String(TRIED_WORDS[bytes.byte() % 6])); break;
                case 5: engine->hideTutorialDisplay(); break;
                case 6: {
                    const auto letter = static_cast<char16_t>(u'a' + bytes.byte() % 26);
                    const float fromX = bytes.number();
                    const float fromY = bytes.number();
                    level->treasureChest().keyLetterEarned(letter, math::Vector2D(fromX, fromY));
                    break;
                }
                default: runBuiltins(*engine, bytes.byte()); break;
                }
                break;
            }
            default: break;
            }
            level->update(0.033f);
            engine->update(0.033f);
        }
        level->render(canvas);
        level->treasureChest().render(canvas);
        level->bonusWord().render(canvas);
        std::vector<String> words;
        level->grid().findAllWords(waterWords::WaterWords::wordList(), words);
        const minigame::LevelResults& results = level->results();
        (void)results;
        level->bonusSandDollars();
    }

    engine->engineShutdown();
    framework::deleteCurrentGameEngine();
    waterWords::options() = waterWords::Options();
    GUI::PageManager::instance()->purgeRemovedPages();
    Framework::instance()->scriptManager().removeHalted();
    return 0;
}
