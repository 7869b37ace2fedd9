/*
 * Quest director for raft building. It keeps a raft quest item at a fixed place, sends the crab to
 * fetch the nearest barrel, or bamboo for the last stage, within reach of the raft spot, and lets
 * a press near the crab send the monkey to put an item down at the raft. Quest state 0 is
 * building. checkState moves it to 1 once the raft is finished and no component is flying, which
 * starts the admiring. complete moves it to 2, where the monkey and the crab idle. The choosePass
 * override never calls Director::choosePass, so the director's own choice runs for no animal here.
 */
#include "interaction/DirectorBuildRaft.h"

#include "animal/Animal.h"
#include "animal/Monkey.h"
#include "framework/InputEvent.h"
#include "interaction/AddItemInteractions.h"
#include "interaction/AdmireInteractions.h"
#include "interaction/InteractionArgs.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/ItemRaft.h"
#include "math/Rectangle.h"

namespace interaction {

namespace {

// A static so that the returned reference stays valid for every caller.
const math::Vector3D& raftPlacePosition() {
    static const math::Vector3D position(450.0f, 0.0f, -50.0f);
    return position;
}

// Material farther than this from the raft spot is left where it lies.
constexpr float RAFT_MATERIAL_REACH_SQUARED = 130.0f * 130.0f;
// The crab waits once it is this near the spot.
constexpr float RAFT_CRAB_NEAR_SQUARED = 40.0f * 40.0f;
// A press this near the crab on the screen delivers.
constexpr float RAFT_DELIVERY_RADIUS_SQUARED = 100.0f * 100.0f;

// Squared distances avoid a square root; every threshold below is squared to match.
float raftDistanceSquared(const math::Vector3D& a, const math::Vector3D& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// A finished interaction no longer counts, so the crab can be given new work in the same frame its
// last one ends.
bool isRaftCrabIn(const animal::Animal& crab, const char16_t* interactionName) {
    const Interaction* current = crab.currentInteraction();
    return current && !current->isFinished() && current->name() == Symbol(interactionName);
}

}  // namespace

// Calling raft() here creates the raft as soon as the director exists, if the island already has a
// definition.
DirectorBuildRaft::DirectorBuildRaft(InteractionManager& manager) : QuestDirector(manager, StartAnimals::LEAVE) {
    raft();
}

Symbol DirectorBuildRaft::name() const {
    static const Symbol BUILD_RAFT_DIRECTOR_NAME(u"buildRaft");
    return BUILD_RAFT_DIRECTOR_NAME;
}

item::ItemRaft* DirectorBuildRaft::raft() {
    static const Symbol RAFT_NAME(u"raft");
    // An existing quest item named "raft" is reused; the cast yields null if it is not an
    // ItemRaft.
    if (item::Item* found = questItem(RAFT_NAME)) return dynamic_cast<item::ItemRaft*>(found);
    island::Island* island = currentIsland();
    if (!island || !island->definition()) return nullptr;
    math::Vector3D at = raftPlacePosition();
    // The raft's height is taken from the island's surface at its place.
    at.y = island->definition()->surfaceHeight(at);
    return dynamic_cast<item::ItemRaft*>(makeQuestItem(RAFT_NAME, at, true));
}

math::Vector3D DirectorBuildRaft::raftSpot() const {
    // The spot lies 50 units further along z than the raft's place, at (450, height, 0).
    math::Vector3D spot(raftPlacePosition().x, 0.0f, raftPlacePosition().z + 50.0f);
    island::Island* island = currentIsland();
    if (island && island->definition()) spot.y = island->definition()->height(spot);
    return spot;
}

void DirectorBuildRaft::checkState() {
    if (state() != 0) return;
    const item::ItemRaft* built = raft();
    // Both conditions are needed, so the admiring does not begin while pieces are still flying in.
    if (built && built->stage() == item::ItemRaft::FINISHED_STAGE && !built->isAnyComponentFlying()) setState(1);
}

void DirectorBuildRaft::choosePass() {
    if (state() != 0) return;
    animal::Animal* theCrab = crab();
    island::Island* island = currentIsland();
    item::ItemRaft* built = raft();
    if (!theCrab || !island || !built) return;
    // While the crab is carrying material, no new request is made.
    if (isRaftCrabIn(*theCrab, u"addItemToRaft")) return;

    // Bamboo is fetched only at the stage just before the finished one; every other stage takes
    // barrels.
    const Symbol wanted(built->stage() == item::ItemRaft::FINISHED_STAGE - 1 ? u"bamboo" : u"barrel");
    const math::Vector3D spot = raftSpot();
    item::Item* nearest = nullptr;
    // Starting from the reach limit admits only material within 130 units. On equal distances the
    // first item found is kept. Example: barrels at 100 and 140 units give 10000 and 19600; only
    // the first is under 16900, so it is chosen.
    float nearestDistance = RAFT_MATERIAL_REACH_SQUARED;
    for (item::Item* material = island->firstItem(); material; material = island->nextItem(material)) {
        if (material->definitionName() != wanted || material->isMarkedForRemoval()) continue;
        const float distance = raftDistanceSquared(material->position(), spot);
        if (distance > nearestDistance || (nearest && distance == nearestDistance)) continue;
        nearest = material;
        nearestDistance = distance;
    }
    if (nearest) {
        InteractionArgsAddItemToRaft args(theCrab, nearest, built);
        // The return happens whether or not the request was accepted; the next frame tries again.
        requestInteraction(Symbol(u"addItemToRaft"), args, INTERRUPT_DIRECTOR);
        return;
    }
    // Walking there, or waiting there, goes on without a new request each frame.
    if (raftDistanceSquared(theCrab->position(), spot) > RAFT_CRAB_NEAR_SQUARED) {
        if (isRaftCrabIn(*theCrab, u"moveToPosition")) return;
        InteractionArgsMoveToPosition args(theCrab, island->area(), spot);
        requestInteraction(Symbol(u"moveToPosition"), args, INTERRUPT_DIRECTOR);
        return;
    }
    if (isRaftCrabIn(*theCrab, u"idle")) return;
    InteractionArgsAnimal args(theCrab);
    requestOrWarn(Symbol(u"idle"), args,
                  String(u"requestInteraction( queryIdle, InteractionArgsAnimal( crab() ), INTERRUPT_DIRECTOR )"));
}

bool DirectorBuildRaft::handleInput(const framework::Event& event) {
    animal::Animal* theCrab = crab();
    island::Island* island = currentIsland();
    if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN && theCrab && island) {
        // The press is compared with the crab's projected screen position, within a 100-pixel
        // radius.
        const math::Vector2D at = island->camera().project(theCrab->position());
        const float dx = event.position().x - at.x;
        const float dy = event.position().y - at.y;
        if (dx * dx + dy * dy < RAFT_DELIVERY_RADIUS_SQUARED) {
            InteractionArgsAnimalAreaPoint args(monkey(), island->area(), raftSpot());
            // When the put-down request is refused, the press falls through to the ordinary click
            // handling.
            if (requestInteraction(Symbol(u"putDownRaftItem"), args, INTERRUPT_USER)) return true;
        }
    }
    return Director::handleInput(event);
}

void DirectorBuildRaft::hintRegions(std::vector<math::Rectangle>& rectangles) {
    rectangles.clear();
    animal::Animal* theCrab = crab();
    island::Island* island = currentIsland();
    if (!theCrab || !island) return;
    const math::Vector2D at = island->camera().project(theCrab->position());
    // The 100 × 100 square centred on the crab makes items covering it fade so the crab stays
    // visible.
    rectangles.push_back(math::Rectangle(at.x - 50.0f, at.y - 50.0f, 100.0f, 100.0f));
}

// Old raft items are removed when the play starts; raft() makes a new one on its next call.
void DirectorBuildRaft::begin() { removeItemsNamed(Symbol(u"raft")); }

void DirectorBuildRaft::complete() {
    removeItemsNamed(Symbol(u"raft"));
    setState(2);
}

void DirectorBuildRaft::enterState(std::int32_t newState) {
    if (newState == 1) {
        // State 1 starts one admiring interaction with the monkey, the crab and the raft together.
        InteractionArgsAdmireRaft args(monkey(), crab(), raft());
        requestOrWarn(Symbol(u"admireRaft"), args,
                      String(u"requestInteraction( queryAdmireRaft, InteractionArgsAdmireRaft( monkey(), crab(), "
                             u"raft() ), INTERRUPT_DIRECTOR )"));
    } else if (newState == 2) {
        const struct {
            animal::Animal* animal;
            const char16_t* text;
        } resting[] = {
            {monkey(), u"requestInteraction( queryIdle, InteractionArgsAnimal( monkey() ), INTERRUPT_DIRECTOR )"},
            {crab(), u"requestInteraction( queryIdle, InteractionArgsAnimal( crab() ), INTERRUPT_DIRECTOR )"},
        };
        // Each of the two animals is asked to idle separately, and a refusal is warned with its
        // own text.
        for (const auto& animal : resting) {
            InteractionArgsAnimal args(animal.animal);
            requestOrWarn(Symbol(u"idle"), args, String(animal.text));
        }
    }
}

bool DirectorBuildRaft::instruction(String& text, math::Vector2D& point) {
    if (state() != 0) return false;
    text = settingText(Symbol(u"assembleRaft"));
    // The instruction stays at a fixed screen point and appears only during state 0.
    point = math::Vector2D(400.0f, 400.0f);
    return true;
}

// Matches the DirectorMaker signature, so it can be passed to registerDirector.
Director* DirectorBuildRaft::make(InteractionManager& manager) { return new DirectorBuildRaft(manager); }

}  // namespace interaction
