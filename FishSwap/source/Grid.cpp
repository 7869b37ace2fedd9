/*
 * Holds the swap level's board as a width by height array of optional slots, stored column by
 * column at x * height + y, with each side cut to MAX_SIDE. read places one slot per valid [x y
 * flags] entry, then rebuilds the border pieces around the occupied cells and a glass mesh with
 * one quad per horizontal run of slots. Each update first lets fish flow rightward and diagonally,
 * unless the level is completing, and then updates every slot, always rows from y = 0 up and each
 * row right to left. Lookups by cell, address, direction or point give null off the board or on a
 * cell without a slot. Drawing is split into the background (glass, glows, outlines, border) and
 * the cages.
 */
#include "FishSwap/source/Grid.h"

#include <algorithm>
#include <cmath>

#include "FishSwap/source/BorderPiece.h"
#include "FishSwap/source/BorderSet.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/LevelServices.h"
#include "FishSwap/source/Slot.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "billboard/Billboard3D.h"
#include "mesh/IndexList.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "misc/Log.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

const char16_t* const GRID_READER = u"fishSwap::Grid::read";

struct Step {
    int dx, dy;
};
// Direction numbers index this table, so the direction constants used below must match this order.
// y grows upward: Surroundings and the glass both treat y + 1 as up.
constexpr Step DIRECTION_STEPS[8] = {{-1, 0}, {1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}, {0, 1}, {0, -1}};

unsigned boundedSide(std::uint32_t side, const char16_t* which) {
    // Larger sides are reported and cut, so a slot array larger than MAX_SIDE squared is never
    // allocated.
    if (side <= Grid::MAX_SIDE) return side;
    logReport(String(u"fishSwap::Grid: a grid ") + which + u" of " + string::fromInt(static_cast<int>(side)) +
              u" cells is cut to " + string::fromInt(static_cast<int>(Grid::MAX_SIDE)));
    return Grid::MAX_SIDE;
}

// A whole number of a grid entry; false for anything but a finite number.
bool entryNumber(const bang::Array& entry, unsigned index, long long& out) {
    const bang::Token& value = entry.get(index);
    if (value.type() != bang::TYPE_NUM) return false;
    const float number = value.number();
    // Rejects NaN, infinities and anything beyond ±1e9, so the cast to long long stays defined;
    // fractions truncate toward zero, so 2.9 reads as 2.
    if (!std::isfinite(number) || std::fabs(number) > 1.0e9f) return false;
    out = static_cast<long long>(number);
    return true;
}

// One border piece kind: when it is placed, where and how large (in cells).
struct PieceRule {
    int kind;
    float offsetX, offsetY;
    // Size in cells; a negative value stands for the set's thickness.
    float sizeX, sizeY;
};
// The sentinel is replaced by the border set's thickness when pieces are sized in buildBorder.
constexpr float THICK = -1.0f;
// The offsets are in cells from the empty cell's centre. A STRAIGHT_N piece at an empty cell with
// a slot below sits half a cell down, on the edge it shares with that slot.
constexpr PieceRule PIECE_RULES[BorderSet::KIND_COUNT] = {
    {BorderSet::STRAIGHT_N, 0.0f, -0.5f, 1.0f, THICK},
    {BorderSet::STRAIGHT_S, 0.0f, 0.5f, 1.0f, THICK},
    {BorderSet::STRAIGHT_E, -0.5f, 0.0f, THICK, 1.0f},
    {BorderSet::STRAIGHT_W, 0.5f, 0.0f, THICK, 1.0f},
    {BorderSet::CORNER_OUTSIDE_NE, -0.5f, -0.5f, THICK, THICK},
    {BorderSet::CORNER_OUTSIDE_NW, 0.5f, -0.5f, THICK, THICK},
    {BorderSet::CORNER_OUTSIDE_SE, -0.5f, 0.5f, THICK, THICK},
    {BorderSet::CORNER_OUTSIDE_SW, 0.5f, 0.5f, THICK, THICK},
    {BorderSet::CORNER_INSIDE_NE, -0.5f, -0.5f, 1.0f, 1.0f},
    {BorderSet::CORNER_INSIDE_NW, 0.5f, -0.5f, 1.0f, 1.0f},
    {BorderSet::CORNER_INSIDE_SE, -0.5f, 0.5f, 1.0f, 1.0f},
    {BorderSet::CORNER_INSIDE_SW, 0.5f, 0.5f, 1.0f, 1.0f},
    {BorderSet::U_N, 0.0f, 0.0f, 1.0f, 1.0f},
    {BorderSet::U_S, 0.0f, 0.0f, 1.0f, 1.0f},
    {BorderSet::U_E, 0.0f, 0.0f, 1.0f, 1.0f},
    {BorderSet::U_W, 0.0f, 0.0f, 1.0f, 1.0f},
    {BorderSet::BLOCK, 0.0f, 0.0f, 1.0f, 1.0f},
};

