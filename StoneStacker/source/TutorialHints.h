#pragma once
// stoneStacker::TutorialHints: the hints of the first stacking level of a game
// path, shown through the running engine's tutorial displays (each with the
// point it shows and where its box stands, window pixels, y up): "clickStone"
// when play starts, "stackAnother" after the first correct stack,
// "stackThemAll" after the second, and "stoneStackedWrong" the first time a
// stone that does not fit is taken. While on, a stone that does not fit may
// be taken only after one correct stack, and the next tower started only
// after two. Off, nothing shows and nothing is held back.

#include <cstdint>

namespace stoneStacker {

class TutorialHints {
public:
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    std::int32_t stackCount() const { return m_stackCount; }
    bool wrongShown() const { return m_wrongShown; }
    // All three fields cleared.
    void clear();

    void onPlay();
    void onStoneStacked();
    bool allowsWrongStack() const { return !m_enabled || m_stackCount >= 1; }
    void onStoneStackedWrong();
    bool allowsTowerFinish() const { return !m_enabled || m_stackCount >= 2; }

private:
    bool m_enabled = false;
    std::int32_t m_stackCount = 0;
    bool m_wrongShown = false;
};

}  // namespace stoneStacker
