#pragma once
// What the behaviour tests share: an item kind whose items log their notices,
// a recording double of the item side, an animal that logs the blender's and
// the cauldron's hooks, skeletons of set lengths with the nodes the hooks use,
// and a fixture with a world of flat ground and a monkey that plays them.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "animal/Accessory.h"
#include "animal/Action.h"
#include "animal/AnimalAI.h"
#include "animal/Behaviors.h"
#include "animal/RouteTesting.h"
#include "bang/Interpreter.h"
#include "item/ItemSide.h"
#include "math/Random.h"
#include "math/Sphere.h"

namespace behavior_testing {

using namespace animal_testing;
using math::Vector3D;

inline std::string placeText(const Vector3D& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g %g %g", std::round(v.x * 10) / 10, std::round(v.y * 10) / 10,
                  std::round(v.z * 10) / 10);
    return text;
}

// The builtin the effect procedures call: logs "<effect> at <x y z>".
inline void recordBehaviorEffect(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Token name, arguments;
    interpreter.pop(name);
    interpreter.pop(arguments);
    Vector3D at;
    if (arguments.type() == bang::TYPE_DICT)
        if (const bang::Token* point = arguments.dictionary().lookup(Symbol(u"worldPosition"))) at.fromArray(*point);
    g_animalLog.push_back(utf8(name.symbol()) + " at " + placeText(at));
}

// An item that logs its notices: "<name> hit", "<name> watered", "<name>
// launched <x y z>".
class NoticingItem : public LoggingItem {
public:
    using LoggingItem::LoggingItem;
    void onHitWithMallet() override { g_animalLog.push_back(utf8(definitionName()) + " hit"); }
    void onWatered() override { g_animalLog.push_back(utf8(definitionName()) + " watered"); }
    void launch(const Vector3D& velocity) override {
        g_animalLog.push_back(utf8(definitionName()) + " launched " + placeText(velocity));
    }
};

class NoticingKind : public LoggingItemKind {
public:
    item::Item* createItem() override { return new NoticingItem(this); }
};

// The item side: the dispenser offers `food` and the minibar `drink`, the
// blender accepts as told, the pole is in the state `pole`, the turtle puts
// its rider where told and every item named "spider" has a thread that is
// whole while `threadWhole` and meets a sphere within `threadReach` of the
// origin; the calls that change something are logged.
class RecordingItemSide : public item::ItemSide {
public:
    item::Item* offeredFood(item::Item&) override { return food; }
    item::Item* offeredDrink(item::Item&) override { return drink; }
    item::Item* handOverFood(item::Item&) override { return handOver(food, "food"); }
    item::Item* handOverDrink(item::Item&) override { return handOver(drink, "drink"); }
    bool blenderAccepts(item::Item&, item::Item&) override { return accepts; }
    void giveToBlender(item::Item&, item::Item* item) override {
        g_animalLog.push_back("blender takes " + utf8(item->definitionName()));
        delete item;
    }
    void addToRaft(item::Item& raft, item::Item* item) override {
        g_animalLog.push_back(utf8(raft.definitionName()) + " takes " + utf8(item->definitionName()));
        delete item;
    }
    Symbol rideAction(item::Item&) override { return Symbol(u"ride"); }
    void startRiding(item::Item& turtle, animal::Animal&) override {
        g_animalLog.push_back(utf8(turtle.definitionName()) + " ridden");
    }
    void moveRider(item::Item&, float, Vector3D& position, float& rotation) override {
        position = riderPosition;
        rotation = riderRotation;
    }
    void readyPole(item::Item&) override { g_animalLog.push_back("pole ready"); }
    void castPole(item::Item&) override { g_animalLog.push_back("pole cast"); }
    std::int32_t poleState(item::Item&) override { return pole; }
    bool isSpider(item::Item& item) override { return item.definitionName() == Symbol(u"spider"); }
    bool isThreadWhole(item::Item&) override { return threadWhole; }
    bool threadMeetsSphere(item::Item&, const math::Sphere& sphere) override {
        return sphere.center.length() <= threadReach + sphere.radius;
    }
    void snapThread(item::Item&, const Vector3D& point) override {
        g_animalLog.push_back("thread snapped at " + placeText(point));
    }

    item::Item* food = nullptr;
    item::Item* drink = nullptr;
    bool accepts = false;
    std::int32_t pole = 0;
    Vector3D riderPosition;
    float riderRotation = 0.0f;
    bool threadWhole = true;
    float threadReach = 0.0f;

private:
    static item::Item* handOver(item::Item*& offered, const char* what) {
        g_animalLog.push_back(std::string(what) + " handed over");
        item::Item* given = offered;
        offered = nullptr;
        return given;
    }
};

