/*
 * Holds particle-system definitions by name in a hash table that owns them. The table is filled
 * from a script list or a binary cache, and definitions are handed out by name, with a placeholder
 * made for an unknown name. add is the one path that inserts, so it also deletes whatever the name
 * held before. Both loaders clear the table first and then add each definition they build.
 */
#include "particleSystem/ParticleSystemFactory.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "file/BufferBinary.h"
#include "framework/Framework.h"
#include "framework/ListFile.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystemDefinition.h"

ParticleSystemFactory::ParticleSystemFactory(KorveldDatabase* database) : m_database(database) {}

ParticleSystemFactory::~ParticleSystemFactory() { clear(); }

void ParticleSystemFactory::clear() { m_definitions.deleteAllValues(); }

void ParticleSystemFactory::add(ParticleSystemDefinition* definition) {
    ParticleSystemDefinition* held = m_definitions.find(definition->name());
    // Re-adding the pointer already held returns early; otherwise the delete below would free the
    // very definition being stored.
    if (held == definition) return;
    // For a new name, held is null and the delete does nothing. When two loaded definitions share
    // a name, the later one is kept.
    delete held;
    m_definitions.insert(definition->name(), definition);
}

void ParticleSystemFactory::remove(Symbol name) {
    ParticleSystemDefinition* held = m_definitions.find(name);
    if (!held) return;
    // Removed from the table before it is deleted, so the table never holds a freed pointer.
    m_definitions.remove(name);
    delete held;
}

bool ParticleSystemFactory::exists(Symbol name) const { return m_definitions.find(name) != nullptr; }

void ParticleSystemFactory::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_definitions.keys();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

ParticleSystemDefinition* ParticleSystemFactory::particleSystemDefinition(Symbol name) {
    if (ParticleSystemDefinition* held = m_definitions.find(name)) return held;
    if (m_reportMissing) {
        // Without a database, the report names an empty database name.
        const String databaseName = m_database ? m_database->name().toString() : String(u"");
        error::reportError(String(u"ParticleSystem ") + name.toString() + u" not found in database " + databaseName +
                           u".  Using placeholder.");
    }
    // The placeholder is stored under the name, so a later look-up of that name finds it and is
    // not reported again.
    auto* placeholder = new ParticleSystemDefinition(name);
    add(placeholder);
    return placeholder;
}

void ParticleSystemFactory::loadDefinitions(const String& path) { readDefinitions(path); }

bool ParticleSystemFactory::readDefinitions(const String& path) {
    // Cleared before the file is read, so a load that yields nothing leaves the factory empty.
    clear();
    return framework::forEachListedDictionary(u"ParticleSystemFactory::loadDefinitions", path,
                                              [&](unsigned, const bang::Dictionary& entry) {
                                                  auto* definition = new ParticleSystemDefinition();
                                                  definition->read(m_database, entry);
                                                  add(definition);
                                              });
}

bool ParticleSystemFactory::deserialize(file::BufferBinary& buffer) {
    clear();
    unsigned index = 0;
    // No count comes before the records, so the buffer's end is the only stop. An empty buffer
    // gives an empty factory and true.
    while (!buffer.atEnd()) {
        auto* definition = new ParticleSystemDefinition();
        if (!definition->deserialize(m_database, buffer)) {
            // The name in this line is whatever was read before the failure, and it may be empty
            // when the name itself was cut short.
            logReportf(u"ParticleSystemFactory::deserialize: definition %u ('%s') is damaged or cut short; the rest of "
                       u"the particle-system cache is not read",
                       index, definition->name().text());
            delete definition;
            return false;
        }
        add(definition);
        ++index;
    }
    return true;
}
