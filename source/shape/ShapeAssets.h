#pragma once
// The shape manager as the asset database's manager of the list "shapes": the
// database's accessor (KorveldDatabase::shapeManager) is defined here, with the
// manager's library, and registerShapeAssets tells the database's loader
// about it. The program calls it once at start-up.

namespace shape {

void registerShapeAssets();

}  // namespace shape