// An animal that logs the hooks of the blender and the cauldron.
class HookLoggingAnimal : public animal::Animal {
public:
    using animal::Animal::Animal;
    void beginAddItemToBlender(animal::BehaviorAddItemToBlender&) override { g_animalLog.push_back("begin blender"); }
    void updateAddItemToBlender(float, animal::BehaviorAddItemToBlender& behavior) override {
        g_animalLog.push_back("update blender");
        behavior.setState(animal::Behavior::DONE);
    }
    void beginAddItemToCauldron(animal::BehaviorAddItemToCauldron&) override {
        g_animalLog.push_back("begin cauldron");
    }
};

// A skeleton that lasts the seconds, with a hand, a head at (0, 40) and a
// watering can's "sprinkle" node at (10, 30).
inline std::u16string bodyLasting(const char16_t* seconds) {
    return u"( root: ( name: 'body' animation: ( channels: ( rotation: ( frames: [ ( time: 0 ) ( time: " +
           std::u16string(seconds) +
           u" ) ] ) ) ) children: [ ( name: 'hand' ) ( name: 'head' animation: ( initialTranslation: [ 0 40 ] ) ) "
           u"( name: 'sprinkle' animation: ( initialTranslation: [ 10 30 ] ) ) ] ) )";
}

class BehaviorTest : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        addSkeletonFrom(u"second", bodyLasting(u"1").c_str());
        addSkeletonFrom(u"halfSecond", bodyLasting(u"0.5").c_str());
        addSkeletonFrom(u"twoSeconds", bodyLasting(u"2").c_str());
        defineAttachments();
        startUp->scriptManager().system().insert(Symbol(u"recordEffect"), bang::Token(&recordBehaviorEffect));
        for (const char16_t* effect :
             {u"animalLaunched", u"animalSatisfied", u"wateringCanSprinkleLeft", u"wateringCanSprinkleRight"}) {
            const std::u16string body = u"'" + std::u16string(effect) + u"' recordEffect";
            define(effect, body.c_str());
        }
        auto side = std::make_unique<RecordingItemSide>();
        items = side.get();
        item::installItemSide(std::move(side));
        math::seedRandom(7);
    }
    void TearDown() override {
        item::installItemSide(nullptr);
        RouteFixture::TearDown();
    }

    // A world of flat ground at the sea floor (sea at the level), gravity 1000.
    void world(float seaFloor = 0.0f, float seaLevel = -50.0f) { ASSERT_NE(makeWorld(seaFloor, seaLevel, 1000), nullptr); }

    // A monkey whose every action plays the skeleton given (extra actions and
    // definition keys as script text).
    animal::Animal& monkey(const char16_t* skeleton = u"second", const std::u16string& keys = u"") {
        const std::u16string s = u"( skeleton: '" + std::u16string(skeleton) + u"' ) ";
        std::u16string actions;
        for (const char16_t* name :
             {u"default", u"stand", u"float", u"floatAtSurface", u"yawn", u"dance", u"swingMalletAtItem",
              u"waterItem", u"windUpForThrow", u"throwItem", u"windUpForThrowOverhand", u"throwItemOverhand", u"launched", u"eatItem", u"pickUpItem",
              u"donItemFinish", u"takeFoodFromDispenser", u"takeMinibarDrink", u"drinkItem", u"standHungry",
              u"standThirsty", u"standBored", u"satisfied", u"knockRaftItem", u"ride", u"cast", u"reel", u"waitToCast",
              u"strum", u"strumResting"})
            actions += std::u16string(name) + u": " + s;
        const std::u16string script =
            u"( name: 'monkey' throwSpeed: 500 jumpSpeed: 300 actions: ( " + actions + u") " + keys + u" )";
        monkeyKind = addDefinition(script.c_str());
        return animalAt(monkeyKind, Vector3D(0, 0, 0));
    }

    NoticingKind& noticingKind(const char16_t* script) {
        auto* kind = new NoticingKind();
        kind->read(dictionary(script));
        item::ItemDatabase::instance().insertDefinition(kind);
        return *kind;
    }
    NoticingItem* place(NoticingKind& kind, const Vector3D& at) { return static_cast<NoticingItem*>(placeItem(kind, at)); }
    NoticingItem* place(const char16_t* script, const Vector3D& at) { return place(noticingKind(script), at); }

    // Ends what a case of a table made: the animal's behaviours, the
    // animals, the islands and the animal kinds.
    void endCase(animal::Animal& animal) {
        animal.clearBehaviors();
        animals.clear();
        island::Islands::destroyInstance();
        animal::AnimalDatabase::destroyInstance();
    }

    // Updates in steps of dt until the behaviour stops or the time is up;
    // the time it ran.
    static float runFor(animal::Animal& animal, animal::Behavior& behavior, float seconds, float dt = 0.05f) {
        float t = 0.0f;
        for (; t < seconds && behavior.isRunning(); t += dt) {
            animal.update(dt);
        }
        return t;
    }

    RecordingItemSide* items = nullptr;
    animal::AnimalDefinition* monkeyKind = nullptr;
};

}  // namespace behavior_testing
