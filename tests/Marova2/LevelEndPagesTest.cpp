// The minigames' level-end pages on the data folder, in process: a level of
// each game begun as its level map begins it, its results set as the level
// sets them when it is won, and its page of "complete" opened by the engine.
// The page's rows show the level's figures as the display words them, and
// what the page shows of the sand dollars adds up to what the level paid.
// Over every level of every game, each statistic has a page, and no page
// lists rows that never show. A failed level's page steps back to an easier
// level, and a challenge's page wins its stage's treasure.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "Marova2/GameFixture.h"
#include "Marova2/ProgramRunTesting.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "audio/Player.h"
#include "bang/Lookup.h"
#include "gui/Page.h"
#include "gui/PageManagerServices.h"
#include "gui/PageManager.h"
#include "gui/game/LevelComplete.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "minigame/GameData.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"

namespace level_end_testing {

using GUI::LevelComplete;

class LevelEndPagesTest : public marova2_testing::GameFixture {
protected:
    void SetUp() override {
        // The silent device, before the load fills the sound library.
        ASSERT_TRUE(audio::Player::instance()->initialize());
        GameFixture::SetUp();
        if (HasFatalFailure()) return;
        // A player past the story's opening, whose first task's screens
        // come no more between the level and its page.
        newPlayer(u"Tally");
        ASSERT_TRUE(reachHomeIsland());
        player()->setSandDollars(500);
    }
    void TearDown() override {
        GameFixture::TearDown();
        audio::Player::instance()->shutDown();
    }

