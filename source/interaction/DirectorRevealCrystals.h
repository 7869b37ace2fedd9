#pragma once
// interaction::DirectorRevealCrystals: the quest "revealCrystals". The monkey
// breaks the four crystal boulders with the mallet; when none is left encased
// or cracked it admires the crystals.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace item {
class ItemCrystalBoulder;
}

namespace interaction {

class DirectorRevealCrystals : public QuestDirector {
public:
    explicit DirectorRevealCrystals(InteractionManager& manager);
    Symbol name() const override;
    // The mallet goes; every boulder is encased again and no longer special.
    void begin() override;
    void complete() override;

    // The boulders still encased or cracked (a missing one does not count).
    std::int32_t unbrokenBoulders() const;
    // The instruction for the boulders left: the last-boulder text for one,
    // else the text with the count filled in.
    static String boulderText(std::int32_t left, const String& breakBoulders, const String& breakLastBoulder);

    static Director* make(InteractionManager& manager);

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;
};

// The four crystal boulders of the island, by name; a missing one is null.
void questCrystalBoulders(const QuestDirector& director, item::ItemCrystalBoulder* (&boulders)[4]);
// The special flag of each of the four boulders there is.
void setCrystalBouldersSpecial(const QuestDirector& director, bool special);

}  // namespace interaction
