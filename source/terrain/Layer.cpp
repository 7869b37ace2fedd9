#include "terrain/Layer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "file/Serialization.h"
#include "file/XFile.h"
#include "math/HeightMap.h"
#include "misc/Log.h"
#include "platform/Text.h"
#include "surface/Surface.h"
#include "terrain/Grid.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace terrain {

namespace {

const char16_t* const LAYER_READER = u"terrain::Layer::read";
const char16_t* const LAYER_SOURCE = u"source/terrain/Layer.cpp";

struct LayerKeys {
    Symbol name{u"name"};
    Symbol renderPass{u"renderPass"};
    Symbol heightGradient{u"heightGradient"};
    Symbol minHeight{u"minHeight"};
    Symbol maxHeight{u"maxHeight"};
    Symbol minAngle{u"minAngle"};
    Symbol maxAngle{u"maxAngle"};
};

const LayerKeys& layerKeys() {
    static const LayerKeys k;
    return k;
}

// Bytes of one colour record: four floats.
constexpr std::size_t COLOR_RECORD_BYTES = 16;

void writeNumberUnlessDefault(bang::Dictionary& dictionary, Symbol key, float value, float fallback) {
    if (value != fallback) dictionary.insert(key, bang::Token(value));
}

}  // namespace

Layer::Layer(const Grid& grid)
    : m_grid(&grid),
      m_columns(grid.heightMap().resolution().w),
      m_rows(grid.heightMap().resolution().h),
      m_colors(static_cast<std::size_t>(m_columns) * m_rows, OPAQUE_WHITE),
      m_states(static_cast<std::size_t>(Grid::squaresAlong(m_columns)) * Grid::squaresAlong(m_rows), 0xFF) {}

Layer::~Layer() { releaseVertexBuffer(); }

// ---- script form ------------------------------------------------------------------------------

void Layer::read(Database* database, const bang::Dictionary& dictionary) {
    const LayerKeys& keys = layerKeys();
    bang::lookup(dictionary, keys.name, bang::TYPE_SYMBOL, m_name, LAYER_READER);
    bang::Dictionary part;
    if (bang::lookup(dictionary, keys.renderPass, bang::TYPE_DICT, part, LAYER_READER))
        m_renderPass.read(database, part);
    if (bang::lookup(dictionary, keys.heightGradient, bang::TYPE_DICT, part, LAYER_READER))
        m_heightGradient.read(part);
    bang::lookup(dictionary, keys.minHeight, bang::TYPE_NUM, m_minHeight, LAYER_READER);
    bang::lookup(dictionary, keys.maxHeight, bang::TYPE_NUM, m_maxHeight, LAYER_READER);
    bang::lookup(dictionary, keys.minAngle, bang::TYPE_NUM, m_minAngle, LAYER_READER);
    bang::lookup(dictionary, keys.maxAngle, bang::TYPE_NUM, m_maxAngle, LAYER_READER);
}

void Layer::write(bang::Dictionary& dictionary) const {
    const LayerKeys& keys = layerKeys();
    if (m_name.text() && m_name.text()[0]) dictionary.insert(keys.name, bang::Token(m_name));
    bang::Dictionary pass;
    m_renderPass.write(pass);
    if (!pass.isEmpty()) dictionary.insert(keys.renderPass, bang::Token(pass));
    if (m_heightGradient.numKeys() > 0) {
        bang::Dictionary gradient;
        m_heightGradient.write(gradient);
        dictionary.insert(keys.heightGradient, bang::Token(gradient));
    }
    writeNumberUnlessDefault(dictionary, keys.minHeight, m_minHeight, 0.0f);
    writeNumberUnlessDefault(dictionary, keys.maxHeight, m_maxHeight, 1.0f);
    writeNumberUnlessDefault(dictionary, keys.minAngle, m_minAngle, 0.0f);
    writeNumberUnlessDefault(dictionary, keys.maxAngle, m_maxAngle, 1.0f);
}

// ---- files ----------------------------------------------------------------------------------------

String Layer::filePath(const char16_t* kind, const char16_t* extension) const {
    String part(m_name.text() ? m_name.text() : u"");
    if (part.numChars() > 0) part.setCharAt(0, platform::toUpper(part.charAt(0)));
    return m_grid->filePath(String(kind) + part + extension);
}

void Layer::loadColor() {
    const String data = filePath(u"Color", u".dat");
    if (data.numChars() == 0) return;   // no world, no files: the grid said so
    if (file::exists(data)) {
        loadColorFile(data);
        return;
    }
    const String picture = filePath(u"Color", u".png");
    if (file::exists(picture)) {
        loadColorPicture(picture);
        return;
    }
    error::warning(LAYER_SOURCE, __LINE__, "terrain::Layer::loadColor",
                   String(u"No color data found for terrain layer: ") + data, false);
}

