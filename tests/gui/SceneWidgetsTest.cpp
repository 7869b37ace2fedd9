// The widgets that show assets of a database: the scene (the current world
// through its camera, the mouse capture that feeds the camera controller, the
// page drawing on as before), the particle-system widget and the shape widget.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "framework/InputEvent.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "gui/SceneWidgets.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "scene/CameraController.h"
#include "scene/Graph.h"
#include "scene/World.h"
#include "scene/WorldManager.h"
#include "shape/Shape.h"
#include "shape/ShapeManager.h"
#include "support/TestSupport.h"
#include "video/Canvas.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"
#include "video/Window.h"

namespace {

using framework::Event;
using gui_testing::motionEvent;
using gui_testing::mouseEvent;
using Log = std::vector<std::string>;

// A camera controller that notes what reaches it and takes every event.
class NotingController : public CameraController {
public:
    // The log is held by reference, so it must outlive the controller; the fixture's log member
    // does.
    NotingController(World* world, Log& log) : CameraController(world), m_log(log) {}
    Symbol className() const override { return Symbol(u"notingController"); }
    void applyToCamera(video::Camera&) override { m_log.push_back("camera placed"); }
    bool handleEvent(const Event& event, video::Camera&) override {
        // Indexed by event.kind(), so the strings follow the order of the event kinds; the tests
        // expect a MOUSE_BUTTON_DOWN to read "controller press".
        static const char* const KINDS[] = {"motion", "press", "release", "held", "key down", "key up", "character"};
        m_log.push_back(std::string("controller ") + KINDS[event.kind()]);
        // Because it takes every event, whether the page consumes one is decided by the scene's
        // routing and capture, which the tests check.
        return true;
    }
    void prepareRender(video::Canvas& canvas) override {
        // Records whether the scene has set a camera on the canvas before the base controller's
        // own preparation runs.
        m_log.push_back(canvas.camera() ? "drawn through the camera" : "drawn without a camera");
        CameraController::prepareRender(canvas);
    }

private:
    Log& m_log;
};

// Notes where its origin lands when it is drawn.
class OriginProbe : public GUI::Widget {
public:
    // The world matrix maps the probe's origin to the screen; since the probe is drawn after the
    // scene, its position shows whether the scene left the transform as it found it.
    void renderSelf(video::Canvas& canvas) override {
        origins.push_back(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector2D(0, 0)));
    }
    std::vector<math::Vector2D> origins;
};

class SceneWidgetsTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
    }
    void TearDown() override {
        // Torn down in the reverse order of SetUp: the GUI fixture first, then the window
        // installed after it.
        GuiFixture::TearDown();
        video::Window::destroyInstance();
    }
    // The world "island", current, with a camera controller "eye".
    void addWorld() {
        WorldManager* worlds = db()->worldManager();
        auto* world = new World(db(), Symbol(u"island"), String(u"island"));
        auto* eye = new NotingController(world, log);
        // The controller goes into the world's graph and is named "eye", the name the scene's
        // camera reads as its controller.
        world->graph()->addChild(eye);
        eye->connect();
        eye->setName(Symbol(u"eye"));
        worlds->addWorld(world);
        // Makes island the current world, which the scene draws; the assertion ends addWorld at
        // once if it is not.
        worlds->selectWorld(Symbol(u"island"));
        ASSERT_EQ(worlds->currentWorld(), world);
    }
    // A scene whose viewport is the window's lower-left quarter, inside a
    // widget at (10, 10) on the page, with a probe drawn after it.
    GUI::Scene* scene() {
        openedPage = addPage(u"menu");
        auto* holder = new GUI::Widget();
        holder->setPosition(math::Vector2D(10, 10));
        auto* made = new GUI::Scene();
        made->read(gui_testing::dictionary(u"( viewport: [ 0 0 400 300 ] camera: ( controller: 'eye' ) )"));
        holder->addChild(made);
        probe = new OriginProbe();
        holder->addChild(probe);
        openedPage->addChild(holder);
        openedPage->open();
        return made;
    }
    bool send(const Event& event) { return openedPage->handleEvent(event); }

    Log log;
    OriginProbe* probe = nullptr;
    video_testing::RecordingCanvas canvas;
};

TEST_F(SceneWidgetsTest, WithoutACurrentWorldASceneDrawsAndTakesNothing) {
    GUI::Scene* shown = scene();
    openedPage->render(canvas);
    // The probe lands at (410, 310) with no world, the same point the world-drawing test expects,
    // so the scene moves nothing for the widgets after it.
    EXPECT_EQ(probe->origins, std::vector<math::Vector2D>{math::Vector2D(410, 310)});
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100)));
    EXPECT_FALSE(send(motionEvent(600, 500, 5, 5)));
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_UP, 100, 100)));
    // The bounds come from the viewport's size even when there is nothing to draw.
    EXPECT_EQ(shown->localBounds(), math::Rectangle(0, 0, 400, 300));
    EXPECT_EQ(shown->typeName(), Symbol(u"scene"));
    EXPECT_EQ(log, Log{});
}

