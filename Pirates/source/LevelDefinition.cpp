/*
 * Reads a level's definition and answers questions about its build grid. read() takes each key
 * only when present, so missing keys keep what is held. readGrid() stores the build cells column
 * by column, sets the origin that centres the grid, and rebuilds the rope border around the build
 * area. Build pickups are checked against that grid. positionOf() and addressUnder() convert
 * between cell addresses and world points. ShipProgression, read from "progression", starts ship
 * groups during play as the ships in play and its timer allow.
 */
#include "Pirates/source/LevelDefinition.h"

#include <algorithm>

#include "Pirates/source/Piece.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/PiratesReading.h"
#include "Pirates/source/TileFloor.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

const char16_t* const LEVEL_DEFINITION_READER = u"pirates::LevelDefinition::read";
const char16_t* const SHIP_PROGRESSION_READER = u"pirates::ShipProgression::read";
const char16_t* const SHIP_GROUP_READER = u"pirates::ShipGroup::read";

// A grid row's flag at a column: a number that is not 0 (as an unsigned whole
// number) sets it; a column past the row's end, or anything but a number, reads 0.
std::uint8_t rowFlag(const bang::Token& row, unsigned column) {
    // Example: for row [1, 0, 2], column 2 reads 1 and column 5 reads 0. Any column of a row that
    // is not an array also reads 0.
    if (row.type() != bang::TYPE_ARRAY || column >= row.array().size()) return 0;
    const bang::Token& value = row.array().get(column);
    return value.type() == bang::TYPE_NUM && value.asUnsigned() != 0 ? 1 : 0;
}

}  // namespace

// ---- ship groups ----------------------------------------------------------------------------

void ShipGroup::read(const bang::Dictionary& dictionary) {
    static const Symbol setKey(u"set");
    bang::lookup(dictionary, setKey, bang::TYPE_SYMBOL, m_set, SHIP_GROUP_READER);
}

// Returns the seconds to wait before the next group: the set's entrance time, or 0 when no set
// starts.
float ShipGroup::start(Level& level) const {
    Pirates* engine = currentEngine();
    // An empty set name, a missing engine or a set the engine lacks is logged and starts nothing.
    if (m_set == Symbol::empty() || !engine || !engine->hasShipSet(m_set)) {
        logReportf(u"pirates::ShipGroup::start: the group names %s '%s'; no ship set starts",
                   m_set == Symbol::empty() ? u"no ship set" : u"the ship set the engine lacks",
                   m_set.toNonNullString().text());
        return 0.0f;
    }
    ShipSet* set = ShipSet::create(engine->shipSet(m_set));
    if (!set) return 0.0f;
    // The level is given the set before it launches.
    level.addShipSet(set);
    set->launch();
    return set->entranceTimeExtend();
}

void ShipProgression::update(float step, Level& level) {
    // Nothing runs until the tutorial's intro is done, and nothing runs once every group has
    // started.
    if (!hasGroupsLeft() || !level.tutorialHints().introDone()) return;
    // The timer counts down even while the cap holds new groups back, so it can fall below zero.
    m_timer -= step;
    const std::int32_t inPlay = static_cast<std::int32_t>(level.shipSetCount());
    if (inPlay >= m_maxActiveShips) return;
    // Below the minimum a group starts at once, whatever the timer shows. Between the minimum and
    // the maximum, a group waits for the timer.
    if (inPlay >= m_minActiveShips && m_timer > 0.0f) return;
    // Example: minimum 1, maximum 3, two sets in play and a timer at -0.4. The timer is raised to
    // 0, the next group starts, and the timer becomes that group's entrance time.
    m_timer = std::max(m_timer, 0.0f);
    const ShipGroup& starting = *m_groups[static_cast<std::size_t>(m_groupIndex)];
    // The index moves on before the group starts, so a group that fails to start is not retried.
    ++m_groupIndex;
    m_timer += starting.start(level);
}

void ShipProgression::read(const bang::Dictionary& dictionary) {
    static const Symbol minActiveShipsKey(u"minActiveShips");
    static const Symbol maxActiveShipsKey(u"maxActiveShips");
    static const Symbol shipGroupsKey(u"shipGroups");
    bang::lookup(dictionary, minActiveShipsKey, bang::TYPE_NUM, m_minActiveShips, SHIP_PROGRESSION_READER);
    bang::lookup(dictionary, maxActiveShipsKey, bang::TYPE_NUM, m_maxActiveShips, SHIP_PROGRESSION_READER);
    bang::Array groups;
    // Without "shipGroups" the groups held stay; with it they are replaced.
    if (!bang::lookup(dictionary, shipGroupsKey, bang::TYPE_ARRAY, groups, SHIP_PROGRESSION_READER)) return;
    m_groups.clear();
    minigame::forEachDictionary(groups, SHIP_PROGRESSION_READER, u"'shipGroups'", [this](const bang::Dictionary& group) {
        m_groups.push_back(std::make_unique<ShipGroup>());
        m_groups.back()->read(group);
    });
}

