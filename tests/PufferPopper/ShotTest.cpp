// The shots' flight and what each kind does to what it hits.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChainTesting.h"
#include "PufferPopper/source/Ammo.h"
#include "PufferPopper/source/Chain.h"
#include "framework/Input.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "particleSystem/ParticleSystem.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/VideoTesting.h"

namespace pufferpopper_testing {
namespace {

// A recording canvas that also keeps every mesh drawn: its corners, texture
// coordinates, texture and the canvas colour it was tinted with.
class MeshRecordingCanvas : public video_testing::RecordingCanvas {
public:
    struct DrawnMesh {
        std::vector<math::Vector3D> corners;
        std::vector<math::Vector2D> texCoords;
        Texture* texture = nullptr;
        Color tint;
    };
    void renderMesh(mesh::Mesh& drawn) override {
        DrawnMesh kept;
        const mesh::MeshDefinition& data = *drawn.definition();
        for (std::uint32_t i = 0; i < data.vertexCount(); ++i) {
            kept.corners.push_back(data.position(i));
            kept.texCoords.push_back(data.texCoord(i));
        }
        kept.texture = data.partCount() > 0 ? data.part(0)->texture() : nullptr;
        kept.tint = topColor();
        meshes.push_back(kept);
    }
    std::vector<DrawnMesh> meshes;
};

class ShotTest : public ChainTest {
protected:
    // A level whose one track runs across the screen at z = -10, from
    // x = -30 to 30, sending nothing itself; the aim straight up.
    pufferPopper::Level& crossLevel() {
        pufferPopper::Level& level = readLevel(
            u"( numColors: 3 tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ "
            u"[ -31 0 -10 ] [ -30 0 -10 ] [ 30 0 -10 ] [ 31 0 -10 ] ] ) ) maxChains: 0 ) ] )");
        level.setHintsEnabled(false);
        level.setState(1);
        framework::Input::instance()->setMousePosition(math::Point(400, 400));
        level.updateAim();
        return level;
    }
    // Fires the loaded shot and updates it until it ends (at most 4 s).
    static pufferPopper::Ammo& fly(pufferPopper::Level& level, pufferPopper::Ammo* shot) {
        level.setLoadedShot(shot);
        shot->update(STEP);
        shot->fire();
        for (int i = 0; i < 121 && shot->state() != pufferPopper::Ammo::FINISHED; ++i) shot->update(STEP);
        return *shot;
    }
    static std::uint32_t popped(const pufferPopper::Chain& chain) {
        std::uint32_t count = 0;
        for (std::uint32_t i = 0; i < chain.bubbleCount(); ++i) count += chain.bubbleAt(i).isPopped() ? 1 : 0;
        return count;
    }
};

TEST_F(ShotTest, ABubbleShotJoinsTheChainItHits) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}, 25.0f);
    pufferPopper::Bubble bubble;
    bubble.setColor(2);
    bubble.setRadius(0.5f);
    pufferPopper::Ammo& shot = fly(level, new pufferPopper::AmmoBubble(bubble));
    EXPECT_EQ(shot.state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(chain.bubbleCount(), 12u);
    EXPECT_EQ(popped(chain), 0u);
}

