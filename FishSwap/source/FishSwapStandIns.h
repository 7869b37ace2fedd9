#pragma once
// What the fish swap uses of its pieces that come later, standing in until
// they are built: the swap level (with its tutorial hints) and the challenge
// level, which play nothing yet; the school that takes matched fish away (it
// keeps, updates and draws its fish and never finishes); and the gem-case
// definition, which keeps only its name.

#include <vector>

#include "minigame/MinigameLevel.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace fishSwap {

class Fish;

// The swap level's tutorial hints: on for the first level of a game path.
class TutorialHints {
public:
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    // The introduction's first hint; nothing yet.
    void showIntroMermaid() {}

private:
    bool m_enabled = false;
};

class Level : public minigame::MinigameLevel {
public:
    explicit Level(minigame::MinigameEngine& engine) : MinigameLevel(engine) {}
    bool isComplete() override { return false; }
    bool isFailed() override { return false; }
    TutorialHints& tutorial() { return m_tutorial; }

private:
    TutorialHints m_tutorial;
};

class ChallengeLevel : public minigame::MinigameLevel {
public:
    explicit ChallengeLevel(minigame::MinigameEngine& engine) : MinigameLevel(engine) {}
    bool isComplete() override { return false; }
    bool isFailed() override { return false; }
    int sandDollarsCollected() const { return 0; }
    int sandDollarGoal() const { return 20; }
};

class GemCaseDefinition {
public:
    // "name" when present.
    void read(const bang::Dictionary& dictionary);
    Symbol name() const { return m_name; }

private:
    Symbol m_name = Symbol::empty();
};

class School {
public:
    School() = default;
    // Deletes the fish it holds.
    ~School();
    School(const School&) = delete;
    School& operator=(const School&) = delete;

    void add(Fish* fish);
    // A fish swimming to the gem arrived: it nibbles.
    void fishArrived(Fish* fish);
    void setUnlockDelay(float delay) { m_unlockDelay = delay; }
    float unlockDelay() const { return m_unlockDelay; }
    unsigned fishCount() const { return static_cast<unsigned>(m_fish.size()); }
    Fish* fishAt(unsigned index) const { return index < m_fish.size() ? m_fish[index] : nullptr; }

    void update(float step);
    void render(video::Canvas& canvas);
    bool isDone() const { return false; }

private:
    std::vector<Fish*> m_fish;
    float m_unlockDelay = 0.0f;
};

}  // namespace fishSwap
