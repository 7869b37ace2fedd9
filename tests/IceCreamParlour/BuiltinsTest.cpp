// The parlour's five script builtins on the test data, run by the framework's
// scripts as pages run them: the two widget makers (and their reports), the
// tutorial question on each kind of stage, the scoop goal, closing an open
// offer, and their removal; the clock widget's scale and hand.

#include <gtest/gtest.h>

#include <string>

#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/ParlourBuiltins.h"
#include "IceCreamParlour/source/ParlourClock.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "IceCreamParlourTesting.h"
#include "bang/Dictionary.h"
#include "bindings/EngineBuiltins.h"
#include "gui/WidgetTable.h"

namespace parlour_testing {

using namespace iceCreamParlour;

// takeMade returns the single made widget, removed from the widget table, or null when none or
// more than one were made. It clears the list, so later checks start from empty.
class ParlourBuiltinsTest : public ParlourFixture {
protected:
    // The made widget, taken from the table (the test deletes it).
    GUI::Widget* takeMade() {
        if (madeWidgets.size() != 1) return nullptr;
        // Removal from the table hands the widget to the caller, and the unique_ptr below then
        // deletes it.
        GUI::Widget* widget = GUI::WidgetTable::instance().remove(madeWidgets[0]);
        madeWidgets.clear();
        return widget;
    }
};

TEST_F(ParlourBuiltinsTest, BothWidgetMakersMakeTheirWidgetOrReportUnderflowAndANonDictionary) {
    startEngine();
    struct Case {
        const char16_t* maker;
        const char* handler;
    };
    for (const Case& c : {Case{u"upgradeWidget", "builtin_upgradeWidget"},
                          Case{u"iceCreamParlourClock", "builtin_iceCreamParlourClock"}}) {
        const std::u16string maker(c.maker);
        // A dictionary with a position and then the maker's name must make exactly one widget,
        // with nothing reported.
        const game_testing::Outcome made = run((u"( position: [ 40 560 ] ) " + maker).c_str());
        EXPECT_EQ(made.report, "") << c.handler;
        std::unique_ptr<GUI::Widget> widget(takeMade());
        ASSERT_NE(widget, nullptr) << c.handler;
        EXPECT_FLOAT_EQ(widget->position().y, 560.0f);
        if (maker == u"upgradeWidget")
            EXPECT_NE(dynamic_cast<GUI::UpgradeWidget*>(widget.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<GUI::IceCreamParlourClock*>(widget.get()), nullptr);

        // With nothing on the stack, each builtin reports an underflow under its handler's name
        // and leaves the stack empty.
        const game_testing::Outcome empty = run(c.maker);
        EXPECT_NE(empty.report.find(std::string(c.handler) + ": stack underflow"), std::string::npos) << empty.report;
        EXPECT_EQ(empty.stack, "");
        // A number where the attribute dictionary belongs fails the type check of 'attrs'. The
        // type name that follows in the report is not compared.
        const game_testing::Outcome number = run((u"3 " + maker).c_str());
        EXPECT_NE(number.report.find(std::string(c.handler) + ": Type-check failed.  Argument 'attrs'\n(3)\nis type '"),
                  std::string::npos)
            << number.report;
        EXPECT_EQ(number.stack, "");
        // Neither failing call added a widget; takeMade had already emptied the list after the
        // good call.
        EXPECT_TRUE(madeWidgets.empty());
    }
}

TEST_F(ParlourBuiltinsTest, IsTutorialLevelOnlyOnTheFirstLevelNeverOnTheChallenge) {
    struct Case {
        std::uint32_t level;
        const char* answer;
    };
    // Each case gets its own engine, shut down and deleted at the end of the round, so the next
    // case starts from its own level.
    for (const Case& c : {Case{TUTORIAL_LEVEL, "'true'"}, Case{SERVING_LEVEL, "'false'"}, Case{CHALLENGE_LEVEL, "'false'"}}) {
        standOn(c.level);
        IceCreamParlour& engine = startEngine();
        beginLevel(engine);
        const game_testing::Outcome answered = run(u"isTutorialLevel");
        EXPECT_EQ(answered.report, "");
        EXPECT_EQ(answered.stack, c.answer) << "level " << c.level;
        engine.engineShutdown();
        framework::deleteCurrentGameEngine();
    }
}

TEST_F(ParlourBuiltinsTest, TheScoopGoalOnlyOnTheChallengeAndFinishUpgradeOnlyWithAnOpenOffer) {
    standOn(CHALLENGE_LEVEL);
    IceCreamParlour& challenge = startEngine();
    beginLevel(challenge);
    // On the test data, the challenge level's scoop goal is 3.
    EXPECT_EQ(run(u"challengeLevelScoopGoal").stack, "3");
    // The challenge level has no open offer, so finishUpgrade reports that and pushes nothing.
    const game_testing::Outcome noOffer = run(u"finishUpgrade");
    EXPECT_NE(noOffer.report.find("builtin_finishUpgrade: no upgrade is offered"), std::string::npos) << noOffer.report;
    EXPECT_EQ(noOffer.stack, "");
    challenge.engineShutdown();
    framework::deleteCurrentGameEngine();

    standOn(SERVING_LEVEL);
    IceCreamParlour& serving = startEngine();
    beginLevel(serving);
    // On a serving level the scoop goal builtin reports an error instead of pushing a number.
    const game_testing::Outcome noChallenge = run(u"challengeLevelScoopGoal");
    EXPECT_NE(noChallenge.report.find("builtin_challengeLevelScoopGoal: no challenge level is running"),
              std::string::npos)
        << noChallenge.report;
    EXPECT_EQ(noChallenge.stack, "");

    // An offer that waits for the script (mode neither "add" nor "addAuto").
    {
        testing_support::CaptureStream quiet;
        serving.createLevel(Symbol::empty());
        // Mode 'scripted' is neither "add" nor "addAuto", so the offer stays open until a script
        // finishes it.
        serving.normalLevel()->read(dictionary(
            u"( duration: 60 goal: 10 venue: 'parlour' customers: [ 'normal' ] cones: [ 'coneKid' ] "
            u"flavors: [ 'vanilla' ] toppings: [ ] tap: ( interTapDelay: 1 sequence: [ [ 1 5 ] ] ) "
            u"upgrade: ( mode: 'scripted' category: 'flavor' title: \"t\" text: \"t\" options: [ 'chocolate' ] ) )"));
    }
    Level& level = *serving.normalLevel();
    ASSERT_NE(level.upgrade(), nullptr);
    EXPECT_FALSE(level.upgrade()->isDone());
    const game_testing::Outcome finished = run(u"finishUpgrade");
    EXPECT_EQ(finished.report, "");
    EXPECT_EQ(finished.stack, "");
    EXPECT_TRUE(level.upgrade()->isDone());
    // Finishing the offer takes its one option, so chocolate becomes the inventory's last flavor.
    EXPECT_EQ(level.inventory()->flavor(level.inventory()->flavorCount() - 1), CHOCOLATE);
    // A second call finds the offer already done and reports that none is offered.
    EXPECT_NE(run(u"finishUpgrade").report.find("no upgrade is offered"), std::string::npos) << "only once";
}

TEST_F(ParlourBuiltinsTest, RemovalTakesExactlyTheFive) {
    bang::Dictionary builtins;
    builtins.insert(Symbol(u"other"), bang::Token(1.0f));
    // Registering with false adds the five builtins beside the existing "other" entry, for six
    // keys in all.
    registerParlourBuiltins(builtins, false);
    EXPECT_EQ(builtins.keyVector().size(), 6u);
    for (const char16_t* name : {u"upgradeWidget", u"finishUpgrade", u"iceCreamParlourClock", u"isTutorialLevel",
                                 u"challengeLevelScoopGoal"}) {
        ASSERT_NE(builtins.lookup(Symbol(name)), nullptr) << String(name).toUtf8();
        EXPECT_EQ(builtins.lookup(Symbol(name))->type(), bang::TYPE_BUILTIN);
    }
    // Registering with true removes only those five, and "other" stays.
    registerParlourBuiltins(builtins, true);
    EXPECT_EQ(builtins.keyVector().size(), 1u);
    EXPECT_NE(builtins.lookup(Symbol(u"other")), nullptr);
}

TEST_F(ParlourBuiltinsTest, TheClockTakesItsScaleStandsAtTheStartAndIsFullFromTimeOut) {
    IceCreamParlour* engine = startOnLevel();
    GUI::IceCreamParlourClock clock;
    EXPECT_FLOAT_EQ(clock.clock().scale().x, 1.0f);
    clock.read(dictionary(u"( scale: [ 0.5 0.5 ] )"));
    EXPECT_FLOAT_EQ(clock.clock().scale().x, 0.5f);
    EXPECT_FLOAT_EQ(clock.clock().scale().y, 0.5f);

    clock.update(STEP);
    // The hand stays at angle 0 until the level has updated once.
    EXPECT_FLOAT_EQ(clock.clock().angle(), 0.0f) << "before the level's first update";
    Level& level = *engine->normalLevel();
    const float duration = level.description().duration();
    {
        testing_support::CaptureStream quiet;
        while (level.elapsed() < duration / 2.0f) level.update(STEP);
        clock.update(STEP);
        EXPECT_GT(clock.clock().angle(), 0.0f);
        EXPECT_FALSE(clock.clock().isClosed());
        while (level.elapsed() < duration) level.update(STEP);
        clock.update(STEP);
        EXPECT_TRUE(clock.clock().isClosed());
        // Thirty more updates past the duration leave the clock closed.
        for (int i = 0; i < 30; ++i) level.update(STEP);
        clock.update(STEP);
        EXPECT_TRUE(clock.clock().isClosed()) << "and stays full while the last customers are served";
    }
    testing_support::CaptureStream log;
    // A bare number for scale is reported with the key "scale" named, and the earlier 0.5 scale is
    // kept.
    clock.read(dictionary(u"( scale: 2 )"));
    EXPECT_NE(log.text().find("\"scale\""), std::string::npos);
    EXPECT_FLOAT_EQ(clock.clock().scale().x, 0.5f);
}

}  // namespace parlour_testing
