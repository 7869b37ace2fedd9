#include "particleSystem/DropFactory.h"

#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "misc/Log.h"
#include "particleSystem/DropDefinition.h"

DropFactory::DropFactory(KorveldDatabase* database) : m_database(database) {}

DropFactory::~DropFactory() { m_definitions.deleteAllValues(); }

void DropFactory::add(DropDefinition* definition) {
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

Drop* DropFactory::createDrop(Symbol name, const math::Vector2D& position) const {
    if (DropDefinition* definition = dropDefinition(name)) return definition->create(position);
    logReportf(u"DropFactory::createDrop: there is no drop definition '%s'; no drop made", name.text());
    return nullptr;
}

void DropFactory::loadDefinitions(const String& path) {
    if (!Framework::exists()) {
        logReportf(u"DropFactory::loadDefinitions: no framework to run %s", path.text());
        return;
    }
    const bang::Token result = Framework::instance()->scriptManager().runFile(path);
    if (result.type() != bang::TYPE_ARRAY) {
        logReportf(u"DropFactory::loadDefinitions: %s gave a %s, not an array of drop definitions", path.text(),
                   bang::typeName(result.type()).text());
        return;
    }
    const bang::Array& definitions = result.array();
    for (unsigned i = 0; i < definitions.size(); ++i) {
        const bang::Token& element = definitions.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"DropFactory::loadDefinitions: element %u of %s is a %s, not a dictionary; skipped", i,
                       path.text(), bang::typeName(element.type()).text());
            continue;
        }
        auto* definition = new DropDefinition();
        definition->read(m_database, element.dictionary());
        add(definition);
    }
}
