#pragma once
// What the island code needs of the game application and the metagame (the
// paused flag, the current task), which live in libraries above the island's.
// The game implements this interface and installs it at start-up; tests
// install fakes. Without an installed implementation the base class answers:
// never paused, no task.

#include <memory>

namespace bang {
class Dictionary;
}
namespace shop {
class ShopInventory;
}

namespace island {

class GameServices {
public:
    GameServices() = default;
    virtual ~GameServices() = default;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    virtual bool isPaused() const { return false; }
    // The game's debug switch "showItemBounds": items draw their screen rectangles.
    virtual bool showItemBounds() const { return false; }
    // The current task goes back to where its play started (before a save).
    virtual void resetTaskToPlayingStart() {}
    // The current task's state (the island's task-complete state sets 6).
    virtual void setTaskState(int state) { (void)state; }
    // A shop inventory read from an island definition's "shopInventories"
    // element, owned by the definition until it gives it back here.
    virtual shop::ShopInventory* readShopInventory(const bang::Dictionary& dictionary) {
        (void)dictionary;
        return nullptr;
    }
    virtual void deleteShopInventory(shop::ShopInventory* inventory) { (void)inventory; }
};

// The installed implementation, or the base class while none is installed.
GameServices& gameServices();
// Installs for the rest of the process (null goes back to the base class); the
// previous implementation is deleted.
void installGameServices(std::unique_ptr<GameServices> services);

}  // namespace island
