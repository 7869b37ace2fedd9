/*
 * Reads one animal type from a script dictionary and answers what that type can do with items and
 * attach lines. read sets each field only for a key that is present with the expected type, so a
 * missing key leaves the default or the earlier value. The action table read from "actions" also
 * rebuilds the line behaviors that attach lines are checked against. The held, worn and use checks
 * all reduce to membership in that action table, and attachment order and index both come from a
 * name's position in "attachments".
 */
#include "animal/AnimalDefinition.h"

#include <algorithm>

#include "animal/Animal.h"
#include "animal/AnimalText.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "video/Billboard2D.h"

namespace animal {

namespace {

// The symbols of the array (other elements are skipped).
void readSymbols(const bang::Array& array, std::vector<Symbol>& names) {
    // Clearing first means a present array with no symbols leaves the list empty rather than
    // keeping earlier names.
    names.clear();
    for (unsigned i = 0; i < array.size(); ++i)
        if (array.get(i).type() == bang::TYPE_SYMBOL) names.push_back(array.get(i).symbol());
}

// One choice per dictionary of the array (other elements are skipped).
void readChoices(const bang::Array& array, std::vector<ActionChoice>& choices) {
    choices.clear();
    for (unsigned i = 0; i < array.size(); ++i) {
        if (array.get(i).type() != bang::TYPE_DICT) continue;
        // The choice is appended and then read in place, so a dictionary lacking both keys still
        // adds a choice with the ActionChoice defaults.
        choices.emplace_back();
        choices.back().read(array.get(i).dictionary());
    }
}

}  // namespace

void ActionChoice::read(const bang::Dictionary& dictionary) {
    static const Symbol actionKey(u"action");
    static const Symbol durationRangeKey(u"durationRange");
    static const char16_t* const reader = u"animal::ActionChoice::read";
    bang::lookup(dictionary, actionKey, bang::TYPE_SYMBOL, action, reader);
    // The whole animation stops being played only when a durationRange array was found; each
    // choice is fresh, so otherwise the flag keeps its default true.
    if (bang::lookup(dictionary, durationRangeKey, bang::TYPE_ARRAY, durationRange, reader))
        playsWholeAnimation = false;
}

AnimalDefinition::AnimalDefinition() = default;

AnimalDefinition::~AnimalDefinition() = default;

void AnimalDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol headKey(u"head");
    static const Symbol shadowKey(u"shadow");
    static const Symbol scriptsKey(u"scripts");
    static const Symbol scaleKey(u"scale");
    static const Symbol actionsKey(u"actions");
    static const Symbol waitActionsKey(u"waitActions");
    static const Symbol celebrateActionsKey(u"celebrateActions");
    static const Symbol throwSpeedKey(u"throwSpeed");
    static const Symbol jumpSpeedKey(u"jumpSpeed");
    static const Symbol walkSpeedKey(u"walkSpeed");
    static const Symbol swimSpeedKey(u"swimSpeed");
    static const Symbol defaultInteractionsKey(u"defaultInteractions");
    static const Symbol attachmentsKey(u"attachments");
    static const char16_t* const reader = u"animal::AnimalDefinition::read";

    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, m_name, reader);
    // One scratch dictionary serves head, shadow and actions; each read of it follows a lookup
    // that returned true, so no stale contents are read.
    bang::Dictionary part;
    if (bang::lookup(dictionary, headKey, bang::TYPE_DICT, part, reader)) m_head.read(part);
    if (bang::lookup(dictionary, shadowKey, bang::TYPE_DICT, part, reader)) {
        // A present "shadow" replaces any earlier billboard; without the key, m_shadow keeps its
        // previous value, null on a fresh definition.
        m_shadow = std::make_unique<Billboard2D>();
        m_shadow->read(db(), part);
    }
    bang::lookup(dictionary, scriptsKey, bang::TYPE_DICT, m_scripts, reader);
    bang::lookup(dictionary, scaleKey, bang::TYPE_NUM, m_scale, reader);
    if (bang::lookup(dictionary, actionsKey, bang::TYPE_DICT, part, reader)) {
        m_actions.read(part);
        // Rebuilt only when "actions" is present, so every action name becomes a supported line
        // behavior and names from an earlier table do not linger.
        m_lineBehaviors.clear();
        for (Symbol action : m_actions.names()) m_lineBehaviors.insert(action, true);
    }
    bang::Array array;
    if (bang::lookup(dictionary, waitActionsKey, bang::TYPE_ARRAY, array, reader)) readChoices(array, m_waitActions);
    if (bang::lookup(dictionary, celebrateActionsKey, bang::TYPE_ARRAY, array, reader))
        readChoices(array, m_celebrateActions);
    bang::lookup(dictionary, throwSpeedKey, bang::TYPE_NUM, m_throwSpeed, reader);
    bang::lookup(dictionary, jumpSpeedKey, bang::TYPE_NUM, m_jumpSpeed, reader);
    bang::lookup(dictionary, walkSpeedKey, bang::TYPE_NUM, m_walkSpeed, reader);
    bang::lookup(dictionary, swimSpeedKey, bang::TYPE_NUM, m_swimSpeed, reader);
    if (bang::lookup(dictionary, defaultInteractionsKey, bang::TYPE_ARRAY, array, reader))
        readSymbols(array, m_defaultInteractions);
    if (bang::lookup(dictionary, attachmentsKey, bang::TYPE_ARRAY, array, reader)) readSymbols(array, m_attachments);
}

