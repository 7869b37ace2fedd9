// The raft quest: the crab's own work (material near the spot only, bamboo
// once three parts are on, else a walk to the spot and waiting there), the
// quest waiting for the last part to land, the delivery press near the crab,
// and a restart's new raft.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "interaction/AddItemInteractions.h"
#include "interaction/AdmireInteractions.h"
#include "interaction/DirectorBuildRaft.h"
#include "interaction/QuestDirectorTesting.h"

namespace quest_director_testing {

namespace {

// Hears every event offered to the monkey's interaction and consumes it.
class RaftTestInputInteraction : public interaction::Interaction {
public:
    // Wraps the monkey in one-animal arguments, so the interaction manager can offer the monkey's
    // events to it.
    explicit RaftTestInputInteraction(animal::Animal* animal)
        : interaction::Interaction(new interaction::InteractionArgsOneAnimal(animal), false) {}
    Symbol name() const override { return Symbol(u"raftTestInput"); }
    // Records each event kind and consumes it, so the tests see which presses fell through to the
    // monkey.
    bool handleInput(const framework::Event& event) override {
        heard.push_back(event.kind());
        return true;
    }
    std::vector<std::int32_t> heard;
};

}  // namespace

class BuildRaftTest : public QuestDirectorFixture {
protected:
    // Queries are stubbed so each made interaction is logged in g_made. toRaft and walk also keep
    // the item and point they validate. g_made is cleared after the animals are placed, so only
    // the quest's own requests remain.
    void SetUp() override {
        QuestDirectorFixture::SetUp();
        itemKind(u"raft", u"type: 'raft'");
        query(u"idle");
        toRaft = &recordQuery(u"addItemToRaft");
        // The dynamic_cast skips records of other types, leaving the last fetched item in place.
        toRaft->onValidate = [this](interaction::InteractionArgs& args) {
            if (auto* record = dynamic_cast<interaction::InteractionArgsAddItemToRaft*>(&args)) fetched = record->item;
        };
        walk = &recordQuery(u"moveToPosition");
        walk->onValidate = [this](interaction::InteractionArgs& args) {
            if (auto* record = dynamic_cast<interaction::InteractionArgsMoveToPosition*>(&args)) walkedTo = record->point;
        };
        deliver = &query(u"putDownRaftItem");
        interaction::InteractionQueryRegistry::instance().add(new interaction::InteractionQueryAdmireRaft());
        registered.push_back(Symbol(u"admireRaft"));
        monkey = putMonkey();
        crab = putAnimal(u"crab", *island);
        g_made.clear();
        quest = &useDirector<interaction::DirectorBuildRaft>(u"buildRaft", *island);
    }
    // A part of the material knocked onto the raft.
    void addPart(const char16_t* material) {
        // The part is made from its kind and added straight to the raft, where it starts out
        // flying until the raft is updated.
        item::Item* part = itemKind(material).createItem();
        quest->raft()->addComponent(part);
    }

    // What was made for the crab (the idle pass looks after the monkey).
    static std::vector<std::string> crabMade() {
        std::vector<std::string> lines;
        for (const std::string& line : g_made)
            if (line.find(" crab ") != std::string::npos) lines.push_back(line);
        return lines;
    }

