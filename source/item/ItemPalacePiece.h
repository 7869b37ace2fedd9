#pragma once
// item::ItemPalacePiece: a piece of the ruined palace of the palace-repair
// quest. It stands ruined (its attach lines closed) with a glowing symbol
// until the monkey places the matching pearl; then it plays its repair
// animation and stands repaired, its lines open for the animals. The two
// fixed tables pair the six pieces with their six pearls.
//
// Kind keys: "icon" (symbol: the glow skeleton is "glow" + Icon, the pearl
// the kind "pearl" + Icon, Icon being the icon with its first letter upper
// case), "fixedPosition" (three numbers, where the piece always stands),
// "skeletonRuined" and "skeletonRepairing" (symbols); the repaired piece uses
// "skeleton". Saved: "pieceState" ("repairing" or "repaired"), left out while
// ruined.

#include <cstdint>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}

namespace item {

class ItemPalacePieceDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemPalacePieceDefinition(); }

    Symbol icon() const { return m_icon; }
    // "glow" + Icon and "pearl" + Icon.
    Symbol glowSkeleton() const;
    Symbol pearlName() const;
    const math::Vector3D& fixedPosition() const { return m_fixedPosition; }
    Symbol skeletonRuined() const { return m_skeletonRuined; }
    Symbol skeletonRepairing() const { return m_skeletonRepairing; }

private:
    Symbol m_icon;
    math::Vector3D m_fixedPosition;
    Symbol m_skeletonRuined;
    Symbol m_skeletonRepairing;
};

class ItemPalacePiece : public Item {
public:
    enum State : std::int32_t { RUINED = 0, REPAIRING = 1, REPAIRED = 2, NO_STATE = 3 };

    explicit ItemPalacePiece(ItemPalacePieceDefinition* definition);

    // The item's update; a repair whose animation has played ends repaired.
    void update(float dt) override;
    // The item's read, then "pieceState" with its entry action.
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Stands at the kind's "fixedPosition".
    void onAdd() override;

    // Nothing when unchanged; else the state's skeleton: repairing also runs
    // "repairPalacePiece" where the piece stands, repaired opens its lines.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    void repair() { setState(REPAIRING); }
    void ruin() { setState(RUINED); }
    bool acceptsPearl(const Item& pearl) const;
    // The glow of its symbol, only while ruined.
    void drawGlow(video::Canvas& canvas);

    // The state's saved name; empty for NO_STATE. And back (NO_STATE for any other).
    static Symbol stateName(std::int32_t state);
    static std::int32_t stateNamed(Symbol name);

private:
    ItemPalacePieceDefinition* m_pieceDefinition;
    std::int32_t m_state = NO_STATE;
};

// The pearls and the pieces of the palace, by index (0 to 5; any other index
// gives those of 0): the database's kind, null when it is not defined.
ItemDefinition* palacePearlDefinition(std::int32_t index);
ItemDefinition* palacePieceDefinition(std::int32_t index);
inline constexpr std::int32_t palaceKindCount() { return 6; }
// The animal holds one of the six pearls.
bool holdsPalacePearl(const animal::Animal& animal);

}  // namespace item
