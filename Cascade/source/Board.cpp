/*
 * Runs the hexagonal board each frame. Pieces update first, and resting pieces next to match pops
 * thaw. Fire trails and active pickups then advance, and every gravity interval new pieces enter
 * at sources while others slide down one row. setStable(false), called whenever a piece is placed,
 * moved or matched, also raises the fill-pending flag. update lowers that flag before each falling
 * step, so the board turns stable only after a step that moved nothing, with nothing sliding and
 * no popping piece outside a hole.
 */
#include "Cascade/source/Board.h"

#include "Cascade/source/BoardHost.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/PickupCreatures.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "misc/Timer.h"

namespace cascade {

namespace {

// World distance between row centres; cellCentre and cellNearest must share it and the 2-unit cell
// width to stay inverse.
constexpr float ROW_SPACING = 1.732f;
// Seconds between two falling steps.
constexpr float GRAVITY_INTERVAL = 0.1f;

// Column and row steps of each direction, for unshifted and shifted rows.
constexpr int STEP_X[2][Board::DIRECTIONS] = {{0, 1, 0, -1, -1, -1}, {1, 1, 1, 0, -1, 0}};
// Example: direction 0 from (2,0) on an unshifted row gives (2,1); from (2,1) on a shifted row,
// (3,2).
constexpr int STEP_Y[Board::DIRECTIONS] = {1, 0, -1, -1, 0, 1};

// Counts fall calls across the process, shared by every board; its parity picks which upper
// neighbour an empty cell tries first.
int s_fallingSteps = 0;

}  // namespace

Board::Board(BoardHost& host, Grid& grid) : m_host(host), m_grid(grid) {}

Board::~Board() = default;

int Board::fallingSteps() { return s_fallingSteps; }

// ---- geometry -------------------------------------------------------------------------------------

math::Vector3D Board::cellCentre(int column, int row) const {
    // Example with odd rows shifted: cell (3,1) lies at x 6 + 1 = 7, y 1.732, both offset by the
    // board's position.
    const float x = 2.0f * static_cast<float>(column) + (isShiftedRow(row) ? 1.0f : 0.0f);
    const float y = static_cast<float>(row) * ROW_SPACING;
    return math::Vector3D(m_position.x + x, m_position.y + y, 0.0f);
}

Address Board::neighbour(int column, int row, int direction) const {
    if (direction < 0 || direction >= DIRECTIONS) return Address();
    const Address cell{column + STEP_X[isShiftedRow(row) ? 1 : 0][direction], row + STEP_Y[direction]};
    return inBounds(cell.x, cell.y) ? cell : Address();
}

bool Board::areAdjacent(const Address& a, const Address& b) const {
    const int rows = b.y - a.y;
    if (rows == 0) return b.x - a.x == 1 || a.x - b.x == 1;
    if (rows != 1 && rows != -1) return false;
    // Example: a = (2,1) on a shifted row is adjacent to (2,2) and (3,2) but not (1,2).
    return b.x == a.x || b.x == (isShiftedRow(a.y) ? a.x + 1 : a.x - 1);
}

// Tests current piece positions, not cell centres, so a sliding piece is found where it is drawn.
Address Board::pieceAt(const math::Vector2D& point) const {
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            const math::Vector3D& at = piece(x, y).position;
            const float dx = at.x - point.x;
            const float dy = at.y - point.y;
            if (dx * dx + dy * dy < 1.0f) return Address{x, y};
        }
    return Address();
}

Address Board::cellNearest(const math::Vector2D& point) const {
    const float x = point.x - m_position.x;
    const float y = point.y - m_position.y;
    // The row is rounded first because the half-cell shift depends on it: a point at 7, 1.8 gives
    // row 1, column 3.5 - 0.5 = 3.
    const int row = math::round(y / ROW_SPACING);
    const float column = x / 2.0f - (isShiftedRow(row) ? 0.5f : 0.0f);
    return Address{math::round(column), row};
}

// ---- pieces ----------------------------------------------------------------------------------------

void Board::rebuild(int width, int height) {
    m_pieces.clear();
    // A zero or negative size in either dimension gives a 0 by 0 board.
    m_width = width > 0 && height > 0 ? width : 0;
    m_height = width > 0 && height > 0 ? height : 0;
    m_pieces.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            Piece& p = piece(x, y);
            p.reset();
            p.position = p.target = cellCentre(x, y);
        }
    m_restingCells.clear();
}

void Board::clearAll() {
    for (Piece& p : m_pieces) p.setState(Piece::EMPTY);
    m_activePickups.clear();
    m_fireTrails.clear();
}

// ---- the frame ---------------------------------------------------------------------------------------

