#pragma once
// The item type table: the kinds of item by the "type" name of their
// definitions, in table order, each with the maker of its definition class
// (whose createItem makes the kind's own item class). The rows are entered by
// explicit calls at start-up, each kind in its place of the table; tests enter
// and take out kinds of their own.
//
// Type names are symbols compared exactly: "Pearl" is not "pearl".

#include "misc/Symbol.h"

namespace item {

class ItemDefinition;

using ItemDefinitionMaker = ItemDefinition* (*)();

// Appends the row; a type already in the table takes the new maker in its place.
void registerItemType(Symbol type, ItemDefinitionMaker maker);
// Takes the row out; nothing when there is none.
void unregisterItemType(Symbol type);
// Empties the table (a program that registers the game's kinds and then
// goes on without them, as the tests that play the game in process do).
void clearItemTypes();
// A new definition of the class of the first row of the type; null when no row names it.
ItemDefinition* makeItemDefinition(Symbol type);

}  // namespace item