// ---- the definition ---------------------------------------------------------------------------

LevelDefinition::LevelDefinition() = default;

LevelDefinition::~LevelDefinition() = default;

void LevelDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol progressionKey(u"progression");
    static const Symbol backgroundKey(u"background");
    static const Symbol underwaterSurfaceKey(u"underwaterSurface");
    static const Symbol wavesKey(u"waves");
    static const Symbol scene2DKey(u"scene2D");
    static const Symbol scene3DAboveWaterKey(u"scene3DAboveWater");
    static const Symbol scene3DBelowWaterKey(u"scene3DBelowWater");
    static const Symbol gravityKey(u"gravity");
    static const Symbol gridKey(u"grid");
    static const Symbol initialRaftSizeKey(u"initialRaftSize");
    static const Symbol cameraBattlePositionKey(u"cameraBattlePosition");
    static const Symbol cameraBattleFOVKey(u"cameraBattleFOV");
    static const Symbol cameraBattlePitchKey(u"cameraBattlePitch");
    static const Symbol buildPickupsKey(u"buildPickups");
    static const Symbol sandDollarPickupsPerRoundKey(u"sandDollarPickupsPerRound");
    static const Symbol powerupsKey(u"powerups");
    static const Symbol defaultPlayerAmmoKey(u"defaultPlayerAmmo");
    static const Symbol timedKey(u"timed");
    static const Symbol timeLimitKey(u"timeLimit");
    static const Symbol winConditionKey(u"winCondition");
    static const Symbol dolphinGoalKey(u"dolphinGoal");
    static const Symbol dolphinsName(u"dolphins");
    const char16_t* const reader = LEVEL_DEFINITION_READER;

    // held and list are reused for each nested key below.
    bang::Dictionary held;
    if (bang::lookup(dictionary, progressionKey, bang::TYPE_DICT, held, reader)) m_progression.read(held);
    bang::lookup(dictionary, backgroundKey, bang::TYPE_SYMBOL, m_background, reader);
    bang::lookup(dictionary, underwaterSurfaceKey, bang::TYPE_SYMBOL, m_underwaterSurface, reader);
    bang::lookup(dictionary, wavesKey, bang::TYPE_SYMBOL, m_waves, reader);
    // Each scene is cleared only when its key is present, so an absent key keeps the old scene.
    if (bang::lookup(dictionary, scene2DKey, bang::TYPE_DICT, held, reader)) {
        m_scene2D.clear();
        m_scene2D.read(held);
    }
    if (bang::lookup(dictionary, scene3DAboveWaterKey, bang::TYPE_DICT, held, reader)) {
        m_scene3DAboveWater.clear();
        m_scene3DAboveWater.read(held);
    }
    if (bang::lookup(dictionary, scene3DBelowWaterKey, bang::TYPE_DICT, held, reader)) {
        m_scene3DBelowWater.clear();
        m_scene3DBelowWater.read(held);
    }
    bang::lookup(dictionary, gravityKey, bang::TYPE_ARRAY, m_gravity, reader);
    bang::Array list;
    // The grid is read before the pickups because each pickup is checked against the grid's size.
    if (bang::lookup(dictionary, gridKey, bang::TYPE_ARRAY, list, reader)) readGrid(list);
    bang::lookup(dictionary, initialRaftSizeKey, bang::TYPE_ARRAY, m_initialRaftSize, reader);
    bang::lookup(dictionary, cameraBattlePositionKey, bang::TYPE_ARRAY, m_cameraBattlePosition, reader);
    bang::lookup(dictionary, cameraBattleFOVKey, bang::TYPE_ARRAY, m_cameraBattleFOV, reader);
    bang::lookup(dictionary, cameraBattlePitchKey, bang::TYPE_NUM, m_cameraBattlePitch, reader);
    if (bang::lookup(dictionary, buildPickupsKey, bang::TYPE_ARRAY, list, reader)) readBuildPickups(list);
    bang::lookup(dictionary, sandDollarPickupsPerRoundKey, bang::TYPE_NUM, m_sandDollarPickupsPerRound, reader);
    readSymbolList(dictionary, powerupsKey, m_powerups, reader);
    bang::lookup(dictionary, defaultPlayerAmmoKey, bang::TYPE_SYMBOL, m_defaultPlayerAmmo, reader);
    bang::lookup(dictionary, timedKey, bang::TYPE_SYMBOL, m_timed, reader);
    bang::lookup(dictionary, timeLimitKey, bang::TYPE_NUM, m_timeLimit, reader);
    Symbol condition;
    if (bang::lookup(dictionary, winConditionKey, bang::TYPE_SYMBOL, condition, reader))
        m_winCondition = condition == dolphinsName ? WIN_DOLPHINS : WIN_NORMAL;
    bang::lookup(dictionary, dolphinGoalKey, bang::TYPE_NUM, m_dolphinGoal, reader);
}

