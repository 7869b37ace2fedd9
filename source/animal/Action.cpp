/*
 * Reads an animal definition's actions from script dictionaries and answers name lookups on them.
 * ActionTable::read builds one Action per dictionary entry and owns them all, freeing them on the
 * next read or on destruction. Action parses its own skeleton, head-swap flag and two name lists.
 * Lookups of a missing name fall back to the entry named default and warn once per name through
 * the ToldOnce set.
 */
#include "animal/Action.h"

#include <algorithm>

#include "animal/AnimalText.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "misc/Log.h"

namespace animal {

namespace {

// The symbols of the array under the key (other elements are skipped).
void readNames(const bang::Dictionary& dictionary, Symbol key, std::vector<Symbol>& names, const char16_t* reader) {
    bang::Array array;
    // Only a present array clears and refills the list; a missing or non-array key leaves it
    // untouched. Non-symbol elements are dropped, so an array of a, 3 and b gives the names a and
    // b.
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, array, reader)) return;
    names.clear();
    for (unsigned i = 0; i < array.size(); ++i)
        if (array.get(i).type() == bang::TYPE_SYMBOL) names.push_back(array.get(i).symbol());
}

bool holds(const std::vector<Symbol>& names, Symbol name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Action::Action(Symbol name, const bang::Dictionary& dictionary) : m_name(name) {
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol swapHeadKey(u"swapHead");
    static const Symbol accessoriesIncludedKey(u"accessoriesIncluded");
    static const Symbol attachmentsSupportedKey(u"attachmentsSupported");
    static const char16_t* const reader = u"animal::Action::read";
    bang::lookup(dictionary, skeletonKey, bang::TYPE_SYMBOL, m_skeleton, reader);
    bang::lookup(dictionary, swapHeadKey, bang::TYPE_SYMBOL, m_swapHead, reader);
    readNames(dictionary, accessoriesIncludedKey, m_accessoriesIncluded, reader);
    readNames(dictionary, attachmentsSupportedKey, m_attachmentsSupported, reader);
}

bool Action::includesAccessory(Symbol itemName) const { return holds(m_accessoriesIncluded, itemName); }

bool Action::supportsAttachment(Symbol name) const { return holds(m_attachmentsSupported, name); }

ActionTable::~ActionTable() { clear(); }

void ActionTable::clear() { m_actions.deleteAllValues(); }

void ActionTable::read(const bang::Dictionary& dictionary) {
    clear();
    for (const auto& entry : dictionary) {
        if (entry.m_value.type() != bang::TYPE_DICT) {
            logReportf(u"animal::ActionTable::read: the action '%s' is not a dictionary; skipped",
                       nameText(entry.m_key).text());
            continue;
        }
        m_actions.insert(entry.m_key, new Action(entry.m_key, entry.m_value.dictionary()));
    }
}

const Action* ActionTable::action(Symbol name) const {
    if (const Action* found = m_actions.find(name)) return found;
    // firstMiss records the name as told, so repeated lookups of the same missing action warn only
    // the first time. Each call still returns the fallback.
    if (firstMiss(name))
        animalWarning(u"source/animal/Action.cpp", __LINE__, "animal::ActionTable::action",
                      u"Action '" + nameText(name) + u"' does not exist.  Using default.");
    // The fallback is looked up the same way, so a table without "default" gives null here.
    static const Symbol fallback(u"default");
    return m_actions.find(fallback);
}

std::vector<Symbol> ActionTable::names() const {
    // Hash-table order carries no meaning, so the keys are sorted with bang::sortSymbols before
    // they are copied into a std::vector.
    container::Vector<Symbol> names = m_actions.keys();
    bang::sortSymbols(names);
    return std::vector<Symbol>(names.begin(), names.end());
}

}  // namespace animal
