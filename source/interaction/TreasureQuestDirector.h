#pragma once
// interaction::TreasureQuestDirector: what the three treasure quests share.
// The player repeats a search (fishing, digging, diving); the director
// answers the search's question of what turns up so that the first two tries
// bring small rewards and every later one the quest object, as long as that
// object is not already lying on the island. The quest is won when the
// object lies on the island while the task screen shows; the monkey then
// admires it while the others celebrate.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "interaction/QuestDirector.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace interaction {

// One treasure quest's names and numbers.
struct TreasureQuestTable {
    const char16_t* questName;
    // What the first and the second find bring, and the quest object after them.
    const char16_t* firstFind;
    const char16_t* secondFind;
    const char16_t* questObject;
    // The settings key of the instruction and where it shows.
    const char16_t* instruction;
    math::Vector2D instructionPoint;
    math::Rectangle hintRegion;
    // The items begin and complete clear, in order (null-terminated).
    const char16_t* clearedItems[5];
    // The admire query and its record's text for the report of a refusal.
    const char16_t* admireQuery;
    const char16_t* admireArgsText;
};

class TreasureQuestDirector : public QuestDirector {
public:
    TreasureQuestDirector(InteractionManager& manager, const TreasureQuestTable& table);

    Symbol name() const override;
    // Clears the quest's items; the find count stays.
    void begin() override;
    // Gives back what the monkey carries, clears the quest's items and rests.
    void complete() override;
    void hintRegions(std::vector<math::Rectangle>& rectangles) override;

    // Finds reported by the search so far (never goes back to 0).
    std::int32_t findCount() const { return m_findCount; }

protected:
    // The first find, the second, then the quest object while the island
    // lacks it (the empty symbol while it lies there).
    Symbol chooseFind() const;
    void countFind() { ++m_findCount; }
    // Whether the quest object on the island wins the quest (it exists in
    // the base).
    virtual bool questObjectWins(item::Item& questObject) const {
        (void)questObject;
        return true;
    }

    void checkState() override;
    void enterState(std::int32_t newState) override;
    bool instruction(String& text, math::Vector2D& point) override;

private:
    const TreasureQuestTable& m_table;
    std::int32_t m_findCount = 0;
};

}  // namespace interaction
