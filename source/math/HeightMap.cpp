/*
 * Holds a w by h grid of heights (row along x, column along z). Each of its (w-1)(h-1) cells has a
 * diagonal flag choosing how it splits into two triangles, plus the two face normals. World
 * vertices, bounds and face normals are caches: setHeight, resize and load change the heights
 * without refreshing them, so computeVertices, setScale, computeFaceNormals or chooseDiagonals
 * must run before queries read them. Queries turn a world position into grid coordinates, a cell
 * and a triangle, and build ground height, segment hits, sphere contact and push-out on that. The
 * file form is a version byte, two u32 sizes, little-endian f32 heights row by row, and one flag
 * byte per cell.
 */
#include "math/HeightMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "error/XAssert.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "file/XFile.h"
#include "math/Capsule.h"
#include "math/Constraint.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace math {

namespace {

// Grid coordinates are kept within this range before they become cell
// indices, so that an index and its neighbours never overflow.
const float GRID_LIMIT = 1073741824.0f;  // 2^30

// floor(g) as a cell index; far-off and invalid coordinates give -2 or 2^30,
// both outside every grid.
int cellCoordinate(float g) {
    // NaN fails the comparison and lands here along with everything below -2, so the int cast
    // never sees an out-of-range value. Example: -1.5 gives -2 through floor; -7 and NaN give -2;
    // 5e9 gives 2^30.
    if (!(g >= -2.0f)) return -2;
    if (g > GRID_LIMIT) return static_cast<int>(GRID_LIMIT);
    return static_cast<int>(std::floor(g));
}

// A rounded coordinate clamped to [0, highest] (NaN gives 0).
int clampedIndex(float value, int highest) {
    // NaN and values at or below 0 give 0. Callers pass already floored or ceiled values, so the
    // cast drops no fraction.
    if (!(value > 0.0f)) return 0;
    if (value >= static_cast<float>(highest)) return highest;
    return static_cast<int>(value);
}

// memcpy copies the bit pattern without breaking the type-aliasing rules.
std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

float bitsFloat(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

Vector2D unit(float x, float z) {
    Vector2D v(x, z);
    v.normalize();
    return v;
}

// The check text handed to reportFailedTransfer when one row's write falls short.
const char16_t* const SAVE_ROW_CHECK = u"fwrite( m_height[i], sizeof( float ), m_resolution.h, file ) == m_resolution.h";

}  // namespace

HeightMap::HeightMap(const Size2D& size, const Vector3D& scale) : m_scale(scale) { resize(size); }

HeightMap::HeightMap(const Vector3D& scale) : m_scale(scale) {}

// The members start at their defaults and the assignment then copies them, so copying and
// assigning share one path.
HeightMap::HeightMap(const HeightMap& other) { *this = other; }

HeightMap::~HeightMap() = default;

HeightMap& HeightMap::operator=(const HeightMap& other) {
    if (this == &other) return *this;
    m_resolution = other.m_resolution;
    m_height = other.m_height;
    m_cells = other.m_cells;
    m_vertices = other.m_vertices;
    m_scale = other.m_scale;
    m_verticesValid = other.m_verticesValid;
    m_bounds = other.m_bounds;
    // The diagonal normals are not copied; they are rebuilt from the copied scale.
    computeDiagonalNormals();
    return *this;
}

void HeightMap::resize(const Size2D& size) {
    m_resolution = size;
    const std::size_t w = size.w;
    const std::size_t h = size.h;
    // A size of 0 in either direction gives no cells instead of wrapping below zero. Example: 3 by
    // 4 samples give 12 heights and 2 x 3 = 6 cells.
    const std::size_t cellRows = w > 0 ? w - 1 : 0;
    const std::size_t cellColumns = h > 0 ? h - 1 : 0;
    m_height.assign(w * h, 0.0f);
    m_cells.assign(cellRows * cellColumns, Cell());
    m_vertices.assign(w * h, Vector3D());
    // Vertices stay zero and marked invalid, and the bounds stay empty, until computeVertices
    // runs. Cells lose their diagonal flags and face normals.
    m_verticesValid = false;
    m_bounds = Box();
    computeDiagonalNormals();
}

// ---- file form --------------------------------------------------------------

bool HeightMap::save(const String& path) const {
    // The file is created or truncated, so a save that stops early leaves a partial file.
    std::FILE* file = file::open(path, u"wb+");
    if (!file) {
        logReportf(u"math::HeightMap::save: cannot create '%s'; nothing written", path.text());
        return false;
    }
    const unsigned w = m_resolution.w;
    const unsigned h = m_resolution.h;
    // Header: one version byte, then w and h, taking the 9 bytes that load expects.
    bool ok = file::serializeUChar(FILE_VERSION, file) && file::serializeUInt(w, file) &&
              file::serializeUInt(h, file);
    std::vector<unsigned char> row(static_cast<std::size_t>(h) * 4);
    for (unsigned i = 0; ok && i < w; ++i) {
        for (unsigned j = 0; j < h; ++j) {
            const std::uint32_t bits = floatBits(m_height[sampleIndex(i, j)]);
            // Bytes are placed lowest first, so the file is little-endian whatever the host's byte
            // order.
            for (unsigned b = 0; b < 4; ++b) row[j * 4 + b] = static_cast<unsigned char>(bits >> (8 * b));
        }
        // Each row (one x) is written as a single block of h four-byte values.
        if (std::fwrite(row.data(), sizeof(float), h, file) != h) {
            file::reportFailedTransfer(u"math::HeightMap::save", SAVE_ROW_CHECK);
            ok = false;
        }
    }
    // One flag per cell, in cellIndex order. ok stops both loops at the first failed write, and
    // the file is closed either way.
    for (std::size_t c = 0; ok && c < m_cells.size(); ++c) ok = file::serializeBool(m_cells[c].diagonal, file);
    file::close(file);
    return ok;
}

bool HeightMap::load(const String& path) {
    file::BufferBinary buffer;
    if (!buffer.open(path)) {
        logReportf(u"math::HeightMap::load: cannot read '%s'", path.text());
        return false;
    }
    const std::uint64_t total = buffer.numBytes();
    unsigned char version = 0;
    unsigned w = 0;
    unsigned h = 0;
    // A file under 9 bytes, or a failed header read, ends the load with the map unchanged.
    if (total < 9 || !file::deserializeUChar(version, buffer) || !file::deserializeUInt(w, buffer) ||
        !file::deserializeUInt(h, buffer)) {
        logReportf(u"math::HeightMap::load: '%s' is %u bytes, too short for the header", path.text(),
                   static_cast<unsigned>(total));
        return false;
    }
    if (w < 1 || h < 1) {
        logReportf(u"math::HeightMap::load: '%s' gives the size %u x %u; both must be at least 1", path.text(), w,
                   h);
        return false;
    }
    // w h and (w - 1)(h - 1) fit 64 bits; 4 w h is formed only once w h is
    // known to fit the file.
    const std::uint64_t samples = static_cast<std::uint64_t>(w) * h;
    const std::uint64_t flags = static_cast<std::uint64_t>(w - 1) * (h - 1);
    // The first test keeps 4 * samples from overflowing; the second requires the exact size.
    // Example: 3 by 3 needs 9 + 4 * 9 + 2 * 2 = 49 bytes, so 48 or 50 are refused.
    if (samples > (total - 9) / 4 || 9 + 4 * samples + flags != total) {
        logReportf(u"math::HeightMap::load: '%s' is %u bytes, which does not fit the size %u x %u", path.text(),
                   static_cast<unsigned>(total), w, h);
        return false;
    }

    // Heights and flags go into temporaries, so any failure before resize leaves the map as it
    // was.
    std::vector<float> heights(samples);
    std::vector<unsigned char> row(static_cast<std::size_t>(h) * 4);
    std::uint64_t nonFinite = 0;
    for (unsigned i = 0; i < w; ++i) {
        if (!buffer.readBytes(row.data(), h * 4)) {
            file::reportFailedTransfer(u"math::HeightMap::load",
                                       u"buffer.readBytes( m_height[i], m_resolution.h * sizeof( float ) )");
            return false;
        }
        for (unsigned j = 0; j < h; ++j) {
            std::uint32_t bits = 0;
            // The float is rebuilt from little-endian bytes, matching save.
            for (unsigned b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(row[j * 4 + b]) << (8 * b);
            float height = bitsFloat(bits);
            // Infinities and NaNs would spread to everything that touches the ground.
            if (!std::isfinite(height)) {
                height = 0.0f;
                ++nonFinite;
            }
            heights[static_cast<std::size_t>(i) * h + j] = height;
        }
    }
    if (nonFinite) {
        logReportf(u"math::HeightMap::load: '%s' holds %llu heights that are not finite numbers; read as 0",
                   path.text(), static_cast<unsigned long long>(nonFinite));
    }
    std::vector<bool> diagonals(flags);
    for (std::size_t c = 0; c < flags; ++c) {
        bool flag = false;
        // A flag that cannot be read ends the load with the map unchanged.
        if (!file::deserializeBool(flag, buffer)) return false;
        diagonals[c] = flag;
    }

    // resize zeroes the vertices and face normals. load recomputes neither, so the caller must.
    resize(Size2D(w, h));
    m_height.swap(heights);
    for (std::size_t c = 0; c < flags; ++c) m_cells[c].diagonal = diagonals[c];
    return true;
}

// ---- samples and cells --------------------------------------------------------

bool HeightMap::isSample(int row, int column, const char16_t* function) const {
    // Negative values are tested before the unsigned casts. Rows are bounded by w and columns by
    // h.
    if (row >= 0 && column >= 0 && static_cast<unsigned>(row) < m_resolution.w &&
        static_cast<unsigned>(column) < m_resolution.h)
        return true;
    logReportf(u"%s: sample (%d, %d) is outside the %u x %u grid", function, row, column, m_resolution.w,
               m_resolution.h);
    return false;
}

bool HeightMap::isCell(int row, int column, const char16_t* function) const {
    // A cell needs the samples at row + 1 and column + 1, so a grid has cells only from 2 by 2
    // upwards.
    if (row >= 0 && column >= 0 && static_cast<unsigned>(row) + 1 < m_resolution.w &&
        static_cast<unsigned>(column) + 1 < m_resolution.h)
        return true;
    logReportf(u"%s: cell (%d, %d) is outside the %u x %u grid", function, row, column, m_resolution.w,
               m_resolution.h);
    return false;
}

// Row-major with h samples per row and no range check; every caller checks first.
std::size_t HeightMap::sampleIndex(int row, int column) const {
    return static_cast<std::size_t>(row) * m_resolution.h + static_cast<std::size_t>(column);
}

std::size_t HeightMap::cellIndex(int row, int column) const {
    // Cells are row-major with h - 1 per row.
    return static_cast<std::size_t>(row) * (m_resolution.h - 1) + static_cast<std::size_t>(column);
}

Vector3D HeightMap::worldPosition(int row, int column) const {
    const float halfW = static_cast<float>(m_resolution.w) / 2.0f;
    const float halfH = static_cast<float>(m_resolution.h) / 2.0f;
    // Centred on the grid middle. Example: with w = 5 and scale.x = 2, row 0 gives x = -5 and row
    // 4 gives x = 3.
    return Vector3D((static_cast<float>(row) - halfW) * m_scale.x, m_height[sampleIndex(row, column)] * m_scale.y,
                    (static_cast<float>(column) - halfH) * m_scale.z);
}

float HeightMap::height(int row, int column) const {
    if (!isSample(row, column, u"math::HeightMap::height")) return 0.0f;
    return m_height[sampleIndex(row, column)];
}

float HeightMap::height(const GridAddress& address) const {
    return height(static_cast<int>(address.x), static_cast<int>(address.y));
}

void HeightMap::setHeight(int row, int column, float value) {
    if (!isSample(row, column, u"math::HeightMap::setHeight")) return;
    m_height[sampleIndex(row, column)] = value;
    // Only the flag changes; the cached vertex stays as it was until updateVertex or
    // computeVertices runs.
    m_verticesValid = false;
}

Vector3D HeightMap::vertex(int row, int column) const {
    if (!isSample(row, column, u"math::HeightMap::vertex")) return Vector3D();
    // Returns the cached vertex, which may predate the latest setHeight.
    return m_vertices[sampleIndex(row, column)];
}

Vector3D HeightMap::vertex(const GridAddress& address) const {
    return vertex(static_cast<int>(address.x), static_cast<int>(address.y));
}

bool HeightMap::diagonal(int row, int column) const {
    if (!isCell(row, column, u"math::HeightMap::diagonal")) return false;
    return m_cells[cellIndex(row, column)].diagonal;
}

void HeightMap::setDiagonal(int row, int column, bool flag) {
    if (!isCell(row, column, u"math::HeightMap::setDiagonal")) return;
    m_cells[cellIndex(row, column)].diagonal = flag;
}

Vector3D HeightMap::faceNormal(int row, int column, int triangle) const {
    if (!isCell(row, column, u"math::HeightMap::faceNormal")) return Vector3D();
    // Any non-zero triangle selects triangle 1.
    return m_cells[cellIndex(row, column)].faceNormal[triangle ? 1 : 0];
}

void HeightMap::setFaceNormal(int row, int column, int triangle, const Vector3D& normal) {
    if (!isCell(row, column, u"math::HeightMap::setFaceNormal")) return;
    m_cells[cellIndex(row, column)].faceNormal[triangle ? 1 : 0] = normal;
}

// ---- derived data ---------------------------------------------------------------

void HeightMap::setScale(const Vector3D& scale) {
    m_scale = scale;
    // Vertices, face normals and diagonal normals all depend on the scale, so all three are
    // rebuilt. The full row and column ends cover every cell.
    computeVertices();
    computeFaceNormals(0, static_cast<int>(m_resolution.w), 0, static_cast<int>(m_resolution.h));
    computeDiagonalNormals();
}

void HeightMap::computeVertices() {
    const int w = static_cast<int>(m_resolution.w);
    const int h = static_cast<int>(m_resolution.h);
    for (int i = 0; i < w; ++i)
        for (int j = 0; j < h; ++j) m_vertices[sampleIndex(i, j)] = worldPosition(i, j);
    m_verticesValid = true;
    // With threshold 0, the bounds leave out cells whose four world heights all lie below 0.
    computeBounds(0, 0, w, h, 0.0f, m_bounds);
}

void HeightMap::updateVertex(int row, int column) {
    if (!isSample(row, column, u"math::HeightMap::updateVertex")) return;
    m_vertices[sampleIndex(row, column)] = worldPosition(row, column);
    m_verticesValid = true;
    // One changed vertex still rebuilds the bounds from the whole grid; face normals are left as
    // they were.
    computeBounds(0, 0, static_cast<int>(m_resolution.w), static_cast<int>(m_resolution.h), 0.0f, m_bounds);
}

// No range check; callers pass a valid cell. Without the flag the split runs from (i, j) to (i +
// 1, j + 1), and triangle 0 holds (i + 1, j). With the flag it runs from (i + 1, j) to (i, j + 1),
// and triangle 0 holds (i, j).
void HeightMap::trianglePoints(int row, int column, int triangle, Point points[3]) const {
    const int i = row;
    const int j = column;
    if (!m_cells[cellIndex(row, column)].diagonal) {
        if (triangle == 0) {
            points[0].set(i, j);
            points[1].set(i + 1, j + 1);
            points[2].set(i + 1, j);
        } else {
            points[0].set(i, j);
            points[1].set(i, j + 1);
            points[2].set(i + 1, j + 1);
        }
    } else {
        if (triangle == 0) {
            points[0].set(i + 1, j);
            points[1].set(i, j);
            points[2].set(i, j + 1);
        } else {
            points[0].set(i + 1, j);
            points[1].set(i, j + 1);
            points[2].set(i + 1, j + 1);
        }
    }
}

void HeightMap::computeFaceNormals(int firstRow, int endRow, int firstColumn, int endColumn) {
    const int w = static_cast<int>(m_resolution.w);
    const int h = static_cast<int>(m_resolution.h);
    // The ends are exclusive sample bounds: cell i is handled when i + 1 < endRow, so (0, w, 0, h)
    // covers every cell. Example: endRow 5 handles rows 0 to 3.
    endRow = std::min(endRow, w);
    endColumn = std::min(endColumn, h);
    for (int i = std::max(firstRow, 0); i + 1 < endRow; ++i) {
        for (int j = std::max(firstColumn, 0); j + 1 < endColumn; ++j) {
            for (int triangle = 0; triangle < 2; ++triangle) {
                Point points[3];
                trianglePoints(i, j, triangle, points);
                Triangle face;
                for (int k = 0; k < 3; ++k) {
                    // Uncentred: the offset does not change the normal.
                    const Point& p = points[k];
                    face.corner[k].set(static_cast<float>(p.x) * m_scale.x,
                                       m_height[sampleIndex(p.x, p.y)] * m_scale.y,
                                       static_cast<float>(p.y) * m_scale.z);
                }
                face.computeFaceNormal();
                m_cells[cellIndex(i, j)].faceNormal[triangle] = face.faceNormal;
            }
        }
    }
}

void HeightMap::computeDiagonalNormals() {
    // In (x, z), normals 0 and 1 are perpendicular to the scaled main diagonal (scale.x, scale.z),
    // one on each side. Normals 2 and 3 are perpendicular to the other diagonal (scale.x,
    // -scale.z).
    m_diagonalNormals[0] = unit(-m_scale.z, m_scale.x);
    m_diagonalNormals[1] = unit(m_scale.z, -m_scale.x);
    m_diagonalNormals[2] = unit(m_scale.z, m_scale.x);
    m_diagonalNormals[3] = unit(-m_scale.z, -m_scale.x);
}

void HeightMap::computeVertexNormals(std::vector<Vector3D>& normals) const {
    const int w = static_cast<int>(m_resolution.w);
    const int h = static_cast<int>(m_resolution.h);
    // Border samples keep straight up. An interior sample gets a weighted sum of six face normals
    // from the four cells around it, with weights adding up to 1; the sum is not normalized.
    normals.assign(m_height.size(), Vector3D(0.0f, 1.0f, 0.0f));
    auto n = [&](int i, int j, int triangle) { return m_cells[cellIndex(i, j)].faceNormal[triangle]; };
    for (int i = 1; i + 1 < w; ++i) {
        for (int j = 1; j + 1 < h; ++j) {
            Vector3D sum = scaled(n(i, j, 1), 0.25f);
            sum += scaled(n(i, j - 1, 0), 0.125f);
            sum += scaled(n(i, j - 1, 1), 0.125f);
            sum += scaled(n(i - 1, j - 1, 0), 0.25f);
            sum += scaled(n(i - 1, j, 1), 0.125f);
            sum += scaled(n(i - 1, j, 0), 0.125f);
            normals[sampleIndex(i, j)] = sum;
        }
    }
}

void HeightMap::chooseDiagonals() {
    const int w = static_cast<int>(m_resolution.w);
    const int h = static_cast<int>(m_resolution.h);
    std::vector<Vector3D> normals;
    // The vertex normals come from the stored face normals, so those must already match the
    // current heights.
    computeVertexNormals(normals);
    auto normal = [&](int i, int j) { return normals[sampleIndex(i, j)]; };
    for (int i = 0; i + 1 < w; ++i) {
        for (int j = 0; j + 1 < h; ++j) {
            // Each cell takes the diagonal whose end samples have vertex normals that agree more,
            // meaning the larger dot. The main split from (i, j) to (i + 1, j + 1) wins only when
            // its dot is strictly larger; ties go to the other split.
            const bool mainDiagonalAgrees =
                normal(i + 1, j).dot(normal(i, j + 1)) < normal(i, j).dot(normal(i + 1, j + 1));
            m_cells[cellIndex(i, j)].diagonal = !mainDiagonalAgrees;
        }
    }
    // The splits have changed, so every face normal is rebuilt from the new triangles.
    computeFaceNormals(0, w, 0, h);
}

void HeightMap::computeBounds(int firstRow, int firstColumn, int rows, int columns, float threshold,
                              Box& box) const {
    const int w = static_cast<int>(m_resolution.w);
    const int h = static_cast<int>(m_resolution.h);
    // long long keeps firstRow + rows from overflowing int.
    const long long endRow = std::min<long long>(static_cast<long long>(firstRow) + rows, w);
    const long long endColumn = std::min<long long>(static_cast<long long>(firstColumn) + columns, h);
    bool taken = false;
    Vector3D lo;
    Vector3D hi;
    for (int i = std::max(firstRow, 0); i + 1 < endRow; ++i) {
        for (int j = std::max(firstColumn, 0); j + 1 < endColumn; ++j) {
            const Vector3D a = worldPosition(i, j);
            const Vector3D b = worldPosition(i + 1, j);
            const Vector3D c = worldPosition(i, j + 1);
            const Vector3D d = worldPosition(i + 1, j + 1);
            // A cell lying wholly below the threshold adds nothing.
            if (threshold > a.y && threshold > b.y && threshold > c.y && threshold > d.y) continue;
            const float low = std::min(std::min(a.y, b.y), std::min(c.y, d.y));
            const float high = std::max(std::max(a.y, b.y), std::max(c.y, d.y));
            if (!taken) {
                // The x and z bounds come from corners (i, j) and (i + 1, j + 1), which hold the
                // cell's minimum and maximum when both scales are positive.
                lo.set(a.x, low, a.z);
                hi.set(d.x, high, d.z);
                taken = true;
                continue;
            }
            lo.set(std::min(lo.x, a.x), std::min(lo.y, low), std::min(lo.z, a.z));
            hi.set(std::max(hi.x, d.x), std::max(hi.y, high), std::max(hi.z, d.z));
        }
    }
    // If no cell was taken, the result is a default Box.
    if (!taken) {
        box = Box();
        return;
    }
    Vector3D center = lo + hi;
    center *= 0.5f;
    box = Box(center, hi - center);
}

// ---- queries ------------------------------------------------------------------------

bool HeightMap::gridCoordinates(const Vector3D& position, float& gx, float& gz) const {
    if (m_scale.x == 0.0f || m_scale.z == 0.0f) return false;
    // The inverse of worldPosition. Example: w = 5, scale.x = 2 and x = -5 give gx = 0.
    gx = position.x / m_scale.x + static_cast<float>(m_resolution.w) / 2.0f;
    gz = position.z / m_scale.z + static_cast<float>(m_resolution.h) / 2.0f;
    return true;
}

bool HeightMap::gridCell(const Vector3D& position, float& gx, float& gz, int& row, int& column) const {
    if (!gridCoordinates(position, gx, gz)) return false;
    const int i = cellCoordinate(gx);
    const int j = cellCoordinate(gz);
    // Both far samples must exist, so gx must lie in [0, w - 1). Example: with w = 5, gx = 3.9
    // gives row 3, while gx = 4.0 gives 4 and fails.
    if (i < 0 || j < 0 || static_cast<unsigned>(i) + 1 >= m_resolution.w ||
        static_cast<unsigned>(j) + 1 >= m_resolution.h)
        return false;
    row = i;
    column = j;
    return true;
}

bool HeightMap::cellAt(const Vector3D& position, int& row, int& column) const {
    float gx = 0.0f;
    float gz = 0.0f;
    return gridCell(position, gx, gz, row, column);
}

void HeightMap::cellTriangle(int row, int column, int triangle, Triangle& out) const {
    if (!isCell(row, column, u"math::HeightMap::cellTriangle")) return;
    // The corners are read from the vertex cache, so computeVertices must already have run.
    triangle = triangle ? 1 : 0;
    const Cell& cell = m_cells[cellIndex(row, column)];
    Point points[3];
    trianglePoints(row, column, triangle, points);
    for (int k = 0; k < 3; ++k) {
        out.gridPoint[k] = points[k];
        out.corner[k] = m_vertices[sampleIndex(points[k].x, points[k].y)];
    }
    static const Vector2D down(0.0f, -1.0f);
    static const Vector2D up(0.0f, 1.0f);
    static const Vector2D left(-1.0f, 0.0f);
    static const Vector2D right(1.0f, 0.0f);
    // Edge normals are 2D (x, z) directions. Grid-aligned edges take fixed axis directions, and
    // the diagonal edge takes the diagonal normal that fits the cell's split and this triangle.
    if (!cell.diagonal) {
        if (triangle == 0) {
            out.edgeNormal[0] = down;
            out.edgeNormal[1] = m_diagonalNormals[0];
            out.edgeNormal[2] = right;
        } else {
            out.edgeNormal[0] = left;
            out.edgeNormal[1] = up;
            out.edgeNormal[2] = m_diagonalNormals[1];
        }
    } else {
        if (triangle == 0) {
            out.edgeNormal[0] = down;
            out.edgeNormal[1] = left;
            out.edgeNormal[2] = m_diagonalNormals[2];
        } else {
            out.edgeNormal[0] = m_diagonalNormals[3];
            out.edgeNormal[1] = up;
            out.edgeNormal[2] = right;
        }
    }
    out.faceNormal = cell.faceNormal[triangle];
}

bool HeightMap::triangleAt(const Vector3D& position, Triangle& triangle) const {
    float gx = 0.0f;
    float gz = 0.0f;
    int i = 0;
    int j = 0;
    if (!gridCell(position, gx, gz, i, j)) return false;
    const float lx = gx - static_cast<float>(i);
    const float lz = gz - static_cast<float>(j);
    // The signed distance from the cell's diagonal, positive on triangle 0's side.
    const float t = m_cells[cellIndex(i, j)].diagonal ? (lx - 1.0f) * -0.707f + lz * -0.707f
                                                      : lx * 0.707f + lz * -0.707f;
    // 0.707 is about 1 over the square root of 2. Example without a diagonal: lx = 0.8 and lz =
    // 0.2 give t of about 0.42, so triangle 0. A point exactly on the diagonal (t = 0) goes to
    // triangle 1.
    cellTriangle(i, j, t > 0.0f ? 0 : 1, triangle);
    return true;
}

bool HeightMap::project(const Vector3D& position, float& height, Triangle& triangle) const {
    if (!triangleAt(position, triangle)) return false;
    // The height is taken from the plane through the triangle's first corner with its face normal.
    if (planeHeightAt(position, triangle.corner[0], triangle.faceNormal, height)) return true;
    // A vertical (or never computed) face normal has no height.
#if MAROVA2_ASSERTIONS
    error::reportFailedAssertion(u"project( position, tri.corner[0], tri.faceNormal, height )", u"" __FILE__,
                                 __LINE__, "math::HeightMap::project", nullptr);
#endif
    return false;
}

bool HeightMap::project(const Vector3D& position, float& height) const {
    Triangle triangle;
    return project(position, height, triangle);
}

float HeightMap::groundHeight(const Vector3D& position) const {
    float ground = 0.0f;
    // Off the grid the result is 0.
    project(position, ground);
    return ground;
}

void HeightMap::cellRange(const Vector3D& position, float radius, int& firstRow, int& endRow, int& firstColumn,
                          int& endColumn) const {
    firstRow = endRow = firstColumn = endColumn = 0;
    float gx = 0.0f;
    float gz = 0.0f;
    // A radius that is not positive (including NaN), or a zero scale, leaves the range empty.
    if (!(radius > 0.0f) || !gridCoordinates(position, gx, gz)) return;
    if (m_resolution.w < 1 || m_resolution.h < 1) return;
    const int lastRow = static_cast<int>(m_resolution.w - 1);
    const int lastColumn = static_cast<int>(m_resolution.h - 1);
    const float rx = radius / m_scale.x;
    // The radius in grid units along each axis.
    const float rz = radius / m_scale.z;
    firstRow = clampedIndex(std::floor(gx - rx), lastRow);
    firstColumn = clampedIndex(std::floor(gz - rz), lastColumn);
    endRow = clampedIndex(std::ceil(gx + rx), lastRow);
    // floor and ceil widen the range to whole cells, clamped to the cell indices. Example: gx =
    // 10.3 and rx = 1.5 give rows from 8 up to, but not including, 12.
    endColumn = clampedIndex(std::ceil(gz + rz), lastColumn);
}

unsigned HeightMap::trianglesInRadius(const Vector3D& position, float radius, Triangle* triangles,
                                      unsigned capacity) const {
    if (!(radius > 0.0f)) return 0;
    int firstRow = 0;
    int endRow = 0;
    int firstColumn = 0;
    int endColumn = 0;
    cellRange(position, radius, firstRow, endRow, firstColumn, endColumn);
    unsigned count = 0;
    for (int i = firstRow; i < endRow; ++i) {
        for (int j = firstColumn; j < endColumn; ++j) {
            for (int triangle = 0; triangle < 2; ++triangle) {
                // A full buffer stops the walk, so a count equal to capacity may mean some
                // triangles were left out.
                if (count >= capacity) return count;
                cellTriangle(i, j, triangle, triangles[count++]);
            }
        }
    }
    return count;
}

bool HeightMap::intersectSegment(const Vector3D& start, const Vector3D& end, const Vector3D& direction,
                                 Vector3D& hit) const {
    float ax = 0.0f;
    float az = 0.0f;
    float bx = 0.0f;
    float bz = 0.0f;
    if (!gridCoordinates(start, ax, az) || !gridCoordinates(end, bx, bz)) return false;
    if (!std::isfinite(ax) || !std::isfinite(az) || !std::isfinite(bx) || !std::isfinite(bz)) return false;
    // Equal grid x gives a slope of 10^6, so the walk runs along z.
    const float slope = ax == bx ? 1000000.0f : (bz - az) / (bx - ax);

    // Which side of the ground the segment starts on; the running height starts
    // a little towards the ground so that no triangle near the start is passed.
    enum { NO_SIDE, ABOVE, BELOW } side = NO_SIDE;
    float y0 = start.y;
    const float ground = groundHeight(start);
    if (ground < start.y) {
        side = ABOVE;
        y0 = start.y - 0.3f * m_scale.y;
    } else if (ground > start.y) {
        side = BELOW;
        y0 = start.y + 0.3f * m_scale.y;
    }

    // Walk the longer grid axis u in whole steps from the start; the other
    // axis v follows. The steps that stay short of the end leave out the end's
    // own cell when it lies a fraction further on, so one more step is taken:
    // a triangle beyond the end is never hit (the ray test stops at the end).
    const bool alongZ = std::fabs(slope) > 1.0f;
    // u is the walked axis and v the other; dv is how far v moves for each whole step of u.
    const double u0 = alongZ ? az : ax;
    const double u1 = alongZ ? bz : bx;
    const double v0 = alongZ ? ax : az;
    const double du = u1 >= u0 ? 1.0 : -1.0;
    const double dv = alongZ ? du / slope : du * slope;
    const double whole = std::floor(std::fabs(u1 - u0));
    const double rise = static_cast<double>(end.y) - start.y;
    // The height changes by dy per step. A walk shorter than one step takes the whole rise at
    // once.
    const double dy = whole == 0.0 ? rise : rise / whole;

    // Only the steps whose cell lies within the grid along u can find
    // anything (one step of slack either side for rounding).
    const int cellsAlongU = static_cast<int>(alongZ ? m_resolution.h : m_resolution.w) - 1;
    // A grid narrower than 2 samples in either direction has no cells.
    if (cellsAlongU < 1 || m_resolution.w < 2 || m_resolution.h < 2) return false;
    // Steps outside the grid along u are skipped. Example with du = 1, u0 = -3.4 and 10 cells:
    // firstStep 4 reaches u = 0.6, and lastStep ceil(13.4) - 1 = 13 reaches u = 9.6. The slack
    // then makes them 3 and 14, capped at whole + 1.
    double firstStep = du > 0 ? std::ceil(-u0) : std::floor(u0 - cellsAlongU) + 1.0;
    double lastStep = du > 0 ? std::ceil(cellsAlongU - u0) - 1.0 : std::floor(u0);
    firstStep = std::max(firstStep - 1.0, 0.0);
    lastStep = std::min(lastStep + 1.0, whole + 1.0);
    if (firstStep > lastStep) return false;

    // Counted from the first useful step: no more than the grid is long.
    const long long stepCount = static_cast<long long>(std::min(lastStep - firstStep, cellsAlongU + 3.0));
    const double uFirst = u0 + du * firstStep;
    for (long long n = 0; n <= stepCount; ++n) {
        const double k = firstStep + static_cast<double>(n);
        // The running height at the end of step k, starting from the start height shifted towards
        // the ground.
        const float y = static_cast<float>(y0 + dy * (k + 1.0));
        const float u = static_cast<float>(uFirst + du * static_cast<double>(n));
        const float v = static_cast<float>(v0 + dv * k);
        const int ci = cellCoordinate(alongZ ? v : u);
        const int cj = cellCoordinate(alongZ ? u : v);
        // The two cells beside this one across v are also tried, catching cells the line crosses
        // between whole steps.
        for (int offset = -1; offset <= 1; ++offset) {
            const int i = alongZ ? ci + offset : ci;
            const int j = alongZ ? cj : cj + offset;
            if (i < 0 || j < 0 || static_cast<unsigned>(i) + 1 >= m_resolution.w ||
                static_cast<unsigned>(j) + 1 >= m_resolution.h)
                continue;
            for (int triangle = 0; triangle < 2; ++triangle) {
                Triangle face;
                cellTriangle(i, j, triangle, face);
                const float c0 = face.corner[0].y;
                const float c1 = face.corner[1].y;
                const float c2 = face.corner[2].y;
                // A triangle lying wholly on the start's side of the running height cannot be
                // crossed at this step and is skipped.
                if (side == ABOVE && y > c0 && y > c1 && y > c2) continue;
                if (side == BELOW && y < c0 && y < c1 && y < c2) continue;
                // The first hit in walk order is returned.
                if (face.intersectRay(start, end, direction, hit)) return true;
            }
        }
    }
    return false;
}

bool HeightMap::touchesSphere(const Sphere& sphere, float margin, Triangle* scratch, unsigned capacity,
                              unsigned& count) const {
    count = 0;
    const Vector3D& center = sphere.center;
    const float reach = sphere.radius + margin;
    // A quick test against the ground under the centre; off the grid that ground is 0.
    if (center.y <= reach + groundHeight(center)) return true;
    // The search uses the radius without the margin, so faces reachable only through the margin
    // are not gathered.
    count = trianglesInRadius(center, sphere.radius, scratch, capacity);
    for (unsigned k = 0; k < count; ++k) {
        const Triangle& face = scratch[k];
        // The centre's offset from the face plane, measured along the face normal (a distance when
        // the normal has unit length). A centre below the face also passes.
        if (face.contains(center) && face.faceNormal.dot(center) - face.faceNormal.dot(face.corner[0]) <= reach)
            return true;
    }
    for (unsigned k = 0; k < count; ++k) {
        const Triangle& face = scratch[k];
        for (int e = 0; e < 3; ++e) {
            Vector3D nearest;
            float t = 0.0f;
            // Touching also counts when the closest point on any edge lies within reach.
            Segment(face.corner[e], face.corner[(e + 1) % 3]).closestPoint(center, nearest, t);
            if ((nearest - center).lengthSquared() <= reach * reach) return true;
        }
    }
    return false;
}

Sphere HeightMap::constrainSphere(const Sphere& sphere, Triangle* scratch, unsigned capacity,
                                  unsigned& count) const {
    Sphere moved = sphere;
    // The triangles are gathered once around the starting centre and kept while the centre moves.
    count = trianglesInRadius(moved.center, moved.radius, scratch, capacity);
    for (unsigned k = 0; k < count; ++k) {
        const Triangle& face = scratch[k];
        // Faces under the centre push it out along their plane first; then every edge, taken as a
        // capsule of radius zero, pushes it away.
        if (face.contains(moved.center))
            moved.center = constrainToPlane(moved, Plane(face.corner[0], face.faceNormal), SIDE_OUTSIDE);
    }
    for (unsigned k = 0; k < count; ++k) {
        const Triangle& face = scratch[k];
        for (int e = 0; e < 3; ++e)
            moved.center =
                constrainToCapsule(moved, Capsule(face.corner[e], face.corner[(e + 1) % 3], 0.0f), SIDE_OUTSIDE);
    }
    const float ground = groundHeight(moved.center);
    // A last check against the ground under the final centre. Off the grid the centre is raised to
    // one radius above height 0.
    if (moved.center.y < moved.radius + ground) {
        Triangle under;
        if (triangleAt(moved.center, under)) {
            moved.center = constrainToPlane(moved, Plane(under.corner[0], under.faceNormal), SIDE_OUTSIDE);
        } else {
            moved.center.y = moved.radius + ground;
        }
    }
    return moved;
}

}  // namespace math