    animal::Animal* monkey = nullptr;
    animal::Animal* crab = nullptr;
    interaction::DirectorBuildRaft* quest = nullptr;
    QuestRecordQuery* toRaft = nullptr;
    QuestRecordQuery* walk = nullptr;
    DirectorTestQuery* deliver = nullptr;
    item::Item* fetched = nullptr;
    math::Vector3D walkedTo;
};

// The raft is special and lies 50 in z from the spot the crab works at.
TEST_F(BuildRaftTest, TheRaftIsMadeAtItsPlaceAndTheAnimalsAreLeftAlone) {
    EXPECT_TRUE(g_made.empty()) << "nobody is idled";
    item::ItemRaft* raft = quest->raft();
    ASSERT_NE(raft, nullptr);
    EXPECT_TRUE(raft->isSpecial());
    EXPECT_EQ(raft->position(), math::Vector3D(450, 0, -50));
    EXPECT_EQ(quest->raftSpot(), math::Vector3D(450, 0, 0));

    // A restart takes the raft away; the next update makes a new, empty one.
    addPart(u"barrel");
    // begin marks the raft for removal; the next update replaces it with a stage-0 raft.
    quest->begin();
    EXPECT_TRUE(raft->isMarkedForRemoval());
    quest->update(0.1f);
    item::ItemRaft* again = quest->raft();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(static_cast<item::Item*>(again), static_cast<item::Item*>(raft));
    EXPECT_EQ(again->stage(), 0);
}

// The reach lies between 130 and 131 from the spot. With nothing in reach the crab walks to the
// spot once and does not repeat the walk on later updates.
TEST_F(BuildRaftTest, TheCrabFetchesOnlyMaterialNearTheSpotElseWalksThereAndWaits) {
    putItem(u"barrel", math::Vector3D(450 + 131, 0, 0));
    quest->update(0.1f);
    EXPECT_EQ(fetched, nullptr) << "131 away is too far";
    EXPECT_EQ(crabMade(), std::vector<std::string>{"moveToPosition crab 3 auto"});
    EXPECT_EQ(walkedTo, quest->raftSpot());
    quest->update(0.1f);
    EXPECT_EQ(crabMade().size(), 1u) << "the walk goes on";

    // At the spot the crab waits, once.
    island->interactionManager().clear();
    g_made.clear();
    // 39 from the spot counts as there. Over two updates the crab is idled only once.
    crab->setPosition(quest->raftSpot() + math::Vector3D(0, 0, 39));
    quest->update(0.1f);
    quest->update(0.1f);
    EXPECT_EQ(crabMade(), std::vector<std::string>{"idle crab 3 auto"});

    // Of the barrels in reach the nearest.
    g_made.clear();
    item::Item* far = putItem(u"barrel", math::Vector3D(450 + 130, 0, 0));
    quest->update(0.1f);
    EXPECT_EQ(fetched, far) << "130 is in reach";
    // nearer lies 60 away and another 100 away, both closer than far at 130. Once the manager is
    // cleared, the nearest of them is fetched.
    item::Item* nearer = putItem(u"barrel", math::Vector3D(450, 0, 60));
    putItem(u"barrel", math::Vector3D(450, 0, -100));
    island->interactionManager().clear();
    quest->update(0.1f);
    EXPECT_EQ(fetched, nearer);
    EXPECT_EQ(crabMade().back(), "addItemToRaft crab 3 auto");
    const std::size_t made = crabMade().size();
    quest->update(0.1f);
    // While the crab's adding runs, the quest makes nothing new for it.
    EXPECT_EQ(crabMade().size(), made) << "the crab's adding is left to run";
}

TEST_F(BuildRaftTest, WithThreePartsOnlyBambooAndTheQuestWaitsForTheLastPartToLand) {
    // Three barrels are added, and a raft update of 1.1 s lands them. After that only bamboo
    // counts, so the bamboo at 100 is fetched over the barrel at 10.
    for (int i = 0; i < 3; ++i) addPart(u"barrel");
    quest->raft()->update(1.1f);
    putItem(u"barrel", math::Vector3D(450, 0, 10));
    item::Item* bamboo = putItem(u"bamboo", math::Vector3D(450, 0, 100));
    quest->update(0.1f);
    EXPECT_EQ(fetched, bamboo);

    island->interactionManager().clear();
    bamboo->markForRemoval();
    addPart(u"bamboo");
    ASSERT_TRUE(quest->raft()->isAnyComponentFlying());
    // The fourth part is still flying, so the quest stays in state 0. Once a raft update lands it,
    // state 1 starts one shared admireRaft for both animals.
    quest->update(0.1f);
    EXPECT_EQ(quest->state(), 0) << "the fourth part is still flying";
    quest->raft()->update(1.1f);
    quest->update(0.1f);
    EXPECT_EQ(quest->state(), 1);
    ASSERT_NE(monkey->currentInteraction(), nullptr);
    EXPECT_EQ(monkey->currentInteraction()->name(), Symbol(u"admireRaft"));
    EXPECT_EQ(crab->currentInteraction(), monkey->currentInteraction());

    g_made.clear();
    // Completing the quest moves it to state 2 and idles the monkey and then the crab.
    quest->complete();
    EXPECT_EQ(quest->state(), 2);
    EXPECT_EQ(g_made, (std::vector<std::string>{"idle monkey 3 auto", "idle crab 3 auto"}));
}

TEST_F(BuildRaftTest, APressNearTheCrabDeliversOrGoesToTheBaseHandling) {
    // The stub interaction shows which presses the quest passes on to the monkey instead of
    // handling.
    auto* input = new RaftTestInputInteraction(monkey);
    island->interactionManager().add(input);
    const math::Vector2D at = island->camera().project(crab->position());
    // Presses at the crab's projected screen position shifted dx on x. A button-down event is the
    // default.
    const auto press = [&](float dx, std::int32_t kind = framework::Event::MOUSE_BUTTON_DOWN) {
        return quest->handleInput(
            framework::Event(kind, math::Point(static_cast<int>(at.x + dx), static_cast<int>(at.y)), 1));
    };
    // Nothing to deliver: refused, so the monkey's interaction hears it.
    deliver->accepts = false;
    // Within reach but refused by the delivery query: handleInput still returns true, and the
    // monkey's interaction hears the press.
    EXPECT_TRUE(press(99));
    EXPECT_EQ(input->heard, std::vector<std::int32_t>{framework::Event::MOUSE_BUTTON_DOWN});
    EXPECT_TRUE(g_made.empty());

    deliver->accepts = true;
    // An offset of 100 is out of reach and a button-up is not a press, so both go on to the
    // monkey.
    EXPECT_TRUE(press(100));
    EXPECT_TRUE(press(99, framework::Event::MOUSE_BUTTON_UP));
    EXPECT_EQ(input->heard.size(), 3u) << "too far, and not a press";
    EXPECT_TRUE(g_made.empty());
    // An offset of -99 is in reach on the other side, so it delivers at user level and the monkey
    // hears nothing more.
    EXPECT_TRUE(press(-99));
    EXPECT_EQ(g_made, std::vector<std::string>{"putDownRaftItem monkey 2 user"});
    EXPECT_EQ(input->heard.size(), 3u);

    std::vector<math::Rectangle> hints;
    quest->hintRegions(hints);
    ASSERT_EQ(hints.size(), 1u);
    // The one hint is a 100 by 100 square centred on the crab's projected position.
    EXPECT_TRUE(hints[0] == math::Rectangle(at.x - 50, at.y - 50, 100, 100));
}

}  // namespace quest_director_testing
