#pragma once
// metagame::Task: one step of the game's story. A task belongs to an island
// (unless it is infinite) and runs through fixed states: an intro with a cut
// scene and the quest log; a sand-dollar meter that the player fills by buying
// in the shop of the task's island; the delivery of the task's items by the
// task chest; a wait for the completion interaction of the island's animals;
// the completion screen; complete. When it begins it gives the current
// profile the islands, game keys and shop items it unlocks.
//
// Definition (one element of the progression's "tasks"; every key optional):
// "name", "infinite", "island", "title", "instructions", "iconInstructions",
// "textShopIncrement", "textShopReady", "levels" (dictionaries, each with a
// "text" dictionary of level texts), "items" ("item", "position" of three
// numbers, "snapToTerrain"), "icons" ("state", "stateTime", "skeleton",
// "position" of two numbers, "sandDollarsRequired"), "introCutScene",
// "completionDirector", "completionInteraction", "unlockIslands",
// "unlockKeys", "unlockItems" (arrays of symbols) and
// "introduceHannahAndHoratio".
//
// Saved form (the profile's "task"): "name", "levelCompletionIndex",
// "sandDollarsSpend" (the meter's progress) and "state" (completing and
// complete are saved as awaitingInteraction).

#include <cstdint>
#include <vector>

#include "bang/Dictionary.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace island {
class Island;
}
namespace video {
class Canvas;
}

namespace metagame {

// An item that the task chest delivers to the task's island.
struct TaskItem {
    Symbol item = Symbol::empty();
    math::Vector3D position;
    // The item is put on the ground at its position (else at the height given).
    bool snapToTerrain = true;
};

// One icon of the task's sand-dollar meter.
class TaskIcon {
public:
    enum State : std::int32_t { LOCKED = 0, UNLOCKING = 1, UNLOCKED = 2 };

    // "locked", "unlocking", "unlocked"; 3 (drawn as locked) for any other symbol.
    static std::int32_t stateFromName(Symbol name);

    void read(const bang::Dictionary& dictionary);
    // A new state restarts the state's clock; the same state changes nothing.
    void setState(std::int32_t state);
    // The clock runs; an unlocking icon is unlocked once its clock is past the
    // duration of the skeleton "taskIconUnlocking".
    void update(float dt);
    // The frame of the state ("taskIconLocked", "taskIconUnlocking",
    // "taskIconUnlocked") with the icon's own skeleton on its node "icon",
    // both posed at the state's clock, at the icon's position.
    void render(video::Canvas& canvas);

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    Symbol skeleton() const { return m_skeleton; }
    const math::Vector2D& position() const { return m_position; }
    std::uint32_t sandDollarsRequired() const { return m_sandDollarsRequired; }

private:
    std::int32_t m_state = LOCKED;
    float m_stateTime = 0.0f;
    Symbol m_skeleton = Symbol::empty();
    math::Vector2D m_position{0.0f, 0.0f};
    std::uint32_t m_sandDollarsRequired = 0;
};

class Task {
public:
    enum State : std::int32_t {
        PENDING = 0,
        INTRO = 1,
        INTRO_OVERLAY = 2,
        INFINITE = 3,
        FILL_METER = 4,
        AWAITING_INTERACTION = 5,
        COMPLETING = 6,
        COMPLETE = 7,
        NO_STATE = 8,
    };

    // The state's symbol ("pending" ... "complete"); the empty symbol for 8 and beyond.
    static Symbol stateName(std::int32_t state);
    // The state of the symbol; 8 for a symbol that names none.
    static std::int32_t stateFromName(Symbol name);

    // Pending, with no name, island, texts, levels, items or icons.
    Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // The definition keys; an array key that is present replaces its list.
    void read(const bang::Dictionary& dictionary);
    // The saved form: "levelCompletionIndex" and "sandDollarsSpend" when
    // present; the icons follow what is spent (not for an infinite task);
    // "state" when present, a state past awaitingInteraction being reported
    // and taken as awaitingInteraction.
    void resume(const bang::Dictionary& saved);
    void write(bang::Dictionary& saved) const;

