// The quest director frame, on a small quest of the tests' own: state
// changes and their entry actions, the frame's order in an update, the
// animals idled at construction, the admire scene and the final state with
// refused requests reported and skipped, a restart with the director in
// place, and the bounded count text.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "error/ErrorReport.h"
#include "interaction/DirectorTesting.h"
#include "interaction/QuestDirector.h"
#include "island/Island.h"

namespace director_testing {

namespace {

// The report hook is set to a plain function, so the collected warnings live here at namespace
// scope; SetUp and TearDown both clear them so each test starts with an empty list.
std::vector<std::string> g_questWarnings;

// Keeps a report only when its title is WARNING and its UTF-8 text contains "QuestDirector"
// anywhere; the third argument is ignored.
void recordQuestWarning(Symbol title, const String& message, const container::Vector<String>&) {
    // Only the quest director's own reports (the animals warn about their poses).
    const std::string text = message.toUtf8();
    if (title == Symbol(u"WARNING") && text.find("QuestDirector") != std::string::npos) g_questWarnings.push_back(text);
}

// Works in state 0 until its goal is met, admires in 1, rests in 2.
class LanternQuestDirector : public interaction::QuestDirector {
public:
    // The start mode goes straight to the base constructor; with the default IDLE, constructing
    // the director already asks every named animal to idle.
    explicit LanternQuestDirector(interaction::InteractionManager& manager,
                                  StartAnimals start = StartAnimals::IDLE)
        : interaction::QuestDirector(manager, start) {}
    Symbol name() const override { return Symbol(u"lanternQuest"); }
    // Counts its calls so the restart test can show begin ran once and the director was not
    // rebuilt.
    void begin() override {
        removeItemsNamed(Symbol(u"lantern"));
        ++begins;
    }
    // Jumps straight to state 2, whose entry action idles every animal.
    void complete() override { setState(2); }
    // Records the state seen on each check before any switch, so after three updates that end in a
    // switch the list reads 0, 0, 0.
    void checkState() override {
        checks.push_back(state());
        if (state() == 0 && goalMet) setState(1);
    }
    // Logs each state entered; the text handed with the admire request is what appears in the
    // warning when that request is refused.
    void enterState(std::int32_t newState) override {
        entries.push_back(newState);
        if (newState == 1) {
            interaction::InteractionArgsAnimal args(monkey());
            requestAdmireScene(Symbol(u"admireLantern"), args, u"InteractionArgsAnimal( monkey() )");
        }
        if (newState == 2) idleAllAnimals();
    }
    // Shows text only in state 0, with the count 3 filled into "%d lanterns left" to give "3
    // lanterns left".
    bool instruction(String& text, math::Vector2D& point) override {
        if (state() != 0) return false;
        text = countText(String(u"%d lanterns left"), 3);
        point = math::Vector2D(400.0f, 400.0f);
        return true;
    }
    // What draw would show now; empty when nothing.
    std::string shownInstruction() {
        String text;
        math::Vector2D point;
        // An empty string stands for "no instruction", which is what the tests compare against.
        return instruction(text, point) ? text.toUtf8() : std::string();
    }

