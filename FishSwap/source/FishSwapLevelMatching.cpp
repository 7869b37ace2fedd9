// fishSwap::Level: what a drop of the held fish does (matching) and where
// new fish come from (the supply).

#include <algorithm>
#include <vector>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/MatchPop.h"
#include "FishSwap/source/MatchSet.h"
#include "FishSwap/source/Selector.h"
#include "FishSwap/source/Slot.h"
#include "error/ErrorReport.h"
#include "math/Random.h"

namespace fishSwap {

namespace {

// The neighbours a group grows to, in the order it looks at them.
constexpr int GROUP_STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}  // namespace

// ---- matching --------------------------------------------------------------------------------

unsigned Level::collectGroup(long long x, long long y, int type, MatchSet& set) {
    return collectGroupAs(x, y, type, set, nullptr);
}

// Grows the group from (x, y) through 4-connected neighbours and returns how many cells this call
// adds to the set. The set serves as both the group and the visited list, so a cell already in it
// neither joins nor is counted again. Example: idle fish of the type at (2,5), (3,5) and (4,5),
// starting at (3,5), gives 3.
unsigned Level::collectGroupAs(long long x, long long y, int type, MatchSet& set, const math::GridAddress* standIn) {
    if (!m_grid) return 0;
    // While the camera moves on (to the next room or, completing, to the
    // last) a group may span the rooms.
    const bool anyRoom = m_state == MOVING_ROOMS || m_state == COMPLETING || m_state == COMPLETE;
    const unsigned first = firstColumn();
    const unsigned last = lastColumn();
    // Whether the cell joins the group: a slot in reach holding an idle fish
    // of the type (the stand-in counting as one), not yet in the set.
    auto joins = [&](long long cx, long long cy) {
        // Negative cells go before the casts to unsigned. The room's columns bound the walk only
        // while the camera stays in one room.
        if (cx < 0 || cy < 0) return false;
        if (!anyRoom && (cx < first || cx > last)) return false;
        const Slot* slot = m_grid->slotAt(cx, cy);
        if (!slot) return false;
        const math::GridAddress address(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy));
        if (set.contains(address)) return false;
        if (standIn && *standIn == address) return true;
        const Fish* fish = slot->fish();
        return fish && fish->type() == type && fish->state() == Fish::IDLE;
    };
    // A start cell that cannot join gives 0 and leaves the set untouched.
    if (!joins(x, y)) return 0;
    // The walk of a recursive visit (right, left, up, down from each cell),
    // kept on a stack of its own so that a grid of any size fits.
    std::vector<GroupVisit>& stack = m_groupWalk;
    // The stack is kept across calls and cleared here, so no entries from an earlier walk remain.
    stack.clear();
    set.add(math::GridAddress(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
    stack.push_back({x, y, 0});
    unsigned count = 1;
    while (!stack.empty()) {
        // The reference is not used after the push_back below, which may move the vector's
        // elements.
        GroupVisit& top = stack.back();
        // The entry's next field counts the directions tried so far; at 4 the cell is finished.
        if (top.next == 4) {
            stack.pop_back();
            continue;
        }
        const long long nx = top.x + GROUP_STEPS[top.next][0];
        const long long ny = top.y + GROUP_STEPS[top.next][1];
        // Advanced before the test, so when the walk comes back to this entry it goes on with the
        // next direction.
        ++top.next;
        if (!joins(nx, ny)) continue;
        // A cell joins the set when it is pushed, so a cell reached from two sides is pushed only
        // once.
        set.add(math::GridAddress(static_cast<std::uint32_t>(nx), static_cast<std::uint32_t>(ny)));
        ++count;
        stack.push_back({nx, ny, 0});
    }
    return count;
}

bool Level::isMatchingAs(const math::GridAddress& address, MatchSet& allMatches, int type,
                         const math::GridAddress* standIn) {
    // An address already in the set counts as matching without being collected again, so
    // overlapping groups are merged only once.
    if (allMatches.contains(address)) return true;
    if (!m_grid || !m_scratchGroup) return false;
    MatchSet& group = *m_scratchGroup;
    group.clear();
    // Example: a group of 2 returns false and leaves the set as it was; a group of 3 or more
    // merges into it.
    if (collectGroupAs(address.x, address.y, type, group, standIn) < 3) return false;
    allMatches.merge(group);
    return true;
}

bool Level::isMatching(const math::GridAddress& address, MatchSet& allMatches) {
    // An empty slot or a missing grid never matches.
    const Slot* slot = m_grid ? m_grid->slot(address) : nullptr;
    if (!slot || !slot->fish()) return false;
    return isMatchingAs(address, allMatches, slot->fish()->type(), nullptr);
}

bool Level::wouldMatch(const math::GridAddress& address, int type, bool mark, MatchSet* matches) {
    if (!m_grid || !m_scratchMatches) return false;
    // The fish of the type stands in for the slot's own while the group is
    // collected; the slot's fish is not touched.
    MatchSet& set = matches ? *matches : *m_scratchMatches;
    // A set the caller passes in keeps growing across calls. Only the scratch set is cleared each
    // time.
    if (!matches) set.clear();
    const bool matching = isMatchingAs(address, set, type, &address);
    // Every slot in the set is marked except the one at the address. With a caller's set, this
    // also covers slots gathered by earlier calls.
    if (mark)
        for (unsigned i = 0; i < set.count(); ++i)
            if (Slot* slot = set.slotAt(i); slot->address() != address) slot->setMarked(true);
    return matching;
}

bool Level::canDropAt(const math::GridAddress& address, const Fish& fish) {
    const Slot* slot = m_grid ? m_grid->slot(address) : nullptr;
    // The target fish must be idle and its slot unlocked. The held fish's type then stands in at
    // the target.
    if (!slot || !slot->fish() || slot->fish()->state() != Fish::IDLE || slot->isLocked()) return false;
    return wouldMatch(address, fish.type(), false);
}

void Level::lockMatchPartners(const math::GridAddress& address, const Fish& fish) {
    if (!m_grid) return;
    MatchSet group(*m_grid);
    collectGroupAs(address.x, address.y, fish.type(), group, &address);
    for (unsigned i = 0; i < group.count(); ++i)
        if (Slot* slot = group.slotAt(i); slot->address() != address) slot->lock();
}

bool Level::canTypeMatchInRoom(int type) {
    if (!m_grid || m_grid->width() == 0) return false;
    // lastColumn may lie past the grid, so it is clamped here. The width is checked first so that
    // width() - 1 cannot wrap to a huge value.
    const unsigned last = std::min(lastColumn(), m_grid->width() - 1);
    for (unsigned x = firstColumn(); x <= last; ++x) {
        for (unsigned y = 0; y < m_grid->height(); ++y) {
            const Slot* slot = m_grid->slotAt(x, y);
            // Caged and empty slots are never counted as places a drop could go.
            if (!slot || !slot->fish() || slot->isCaged()) continue;
            if (wouldMatch(slot->address(), type, false)) return true;
        }
    }
    return false;
}

bool Level::canSwapWith(const math::GridAddress& address) {
    const Fish* held = m_selector->fish();
    const Slot* slot = m_grid ? m_grid->slot(address) : nullptr;
    if (!held || !slot || !canDropAt(address, *held)) return false;
    // A drop onto a fish of the held type is not counted as a swap.
    return slot->fish()->type() != held->type();
}

void Level::markMatch(const math::GridAddress& address) {
    if (!m_grid) return;
    MatchSet allMatches(*m_grid);
    // Checks the fish that now sits in the slot, after the swap.
    if (!isMatching(address, allMatches)) {
        // The drop was allowed and its partners locked, yet no group stands
        // there now: no match plays, and the partners are let go.
        error::warning(u"FishSwap/source/FishSwapLevelMatching.cpp", __LINE__, "fishSwap::Level::markMatch",
                       u"isMatching( address, allMatches )", false);
        // Every untimed lock on the whole grid is released, not only the locks of this drop's
        // partners.
        for (unsigned x = 0; x < m_grid->width(); ++x)
            for (unsigned y = 0; y < m_grid->height(); ++y)
                if (Slot* slot = m_grid->slotAt(x, y); slot && slot->isLocked() && !slot->isLockTimed())
                    slot->unlock();
        return;
    }
    Gem* gem = gemForSchool();
    // The gem may be null. When there is one, it reserves one point for each fish in the match.
    if (gem) gem->reserve(static_cast<int>(allMatches.count()));
    auto pop = std::make_unique<MatchPop>(newSchool(), gem);
    for (unsigned i = 0; i < allMatches.count(); ++i) {
        Slot* slot = allMatches.slotAt(i);
        // Each matched slot hands its fish to the pop, in the set's order.
        slot->matchFish();
        pop->addSlot(slot);
    }
    m_matchPops.push_back(std::move(pop));
    playMatch(allMatches);
    // Feeds the sand dollar bonus, which is counted for each fish of the biggest school.
    m_biggestSchool = std::max(m_biggestSchool, allMatches.count());
    keepResults();
}

void Level::playMatch(const MatchSet& matches) {
    static const Symbol MATCH(u"match");
    // An empty set plays nothing; this also keeps the average below from dividing by zero.
    if (matches.count() == 0) return;
    math::Vector3D sum;
    for (unsigned i = 0; i < matches.count(); ++i) sum += matches.slotAt(i)->position();
    // The cue sits at the mean of the slot positions. Example: slots at x 0, 1 and 2 give x = 1,
    // which is then projected to the screen.
    const math::Vector2D screen = m_camera.project(math::scaled(sum, 1.0f / static_cast<float>(matches.count())));
    // The "match" script runs only when the engine is a FishSwap; the tutorial is told in either
    // case.
    if (FishSwap* fishSwap = dynamic_cast<FishSwap*>(&engine()))
        fishSwap->runProcedureWith(
            MATCH, {bang::Token(screen.x), bang::Token(screen.y), bang::Token(static_cast<float>(matches.count()))});
    m_tutorial.fishPickedUp(screen);
}

// ---- the supply of fish ----------------------------------------------------------------------

void Level::reportNoSpecies() const {
    // The flag is mutable, so the const genericType can report this only once per level.
    if (m_noSpeciesReported) return;
    m_noSpeciesReported = true;
    error::warning(u"FishSwap/source/FishSwapLevelMatching.cpp", __LINE__, "fishSwap::Level::genericType",
                   u"The level's genericWeights hold no species; new fish are species0", false);
}

int Level::genericType() const {
    const FishWeights& weights = m_description.genericWeights();
    if (weights.empty()) {
        reportNoSpecies();
        // With no species weights, every new fish falls back to the first species.
        return FISH_SPECIES_FIRST;
    }
    return weights.choose();
}

// FISH_NONE when the level has no special weights.
int Level::specialType() const { return m_specialWeights.empty() ? FISH_NONE : m_specialWeights.choose(); }

unsigned Level::countSpecialsOnGrid() const {
    if (!m_grid) return 0;
    unsigned count = 0;
    for (unsigned x = 0; x < m_grid->width(); ++x)
        for (unsigned y = 0; y < m_grid->height(); ++y)
            if (const Slot* slot = m_grid->slotAt(x, y); slot && slot->fish() && isSpecialType(slot->fish()->type()))
                ++count;
    return count;
}

Fish* Level::createRandomFish() {
    int type = FISH_NONE;
    // A special is considered only while playing or moving rooms. It then needs a random draw
    // below specialsPerHundred, fewer specials on the grid than the maximum, and at least one
    // special weight; otherwise a generic species is drawn.
    if ((m_state == PLAYING || m_state == MOVING_ROOMS) &&
        math::randomFloat(0.0f, 100.0f) < m_description.specialsPerHundred() &&
        countSpecialsOnGrid() < m_description.maxSpecialsOnGrid() && hasSpecialWeights())
        type = specialType();
    else
        type = genericType();
    Fish* fish = m_fishSet.createFish(type);
    // While a special dims the board, a new fish starts at the dark brightness and keeps it as its
    // target.
    if (fish && specialDimsBoard()) {
        fish->setBrightness(options().darkLight);
        fish->setTargetBrightness(options().darkLight);
    }
    return fish;
}

int Level::chooseHelpfulType() {
    const FishWeights& weights = m_description.genericWeights();
    const int count = static_cast<int>(weights.size());
    if (count == 0) {
        reportNoSpecies();
        return FISH_SPECIES_FIRST;
    }
    // The types are tried from a random start and wrap around. Example: with 4 types and a start
    // of 2, the order is 2, 3, 0, 1.
    const int start = math::randomInt(0, count - 1);
    for (int i = 0; i < count; ++i) {
        const int type = weights[static_cast<std::size_t>((start + i) % count)].key;
        if (canTypeMatchInRoom(type)) return type;
    }
    // If no type can match in the room, the type at the start is used anyway.
    return weights[static_cast<std::size_t>(start)].key;
}

Fish* Level::createHelpfulFish() { return m_fishSet.createFish(chooseHelpfulType()); }

Fish* Level::placeFish(const math::GridAddress& address, int type) {
    Slot* slot = m_grid ? m_grid->slot(address) : nullptr;
    if (!slot) return nullptr;
    // The old fish leaves the slot before it is deleted.
    if (Fish* old = slot->fish()) {
        slot->clearFish();
        deleteFish(old);
    }
    Fish* fish = m_fishSet.createFish(type);
    // If no fish is created, the slot is left empty and null is returned.
    if (fish) slot->replaceFish(fish);
    return fish;
}

}  // namespace fishSwap
