/*
 * Counts each chest reset and empties its key and earned letters.
 */
#include "WaterWords/source/WaterWordsStandIns.h"

namespace waterWords::standin {

void TreasureChest::reset() {
    ++m_resets;
    m_keyLetters = String();
    m_earned = String();
}

}  // namespace waterWords::standin