    // Set by a test so that the next checkState in state 0 moves the quest to state 1.
    bool goalMet = false;
    int begins = 0;
    std::vector<std::int32_t> checks;
    std::vector<std::int32_t> entries;
};

// Differs only in passing LEAVE, so its construction requests nothing from the animals.
class LeavingQuestDirector : public LanternQuestDirector {
public:
    explicit LeavingQuestDirector(interaction::InteractionManager& manager)
        : LanternQuestDirector(manager, StartAnimals::LEAVE) {}
};

}  // namespace

class QuestDirectorTest : public DirectorFixture {
protected:
    // The old hooks are saved so TearDown can put them back; the idle and celebrate queries are
    // registered, while admireLantern is deliberately left out until a test adds it.
    void SetUp() override {
        DirectorFixture::SetUp();
        g_questWarnings.clear();
        error::ReportHooks hooks;
        hooks.afterReport = &recordQuestWarning;
        m_oldHooks = error::setReportHooks(hooks);
        query(u"idle");
        query(u"celebrate");
    }
    // The hooks are restored before the base teardown so no test's recorder outlives it.
    void TearDown() override {
        error::setReportHooks(m_oldHooks);
        g_questWarnings.clear();
        DirectorFixture::TearDown();
    }
    error::ReportHooks m_oldHooks;
};

TEST_F(QuestDirectorTest, ConstructionIdlesTheAnimalsUnlessTheQuestLeavesThem) {
    putAnimal(u"monkey", *island);
    putAnimal(u"crab", *island);
    useDirector<LanternQuestDirector>(u"lanternQuest", *island);
    // Only the monkey and the crab are on the island, so only their two idle requests are made, in
    // that order.
    EXPECT_EQ(g_made, (std::vector<std::string>{"idle monkey 3 auto", "idle crab 3 auto"}));
    // hannah and horatio are missing here: each refusal is reported, the next request follows.
    ASSERT_EQ(g_questWarnings.size(), 2u) << ::testing::PrintToString(g_questWarnings);
    EXPECT_NE(g_questWarnings[0].find("requestInteraction( queryIdle, InteractionArgsAnimal( hannah() ), "
                                      "INTERRUPT_DIRECTOR )"),
              std::string::npos);
    EXPECT_NE(g_questWarnings[1].find("InteractionArgsAnimal( horatio() )"), std::string::npos);

    g_made.clear();
    // The second director is built on the same island with LEAVE, so no idle request is logged.
    useDirector<LeavingQuestDirector>(u"leavingQuest", *island);
    EXPECT_TRUE(g_made.empty());
}

TEST_F(QuestDirectorTest, SetStateRunsEntryActionsOnlyOnChangeAndUpdateChecksBeforeTheBase) {
    putAnimal(u"monkey", *island);
    auto& quest = useDirector<LanternQuestDirector>(u"lanternQuest", *island);
    quest.update(0.5f);
    quest.update(0.25f);
    // The two frames add up: 0.5 + 0.25 = 0.75 seconds in state 0.
    EXPECT_FLOAT_EQ(quest.timeInState(), 0.75f);
    quest.setState(0);
    EXPECT_FLOAT_EQ(quest.timeInState(), 0.75f) << "the same state resets nothing";
    EXPECT_TRUE(quest.entries.empty());
    EXPECT_EQ(quest.shownInstruction(), "3 lanterns left");

    // The frame that leaves the working state: the instruction goes at once,
    // and the base update still runs in that frame.
    island->interactionManager().clear();
    g_made.clear();
    quest.goalMet = true;
    quest.update(0.1f);
    EXPECT_EQ(quest.state(), 1);
    EXPECT_FLOAT_EQ(quest.timeInState(), 0.0f);
    EXPECT_EQ(quest.entries, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(quest.shownInstruction(), "");
    // Three checks, all seen in state 0: the third one, in the switching frame, runs before the
    // base update of that same frame.
    EXPECT_EQ(quest.checks, (std::vector<std::int32_t>{0, 0, 0}));
    quest.update(0.1f);
    // In state 1 checkState does not call setState again, so state 1 is not re-entered.
    EXPECT_EQ(quest.entries, (std::vector<std::int32_t>{1})) << "entered once";
}

TEST_F(QuestDirectorTest, AdmireSceneReportsARefusedRequestAndGoesOnWithTheNext) {
    putAnimal(u"monkey", *island);
    putAnimal(u"crab", *island);
    auto& quest = useDirector<LanternQuestDirector>(u"lanternQuest", *island);
    g_made.clear();
    g_questWarnings.clear();
    // No query "admireLantern" is registered: the monkey's request is refused.
    quest.goalMet = true;
    quest.update(0.1f);
    EXPECT_EQ(g_made, (std::vector<std::string>{"celebrate crab 3 auto"}));
    // The monkey's admire and hannah's celebrate refusals are checked; the third warning is
    // counted but its text is not inspected.
    ASSERT_EQ(g_questWarnings.size(), 3u);
    EXPECT_NE(g_questWarnings[0].find("requestInteraction( queryAdmireLantern, InteractionArgsAnimal( monkey() ), "
                                      "INTERRUPT_DIRECTOR )"),
              std::string::npos)
        << g_questWarnings[0];
    EXPECT_NE(g_questWarnings[1].find("requestInteraction( queryCelebrate, InteractionArgsAnimal( hannah() ), "
                                      "INTERRUPT_DIRECTOR )"),
              std::string::npos);

    // With the admire query the monkey admires; complete makes everyone idle.
    query(u"admireLantern");
    island->interactionManager().clear();
    g_made.clear();
    // Going through 0 is needed because setState to the current state runs no entry action.
    quest.setState(0);
    quest.setState(1);
    EXPECT_EQ(g_made, (std::vector<std::string>{"admireLantern monkey 3 auto", "celebrate crab 3 auto"}));
    g_made.clear();
    quest.complete();
    EXPECT_EQ(quest.state(), 2);
    EXPECT_EQ(g_made, (std::vector<std::string>{"idle monkey 3 auto", "idle crab 3 auto"}));
}

// setState(2) followed by a 1.0 second update gives the 1.0 seconds in state that must survive the
// restart.
TEST_F(QuestDirectorTest, RestartWithTheDirectorInPlaceKeepsItsStateAndClearsItsItems) {
    putAnimal(u"monkey", *island);
    auto& quest = useDirector<LanternQuestDirector>(u"lanternQuest", *island);
    auto* lanternKind = new item::ItemDefinition();
    lanternKind->read(dictionary(u"( name: 'lantern' )"));
    item::ItemDatabase::instance().insertDefinition(lanternKind);
    item::Item* lantern = quest.makeQuestItem(Symbol(u"lantern"), math::Vector3D(10, 0, 0), true);
    ASSERT_NE(lantern, nullptr);
    EXPECT_TRUE(lantern->isSpecial());
    EXPECT_EQ(quest.questItem(Symbol(u"lantern")), lantern);
    // A name with no item definition gives no item.
    EXPECT_EQ(quest.makeQuestItem(Symbol(u"noSuchThing"), math::Vector3D(), true), nullptr);
    quest.setState(2);
    quest.update(1.0f);

    // The task's restart: begin, then the island chooses the same name again.
    island->interactionManager().director()->begin();
    island->interactionManager().setDirector(Symbol(u"lanternQuest"));
    // Choosing the same name keeps the same director object, with its state, its time and its
    // begin count.
    EXPECT_EQ(island->interactionManager().director(), &quest);
    EXPECT_EQ(quest.state(), 2);
    EXPECT_FLOAT_EQ(quest.timeInState(), 1.0f);
    EXPECT_EQ(quest.begins, 1);
    // begin removed the items named lantern, so the quest no longer finds its lantern.
    EXPECT_EQ(quest.questItem(Symbol(u"lantern")), nullptr) << "marked for removal";
}

namespace {

// A format text, the count to fill in, and the expected UTF-8 result.
struct CountTextCase {
    const char16_t* text;
    std::int32_t count;
    const char* shown;
};

}  // namespace

// Only the first integer conversion is filled, width and flags included ("[%03d]" with 7 gives
// "[007]", "%x" with 255 gives "ff"); %s, a second %d, %ld, %n, %*d and a trailing % stay as
// written, and %% becomes a single %.
TEST(QuestCountTextTest, FillsOneIntegerAndWritesEveryOtherConversionAsItStands) {
    const CountTextCase cases[] = {
        {u"clickFireflies: %d left", 3, "clickFireflies: 3 left"},
        {u"%s %d", 2, "%s 2"},
        {u"%d of %d", 5, "5 of %d"},
        {u"[%03d]", 7, "[007]"},
        {u"%ld %n %*d %d", 4, "%ld %n %*d 4"},
        {u"100%% sure: %x", 255, "100% sure: ff"},
        {u"ends in %", 1, "ends in %"},
        {u"no count", 9, "no count"},
    };
    for (const CountTextCase& c : cases)
        EXPECT_EQ(interaction::QuestDirector::countText(String(c.text), c.count).toUtf8(), c.shown) << c.shown;
}

TEST(QuestCountTextTest, ALongerTextIsCutAtTheBufferAndNothingBeyondIsWritten) {
    char16_t buffer[12];
    for (char16_t& unit : buffer) unit = u'#';
    // A capacity of 8 units leaves room for 7 characters and a terminator, so "abcdefg" is
    // written, 7 is returned, and units 8 to 11 keep their '#'.
    const std::size_t written = interaction::QuestDirector::formatCount(buffer, 8, String(u"abcdefghij %d"), 12);
    EXPECT_EQ(written, 7u);
    EXPECT_EQ(std::u16string(buffer), u"abcdefg");
    for (int i = 8; i < 12; ++i) EXPECT_EQ(buffer[i], u'#') << i;
    // A zero capacity writes nothing at all, not even a terminator, so buffer[0] still holds 'a'
    // from before.
    EXPECT_EQ(interaction::QuestDirector::formatCount(buffer, 0, String(u"%d"), 1), 0u);
    EXPECT_EQ(buffer[0], u'a');

    const std::u16string longText(600, u'x');
    const String shown = interaction::QuestDirector::countText(String(longText.c_str()), 1);
    // A 600-character text comes out cut to 255 characters.
    EXPECT_EQ(shown.numChars(), 255u);
}

}  // namespace director_testing
