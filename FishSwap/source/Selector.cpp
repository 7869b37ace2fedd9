/*
 * Runs a drop in two objects: tryDrop checks the slot and the level's rules and starts a Swapper,
 * which eases the two fish apart along x and then into each other's places, and Selector::update
 * hands the fish over when the swapper is done. The swapper's target is reset to the selector's
 * position each frame, so the grid's fish ends at the hand. After the hand-over the slot holds the
 * former held fish, the selector holds the grid's fish, and the level marks a match at the slot.
 */
#include "FishSwap/source/Selector.h"

#include <cmath>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/Slot.h"
#include "math/Interpolation.h"

namespace fishSwap {

// ---- the swapper -----------------------------------------------------------------------------

Swapper::Swapper(Slot& slot, Fish& heldFish) : m_slot(slot), m_slotFish(*slot.fish()), m_heldFish(heldFish) {
    // The slot must hold a fish; tryDrop checks this before building a swapper.
    const float a = m_slotFish.position().x;
    const float b = m_heldFish.position().x;
    const float gap = CELL_WIDTH - std::fabs(a - b);
    // gap is what is missing to a full cell width between them; fish already that far apart, or a
    // gap that is not a number, skip the apart phase.
    if (!(gap > 0.0f)) m_intoPlace = true;
    m_slotFishStartX = a;
    m_heldFishStartX = b;
    const float half = gap / 2.0f;
    // If the held fish is 10 to the right, each fish moves (CELL_WIDTH − 10) / 2 outward, leaving
    // exactly a cell width between them.
    if (b > a) {
        m_slotFishApartX = a - half;
        m_heldFishApartX = b + half;
    } else {
        m_slotFishApartX = a + half;
        m_heldFishApartX = b - half;
    }
    m_slotPosition = m_slotFish.position();
    m_target = m_heldFish.position();
    // A swap that starts into place starts from where the fish are.
    m_heldFishApart = m_heldFish.position();
    m_slotFishApart = m_slotFish.position();
}

void Swapper::update(float step) {
    m_time += step;
    // A finished swap changes nothing more and no longer updates its fish.
    if (m_done) return;
    if (!m_intoPlace) {
        // Only x is eased apart; y and z keep whatever the fish have.
        const float apartTime = options().moveApartTime;
        if (m_time > apartTime) {
            m_heldFishApart = m_heldFish.position();
            m_slotFishApart = m_slotFish.position();
            m_intoPlace = true;
            // The into-place phase restarts the clock from where the fish ended apart.
            m_time = 0.0f;
        } else {
            const float e = math::easeInOutCosine(m_time / apartTime);
            math::Vector3D slotAt = m_slotFish.position();
            math::Vector3D heldAt = m_heldFish.position();
            slotAt.x = m_slotFishStartX + (m_slotFishApartX - m_slotFishStartX) * e;
            heldAt.x = m_heldFishStartX + (m_heldFishApartX - m_heldFishStartX) * e;
            m_slotFish.setPosition(slotAt);
            m_heldFish.setPosition(heldAt);
        }
    } else {
        const float placeTime = options().moveIntoPlaceTime;
        if (m_time > placeTime) {
            // The end snaps full positions, z included, while the easing keeps each fish's own z.
            m_slotFish.setPosition(m_target);
            m_heldFish.setPosition(m_slotPosition);
            m_done = true;
        } else {
            const float e = math::easeInOutCosine(m_time / placeTime);
            m_heldFish.setPosition(math::Vector3D(m_heldFishApart.x + (m_slotPosition.x - m_heldFishApart.x) * e,
                                                  m_heldFishApart.y + (m_slotPosition.y - m_heldFishApart.y) * e,
                                                  m_heldFish.position().z));
            m_slotFish.setPosition(math::Vector3D(m_slotFishApart.x + (m_target.x - m_slotFishApart.x) * e,
                                                  m_slotFishApart.y + (m_target.y - m_slotFishApart.y) * e,
                                                  m_slotFish.position().z));
        }
    }
    m_heldFish.update(step);
    m_slotFish.update(step);
}

void Swapper::render(video::Canvas& canvas) {
    // While apart the held fish is drawn over the slot's fish; moving into place the slot's fish
    // is drawn over it.
    if (!m_intoPlace) {
        m_slotFish.render(canvas);
        m_heldFish.render(canvas);
    } else {
        m_heldFish.render(canvas);
        m_slotFish.render(canvas);
    }
}

// ---- the selector ----------------------------------------------------------------------------

Selector::Selector(Level& level) : m_level(level) {}

Selector::~Selector() = default;

void Selector::forget() {
    m_fish = nullptr;
    m_swapper.reset();
}

Fish* Selector::takeFish() {
    Fish* taken = m_fish;
    m_fish = nullptr;
    return taken;
}

void Selector::giveNewFish() {
    if (m_fish) {
        // The old fish is deleted through the level, which owns it.
        m_level.deleteFish(m_fish);
        m_fish = nullptr;
    }
    m_fish = m_level.createHelpfulFish();
    // createHelpfulFish may give nothing, and the selector then holds no fish.
    if (!m_fish) return;
    m_fish->setState(Fish::HELD);
    // It stays in the mermaid's hand until the hand next pulls it.
    const math::Vector3D hand = m_level.mermaid().swapPoint();
    m_fish->setPosition(hand);
    m_fish->setHome(hand);
}

int Selector::outlineType() {
    if (!m_fish) return FISH_NONE;
    if (m_fish->type() != FISH_CROWN) return m_fish->type();
    const Grid* grid = m_level.grid();
    const Slot* under = grid ? grid->slotAtPoint(m_position) : nullptr;
    // A crown over a slot holding a fish of type 3 outlines 3; over an empty slot or off the grid
    // it outlines as a crown.
    return under && under->fish() ? under->fish()->type() : FISH_CROWN;
}

void Selector::tryDrop(Grid& grid) {
    static const Symbol SLOT_CAGED(u"slotCaged");
    static const Symbol SWAP_FISH(u"swapFish");
    if (m_swapper || !m_fish || m_fish->state() != Fish::HELD) return;
    Slot* slot = grid.slotAtPoint(m_position);
    // Every refusal returns before any state changes.
    if (!slot || !slot->fish() || slot->fish()->state() != Fish::IDLE || slot->isBlocked() || slot->isLocked()) return;
    const math::GridAddress address = slot->address();

    // Specials are checked before cages, so a cage does not refuse a special.
    if (isSpecialType(m_fish->type())) {
        if (isSpecialType(slot->fish()->type())) return;
        // A special without a behaviour stays in the hand.
        Special* special = createSpecial(m_level, m_fish->type(), address);
        if (!special) return;
        m_level.addSpecial(special);
        // On success the special fish is deleted and the hand is left empty.
        m_level.deleteFish(takeFish());
        return;
    }
    if (slot->isCaged()) {
        if (FishSwap* engine = currentEngine()) engine->tutorialEvent(SLOT_CAGED);
        return;
    }
    // canDropAt decides whether a group forms; a refusal leaves both fish untouched.
    if (!m_level.canDropAt(address, *m_fish)) return;
    slot->fish()->setState(Fish::SWAPPING);
    m_fish->setState(Fish::SWAPPING);
    m_swapper = std::make_unique<Swapper>(*slot, *m_fish);
    // Partners are locked only after both fish are swapping and the swapper exists.
    m_level.lockMatchPartners(address, *m_fish);
    if (FishSwap* engine = currentEngine()) engine->runProcedureWith(SWAP_FISH);
}

void Selector::update(float step) {
    if (!m_fish) return;
    if (!m_swapper) {
        // While the mermaid is busy she updates this fish herself.
        if (!m_level.mermaid().isBusy()) {
            m_fish->setHome(m_position);
            m_fish->update(step);
        }
    } else if (m_swapper->isDone()) {
        Slot& slot = m_swapper->slot();
        const math::GridAddress address = slot.address();
        // The slot takes the held fish and gives back its own, which becomes the held fish.
        Fish* fromGrid = slot.replaceFish(m_fish);
        m_fish = fromGrid;
        if (m_fish) m_fish->setState(Fish::HELD);
        m_swapper.reset();
        m_level.markMatch(address);
    } else {
        m_swapper->setTarget(m_position);
        m_swapper->update(step);
    }
    // The hover preview runs only without a swap, including the frame in which a swap ends.
    if (!m_swapper) m_level.updateHover(*this);
}

void Selector::render(video::Canvas& canvas) {
    if (!m_fish) return;
    if (m_swapper)
        m_swapper->render(canvas);
    else if (!m_level.mermaid().isBusy())
        m_fish->render(canvas);
}

}  // namespace fishSwap