TEST_F(SceneWidgetsTest, TheWorldIsDrawnThroughTheCameraAndThePageDrawsOnAsBefore) {
    addWorld();
    scene();
    video::Window* window = video::Window::instance();
    // Viewport count, projection and probe position are taken before rendering and compared after,
    // so the scene must undo each change it makes to window and canvas; the log shows the camera
    // placed before the controller prepares the drawing.
    const unsigned viewports = window->viewportCount();
    const math::Matrix projection = canvas.topMatrix(video::Canvas::PROJECTION);
    openedPage->render(canvas);
    EXPECT_EQ(log, (Log{"camera placed", "drawn through the camera"}));
    EXPECT_EQ(probe->origins, std::vector<math::Vector2D>{math::Vector2D(410, 310)});
    EXPECT_EQ(window->viewportCount(), viewports);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::PROJECTION), projection);
    // After rendering, the world matrix again maps (0, 0) to itself and no camera remains set on
    // the canvas.
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector2D(0, 0)), math::Vector2D(0, 0));
    EXPECT_EQ(canvas.camera(), nullptr);
}

TEST_F(SceneWidgetsTest, APressInsideCapturesTheMouseForTheCameraController) {
    addWorld();
    scene();
    log.clear();
    const struct {
        Event event;
        bool consumed;
        Log reached;
    } steps[] = {
        {mouseEvent(Event::MOUSE_BUTTON_DOWN, 500, 400), false, {}},   // outside the viewport
        {motionEvent(100, 100, 5, 5), false, {}},                      // no capture yet
        {mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100), true, {"controller press"}},
        {motionEvent(700, 500, 600, 400), true, {"controller motion"}},   // outside, still captured
        {mouseEvent(Event::MOUSE_BUTTON_UP, 700, 500), false, {}},        // ends it, not passed on
        {motionEvent(100, 100, -600, -400), false, {}},
    };
    // Worked: the viewport spans 0 to 400 across and 0 to 300 up, so (500, 400) is outside and
    // (100, 100) inside; only after the press inside does the capture send motion at (700, 500) to
    // the controller. The release ends the capture without reaching it, and the next motion,
    // though inside, is not taken.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(send(steps[i].event), steps[i].consumed) << "step " << i;
        EXPECT_EQ(log, steps[i].reached) << "step " << i;
        // Cleared per step so each expectation holds only that step's controller calls.
        log.clear();
    }
    EXPECT_EQ(openedPage->mouseCapture(), nullptr);
}

TEST_F(SceneWidgetsTest, ACameraWithoutAControllerOrAnUnknownDatabaseTakesNothing) {
    addWorld();
    GUI::Scene* shown = scene();
    // With a controller name the world lacks, the press is not consumed, yet the scene still takes
    // the mouse capture.
    shown->read(gui_testing::dictionary(u"( camera: ( controller: 'nobody' ) )"));
    EXPECT_FALSE(send(mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100)));
    EXPECT_EQ(openedPage->mouseCapture(), shown);
    // A database name the registry lacks leaves the scene no current world, so motion is not taken
    // and rendering reaches no controller.
    shown->read(gui_testing::dictionary(u"( database: 'elsewhere' camera: ( controller: 'eye' ) )"));
    EXPECT_EQ(shown->currentWorld(), nullptr);
    EXPECT_FALSE(send(motionEvent(120, 100, 20, 0)));
    // Cleared so that only calls made by this render would show.
    log.clear();
    openedPage->render(canvas);
    EXPECT_EQ(log, Log{});
}

// ---- particle systems and shapes ----------------------------------------------------------------------

class AssetWidgetsTest : public gui_testing::GuiFixture {
protected:
    // Registers "sparks" with the database's particle-system factory and "strip" with its shape
    // manager; the tests look both up by name.
    void SetUp() override {
        GuiFixture::SetUp();
        // "sparks": one emitter starting with 2 particles that live half a second.
        auto* sparks = new ParticleSystemDefinition(Symbol(u"sparks"));
        auto* emitter = new EmitterDefinition();
        testing_support::CaptureStream quiet;
        emitter->read(nullptr, gui_testing::dictionary(u"( billboard: ( size: [ 1 1 ] ) chargeThreshold: 0.1 "
                                                        u"particleLifespan: 0.5 initialParticles: 2 )"));
        sparks->addEmitter(emitter);
        db()->particleSystemFactory()->add(sparks);
        // "strip": a shape 10 wide and 20 tall.
        db()->shapeManager()->addShape(gui_testing::dictionary(
            u"( name: 'strip' vertexPositions: [ [ 0 0 0 ] [ 10 0 0 ] [ 0 20 0 ] ] uvs: [ [ 0 0 ] [ 1 0 ] [ 0 1 ] ] )"));
    }
    // Looks the shape up on each call, so it sees the manager's current texture coordinates, or
    // null once the shape is deleted.
    shape::Shape* strip() { return db()->shapeManager()->shape(Symbol(u"strip")); }
    video_testing::RecordingCanvas canvas;
};

