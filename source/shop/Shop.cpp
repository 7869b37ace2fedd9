/*
 * Runs the shop over the current island in three modes: buy, sell and move. startShopping rebuilds
 * the three category docks from the island's shop inventories. handleEvent routes mouse input by
 * mode: a dock purchase becomes a pending placement that finishPlacement charges for or declines,
 * placed items are dragged in move mode, and clicked items are offered for sale. A pending
 * placement is shared across calls through m_placementDock, m_placementIndex and the island's
 * pending object, and update ends it when the island has dropped it. Spending on a meter-filling
 * task is credited at placement and taken back on sale.
 */
#include "shop/Shop.h"

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/InputEvent.h"
#include "game/ScreenSteps.h"
#include "gui/PageManager.h"
#include "gui/TabControl.h"
#include "gui/FrameworkScripts.h"
#include "gui/WidgetSupport.h"
#include "gui/game/WorldMapSupport.h"
#include "gui/game/ItemDock.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "screen/ScreenManager.h"
#include "text/FormattedText.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace shop {

namespace {

// Names the page that holds the tab control and the three category docks; the symbol is built
// once, on the first call.
const Symbol& shopItemDockPage() {
    static const Symbol name(u"shopItemDock");
    return name;
}

// With no framework the time is zero, so the timing checks still run.
float shopFrameworkTime() { return Framework::exists() ? Framework::instance()->time() : 0.0f; }

void shopBetaEvent(const char16_t* name, Symbol item) { BetaLog::instance()->addEvent(Symbol(name), bang::Token(item)); }

// Null for a null object and for one that is not an item.
item::Item* shopItemOf(island::Object* object) { return object ? object->asItem() : nullptr; }

// An item without a definition is never a valid placement.
bool shopPlacementValid(item::Item& item) { return item.definition() && item.definition()->placement().isValid(item); }

// The current task when it is filling its meter on the current island.
metagame::Task* shopMeterTask(const island::Island& island) {
    metagame::Task* task = metagame::Progression::instance()->currentTask();
    // Infinite tasks never take shop spending, and neither do tasks in any state other than
    // FILL_METER.
    if (!task || task->infinite() || task->state() != metagame::Task::FILL_METER) return nullptr;
    if (!island.definition() || task->islandName() != island.definition()->name()) return nullptr;
    return task;
}

std::int32_t shopCrowdCount(const island::Island& island) {
    std::int32_t count = 0;
    for (item::Item* item = island.firstItem(); item; item = island.nextItem(item)) {
        const item::ItemDefinition* definition = item->definition();
        // Only items whose definition is both placeable and moveable count toward the crowd limit.
        if (definition && definition->isPlaceable() && definition->isMoveable()) ++count;
    }
    return count;
}

}  // namespace

Shop& Shop::instance() {
    // Made on first use and never deleted.
    static Shop* shop = new Shop();
    return *shop;
}

Symbol Shop::modeName(std::int32_t mode) {
    switch (mode) {
    case BUY: return Symbol(u"buy");
    case SELL: return Symbol(u"sell");
    case MOVE: return Symbol(u"move");
    default: return Symbol::empty();
    }
}

// Any name other than "sell" or "move" gives BUY, including the empty symbol that modeName returns
// for an unknown mode.
std::int32_t Shop::modeFromName(Symbol name) {
    if (name == Symbol(u"sell")) return SELL;
    if (name == Symbol(u"move")) return MOVE;
    return BUY;
}

GUI::TabControl* Shop::tabControl() {
    return dynamic_cast<GUI::TabControl*>(GUI::findPageWidget(shopItemDockPage(), Symbol(u"tabControl")));
}

GUI::ItemDock* Shop::itemDock(unsigned category) {
    static const char16_t* const names[] = {u"dockFood", u"dockFun", u"dockComfort"};
    // Categories 0 to 2 map to the three dock widgets; 3 or above gives null, and so does a
    // missing widget or one that is not an ItemDock.
    if (category >= 3) return nullptr;
    return dynamic_cast<GUI::ItemDock*>(GUI::findPageWidget(shopItemDockPage(), Symbol(names[category])));
}

