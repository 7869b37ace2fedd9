// The director base: its frame passes give every animal work, requests go
// through the query and into the manager, the player's presses reach the
// monkey's commands by what lies under the pointer, the treasure and catch
// tables, the animals and items by name, the instruction text; and the
// default and task-skip directors.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "framework/InputEvent.h"
#include "interaction/DirectorDefault.h"
#include "interaction/DirectorTaskSkip.h"
#include "interaction/DirectorTesting.h"
#include "interaction/GameQueriesTesting.h"
#include "interaction/InteractionRegistrations.h"
#include "island/Islands.h"
#include "item/ItemDatabase.h"
#include "item/ItemFish.h"
#include "math/Random.h"
#include "text/RichText.h"

namespace director_testing {

using math::Vector3D;

// ---- the frame --------------------------------------------------------------------------------------

class DirectorFrameTest : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        query(u"idle");
        query(u"awaitUser");
        // noSuchQuery has no registered query, so it can never be chosen.
        monkey = putAnimal(u"monkey", *island, u"defaultInteractions: [ 'celebrate' 'noSuchQuery' ]");
        crab = putAnimal(u"crab", *island, u"defaultInteractions: [ 'celebrate' ]");
        director = &useDirector<interaction::DirectorDefault>(u"testDefault", *island);
    }
    animal::Animal* monkey = nullptr;
    animal::Animal* crab = nullptr;
    interaction::Director* director = nullptr;
};

TEST_F(DirectorFrameTest, AfterAnUpdateEveryAnimalHasAnInteraction) {
    query(u"celebrate").proposes = true;
    monkey->setCommanded(true);

    island->interactionManager().update(0.1f);
    // The commanded monkey gets awaitUser at level 0; the crab's celebrate is logged as proposed
    // because the query proposes.
    EXPECT_EQ(g_made, (std::vector<std::string>{"awaitUser monkey 0 auto", "celebrate crab proposed auto"}))
        << "the commanded monkey waits for the player; the crab chooses";
    for (animal::Animal* animal : {monkey, crab}) EXPECT_NE(animal->currentInteraction(), nullptr);

    // The wait is over (it clears the flag): the monkey chooses as well.
    g_made.clear();
    monkey->setCommanded(false);
    // Finishing the wait frees the monkey, and now that it is no longer commanded it chooses
    // celebrate like the crab. The unknown default adds nothing.
    monkey->currentInteraction()->finish();
    island->interactionManager().update(0.1f);
    EXPECT_EQ(g_made, std::vector<std::string>{"celebrate monkey proposed auto"});
}

TEST_F(DirectorFrameTest, AnAnimalNothingIsChosenForIdlesInTheSameUpdate) {
    query(u"celebrate").proposes = false;
    island->interactionManager().update(0.1f);
    // When no default is proposed, each free animal is idled in the same update.
    EXPECT_EQ(g_made, (std::vector<std::string>{"idle monkey 0 auto", "idle crab 0 auto"}));
    // Busy animals are left alone.
    g_made.clear();
    // Both are busy idling, so a second update makes nothing.
    island->interactionManager().update(0.1f);
    EXPECT_TRUE(g_made.empty());
}

TEST_F(DirectorFrameTest, RequestsAreValidatedMadeAndKeptByTheManager) {
    DirectorTestQuery& eat = query(u"eat");
    interaction::InteractionArgsOneAnimal args(crab);
    const struct {
        std::int32_t level;
        std::string made;
    } cases[] = {{0, "eat crab 0 auto"}, {1, "eat crab 1 auto"}, {2, "eat crab 2 user"}, {3, "eat crab 3 auto"}};
    for (const auto& c : cases) {
        g_made.clear();
        // Clearing the manager before each case lets the crab be free for the next request.
        island->interactionManager().clear();
        EXPECT_TRUE(director->requestInteraction(eat, args, c.level));
        EXPECT_EQ(g_made, std::vector<std::string>{c.made});
        EXPECT_EQ(island->interactionManager().findRunning(Symbol(u"eat")), crab->currentInteraction());
    }
    // A running interaction that allows nothing below the director's level.
    g_made.clear();
    // The crab's level-3 eat is still running and refuses a level-0 request, so nothing is made.
    EXPECT_FALSE(director->requestInteraction(eat, args, 0));
    EXPECT_TRUE(g_made.empty());
    // One that finished but has not gone yet frees the animal.
    crab->currentInteraction()->finish();
    // The finished interaction is still held, which is why two interactions are counted below.
    EXPECT_TRUE(director->requestInteraction(eat, args, 0));
    // A refusing query stops even a level-3 request, and an unregistered name fails.
    eat.accepts = false;
    EXPECT_FALSE(director->requestInteraction(eat, args, 3));
    EXPECT_FALSE(director->requestInteraction(Symbol(u"noSuchQuery"), args, 3));
    EXPECT_EQ(island->interactionManager().interactionCount(), 2u);

    // Idle takes the animal from whatever it does.
    g_made.clear();
    // idle() asks at level 3, so it can take the crab from any interaction.
    director->idle(*crab);
    EXPECT_EQ(g_made, std::vector<std::string>{"idle crab 3 auto"});
}