// The new animal gets a pointer to this definition, and the caller owns the animal.
Animal* AnimalDefinition::createAnimal() { return new Animal(this); }

// Only an array entry counts as a script; a name bound to another type is treated as absent,
// matching script().
bool AnimalDefinition::hasScript(Symbol name) const {
    const bang::Token* found = m_scripts.lookup(name);
    return found && found->type() == bang::TYPE_ARRAY;
}

bang::Array AnimalDefinition::script(Symbol name) const {
    const bang::Token* found = m_scripts.lookup(name);
    return found && found->type() == bang::TYPE_ARRAY ? found->array() : bang::Array();
}

bool AnimalDefinition::hasActions(const std::vector<Symbol>& names) const {
    // An empty list passes, so an item that names no held or worn actions is accepted.
    return std::all_of(names.begin(), names.end(), [this](Symbol name) { return m_actions.contains(name); });
}

bool AnimalDefinition::canHold(const item::Item& item) const {
    if (!item.isPickUpable() || !item.definition()) return false;
    std::vector<Symbol> names;
    item.definition()->heldActionNames(names);
    return hasActions(names);
}

bool AnimalDefinition::canWear(const item::Item& item) const {
    const item::ItemDefinition* kind = item.definition();
    // An accessory attachment missing from "attachments" gives index -1 and rules the item out
    // before its actions are checked.
    if (!kind || !kind->isWearable() || attachmentIndex(kind->accessoryAttachment()) < 0) return false;
    std::vector<Symbol> names;
    kind->wornActionNames(names);
    return hasActions(names);
}

bool AnimalDefinition::canUse(const item::Item& item) const {
    const item::ItemDefinition* kind = item.definition();
    if (!kind || isBlank(kind->playAction()) || isBlank(kind->playRestAction())) return false;
    // Only items that must be picked up also need canHold; any other item needs just the play
    // action.
    if (kind->isPickUpable() && !canHold(item)) return false;
    return m_actions.contains(kind->playAction());
}

int AnimalDefinition::attachmentIndex(Symbol name) const {
    const auto found = std::find(m_attachments.begin(), m_attachments.end(), name);
    // With attachments [hat, collar], collar gives 1 and tail gives -1.
    return found == m_attachments.end() ? -1 : static_cast<int>(found - m_attachments.begin());
}

bool AnimalDefinition::offersPostures(const item::AttachLine& line) const {
    std::vector<std::int32_t> postures;
    // Still postures are checked first, so a line with none is rejected without asking for
    // movement behaviors.
    line.stillBehaviorsFor(m_lineBehaviors, postures);
    if (postures.empty()) return false;
    line.moveBehaviorsFor(m_lineBehaviors, postures);
    return !postures.empty();
}

// Absent names give -1, so they sort before every listed one. With [hat, collar], (hat, collar) is
// true, (collar, hat) is false, and two absent names give true since -1 >= -1.
bool AnimalDefinition::attachmentOrder(Symbol a, Symbol b) const { return attachmentIndex(b) >= attachmentIndex(a); }

}  // namespace animal
