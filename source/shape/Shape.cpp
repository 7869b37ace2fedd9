/*
 * Reads, holds and measures a shape mesh. read applies the data keys in a fixed order: the name
 * first, so later log lines can name the shape, then vertices, strips, fans, texture, placement
 * and styles. The vertex arrays go through forEachNumberEntry, which checks each entry's form and
 * counts the rejects, and each strip comes from IndexStrip::read. indexesVertices checks a strip
 * and reportBadStrip logs a failing one; the flag reportBadStrip sets is reset by allocate,
 * readStrips and move assignment, so a changed shape can be reported again.
 */
#include "shape/Shape.h"

#include <algorithm>
#include <functional>

#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/ArrayForm.h"
#include "misc/Log.h"
#include "shape/IndexStrip.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace shape {

namespace {

const char16_t* const SHAPE_READER = u"shape::Shape::read";

struct ShapeKeys {
    Symbol name{u"name"};
    Symbol vertexPositions{u"vertexPositions"};
    Symbol vertexColors{u"vertexColors"};
    Symbol uvs{u"uvs"};
    Symbol strips{u"strips"};
    Symbol fans{u"fans"};
    Symbol texture{u"texture"};
    Symbol position{u"position"};
    Symbol scale{u"scale"};
    Symbol rotation{u"rotation"};
    Symbol color{u"color"};
    Symbol blend{u"blend"};
    Symbol textureStyle{u"textureStyle"};
};

// Built on the first call only, so the key symbols are not remade on every read.
const ShapeKeys& shapeKeys() {
    static const ShapeKeys keys;
    return keys;
}

// Gives the log format a text even when the symbol has none.
const char16_t* shapeNameText(Symbol name) { return name.text() ? name.text() : u""; }

// Hands element i of the array (for i below `limit`) to `take` as `width`
// numbers. Elements of another form are skipped; the first of them and the
// number of elements past the limit are logged, one line each.
void forEachNumberEntry(const bang::Array& entries, unsigned limit, unsigned width, Symbol key, Symbol shapeName,
                        const std::function<void(unsigned, const float*)>& take) {
    const unsigned count = std::min(entries.size(), limit);
    unsigned bad = 0;
    String firstProblem;
    // Four slots cover the widest entry, a colour; positions use three and texture coordinates
    // two.
    float numbers[4] = {};
    for (unsigned i = 0; i < count; ++i) {
        const bang::Token& entry = entries.get(i);
        // A non-empty problem text marks an entry that does not hold width numbers; it is counted,
        // not taken.
        const String problem = math::numberArrayProblem(entry, width);
        if (problem.numChars() > 0) {
            // Only the first problem keeps its text, so each key logs one line however many
            // entries fail.
            if (bad++ == 0) firstProblem = String(u"entry ") + string::fromUInt(i) + u": " + problem;
            continue;
        }
        for (unsigned k = 0; k < width; ++k) numbers[k] = entry.array().get(k).number();
        take(i, numbers);
    }
    if (bad > 0)
        logReportf(u"%s: shape '%s' key '%s': %u entries skipped (%s)", SHAPE_READER, shapeNameText(shapeName),
                   key.text(), bad, firstProblem.text());
    // For example, 5 colour entries for 3 vertices: entries 0 to 2 are taken, and one line reports
    // 5 entries for 3 vertices.
    if (entries.size() > limit)
        logReportf(u"%s: shape '%s' key '%s' has %u entries for %u vertices; the rest are ignored", SHAPE_READER,
                   shapeNameText(shapeName), key.text(), entries.size(), limit);
}

}  // namespace

Shape::Shape() = default;

Shape::~Shape() = default;

Shape::Shape(Shape&& other) noexcept { *this = std::move(other); }