ItemDockContents* Shop::makeDockContents(unsigned category) {
    island::Island* island = island::Islands::instance().currentIsland();
    // With no island or no island definition, the inventory passed in is null.
    ShopInventory* inventory =
        island && island->definition() ? island->definition()->shopInventoryAt(category) : nullptr;
    // The new contents belong to the caller.
    auto* contents = new ItemDockContents(inventory);
    contents->fill();
    return contents;
}

void Shop::declinePendingPlacement() {
    island::Island* island = island::Islands::instance().currentIsland();
    // The island drops its pending object first, then the shop forgets which dock entry it came
    // from.
    if (island && island->pendingPlacement()) island->declinePlacement();
    m_placementDock = nullptr;
    m_placementIndex = 0;
}

void Shop::startShopping() {
    // The placement points into a dock about to go: it is declined first.
    declinePendingPlacement();
    // Docks are detached from the old contents before m_docks frees them, so no dock keeps a
    // pointer into deleted contents.
    for (unsigned i = 0; i < 3; ++i)
        if (GUI::ItemDock* dock = itemDock(i)) dock->setDockList(nullptr);
    m_docks.clear();
    GUI::TabControl* tabs = tabControl();
    for (unsigned i = 0; i < 3; ++i) {
        m_docks.emplace_back(makeDockContents(i));
        if (GUI::ItemDock* dock = itemDock(i)) dock->setDockList(m_docks.back().get());
        if (tabs) {
            // A category tab shows only when its new contents have at least one entry.
            if (m_docks.back()->entryCount() > 0)
                tabs->showTab(i);
            else
                tabs->hideTab(i);
        }
    }
    if (tabs) {
        const metagame::Task* task = metagame::Progression::instance()->currentTask();
        // Tab 3 shows only for a finite current task whose island index is the one being shopped.
        if (task && !task->infinite() &&
            island::Islands::instance().currentIndex() == metagame::Progression::instance()->currentTaskIslandIndex())
            tabs->showTab(3);
        else
            tabs->hideTab(3);
    }
    user::Profile* profile = user::UserManager::currentProfile();
    // The intro dialog appears once per profile, because the flag is set as it is shown.
    if (profile && !profile->isShopTutorialSeen()) {
        m_toucan.showIntroDialog();
        profile->setShopTutorialSeen(true);
    }
}

void Shop::setMode(std::int32_t mode) {
    // Every mode change drops a pending placement first, even when the mode stays the same.
    declinePendingPlacement();
    m_mode = mode;
    switch (mode) {
    case BUY:
        game::closePage(Symbol(u"shopToucanDialogSell"));
        game::openPage(shopItemDockPage());
        m_sandDollarDisplay.setMode(0);
        m_toucan.show();
        break;
    // Sell and move both close the dock, hide the toucan and put the sand-dollar display in mode
    // 1; of the two, only move also closes the sell dialog page.
    case SELL:
        m_toucan.closeTaskIncrementDialog();
        game::closePage(shopItemDockPage());
        m_sandDollarDisplay.setMode(1);
        m_toucan.hide();
        break;
    case MOVE:
        m_toucan.closeTaskIncrementDialog();
        game::closePage(Symbol(u"shopToucanDialogSell"));
        game::closePage(shopItemDockPage());
        m_sandDollarDisplay.setMode(1);
        m_toucan.hide();
        break;
    default: break;
    }
}

