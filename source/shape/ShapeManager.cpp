/*
 * Keeps shapes by name in a hash table of owned pointers. loadDefinitions empties the table and
 * runs the list script, and the script's definitions come back through addShape. exists, names and
 * shape only read the table.
 */
#include "shape/ShapeManager.h"

#include "bang/Database.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "misc/Log.h"
#include "shape/Shape.h"

namespace shape {

ShapeManager::ShapeManager(Database* database) : m_database(database) {}

ShapeManager::~ShapeManager() { deleteAll(); }

void ShapeManager::deleteAll() { m_shapes.deleteAllValues(); }

void ShapeManager::loadDefinitions(const String& path) {
    deleteAll();
    bang::ScriptManager* scripts =
        m_database && m_database->scriptManagers() ? m_database->scriptManagers()->find(Symbol(u"framework")) : nullptr;
    if (!scripts) {
        logReport(String(u"shape::ShapeManager::loadDefinitions: no framework script manager to run ") + path);
        return;
    }
    scripts->runFile(path);
}

bool ShapeManager::exists(Symbol name) const { return m_shapes.containsKey(name); }

void ShapeManager::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_shapes.keys();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

Shape* ShapeManager::addShape(const bang::Dictionary& dictionary) {
    auto* fresh = new Shape();
    fresh->read(m_database, dictionary);
    const Symbol name = fresh->name();
    // A null name text and a zero-length one both count as having no name.
    if (!name.text() || !*name.text()) {
        logReport(u"shape::ShapeManager::addShape: a shape definition without a \"name\"; not kept");
        delete fresh;
        return nullptr;
    }
    if (Shape* held = shape(name)) {
        *held = std::move(*fresh);
        delete fresh;
        return held;
    }
    m_shapes.insert(name, fresh);
    return fresh;
}

Shape* ShapeManager::shape(Symbol name) const { return m_shapes.findPointer(name); }

}  // namespace shape