    // The game's level of the index begun on the screen "game", as a level
    // map's "Go" begins it, and played past its opening page; its engine.
    minigame::MinigameEngine* beginLevel(const std::u16string& game, unsigned level) {
        player()->setGameLevel(Symbol(game.c_str()), level);
        runScript(u"'" + game + u"' registerGameEngine 'game' screenSwitch levelInit");
        frames(2);
        minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
        if (!engine || !engine->currentLevel()) return nullptr;
        const Symbol intro = engine->currentLevel()->page(Symbol(u"intro"));
        if (intro.text() && *intro.text() && pageIsOpen(intro)) {
            framework::pageServices().closePage(intro);
            frames(2);
        }
        return engine;
    }
    // The game's level begun and ended as won or lost (the engine's state
    // STATE_COMPLETE or STATE_FAILED), a frame on; its engine.
    minigame::MinigameEngine* endLevel(const std::u16string& game, unsigned level, std::int32_t ended) {
        minigame::MinigameEngine* engine = beginLevel(game, level);
        if (!engine) return nullptr;
        engine->setState(ended);
        frames(1);
        return engine;
    }
    std::optional<float> continueUntilTheCharacterSpoke(Symbol page, std::string& said);
    static bool pageIsOpen(Symbol name) {
        const container::Vector<Symbol> open = GUI::PageManager::instance()->openPageNames();
        for (unsigned i = 0; i < open.size(); ++i)
            if (open.get(i) == name) return true;
        return false;
    }
    // The display of the level-complete page of the name.
    static LevelComplete* display(Symbol page) {
        return dynamic_cast<LevelComplete*>(GUI::findPageWidget(page, Symbol(u"complete")));
    }
};

// ---- the statistics ------------------------------------------------------------------------------------

// A level won: its game, its index on the path, what its win leaves, and the
// text of the page's row of the game's own figure (empty where the row draws
// stars instead: then the rating; none on the shared page).
struct WonLevel {
    const char16_t* game;
    unsigned level;
    std::function<void(minigame::MinigameLevel&)> win;
    const char* figure;
    float stars;
};

TEST_F(LevelEndPagesTest, EachGamesPageShowsItsFiguresAndSandDollarsThatAddUpToThePayment) {
    using minigame::LevelResults;
    const WonLevel table[] = {
        // A game's first level keeps the shared page: what it earned and the total.
        {u"cascade", 0, [](minigame::MinigameLevel&) {}, nullptr, 0.0f},
        {u"cascade", 1, [](minigame::MinigameLevel& level) { level.results().biggestCombo = 4; }, "Best cascade: 4", 0.0f},
        {u"cocoBowl", 1, [](minigame::MinigameLevel& level) { level.results().laneScore = 176; }, "176 (best 100)", 0.0f},
        // The lava lane's bonus, with no pins down.
        {u"cocoBowl", 2, [](minigame::MinigameLevel&) {}, "+100", 0.0f},
        {u"fishSwap", 1, [](minigame::MinigameLevel& level) { level.results().biggestSchool = 12; }, "12", 0.0f},
        {u"fishSwap", 2, [](minigame::MinigameLevel& level) { level.results().fishDiscarded = 3; }, "3", 0.0f},
        {u"iceCreamParlour", 3, [](minigame::MinigameLevel& level) { level.results().customersTotal = 9; }, "9", 0.0f},
        {u"iceCreamParlour", 1, [](minigame::MinigameLevel& level) { level.results().parlourRating = 2.5f; }, "", 2.5f},
        {u"iceCreamParlour", 4, [](minigame::MinigameLevel& level) { level.results().customersHappy = 7; }, "7", 0.0f},
        {u"iceCreamParlour", 5, [](minigame::MinigameLevel& level) { level.results().customersLost = 2; }, "2", 0.0f},
        {u"pirates", 4, [](minigame::MinigameLevel& level) { level.results().barrels = 30; }, "30", 0.0f},
        {u"pirates", 1, [](minigame::MinigameLevel& level) { level.results().shipsSunk = 3; }, "3", 0.0f},
        {u"pirates", 2, [](minigame::MinigameLevel& level) { level.results().raftRating = String(u"A fine raft"); },
         "A fine raft", 0.0f},
        {u"pirates", 3,
         [](minigame::MinigameLevel& level) {
             level.results().hits = 3;
             level.results().shots = 4;
         },
         "75%", 0.0f},
        {u"pufferPopper", 0,
         [](minigame::MinigameLevel& level) { dynamic_cast<pufferPopper::Level&>(level).setBestCombo(5); }, "5", 0.0f},
        {u"stoneStacker", 1, [](minigame::MinigameLevel& level) { level.results().biggestCombo = 7; }, "7", 0.0f},
        {u"waterWords", 0, [](minigame::MinigameLevel& level) { level.results().averageWordLength = 2.5f; }, "", 2.5f},
        {u"waterWords", 2, [](minigame::MinigameLevel& level) { level.results().bestWord = String(u"lagoon"); },
         "lagoon", 0.0f},
        {u"waterWords", 3, [](minigame::MinigameLevel& level) { level.results().bonusWords = 2; }, "2", 0.0f},
    };
    for (const WonLevel& won : table) {
        const std::string which = String(won.game).toUtf8() + " level " + std::to_string(won.level);
        SCOPED_TRACE(which);
        minigame::MinigameEngine* engine = beginLevel(won.game, won.level);
        ASSERT_NE(engine, nullptr);
        minigame::MinigameLevel& level = *engine->currentLevel();
        won.win(level);
        engine->addScore(37);
        const std::uint32_t before = player()->sandDollars();
        const std::uint32_t owed = engine->score() + level.bonusSandDollars();
        engine->setState(minigame::MinigameEngine::STATE_COMPLETE);
        const Symbol page = level.page(Symbol(u"complete"));
        LevelComplete* shown = display(page);
        ASSERT_NE(shown, nullptr) << page.toString().toUtf8();
        ASSERT_TRUE(secondsUntil([&] { return shown->step() >= 2 && shown->stats().isDone(); }, 30.0f));

        // The rows: the game's own figure among them, the new total last.
        const LevelComplete::Stats& stats = shown->stats();
        ASSERT_LE(stats.rowCount(), LevelComplete::Stats::SHOWN_ROWS);
        ASSERT_EQ(stats.row(stats.rowCount() - 1)->kind(), LevelComplete::LabeledStat::SAND_DOLLARS_CURRENT);
        won.win(level);   // a game that keeps counting its figures through the page's time
        const LevelComplete::LabeledStat* figure = nullptr;
        const LevelComplete::LabeledStat* earned = nullptr;
        for (unsigned i = 0; i < stats.rowCount(); ++i) {
            EXPECT_TRUE(stats.row(i)->isShown()) << i;
            const std::int32_t kind = stats.row(i)->kind();
            if (kind == LevelComplete::LabeledStat::SAND_DOLLARS_EARNED) earned = stats.row(i);
            else if (kind != LevelComplete::LabeledStat::SAND_DOLLARS_CURRENT) figure = stats.row(i);
        }
        if (won.figure) {
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->valueText().toUtf8(), won.figure);
            EXPECT_FLOAT_EQ(figure->rating(), won.stars);
        } else {
            EXPECT_EQ(figure, nullptr);
        }

        // What the player got is what the page says the level paid, and the
        // total rose by it.
        const std::uint32_t paid = player()->sandDollars() - before;
        EXPECT_EQ(paid, owed);
        ASSERT_NE(earned, nullptr);
        EXPECT_EQ(earned->valueText().toUtf8(), std::to_string(paid));
        EXPECT_EQ(stats.shownSandDollars(), player()->sandDollars());
        EXPECT_EQ(stats.shownSandDollars() - stats.baseSandDollars(), stats.shownEarned());

        // The buttons stand in a row centred under the panel, whoever the
        // game's character is.
        GUI::Widget* shop = GUI::findPageWidget(page, Symbol(u"shop"));
        GUI::Widget* other = GUI::findPageWidget(page, Symbol(u"chooseAnotherGame"));
        GUI::Widget* goOn = GUI::findPageWidget(page, Symbol(u"continue"));
        ASSERT_TRUE(shop && other && goOn);
        EXPECT_TRUE(shop->isVisible());
        EXPECT_NEAR(pointOf(*shop).x, 400.0f, 0.5f);
        EXPECT_NEAR(pointOf(*other).x + pointOf(*goOn).x, 800.0f, 0.5f);

        framework::pageServices().closePage(page);
        runScript(u"'null' registerGameEngine");
    }
}

