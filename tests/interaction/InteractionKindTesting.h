#pragma once
// What the tests of the interaction kinds share, on top of the behaviour test
// kit: a director that logs the requests it hears ("<name> at <level>") and
// grants them as the real one does (validate, create, add to the manager)
// while told to, and a fixture that makes it the current island's director
// and describes an animal's behaviour queue.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "animal/BehaviorTesting.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"

namespace interaction_kind_testing {

using namespace behavior_testing;

inline std::vector<std::string> g_requestLog;

class RequestLoggingDirector : public interaction::Director {
public:
    using interaction::Director::Director;
    Symbol name() const override { return Symbol(u"requestLogging"); }
    bool requestInteraction(interaction::InteractionQuery& query, interaction::InteractionArgs& args,
                            std::int32_t level) override {
        g_requestLog.push_back(utf8(query.name()) + " at " + std::to_string(level));
        if (onRequest) onRequest(args);
        if (!grants) return false;
        interaction::InteractionArgs* accepted = query.validate(args, level);
        if (!accepted) return false;
        interaction::Interaction* made = query.create(accepted, level == interaction::INTERRUPT_USER);
        if (!made) return false;
        manager().add(made);
        return true;
    }
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new RequestLoggingDirector(manager);
    }

    static inline bool grants = false;
    static inline std::function<void(interaction::InteractionArgs&)> onRequest;
};

class InteractionKindTest : public BehaviorTest {
protected:
    void SetUp() override {
        BehaviorTest::SetUp();
        g_requestLog.clear();
        RequestLoggingDirector::grants = false;
        RequestLoggingDirector::onRequest = nullptr;
        interaction::registerDirector(Symbol(u"requestLogging"), &RequestLoggingDirector::make);
    }
    void TearDown() override {
        // The islands' interactions go before the animals they hold.
        if (island::Island* island = island::Islands::instance().currentIsland())
            island->interactionManager().clear();
        for (auto& animal : animals) animal->clearBehaviors();
        BehaviorTest::TearDown();
        interaction::unregisterDirector(Symbol(u"requestLogging"));
        RequestLoggingDirector::onRequest = nullptr;
        g_requestLog.clear();
    }

    // A world (as BehaviorTest::world) whose director logs requests.
    island::Island& requestWorld(float seaFloor = 0.0f, float seaLevel = -50.0f) {
        island::Island* made = makeWorld(seaFloor, seaLevel, 1000);
        EXPECT_NE(made, nullptr);
        made->interactionManager().setDirector(Symbol(u"requestLogging"));
        return *made;
    }
    interaction::InteractionManager& manager() {
        return island::Islands::instance().currentIsland()->interactionManager();
    }

    // Validates and creates through the query as the director does, and hands
    // the interaction to the manager; null when refused.
    interaction::Interaction* start(interaction::InteractionQuery& query, interaction::InteractionArgs& args,
                                    std::int32_t level = interaction::INTERRUPT_NONE) {
        interaction::InteractionArgs* accepted = query.validate(args, level);
        if (!accepted) return nullptr;
        interaction::Interaction* made = query.create(accepted, level == interaction::INTERRUPT_USER);
        if (made) manager().add(made);
        return made;
    }

    // The queue by kind names, front first ("wait", "simpleSkeleton yawn", ...).
    static std::vector<std::string> queueOf(const animal::Animal& animal) {
        std::vector<std::string> kinds;
        for (unsigned i = 0; i < animal.behaviorCount(); ++i) {
            const animal::Behavior* behavior = animal.behaviorAt(i);
            std::string kind = utf8(animal::behaviorKindName(behavior->kind()));
            if (auto* skeleton = dynamic_cast<const animal::BehaviorSimpleSkeleton*>(behavior))
                kind += " " + utf8(skeleton->actionName());
            kinds.push_back(kind);
        }
        return kinds;
    }

    // Steps the animal and the manager by dt until the animal is out of its
    // interaction or the time is up; the time it took.
    float runUntilFree(animal::Animal& animal, float seconds, float dt = 0.1f) {
        float t = 0.0f;
        for (; t < seconds && animal.currentInteraction(); t += dt) {
            animal.update(dt);
            manager().update(dt);
        }
        return t;
    }

    // The animal holds a new item of the kind (placed where it stands), special when told.
    NoticingItem* hold(animal::Animal& animal, NoticingKind& kind, bool special = false) {
        NoticingItem* made = place(kind, animal.position());
        made->setSpecial(special);
        EXPECT_TRUE(animal.attachItem(made, Symbol(u"heldItem")));
        return made;
    }

    // Ends the front behaviour as done and runs one update of the manager.
    void completeFront(animal::Animal& animal) {
        ASSERT_TRUE(animal.hasBehaviors());
        animal.currentBehavior()->setState(animal::Behavior::DONE);
        manager().update(0.0f);
    }
};

}  // namespace interaction_kind_testing