// Fired through the level and flown by its frames into a chain at rest, a
// bubble shot goes in where it first touched the chain: beside the bubble it
// met, in front of it when it met the bubble's front half and behind it when
// it met the back half (the track runs along +x), drawn first within a
// bubble's radius of the point of contact. Each depth of the chain puts that
// point at another moment of a frame's flight.
TEST_F(ShotTest, AShotFlownIntoARestingChainGoesInWhereItFirstTouchedIt) {
    struct Case {
        float bubbleX;   // the middle bubble's centre, left or right of the shot's line
        float depth;     // the track's z
        bool inFront;
    };
    const Case cases[] = {{-0.3f, -10.0f, true}, {0.3f, -10.0f, false}, {-0.3f, -10.5f, true},
                          {0.3f, -10.5f, false}, {-0.3f, -11.0f, true}, {0.3f, -11.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bubble at x " << c.bubbleX << ", depth " << c.depth);
        const std::string z = std::to_string(c.depth);
        pufferPopper::Level& level = readLevel(string::fromUtf8(
            "( numColors: 3 tracks: [ ( path: ( type: 'bspline' spline: ( type: 'catmullRom3D' points: [ [ -31 0 " + z +
            " ] [ -30 0 " + z + " ] [ 30 0 " + z + " ] [ 31 0 " + z + " ] ] ) ) maxChains: 0 ) ] )").text());
        level.setHintsEnabled(false);
        level.setState(1);
        level.setStopTime(1000.0f);   // the chain rests
        framework::Input::instance()->setMousePosition(math::Point(400, 400));
        // Three colours in a row: the shot makes no run, whatever its colour.
        pufferPopper::Chain& chain = placeChain(level.track(0), {0, 1, 2}, 30.0f + c.bubbleX - 1.0f);
        const math::Vector3D met = chain.bubbleAt(1).position();
        level.update(STEP);
        const math::Vector3D from = level.loadedShot()->launchPosition();
        const math::Vector3D along = level.aimDirection();
        ASSERT_NEAR(along.x, 0.0f, 1e-3f) << "straight up the screen";
        // Where the shot's sphere first touches the bubble's.
        const math::Vector3D gap = met - from;
        const float t = gap.dot(along) - std::sqrt(1.0f - (gap.lengthSquared() - gap.dot(along) * gap.dot(along)));
        const math::Vector3D touched = from + math::scaled(along, t);

        framework::Event click(framework::Event::MOUSE_BUTTON_DOWN, math::Point(400, 400), 1);
        click.setButton(1);
        ASSERT_TRUE(level.handleEvent(click));
        for (int i = 0; i < 90 && chain.bubbleCount() == 3; ++i) level.update(STEP);
        ASSERT_EQ(chain.bubbleCount(), 4u);
        const std::uint32_t inserted = c.inFront ? 2 : 1;
        EXPECT_TRUE(chain.bubbleAt(inserted).isSettling());
        EXPECT_EQ(chain.bubbleAt(c.inFront ? 1 : 2).position(), met) << "the bubble met stays";
        const math::Vector3D drawn = chain.bubbleAt(inserted).renderPosition();
        EXPECT_LE((drawn - touched).length(), 0.5f)
            << "drawn at " << drawn.x << " " << drawn.z << ", touched at " << touched.x << " " << touched.z;
    }
}

TEST_F(ShotTest, ABubbleShotIntoAPufferPops) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), {}, 30.0f);
    chain.puffer().setAge(2.5f);   // past its intro, at the surface straight ahead
    chain.puffer().setPosition(math::Vector3D(0.0f, 0.0f, -10.0f));
    pufferPopper::Bubble bubble;
    bubble.setColor(0);
    bubble.setRadius(0.5f);
    const unsigned pops = noteCount("bubblePop");
    pufferPopper::Ammo& shot = fly(level, new pufferPopper::AmmoBubble(bubble));
    EXPECT_EQ(shot.state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(noteCount("bubblePop"), pops + 1);
    EXPECT_EQ(chain.bubbleCount(), 0u);
    EXPECT_NEAR(dynamic_cast<pufferPopper::AmmoBubble&>(shot).bubble().position().z, -10.0f, 1.0f);
}

TEST_F(ShotTest, TheBombPopsEveryBubbleWithinSixUnitsOnceAndNothingWhenItMisses) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), std::vector<std::int32_t>(41, 0), 10.0f);   // x = -20 ... 20
    auto* bomb = new pufferPopper::AmmoAreaBomb();
    fly(level, bomb);
    EXPECT_EQ(bomb->state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(noteCount("areaBomb"), 1u);
    for (std::uint32_t i = 0; i < chain.bubbleCount(); ++i) {
        const float apart = (chain.bubbleAt(i).position() - bomb->position()).length();
        if (std::abs(apart - 6.0f) < 0.01f) continue;
        EXPECT_EQ(chain.bubbleAt(i).isPopped(), apart < 6.0f) << i;
    }
    EXPECT_GE(popped(chain), 11u);

    // Aimed past the chain's end: it leaves the play area without a burst.
    pufferPopper::Level& empty = crossLevel();
    fly(empty, new pufferPopper::AmmoAreaBomb());
    EXPECT_EQ(noteCount("areaBomb"), 1u);
}

