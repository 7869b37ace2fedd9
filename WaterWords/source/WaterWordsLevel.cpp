/*
 * Runs the word level's life outside drawing and input: reading a level file into camera, scene,
 * backdrop, goal and grid, dealing letters and setting up play, and stepping every piece each
 * frame. update() advances tiles, word matches, swaptopuses, the chest or the found words and star
 * meter, then calls updateState(), which moves the state machine from dealing to play to goal
 * reached or challenge complete. The swaptopus methods share m_selectedSwaptopus, which is set
 * when one is selected and cleared by cancelSwap() or once its state leaves the reaching-to-riding
 * range. Results and bonus sand dollars are derived from m_foundWords.
 */
#include "WaterWords/source/WaterWordsLevel.h"

#include <algorithm>

#include "WaterWords/source/FoundWord.h"
#include "WaterWords/source/Tile.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "WaterWords/source/WordMatch.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "framework/Input.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "string/WordList.h"
#include "video/RenderGroupTable.h"
#include "water/Waves.h"

namespace waterWords {

namespace {

// Context name passed to every lookup and log report made while reading a level file.
const char16_t* const LEVEL_READER = u"waterWords::Level::read";

// Blank means the symbol has no text or its text is empty; a blank "waves" entry removes the
// waves.
bool isBlankSymbol(Symbol name) { return !name.text() || !*name.text(); }

// A function-local static, so the name exists before the constructor registers the group under it.
const Symbol& effectsName() {
    static const Symbol name(u"waterWordsEffects");
    return name;
}

}  // namespace

Level::Level(WaterWords& engine)
    : MinigameLevel(engine), m_tutorial(*this), m_bonusWord(*this), m_treasureChest(&engine), m_effects(effectsName()) {
    m_camera.setProjection(video::Camera::PERSPECTIVE);
    m_camera.setPosition(math::Vector3D(0.0f, 8.0f, 30.0f));
    m_camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_cameraPitch);
    m_camera.setClipFar(3000.0f);
    m_treasureChest.setPosition(610.0f, 220.0f);
    for (unsigned i = 0; i < SWAPTOPUS_COUNT; ++i) {
        auto swaptopus = std::make_unique<Swaptopus>(*this, 0.75f);
        // Bottles sit 40 pixels apart leftward along y = 35: index 0 at x = 200, 1 at 160, 2 at
        // 120.
        swaptopus->setBottlePosition(math::Vector2D(200.0f - 40.0f * static_cast<float>(i), 35.0f));
        swaptopus->putInBottle();
        m_swaptopuses.push_back(std::move(swaptopus));
    }
    m_starMeter.setPosition(600.0f, 500.0f);
    m_starMeter.m_maxWidth = 150.0f;
    m_starMeter.m_alignment = math::Vector2D(0.0f, 0.5f);
    // Registered in the global table for the level's lifetime; the destructor takes it out again.
    video::RenderGroupTable::instance().add(&m_effects);
}

Level::~Level() {
    // A level made after this one may have put its own group under the name.
    if (video::RenderGroupTable::exists() && video::RenderGroupTable::instance().group(effectsName()) == &m_effects)
        video::RenderGroupTable::instance().remove(&m_effects);
}

// The downcast holds because the constructor only accepts a WaterWords engine.
WaterWords& Level::words() const { return static_cast<WaterWords&>(engine()); }

bool Level::isChallenge() const { return engine().isChallengeLevel(); }

// ---- reading ------------------------------------------------------------------------------------------

