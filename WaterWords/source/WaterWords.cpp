/*
 * Builds the word minigame engine, registers it by name, and defines the three script builtins,
 * which reach the running level through currentEngine. Startup loads the main word list, the
 * clues, the letter pool and the wave definitions. createLevel, play and end make, start and
 * retire the level. A level retired by end is parked in m_retired until the next update clears it,
 * so a level whose own call led to end is not destroyed while that call runs. Scripts started at a
 * world point receive that point and its window pixel through the 2D view. Riddle progress is kept
 * per game path in the player's profile. centreViewOnGrid shifts the view so the level's tiles are
 * centred on screenCenter.
 */
#include "WaterWords/source/WaterWords.h"

#include "WaterWords/source/LetterGrid.h"
#include "WaterWords/source/Tile.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "bang/Array.h"
#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "game/GameEngines.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "sceneItems/LevelWater.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace waterWords {

namespace {

// A function-local static, built on first use and shared by the constructor and the registration.
const Symbol& waterWordsName() {
    static const Symbol name(u"waterWords");
    return name;
}

framework::GameEngine* makeWaterWords() { return new WaterWords(); }

// A null text and a text whose first character is zero both count as blank.
bool isBlank(Symbol name) { return !name.text() || !*name.text(); }

// The running word level; null between levels and in other games.
Level* runningLevel() {
    WaterWords* engine = currentEngine();
    // currentEngine's dynamic_cast yields null when another game's engine runs, so this returns
    // null then too.
    return engine ? engine->level() : nullptr;
}

// The current level's word; the empty string without a level.
void builtin_currentWord(bang::Interpreter& interpreter, std::int32_t&) {
    const Level* level = runningLevel();
    interpreter.push(bang::Token(level ? level->currentWord() : String()));
}

// The current level submits its word; nothing without a level or a word.
void builtin_submitWord(bang::Interpreter&, std::int32_t&) {
    Level* level = runningLevel();
    if (level && level->hasSelection()) level->submitWord();
}

void builtin_isAWord(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_isAWord");
    String word;
    // When popString fails, the builtin returns without pushing a result.
    if (!arguments.popString(u"word", word)) return;
    interpreter.push(bang::Token::fromBool(WaterWords::isAWord(word)));
}

struct WordBuiltin {
    const char16_t* name;
    bang::BuiltinFunction function;
};

// registerBuiltins walks this table both to define and to undefine, so an entry added here is
// registered and removed along with the others.
const WordBuiltin WORD_BUILTINS[] = {
    {u"currentWord", builtin_currentWord},
    {u"submitWord", builtin_submitWord},
    {u"isAWord", builtin_isAWord},
};

}  // namespace

WaterWords::WaterWords() : MinigameEngine(waterWordsName()) {}

WaterWords::~WaterWords() = default;

WaterWords* currentEngine() { return dynamic_cast<WaterWords*>(framework::currentGameEngine()); }

void registerEngine() { game::registerGameEngine(waterWordsName(), &makeWaterWords); }

// ---- life cycle ------------------------------------------------------------------------------------

void WaterWords::update(float step) {
    // Levels retired during the previous frame are destroyed here, before this frame can call into
    // the current level.
    m_retired.clear();
    MinigameEngine::update(step);
}

void WaterWords::engineInit() {
    static const Symbol LETTER_POOL(u"letterPool");
    MinigameEngine::engineInit();
    // The call loads the main list on its first use in the process; its result is not needed here.
    wordList();
    loadClues();
    setLetterPool(string(LETTER_POOL));
    readWaveDefinitions();
}

void WaterWords::engineShutdown() {
    MinigameEngine::engineShutdown();
    // loadClues appends to m_clues, so clearing it here keeps a restart from holding every riddle
    // twice.
    m_clues.clear();
    m_waveDefinitions.clear();
}

void WaterWords::play() {
    MinigameEngine::play();
    // m_level is null when createLevel was given a non-blank mode.
    if (m_level) m_level->beginPlay();
}

void WaterWords::end() {
    MinigameEngine::end();
    // The base waits while the engine calls into its level: then the level
    // stays until the request is carried out.
    if (state() != STATE_IDLE || !m_level) return;
    // A script of the level may have asked for this: the level's call still runs.
    m_retired.push_back(std::move(m_level));
}

String WaterWords::configPath() { return dataFolder(u"/WaterWords/config"); }

