#pragma once
// The shop: the island mode in which the player buys items with sand dollars
// and places them on the current island, sells items and moves them. One shop
// serves the program (made on first use, never destroyed); it always acts on
// the current island of the island set, which hands it its events, updates and
// drawing while in its shop state.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/EventHandler.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "shop/ShopInventory.h"
#include "shop/ShopSandDollarDisplay.h"
#include "shop/Toucan.h"
#include "video/Renderable.h"

namespace GUI {
class ItemDock;
class TabControl;
}
namespace island {
class Island;
class Object;
}
namespace item {
class Item;
}

namespace shop {

class Shop : public video::Renderable, public framework::EventHandler {
public:
    enum Mode : std::int32_t { BUY = 0, SELL = 1, MOVE = 2 };
    // More placeable and moveable items than this leave no room for another.
    static constexpr std::int32_t MAX_PLACED_ITEMS = 300;

    static Shop& instance();

    static Symbol modeName(std::int32_t mode);
    // Buy for any symbol but "sell" and "move".
    static std::int32_t modeFromName(Symbol name);

    void startShopping();
    void endShopping();
    void setMode(std::int32_t mode);
    std::int32_t mode() const { return m_mode; }
    void attemptPurchase(ItemDockContents& dock, unsigned index);
    // Nothing without a selected item.
    void sellSelectedItem(std::uint32_t price);
    void declineToSellSelectedItem();
    // One name for each available unit of the current island's three docks.
    void availableItems(std::vector<Symbol>& out);
    // The dock contents of the current island's inventory of the category.
    ItemDockContents* makeDockContents(unsigned category);

    static GUI::TabControl* tabControl();
    static GUI::ItemDock* itemDock(unsigned category);

    void update(float dt) override;
    void render(video::Canvas& canvas) override;
    bool handleEvent(const framework::Event& event) override;

    Toucan& toucan() { return m_toucan; }
    ShopSandDollarDisplay& sandDollarDisplay() { return m_sandDollarDisplay; }
    unsigned dockCount() const { return static_cast<unsigned>(m_docks.size()); }
    ItemDockContents* dock(unsigned index) const { return index < m_docks.size() ? m_docks[index].get() : nullptr; }
    float placementStartTime() const { return m_placementStartTime; }

private:
    Shop() = default;

    void beginPlacement(ItemDockContents& dock, unsigned index);
    void finishPlacement();
    // The placement's dock forgotten; in the screen "shop" the docks, the
    // display and the toucan come back.
    void endPlacement();
    // The item that follows the cursor goes, unpaid; the placement is over.
    void declinePendingPlacement();
    void moveObjectToCursor(island::Object* object, const math::Vector2D& point);
    void dropMovedObject();
    void offerSelectedItemForSale();
    void renderPlacementWarning(video::Canvas& canvas, island::Object* object);

    std::int32_t m_mode = BUY;
    math::Vector3D m_movedObjectHome;
    math::Vector2D m_pressPoint;
    float m_placementStartTime = 0.0f;
    ItemDockContents* m_placementDock = nullptr;
    std::int32_t m_placementIndex = 0;
    bool m_reopenDock = false;
    bool m_returnToBuy = false;
    std::vector<std::unique_ptr<ItemDockContents>> m_docks;
    Toucan m_toucan;
    ShopSandDollarDisplay m_sandDollarDisplay;
};

}  // namespace shop