bool Layer::loadColorFile(const String& path) {
    const std::size_t count = m_colors.size();
    std::vector<float> values(count * 4);
    std::FILE* file = file::open(path, u"rb");
    if (!file) {
        logReportf(u"terrain::Layer::loadColor: cannot read '%s'; the layer stays white", path.text());
        return false;
    }
    const std::size_t read = count > 0 ? std::fread(values.data(), COLOR_RECORD_BYTES, count, file) : 0;
    file::close(file);
    if (read < count) {
        logReportf(u"terrain::Layer::loadColor: '%s' holds %u of the %u colours of the grid; the layer is white",
                   path.text(), static_cast<unsigned>(read), static_cast<unsigned>(count));
        m_colors.assign(count, OPAQUE_WHITE);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        m_colors[i] = Color(values[4 * i], values[4 * i + 1], values[4 * i + 2], values[4 * i + 3]);
    return true;
}

bool Layer::loadColorPicture(const String& path) {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;
    if (surface::Surface::readImageInfo(path, width, height, format) &&
        static_cast<std::uint64_t>(width) * height > Grid::MAX_PICTURE_PIXELS) {
        logReportf(u"terrain::Layer::loadColor: '%s' has %u by %u pixels, more than a terrain takes; not read",
                   path.text(), width, height);
        return false;
    }
    surface::Surface picture;
    if (!picture.loadFromFile(path) || !picture.isValid()) {
        logReportf(u"terrain::Layer::loadColor: cannot load '%s'; the layer stays white", path.text());
        return false;
    }
    // Only the pixels over grid points count.
    const std::uint32_t columns = std::min(picture.width(), m_columns);
    const std::uint32_t rows = std::min(picture.height(), m_rows);
    for (std::uint32_t x = 0; x < columns; ++x) {
        for (std::uint32_t y = 0; y < rows; ++y) {
            std::uint8_t red = 0;
            std::uint8_t green = 0;
            std::uint8_t blue = 0;
            std::uint8_t alpha = 0;
            picture.pixelRGBA(x, y, red, green, blue, alpha);
            setColor(x, y, Color(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f));
        }
    }
    return true;
}

bool Layer::saveColor() const {
    const String path = filePath(u"Color", u".dat");
    std::FILE* file = path.numChars() > 0 ? file::open(path, u"wb") : nullptr;
    if (!file) {
        logReportf(u"terrain::Layer::saveColor: cannot create '%s'; nothing written", path.text());
        return false;
    }
    const std::size_t count = m_colors.size();
    std::vector<float> values;
    values.reserve(count * 4);
    for (const Color& color : m_colors) values.insert(values.end(), {color.m_r, color.m_g, color.m_b, color.m_a});
    bool written = count == 0 || std::fwrite(values.data(), COLOR_RECORD_BYTES, count, file) == count;
    written = file::close(file) == 0 && written;
    if (!written)
        file::reportFailedTransfer(u"terrain::Layer::saveColor",
                                   (String(u"fwrite( m_color, sizeof( Color ), count, file ) == count: ") + path).text());
    return written;
}

void Layer::loadCoast() {
    m_coastlines[ABOVE_WATER].load(filePath(u"CoastAbove", u".dat"));
    m_coastlines[BELOW_WATER].load(filePath(u"CoastBelow", u".dat"));
}

bool Layer::saveCoast() const {
    const bool above = m_coastlines[ABOVE_WATER].save(filePath(u"CoastAbove", u".dat"));
    const bool below = m_coastlines[BELOW_WATER].save(filePath(u"CoastBelow", u".dat"));
    return above && below;
}

// ---- colours and states ------------------------------------------------------------------------------

Color Layer::colorAt(std::uint32_t c, std::uint32_t r) const {
    if (c >= m_columns || r >= m_rows) return OPAQUE_WHITE;
    return m_colors[c + static_cast<std::size_t>(r) * m_columns];
}

void Layer::setColor(std::uint32_t c, std::uint32_t r, const Color& color) {
    if (c >= m_columns || r >= m_rows) return;
    m_colors[c + static_cast<std::size_t>(r) * m_columns] = color;
}

bool Layer::testSquareState(std::uint32_t c, std::uint32_t r, unsigned bit) const {
    if (c >= Grid::squaresAlong(m_columns) || r >= Grid::squaresAlong(m_rows) || bit > 7) return false;
    return (m_states[c * static_cast<std::size_t>(Grid::squaresAlong(m_rows)) + r] >> bit) & 1;
}

void Layer::setSquareState(std::uint32_t c, std::uint32_t r, unsigned bit, bool on) {
    if (c >= Grid::squaresAlong(m_columns) || r >= Grid::squaresAlong(m_rows) || bit > 7) return;
    std::uint8_t& state = m_states[c * static_cast<std::size_t>(Grid::squaresAlong(m_rows)) + r];
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    state = static_cast<std::uint8_t>(on ? state | mask : state & ~mask);
}

// ---- drawing caches ----------------------------------------------------------------------------------

video::VertexBuffer* Layer::makeVertexBuffer(std::uint32_t count) {
    releaseVertexBuffer();
    m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    return m_vertexBuffer;
}

void Layer::releaseVertexBuffer() {
    if (!m_vertexBuffer) return;
    video::VertexBuffer::releaseBuffer(m_vertexBuffer);
    m_vertexBuffer = nullptr;
}

}  // namespace terrain