// Which slots lie around an empty cell.
struct Surroundings {
    // The sides are the neighbours at x - 1, x + 1, y + 1 and y - 1; the diagonals combine them,
    // so ul is (x - 1, y + 1).
    bool l, r, u, d, ul, dl, ur, dr;

    bool any() const { return l || r || u || d || ul || dl || ur || dr; }
    // More than one kind can hold for one cell. With only ul and dr occupied, both
    // CORNER_OUTSIDE_SE and CORNER_OUTSIDE_NW hold, and both pieces are placed.
    bool holds(int kind) const {
        switch (kind) {
        case BorderSet::STRAIGHT_N: return d && !l && !r;
        case BorderSet::STRAIGHT_S: return u && !l && !r;
        case BorderSet::STRAIGHT_E: return l && !u && !d;
        case BorderSet::STRAIGHT_W: return r && !u && !d;
        case BorderSet::CORNER_OUTSIDE_NE: return !d && !l && dl;
        case BorderSet::CORNER_OUTSIDE_NW: return !d && !r && dr;
        case BorderSet::CORNER_OUTSIDE_SE: return !u && !l && ul;
        case BorderSet::CORNER_OUTSIDE_SW: return !u && !r && ur;
        case BorderSet::CORNER_INSIDE_NE: return d && l && !u && !r;
        case BorderSet::CORNER_INSIDE_NW: return d && r && !l && !u;
        case BorderSet::CORNER_INSIDE_SE: return u && l && !d && !r;
        case BorderSet::CORNER_INSIDE_SW: return u && r && !d && !l;
        case BorderSet::U_N: return d && l && r && !u;
        case BorderSet::U_S: return u && l && r && !d;
        case BorderSet::U_E: return u && d && l && !r;
        case BorderSet::U_W: return u && d && r && !l;
        case BorderSet::BLOCK: return u && d && l && r;
        default: return false;
        }
    }
};

}  // namespace

Grid::Grid(LevelServices& level, const Size2D& size, const math::Vector3D& position, const Color& glassColor)
    : m_level(level),
      m_width(boundedSide(size.w, u"width")),
      m_height(boundedSide(size.h, u"height")),
      m_position(position),
      m_glassColor(glassColor) {
    // Every cell starts without a slot until read fills it.
    m_slots.resize(static_cast<std::size_t>(m_width) * m_height);
    // The glass mesh draws both faces and writes no depth, so it does not hide what is drawn
    // behind it later. The first build has no runs and gives an empty mesh.
    m_glass.reset(mesh::Mesh::create(nullptr));
    m_glass->m_cull = false;
    m_glass->m_depthWrite = false;
    buildGlass();
}

Grid::~Grid() {
    // The slots go first: each unlinks its fish.
    m_slots.clear();
    m_borderPieces.clear();
    // The mesh goes before its definition, which buildGlass handed to it as a raw pointer.
    m_glass.reset();
    m_glassDefinition.reset();
}

// ---- reading -----------------------------------------------------------------------------