TEST_F(DirectorFrameTest, TheMusicIsMutedWhileTheDirectorSilencesIt) {
    struct SilentDirector : interaction::DirectorDefault {
        using interaction::DirectorDefault::DirectorDefault;
        // The frame reads this flag on each update and mutes or unmutes the music to match.
        bool silencesSoundscape() override { return silent; }
        bool silent = true;
    };
    audio::MusicManager* music = audio::MusicManager::instance();
    SilentDirector& silent = useDirector<SilentDirector>(u"testSilent", *island);
    island->interactionManager().update(0.1f);
    EXPECT_TRUE(music->isMuted());
    silent.silent = false;
    island->interactionManager().update(0.1f);
    EXPECT_FALSE(music->isMuted());
    // The music singleton is destroyed so the next test starts with a fresh one.
    audio::MusicManager::destroyInstance();
}

class DirectorGameQueriesTest : public DirectorFixture {};

TEST_F(DirectorGameQueriesTest, TheCommandedMonkeyWaitsForThePlayerAndTheOthersIdle) {
    // Every name the game registers goes again after the test.
    game_queries_testing::RegisteredGameQueries gameQueries;
    animal::Animal* monkey = putAnimal(u"monkey", *island);
    animal::Animal* crab = putAnimal(u"crab", *island);
    useDirector<interaction::DirectorDefault>(u"testDefault", *island);
    monkey->setCommanded(true);

    island->interactionManager().update(0.1f);
    ASSERT_NE(monkey->currentInteraction(), nullptr);
    ASSERT_NE(crab->currentInteraction(), nullptr);
    EXPECT_EQ(monkey->currentInteraction()->name(), Symbol(u"awaitUser"));
    EXPECT_EQ(crab->currentInteraction()->name(), Symbol(u"idle"));

    // Two seconds on, the wait is over and the monkey is the director's again.
    for (int i = 0; i < 3; ++i) {
        for (animal::Animal* animal : {monkey, crab}) animal->update(1.0f);
        island->interactionManager().update(1.0f);
    }
    EXPECT_FALSE(monkey->isCommanded());
    ASSERT_NE(monkey->currentInteraction(), nullptr);
    EXPECT_NE(monkey->currentInteraction()->name(), Symbol(u"awaitUser"));
}

// ---- the animals and items by name --------------------------------------------------------------

TEST_F(DirectorFrameTest, AnimalsAndItemsByName) {
    EXPECT_EQ(director->monkey(), monkey);
    EXPECT_EQ(director->crab(), crab);
    // Neither hannah nor horatio exists yet.
    EXPECT_EQ(director->hannah(), nullptr);
    EXPECT_EQ(director->horatio(), nullptr);
    animal::Animal* hannah = putAnimal(u"hannah", *island);
    EXPECT_EQ(director->animalNamed(Symbol(u"hannah")), hannah);
    // animalNamed finds her, but hannah() does not return this plain animal.
    EXPECT_EQ(director->hannah(), nullptr) << "hannah is no monkey here";

    LoggingItemKind& shell = addKind(u"( name: 'shell' )");
    LoggingItemKind& rock = addKind(u"( name: 'rock' )");
    LoggingItem* shells[] = {placeItem(shell, Vector3D()), placeItem(shell, Vector3D(10, 0, 0))};
    LoggingItem* stone = placeItem(rock, Vector3D());
    // Only items of the given kind are marked, however many there are.
    director->removeItemsNamed(Symbol(u"shell"));
    EXPECT_TRUE(shells[0]->isMarkedForRemoval() && shells[1]->isMarkedForRemoval());
    EXPECT_FALSE(stone->isMarkedForRemoval());
}