TEST_F(ShotTest, TheStarsPathIgnoresBubblesAndItPopsAtMostOneAFrame) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Chain& chain = placeChain(level.track(0), std::vector<std::int32_t>(21, 1), 20.0f);
    auto* star = new pufferPopper::AmmoStarfish();
    level.setLoadedShot(star);
    star->update(STEP);
    ASSERT_EQ(star->aimPath().size(), 1u);
    EXPECT_NEAR(level.worldToScreen(star->aimPath().segment(0).end).y, level.fadeoutScreenY().m_second, 0.5f);
    star->fire();
    std::uint32_t before = 0;
    for (int i = 0; i < 121 && star->state() != pufferPopper::Ammo::FINISHED; ++i) {
        star->update(STEP);
        const std::uint32_t now = popped(chain);
        EXPECT_LE(now, before + 1);
        before = now;
    }
    EXPECT_EQ(star->state(), pufferPopper::Ammo::FINISHED) << "it flies on to the far edge";
    EXPECT_GE(popped(chain), 1u);
}

TEST_F(ShotTest, SpreadPebblesFlyingBackAreDeadAtOnceAndAllDieAfterFourSeconds) {
    pufferPopper::Level& level = crossLevel();
    // Snapped to 80 degrees right: pebbles turned past 90 would fly back.
    framework::Input::instance()->setMousePosition(math::Point(799, 48));
    level.updateAim();
    auto* spread = new pufferPopper::AmmoSpread();
    level.setLoadedShot(spread);
    spread->fire();
    for (std::uint32_t i = 0; i < pufferPopper::AmmoSpread::PEBBLES; ++i)
        EXPECT_EQ(spread->pebble(i).alive, spread->pebble(i).velocity.z < 0.0f) << i;

    // With nothing to hit and a far edge out of reach, all die after 4 s.
    pufferPopper::Level& open = readLevel(u"( fadeoutScreenY: [ 100000 100000 ] )");
    open.setState(1);
    framework::Input::instance()->setMousePosition(math::Point(400, 400));
    open.updateAim();
    auto* far = new pufferPopper::AmmoSpread();
    open.setLoadedShot(far);
    far->fire();
    std::uint32_t alive = 0;
    for (std::uint32_t i = 0; i < pufferPopper::AmmoSpread::PEBBLES; ++i) alive += far->pebble(i).alive ? 1 : 0;
    ASSERT_GT(alive, 0u);
    const unsigned before = noteCount("spreadShot");
    int frames = 0;
    while (far->state() != pufferPopper::Ammo::FINISHED && frames < 200) {
        far->update(STEP);
        ++frames;
    }
    runScripts();
    EXPECT_EQ(frames, 122);   // the first update past 4 s
    EXPECT_EQ(noteCount("spreadShot") - before, alive);
}

TEST_F(ShotTest, AStoppingObjectEndsTheAimPathAndPopsABubbleShot) {
    pufferPopper::Level& level = readLevel(
        u"( objects: [ ( definition: 'rock' translation: [ 0 0 -12 ] ) ] )");
    level.setHintsEnabled(false);
    level.setState(1);
    framework::Input::instance()->setMousePosition(math::Point(400, 400));
    level.updateAim();
    pufferPopper::Bubble bubble;
    bubble.setColor(0);
    bubble.setRadius(0.5f);
    auto* shot = new pufferPopper::AmmoBubble(bubble);
    level.setLoadedShot(shot);
    shot->update(STEP);
    // The rock ahead ends the path at the contact point it reports (the
    // nearest point of the sweep to its centre).
    ASSERT_EQ(shot->aimPath().size(), 1u);
    EXPECT_NEAR(shot->aimPath().segment(0).end.z, -12.0f, 0.2f);
    EXPECT_NEAR(shot->aimPath().segment(0).end.x, 0.0f, 0.2f);
    const unsigned pops = noteCount("bubblePop");
    shot->fire();
    for (int i = 0; i < 60 && shot->state() != pufferPopper::Ammo::FINISHED; ++i) shot->update(STEP);
    EXPECT_EQ(shot->state(), pufferPopper::Ammo::FINISHED);
    EXPECT_EQ(noteCount("bubblePop"), pops + 1) << "the shot's bubble pops on the rock";
}