void Grid::read(const bang::Token& value) {
    // A value that is not an array leaves no slots, but the border and glass are still rebuilt
    // below.
    if (value.type() != bang::TYPE_ARRAY) {
        logReport(String(GRID_READER) + u": the grid is type '" + bang::typeName(value.type()) +
                  u"', should be type 'array'; the grid has no slots");
    } else {
        const bang::Array& entries = value.array();
        unsigned malformed = 0;
        for (unsigned i = 0; i < entries.size(); ++i) {
            const bang::Token& entry = entries.get(i);
            long long x = 0, y = 0, flags = 0;
            // Entries with fewer than three items or non-numeric coordinates are counted for one
            // report.
            if (entry.type() != bang::TYPE_ARRAY || entry.array().size() < 3 || !entryNumber(entry.array(), 0, x) ||
                !entryNumber(entry.array(), 1, y) || !entryNumber(entry.array(), 2, flags)) {
                ++malformed;
                continue;
            }
            // In-range but off-board coordinates are dropped without a report. A repeated cell
            // replaces the slot made for it earlier.
            if (x < 0 || y < 0 || x >= m_width || y >= m_height) continue;
            const math::GridAddress address(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            m_slots[static_cast<std::size_t>(x) * m_height + static_cast<std::size_t>(y)] =
                std::make_unique<Slot>(*this, address, static_cast<int>(flags));
        }
        if (malformed)
            logReport(String(GRID_READER) + u": " + string::fromInt(static_cast<int>(malformed)) +
                      u" entries are no [x y flags] of numbers and were skipped");
    }
    // Both are rebuilt from the final set of slots, once, after every entry is placed.
    buildBorder();
    buildGlass();
}

// ---- cells -------------------------------------------------------------------------------

bool Grid::isValidCell(long long x, long long y) const { return slotAt(x, y) != nullptr; }

bool Grid::isValid(const math::GridAddress& address) const { return slot(address) != nullptr; }

Slot* Grid::slotAt(long long x, long long y) const {
    // Signed bounds let callers pass x - 1 or x + dx freely, so -1 or width yields null.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    return m_slots[static_cast<std::size_t>(x) * m_height + static_cast<std::size_t>(y)].get();
}

Slot* Grid::slot(const math::GridAddress& address) const { return slotAt(address.x, address.y); }

Slot* Grid::neighbour(const Slot& slot, int direction) const {
    // Directions outside 0 to 7 give null.
    if (direction < 0 || direction >= 8) return nullptr;
    const Step step = DIRECTION_STEPS[direction];
    return slotAt(static_cast<long long>(slot.address().x) + step.dx, static_cast<long long>(slot.address().y) + step.dy);
}

math::Vector3D Grid::cellPosition(long long x, long long y) const {
    // Gives cell centres: cell (0, 0) is at m_position, and each step adds one cell size.
    return m_position + math::Vector3D(CELL_WIDTH * static_cast<float>(x), CELL_HEIGHT * static_cast<float>(y), 0.0f);
}

math::Vector3D Grid::cellPosition(const math::GridAddress& address) const {
    return cellPosition(static_cast<long long>(address.x), static_cast<long long>(address.y));
}

Slot* Grid::slotAtPoint(const math::Vector3D& point) const {
    // Rounds to the nearest cell: an offset of 1.4 cells gives floor(1.9) = 1, and 1.5 gives 2.
    // Null off the board or where there is no slot.
    const float fx = std::floor((point.x - m_position.x) / CELL_WIDTH + 0.5f);
    const float fy = std::floor((point.y - m_position.y) / CELL_HEIGHT + 0.5f);
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx < 0.0f || fy < 0.0f || fx >= static_cast<float>(m_width) ||
        fy >= static_cast<float>(m_height))
        return nullptr;
    return slotAt(static_cast<long long>(fx), static_cast<long long>(fy));
}