void Board::thawNextToMatches(int column, int row) {
    Piece& p = piece(column, row);
    for (int d = 0; d < DIRECTIONS; ++d) {
        const Address n = neighbour(column, row, d);
        if (n.isNone()) continue;
        const Piece& other = piece(n.x, n.y);
        // One neighbour popped by a match is enough: the piece unfreezes, loses its casing, and
        // the scan stops.
        if (other.state == Piece::POPPING && other.popCause == Piece::POPPED_BY_MATCH) {
            p.unfreeze(m_host);
            p.encased = false;
            return;
        }
    }
}

void Board::update(float step) {
    // Cleared each frame, so randomRestingCell draws only from pieces that rested in this update.
    m_restingCells.clear();
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            Piece& p = piece(x, y);
            const int before = p.state;
            p.update(step, m_host);
            // A cell emptied this frame may still be filled by the next falling step, so stability
            // waits for that step.
            if (before != Piece::EMPTY && p.state == Piece::EMPTY) m_fillPending = true;
            if (p.state != Piece::RESTING) continue;
            m_restingCells.push_back(Address{x, y});
            if (p.isFrozen() || p.encased) thawNextToMatches(x, y);
        }

    // By index, as the pickups below: a trail that spreads appends new ones.
    for (std::size_t i = 0; i < m_fireTrails.size();) {
        m_fireTrails[i]->update(step);
        if (m_fireTrails[i]->isDone()) {
            // i is not advanced, so the trail moved into this slot is updated in the same pass;
            // order is not kept.
            m_fireTrails[i] = std::move(m_fireTrails.back());
            m_fireTrails.pop_back();
        } else {
            ++i;
        }
    }

    // By index: a pickup that sets off another appends it, and the new one
    // runs in this same pass; a finished one gives its place to the last.
    for (std::size_t i = 0; i < m_activePickups.size();) {
        Pickup* pickup = m_activePickups[i].get();
        pickup->update(step);
        if (pickup->isFinished()) {
            m_activePickups[i] = std::move(m_activePickups.back());
            m_activePickups.pop_back();
        } else {
            ++i;
        }
    }

    // The timer keeps growing while trails burn or a pickup is busy, so the step fires as soon as
    // they finish; fall resets it.
    m_gravityTimer += step;
    if (m_gravityTimer > GRAVITY_INTERVAL && m_fireTrails.empty() && pickupsIdle()) {
        // A step that fills nothing leaves the board free to settle.
        m_fillPending = false;
        // Each piece these place or move calls setStable(false), raising the flag again.
        refill();
        fall();
    }
    if (anyMoving()) return;

    bool popping = false;
    for (int x = 0; x < m_width && !popping; ++x)
        for (int y = 0; y < m_height; ++y)
            if (piece(x, y).state == Piece::POPPING && !m_grid.isHole(x, y)) {
                popping = true;
                break;
            }
    m_stable = !popping && !m_fillPending;
}

void Board::render(video::Canvas& canvas) const {
    for (const Piece& p : m_pieces)
        if (p.state != Piece::EMPTY) p.render(canvas);
    for (const std::unique_ptr<Pickup>& pickup : m_activePickups) pickup->render(canvas);
}

void Board::refill() {
    if (!m_host.refillsPieces()) return;
    math::Random generator(misc::milliseconds());
    int pickups = countPickups();
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            Piece& p = piece(x, y);
            if (p.state != Piece::EMPTY || m_grid.isHole(x, y) || !m_grid.isSource(x, y)) continue;
            if (y + 1 < m_height && m_grid.isIceBlockSquare(x, y + 1)) continue;
            setStable(false);
            p.reset();
            const float r = math::randomFloat(0.0f, 1.0f);
            const float frequency = m_host.pickupFrequency();
            // Example with frequency 0.05: r above 0.95 makes a special when the other conditions
            // hold; otherwise r above 0.90 gives a gold sand dollar if the level has them.
            const bool special = r > 1.0f - frequency && m_host.hasPickupTable() && pickups < m_host.maxPickups() &&
                                 m_turnsSincePickup > 3;
            if (special) {
                p.setColour(m_host.randomColour(generator));
            } else if (r > 0.95f - frequency && m_host.includesGoldSandDollars()) {
                p.setColour(SAND_DOLLAR);
            } else {
                p.setColour(m_host.randomColour(generator));
            }
            p.setState(Piece::RESTING);
            p.target = cellCentre(x, y);
            // Starting one row above its cell, the new piece slides down, keeping anyMoving true
            // until it arrives.
            p.position = cellCentre(x, y + 1);
            if (special) {
                p.setPickupKind(m_host.choosePickupType(false));
                m_turnsSincePickup = 0;
                ++pickups;
            } else {
                p.setPickupKind(PICKUP_NORMAL);
            }
        }
}

