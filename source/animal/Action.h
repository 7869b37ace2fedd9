#pragma once
// animal::Action: one named look of an animal, an entry of its definition's
// "actions": the skeleton (animation) it plays, whether the animal's own head
// is drawn in place of the skeleton's head node, which carried items the
// skeleton already shows ("accessoriesIncluded", by item definition name) and
// which attachments it supports.
//
// animal::ActionTable: a definition's actions by name; it owns them.

#include <vector>

#include "container/HashTable.h"
#include "misc/Symbol.h"
#include "misc/ToldOnce.h"

namespace bang {
class Dictionary;
}

namespace animal {

class Action {
public:
    // The entry of that name: "skeleton", "swapHead" (true unless the symbol
    // false), "accessoriesIncluded" and "attachmentsSupported" (arrays of
    // names) when present.
    Action(Symbol name, const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    Symbol skeleton() const { return m_skeleton; }
    bool swapsHead() const { return m_swapHead; }
    bool includesAccessory(Symbol itemName) const;
    bool supportsAttachment(Symbol name) const;

private:
    Symbol m_name;
    Symbol m_skeleton;
    bool m_swapHead = true;
    std::vector<Symbol> m_accessoriesIncluded;
    std::vector<Symbol> m_attachmentsSupported;
};

class ActionTable {
public:
    ActionTable() = default;
    ~ActionTable();
    ActionTable(const ActionTable&) = delete;
    ActionTable& operator=(const ActionTable&) = delete;

    // Empties the table, then one action per key of the dictionary (a value
    // that is no dictionary is logged and skipped).
    void read(const bang::Dictionary& dictionary);
    // The action of that name; a name the table lacks gives a warning (the
    // first time it is asked for) and the action "default" (null when that
    // is missing too).
    const Action* action(Symbol name) const;
    // True the first time a missing action of the name is told; false after.
    bool firstMiss(Symbol name) const { return m_toldMissing.first(name); }
    bool contains(Symbol name) const { return m_actions.containsKey(name); }
    // Every name, in symbol order.
    std::vector<Symbol> names() const;

private:
    void clear();

    container::HashTable<Symbol, Action*, container::Hash<Symbol>> m_actions;
    mutable misc::ToldOnce m_toldMissing;
};

}  // namespace animal
