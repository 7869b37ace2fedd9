/*
 * Builds and animates a grid mesh that ripples a textured rectangle. read takes settings from a
 * dictionary and rebuilds the grid. buildGrid lays out rows x columns vertices with their rest
 * positions and texture coordinates, and joins neighbouring columns into strips. render shifts the
 * interior vertices of each column by a sine of time and x before drawing. The rest positions and
 * the shape's vertices share one index, column x rows + row, so displace runs only after buildGrid
 * has succeeded. A refused grid is tried again at each render but reported only once, until read
 * clears the flag.
 */
#include "sceneItems/WaterDistortion.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "shape/IndexStrip.h"
#include "shape/Shape.h"
#include "texture/TextureManager.h"

namespace video {

namespace {

// A count from data: whole, not negative, at most the limit.
std::uint32_t distortionCount(float value, std::uint32_t limit, const char16_t* what) {
    // Written as a negated test so that NaN lands here along with negative numbers: -3 or NaN both
    // give 0.
    if (!(value >= 0.0f)) {
        logReportf(u"video::WaterDistortion::read: %s %g is not a count; 0 used", what, static_cast<double>(value));
        return 0;
    }
    // With limit 256, a value of 300 gives 256. A fraction such as 3.7 passes and is truncated to
    // 3 by the cast below.
    if (value > static_cast<float>(limit)) {
        logReportf(u"video::WaterDistortion::read: %s %g are too many; %u used", what, static_cast<double>(value),
                   limit);
        return limit;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace

WaterDistortion::WaterDistortion() = default;

WaterDistortion::~WaterDistortion() = default;

void WaterDistortion::read(const bang::Dictionary& dictionary) {
    static const Symbol sizeKey(u"size");
    static const Symbol xOffsetKey(u"xOffset");
    static const Symbol rowsKey(u"rows");
    static const Symbol columnsKey(u"columns");
    static const Symbol wavelengthKey(u"wavelength");
    static const Symbol amplitudeKey(u"amplitude");
    static const Symbol speedKey(u"speed");
    static const Symbol textureKey(u"texture");
    static const char16_t* const reader = u"video::WaterDistortion::read";
    math::Animatable::read(dictionary);
    bang::lookup(dictionary, sizeKey, bang::TYPE_ARRAY, m_size, reader);
    bang::lookup(dictionary, xOffsetKey, bang::TYPE_NUM, m_xOffset, reader);
    float count = 0.0f;
    // Rows and columns share this temporary, but each field is assigned only when its own key is
    // found, so an absent key keeps the field's previous value.
    if (bang::lookup(dictionary, rowsKey, bang::TYPE_NUM, count, reader))
        m_rows = distortionCount(count, MAX_LINES, u"rows");
    if (bang::lookup(dictionary, columnsKey, bang::TYPE_NUM, count, reader))
        m_columns = distortionCount(count, MAX_LINES, u"columns");
    bang::lookup(dictionary, wavelengthKey, bang::TYPE_NUM, m_wavelength, reader);
    bang::lookup(dictionary, amplitudeKey, bang::TYPE_NUM, m_amplitude, reader);
    bang::lookup(dictionary, speedKey, bang::TYPE_NUM, m_speed, reader);
    // Clearing the flag lets buildGrid report a bad grid again after each new read.
    m_refused = false;
    // The texture is set after the rebuild because buildGrid replaces m_shape. When the grid is
    // refused there is no shape, and the texture key is not read.
    buildGrid();
    Symbol texture;
    if (m_shape && bang::lookup(dictionary, textureKey, bang::TYPE_SYMBOL, texture, reader) && db())
        m_shape->setTexture(db()->textureManager()->texture(texture));
}

bool WaterDistortion::buildGrid() {
    // The old shape and positions are dropped first, so a refused grid leaves m_shape null and
    // render retries it.
    m_shape.reset();
    m_basePositions.clear();
    if (m_rows < 2 || m_columns < 2) {
        if (!m_refused)
            logReportf(u"video::WaterDistortion: a grid of %u rows and %u columns needs at least 2 of each; "
                       u"nothing is drawn",
                       m_rows, m_columns);
        m_refused = true;
        return false;
    }
    m_shape = std::make_unique<shape::Shape>();
    m_shape->allocate(m_rows * m_columns);
    m_basePositions.resize(static_cast<std::size_t>(m_rows) * m_columns);
    // The check above keeps both divisors at least 1. For example, size 100 x 40 with 5 columns
    // and 3 rows gives dx 25 and dy 20.
    const float dx = m_size.x / static_cast<float>(m_columns - 1);
    const float dy = m_size.y / static_cast<float>(m_rows - 1);
    for (std::uint32_t i = 0; i < m_columns; ++i) {
        for (std::uint32_t j = 0; j < m_rows; ++j) {
            const std::uint32_t index = vertexIndex(i, j, m_rows);
            const math::Vector2D base(m_xOffset + static_cast<float>(i) * dx, static_cast<float>(j) * dy);
            m_basePositions[index] = base;
            m_shape->vertex(index) = math::Vector3D(base.x, base.y, 0.0f);
            // u runs from 0 to 1 across the columns, and v runs from 1 at row 0 down to 0 at the
            // last row.
            m_shape->texCoord(index) = math::Vector2D(static_cast<float>(i) / static_cast<float>(m_columns - 1),
                                                      1.0f - static_cast<float>(j) / static_cast<float>(m_rows - 1));
        }
    }
    // There is one strip per pair of neighbouring columns, alternating between the two columns in
    // each row: columns 0 and 1 with 3 rows give the indices 0,3,1,4,2,5.
    for (std::uint32_t k = 0; k + 1 < m_columns; ++k) {
        auto* strip = new shape::IndexStrip();
        strip->allocate(2 * m_rows);
        for (std::uint32_t l = 0; l < m_rows; ++l) {
            strip->set(2 * l, vertexIndex(k, l, m_rows));
            strip->set(2 * l + 1, vertexIndex(k + 1, l, m_rows));
        }
        m_shape->addStrip(strip);
    }
    return true;
}

void WaterDistortion::displace() {
    const float dx = m_size.x / static_cast<float>(m_columns - 1);
    const float twoPi = 6.2831855f;
    for (std::uint32_t i = 0; i < m_columns; ++i) {
        const float x = m_xOffset + static_cast<float>(i) * dx;
        // The phase is time x speed plus x / wavelength whole turns, so every vertex of a column
        // gets the same offset. With wavelength 256, the columns at x 0 and x 256 move together.
        const float offset = m_amplitude * std::sin(m_time * m_speed + x / m_wavelength * twoPi);
        for (std::uint32_t j = 0; j < m_rows; ++j) {
            const std::uint32_t index = vertexIndex(i, j, m_rows);
            const math::Vector2D& base = m_basePositions[index];
            // Rows 0 and rows - 1 stay at rest, so the rectangle's top and bottom edges hold
            // still.
            const bool inner = j > 0 && j + 1 < m_rows;
            // Each vertex is rebuilt from its rest position rather than moved from its last one,
            // so offsets never accumulate across frames.
            m_shape->vertex(index) = math::Vector3D(base.x, inner ? base.y + offset : base.y, 0.0f);
        }
    }
}

void WaterDistortion::render(Canvas& canvas) {
    // The grid is built lazily when missing. If the build fails, render returns without drawing,
    // so displace never sees fewer than 2 rows or columns.
    if (!m_shape && !buildGrid()) return;
    displace();
    m_shape->render(canvas);
}

}  // namespace video
