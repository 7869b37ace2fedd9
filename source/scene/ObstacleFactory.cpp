/*
 * Holds obstacle definitions by name in one dictionary and makes obstacles from them. Definitions
 * come in through loadDefinitions, which passes each listed dictionary to addDefinition, or by
 * calling addDefinition directly. createObstacle looks a definition up and builds a new Obstacle's
 * components from it with this factory's database. makeFromSceneEntry links this factory to the
 * object factory: it reaches the asset database's obstacle factory through the entry's database
 * and calls createObstacle, after which the object factory reads the entry's own keys.
 */
#include "scene/ObstacleFactory.h"

#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/ListFile.h"
#include "misc/Log.h"
#include "scene/Obstacle.h"
#include "scene/SceneKeys.h"

namespace game {

ObstacleFactory::ObstacleFactory(Database* database) : m_database(database) {}

void ObstacleFactory::loadDefinitions(const String& path) {
    const char16_t* const reader = u"game::ObstacleFactory::loadDefinitions";
    framework::forEachListedDictionary(reader, path, [&](unsigned, const bang::Dictionary& definition) { addDefinition(definition); });
}

bool ObstacleFactory::exists(Symbol name) const {
    const bang::Token* definition = m_definitions.lookup(name);
    // A name held under a token that is not a dictionary counts as missing, the same test
    // createObstacle uses.
    return definition && definition->type() == bang::TYPE_DICT;
}

void ObstacleFactory::names(container::Vector<Symbol>& result, const String& filter) const {
    result = m_definitions.keyVector();
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

Obstacle* ObstacleFactory::createObstacle(World* world, Symbol name) {
    const bang::Token* definition = m_definitions.lookup(name);
    if (!definition || definition->type() != bang::TYPE_DICT) {
        logReportf(u"game::ObstacleFactory::createObstacle: no obstacle definition '%s'; no obstacle made",
                   name.text() ? name.text() : u"");
        return nullptr;
    }
    auto* obstacle = new Obstacle(world, name);
    // Components are read from the definition with this factory's database, not the scene's. The
    // entry's keys are read later by the caller.
    obstacle->readComponents(m_database, definition->dictionary());
    return obstacle;
}

void ObstacleFactory::addDefinition(const bang::Dictionary& definition) {
    const char16_t* const reader = u"game::ObstacleFactory::addDefinition";
    Symbol name;
    if (!bang::lookup(definition, scene::keys::name(), bang::TYPE_SYMBOL, name, reader)) {
        logReportf(u"%s: an obstacle definition without a \"name\" symbol; skipped", reader);
        return;
    }
    // Inserting under a name already held replaces that entry.
    m_definitions.insert(name, bang::Token(definition));
}

void ObstacleFactory::removeDefinition(Symbol name) { m_definitions.remove(name); }

Object3D* ObstacleFactory::makeFromSceneEntry(Database* database, World* world, const bang::Dictionary& entry) {
    const char16_t* const reader = u"game::ObstacleFactory::makeFromSceneEntry";
    Symbol definition;
    if (!bang::lookup(entry, scene::keys::definition(), bang::TYPE_SYMBOL, definition, reader)) {
        logReportf(u"%s: an obstacle without a \"definition\" symbol; skipped", reader);
        return nullptr;
    }
    // Only an asset database holds an obstacle factory. A null database is treated the same as any
    // database of another kind.
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    if (!assets) {
        logReportf(u"%s: no asset database to make obstacle '%s' from; skipped", reader, definition.text());
        return nullptr;
    }
    return assets->obstacleFactory()->createObstacle(world, definition);
}

}  // namespace game