bool Grid::cellAtPoint(const math::Vector3D& point, math::GridAddress& out) const {
    // The first index i of a side with |offset - i * cell| <= half a cell.
    auto firstIndex = [](float offset, float cell, unsigned count, long long& index) {
        // Unlike slotAtPoint, an exact boundary goes to the lower cell (1.5 cells gives ceil(1.0)
        // = 1, and |1.5 - 1| = 0.5 passes), and any cell on the board counts, slot or not. An
        // offset of -0.5 maps to 0, while -0.6 fails.
        const float lowest = std::ceil((offset - cell / 2.0f) / cell);
        if (!std::isfinite(lowest)) return false;
        const float first = std::max(lowest, 0.0f);
        if (first >= static_cast<float>(count) || std::fabs(offset - first * cell) > cell / 2.0f) return false;
        index = static_cast<long long>(first);
        return true;
    };
    long long x = 0, y = 0;
    if (!firstIndex(point.x - m_position.x, CELL_WIDTH, m_width, x) ||
        !firstIndex(point.y - m_position.y, CELL_HEIGHT, m_height, y))
        return false;
    out.set(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    return true;
}

void Grid::highlight(const math::GridAddress& address) {
    const Slot* chosen = slot(address);
    // Sets every slot's target at once; an address with no slot clears them all.
    forEachSlot([&](Slot& each) { each.setGlowTarget(&each == chosen); });
}

void Grid::highlightAtPoint(const math::Vector3D& point) {
    const Slot* under = slotAtPoint(point);
    // No slot, a caged slot or a blocked slot removes the highlight instead of moving it.
    if (!under || under->isCaged() || under->isBlocked()) {
        forEachSlot([](Slot& each) { each.setGlowTarget(false); });
        return;
    }
    highlight(under->address());
}

template <class Visit>
void Grid::forEachSlot(Visit visit) const {
    for (const std::unique_ptr<Slot>& slot : m_slots)
        if (slot) visit(*slot);
}

// ---- the flow ----------------------------------------------------------------------------

void Grid::update(float step) {
    // Rows from the bottom, each from the right.
    auto passOver = [&](auto pass) {
        for (unsigned y = 0; y < m_height; ++y)
            for (unsigned x = m_width; x-- > 0;)
                if (Slot* slot = slotAt(x, y)) pass(*slot);
    };
    // Fish stop flowing once the level is completing; slots keep updating.
    if (m_level.state() < LevelServices::COMPLETING) {
        passOver([&](Slot& slot) { pullFromLeft(slot); });
        passOver([&](Slot& slot) { fillDiagonal(slot); });
    }
    passOver([&](Slot& slot) { slot.update(step); });
}

void Grid::pullFromLeft(Slot& slot) {
    if (!slot.isEmptyOpen()) return;
    // Takes the nearest slot to the left that can give a fish, crossing only empty open slots;
    // anything else in between stops the search.
    for (Slot* left = neighbour(slot, LEFT); left; left = neighbour(*left, LEFT)) {
        if (left->canGiveFish()) {
            slot.moveFishFrom(*left);
            return;
        }
        if (!left->isEmptyOpen()) return;
    }
}

void Grid::fillDiagonal(Slot& start) {
    if (!start.isEmptyOpen()) return;
    Slot* target = &start;
    // Walks to the leftmost empty open slot of this gap. An uncaged fish to its left means the
    // left pull will fill the gap, so nothing is done here; a caged fish or a non-empty-open slot
    // ends the walk.
    for (Slot* left = neighbour(*target, LEFT); left; left = neighbour(*target, LEFT)) {
        if (left->fish()) {
            if (!left->isCaged()) return;   // the pull from the left brings it
            break;
        }
        if (!left->isEmptyOpen()) break;
        target = left;
    }
    // A feeder in the current room waits while the level reports its left side settled.
    if (target->isFeeder() && m_level.inCurrentRoom(target->address()) && m_level.leftSideSettled()) return;
    for (;;) {
        // Tries up-left before down-left, starting at the leftmost gap and stepping right toward
        // the start. At most one fish moves per call.
        for (int direction : {UP_LEFT, DOWN_LEFT}) {
            Slot* donor = neighbour(*target, direction);
            if (donor && donor->canGiveFish() && rowFull(*donor)) {
                target->moveFishFrom(*donor);
                return;
            }
        }
        if (target == &start) return;
        target = neighbour(*target, RIGHT);
        if (!target) return;
    }
}

bool Grid::rowFull(const Slot& donor) const {
    for (const Slot* next = neighbour(donor, RIGHT); next; next = neighbour(*next, RIGHT)) {
        // A caged or blocked slot, the board's edge, or a cell without a slot ends the row as
        // full. An empty slot, or a fish not idle, matched or popped, means not full.
        if (next->isCaged() || next->isBlocked()) return true;
        const Fish* fish = next->fish();
        if (!fish) return false;
        const int state = fish->state();
        if (state != Fish::IDLE && state != Fish::MATCHED && state != Fish::POPPED) return false;
    }
    return true;
}

// ---- building ----------------------------------------------------------------------------

void Grid::buildBorder() {
    // Old pieces are cleared first, so without a border set the grid has no border at all.
    m_borderPieces.clear();
    const BorderSet* set = m_level.borderSet();
    if (!set) {
        logReport(u"fishSwap::Grid: the level's border set is not defined; the grid has no border");
        return;
    }
    KorveldDatabase* database = db();
    const math::Vector2D thickness = set->thickness();
    // Runs one cell beyond each side, so the board's outer edges also get pieces.
    for (long long x = -1; x <= static_cast<long long>(m_width); ++x) {
        for (long long y = -1; y <= static_cast<long long>(m_height); ++y) {
            // Pieces go only on cells without a slot that touch at least one slot.
            if (isValidCell(x, y)) continue;
            const Surroundings around{isValidCell(x - 1, y),     isValidCell(x + 1, y),     isValidCell(x, y + 1),
                                      isValidCell(x, y - 1),     isValidCell(x - 1, y + 1), isValidCell(x - 1, y - 1),
                                      isValidCell(x + 1, y + 1), isValidCell(x + 1, y - 1)};
            if (!around.any()) continue;
            for (const PieceRule& rule : PIECE_RULES) {
                if (!around.holds(rule.kind)) continue;
                auto piece = std::make_unique<BorderPiece>();
                // Without a database a piece is still placed and sized, but has no definition.
                if (database) piece->setDefinition(database, set->prototype(rule.kind));
                piece->setWorldPosition(cellPosition(x, y) +
                                        math::Vector3D(rule.offsetX * CELL_WIDTH, rule.offsetY * CELL_HEIGHT, 0.0f));
                // Sizes in cells become world units. The centre is rescaled by the same ratio, so
                // the pivot keeps its relative place: a 64-wide piece centred at 32 and resized to
                // 128 gets centre 64. A zero old size keeps the centre.
                const math::Vector2D cells(rule.sizeX < 0.0f ? thickness.x : rule.sizeX,
                                           rule.sizeY < 0.0f ? thickness.y : rule.sizeY);
                const math::Vector2D size(cells.x * CELL_WIDTH, cells.y * CELL_HEIGHT);
                const math::Vector2D old = piece->size();
                math::Vector2D center = piece->center();
                if (old.x != 0.0f) center.x *= size.x / old.x;
                if (old.y != 0.0f) center.y *= size.y / old.y;
                piece->setSize(size);
                piece->setCenter(center);
                m_borderPieces.push_back(std::move(piece));
            }
        }
    }
}

void Grid::buildGlass() {
    struct Run {
        unsigned x0, y, n;
    };
    std::vector<Run> runs;
    for (unsigned y = 0; y < m_height; ++y) {
        unsigned x = 0;
        // Adjacent slots of a row merge into one run. A row y = 2 with slots at x = 1, 2, 3 and 5
        // gives runs (1, 2, 3) and (5, 2, 1).
        while (x < m_width) {
            if (!slotAt(x, y)) {
                ++x;
                continue;
            }
            const unsigned x0 = x;
            while (x < m_width && slotAt(x, y)) ++x;
            runs.push_back({x0, y, x - x0});
        }
    }
    static const Symbol GLASS_NAME(u"fishSwapGridGlass");
    static const Symbol GLASS_TEXTURE(u"tileGlass");
    auto definition =
        std::make_unique<mesh::MeshDefinition>(GLASS_NAME, mesh::MeshDefinition::KIND_COLORS, false, true);
    definition->setTransparent(true);
    auto* part = new mesh::Part(0);
    if (KorveldDatabase* database = db()) part->setTexture(database->textureManager()->texture(GLASS_TEXTURE));
    definition->addPart(part);
    mesh::MeshDefinition& glass = *definition;
    // Four vertices per run, one strip each.
    glass.allocate(static_cast<std::uint32_t>(runs.size() * 4));
    const std::uint32_t packed = m_glassColor.toPackedARGB();
    std::uint32_t vertex = 0;
    for (const Run& run : runs) {
        // Corners are in cell units, scaled by the cell size when drawn. Run (1, 2, 3) spans x
        // from 0.5 to 3.5 and y from 1.5 to 2.5.
        const float left = static_cast<float>(run.x0) - 0.5f;
        const float right = static_cast<float>(run.x0 + run.n) - 0.5f;
        const float top = static_cast<float>(run.y) + 0.5f;
        const float bottom = static_cast<float>(run.y) - 0.5f;
        const float n = static_cast<float>(run.n);
        const math::Vector3D corners[4] = {{left, top, 0.0f}, {left, bottom, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}};
        // u runs from 0 to the run's length, so the texture repeats once per cell.
        const math::Vector2D uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {n, 0.0f}, {n, 1.0f}};
        auto* strip = new mesh::IndexList(mesh::IndexList::STRIP);
        strip->allocate(4);
        for (std::uint32_t corner = 0; corner < 4; ++corner) {
            glass.position(vertex) = corners[corner];
            glass.texCoord(vertex) = uvs[corner];
            glass.color(vertex) = packed;
            // The corner order left-top, left-bottom, right-top, right-bottom makes the four-index
            // strip two triangles covering the quad.
            strip->set(corner, static_cast<std::uint16_t>(vertex));
            ++vertex;
        }
        part->addIndexList(strip);
    }
    // The mesh receives a raw pointer while the grid keeps ownership; the previous definition is
    // freed only after the mesh has the new one.
    m_glass->setDefinition(definition.get());
    m_glassDefinition = std::move(definition);
}

