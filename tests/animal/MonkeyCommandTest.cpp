// The monkey's commands: the interaction queries each one tries, in order and
// with their arguments, at the player's level, stopping at the first one the
// island's director starts.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animal/AnimalTesting.h"
#include "animal/Monkey.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "interaction/FishingInteraction.h"
#include "interaction/InteractionMoveToAnimal.h"
#include "interaction/InteractionMoveToPosition.h"
#include "interaction/RideTurtleInteraction.h"
#include "island/IslandDefinition.h"
#include "item/ItemBall.h"
#include "item/ItemBananaBoatWrecked.h"
#include "item/ItemBlender.h"
#include "item/ItemCauldron.h"
#include "item/ItemDatabase.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemMinibar.h"
#include "item/ItemSeaTurtle.h"
#include "item/ItemSide.h"
#include "item/ItemTypes.h"

namespace monkey_command_testing {

using namespace animal_testing;
using math::Vector3D;

// What the director was asked, one line per request: the query's name, the
// level and the arguments.
inline std::vector<std::string> g_requests;
// The query names the director starts.
inline std::set<std::string> g_accepted;

// Formats with %g, so whole numbers print bare and decimals keep only their significant digits,
// e.g. Vector3D(1, 2, 3) gives "(1 2 3)" and the boat's paint spot gives "(192 15.93 20)"; the
// expected request lines below are written in this form.
std::string pointText(const Vector3D& p) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%g %g %g)", p.x, p.y, p.z);
    return text;
}

// Names an object the way the expected lines do: an item or an animal by its definition's name, a
// null pointer as "none" and any other object as "object"; asItem and asAnimal are reached through
// a const_cast of the pointer.
std::string objectText(const island::Object* object) {
    if (!object) return "none";
    if (const item::Item* item = const_cast<island::Object*>(object)->asItem()) return utf8(item->definitionName());
    if (const animal::Animal* animal = const_cast<island::Object*>(object)->asAnimal())
        return utf8(animal->definition()->name());
    return "object";
}

// Prints "area" only when the node is the current island's own area; a null node or no current
// island both give "no area", so a request made without the island's area shows up in the log.
std::string areaText(const island::WorldPathNode* area) {
    const island::Island* island = island::Islands::instance().currentIsland();
    return area && island && area == island->area() ? "area" : "no area";
}

// The arguments as "who on what ..."; each record kind its own way.
std::string argsText(interaction::InteractionArgs& args) {
    using namespace interaction;
    // The casts are tried in this order and the first record kind that matches decides the text; a
    // record of any kind not listed here logs as "?", which no expected line contains.
    if (auto* a = dynamic_cast<InteractionArgsAnimalItem*>(&args)) return objectText(a->animal) + " " + objectText(a->item);
    if (auto* a = dynamic_cast<InteractionArgsAnimalAnimal*>(&args))
        return objectText(a->animal) + " animal " + objectText(a->other);
    if (auto* a = dynamic_cast<InteractionArgsMoveToPosition*>(&args))
        return objectText(a->animal) + " to " + areaText(a->node) + " " + pointText(a->point);
    if (auto* a = dynamic_cast<InteractionArgsAnimalAreaPoint*>(&args))
        return objectText(a->animal) + " " + areaText(a->area) + " " + pointText(a->point);
    if (auto* a = dynamic_cast<InteractionArgsTakeMinibarDrink*>(&args))
        return objectText(a->animal) + " minibar " + objectText(a->minibar);
    if (auto* a = dynamic_cast<InteractionArgsTakeFood*>(&args))
        return objectText(a->animal) + " dispenser " + objectText(a->dispenser);
    if (auto* a = dynamic_cast<InteractionArgsBlender*>(&args))
        return objectText(a->animal) + " blender " + objectText(a->blender);
    if (auto* a = dynamic_cast<InteractionArgsAddToCauldron*>(&args))
        return objectText(a->animal) + " cauldron " + objectText(a->cauldron);
    if (auto* a = dynamic_cast<InteractionArgsPaintBoat*>(&args))
        return objectText(a->animal) + " boat " + objectText(a->boat) + " " + pointText(a->position);
    if (auto* a = dynamic_cast<InteractionArgsRideTurtle*>(&args))
        return objectText(a->animal) + " turtle " + objectText(a->turtle);
    // Duration with %g and the flag as 1 or 0, so the playInstrument line every item gets ends in
    // " 10 1".
    if (auto* a = dynamic_cast<InteractionArgsPlayInstrument*>(&args)) {
        char rest[64];
        std::snprintf(rest, sizeof(rest), " %g %d", a->duration, a->flag ? 1 : 0);
        return objectText(a->animal) + " " + objectText(a->item) + rest;
    }
    // Both flags as integers, then the point, e.g. "climbItem 2 monkey rock 0 1 (1 2 3)" for a
    // rock clicked at (1, 2, 3).
    if (auto* a = dynamic_cast<InteractionArgsClimbItem*>(&args))
        return objectText(a->animal) + " " + objectText(a->item) + " " + std::to_string(a->firstFlag) + " " +
               std::to_string(a->secondFlag) + " " + pointText(a->point);
    return "?";
}