void Board::fall() {
    if (m_height < 2) return;
    ++s_fallingSteps;
    // Rows go bottom-up and the top row is skipped, so a cell emptied by a slide pulls from above
    // later in this pass; each piece drops at most one row per step.
    for (int y = 0; y < m_height - 1; ++y)
        for (int x = 0; x < m_width; ++x) {
            Piece& p = piece(x, y);
            if (p.state != Piece::EMPTY || m_grid.isHole(x, y)) continue;
            // Up-left (5) and up-right (0) are tried in an order that flips per row and per step.
            const bool upLeftFirst = ((y + s_fallingSteps) & 1) == 0;
            const int order[2] = {upLeftFirst ? 5 : 0, upLeftFirst ? 0 : 5};
            for (int direction : order) {
                const Address n = neighbour(x, y, direction);
                if (n.isNone() || m_grid.isHole(n.x, n.y)) continue;
                Piece& above = piece(n.x, n.y);
                if (!above.canMove()) continue;
                p.swapContents(above);
                if (p.isFrozen()) p.unfreeze(m_host);
                setStable(false);
                break;
            }
        }
    m_gravityTimer = 0.0f;
}

// ---- end of a turn ----------------------------------------------------------------------------------

void Board::freezeStep() {
    static const Symbol FREEZE_PIECE(u"freezePiece");
    static const Symbol X(u"x");
    static const Symbol Y(u"y");
    static const Symbol FROZEN(u"frozen");
    const int fullFreeze = engineOptions().fullFreeze;
    for (int x = 0; x < m_width; ++x)
        for (int y = 0; y < m_height; ++y) {
            Piece& p = piece(x, y);
            if (!m_grid.isFreezeSlot(x, y) || p.freezeLevel >= fullFreeze) continue;
            p.setFreezeLevel(p.freezeLevel + 1);
            bang::Dictionary arguments;
            arguments.insert(X, bang::Token(p.position.x));
            arguments.insert(Y, bang::Token(p.position.y));
            arguments.insert(FROZEN, bang::Token(static_cast<float>(p.freezeLevel)));
            // Sends the piece's world position, not a screen point, and its new level; the script
            // starts as a process.
            m_host.startScript(FREEZE_PIECE, arguments, false);
        }
}

void Board::endTurn() {
    m_cascadeDepth = 0;
    ++m_turnsSincePickup;
}

void Board::unfreezeNeighbours(int column, int row) {
    for (int d = 0; d < DIRECTIONS; ++d) {
        const Address n = neighbour(column, row, d);
        if (n.isNone()) continue;
        Piece& p = piece(n.x, n.y);
        if (p.state != Piece::RESTING) continue;
        if (p.isFrozen()) p.unfreeze(m_host);
        p.encased = false;
    }
}

// ---- questions --------------------------------------------------------------------------------------

bool Board::hasUsablePickup() const {
    for (const Piece& p : m_pieces)
        if (p.isSpecial() && p.canMove()) return true;
    return false;
}

bool Board::anyMoving() const {
    for (const Piece& p : m_pieces)
        if (p.state == Piece::RESTING && p.position != p.target) return true;
    return false;
}

bool Board::anyUnsettled() const {
    for (const Piece& p : m_pieces)
        if (p.state != Piece::RESTING || p.position != p.target) return true;
    return false;
}

int Board::countPickups() const {
    int count = 0;
    for (const Piece& p : m_pieces)
        if (p.state != Piece::EMPTY && p.isSpecial()) ++count;
    return count;
}

Address Board::randomRestingCell() const {
    if (m_restingCells.empty()) return Address();
    return m_restingCells[static_cast<std::size_t>(math::random()) % m_restingCells.size()];
}

// ---- pickups ----------------------------------------------------------------------------------------

void Board::addActivePickup(std::unique_ptr<Pickup> pickup) {
    if (!pickup) return;
    // The raw pointer survives the vector reallocating if activate appends pickups, since the
    // pickup itself does not move.
    Pickup* added = pickup.get();
    m_activePickups.push_back(std::move(pickup));
    added->activate(*this);
}

void Board::addFireTrail(std::unique_ptr<FireTrail> trail) {
    if (trail) m_fireTrails.push_back(std::move(trail));
}

bool Board::pickupsIdle() const {
    for (const std::unique_ptr<Pickup>& pickup : m_activePickups)
        if (pickup->isBusy()) return false;
    return true;
}

}  // namespace cascade
