// The event-log and effect builtins: events recorded only while the log is on,
// particle systems in the game display or a named one, the clearing of
// displays, and the build information.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bindings/BuildInfo.h"
#include "framework/BetaLog.h"
#include "misc/TimeStamp.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "bang/KorveldDatabase.h"
#include "platform/Text.h"
#include "RendererBindingsTesting.h"
#include "support/TestSupport.h"
#include "texture/TextureTesting.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;

class EffectBuiltins : public bindings_testing::RendererBindingsFixture {
protected:
    void SetUp() override {
        RendererBindingsFixture::SetUp();
        // The path is kept so that the file can be removed before and after each test and checked
        // for existence.
        logPath = BetaLog::filePath().toUtf8();
        // The checks that no file exists while the log is off depend on starting without a
        // leftover file.
        std::filesystem::remove(logPath);
        db()->particleSystemFactory()->add(new ParticleSystemDefinition(Symbol(u"sparks")));
    }
    void TearDown() override {
        // Dropping the instance keeps a setEnabled(true) from one test out of the next, whose
        // first checks expect the log to be off.
        BetaLog::destroyInstance();
        std::filesystem::remove(logPath);
        RendererBindingsFixture::TearDown();
    }

    // Records a failure and yields null when the display is missing or has no member at that
    // index; the dynamic_cast also yields null if the member is not a particle system.
    static ParticleSystem* systemIn(const char16_t* display, unsigned index) {
        video::RenderGroup* found = group(display);
        if (!found || index >= found->count()) {
            ADD_FAILURE() << platform::toUtf8(display) << " holds no member " << index;
            return nullptr;
        }
        return dynamic_cast<ParticleSystem*>(found->member(index));
    }

    std::string logPath;
};

TEST_F(EffectBuiltins, EventsAreRecordedOnlyWhileTheLogIsOn) {
    // The arguments are taken either way.
    EXPECT_EQ(run(u"1 'started' reportEvent 'score' 5 reportData"), "1");
    // While the log is off, nothing is written, not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(logPath));

    BetaLog::instance()->setEnabled(true);
    // A symbol is kept as a name even when it was executable.
    EXPECT_EQ(run(u"'started' reportEvent 'score' 5 reportData 'level' { one } 0 at reportData "
                  u"'player' \"Bo\" reportData"),
              "");
    // One record is appended per call, in call order, with no separator between records.
    EXPECT_EQ(testing_support::readFile(logPath),
              "(event: 'started' time: 0)(data: 5 event: 'score' time: 0)(data: 'one' event: 'level' time: 0)"
              "(data: \"Bo\" event: 'player' time: 0)");

    // The event is the top argument, so it fails first and the 7 below it stays on the stack.
    const bindings_testing::Outcome bad = call(u"7 \"started\"", u"reportEvent");
    EXPECT_EQ(bad.report, reported("builtin_reportEvent: " + typeCheck("event", "\"started\"", "string", "symbol")));
    EXPECT_EQ(bad.stack, "7");
    // reportData takes 5 as its data and then finds no event beneath it.
    const bindings_testing::Outcome noEvent = call(u"5", u"reportData");
    EXPECT_EQ(noEvent.report, reported("builtin_reportData: stack underflow"));
}

TEST_F(EffectBuiltins, TheBuildInformationIsThreeEventsInOrder) {
    const std::string date = misc::buildDate().toUtf8();
    // Collects what logBuildInfo writes to the log stream so that the three lines can be located
    // in it.
    testing_support::CaptureStream log;
    build::logBuildInfo();
    const std::string text = log.text();
    // The positions found are compared below, so the lines must appear in exactly this order.
    const std::size_t first = text.find("Build compile date: " + date + "\n");
    const std::size_t second = text.find("Build: Windows\n");
    const std::size_t third = text.find("Build: ship\n");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    // Writing the build information while the log is off creates no log file.
    EXPECT_FALSE(std::filesystem::exists(logPath)) << "the log is off";

    BetaLog::instance()->setEnabled(true);
    // This capture only keeps the output out of the test's own log; its text is read and
    // discarded.
    testing_support::CaptureStream quiet;
    build::logBuildInfo();
    quiet.text();
    // Each line becomes one record: the part before the colon is the event and the rest is a
    // string of data.
    EXPECT_EQ(testing_support::readFile(logPath), "(data: \"" + date +
                                                      "\" event: 'Build compile date' time: 0)"
                                                      "(data: \"Windows\" event: 'Build' time: 0)"
                                                      "(data: \"ship\" event: 'Build' time: 0)");
}

