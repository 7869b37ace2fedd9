#pragma once
// A world "lagoon" whose folder lies in a fresh temporary folder (of an asset
// database of its own, whose textures are all placeholders), with writers for
// the terrain files put there, and terrains read from script dictionaries for
// it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "file/XFile.h"
#include "math/Color.h"
#include "math/HeightMap.h"
#include "math/KeyFrameTestSupport.h"
#include "scene/World.h"
#include "string/XString.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "terrain/Coastline.h"
#include "terrain/Grid.h"

namespace terrain_testing {

using key_frame_test::scriptDictionary;

class TerrainFolder {
public:
    TerrainFolder()
        : database(Symbol(u"terrainTest"), string::fromUtf8(dir.path())),
          world(&database, Symbol(u"lagoon"), String(u"lagoon")) {
        file::Directory::createDirectory(string::fromUtf8(dir.file("lagoon")));
    }
    ~TerrainFolder() {
        for (auto& grid : grids) grid->disconnect();
    }

    // The path of a file in the world's folder.
    std::string file(std::string_view name) const { return dir.file("lagoon/" + std::string(name)); }
    bool exists(std::string_view name) const { return file::exists(string::fromUtf8(file(name))); }
    void writeBytes(std::string_view name, std::string_view bytes) const {
        ASSERT_TRUE(testing_support::writeFile(file(name), bytes));
    }
    std::string bytesOf(std::string_view name) const { return testing_support::readFile(file(name)); }

    // A height field of columns x rows points, height(c, r) from the function.
    void writeHeights(std::string_view name, std::uint32_t columns, std::uint32_t rows,
                      const std::function<float(std::uint32_t, std::uint32_t)>& height) const {
        math::HeightMap map(Size2D(columns, rows), math::Vector3D(1, 1, 1));
        for (std::uint32_t c = 0; c < columns; ++c)
            for (std::uint32_t r = 0; r < rows; ++r) map.setHeight(int(c), int(r), height(c, r));
        ASSERT_TRUE(map.save(string::fromUtf8(file(name))));
    }
    // A flat height field.
    void writeFlat(std::string_view name, std::uint32_t columns, std::uint32_t rows, float height = 1.0f) const {
        writeHeights(name, columns, rows, [height](std::uint32_t, std::uint32_t) { return height; });
    }
    // A picture of width x height RGBA pixels from the function (red, green, blue, alpha).
    void writePicture(std::string_view name, std::uint32_t width, std::uint32_t height,
                      const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& rgba) const {
        surface::Surface picture;
        picture.allocate(width, height, surface::RGBA8888);
        for (std::uint32_t x = 0; x < width; ++x)
            for (std::uint32_t y = 0; y < height; ++y) {
                const std::uint32_t value = rgba(x, y);
                picture.setPixel(x, y, std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8),
                                 std::uint8_t(value));
            }
        ASSERT_TRUE(picture.saveToFile(string::fromUtf8(file(name)), false));
    }
    // Colour records, four little-endian floats each.
    void writeColors(std::string_view name, const std::vector<Color>& colors) const {
        std::string bytes;
        for (const Color& color : colors) {
            const float values[4] = {color.m_r, color.m_g, color.m_b, color.m_a};
            bytes.append(reinterpret_cast<const char*>(values), sizeof(values));
        }
        writeBytes(name, bytes);
    }
    // Coastline vertices, 36 bytes each.
    void writeCoast(std::string_view name, const std::vector<terrain::ClippedVertex>& vertices) const {
        writeBytes(name, std::string_view(reinterpret_cast<const char*>(vertices.data()),
                                          vertices.size() * sizeof(terrain::ClippedVertex)));
    }

    // A new terrain of the world read from the script text (the folder keeps it).
    terrain::Grid& read(const char16_t* text) {
        grids.push_back(std::make_unique<terrain::Grid>(&world));
        grids.back()->read(&database, scriptDictionary(text));
        return *grids.back();
    }

    testing_support::TempDir dir;
    KorveldDatabase database;
    World world;
    std::vector<std::unique_ptr<terrain::Grid>> grids;
};

// The vertex at (x, y, z) with the alpha.
inline terrain::ClippedVertex clippedVertex(float x, float y, float z, float alpha = 1.0f) {
    terrain::ClippedVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.a = alpha;
    return vertex;
}

}  // namespace terrain_testing
