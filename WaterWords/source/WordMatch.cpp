/*
 * Plays out an accepted word one letter at a time. Each update counts a timer down by the step.
 * When it runs out, the next path address gives a tile whose letter, screen position and index go
 * first to the script procedure and then to the word's found-word entry.
 */
#include "WaterWords/source/WordMatch.h"

#include "WaterWords/source/FoundWord.h"
#include "WaterWords/source/Tile.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"

namespace waterWords {

WordMatch::WordMatch(const std::vector<math::GridAddress>& path, bool bonus, int foundIndex)
    : m_path(path), m_bonus(bonus), m_foundIndex(foundIndex) {}

void WordMatch::update(float step) {
    static const Symbol MATCH_EFFECT(u"matchEffect");
    static const Symbol MATCH_EFFECT_BONUS(u"matchEffectBonus");
    static const Symbol SCREEN_POSITION(u"screenPosition");
    static const Symbol LETTER(u"letter");
    static const Symbol INDEX(u"index");
    WaterWords* engine = currentEngine();
    Level* level = engine ? engine->level() : nullptr;
    if (isFinished() || !level || engine->isChallengeLevel()) return;
    m_timer -= step;
    if (m_timer > 0.0f) return;
    // The interval restarts at its full length and any overshoot of the step is dropped, so even a
    // long step yields only one letter.
    m_timer = LETTER_INTERVAL;

    // The index moves on before the tile check, so an address without a tile skips its letter but
    // still uses up its interval.
    const unsigned index = m_nextIndex++;
    const Tile* tile = level->grid().tileAt(m_path[index]);
    if (!tile) return;
    const char16_t letter = tile->letter();
    const math::Vector2D at = engine->view().worldToScreen(tile->position());
    bang::Dictionary arguments;
    arguments.insert(SCREEN_POSITION, at.toArray());
    arguments.insert(LETTER, bang::Token(String(&letter, 1)));
    arguments.insert(INDEX, bang::Token(static_cast<float>(index)));
    engine->runProcedureWith(m_bonus ? MATCH_EFFECT_BONUS : MATCH_EFFECT, {bang::Token(arguments)});
    // The script may have ended the level's words; the entry is looked up afresh.
    if (FoundWord* found = level->foundWord(m_foundIndex)) found->addLetter(letter, at);
}

}  // namespace waterWords
