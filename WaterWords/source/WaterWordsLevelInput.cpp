// The word level's input, and choosing and submitting words.

#include <algorithm>
#include <cmath>

#include "WaterWords/source/FoundWord.h"
#include "WaterWords/source/Tile.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "WaterWords/source/WordMatch.h"
#include "audio/Player.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/InputEvent.h"

namespace waterWords {

// Acts only in PLAY and returns true when it consumes the event. Motion with the left button held
// grows a drag; the release then submits or drops it. A press first goes to the swaptopuses, then
// picks the tile under the press point. A press off the grid cancels a swap that is not RIDING
// and, when undo is allowed, clears the word.
bool Level::handleEvent(const framework::Event& event) {
    if (m_state != PLAY) return false;
    switch (event.kind()) {
    case framework::Event::MOUSE_MOTION:
        hoverAt(event.position());
        // Hover is already updated, so the hovered tile follows the pointer even when no drag can
        // happen.
        if (isSwapActive() || !event.hasButtons(framework::MOUSE_BUTTON_LEFT) || m_selection.empty()) return false;
        // Skipping the last selected tile matters because selectTile treats a repeat of the last
        // tile as a submit or clear, which would fire on every motion event over it.
        if (m_hovering && m_tutorial.allowsDrag() && !(m_hoveredAddress == m_selection.back()) &&
            selectTile(m_hoveredAddress)) {
            tileSelected();
            m_dragging = true;
        }
        return true;
    case framework::Event::MOUSE_BUTTON_DOWN:
        if (clickSwaptopus(event.position())) return true;
        // The press's own point: a press with no motion before it still lands where it is.
        hoverAt(event.position());
        if (!m_hovering) {
            if (m_selectedSwaptopus && m_selectedSwaptopus->state() != Swaptopus::RIDING) cancelSwap();
            if (m_tutorial.allowsUndo()) clearSelection();
            return false;
        }
        if (isSwapActive())
            swapTileClicked(m_hoveredAddress);
        else if (selectTile(m_hoveredAddress))
            tileSelected();
        return true;
    case framework::Event::MOUSE_BUTTON_UP:
        // m_dragging is set only when motion actually added a tile, so a plain click-and-release
        // leaves the word in place for further clicks.
        if (m_dragging) {
            m_dragging = false;
            // Three or more tiles submit whether or not they spell a word, and submitWord reports
            // invalid ones; fewer tiles are simply dropped.
            if (m_selection.size() < 3)
                clearSelection();
            else
                submitWord();
        }
        return false;
    default: return false;
    }
}

// Clears the old tile's hover flag first, so at most one tile shows hover. When the point falls
// outside the grid or on an empty cell, m_hovering stays false and m_hoveredAddress keeps its old
// value.
void Level::hoverAt(const math::Vector2D& screenPoint) {
    if (m_hovering)
        if (Tile* old = m_grid.tileAt(m_hoveredAddress)) old->setHovered(false);
    m_hovering = false;
    math::GridAddress address;
    if (!m_grid.addressAt(engine().view().screenToWorld(screenPoint), address)) return;
    Tile* tile = m_grid.tileAt(address);
    if (!tile) return;
    tile->setHovered(true);
    m_hoveredAddress = address;
    m_hovering = true;
}

// ---- the word ---------------------------------------------------------------------------------------------

String Level::currentWord() const {
    // Letters are joined in selection order, and any address whose tile is gone is skipped.
    String word;
    for (const math::GridAddress& address : m_selection)
        if (const Tile* tile = m_grid.tileAt(address)) word.concat(tile->letter());
    return word;
}

bool Level::isCurrentWordValid() const { return !m_selection.empty() && WaterWords::isAWord(currentWord()); }

// The score comes from the script procedure. Any non-number result gives 0, and the value is
// truncated, so 12.7 scores 12.
std::uint32_t Level::currentWordScore() {
    static const Symbol CURRENT_WORD_SCORE(u"currentWordScore");
    const bang::Token points = words().runProcedureWith(CURRENT_WORD_SCORE);
    if (points.type() != bang::TYPE_NUM) return 0;
    const float value = points.number();
    if (!(value > 0.0f)) return 0;   // negative or NaN
    // 4294967295 is not exact as a float and rounds up to 4294967296. Values from there up are
    // clamped before the cast, because casting an out-of-range float to an integer is undefined.
    if (value >= 4294967295.0f) return 4294967295u;
    return static_cast<std::uint32_t>(value);
}

// Returns true only when the tile was appended, which is when the caller plays the sound and
// script. Clicking the last tile again submits a word of three or more tiles, or else clears it.
// Clicking an earlier tile cuts the word back to it: with A,B,C,D, clicking B leaves A,B.
bool Level::selectTile(const math::GridAddress& address) {
    Tile* tile = m_grid.tileAt(address);
    if (!tile || !m_tutorial.allowsTile(address) || tile->state() != Tile::READY) return false;
    const auto at = std::find(m_selection.begin(), m_selection.end(), address);
    if (at != m_selection.end()) {
        if (!m_tutorial.allowsUndo()) return false;
        if (at + 1 == m_selection.end()) {
            if (m_selection.size() >= 3)
                submitWord();
            else
                clearSelection();
        } else {
            for (auto later = at + 1; later != m_selection.end(); ++later)
                if (Tile* dropped = m_grid.tileAt(*later)) dropped->setSelected(false);
            m_selection.erase(at + 1, m_selection.end());
        }
        return false;
    }
    // A word at LONGEST_WORD takes no more tiles.
    if (m_selection.size() >= LetterGrid::LONGEST_WORD) return false;
    // A tile not adjacent to the word's end starts a new word holding just this tile.
    if (!m_selection.empty() && !m_grid.isAdjacent(address, m_selection.back())) clearSelection();
    m_selection.push_back(address);
    tile->setSelected(true);
    m_tutorial.tileAdded(address);
    return true;
}

void Level::tileSelected() {
    static const Symbol WATER_DROP(u"waterDrop2");
    static const Symbol TILE_SELECTED(u"tileSelected");
    if (m_selection.empty()) return;
    // Pitch rises by 0.1 per selected tile, so the third tile plays at 1.3.
    if (audio::Player::exists())
        audio::Player::instance()->playSound(Database::defaultDatabase(), WATER_DROP, false, 1.0f, 0.0f,
                                             1.0f + 0.1f * static_cast<float>(m_selection.size()), 0);
    words().runScriptAt(TILE_SELECTED, cellPosition(m_selection.back()));
}

void Level::clearSelection() {
    for (const math::GridAddress& address : m_selection)
        if (Tile* tile = m_grid.tileAt(address)) tile->setSelected(false);
    m_selection.clear();
}

// Works on copies of the word and path taken before anything runs. An invalid word is reported and
// dropped. A new word updates the best word, may win a bonus, and gets a WordMatch and a FoundWord
// at the next index. A repeated word flashes its earlier entry. Both kinds then either earn key
// letters in a challenge or are reported to the scripts.
void Level::submitWord() {
    static const Symbol INVALID_WORD(u"invalidWord");
    static const Symbol WORD_DUPLICATED(u"wordDuplicated");
    // The scripts a word runs may submit a word themselves: one at a time.
    if (m_submitting) return;
    m_submitting = true;
    const String word = currentWord();
    // A copy, so what WordMatch and earnKeyLetters receive does not change with m_selection.
    const std::vector<math::GridAddress> path = m_selection;
    if (!WaterWords::isAWord(word)) {
        engine().tutorialEvent(INVALID_WORD);
        words().scriptManager().spawnByName(INVALID_WORD);
        clearSelection();
        m_submitting = false;
        return;
    }
    int index = indexOfFoundWord(word);
    const std::uint32_t points = currentWordScore();
    bool bonus = false;
    // indexOfFoundWord gives a negative index when the word is new.
    const bool repeated = index >= 0;
    if (!repeated) {
        // Strictly greater, so an equal score keeps the earlier best word.
        if (m_bestWordScore < points) {
            m_bestWord = word;
            m_bestWordScore = points;
        }
        if (!isChallenge() && m_tutorial.isInactive()) bonus = m_bonusWord.checkWord(word);
        // The new entry's index is the count before the push, which matches its place in
        // m_foundWords.
        index = static_cast<int>(m_foundWords.size());
        m_wordMatches.push_back(std::make_unique<WordMatch>(path, bonus, index));
        auto found = std::make_unique<FoundWord>(word, bonus);
        found->setPosition(foundWordPosition(index) + math::Vector2D(10.0f, 0.0f));
        m_foundWords.push_back(std::move(found));
        keepResults();
        m_tutorial.wordSubmitted();
    } else {
        engine().tutorialEvent(WORD_DUPLICATED);
        m_foundWords[static_cast<std::size_t>(index)]->flash();
    }
    // reportWordCreated reads this index to place its coordinates at the entry's slot.
    m_lastFoundIndex = index;
    if (isChallenge())
        earnKeyLetters(path);
    else
        reportWordCreated(word, repeated, bonus);
    clearSelection();
    // Only new words fill the swaptopus: 3 letters give 0.25, 4 give 0.5, and 5 or more give 1.0.
    if (!repeated) fillSwaptopus(word.numChars() == 3 ? 0.25f : word.numChars() == 4 ? 0.5f : 1.0f);
    m_submitting = false;
}

// Passes the scripts one dictionary with the word, its points, whether it was already found, and
// the found-word slot's position. The points are scored anew here. When the word won a bonus,
// bonusFound runs after wordCreated.
void Level::reportWordCreated(const String& word, bool repeated, bool bonus) {
    static const Symbol WORD_CREATED(u"wordCreated");
    static const Symbol BONUS_FOUND(u"bonusFound");
    static const Symbol WORD(u"word");
    static const Symbol POINTS(u"points");
    static const Symbol ALREADY_FOUND(u"alreadyFound");
    static const Symbol X(u"x");
    static const Symbol Y(u"y");
    const math::Vector2D at = foundWordPosition(m_lastFoundIndex);
    bang::Dictionary arguments;
    arguments.insert(WORD, bang::Token(word));
    arguments.insert(POINTS, bang::Token(static_cast<float>(currentWordScore())));
    arguments.insert(ALREADY_FOUND, bang::Token::fromBool(repeated));
    arguments.insert(X, bang::Token(at.x));
    arguments.insert(Y, bang::Token(at.y));
    words().runProcedureWith(WORD_CREATED, {bang::Token(arguments)});
    if (bonus) words().runProcedureWith(BONUS_FOUND);
}

// Adds the word's score, then walks the path. Each key tile hands its letter to the chest and
// loses its key flag. With challengeReplaceLetters, every path tile is popped, dealt a fresh
// letter and risen again where it stands.
void Level::earnKeyLetters(const std::vector<math::GridAddress>& path) {
    static const Symbol KEY_LETTER_CREATED(u"keyLetterCreated");
    engine().addScore(currentWordScore());
    for (const math::GridAddress& address : path) {
        Tile* tile = m_grid.tileAt(address);
        if (!tile) continue;
        if (tile->isKey()) {
            words().runProcedureWith(KEY_LETTER_CREATED);
            m_treasureChest.keyLetterEarned(tile->letter(), tile->position());
            tile->setKey(false);
        }
        if (options().challengeReplaceLetters) {
            tile->pop();
            dealLetter(*tile);
            tile->rise(tile->position());
        }
    }
    // Checked after the whole path is handled, so the level and the engine are both marked
    // complete once any key letters are in.
    if (m_state == COMPLETE || m_state == CHALLENGE_COMPLETE) {
        setState(CHALLENGE_COMPLETE);
        engine().setState(minigame::MinigameEngine::STATE_COMPLETE);
    }
}

}  // namespace waterWords
