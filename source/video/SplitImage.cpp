/*
 * Cuts a loaded picture into square tiles and registers each tile as a texture in the current
 * database's texture manager. It also gives each tile a 2D billboard, placed so the tiles together
 * show the picture. The constructor fills two vectors in the same order: the tile billboards and
 * the names of their textures. The destructor walks both vectors back together by index, so they
 * must always stay the same length. Rendering only forwards to each billboard.
 */
#include "video/SplitImage.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "math/Point.h"
#include "math/Size.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "surface/Surface.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace video {

namespace {

// The current asset database; null without one.
KorveldDatabase* currentDatabase() {
    Database* database = Database::defaultDatabase();
    return database ? database->asKorveldDatabase() : nullptr;
}

// The current database's texture manager; null without an asset database.
TextureManager* currentTextureManager() {
    KorveldDatabase* assets = currentDatabase();
    return assets ? assets->textureManager() : nullptr;
}

}  // namespace

SplitImage::SplitImage(const String& file, const String& prefix, std::uint32_t side) {
    TextureManager* manager = currentTextureManager();
    // A side of 0 would never advance the loops below (x += 0), so both a missing manager and a
    // zero side log one line and leave no tiles and a size of 0.
    if (!manager || side == 0) {
        logReport(String(u"SplitImage: ") + file + u" is not split: " +
                  (manager ? String(u"the tile side is 0") : String(u"no texture manager holds tiles")));
        return;
    }
    surface::Surface picture;
    if (!picture.loadFromFile(file)) {
        logReport(String(u"SplitImage: the picture could not be loaded: ") + file);
        return;
    }
    m_width = static_cast<float>(picture.width());
    m_height = static_cast<float>(picture.height());
    // Offset that moves the picture's middle to the origin; a 600 by 400 picture gives (-300,
    // -200).
    const math::Vector2D centre(-m_width / 2.0f, -m_height / 2.0f);

    unsigned number = 0;
    // With width 600 and side 256, x takes 0, 256 and 512. The last column covers only 600 - 512 =
    // 88 pixels of its 256-wide square.
    for (std::uint32_t x = 0; x < picture.width(); x += side) {
        for (std::uint32_t y = 0; y < picture.height(); y += side) {
            auto pixels = std::make_unique<surface::Surface>();
            pixels->allocate(side, side, picture.format());
            // The square is always side by side, but only the covered part is copied from the
            // picture, clamped at the right and bottom edges.
            const Size2D covered(std::min(side, picture.width() - x), std::min(side, picture.height() - y));
            picture.copyRectangle(math::Point(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)),
                                  math::Point(0, 0), covered, *pixels);

            // The counter advances after each name, so names follow the column-by-column tile
            // order.
            const std::u16string name = platform::format(u"%s%02d", prefix.text(), static_cast<int>(number++));
            const Symbol tileName(name.c_str());
            // The moved surface now belongs to the texture; `pixels` is empty after this line.
            auto* texture = new TextureSimple(Database::defaultDatabase(), tileName, std::move(pixels));
            // Clamping keeps sampling at a tile's border from wrapping round to its opposite edge.
            texture->setWrap(Texture::WRAP_CLAMP_TO_EDGE);
            manager->add(texture);

            auto* tile = new Billboard2D(texture);
            tile->setCentered(false);
            tile->setCenter(math::Vector2D(0.0f, static_cast<float>(side)));
            // The y is flipped to point up. For a 400-tall picture, the tile at y = 256 gets 400 -
            // 256 - 200 = -56 as its top edge.
            tile->setPosition(math::Vector2D(static_cast<float>(x), m_height - static_cast<float>(y)) + centre);
            m_tiles.put(tile);
            m_tileNames.put(tileName);
        }
    }
}

SplitImage::~SplitImage() {
    KorveldDatabase* assets = currentDatabase();
    // Counting down with i-- > 0 also handles an empty vector without wrapping below zero.
    for (unsigned i = m_tiles.size(); i-- > 0;) {
        // The name is kept beside the tile: the texture may already be gone.
        const Symbol name = m_tileNames.get(i);
        if (assets && assets->billboard2DManager()->exists(name)) assets->billboard2DManager()->removeBillboard(name);
        delete m_tiles.get(i);
        // The texture is removed after its billboard is deleted, by the name saved before the
        // delete.
        if (assets) assets->textureManager()->remove(name);
    }
    m_tiles.clear();
    m_tileNames.clear();
}

void SplitImage::render(Canvas& canvas) {
    for (Billboard2D* tile : m_tiles) tile->render(canvas);
}

}  // namespace video
