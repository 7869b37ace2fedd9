#pragma once
// waterWords::WaterWords: the engine of the word minigame, "waterWords". The
// engine switch makes it by name (registerEngine); its data lie in the data
// folder's "/WaterWords/config" (any letter case): scripts.!, pages.!,
// options.! (WaterWordsOptions.h), clues.! (the riddles, Clue.h), the level
// files, and the two compiled word lists.
//
// Word lists: "words.cmp" (the words that count) and "wordsChallenge.cmp"
// (the key words of challenge levels), UTF-16LE words each ended by a 16-bit
// zero, in code-unit order (xstring::WordList). Each is loaded once per
// process, the main list when an engine starts, the challenge list when first
// asked for. A missing list ends the program (a broken install); a list older
// than its text form ("words.txt", "wordsChallenge.txt": only their times are
// read) is reported ("Compiled word file is out of date: <path>") and used.
//
// The engine owns the level (WaterWordsLevel.h), made for the empty level
// mode only, with the tutorial on the first level of a game path. It keeps the
// letter pool (the engine string "letterPool"), the clues (read again each time
// the engine starts), the wave definitions (the script variable
// "defineWaves"), and each game path's next riddle in the player's profile
// ("waterWords" record, "clueIndex": a dictionary from path to index).
//
// Its 2D view puts the middle of the grid's tiles on (280, 300). The scripts
// it runs by name: "updateHUD" every frame, and those of the level and its
// pieces. A level that ends while a call into it still runs (a script it
// started moved the player on) is kept until the engine's next frame.

#include <memory>
#include <vector>

#include "WaterWords/source/Clue.h"
#include "bang/Dictionary.h"
#include "math/Vector2D.h"
#include "minigame/MinigameEngine.h"

namespace bang {
class Interpreter;
}
namespace water {
class Waves;
}
namespace xstring {
class WordList;
}

namespace waterWords {

class Level;

class WaterWords : public minigame::MinigameEngine {
public:
    WaterWords();
    ~WaterWords() override;

    // ---- framework::GameEngine --------------------------------------------------------------------
    // The levels that ended go; then the base's frame.
    void update(float step) override;
    // The base's; the main word list, the clues, the letter pool, the waves.
    void engineInit() override;
    // The base's; the clues and the wave definitions go (the word lists stay).
    void engineShutdown() override;
    // The base's; then the level's play begins.
    void play() override;
    // The base's; the level goes.
    void end() override;
    String configPath() override;
    const minigame::OptionList* optionTable() const override;
    // (280, 300).
    math::Vector2D screenCenter() override;

    // ---- minigame::MinigameEngine ---------------------------------------------------------------------
    // "underwater".
    Symbol defaultSoundscape() override;
    minigame::MinigameLevel* currentLevel() const override;
    // "currentWord" (the current level's word, empty without a level),
    // "submitWord" (the level submits its word, when it has one) and
    // "isAWord" (word: string; whether the main list holds it).
    void registerBuiltins(bang::Dictionary& builtins, bool remove) override;
    // Runs "updateHUD" to its end.
    void updateHUD() override;
    // The old level goes; the empty mode makes a level, with the tutorial on
    // the path's first level. Any other mode makes none.
    void createLevel(Symbol mode) override;
    // "swaptopus".
    void defineLevelCompleteCharacters() override;

    // ---- the word game ------------------------------------------------------------------------------
    Level* level() const { return m_level.get(); }
    // The lists of the process, loaded on the first call (see above).
    static xstring::WordList& wordList();
    static xstring::WordList& challengeWordList();
    // Forgets both lists, so that the next call loads them again (tests).
    static void unloadWordLists();
    // Whether the main list holds the word exactly.
    static bool isAWord(const String& word);

    const String& letterPool() const { return m_letterPool; }
    void setLetterPool(const String& pool) { m_letterPool = pool; }
    // A letter of the pool drawn at random: one that occurs n times comes n
    // times as often. An empty pool gives 0 (warned once per engine start).
    char16_t randomLetter();

    // A process of the procedure with one argument, ( worldPosition: screenPosition: ),
    // the world point and its window pixel through the 2D view; null when the
    // scripts lack the procedure. The caller runs it or lets the frame run it.
    bang::Interpreter* callScriptAt(Symbol procedure, const math::Vector2D& worldPoint);
    // The same, run to its end at once.
    void runScriptAt(Symbol procedure, const math::Vector2D& worldPoint);

    // The riddles, in file order.
    const std::vector<Clue>& clues() const { return m_clues; }
    // The player's next riddle on the current game path (0 when none is kept).
    unsigned currentClueIndex() const;
    // Moves the current game path on to the next riddle, round to the first
    // after the last. Nothing without clues.
    void advanceClueIndex();

    // The view's screen origin moves so that the middle of the level's tiles
    // lies on screenCenter.
    void centreViewOnGrid();
    // A new water (the caller owns it) of the wave definition of the name.
    water::Waves* createWaves(Symbol name) const;
    const bang::Dictionary& waveDefinitions() const { return m_waveDefinitions; }
    void readWaveDefinitions();
    void loadClues();

private:
    String m_letterPool;
    std::vector<Clue> m_clues;
    std::unique_ptr<Level> m_level;
    // Levels that ended during a call into them, deleted at the next frame.
    std::vector<std::unique_ptr<Level>> m_retired;
    bang::Dictionary m_waveDefinitions;
    bool m_emptyPoolReported = false;
};

// The current game engine when it is the word game's; null otherwise.
WaterWords* currentEngine();

// Registers "waterWords" with the engine switch.
void registerEngine();

}  // namespace waterWords