// Installed under the name "default": it answers every request by logging one line to g_requests
// and starts only the queries whose names are in g_accepted, which each case sets before running
// its command.
class RequestRecordingDirector : public interaction::Director {
public:
    using interaction::Director::Director;
    Symbol name() const override { return Symbol(u"default"); }
    bool requestInteraction(interaction::InteractionQuery& query, interaction::InteractionArgs& args,
                            std::int32_t level) override {
        // A line reads "<query> <level> <arguments>", e.g. "pickUpItem 2 monkey rock"; every
        // command in these tests asks at level 2.
        const std::string name = utf8(query.name());
        g_requests.push_back(name + " " + std::to_string(level) + " " + argsText(args));
        return g_accepted.count(name) != 0;
    }
    // The factory registered in SetUp; it gives each interaction manager that asks for "default" a
    // new recording director.
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new RequestRecordingDirector(manager);
    }
};

// The item kinds by their definitions' names.
class KindsByName : public item::ItemSide {
public:
    // The table is indexed by the kind, so its order has to match the order of Kind's values; an
    // item whose definition is named anything else, such as "rock", belongs to none of the kinds.
    bool isKind(item::Item& item, Kind kind) override {
        static const char* const names[] = {"minibar", "dispenser", "blender", "cauldron", "boat", "turtle"};
        return utf8(item.definitionName()) == names[kind];
    }
};

class MonkeyCommandTest : public AnimalFixture {
protected:
    // The recorders are emptied and the director and item side installed before the island is
    // made, and the monkey's definition is put in the animal database before the monkey is created
    // from it.
    void SetUp() override {
        AnimalFixture::SetUp();
        g_requests.clear();
        g_accepted.clear();
        addDot();
        addSkeletonFrom(u"crabBody", u"( root: ( name: 'body' children: [ "
                                     u"  ( name: 'head' animation: ( initialTranslation: [ 0 30 ] ) ) ] ) )");
        interaction::registerDirector(Symbol(u"default"), &RequestRecordingDirector::make);
        item::installItemSide(std::make_unique<KindsByName>());
        island = makeIsland();
        ASSERT_NE(island, nullptr);
        monkeyType = new animal::MonkeyDefinition();
        monkeyType->read(dictionary(u"( name: 'monkey' actions: ( default: ( ) ) )"));
        animal::AnimalDatabase::instance().insertDefinition(monkeyType);
        // The cast relies on a MonkeyDefinition creating a Monkey, since the commands under test
        // belong to Monkey.
        monkey.reset(static_cast<animal::Monkey*>(monkeyType->createAnimal()));
    }
    // The monkey is destroyed first, while the item side and the fixture's world it was made in
    // still exist; the recorders are emptied so no request leaks into the next test.
    void TearDown() override {
        monkey.reset();
        item::installItemSide(nullptr);
        g_requests.clear();
        g_accepted.clear();
        AnimalFixture::TearDown();
    }

    // Each call adds a new kind named as given and places one of its items at (20, 0, 0); the name
    // alone makes KindsByName treat it as a minibar, dispenser and so on.
    LoggingItem* itemNamed(const char16_t* name) {
        const String script = String(u"( name: '") + String(name) + String(u"' )");
        return placeItem(addKind(script.text()), Vector3D(20, 0, 0));
    }

    island::Island* island = nullptr;
    animal::MonkeyDefinition* monkeyType = nullptr;
    std::unique_ptr<animal::Monkey> monkey;
};

