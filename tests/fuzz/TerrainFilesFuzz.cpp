// A terrain read from the files of its world folder, with any bytes as the
// layer's colour file, its coastline files and the square flags, then
// classified, given its strips and coastline buffers, asked for heights and
// colours, and freed.
//
// Input: byte 0 gives the grid size (2 + bits 0-2 columns, 2 + bits 3-5 rows);
// bytes 1-2 and 3-4 (little-endian) the lengths of the colour and coastline
// bytes that follow; the rest is the flags file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "scene/World.h"
#include "terrain/Coastline.h"
#include "terrain/Grid.h"
#include "terrain/Layer.h"
#include "terrain/LayerStrip.h"

namespace {

// The height field of a grid whose points lie above and below the water in turn.
std::string heightFile(std::uint32_t columns, std::uint32_t rows) {
    std::string bytes(1, '\x01');
    auto put = [&bytes](const void* value) { bytes.append(static_cast<const char*>(value), 4); };
    put(&columns);
    put(&rows);
    for (std::uint32_t c = 0; c < columns; ++c)
        for (std::uint32_t r = 0; r < rows; ++r) {
            const float height = static_cast<float>((c * 7 + r * 3) % 5) - 2.0f;
            put(&height);
        }
    for (std::uint32_t square = 0; square < (columns - 1) * (rows - 1); ++square) bytes.push_back(char(square % 3 == 0));
    return bytes;
}

void write(fuzzing::ScratchFile& file, const std::string& bytes) {
    file.write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The folder part of a path (without its last separator).
String folderOf(const String& path) {
    const std::string text = path.toUtf8();
    return string::fromUtf8(text.substr(0, text.rfind('/')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile heights("reefHeight.dat");
    static fuzzing::ScratchFile colors("reefColor.dat");
    static fuzzing::ScratchFile coastAbove("reefCoastAbove.dat");
    static fuzzing::ScratchFile coastBelow("reefCoastBelow.dat");
    static fuzzing::ScratchFile flags("reefFlags.dat");
    static const bool answered = (fuzzing::answerMessageBoxes(), true);
    (void)answered;
    if (size < 5) return 0;

    const std::uint32_t columns = 2 + (data[0] & 7);
    const std::uint32_t rows = 2 + ((data[0] >> 3) & 7);
    std::size_t at = 5;
    const std::size_t colorBytes = std::min<std::size_t>(data[1] | (data[2] << 8), size - at);
    const std::string colorPart(reinterpret_cast<const char*>(data + at), colorBytes);
    at += colorBytes;
    const std::size_t coastBytes = std::min<std::size_t>(data[3] | (data[4] << 8), size - at);
    const std::string coastPart(reinterpret_cast<const char*>(data + at), coastBytes);
    at += coastBytes;
    write(heights, heightFile(columns, rows));
    write(colors, colorPart);
    write(coastAbove, coastPart);
    write(coastBelow, coastPart.substr(coastPart.size() / 2));
    flags.write(data + at, size - at);

    // The world's folder is the scratch folder: the database's folder, "/", ".".
    Database database(Symbol(u"fuzz"), folderOf(heights.path()));
    World world(&database, Symbol(u"fuzz"), String(u"."));
    bang::Dictionary layer;
    bang::Array layers;
    layers.append(bang::Token(layer));
    bang::Dictionary definition;
    definition.insert(Symbol(u"name"), bang::Token(Symbol(u"reef")));
    definition.insert(Symbol(u"layers"), bang::Token(layers));
    terrain::Grid grid(&world);
    grid.read(&database, definition);

    grid.classifySquares();
    container::Vector<std::uint16_t> strip;
    for (unsigned l = 0; l < grid.layerCount(); ++l) {
        terrain::Layer& read = *grid.layer(l);
        for (unsigned pass : {terrain::Layer::ABOVE_WATER, terrain::Layer::BELOW_WATER}) {
            terrain::buildLayerStrip(grid, read, pass, strip);
            terrain::Coastline& coast = read.coastline(pass);
            coast.updateVertexBuffer();
            const auto& vertices = coast.vertices();
            for (std::size_t v = 0; v + 2 < vertices.size(); v += 3)
                terrain::Coastline::isInvisibleTriangle(vertices[v], vertices[v + 1], vertices[v + 2]);
        }
        std::uint32_t packed = 0;
        for (std::uint32_t c = 0; c < grid.columns(); ++c)
            for (std::uint32_t r = 0; r < grid.rows(); ++r) {
                packed ^= read.colorAt(c, r).toPackedARGB();
                terrain::Coastline::gridVertex(read, c, r);
            }
        (void)packed;
    }
    unsigned grown = 0;
    for (unsigned bit = 0; bit < 8; ++bit)
        for (std::uint32_t c = 0; c + 1 < grid.columns(); ++c)
            for (std::uint32_t r = 0; r + 1 < grid.rows(); ++r) grown += grid.testSquareFlag(bit, c, r);
    (void)grown;
    const math::Vector3D places[] = {{0.0f, 0.0f, 0.0f}, {0.7f, 3.0f, -0.3f}, {-1.5f, -2.0f, 1.25f}};
    for (const math::Vector3D& place : places) {
        grid.heightAt(place);
        grid.colorAt(place);
    }
    return 0;
}