// Every level of every game, begun: the page it opens when won lists at most
// the rows that show, the new total last, and between them the pages show
// every statistic there is.
TEST_F(LevelEndPagesTest, EveryStatisticIsOnSomeLevelsPageAndNoPageListsMoreThanShows) {
    std::set<std::int32_t> kinds;
    for (const auto& entry : minigame::gameDataTable()) {
        const std::u16string game = entry.m_key.toString().text();
        const minigame::GamePath* path = entry.m_value->path(Symbol(u"main"));
        ASSERT_NE(path, nullptr) << entry.m_key.toString().toUtf8();
        for (unsigned index = 0; index < path->levelCount(); ++index) {
            SCOPED_TRACE(entry.m_key.toString().toUtf8() + " level " + std::to_string(index));
            minigame::MinigameEngine* engine = beginLevel(game, index);
            ASSERT_NE(engine, nullptr);
            const Symbol page = engine->currentLevel()->page(Symbol(u"complete"));
            const LevelComplete* shown = display(page);
            ASSERT_NE(shown, nullptr) << page.toString().toUtf8();
            const LevelComplete::Stats& stats = shown->stats();
            ASSERT_GE(stats.rowCount(), 1u);
            EXPECT_LE(stats.rowCount(), LevelComplete::Stats::SHOWN_ROWS) << page.toString().toUtf8();
            EXPECT_EQ(stats.row(stats.rowCount() - 1)->kind(), LevelComplete::LabeledStat::SAND_DOLLARS_CURRENT);
            for (unsigned i = 0; i < stats.rowCount(); ++i) kinds.insert(stats.row(i)->kind());
        }
        runScript(u"'null' registerGameEngine");
    }
    for (std::int32_t kind = 0; kind < LevelComplete::LabeledStat::NONE; ++kind)
        EXPECT_TRUE(kinds.count(kind)) << "no page shows the statistic " << kind;
    EXPECT_FALSE(kinds.count(LevelComplete::LabeledStat::NONE)) << "a row names no statistic";
}

// ---- a challenge won -------------------------------------------------------------------------------------

// The match-three game's first stage ends with its challenge (its third level):
// winning it wins the stage's treasure, and its page says so; a normal level
// of the stage wins none.
TEST_F(LevelEndPagesTest, WinningAStagesChallengeWinsItsTreasureAndThePageSaysSo) {
    const struct {
        unsigned level;
        bool treasure;
    } cases[] = {{1, false}, {2, true}};
    for (const auto& won : cases) {
        SCOPED_TRACE(won.level);
        EXPECT_FALSE(player()->isTreasureCollected(Symbol(u"cascade"), 0));
        minigame::MinigameEngine* engine = endLevel(u"cascade", won.level, minigame::MinigameEngine::STATE_COMPLETE);
        ASSERT_NE(engine, nullptr);
        const Symbol page = engine->currentLevel()->page(Symbol(u"complete"));
        EXPECT_EQ(player()->isTreasureCollected(Symbol(u"cascade"), 0), won.treasure);
        GUI::Widget* said = GUI::widgetPathed(runScript(u"[ '" + std::u16string(page.toString().text()) +
                                                        u"' 'complete' 'interface' 'treasure' ]").array());
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(said->isVisible(), won.treasure);
        framework::pageServices().closePage(page);
    }
}

// ---- a level lost ----------------------------------------------------------------------------------------

