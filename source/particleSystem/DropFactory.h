#pragma once
// DropFactory: the asset manager of an asset database's drop definitions
// (particleSystem/DropDefinition.h), found by name. It owns every definition it
// holds.
//
// The drop list ("drops") is a script whose result is an array of drop
// definition dictionaries; it has no binary form of its own.

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "framework/AssetManager.h"
#include "math/Vector2D.h"
#include "misc/MissingNames.h"

class Drop;
class DropDefinition;
class KorveldDatabase;

class DropFactory : public AssetManager {
public:
    explicit DropFactory(KorveldDatabase* database);
    // Deletes every definition.
    ~DropFactory() override;
    DropFactory(const DropFactory&) = delete;
    DropFactory& operator=(const DropFactory&) = delete;

    // ---- AssetManager -----------------------------------------------------------------------
    // Runs the list file with the framework's script manager: each element of
    // the resulting array, a dictionary, is read into a new definition held
    // under its name (replacing one of the same name); the definitions held
    // before stay. A result that is no array, or an element that is no
    // dictionary, is skipped with a log line.
    void loadDefinitions(const String& path) override;
    bool exists(Symbol name) const override;
    // The held names whose lower-cased text holds every blank- or comma-separated
    // word of the filter, sorted by text.
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // The definition of that name, or null.
    DropDefinition* dropDefinition(Symbol name) const;
    // A new drop of the named definition at the position, owned by the caller;
    // null for a name the factory does not hold, which is reported once per
    // name as asked for by `asker`.
    Drop* createDrop(Symbol name, const math::Vector2D& position,
                     const char16_t* asker = u"DropFactory::createDrop") const;
    // Holds the definition under its name; one held before under that name is deleted.
    void add(DropDefinition* definition);
    // Removes and deletes the definition of that name; nothing for an unknown name.
    void removeDefinition(Symbol name);

    KorveldDatabase* database() const { return m_database; }
    unsigned count() const { return m_definitions.count(); }

private:
    KorveldDatabase* m_database;
    container::HashTable<Symbol, DropDefinition*, bang::SymbolHash> m_definitions;
    mutable misc::MissingNames m_missing;
};
