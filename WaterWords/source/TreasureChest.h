#pragma once
// The treasure chest of a challenge word level. The grid hides a key word;
// the chest shows one key slot per letter of it under a locked chest. Each
// key tile a submitted word uses earns its letter: a KeyLetter (a green bubble
// with the letter) pops up over the tile, holds 0.3 s, flies to the first
// unearned slot of that letter in 1.0 s and settles. Each settled letter
// turns the lock further (60 degrees a second, glowing while it turns); once
// every letter has settled and the lock is within 1 degree of open, the chest
// cracks, and it opens 1.0 s later, which completes the level.
//
// Both are drawn in window pixels. Scripts: "keyLetterEarned" at the tile's
// world point when a letter is earned, "keyLetterInserted" at the world point
// under the letter when it settles (its "screenPosition" is the letter's own
// pixel); both run in the engine's frame slices.

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace waterWords {

class WaterWords;

class KeyLetter : public video::Renderable, public math::Spatial2D {
public:
    enum State : std::int32_t { WAITING = 0, FLYING = 1, SETTLED = 2 };
    static constexpr float WAIT_TIME = 0.3f;
    static constexpr float FLIGHT_TIME = 1.0f;

    KeyLetter(WaterWords* engine, char16_t letter, const math::Vector2D& from, const math::Vector2D& to);

    void update(float step) override;
    void render(video::Canvas& canvas) override;
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    char16_t letter() const { return m_letter; }
    const math::Vector2D& from() const { return m_from; }
    const math::Vector2D& to() const { return m_to; }

private:
    WaterWords* m_engine;
    std::int32_t m_state = WAITING;
    float m_stateTime = 0.0f;
    char16_t m_letter;
    math::Vector2D m_from;
    math::Vector2D m_to;
};

struct KeySlot {
    char16_t letter = 0;
    bool earned = false;
};

class TreasureChest : public video::Renderable, public math::Spatial2D {
public:
    enum State : std::int32_t { LOCKED = 0, CRACKING = 1, OPEN = 2 };
    static constexpr float LOCK_SPEED = 60.0f;
    static constexpr float OPEN_TIME = 1.0f;

    // The engine maps earned tiles to the screen and runs the scripts.
    explicit TreasureChest(WaterWords* engine) : m_engine(engine) {}
    ~TreasureChest() override;

    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // The slots and the key letters go; state, lock and glow stay.
    void reset();
    // A slot of its own for the letter, not yet earned.
    void addKeyLetter(char16_t letter);
    // The first unearned slot of the letter is earned: a key letter flies
    // there from the world point's pixel. Nothing when no slot is left.
    void keyLetterEarned(char16_t letter, const math::Vector2D& worldPoint);
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float lockAngle() const { return m_lockAngle; }
    float glow() const { return m_glow; }
    // 35 pixels apart, centred 20 pixels below the chest.
    math::Vector2D slotPosition(unsigned index) const;
    // -180 turned 180 / n for each settled letter of n slots; 0 without slots.
    float lockTargetAngle() const;
    const std::vector<KeySlot>& keySlots() const { return m_keySlots; }
    unsigned keyLetterCount() const { return static_cast<unsigned>(m_keyLetters.size()); }
    const KeyLetter& keyLetter(unsigned index) const { return *m_keyLetters[index]; }

private:
    WaterWords* m_engine;
    std::int32_t m_state = LOCKED;
    float m_stateTime = 0.0f;
    float m_lockAngle = -180.0f;
    float m_glow = 0.0f;
    std::vector<KeySlot> m_keySlots;
    std::vector<std::unique_ptr<KeyLetter>> m_keyLetters;
};

}  // namespace waterWords