// What every item is offered after its own kind's queries, up to climbing.
std::vector<std::string> anyItem(const std::string& name) {
    // The order every item is offered, whatever its kind: cannon flower, mallet, watering,
    // donning, the instrument (10 and 1) and picking up; climbing comes after these and after any
    // queries of the item's own kind.
    return {"useCannonFlower 2 monkey " + name, "hitItemWithMallet 2 monkey " + name, "waterPlant 2 monkey " + name,
            "donItem 2 monkey " + name,         "playInstrument 2 monkey " + name + " 10 1",
            "pickUpItem 2 monkey " + name};
}
// Takes the first list by value and appends the second, so literal lists can be chained without
// changing either argument.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Minibars and dispensers are asked their own query before those of any item, while blenders,
// cauldrons, boats and turtles are asked theirs after; the blender case with both names accepted
// shows that startBlender is asked only when addItemToBlender is refused.
TEST_F(MonkeyCommandTest, AnItemIsOfferedItsKindsQueriesThenThoseOfAnyItemAndClimbingLast) {
    const std::string climbRock = "climbItem 2 monkey rock 0 1 (1 2 3)";
    const struct {
        const char* what;
        const char16_t* item;
        std::set<std::string> accepted;
        bool result;
        std::vector<std::string> requests;
    } cases[] = {
        {"a plain item nobody takes", u"rock", {}, false, joined(anyItem("rock"), {climbRock})},
        {"climbing answers last", u"rock", {"climbItem"}, true, joined(anyItem("rock"), {climbRock})},
        {"the first accepted stops the rest", u"rock", {"waterPlant", "pickUpItem"}, true,
         {"useCannonFlower 2 monkey rock", "hitItemWithMallet 2 monkey rock", "waterPlant 2 monkey rock"}},
        {"a minibar's drink first", u"minibar", {"takeMinibarDrink", "useCannonFlower"}, true,
         {"takeMinibarDrink 2 monkey minibar minibar"}},
        {"a refused drink goes on to any item", u"minibar", {}, false,
         joined(joined({"takeMinibarDrink 2 monkey minibar minibar"}, anyItem("minibar")),
                {"climbItem 2 monkey minibar 0 1 (1 2 3)"})},
        {"a dispenser's food first", u"dispenser", {"takeFoodFromDispenser"}, true,
         {"takeFoodFromDispenser 2 monkey dispenser dispenser"}},
        {"a blender takes an item before it starts", u"blender", {"addItemToBlender", "startBlender"}, true,
         joined(anyItem("blender"), {"addItemToBlender 2 monkey blender blender"})},
        {"a blender starts when it takes nothing", u"blender", {"startBlender"}, true,
         joined(anyItem("blender"),
                {"addItemToBlender 2 monkey blender blender", "startBlender 2 monkey blender blender"})},
        {"a cauldron", u"cauldron", {"addItemToCauldron"}, true,
         joined(anyItem("cauldron"), {"addItemToCauldron 2 monkey cauldron cauldron"})},
        {"the wrecked boat at its first paint spot", u"boat", {"paintBoat"}, true,
         joined(anyItem("boat"), {"paintBoat 2 monkey boat boat (192 15.93 20)"})},
        {"the sea turtle", u"turtle", {}, false,
         joined(anyItem("turtle"),
                {"rideTurtle 2 monkey turtle turtle", "climbItem 2 monkey turtle 0 1 (1 2 3)"})},
    };
    // Each case places a fresh item; the earlier cases' items stay on the island, which is why the
    // clicked one is passed in explicitly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoggingItem* clicked = itemNamed(c.item);
        // Cleared after placing so only the command's own requests are compared, and the accepted
        // set is replaced per case so one case's answers never carry over.
        g_requests.clear();
        g_accepted = c.accepted;
        // The result is true exactly when some query was started, and the requests must match in
        // full and in order.
        EXPECT_EQ(monkey->commandOnItem(clicked, Vector3D(1, 2, 3)), c.result);
        EXPECT_EQ(g_requests, c.requests);
    }
}

