// The minigames' game data: paths of stages of levels read from their
// definition, the level arithmetic over stages, the steps to the next and the
// previous level, and the table of all games.

#include <gtest/gtest.h>

#include <string>

#include "minigame/GameData.h"
#include "user/UserTesting.h"
#include "video/Billboard2D.h"

namespace {

using minigame::GameData;
using minigame::GamePath;
using minigame::LevelPosition;

class GameDataTest : public user_testing::UserFixture {
protected:
    GameData* twoPaths() { return defineGame(user_testing::TWO_PATH_GAME); }
};

std::string fileOf(const minigame::LevelEntry* entry) { return entry ? entry->file().toUtf8() : "(none)"; }

TEST_F(GameDataTest, LevelsAreCountedAcrossTheStages) {
    const GamePath* main = twoPaths()->path(Symbol(u"main"));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->levelCount(), 5u);
    const struct {
        unsigned level;
        unsigned stage;
        unsigned index;
        bool last;
        bool challenge;
        const char* file;
    } levels[] = {
        {0, 0, 0, false, false, "m0"}, {1, 0, 1, false, false, "m1"}, {2, 0, 2, true, true, "m2"},
        {3, 1, 0, false, false, "m3"}, {4, 1, 1, true, true, "m4"},
        // Past the end: stage 0, place 0, not last, the first entry.
        {5, 0, 0, false, false, "m0"}, {7, 0, 0, false, false, "m0"}, {4294967295u, 0, 0, false, false, "m0"},
    };
    for (const auto& l : levels) {
        EXPECT_EQ(main->stageOfLevel(l.level), l.stage) << l.level;
        EXPECT_EQ(main->indexInStage(l.level), l.index) << l.level;
        EXPECT_EQ(main->isLastOfStage(l.level), l.last) << l.level;
        EXPECT_EQ(main->isChallengeLevel(l.level), l.challenge) << l.level;
        EXPECT_EQ(fileOf(main->levelEntry(l.level)), l.file) << l.level;
    }
    EXPECT_EQ(main->stage(1)->label().toUtf8(), "Two");
    EXPECT_EQ(main->stage(2), nullptr);
}

TEST_F(GameDataTest, AStageOfOneLevelHasNoChallengeLevel) {
    const GameData* data = defineGame(
        u"( name: 'fishSwap' paths: [ ( name: 'main' stages: [ ( levels: [ ( ) ( ) ] ) ( levels: [ ( ) ] ) "
        u"( levels: [ ( ) ( ) ( ) ] ) ] ) ] )");
    const GamePath* main = data->path(Symbol(u"main"));
    std::string challenges;
    for (unsigned level = 0; level < main->levelCount(); ++level)
        if (main->isChallengeLevel(level)) challenges += std::to_string(level) + " ";
    EXPECT_EQ(challenges, "1 5 ");
    EXPECT_TRUE(main->isLastOfStage(2));   // the lone level ends its stage
}

TEST_F(GameDataTest, WhatAPathAndALevelRead) {
    const GameData* data = twoPaths();
    EXPECT_EQ(data->name(), Symbol(u"cascade"));
    EXPECT_EQ(data->music(), Symbol(u"tune"));
    const GamePath* main = data->path(Symbol(u"main"));
    const GamePath* bonus = data->path(Symbol(u"bonus"));
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(main->title().toUtf8(), "Main");
    EXPECT_EQ(main->nextPath(), Symbol(u"bonus"));
    EXPECT_FALSE(main->isLocked());
    // Without "nextPath" a path follows itself.
    EXPECT_EQ(bonus->nextPath(), Symbol(u"bonus"));
    EXPECT_TRUE(bonus->isLocked());
    EXPECT_EQ(main->levelEntry(2)->type(), Symbol(u"challenge"));
    EXPECT_EQ(main->levelEntry(1)->type(), Symbol::empty());
    EXPECT_EQ(main->levelEntry(1)->billboard(), nullptr);
    EXPECT_EQ(main->levelEntry(1)->skeleton(), Symbol::empty());

    // Any symbol but false locks; the icons and the text.
    testing_support::CaptureStream quiet;
    const GameData* other = defineGame(
        u"( name: 'pirates' paths: [ ( name: 'a' locked: 'false' ) ( name: 'b' locked: 'no' ) "
        u"( name: 'c' stages: [ ( levels: [ ( text: \"Sail\" skeleton: 'ship' "
        u"billboard: ( initialScale: [ 2 3 ] ) ) ] ) ] ) ] )");
    EXPECT_FALSE(other->path(Symbol(u"a"))->isLocked());
    EXPECT_TRUE(other->path(Symbol(u"b"))->isLocked());
    const minigame::LevelEntry* sail = other->path(Symbol(u"c"))->levelEntry(0);
    EXPECT_EQ(sail->text().toUtf8(), "Sail");
    EXPECT_EQ(sail->skeleton(), Symbol(u"ship"));
    ASSERT_NE(sail->billboard(), nullptr);
    EXPECT_EQ(sail->billboard()->initialScale(), math::Vector2D(2.0f, 3.0f));
}

