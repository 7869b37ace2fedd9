/*
 * Answers the island code's GameServices interface by forwarding each question to the game's
 * singletons: the application object, the current profile, the progression and its current task,
 * the shop and the microgame manager. Queries about a profile or task return 0, false or a default
 * answer when nothing is current, so the island code need not check first. Task chests and shop
 * inventories are created with new here, and the caller must release each one through the matching
 * delete method. installIslandServices gives one instance to the island code.
 */
#include "game/IslandServices.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "Marova2/Marova2.h"
#include "game/GameBuiltins.h"
#include "island/Islands.h"
#include "metagame/Progression.h"
#include "microgame/MicrogameManager.h"
#include "metagame/Task.h"
#include "metagame/TaskChest.h"
#include "shop/Shop.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace game {

bool IslandServices::isPaused() const {
    const Marova2* application = Marova2::instance();
    // A missing application reads as not paused. In the same way, isScreenSaver reads it as not
    // the screen saver.
    return application && application->isPaused();
}

bool IslandServices::isScreenSaver() const {
    const Marova2* application = Marova2::instance();
    return application && application->mode() == Marova2::MODE_SCREENSAVER;
}

bool IslandServices::showItemBounds() const { return Marova2::debugSwitch(Marova2::SHOW_ITEM_BOUNDS); }

std::uint32_t IslandServices::accessibleIslandCount() const {
    const user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) return 0;
    // Only the islands the game has: a profile may name one of another data
    // folder, which the travel could never reach.
    const island::Islands& islands = island::Islands::instance();
    std::uint32_t count = 0;
    // Example: a profile listing three islands, one of which Islands does not know, counts 2.
    for (Symbol name : profile->accessibleIslands()) count += islands.hasIslandOf(name) ? 1u : 0u;
    return count;
}

std::int32_t IslandServices::sandDollars() const {
    const user::Profile* profile = user::UserManager::currentProfile();
    return profile ? static_cast<std::int32_t>(profile->sandDollars()) : 0;
}

void IslandServices::earnSandDollars(std::uint32_t count) {
    user::Profile* profile = user::UserManager::currentProfile();
    if (!profile) return;
    // The sum is taken in 64 bits so that a large count cannot wrap around before the clamp. For
    // example, 4,000,000,000 + 500,000,000 = 4,500,000,000 still fits, and is then cut down to
    // MAX_SAND_DOLLARS.
    const std::uint64_t total = static_cast<std::uint64_t>(profile->sandDollars()) + count;
    profile->setSandDollars(static_cast<std::uint32_t>(std::min<std::uint64_t>(total, user::Profile::MAX_SAND_DOLLARS)));
}

void IslandServices::registerGameBuiltins(bang::Dictionary& system, bool remove) {
    game::registerGameBuiltins(system, remove);
}

// ---- the progression ------------------------------------------------------------------------------

std::uint32_t IslandServices::currentTaskIndex() const { return metagame::Progression::instance()->currentTaskIndex(); }

std::uint32_t IslandServices::taskIndex(Symbol name) const { return metagame::Progression::instance()->taskIndex(name); }

island::CurrentTask IslandServices::currentTask() const {
    island::CurrentTask answer;
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    // With no current task, the default-constructed answer comes back; callers should test its
    // exists field.
    if (!task) return answer;
    answer.exists = true;
    answer.flag = task->infinite() ? 1 : 0;
    answer.island = task->islandName();
    answer.state = task->state();
    answer.director = task->completionDirector();
    answer.name = task->name();
    return answer;
}

bool IslandServices::currentTaskDelivers(Symbol itemName) const {
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    if (!task) return false;
    // Linear scan of the task's items; true at the first item with this name.
    for (const metagame::TaskItem& item : task->items())
        if (item.item == itemName) return true;
    return false;
}

void IslandServices::checkTaskCompletion() {
    // This method and the next two do nothing when no task is current.
    if (metagame::Task* task = metagame::Progression::instance()->currentTask()) task->checkCompletionInteraction();
}

void IslandServices::resetTaskToPlayingStart() {
    if (metagame::Task* task = metagame::Progression::instance()->currentTask()) task->resetTaskSetup();
}

void IslandServices::setTaskState(int state) {
    if (metagame::Task* task = metagame::Progression::instance()->currentTask()) task->setState(state);
}

bool IslandServices::hannahAndHoratioIntroduced() const {
    return metagame::Progression::instance()->hannahAndHoratioIntroduced();
}

bool IslandServices::purpleAndOrangeFlowerGrown() const {
    return metagame::Progression::instance()->purpleAndOrangeFlowerGrown();
}

// ---- the task chest -------------------------------------------------------------------------------

metagame::TaskChest* IslandServices::createTaskChest() { return new metagame::TaskChest(); }

// The chest must not be null: this method and the next three use it without a check.
void IslandServices::updateTaskChest(metagame::TaskChest* chest, float dt) { chest->update(dt); }

bool IslandServices::isTaskChestFinished(metagame::TaskChest* chest) const { return chest->isDone(); }

void IslandServices::drawTaskChest(metagame::TaskChest* chest, video::Canvas& canvas) { chest->render(canvas); }

void IslandServices::deleteTaskChest(metagame::TaskChest* chest) { delete chest; }

bool IslandServices::startMicrogame(const String& fileName, std::int32_t mode) {
    // The manager's outcome is not examined, so the answer is always true.
    microgame::manager()->start(mode, fileName);
    return true;
}

void installIslandServices() { island::installGameServices(std::make_unique<IslandServices>()); }

void IslandServices::updateShop(float dt) { shop::Shop::instance().update(dt); }

void IslandServices::drawShop(video::Canvas& canvas) { shop::Shop::instance().render(canvas); }

bool IslandServices::shopHandleEvent(const framework::Event& event) { return shop::Shop::instance().handleEvent(event); }

void IslandServices::offeredItemNames(std::vector<Symbol>& names) { shop::Shop::instance().availableItems(names); }

shop::ShopInventory* IslandServices::readShopInventory(const bang::Dictionary& dictionary) {
    // The caller owns the new inventory and frees it with deleteShopInventory.
    auto* inventory = new shop::ShopInventory();
    inventory->read(dictionary);
    return inventory;
}

void IslandServices::deleteShopInventory(shop::ShopInventory* inventory) { delete inventory; }

}  // namespace game
