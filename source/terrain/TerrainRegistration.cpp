/*
 * Registers makeGrid under the terrain class key, so the object factory builds a terrain::Grid for
 * the given world and ignores the database and dictionary.
 */
#include "terrain/TerrainRegistration.h"

#include "scene/ObjectFactory.h"
#include "scene/SceneKeys.h"
#include "terrain/Grid.h"

namespace terrain {

namespace {

game::Object3D* makeGrid(Database*, World* world, const bang::Dictionary&) { return new Grid(world); }

}  // namespace

void registerObjectClasses() { game::ObjectFactory::registerClass(scene::keys::terrainClass(), &makeGrid); }

}  // namespace terrain
