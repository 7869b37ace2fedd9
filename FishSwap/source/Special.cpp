/*
 * Implements the special fish behaviours and the factory that picks one by type. The shared
 * helpers find slots in signed coordinates, pop a slot's fish, and check the current room's
 * columns. The base class plays scripts at the special's cell, dims the board, and hands a school
 * to the door's gem. Each behaviour makes its school in activate, adds the fish it takes to it,
 * and finishes or blasts it when its work ends. The crown and the bomb grow one step each time
 * their step timer runs out. The puffer hits everything at activation and then only moves, and the
 * shuffle rearranges fish once, halfway through its life.
 */
#include "FishSwap/source/Special.h"

#include <array>
#include <vector>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/School.h"
#include "FishSwap/source/Slot.h"
#include "animation/Skeleton.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"

namespace fishSwap {

namespace {

// A fish a special may take: idle or still moving into its slot.
bool isLooseState(const Fish& fish) { return fish.state() == Fish::IDLE || fish.state() == Fish::MOVING_IN; }

// The slot of a cell given in signed coordinates; null outside the grid.
Slot* slotOfCell(Level& level, long long x, long long y) {
    Grid* grid = level.grid();
    // Without a grid every cell counts as outside.
    return grid ? grid->slotAt(x, y) : nullptr;
}

// The slot's fish is matched and popped (a cage on the slot breaks).
Fish* popSlotFish(Slot& slot) {
    Fish* fish = slot.fish();
    // The fish goes through both states in order, and popFish also breaks a cage on the slot.
    slot.matchFish();
    slot.popFish();
    return fish;
}

bool inRoomColumns(const Level& level, long long x) {
    // The sign is checked before the casts, because a negative x would wrap to a huge unsigned
    // value.
    return x >= 0 && static_cast<unsigned long long>(x) >= level.firstColumn() &&
           static_cast<unsigned long long>(x) <= level.lastColumn();
}

School* newSchoolWithDelay(Level& level, float unlockDelay) {
    School* school = level.newSchool();
    // The level may return no school; the null is passed on, and the callers' school helpers
    // accept it.
    if (school) school->setUnlockDelay(unlockDelay);
    return school;
}

}  // namespace

// ---- the base ----------------------------------------------------------------------------

void Special::playScript(Symbol name, bool runNow) {
    Grid* grid = m_level.grid();
    if (!grid) return;
    m_level.engine().callScriptAtWorldPosition(name, grid->cellPosition(m_address), runNow);
}

void Special::dimBoard() {
    Grid* grid = m_level.grid();
    if (!grid) return;
    for (unsigned x = 0; x < grid->width(); ++x) {
        for (unsigned y = 0; y < grid->height(); ++y) {
            Slot* slot = grid->slotAt(x, y);
            Fish* fish = slot ? slot->fish() : nullptr;
            // Only species fish in a loose state fade; special fish and fish already matched or
            // popped keep their brightness.
            if (fish && isSpeciesType(fish->type()) && isLooseState(*fish))
                fish->setTargetBrightness(options().darkLight);
        }
    }
}

void Special::finishSchool(School*& school) {
    if (!school) return;
    Gem* gem = m_level.gemForSchool();
    // As many points as the school has fish are reserved on the gem before the school is handed
    // over.
    if (gem) gem->reserve(static_cast<int>(school->fishCount()));
    school->finish(gem);
    // Nulling through the reference stops the caller's member from being finished or blasted a
    // second time.
    school = nullptr;
}

void Special::blastSchool(School*& school, const math::Vector3D& from) {
    if (!school) return;
    Gem* gem = m_level.gemForSchool();
    if (gem) gem->reserve(static_cast<int>(school->fishCount()));
    school->blast(from, gem);
    school = nullptr;
}

void Special::renderSkeleton(video::Canvas& canvas, Symbol name, float time, const math::Vector3D& position) {
    animation::Skeleton* skeleton = game::creatureSkeleton(name);
    if (!skeleton) return;
    skeleton->pose(time);
    // The skeleton is scaled in x and y only, at twice the fish scale.
    const float scale = 2.0f * options().fishScale;
    // The push and pop keep the translation and scale from leaking into later drawing.
    canvas.pushMatrix();
    canvas.translateVector3D(position);
    canvas.scale(scale, scale, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

// ---- the puffer --------------------------------------------------------------------------

SpecialPuffer::SpecialPuffer(Level& level, const math::GridAddress& address) : Special(level, address) {
    // The puffer starts on its cell, and update then moves this position.
    if (Grid* grid = level.grid()) m_position = grid->cellPosition(address);
}

bool SpecialPuffer::canHit(long long x, long long y) const {
    // The y sign is checked here because slotOfCell would be given a negative row otherwise.
    if (x < 0 || y < 0 || !inRoomColumns(m_level, x)) return false;
    const Slot* slot = slotOfCell(m_level, x, y);
    if (!slot || !slot->fish()) return false;
    // A caged slot is hit only when pufferBreaksCages is on.
    return !slot->isCaged() || options().pufferBreaksCages;
}

void SpecialPuffer::hit(long long x, long long y) {
    if (!canHit(x, y)) return;
    Slot* slot = slotOfCell(m_level, x, y);
    Fish* fish = slot->fish();
    const math::GridAddress cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    // A special fish is never popped. If it is ready it goes off in a chain; otherwise it is left
    // in place.
    if (isSpecialType(fish->type())) {
        if (m_level.isSpecialReady(cell)) m_level.activateSpecialAt(cell);
        return;
    }
    if (!isLooseState(*fish)) return;
    popSlotFish(*slot);
    // popSlotFish leaves the fish POPPED, so PUSHED must be set afterwards to be the final state.
    fish->setState(Fish::PUSHED);
    m_level.addFishToSchool(fish, m_school);
}

void SpecialPuffer::activate() {
    static const Symbol ACTIVATED(u"specialPufferActivated");
    playScript(ACTIVATED, true);
    m_school = newSchoolWithDelay(m_level, options().pufferUnlockDelay);
    const long long cx = m_address.x, cy = m_address.y;
    // The square covers 25 cells, offsets -2..2 on each axis, and includes the puffer's own cell.
    for (long long dx = -2; dx <= 2; ++dx)
        for (long long dy = -2; dy <= 2; ++dy) hit(cx + dx, cy + dy);
    // All hit fish leave at once as one school, blasted away from the puffer's position.
    blastSchool(m_school, m_position);
}

void SpecialPuffer::update(float step) {
    if (m_finished) return;
    m_time += step;
    // After 0.7 s the vertical speed grows by 640 per second each second. A 0.1 s step adds 64 and
    // then moves the puffer by velocity times step.
    if (m_time > 0.7f) {
        m_velocity.y += 640.0f * step;
        m_position += math::scaled(m_velocity, step);
    }
    if (m_time > 4.0f) m_finished = true;
}

void SpecialPuffer::renderUnderFish(video::Canvas& canvas) {
    static const Symbol EXPAND(u"pufferExpand");
    renderSkeleton(canvas, EXPAND, m_time, m_position);
}

void SpecialPuffer::highlightTargets() {
    const long long cx = m_address.x, cy = m_address.y;
    for (long long dx = -2; dx <= 2; ++dx) {
        for (long long dy = -2; dy <= 2; ++dy) {
            if (!canHit(cx + dx, cy + dy)) continue;
            Slot* slot = slotOfCell(m_level, cx + dx, cy + dy);
            // canHit already guarantees a fish and the cage rule, so only the loose state remains
            // to check; a loose special fish in range is marked too.
            if (isLooseState(*slot->fish())) slot->setMarked(true);
        }
    }
}

// ---- the crown ---------------------------------------------------------------------------

SpecialCrown::SpecialCrown(Level& level, const math::GridAddress& address)
    : Special(level, address), m_target(FISH_NONE) {
    // The target is the species of the fish on the cell when the crown is made, or FISH_NONE if
    // the cell is empty.
    if (const Slot* slot = slotOfCell(level, address.x, address.y); slot && slot->fish())
        m_target = slot->fish()->type();
}

void SpecialCrown::activate() {
    static const Symbol ACTIVATED(u"specialCrownActivated");
    playScript(ACTIVATED, true);
    m_school = newSchoolWithDelay(m_level, options().crownUnlockDelay);
    dimBoard();
    // The first step runs at radius 0 and takes the fish on the crown's own cell at once.
    step();
}

void SpecialCrown::update(float dt) {
    if (m_finished) return;
    m_time += dt;
    m_stepTimer -= dt;
    // The timer starts at 0, so the first update after activation already moves to ring 1; later
    // rings wait crownStepDelay.
    if (m_stepTimer <= 0.0f) {
        ++m_ringRadius;
        step();
        m_stepTimer = options().crownStepDelay;
    }
}

void SpecialCrown::step() {
    Grid* grid = m_level.grid();
    if (!grid) {
        m_finished = true;
        return;
    }
    const long long r = m_ringRadius;
    const long long cx = m_address.x, cy = m_address.y;
    // The ring is the border of a square with half-size r. At r = 0 it is the single centre cell,
    // which gets applied several times, but once the fish is popped it is no longer loose and
    // later calls skip it.
    const long long x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
    const long long width = grid->width(), height = grid->height();
    // Each edge is applied only while inside the grid. Corner cells come up from both the row pass
    // and the column pass, and the second visit finds their fish already popped.
    if (y0 >= 0 || y1 < height) {
        for (long long x = x0; x <= x1; ++x) {
            if (y0 >= 0) apply(x, y0);
            if (y1 < height) apply(x, y1);
        }
    }
    if (x0 >= 0 || x1 < width) {
        for (long long y = y0; y <= y1; ++y) {
            if (x0 >= 0) apply(x0, y);
            if (x1 < width) apply(x1, y);
        }
    }
    // The crown finishes once the square lies beyond every room column and every row. For a cell
    // (3,2) with room columns 0..7 and height 5, this needs 3-r<0, 3+r>7, 2-r<0 and 2+r>=5, so it
    // finishes at r = 5.
    const bool leftRoom = x0 < static_cast<long long>(m_level.firstColumn()) &&
                          x1 > static_cast<long long>(m_level.lastColumn()) && y0 < 0 && y1 >= height;
    if (!leftRoom) return;
    finishSchool(m_school);
    m_finished = true;
}

void SpecialCrown::apply(long long x, long long y) {
    static const Symbol APPLIED(u"specialCrownApplied");
    if (!inRoomColumns(m_level, x)) return;
    Slot* slot = slotOfCell(m_level, x, y);
    Fish* fish = slot ? slot->fish() : nullptr;
    // A caged slot is taken only when crownBreaksCages is on.
    if (!fish || (slot->isCaged() && !options().crownBreaksCages)) return;
    if (!isLooseState(*fish) || fish->type() != m_target) return;
    m_level.engine().callScriptAtWorldPosition(APPLIED, slot->position(), true);
    m_level.addFishToSchool(popSlotFish(*slot), m_school);
    // Only the fish on the crown's own cell, taken at radius 0, is crowned.
    if (m_ringRadius == 0) fish->setCrowned(true);
}

void SpecialCrown::renderOverFish(video::Canvas& canvas) {
    static const Symbol RING(u"crownRing");
    if (Grid* grid = m_level.grid()) renderSkeleton(canvas, RING, m_time, grid->cellPosition(m_address));
}

void SpecialCrown::highlightTargets() {
    Grid* grid = m_level.grid();
    if (!grid || !isSpeciesType(m_target)) return;
    // Columns are bounded by both the room's last column and the grid's width.
    for (unsigned x = m_level.firstColumn(); x <= m_level.lastColumn() && x < grid->width(); ++x) {
        for (unsigned y = 0; y < grid->height(); ++y) {
            Slot* slot = grid->slotAt(x, y);
            const Fish* fish = slot ? slot->fish() : nullptr;
            if (fish && fish->type() == m_target && !slot->isCaged() && isLooseState(*fish)) slot->setMarked(true);
        }
    }
}

// ---- the bombs ---------------------------------------------------------------------------

namespace {

// The two directions of a bomb, positive first.
std::array<std::array<int, 2>, 2> bombDirections(int type) {
    // A row bomb runs along x; any other type runs along y.
    if (type == FISH_BOMB_ROW) return {{{1, 0}, {-1, 0}}};
    return {{{0, 1}, {0, -1}}};
}

}  // namespace

SpecialBomb::SpecialBomb(Level& level, const math::GridAddress& address, int type)
    : Special(level, address), m_type(type) {}

void SpecialBomb::activate() {
    static const Symbol ACTIVATED(u"specialBombActivated");
    static const Symbol EFFECT(u"fishSwapBomb");
    static const Symbol LAYER(u"default");
    playScript(ACTIVATED, true);
    m_school = newSchoolWithDelay(m_level, options().bombUnlockDelay);
    dimBoard();
    // The first step runs at distance 0 and hits the bomb's own cell.
    step();
    Grid* grid = m_level.grid();
    if (!grid) return;
    const bool row = m_type == FISH_BOMB_ROW;
    const float spacing = row ? CELL_WIDTH : CELL_HEIGHT;
    // The speed makes each effect cover one cell per step delay, with 0.1 s used when the delay is
    // not positive. That gives 10 cells per second in the fallback case.
    const float speed = spacing / (options().bombStepDelay > 0.0f ? options().bombStepDelay : 0.1f);
    const long long x = m_address.x, y = m_address.y;
    const long long first = m_level.firstColumn(), last = m_level.lastColumn(), height = grid->height();
    for (int sign : {-1, 1}) {
        long long count = 0;
        if (row)
            count = sign < 0 ? x - first : last + 1 - x;
        else
            count = sign < 0 ? y : height - y;
        // Because speed is spacing over delay, this comes to count times the step delay plus one
        // second. With a 0.1 s delay and a count of 4, that is 1.4 s.
        const float lifespan = static_cast<float>(count) * spacing / speed + 1.0f;
        auto* effect = new video::Effect3D(EFFECT, lifespan);
        effect->setScale(2.0f);
        effect->setPosition(grid->cellPosition(m_address));
        effect->setVelocity(row ? math::Vector3D(sign * speed, 0.0f, 0.0f) : math::Vector3D(0.0f, sign * speed, 0.0f));
        m_level.addToLayer(LAYER, effect);
    }
}

void SpecialBomb::update(float dt) {
    if (m_finished) return;
    m_stepTimer -= dt;
    if (m_stepTimer <= 0.0f) {
        // As with the crown, the first update after activation advances straight to distance 1.
        ++m_distance;
        step();
        m_stepTimer = options().bombStepDelay;
    }
}

bool SpecialBomb::inRoomRows(long long x, long long y) const {
    const Grid* grid = m_level.grid();
    return grid && y >= 0 && y < static_cast<long long>(grid->height()) && inRoomColumns(m_level, x);
}

int SpecialBomb::reachableCells(int dx, int dy) const {
    const Grid* grid = m_level.grid();
    long long x = m_address.x, y = m_address.y;
    // The walk returns how many cells it passed before leaving the room's rows and columns, or
    // before reaching a cell that is not valid when wallsBlockSpecials is on.
    for (int i = 0; i < m_distance; ++i) {
        x += dx;
        y += dy;
        if (!inRoomRows(x, y)) return i;
        if (options().wallsBlockSpecials && !grid->isValidCell(x, y)) return i;
    }
    return m_distance;
}

void SpecialBomb::step() {
    bool running = false;
    for (const auto& direction : bombDirections(m_type)) {
        // A direction keeps running only while all m_distance cells are reachable. Once it falls
        // short it stays short, because the distance only grows. At distance 0 both directions
        // pass, so the own cell is hit twice, and the second hit finds the fish popped.
        if (reachableCells(direction[0], direction[1]) != m_distance) continue;
        const long long x = static_cast<long long>(m_address.x) + direction[0] * m_distance;
        const long long y = static_cast<long long>(m_address.y) + direction[1] * m_distance;
        // Negative coordinates are filtered out before they could be cast to unsigned in hit.
        if (x >= 0 && y >= 0) hit(x, y);
        running = true;
    }
    // The school is finished only once both directions have stopped.
    if (running) return;
    finishSchool(m_school);
    m_finished = true;
}

void SpecialBomb::hit(long long x, long long y) {
    Slot* slot = slotOfCell(m_level, x, y);
    Fish* fish = slot ? slot->fish() : nullptr;
    if (!fish || (slot->isCaged() && !options().bombBreaksCages)) return;
    if (isSpecialType(fish->type())) {
        const math::GridAddress cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        if (m_level.isSpecialReady(cell)) m_level.activateSpecialAt(cell);
        return;
    }
    if (!isLooseState(*fish)) return;
    m_level.addFishToSchool(popSlotFish(*slot), m_school);
}

void SpecialBomb::highlightTargets() {
    const Grid* grid = m_level.grid();
    if (!grid) return;
    for (const auto& direction : bombDirections(m_type)) {
        long long x = m_address.x, y = m_address.y;
        // A missing slot ends the walk only when wallsBlockSpecials is on; otherwise the walk
        // continues past it to the room's edge.
        for (; inRoomRows(x, y); x += direction[0], y += direction[1]) {
            Slot* slot = grid->slotAt(x, y);
            if (!slot) {
                if (options().wallsBlockSpecials) break;
                continue;
            }
            // This also clears the mark of empty slots along the line.
            slot->setMarked(slot->fish() != nullptr);
        }
    }
}

// ---- the shuffle -------------------------------------------------------------------------

void SpecialShuffle::activate() {
    static const Symbol ACTIVATED(u"specialShuffleActivated");
    playScript(ACTIVATED, true);
}

void SpecialShuffle::update(float step) {
    if (m_finished) return;
    m_time += step;
    // The shuffle happens once, at 0.5 s, and the behaviour is finished at 1 s.
    if (m_time > 0.5f && !m_shuffled) {
        shuffle();
        m_shuffled = true;
    }
    if (m_time > 1.0f) m_finished = true;
}

void SpecialShuffle::shuffle() {
    Grid* grid = m_level.grid();
    if (!grid) return;
    // There is one bucket per species value, indexed by the fish type itself.
    std::array<std::vector<Fish*>, FISH_SPECIES_LAST + 1> buckets;
    std::vector<Slot*> slots;
    // Slots are collected row by row from y = 0 and left to right inside each row, and they are
    // refilled in the same order.
    for (unsigned y = 0; y < grid->height(); ++y) {
        for (unsigned x = m_level.firstColumn(); x <= m_level.lastColumn() && x < grid->width(); ++x) {
            Slot* slot = grid->slotAt(x, y);
            Fish* fish = slot ? slot->fish() : nullptr;
            if (!fish || !isSpeciesType(fish->type()) || slot->isCaged() || !isLooseState(*fish)) continue;
            // Each collected slot gives up exactly one fish, so the buckets hold as many fish as
            // there are slots, and every collected slot is refilled.
            slot->clearFish();
            buckets[static_cast<std::size_t>(fish->type())].push_back(fish);
            slots.push_back(slot);
        }
    }
    std::size_t bucket = 0;
    for (Slot* slot : slots) {
        while (bucket < buckets.size() && buckets[bucket].empty()) ++bucket;
        if (bucket == buckets.size()) break;
        Fish* fish = buckets[bucket].back();
        buckets[bucket].pop_back();
        slot->setFish(fish);
        fish->setHome(slot->position());
        // Only the home moves, so each fish swims from its old cell to its new slot.
        fish->setState(Fish::MOVING_IN);
    }
}

void SpecialShuffle::highlightTargets() {
    Grid* grid = m_level.grid();
    if (!grid) return;
    for (unsigned x = m_level.firstColumn(); x <= m_level.lastColumn() && x < grid->width(); ++x) {
        for (unsigned y = 0; y < grid->height(); ++y) {
            Slot* slot = grid->slotAt(x, y);
            const Fish* fish = slot ? slot->fish() : nullptr;
            if (fish && isSpeciesType(fish->type()) && !slot->isCaged() && isLooseState(*fish)) slot->setMarked(true);
        }
    }
}

// ---- the maker ---------------------------------------------------------------------------

Special* createSpecial(Level& level, int type, const math::GridAddress& address) {
    switch (type) {
    case FISH_PUFFER: return new SpecialPuffer(level, address);
    case FISH_CROWN: return new SpecialCrown(level, address);
    case FISH_BOMB_ROW:
    case FISH_BOMB_COLUMN: return new SpecialBomb(level, address, type);
    case FISH_SHUFFLE: return new SpecialShuffle(level, address);
    default: return nullptr;
    }
}

}  // namespace fishSwap