bool Shop::handleEvent(const framework::Event& event) {
    // The sand-dollar display sees each event first, and an event it takes skips mode handling.
    // Without a current island, no event is consumed.
    if (m_sandDollarDisplay.handleEvent(event)) return true;
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return false;
    const std::int32_t kind = event.kind();
    const math::Vector2D point = event.position();
    if (m_mode == BUY) {
        if (kind == framework::Event::MOUSE_BUTTON_DOWN) {
            m_pressPoint = point;
            // A press while an item is pending commits it where it stands, so clicking again drops
            // a bought item.
            if (island->pendingPlacement()) {
                finishPlacement();
                return true;
            }
            item::Item* item = island->itemAt(point);
            // Pressing a moveable item in buy mode switches to move mode for this drag, and
            // m_returnToBuy makes the release switch back.
            if (item && item->definition() && item->definition()->isMoveable()) {
                island->setDraggedObject(item);
                m_movedObjectHome = item->position();
                m_returnToBuy = true;
                setMode(MOVE);
            } else {
                island->clearDraggedObject();
            }
            return true;
        }
        if (kind == framework::Event::MOUSE_BUTTON_UP) {
            // A release commits the pending item only after a drag of more than 10 pixels (squared
            // length over 100) that ends more than 0.4 seconds after placement began. For example,
            // a release 8 pixels away is ignored and the item keeps following the cursor.
            if (island->pendingPlacement() && (point - m_pressPoint).lengthSquared() > 100.0f &&
                shopFrameworkTime() - m_placementStartTime > 0.4f)
                finishPlacement();
            return false;
        }
        // The pending item follows the cursor with or without a button held.
        if (kind == framework::Event::MOUSE_MOTION && island->pendingPlacement())
            moveObjectToCursor(island->pendingPlacement(), point);
        return false;
    }
    if (m_mode == SELL) {
        // Sell mode acts on presses only. A press on a sellable item selects it and opens the sale
        // dialog, and every press is consumed.
        if (kind != framework::Event::MOUSE_BUTTON_DOWN) return false;
        item::Item* item = island->itemAt(point);
        if (item && item->definition() && item->definition()->isSellable()) {
            island->setDraggedObject(item);
            offerSelectedItemForSale();
        }
        return true;
    }
    if (m_mode == MOVE) {
        if (kind == framework::Event::MOUSE_BUTTON_DOWN) {
            m_pressPoint = point;
            item::Item* item = island->itemAt(point);
            if (item && item->definition() && item->definition()->isMoveable()) {
                island->setDraggedObject(item);
                m_movedObjectHome = item->position();
            } else {
                island->clearDraggedObject();
            }
            return true;
        }
        if (kind == framework::Event::MOUSE_BUTTON_UP) {
            // The release drops the item, back at its home if the new spot is invalid, and returns
            // to buy mode when the drag began there.
            if (island->draggedObject()) dropMovedObject();
            if (m_returnToBuy) {
                m_returnToBuy = false;
                setMode(BUY);
            }
            return false;
        }
        // Dragging needs the left button held; motion without it does nothing.
        if (kind == framework::Event::MOUSE_MOTION && island->draggedObject() &&
            event.hasButtons(framework::MOUSE_BUTTON_LEFT))
            moveObjectToCursor(island->draggedObject(), point);
    }
    return false;
}

void Shop::moveObjectToCursor(island::Object* object, const math::Vector2D& point) {
    item::Item* item = shopItemOf(object);
    // The item's placement rules choose where it lands for the cursor point; non-items and items
    // without a definition stay where they are.
    if (item && item->definition()) item->setPosition(item->definition()->placement().placementPoint(point, *item));
}

