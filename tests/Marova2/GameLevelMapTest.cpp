// The minigames' level maps in process on data/, as a player reaches them
// from the world map: the panel that tells about the chosen level, the
// stretches of a path that its stages take, the game's music and the path's
// title, the bowling record, the stone stacker's second path (locked until
// the first is done) and the school of fish that swims over the buttons.

#include <gtest/gtest.h>

#include <string>

#include "Marova2/GameFixture.h"
#include "audio/Music.h"
#include "gui/Label.h"
#include "gui/game/LevelInfo.h"
#include "gui/game/Map.h"
#include "gui/game/School.h"
#include "minigame/GameData.h"
#include "minigame/MinigameEngine.h"
#include "video/View2D.h"

namespace marova2_testing {

class GameLevelMapTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
    }
    // The game's level map, opened as the world map's zoom opens it, on the
    // chosen level (levels up to it open); its map widget.
    GUI::Map* openLevelMap(const std::u16string& game, unsigned level = 0) {
        player()->setGameLevel(Symbol(game.c_str()), level);
        if (player()->levelsAvailable(Symbol(game.c_str()), Symbol(u"main")) < level)
            player()->setLevelsAvailable(Symbol(game.c_str()), Symbol(u"main"), level);
        runScript(u"'" + game + u"' registerGameEngine showLevelMap");
        frames(2);
        EXPECT_EQ(currentScreen(), "gameMap");
        return dynamic_cast<GUI::Map*>(widget((game + u"Map").c_str(), u"levels"));
    }
    void leaveLevelMap() {
        clickWidget(u"gameMap", u"back");
        frames(2);
    }
    static std::string labelText(const char16_t* page, const char16_t* name) {
        auto* label = dynamic_cast<GUI::Label*>(widget(page, name));
        return label ? label->text().text().toUtf8() : std::string("(no label)");
    }
    static bool isPlaying(Symbol music) {
        audio::MusicManager* manager = audio::MusicManager::instance();
        for (unsigned i = 0; i < manager->musicCount(); ++i)
            if (manager->musicAt(i)->name() == music) return manager->musicAt(i)->isActive() && !manager->musicAt(i)->isFadingOut();
        return false;
    }
    // The level-complete display's "Continue" (and its "OK" when the
    // character speaks) until the level map is back; whether it came back.
    bool continueToTheLevelMap() {
        GUI::Widget* goOn = widget(u"levelComplete", u"continue");
        if (!goOn || !secondsUntil([&] { return goOn->isVisible(); }, 20.0f)) return false;
        play(1.0f);
        click(pointOf(*goOn));
        GUI::Widget* ok = widget(u"levelComplete", u"ok");
        return secondsUntil([&] {
                   if (ok && ok->isVisible()) click(pointOf(*ok));
                   return currentScreen() == "gameMap";
               }, 10.0f)
            .has_value();
    }
};

// For every game: the panel follows the chosen level (its stage's label and
// text, a picture of data/), each stretch of a path starts with its first
// level, the path's title shows and the game's music plays.
TEST_F(GameLevelMapTest, EveryGamesMapTellsOfTheChosenLevelAndPlaysTheGamesMusic) {
    struct Case {
        const char16_t* game;
        unsigned level;
    };
    const Case cases[] = {{u"cascade", 3},   {u"cocoBowl", 4},     {u"fishSwap", 1},     {u"iceCreamParlour", 5},
                          {u"pirates", 2},   {u"pufferPopper", 3}, {u"stoneStacker", 1}, {u"waterWords", 4}};
    for (const Case& c : cases) {
        const Symbol game(c.game);
        SCOPED_TRACE(game.toString().toUtf8());
        audio::MusicManager::instance()->stopAll();
        GUI::Map* map = openLevelMap(c.game, c.level);
        ASSERT_NE(map, nullptr);
        const minigame::GameData* data = minigame::GameData::find(game);
        ASSERT_NE(data, nullptr);
        const minigame::GamePath* path = data->path(Symbol(u"main"));
        ASSERT_NE(path, nullptr);

        auto* info = dynamic_cast<GUI::LevelInfo*>(widget((std::u16string(c.game) + u"Map").c_str(), u"info"));
        ASSERT_NE(info, nullptr);
        draw();
        EXPECT_EQ(info->game(), game);
        EXPECT_EQ(info->level(), c.level);
        const minigame::LevelEntry* entry = path->levelEntry(c.level);
        ASSERT_NE(entry, nullptr);
        EXPECT_GT(path->stage(path->stageOfLevel(c.level))->label().numChars(), 0u);
        EXPECT_GT(entry->text().numChars(), 0u);
        EXPECT_EQ(info->description().toUtf8(), entry->text().toUtf8());
        EXPECT_TRUE(entry->billboard() || entry->skeleton() != Symbol::empty()) << "a picture of the level";
        // Every level of the path has its text and picture.
        for (unsigned level = 0; level < path->levelCount(); ++level) {
            const minigame::LevelEntry* each = path->levelEntry(level);
            EXPECT_TRUE(each->text().numChars() > 0 && (each->billboard() || each->skeleton() != Symbol::empty())) << level;
        }

        for (unsigned p = 0; p < map->pathCount(); ++p) {
            const GUI::MapPath* shown = map->path(p);
            ASSERT_NE(shown->gamePath(), nullptr);
            if (shown->gamePath()->stageCount() < 2) continue;
            ASSERT_FALSE(shown->sections().empty()) << "a path of several stages has its stretches";
            for (const GUI::MapPath::Section& section : shown->sections())
                EXPECT_NEAR(shown->levelDistance(static_cast<unsigned>(section.firstLevel)), section.start, 1e-3f)
                    << "level " << section.firstLevel;
        }

        EXPECT_EQ(labelText(u"gameMap", u"title"), path->title().toUtf8());
        EXPECT_TRUE(isPlaying(data->music())) << data->music().toString().toUtf8();
        leaveLevelMap();
    }
}