// The same through the item kinds themselves (the double above tells them
// apart by name): each real kind gets its own queries.
TEST_F(MonkeyCommandTest, TheRealItemKindsGetTheirOwnQueries) {
    // With no item side installed the real item kinds must say for themselves which queries they
    // take, unlike the name-matching double above.
    item::installItemSide(nullptr);
    const struct {
        const char16_t* type;
        item::ItemDefinitionMaker make;
    } kinds[] = {
        {u"minibar", &item::ItemMinibarDefinition::make},
        {u"foodDispenser", &item::ItemFoodDispenserDefinition::make},
        {u"blender", &item::ItemBlenderDefinition::make},
        {u"cauldron", &item::ItemCauldronDefinition::make},
        {u"bananaBoatWrecked", &item::ItemBananaBoatWreckedDefinition::make},
        {u"seaTurtle", &item::ItemSeaTurtleDefinition::make},
        {u"ball", &item::ItemBallDefinition::make},
    };
    // The types are registered so that the "type" key in each script below picks its definition
    // class through the item database.
    for (const auto& kind : kinds) item::registerItemType(Symbol(kind.type), kind.make);
    item::ItemDatabase& items = item::ItemDatabase::instance();
    // An item of the type, its kind named after it, on the island.
    const auto real = [&](const char16_t* type) {
        const std::u16string script = u"( name: '" + std::u16string(type) + u"' type: '" + type + u"' )";
        // Keeps the messages about the kinds' missing pictures and particles out of the test's
        // output for as long as the lambda runs.
        testing_support::CaptureStream quiet;   // the kinds' pictures and particles are missing
        items.createDefinition(dictionary(script.c_str()));
        item::Item* made = items.definition(Symbol(type))->createItem();
        made->setPosition(Vector3D(20, 0, 0));
        island->insertObject(made);
        return made;
    };
    const auto after = [](const std::string& name, const std::vector<std::string>& own) {
        return joined(joined(anyItem(name), own), {"climbItem 2 monkey " + name + " 0 1 (1 2 3)"});
    };
    const std::vector<std::string> requests[] = {
        joined({"takeMinibarDrink 2 monkey minibar minibar"}, after("minibar", {})),
        joined({"takeFoodFromDispenser 2 monkey dispenser foodDispenser"}, after("foodDispenser", {})),
        after("blender", {"addItemToBlender 2 monkey blender blender", "startBlender 2 monkey blender blender"}),
        after("cauldron", {"addItemToCauldron 2 monkey cauldron cauldron"}),
        after("bananaBoatWrecked", {"paintBoat 2 monkey boat bananaBoatWrecked (192 15.93 20)"}),
        after("seaTurtle", {"rideTurtle 2 monkey turtle seaTurtle"}),
        after("ball", {}),
    };
    // Nothing is accepted here (SetUp emptied g_accepted), so every command is refused and logs
    // its whole chain down to climbing.
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(String(kinds[i].type).toUtf8());
        item::Item* clicked = real(kinds[i].type);
        g_requests.clear();
        EXPECT_FALSE(monkey->commandOnItem(clicked, Vector3D(1, 2, 3)));
        EXPECT_EQ(g_requests, requests[i]);
    }
    // The island and the item database go before the types are unregistered, so the items made
    // from those types are gone first.
    island::Islands::destroyInstance();
    item::ItemDatabase::destroyInstance();
    for (const auto& kind : kinds) item::unregisterItemType(Symbol(kind.type));
}

// The crab stands at (40, 0, 10) and its skeleton's head node is 30 up, so the throw is aimed at
// (40 30 10), its head, before moving to it is asked.
TEST_F(MonkeyCommandTest, AnotherAnimalIsAThrowTargetAtItsHeadThenAPlaceToGo) {
    animal::AnimalDefinition* crabType =
        addDefinition(u"( name: 'crab' actions: ( default: ( skeleton: 'crabBody' ) ) )");
    std::unique_ptr<animal::Animal> crab(crabType->createAnimal());
    crab->setPosition(Vector3D(40, 0, 10));

    // Clicking the monkey itself is refused before any query is made.
    EXPECT_FALSE(monkey->commandOnAnimal(monkey.get()));
    EXPECT_TRUE(g_requests.empty()) << "clicking the monkey itself asks for nothing";

    EXPECT_FALSE(monkey->commandOnAnimal(crab.get()));
    EXPECT_EQ(g_requests, (std::vector<std::string>{"throwItem 2 monkey area (40 30 10)",
                                                    "moveToAnimal 2 monkey animal crab"}));
    g_requests.clear();
    // Both are accepted, but the throw is asked first and starting it stops the chain, so only one
    // request is logged.
    g_accepted = {"throwItem", "moveToAnimal"};
    EXPECT_TRUE(monkey->commandOnAnimal(crab.get()));
    EXPECT_EQ(g_requests.size(), 1u);
}