const minigame::OptionList* WaterWords::optionTable() const { return &waterWords::optionTable(); }

math::Vector2D WaterWords::screenCenter() { return math::Vector2D(280.0f, 300.0f); }

Symbol WaterWords::defaultSoundscape() {
    static const Symbol UNDERWATER(u"underwater");
    return UNDERWATER;
}

minigame::MinigameLevel* WaterWords::currentLevel() const { return m_level.get(); }

void WaterWords::registerBuiltins(bang::Dictionary& builtins, bool remove) {
    for (const WordBuiltin& builtin : WORD_BUILTINS) {
        if (remove)
            bang::undefineBuiltin(builtins, builtin.name);
        else
            bang::defineBuiltin(builtins, builtin.name, builtin.function);
    }
}

void WaterWords::updateHUD() {
    static const Symbol UPDATE_HUD(u"updateHUD");
    runProcedureWith(UPDATE_HUD);
}

void WaterWords::createLevel(Symbol mode) {
    // The old level goes before the mode is checked, so a non-blank mode leaves no level at all.
    m_level.reset();
    if (!isBlank(mode)) return;
    m_level = std::make_unique<Level>(*this);
    // Only the first level of the game path (index 0) turns the tutorial on.
    m_level->tutorial().setActive(levelIndex() == 0);
}

void WaterWords::defineLevelCompleteCharacters() { addLevelCompleteCharacter(Symbol(u"swaptopus")); }

// ---- letters and scripts -----------------------------------------------------------------------------

char16_t WaterWords::randomLetter() {
    const unsigned count = m_letterPool.numChars();
    if (count == 0) {
        // The flag keeps the warning to the first empty draw; every draw from an empty pool
        // returns 0.
        if (!m_emptyPoolReported)
            error::warning(u"" __FILE__, __LINE__, "waterWords::WaterWords::randomLetter",
                           u"the letter pool (the string 'letterPool') is empty: the tiles keep their letters", false);
        m_emptyPoolReported = true;
        return 0;
    }
    // Example: for the pool "AAB", count is 3 and indices 0 and 1 both give 'A', so 'A' comes
    // twice as often as 'B'.
    return m_letterPool.charAt(static_cast<unsigned>(math::random()) % count);
}

namespace {

// ( worldPosition: screenPosition: ) of a world point and its window pixel.
bang::Token pointArguments(const math::Vector2D& worldPoint, const math::Vector2D& screenPoint) {
    static const Symbol WORLD_POSITION(u"worldPosition");
    static const Symbol SCREEN_POSITION(u"screenPosition");
    bang::Dictionary arguments;
    arguments.insert(WORLD_POSITION, worldPoint.toArray());
    arguments.insert(SCREEN_POSITION, screenPoint.toArray());
    return bang::Token(arguments);
}

}  // namespace

bang::Interpreter* WaterWords::callScriptAt(Symbol procedure, const math::Vector2D& worldPoint) {
    bang::Interpreter* process = scriptManager().spawnByName(procedure);
    // The argument is pushed before the process runs, so the procedure finds the dictionary as its
    // argument.
    if (process) process->push(pointArguments(worldPoint, view().worldToScreen(worldPoint)));
    return process;
}

void WaterWords::runScriptAt(Symbol procedure, const math::Vector2D& worldPoint) {
    runProcedureWith(procedure, {pointArguments(worldPoint, view().worldToScreen(worldPoint))});
}

// ---- clues --------------------------------------------------------------------------------------------

void WaterWords::loadClues() {
    const bang::Array program = bang::load(configPath() + u"/clues.!");
    // An empty program (for example a missing or empty file) leaves the engine with no clues.
    if (program.size() == 0) return;
    bang::Interpreter* process = scriptManager().spawnUnnamed(program);
    if (!process) return;
    process->runToCompletion();
    const bang::Array& left = process->operands();
    // The file is run to its end and must leave exactly one array on the operand stack. Each
    // element of that array is one clue.
    if (left.size() == 1 && left.get(0).type() == bang::TYPE_ARRAY) {
        const bang::Array elements = left.get(0).array();
        for (unsigned i = 0; i < elements.size(); ++i) {
            Clue clue;
            // A non-dictionary element is reported but still adds a default Clue, so clue indices
            // keep matching positions in the file.
            if (elements.get(i).type() == bang::TYPE_DICT)
                clue.read(elements.get(i).dictionary());
            else
                logReportf(u"waterWords::WaterWords::loadClues: clue %u of clues.! is no dictionary", i);
            m_clues.push_back(clue);
        }
    } else {
        logReport(u"waterWords::WaterWords::loadClues: clues.! leaves no array of clues; there are no riddles");
    }
    scriptManager().runToCompletion(process);
}

