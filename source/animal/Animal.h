#pragma once
// animal::Animal: a creature living on the current island (the monkey,
// Horatio, the crab, Hannah): an island object made from an animal
// definition, drawn by the skeleton of its current action with its own head
// and the items it carries (its accessories). It runs a queue of behaviours
// that the island's interactions push onto it, has a script manager of its
// own and a needs record (the animal database's, under its definition's
// name). It is the walker of the world path graph: it decides which links it
// may take and which nodes it may enter.
//
// Animals are never saved with the island: the animal database makes them
// anew whenever an island enters play.

#include <cstdint>
#include <memory>
#include <vector>

#include "animal/Head.h"
#include "island/Object.h"
#include "island/WorldPath.h"
#include "math/Capsule.h"
#include "math/GeometryOwner.h"
#include "math/Matrix.h"

namespace animation {
class Node;
class Skeleton;
}  // namespace animation
namespace bang {
class ScriptManager;
}
namespace interaction {
class Interaction;
}
namespace item {
class AttachLine;
class Item;
class ItemDefinition;
}  // namespace item

namespace animal {

class Accessory;
class Action;
class AnimalAI;
class AnimalDefinition;
class AnimalPath;
class AnimalPathTarget;
class Behavior;
class BehaviorAddItemToBlender;
class BehaviorAddItemToCauldron;
class BehaviorAddItemToRaft;
class BehaviorCast;
class BehaviorCelebrate;
class BehaviorDesire;
class BehaviorDrinkItem;
class BehaviorEatItem;
class BehaviorFinishMotion;
class BehaviorFixAndPlayItem;
class BehaviorFixAndRideTurtle;
class BehaviorJuggleItem;
class BehaviorLaunched;
class BehaviorMoveToNode;
class BehaviorMoveToObject;
class BehaviorPaintBoat;
class BehaviorPickUpItem;
class BehaviorPinchAnimal;
class BehaviorPinched;
class BehaviorPlayAccessory;
class BehaviorPutDownItem;
class BehaviorReel;
class BehaviorSatisfied;
class BehaviorSetOrientation;
class BehaviorSimpleSkeleton;
class BehaviorSwingMalletAtItem;
class BehaviorTakeFoodFromDispenser;
class BehaviorTakeMinibarDrink;
class BehaviorThrowItem;
class BehaviorWait;
class BehaviorWaitToCast;
class BehaviorWaterItem;
class Motion;
struct AnimalPathStep;

// Where an animal stands off an object when it walks up to it: the unit
// direction from the object to the animal times the distance; (distance, 0,
// 0) when the two stand at the same point.
math::Vector3D approachOffset(const Animal& animal, const island::Object& object, float distance);

class Animal : public island::Object,
               public island::WorldPathWalker,
               public island::AreaPathWalker,
               public physics::GeometryOwner {
public:
    // The animal's place on its attach line and the postures the line chose
    // for it.
    struct LineSeat {
        std::int32_t segment = 0;
        float fraction = 0.0f;
        std::int32_t side = 0;           // 1 right, 2 left
        std::int32_t towardsStart = 0;   // moving towards the line's start
        std::int32_t stillPosture = 0;   // none 0, hang 1, hangUpsideDown 2, cling 4, stand 8, sit 16, recline 32
        std::int32_t movePosture = 0;    // none 0, walk 1, brachiate 2
    };

    // The definition (not owned), its head, the action "default" and the
    // script manager: named after the definition and the guid, registered
    // with the default database, given the engine and the game builtins, with
    // "/config/preludeScripts.!" and "/config/scripts.!" of the data folder
    // loaded.
    explicit Animal(AnimalDefinition* definition);
    // Deletes the script manager, the route, its own motion, every accessory
    // with its item and every queued behaviour (without ending it).
    ~Animal() override;

    // ---- the island object ------------------------------------------------------------------
    // The main pass (the empty layer): the accessories placed, then the body
    // under the animal's tint; other layers as every object.
    void render3D(video::Canvas& canvas, Symbol layer) override;
    bool isAnimal() const override { return true; }
    Animal* asAnimal() override { return this; }
    // The object's clock, the head, the clocks on node and of the action,
    // the scripts (20 steps per process), the front behaviour, the
    // accessories, and on the "home" screen the needs.
    void update(float dt) override;
    // The definition's shadow on the ground below, fading out over 200 units
    // of height; then the accessories' shadows.
    void renderShadow(video::Canvas& canvas) override;
    // The thought balloon with the desired item while a Desire behaviour is
    // the front.
    void renderForeground(video::Canvas& canvas) override;
    bool isSaved() const override { return false; }
    Symbol typeName() const override;
    void onInsert() override { resetToStartPosition(); }
    // The accessories' items go back onto the island.
    void onShopMode() override;
    // Every script process stops, the action "default", the accessories'
    // items back onto the island.
    void onPlayMode() override;
    // The monkey wishes for bananas and shows it after 10 seconds.
    void onNewGame() override;
    // Whether a node of the skeleton is drawn under the screen point.
    bool hitTest(const math::Vector2D& screenPoint) override;
    // Every animal but the monkey lets go of its accessories; never consumed.
    bool onClick(const math::Vector2D& screenPoint) override;
    bool hasScript(Symbol name) const override;
    bang::Array script(Symbol name) const override;
    // The sphere is moved out of a sphere of radius 10 around the animal.
    void keepSphereOut(math::Sphere& sphere) override;
    // The skeleton's bounds times the definition's scale, faced and turned.
    void localBounds(math::Rectangle& bounds) const override;

    // At the island definition's start position for the animal's name (the
    // walkable cell there, else the nearest one); the desire is forgotten.
    virtual void resetToStartPosition();
    // The player's commands; an animal refuses them all (the monkey does not).
    virtual bool commandOnItem(island::Object* item, const math::Vector3D& point);
    virtual bool commandOnAnimal(island::Object* animal);
    virtual bool commandDig(const math::Vector3D& point);
    virtual bool commandOnGround(const math::Vector3D& point);
    virtual bool commandOnWater(const math::Vector3D& point);
    virtual bool commandPutDown(const math::Vector3D& point);
    virtual bool commandMoveTo(const math::Vector3D& point);

    // ---- the path walker ---------------------------------------------------------------------
    // Off an attach line below the sea level only into the area; else where
    // the animal can jump from where it leaves to where it enters.
    bool canTraverse(const island::WorldPathLink& link) override;
    // Not into a node that is closed, nor onto an attach line while holding
    // items that must be put down first.
    bool canEnter(island::WorldPathNode& node) override;
    // The animal leaves the node it was on (the time on the node restarts).
    void setCurrentNode(island::WorldPathNode* node) override;
    island::WorldPathNode* currentNode() const { return m_currentNode; }
    bool isOnAttachLine() const;
    // Null when not on an attach line.
    item::AttachLine* currentAttachLine() const;
    float timeOnNode() const { return m_timeOnNode; }
    LineSeat& lineSeat() { return m_lineSeat; }
    const LineSeat& lineSeat() const { return m_lineSeat; }
    // The action of the still (move) posture the line chose for the animal,
    // turned as the posture wants: upright (hang, hangUpsideDown, stand, sit;
    // brachiate), along the line at its seat (cling; walk), or upright facing
    // as the line faces an animal of its seat (recline).
    void takeLinePosture();
    void takeLineMovePosture();
    // The seat's place on the line.
    item::LinePosition seatPosition() const;

    // ---- routes and motions ------------------------------------------------------------------
    // The motion of one leg of a route, by the leg's kind: a walk over the
    // ground, a walk along the from-node's attach line, a swim, a jump (onto
    // a line when the to-node is one), else an instant placement.
    virtual std::unique_ptr<Motion> createMotion(const AnimalPathStep& step);

    // ---- behaviour hooks -----------------------------------------------------------------------
    // Each behaviour class does its work through its own pair: the begin hook
    // once when it becomes the front of the queue, the update hook every frame
    // while it runs. They pick the actions, carry, drop, eat and throw items,
    // drive the route and set the behaviour done or failed. Subclasses may
    // play single steps their own way.
    virtual void beginTakeFoodFromDispenser(BehaviorTakeFoodFromDispenser& behavior);
    virtual void beginTakeMinibarDrink(BehaviorTakeMinibarDrink& behavior);
    virtual void beginFixAndRideTurtle(BehaviorFixAndRideTurtle& behavior);
    virtual void beginReel(BehaviorReel& behavior);
    virtual void beginCast(BehaviorCast& behavior);
    virtual void beginWaitToCast(BehaviorWaitToCast& behavior);
    virtual void beginLaunched(BehaviorLaunched& behavior);
    virtual void beginWaterItem(BehaviorWaterItem& behavior);
    virtual void beginSwingMalletAtItem(BehaviorSwingMalletAtItem& behavior);
    virtual void beginSetOrientation(BehaviorSetOrientation& behavior);
    virtual void beginPaintBoat(BehaviorPaintBoat& behavior);
    virtual void beginSimpleSkeleton(BehaviorSimpleSkeleton& behavior);
    virtual void beginCelebrate(BehaviorCelebrate& behavior);
    virtual void beginSatisfied(BehaviorSatisfied& behavior);
    virtual void beginDesire(BehaviorDesire& behavior);
    virtual void beginWait(BehaviorWait& behavior);
    virtual void beginPinched(BehaviorPinched& behavior);
    virtual void beginPinchAnimal(BehaviorPinchAnimal& behavior);
    virtual void beginAddItemToBlender(BehaviorAddItemToBlender& behavior);
    virtual void beginAddItemToCauldron(BehaviorAddItemToCauldron& behavior);
    virtual void beginAddItemToRaft(BehaviorAddItemToRaft& behavior);
    virtual void beginThrowItem(BehaviorThrowItem& behavior);
    virtual void beginJuggleItem(BehaviorJuggleItem& behavior);
    virtual void beginFixAndPlayItem(BehaviorFixAndPlayItem& behavior);
    virtual void beginPlayAccessory(BehaviorPlayAccessory& behavior);
    virtual void beginDrinkItem(BehaviorDrinkItem& behavior);
    virtual void beginEatItem(BehaviorEatItem& behavior);
    virtual void beginPutDownItem(BehaviorPutDownItem& behavior);
    virtual void beginPickUpItem(BehaviorPickUpItem& behavior);
    virtual void beginFinishMotion(BehaviorFinishMotion& behavior);
    virtual void beginMoveToObject(BehaviorMoveToObject& behavior);
    virtual void beginMoveToNode(BehaviorMoveToNode& behavior);
    virtual void updateTakeFoodFromDispenser(float dt, BehaviorTakeFoodFromDispenser& behavior);
    virtual void updateTakeMinibarDrink(float dt, BehaviorTakeMinibarDrink& behavior);
    virtual void updateFixAndRideTurtle(float dt, BehaviorFixAndRideTurtle& behavior);
    virtual void updateReel(float dt, BehaviorReel& behavior);
    virtual void updateCast(float dt, BehaviorCast& behavior);
    virtual void updateWaitToCast(float dt, BehaviorWaitToCast& behavior);
    virtual void updateLaunched(float dt, BehaviorLaunched& behavior);
    virtual void updateWaterItem(float dt, BehaviorWaterItem& behavior);
    virtual void updateSwingMalletAtItem(float dt, BehaviorSwingMalletAtItem& behavior);
    virtual void updateSetOrientation(float dt, BehaviorSetOrientation& behavior);
    virtual void updatePaintBoat(float dt, BehaviorPaintBoat& behavior);
    virtual void updateSimpleSkeleton(float dt, BehaviorSimpleSkeleton& behavior);
    virtual void updateCelebrate(float dt, BehaviorCelebrate& behavior);
    virtual void updateSatisfied(float dt, BehaviorSatisfied& behavior);
    virtual void updateDesire(float dt, BehaviorDesire& behavior);
    virtual void updateWait(float dt, BehaviorWait& behavior);
    virtual void updatePinched(float dt, BehaviorPinched& behavior);
    virtual void updatePinchAnimal(float dt, BehaviorPinchAnimal& behavior);
    virtual void updateAddItemToBlender(float dt, BehaviorAddItemToBlender& behavior);
    virtual void updateAddItemToCauldron(float dt, BehaviorAddItemToCauldron& behavior);
    virtual void updateAddItemToRaft(float dt, BehaviorAddItemToRaft& behavior);
    virtual void updateThrowItem(float dt, BehaviorThrowItem& behavior);
    virtual void updateJuggleItem(float dt, BehaviorJuggleItem& behavior);
    virtual void updateFixAndPlayItem(float dt, BehaviorFixAndPlayItem& behavior);
    virtual void updatePlayAccessory(float dt, BehaviorPlayAccessory& behavior);
    virtual void updateDrinkItem(float dt, BehaviorDrinkItem& behavior);
    virtual void updateEatItem(float dt, BehaviorEatItem& behavior);
    virtual void updatePutDownItem(float dt, BehaviorPutDownItem& behavior);
    virtual void updatePickUpItem(float dt, BehaviorPickUpItem& behavior);
    virtual void updateFinishMotion(float dt, BehaviorFinishMotion& behavior);
    virtual void updateMoveToObject(float dt, BehaviorMoveToObject& behavior);
    virtual void updateMoveToNode(float dt, BehaviorMoveToNode& behavior);
    // The body: the skeleton of the action in the animal's drawing frame, the
    // head in place of its "head" node and each accessory at its node.
    virtual void draw2D(video::Canvas& canvas);
    // Searches the path graph from the node and position to the target; when
    // there is a way, lets go of the items that must be put down before
    // attach lines (when the way enters or leaves one), makes it the route in
    // place of the old one and starts it. False when there is no way (the
    // target is deleted).
    bool moveTo(island::WorldPathNode* startNode, const math::Vector3D& startPosition,
                std::unique_ptr<AnimalPathTarget> target);
    // Whether the search finds a way.
    bool canReach(island::WorldPathNode* startNode, const math::Vector3D& startPosition,
                  island::WorldPathNode* goalNode, const math::Vector3D& goalPosition);
    enum RouteProgress : std::int32_t { ROUTE_RUNNING = 0, ROUTE_ARRIVED = 1, ROUTE_FAILED = 2 };
    // One frame of the route: planned anew when stale, then followed; when it
    // is done or the animal is there early, it goes. Failed when a new plan
    // finds no way, or there is no route.
    std::int32_t updateRoute(float dt);
    // The route anew from where the animal is to the same target:
    // ROUTE_FAILED when there is no way, else ROUTE_RUNNING.
    std::int32_t replan();
    // The route goes: a jump in flight becomes the animal's own motion (it
    // lands), and the animal takes the node it was going to when it may
    // enter it, else the area.
    void cancelRoute();
    void deleteRoute();
    AnimalPath* route() const { return m_route.get(); }
    // A motion that runs outside a route (a jump whose route was cancelled).
    Motion* motion() const { return m_motion.get(); }
    // Where the animal counts as being for planning: while a jump of its
    // route flies, where that lands; else its node and position.
    void routePosition(island::WorldPathNode*& node, math::Vector3D& position) const;
    // An attach line went: the animal on it comes down onto the ground; a
    // route over it is repaired, or cancelled with the front behaviour failed
    // when the target needed the line.
    void onNodeRemoved(island::WorldPathNode* node);
    // An attach line changed: the route is repaired, or cancelled with the
    // front behaviour failed when the target needed the line.
    void onNodeChanged(island::WorldPathNode* node);
    // Whether a leg of the route starts or ends on one of the object's attach lines.
    bool routeUsesAttachLinesOf(island::Object* object) const;
    // Its own motion ends and goes; so does the route.
    void stopMoving();
    // Swimming (LEG_SWIM) between two points at or below the sea over water
    // at least 40 deep at both; else walking (LEG_WALK).
    std::int32_t areaLegKind(const math::Vector3D& p, const math::Vector3D& q) const;
    // Down onto the terrain where it is, an occupant of the island's area.
    void standOnGround();

    // ---- the behaviour queue -----------------------------------------------------------------
    // Appends; a behaviour that is now the only one begins.
    void pushBehavior(Behavior* behavior);
    // The front; null when the queue is empty.
    Behavior* currentBehavior() const;
    // Ends and deletes the front, then begins the next.
    void popBehavior();
    // Ends the front and deletes every behaviour.
    void clearBehaviors();
    // Deletes the last behaviour without ending it.
    void dropLastBehavior();
    bool hasBehaviors() const { return !m_behaviors.empty(); }
    unsigned behaviorCount() const { return static_cast<unsigned>(m_behaviors.size()); }
    Behavior* behaviorAt(unsigned index) const;
    bool isFrontBehavior(std::int32_t kind) const;
    bool anyBehaviorUsesItem(const item::Item* item) const;
    bool anyBehaviorInvolvesItemNamed(Symbol name) const;

    // ---- actions -----------------------------------------------------------------------------
    // The action the accessories make of the name; a new one restarts the
    // action time and puts on its skeleton.
    void selectAction(Symbol name);
    // The action named after the behaviour kind, when the definition has one.
    void selectBehaviorAction(std::int32_t kind);
    // The action the accessories make of the name: each held (worn) item's
    // "heldActions" ("wornActions") in list order; the last replacement wins.
    Symbol accessorizedAction(Symbol name) const;
    const Action* action() const { return m_action; }
    float actionTime() const { return m_actionTime; }

    // ---- accessories -------------------------------------------------------------------------
    // Takes the item off the island as an accessory at the attachment (what
    // sat there first goes back onto the island); false when the animal cannot
    // hold it there, it is too far (more than 100 above or below, or 40
    // across) or the attachment is unknown.
    bool attachItem(item::Item* item, Symbol attachmentName);
    // Puts every accessory that is not fixed at its skeleton node, dropping
    // those whose node the skeleton lacks.
    void positionAccessories();
    const std::vector<Accessory*>& accessories() const { return m_accessories; }
    // Removing deletes the item with the record; dropping puts it back onto
    // the island.
    void removeAccessory(Symbol attachmentName);
    void removeHeld();
    void dropAccessory(Symbol attachmentName);
    void dropHeld();
    void dropFirstFixed();
    // From the last to the first.
    void dropAllAccessories();
    // Before holding an item of the kind: every held item, and every worn one
    // that does not go with holding it (fixed ones stay).
    void dropForHolding(const item::ItemDefinition& kind);
    // Before wearing an item of the kind: every worn item that does not go
    // with wearing it.
    void dropForWearing(const item::ItemDefinition& kind);
    bool hasHeld() const;
    bool hasFixed() const;
    bool hasAccessoryAt(Symbol attachmentName) const { return accessoryAt(attachmentName) != nullptr; }
    // The first accessory at the attachment; null when none.
    Accessory* accessoryAt(Symbol attachmentName) const;
    // Whether an item of the definition name is carried as that kind.
    bool hasItemNamed(Symbol name, std::int32_t kind) const;
    bool hasHeldNamed(Symbol name) const;
    bool hasWornNamed(Symbol name) const;
    bool hasFixedNamed(Symbol name) const;
    // Of any kind.
    bool holdsItemNamed(Symbol name) const;
    bool hasItem(const item::Item* item) const;
    // The held item; null when none.
    item::Item* firstHeld() const;
    // A held item that is not ordinary.
    bool holdsSpecialItem() const;
    // The first accessory whose item the definition can use.
    Accessory* firstUsableAccessory() const;
    bool hasUsableAccessory() const { return firstUsableAccessory() != nullptr; }

    // ---- interactions, scripts, needs --------------------------------------------------------
    bang::ScriptManager& scriptManager() const { return *m_scriptManager; }
    AnimalDefinition* definition() const { return m_definition; }
    // The needs record under the definition's name; null when the animal
    // database has none.
    AnimalAI* ai() const;
    // Picks a new desire among what the shop offers that is not on the island
    // and that the animal does not carry, from the cheapest up to what the
    // player can pay; false (no desire) when there is none.
    bool chooseDesire();
    interaction::Interaction* currentInteraction() const { return m_interaction; }
    void setCurrentInteraction(interaction::Interaction* interaction) { m_interaction = interaction; }
    bool isCommanded() const { return m_commanded; }
    void setCommanded(bool commanded) { m_commanded = commanded; }
    // Whether a request of the level may take the animal: always when it is
    // idle or its interaction has finished; else level 1 and 2 ask the
    // interaction, level 3 may, level 0 and any other may not.
    bool isAvailable(std::int32_t level) const;
    bool isInInteraction(Symbol name) const;

    // ---- geometry -----------------------------------------------------------------------------
    // Whether the definition's "jumpSpeed" carries the animal from p to q
    // under the island's gravity.
    bool canJump(const math::Vector3D& p, const math::Vector3D& q) const;
    // Faces the point unless it lies within 1 across.
    void faceTowards(const math::Vector3D& point);
    // The world position of the skeleton node; the animal's position (with a
    // warning) when the skeleton has none of that name.
    math::Vector3D nodePosition(Symbol nodeName) const;
    // From the position to the "head" node, radius 20 times the definition's
    // scale (a ball pushed out of it meets the body the player sees).
    math::Capsule bodyCapsule() const;
    const Head& head() const { return m_head; }

protected:
    // The drawing frame in the world (scale (s, s, 1)) or on the screen
    // (scaled by the perspective as well), with its inverse.
    void worldFrame(math::Matrix& frame, math::Matrix* inverse) const;
    void screenFrame(math::Matrix& frame, math::Matrix* inverse) const;
    // What draw2D draws at a node of the body: the accessory attached at the
    // node (null when none) and those hanging off it whose own node the body
    // lacks, in the order of the definition's "attachments".
    void accessoriesAtNode(animation::Skeleton& body, const animation::Node& node, Accessory*& attached,
                           std::vector<Accessory*>& others) const;
    // Whether the current action shows the accessory's item itself.
    bool actionIncludes(const Accessory* accessory) const;
    // The head as draw2D gives it to the "head" node.
    Head& drawnHead() { return m_head; }

private:
    void constructScriptManager();
    // The hooks' common steps (AnimalBehaviorHooks.cpp).
    // Whether the current skeleton is shorter than the time.
    bool hasPlayed(float time) const;
    void runEffect(const char16_t* procedure, const math::Vector3D& point);
    // An item handed over (no reach test) becomes the held accessory.
    void holdHandedOver(item::Item* item);
    // The dispenser's or minibar's offer becomes the held item, or the behaviour fails.
    void takeOffered(Behavior& behavior, item::Item* source, bool drink);
    void waitPick(BehaviorWait& behavior);
    void celebratePick(BehaviorCelebrate& behavior);
    void launchedFlight(float dt, BehaviorLaunched& behavior);
    void throwHeld(float dt, BehaviorThrowItem& behavior);
    // The held item leaves its accessory, which goes.
    item::Item* releaseHeld();
    // cancelRoute, never onto the node that is going away.
    void cancelRouteAvoiding(const island::WorldPathNode* gone);
    void repairRoute(island::WorldPathNode* node);
    void updateHead(float dt);
    // Takes the accessory out of the list (the others keep their order).
    void takeAccessory(Accessory* accessory);
    void dropAccessoryRecord(Accessory* accessory);
    void deleteAccessoryRecord(Accessory* accessory);

    AnimalDefinition* m_definition;
    Head m_head;
    island::WorldPathNode* m_currentNode = nullptr;
    float m_timeOnNode = 0.0f;
    LineSeat m_lineSeat;
    std::unique_ptr<AnimalPath> m_route;
    std::unique_ptr<Motion> m_motion;
    std::unique_ptr<bang::ScriptManager> m_scriptManager;
    bool m_commanded = false;
    std::vector<Accessory*> m_accessories;
    interaction::Interaction* m_interaction = nullptr;
    std::vector<Behavior*> m_behaviors;
    const Action* m_action = nullptr;
    float m_actionTime = 0.0f;
};

}  // namespace animal
