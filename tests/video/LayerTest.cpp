/*
 * Checks how Layer and LayerManager route events, survive handler removal during routing, treat
 * disabled layers, apply deferred raises, order items against groups, and find and own per-layer
 * render groups. Handler, Item, Effect, LoggingGroup and LayerEngine all push lines into one log
 * owned by the fixture. Each test compares that log against an expected order, and take() empties
 * the log between checks. TearDown destroys the LayerManager and RenderGroupTable singletons so
 * that layers and groups from one test never reach the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/Renderable.h"
#include "video/RenderableObject.h"
#include "video/VideoTesting.h"

namespace {

using video::Layer;
using video::LayerManager;
using video::RenderGroup;
using video::RenderGroupTable;

// Records every question and answer in a shared log.
class Handler : public framework::EventHandler {
public:
    // consumes defaults to false so the event passes on; onEvent runs inside handleEvent, which
    // lets a test change the layer while it is walking its handlers.
    Handler(std::string name, std::vector<std::string>* log, bool consumes = false)
        : name(std::move(name)), log(log), consumes(consumes) {}
    bool handleEvent(const framework::Event&) override {
        log->push_back("ask " + name);
        if (onEvent) onEvent();
        return consumes;
    }
    std::string name;
    std::vector<std::string>* log;
    bool consumes;
    std::function<void()> onEvent;
};

// Item is a plain Renderable that the tests keep on the stack; the layer holds it without owning
// it.
class Item : public video::Renderable {
public:
    Item(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void update(float) override { log->push_back("update " + name); }
    void render(video::Canvas&) override { log->push_back("draw " + name); }
    std::string name;
    std::vector<std::string>* log;
};

// Effect is a RenderableObject, the kind a group takes through add; it is made with new and handed
// to the group.
class Effect : public video::RenderableObject {
public:
    Effect(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void update(float) override { log->push_back("update " + name); }
    void render(video::Canvas&) override { log->push_back("draw " + name); }
    std::string name;
    std::vector<std::string>* log;
};

// A group that logs its own update and drawing.
class LoggingGroup : public RenderGroup {
public:
    // Logging before delegating puts the group's own line ahead of the lines its members log.
    LoggingGroup(const char16_t* name, std::vector<std::string>* log) : RenderGroup(Symbol(name)), log(log) {}
    void update(float step) override {
        log->push_back("update group " + name().toString().toUtf8());
        RenderGroup::update(step);
    }
    void render(video::Canvas& canvas) override {
        log->push_back("draw group " + name().toString().toUtf8());
        RenderGroup::render(canvas);
    }
    std::vector<std::string>* log;
};

class LayerEngine : public framework::GameEngine {
public:
    explicit LayerEngine(std::vector<std::string>* log) : GameEngine(Symbol(u"layerTestEngine")), log(log) {}
    String configPath() override { return String(u"."); }
    // Records each layer the engine is asked to draw for, and draws nothing.
    void renderLayer(video::Canvas*, Symbol layer) override { log->push_back("engine " + layer.toString().toUtf8()); }
    std::vector<std::string>* log;
};

class LayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        LayerManager::destroyInstance();
        RenderGroupTable::destroyInstance();
    }

    // A layer added on top of the manager.
    Layer& addLayer(const char16_t* name) {
        // The manager takes the layer and deletes it when it is destroyed, so the returned
        // reference stays valid until TearDown.
        Layer* layer = new Layer(Symbol(name));
        LayerManager::instance().addLayer(layer);
        return *layer;
    }
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        // Swapping hands back everything logged so far and leaves log empty for the next check.
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
    video_testing::RecordingCanvas canvas;
    // A left click at (10, 10), shared by all routing checks.
    framework::Event click{framework::Event::MOUSE_BUTTON_DOWN, math::Point(10, 10), framework::MOUSE_BUTTON_LEFT};
};

using Log = std::vector<std::string>;

// ---- event routing --------------------------------------------------------------------------

TEST_F(LayerTest, EventsGoFromTheTopLayerDownAndWithinALayerFromTheLastHandlerAdded) {
    Layer& bottom = addLayer(u"backgroundInput");
    Layer& top = addLayer(u"foreground");
    Handler a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    bottom.addEventHandler(&a);
    bottom.addEventHandler(&b);
    top.addEventHandler(&c);
    top.addEventHandler(&d);

    // No handler consumes, so the result is false and all four are asked: top layer first, and
    // within each layer the newest handler first.
    EXPECT_FALSE(LayerManager::instance().handleEvent(click));
    EXPECT_EQ(take(), (Log{"ask d", "ask c", "ask b", "ask a"}));

    // The first that consumes it ends the walk, across layers too.
    b.consumes = true;
    EXPECT_TRUE(LayerManager::instance().handleEvent(click));
    EXPECT_EQ(take(), (Log{"ask d", "ask c", "ask b"}));
    // Once d consumes, nothing below it in either layer is asked.
    d.consumes = true;
    EXPECT_TRUE(LayerManager::instance().handleEvent(click));
    EXPECT_EQ(take(), (Log{"ask d"}));
}

TEST_F(LayerTest, RemovingAHandlerMovesTheLastOneIntoItsPlace) {
    Layer& layer = addLayer(u"scene");
    Handler a("a", &log), b("b", &log), c("c", &log);
    layer.addEventHandler(&a);
    layer.addEventHandler(&b);
    layer.addEventHandler(&c);
    // The list a, b, c becomes c, b, because c moves into slot 0; the walk runs from the end, so b
    // is asked before c.
    EXPECT_TRUE(layer.removeEventHandler(&a));
    // The list is now C, B: B is asked before C.
    layer.handleEvent(click);
    EXPECT_EQ(take(), (Log{"ask b", "ask c"}));
    // Removing a handler that is absent returns false and leaves the size unchanged.
    EXPECT_FALSE(layer.removeEventHandler(&a));
    EXPECT_EQ(layer.eventHandlers().size(), 2u);
}

TEST_F(LayerTest, AHandlerThatLeavesItsLayerWhileAskedDoesNotDerailTheWalk) {
    Layer& layer = addLayer(u"scene");
    Handler a("a", &log), b("b", &log), c("c", &log);
    layer.addEventHandler(&a);
    layer.addEventHandler(&b);
    layer.addEventHandler(&c);
    // c closes two handlers (itself and a) and lets the event go on.
    c.onEvent = [&] {
        layer.removeEventHandler(&c);
        layer.removeEventHandler(&a);
    };
    EXPECT_FALSE(layer.handleEvent(click));
    // The list a, b, c is walked from the end. c is asked first and removes itself and a; the walk
    // still reaches b and skips the removed a, and nobody consumes, so the result is false.
    EXPECT_EQ(take(), (Log{"ask c", "ask b"}));
    layer.handleEvent(click);
    // Only b is left in the layer.
    EXPECT_EQ(take(), (Log{"ask b"}));
}

// ---- disabled layers ---------------------------------------------------------------------------

TEST_F(LayerTest, ADisabledLayerTakesNoEventsUpdatesNothingDrawsNothingAndKeepsItsRaises) {
    std::vector<std::string> engineLog;
    LayerEngine engine(&engineLog);
    // With a current engine, the manager calls renderLayer for each layer it draws; the engine is
    // reset to null at the end because it lives on the stack.
    framework::setCurrentGameEngine(&engine);

    Layer& bottom = addLayer(u"scene");
    Layer& top = addLayer(u"foreground");
    Handler low("low", &log), high("high", &log, true), other("other", &log);
    bottom.addEventHandler(&low);
    top.addEventHandler(&other);
    // high is added last, so it would be asked first in the top layer and would consume the event.
    top.addEventHandler(&high);
    Item first("first", &log), second("second", &log);
    top.addRenderable(&first);
    top.addRenderable(&second);
    top.addRenderGroup(new LoggingGroup(u"foreground", &log));
    // The raise is requested here and is kept while the layer is disabled.
    top.raiseRenderable(&first);

    top.setEnabled(false);
    EXPECT_FALSE(top.isEnabled());
    EXPECT_FALSE(LayerManager::instance().handleEvent(click));
    // Both of the disabled top layer's handlers are skipped, and low does not consume, so the
    // result is false.
    EXPECT_EQ(take(), (Log{"ask low"}));
    LayerManager::instance().update(0.033f);
    LayerManager::instance().render(canvas);
    // The top layer neither updates nor draws, and the bottom layer holds nothing to log.
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(engineLog, (Log{"engine scene"}));   // only the enabled layer's hook

    // Enabled again: the kept raise is applied at the first update.
    top.setEnabled(true);
    LayerManager::instance().update(0.033f);
    LayerManager::instance().render(canvas);
    // The kept raise moves first after second. The update reaches only the group, not the items,
    // and the items are drawn before the group.
    EXPECT_EQ(take(), (Log{"update group foreground", "draw second", "draw first", "draw group foreground"}));
    // This frame adds hook calls for both layers, after the one from the disabled frame.
    EXPECT_EQ(engineLog, (Log{"engine scene", "engine scene", "engine foreground"}));
    framework::setCurrentGameEngine(nullptr);
}

// ---- update, drawing and raises -----------------------------------------------------------------------

TEST_F(LayerTest, ALayerUpdatesItsGroupsButNotItsItemsAndDrawsItemsBeforeGroups) {
    Layer& layer = addLayer(u"scene");
    Item item("item", &log);
    layer.addRenderable(&item);
    auto* group = new LoggingGroup(u"scene", &log);
    group->add(new Effect("spark", &log));
    layer.addRenderGroup(group);
    layer.update(0.033f);
    // The update reaches the group and, through it, the spark, but not the item.
    EXPECT_EQ(take(), (Log{"update group scene", "update spark"}));
    layer.render(canvas);
    // Items are drawn first, then the group, which draws its members.
    EXPECT_EQ(take(), (Log{"draw item", "draw group scene", "draw spark"}));
}

TEST_F(LayerTest, RaisesWaitForTheNextUpdateAndOnlyTheLastRequestMoves) {
    Layer& layer = addLayer(u"scene");
    Item a("a", &log), b("b", &log), c("c", &log);
    layer.addRenderable(&a);
    layer.addRenderable(&b);
    layer.addRenderable(&c);
    Handler x("x", &log), y("y", &log), z("z", &log);
    layer.addEventHandler(&x);
    layer.addEventHandler(&y);
    layer.addEventHandler(&z);

    layer.raiseRenderable(&b);
    // Raises are only queued; this second request replaces b's, so only a will move.
    layer.raiseRenderable(&a);
    layer.raiseEventHandler(&x);
    layer.render(canvas);
    layer.handleEvent(click);
    // Before any update, items draw in the order they were added and handlers are asked from the
    // last added; x's raise is still pending.
    EXPECT_EQ(take(), (Log{"draw a", "draw b", "draw c", "ask z", "ask y", "ask x"}));

    // The update moves a to the end of the items and x to the end of the handlers, and the end is
    // asked first.
    layer.update(0.033f);
    layer.render(canvas);
    layer.handleEvent(click);
    // a went on top, keeping b before c; x is asked first.
    EXPECT_EQ(take(), (Log{"draw b", "draw c", "draw a", "ask x", "ask z", "ask y"}));

    // The raise is used up.
    layer.update(0.033f);
    layer.render(canvas);
    // Nothing moves again, and the order stays as rearranged.
    EXPECT_EQ(take(), (Log{"draw b", "draw c", "draw a"}));
}

TEST_F(LayerTest, ARaisedRenderableThatIsAGroupMovesOnlyAmongTheGroups) {
    Layer& layer = addLayer(u"scene");
    auto* first = new LoggingGroup(u"first", &log);
    auto* second = new LoggingGroup(u"second", &log);
    layer.addRenderGroup(first);
    layer.addRenderGroup(second);
    Item item("item", &log);
    // first is now both the layer's first group and its first item.
    layer.addRenderable(first);   // the same object as an item too
    layer.addRenderable(&item);

    // The raise moves first after second among the groups only; the item list stays first, item.
    layer.raiseRenderable(first);
    layer.update(0.033f);
    // Discards the update lines to check only the drawing.
    take();
    layer.render(canvas);
    // The item entry draws first (the group has no members), then item, then the groups in the
    // raised order second, first.
    EXPECT_EQ(take(), (Log{"draw group first", "draw item", "draw group second", "draw group first"}));
    // Takes out the item entry, so only the group list still holds first.
    layer.removeRenderable(first);
}

TEST_F(LayerTest, RaisingSomethingTheLayerDoesNotHoldIsDroppedQuietly) {
    Layer& layer = addLayer(u"scene");
    Item a("a", &log), stranger("stranger", &log);
    Handler h("h", &log), outsider("outsider", &log);
    layer.addRenderable(&a);
    layer.addEventHandler(&h);
    layer.raiseRenderable(&stranger);
    layer.raiseEventHandler(&outsider);
    // The update drops both raises because the layer holds neither object, and nothing is added.
    layer.update(0.033f);
    layer.render(canvas);
    layer.handleEvent(click);
    EXPECT_EQ(take(), (Log{"draw a", "ask h"}));
    EXPECT_EQ(layer.renderItems().size(), 1u);
}

TEST_F(LayerTest, ARaiseGoesWithTheRemovalOfWhatItRaises) {
    Layer& layer = addLayer(u"scene");
    Item a("a", &log), b("b", &log), c("c", &log);
    Handler x("x", &log), y("y", &log), z("z", &log);
    layer.addRenderable(&a);
    layer.addRenderable(&b);
    layer.addEventHandler(&x);
    layer.addEventHandler(&y);
    layer.raiseRenderable(&a);
    layer.raiseEventHandler(&x);
    // Taken out and put back (as a page deleted and another made at its
    // address would be) before the layer updates: no longer raised.
    layer.removeRenderable(&a);
    layer.removeEventHandler(&x);
    layer.addRenderable(&a);
    layer.addRenderable(&c);
    layer.addEventHandler(&x);
    layer.addEventHandler(&z);
    layer.update(0.033f);
    layer.render(canvas);
    layer.handleEvent(click);
    // After re-adding, the items are b, a, c and the handlers are y, x, z, asked z, x, y. Had the
    // dropped raises applied, a and x would be at the ends, giving b, c, a and x, z, y.
    EXPECT_EQ(take(), (Log{"draw b", "draw a", "draw c", "ask z", "ask x", "ask y"}));
}

TEST_F(LayerTest, RemovingItemsAndGroupsKeepsTheOrderOfTheRest) {
    Layer& layer = addLayer(u"scene");
    Item a("a", &log), b("b", &log), c("c", &log);
    for (Item* item : {&a, &b, &c}) layer.addRenderable(item);
    // Removing an item keeps b, c in order, unlike the swap used for handlers; a second removal
    // returns false.
    EXPECT_TRUE(layer.removeRenderable(&a));
    EXPECT_FALSE(layer.removeRenderable(&a));
    auto* g1 = new LoggingGroup(u"g1", &log);
    auto* g2 = new LoggingGroup(u"g2", &log);
    auto* g3 = new LoggingGroup(u"g3", &log);
    for (RenderGroup* group : {static_cast<RenderGroup*>(g1), static_cast<RenderGroup*>(g2), static_cast<RenderGroup*>(g3)})
        layer.addRenderGroup(group);
    // g2 and g3 keep their order after g1 is removed.
    EXPECT_TRUE(layer.removeRenderGroup(g1));
    delete g1;   // no longer the layer's
    layer.render(canvas);
    // Items are drawn before groups, each list in its own kept order.
    EXPECT_EQ(take(), (Log{"draw b", "draw c", "draw group g2", "draw group g3"}));
}

// ---- the manager ----------------------------------------------------------------------------------

TEST_F(LayerTest, LayersAreFoundByNameWithTheBottomLayerForUnknownNames) {
    LayerManager& manager = LayerManager::instance();
    EXPECT_EQ(manager.layer(Symbol(u"scene")), nullptr);   // no layers at all
    // An index past the end gives null.
    EXPECT_EQ(manager.layerAt(0), nullptr);

    Layer& scene = addLayer(u"scene");
    Layer& cursor = addLayer(u"cursor");
    auto* background = new Layer(Symbol(u"backgroundInput"));
    // Inserting at index 0 puts the new layer below scene.
    manager.insertLayer(background, 0);
    auto* foreground = new Layer(Symbol(u"foreground"));
    manager.insertLayer(foreground, 99);   // past the top: on top

    EXPECT_EQ(manager.layerCount(), 4u);
    EXPECT_EQ(manager.layerAt(0), background);
    EXPECT_EQ(manager.layerAt(1), &scene);
    EXPECT_EQ(manager.layerAt(2), &cursor);
    EXPECT_EQ(manager.layerAt(3), foreground);
    EXPECT_EQ(manager.layerAt(4), nullptr);
    EXPECT_EQ(manager.layer(Symbol(u"cursor")), &cursor);
    EXPECT_EQ(manager.layerIndex(Symbol(u"cursor")), 2u);
    // An unknown name gives the bottom layer and index 0, not null.
    EXPECT_EQ(manager.layer(Symbol(u"nowhere")), background);
    EXPECT_EQ(manager.layerIndex(Symbol(u"nowhere")), 0u);
}

TEST_F(LayerTest, EachLayerGetsARegisteredRenderGroupDrawnAfterItsItems) {
    const char16_t* names[] = {u"backgroundInput", u"scene", u"cursor", u"foreground"};
    for (const char16_t* name : names) addLayer(name);
    Item item("item", &log);
    LayerManager::instance().layer(Symbol(u"cursor"))->addRenderable(&item);
    // Expected to give every layer exactly one group named after it and registered in the table.
    LayerManager::instance().createRenderGroups();

    for (const char16_t* name : names) {
        RenderGroup* group = RenderGroupTable::instance().group(Symbol(name));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->name(), Symbol(name));
        Layer* layer = LayerManager::instance().layer(Symbol(name));
        ASSERT_EQ(layer->renderGroups().size(), 1u);
        EXPECT_EQ(layer->renderGroups().get(0), group);
    }
    RenderGroupTable::instance().group(Symbol(u"cursor"))->add(new Effect("pointer", &log));
    LayerManager::instance().render(canvas);
    // The cursor group's effect is drawn after cursor's item, and the other layers and groups hold
    // nothing to draw.
    EXPECT_EQ(take(), (Log{"draw item", "draw pointer"}));
}

TEST_F(LayerTest, DeletingTheManagerDeletesTheLayersGroupsAndTheirTableEntries) {
    Layer& scene = addLayer(u"scene");
    addLayer(u"cursor");
    LayerManager::instance().createRenderGroups();
    // The effect belongs to the group and is deleted along with it.
    RenderGroupTable::instance().group(Symbol(u"scene"))->add(new Effect("spark", &log));
    Item item("item", &log);
    scene.addRenderable(&item);   // not owned: survives

    // A group registered since under a layer's name is not the layer's: its
    // entry stays.
    RenderGroup stranger(Symbol(u"cursor"));
    // "cursor" now maps to stranger instead of the cursor layer's group; stranger lives on the
    // stack.
    RenderGroupTable::instance().add(&stranger);

    // Destroying the manager deletes its layers and their groups, and removes a table entry only
    // where it still points at a layer's group.
    LayerManager::destroyInstance();
    EXPECT_FALSE(LayerManager::exists());
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"scene")), nullptr);
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"cursor")), &stranger);
    // instance() after destruction gives a new manager with no layers.
    EXPECT_EQ(LayerManager::instance().layerCount(), 0u);
}

}  // namespace