void Level::read(const bang::Dictionary& levelDictionary) {
    static const Symbol GOAL_WORD_COUNT(u"goalWordCount");
    static const Symbol WAVES(u"waves");
    // The base class reads its own keys first; the level's keys follow.
    MinigameLevel::read(levelDictionary);

    minigame::readLevelCamera(levelDictionary, m_camera, m_cameraPitch, LEVEL_READER);
    minigame::readLevelScene(levelDictionary, Symbol(u"scene3D"), m_scene, LEVEL_READER);
    minigame::readLevelBackdrop(levelDictionary, m_background, LEVEL_READER);
    bang::lookup(levelDictionary, GOAL_WORD_COUNT, bang::TYPE_NUM, m_goalWordCount, LEVEL_READER);
    readGrid(levelDictionary);
    Symbol wavesName;
    // Waves change only when the key is present; a level without "waves" keeps whatever it had.
    if (bang::lookup(levelDictionary, WAVES, bang::TYPE_SYMBOL, wavesName, LEVEL_READER)) {
        m_wavesName = wavesName;
        m_waves.reset(isBlankSymbol(wavesName) ? nullptr : words().createWaves(wavesName));
    }
    // Only the engine's current level moves the view; a level read in the background leaves it
    // alone.
    if (words().level() == this) words().centreViewOnGrid();
}


void Level::readGrid(const bang::Dictionary& levelDictionary) {
    static const Symbol GRID(u"grid");
    bang::Array rows;
    // Without a "grid" array the old grid, selection and swaptopus stay as they were.
    if (!bang::lookup(levelDictionary, GRID, bang::TYPE_ARRAY, rows, LEVEL_READER)) return;
    // Old selections, hover and the swap in progress point at cells of the old grid, so they are
    // dropped before it is reset.
    clearSelection();
    m_hovering = false;
    m_selectedSwaptopus = nullptr;
    std::uint32_t height = rows.size();
    // The first row sets the width; if it is not an array the width is 0 and the grid has no
    // cells.
    std::uint32_t width = height > 0 && rows.get(0).type() == bang::TYPE_ARRAY ? rows.get(0).array().size() : 0;
    // Both sides are clamped to MAX_GRID_SIDE, e.g. 70 rows of 80 become 64 by 64, and the cut is
    // logged.
    if (width > MAX_GRID_SIDE || height > MAX_GRID_SIDE) {
        logReportf(u"%s: the grid of %u by %u cells is cut to %u by %u", LEVEL_READER, width, height,
                   std::min(width, MAX_GRID_SIDE), std::min(height, MAX_GRID_SIDE));
        width = std::min(width, MAX_GRID_SIDE);
        height = std::min(height, MAX_GRID_SIDE);
    }
    m_grid.reset(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const bang::Token& row = rows.get(y);
        // A row that is not an array leaves that whole row as holes.
        if (row.type() != bang::TYPE_ARRAY) continue;
        const bang::Array& cells = row.array();
        // A row shorter than the first: its missing cells are holes.
        const std::uint32_t count = std::min<std::uint32_t>(width, cells.size());
        for (std::uint32_t x = 0; x < count; ++x) {
            const bang::Token& cell = cells.get(x);
            // Example: rows [[1,0,1],[1,1]] give a 3 by 2 grid with tiles at (0,0), (2,0), (0,1)
            // and (1,1); (2,1) is a hole.
            if (cell.type() == bang::TYPE_NUM && cell.number() != 0.0f) m_grid.addTile(math::GridAddress(x, y));
        }
    }
}

void Level::begin() {
    // The pass-down through the backdrop page first (its labels start their
    // text animations over), then the scene's items start again.
    minigame::restartBackdrop(m_background);
    m_scene.resetTimes();
}

// ---- play ------------------------------------------------------------------------------------------------

void Level::dealLetter(Tile& tile) {
    const char16_t letter = words().randomLetter();
    // A letter of 0 means the pool gave nothing; the tile keeps its old letter.
    if (letter) tile.setLetter(letter);
}

void Level::beginPlay() {
    for (unsigned i = 0; i < SWAPTOPUS_COUNT; ++i) {
        // A swaptopus is released only when the tutorial is inactive and its index is below
        // initialSwaps; with initialSwaps 1, index 0 is free and 1 and 2 stay bottled.
        if (!m_tutorial.isInactive() || static_cast<int>(i) >= options().initialSwaps)
            m_swaptopuses[i]->putInBottle();
        else
            m_swaptopuses[i]->release();
    }
    for (const math::GridAddress& address : m_grid.tileAddresses()) dealLetter(*m_grid.tileAt(address));
    // The seed word goes in after every tile is dealt, so its letters overwrite the random ones.
    m_tutorial.insertSeedWord();
    // Challenge levels hide the key word instead of starting a bonus round, and a running tutorial
    // defers the bonus round.
    if (isChallenge())
        setUpChallenge();
    else if (m_tutorial.isInactive())
        m_bonusWord.beginBonus(0);
    // Tiles start rising only after all letters are placed, so each rises showing its final
    // letter.
    for (const math::GridAddress& address : m_grid.tileAddresses()) m_grid.tileAt(address)->rise(cellPosition(address));
}