void Shop::attemptPurchase(ItemDockContents& dock, unsigned index) {
    island::Island* island = island::Islands::instance().currentIsland();
    const user::Profile* profile = user::UserManager::currentProfile();
    // An index past the dock's entries does nothing, and nothing is logged.
    if (index >= dock.entryCount()) return;
    const Symbol name = dock.entry(index).item;
    item::ItemDefinition* definition = item::ItemDatabase::instance().definition(name);
    shopBetaEvent(u"Attempt item purchase", name);
    m_toucan.closeTaskIncrementDialog();
    // A unit whose stock has run out in this visit is not sold: it goes.
    if (!definition || !dock.hasStockFor(index)) {
        dock.removeEntry(index);
        return;
    }
    // With no profile the balance counts as zero, so any item costing more than zero is refused
    // with a flash and the too-expensive dialog.
    if (static_cast<std::uint32_t>(definition->cost()) > (profile ? profile->sandDollars() : 0u)) {
        m_sandDollarDisplay.flash();
        m_toucan.showTooExpensiveDialog();
        shopBetaEvent(u"Item too expensive", name);
        return;
    }
    // The checks run in order: stock, price, island, crowding. Only when all pass is the dock
    // closed and the placement begun.
    if (!island) return;
    // Reaching MAX_PLACED_ITEMS placeable, moveable items refuses the purchase.
    if (shopCrowdCount(*island) >= MAX_PLACED_ITEMS) {
        m_toucan.showTooCrowdedDialog();
        shopBetaEvent(u"Island too crowded", name);
        return;
    }
    game::closePage(shopItemDockPage());
    // Display mode 2 is used while placing and again when shopping ends.
    m_sandDollarDisplay.setMode(2);
    m_toucan.hide();
    beginPlacement(dock, index);
}

void Shop::beginPlacement(ItemDockContents& dock, unsigned index) {
    island::Island* island = island::Islands::instance().currentIsland();
    // This start time feeds the 0.4-second release check in handleEvent.
    m_placementStartTime = shopFrameworkTime();
    m_placementDock = &dock;
    m_placementIndex = static_cast<std::int32_t>(index);
    island->clearDraggedObject();
    game::closePage(Symbol(u"shopToucanDialogSell"));
    // The definition is looked up without a check, so the caller must already have refused entries
    // whose definition is missing, as attemptPurchase does. The new item is set at the cursor
    // before the island takes it as its pending placement.
    item::Item* item = item::ItemDatabase::instance().definition(dock.entry(index).item)->createItem();
    // With no input system, the item starts at the zero vector.
    m_pressPoint = framework::Input::exists() ? framework::Input::instance()->cursorPosition() : math::Vector2D();
    moveObjectToCursor(item, m_pressPoint);
    island->placeObject(item);
}

void Shop::finishPlacement() {
    island::Island* island = island::Islands::instance().currentIsland();
    item::Item* item = island ? shopItemOf(island->pendingPlacement()) : nullptr;
    if (!item) return;
    bool iconUnlocked = false;
    metagame::Task* task = nullptr;
    // On a valid spot the money is taken, the dock entry consumed, the island's placement script
    // run and the task credited, and then the placement is accepted. On an invalid spot the
    // placement is declined and the decline script spawned.
    if (shopPlacementValid(*item)) {
        const item::ItemDefinition& definition = *item->definition();
        // A negative cost counts as zero.
        const auto cost = static_cast<std::uint32_t>(std::max(definition.cost(), 0));
        if (user::Profile* profile = user::UserManager::currentProfile())
            profile->setSandDollars(profile->sandDollars() - std::min(cost, profile->sandDollars()));
        if (m_placementDock) m_placementDock->consume(static_cast<unsigned>(m_placementIndex));
        island->setNewlyPlaced(item);
        bang::Dictionary arguments;
        arguments.insert(Symbol(u"itemName"), bang::Token(definition.name()));
        island->runScriptAt(Symbol(u"finishItemPlacement"), item->position(), false, arguments);
        task = shopMeterTask(*island);
        if (task) {
            const std::uint32_t required = task->sandDollarsRequired();
            const std::uint32_t spent = task->progress();
            // Only the part still needed counts. For example, required 200, progress 180 and cost
            // 50 credit 20, and the item keeps those 20 so that a sale can take them back.
            const std::uint32_t contribution = std::min(cost, required > spent ? required - spent : 0u);
            const std::uint32_t lockedBefore = task->lockedIconCount();
            task->addSandDollarsSpent(contribution);
            item->setTaskSandDollars(contribution);
            // An unlock is detected by the locked icon count changing across the credit.
            iconUnlocked = task->lockedIconCount() != lockedBefore;
        }
        island->acceptPlacement();
        // The dock page reopens on the next update.
        m_reopenDock = true;
        shopBetaEvent(u"Item purchase completed", definition.name());
    } else {
        island->declinePlacement();
        if (bang::ScriptManager* manager = GUI::frameworkScriptManager(u"shop::Shop::finishPlacement"))
            manager->spawnByName(Symbol(u"declineItemPlacement"));
    }
    // endPlacement runs on both outcomes and before the task dialogs, so the dock is back when
    // they show.
    endPlacement();
    if (iconUnlocked && task) {
        if (GUI::TabControl* tabs = tabControl()) tabs->selectTab(3);
        // No locked icons left means the task is ready; otherwise the increment dialog shows.
        if (task->lockedIconCount() == 0)
            m_toucan.showTaskReadyDialog(task->textShopReady());
        else
            m_toucan.showTaskIncrementDialog(task->textShopIncrement());
        if (user::Profile* profile = user::UserManager::currentProfile()) profile->setFlag(Symbol(u"taskIconUnlocked"));
    }
}

