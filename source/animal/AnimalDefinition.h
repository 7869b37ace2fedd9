#pragma once
// animal::AnimalDefinition: one type of animal, read from an element of what
// the script procedure "defineAnimals" returns: its name, head, shadow,
// scripts, scale, actions, the actions it waits and celebrates with, its
// speeds, its default interactions and the accessory attachments it supports
// (in drawing order). Animals point to their definition and never own it.
//
// An action choice (an element of "waitActions" or "celebrateActions"): the
// action, and how long it plays: its whole animation, or a random time in
// "durationRange" when that is given.

#include <memory>
#include <vector>

#include "animal/Action.h"
#include "animal/Head.h"
#include "bang/Dictionary.h"
#include "item/AttachLine.h"
#include "math/Range.h"
#include "misc/Symbol.h"

class Billboard2D;

namespace bang {
class Array;
}
namespace item {
class Item;
}

namespace animal {

class Animal;

struct ActionChoice {
    // "action" and "durationRange" when present.
    void read(const bang::Dictionary& dictionary);

    Symbol action;
    bool playsWholeAnimation = true;
    math::FloatRange durationRange;
};

class AnimalDefinition {
public:
    AnimalDefinition();
    virtual ~AnimalDefinition();
    AnimalDefinition(const AnimalDefinition&) = delete;
    AnimalDefinition& operator=(const AnimalDefinition&) = delete;

    // The keys that are present: "name", "head", "shadow" (a new 2D billboard
    // read with the current asset database), "scripts", "scale", "actions",
    // "waitActions", "celebrateActions", "throwSpeed", "jumpSpeed",
    // "walkSpeed", "swimSpeed", "defaultInteractions" and "attachments".
    virtual void read(const bang::Dictionary& dictionary);
    // A new animal of this type; the caller owns it.
    virtual Animal* createAnimal();

    Symbol name() const { return m_name; }
    const HeadDefinition& head() const { return m_head; }
    // Null without a "shadow".
    Billboard2D* shadow() const { return m_shadow.get(); }
    bool hasScript(Symbol name) const;
    // The procedure of that name in "scripts"; an empty array when there is none.
    bang::Array script(Symbol name) const;
    float scale() const { return m_scale; }
    const ActionTable& actions() const { return m_actions; }
    const std::vector<ActionChoice>& waitActions() const { return m_waitActions; }
    const std::vector<ActionChoice>& celebrateActions() const { return m_celebrateActions; }
    float throwSpeed() const { return m_throwSpeed; }
    float jumpSpeed() const { return m_jumpSpeed; }
    float walkSpeed() const { return m_walkSpeed; }
    float swimSpeed() const { return m_swimSpeed; }
    const std::vector<Symbol>& defaultInteractions() const { return m_defaultInteractions; }
    const std::vector<Symbol>& attachments() const { return m_attachments; }
    // The names of the actions, as the set of postures and movements that
    // attach lines may offer this type.
    const item::SupportedLineBehaviors& lineBehaviors() const { return m_lineBehaviors; }

    // The item is pick-upable and every action its "heldActions" puts in is
    // one of this type's actions.
    bool canHold(const item::Item& item) const;
    // The item is wearable at an attachment this type supports, and every
    // action its "wornActions" puts in is one of this type's actions.
    bool canWear(const item::Item& item) const;
    // The item names a "playAction" and a "playRestAction", this type has the
    // "playAction", and holds the item when it must be picked up to be played.
    bool canUse(const item::Item& item) const;
    // Whether b comes at or after a in "attachments" (a name it lacks counts
    // as before the first).
    bool attachmentOrder(Symbol a, Symbol b) const;
    // The position of the name in "attachments"; -1 when absent.
    int attachmentIndex(Symbol name) const;
    // The line offers this type at least one still posture and at least one
    // way of moving.
    bool offersPostures(const item::AttachLine& line) const;

private:
    bool hasActions(const std::vector<Symbol>& names) const;

    Symbol m_name;
    HeadDefinition m_head;
    std::unique_ptr<Billboard2D> m_shadow;
    bang::Dictionary m_scripts;
    float m_scale = 1.0f;
    ActionTable m_actions;
    item::SupportedLineBehaviors m_lineBehaviors;
    std::vector<ActionChoice> m_waitActions;
    std::vector<ActionChoice> m_celebrateActions;
    float m_throwSpeed = 0.0f;
    float m_jumpSpeed = 0.0f;
    float m_walkSpeed = 0.0f;
    float m_swimSpeed = 0.0f;
    std::vector<Symbol> m_defaultInteractions;
    std::vector<Symbol> m_attachments;
};

}  // namespace animal