// ---- drawing -----------------------------------------------------------------------------

void Grid::renderBackground(video::Canvas& canvas) {
    canvas.pushMatrix();
    // The glass is built in cell units, so it is placed at the grid's origin and scaled by the
    // cell size.
    canvas.translateVector3D(m_position);
    canvas.scale(CELL_WIDTH, CELL_HEIGHT, 1.0f);
    m_glass->render(canvas);
    canvas.popMatrix();

    KorveldDatabase* database = db();
    if (database) {
        static const Symbol GLOW(u"fuzzyDot");
        forEachSlot([&](Slot& slot) {
            // Only slots with positive glow get a billboard, twice a cell in size, additive, at 30
            // % of the glow as alpha.
            if (slot.glow() <= 0.0f) return;
            Billboard3D glow(database, GLOW);
            glow.setPosition(slot.position());
            glow.setSize(math::Vector2D(2.0f * CELL_WIDTH, 2.0f * CELL_HEIGHT));
            glow.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
            glow.setInitialColor(Color(1.0f, 1.0f, 1.0f, slot.glow() * 0.3f));
            glow.render(canvas);
        });
    }
    // Outlines appear only while the selector holds a fish, and only on slots that have one.
    if (m_level.selectorHoldsFish())
        forEachSlot([&](Slot& slot) {
            if (slot.fish()) renderOutline(canvas, slot);
        });
    // The border is drawn last, over the glass and glows.
    for (const std::unique_ptr<BorderPiece>& piece : m_borderPieces) piece->render(canvas);
}