TEST_F(EffectBuiltins, ParticleSystemsGoIntoTheGameOrANamedDisplay) {
    makeEngine(u"cascade");
    // The plain form and the form with an empty dictionary both go into the game display of the
    // current engine.
    EXPECT_EQ(run(u"'sparks' 10 20 particleSystem 'sparks' 30 40 ( ) particleSystemV"), "");
    ASSERT_EQ(group(u"cascade")->count(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        ParticleSystem* system = systemIn(u"cascade", i);
        ASSERT_NE(system, nullptr);
        // For i 0 this expects (10, 20, 0), and for i 1 it expects (30, 40, 0); z is always 0.
        EXPECT_EQ(system->position(), math::Vector3D(10.0f + 20.0f * i, 20.0f + 20.0f * i, 0.0f));
        EXPECT_EQ(system->color(), Color(1, 1, 1, 1));
    }

    // The display option sends the system to "framework" instead of the game display, and color
    // sets its tint.
    EXPECT_EQ(run(u"'sparks' 1 2 ( display: 'framework' color: [ 0.5 0.25 1 0.75 ] ) particleSystemV"), "");
    ASSERT_EQ(group(u"framework")->count(), 1u);
    ParticleSystem* tinted = systemIn(u"framework", 0);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->color(), Color(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(tinted->position(), math::Vector3D(1, 2, 0));

    // Clearing the game display leaves the framework's, and the other way round.
    EXPECT_EQ(run(u"clearGameEffects"), "");
    EXPECT_EQ(group(u"cascade")->count(), 0u);
    EXPECT_EQ(group(u"framework")->count(), 1u);
    EXPECT_EQ(run(u"'sparks' 0 0 particleSystem clearFrameworkEffects"), "");
    EXPECT_EQ(group(u"framework")->count(), 0u);
    EXPECT_EQ(group(u"cascade")->count(), 1u);
    EXPECT_EQ(run(u"'cascade' clearEffects"), "");
    EXPECT_EQ(group(u"cascade")->count(), 0u);

    // A name the factory does not hold plays its placeholder, reported once.
    texture_testing::BoxRecorder reports;
    testing_support::CaptureStream log;
    EXPECT_EQ(run(u"'smoke' 0 0 particleSystem 'smoke' 0 0 particleSystem"), "");
    log.text();
    EXPECT_EQ(reports.boxes,
              std::vector<std::string>{"Error: ParticleSystem smoke not found in database framework.  Using placeholder."});
    // Even with the name missing, both calls still add a member to the game display.
    EXPECT_EQ(group(u"cascade")->count(), 2u);
}

TEST_F(EffectBuiltins, ClearingTheGameDisplayAfterASwitchClearsOnlyTheNewEngines) {
    auto* first = makeEngine(u"first");
    EXPECT_EQ(run(u"'sparks' 0 0 particleSystem"), "");
    makeEngine(u"second");
    // makeEngine("second") made "second" the current engine, so both systems and the clearing
    // below go to its display only.
    EXPECT_EQ(run(u"'sparks' 0 0 particleSystem 'sparks' 0 0 particleSystem"), "");
    EXPECT_EQ(run(u"clearGameEffects"), "");
    EXPECT_EQ(group(u"second")->count(), 0u);
    EXPECT_EQ(group(u"first")->count(), 1u);
    delete first;
}

TEST_F(EffectBuiltins, MissingDisplaysAndEnginesAreReported) {
    // Arguments come off the top in turn; for "9 1 2 3 particleSystem", 3 is ypos, 2 is xpos and 1
    // fails as name, leaving 9; no engine exists in this test, so the game display cannot be
    // found.
    expectFailures({
        {u"'sparks' 1 2", u"particleSystem", "", "builtin_particleSystem: game engine not found: current"},
        {u"", u"clearGameEffects", "", "builtin_clearGameEffects: game engine not found: current"},
        {u"'nowhere'", u"clearEffects", "", "builtin_clearEffects: render group not found: nowhere"},
        {u"'sparks' 1 2 ( display: 'nowhere' )", u"particleSystemV", "",
         "builtin_particleSystemV: render group not found: nowhere"},
        {u"'sparks' 1 'x' ( )", u"particleSystemV", "'sparks' 1",
         "builtin_particleSystemV: " + typeCheck("ypos", "'x'", "symbol", "number")},
        {u"9 1 2 3", u"particleSystem", "9",
         "builtin_particleSystem: " + typeCheck("name", "1", "number", "symbol")},
        {u"'sparks' 1 2 [ ]", u"particleSystemV", "'sparks' 1 2",
         "builtin_particleSystemV: " + typeCheck("args", "[]", "array", "dictionary")},
    });
    EXPECT_EQ(group(u"framework")->count(), 0u) << "nothing was made";
}

}  // namespace
