/*
 * Runs a treasure quest from a table of names and points, in three states. In state 0 it gives
 * instructions, and `checkState` moves it to 1 once the task screen is showing and the quest
 * object wins. Entering 1 asks for an admire scene of the monkey with that object. `complete`
 * drops the monkey's accessories, removes the listed items again, and enters 2, which idles all
 * animals.
 */
#include "interaction/TreasureQuestDirector.h"

#include "animal/Monkey.h"
#include "interaction/InteractionArgs.h"
#include "item/Item.h"
#include "screen/ScreenManager.h"

namespace interaction {

TreasureQuestDirector::TreasureQuestDirector(InteractionManager& manager, const TreasureQuestTable& table)
    : QuestDirector(manager, StartAnimals::IDLE), m_table(table) {}

Symbol TreasureQuestDirector::name() const { return Symbol(m_table.questName); }

// For example, a count of 0 gives `firstFind`, 1 gives `secondFind`, and any higher count gives
// the quest object, or nothing once it already exists.
Symbol TreasureQuestDirector::chooseFind() const {
    if (m_findCount == 0) return Symbol(m_table.firstFind);
    if (m_findCount == 1) return Symbol(m_table.secondFind);
    const Symbol questObject(m_table.questObject);
    return questItem(questObject) ? Symbol::empty() : questObject;
}

void TreasureQuestDirector::begin() {
    // `clearedItems` is walked until a null entry, so the table must end with one.
    for (const char16_t* const* cleared = m_table.clearedItems; *cleared; ++cleared) removeItemsNamed(Symbol(*cleared));
}

void TreasureQuestDirector::complete() {
    if (animal::Monkey* theMonkey = monkey()) theMonkey->dropAllAccessories();
    begin();
    setState(2);
}

void TreasureQuestDirector::hintRegions(std::vector<math::Rectangle>& rectangles) {
    rectangles.clear();
    rectangles.push_back(m_table.hintRegion);
}

void TreasureQuestDirector::checkState() {
    if (state() != 0) return;
    static const Symbol TREASURE_QUEST_TASK_SCREEN(u"task");
    if (screen::ScreenManager::instance()->currentName() != TREASURE_QUEST_TASK_SCREEN) return;
    item::Item* questObject = questItem(Symbol(m_table.questObject));
    // Requires both the task screen and an existing quest object.
    if (questObject && questObjectWins(*questObject)) setState(1);
}

void TreasureQuestDirector::enterState(std::int32_t newState) {
    if (newState == 1) {
        InteractionArgsAnimalItem args(monkey(), questItem(Symbol(m_table.questObject)));
        requestAdmireScene(Symbol(m_table.admireQuery), args, m_table.admireArgsText);
    } else if (newState == 2) {
        idleAllAnimals();
    }
}

bool TreasureQuestDirector::instruction(String& text, math::Vector2D& point) {
    // Only state 0 has an instruction; the text is looked up as a setting.
    if (state() != 0) return false;
    text = settingText(Symbol(m_table.instruction));
    point = m_table.instructionPoint;
    return true;
}

}  // namespace interaction
