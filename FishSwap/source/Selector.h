#pragma once
// fishSwap::Selector and fishSwap::Swapper: the player's hand in the swap
// level. The selector follows the mouse on the game plane and holds the fish
// the mermaid offers (the fish belongs to the level's fish set). A click
// drops it: a species fish changes places with a grid fish where that makes a
// group of at least three, animated by the swapper (the two fish move apart
// until a cell width lies between them, then into each other's place); a
// special is used up on a species fish. The fish that comes out of the grid
// becomes the held fish, and the level plays the match.
//
// Drops are refused without any change: on no slot, a locked, blocked or
// caged slot (a species fish on a cage raises the tutorial's "slotCaged"), a
// fish that is not idle, a special on a special, or where no group would form.

#include <memory>

#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "video/Renderable.h"

namespace fishSwap {

class Fish;
class Grid;
class Level;
class Slot;

class Swapper : public video::Renderable {
public:
    // Both fish as they are now: the slot's and the one that takes its place.
    Swapper(Slot& slot, Fish& heldFish);

    void setTarget(const math::Vector3D& target) { m_target = target; }
    bool isDone() const { return m_done; }
    bool isMovingIntoPlace() const { return m_intoPlace; }
    Slot& slot() const { return m_slot; }
    Fish& heldFish() const { return m_heldFish; }
    Fish& slotFish() const { return m_slotFish; }

    void update(float step) override;
    // The fish moving over the other drawn last.
    void render(video::Canvas& canvas) override;

private:
    Slot& m_slot;
    Fish& m_slotFish;
    Fish& m_heldFish;
    float m_time = 0.0f;
    bool m_intoPlace = false;
    bool m_done = false;
    float m_slotFishStartX = 0.0f;
    float m_slotFishApartX = 0.0f;
    float m_heldFishStartX = 0.0f;
    float m_heldFishApartX = 0.0f;
    math::Vector3D m_heldFishApart;
    math::Vector3D m_slotPosition;
    math::Vector3D m_slotFishApart;
    math::Vector3D m_target;
};

class Selector : public video::Renderable, public math::Spatial3D {
public:
    explicit Selector(Level& level);
    ~Selector() override;
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    bool holdsFish() const { return m_fish != nullptr; }
    Fish* fish() const { return m_fish; }
    // The held fish, which the selector no longer holds.
    Fish* takeFish();
    // Lets go of the held fish and the swap without touching them (the level
    // is about to delete its fish).
    void forget();
    // The held fish goes; a new helpful fish is held at the mermaid's hand.
    void giveNewFish();
    // The held fish's type; for a crown the type of the fish under the hand
    // (9 over no fish).
    int outlineType();
    // A click: drops the held fish on the grid where it may go.
    void tryDrop(Grid& grid);
    const Swapper* swapper() const { return m_swapper.get(); }

    // With a held fish: it follows the hand unless the mermaid is busy, a
    // swap runs, or a finished swap hands the grid's fish over; then the drop
    // preview.
    void update(float step) override;
    void render(video::Canvas& canvas) override;

private:
    Level& m_level;
    Fish* m_fish = nullptr;
    std::unique_ptr<Swapper> m_swapper;
};

}  // namespace fishSwap
