#pragma once
// pirates::LevelDefinition: what varies from level to level of the raft and
// cannon minigame, read from the "definition" dictionary of a level file: the
// build grid, the scenes and water, the battle camera, the ship progression,
// the powerups, the build pickups, the default ammunition and the win
// condition. It also answers the grid's geometry: a cell (column x, row y) is
// 10 units square, centred at origin + (10 x, 0, -10 y), the grid centred on
// the world origin.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/BuildPickup.h"
#include "math/GridAddress.h"
#include "math/Plane.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "sceneItems/Scene2D.h"
#include "sceneItems/Scene3D.h"

class Billboard3D;

namespace animation {
class Skeleton;
}
namespace bang {
class Array;
class Dictionary;
}  // namespace bang

namespace pirates {

class Level;
class Piece;

// One group of ships: the ship set it starts.
class ShipGroup {
public:
    // "set" when present.
    void read(const bang::Dictionary& dictionary);
    Symbol set() const { return m_set; }
    // A new set of the engine's description of the name, added to the level
    // and launched; the seconds the set asks the progression to wait. A group
    // naming no set, or a set the engine lacks (one log line), or a set that
    // cannot be made starts nothing and asks for no wait.
    float start(Level& level) const;

private:
    Symbol m_set = Symbol::empty();
};

// The ship groups of a level and the bounds on the ship sets in play.
class ShipProgression {
public:
    // "minActiveShips" and "maxActiveShips" when present; "shipGroups"
    // replaces the groups.
    void read(const bang::Dictionary& dictionary);
    // Battle frames: once the tutorial's intro is done, the timer runs down;
    // the next group starts while fewer than maxActiveShips sets are in play
    // and either fewer than minActiveShips are or the timer has run out; its
    // wait is added to the timer. At most one group a frame.
    void update(float step, Level& level);
    bool hasGroupsLeft() const { return m_groupIndex >= 0 && static_cast<unsigned>(m_groupIndex) < m_groups.size(); }

    unsigned groupCount() const { return static_cast<unsigned>(m_groups.size()); }
    const ShipGroup& group(unsigned index) const { return *m_groups[index]; }
    std::int32_t groupIndex() const { return m_groupIndex; }
    std::int32_t minActiveShips() const { return m_minActiveShips; }
    std::int32_t maxActiveShips() const { return m_maxActiveShips; }
    float timer() const { return m_timer; }

private:
    std::int32_t m_groupIndex = 0;
    std::vector<std::unique_ptr<ShipGroup>> m_groups;
    std::int32_t m_minActiveShips = 4;
    std::int32_t m_maxActiveShips = 8;
    float m_timer = 0.0f;
};

class LevelDefinition {
public:
    enum WinCondition : std::int32_t { WIN_NORMAL = 0, WIN_DOLPHINS = 1 };

    // The edge of a cell.
    static constexpr float CELL_SIZE = 10.0f;
    // The most columns or rows a grid may have.
    static constexpr std::uint32_t MAX_GRID_SIDE = 128;

    LevelDefinition();
    ~LevelDefinition();
    LevelDefinition(const LevelDefinition&) = delete;
    LevelDefinition& operator=(const LevelDefinition&) = delete;

    // The keys present, in the order the level files list them; a key of
    // another type is left out with one log line.
    void read(const bang::Dictionary& dictionary);

    // ---- the grid ------------------------------------------------------------------
    // (columns, rows).
    const math::GridAddress& gridSize() const { return m_gridSize; }
    // (columns / 2, rows / 2).
    math::GridAddress gridCenter() const { return math::GridAddress(m_gridSize.x / 2, m_gridSize.y / 2); }
    // One of the four cells around the grid's middle.
    bool isCenterAddress(std::int64_t column, std::int64_t row) const;
    // The centre of the cell.
    math::Vector3D positionOf(std::int64_t column, std::int64_t row) const;
    // The cell under the point (nearest centre; a half goes to the lower
    // column and the higher row): true and `address` set inside the grid,
    // false and `address` untouched outside it.
    bool addressUnder(const math::Vector3D& position, math::GridAddress& address) const;
    // The cell's build flag; false outside the grid.
    bool isBuildCell(const math::GridAddress& address) const { return isBuildCellAt(address.x, address.y); }
    bool isBuildCellAt(std::int64_t column, std::int64_t row) const;
    // Some tile of the piece lies on or next to (diagonals included) a build cell.
    bool pieceTouchesBuildArea(const Piece& piece) const;
    const math::Vector3D& origin() const { return m_origin; }

