/*
 * Runs the raft-building phase. The player takes pieces from a tray, turns them and drops them
 * onto the level's build grid next to the raft, and the barrels are then counted for points. Two
 * grids of the level's size, indexed column-major by cellIndex, hold the build cells that still
 * lack a tile (holes) and the cells the held piece could cover (marks). beginBuild recomputes
 * holes and fitting layouts, places pickups and deals the tray, mostly from a random tiling of the
 * holes. update switches to counting once no piece fits and the penguin has no targets, and
 * countBarrel then scores each barrel in turn.
 */
#include "Pirates/source/RaftBuilder.h"

#include <algorithm>
#include <cmath>

#include "Pirates/source/Block.h"
#include "Pirates/source/BuildPickup.h"
#include "Pirates/source/Penguin.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/PieceLayout.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/TileFloor.h"
#include "bang/KorveldDatabase.h"
#include "framework/InputEvent.h"
#include "framework/KeyCodes.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropFactory.h"
#include "platform/Format.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"

namespace pirates {

namespace {

// Half a cell's side in world units: marks are drawn as 10-unit squares, and lattice lines run
// along cell edges at this offset from each cell's position.
constexpr float BUILD_HALF_CELL = 5.0f;

Level* builderLevel() { return currentLevel(); }

// The current level's raft, or null when there is no level.
Raft* builderRaft() {
    Level* level = currentLevel();
    return level ? level->raft() : nullptr;
}

// A shape's set cells and their count.
int setCells(const PieceShape& shape) { return shape.cellCount(); }

}  // namespace

// The grids take the current level's size, or 0x0 when there is no level.
RaftBuilder::RaftBuilder() { resizeGrids(); }

RaftBuilder::~RaftBuilder() = default;

RaftBuilder::Penguin& RaftBuilder::penguin() {
    if (!m_penguin) m_penguin = std::make_unique<Penguin>(*this);
    return *m_penguin;
}

// ---- grids -----------------------------------------------------------------------------------------------

void RaftBuilder::resizeGrids() {
    // Keeps the grids when the size is unchanged and the vectors already match it. Otherwise every
    // cell becomes a hole and no cell is marked until computeHoles sets the real values.
    const Level* level = builderLevel();
    const math::GridAddress size = level ? level->levelDefinition().gridSize() : math::GridAddress(0, 0);
    if (size == m_size && m_holes.size() == static_cast<std::size_t>(size.x) * size.y) return;
    m_size = size;
    m_holes.assign(static_cast<std::size_t>(size.x) * size.y, 1);
    m_marks.assign(static_cast<std::size_t>(size.x) * size.y, 0);
}

std::size_t RaftBuilder::cellIndex(std::int64_t x, std::int64_t y) const {
    // Column-major, x * height + y: on a 20x16 grid, (2, 3) gives 35. No bounds check here;
    // callers keep x and y inside the grid.
    return static_cast<std::size_t>(x) * m_size.y + static_cast<std::size_t>(y);
}

bool RaftBuilder::isHole(std::uint32_t x, std::uint32_t y) const {
    // Cells off the grid are never holes.
    return x < m_size.x && y < m_size.y && m_holes[cellIndex(x, y)] != 0;
}

// True while any build cell still lacks a tile.
bool RaftBuilder::hasHoles() const { return std::find(m_holes.begin(), m_holes.end(), 1) != m_holes.end(); }

bool RaftBuilder::isMarked(std::uint32_t x, std::uint32_t y) const {
    return x < m_size.x && y < m_size.y && m_marks[cellIndex(x, y)] != 0;
}

// A hole is a cell the level lets you build on that the raft has no tile on. Without a level there
// are no holes; without a raft every build cell is one.
void RaftBuilder::computeHoles() {
    resizeGrids();
    const Level* level = builderLevel();
    const Raft* raft = builderRaft();
    for (std::uint32_t x = 0; x < m_size.x; ++x)
        for (std::uint32_t y = 0; y < m_size.y; ++y)
            m_holes[cellIndex(x, y)] =
                level && level->levelDefinition().isBuildCellAt(x, y) && !(raft && raft->hasTile(x, y)) ? 1 : 0;
}

// Puts the shape's (0, 0) at (x, y) and requires every set cell to land on a hole inside the grid.
// Unset cells are ignored, so a shape with no set cells fits anywhere.
bool RaftBuilder::shapeFitsAt(const PieceShape& shape, std::int64_t x, std::int64_t y) const {
    for (int a = 0; a < shape.width(); ++a)
        for (int b = 0; b < shape.height(); ++b) {
            if (!shape.cell(a, b)) continue;
            const std::int64_t cx = x + a;
            const std::int64_t cy = y + b;
            if (cx < 0 || cy < 0 || cx >= m_size.x || cy >= m_size.y || !m_holes[cellIndex(cx, cy)]) return false;
        }
    return true;
}

// A layout counts as fitting when any of its non-empty shapes fits at some grid position over the
// current holes. The result is a set of layout pointers that pieceFits looks up.
void RaftBuilder::computeFittingLayouts() {
    m_fittingLayouts.clear();
    const Pirates* engine = currentEngine();
    if (!engine) return;
    for (unsigned i = 0; i < engine->pieceLayoutCount(); ++i) {
        const PieceLayout* layout = engine->pieceLayout(i);
        bool fits = false;
        for (unsigned o = 0; o < layout->shapeCount() && !fits; ++o) {
            const PieceShape& shape = *layout->shape(o);
            if (setCells(shape) == 0) continue;
            // The loop bounds keep the shape's box inside the grid, so a shape wider or taller
            // than the grid is never tried.
            for (std::int64_t x = 0; x + shape.width() <= m_size.x && !fits; ++x)
                for (std::int64_t y = 0; y + shape.height() <= m_size.y && !fits; ++y) fits = shapeFitsAt(shape, x, y);
        }
        if (fits) m_fittingLayouts.insert(layout, true);
    }
}

// The test is per layout, not per orientation: a piece fits when any shape of its layout fits
// somewhere, whatever rotation it currently shows.
bool RaftBuilder::pieceFits(const Piece& piece) const { return m_fittingLayouts.containsKey(piece.layout()); }

// The held piece is checked first, then every tray piece.
bool RaftBuilder::anyPieceFits() const {
    if (m_heldPiece && pieceFits(*m_heldPiece)) return true;
    return std::any_of(m_trayPieces.begin(), m_trayPieces.end(),
                       [&](const std::unique_ptr<Piece>& piece) { return pieceFits(*piece); });
}

// Plans a random tiling of the holes, preferring the largest layouts. While planning, the holes
// grid is used as scratch space: covered cells and cells that nothing covers are set to 0.
void RaftBuilder::computeHolePieces() {
    m_holePieces.clear();
    const Pirates* engine = currentEngine();
    if (!engine) return;
    std::vector<const PieceLayout*> sorted;
    for (unsigned i = 0; i < engine->pieceLayoutCount(); ++i) sorted.push_back(engine->pieceLayout(i));
    // The stable sort puts layouts with more cells first and keeps the engine's order among
    // layouts of equal size.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PieceLayout* a, const PieceLayout* b) { return a->cellCount() > b->cellCount(); });
    for (std::int64_t x = 0; x < m_size.x; ++x)
        for (std::int64_t y = 0; y < m_size.y; ++y) {
            // Each turn fills the visited cell or gives it up: the plan always ends.
            while (m_holes[cellIndex(x, y)]) {
                std::vector<HolePiece> candidates;
                int size = 0;
                for (const PieceLayout* layout : sorted) {
                    // Once a candidate is found, only layouts of that same cell count are still
                    // considered. If a 4-cell layout fits in two orientations and another 4-cell
                    // layout in one, one of those three is picked at random and no 3-cell layout
                    // is tried.
                    if (!candidates.empty() && layout->cellCount() < size) break;
                    for (unsigned o = 0; o < layout->shapeCount(); ++o) {
                        const PieceShape* shape = layout->shape(o);
                        // A shape without cells, or one leaving the visited cell empty, fills nothing here.
                        if (setCells(*shape) == 0 || !shape->cell(0, 0) || !shapeFitsAt(*shape, x, y)) continue;
                        candidates.push_back(HolePiece{layout, shape, math::GridAddress(x, y)});
                        size = layout->cellCount();
                    }
                }
                if (candidates.empty()) {
                    // No candidate covers the cell: it leaves the plan.
                    m_holes[cellIndex(x, y)] = 0;
                    break;
                }
                const HolePiece& chosen =
                    candidates[static_cast<std::size_t>(math::random()) % candidates.size()];
                // Clears every cell the chosen shape covers, so later cells in the scan are not
                // covered twice. Each candidate covers (x, y), so the while loop ends after one
                // pass.
                for (int a = 0; a < chosen.shape->width(); ++a)
                    for (int b = 0; b < chosen.shape->height(); ++b)
                        if (chosen.shape->cell(a, b)) m_holes[cellIndex(x + a, y + b)] = 0;
                m_holePieces.push_back(chosen);
            }
        }
    // Restores the holes grid the plan used up, including cells the plan gave up on.
    computeHoles();
}

// Marks each cell covered by some fitting position of the held piece's current shape for which
// raft->hasNeighbourTile holds at one or more covered cells. With no held piece or no raft, all
// marks stay cleared.
void RaftBuilder::markPlacements() {
    std::fill(m_marks.begin(), m_marks.end(), 0);
    const Raft* raft = builderRaft();
    const PieceShape* shape = m_heldPiece ? m_heldPiece->shape() : nullptr;
    if (!shape || !raft) return;
    for (std::int64_t x = 0; x + shape->width() <= m_size.x; ++x)
        for (std::int64_t y = 0; y + shape->height() <= m_size.y; ++y) {
            if (!shapeFitsAt(*shape, x, y)) continue;
            bool touches = false;
            for (int a = 0; a < shape->width() && !touches; ++a)
                for (int b = 0; b < shape->height() && !touches; ++b)
                    if (shape->cell(a, b))
                        touches = raft->hasNeighbourTile(static_cast<std::uint32_t>(x + a),
                                                         static_cast<std::uint32_t>(y + b));
            if (!touches) continue;
            for (int a = 0; a < shape->width(); ++a)
                for (int b = 0; b < shape->height(); ++b)
                    if (shape->cell(a, b)) m_marks[cellIndex(x + a, y + b)] = 1;
        }
}

// ---- dealing and the tray ------------------------------------------------------------------------------------

Piece* RaftBuilder::dealOne(bool randomWhenNone) {
    const PieceLayout* layout = nullptr;
    // A random remaining planned piece is taken, and its index is removed by swapping in the last
    // one. Only the layout is used: the orientation is drawn at random below, not taken from the
    // plan.
    if (!m_holePieceIndices.empty()) {
        const std::size_t at = static_cast<std::size_t>(math::random()) % m_holePieceIndices.size();
        layout = m_holePieces[static_cast<std::size_t>(m_holePieceIndices[at])].layout;
        m_holePieceIndices[at] = m_holePieceIndices.back();
        m_holePieceIndices.pop_back();
    } else if (randomWhenNone) {
        const Pirates* engine = currentEngine();
        layout = engine ? engine->randomPieceLayout(1, 4) : nullptr;
        if (!layout) {
            logReportf(u"pirates::RaftBuilder::addPieces: no piece layout of 1 to 4 cells; no piece is dealt");
            return nullptr;
        }
    }
    if (!layout || layout->shapeCount() == 0) return nullptr;
    return new Piece(layout, static_cast<unsigned>(math::random()) % layout->shapeCount());
}

void RaftBuilder::deal() {
    Level* level = builderLevel();
    // During the tutorial, the tray gets only the tutorial's pieces and no plan is made.
    if (level && level->tutorialHints().isEnabled()) {
        const TutorialHints& hints = level->tutorialHints();
        for (unsigned i = 0; i < hints.tutorialPieceCount(); ++i)
            if (Piece* piece = hints.tutorialPiece(i)) m_trayPieces.emplace_back(piece);
        return;
    }
    computeHolePieces();
    m_holePieceIndices.clear();
    for (std::size_t i = 0; i < m_holePieces.size(); ++i) m_holePieceIndices.push_back(static_cast<int>(i));
    // Deals at most freeBuildPieces pieces, and only from the plan: with the default 8 and a plan
    // of 5 pieces, 5 are dealt. Pieces are appended, so beginBuild clears the tray first.
    for (std::uint32_t i = 0; i < tunables().freeBuildPieces && !m_holePieceIndices.empty(); ++i)
        if (Piece* piece = dealOne(false)) m_trayPieces.emplace_back(piece);
}

void RaftBuilder::addPieces(unsigned count, const math::Vector3D& position) {
    for (unsigned i = 0; i < count; ++i) {
        Piece* piece = dealOne(true);
        // Stops at the first piece that cannot be dealt, so fewer than count pieces may arrive.
        // Each dealt piece starts at position and slides into the tray in updateTray.
        if (!piece) return;
        piece->setWorldPosition(position);
        m_trayPieces.emplace_back(piece);
    }
}

// Lays the pieces left to right from the build area's left edge, each taking twice its bounding
// radius. With radii 3 and 5 from edge L, the first sits at L+3 and the second at L+11. An index
// past the end gives the end of the row.
math::Vector3D RaftBuilder::trayPlace(unsigned index) const {
    const Level* level = builderLevel();
    const math::Box box = level ? level->buildAreaBox() : math::Box();
    float x = box.center.x - box.extents.x;
    for (unsigned i = 0; i < m_trayPieces.size(); ++i) {
        const float radius = m_trayPieces[i]->boundingSphere().radius;
        x += radius;
        if (i == index) return math::Vector3D(x, 0.0f, box.center.z);
        x += radius;
    }
    return math::Vector3D(x, 0.0f, box.center.z);
}

void RaftBuilder::setTrayRow() {
    for (unsigned i = 0; i < m_trayPieces.size(); ++i) m_trayPieces[i]->setWorldPosition(trayPlace(i));
}

void RaftBuilder::updateTray(float step) {
    const Level* level = builderLevel();
    const math::Vector3D cursor = level ? level->mouseWaterPoint() : math::Vector3D();
    for (unsigned i = 0; i < m_trayPieces.size(); ++i) {
        Piece& piece = *m_trayPieces[i];
        math::Vector3D at = piece.worldPosition();
        // Height is flattened before the step, so pieces move only across the water plane.
        at.y = 0.0f;
        math::Vector3D to = trayPlace(i) - at;
        // Each piece moves at most TRAY_SPEED * step toward its place, so it slides there over
        // several frames.
        const float most = TRAY_SPEED * step;
        if (to.length() > most) to = math::scaled(to, most / to.length());
        piece.setWorldPosition(at + to);
        piece.update(step);
        // A tray piece is highlighted only while nothing is held, the cursor is over it and its
        // layout fits.
        piece.setHighlighted(!m_heldPiece && piece.containsPoint(cursor) && pieceFits(piece));
    }
}

// ---- pickups -----------------------------------------------------------------------------------------------

void RaftBuilder::loadBuildPickups() {
    m_pickups.clear();
    const Level* level = builderLevel();
    if (!level) return;
    const LevelDefinition& definition = level->levelDefinition();
    // The level's pickups are copied, so the builder's list can lose entries without changing the
    // definition.
    for (unsigned i = 0; i < definition.buildPickupCount(); ++i) m_pickups.emplace_back(definition.buildPickup(i).copy());
}

void RaftBuilder::placeBuildPickups() {
    const Level* level = builderLevel();
    const Raft* raft = builderRaft();
    if (!level || !raft) return;
    // Pickups already covered by tiles are dropped first, so they do not count toward the quotas.
    m_pickups.erase(std::remove_if(m_pickups.begin(), m_pickups.end(),
                                   [](const std::unique_ptr<BuildPickup>& held) { return held->isCovered(); }),
                    m_pickups.end());
    // Only kind 0 has a quota, sandDollarPickupsPerRound; the other three kinds are never added
    // here.
    const std::int32_t quotas[4] = {level->levelDefinition().sandDollarPickupsPerRound(), 0, 0, 0};
    std::int32_t counts[4] = {0, 0, 0, 0};
    for (const auto& held : m_pickups)
        if (held->hasKind()) ++counts[held->kind()];
    bool wanting = false;
    for (int k = 0; k < 4; ++k) wanting = wanting || counts[k] < quotas[k];
    if (!wanting) return;
    std::vector<math::GridAddress> free;
    for (std::uint32_t x = 0; x < m_size.x; ++x)
        for (std::uint32_t y = 0; y < m_size.y; ++y) {
            const math::GridAddress cell(x, y);
            // A free cell is a build cell with no tile, no tile next to it and no pickup on it.
            if (!level->levelDefinition().isBuildCell(cell) || raft->hasTile(x, y) || raft->hasNeighbourTile(x, y))
                continue;
            if (std::any_of(m_pickups.begin(), m_pickups.end(),
                            [&](const std::unique_ptr<BuildPickup>& held) { return held->coversCell(cell); }))
                continue;
            free.push_back(cell);
        }
    for (std::int32_t kind = 0; kind < 4; ++kind)
        while (counts[kind] < quotas[kind] && !free.empty()) {
            // Example: with a quota of 2 and one kind-0 pickup kept, one pickup goes to a random
            // free cell. Erasing the chosen cell keeps two pickups off the same cell, and
            // placement stops early when free cells run out.
            const std::size_t at = static_cast<std::size_t>(math::randomInt(0, static_cast<int>(free.size()) - 1));
            m_pickups.emplace_back(new BuildPickup(kind, free[at]));
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(at));
            ++counts[kind];
        }
}

