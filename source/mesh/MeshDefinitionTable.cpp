/*
 * Keeps the owned definitions in a hash table keyed by name. add replaces and deletes a held
 * definition, and remove deletes one. The database's accessors make the table on their first call
 * and work through it.
 */
#include "mesh/MeshDefinitionTable.h"

#include "bang/KorveldDatabase.h"
#include "mesh/MeshDefinition.h"

namespace mesh {

MeshDefinitionTable::~MeshDefinitionTable() { m_definitions.deleteAllValues(); }

void MeshDefinitionTable::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_definitions.keys();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

void MeshDefinitionTable::add(MeshDefinition* definition) {
    if (!definition) return;
    MeshDefinition* held = find(definition->name());
    // Adding the held pointer again returns here; going on would delete it and then store the
    // deleted pointer.
    if (held == definition) return;
    delete held;
    m_definitions.insert(definition->name(), definition);
}

void MeshDefinitionTable::remove(Symbol name) {
    // For an unknown name find gives null, and deleting null does nothing.
    delete find(name);
    m_definitions.remove(name);
}

}  // namespace mesh

// ---- the asset database's accessors -----------------------------------------------------------------

mesh::MeshDefinitionTable* KorveldDatabase::meshDefinitions() {
    // Made lazily; later calls return the same table.
    if (!m_meshDefinitions) m_meshDefinitions = new mesh::MeshDefinitionTable(this);
    return static_cast<mesh::MeshDefinitionTable*>(m_meshDefinitions);
}

mesh::MeshDefinition* KorveldDatabase::meshDefinition(Symbol name) { return meshDefinitions()->find(name); }

void KorveldDatabase::addMeshDefinition(mesh::MeshDefinition* definition) { meshDefinitions()->add(definition); }

bool KorveldDatabase::hasMeshDefinition(Symbol name) { return meshDefinitions()->exists(name); }