// The bowling map shows the record of the chosen course.
TEST_F(GameLevelMapTest, TheBowlingMapShowsTheCoursesRecord) {
    openLevelMap(u"cocoBowl");
    EXPECT_EQ(labelText(u"cocoBowlMap", u"record"), "Record: 100");
    leaveLevelMap();
    player()->setCocoBowlRecord(Symbol(u"main"), 187);
    openLevelMap(u"cocoBowl");
    EXPECT_EQ(labelText(u"cocoBowlMap", u"record"), "Record: 187");
}

// The stone stacker's lagoon takes no click while locked; the end of the
// first path leads there and leaves it open.
TEST_F(GameLevelMapTest, TheSecondPathOpensOnlyAtTheEndOfTheFirst) {
    const Symbol game(u"stoneStacker"), main(u"main"), lagoon(u"lagoon");
    const unsigned last = minigame::GameData::find(game)->path(main)->levelCount() - 1;
    GUI::Map* map = openLevelMap(u"stoneStacker", last);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->pathCount(), 2u);
    const GUI::MapPath* second = map->path(1);
    ASSERT_EQ(second->pathName(), lagoon);
    EXPECT_TRUE(player()->isPathLocked(game, lagoon));

    click(pointOf(*map, second->levelPosition(0)));
    EXPECT_EQ(player()->gamePath(game), main);
    EXPECT_EQ(player()->gameLevel(game), last);
    EXPECT_EQ(currentScreen(), "gameMap");

    // The last level of the first path played and won.
    click(pointOf(*map, map->chosenPath()->levelPosition(last)));
    ASSERT_EQ(currentScreen(), "game");
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    ASSERT_NE(engine, nullptr);
    play(1.0f);
    engine->complete();
    ASSERT_TRUE(continueToTheLevelMap());
    EXPECT_EQ(player()->gamePath(game), lagoon);
    EXPECT_EQ(player()->gameLevel(game), 0u);
    EXPECT_FALSE(player()->isPathLocked(game, lagoon));
    EXPECT_EQ(labelText(u"gameMap", u"title"), "The Lagoon");

    // Saved so: loaded again after another player, the lagoon is open.
    leaveLevelMap();
    user::UserManager& users = user::UserManager::instance();
    ASSERT_TRUE(users.addProfile(String(u"Other")));
    ASSERT_TRUE(users.loadProfile(String(u"Other")));
    ASSERT_TRUE(users.loadProfile(String(u"Tester")));
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->isPathLocked(game, lagoon));
    EXPECT_EQ(player()->gamePath(game), lagoon);
}

// The school swims over the map without taking its clicks: a level button
// with the fish right over it is chosen as ever.
TEST_F(GameLevelMapTest, ALevelButtonUnderTheSchoolIsStillChosen) {
    GUI::Map* map = openLevelMap(u"cascade", 2);
    ASSERT_NE(map, nullptr);
    player()->setGameLevel(Symbol(u"cascade"), 0);
    auto* school = dynamic_cast<GUI::School*>(widget(u"gameMap", u"school"));
    ASSERT_NE(school, nullptr);
    ASSERT_GT(school->structure().numAtoms(), 0u);
    const math::Vector2D button = pointOf(*map, map->chosenPath()->levelPosition(1));
    const video::View2D* view = video::Canvas::engineView();
    ASSERT_NE(view, nullptr);
    const math::Vector2D under = view->screenToWorld(button);
    for (unsigned i = 0; i < school->structure().numAtoms(); ++i) {
        physics::Atom2D* fish = school->structure().atomAt(i);
        fish->position = under;
        fish->previousPosition = under;
    }
    // The fish are drawn over the button.
    ASSERT_LT((school->toScreen(math::Vector2D(0.0f, 0.0f)) + view->worldToScreen(under) - button).length(), 1.0f);
    click(button);
    EXPECT_EQ(player()->gameLevel(Symbol(u"cascade")), 1u);
    EXPECT_EQ(currentScreen(), "gameMap");
}

}  // namespace marova2_testing
