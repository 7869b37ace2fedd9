#pragma once
// interaction::DirectorStartWaterfall: the quest "startWaterfall". The rocket
// launcher stands by the cave; once the rockets are in their right order it
// fires them, and when it is done the monkey admires the waterfall.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace interaction {

class DirectorStartWaterfall : public QuestDirector {
public:
    // Places the launcher (making one, and taking the loose rockets it brings
    // along, when the island has none).
    explicit DirectorStartWaterfall(InteractionManager& manager);
    Symbol name() const override;
    // The launcher and the rockets go; the two front boulders are no longer special.
    void begin() override;
    void complete() override;

    static Director* make(InteractionManager& manager);

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;
};

}  // namespace interaction