// ---- the player's presses -------------------------------------------------------------------------

// What the monkey was told, one line per command; the commands named in
// `accepted` answer true.
inline std::vector<std::string> g_commands;

class CommandedMonkey : public animal::Monkey {
public:
    using animal::Monkey::Monkey;
    // Every command logs its name and succeeds only if its first word is in accepted; "item rock"
    // is checked against "item".
    bool commandOnItem(island::Object* item, const math::Vector3D&) override {
        return log("item " + utf8(item->asItem()->definitionName()));
    }
    bool commandOnAnimal(island::Object*) override { return log("animal"); }
    bool commandDig(const math::Vector3D&) override { return log("dig"); }
    bool commandOnGround(const math::Vector3D&) override { return log("ground"); }
    bool commandOnWater(const math::Vector3D&) override { return log("water"); }
    bool commandPutDown(const math::Vector3D&) override { return log("putDown"); }
    bool commandMoveTo(const math::Vector3D&) override { return log("moveTo"); }

    std::set<std::string> accepted;

private:
    bool log(const std::string& command) {
        g_commands.push_back(command);
        // find returns npos for a one-word command, so substr keeps the whole word.
        return accepted.count(command.substr(0, command.find(' '))) != 0;
    }
};

// An item whose click is logged and consumed when told.
class ClickedItem : public item::Item {
public:
    using item::Item::Item;
    // Logs the click and consumes it only when consumes is set.
    bool onClick(const math::Vector2D&) override {
        g_commands.push_back("onClick");
        return consumes;
    }
    bool consumes = false;
};

// An interaction that consumes the events it is offered when told.
class InputInteraction : public interaction::Interaction {
public:
    InputInteraction(animal::Animal* animal, bool consume)
        : interaction::Interaction(new interaction::InteractionArgsOneAnimal(animal), false), m_consume(consume) {}
    Symbol name() const override { return Symbol(u"input"); }
    // Logs the event's kind as a number, e.g. "interaction 2" in the input test, and consumes it
    // as constructed.
    bool handleInput(const framework::Event& event) override {
        g_commands.push_back("interaction " + std::to_string(event.kind()));
        return m_consume;
    }

private:
    bool m_consume;
};

class DirectorPressTest : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        g_commands.clear();
        // A hand-built monkey kind lets the monkey be a CommandedMonkey, so its command overrides
        // receive the presses.
        auto* monkeyType = new animal::MonkeyDefinition();
        monkeyType->read(dictionary(u"( name: 'monkey' actions: ( default: ( skeleton: 'plainBody' ) ) )"));
        animal::AnimalDatabase::instance().insertDefinition(monkeyType);
        monkey = new CommandedMonkey(monkeyType);
        island->insertObject(monkey);
        director = &useDirector<interaction::DirectorDefault>(u"testDefault", *island);
        kind = &addKind(u"( name: 'rock' )");
        // The rock is never inserted into the island; the test owns it and puts it into picks by
        // hand.
        rock = std::make_unique<ClickedItem>(kind);
    }
    void TearDown() override {
        // The rock is released before the fixture tears down.
        rock.reset();
        g_commands.clear();
        DirectorFixture::TearDown();
    }

    CommandedMonkey* monkey = nullptr;
    interaction::Director* director = nullptr;
    LoggingItemKind* kind = nullptr;
    std::unique_ptr<ClickedItem> rock;
};

// Pick points are one of these two, inside or outside the animal area.
const Vector3D IN_AREA(0, 0, 0);
const Vector3D OUT_OF_AREA(500, 0, 0);

