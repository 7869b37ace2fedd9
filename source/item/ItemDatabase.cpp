/*
 * Keeps the process-wide table of item definitions and the script manager that item scripts use.
 * defineItems wipes the table and refills it from the array that the "defineItems" procedure
 * leaves. createDefinition picks the definition class from each dictionary's "type", and
 * insertDefinition files the result by name, deleting any earlier one of that name. Lookups go
 * through definition or, when an absence should be reported, requiredDefinition.
 */
#include "item/ItemDatabase.h"

#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "gui/FrameworkScripts.h"
#include "item/ItemDefinition.h"
#include "item/ItemTypes.h"
#include "misc/Log.h"

namespace item {

namespace {

ItemDatabase* g_itemDatabase = nullptr;

}  // namespace

ItemDatabase& ItemDatabase::instance() {
    if (!g_itemDatabase) g_itemDatabase = new ItemDatabase();
    return *g_itemDatabase;
}

void ItemDatabase::destroyInstance() {
    delete g_itemDatabase;
    // The pointer is nulled so that a later instance() creates a new database instead of returning
    // a deleted one.
    g_itemDatabase = nullptr;
}

ItemDatabase::ItemDatabase() {
    Database* database = Database::defaultDatabase();
    // With no default database, the manager gets a null list of script managers.
    m_itemManager = std::make_unique<bang::ScriptManager>(database ? database->scriptManagers() : nullptr,
                                                          Symbol(u"itemManager"));
    // Without a framework manager, the item manager starts with none of the framework's builtins
    // or globals.
    if (bang::ScriptManager* framework = GUI::frameworkScriptManager(u"item::ItemDatabase")) {
        m_itemManager->mergeSystem(framework->system());
        m_itemManager->mergeGlobals(framework->globals());
    }
}

ItemDatabase::~ItemDatabase() { deleteDefinitions(); }

void ItemDatabase::deleteDefinitions() {
    for (auto& entry : m_definitions) delete entry.m_value;
    m_definitions.clear();
    // Missing-name reports are cleared too, so after a redefinition a name that is still absent is
    // reported again.
    m_missing.clear();
}

void ItemDatabase::defineItems() {
    static const Symbol procedure(u"defineItems");
    // The old definitions go before the procedure runs, so a procedure that leaves no array leaves
    // the database empty.
    deleteDefinitions();
    const bang::Token made = m_itemManager->runProcedure(procedure);
    if (made.type() != bang::TYPE_ARRAY) {
        logReport(u"item::ItemDatabase::defineItems: \"defineItems\" leaves no array of item definitions");
        return;
    }
    const bang::Array& definitions = made.array();
    for (unsigned i = 0; i < definitions.size(); ++i) {
        const bang::Token& element = definitions.get(i);
        // A non-dictionary element is only logged with its index; the later elements still load.
        if (element.type() == bang::TYPE_DICT)
            createDefinition(element.dictionary());
        else
            logReportf(u"item::ItemDatabase::defineItems: element %u of \"defineItems\" is no dictionary", i);
    }
}

void ItemDatabase::createDefinition(const bang::Dictionary& dictionary) {
    static const Symbol typeKey(u"type");
    Symbol type;
    ItemDefinition* made = nullptr;
    // Without a symbol "type", the plain ItemDefinition is used. With a type that
    // makeItemDefinition does not know, nothing is made and the dictionary is dropped after the
    // warning.
    if (bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, type, u"item::ItemDatabase::createDefinition")) {
        made = makeItemDefinition(type);
        if (!made) {
            static const Symbol nameKey(u"name");
            const bang::Token* name = dictionary.lookup(nameKey);
            const Symbol named = name ? name->symbol() : Symbol();
            error::warning(u"source/item/ItemDatabase.cpp", __LINE__, "item::ItemDatabase::createDefinition",
                           u"Unknown item type '" + type.toNonNullString() + u"' of the item definition '" +
                               named.toNonNullString() + u"'; it is left out.",
                           false);
            return;
        }
    } else {
        made = new ItemDefinition();
    }
    // The class's own read runs before filing, so the definition is filed under the name its
    // dictionary gives.
    made->read(dictionary);
    insertDefinition(made);
}

void ItemDatabase::insertDefinition(ItemDefinition* definition) {
    if (!definition) return;
    if (ItemDefinition** old = m_definitions.findValue(definition->name())) {
        // Inserting the same pointer again is a no-op; deleting it here would leave the table
        // pointing at freed memory.
        if (*old == definition) return;
        delete *old;
    }
    m_definitions.insert(definition->name(), definition);
}

ItemDefinition* ItemDatabase::definition(Symbol name) const {
    ItemDefinition* const* found = m_definitions.findValue(name);
    return found ? *found : nullptr;
}

ItemDefinition* ItemDatabase::requiredDefinition(Symbol name, const char16_t* asker) {
    ItemDefinition* found = definition(name);
    if (!found) m_missing.report(u"item definition", name, asker);
    return found;
}

void ItemDatabase::definitionNames(std::vector<Symbol>& out) const {
    container::Vector<Symbol> names = m_definitions.keys();
    // Hash-table key order is not sorted, so the names are sorted before being copied out.
    bang::sortSymbols(names);
    out.assign(names.begin(), names.end());
}

}  // namespace item
