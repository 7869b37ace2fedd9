/*
 * Shared machinery of quest directors. Each frame, update adds the frame time to the time in the
 * state and lets the subclass's checkState move the state through setState, which runs enterState
 * once per real change; then the base Director update runs. draw asks the subclass's instruction
 * for a text and a point, and draws only when it returns true. The helpers issue requests at
 * INTERRUPT_DIRECTOR through requestOrWarn, which turns each refusal into a warning carrying a
 * readable text of the request. Other helpers find and create quest items in the current island,
 * and read and format setting texts.
 */
#include "interaction/QuestDirector.h"

#include "animal/Animal.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "island/Island.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "platform/Format.h"
#include "string/IntegerFormat.h"

#include <string>

namespace interaction {

namespace {

// Size in char16_t units of the stack buffer that countText formats into, terminator included.
constexpr std::size_t QUEST_COUNT_TEXT_CAPACITY = 256;

}  // namespace

QuestDirector::QuestDirector(InteractionManager& manager, StartAnimals start) : Director(manager) {
    // With LEAVE the animals keep whatever they were doing when the director takes over.
    if (start == StartAnimals::IDLE) idleAllAnimals();
}

void QuestDirector::update(float dt) {
    // The time is added before checkState, so a check that waits on timeInState sees this frame's
    // time. A change made inside checkState resets it to zero, and the next frame counts from its
    // own dt.
    m_timeInState += dt;
    checkState();
    Director::update(dt);
}

void QuestDirector::draw(video::Canvas& canvas) {
    String text;
    // Default point 400, 400. instruction may overwrite it, and text stays empty unless
    // instruction fills it.
    math::Vector2D point(400.0f, 400.0f);
    if (instruction(text, point)) drawInstruction(canvas, text, point);
}

void QuestDirector::setState(std::int32_t newState) {
    // Setting the current state again is ignored, so enterState runs once per change and repeated
    // calls from checkState do not reset the timer.
    if (newState == m_state) return;
    m_state = newState;
    // The timer is reset before enterState, so an entry action reading timeInState sees zero.
    m_timeInState = 0.0f;
    enterState(newState);
}

bool QuestDirector::requestOrWarn(Symbol queryName, InteractionArgs& args, const String& requestText) {
    // A granted request returns at once and logs nothing.
    if (requestInteraction(queryName, args, INTERRUPT_DIRECTOR)) return true;
    // The refusal is only reported; the caller gets false and decides whether to go on.
    error::warning(u"source/interaction/QuestDirector.cpp", __LINE__, "interaction::QuestDirector::requestOrWarn",
                   requestText, false);
    return false;
}

void QuestDirector::requestAdmireScene(Symbol admireQuery, InteractionArgs& monkeyArgs,
                                       const char16_t* monkeyArgsText) {
    // Builds the warning text. A null query text becomes empty, and a leading lowercase ASCII
    // letter is capitalised, so a query named "celebrate" reads as "queryCelebrate" in the
    // message.
    std::u16string queryText = admireQuery.text() ? admireQuery.text() : u"";
    if (!queryText.empty() && queryText[0] >= u'a' && queryText[0] <= u'z') queryText[0] = queryText[0] - u'a' + u'A';
    requestOrWarn(admireQuery, monkeyArgs,
                  String(u"requestInteraction( query") + String(queryText.c_str()) + String(u", ") +
                      String(monkeyArgsText) + String(u", INTERRUPT_DIRECTOR )"));
    // The three celebrants are requested in this order after the monkey. Each refusal is warned
    // about and the loop goes on, so one animal failing does not stop the others.
    const struct {
        animal::Animal* animal;
        const char16_t* text;
    } celebrants[] = {
        {crab(), u"requestInteraction( queryCelebrate, InteractionArgsAnimal( crab() ), INTERRUPT_DIRECTOR )"},
        {hannah(), u"requestInteraction( queryCelebrate, InteractionArgsAnimal( hannah() ), INTERRUPT_DIRECTOR )"},
        {horatio(), u"requestInteraction( queryCelebrate, InteractionArgsAnimal( horatio() ), INTERRUPT_DIRECTOR )"},
    };
    for (const auto& celebrant : celebrants) {
        InteractionArgsAnimal args(celebrant.animal);
        requestOrWarn(Symbol(u"celebrate"), args, String(celebrant.text));
    }
}

void QuestDirector::enterStandardState(std::int32_t newState, std::int32_t sceneState, std::int32_t finalState,
                                       Symbol admireQuery) {
    // Any other state gets no entry action here. If sceneState equals finalState only the scene
    // runs, because the first test wins.
    if (newState == sceneState) {
        InteractionArgsAnimal args(monkey());
        requestAdmireScene(admireQuery, args, u"InteractionArgsAnimal( monkey() )");
    } else if (newState == finalState) {
        idleAllAnimals();
    }
}

bool QuestDirector::settingInstruction(bool shown, Symbol key, const math::Vector2D& at, String& text,
                                       math::Vector2D& point) {
    // When not shown, text and point are left untouched.
    if (!shown) return false;
    text = settingText(key);
    point = at;
    return true;
}

void QuestDirector::idleAllAnimals() {
    // Each of the four gets its own Idle request; names must stay in step with four, index for
    // index, for the warning texts.
    animal::Animal* const four[] = {monkey(), crab(), hannah(), horatio()};
    const char16_t* const names[] = {u"monkey()", u"crab()", u"hannah()", u"horatio()"};
    for (int i = 0; i < 4; ++i) {
        InteractionArgsAnimal args(four[i]);
        requestOrWarn(Symbol(u"idle"), args,
                      String(u"requestInteraction( queryIdle, InteractionArgsAnimal( ") + String(names[i]) +
                          String(u" ), INTERRUPT_DIRECTOR )"));
    }
}

item::Item* QuestDirector::questItem(Symbol definitionName) const {
    island::Island* island = currentIsland();
    // Null without a current island; otherwise whatever the island's firstItemNamed returns.
    return island ? island->firstItemNamed(definitionName) : nullptr;
}

item::Item* QuestDirector::makeQuestItem(Symbol definitionName, const math::Vector3D& position, bool special) {
    island::Island* island = currentIsland();
    item::ItemDefinition* definition = item::ItemDatabase::instance().definition(definitionName);
    // Both must exist before anything is created, so a missing definition or island leaves no item
    // behind.
    if (!island || !definition) return nullptr;
    item::Item* made = definition->createItem();
    if (!made) return nullptr;
    made->setPosition(position);
    // Only ever sets special; an item the definition creates as special is not cleared here.
    if (special) made->setSpecial(true);
    // Position and mark are set before insertion, so the island first sees the item in its final
    // state.
    island->insertObject(made);
    return made;
}

String QuestDirector::settingText(Symbol key) {
    // Without a Framework instance the text is empty, so settingInstruction would show an empty
    // instruction rather than fail.
    return Framework::exists() ? Framework::instance()->settingString(key, u"interaction::QuestDirector") : String();
}

std::size_t QuestDirector::formatCount(char16_t* buffer, std::size_t capacity, const String& text,
                                       std::int32_t count) {
    // A zero capacity writes nothing at all, not even a terminator, and reports 0.
    if (capacity == 0) return 0;
    // formatInto receives exactly one int, so the text is first reduced by oneIntegerFormat to a
    // format that consumes only that one value.
    const std::u16string safe = string::oneIntegerFormat(text);
    const int written = platform::formatInto(buffer, capacity, safe.c_str(), static_cast<int>(count));
    // On a negative result the length is measured from the buffer instead, which relies on
    // formatInto having left it terminated.
    if (written >= 0) return static_cast<std::size_t>(written);
    return std::char_traits<char16_t>::length(buffer);
}

String QuestDirector::countText(const String& text, std::int32_t count) {
    char16_t buffer[QUEST_COUNT_TEXT_CAPACITY];
    // The returned length is not needed; String reads up to the terminator.
    formatCount(buffer, QUEST_COUNT_TEXT_CAPACITY, text, count);
    return String(buffer);
}

}  // namespace interaction
