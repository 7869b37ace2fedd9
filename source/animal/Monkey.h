#pragma once
// animal::Monkey: the player's animal. Besides the animal's life it carries a
// simulated tail, may wear a grass skirt ("skirt" in its definition), shows a
// breath bubble at its head while the island is under water, and answers the
// player's commands: each command tries a fixed list of interaction queries in
// order and asks the current island's director to start the first one that
// accepts, at the player's request level.
//
// animal::MonkeyDefinition is the definition of the type "monkey": the
// animal's keys and "skirt" (false by default); it makes monkeys.

#include <memory>

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Tail.h"

namespace interaction {
class InteractionArgs;
class InteractionQuery;
}  // namespace interaction

namespace animal {

class Skirt;

class MonkeyDefinition : public AnimalDefinition {
public:
    // The animal's keys, then "skirt" when present.
    void read(const bang::Dictionary& dictionary) override;
    // A new Monkey; the caller owns it.
    Animal* createAnimal() override;

    bool hasSkirt() const { return m_skirt; }

private:
    bool m_skirt = false;
};

class Monkey : public Animal {
public:
    // The tail is 150 long and 16 wide, scaled by the definition's "scale";
    // the skirt is made only when the definition asks for one.
    explicit Monkey(MonkeyDefinition* definition);
    ~Monkey() override;

    // The animal's update; then the tail follows the "tail" node of the body
    // and swings; then the skirt sways.
    void update(float dt) override;
    // The animal's; then the tail lies in its pose at the monkey's position.
    void resetToStartPosition() override;

    // ---- the player's commands ---------------------------------------------------------------
    // On an item, in order: a minibar's drink, a dispenser's food, the cannon
    // flower, the mallet, watering, wearing, playing it as an instrument,
    // picking it up, a blender taking an item or starting, a cauldron taking
    // one, painting the wrecked banana boat at its first spot, riding the sea
    // turtle, and at last climbing it.
    bool commandOnItem(island::Object* item, const math::Vector3D& point) override;
    // Never on the monkey itself; else throwing at the animal's head, then
    // going to the animal.
    bool commandOnAnimal(island::Object* animal) override;
    // Digging, then planting a seed.
    bool commandDig(const math::Vector3D& point) override;
    // Putting the held item down, putting down a raft item, then walking there.
    bool commandOnGround(const math::Vector3D& point) override;
    // Snorkelling, then fishing.
    bool commandOnWater(const math::Vector3D& point) override;
    // As on the ground.
    bool commandPutDown(const math::Vector3D& point) override;
    // Walking to the point, lowered onto the island's surface when above it.
    bool commandMoveTo(const math::Vector3D& point) override;

    // ---- drawing ------------------------------------------------------------------------------
    // The body as the animal's, but the tail (in screen coordinates) at the
    // node "tail", the skirt at half scale at the node "skirt" (the node and
    // its accessories are skipped without a skirt) and, on an island under
    // water, the skeleton "breathBubble" after the head in the head's frame.
    void draw2D(video::Canvas& canvas) override;

    MonkeyDefinition* monkeyDefinition() const { return m_monkeyDefinition; }
    Tail& tail() { return m_tail; }
    const Tail& tail() const { return m_tail; }
    // Null without a skirt.
    Skirt* skirt() const { return m_skirt.get(); }

private:
    // The tail's root at the body's "tail" node in the world (the monkey's
    // position when the body has no such node), its facing, then its update.
    void updateTail(float dt);
    // The director of the current island starts the query's interaction at
    // the player's level; false without an island or a director.
    bool request(interaction::InteractionQuery& query, interaction::InteractionArgs& args);
    // The query with the monkey, the island's area and the point.
    bool requestAtPoint(interaction::InteractionQuery& query, const math::Vector3D& point);
    // The three tries of a click on the ground.
    bool putDownOrWalk(const math::Vector3D& point);
    void drawSkirtAtNode(video::Canvas& canvas, animation::Node& node, const math::Matrix& frame);
    void drawBreathBubble(video::Canvas& canvas, animation::Node& head);

    MonkeyDefinition* m_monkeyDefinition;
    Tail m_tail;
    std::unique_ptr<Skirt> m_skirt;
};

}  // namespace animal