TEST_F(LevelEndPagesTest, ALostLevelsPageStepsBackToAnEasierLevelFromTheSecondOn) {
    const struct {
        unsigned level;
        bool easier;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& lost : cases) {
        SCOPED_TRACE(lost.level);
        ASSERT_NE(endLevel(u"stoneStacker", lost.level, minigame::MinigameEngine::STATE_FAILED), nullptr);
        GUI::Widget* easier = widget(u"levelFailed", u"easier");
        ASSERT_NE(easier, nullptr);
        EXPECT_EQ(easier->isVisible(), lost.easier);
        if (!lost.easier) framework::pageServices().closePage(Symbol(u"levelFailed"));
    }
    // On the second level: the level before begins at once.
    clickWidget(u"levelFailed", u"easier");
    frames(2);
    EXPECT_FALSE(pageIsOpen(Symbol(u"levelFailed")));
    EXPECT_EQ(player()->gameLevel(Symbol(u"stoneStacker")), 0u);
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    ASSERT_NE(engine, nullptr);
    ASSERT_NE(engine->currentLevel(), nullptr);
    EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
    EXPECT_EQ(currentScreen(), "game");
}

// "Help" opens the level's help page over the lost level's, a challenge's own
// on a challenge; its "OK" closes it again.
TEST_F(LevelEndPagesTest, ALostLevelsHelpIsTheLevelsOrTheChallengesAndClosesAgain) {
    const struct {
        unsigned level;
        const char16_t* failed;
        const char16_t* help;
    } cases[] = {{0, u"levelFailed", u"levelHelp"}, {2, u"challengeFailed", u"challengeHelp"}};
    for (const auto& lost : cases) {
        SCOPED_TRACE(lost.level);
        ASSERT_NE(endLevel(u"stoneStacker", lost.level, minigame::MinigameEngine::STATE_FAILED), nullptr);
        ASSERT_TRUE(pageIsOpen(Symbol(lost.failed)));
        clickWidget(lost.failed, u"help");
        EXPECT_TRUE(pageIsOpen(Symbol(lost.help)));
        clickWidget(lost.help, u"ok");
        EXPECT_FALSE(pageIsOpen(Symbol(lost.help)));
        EXPECT_TRUE(pageIsOpen(Symbol(lost.failed)));
        framework::pageServices().closePage(Symbol(lost.failed));
    }
}

// ---- the cues of a level's end ---------------------------------------------------------------------------

// The match-three level's end lays a burst of light over the board, among
// the level's effects; the fish swap's queues its chime once, however often
// the cue comes in a frame.
TEST_F(LevelEndPagesTest, TheLevelEndsCuesAddTheirEffectAndQueueTheirSound) {
    minigame::MinigameEngine* engine = beginLevel(u"cascade", 1);
    ASSERT_NE(engine, nullptr);
    video::Effect3DList* effects = engine->currentLevel()->layers().list(Symbol(u"default"));
    ASSERT_NE(effects, nullptr);
    const auto bursts = [&] {
        unsigned count = 0;
        for (unsigned i = 0; i < effects->count(); ++i)
            count += effects->at(i)->definitionName() == Symbol(u"cascadePowerup") ? 1u : 0u;
        return count;
    };
    const unsigned before = bursts();
    engine->scriptManager().runProcedure(Symbol(u"levelCompleting"));
    EXPECT_EQ(bursts(), before + 1);
    runScript(u"'null' registerGameEngine");

    engine = beginLevel(u"fishSwap", 0);
    ASSERT_NE(engine, nullptr);
    audio::Player* sounds = audio::Player::instance();
    sounds->update(0.0f);
    const unsigned queued = sounds->pendingCount();
    engine->scriptManager().runProcedure(Symbol(u"levelCompleting"));
    engine->scriptManager().runProcedure(Symbol(u"levelCompleting"));
    EXPECT_EQ(sounds->pendingCount(), queued + 1);
    EXPECT_TRUE(sounds->isSoundPlaying(Symbol(u"fishSwapGem")));
    sounds->shutDown();
}

// ---- the task's words ------------------------------------------------------------------------------------

// A won level's page, its figures counted, and its "continue" clicked: the
// game time until its character's line is out and its "OK" shows (nothing
// when it never shows); the line in `said`.
std::optional<float> LevelEndPagesTest::continueUntilTheCharacterSpoke(Symbol page, std::string& said) {
    LevelComplete* shown = display(page);
    GUI::Widget* goOn = GUI::findPageWidget(page, Symbol(u"continue"));
    GUI::Widget* ok = GUI::findPageWidget(page, Symbol(u"ok"));
    if (!shown || !goOn || !ok) return std::nullopt;
    if (!secondsUntil([&] { return goOn->isVisible() && shown->stats().isDone(); }, 30.0f)) return std::nullopt;
    play(1.0f);
    click(pointOf(*goOn));
    const std::optional<float> took = secondsUntil([&] { return ok->isVisible(); }, 20.0f);
    said = shown->balloon().m_text.text().toUtf8();
    return took;
}

