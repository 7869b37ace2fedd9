/*
 * Tests for drops, which are built from definitions read out of script text. A drop flies from a
 * start to a destination after a delay and along an easing curve, or circles a centre, and it can
 * carry oscillators, a particle system, its own copy of a text and timed script frames. Drawing is
 * checked by what reaches a recording canvas: the extent and alpha of its vertex batch and whether
 * its stacks are balanced afterwards. Further tests cover the drop factory loading a list and
 * refusing unknown names, the database handing that list to its factory, and outlines drawn around
 * billboards. Several tests install global state (a text maker, a game engine, video services, a
 * framework instance) and remove it again before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptFrameList.h"
#include "framework/AssetLists.h"
#include "framework/Framework.h"
#include "math/KeyFrameTestSupport.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropAssets.h"
#include "particleSystem/DropDefinition.h"
#include "particleSystem/DropFactory.h"
#include "particleSystem/DropText.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/Outline.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "particleSystem/ParticleTestSupport.h"
#include "video/Billboard2D.h"
#include "video/View2D.h"
#include "video/RenderGroupTable.h"
#include "video/RendererServices.h"
#include "video/VideoTesting.h"

namespace {

using key_frame_test::scriptDictionary;
using particle_test::countLines;
using particle_test::logOf;

// Reads a drop definition from script text, with no database unless one is given. The read runs
// inside logOf so that anything it reports is caught there and does not reach the test output.
std::unique_ptr<DropDefinition> dropDefinitionOf(const char16_t* text, KorveldDatabase* database = nullptr) {
    auto definition = std::make_unique<DropDefinition>();
    logOf([&] { definition->read(database, scriptDictionary(text)); });
    return definition;
}

// The smallest rectangle around what the canvas's batch holds.
struct Extent {
    // Each minimum starts high and each maximum low, so the first vertex sets all four. An empty
    // batch therefore has a negative width and height.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
    float centerX() const { return (minX + maxX) / 2; }
    float centerY() const { return (minY + maxY) / 2; }
};

// Scans every vertex of the batch for the smallest and largest x and y. Rotation and scaling show
// up as a change of this box.
Extent extentOf(const video::VertexBatch& batch) {
    Extent e;
    for (const auto& vertex : batch.vertices()) {
        e.minX = std::min(e.minX, vertex.x);
        e.maxX = std::max(e.maxX, vertex.x);
        e.minY = std::min(e.minY, vertex.y);
        e.maxY = std::max(e.maxY, vertex.y);
    }
    return e;
}

// Only the first vertex's colour is read. The tests draw one quad in a single colour, so that
// colour stands for the whole batch.
float alphaOf(const video::VertexBatch& batch) { return batch.firstColor().m_a; }

// The canvas's stacks are as they were before a drop drew.
void expectBalanced(const video_testing::RecordingCanvas& canvas) {
    // An empty colour stack and a world stack of one entry show that every push made while drawing
    // was popped again. Zero in m[3] and m[7] of the remaining matrix shows that no shift to the
    // drop's position was left behind.
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
    const math::Matrix& top = canvas.topMatrix(video::Canvas::WORLD);
    EXPECT_NEAR(top.m[3], 0, 1e-3);
    EXPECT_NEAR(top.m[7], 0, 1e-3);
}

// ---- motion ---------------------------------------------------------------------------------------

TEST(DropTest, FlightWithDelayAndLinearEasing) {
    // Flight begins after the delay and takes the rest of the lifespan, here 2 - 0.5 = 1.5 s. At
    // age 0.75 the fraction is 0.25 / 1.5 = 1/6, so x = 150 / 6 = 25. At age 2.0 it is exactly 1,
    // giving x = 150.
    auto definition = dropDefinitionOf(u"(lifespan: 2 delay: 0.5)");
    std::unique_ptr<Drop> drop(definition->create(math::Vector2D(0, 10)));
    drop->setDestination(math::Vector2D(150, 10));
    // The drop reports done only on the step after its age passes the lifespan: at age 2.0 it has
    // arrived but is not done, and at 2.25 it is.
    const struct {
        float age;
        float x;
        bool done;
    } steps[] = {{0.25f, 0, false},  {0.5f, 0, false},  {0.75f, 25, false}, {1.0f, 50, false}, {1.25f, 75, false},
                 {1.5f, 100, false}, {1.75f, 125, false}, {2.0f, 150, false}, {2.25f, 150, true}};
    // Each step adds 0.25 s, so the age values listed here are running sums.
    for (const auto& s : steps) {
        drop->update(0.25f);
        EXPECT_FLOAT_EQ(drop->age(), s.age);
        EXPECT_NEAR(drop->position().x, s.x, 1e-3) << s.age;
        EXPECT_EQ(drop->position().y, 10) << s.age;
        EXPECT_EQ(drop->isDone(), s.done) << s.age;
    }
}

TEST(DropTest, EasingKinds) {
    // With t as the fraction: linear is t, in-out is (1 - cos πt) / 2, in is 1 - cos(πt/2), and
    // out is sin(πt/2). EASING_NONE and the unknown kind 17 both give 0.
    const struct {
        std::int32_t easing;
        float quarter, half;
    } cases[] = {
        {Drop::EASING_NONE, 0, 0},
        {Drop::EASING_LINEAR, 0.25f, 0.5f},
        {Drop::EASING_IN_OUT, (1 - std::cos(3.14159265f / 4)) / 2, 0.5f},
        {Drop::EASING_IN, 1 - std::cos(3.14159265f / 8), 1 - std::cos(3.14159265f / 4)},
        {Drop::EASING_OUT, std::sin(3.14159265f / 8), std::sin(3.14159265f / 4)},
        {17, 0, 0},
    };
    // With lifespan 1 and the default delay, an update of 0.5 s gives the fraction 0.5. The drop's
    // y must then equal 100 times the half-way value of its easing.
    auto definition = dropDefinitionOf(u"(lifespan: 1)");
    for (const auto& c : cases) {
        EXPECT_NEAR(Drop::ease(c.easing, 0.25f), c.quarter, 1e-5) << c.easing;
        EXPECT_NEAR(Drop::ease(c.easing, 0.5f), c.half, 1e-5) << c.easing;
        // The expression c.easing % 17 picks the expected ends. Kinds whose value is a multiple of
        // 17 must give 0 at both ends; every other kind must return 0 for 0 and 1 for 1.
        for (float end : {0.0f, 1.0f}) EXPECT_NEAR(Drop::ease(c.easing, end), c.easing % 17 ? end : 0, 1e-5);
        // The drop moves by the eased fraction.
        std::unique_ptr<Drop> drop(definition->create(math::Vector2D(0, 0)));
        drop->setDestination(math::Vector2D(0, 100));
        drop->setEasing(c.easing);
        drop->update(0.5f);
        EXPECT_NEAR(drop->position().y, 100 * c.half, 1e-3) << c.easing;
    }
}

TEST(DropTest, CirclingTheCentre) {
    // The drop starts 100 units to the right of the centre and turns 90 degrees each second.
    auto definition = dropDefinitionOf(u"(lifespan: -1 rotation: 90 center: [320 240])");
    std::unique_ptr<Drop> drop(definition->create(math::Vector2D(420, 240)));
    EXPECT_EQ(drop->center(), math::Vector2D(320, 240));
    // One second is a quarter turn, which takes the drop from (420, 240) to (320, 140). The turn
    // therefore runs from +x towards -y.
    for (int i = 0; i < 4; ++i) drop->update(0.25f);
    EXPECT_NEAR(drop->position().x, 320, 1e-3);
    EXPECT_NEAR(drop->position().y, 140, 1e-3);
    // Another 9 s makes 10 s in all, which is two and a half turns and ends at the opposite side,
    // (220, 240).
    for (int i = 0; i < 36; ++i) drop->update(0.25f);
    EXPECT_FALSE(drop->isDone());   // a negative lifespan never ends
    EXPECT_NEAR(drop->position().x, 220, 1e-2);   // 10 s: 900 degrees
    EXPECT_NEAR(drop->position().y, 240, 1e-2);
}

TEST(DropTest, LifespanDelayAndExpiry) {
    // Kept after its lifespan, a linear drop flies on past its destination.
    auto timed = dropDefinitionOf(u"(lifespan: 2)");
    // Linear flight over 2 s to x = 100. After 3 s the fraction is 1.5, so x = 150.
    std::unique_ptr<Drop> kept(timed->create(math::Vector2D(0, 0)));
    kept->setDestination(math::Vector2D(100, 0));
    // Without this call the drop would be done once its lifespan has passed.
    kept->setRemoveWhenExpired(false);
    for (int i = 0; i < 3; ++i) kept->update(1);
    EXPECT_FALSE(kept->isDone());
    EXPECT_NEAR(kept->position().x, 150, 1e-3);

    // A negative lifespan with the default delay: t stays 0, the drop stays at its start.
    auto forever = dropDefinitionOf(u"(lifespan: -1)");
    std::unique_ptr<Drop> still(forever->create(math::Vector2D(5, 5)));
    still->setDestination(math::Vector2D(100, 0));
    for (int i = 0; i < 5; ++i) still->update(1);
    EXPECT_EQ(still->position(), math::Vector2D(5, 5));
    EXPECT_FALSE(still->isDone());

    // Inactive: neither ages nor draws.
    auto pictured = dropDefinitionOf(u"(lifespan: 2 billboard: (size: [4 4]))");
    std::unique_ptr<Drop> idle(pictured->create(math::Vector2D(0, 0)));
    // An inactive drop ignores update, so age stays 0, and it draws no vertices.
    idle->setActive(false);
    idle->update(5);
    EXPECT_EQ(idle->age(), 0);
    EXPECT_FALSE(idle->isDone());
    video_testing::RecordingCanvas canvas;
    idle->render(canvas);
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 0u);

    // The start setter moves the drop there.
    idle->setStart(math::Vector2D(7, 8));
    EXPECT_EQ(idle->position(), math::Vector2D(7, 8));
    EXPECT_EQ(idle->start(), math::Vector2D(7, 8));
}

// ---- drawing --------------------------------------------------------------------------------------

TEST(DropTest, DrawnAtItsPositionTurnedAlongItsFlight) {
    // An 8 × 2 picture that turns with the direction of its flight. Each drop is drawn at age 0,
    // so it sits at its start (10, 20) and only the direction towards the destination changes.
    auto definition = dropDefinitionOf(u"(lifespan: 2 alignToVelocity: 'true' billboard: (size: [8 2]))");
    const struct {
        math::Vector2D destination;
        float width, height;
    } cases[] = {
        {{10, 20}, 8, 2},    // no flight: drawn unrotated
        {{110, 20}, 2, 8},   // flying along +x: turned a quarter
        {{10, 120}, 8, 2},   // flying along +y: no turn
    };
    for (const auto& c : cases) {
        std::unique_ptr<Drop> drop(definition->create(math::Vector2D(10, 20)));
        drop->setDestination(c.destination);
        video_testing::RecordingCanvas canvas;
        drop->render(canvas);
        const Extent e = extentOf(canvas.vertexBatch());
        EXPECT_NEAR(e.centerX(), 10, 1e-3);
        EXPECT_NEAR(e.centerY(), 20, 1e-3);
        EXPECT_NEAR(e.width(), c.width, 1e-3) << c.destination.x;
        EXPECT_NEAR(e.height(), c.height, 1e-3) << c.destination.x;
        expectBalanced(canvas);
    }
}

TEST(DropTest, OscillatorsAnimationAndColour) {
    const struct {
        const char* name;
        const char16_t* definition;
        float age;
        // Drawn width of a 4-unit picture: 4 means the scale is untouched, and 8 means it is
        // doubled.
        float size;    // the drawn width of the 4-unit picture
        float alpha;
    } cases[] = {
        {"plain", u"()", 0, 4, 1},
        {"scale", u"(oscillator: (target: 'scale' initialValue: 2 frequency: 0))", 0, 8, 1},
        {"x only", u"(oscillator: (target: 'x' initialValue: 2 frequency: 0))", 0, 8, 1},
        {"alpha", u"(oscillator: (target: 'a' initialValue: 0.5 frequency: 0))", 0, 4, 0.5f},
        {"all colour", u"(oscillator: (target: 'color' initialValue: 0.5 frequency: 0))", 0, 4, 0.5f},
        {"magnitude 0 is never applied", u"(oscillator: (target: 'a' initialValue: 0.5 magnitude: 0))", 0, 4, 1},
        {"within its lifespan", u"(oscillator: (target: 'a' initialValue: 0.5 frequency: 0 lifespan: 1))", 1, 4,
         0.5f},
        {"past its lifespan", u"(oscillator: (target: 'a' initialValue: 0.5 frequency: 0 lifespan: 1))", 1.5f, 4, 1},
        {"an upper-case target does nothing", u"(oscillator: (target: 'A' initialValue: 0.5 frequency: 0))", 0, 4, 1},
        {"the wave", u"(oscillator: (target: 'scale' magnitude: 1 frequency: 3.14159265 offset: 0))", 0.5f, 8, 1},
        {"decayed magnitude", u"(oscillator: (target: 'scale' magnitude: 1 magnitudeDecay: 4 frequency: 3.14159265))",
         0.5f, 4, 1},
        {"animation", u"(animation: (initialColor: [1 1 1 0.25] initialScale: [3 1]))", 0, 12, 0.25f},
    };
    for (const auto& c : cases) {
        std::u16string text = u"(lifespan: -1 billboard: (size: [4 4]) ";
        // The case text without its opening parenthesis is appended to the shared fields. Its own
        // closing parenthesis then closes the whole dictionary.
        text += std::u16string(c.definition + 1);
        auto definition = dropDefinitionOf(text.c_str());
        std::unique_ptr<Drop> drop(definition->create(math::Vector2D(50, 50)));
        // setAge places the drop at the case's age without stepping through updates.
        drop->setAge(c.age);
        video_testing::RecordingCanvas canvas;
        drop->render(canvas);
        ASSERT_EQ(canvas.vertexBatch().vertexCount(), 4u) << c.name;
        EXPECT_NEAR(extentOf(canvas.vertexBatch()).width(), c.size, 1e-3) << c.name;
        EXPECT_NEAR(alphaOf(canvas.vertexBatch()), c.alpha, 1.0f / 255) << c.name;
        expectBalanced(canvas);
    }

    // The drop's own colour tints the picture.
    auto definition = dropDefinitionOf(u"(billboard: (size: [4 4]))");
    std::unique_ptr<Drop> drop(definition->create(math::Vector2D(0, 0)));
    // The drop's alpha of 0.5 multiplies the picture's alpha of 1.
    drop->setColor(Color(1, 1, 1, 0.5f));
    video_testing::RecordingCanvas canvas;
    drop->render(canvas);
    EXPECT_NEAR(alphaOf(canvas.vertexBatch()), 0.5f, 1.0f / 255);
    expectBalanced(canvas);
}

TEST(DropTest, OscillatorTargetsAndWaves) {
    const struct {
        const char16_t* name;
        std::int32_t target;
    } targets[] = {{u"color", 0}, {u"r", 1},        {u"g", 2},     {u"b", 3}, {u"a", 4},
                   {u"scale", 5}, {u"x", 6},        {u"y", 7},     {u"rotation", 8},
                   {u"R", 9},     {u"Scale", 9},    {u"wobble", 9}};
    for (const auto& t : targets) EXPECT_EQ(DropOscillator::targetOf(Symbol(t.name)), t.target);

    DropOscillator wave;
    wave.initialValue = 1;
    wave.magnitude = 2;
    wave.magnitudeDecay = 1;
    wave.frequency = 3;
    wave.frequencyDecay = 1;
    wave.offset = 0.5f;
    // Magnitude and frequency each drop linearly with time. At t = 1 the magnitude is 2 - 1 = 1
    // and the frequency is 3 - 1 = 2, giving 1 + sin(2 + 0.5).
    EXPECT_NEAR(wave.valueAt(1), 1 + 1 * std::sin(1 * 2 + 0.5f), 1e-5);
    // At t = 5 both values would be negative. They are held at 0, leaving only the initial value
    // 1.
    EXPECT_NEAR(wave.valueAt(5), 1, 1e-5);   // both decayed to 0
    // A lifespan left at its default does not end the oscillator.
    EXPECT_FALSE(wave.isFinished(100));
    wave.lifespan = 2;
    EXPECT_FALSE(wave.isFinished(2));
    EXPECT_TRUE(wave.isFinished(2.01f));
    wave.lifespan = -1;
    wave.magnitude = 0;
    // With no lifespan limit, a magnitude of 0 marks the oscillator finished at once. This is why
    // such an oscillator is never applied.
    EXPECT_TRUE(wave.isFinished(0));
}

// ---- particles, text and script frames ------------------------------------------------------------------

TEST(DropTest, TheParticleSystemFollowsTheDrop) {
    // The dictionaries first: making them starts and ends a script system of their own.
    const bang::Dictionary sparksEmitter = scriptDictionary(
        u"(billboard: (size: [2 2]) initialParticles: 1 chargeThreshold: 100 particleLifespan: 10 "
        u"initialColor: [1 1 1 0.5])");
    const bang::Dictionary dropSource = scriptDictionary(u"(lifespan: 4 particleSystem: 'sparks')");
    const bang::Dictionary fogSource = scriptDictionary(u"(particleSystem: 'fog')");

    // Startup with the database in which the drop's particle system name is looked up.
    bang::FrameworkStartUp scripts(false);
    KorveldDatabase& database = scripts.database();
    auto* sparks = new ParticleSystemDefinition(Symbol(u"sparks"));
    auto* emitter = new EmitterDefinition();
    logOf([&] { emitter->read(nullptr, sparksEmitter); });
    sparks->addEmitter(emitter);
    // The sparks definition is registered before the drop definition is read, so the read can
    // resolve the name 'sparks' to it.
    database.particleSystemFactory()->add(sparks);

    auto definition = std::make_unique<DropDefinition>();
    definition->read(&database, dropSource);
    ASSERT_EQ(definition->particleSystem(), sparks);
    std::unique_ptr<Drop> drop(definition->create(math::Vector2D(10, 20)));
    ASSERT_NE(drop->particleSystem(), nullptr);
    // The particle system is placed at the drop's start, with z = 0.
    EXPECT_EQ(drop->particleSystem()->position(), math::Vector3D(10, 20, 0));
    drop->setDestination(math::Vector2D(50, 20));
    drop->update(1);
    // One second of a 4 s flight from x = 10 to x = 50 reaches 10 + 40 / 4 = 20. The system moves
    // with the drop and ages with it, as its one particle's age of 1 shows.
    EXPECT_EQ(drop->particleSystem()->position(), math::Vector3D(20, 20, 0));
    EXPECT_NEAR(drop->particleSystem()->emitter(0)->particles[0].age, 1, 1e-6);

    // In world space the position goes through the current engine's 2D view:
    // two pixels a unit, from 100 pixels to the right.
    framework::installVideoServices(std::make_unique<video::RendererServices>());
    auto* engine = new video_testing::TestEngine();
    video::View2D& view = engine->view();
    view.m_flipY = 0;
    view.m_screenOrigin = math::Vector2D(100, 0);
    view.setSizes(math::Vector2D(400, 300), math::Vector2D(800, 600));
    framework::setCurrentGameEngine(engine);
    drop->setInWorldSpace(true);
    // The second second brings the drop to x = 30. The view gives 100 + 2 × 30 = 160 for x and 2 ×
    // 20 = 40 for y.
    drop->update(1);
    ASSERT_EQ(drop->position(), math::Vector2D(30, 20));
    EXPECT_EQ(drop->particleSystem()->position(), math::Vector3D(160, 40, 0));
    // Teardown runs in the reverse order of setup: first the engine, then the video services, then
    // the render group table.
    framework::deleteCurrentGameEngine();
    framework::installVideoServices(nullptr);
    video::RenderGroupTable::destroyInstance();

    // The particles are drawn after the picture, tinted by the drop's colour.
    drop->setColor(Color(1, 1, 1, 0.5f));
    video_testing::RecordingCanvas canvas;
    drop->render(canvas);
    // The definition has no billboard, so the four vertices are the one particle's quad. The
    // particle's alpha of 0.5 times the drop's 0.5 gives 0.25.
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 4u);
    EXPECT_NEAR(alphaOf(canvas.vertexBatch()), 0.25f, 1.0f / 255);
    expectBalanced(canvas);

    // A name the factory does not hold gets its placeholder (reported once).
    auto missing = std::make_unique<DropDefinition>();
    logOf([&] { missing->read(&database, fogSource); });
    ASSERT_NE(missing->particleSystem(), nullptr);
    // The placeholder has no emitters, so it draws nothing.
    EXPECT_EQ(missing->particleSystem()->emitterCount(), 0u);
}

// Text that notes what is done with it.
struct TextLog {
    std::vector<std::string> lines;
};

// A text that writes one log line for each call. A clone adds an apostrophe to its name, so the
// log tells a drop's copy apart from the definition's own text.
class NotingText : public DropText {
public:
    NotingText(TextLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    DropText* clone() const override { return new NotingText(m_log, m_name + "'"); }
    void setText(const String& text) override { m_log.lines.push_back(m_name + " text " + text.toUtf8()); }
    void update(float step) override { m_log.lines.push_back(m_name + " update " + std::to_string(step)); }
    void render(video::Canvas&) override { m_log.lines.push_back(m_name + " render"); }

private:
    TextLog& m_log;
    std::string m_name;
};

class NotingTextMaker : public DropTextMaker {
public:
    explicit NotingTextMaker(TextLog& log) : m_log(log) {}
    // Names each text after its font symbol.
    DropText* create(KorveldDatabase*, Symbol font, const bang::Dictionary&) override {
        return new NotingText(m_log, font.toString().toUtf8());
    }

private:
    TextLog& m_log;
};

TEST(DropTest, EachDropDrawsItsOwnCopyOfTheText) {
    TextLog log;
    // The maker is used only while definitions are read. Drops created after it is removed still
    // receive their texts by cloning the definition's text.
    installDropTextMaker(std::make_unique<NotingTextMaker>(log));
    auto plain = dropDefinitionOf(u"(lifespan: -1 formattedText: (text: 'hello'))");
    auto big = dropDefinitionOf(u"(lifespan: -1 formattedText: (font: 'big'))");
    installDropTextMaker(nullptr);
    ASSERT_NE(plain->text(), nullptr);

    std::unique_ptr<Drop> drop(plain->create(math::Vector2D(0, 0)));
    std::unique_ptr<Drop> other(big->create(math::Vector2D(0, 0)));
    drop->setTextContent(String(u"42"));
    drop->update(0.5f);
    other->update(0.25f);
    video_testing::RecordingCanvas canvas;
    drop->render(canvas);
    // The first name shows that a definition without a font passes the symbol 'font'. Each drop
    // forwards its content and time step to its own copy. Only the drop that was drawn renders its
    // text, and reading 'hello' wrote no line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"font' text 42", "font' update 0.500000", "big' update 0.250000",
                                                   "font' render"}));

    // Without a maker there is no text, and one log line says so.
    std::unique_ptr<DropDefinition> none;
    const std::string report = logOf([&] {
        none = std::make_unique<DropDefinition>();
        none->read(nullptr, scriptDictionary(u"(formattedText: (font: 'big'))"));
    });
    EXPECT_EQ(none->text(), nullptr);
    // The missing maker is reported once and the definition is still read.
    EXPECT_EQ(countLines(report), 1) << report;
    std::unique_ptr<Drop> textless(none->create(math::Vector2D(0, 0)));
    // Setting content on a drop without text is accepted and has no effect.
    textless->setTextContent(String(u"ignored"));
}

TEST(DropTest, ScriptFramesRunUpToTheAge) {
    // The frame at 0.5 s adds 1 to the global hits and the frame at 1 s adds 10.
    auto definition = dropDefinitionOf(
        u"(lifespan: -1 scriptChannel: (frames: [(type: 'scriptFrame' time: 0.5 code: { end hits: hits 1 + def }) "
        u"(type: 'scriptFrame' time: 1 code: { end hits: hits 10 + def })]))");
    bang::FrameworkStartUp scripts(false);
    bang::ScriptManager& manager = scripts.scriptManager();
    manager.globals().insert(Symbol(u"hits"), bang::Token(0.0f));
    ASSERT_NE(definition->scriptChannel(), nullptr);
    auto hits = [&manager] { return manager.globals().lookup(Symbol(u"hits"))->number(); };

    std::unique_ptr<Drop> drop(definition->create(math::Vector2D(0, 0)));
    drop->update(0.5f);
    // Each update runs the frames from the previous age up to, but not including, the new one. [0,
    // 0.5) leaves out the frame at 0.5.
    EXPECT_EQ(hits(), 0);   // [0, 0.5) holds no frame
    drop->update(0.5f);
    EXPECT_EQ(hits(), 1);
    EXPECT_EQ(drop->scriptTime(), 1.0f);
    // [1, 1.5) runs the frame at 1 s, so 1 + 10 = 11.
    drop->update(0.5f);
    EXPECT_EQ(hits(), 11);

    // Setting the age skips the frames before it.
    std::unique_ptr<Drop> late(definition->create(math::Vector2D(0, 0)));
    late->setAge(0.75f);
    // The run covers [0.75, 1.25): only the frame at 1 s fires, so 11 + 10 = 21.
    late->update(0.5f);
    EXPECT_EQ(hits(), 21);
}

// ---- the factory --------------------------------------------------------------------------------------------

class DropTestApplication : public Framework {
public:
    String applicationName() override { return String(u"DropTest"); }
};

TEST(DropFactoryTest, LoadsTheListAndRefusesUnknownDrops) {
    // The framework instance must exist while the factory lives. The inner braces destroy the
    // factory before destroyInstance runs.
    Framework::setInstance(new DropTestApplication());
    {
        DropFactory factory(nullptr);
        auto* kept = new DropDefinition();
        kept->setName(Symbol(u"kept"));
        factory.add(kept);
        const std::string path = testing_support::fixturePath("particleSystem/drops.!");
        const std::string log = logOf([&] { factory.loadDefinitions(String(string::fromUtf8(path))); });
        // The fixture holds a faulty second element, and the log names it.
        EXPECT_NE(log.find("element 2"), std::string::npos) << log;
        // Four entries: the one added by hand plus coin, orbit and star. Star appears twice in the
        // list, and the later entry replaces the earlier.
        EXPECT_EQ(factory.count(), 4u);
        EXPECT_EQ(factory.dropDefinition(Symbol(u"kept")), kept);   // entries present stay
        ASSERT_TRUE(factory.exists(Symbol(u"coin")));
        const DropDefinition& coin = *factory.dropDefinition(Symbol(u"coin"));
        EXPECT_EQ(coin.lifespan(), 2);
        EXPECT_EQ(coin.delay(), 0.5f);
        EXPECT_TRUE(coin.alignsToVelocity());
        EXPECT_EQ(coin.center(), math::Vector2D(100, 50));
        ASSERT_EQ(coin.oscillatorCount(), 1u);
        EXPECT_EQ(coin.oscillator(0)->target, DropOscillator::TARGET_SCALE);
        EXPECT_EQ(coin.oscillator(0)->frequency, 3);
        EXPECT_EQ(factory.dropDefinition(Symbol(u"orbit"))->rotation(), 90);
        EXPECT_EQ(factory.dropDefinition(Symbol(u"star"))->lifespan(), 3);   // the later one of the name

        container::Vector<Symbol> names;
        // Only names containing 'o' are returned: coin and orbit, but not kept or star.
        factory.names(names, String(u"o"));
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names.get(0), Symbol(u"coin"));
        EXPECT_EQ(names.get(1), Symbol(u"orbit"));

        std::unique_ptr<Drop> drop(factory.createDrop(Symbol(u"orbit"), math::Vector2D(1, 2)));
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(&drop->definition(), factory.dropDefinition(Symbol(u"orbit")));
        EXPECT_EQ(drop->position(), math::Vector2D(1, 2));

        // A drop of a name without definition is refused with a report naming
        // who asked, once for the name.
        Drop* refused = nullptr;
        const std::string report = logOf([&] {
            refused = factory.createDrop(Symbol(u"comet"), math::Vector2D(), u"the raft");
            factory.createDrop(Symbol(u"comet"), math::Vector2D(), u"the raft");
        });
        EXPECT_EQ(refused, nullptr);
        EXPECT_EQ(testing_support::countOf(report, "the raft: drop definition 'comet' not found"), 1u) << report;
        // Two refused requests for the same name produce one report of one line, which names the
        // caller.
        EXPECT_EQ(testing_support::countOf(report, "\n"), 1u) << report;

        factory.removeDefinition(Symbol(u"orbit"));
        // Removing a name that is absent is accepted.
        factory.removeDefinition(Symbol(u"neverThere"));
        EXPECT_FALSE(factory.exists(Symbol(u"orbit")));
        EXPECT_EQ(factory.dropDefinition(Symbol(u"orbit")), nullptr);
    }
    Framework::destroyInstance();
}

TEST(DropFactoryTest, TheDatabaseHandsTheDropListToItsFactory) {
    // The drops accessor is saved here and registered again at the end, so later tests see the
    // registration they had before.
    const framework::AssetManagerAccessor saved = framework::assetManagerAccessor(KorveldDatabase::STEP_DROPS);
    registerDropAssets();
    bang::FrameworkStartUp scripts(false);
    KorveldDatabase& database = scripts.database();
    framework::AssetManagerAccessor accessor = framework::assetManagerAccessor(KorveldDatabase::STEP_DROPS);
    ASSERT_NE(accessor, nullptr);
    // The registered accessor returns the database's own drop factory, and that factory points
    // back to the database.
    EXPECT_EQ(accessor(database), database.dropFactory());
    EXPECT_EQ(database.dropFactory()->database(), &database);
    framework::registerAssetManager(u"drops", saved);
}

// ---- outlines ----------------------------------------------------------------------------------------------

TEST(OutlineTest, TheOutlineIsTheGrownSilhouetteInOneColour) {
    Billboard2D picture;
    // A 10 × 20 picture with scale (2, 1) is 20 × 20 when drawn. An outline of 3 adds 3 on every
    // side: 26 × 26, still centred on (30, 40).
    picture.setSize(math::Vector2D(10, 20));
    picture.setInitialScale(math::Vector2D(2, 1));
    picture.setPosition(30, 40);

    video_testing::RecordingCanvas canvas;
    drawBillboardOutline(picture, canvas, 3, Color(1, 0, 0, 1));
    const Extent e = extentOf(canvas.vertexBatch());
    EXPECT_NEAR(e.width(), 20 + 6, 1e-3);
    EXPECT_NEAR(e.height(), 20 + 6, 1e-3);
    EXPECT_NEAR(e.centerX(), 30, 1e-3);
    EXPECT_NEAR(e.centerY(), 40, 1e-3);
    // The outline is drawn as a flat overlay in the given red. No texture style override is left
    // set on the canvas afterwards.
    EXPECT_EQ(canvas.vertexBatch().settings().m_textureStyle,
              video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    EXPECT_EQ(canvas.constantSourceColor(), Color(1, 0, 0, 1));
    EXPECT_FALSE(canvas.hasTextureStyleOverride());
    EXPECT_EQ(picture.initialScale(), math::Vector2D(2, 1));   // the billboard itself is left alone

    // Grown alone it keeps its own texture style; an empty axis keeps its scale.
    Billboard2D flat;
    flat.setSize(math::Vector2D(10, 0));
    video_testing::RecordingCanvas plain;
    // Growing by 1 on each side makes the width 10 + 2 = 12. Without the outline call the
    // billboard keeps the normal texture style.
    drawGrownBillboard(flat, plain, 1);
    EXPECT_NEAR(extentOf(plain.vertexBatch()).width(), 12, 1e-3);
    EXPECT_EQ(plain.vertexBatch().settings().m_textureStyle, video::RenderState::TEXTURE_STYLE_NORMAL);
}

}  // namespace