void LevelDefinition::readGrid(const bang::Array& rows) {
    const bang::Token* first = rows.size() > 0 ? &rows.get(0) : nullptr;
    // An empty grid, or a first row that is not a non-empty array, is logged and leaves the grid
    // already held.
    if (!first || first->type() != bang::TYPE_ARRAY || first->array().size() == 0) {
        logReportf(u"%s: key 'grid' holds no row of cells; read as absent", LEVEL_DEFINITION_READER);
        return;
    }
    // The first row sets the column count. Cells past the end of a shorter row read 0, and extra
    // cells in longer rows are dropped.
    const std::uint32_t columns = first->array().size();
    const std::uint32_t count = rows.size();
    // A grid that is too large is logged and leaves the previous grid in place.
    if (columns > MAX_GRID_SIDE || count > MAX_GRID_SIDE) {
        logReportf(u"%s: a grid of %u by %u cells is larger than %u on a side; read as absent",
                   LEVEL_DEFINITION_READER, columns, count, MAX_GRID_SIDE);
        return;
    }
    m_gridSize.set(columns, count);
    // Cells are stored column by column: with 3 rows, cell (2, 1) sits at 2 * 3 + 1 = 7.
    // isBuildCellAt() uses the same order.
    m_cells.assign(static_cast<std::size_t>(columns) * count, 0);
    // The origin is where cell (0, 0) lies. With 5 columns and 3 rows, x starts 2 cells left and z
    // 1 cell forward, so the grid is centred on x = 0, z = 0 and rows grow towards -z.
    m_origin.set(-static_cast<float>(columns - 1) * CELL_SIZE * 0.5f, 0.0f,
                 static_cast<float>(count - 1) * CELL_SIZE * 0.5f);
    for (std::uint32_t r = 0; r < count; ++r)
        for (std::uint32_t c = 0; c < columns; ++c)
            m_cells[static_cast<std::size_t>(c) * count + r] = rowFlag(rows.get(r), c);
    // The rope border depends on the cells, so it is rebuilt each time a grid is read.
    buildRopeBorders();
}

void LevelDefinition::readBuildPickups(const bang::Array& pickups) {
    // The list is replaced. Each entry with no kind, or with a cell off the grid, is logged and
    // dropped.
    m_buildPickups.clear();
    minigame::forEachDictionary(pickups, LEVEL_DEFINITION_READER, u"'buildPickups'", [this](const bang::Dictionary& read) {
        auto pickup = std::make_unique<BuildPickup>();
        pickup->read(read);
        if (!pickup->hasKind()) {
            logReportf(u"%s: a build pickup has no kind (\"type\" sandDollar, extraCannonMonkey, extraCannonCrab "
                       u"or extraPieces); left out",
                       LEVEL_DEFINITION_READER);
            return;
        }
        if (!pickup->liesInside(m_gridSize)) {
            logReportf(u"%s: the build pickup at %u,%u covers a cell outside the grid of %u by %u; left out",
                       LEVEL_DEFINITION_READER, pickup->center().x, pickup->center().y, m_gridSize.x, m_gridSize.y);
            return;
        }
        m_buildPickups.push_back(std::move(pickup));
    });
}

// ---- geometry -------------------------------------------------------------------------------------

bool LevelDefinition::isCenterAddress(std::int64_t column, std::int64_t row) const {
    const math::GridAddress center = gridCenter();
    const std::int64_t cx = center.x;
    const std::int64_t cy = center.y;
    // These are the four cells around the grid's centre: columns cx - 1 and cx, rows cy - 1 and
    // cy.
    return (column == cx - 1 || column == cx) && (row == cy - 1 || row == cy);
}