// A pick of ground, water, plane and object each at a distance (negative:
// not hit) and in the area or not.
island::PickResult pressPick(float ground, bool groundIn, float water, bool waterIn, bool planeIn,
                             island::Object* object = nullptr, float objectDistance = 0.0f, bool objectIn = true) {
    island::PickResult pick;
    // A negative distance means not hit. The plane is always hit, so only its point varies.
    pick.groundHit = ground >= 0.0f;
    pick.groundDistance = ground;
    pick.groundPoint = groundIn ? IN_AREA : OUT_OF_AREA;
    pick.surfaceHit = water >= 0.0f;
    pick.surfaceDistance = water;
    pick.surfacePoint = waterIn ? IN_AREA : OUT_OF_AREA;
    pick.planeHit = true;
    pick.planePoint = planeIn ? IN_AREA : OUT_OF_AREA;
    pick.object = object;
    pick.objectDistance = objectDistance;
    pick.objectPoint = objectIn ? IN_AREA : OUT_OF_AREA;
    return pick;
}

TEST_F(DirectorPressTest, APressGoesToWhatLiesUnderItInTheAnimalArea) {
    // A non-null marker in the table, swapped for the rock's pointer before each press.
    island::Object* const ROCK = reinterpret_cast<island::Object*>(1);  // replaced by the rock
    const struct {
        const char* what;
        island::PickResult pick;
        std::set<std::string> accepted;
        std::int32_t occlusion;
        bool rockConsumes;
        std::vector<std::string> commands;
    } cases[] = {
        {"ground nearer than water: dig first", pressPick(10, true, 20, true, true), {}, 0, false,
         {"dig", "water", "ground", "putDown", "moveTo"}},
        {"water nearer: snorkel or fish first", pressPick(20, true, 10, true, true), {"dig"}, 0, false,
         {"water", "dig"}},
        {"water alone", pressPick(-1, true, 10, true, true), {"putDown"}, 0, false, {"water", "putDown"}},
        {"ground alone", pressPick(10, true, 20, false, false), {}, 0, false, {"dig", "ground"}},
        {"outside the area: consumed, nothing commanded", pressPick(10, false, 20, false, false), {}, 0, false, {}},
        {"an item in the area", pressPick(10, true, 20, true, true, ROCK, 5), {"item"}, 0, false,
         {"onClick", "item rock"}},
        {"a refused item falls through to what lies before it", pressPick(10, true, 20, true, true, ROCK, 15), {},
         0, false, {"onClick", "item rock", "dig", "ground"}},
        {"an item's own click wins", pressPick(10, true, 20, true, true, ROCK, 5), {"item"}, 0, true,
         {"onClick"}},
        {"an item outside the area only hears its click", pressPick(10, false, 20, false, true, ROCK, 5, false),
         {"item"}, 0, false, {"onClick", "moveTo"}},
        {"a faded item lets the press through", pressPick(10, true, 20, true, true, ROCK, 5), {"dig"}, 1, false,
         {"dig"}},
    };
    // Each case resets what the monkey accepts and the rock's occlusion and click result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_commands.clear();
        monkey->accepted = c.accepted;
        rock->setOcclusionLevel(c.occlusion);
        rock->consumes = c.rockConsumes;
        island::PickResult pick = c.pick;
        if (pick.object) pick.object = rock.get();
        // A press is consumed in every case, even outside the area where nothing is commanded.
        EXPECT_TRUE(director->handlePress(pick, math::Vector2D(400, 300)));
        EXPECT_EQ(g_commands, c.commands);
    }
}

TEST_F(DirectorPressTest, AnAnimalInTheAreaIsCommandedOnAndAnythingButAPressPassesOn) {
    animal::Animal* crab = putAnimal(u"crab", *island);
    monkey->accepted = {"animal"};
    // The crab is 5 away, nearer than the ground at 10, so the animal command is tried first and
    // accepted.
    EXPECT_TRUE(director->handlePress(pressPick(10, true, 20, true, true, crab, 5), math::Vector2D()));
    EXPECT_EQ(g_commands, std::vector<std::string>{"animal"});

    g_commands.clear();
    for (std::int32_t kind : {framework::Event::MOUSE_MOTION, framework::Event::MOUSE_BUTTON_UP,
                              framework::Event::MOUSE_BUTTON_HELD, framework::Event::KEY_DOWN})
        EXPECT_FALSE(director->handleInput(framework::Event(kind, math::Point(400, 300), 1))) << kind;
    EXPECT_TRUE(g_commands.empty());

    // The monkey's own interaction hears every event first.
    island->interactionManager().add(new InputInteraction(monkey, true));
    EXPECT_TRUE(director->handleInput(framework::Event(framework::Event::MOUSE_BUTTON_UP, math::Point(1, 2), 1)));
    EXPECT_EQ(g_commands, std::vector<std::string>{"interaction 2"});
}

