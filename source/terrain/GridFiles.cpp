// The files of a terrain grid: the height field ("Height.dat", or the green
// channel of "Height.png"), the square flags ("Flags.dat"), and saving them
// with the layers' files.

#include <cstdio>

#include "bang/Database.h"
#include "file/Serialization.h"
#include "file/XFile.h"
#include "misc/Log.h"
#include "scene/World.h"
#include "surface/Surface.h"
#include "terrain/Grid.h"
#include "terrain/Layer.h"

namespace terrain {

namespace {

const char16_t* const HEIGHT_FILE = u"Height.dat";
const char16_t* const HEIGHT_PICTURE = u"Height.png";
const char16_t* const FLAGS_FILE = u"Flags.dat";

const char16_t* nameTextOf(Symbol name) { return name.text() ? name.text() : u""; }

}  // namespace

String Grid::filePath(const String& suffix) const {
    World* owner = world();
    if (!owner) return String();
    String path;
    if (Database* database = owner->database()) path.copy(database->path());
    path = path + u"/" + owner->path() + u"/" + nameTextOf(name()) + suffix;
    return path;
}

void Grid::loadHeightField(const math::Vector3D& scale) {
    m_heightMap = math::HeightMap(scale);
    const String data = filePath(HEIGHT_FILE);
    const String picture = filePath(HEIGHT_PICTURE);
    bool loaded = false;
    if (data.numChars() == 0) {
        logReportf(u"terrain::Grid::read: terrain '%s' belongs to no world, so it has no files; it stays empty",
                   nameTextOf(name()));
    } else if (file::exists(data)) {
        // A damaged file is reported by the height map; the picture may stand in.
        loaded = m_heightMap.load(data) || (file::exists(picture) && loadHeightPicture(picture));
    } else if (file::exists(picture)) {
        loaded = loadHeightPicture(picture);
    } else {
        logReportf(u"terrain::Grid::read: neither '%s' nor '%s' exists; terrain '%s' stays empty", data.text(),
                   picture.text(), nameTextOf(name()));
    }
    if (loaded && (columns() < 2 || rows() < 2)) {
        logReportf(u"terrain::Grid::read: terrain '%s' has %u by %u points, less than one square; it stays empty",
                   nameTextOf(name()), columns(), rows());
        loaded = false;
    }
    if (!loaded) m_heightMap.resize(Size2D(0, 0));
}

bool Grid::loadHeightPicture(const String& path) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;
    if (surface::Surface::readImageInfo(path, width, height, format) &&
        static_cast<std::uint64_t>(width) * height > MAX_PICTURE_PIXELS) {
        logReportf(u"terrain::Grid::read: '%s' has %u by %u pixels, more than a terrain takes; not read", path.text(),
                   width, height);
        return false;
    }
    surface::Surface heights;
    if (!heights.loadFromFile(path) || !heights.isValid()) {
        logReportf(u"terrain::Grid::read: cannot load the height picture '%s'", path.text());
        return false;
    }
    m_heightMap.resize(Size2D(heights.width(), heights.height()));
    for (std::uint32_t x = 0; x < heights.width(); ++x) {
        for (std::uint32_t y = 0; y < heights.height(); ++y) {
            std::uint8_t red = 0;
            std::uint8_t green = 0;
            std::uint8_t blue = 0;
            std::uint8_t alpha = 0;
            heights.pixelRGBA(x, y, red, green, blue, alpha);
            m_heightMap.setHeight(static_cast<int>(x), static_cast<int>(y), static_cast<float>(green) / 255.0f);
        }
    }
    return true;
}

void Grid::loadSquareFlags() {
    const std::size_t count = static_cast<std::size_t>(squaresAlong(columns())) * squaresAlong(rows());
    m_squareFlags.assign(count, 0);
    const String path = filePath(FLAGS_FILE);
    if (count == 0 || path.numChars() == 0) return;
    // Missing: no decoration grows anywhere. Short: the other squares stay 0;
    // bytes past the squares are not read.
    std::FILE* file = file::open(path, u"rb");
    if (!file) return;
    const std::size_t read = std::fread(m_squareFlags.data(), 1, count, file);
    file::close(file);
    if (read < count)
        logReportf(u"terrain::Grid::read: '%s' holds %u of the %u square flags; the others are 0", path.text(),
                   static_cast<unsigned>(read), static_cast<unsigned>(count));
}

bool Grid::saveSquareFlags() const {
    const String path = filePath(FLAGS_FILE);
    std::FILE* file = path.numChars() > 0 ? file::open(path, u"wb") : nullptr;
    if (!file) {
        logReportf(u"terrain::Grid::saveSquareFlags: cannot create '%s'; nothing written", path.text());
        return false;
    }
    const std::size_t count = m_squareFlags.size();
    bool written = count == 0 || std::fwrite(m_squareFlags.data(), 1, count, file) == count;
    written = file::close(file) == 0 && written;
    if (!written)
        file::reportFailedTransfer(u"terrain::Grid::saveSquareFlags",
                                   u"fwrite( m_squareFlags, sizeof( unsigned char ), count, file ) == count");
    return written;
}

bool Grid::save() const {
    bool saved = m_heightMap.save(filePath(HEIGHT_FILE));
    for (const Layer* layer : m_layers) {
        saved = layer->saveColor() && saved;
        saved = layer->saveCoast() && saved;
    }
    return saveSquareFlags() && saved;
}

}  // namespace terrain
