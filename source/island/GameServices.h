#pragma once
// What the island code needs of the game application and the metagame (the
// paused flag, the current task, the game builtins, the shop, the profile's
// sand dollars, the progression), which live in libraries above the island's.
// The game implements this interface and installs it at start-up; tests
// install fakes. Without an installed implementation the base class answers:
// never paused, no task, no game builtins, nothing offered, no sand dollars,
// Hannah and Horatio not yet introduced.

#include <cstdint>
#include <memory>
#include <vector>

#include "misc/Symbol.h"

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
    // Adds the game builtins to a script manager's builtin dictionary (remove
    // false) or takes them out again (remove true).
    virtual void registerGameBuiltins(bang::Dictionary& system, bool remove) {
        (void)system;
        (void)remove;
    }
    // The names of the items that the shop offers now, in the shop's order.
    virtual void offeredItemNames(std::vector<Symbol>& names) { names.clear(); }
    // The current profile's sand dollars.
    virtual std::int32_t sandDollars() const { return 0; }
    // Whether the progression has brought Hannah and Horatio onto the islands.
    virtual bool hannahAndHoratioIntroduced() const { return false; }
};

// The installed implementation, or the base class while none is installed.
GameServices& gameServices();
// Installs for the rest of the process (null goes back to the base class); the
// previous implementation is deleted.
void installGameServices(std::unique_ptr<GameServices> services);

}  // namespace island
