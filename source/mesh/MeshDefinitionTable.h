#pragma once
// mesh::MeshDefinitionTable: the asset database's named mesh definitions, so
// that scene components find them by name. The database makes the table on
// first use and deletes it, with every definition in it, when it goes.
// Definitions are made in code and handed over: the table owns what it is
// given; adding a definition under a name already held deletes the old one.
// There is no placeholder: an unknown name gives null. The table has no list
// file of its own.

#include "container/HashTable.h"
#include "bang/Dictionary.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"

class Database;

namespace mesh {

class MeshDefinition;

class MeshDefinitionTable : public AssetManager {
public:
    // The database (not owned) the table belongs to.
    explicit MeshDefinitionTable(Database* database) : m_database(database) {}
    // Deletes every definition.
    ~MeshDefinitionTable() override;
    MeshDefinitionTable(const MeshDefinitionTable&) = delete;
    MeshDefinitionTable& operator=(const MeshDefinitionTable&) = delete;

    bool exists(Symbol name) const override { return find(name) != nullptr; }
    // The names that pass the word filter, sorted by text.
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // Null for an unknown name.
    MeshDefinition* find(Symbol name) const { return m_definitions.findPointer(name); }
    // Takes ownership and holds the definition under its name.
    void add(MeshDefinition* definition);
    // Deletes the definition held under the name; nothing when none is.
    void remove(Symbol name);
    unsigned count() const { return m_definitions.count(); }

    Database* database() const { return m_database; }

private:
    Database* m_database;
    container::HashTable<Symbol, MeshDefinition*, bang::SymbolHash> m_definitions;
};

}  // namespace mesh
