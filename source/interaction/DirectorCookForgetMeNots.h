#pragma once
// interaction::DirectorCookForgetMeNots: the quest "cookForgetMeNots". The
// animals put forget-me-nots into the cauldron; when it bursts the monkey
// admires it.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace interaction {

class DirectorCookForgetMeNots : public QuestDirector {
public:
    explicit DirectorCookForgetMeNots(InteractionManager& manager) : QuestDirector(manager, StartAnimals::IDLE) {}
    Symbol name() const override;
    // The cauldron and its vapour go.
    void begin() override;
    void complete() override;

    static Director* make(InteractionManager& manager);

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;
};

}  // namespace interaction
