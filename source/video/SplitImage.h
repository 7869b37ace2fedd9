#pragma once
// video::SplitImage: a full-window picture of any size (a splash picture, the
// loading screen) cut into square tiles, since textures are square with sides of
// a power of two. Each tile becomes a simple texture of the current database's
// texture manager, named by the prefix and the tile number ("%02d": 00, 01 ...
// 99, then 100 and up), and is placed so that the tiles together show the
// picture centred on the origin (y up).
//
// Tiles are numbered column by column: x = 0, n, 2n ... and within each column
// y = 0, n, 2n ... (picture rows from the top). A tile's square is transparent
// (zero bytes) where the picture does not reach, at the right and bottom edges.
// Each tile is a 2D billboard on its texture, not centred, anchored at its
// top-left corner (0, n), placed at (x - width / 2, height / 2 - y).
//
// The split image owns its tile billboards. When it is destroyed it takes the
// tiles from the last to the first: a billboard of the tile texture's name in
// the billboard manager is removed, the tile billboard is deleted and the
// texture manager removes the tile texture. A picture that cannot be loaded
// gives no tiles and a size of 0, after one log line.

#include <cstdint>

#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Billboard2D;

namespace video {

class Canvas;

class SplitImage {
public:
    // Loads the picture from the file and cuts it into tiles of the given side
    // (the callers pass 256).
    SplitImage(const String& file, const String& prefix, std::uint32_t side);
    // Deletes the tiles and removes their textures, the last tile first.
    ~SplitImage();
    SplitImage(const SplitImage&) = delete;
    SplitImage& operator=(const SplitImage&) = delete;

    // Renders every tile billboard, in tile order (each queues itself in the
    // canvas's batch).
    void render(Canvas& canvas);

    float width() const { return m_width; }
    float height() const { return m_height; }
    unsigned tileCount() const { return m_tiles.size(); }
    // The tile billboard of the index; its texture is the tile's texture.
    const Billboard2D& tile(unsigned index) const { return *m_tiles.get(index); }

private:
    container::Vector<Billboard2D*> m_tiles;   // owned
    container::Vector<Symbol> m_tileNames;    // the tile textures' names, in tile order
    float m_width = 0.0f;
    float m_height = 0.0f;
};

}  // namespace video