Shape& Shape::operator=(Shape&& other) noexcept {
    // Without this, the clears below would empty a shape moved into itself.
    if (this == &other) return *this;
    m_name = other.m_name;
    m_positions = std::move(other.m_positions);
    m_colors = std::move(other.m_colors);
    m_texCoords = std::move(other.m_texCoords);
    m_strips = std::move(other.m_strips);
    m_fans = std::move(other.m_fans);
    // The texture is not owned, so the pointer is copied and the source's is nulled below.
    m_texture = other.m_texture;
    m_position = other.m_position;
    m_scale = other.m_scale;
    m_rotation = other.m_rotation;
    m_color = other.m_color;
    m_blendStyle = other.m_blendStyle;
    m_textureStyle = other.m_textureStyle;
    // The new holder may log one bad strip of its own, whatever the source had logged.
    m_reportedBadStrip = false;
    // Clearing makes the source empty whatever state the moved-from vectors were left in.
    other.m_positions.clear();
    other.m_colors.clear();
    other.m_texCoords.clear();
    other.m_strips.clear();
    other.m_fans.clear();
    other.m_texture = nullptr;
    return *this;
}

void Shape::render(video::Canvas& canvas) { canvas.renderShape(*this); }

void Shape::allocate(std::uint32_t count) {
    m_positions.assign(count, math::Vector3D(0.0f, 0.0f, 0.0f));
    m_colors.assign(count, Color(1.0f, 1.0f, 1.0f, 1.0f));
    m_texCoords.assign(count, math::Vector2D(0.0f, 0.0f));
    // Old strips may now name vertices that no longer exist, so a bad strip can be logged again.
    m_reportedBadStrip = false;
}

void Shape::scrollTexCoords(const math::Vector2D& delta) {
    for (math::Vector2D& uv : m_texCoords) uv += delta;
}

math::Rectangle Shape::bounds() const {
    if (m_positions.empty()) return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    // Starting from the first vertex needs no sentinel values; vertices (-1, 2) and (3, 0) give
    // (-1, 0, 4, 2).
    float minX = m_positions[0].x;
    float maxX = minX;
    float minY = m_positions[0].y;
    float maxY = minY;
    for (const math::Vector3D& p : m_positions) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return math::Rectangle(minX, minY, maxX - minX, maxY - minY);
}

void Shape::addStrip(IndexStrip* strip) {
    if (strip) m_strips.emplace_back(strip);
}

void Shape::addFan(IndexStrip* fan) {
    if (fan) m_fans.emplace_back(fan);
}

void Shape::deleteStrips() { m_strips.clear(); }

void Shape::deleteFans() { m_fans.clear(); }

bool Shape::indexesVertices(const IndexStrip& strip) const {
    const std::uint32_t count = vertexCount();
    const std::uint16_t* indices = strip.indices();
    // An empty strip passes; with no vertices, any strip holding an index fails.
    for (std::uint32_t i = 0; i < strip.count(); ++i)
        if (indices[i] >= count) return false;
    return true;
}

void Shape::reportBadStrip(const IndexStrip& strip) const {
    // One line per shape until the flag is reset, however often drawing meets a bad strip.
    if (m_reportedBadStrip) return;
    m_reportedBadStrip = true;
    std::uint32_t highest = 0;
    // The logged vertex is the strip's highest index.
    for (std::uint32_t i = 0; i < strip.count(); ++i) highest = std::max<std::uint32_t>(highest, strip.get(i));
    logReportf(u"WARNING - shape '%s': a strip names vertex %u of a shape of %u vertices; it is not drawn",
               shapeNameText(m_name), highest, vertexCount());
}