// The paths keep the order of the data; a later path of a name takes the
// earlier one's place; elements that are no dictionaries are skipped.
TEST_F(GameDataTest, PathsKeepTheOrderOfTheData) {
    testing_support::CaptureStream log;
    const GameData* data = defineGame(
        u"( name: 'waterWords' paths: [ ( name: 'z' ) ( name: 'a' title: \"first\" ) 7 ( name: 'm' ) "
        u"( name: 'a' title: \"second\" ) ] )");
    std::string names;
    for (Symbol name : data->pathNames()) names += String(name.text()).toUtf8() + " ";
    EXPECT_EQ(names, "z a m ");
    EXPECT_EQ(data->firstPath()->name(), Symbol(u"z"));
    EXPECT_EQ(data->path(Symbol(u"a"))->title().toUtf8(), "second");
    EXPECT_NE(log.text().find("minigame::GameData::read: 1 of the paths are not dictionaries; skipped"),
              std::string::npos);
}

TEST_F(GameDataTest, DefiningAGameAgainKeepsOnlyTheLaterData) {
    twoPaths();
    const GameData* again = defineGame(u"( name: 'cascade' paths: [ ( name: 'solo' ) ] )");
    EXPECT_EQ(GameData::find(Symbol(u"cascade")), again);
    EXPECT_EQ(again->path(Symbol(u"main")), nullptr);
    EXPECT_EQ(again->firstPath()->name(), Symbol(u"solo"));
    EXPECT_EQ(GameData::find(Symbol(u"cocoBowl")), nullptr);
    EXPECT_EQ(minigame::gameDataTable().count(), 1u);
}

TEST_F(GameDataTest, SteppingForwardAndBack) {
    const GameData* data = defineGame(
        u"( name: 'cascade' paths: [ ( name: 'main' nextPath: 'bonus' stages: [ ( levels: [ ( ) ( ) ( ) ] ) ] ) "
        u"( name: 'bonus' stages: [ ( levels: [ ( ) ( ) ] ) ] ) ( name: 'empty' nextPath: 'main' ) "
        u"( name: 'ghost' nextPath: 'nowhere' stages: [ ( levels: [ ( ) ] ) ] ) ] )");
    const Symbol main(u"main"), bonus(u"bonus"), empty(u"empty"), ghost(u"ghost"), unknown(u"unknown");
    const struct {
        Symbol path;
        unsigned level;
        Symbol nextPath;
        unsigned nextLevel;
        bool reaches;
        Symbol previousPath;
        unsigned previousLevel;
    } steps[] = {
        {main, 0, main, 1, false, main, 2},       // nothing leads to main but "empty", which has no levels
        {main, 1, main, 2, false, main, 0},
        {main, 2, bonus, 0, true, main, 1},
        {bonus, 0, bonus, 1, false, main, 2},     // main leads here
        {bonus, 1, bonus, 0, true, bonus, 0},     // its own successor
        {ghost, 0, Symbol(u"nowhere"), 0, true, ghost, 0},
        {empty, 4, empty, 0, false, empty, 0},    // no levels
        {unknown, 3, unknown, 0, false, unknown, 0},
    };
    for (const auto& s : steps) {
        const std::string at = String(s.path.text()).toUtf8() + " " + std::to_string(s.level);
        bool reaches = !s.reaches;
        const LevelPosition next = data->nextLevel({s.path, s.level}, reaches);
        EXPECT_EQ(next.path, s.nextPath) << at;
        EXPECT_EQ(next.level, s.nextLevel) << at;
        EXPECT_EQ(reaches, s.reaches) << at;
        const LevelPosition previous = data->previousLevel({s.path, s.level});
        EXPECT_EQ(previous.path, s.previousPath) << at;
        EXPECT_EQ(previous.level, s.previousLevel) << at;
    }
}

// Stepping back from the first level looks for the first path, in the order
// of the data, that leads here: a path that is its own successor finds itself.
TEST_F(GameDataTest, SteppingBackTakesTheFirstPathThatLeadsHere) {
    const GameData* data = defineGame(
        u"( name: 'cascade' paths: [ ( name: 'loop' stages: [ ( levels: [ ( ) ( ) ( ) ] ) ] ) "
        u"( name: 'feeder' nextPath: 'loop' stages: [ ( levels: [ ( ) ] ) ] ) ] )");
    const LevelPosition back = data->previousLevel({Symbol(u"loop"), 0});
    EXPECT_EQ(back.path, Symbol(u"loop"));
    EXPECT_EQ(back.level, 2u);
}

}  // namespace