    // ---- the states -------------------------------------------------------------------------------
    // Intro (the grants, the task's island current and in play, the screen
    // "cutScene"), then no level completed, nothing spent, every icon locked.
    void begin();
    // Nothing for the state the task is in. Intro gives the grants and puts
    // the task's island (current) into play; introOverlay puts it into play;
    // then the state's screen.
    void setState(std::int32_t state);
    // The screen of the state: "cutScene", "questLog" (after its script
    // "taskIntro"), "home", "home", "taskStart", "taskComplete"; none for
    // pending and complete.
    void showStateScreen();
    // The intro cut scene has ended: intro goes to infinite or introOverlay.
    void finishIntro();
    // The quest log was closed: introOverlay goes to fillMeter (or to
    // awaitingInteraction when enough is spent), completing goes to complete
    // (and the island's director hears that its quest is complete); then the
    // state's screen.
    void advance();
    // Skipped over: complete, every level completed and icon unlocked, the
    // grants given and the games of the keys revealed.
    void complete();
    // Back to awaiting the interaction: the animals of the task's island drop
    // their behaviours, the task's items that the chest brought leave the
    // current island (the player's own of the same kinds stay), the
    // director begins again, the island chooses its director and its view is
    // centred at zoom 1.
    void resetTaskSetup();
    // In task play: the screen "taskComplete" once the completion interaction
    // is running on the task's island and ready.
    void checkCompletionInteraction();
    // The photo that completes a task: the flash, the sound "camera", the
    // quest log's photo of the rectangle, the current island done (which puts
    // the task into completing), the quest log's script "complete" and the
    // screen "questLog".
    void takeCompletionPhoto(const math::Rectangle& rectangle);
    // The meter full.
    void fillMeter();

    // ---- the meter and its icons --------------------------------------------------------------------
    std::uint32_t progress() const { return m_sandDollarsSpent; }
    // The sum of the icons' requirements.
    std::uint32_t sandDollarsRequired() const;
    // Each changes the progress (never below 0), then refreshes the icons.
    void addSandDollarsSpent(std::uint32_t count);
    void removeSandDollarsSpent(std::uint32_t count);
    std::uint32_t lockedIconCount() const;
    // 1 without requirement, else spent / required within 0 to 1.
    float meterFraction() const;
    // Along the icons with a running sum of their requirements: an icon whose
    // sum is not paid is locked; a paid locked icon starts unlocking.
    void refreshIcons();
    void updateIcons(float dt);
    void drawIcons(video::Canvas& canvas);
    std::vector<TaskIcon>& icons() { return m_icons; }
    const std::vector<TaskIcon>& icons() const { return m_icons; }

    // ---- accessors ----------------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    std::int32_t state() const { return m_state; }
    bool infinite() const { return m_infinite; }
    Symbol islandName() const { return m_island; }
    // The island of the task's island name in the island set (the first
    // island when none has it); null without islands.
    island::Island* island() const;
    const String& title() const { return m_title; }
    const String& instructions() const { return m_instructions; }
    const String& iconInstructions() const { return m_iconInstructions; }
    const String& textShopIncrement() const { return m_textShopIncrement; }
    const String& textShopReady() const { return m_textShopReady; }
    const std::vector<TaskItem>& items() const { return m_items; }
    Symbol completionDirector() const { return m_completionDirector; }
    Symbol completionInteraction() const { return m_completionInteraction; }
    bool introducesHannahAndHoratio() const { return m_introduceHannahAndHoratio; }
    // The intro cut scene while the task is in its intro; else empty.
    Symbol introCutSceneName() const;
    std::uint32_t levelCompletionIndex() const { return m_levelCompletionIndex; }
    std::uint32_t levelCompleted() const { return m_levelCompletionIndex + 1; }
    // A minigame level was completed: the next level text becomes current.
    void advanceLevelCompletion() { ++m_levelCompletionIndex; }
    bool hasLevelText() const { return m_levelCompletionIndex < m_levels.size(); }
    // The level texts at the level completion index; an empty dictionary past the end.
    bang::Dictionary currentLevelTexts() const;
    const std::vector<Symbol>& unlockIslands() const { return m_unlockIslands; }
    const std::vector<Symbol>& unlockKeys() const { return m_unlockKeys; }
    const std::vector<Symbol>& unlockItems() const { return m_unlockItems; }

private:
    // The unlocks to the current profile (each once); with revealGames the
    // games of the keys are revealed too.
    void grantUnlocks(bool revealGames);

    Symbol m_name = Symbol::empty();
    std::int32_t m_state = NO_STATE;
    bool m_infinite = false;
    std::uint32_t m_levelCompletionIndex = 0;
    Symbol m_island = Symbol::empty();
    String m_title;
    String m_instructions;
    String m_iconInstructions;
    String m_textShopIncrement;
    String m_textShopReady;
    std::vector<bang::Dictionary> m_levels;
    std::vector<TaskItem> m_items;
    std::vector<TaskIcon> m_icons;
    Symbol m_introCutScene = Symbol::empty();
    Symbol m_completionDirector = Symbol::empty();
    Symbol m_completionInteraction = Symbol::empty();
    std::vector<Symbol> m_unlockIslands;
    std::vector<Symbol> m_unlockKeys;
    std::vector<Symbol> m_unlockItems;
    bool m_introduceHannahAndHoratio = false;
    std::uint32_t m_sandDollarsSpent = 0;
};

}  // namespace metagame