void RaftBuilder::grantCoveredPickups() {
    // The index advances only when nothing was removed, so the element that slides into slot i is
    // tested next.
    for (std::size_t i = 0; i < m_pickups.size();) {
        if (!m_pickups[i]->isCovered()) {
            ++i;
            continue;
        }
        std::unique_ptr<BuildPickup> granted = std::move(m_pickups[i]);
        m_pickups.erase(m_pickups.begin() + static_cast<std::ptrdiff_t>(i));
        // The pickup leaves the list before grant() runs, and is destroyed at the end of the
        // iteration.
        granted->grant();
    }
}

// ---- the phase ----------------------------------------------------------------------------------------------------

void RaftBuilder::beginBuild(const math::Vector3D& position) {
    // Holes come first, because fitting layouts, pickup placement and the plan in deal() all read
    // them.
    computeHoles();
    computeFittingLayouts();
    std::fill(m_marks.begin(), m_marks.end(), 0);
    penguin().enterAt(position);
    placeBuildPickups();
    setState(STATE_BUILDING);
    m_trayPieces.clear();
    deal();
    // Computed again after deal(), whose plan ends by rebuilding the holes.
    computeFittingLayouts();
    setTrayRow();
}

void RaftBuilder::setState(std::int32_t state) {
    // Setting the same state again does nothing, so the state timer is not reset.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state != STATE_COUNTING) return;
    Level* level = builderLevel();
    if (level) level->tutorialHints().hideForCounting();
    m_countIndex = 0;
    // The first barrel is counted only after a full COUNT_INTERVAL.
    m_countTimer = COUNT_INTERVAL;
    computeHoles();
    // The script runs only when every build cell has a tile.
    if (!hasHoles()) runEngineScript(Symbol(u"raftBuiltPerfect"));
    // Nothing to count: the count is over at once.
    const Raft* raft = builderRaft();
    // This recursive call goes straight to finished; the branch above does not run again because
    // the state is no longer counting.
    if (!raft || raft->blockCount() == 0) setState(STATE_FINISHED);
}

