/*
 * Keeps one process-wide table from names to factories, made on first use inside factories(),
 * which every function here shares.
 */
#include "game/GameEngines.h"

#include "container/HashTable.h"

namespace game {

namespace {

container::HashTable<Symbol, GameEngineFactory>& factories() {
    static container::HashTable<Symbol, GameEngineFactory> table;
    return table;
}

}  // namespace

void registerGameEngine(Symbol name, GameEngineFactory factory) { factories().insert(name, factory); }

void unregisterGameEngine(Symbol name) { factories().remove(name); }

void clearGameEngines() { factories().clear(); }

framework::GameEngine* makeGameEngine(Symbol name) {
    // A name with no stored factory gives a null factory, so null is returned and nothing is
    // called.
    const GameEngineFactory factory = factories().findPointer(name);
    return factory ? factory() : nullptr;
}

}  // namespace game
