/*
 * Gives the database a shape manager that is built on first request, and registers that manager as
 * the one behind the asset list "shapes".
 */
#include "shape/ShapeAssets.h"

#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "shape/ShapeManager.h"

shape::ShapeManager* KorveldDatabase::shapeManager() {
    // The manager is made once and kept in m_shapeManager, so later calls return the same object.
    if (!m_shapeManager) m_shapeManager = new shape::ShapeManager(this);
    return static_cast<shape::ShapeManager*>(m_shapeManager);
}

namespace shape {

void registerShapeAssets() {
    framework::registerAssetManager(
        u"shapes", [](KorveldDatabase& database) -> AssetManager* { return database.shapeManager(); });
}

}  // namespace shape
