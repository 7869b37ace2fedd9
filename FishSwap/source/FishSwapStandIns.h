#pragma once
// What the fish swap uses of its pieces that come later, standing in until
// they are built: the swap level's tutorial hints (off: they show nothing,
// wait for nothing and allow every drop), the special fish's behaviours
// (none is made, so a special dropped on the grid does nothing), and the
// challenge level, which plays nothing yet.

#include "math/GridAddress.h"
#include "math/Vector2D.h"
#include "minigame/MinigameLevel.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace fishSwap {

class Gem;

// The swap level's tutorial hints: on for the first level of a game path.
class TutorialHints {
public:
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    void showIntroMermaid() {}
    void showSwapHint() {}
    void fishPickedUp(const math::Vector2D&) {}
    void gemNibble(const Gem&) {}
    void doorOpened() {}
    void pearlSighted() {}
    // Whether the name was the introduction's display.
    bool notify(Symbol) { return false; }
    bool isIntroDone() const { return true; }
    bool allowsSwap() const { return true; }

private:
    bool m_enabled = false;
};

// A special fish's behaviour on the grid.
class Special {
public:
    virtual ~Special() = default;
    virtual void activate() = 0;
    virtual void update(float) {}
    virtual void renderFirstPass(video::Canvas&) {}
    virtual void renderUnderFish(video::Canvas&) {}
    virtual void renderOverFish(video::Canvas&) {}
    virtual bool isFinished() const = 0;
    virtual bool dimsBoard() const { return false; }
    virtual bool blocksInput() const { return true; }
    virtual void highlightTargets() = 0;
};

// The behaviour of a special type at the cell; none yet.
inline Special* createSpecial(int, const math::GridAddress&) { return nullptr; }

class ChallengeLevel : public minigame::MinigameLevel {
public:
    explicit ChallengeLevel(minigame::MinigameEngine& engine) : MinigameLevel(engine) {}
    bool isComplete() override { return false; }
    bool isFailed() override { return false; }
    int sandDollarsCollected() const { return 0; }
    int sandDollarGoal() const { return 20; }
};

}  // namespace fishSwap
