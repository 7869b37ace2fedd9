// The game's registrations as the start-up calls enter them: every query of
// the game's table under its name, serving its need, taking its own kind of
// arguments record and proposing only where the autonomous choice may start it; every director name making a director
// of that name.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interaction/Director.h"
#include "interaction/DirectorTesting.h"
#include "interaction/GameQueriesTesting.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionRegistrations.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace director_testing {

class GameRegistrationsTest : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        monkey = putAnimal(u"monkey", *island);
        crab = putAnimal(u"crab", *island);
    }
    animal::Animal* monkey = nullptr;
    animal::Animal* crab = nullptr;
};

TEST_F(GameRegistrationsTest, EveryGameQueryIsRegisteredWithItsNeedAndWhetherItProposes) {
    game_queries_testing::RegisteredGameQueries gameQueries;
    EXPECT_EQ(std::size(game_queries_testing::GAME_QUERY_ROWS), 69u);
    for (const game_queries_testing::GameQueryRow& row : game_queries_testing::GAME_QUERY_ROWS) {
        SCOPED_TRACE(String(row.name).toUtf8());
        interaction::InteractionQuery* query = interaction::InteractionQueryRegistry::instance().find(Symbol(row.name));
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->name(), Symbol(row.name));
        for (std::int32_t goal = interaction::GOAL_EAT; goal <= interaction::GOAL_NONE; ++goal) {
            EXPECT_EQ(query->servesGoal(goal), goal == row.goal && goal != interaction::GOAL_NONE) << goal;
        }
        // A query that takes a record of its own kind refuses the plain record
        // of one animal, even at the director's level.
        if (std::string(row.record) != "Animal") {
            interaction::InteractionArgsAnimal plain(monkey);
            std::unique_ptr<interaction::InteractionArgs> accepted(
                query->validate(plain, interaction::INTERRUPT_DIRECTOR));
            EXPECT_EQ(accepted, nullptr) << row.record;
        }
        // A query the autonomous choice never starts has nothing to propose,
        // for any animal at any level.
        if (!row.proposes) {
            for (animal::Animal* animal : {monkey, crab}) {
                std::unique_ptr<interaction::InteractionArgs> proposed(
                    query->propose(*animal, interaction::INTERRUPT_DIRECTOR));
                EXPECT_EQ(proposed, nullptr);
            }
        }
    }
}

TEST_F(GameRegistrationsTest, EveryDirectorNameMakesADirectorOfThatName) {
    interaction::registerDirectors();
    const char16_t* const names[] = {
        u"default",        u"buildRaft",      u"catchMoby",       u"caveFireflies",   u"clearSpiders",
        u"cookForgetMeNots", u"digCannon",    u"growGemFlower",   u"hatchTurtles",    u"jellyfishDance",
        u"repairBananaBoat", u"repairPalace", u"revealCrystals",  u"searchShipwreck", u"snorkelLocket",
        u"startWaterfall", u"taskSkip",       u"windSong"};
    EXPECT_EQ(std::size(names), 18u);
    for (const char16_t* name : names) directors.push_back(Symbol(name));
    for (const char16_t* name : names) {
        SCOPED_TRACE(String(name).toUtf8());
        std::unique_ptr<interaction::Director> made(interaction::makeDirector(Symbol(name), island->interactionManager()));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name(), Symbol(name));
    }
}

}  // namespace director_testing