unsigned WaterWords::currentClueIndex() const {
    static const Symbol CLUE_INDEX(u"clueIndex");
    const user::Profile* profile = user::UserManager::currentProfile();
    // With no profile, no "clueIndex" dictionary or no entry for this game path, the index stays
    // 0.
    if (!profile) return 0;
    const bang::Dictionary game = profile->subDictionary(name());
    bang::Dictionary indices;
    if (!bang::lookup(game, CLUE_INDEX, bang::TYPE_DICT, indices)) return 0;
    unsigned index = 0;
    bang::lookup(indices, profile->gamePath(name()), bang::TYPE_NUM, index);
    return index;
}

void WaterWords::advanceClueIndex() {
    static const Symbol CLUE_INDEX(u"clueIndex");
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile || m_clues.empty()) return;
    // Example with 3 clues: index 2 moves to (2 + 1) % 3 = 0, back to the first riddle.
    const unsigned next = (currentClueIndex() + 1) % static_cast<unsigned>(m_clues.size());
    bang::Dictionary game = profile->subDictionary(name());
    // A copy: the record keeps its old dictionary until the new one is stored.
    bang::Dictionary indices;
    const bang::Token* kept = game.lookup(CLUE_INDEX);
    // Entries for other game paths are copied over, so storing this path's index does not erase
    // theirs.
    if (kept && kept->type() == bang::TYPE_DICT) indices.insertAll(kept->dictionary());
    indices.insert(profile->gamePath(name()), bang::Token(static_cast<float>(next)));
    game.insert(CLUE_INDEX, bang::Token(indices));
    profile->storeSubDictionary(name(), game);
}

// ---- the view and the waves ------------------------------------------------------------------------------

void WaterWords::centreViewOnGrid() {
    if (!m_level) return;
    const LetterGrid& grid = m_level->grid();
    const std::uint32_t width = grid.width(), height = grid.height();
    // The minimums start at the largest cell and the maximums at 0, so the first tile found
    // tightens both bounds. Signed 64-bit values keep width - 1 representable when the width is 0.
    std::int64_t minX = static_cast<std::int64_t>(width) - 1, minY = static_cast<std::int64_t>(height) - 1;
    std::int64_t maxX = 0, maxY = 0;
    bool anyTile = false;
    for (std::uint32_t x = 0; x < width; ++x)
        for (std::uint32_t y = 0; y < height; ++y) {
            if (!grid.tileAt(x, y)) continue;
            anyTile = true;
            if (x < minX) minX = x;
            if (y < minY) minY = y;
            if (x > maxX) maxX = x;
            if (y > maxY) maxY = y;
        }
    if (!anyTile) {
        // Without tiles, the box collapses to the grid's middle cell.
        minX = maxX = width / 2;
        minY = maxY = height / 2;
    }
    const math::Vector2D low = LetterGrid::cellPosition(
        math::GridAddress(static_cast<std::uint32_t>(minX), static_cast<std::uint32_t>(minY)));
    const math::Vector2D high = LetterGrid::cellPosition(
        math::GridAddress(static_cast<std::uint32_t>(maxX), static_cast<std::uint32_t>(maxY)));
    // The centre is the midpoint of the cell positions at the two corners of the tiles' bounding
    // box.
    const math::Vector2D centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f);
    video::View2D& view2D = view();
    const math::Vector2D middle = screenCenter();
    // Example: if the centre's lengths map to (100, 50) pixels, the origin becomes (180, 250),
    // putting the centre on (280, 300).
    view2D.m_screenOrigin = math::Vector2D(middle.x - view2D.lengthToScreenX(centre.x),
                                           middle.y - view2D.lengthToScreenY(centre.y));
}

water::Waves* WaterWords::createWaves(Symbol name) const { return video::makeWaves(m_waveDefinitions, name); }

void WaterWords::readWaveDefinitions() {
    static const Symbol DEFINE_WAVES(u"defineWaves");
    bang::ScriptManager::dictionaryVariable(m_waveDefinitions, scriptManager(), DEFINE_WAVES);
    scriptManager().removeHalted();
}

}  // namespace waterWords
