// The framework's way to the layers and render groups: the renderer's video
// services.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "video/Layer.h"
#include "video/LayerManager.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/RenderableObject.h"
#include "video/RendererServices.h"
#include "video/VideoTesting.h"

namespace {

using video::LayerManager;
using video::RenderGroup;
using video::RenderGroupTable;

// Spark logs each update, each draw and its own deletion into the shared log, and calls markDone
// once its life count reaches zero; the tests expect its group to delete it after that, which
// shows up as "gone".
class Spark : public video::RenderableObject {
public:
    Spark(std::vector<std::string>* log, int life) : log(log), life(life) {}
    ~Spark() override { log->push_back("gone"); }
    void update(float) override {
        log->push_back("update");
        // With a life of 2, the first update leaves 1 and the second reaches 0 and marks it done.
        if (--life <= 0) markDone();
    }
    void render(video::Canvas&) override { log->push_back("draw"); }
    std::vector<std::string>* log;
    int life;
};

// Listener logs its name when asked and returns consumes, so a consuming listener should stop the
// event from going further down.
class Listener : public framework::EventHandler {
public:
    Listener(const char* name, std::vector<std::string>* log, bool consumes) : name(name), log(log), consumes(consumes) {}
    bool handleEvent(const framework::Event&) override {
        log->push_back(name);
        return consumes;
    }
    std::string name;
    std::vector<std::string>* log;
    bool consumes;
};

// ServicesEngine is built with the name "cascade"; the engine test expects a render group of that
// name to be registered for as long as the engine lives.
class ServicesEngine : public framework::GameEngine {
public:
    ServicesEngine() : GameEngine(Symbol(u"cascade")) {}
    String configPath() override { return String(u"."); }
};

class ServicesApplication : public Framework {
public:
    String applicationName() override { return String(u"LayerServicesTest"); }
};

// SetUp installs RendererServices so that videoServices() reaches the layer manager and the render
// group table. TearDown drops the canvas, uninstalls the services and destroys both singletons, so
// each test starts with no layers, no groups and no canvas.
class LayerServicesTest : public ::testing::Test {
protected:
    void SetUp() override { framework::installVideoServices(std::make_unique<video::RendererServices>()); }
    void TearDown() override {
        video::Canvas::destroyInstance();
        framework::installVideoServices(nullptr);
        LayerManager::destroyInstance();
        RenderGroupTable::destroyInstance();
    }
    framework::VideoServices& services() { return framework::videoServices(); }

    std::vector<std::string> log;
};

TEST_F(LayerServicesTest, LayersMadeThroughTheServicesTakeEventsUpdateAndDraw) {
    services().addLayer(Symbol(u"scene"));
    services().addLayer(Symbol(u"foreground"));
    ASSERT_EQ(LayerManager::instance().layerCount(), 2u);
    // Layers added through the services have no groups until this call, and the group lookup for
    // "scene" below depends on it.
    LayerManager::instance().createRenderGroups();

    Listener below("below", &log, true), above("above", &log, false);
    LayerManager::instance().layer(Symbol(u"scene"))->addEventHandler(&below);
    LayerManager::instance().layer(Symbol(u"foreground"))->addEventHandler(&above);
    const framework::Event key(framework::Event::KEY_DOWN, math::Point(0, 0), 0);
    // The foreground layer is on top, so it is asked first; it does not consume, so the event
    // reaches below, which consumes it and makes the route return true.
    EXPECT_TRUE(services().routeEventToLayers(key));
    EXPECT_EQ(log, (std::vector<std::string>{"above", "below"}));

    log.clear();
    RenderGroupTable::instance().group(Symbol(u"scene"))->add(new Spark(&log, 2));
    services().renderLayers();   // no canvas yet: nothing is drawn
    EXPECT_TRUE(log.empty());
    // With a canvas singleton in place, renderLayers now draws.
    video::Canvas::setInstance(new video_testing::RecordingCanvas());
    services().updateLayers(0.033f);
    services().renderLayers();
    services().updateLayers(0.033f);
    services().renderLayers();
    // The first update takes life from 2 to 1 and the draw follows. The second update reaches 0
    // and marks the spark done, so the group deletes it and the last render logs no "draw".
    EXPECT_EQ(log, (std::vector<std::string>{"update", "draw", "update", "gone"}));
}

TEST_F(LayerServicesTest, ARegisteredGroupIsFoundByNameUntilUnregisteredAndDeleted) {
    RenderGroup* group = services().registerRenderGroup(Symbol(u"minigame"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"minigame")), group);
    group->add(new Spark(&log, 1));