TEST_F(DirectorPressTest, WithoutAMonkeyOnlyAnObjectsOwnClickConsumesAPress) {
    island->removeObject(monkey);
    monkey = nullptr;
    EXPECT_EQ(director->monkey(), nullptr);
    // Without a monkey, nothing commands a press, so only the rock's own click can consume it.
    EXPECT_FALSE(director->handlePress(pressPick(10, true, 20, true, true), math::Vector2D()));
    EXPECT_FALSE(director->handlePress(pressPick(10, true, 20, true, true, rock.get(), 5), math::Vector2D()));
    rock->consumes = true;
    EXPECT_TRUE(director->handlePress(pressPick(10, true, 20, true, true, rock.get(), 5), math::Vector2D()));
    // Both presses with the rock reached its onClick; only the second consumed.
    EXPECT_EQ(g_commands, (std::vector<std::string>{"onClick", "onClick"}));
    EXPECT_FALSE(director->handleInput(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(400, 300), 1)));
}

// ---- treasure and catches ---------------------------------------------------------------------------

TEST_F(DirectorFrameTest, TreasureIsFoundThreeTimesInFourSandDollarsOfTenMostOften) {
    for (bool dig : {true, false}) {
        SCOPED_TRACE(dig ? "dig" : "snorkel");
        // A fixed seed keeps the draws repeatable over the 10 000 draws.
        math::seedRandom(58);
        std::map<std::string, int> found;
        const int draws = 10000;
        for (int i = 0; i < draws; ++i) {
            const Symbol name = dig ? director->chooseDigTreasure() : director->chooseSnorkelTreasure();
            ++found[name == Symbol::empty() ? "nothing" : utf8(name)];
        }
        // Nothing is found a quarter of the time, about 2500 draws, within 200.
        EXPECT_NEAR(found["nothing"], draws / 4, draws / 50);
        // 4 of 12 weight units (of 9 for a dive), three times in four.
        EXPECT_NEAR(found["sandDollars10"], draws * 0.75 * 4 / (dig ? 12 : 9), draws / 50);
        std::string most;
        for (const auto& [name, count] : found)
            if (name != "nothing" && (most.empty() || count > found[most])) most = name;
        EXPECT_EQ(most, "sandDollars10");
        EXPECT_EQ(found.count("shell") != 0, dig) << "shells and bottles only in the ground";
        // The counts include "nothing": ten kinds of find in the ground, four in the sea.
        EXPECT_EQ(found.size(), dig ? 11u : 5u);
    }
}

TEST_F(DirectorFrameTest, ACatchIsAnyFishButMobyBigOnesOnlyWhenAskedNothingWithoutFish) {
    // With no item kinds at all, there is nothing to catch.
    EXPECT_EQ(director->chooseFishCatch(true), Symbol::empty()) << "no fish at all";
    // A fish kind read from the script text, filed in the item database.
    const auto addDirectorTestFish = [&](const char16_t* script) {
        item::ItemDefinition* fish = item::ItemFishDefinition::make();
        fish->read(dictionary(script));
        item::ItemDatabase::instance().insertDefinition(fish);
    };
    addKind(u"( name: 'rock' )");
    addDirectorTestFish(u"( name: 'fishMoby' big: 'true' )");
    EXPECT_EQ(director->chooseFishCatch(true), Symbol::empty()) << "Moby is never caught this way";
    addDirectorTestFish(u"( name: 'fishBig' big: 'true' )");
    EXPECT_EQ(director->chooseFishCatch(false), Symbol::empty()) << "only a big fish";
    addDirectorTestFish(u"( name: 'fishSmall' )");
    // Indexed by the big flag: caught[0] for small only, caught[1] when big fish are allowed.
    std::set<std::string> caught[2];
    math::seedRandom(7);
    // 200 draws of each kind with a fixed seed should reach every fish that can be caught.
    for (int i = 0; i < 200; ++i)
        for (bool big : {false, true}) caught[big].insert(utf8(director->chooseFishCatch(big)));
    EXPECT_EQ(caught[0], std::set<std::string>{"fishSmall"});
    EXPECT_EQ(caught[1], (std::set<std::string>{"fishBig", "fishSmall"}));
}

