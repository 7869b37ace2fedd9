/*
 * Checks Effect3D, the Effect3DList that runs and removes effects, and the named Effect3DLists,
 * using a fake particle backend. SetUp installs FakeParticles, so every effect made during a test
 * gets a FakeSystem. That system records its updates, its emitting flag and the canvas state seen
 * while it draws. TearDown removes the backend and checks that every system was deleted along with
 * its effect. Binary records are captured as blank-separated hex text through written, then turned
 * back into bytes with fromHex and read through Bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "math/KeyFrameTestSupport.h"
#include "math/MathTestSupport.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/RenderableObject.h"
#include "video/VideoTesting.h"

namespace {

using key_frame_test::scriptDictionary;
using math_test::Bytes;
using math_test::countLines;
using math_test::logOf;
using math_test::written;
using video::Effect3D;
using video::Effect3DList;
using video::Effect3DLists;

// A particle system as the effects see it: it records what it is asked for,
// and what the canvas looks like when it is drawn.
class FakeSystem : public video::RenderableObject {
public:
    // Each system adds itself to all() when made and takes itself out when destroyed, so TearDown
    // can tell whether any effect leaked its system.
    explicit FakeSystem(Symbol name) : name(name) { all().push_back(this); }
    ~FakeSystem() override { all().erase(std::find(all().begin(), all().end(), this)); }

    void update(float step) override { updates.push_back(step); }
    void render(video::Canvas& canvas) override {
        ++renders;
        // Holds -1 when no depth-test override is pushed, otherwise the override as 0 or 1;
        // depthWrite works the same way.
        depthTest = canvas.hasDepthTestOverride() ? canvas.depthTestOverride() : -1;
        depthWrite = canvas.hasDepthWriteOverride() ? canvas.depthWriteOverride() : -1;
        color = canvas.color();
        // The depth of the colour stack at draw time shows whether the effect pushed a colour of
        // its own.
        colorsPushed = canvas.colorStackSize();
        // Takes a copy of the world matrix seen while drawing, so a test can inspect the placement
        // the effect applied.
        matrix = canvas.topMatrix(video::Canvas::WORLD);
    }
    bool isDone() const override { return done; }

    // The systems alive now, in the order they were made.
    static std::vector<FakeSystem*>& all() {
        // A function-local static: the list is shared by every test in the process, which is why
        // TearDown insists it ends empty.
        static std::vector<FakeSystem*> systems;
        return systems;
    }

    Symbol name;
    bool done = false;
    bool emitting = true;
    std::vector<float> updates;
    int renders = 0;
    int depthTest = -1;
    int depthWrite = -1;
    Color color;
    unsigned colorsPushed = 0;
    math::Matrix matrix;
};

class FakeParticles : public video::Effect3DParticles {
public:
    // Every effect's system comes from here, carrying the name the effect was given, so systemOf
    // can cast it back to FakeSystem.
    video::RenderableObject* create(Symbol name) override { return new FakeSystem(name); }
    void setEmitting(video::RenderableObject& system, bool emitting) override {
        static_cast<FakeSystem&>(system).emitting = emitting;
    }
};

class Effect3DTest : public ::testing::Test {
protected:
    // Installed before each fixture test, so effects made inside it get a fake system; the plain
    // TEST below runs with no backend.
    void SetUp() override { video::installEffect3DParticles(std::make_unique<FakeParticles>()); }
    void TearDown() override {
        // Removing the backend keeps later tests from making systems with this fixture's fake.
        video::installEffect3DParticles(nullptr);
        EXPECT_TRUE(FakeSystem::all().empty()) << "every system is deleted with its effect";
    }

    // The cast holds only while FakeParticles made the effect's system.
    static FakeSystem& systemOf(const Effect3D& effect) { return *static_cast<FakeSystem*>(effect.system()); }
};

// ---- running -----------------------------------------------------------------------------------

TEST_F(Effect3DTest, ListsRemoveFinishedEffects) {
    // An effect ends once its age reaches its lifespan. With lifespan 2 it survives the first 1 s
    // update (age 1) and goes at the second (age 2). A lifespan of 0.5 is passed in the first
    // update. A lifespan of -1 means none, so only a finished system ends the effect.
    const struct {
        const char* name;
        float lifespan;
        bool systemDone;   // the system reports done after the first update
        unsigned after[3];   // effects left after each of three updates of 1 s
    } cases[] = {
        {"lifespan 2", 2, false, {1, 0, 0}},
        {"lifespan 0.5", 0.5f, false, {0, 0, 0}},
        {"no lifespan: until the system is done", -1, true, {1, 0, 0}},
        {"no lifespan, a running system", -1, false, {1, 1, 1}},
        {"a lifespan ends it even when the system runs on", 3, false, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        Effect3DList list;
        auto* effect = new Effect3D(Symbol(u"smoke"), c.lifespan);
        list.add(effect);
        for (int i = 0; i < 3; ++i) {
            list.update(1.0f);
            // The system is marked done after the first update, so the list removes the effect in
            // the second.
            if (i == 0 && c.systemDone && list.count() > 0) systemOf(*list.at(0)).done = true;
            EXPECT_EQ(list.count(), c.after[i]) << c.name << " update " << i;
        }
    }
}

TEST_F(Effect3DTest, AnUpdateMovesAgesAndRunsTheSystem) {
    Effect3D effect(Symbol(u"smoke"), -1);
    effect.setPosition(math::Vector3D(1, 2, 3));
    effect.setVelocity(math::Vector3D(2, 0, -1));
    effect.update(0.5f);
    // Position moves by velocity times the step: (1,2,3) + (2,0,-1)*0.5 = (2,2,2.5).
    EXPECT_EQ(effect.position(), math::Vector3D(2, 2, 2.5f));
    EXPECT_EQ(effect.age(), 0.5f);
    EXPECT_EQ(systemOf(effect).updates, std::vector<float>{0.5f});
    EXPECT_EQ(systemOf(effect).name, Symbol(u"smoke"));

    // Once finished nothing changes.
    systemOf(effect).done = true;
    // Once the system is done, update neither ages the effect nor passes the step to the system.
    effect.update(0.5f);
    EXPECT_EQ(effect.age(), 0.5f);
    EXPECT_EQ(systemOf(effect).updates.size(), 1u);

    // setEmitting still reaches the system after the effect has finished.
    effect.setEmitting(false);
    EXPECT_FALSE(systemOf(effect).emitting);
}

TEST_F(Effect3DTest, TheNextEffectIsUpdatedInTheSamePass) {
    Effect3DList list;
    list.add(new Effect3D(Symbol(u"a"), 1));
    list.add(new Effect3D(Symbol(u"b"), 1));
    list.add(new Effect3D(Symbol(u"c"), -1));
    // a and b both reach lifespan 1 in this one update and are removed, yet c after them is still
    // updated once, so removing entries does not skip the next effect.
    list.update(1.0f);
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(systemOf(*list.at(0)).name, Symbol(u"c"));
    EXPECT_EQ(systemOf(*list.at(0)).updates.size(), 1u);
    list.clear();
    EXPECT_EQ(list.count(), 0u);
}

TEST(Effect3DWithoutParticlesTest, AnEffectWithoutASystemIsFinished) {
    std::unique_ptr<Effect3D> effect;
    // With no backend installed, making the effect logs exactly one line and leaves it with no
    // system, which counts as finished.
    const std::string log = logOf([&] { effect = std::make_unique<Effect3D>(Symbol(u"smoke"), -1); });
    EXPECT_EQ(effect->system(), nullptr);
    EXPECT_TRUE(effect->isFinished());
    EXPECT_EQ(countLines(log), 1) << log;
    // setEmitting and render3D are still called with no system, so these paths run without one.
    effect->setEmitting(true);
    video_testing::RecordingCanvas canvas;
    effect->render3D(canvas, Symbol::empty());
}

// ---- drawing ----------------------------------------------------------------------------------------

TEST_F(Effect3DTest, DrawingOnlyInTheMainPassWhileRunning) {
    Effect3D effect(Symbol(u"smoke"), 2);
    video_testing::RecordingCanvas canvas;
    // A named pass such as shadow draws nothing; only the empty-symbol main pass draws.
    effect.render3D(canvas, Symbol(u"shadow"));
    EXPECT_EQ(systemOf(effect).renders, 0);
    effect.render3D(canvas, Symbol::empty());
    EXPECT_EQ(systemOf(effect).renders, 1);
    // Two seconds reach the lifespan of 2, so the finished effect is not drawn again.
    effect.update(2);
    effect.render3D(canvas, Symbol::empty());
    EXPECT_EQ(systemOf(effect).renders, 1);

    Effect3DList list;
    list.add(new Effect3D(Symbol(u"a"), -1));
    // The list draws its effects in the main pass.
    list.render(canvas);
    EXPECT_EQ(systemOf(*list.at(0)).renders, 1);
}

TEST_F(Effect3DTest, DepthSettingsGiveWayToOuterOverrides) {
    // An override already on the canvas wins over the effect's own setting, and the effect's
    // setting applies only where none was pushed. For example, an outer depth test of 0 beats the
    // effect's true, while its write of true is used because no write override exists.
    // pushFirstStateFlag feeds the depth-test override and pushSecondStateFlag the depth-write
    // one.
    const struct {
        int outerTest;    // -1: none pushed
        int outerWrite;
        bool test, write;
        int seenTest, seenWrite;
    } cases[] = {
        {-1, -1, true, false, 1, 0},
        {-1, -1, false, true, 0, 1},
        {0, -1, true, true, 0, 1},
        {-1, 1, false, false, 0, 1},
        {1, 0, false, true, 1, 0},
    };
    for (const auto& c : cases) {
        Effect3D effect(Symbol(u"smoke"), -1);
        effect.setDepthTest(c.test);
        effect.setDepthWrite(c.write);
        video_testing::RecordingCanvas canvas;
        if (c.outerTest >= 0) canvas.pushFirstStateFlag(c.outerTest != 0);
        if (c.outerWrite >= 0) canvas.pushSecondStateFlag(c.outerWrite != 0);
        effect.render3D(canvas, Symbol::empty());
        EXPECT_EQ(systemOf(effect).depthTest, c.seenTest) << c.outerTest << c.test;
        EXPECT_EQ(systemOf(effect).depthWrite, c.seenWrite) << c.outerWrite << c.write;
        // What the effect pushed it took off again.
        EXPECT_EQ(canvas.hasDepthTestOverride(), c.outerTest >= 0);
        EXPECT_EQ(canvas.hasDepthWriteOverride(), c.outerWrite >= 0);
    }
}

TEST_F(Effect3DTest, PlacementAlignmentScaleAndColour) {
    Effect3D effect(Symbol(u"smoke"), -1);
    effect.setPosition(math::Vector3D(1, 2, 3));
    effect.setScale(2);
    effect.setAlignment(Effect3D::ALIGN_XY);
    video_testing::RecordingCanvas canvas;
    effect.render3D(canvas, Symbol::empty());
    const math::Matrix& upright = systemOf(effect).matrix;
    // With ALIGN_XY and scale 2, the diagonal holds 2 and the position (1,2,3) sits in m[3], m[7]
    // and m[11].
    const float expected[16] = {2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(upright.m[i], expected[i], 1e-5) << i;
    // The colour is white, so the colour stack stays at whatever the canvas had, here nothing
    // pushed.
    EXPECT_EQ(systemOf(effect).colorsPushed, 0u);   // white: the colour stack is left alone
    // The world stack is back to one entry, so the effect took off the matrix it pushed.
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);

    // Laid flat: the particles' y axis goes along -z.
    effect.setAlignment(Effect3D::ALIGN_XZ);
    effect.setColor(Color(0.5f, 1, 1, 0.5f));
    canvas.pushColor();
    canvas.multiplyColor(Color(1, 1, 0.5f, 1));
    // The effect's colour is multiplied into the canvas colour: (0.5,1,1,0.5) x (1,1,0.5,1) =
    // (0.5,1,0.5,0.5). The stack is two deep during drawing, one from the test and one from the
    // effect, and one deep afterwards.
    effect.render3D(canvas, Symbol::empty());
    const math::Matrix& flat = systemOf(effect).matrix;
    EXPECT_NEAR(flat.m[1], 0, 1e-5);
    EXPECT_NEAR(flat.m[5], 0, 1e-5);
    EXPECT_NEAR(flat.m[9], -2, 1e-5);
    EXPECT_EQ(systemOf(effect).color, Color(0.5f, 1, 0.5f, 0.5f));
    EXPECT_EQ(systemOf(effect).colorsPushed, 2u);
    EXPECT_EQ(canvas.colorStackSize(), 1u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

// ---- dictionary form ------------------------------------------------------------------------------------

TEST_F(Effect3DTest, ReadingKeepsAbsentKeys) {
    // Only keys present in the dictionary change. The lifespan of 4 from the constructor stays,
    // and depthWrite keeps its default of false.
    Effect3D effect(Symbol(u"smoke"), 4);
    effect.read(scriptDictionary(u"(position: [1 2 3] velocity: [0 1 0] scale: 3 angle: 45 color: [1 0 0 1] "
                                 u"depthTest: 'true' alignment: 'xz')"));
    EXPECT_EQ(effect.position(), math::Vector3D(1, 2, 3));
    EXPECT_EQ(effect.velocity(), math::Vector3D(0, 1, 0));
    EXPECT_EQ(effect.scale(), 3);
    EXPECT_EQ(effect.angle(), 45);
    EXPECT_EQ(effect.color(), Color(1, 0, 0, 1));
    EXPECT_EQ(effect.lifespan(), 4);
    EXPECT_TRUE(effect.depthTest());
    EXPECT_FALSE(effect.depthWrite());
    EXPECT_EQ(effect.alignment(), Effect3D::ALIGN_XZ);

    // The unknown alignment sideways leaves the alignment as it was, while the other keys in the
    // same dictionary still apply.
    effect.read(scriptDictionary(u"(alignment: 'sideways' lifespan: -1 depthWrite: 'true')"));
    EXPECT_EQ(effect.alignment(), Effect3D::ALIGN_XZ);
    EXPECT_EQ(effect.lifespan(), -1);
    EXPECT_TRUE(effect.depthWrite());
    EXPECT_EQ(effect.scale(), 3);
    effect.read(scriptDictionary(u"(alignment: 'xy')"));
    EXPECT_EQ(effect.alignment(), Effect3D::ALIGN_XY);
}

// ---- binary forms ---------------------------------------------------------------------------------------

std::string effectRecord(const Effect3D& effect) {
    // Gives the bytes serialize wrote, as blank-separated hex pairs.
    return written([&](std::FILE* f) { return effect.serialize(f); });
}

// Bytes from blank-separated hex pairs.
std::string fromHex(const std::string& hex) {
    // Reads two hex digits every three characters, so text such as "0A 0B" becomes two bytes; the
    // condition also reads a last pair with no trailing blank.
    std::string raw;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
        raw.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return raw;
}

TEST_F(Effect3DTest, RecordsKeepEveryFieldButTheAlignment) {
    Effect3D effect(Symbol(u"fire"), 5);
    effect.setPosition(math::Vector3D(1, 2, 3));
    effect.setVelocity(math::Vector3D(0, 0, 0.5f));
    effect.setScale(0.5f);
    effect.setAngle(30);
    effect.setColor(Color(1, 0.5f, 0, 1));
    effect.setDepthTest(true);
    effect.setDepthWrite(true);
    effect.setAlignment(Effect3D::ALIGN_XY);
    // The update moves z to 3 + 0.5*0.25 = 3.125 and sets the age to 0.25, both of which the
    // record shows.
    effect.update(0.25f);
    const std::string record = effectRecord(effect);
    // The length is 6 name bytes, 12 position bytes and 4 age bytes, 22 bytes of three characters
    // each (66), plus 2 characters for the flag byte's pair, which has no trailing blank here.
    EXPECT_EQ(record.substr(0, 3 * (6 + 12 + 4) + 2),
              "01 66 69 72 65 00 "                      // "fire"
              "00 00 80 3F 00 00 00 40 00 00 48 40 "    // (1, 2, 3.125)
              "00 00 80 3E "                            // age 0.25
              "F7");                                    // every flag but bit 3

    Effect3D copy;
    Bytes input(fromHex(record));
    // Reading must use up exactly one record and give an effect that writes the same record again.
    // The alignment is not stored, so the copy has ALIGN_FACE_CAMERA.
    ASSERT_TRUE(copy.deserialize(input.buffer));
    EXPECT_TRUE(input.buffer.atEnd());
    EXPECT_EQ(effectRecord(copy), record);
    EXPECT_EQ(systemOf(copy).name, Symbol(u"fire"));
    EXPECT_EQ(copy.position(), effect.position());
    EXPECT_EQ(copy.velocity(), effect.velocity());
    EXPECT_EQ(copy.scale(), 0.5f);
    EXPECT_EQ(copy.angle(), 30);
    EXPECT_EQ(copy.color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(copy.age(), 0.25f);
    EXPECT_EQ(copy.lifespan(), 5);
    EXPECT_TRUE(copy.depthTest());
    EXPECT_TRUE(copy.depthWrite());
    EXPECT_EQ(copy.alignment(), Effect3D::ALIGN_FACE_CAMERA);
}

TEST_F(Effect3DTest, DefaultFieldsAreNotWritten) {
    const char* const TAIL = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";   // position, age
    Effect3D plain(Symbol(u"a"), -1);
    // With only defaults set, the record is the name, then position and age, then a zero flag
    // byte. Giving a lifespan of 2 instead sets the flag byte to 20 and appends four more bytes.
    EXPECT_EQ(effectRecord(plain), std::string("01 61 00 ") + TAIL + "00");
    Effect3D timed(Symbol(u"a"), 2);
    EXPECT_EQ(effectRecord(timed), std::string("01 61 00 ") + TAIL + "20 00 00 00 40");

    // Read back, the absent fields take their defaults.
    Effect3D copy;
    Bytes input(fromHex(effectRecord(timed)));
    ASSERT_TRUE(copy.deserialize(input.buffer));
    EXPECT_EQ(copy.scale(), 1);
    EXPECT_EQ(copy.color(), Color());
    EXPECT_EQ(copy.velocity(), math::Vector3D());
    EXPECT_EQ(copy.lifespan(), 2);
    EXPECT_FALSE(copy.depthTest());
}

TEST_F(Effect3DTest, ListsAndNamedListsRoundTrip) {
    Effect3DLists lists;
    Effect3DList* sparks = lists.addList(Symbol(u"sparks"));
    Effect3DList* smoke = lists.addList(Symbol(u"smoke"));
    sparks->add(new Effect3D(Symbol(u"a"), 1));
    sparks->add(new Effect3D(Symbol(u"b"), -1));
    smoke->add(new Effect3D(Symbol(u"c"), 3));
    EXPECT_EQ(lists.list(Symbol(u"sparks")), sparks);
    EXPECT_EQ(lists.listAt(1), smoke);
    EXPECT_TRUE(lists.contains(Symbol(u"smoke")));
    EXPECT_FALSE(lists.contains(Symbol(u"fog")));
    EXPECT_EQ(lists.list(Symbol(u"fog")), nullptr);

    // A second list of a name takes the name over; both stay in the set.
    Effect3DList* again = lists.addList(Symbol(u"smoke"));
    EXPECT_EQ(lists.list(Symbol(u"smoke")), again);
    EXPECT_EQ(lists.count(), 3u);
    EXPECT_EQ(lists.listAt(1), smoke);

    const std::string saved = written([&](std::FILE* f) { return lists.serialize(f); });
    // Although count() is 3, the record begins with 2, one for each list that holds a name.
    EXPECT_EQ(saved.substr(0, 5), "02 00");   // the named lists only
    Effect3DLists loaded;
    // The stale list shows that deserialize replaces what loaded held before.
    loaded.addList(Symbol(u"stale"))->add(new Effect3D(Symbol(u"z"), -1));
    Bytes input(fromHex(saved));
    ASSERT_TRUE(loaded.deserialize(input.buffer));
    EXPECT_TRUE(input.buffer.atEnd());
    EXPECT_FALSE(loaded.contains(Symbol(u"stale")));
    EXPECT_EQ(loaded.count(), 2u);
    ASSERT_NE(loaded.list(Symbol(u"sparks")), nullptr);
    ASSERT_EQ(loaded.list(Symbol(u"sparks"))->count(), 2u);
    EXPECT_EQ(systemOf(*loaded.list(Symbol(u"sparks"))->at(1)).name, Symbol(u"b"));
    // It is empty because the list that took the name smoke is again, which had no effects.
    EXPECT_EQ(loaded.list(Symbol(u"smoke"))->count(), 0u);   // the list that took the name
    EXPECT_EQ(written([&](std::FILE* f) { return loaded.serialize(f); }).size(), saved.size());

    // A list's own form: the count, then the records.
    const std::string one = written([&](std::FILE* f) { return sparks->serialize(f); });
    // A single list writes its count of two effects first, then the records.
    EXPECT_EQ(one.substr(0, 5), "02 00");
}

TEST_F(Effect3DTest, DamagedFormsFailCleanly) {
    Effect3DLists lists;
    Effect3DList* list = lists.addList(Symbol(u"sparks"));
    auto* effect = new Effect3D(Symbol(u"a"), 1);
    // A non-default velocity puts an optional field in the record, so some cut points fall inside
    // optional data.
    effect->setVelocity(math::Vector3D(1, 0, 0));
    list->add(effect);
    const std::string whole = fromHex(written([&](std::FILE* f) { return lists.serialize(f); }));
    // Every shorter prefix, from no bytes to one byte short, must fail and log a line naming
    // Effect3DLists::deserialize.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Effect3DLists loaded;
        Bytes input(whole.substr(0, length));
        bool ok = true;
        const std::string log = logOf([&] { ok = loaded.deserialize(input.buffer); });
        EXPECT_FALSE(ok) << length;
        EXPECT_NE(log.find("Effect3DLists::deserialize"), std::string::npos) << length << log;
    }
}

}  // namespace
