#pragma once
// What the island code needs of the game application and the metagame (the
// paused flag, the run mode, the debug switches, the progression and its
// current task, the task chest, the shop, the player's profile, the game
// builtins), which live in libraries above the island's. The game implements
// this interface and installs it at start-up; tests install fakes. Without an
// installed implementation the base class answers: never paused, not the
// screen saver, no item bounds shown, no task, no chest, no shop, nothing
// offered, no sand dollars, no accessible islands, Hannah and Horatio not yet
// introduced, no game builtins, no microgames.

#include <cstdint>
#include <memory>
#include <vector>

#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}
namespace framework {
class Event;
}
namespace metagame {
class TaskChest;
}
namespace shop {
class ShopInventory;
}
namespace video {
class Canvas;
}

namespace island {

// What the island reads of the progression's current task.
struct CurrentTask {
    bool exists = false;
    // Set: the task goes from its state 1 to 3 instead of 2 (and runs no
    // director of its own).
    std::uint8_t flag = 0;
    // The definition name of the island the task belongs to.
    Symbol island;
    std::int32_t state = 0;
    Symbol director;
    // The task's name.
    Symbol name;
};

class GameServices {
public:
    GameServices() = default;
    virtual ~GameServices() = default;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    virtual bool isPaused() const { return false; }
    // The application runs as the screen saver (its run mode 0).
    virtual bool isScreenSaver() const { return false; }
    // The game's debug switch "showItemBounds": items draw their screen rectangles.
    virtual bool showItemBounds() const { return false; }
    // The number of entries of the current profile's "accessibleIslands".
    virtual std::uint32_t accessibleIslandCount() const { return 0; }
    // The current profile's sand dollars.
    virtual std::int32_t sandDollars() const { return 0; }
    // The current profile earns the sand dollars (the profile caps its count);
    // nothing while no profile is current.
    virtual void earnSandDollars(std::uint32_t count) { (void)count; }
    // Adds the game builtins to a script manager's builtin dictionary (remove
    // false) or takes them out again (remove true).
    virtual void registerGameBuiltins(bang::Dictionary& system, bool remove) {
        (void)system;
        (void)remove;
    }

    // ---- the progression ----------------------------------------------------------------
    // The index of the current task in the progression's task list.
    virtual std::uint32_t currentTaskIndex() const { return 0; }
    // The index of the task of that name; 0 when the list has none.
    virtual std::uint32_t taskIndex(Symbol name) const {
        (void)name;
        return 0;
    }
    virtual CurrentTask currentTask() const { return CurrentTask(); }
    // Whether the current task's chest brings items of the definition name.
    virtual bool currentTaskDelivers(Symbol itemName) const {
        (void)itemName;
        return false;
    }
    // The current task asks its director whether it is complete (and then
    // switches to the task-complete screen).
    virtual void checkTaskCompletion() {}
    // The current task goes back to where its play started (before a save).
    virtual void resetTaskToPlayingStart() {}
    // The current task's state (the island's task-complete state sets 6).
    virtual void setTaskState(int state) { (void)state; }
    // Whether the progression has brought Hannah and Horatio onto the islands.
    virtual bool hannahAndHoratioIntroduced() const { return false; }
    // Whether the task "growPurpleAndOrangeFlower" lies behind: genetic plants may breed.
    virtual bool purpleAndOrangeFlowerGrown() const { return false; }

    // ---- the task chest, which the island owns in its task-chest state ------------------
    // A new chest for the island to keep; null when there is none to open.
    virtual metagame::TaskChest* createTaskChest() { return nullptr; }
    virtual void updateTaskChest(metagame::TaskChest* chest, float dt) {
        (void)chest;
        (void)dt;
    }
    // The chest has opened (its state 2).
    virtual bool isTaskChestFinished(metagame::TaskChest* chest) const {
        (void)chest;
        return false;
    }
    virtual void drawTaskChest(metagame::TaskChest* chest, video::Canvas& canvas) {
        (void)chest;
        (void)canvas;
    }
    virtual void deleteTaskChest(metagame::TaskChest* chest) { (void)chest; }

    // ---- the shop, while the island is in its shop state -----------------------------------
    virtual void updateShop(float dt) { (void)dt; }
    virtual void drawShop(video::Canvas& canvas) { (void)canvas; }
    // True when the shop consumed the event.
    virtual bool shopHandleEvent(const framework::Event& event) {
        (void)event;
        return false;
    }
    // The names of the items that the shop offers now, in the shop's order.
    virtual void offeredItemNames(std::vector<Symbol>& names) { names.clear(); }

    // A shop inventory read from an island definition's "shopInventories"
    // element, owned by the definition until it gives it back here.
    virtual shop::ShopInventory* readShopInventory(const bang::Dictionary& dictionary) {
        (void)dictionary;
        return nullptr;
    }
    virtual void deleteShopInventory(shop::ShopInventory* inventory) { (void)inventory; }

    // ---- the microgames, for the quests that hand the island over to one ---------------------
    // Starts the microgame of the file in the mode; false (with a warning,
    // nothing started) while the game has no microgame manager.
    virtual bool startMicrogame(const String& fileName, std::int32_t mode);
};

// The installed implementation, or the base class while none is installed.
GameServices& gameServices();
// Installs for the rest of the process (null goes back to the base class); the
// previous implementation is deleted.
void installGameServices(std::unique_ptr<GameServices> services);

}  // namespace island