// ---- the instruction text ---------------------------------------------------------------------------

TEST_F(DirectorFrameTest, AnInstructionIsCentredOnItsPointAndKeptOnTheScreen) {
    const String words(u"Find the treasure on the beach");
    text::RichText text;
    interaction::Director::layoutInstruction(text, words, math::Vector2D(400, 300));
    EXPECT_EQ(text.text(), words);
    EXPECT_EQ(text.style().scale(), math::Vector2D(0.7f, 0.7f));
    EXPECT_EQ(text.wrapWidth(), 780.0f);
    EXPECT_EQ(text.alignment(), text::RichText::ALIGN_CENTER);
    EXPECT_TRUE(text.style().dropShadow());
    EXPECT_EQ(text.style().dropShadowPosition(), math::Vector2D(3.0f, -3.0f));
    EXPECT_EQ(text.style().dropShadowColor(), Color(0.0f, 0.0f, 0.0f, 0.3f));
    const math::Rectangle bounds = text.bounds();
    // Centred on the point: x is the point minus half the width, y is the point plus half the
    // height.
    EXPECT_EQ(text.position(), math::Vector2D(400 - bounds.m_w / 2, 300 + bounds.m_h / 2));

    // Near a corner it moves inside, 10 pixels off the edges.
    interaction::Director::layoutInstruction(text, words, math::Vector2D(0, 0));
    // Pushed inside so the text's bounds start 10 pixels from the screen's edges.
    EXPECT_EQ(text.position().x, 10.0f - bounds.m_x);
    EXPECT_EQ(text.position().y, 10.0f - bounds.m_y);
}

// ---- the default and task-skip directors ------------------------------------------------------------

TEST_F(DirectorFrameTest, TheStartUpCallRegistersTheDefaultAndTaskSkipDirectors) {
    // Every name registered at start-up is recorded in directors alongside the fixture's own.
    interaction::registerDirectors();
    for (const char16_t* name :
         {u"default", u"taskSkip", u"buildRaft", u"catchMoby", u"clearSpiders", u"cookForgetMeNots", u"digCannon",
          u"growGemFlower", u"repairPalace", u"revealCrystals", u"searchShipwreck", u"snorkelLocket",
          u"startWaterfall", u"windSong"})
        directors.push_back(Symbol(name));
    for (const char16_t* name : {u"default", u"taskSkip"}) {
        std::unique_ptr<interaction::Director> made(
            interaction::makeDirector(Symbol(name), island->interactionManager()));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->name(), Symbol(name));
    }
    std::unique_ptr<interaction::Director> skip(
        interaction::makeDirector(Symbol(u"taskSkip"), island->interactionManager()));
    // The taskSkip maker builds a DirectorTaskSkip rather than a plain director.
    EXPECT_NE(dynamic_cast<interaction::DirectorTaskSkip*>(skip.get()), nullptr);
}

class DirectorTaskSkipTest : public DirectorFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp so a second island is created.
        twoIslands = true;
        DirectorFixture::SetUp();
    }
};

TEST_F(DirectorTaskSkipTest, ItServesTheFreeAnimalsOfItsOwnIslandCurrentOrNot) {
    query(u"taskSkip");
    island::Island* other = island::Islands::instance().island(1);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, island);
    animal::Animal* hermit = putAnimal(u"hermit", *other);
    animal::Animal* busy = putAnimal(u"gull", *other);
    // The gull is already flying, so the director leaves it alone.
    other->interactionManager().add(
        new DirectorTestInteraction(Symbol(u"fly"), new interaction::InteractionArgsOneAnimal(busy), false));
    // The director is used on the second island, not the current one.
    useDirector<interaction::DirectorTaskSkip>(u"testTaskSkip", *other);

    other->interactionManager().update(0.1f);
    // Only the free hermit is given taskSkip, at level 0.
    EXPECT_EQ(g_made, std::vector<std::string>{"taskSkip hermit 0 auto"});

    // An animal that finishes is given it again at once.
    g_made.clear();
    hermit->currentInteraction()->finish();
    other->interactionManager().update(0.1f);
    EXPECT_EQ(g_made, std::vector<std::string>{"taskSkip hermit 0 auto"});
    // The manager is cleared so the second island holds no interactions after the test.
    other->interactionManager().clear();
}

}  // namespace director_testing
