#pragma once
// waterWords::Tutorial: the guide of a game path's first word level. It lays
// the engine string "tutorialWord" (the seed word) into the grid from START
// along adjacent tiles, shows the engine tutorial's displays step by step as
// the player clicks the seed letters ("welcome", "clickFirstLetter",
// "clickSecondLetter", "clickThirdLetter", "submit", "clickAndDrag"), and
// holds the player to those letters, in order, until the first word is
// submitted. While it is active no swaptopus leaves its bottle at the start
// and no bonus round begins.
//
// A seed word that does not fit from START is reported once and the tutorial
// is off for that level: level data never ends the game.

#include <vector>

#include "math/GridAddress.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace waterWords {

class Level;

class Tutorial {
public:
    static constexpr std::uint32_t START_X = 6;
    static constexpr std::uint32_t START_Y = 7;

    explicit Tutorial(Level& level) : m_level(level) {}

    // Set by the engine when the level is the first of its game path.
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    bool isInactive() const { return !m_active; }
    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    const std::vector<math::GridAddress>& seedAddresses() const { return m_seedAddress; }

    // Called by the level's beginPlay once the letters are dealt.
    void insertSeedWord();
    // Placement never writes over the seed word while the tutorial is active.
    bool protects(const math::GridAddress& address) const;
    // Only the next seed letter, until the first word is submitted.
    bool allowsTile(const math::GridAddress& address) const;
    bool allowsDrag() const { return !m_active || m_finished; }
    bool allowsUndo() const { return !m_active || m_finished; }

    // The level enters play.
    void start();
    // The engine tutorial's display of the name went away.
    void tutorialDisplayHidden(Symbol displayName);
    // A tile joined the word.
    void tileAdded(const math::GridAddress& address);
    // A new word was accepted.
    void wordSubmitted();
    // The seed tile's window pixel; (0, 0) past the seed word's end.
    math::Vector2D seedTileScreenPosition(unsigned index) const;

private:
    void show(const char16_t* display, const math::Vector2D& position, const math::Vector2D& focus) const;

    Level& m_level;
    bool m_active = false;
    bool m_started = false;
    bool m_finished = false;
    std::vector<math::GridAddress> m_seedAddress;
};

}  // namespace waterWords