void Grid::renderOutline(video::Canvas& canvas, const Slot& slot) const {
    // Coloured by the slot's outline type, at 70 % alpha.
    Color color = fishTypeColor(slot.outlineType());
    color.m_a = 0.7f;
    const float w = CELL_WIDTH / 2.0f;
    const float h = CELL_HEIGHT / 2.0f;
    // Edge numbers are 0 top, 1 right, 2 bottom and 3 left, as passed to slot.edge, in the slot's
    // local frame centred on it.
    const math::Vector2D ends[4][2] = {
        {{-w, h}, {w, h}},     // top
        {{w, h}, {w, -h}},     // right
        {{-w, -h}, {w, -h}},   // bottom
        {{-w, h}, {-w, -h}},   // left
    };
    // The matrix is pushed only once an edge is to be drawn, and popped only if it was pushed.
    bool pushed = false;
    for (int edge = 0; edge < 4; ++edge) {
        if (!slot.edge(edge)) continue;
        if (!pushed) {
            canvas.pushMatrix();
            canvas.translateVector3D(slot.position());
            pushed = true;
        }
        canvas.drawLine(ends[edge][0], ends[edge][1], color, 4.0f);
    }
    if (pushed) canvas.popMatrix();
}

void Grid::renderCages(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    if (!database) return;
    static const Symbol CAGE(u"cage");
    forEachSlot([&](Slot& slot) {
        // Each caged slot gets one cell-sized cage billboard, drawn by this separate pass rather
        // than with the background.
        if (!slot.isCaged()) return;
        Billboard3D cage(database, CAGE);
        cage.setPosition(slot.position());
        cage.setSize(math::Vector2D(CELL_WIDTH, CELL_HEIGHT));
        cage.render(canvas);
    });
}

}  // namespace fishSwap
