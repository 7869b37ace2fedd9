#pragma once
// interaction::QuestDirector: what every quest's director shares. A quest
// director scripts one task on its island with a small state machine of its
// own: it watches the quest's items and animals, draws the quest's
// instruction while the quest is being worked on, imposes interactions on the
// four animals at the director's level and ends the task with a scene in
// which the monkey admires the result while the others celebrate.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "interaction/Director.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace island {
class Object;
}
namespace item {
class Item;
}

namespace interaction {

class InteractionArgs;

class QuestDirector : public Director {
public:
    // Whether construction breaks off what the four animals do with Idle
    // (every quest does but the raft and banana-boat ones).
    enum class StartAnimals { IDLE, LEAVE };

    QuestDirector(InteractionManager& manager, StartAnimals start);

    // Counts the time in the state, runs the current state's checks (which
    // may change the state), then the base update, also in the frame in
    // which the state changed.
    void update(float dt) override;
    // The instruction of the current state, while the quest is worked on.
    void draw(video::Canvas& canvas) override;
    // No need-driven choice while a quest runs (the quests that choose for
    // their animals replace it): the player's commands and Idle still run.
    void choosePass() override {}

    // Every state change goes through here: the same state changes nothing;
    // another one restarts the time in the state and runs its entry action.
    void setState(std::int32_t newState);
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }

    // The items of the quest that an admire interaction frames for the photo
    // (the fireflies, the jellyfish); none in the base.
    virtual void admiredItems(std::vector<island::Object*>& items) const { items.clear(); }

    // The standard admire scene: the quest's admire query with its arguments
    // for the monkey, then Celebrate for the crab, hannah and horatio, all at
    // the director's level. A refused request is a warning with its text; the
    // next request follows.
    void requestAdmireScene(Symbol admireQuery, InteractionArgs& monkeyArgs, const char16_t* monkeyArgsText);
    // The standard final state: the monkey, the crab, hannah and horatio idle.
    void idleAllAnimals();
    // A request at the director's level; a refusal is a warning with the
    // request's text. True when granted.
    bool requestOrWarn(Symbol queryName, InteractionArgs& args, const String& requestText);

    // The current island's first item of the definition name that is not
    // marked for removal; null when there is none.
    item::Item* questItem(Symbol definitionName) const;
    // A new item of the definition, at the position, in the current island,
    // marked special when asked; null when there is no such definition or
    // island.
    item::Item* makeQuestItem(Symbol definitionName, const math::Vector3D& position, bool special);

    // The settings text of the key (empty without an application).
    static String settingText(Symbol key);
    // The text with one integer filled into its first integer conversion,
    // written into the buffer of the capacity (at most capacity units with
    // the terminator; a longer text is cut). Every other conversion is
    // written out as it stands. The units written without the terminator.
    static std::size_t formatCount(char16_t* buffer, std::size_t capacity, const String& text, std::int32_t count);
    // formatCount into a buffer of 256 units.
    static String countText(const String& text, std::int32_t count);

protected:
    // The entry action of the state; nothing in the base.
    virtual void enterState(std::int32_t newState) { (void)newState; }
    // The checks of the current state; nothing in the base.
    virtual void checkState() {}
    // The instruction text of the current state (a settings text, perhaps
    // with its count filled in) and the screen point where it shows; false
    // when the state shows none (the working states show theirs, the others
    // none).
    virtual bool instruction(String& text, math::Vector2D& point) {
        (void)text;
        (void)point;
        return false;
    }

    // The standard entry actions: entering the scene state runs the standard
    // admire scene with the admire query for the monkey alone, entering the
    // final state idles the four.
    void enterStandardState(std::int32_t newState, std::int32_t sceneState, std::int32_t finalState,
                            Symbol admireQuery);
    // An instruction of the settings text of the key at the point, when shown.
    static bool settingInstruction(bool shown, Symbol key, const math::Vector2D& at, String& text,
                                   math::Vector2D& point);

private:
    std::int32_t m_state = 0;
    float m_timeInState = 0.0f;
};

}  // namespace interaction