void RaftBuilder::update(float step) {
    m_stateTime += step;
    // The tray, effects, held piece and penguin update in every state, not only while building.
    updateTray(step);
    m_bubbles.update(step);
    m_lightShafts.update(step);
    if (m_heldPiece) m_heldPiece->update(step);
    penguin().update(step);
    switch (m_state) {
    case STATE_BUILDING:
        // Counting begins only when no held or tray piece fits and the penguin has no targets
        // left.
        if (!anyPieceFits() && !penguin().hasTargets()) setState(STATE_COUNTING);
        break;
    case STATE_COUNTING:
        m_countTimer -= step;
        // At most one barrel is counted per frame, even when a long step overshoots the interval.
        if (m_countTimer <= 0.0f) {
            m_countTimer = COUNT_INTERVAL;
            countBarrel();
        }
        break;
    default:
        break;
    }
}

void RaftBuilder::countBarrel() {
    static const Symbol scoreFlash(u"scoreFlash");
    static const Symbol belowWater(u"belowWater");
    static const Symbol score(u"score");
    Level* level = builderLevel();
    Raft* raft = builderRaft();
    Pirates* engine = currentEngine();
    // Counting past the last block, or with no level or raft, ends the phase.
    if (!level || !raft || m_countIndex >= raft->blockCount()) {
        setState(STATE_FINISHED);
        return;
    }
    const Block& block = *raft->block(m_countIndex);
    const math::Vector3D at = block.worldPosition();
    auto* flash = new video::Effect3D(scoreFlash, 0.5f);
    flash->setPosition(at);
    level->addToLayer(belowWater, flash);
    playAt(u"waterDrop2", at, countingPitch(m_countIndex));
    // The meter gets the index before it is incremented below, so the first barrel shows 0.
    level->barrelMeter().setCount(static_cast<std::int32_t>(m_countIndex));
    const std::uint32_t points = tunables().pointsPerBarrel;
    KorveldDatabase* database = db();
    // The floating "+points" text needs the database, the engine's render group and a camera; the
    // points are added even when the text is not shown.
    video::RenderGroup* group =
        engine && video::RenderGroupTable::exists() ? video::RenderGroupTable::instance().group(engine->name()) : nullptr;
    if (database && group && level->camera()) {
        if (Drop* drop = database->dropFactory()->createDrop(score, level->camera()->project(at), u"pirates::RaftBuilder")) {
            drop->setTextContent(String(platform::format(u"+%u", static_cast<unsigned>(points)).c_str()));
            group->add(drop);
        }
    }
    if (engine) engine->addScore(points);
    ++m_countIndex;
    // After the last block the phase ends here, without waiting for another interval.
    if (m_countIndex >= raft->blockCount()) setState(STATE_FINISHED);
}