void Level::setUpChallenge() {
    // The chest is reset before the early return, so an empty word list still leaves an empty
    // chest.
    m_treasureChest.reset();
    const xstring::WordList& keyWords = WaterWords::challengeWordList();
    if (keyWords.numWords() == 0) {
        error::warning(u"" __FILE__, __LINE__, "waterWords::Level::setUpChallenge",
                       u"the challenge word list is empty: the level has no key word", false);
        return;
    }
    const String keyWord(keyWords.word(static_cast<unsigned>(math::random()) % keyWords.numWords()));
    // Addresses are drawn without replacement: the chosen slot is overwritten by the last and
    // popped, so every key letter lands on a different tile.
    std::vector<math::GridAddress> pool = m_grid.tileAddresses();
    if (keyWord.numChars() > pool.size())
        error::warning(u"" __FILE__, __LINE__, "waterWords::Level::setUpChallenge",
                       String(u"the key word '") + keyWord + u"' is longer than the grid has tiles: only its first " +
                           string::fromUInt(static_cast<unsigned>(pool.size())) + u" letters are hidden",
                       false);
    // Stops when the pool runs out; a 7-letter key word in a 5-tile grid hides only its first 5
    // letters, as warned above.
    for (unsigned i = 0; i < keyWord.numChars() && !pool.empty(); ++i) {
        const std::size_t at = static_cast<std::size_t>(math::random()) % pool.size();
        Tile* tile = m_grid.tileAt(pool[at]);
        pool[at] = pool.back();
        pool.pop_back();
        tile->setLetter(keyWord.charAt(i));
        tile->setKey(true);
        // The chest learns the key letters in word order, not in the order of the tiles chosen.
        m_treasureChest.addKeyLetter(keyWord.charAt(i));
    }
}

bool Level::isGoalReached() const {
    if (isChallenge()) return m_treasureChest.state() == TreasureChest::OPEN;
    // updateState() also waits for no modal page before acting on this same count.
    return m_foundWords.size() >= m_goalWordCount;
}

void Level::setState(std::int32_t state) {
    // Setting the current state again does not restart m_stateTime.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    // The tutorial starts only on entering play, after the dealing has finished.
    case PLAY: m_tutorial.start(); break;
    case GOAL_REACHED:
    case CHALLENGE_COMPLETE:
        // Both endings drop every tile; GOAL_REACHED then waits GOAL_TIME before COMPLETE.
        for (const math::GridAddress& address : m_grid.tileAddresses()) m_grid.tileAt(address)->fallAway();
        break;
    default: break;
    }
}

void Level::onTutorialDisplayClosed(Symbol displayName) { m_tutorial.tutorialDisplayHidden(displayName); }

// ---- the frame --------------------------------------------------------------------------------------------

void Level::update(float step) {
    m_stateTime += step;
    for (std::uint32_t x = 0; x < m_grid.width(); ++x)
        for (std::uint32_t y = 0; y < m_grid.height(); ++y)
            if (Tile* tile = m_grid.tileAt(x, y)) tile->update(step);
    // A match's script may submit another word: the list may grow meanwhile.
    for (std::size_t i = 0; i < m_wordMatches.size(); ++i) m_wordMatches[i]->update(step);
    // Finished matches are removed after the loop, so none is erased while the index loop runs.
    m_wordMatches.erase(std::remove_if(m_wordMatches.begin(), m_wordMatches.end(),
                                       [](const std::unique_ptr<WordMatch>& match) { return match->isFinished(); }),
                        m_wordMatches.end());
    updateSwaptopuses(step);
    const bool challenge = isChallenge();
    // The chest stays still during the engine's intro.
    if (challenge && engine().state() != minigame::MinigameEngine::STATE_INTRO) m_treasureChest.update(step);
    m_scene.update(step);
    if (m_waves) m_waves->update(step);
    if (!challenge) {
        for (std::size_t i = 0; i < m_foundWords.size(); ++i) m_foundWords[i]->update(step);
        if (m_tutorial.isInactive()) m_bonusWord.update(step);
        // The star meter always shows the average found-word length, e.g. 4.5 for "cat" and
        // "fishes".
        m_starMeter.m_value = averageWordLength();
        m_starMeter.update(step);
    }
    m_effects.update(step);
    // Runs last, so state changes see this frame's tiles, chest and found words.
    updateState();
}

