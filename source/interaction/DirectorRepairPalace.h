#pragma once
// interaction::DirectorRepairPalace: the quest "repairPalace". The player
// clicks a ruined palace piece and the monkey places the matching pearl on
// it; when all six pieces stand repaired the four animals admire the palace.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace item {
class ItemPalacePiece;
}

namespace interaction {

class DirectorRepairPalace : public QuestDirector {
public:
    explicit DirectorRepairPalace(InteractionManager& manager);
    Symbol name() const override;
    // Every piece is ruined again and no longer special.
    void begin() override;
    // The pieces are no longer special; the state stays.
    void complete() override;
    // A press within 40 pixels of a piece (the nearest wins) has the monkey
    // place a pearl there; everything else goes to the base.
    bool handleInput(const framework::Event& event) override;
    // The pieces' glowing hints while the palace is repaired, then the instruction.
    void draw(video::Canvas& canvas) override;

    // The piece nearest to the screen point within 40 pixels; null when none.
    item::ItemPalacePiece* pieceNear(const math::Vector2D& screenPoint) const;

    static Director* make(InteractionManager& manager);

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    // The six pieces of the current island in the palace's order; a missing one is null.
    void pieces(item::ItemPalacePiece* (&out)[6]) const;
};

}  // namespace interaction