    // ---- water ---------------------------------------------------------------------
    float waterHeight() const { return 0.0f; }
    math::Plane waterPlane() const;

    // ---- drawing -------------------------------------------------------------------
    void renderRopeBorders(video::Canvas& canvas);
    // The cell edges of the whole grid, faint black lines on the water plane.
    void renderGridLines(video::Canvas& canvas) const;
    unsigned ropeBorderCount() const { return static_cast<unsigned>(m_ropeBorders.size()); }
    const Billboard3D& ropeBorder(unsigned index) const { return *m_ropeBorders[index]; }
    animation::Skeleton* underwaterSurfaceSkeleton() const;

    // ---- everything else -----------------------------------------------------------
    const ShipProgression& progression() const { return m_progression; }
    ShipProgression& progression() { return m_progression; }
    const math::Vector3D& cameraBattlePosition() const { return m_cameraBattlePosition; }
    const math::Vector2D& cameraBattleFOV() const { return m_cameraBattleFOV; }
    float cameraBattlePitch() const { return m_cameraBattlePitch; }
    Symbol background() const { return m_background; }
    Symbol underwaterSurface() const { return m_underwaterSurface; }
    Symbol waves() const { return m_waves; }
    video::Scene2D& scene2D() { return m_scene2D; }
    video::Scene3D& scene3DAboveWater() { return m_scene3DAboveWater; }
    video::Scene3D& scene3DBelowWater() { return m_scene3DBelowWater; }
    const math::Vector3D& gravity() const { return m_gravity; }
    const math::GridAddress& initialRaftSize() const { return m_initialRaftSize; }
    unsigned buildPickupCount() const { return static_cast<unsigned>(m_buildPickups.size()); }
    const BuildPickup& buildPickup(unsigned index) const { return *m_buildPickups[index]; }
    std::int32_t sandDollarPickupsPerRound() const { return m_sandDollarPickupsPerRound; }
    bool hasPowerups() const { return !m_powerups.empty(); }
    // A powerup chosen by a draw of the run-time generator; the empty symbol without any.
    Symbol randomPowerup() const;
    const std::vector<Symbol>& powerups() const { return m_powerups; }
    Symbol defaultPlayerAmmo() const { return m_defaultPlayerAmmo; }
    bool isTimed() const { return m_timed; }
    float timeLimit() const { return m_timeLimit; }
    std::int32_t winCondition() const { return m_winCondition; }
    // "normal", "dolphins"; the empty symbol for another value.
    Symbol winConditionSymbol() const;
    std::int32_t dolphinGoal() const { return m_dolphinGoal; }

private:
    void readGrid(const bang::Array& rows);
    void readBuildPickups(const bang::Array& pickups);
    void buildRopeBorders();

    ShipProgression m_progression;
    math::Vector3D m_cameraBattlePosition{0.0f, 90.0f, 200.0f};
    math::Vector2D m_cameraBattleFOV{60.0f, 45.0f};
    float m_cameraBattlePitch = 13.0f;
    Symbol m_background{u"backgroundDayCloudyHigh"};
    Symbol m_underwaterSurface{u"underwaterSurface"};
    Symbol m_waves{u"day"};
    video::Scene2D m_scene2D;
    video::Scene3D m_scene3DAboveWater;
    video::Scene3D m_scene3DBelowWater;
    math::Vector3D m_gravity;
    std::vector<std::uint8_t> m_cells;   // column by column: cell (c, r) at c * rows + r
    math::Vector3D m_origin;
    std::vector<std::unique_ptr<Billboard3D>> m_ropeBorders;
    math::GridAddress m_gridSize;
    math::GridAddress m_initialRaftSize{6, 6};
    std::vector<std::unique_ptr<BuildPickup>> m_buildPickups;
    std::int32_t m_sandDollarPickupsPerRound = 2;
    std::vector<Symbol> m_powerups;
    Symbol m_defaultPlayerAmmo{u"coconut"};
    bool m_timed = false;
    float m_timeLimit = 0.0f;
    std::int32_t m_winCondition = WIN_NORMAL;
    std::int32_t m_dolphinGoal = 0;
};

}  // namespace pirates
