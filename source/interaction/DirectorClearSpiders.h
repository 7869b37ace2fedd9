#pragma once
// interaction::DirectorClearSpiders: the quest "clearSpiders". The monkey is
// shot from the cannon flower through the spiders' threads; when no spider
// hangs any more and the monkey has landed, the monkey admires the door that
// the spiders hid.

#include <cstdint>

#include "interaction/QuestDirector.h"

namespace item {
class ItemSpider;
}

namespace interaction {

class DirectorClearSpiders : public QuestDirector {
public:
    explicit DirectorClearSpiders(InteractionManager& manager);
    Symbol name() const override;
    // Every spider hangs again; the cannon flower goes.
    void begin() override;
    void complete() override;
    // Only the lines of a cannon flower catch a flying animal.
    bool canCatchLaunched(item::AttachLine& line) override;

    // The spiders of the current island that still hang (spider state 0 or 1).
    std::int32_t hangingSpiders() const;

    static Director* make(InteractionManager& manager);

protected:
    void enterState(std::int32_t newState) override;
    void checkState() override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    // Calls the function for every spider of the current island.
    template <typename Function>
    void forEachSpider(Function function) const;
};

}  // namespace interaction
