#pragma once
// waterWords::WordMatch: what follows an accepted word on a normal level: one
// letter every 0.1 s (the first at the first update), from its tile to the
// word's entry in the list of found words, each with the engine script
// "matchEffect" ("matchEffectBonus" for a word that won a bonus round) run at
// once with ( screenPosition: letter: index: ). On a challenge level a match
// never moves on.

#include <vector>

#include "math/GridAddress.h"

namespace waterWords {

class WordMatch {
public:
    static constexpr float LETTER_INTERVAL = 0.1f;

    WordMatch(const std::vector<math::GridAddress>& path, bool bonus, int foundIndex);

    void update(float step);
    bool isFinished() const { return m_nextIndex >= m_path.size(); }

    const std::vector<math::GridAddress>& path() const { return m_path; }
    unsigned nextIndex() const { return m_nextIndex; }
    bool isBonus() const { return m_bonus; }
    int foundIndex() const { return m_foundIndex; }

private:
    std::vector<math::GridAddress> m_path;
    unsigned m_nextIndex = 0;
    float m_timer = 0.0f;
    bool m_bonus;
    int m_foundIndex;
};

}  // namespace waterWords
