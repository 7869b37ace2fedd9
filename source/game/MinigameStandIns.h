#pragma once
// Stand-ins for what the game builtins and widgets need of the minigame
// framework and the microgame before those are built: the least of a
// minigame engine (its score and current level), of a minigame level (its
// pages, default pages, sand-dollar bonus, layers and sounds) and of the
// microgame manager with its current microgame. The work that builds the
// minigame framework replaces these classes and rewires their callers
// (game/LevelBuiltins.cpp, gui/game/MicrogameWidget.cpp).

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "framework/GameEngine.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace framework {
class Event;
}
namespace video {
class Canvas;
class Renderable3D;
}  // namespace video

namespace minigame {

class MinigameLevel {
public:
    MinigameLevel();
    virtual ~MinigameLevel();
    MinigameLevel(const MinigameLevel&) = delete;
    MinigameLevel& operator=(const MinigameLevel&) = delete;

    // "complete", "failed" and "help" give "levelComplete", "levelFailed" and
    // "levelHelp", on a challenge level "challengeComplete", "challengeFailed"
    // and "challengeHelp"; any other key the empty symbol.
    Symbol defaultPage(Symbol key) const;
    bool isChallengeLevel() const { return m_challenge; }
    void setChallengeLevel(bool challenge) { m_challenge = challenge; }
    // The level's own pages by key (its "pages" dictionary).
    const bang::Dictionary& pages() const { return m_pages; }
    bang::Dictionary& pages() { return m_pages; }

    std::uint32_t bonusSandDollars() const { return m_bonusSandDollars; }
    void setBonusSandDollars(std::uint32_t amount) { m_bonusSandDollars = amount; }

    // The level owns what it is given.
    virtual void addToLayer(Symbol layer, video::Renderable3D* renderable);
    // Plays (queues) the sound of the default database, panned by the
    // position's screen x (-1 at the window's left edge, 1 at its right).
    virtual void playSound(Symbol name, const math::Vector3D& position, float volume, float frequency);
    virtual void queueSound(Symbol name, const math::Vector3D& position, float volume, float frequency);

    unsigned layerItemCount() const { return static_cast<unsigned>(m_layerItems.size()); }

private:
    bool m_challenge = false;
    bang::Dictionary m_pages;
    std::uint32_t m_bonusSandDollars = 0;
    std::vector<std::pair<Symbol, std::unique_ptr<video::Renderable3D>>> m_layerItems;
};

class MinigameEngine : public framework::GameEngine {
public:
    explicit MinigameEngine(Symbol name);
    ~MinigameEngine() override;

    String configPath() override;

    // The sand dollars earned in the level.
    std::uint32_t score() const { return m_score; }
    void addScore(std::uint32_t amount) { m_score += amount; }
    void setScore(std::uint32_t amount) { m_score = amount; }

    // Null while no level is loaded. The engine owns its level.
    MinigameLevel* currentLevel() const { return m_level.get(); }
    void setCurrentLevel(MinigameLevel* level) { m_level.reset(level); }

private:
    std::uint32_t m_score = 0;
    std::unique_ptr<MinigameLevel> m_level;
};

// The current game engine when it is a minigame engine; null otherwise (the
// null engine, or none).
MinigameEngine* runningMinigameEngine();

}  // namespace minigame

namespace microgame {

class Microgame {
public:
    virtual ~Microgame();
    virtual void update(float step);
    virtual void render(video::Canvas& canvas);
    // True when the microgame consumed the event.
    virtual bool handleEvent(const framework::Event& event);
    // A script method; the result is left as it is when the method has none.
    // "levelRestart" begins the level again; any other is logged as not handled.
    virtual void callMethod(Symbol method, const bang::Dictionary& arg, bang::Token& result);
    virtual void restartLevel();
};

class MicrogameManager {
public:
    // Made on first use.
    static MicrogameManager* instance();
    static void destroyInstance();

    // Null while no microgame runs. Not owned.
    Microgame* current() const { return m_current; }
    void setCurrent(Microgame* microgame) { m_current = microgame; }

private:
    Microgame* m_current = nullptr;
};

}  // namespace microgame
