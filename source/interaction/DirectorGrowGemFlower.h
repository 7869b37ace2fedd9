#pragma once
// interaction::DirectorGrowGemFlower: the quest "growGemFlower". The orange
// and the purple flower grow up; two seconds after both have matured they
// pollinate a gem flower seed, which is planted where it lands; when the gem
// flower has matured the monkey admires it.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace item {
class ItemGeneticPlant;
}

namespace interaction {

class DirectorGrowGemFlower : public QuestDirector {
public:
    // Both parents are planted.
    explicit DirectorGrowGemFlower(InteractionManager& manager);
    Symbol name() const override;
    // The watering can and the three flowers go.
    void begin() override;
    void complete() override;

    static Director* make(InteractionManager& manager);

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    item::ItemGeneticPlant* plantNamed(const char16_t* name) const;
};

}  // namespace interaction