void Shop::endPlacement() {
    m_placementDock = nullptr;
    m_placementIndex = 0;
    // The dock and toucan come back only while the shop screen is current.
    if (screen::ScreenManager::instance()->currentName() == Symbol(u"shop")) {
        game::openPage(shopItemDockPage());
        m_sandDollarDisplay.setMode(0);
        m_toucan.show();
    }
}

void Shop::dropMovedObject() {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island || !island->draggedObject()) return;
    item::Item* item = shopItemOf(island->draggedObject());
    // An invalid drop puts the item back where the drag began.
    if (item && !shopPlacementValid(*item)) item->setPosition(m_movedObjectHome);
    island->clearDraggedObject();
}

void Shop::offerSelectedItemForSale() {
    island::Island* island = island::Islands::instance().currentIsland();
    item::Item* item = island ? shopItemOf(island->draggedObject()) : nullptr;
    // A negative sell price is shown as zero.
    if (item) m_toucan.showSellDialog(item->displayName(), static_cast<std::uint32_t>(std::max(item->sellPrice(), 0)));
}

void Shop::sellSelectedItem(std::uint32_t price) {
    island::Island* island = island::Islands::instance().currentIsland();
    item::Item* item = island ? shopItemOf(island->draggedObject()) : nullptr;
    if (!item) return;
    if (metagame::Task* task = shopMeterTask(*island))
        task->removeSandDollarsSpent(std::min(item->taskSandDollars(), task->progress()));
    item->setTaskSandDollars(0);
    island->removeDraggedObject();
    if (user::Profile* profile = user::UserManager::currentProfile()) {
        // The sum is made in 64 bits and capped at MAX_SAND_DOLLARS, so a large price cannot wrap
        // the balance.
        const std::uint64_t total = static_cast<std::uint64_t>(profile->sandDollars()) + price;
        profile->setSandDollars(static_cast<std::uint32_t>(std::min<std::uint64_t>(total, user::Profile::MAX_SAND_DOLLARS)));
    }
}

void Shop::declineToSellSelectedItem() {
    if (island::Island* island = island::Islands::instance().currentIsland()) island->clearDraggedObject();
}

void Shop::endShopping() {
    declinePendingPlacement();
    island::Island* island = island::Islands::instance().currentIsland();
    if (island) island->clearDraggedObject();
    m_sandDollarDisplay.setMode(2);
    m_toucan.hide();
    metagame::Task* task = island ? shopMeterTask(*island) : nullptr;
    // When the meter task's progress exactly equals its requirement, ending moves the task to
    // AWAITING_INTERACTION instead of switching to the home screen.
    if (task && task->progress() == task->sandDollarsRequired())
        task->setState(metagame::Task::AWAITING_INTERACTION);
    else
        screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
}