void Level::updateState() {
    switch (m_state) {
    case DEALING: {
        bool rising = false;
        // The scan stops at the first rising tile; a grid with no tiles goes straight to play.
        for (std::uint32_t x = 0; x < m_grid.width() && !rising; ++x)
            for (std::uint32_t y = 0; y < m_grid.height() && !rising; ++y)
                if (const Tile* tile = m_grid.tileAt(x, y)) rising = tile->state() == Tile::RISING;
        if (!rising) setState(PLAY);
        break;
    }
    case PLAY:
        if (isChallenge()) {
            if (m_treasureChest.state() == TreasureChest::OPEN) setState(CHALLENGE_COMPLETE);
        } else if (!(GUI::PageManager::exists() && GUI::PageManager::instance()->isModalPageOpen()) &&
                   m_foundWords.size() >= m_goalWordCount) {
            setState(GOAL_REACHED);
        }
        break;
    case GOAL_REACHED:
        if (m_stateTime > GOAL_TIME) setState(COMPLETE);
        break;
    default: break;
    }
}

void Level::updateSwaptopuses(float step) {
    const math::Vector2D cursor =
        framework::Input::exists() ? framework::Input::instance()->cursorPosition() : math::Vector2D(0.0f, 0.0f);
    for (const std::unique_ptr<Swaptopus>& swaptopus : m_swaptopuses) {
        swaptopus->setHover(cursor);
        swaptopus->update(step);
    }
    if (!m_selectedSwaptopus) return;
    m_selectedSwaptopus->setTargetPoint(cursor);
    const std::int32_t state = m_selectedSwaptopus->state();
    // The swap ends once the selected swaptopus leaves the states from REACHING to RIDING, which
    // depends on their numeric order.
    if (state < Swaptopus::REACHING || state > Swaptopus::RIDING) m_selectedSwaptopus = nullptr;
}

// ---- paths -------------------------------------------------------------------------------------------------

bool Level::insertWord(const String& word, std::vector<math::GridAddress>& path) {
    // The tutorial's protected cells, which hold its seed word, are closed to placement.
    return m_grid.insertWord(word, path,
                             [this](const math::GridAddress& address) { return m_tutorial.protects(address); });
}

bool Level::insertSubWordAt(const String& word, unsigned index, const math::GridAddress& address,
                            std::vector<math::GridAddress>& path) {
    return m_grid.insertSubWordAt(word, index, address, path,
                                  [this](const math::GridAddress& at) { return m_tutorial.protects(at); });
}

void Level::findAllWords(std::vector<String>& result) { m_grid.findAllWords(WaterWords::wordList(), result); }

// ---- found words and results ----------------------------------------------------------------------------------

FoundWord* Level::foundWord(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_foundWords.size() ? m_foundWords[index].get() : nullptr;
}

int Level::indexOfFoundWord(const String& word) const {
    for (std::size_t i = 0; i < m_foundWords.size(); ++i)
        if (m_foundWords[i]->text() == word) return static_cast<int>(i);
    return -1;
}

math::Vector2D Level::foundWordPosition(int index) {
    // Slots descend 25 pixels from y = 450: index 0 at 450, index 4 at 350.
    return math::Vector2D(610.0f, 450.0f - 25.0f * static_cast<float>(index));
}