math::Vector3D LevelDefinition::positionOf(std::int64_t column, std::int64_t row) const {
    // Columns step by CELL_SIZE along +x and rows along -z from the origin; y stays 0.
    return m_origin +
           math::Vector3D(CELL_SIZE * static_cast<float>(column), 0.0f, -CELL_SIZE * static_cast<float>(row));
}

bool LevelDefinition::addressUnder(const math::Vector3D& position, math::GridAddress& address) const {
    // The point rounds to the nearest cell centre. An offset of (1.4, -2.6) cells from the origin
    // gives column 1, row 3.
    const std::int64_t column = math::round((position.x - m_origin.x) / CELL_SIZE);
    const std::int64_t row = -static_cast<std::int64_t>(math::round((position.z - m_origin.z) / CELL_SIZE));
    // Outside the grid the address is left unchanged and false is returned.
    if (column < 0 || row < 0 || column >= m_gridSize.x || row >= m_gridSize.y) return false;
    address.set(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
    return true;
}

bool LevelDefinition::isBuildCellAt(std::int64_t column, std::int64_t row) const {
    if (column < 0 || row < 0 || column >= m_gridSize.x || row >= m_gridSize.y) return false;
    // This uses the same column-major index as readGrid(). Out-of-range addresses return false
    // above, so callers may pass neighbours that lie off the grid.
    return m_cells[static_cast<std::size_t>(column) * m_gridSize.y + static_cast<std::size_t>(row)] != 0;
}

bool LevelDefinition::pieceTouchesBuildArea(const Piece& piece) const {
    // The tile's own cell first, then its eight neighbours.
    static const int offsets[9][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (unsigned i = 0; i < piece.tileCount(); ++i) {
        math::GridAddress address;
        // Tiles that lie off the grid are skipped.
        if (!addressUnder(piece.tile(i)->worldPosition(), address)) continue;
        for (const auto& offset : offsets)
            if (isBuildCellAt(static_cast<std::int64_t>(address.x) + offset[0],
                              static_cast<std::int64_t>(address.y) + offset[1]))
                return true;
    }
    return false;
}

// A horizontal plane at the water height, facing up.
math::Plane LevelDefinition::waterPlane() const {
    return math::Plane(math::Vector3D(0.0f, waterHeight(), 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f));
}

// ---- the rope border ---------------------------------------------------------------------------

void LevelDefinition::buildRopeBorders() {
    // Rebuilt from scratch: a border goes on each non-build cell that has a build cell among its
    // eight neighbours. Without a texture manager the borders get no texture.
    m_ropeBorders.clear();
    KorveldDatabase* database = db();
    TextureManager* textures = database ? database->textureManager() : nullptr;
    const auto build = [this](std::int64_t c, std::int64_t r) { return isBuildCellAt(c, r); };
    for (std::int64_t c = 0; c < m_gridSize.x; ++c)
        for (std::int64_t r = 0; r < m_gridSize.y; ++r) {
            if (build(c, r)) continue;
            bool ringed = false;
            for (int dc = -1; dc <= 1 && !ringed; ++dc)
                for (int dr = -1; dr <= 1 && !ringed; ++dr) ringed = (dc || dr) && build(c + dc, r + dr);
            if (!ringed) continue;

            // Each flag says the rope runs on into that neighbour. The neighbour is not a build
            // cell, and one of the four cells touching both it and this cell is a build cell.
            const bool previousRow =
                !build(c, r - 1) && (build(c - 1, r - 1) || build(c - 1, r) || build(c + 1, r - 1) || build(c + 1, r));
            const bool nextRow =
                !build(c, r + 1) && (build(c - 1, r + 1) || build(c - 1, r) || build(c + 1, r + 1) || build(c + 1, r));
            const bool previousColumn =
                !build(c - 1, r) && (build(c - 1, r - 1) || build(c, r - 1) || build(c - 1, r + 1) || build(c, r + 1));
            const bool nextColumn =
                !build(c + 1, r) && (build(c + 1, r - 1) || build(c, r - 1) || build(c + 1, r + 1) || build(c, r + 1));
            // Example with one build cell at (3, 3): cell (2, 2) flags nextRow and nextColumn,
            // which gives a curve at 0 degrees. Cell (3, 2) flags both columns, which gives a
            // straight rope turned 90 degrees.
            const int flags = previousRow + nextRow + previousColumn + nextColumn;

            // A cell with no flags keeps the lone float.
            const char16_t* picture = u"ropeBorderFloat";
            float rotation = 0.0f;
            const auto straight = [] {
                // Straight runs pick one of two pictures with even odds, so the border varies each
                // time it is built.
                return math::randomFloat(0.0f, 1.0f) < 0.5f ? u"ropeBorderStraight" : u"ropeBorderStraightWithFloat";
            };
            if (flags == 1) {
                picture = u"ropeBorderInOut";
                // An end piece is turned towards its one connection; previousRow alone keeps 0
                // degrees.
                rotation = nextRow ? 180.0f : previousColumn ? -90.0f : nextColumn ? 90.0f : 0.0f;
            } else if (flags == 2) {
                if (previousRow && nextRow) {
                    picture = straight();
                } else if (previousColumn && nextColumn) {
                    picture = straight();
                    rotation = 90.0f;
                } else {
                    picture = u"ropeBorderCurve";
                    if (previousRow && nextColumn)
                        rotation = -90.0f;
                    else if (nextColumn && nextRow)
                        rotation = 0.0f;
                    else if (nextRow && previousColumn)
                        rotation = 90.0f;
                    else
                        rotation = 180.0f;
                }
            } else if (flags == 3) {
                picture = u"ropeBorderT";
                // A T is turned according to the one direction it lacks.
                rotation = !nextColumn ? 90.0f : !nextRow ? 180.0f : !previousColumn ? -90.0f : 0.0f;
            } else if (flags == 4) {
                picture = u"ropeBorderCross";
            }

            auto border = std::make_unique<Billboard3D>();
            if (textures) border->setTexture(textures->texture(Symbol(picture)));
            border->setSize(math::Vector2D(CELL_SIZE, CELL_SIZE));
            border->resetTexCoords();
            border->setPosition(positionOf(c, r));
            // Each billboard is one cell square at its cell, faces the camera, and starts at the
            // chosen rotation.
            border->setAlignment(Billboard3D::ALIGN_FACE_CAMERA);
            border->setInitialRotation(rotation);
            m_ropeBorders.push_back(std::move(border));
        }
}

void LevelDefinition::renderRopeBorders(video::Canvas& canvas) {
    for (const auto& border : m_ropeBorders) border->render(canvas);
}

void LevelDefinition::renderGridLines(video::Canvas& canvas) const {
    static const Color lineColor(0.0f, 0.0f, 0.0f, 0.1f);
    constexpr float lineWidth = 0.5f;
    const float width = CELL_SIZE * static_cast<float>(m_gridSize.x);
    const float depth = CELL_SIZE * static_cast<float>(m_gridSize.y);
    canvas.pushMatrix();
    canvas.translateVector3D(m_origin);
    // The half-cell shift puts the lines on cell edges rather than through their centres. columns
    // + 1 lines along z and rows + 1 lines along x frame every cell.
    canvas.translate(-CELL_SIZE * 0.5f, 0.0f, CELL_SIZE * 0.5f);
    for (std::uint32_t i = 0; i <= m_gridSize.x; ++i) {
        const float x = CELL_SIZE * static_cast<float>(i);
        canvas.drawStyledLine(math::Vector3D(x, 0.0f, 0.0f), math::Vector3D(x, 0.0f, -depth), lineColor, lineWidth);
    }
    for (std::uint32_t j = 0; j <= m_gridSize.y; ++j) {
        const float z = -CELL_SIZE * static_cast<float>(j);
        canvas.drawStyledLine(math::Vector3D(0.0f, 0.0f, z), math::Vector3D(width, 0.0f, z), lineColor, lineWidth);
    }
    canvas.popMatrix();
}

animation::Skeleton* LevelDefinition::underwaterSurfaceSkeleton() const {
    KorveldDatabase* database = db();
    // Null when there is no database or no skeleton of the name.
    return database ? database->skeletonManager()->skeleton(m_underwaterSurface) : nullptr;
}

Symbol LevelDefinition::randomPowerup() const {
    if (m_powerups.empty()) return Symbol::empty();
    // An empty list gives the empty symbol; otherwise a random number modulo the count picks an
    // entry.
    return m_powerups[static_cast<std::size_t>(math::random()) % m_powerups.size()];
}

Symbol LevelDefinition::winConditionSymbol() const {
    switch (m_winCondition) {
    case WIN_NORMAL: return Symbol(u"normal");
    case WIN_DOLPHINS: return Symbol(u"dolphins");
    // Any other condition value gives the empty symbol.
    default: return Symbol::empty();
    }
}

}  // namespace pirates