TEST_F(ShotTest, AnObjectBeyondTheWindowsSideDoesNotStopTheAimPath) {
    // Where the path aimed far right meets the window's right side.
    auto edgeOf = [&](const std::u16string& objects) {
        pufferPopper::Level& level = readLevel((u"( objects: [ " + objects + u" ] )").c_str());
        level.setState(1);
        framework::Input::instance()->setMousePosition(math::Point(790, 60));
        level.updateAim();
        pufferPopper::Ammo& shot = *level.loadedShot();
        shot.update(STEP);
        return std::pair{shot.aimPath().size(), shot.aimPath().segment(0)};
    };
    const auto [bounces, first] = edgeOf(u"");
    ASSERT_GE(bounces, 2u);
    // A rock 4 units past the edge along the same line: outside the columns.
    const math::Vector3D past = first.end + math::scaled(first.end - first.start, 4.0f / first.length);
    std::u16string rock = u"( definition: 'rock' translation: [ ";
    for (float value : {past.x, past.y, past.z}) rock += string::fromUtf8(std::to_string(value)).text() + std::u16string(u" ");
    const auto [withRock, firstWithRock] = edgeOf(rock + u"] )");
    EXPECT_EQ(withRock, bounces);
    EXPECT_NEAR(firstWithRock.end.x, first.end.x, 1e-3f);
}

TEST_F(ShotTest, InDangerHalfTheNewShotsTakeAColourOfTheNearestFrontChain) {
    pufferPopper::Level& level = crossLevel();
    pufferPopper::options().dangerDistance = 1000.0f;
    placeChain(level.track(0), {2, 2, 2}, 30.0f);
    ASSERT_TRUE(level.isInDanger());
    unsigned twos = 0;
    for (int i = 0; i < 400; ++i) twos += level.chooseShotColor() == 2 ? 1 : 0;
    // Half from the chain, and one in three of the other half by chance.
    EXPECT_NEAR(twos / 400.0f, 0.5f + 0.5f / 3.0f, 0.08f);
    // An empty front chain: any colour.
    pufferPopper::Level& empty = crossLevel();
    placeChain(empty.track(0), {}, 30.0f);
    twos = 0;
    for (int i = 0; i < 400; ++i) twos += empty.chooseShotColor() == 2 ? 1 : 0;
    EXPECT_NEAR(twos / 400.0f, 1.0f / 3.0f, 0.08f);
}

TEST_F(ShotTest, ABubbleShotTakesAColourAChainStillHolds) {
    pufferPopper::Level& level = crossLevel();
    placeChain(level.track(0), {1, 1, 1}, 1.0f);
    pufferPopper::AmmoBubble& loaded = *level.loadedBubbleShot();
    loaded.bubble().setColor(2);
    loaded.update(STEP);
    EXPECT_EQ(loaded.bubble().color(), 1);
    EXPECT_FLOAT_EQ(loaded.displayScale(), 1.0f);
    EXPECT_FLOAT_EQ(level.nextShot()->displayScale(), 0.5f);
}

