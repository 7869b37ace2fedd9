/*
 * Binds the asset list names "textures" and "billboards" to the texture manager and the 2D
 * billboard manager of whichever KorveldDatabase the framework passes in.
 */
#include "video/RendererAssets.h"

#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "texture/TextureManager.h"
#include "video/Billboard2DManager.h"

namespace video {

void registerAssetManagers() {
    framework::registerAssetManager(
        u"textures", [](KorveldDatabase& database) -> AssetManager* { return database.textureManager(); });
    framework::registerAssetManager(
        u"billboards", [](KorveldDatabase& database) -> AssetManager* { return database.billboard2DManager(); });
}

}  // namespace video