void Shape::read(Database* database, const bang::Dictionary& dictionary) {
    const ShapeKeys& keys = shapeKeys();
    bang::lookup(dictionary, keys.name, bang::TYPE_SYMBOL, m_name, SHAPE_READER);
    readVertices(dictionary);
    readStrips(dictionary, keys.strips, m_strips);
    readStrips(dictionary, keys.fans, m_fans);

    Symbol textureName;
    if (bang::lookup(dictionary, keys.texture, bang::TYPE_SYMBOL, textureName, SHAPE_READER)) {
        // Only an asset database reaches a texture manager; otherwise the texture is logged and
        // m_texture keeps its value.
        KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
        if (assets)
            m_texture = assets->textureManager()->texture(textureName);
        else
            logReportf(u"%s: shape '%s': no asset database holds the texture '%s'", SHAPE_READER,
                       shapeNameText(m_name), shapeNameText(textureName));
    }
    bang::lookup(dictionary, keys.position, bang::TYPE_ARRAY, m_position, SHAPE_READER);
    bang::lookup(dictionary, keys.scale, bang::TYPE_ARRAY, m_scale, SHAPE_READER);
    bang::lookup(dictionary, keys.rotation, bang::TYPE_NUM, m_rotation, SHAPE_READER);
    bang::lookup(dictionary, keys.color, bang::TYPE_ARRAY, m_color, SHAPE_READER);
    // One symbol serves both style keys; each successful lookup overwrites it before it is used.
    Symbol style;
    if (bang::lookup(dictionary, keys.blend, bang::TYPE_SYMBOL, style, SHAPE_READER))
        m_blendStyle = video::RenderState::blendStyleFromName(style);
    if (bang::lookup(dictionary, keys.textureStyle, bang::TYPE_SYMBOL, style, SHAPE_READER))
        m_textureStyle = video::RenderState::textureColorOpFromName(style);
}

void Shape::readVertices(const bang::Dictionary& dictionary) {
    const ShapeKeys& keys = shapeKeys();
    bang::Array entries;
    if (bang::lookup(dictionary, keys.vertexPositions, bang::TYPE_ARRAY, entries, SHAPE_READER)) {
        // Positions set the vertex count, and so the limit for the colours and texture coordinates
        // read next; for positions the limit equals the entry count, so the past-limit line never
        // fires.
        allocate(entries.size());
        forEachNumberEntry(entries, vertexCount(), 3, keys.vertexPositions, m_name,
                           [this](unsigned i, const float* v) { m_positions[i] = math::Vector3D(v[0], v[1], v[2]); });
    }
    // Without "vertexPositions" these keys apply to the vertices the shape already has.
    if (bang::lookup(dictionary, keys.vertexColors, bang::TYPE_ARRAY, entries, SHAPE_READER))
        forEachNumberEntry(entries, vertexCount(), 4, keys.vertexColors, m_name,
                           [this](unsigned i, const float* c) { m_colors[i] = Color(c[0], c[1], c[2], c[3]); });
    if (bang::lookup(dictionary, keys.uvs, bang::TYPE_ARRAY, entries, SHAPE_READER))
        forEachNumberEntry(entries, vertexCount(), 2, keys.uvs, m_name,
                           [this](unsigned i, const float* uv) { m_texCoords[i] = math::Vector2D(uv[0], uv[1]); });
}

void Shape::readStrips(const bang::Dictionary& dictionary, Symbol key,
                       std::vector<std::unique_ptr<IndexStrip>>& into) {
    bang::Array entries;
    // An absent or mistyped key keeps the old strips or fans.
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, entries, SHAPE_READER)) return;
    into.clear();
    m_reportedBadStrip = false;
    unsigned bad = 0;
    for (unsigned i = 0; i < entries.size(); ++i) {
        auto strip = std::make_unique<IndexStrip>();
        const bang::Token& entry = entries.get(i);
        if (entry.type() == bang::TYPE_DICT)
            strip->read(entry.dictionary());
        else
            ++bad;
        // A non-dictionary entry still adds an empty strip, so strip i always comes from entry i.
        into.push_back(std::move(strip));
    }
    if (bad > 0)
        logReportf(u"%s: shape '%s' key '%s': %u entries are no dictionaries; they give empty strips", SHAPE_READER,
                   shapeNameText(m_name), key.text(), bad);
}

}  // namespace shape