    video_testing::RecordingCanvas canvas;
    services().renderRenderGroup(Symbol(u"minigame"), &canvas);
    // A null canvas draws nothing, so only one "draw" is logged.
    services().renderRenderGroup(Symbol(u"minigame"), nullptr);
    // With a life of 1, this single update marks the spark done and the group deletes it at once.
    services().updateRenderGroup(Symbol(u"minigame"), 0.033f);
    EXPECT_EQ(log, (std::vector<std::string>{"draw", "update", "gone"}));

    log.clear();
    group->add(new Spark(&log, 5));
    group->add(new Spark(&log, 5));
    // Clearing deletes every object in the group, even ones that are not done, like these life-5
    // sparks.
    services().clearRenderGroup(Symbol(u"minigame"));
    EXPECT_EQ(log, (std::vector<std::string>{"gone", "gone"}));
    EXPECT_EQ(group->count(), 0u);

    log.clear();
    group->add(new Spark(&log, 5));
    // Unregistering deletes the group along with its objects, so `group` must not be used after
    // this.
    services().unregisterRenderGroup(Symbol(u"minigame"));
    EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"minigame")), nullptr);
    // Names it never made are left alone.
    services().unregisterRenderGroup(Symbol(u"minigame"));
    // An unknown name is ignored by update as well.
    services().updateRenderGroup(Symbol(u"nothing"), 0.033f);
}

TEST_F(LayerServicesTest, UnregisteringANameNeverDeletesALayersGroup) {
    services().addLayer(Symbol(u"scene"));
    RenderGroup* own = services().registerRenderGroup(Symbol(u"scene"));
    LayerManager::instance().createRenderGroups();   // the layer's group takes the name over
    RenderGroup* layers = RenderGroupTable::instance().group(Symbol(u"scene"));
    ASSERT_NE(layers, own);
    // The name now points at the layer's group, which unregistering does not delete or remove from
    // the table.
    services().unregisterRenderGroup(Symbol(u"scene"));
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"scene")), layers);
    // A second try still leaves the layer's group in place as the layer's first group.
    services().unregisterRenderGroup(Symbol(u"scene"));
    EXPECT_EQ(LayerManager::instance().layer(Symbol(u"scene"))->renderGroups().get(0), layers);
}

TEST_F(LayerServicesTest, AnEngineRunsItsOwnGroupFromConstructionToDestruction) {
    // Constructing the engine is expected to register a group under the engine's name.
    auto engine = std::make_unique<ServicesEngine>();
    RenderGroup* group = RenderGroupTable::instance().group(Symbol(u"cascade"));
    ASSERT_NE(group, nullptr);
    group->add(new Spark(&log, 2));
    engine->update(0.033f);
    video_testing::RecordingCanvas canvas;
    engine->render(&canvas);
    engine->update(0.033f);
    // This is the same trace as the layer test: two updates take life from 2 to 0, and the single
    // draw comes between them.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "draw", "update", "gone"}));

    log.clear();
    group->add(new Spark(&log, 5));
    // end() deletes the unfinished life-5 spark but keeps the group registered, which is why the
    // next add is still valid.
    engine->end();
    EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
    group->add(new Spark(&log, 5));
    // Destroying the engine deletes the remaining spark and removes the "cascade" entry.
    engine.reset();
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"cascade")), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"gone", "gone"}));
}

TEST_F(LayerServicesTest, TheFrameworkKeepsItsGroupRegisteredWhileItLives) {
    // Installing the application is expected to register a group named "framework".
    Framework::setInstance(new ServicesApplication());
    RenderGroup* group = Framework::instance()->renderGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name(), Symbol(u"framework"));
    EXPECT_EQ(RenderGroupTable::instance().group(Symbol(u"framework")), group);
    group->add(new Spark(&log, 5));
    Framework::destroyInstance();
    EXPECT_EQ(log, (std::vector<std::string>{"gone"}));
    // After the framework is gone, the test expects the render group table singleton itself to no
    // longer exist.
    EXPECT_FALSE(RenderGroupTable::exists());
}

}  // namespace
