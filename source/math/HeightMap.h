#pragma once
// math::HeightMap: a regular grid of height samples centred on the origin of
// the x-z plane, cut into cells of two triangles each. It answers the ground
// questions: how high the ground is under a point and which triangle lies
// there, which triangles lie near a point, where a segment first hits the
// ground, whether a sphere touches it, and how to push a sphere out of it.
//
// Sample (row i, column j), 0 <= i < w, 0 <= j < h, lies at the world position
// ((i - w/2) scale.x, height[i][j] scale.y, (j - h/2) scale.z), with w/2 and h/2
// as floats. Cell (i, j) spans samples i..i+1 and j..j+1 and is split along one
// diagonal, chosen per cell: flag false joins its corners (0, 0) and (1, 1),
// true joins (1, 0) and (0, 1).
//
// Vertices, face normals and bounds are derived data: setScale computes them
// all; after load or setHeight the caller runs computeVertices and
// computeFaceNormals. Queries never allocate and do no square roots beyond the
// triangle tests.
//
// File form (little-endian, nothing follows):
//   u8 version (1, not tested), u32 w, u32 h,
//   w x h floats, row by row (row i holds its h samples j = 0..h-1),
//   (w-1) x (h-1) diagonal flags, one byte each (non-zero is true), row by row.

#include <cstdint>
#include <vector>

#include "math/Box.h"
#include "math/GridAddress.h"
#include "math/Size.h"
#include "math/Sphere.h"
#include "math/Triangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

class String;

namespace math {

class HeightMap {
public:
    static constexpr unsigned char FILE_VERSION = 1;

    // Zero members, then resize(size).
    HeightMap(const Size2D& size, const Vector3D& scale);
    // Zero members and no samples until resize or load.
    explicit HeightMap(const Vector3D& scale);
    // Copy and assignment take the samples, cells, vertices, scale, vertex
    // flag and bounds; the diagonal normals follow the copied scale.
    HeightMap(const HeightMap& other);
    HeightMap& operator=(const HeightMap& other);
    ~HeightMap();

    // New samples (all 0), cells (zero normals, flags false) and vertices
    // (zero, not valid); zero bounds; diagonal normals from the scale.
    void resize(const Size2D& size);

    // Writes the file form. A file that cannot be created is reported (one
    // log line) and nothing is written; a failed write is reported too. False
    // on either.
    bool save(const String& path) const;
    // Reads the file form. Sizes of at least 1 and a file of exactly
    // 9 + 4wh + (w-1)(h-1) bytes are required; anything else is one log line,
    // false, and the map unchanged. Only samples and flags are read (the
    // vertices are left invalid). Heights that are not finite numbers read as
    // 0, with one log line for the file.
    bool load(const String& path);

    const Size2D& resolution() const { return m_resolution; }
    const Vector3D& scale() const { return m_scale; }
    // The box around the cells that reached the bounds threshold.
    const Box& bounds() const { return m_bounds; }
    bool verticesValid() const { return m_verticesValid; }
    // The outward normals (x, z) of the cell diagonals: [0] and [1] for flag
    // false (triangle 0, triangle 1), [2] and [3] for flag true.
    const Vector2D& diagonalNormal(int k) const { return m_diagonalNormals[k & 3]; }

    // Samples and cells. An address outside the grid is one log line: reads
    // give zero (false), writes change nothing.
    float height(int row, int column) const;
    float height(const GridAddress& address) const;
    // Clears the vertex flag.
    void setHeight(int row, int column, float value);
    Vector3D vertex(int row, int column) const;
    Vector3D vertex(const GridAddress& address) const;
    bool diagonal(int row, int column) const;
    void setDiagonal(int row, int column, bool flag);
    Vector3D faceNormal(int row, int column, int triangle) const;
    void setFaceNormal(int row, int column, int triangle, const Vector3D& normal);

