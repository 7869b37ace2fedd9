/*
 * Keeps drop definitions in a hash table by name and owns each one. add and removeDefinition
 * delete the definition they displace. loadDefinitions reads every listed dictionary into a fresh
 * definition and passes it through add.
 */
#include "particleSystem/DropFactory.h"

#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/ListFile.h"
#include "misc/Log.h"
#include "particleSystem/DropDefinition.h"

DropFactory::DropFactory(KorveldDatabase* database) : m_database(database) {}

DropFactory::~DropFactory() { m_definitions.deleteAllValues(); }

void DropFactory::add(DropDefinition* definition) {
    // Looking the name up first lets the definition held before be deleted; if the caller passes
    // the very pointer already held, the early return stops it being deleted and then stored
    // again.
    DropDefinition* held = m_definitions.find(definition->name());
    if (held == definition) return;
    delete held;
    m_definitions.insert(definition->name(), definition);
}

void DropFactory::removeDefinition(Symbol name) {
    DropDefinition* held = m_definitions.find(name);
    if (!held) return;
    m_definitions.remove(name);
    delete held;
}

bool DropFactory::exists(Symbol name) const { return m_definitions.find(name) != nullptr; }

void DropFactory::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_definitions.keys();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

DropDefinition* DropFactory::dropDefinition(Symbol name) const { return m_definitions.find(name); }

Drop* DropFactory::createDrop(Symbol name, const math::Vector2D& position, const char16_t* asker) const {
    if (DropDefinition* definition = dropDefinition(name)) return definition->create(position);
    m_missing.report(u"drop definition", name, asker);
    return nullptr;
}

void DropFactory::loadDefinitions(const String& path) {
    framework::forEachListedDictionary(u"DropFactory::loadDefinitions", path,
                                       [&](unsigned, const bang::Dictionary& entry) {
                                           // Every entry gets a new definition even when its name
                                           // repeats an earlier entry's; add then deletes the
                                           // earlier one, so the last entry of a name wins.
                                           auto* definition = new DropDefinition();
                                           definition->read(m_database, entry);
                                           add(definition);
                                       });
}
