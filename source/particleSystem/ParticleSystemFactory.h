#pragma once
// ParticleSystemFactory: the asset manager of an asset database's particle-system
// definitions, found by name. It owns every definition it holds. A name it does
// not hold gets a placeholder definition without emitters (a system made from
// it draws nothing and is done at once); the first look-up of each such name is
// reported through the error report.
//
// The particle-system cache, the binary form of the asset list
// "particleSystems", is a plain sequence of definition records
// (particleSystem/ParticleSystemDefinition.h) from the first byte to the end,
// without header or count.

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "framework/AssetManager.h"

class KorveldDatabase;
class ParticleSystemDefinition;

class ParticleSystemFactory : public AssetManager {
public:
    // `database` owns the factory; its name is part of the report of a missing
    // definition.
    explicit ParticleSystemFactory(KorveldDatabase* database);
    // Deletes every definition.
    ~ParticleSystemFactory() override;
    ParticleSystemFactory(const ParticleSystemFactory&) = delete;
    ParticleSystemFactory& operator=(const ParticleSystemFactory&) = delete;

    // ---- AssetManager ---------------------------------------------------------------
    // Deletes every definition, then runs the script file with the framework's
    // script manager: its result, an array of definition dictionaries, gives one
    // definition per dictionary. A result that is no array, or an element that is
    // no dictionary, is skipped with a log line.
    void loadDefinitions(const String& path) override;
    // loadDefinitions; false when the file left no array.
    bool readDefinitions(const String& path);
    // Deletes every definition, then reads definition records until the buffer
    // ends. False, with a log line, when a record is damaged or cut short: the
    // definitions read before it stay, the rest of the file is not read.
    bool deserialize(file::BufferBinary& buffer) override;
    bool exists(Symbol name) const override;
    // The held names whose lower-cased text holds every blank- or comma-separated
    // word of the filter, sorted by text.
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // The definition of that name; never null (see the placeholder above).
    ParticleSystemDefinition* particleSystemDefinition(Symbol name);
    // Holds the definition under its name; a definition held before under that
    // name is deleted.
    void add(ParticleSystemDefinition* definition);
    // Removes and deletes the definition of that name; nothing for an unknown name.
    void remove(Symbol name);
    // Deletes every definition.
    void clear();

    KorveldDatabase* database() const { return m_database; }
    unsigned count() const { return m_definitions.count(); }

private:
    KorveldDatabase* m_database;
    container::HashTable<Symbol, ParticleSystemDefinition*, bang::SymbolHash> m_definitions;
    bool m_reportMissing = true;
};