void Shop::availableItems(std::vector<Symbol>& out) {
    out.clear();
    for (unsigned category = 0; category < 3; ++category) {
        // Fresh contents are built and discarded for each category, so the list follows the
        // current inventories while leaving m_docks as they are.
        std::unique_ptr<ItemDockContents> contents(makeDockContents(category));
        for (unsigned i = 0; i < contents->entryCount(); ++i)
            if (contents->entry(i).available) out.push_back(contents->entry(i).item);
    }
}

void Shop::update(float dt) {
    // A placement the island declined itself (a save does): the dock comes back.
    const island::Island* island = island::Islands::instance().currentIsland();
    if (m_placementDock && !(island && island->pendingPlacement())) endPlacement();
    // finishPlacement sets this flag, and it reopens the dock page once.
    if (m_reopenDock) {
        game::openPage(shopItemDockPage());
        m_reopenDock = false;
    }
    m_toucan.update(dt);
    m_sandDollarDisplay.update(dt);
}

void Shop::renderPlacementWarning(video::Canvas& canvas, island::Object* object) {
    item::Item* item = shopItemOf(object);
    island::Island* island = island::Islands::instance().currentIsland();
    // The warning shows only for an item standing on an invalid spot.
    if (!item || !island || shopPlacementValid(*item)) return;
    const math::Vector2D at = island->camera().project(item->position());
    Billboard2D warning(db(), Symbol(u"invalidPosition"));
    warning.setPosition(at);
    warning.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.75f));
    warning.render(canvas);
    float angle = 0.0f;
    // isFarOutside also fills in the angle, and only then is an arrow drawn at the item's screen
    // point, turned to that angle.
    if (!item->definition()->placement().isFarOutside(*item, angle)) return;
    canvas.pushMatrix();
    canvas.translateVector2D(at);
    canvas.rotateAxis(angle, math::Vector3D(0.0f, 0.0f, -1.0f));
    GUI::drawSkeletonAt(canvas, Symbol(u"shopArrow"), shopFrameworkTime());
    canvas.popMatrix();
}

void Shop::render(video::Canvas& canvas) {
    // Buy mode has no instruction text.
    const char16_t* instructionKey = m_mode == SELL ? u"shopSellInstructions" : m_mode == MOVE ? u"shopMoveInstructions" : nullptr;
    island::Island* island = island::Islands::instance().currentIsland();
    if (island && (m_mode == BUY || m_mode == MOVE))
        renderPlacementWarning(canvas, island->pendingPlacement() ? island->pendingPlacement() : island->draggedObject());
    const String instructions =
        instructionKey && Framework::exists() ? Framework::instance()->settingString(Symbol(instructionKey), u"shop::Shop")
                                              : String();
    // An empty or missing setting draws no text.
    if (instructions.numChars() > 0) {
        text::FormattedText text(db(), Symbol(u"font"));
        text.setText(instructions);
        text.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        text::TextStyle& style = text.style();
        style.setBackground(style.font());
        style.setBackgroundPosition(math::Vector2D(-2.0f, -2.0f));
        style.setBackgroundColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
        text.fitWidth(500.0f, true);
        text.setPosition(400.0f, 20.0f);
        const float width = text.width();
        const float height = text.height();
        // The panel spans width + 40 by height + 10 around (400, 20). For example, text 300 wide
        // and 20 high gives a panel from x 230 to 570 and from y 5 to 35.
        canvas.fillRectangle(400.0f - width * 0.5f - 20.0f, 20.0f - height * 0.5f - 5.0f, width + 40.0f, height + 10.0f,
                             Color(0.0f, 0.0f, 0.0f, 0.25f));
        text.render(canvas);
    }
    // The toucan and the display draw last, over the warnings and the text.
    m_toucan.render(canvas);
    m_sandDollarDisplay.render(canvas);
}

}  // namespace shop