// With a task of the story on (a new player's first, or the forget-me-not
// brew), the character of a won level speaks that task's line for it after
// "continue" (a character the task has no line for says its "default");
// "OK" goes on to the level map and the task's next line is the one of the
// next win, the count kept in the saved profile.
TEST_F(LevelEndPagesTest, TheCharacterSpeaksTheCurrentTasksLineForEachLevelWonInTurn) {
    struct Won {
        const char16_t* game;
        const char* line;
    };
    const struct {
        const char16_t* task;
        const char16_t* film;   // the task's film, when the task is begun here
        Won wins[2];
    } tasks[] = {
        {u"settleOutsetIsland",
         nullptr,
         {{u"cascade", "A fine start! Spend your sand dollars in the island's shop."},
          {u"stoneStacker", "Again! Your monkey is waiting for its ball."}}},
        {u"forgetMeNot",
         u"introForgetMeNot",
         {{u"waterWords", "Forget-me-not: a long word for a small blue flower."},
          {u"stoneStacker", "Again! The snake by the cauldron has been watching you."}}},
    };
    for (const auto& story : tasks) {
        SCOPED_TRACE(String(story.task).toUtf8());
        if (story.film) {
            metagame::Progression::instance()->startTask(Symbol(story.task));
            // Past its film ("Skip") and the quest log to the island.
            ASSERT_TRUE(secondsUntil([&] { return marova2_testing::isPageOpen(story.film); }, 5.0f));
            clickWidget(story.film, u"skip");
            ASSERT_TRUE(reachHomeIsland());
        }
        metagame::Task* task = metagame::Progression::instance()->currentTask();
        ASSERT_NE(task, nullptr);
        ASSERT_EQ(task->name(), Symbol(story.task));
        std::uint32_t index = 0;
        for (const Won& won : story.wins) {
            SCOPED_TRACE(String(won.game).toUtf8());
            ASSERT_EQ(task->levelCompletionIndex(), index);
            minigame::MinigameEngine* engine = endLevel(won.game, 0, minigame::MinigameEngine::STATE_COMPLETE);
            ASSERT_NE(engine, nullptr);
            const Symbol page = engine->currentLevel()->page(Symbol(u"complete"));
            std::string said;
            ASSERT_TRUE(continueUntilTheCharacterSpoke(page, said)) << display(page)->step();
            EXPECT_EQ(said, won.line);
            click(pointOf(*GUI::findPageWidget(page, Symbol(u"ok"))));
            ASSERT_TRUE(secondsUntil([] { return currentScreen() == "gameMap"; }, 10.0f)) << currentScreen();
            ++index;
            EXPECT_EQ(task->levelCompletionIndex(), index);
            bang::Dictionary saved;
            task->write(saved);
            float count = 0.0f;
            ASSERT_TRUE(bang::lookup(saved, Symbol(u"levelCompletionIndex"), bang::TYPE_NUM, count));
            EXPECT_EQ(count, static_cast<float>(index));
            framework::pageServices().closePage(page);
            runScript(u"'null' registerGameEngine");
        }
    }
}

// The whole-program runs of the minigames play a new player's first level
// and click the speaking character's "OK" a fixed time after "continue":
// each of the first task's first lines (the chameleon's, the swaptopus's
// and everyone else's) is out before then.
TEST_F(LevelEndPagesTest, ANewPlayersFirstLinesAreOutBeforeTheProgramRunsClickOk) {
    for (const char16_t* game : {u"cascade", u"waterWords", u"stoneStacker"}) {
        SCOPED_TRACE(String(game).toUtf8());
        minigame::MinigameEngine* engine = endLevel(game, 0, minigame::MinigameEngine::STATE_COMPLETE);
        ASSERT_NE(engine, nullptr);
        const Symbol page = engine->currentLevel()->page(Symbol(u"complete"));
        std::string said;
        const std::optional<float> took = continueUntilTheCharacterSpoke(page, said);
        ASSERT_TRUE(took);
        EXPECT_FALSE(said.empty());
        EXPECT_LT(*took + 1.0f, program_run::LEVEL_TEXT_OK_AFTER) << said;
        framework::pageServices().closePage(page);
        runScript(u"'null' registerGameEngine");
    }
}

}  // namespace level_end_testing