// The beam: for each segment of the aim path a strip laid flat along it,
// "beamGlow" in the shot's colour and then "beamCore" in white; its far end
// takes the texture's bottom row only on the last segment.
TEST_F(ShotTest, TheBeamIsAStripAlongEachSegmentGlowInTheShotsColourThenCoreInWhite) {
    Texture* glow = addTexture(u"beamGlow");
    Texture* core = addTexture(u"beamCore");
    pufferPopper::options().beamWidth = 0.4f;
    pufferPopper::Level& level = crossLevel();
    pufferPopper::Bubble bubble;
    bubble.setColor(2);
    bubble.setRadius(0.5f);
    auto* shot = new pufferPopper::AmmoBubble(bubble);
    level.setLoadedShot(shot);
    shot->update(STEP);
    ASSERT_EQ(shot->aimPath().size(), 1u);
    MeshRecordingCanvas canvas;
    shot->render3D(canvas, Symbol::empty());
    ASSERT_EQ(canvas.meshes.size(), 2u);
    const pufferPopper::AimSegment& up = shot->aimPath().segment(0);
    const MeshRecordingCanvas::DrawnMesh& first = canvas.meshes[0];
    EXPECT_EQ(first.texture, glow);
    EXPECT_EQ(first.tint, pufferPopper::colorOf(2));
    EXPECT_EQ(canvas.meshes[1].texture, core);
    EXPECT_EQ(canvas.meshes[1].tint, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Straight up the screen (towards -z): 0.2 to either side in x.
    ASSERT_EQ(first.corners.size(), 4u);
    const math::Vector3D expected[4] = {up.start + math::Vector3D(-0.2f, 0.0f, 0.0f),
                                        up.start + math::Vector3D(0.2f, 0.0f, 0.0f),
                                        up.end + math::Vector3D(-0.2f, 0.0f, 0.0f),
                                        up.end + math::Vector3D(0.2f, 0.0f, 0.0f)};
    const math::Vector2D uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_NEAR((first.corners[i] - expected[i]).length(), 0.0f, 1e-3f) << i;
        EXPECT_EQ(first.texCoords[i], uv[i]) << i;
    }

    // Aimed at a side: the path bounces, and only its last segment's far end
    // reaches the texture's bottom row.
    framework::Input::instance()->setMousePosition(math::Point(790, 60));
    level.updateAim();
    shot->update(STEP);
    const std::uint32_t segments = shot->aimPath().size();
    ASSERT_GE(segments, 2u);
    MeshRecordingCanvas bounced;
    shot->render3D(bounced, Symbol::empty());
    ASSERT_EQ(bounced.meshes.size(), 2u * segments);
    for (std::uint32_t i = 0; i < segments; ++i) {
        const float far = i + 1 == segments ? 0.0f : 0.5f;
        EXPECT_FLOAT_EQ(bounced.meshes[2 * i].texCoords[2].y, far) << i;
        EXPECT_FLOAT_EQ(bounced.meshes[2 * i + 1].texCoords[3].y, far) << i;
        const pufferPopper::AimSegment& segment = shot->aimPath().segment(i);
        const math::Vector3D middle = math::scaled(bounced.meshes[2 * i].corners[0] + bounced.meshes[2 * i].corners[1], 0.5f);
        EXPECT_NEAR((middle - segment.start).length(), 0.0f, 1e-3f) << i;
    }
}

