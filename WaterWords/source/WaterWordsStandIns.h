#pragma once
// Stand-ins for the word level's pieces that come with the game's second
// part: the tutorial, the treasure chest, the swaptopuses and the bonus word.
// The level calls them where it will call the real ones. The tutorial is
// inactive and allows everything; the chest notes what it is given and never
// opens; the swaptopuses stay in their bottles, note the fills offered and
// take no click; the bonus word wins nothing and draws nothing.

#include <cstdint>
#include <vector>

#include "math/GridAddress.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/Renderable.h"

namespace waterWords {

class Level;

namespace standin {

class Tutorial {
public:
    // Whether the level is a path's first; the stand-in stays inactive.
    void setActive(bool active) { m_askedActive = active; }
    bool wasAskedActive() const { return m_askedActive; }
    bool isInactive() const { return true; }
    void insertSeedWord(Level&) {}
    bool protects(const math::GridAddress&) const { return false; }
    bool allowsTile(const math::GridAddress&) const { return true; }
    bool allowsDrag() const { return true; }
    bool allowsUndo() const { return true; }
    void start() {}
    void tutorialDisplayHidden(Symbol) {}
    void tileAdded(const math::GridAddress&) {}
    void wordSubmitted() {}

private:
    bool m_askedActive = false;
};

class TreasureChest : public video::Renderable, public math::Spatial2D {
public:
    enum State : std::int32_t { LOCKED = 0, CRACKING = 1, OPEN = 2 };

    void update(float) override {}
    void render(video::Canvas&) override {}
    void reset();
    void addKeyLetter(char16_t letter) { m_keyLetters.concat(letter); }
    void keyLetterEarned(char16_t letter, const math::Vector2D&) { m_earned.concat(letter); }
    std::int32_t state() const { return LOCKED; }

    unsigned resets() const { return m_resets; }
    const String& keyLetters() const { return m_keyLetters; }
    const String& earnedLetters() const { return m_earned; }

private:
    unsigned m_resets = 0;
    String m_keyLetters;
    String m_earned;
};

class Swaptopus : public video::Renderable, public math::Spatial2D {
public:
    explicit Swaptopus(float scale) : m_scale(scale) {}

    void update(float) override {}
    void render(video::Canvas&) override {}
    void putInBottle() { setPosition(m_bottlePosition); }
    void release() {}
    bool isBottled() const { return true; }
    float fillLevel() const { return 0.0f; }
    void fill(float amount) { m_fillsOffered.push_back(amount); }
    bool hitTest(const math::Vector2D&) const { return false; }
    void setHover(const math::Vector2D&) {}
    void reach() {}
    void takeFirstTile(const math::GridAddress&) {}
    bool canTakeSecondTile(const math::GridAddress&) const { return false; }
    void takeSecondTile(const math::GridAddress&) {}
    void giveUp() {}
    std::int32_t state() const { return 0; }
    void setTargetPoint(const math::Vector2D&) {}
    void setBottlePosition(const math::Vector2D& at) { m_bottlePosition = at; }
    const math::Vector2D& bottlePosition() const { return m_bottlePosition; }
    float scale() const { return m_scale; }

    const std::vector<float>& fillsOffered() const { return m_fillsOffered; }

private:
    float m_scale;
    math::Vector2D m_bottlePosition;
    std::vector<float> m_fillsOffered;
};

class BonusWord : public video::Renderable {
public:
    void update(float) override {}
    void render(video::Canvas&) override {}
    void beginBonus(int kind) { m_kindsBegun.push_back(kind); }
    bool checkWord(const String&) { return false; }

    const std::vector<int>& kindsBegun() const { return m_kindsBegun; }

private:
    std::vector<int> m_kindsBegun;
};

}  // namespace standin
}  // namespace waterWords