// Digging falls back to planting and water to fishing, while the ground and put-down commands ask
// the same three queries, ending with a moveToPosition whose arguments carry the area node as "to
// area".
TEST_F(MonkeyCommandTest, ThePointCommandsTryTheirQueriesInOrder) {
    const Vector3D at(10, -20, 30);
    const std::string where = " 2 monkey area (10 -20 30)";
    using Command = std::function<bool(animal::Monkey&)>;
    const Command onGround = [&](animal::Monkey& m) { return m.commandOnGround(at); };
    const Command putDown = [&](animal::Monkey& m) { return m.commandPutDown(at); };
    const struct {
        const char* what;
        Command command;
        std::set<std::string> accepted;
        bool result;
        std::vector<std::string> requests;
    } cases[] = {
        {"dig", [&](animal::Monkey& m) { return m.commandDig(at); }, {}, false,
         {"dig" + where, "plantSeed" + where}},
        {"dig where digging is refused", [&](animal::Monkey& m) { return m.commandDig(at); }, {"plantSeed"}, true,
         {"dig" + where, "plantSeed" + where}},
        {"water", [&](animal::Monkey& m) { return m.commandOnWater(at); }, {"snorkel"}, true, {"snorkel" + where}},
        {"water where snorkelling is refused", [&](animal::Monkey& m) { return m.commandOnWater(at); }, {}, false,
         {"snorkel" + where, "fish" + where}},
        {"ground", onGround, {"moveToPosition"}, true,
         {"putDownItem" + where, "putDownRaftItem" + where, "moveToPosition 2 monkey to area (10 -20 30)"}},
        {"put down", putDown, {"moveToPosition"}, true,
         {"putDownItem" + where, "putDownRaftItem" + where, "moveToPosition 2 monkey to area (10 -20 30)"}},
        {"put down a raft item", putDown, {"putDownRaftItem"}, true,
         {"putDownItem" + where, "putDownRaftItem" + where}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_requests.clear();
        g_accepted = c.accepted;
        EXPECT_EQ(c.command(*monkey), c.result);
        EXPECT_EQ(g_requests, c.requests);
    }
}

// With the sea at 40 over ground at 0, a click above the surface goes to the surface: (0, 300, 0)
// and (0, 40, 0) both become (0 40 0), while (0, 10, 0) under the water stays where it is.
TEST_F(MonkeyCommandTest, MovingToAPointAboveTheSurfaceGoesToTheSurfaceBelowIt) {
    // Ground at 0 under a sea at 40.
    island->definition()->read(dictionary(u"( seaLevel: 40 )"));
    g_accepted = {"moveToPosition"};
    const struct {
        Vector3D clicked;
        std::string request;
    } cases[] = {
        {Vector3D(0, 300, 0), "moveToPosition 2 monkey to area (0 40 0)"},
        {Vector3D(0, 40, 0), "moveToPosition 2 monkey to area (0 40 0)"},
        {Vector3D(0, 10, 0), "moveToPosition 2 monkey to area (0 10 0)"},
    };
    // The director accepts moveToPosition, so each click makes exactly one request, and the test
    // checks its target point.
    for (const auto& c : cases) {
        g_requests.clear();
        EXPECT_TRUE(monkey->commandMoveTo(c.clicked));
        EXPECT_EQ(g_requests, std::vector<std::string>{c.request});
    }
}

// A manager switched to "plain" keeps the director it made even after the name is unregistered, so
// the ground command is asked but refused; once the islands are destroyed the other commands are
// refused as well.
TEST_F(MonkeyCommandTest, WithoutAnIslandOrWhileNothingStartsACommandIsRefused) {
    // A director that refuses every request.
    interaction::registerDirector(Symbol(u"plain"), [](interaction::InteractionManager& manager) {
        struct Plain : interaction::Director {
            using interaction::Director::Director;
            Symbol name() const override { return Symbol(u"plain"); }
            bool requestInteraction(interaction::InteractionQuery&, interaction::InteractionArgs&,
                                    std::int32_t) override {
                return false;
            }
        };
        return static_cast<interaction::Director*>(new Plain(manager));
    });
    island->interactionManager().setDirector(Symbol(u"plain"));
    interaction::unregisterDirector(Symbol(u"plain"));
    EXPECT_FALSE(monkey->commandOnGround(Vector3D(0, 0, 0)));
    // With no island left, moving and clicking a null item return false; the final check shows
    // that none of the commands in this test reached the recording director.
    island::Islands::destroyInstance();
    EXPECT_FALSE(monkey->commandMoveTo(Vector3D(0, 0, 0)));
    EXPECT_FALSE(monkey->commandOnItem(nullptr, Vector3D(0, 0, 0)));
    EXPECT_TRUE(g_requests.empty());
}

}  // namespace monkey_command_testing
