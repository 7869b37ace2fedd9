#pragma once
// game::IslandServices: the game's answers to what the island code asks of the
// application and the metagame (island/GameServices.h): the pause flag, the
// run mode and the item-bounds switch from the application object, the
// accessible islands and the sand dollars from the current profile, the game
// builtins for the animals' script managers, the tasks from the progression,
// the task chest, the shop with its inventories, and the microgames.

#include "island/GameServices.h"

namespace game {

class IslandServices : public island::GameServices {
public:
    bool isPaused() const override;
    bool isScreenSaver() const override;
    bool showItemBounds() const override;
    // 0 while no profile is current.
    std::uint32_t accessibleIslandCount() const override;
    // 0 while no profile is current.
    std::int32_t sandDollars() const override;
    void earnSandDollars(std::uint32_t count) override;
    // Every animal's script manager gets the game builtins.
    void registerGameBuiltins(bang::Dictionary& system, bool remove) override;

    std::uint32_t currentTaskIndex() const override;
    std::uint32_t taskIndex(Symbol name) const override;
    // Its flag is the task's "infinite"; its director the completion director.
    island::CurrentTask currentTask() const override;
    bool currentTaskDelivers(Symbol itemName) const override;
    void checkTaskCompletion() override;
    void resetTaskToPlayingStart() override;
    void setTaskState(int state) override;
    bool hannahAndHoratioIntroduced() const override;
    bool purpleAndOrangeFlowerGrown() const override;

    metagame::TaskChest* createTaskChest() override;
    void updateTaskChest(metagame::TaskChest* chest, float dt) override;
    bool isTaskChestFinished(metagame::TaskChest* chest) const override;
    void drawTaskChest(metagame::TaskChest* chest, video::Canvas& canvas) override;
    void deleteTaskChest(metagame::TaskChest* chest) override;

    void updateShop(float dt) override;
    void drawShop(video::Canvas& canvas) override;
    bool shopHandleEvent(const framework::Event& event) override;
    void offeredItemNames(std::vector<Symbol>& names) override;
    shop::ShopInventory* readShopInventory(const bang::Dictionary& dictionary) override;
    void deleteShopInventory(shop::ShopInventory* inventory) override;

    // The microgame manager starts the microgame of the type `mode` with the
    // level file; true.
    bool startMicrogame(const String& fileName, std::int32_t mode) override;
};

// Installs them for the island code (at start-up).
void installIslandServices();

}  // namespace game