float Level::averageWordLength() const {
    if (m_foundWords.empty()) return 0.0f;
    std::uint64_t letters = 0;
    for (const std::unique_ptr<FoundWord>& found : m_foundWords) letters += found->text().numChars();
    // Example: words of 3, 4 and 6 letters give 13 / 3, about 4.33.
    return static_cast<float>(letters) / static_cast<float>(m_foundWords.size());
}

unsigned Level::bonusWordCount() const {
    unsigned count = 0;
    for (const std::unique_ptr<FoundWord>& found : m_foundWords)
        if (found->isBonus()) ++count;
    return count;
}

std::uint32_t Level::bonusSandDollars() const {
    if (m_foundWords.empty()) return 0;
    // The average length times 50, rounded up, in whole numbers.
    std::uint64_t letters = 0;
    for (const std::unique_ptr<FoundWord>& found : m_foundWords) letters += found->text().numChars();
    const std::uint64_t count = m_foundWords.size();
    // Adding count - 1 before dividing rounds up: 13 letters over 3 words gives (650 + 2) / 3 =
    // 217.
    return static_cast<std::uint32_t>((letters * 50 + count - 1) / count);
}

void Level::keepResults() {
    minigame::LevelResults& kept = results();
    kept.averageWordLength = averageWordLength();
    kept.bestWord = m_bestWord;
    kept.bonusWords = bonusWordCount();
}

// ---- swaptopuses ------------------------------------------------------------------------------------------------

void Level::fillSwaptopus(float amount) {
    Swaptopus* fullest = nullptr;
    for (const std::unique_ptr<Swaptopus>& swaptopus : m_swaptopuses)
        if (swaptopus->isBottled() && (!fullest || swaptopus->fillLevel() > fullest->fillLevel()))
            fullest = swaptopus.get();
    if (fullest) fullest->fill(amount);
}

bool Level::clickSwaptopus(const math::Vector2D& point) {
    static const Symbol SWAPTOPUS_BOTTLED(u"swaptopusBottled");
    // Clicks on swaptopuses are ignored while the selected one is riding.
    if (m_selectedSwaptopus && m_selectedSwaptopus->state() == Swaptopus::RIDING) return false;
    // Tested from the highest index down; the first hit decides.
    for (unsigned i = SWAPTOPUS_COUNT; i-- > 0;) {
        Swaptopus& swaptopus = *m_swaptopuses[i];
        if (!swaptopus.hitTest(point)) continue;
        // A bottled swaptopus only reports a tutorial event; one in any state other than FREE
        // still takes the click.
        if (swaptopus.isBottled())
            engine().tutorialEvent(SWAPTOPUS_BOTTLED);
        else if (swaptopus.state() == Swaptopus::FREE)
            selectSwaptopus(i);
        return true;
    }
    return false;
}

void Level::selectSwaptopus(unsigned index) {
    // Selecting while a swap is in progress cancels it instead of switching.
    if (m_selectedSwaptopus) {
        cancelSwap();
        return;
    }
    if (index >= SWAPTOPUS_COUNT) return;
    m_selectedSwaptopus = m_swaptopuses[index].get();
    m_selectedSwaptopus->reach();
    // The word selection is cleared so the next tile clicks go to the swap.
    clearSelection();
}

void Level::swapTileClicked(const math::GridAddress& address) {
    if (!m_selectedSwaptopus) return;
    switch (m_selectedSwaptopus->state()) {
    case Swaptopus::REACHING: m_selectedSwaptopus->takeFirstTile(address); break;
    case Swaptopus::HOLDING_ONE:
        if (m_selectedSwaptopus->canTakeSecondTile(address))
            m_selectedSwaptopus->takeSecondTile(address);
        else
            cancelSwap();
        break;
    default: break;
    }
}

void Level::cancelSwap() {
    static const Symbol CANCEL_SWAP(u"cancelSwap");
    // The script runs before the swaptopus gives up, while it is still selected.
    words().runProcedureWith(CANCEL_SWAP);
    if (m_selectedSwaptopus) m_selectedSwaptopus->giveUp();
    m_selectedSwaptopus = nullptr;
}

}  // namespace waterWords