float RaftBuilder::countingPitch(unsigned index) {
    // Pitch rises 0.1 per barrel from 0.75 and is capped at 2: index 0 gives 0.75, 5 gives 1.25,
    // 12 gives 1.95, and 13 or more give 2.
    return std::min(0.75f + 0.1f * static_cast<float>(index), 2.0f);
}

void RaftBuilder::playAt(const char16_t* sound, const math::Vector3D& at, float pitch) const {
    // Plays at full volume; nothing plays without a level.
    if (Level* level = builderLevel()) level->playSound(Symbol(sound), at, 1.0f, pitch);
}

// ---- input -------------------------------------------------------------------------------------------------------

bool RaftBuilder::handleEvent(const framework::Event& event) {
    Level* level = builderLevel();
    Raft* raft = builderRaft();
    switch (event.kind()) {
    case framework::Event::MOUSE_MOTION:
        // The held piece follows the cursor and snaps to the raft's grid, and its highlight shows
        // whether the raft accepts it there. The event is not consumed.
        if (m_heldPiece && level && raft) {
            m_heldPiece->setWorldPosition(level->mouseWaterPoint());
            raft->snapPiecePosition(*m_heldPiece);
            m_heldPiece->setHighlighted(raft->canPlacePiece(*m_heldPiece));
        }
        return false;
    case framework::Event::MOUSE_BUTTON_DOWN:
        if (event.button() == framework::MOUSE_BUTTON_LEFT) {
            if (!m_heldPiece) {
                // A left press with empty hands is consumed even when no piece lies under the
                // cursor.
                grab();
                return true;
            }
            if (!placeHeldPiece()) {
                playAt(u"underwaterWrong", m_heldPiece->worldPosition());
                const bool waiting = level && !level->tutorialHints().pieceTutorialDone();
                // A miss over the build area keeps the piece in hand. A miss away from it sends
                // the piece back to the tray, except while the piece tutorial is unfinished.
                if (level && !waiting && !level->levelDefinition().pieceTouchesBuildArea(*m_heldPiece)) returnToTray();
                if (Pirates* engine = currentEngine()) engine->tutorialEvent(Symbol(u"piecePlacedWrong"));
            }
            return true;
        }
        if (event.button() == framework::MOUSE_BUTTON_RIGHT) {
            rotateHeld();
            return true;
        }
        return false;
    case framework::Event::MOUSE_BUTTON_UP:
        // Release tries to place as well, so press-drag-release works like two clicks. A failed
        // release keeps the piece held, with no sound.
        if (event.button() == framework::MOUSE_BUTTON_LEFT && m_heldPiece) placeHeldPiece();
        return false;
    case framework::Event::KEY_DOWN:
        // Space turns the piece only when neither Ctrl key is held.
        if (event.key() == framework::KEY_SPACE &&
            !event.hasModifiers(framework::MODIFIER_LEFT_CTRL | framework::MODIFIER_RIGHT_CTRL)) {
            rotateHeld();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool RaftBuilder::grab() {
    Level* level = builderLevel();
    if (!level) return false;
    const math::Vector3D cursor = level->mouseWaterPoint();
    const bool firstOnly = level->tutorialHints().firstPieceOnly();
    // In the first-piece-only tutorial, only the first tray piece can be taken.
    for (std::size_t i = 0; i < m_trayPieces.size() && !(firstOnly && i > 0); ++i) {
        if (!m_trayPieces[i]->containsPoint(cursor)) continue;
        m_heldPiece = std::move(m_trayPieces[i]);
        // The piece leaves the tray and the remaining pieces keep their order; updateTray then
        // slides them into their new places.
        m_trayPieces.erase(m_trayPieces.begin() + static_cast<std::ptrdiff_t>(i));
        m_heldPiece->setBobbing(false);
        playAt(u"underwaterGrab", cursor);
        markPlacements();
        level->tutorialHints().pieceGrabbed(*m_heldPiece);
        return true;
    }
    return false;
}

void RaftBuilder::rotateHeld() {
    Level* level = builderLevel();
    Raft* raft = builderRaft();
    if (!m_heldPiece) return;
    m_heldPiece->rotate();
    // Marks depend on the current shape, so they are recomputed after each turn.
    markPlacements();
    if (raft) m_heldPiece->setHighlighted(raft->canPlacePiece(*m_heldPiece));
    playAt(u"underwaterMove", m_heldPiece->worldPosition());
    if (level) level->tutorialHints().pieceRotated(*m_heldPiece);
}

void RaftBuilder::returnToTray() {
    if (!m_heldPiece) return;
    m_heldPiece->setHighlighted(false);
    m_heldPiece->setBobbing(true);
    // The piece goes to the end of the row and slides there in updateTray; marks are cleared since
    // nothing is held.
    m_trayPieces.push_back(std::move(m_heldPiece));
    std::fill(m_marks.begin(), m_marks.end(), 0);
}

bool RaftBuilder::placeHeldPiece() {
    static const Symbol positionCreated(u"barrelPositionCreated");
    static const Symbol belowWater(u"belowWater");
    Level* level = builderLevel();
    Raft* raft = builderRaft();
    // raft->placePiece decides whether the piece is placed; on false nothing here changes and the
    // piece stays held.
    if (!m_heldPiece || !level || !raft || !raft->placePiece(*m_heldPiece)) return false;
    level->tutorialHints().piecePlaced(*m_heldPiece);
    computeHoles();
    // The position is kept for the sounds below, since the piece is destroyed next.
    const math::Vector3D last = m_heldPiece->worldPosition();
    m_heldPiece.reset();
    std::fill(m_marks.begin(), m_marks.end(), 0);
    Pirates* engine = currentEngine();
    // With default tunables, a piece that completes 2 barrels scores 10 + 2 * 25 = 60.
    if (engine) engine->addScore(tunables().pointsPerPiece);
    std::vector<Block*> made;
    raft->placeBarrels(made);
    for (Block* block : made) {
        // Each new barrel becomes a penguin target, which also keeps update() from starting the
        // count while targets remain.
        penguin().addTarget(block);
        auto* marker = new video::Effect3D(positionCreated, 0.15f);
        marker->setPosition(block->worldPosition());
        level->addToLayer(belowWater, marker);
        if (engine) engine->addScore(tunables().pointsPerBarrel);
    }
    // Refreshed so the end-of-build test in update() sees the new holes.
    computeFittingLayouts();
    // Pickups that the new piece covers are granted now.
    grantCoveredPickups();
    playAt(u"underwaterPlace", last);
    playAt(u"click", last);
    return true;
}

// ---- drawing -------------------------------------------------------------------------------------------------------

void RaftBuilder::render(video::Canvas& canvas) {
    // Drawn in this order: tray, marks under the held piece, lattice only while building, held
    // piece, pickups, penguin only once made, bubbles, light shafts.
    for (const auto& piece : m_trayPieces) piece->render3D(canvas, Symbol::empty());
    if (m_heldPiece) renderMarks(canvas);
    if (m_state == STATE_BUILDING) renderLattice(canvas);
    if (m_heldPiece) m_heldPiece->render3D(canvas, Symbol::empty());
    for (const auto& held : m_pickups) held->render(canvas);
    if (m_penguin) m_penguin->render3D(canvas, Symbol::empty());
    m_bubbles.render(canvas);
    m_lightShafts.render(canvas);
}

void RaftBuilder::renderMarks(video::Canvas& canvas) {
    const Level* level = builderLevel();
    if (!level) return;
    for (std::uint32_t x = 0; x < m_size.x; ++x)
        for (std::uint32_t y = 0; y < m_size.y; ++y) {
            if (!isMarked(x, y)) continue;
            canvas.pushMatrix();
            // One translucent green square per marked cell, at the cell's position, with the
            // camera's rotation applied when the canvas has a camera.
            canvas.translateVector3D(level->levelDefinition().positionOf(x, y));
            if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
            canvas.fillRectangle(-BUILD_HALF_CELL, -BUILD_HALF_CELL, 2.0f * BUILD_HALF_CELL, 2.0f * BUILD_HALF_CELL, Color(0.0f, 1.0f, 0.0f, 0.3f));
            canvas.popMatrix();
        }
}

void RaftBuilder::renderLattice(video::Canvas& canvas) {
    const Level* level = builderLevel();
    if (!level || m_size.x == 0 || m_size.y == 0) return;
    const LevelDefinition& definition = level->levelDefinition();
    const Color color(0.0f, 0.5f, 1.0f, 0.25f);
    // Lines run on every second cell boundary, from boundary 1 when half the size is even and from
    // 0 when it is odd. Width 20 gives 1, 3, ..., 19; width 14 gives 0, 2, ..., 14.
    const std::int64_t firstColumn = (m_size.x / 2) % 2 == 0 ? 1 : 0;
    const std::int64_t firstRow = (m_size.y / 2) % 2 == 0 ? 1 : 0;
    auto inArea = [&](std::int64_t x, std::int64_t y) { return definition.isBuildCellAt(x, y); };
    auto line = [&](const math::Vector3D& from, const math::Vector3D& to) { canvas.drawStyledLine(from, to, color, 1.0f); };
    for (std::int64_t x = firstColumn; x <= m_size.x; x += 2) {
        std::int64_t start = -1;
        for (std::int64_t y = 0; y <= m_size.y; ++y) {
            // A vertical line at boundary x runs along rows where column x - 1 or column x is a
            // build cell. The extra pass at y == height is always off, which closes the last run.
            const bool on = y < m_size.y && (inArea(x, y) || inArea(x - 1, y));
            if (on && start < 0) start = y;
            if (!on && start >= 0) {
                // Each segment runs from the start row's far edge to the last row's near edge, on
                // the cell edge BUILD_HALF_CELL left of column x.
                const math::Vector3D a = definition.positionOf(x, start) + math::Vector3D(-BUILD_HALF_CELL, 0.0f, BUILD_HALF_CELL);
                const math::Vector3D b = definition.positionOf(x, y - 1) + math::Vector3D(-BUILD_HALF_CELL, 0.0f, -BUILD_HALF_CELL);
                line(a, b);
                start = -1;
            }
        }
    }
    for (std::int64_t y = firstRow; y <= m_size.y; y += 2) {
        std::int64_t start = -1;
        for (std::int64_t x = 0; x <= m_size.x; ++x) {
            // The same for horizontal lines at boundary y, between rows y - 1 and y.
            const bool on = x < m_size.x && (inArea(x, y) || inArea(x, y - 1));
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                const math::Vector3D a = definition.positionOf(start, y) + math::Vector3D(-BUILD_HALF_CELL, 0.0f, BUILD_HALF_CELL);
                const math::Vector3D b = definition.positionOf(x - 1, y) + math::Vector3D(BUILD_HALF_CELL, 0.0f, BUILD_HALF_CELL);
                line(a, b);
                start = -1;
            }
        }
    }
}

void RaftBuilder::renderPlacementPreview(video::Canvas& canvas) {
    const Raft* raft = builderRaft();
    // Drawn only while the held piece can be placed where it is: outlines of both the raft and the
    // piece.
    if (!m_heldPiece || !raft || !raft->canPlacePiece(*m_heldPiece)) return;
    const Color color(0.4f, 1.0f, 1.0f, 1.0f);
    raft->renderOutline(canvas, color, 4.0f);
    m_heldPiece->renderOutline(canvas, color, 4.0f);
}

void RaftBuilder::renderHint(video::Canvas& canvas) {
    static const Symbol fontName(u"font");
    const Pirates* engine = currentEngine();
    const bool fits = std::any_of(m_trayPieces.begin(), m_trayPieces.end(),
                                  [&](const std::unique_ptr<Piece>& piece) { return pieceFits(*piece); });
    // The hint is shown while a piece is held ("rightClick") or when some tray piece fits
    // ("addAllPieces"); otherwise nothing is drawn.
    if (!engine || (!m_heldPiece && !fits)) return;
    KorveldDatabase* database = db();
    Font* font = database ? database->fontFactory()->fontForReader(fontName, u"pirates::RaftBuilder::renderHint") : nullptr;
    if (!font) return;
    text::FormattedText hint(font);
    hint.setText(engine->string(Symbol(m_heldPiece ? u"rightClick" : u"addAllPieces")));
    // The style places the text about its position: centred on x 400.
    hint.style().setAlignment(math::Vector2D(0.5f, 0.5f));
    // The text is fitted to 780 pixels wide.
    hint.fitWidth(780.0f, true);
    hint.setColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    // A half-transparent black copy one pixel up and left of the white text serves as its shadow.
    hint.setPosition(399.0f, 579.0f);
    hint.render(canvas);
    hint.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    hint.setPosition(400.0f, 580.0f);
    hint.render(canvas);
}

}  // namespace pirates