TEST_F(AssetWidgetsTest, AParticleSystemRunsOnlyWhileAnimating) {
    // With animate 'false' an update leaves the emitter's age at 0, yet its 2 initial particles
    // already exist.
    auto* widget = openPageWith<GUI::ParticleSystemWidget>(u"( particleSystem: 'sparks' animate: 'false' )");
    ParticleSystem* system = widget->system();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->definition()->name(), Symbol(u"sparks"));
    openedPage->update(0.25f);
    EXPECT_EQ(system->emitter(0)->age, 0.0f);   // frozen
    EXPECT_EQ(system->emitter(0)->liveCount(), 2u);
    // Reading again changes only the keys given: the same system now ages by the update's 0.25
    // seconds, and the scale becomes (2, 3).
    widget->read(gui_testing::dictionary(u"( animate: 'true' scale: [ 2 3 ] )"));
    openedPage->update(0.25f);
    EXPECT_FLOAT_EQ(system->emitter(0)->age, 0.25f);
    EXPECT_FALSE(widget->isCullable());
    openedPage->render(canvas);
    EXPECT_EQ(widget->scale(), math::Vector2D(2, 3));

    // A new name replaces the system; a name the factory lacks gets its
    // placeholder, a database the registry lacks none at all.
    testing_support::CaptureStream log;
    widget->read(gui_testing::dictionary(u"( particleSystem: 'missing' )"));
    ASSERT_NE(widget->system(), nullptr);
    EXPECT_EQ(widget->system()->emitterCount(), 0u);
    widget->read(gui_testing::dictionary(u"( database: 'elsewhere' particleSystem: 'sparks' )"));
    EXPECT_EQ(widget->system(), nullptr);
    openedPage->update(0.25f);
    openedPage->render(canvas);
    // Update, render and preload are called with no system; the test passes only if none of them
    // fails.
    widget->preload();
}

TEST_F(AssetWidgetsTest, ShapeWidgetsScrollTheSharedShape) {
    auto* one = openPageWith<GUI::ShapeWidget>(u"( shape: 'strip' scrollTexture: [ 0.25 0 ] )");
    auto* two = new GUI::ShapeWidget();
    two->read(gui_testing::dictionary(u"( shape: 'strip' scrollTexture: [ 0.25 0 ] color: [ 1 0 0 1 ] scale: [ 2 2 ] )"));
    openedPage->addChild(two);
    // Worked: strip's second UV starts at (1, 0); one update through both widgets moves it to 1 +
    // 2 × 0.25 = 1.5, so each widget scrolls its full scrollTexture amount per update, whatever
    // the 0.1 seconds passed.
    openedPage->update(0.1f);
    EXPECT_EQ(strip()->texCoord(1), math::Vector2D(1.5f, 0));   // both scrolled it, once each
    two->setVisible(false);
    openedPage->update(0.1f);
    EXPECT_EQ(strip()->texCoord(1), math::Vector2D(2.0f, 0));   // a hidden one scrolls too
    // Bounds come from the vertex positions, 10 by 20, whatever scale the widget was given.
    EXPECT_EQ(one->localBounds(), math::Rectangle(0, 0, 10, 20));   // unscaled
    EXPECT_EQ(two->localBounds(), math::Rectangle(0, 0, 10, 20));
    // Rendering both widgets, one with a color, must leave the canvas's color stack as deep as
    // before.
    const unsigned colors = canvas.colorStackSize();
    openedPage->render(canvas);
    EXPECT_EQ(canvas.colorStackSize(), colors);

    // A shape the manager lacks, or one it deletes, is no shape.
    two->read(gui_testing::dictionary(u"( shape: 'nothing' )"));
    EXPECT_EQ(two->shape(), nullptr);
    EXPECT_EQ(two->localBounds(), math::Rectangle(0, 0, 0, 0));
    // Deleting every shape clears the first widget's shape too, and the update and render after it
    // run with none.
    db()->shapeManager()->deleteAll();
    EXPECT_EQ(one->shape(), nullptr);
    openedPage->update(0.1f);
    openedPage->render(canvas);
}

}  // namespace