    // Stores the scale, then computes the vertices, all face normals and the
    // diagonal normals.
    void setScale(const Vector3D& scale);
    // Every vertex; sets the vertex flag; bounds of the whole map, threshold 0.
    void computeVertices();
    // One vertex; sets the vertex flag; bounds of the whole map again.
    void updateVertex(int row, int column);
    // The face normals of the cells (i, j) with firstRow <= i, i + 1 < endRow,
    // firstColumn <= j, j + 1 < endColumn (ends clamped to the grid). Flat
    // ground gives (0, 1, 0).
    void computeFaceNormals(int firstRow, int endRow, int firstColumn, int endColumn);
    void computeDiagonalNormals();
    // Splits each cell along the diagonal whose two corners have the more
    // alike vertex normals (a tie takes the (1, 0)-(0, 1) diagonal), then
    // recomputes the face normals.
    void chooseDiagonals();
    // The box around the cells (i, j) with firstRow <= i, i + 1 < firstRow +
    // rows, firstColumn <= j, j + 1 < firstColumn + columns that have a height
    // (world y) of at least `threshold`; a zero box when there is none.
    void computeBounds(int firstRow, int firstColumn, int rows, int columns, float threshold, Box& box) const;

    // Queries: positions are world positions, only x and z count. A query off
    // the grid, or with a scale of 0 in x or z, fails and leaves its outputs
    // untouched.

    // The cell under the position.
    bool cellAt(const Vector3D& position, int& row, int& column) const;
    // Triangle 0 or 1 of a cell: grid points, corners (the vertices), edge
    // normals and the cell's face normal.
    void cellTriangle(int row, int column, int triangle, Triangle& out) const;
    // The triangle under the position; a point on the diagonal belongs to
    // triangle 1.
    bool triangleAt(const Vector3D& position, Triangle& triangle) const;
    // The height of the plane of the triangle under the position, and that
    // triangle.
    bool project(const Vector3D& position, float& height, Triangle& triangle) const;
    bool project(const Vector3D& position, float& height) const;
    // The cells within reach of a circle: rows firstRow..endRow-1 and columns
    // firstColumn..endColumn-1. All four are 0 for a radius of 0 or less or a
    // zero scale.
    void cellRange(const Vector3D& position, float radius, int& firstRow, int& endRow, int& firstColumn,
                   int& endColumn) const;
    // Triangle 0 then 1 of every cell of cellRange, rows then columns, up to
    // `capacity`; the number written. Triangles beyond the capacity are left
    // out silently: callers pass room for their largest radius.
    unsigned trianglesInRadius(const Vector3D& position, float radius, Triangle* triangles, unsigned capacity) const;
    // The first triangle hit by the segment from start to end (`direction` is
    // the unit direction), walking the cells under the segment from start.
    bool intersectSegment(const Vector3D& start, const Vector3D& end, const Vector3D& direction,
                          Vector3D& hit) const;
    // The sphere reaches within `margin` of the ground (its height under the
    // centre, 0 off the map) or of a triangle near it. `count` is the number of
    // triangles gathered into the scratch array.
    bool touchesSphere(const Sphere& sphere, float margin, Triangle* scratch, unsigned capacity,
                       unsigned& count) const;
    // The sphere pushed out of the triangles near it (faces, then edges), and
    // at last lifted onto the triangle under it (or to its radius above height
    // 0 off the map) when it is still too low.
    Sphere constrainSphere(const Sphere& sphere, Triangle* scratch, unsigned capacity, unsigned& count) const;

private:
    struct Cell {
        Vector3D faceNormal[2];
        bool diagonal = false;
    };

    bool isSample(int row, int column, const char16_t* function) const;
    bool isCell(int row, int column, const char16_t* function) const;
    std::size_t sampleIndex(int row, int column) const;
    std::size_t cellIndex(int row, int column) const;
    Vector3D worldPosition(int row, int column) const;
    // Grid coordinates of a world point; false for a zero scale in x or z.
    bool gridCoordinates(const Vector3D& position, float& gx, float& gz) const;
    // Those coordinates and the cell holding them; false (row and column
    // untouched) when the point lies off the grid.
    bool gridCell(const Vector3D& position, float& gx, float& gz, int& row, int& column) const;
    // The grid points (i, j) of triangle 0 or 1 of a cell, in corner order.
    void trianglePoints(int row, int column, int triangle, Point points[3]) const;
    // The height under the position, 0 off the map.
    float groundHeight(const Vector3D& position) const;
    void computeVertexNormals(std::vector<Vector3D>& normals) const;

    Size2D m_resolution;
    std::vector<float> m_height;
    std::vector<Cell> m_cells;
    Vector3D m_scale;
    bool m_verticesValid = false;
    std::vector<Vector3D> m_vertices;
    Box m_bounds;
    Vector2D m_diagonalNormals[4];
};

}  // namespace math