// The beam drawn by OpenGL under the level's camera: the glow in the shot's
// colour along the path (the core here a clear picture), nothing beside it.
TEST_F(ShotTest, OnTheDeviceTheBeamShowsInTheShotsColourAlongItsPath) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pufferPopper::options().beamWidth = 1.0f;
    pufferPopper::Level& level = crossLevel();   // nothing in the way: straight up to the far edge
    video::Window::destroyInstance();            // the device's window in place of the sized one
    video::DirectXCanvas::installGeometryDrawing();
    ASSERT_TRUE(video_testing::installGLRenderer());
    video::DirectXCanvas* canvas = video_testing::beginGLCanvas(Color(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(canvas, nullptr);
    addTexture(u"beamGlow");
    auto clear = std::make_unique<surface::Surface>();
    clear->allocate(16, 16, surface::RGBA8888);
    clear->fill(255, 255, 255, 0);
    database->textureManager()->add(new TextureSimple(database, Symbol(u"beamCore"), std::move(clear)));
    pufferPopper::Bubble bubble;
    bubble.setColor(1);
    bubble.setRadius(0.5f);
    auto* shot = new pufferPopper::AmmoBubble(bubble);
    level.setLoadedShot(shot);
    shot->update(STEP);
    ASSERT_EQ(shot->aimPath().size(), 1u);
    video::Camera& camera = *level.camera();
    camera.apply(*canvas);
    shot->render3D(*canvas, Symbol::empty());
    canvas->flushBatch();
    const pufferPopper::AimSegment& up = shot->aimPath().segment(0);
    const Color expected = pufferPopper::colorOf(1);
    const video_testing::Rgb glow{static_cast<std::uint8_t>(expected.m_r * 255.0f + 0.5f),
                                  static_cast<std::uint8_t>(expected.m_g * 255.0f + 0.5f),
                                  static_cast<std::uint8_t>(expected.m_b * 255.0f + 0.5f)};
    for (float along : {0.2f, 0.5f}) {
        const math::Vector3D on = up.start + math::scaled(up.end - up.start, along);
        EXPECT_TRUE(video_testing::nearRgb(video_testing::pixelUnder(*canvas, camera, on), glow)) << along;
        EXPECT_TRUE(video_testing::nearRgb(
            video_testing::pixelUnder(*canvas, camera, on + math::Vector3D(2.0f, 0.0f, 0.0f)), {0, 0, 0}))
            << along;
    }
    camera.unapply(*canvas);
}

// Most of the beam's pictures is transparent, and each strip is drawn only
// within rectangles round the line its picture shows: on the device the
// pixels come out exactly as the whole strips draw them (here with no window
// to clip with), the path straight up, bouncing off a side and slanting.
TEST_F(ShotTest, OnTheDeviceTheClippedBeamDrawsTheSamePixelsAsTheWholeStrips) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    pufferPopper::options().beamWidth = 4.0f;
    pufferPopper::Level& level = crossLevel();
    video::Window::destroyInstance();
    video::DirectXCanvas::installGeometryDrawing();
    ASSERT_TRUE(video_testing::installGLRenderer());
    video::DirectXCanvas* canvas = video_testing::beginGLCanvas(Color(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(canvas, nullptr);
    // A line down the middle of a transparent picture, fading to its sides.
    auto line = [this](const char16_t* name, std::uint32_t from, std::uint32_t to) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(64, 64, surface::RGBA8888);
        pixels->fill(255, 255, 255, 0);
        for (std::uint32_t y = 0; y < 64; ++y)
            for (std::uint32_t x = from; x <= to; ++x)
                pixels->setPixel(x, y, 255, 255, 255, static_cast<std::uint8_t>(40 + 200 * (x - from) / (to - from)));
        database->textureManager()->add(new TextureSimple(database, Symbol(name), std::move(pixels)));
    };
    line(u"beamGlow", 24, 39);
    line(u"beamCore", 29, 34);
    pufferPopper::Bubble bubble;
    bubble.setColor(1);
    bubble.setRadius(0.5f);
    auto* shot = new pufferPopper::AmmoBubble(bubble);
    level.setLoadedShot(shot);
    video::Camera& camera = *level.camera();
    auto draw = [&](bool window) {
        video::Window* kept = video::Window::instance();
        if (!window) video::Window::setInstance(nullptr);
        canvas->setClearColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
        canvas->clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH);
        camera.apply(*canvas);
        shot->render3D(*canvas, Symbol::empty());
        canvas->flushBatch();
        camera.unapply(*canvas);
        video::Window::setInstance(kept);
        surface::Surface frame;
        EXPECT_TRUE(canvas->screenshot(math::Rectangle(0.0f, 0.0f, 800.0f, 600.0f), frame));
        return std::vector<std::uint8_t>(frame.pixels(), frame.pixels() + 800 * 600 * 4);
    };
    for (const math::Point aim : {math::Point(400, 60), math::Point(790, 60), math::Point(120, 300)}) {
        framework::Input::instance()->setMousePosition(aim);
        level.updateAim();
        shot->update(STEP);
        const std::vector<std::uint8_t> clipped = draw(true);
        const std::vector<std::uint8_t> whole = draw(false);
        ASSERT_EQ(clipped.size(), whole.size());
        std::size_t differing = 0, lit = 0;
        for (std::size_t i = 0; i < whole.size(); i += 4) {
            differing += std::equal(&clipped[i], &clipped[i] + 3, &whole[i]) ? 0 : 1;
            lit += whole[i] != 0 || whole[i + 1] != 0 || whole[i + 2] != 0 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << aim.x << " " << aim.y;
        EXPECT_GT(lit, 1000u) << aim.x << " " << aim.y;
    }
}

// The missile's beam runs through the rainbow at half strength; the waiting
// shot draws no beam.
TEST_F(ShotTest, TheMissilesBeamRunsThroughTheRainbowAtHalfStrength) {
    pufferPopper::Level& level = crossLevel();
    auto* missile = new pufferPopper::AmmoRainbowMissile();
    level.setLoadedShot(missile);
    for (float elapsed : {0.0f, 0.2f, 0.6f}) {
        SCOPED_TRACE(elapsed);
        do missile->update(STEP);
        while (missile->stateTime() < elapsed);
        MeshRecordingCanvas canvas;
        missile->render3D(canvas, Symbol::empty());
        ASSERT_EQ(canvas.meshes.size(), 2u * missile->aimPath().size());
        ASSERT_FALSE(canvas.meshes.empty());
        const float hue = static_cast<float>(static_cast<int>(missile->stateTime() * 720.0f) % 360);
        Color expected = Color::fromHSVA(hue, 1.0f, 1.0f, 1.0f);
        expected *= Color(1.0f, 1.0f, 1.0f, 0.5f);
        EXPECT_EQ(canvas.meshes[0].tint, expected);
        EXPECT_EQ(canvas.meshes[1].tint, Color(1.0f, 1.0f, 1.0f, 0.5f));
    }
    auto* waiting = new pufferPopper::AmmoRainbowMissile();
    level.setNextShot(waiting);
    waiting->update(STEP);
    MeshRecordingCanvas canvas;
    waiting->render3D(canvas, Symbol::empty());
    EXPECT_TRUE(canvas.meshes.empty());
}

// Each pebble trails a spark: it follows the pebble while the pebble lives
// and stops when it dies; a pebble dead from the start leaves none behind.
TEST_F(ShotTest, EachSpreadPebbleTrailsASparkThatStopsWhenThePebbleDies) {
    pufferPopper::Level& level = crossLevel();
    framework::Input::instance()->setMousePosition(math::Point(799, 48));   // some pebbles fly back
    level.updateAim();
    auto* spread = new pufferPopper::AmmoSpread();
    level.setLoadedShot(spread);
    spread->fire();
    ASSERT_EQ(spread->trails().sparkCount(), pufferPopper::AmmoSpread::PEBBLES);
    unsigned deadAtOnce = 0;
    for (std::uint32_t i = 0; i < pufferPopper::AmmoSpread::PEBBLES; ++i) {
        EXPECT_EQ(spread->trails().spark(i)->isArrived(), !spread->pebble(i).alive) << i;
        deadAtOnce += spread->pebble(i).alive ? 0 : 1;
    }
    ASSERT_GT(deadAtOnce, 0u);
    ASSERT_LT(deadAtOnce, pufferPopper::AmmoSpread::PEBBLES);
    for (int frame = 0; frame < 5; ++frame) spread->update(STEP);
    for (std::uint32_t i = 0; i < pufferPopper::AmmoSpread::PEBBLES; ++i) {
        if (!spread->pebble(i).alive) continue;
        EXPECT_EQ(spread->trails().spark(i)->position(), spread->pebble(i).position) << i;
        EXPECT_FALSE(spread->trails().spark(i)->isArrived()) << i;
    }
    video_testing::RecordingCanvas canvas;
    spread->render3D(canvas, Symbol::empty());
    canvas.flushBatch();
    EXPECT_FALSE(canvas.batches.empty()) << "the trails and pebbles are drawn in flight";
    for (int frame = 0; frame < 200 && spread->state() != pufferPopper::Ammo::FINISHED; ++frame) spread->update(STEP);
    ASSERT_EQ(spread->state(), pufferPopper::Ammo::FINISHED);
    for (std::uint32_t i = 0; i < pufferPopper::AmmoSpread::PEBBLES; ++i)
        EXPECT_TRUE(spread->trails().spark(i)->isArrived()) << i;
}

// The bomb's fuse burns from the moment the bomb is made, in every state;
// the star's sparkle trail starts when it is fired and runs in flight.
TEST_F(ShotTest, TheBombsFuseBurnsInEveryStateAndTheStarsTrailRunsInFlight) {
    addDataParticleSystems({u"cocoBombFuse", u"sparkleTrail"});
    pufferPopper::Level& level = crossLevel();
    auto* bomb = new pufferPopper::AmmoAreaBomb();
    ASSERT_NE(bomb->fuse(), nullptr);
    ASSERT_GT(bomb->fuse()->emitterCount(), 0u);
    const Emitter& sparks = *bomb->fuse()->emitter(0);
    level.setNextShot(bomb);
    for (int frame = 0; frame < 10; ++frame) bomb->update(STEP);
    EXPECT_NEAR(sparks.age, 10 * STEP, 1e-4f);
    EXPECT_GT(sparks.count, 0);
    bomb->fire();
    bomb->update(STEP);
    EXPECT_NEAR(sparks.age, 11 * STEP, 1e-4f);
    video_testing::RecordingCanvas canvas;
    bomb->render3D(canvas, Symbol::empty());
    canvas.flushBatch();
    std::size_t drawn = 0;
    for (const video_testing::RecordedBatch& batch : canvas.batches) drawn += batch.vertices.size();
    EXPECT_GT(drawn, 4u) << "the nut and its fuse's sparks";

    auto* star = new pufferPopper::AmmoStarfish();
    level.setLoadedShot(star);
    star->update(STEP);
    EXPECT_EQ(star->trail(), nullptr);
    star->fire();
    ASSERT_NE(star->trail(), nullptr);
    ASSERT_GT(star->trail()->emitterCount(), 0u);
    for (int frame = 0; frame < 3; ++frame) star->update(STEP);
    EXPECT_NEAR(star->trail()->emitter(0)->age, 3 * STEP, 1e-4f);
}

// The dotted preview along a loaded shot's path: a row of its picture, the
// spread's pebbles half the size of the bomb's nuts.
TEST_F(ShotTest, TheSpreadsPreviewPebblesAreHalfTheSizeOfTheBombsNuts) {
    pufferPopper::Level& level = crossLevel();
    auto widthDrawn = [&](pufferPopper::Ammo* shot) {
        level.setLoadedShot(shot);
        shot->update(STEP);
        video_testing::RecordingCanvas canvas;
        shot->render3D(canvas, Symbol::empty());
        canvas.flushBatch();
        float left = 1e9f, right = -1e9f;
        for (const video_testing::RecordedBatch& batch : canvas.batches)
            for (const video_testing::RecordedVertex& v : batch.vertices) {
                left = std::min(left, v.x);
                right = std::max(right, v.x);
            }
        return right - left;
    };
    const float nuts = widthDrawn(new pufferPopper::AmmoAreaBomb());
    const float pebbles = widthDrawn(new pufferPopper::AmmoSpread());
    ASSERT_GT(nuts, 0.0f);
    EXPECT_NEAR(pebbles / nuts, 0.5f, 0.01f);
}

// The shots' and sparks' skeletons come from the game's own data: drawn, and
// none of them missing.
TEST_F(ShotTest, TheShotsSkeletonsComeFromTheGamesData) {
    for (const char* name : {"rainbowMissile", "starburstRotate", "spark"}) {
        const std::string file = std::string("config/skeletons/") + name + ".bin";
        std::filesystem::create_directories(std::filesystem::path(data.file(file)).parent_path());
        std::filesystem::copy_file(testing_support::sourcePath("data/" + file), data.file(file));
    }
    pufferPopper::Level& level = crossLevel();
    auto verticesDrawn = [](pufferPopper::Ammo& shot) {
        video_testing::RecordingCanvas canvas;
        shot.render3D(canvas, Symbol::empty());
        canvas.flushBatch();
        std::size_t count = 0;
        for (const video_testing::RecordedBatch& batch : canvas.batches) count += batch.vertices.size();
        return count;
    };
    testing_support::CaptureStream log;
    auto* missile = new pufferPopper::AmmoRainbowMissile();
    level.setLoadedShot(missile);
    missile->update(STEP);
    const std::size_t loaded = verticesDrawn(*missile);
    missile->fire();
    missile->update(STEP);
    const std::size_t flying = verticesDrawn(*missile);
    auto* star = new pufferPopper::AmmoStarfish();
    level.setLoadedShot(star);
    star->update(STEP);
    const std::size_t starLoaded = verticesDrawn(*star);
    star->fire();
    star->update(STEP);
    const std::size_t starFlying = verticesDrawn(*star);
    auto* spread = new pufferPopper::AmmoSpread();
    level.setLoadedShot(spread);
    spread->fire();
    spread->update(STEP);
    const std::size_t sparks = verticesDrawn(*spread);
    const std::string text = log.text();
    EXPECT_EQ(text.find("Skeleton"), std::string::npos) << text;
    EXPECT_GT(loaded, flying) << "loaded, the missile shows over its starburst";
    EXPECT_GT(flying, 0u);
    EXPECT_GT(starLoaded, starFlying) << "loaded, the star lies on its starburst";
    EXPECT_GT(sparks, 0u);
}

}  // namespace
}  // namespace pufferpopper_testing
