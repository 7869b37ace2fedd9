#pragma once
// What the level uses before the ships, the ship sets, the raft builder and
// the tutorial hints are built: a ship is a target drawn in the world; a ship
// set holds ships and is made by a factory that a test installs (without one
// no set is made); the builder takes no input, deals nothing and is finished
// as soon as it is asked; the hints show nothing and hold nothing back.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/Target.h"
#include "bang/Dictionary.h"
#include "framework/EventHandler.h"
#include "math/Vector3D.h"
#include "video/Renderable3D.h"

namespace video {
class Canvas;
}

namespace pirates {

class Ammo;
class Level;

// A ship: drawn with the level's other objects, hit by the raft's shots.
class Ship : public video::Renderable3D, public Target {
public:
    ~Ship() override = default;
};

// A group of ships that come together.
class ShipSet {
public:
    ShipSet() = default;
    // Deletes the ships.
    virtual ~ShipSet();
    ShipSet(const ShipSet&) = delete;
    ShipSet& operator=(const ShipSet&) = delete;

    virtual void update(float step) {}
    // "entranceTimeExtend" when present.
    virtual void read(const bang::Dictionary& description);
    virtual void render(video::Canvas& canvas) {}
    // Put in play by the level's ship progression.
    virtual void launch() {}
    // No ship left.
    virtual bool isFinished() { return m_ships.empty(); }
    // The set's ships the projectile touches take its hit; whether any did.
    virtual bool hitByAmmo(Ammo& ammo) { return false; }

    // The set owns the ship from then on.
    void addShip(Ship* ship) { m_ships.emplace_back(ship); }
    unsigned shipCount() const { return static_cast<unsigned>(m_ships.size()); }
    Ship* ship(unsigned index) const { return m_ships[index].get(); }
    // Seconds the ship progression waits after launching the set.
    float entranceTimeExtend() const { return m_entranceTimeExtend; }

    // A new set of the description's kind (made by the installed factory),
    // which then reads the description; null (one log line) while no factory
    // is installed or when the factory makes none.
    static ShipSet* create(const bang::Dictionary& description);

protected:
    std::vector<std::unique_ptr<Ship>> m_ships;
    float m_entranceTimeExtend = 1.0f;
};

namespace standin {
// Makes the sets of ShipSet::create (null: none).
using ShipSetFactory = ShipSet* (*)(const bang::Dictionary& description);
void setShipSetFactory(ShipSetFactory factory);
}  // namespace standin

// The build phase: finished at once.
class RaftBuilder : public framework::EventHandler {
public:
    void loadBuildPickups() {}
    void beginBuild(const math::Vector3D& from) {
        ++m_buildsBegun;
        m_from = from;
    }
    void update(float step) {}
    bool isFinished() const { return true; }
    unsigned trayPieceCount() const { return 0; }
    void render(video::Canvas& canvas) {}
    void renderPlacementPreview(video::Canvas& canvas) {}
    void renderHint(video::Canvas& canvas) {}

    unsigned buildsBegun() const { return m_buildsBegun; }
    const math::Vector3D& beganFrom() const { return m_from; }

private:
    unsigned m_buildsBegun = 0;
    math::Vector3D m_from;
};

// The hints of the first level: none yet.
class TutorialHints {
public:
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void displayHidden(Symbol name) {}
    bool introDone() const { return true; }
    bool mayFire() const { return true; }
    void shipSunk(Ship* ship) {}
    void endBattle() {}
    void beginBuild() {}

private:
    bool m_enabled = false;
};

namespace standin {

// The pieces the builder was last asked to deal, and where they appear.
struct DealtPieces {
    unsigned requests = 0;
    unsigned count = 0;
    math::Vector3D at;
};
DealtPieces& lastDealtPieces();
void addPieces(unsigned count, const math::Vector3D& at);

}  // namespace standin
}  // namespace pirates
