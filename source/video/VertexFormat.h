#pragma once
// The four vertex layouts all drawing uses, and the conversions of colours and
// matrices to the device's forms.
//
// Layouts (flexible vertex format codes; 32-bit little-endian fields in this
// order):
//   0x102  x, y, z; u, v                              20 bytes  TexturedVertex
//   0x142  x, y, z; colour; u, v                      24 bytes  ColoredTexturedVertex
//   0x112  x, y, z; nx, ny, nz; u, v                  32 bytes  NormalTexturedVertex
//   0x152  x, y, z; nx, ny, nz; colour; u, v          36 bytes  NormalColoredTexturedVertex
// A colour is one packed ARGB word (alpha in the top byte), so that in memory
// its bytes are blue, green, red, alpha. New vertices are all zero, with colour
// 0xFFFFFFFF and normal (0, 1, 0) where the layout has them. The vertex
// renderer's vertex types 0 to 3 are these layouts in the order above.
//
// The canvas's matrices act on column vectors, the device's on row vectors: a
// matrix goes to the device transposed, and comes back the same way.

#include <cstdint>

#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "platform/GraphicsDevice.h"

namespace video {

constexpr std::uint32_t FORMAT_TEXTURED = 0x102;
constexpr std::uint32_t FORMAT_COLORED_TEXTURED = 0x142;
constexpr std::uint32_t FORMAT_NORMAL_TEXTURED = 0x112;
constexpr std::uint32_t FORMAT_NORMAL_COLORED_TEXTURED = 0x152;

// The format of a vertex type 0 to 3; 0 for any other type.
std::uint32_t vertexFormatOfType(std::uint32_t type);

struct TexturedVertex {
    TexturedVertex() = default;
    TexturedVertex(float x_, float y_, float z_, float u_, float v_) : x(x_), y(y_), z(z_), u(u_), v(v_) {}
    TexturedVertex(const math::Vector3D& position, const math::Vector2D& uv)
        : x(position.x), y(position.y), z(position.z), u(uv.x), v(uv.y) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

struct ColoredTexturedVertex {
    ColoredTexturedVertex() = default;
    ColoredTexturedVertex(float x_, float y_, float z_, std::uint32_t color_, float u_, float v_)
        : x(x_), y(y_), z(z_), color(color_), u(u_), v(v_) {}
    ColoredTexturedVertex(const math::Vector3D& position, std::uint32_t color_, const math::Vector2D& uv)
        : x(position.x), y(position.y), z(position.z), color(color_), u(uv.x), v(uv.y) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

struct NormalTexturedVertex {
    NormalTexturedVertex() = default;
    NormalTexturedVertex(float x_, float y_, float z_, float nx_, float ny_, float nz_, float u_, float v_)
        : x(x_), y(y_), z(z_), nx(nx_), ny(ny_), nz(nz_), u(u_), v(v_) {}
    NormalTexturedVertex(const math::Vector3D& position, const math::Vector3D& normal, const math::Vector2D& uv)
        : x(position.x), y(position.y), z(position.z), nx(normal.x), ny(normal.y), nz(normal.z), u(uv.x), v(uv.y) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 1.0f;
    float nz = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

struct NormalColoredTexturedVertex {
    NormalColoredTexturedVertex() = default;
    NormalColoredTexturedVertex(float x_, float y_, float z_, float nx_, float ny_, float nz_, std::uint32_t color_,
                                float u_, float v_)
        : x(x_), y(y_), z(z_), nx(nx_), ny(ny_), nz(nz_), color(color_), u(u_), v(v_) {}
    NormalColoredTexturedVertex(const math::Vector3D& position, const math::Vector3D& normal, std::uint32_t color_,
                                const math::Vector2D& uv)
        : x(position.x),
          y(position.y),
          z(position.z),
          nx(normal.x),
          ny(normal.y),
          nz(normal.z),
          color(color_),
          u(uv.x),
          v(uv.y) {}

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 1.0f;
    float nz = 0.0f;
    std::uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

static_assert(sizeof(TexturedVertex) == 20);
static_assert(sizeof(ColoredTexturedVertex) == 24);
static_assert(sizeof(NormalTexturedVertex) == 32);
static_assert(sizeof(NormalColoredTexturedVertex) == 36);

// (a*255) << 24 | (r*255) << 16 | (g*255) << 8 | (b*255), each product
// truncated toward zero, as Color::toPackedARGB.
std::uint32_t toPackedARGB(float red, float green, float blue, float alpha);

// A colour as the device takes it for materials and lights: four floats.
platform::DeviceColor toColorValue(const Color& color);

// The matrix in the device's layout (transposed), and back.
void toDeviceMatrix(const math::Matrix& matrix, float device[16]);
math::Matrix fromDeviceMatrix(const float device[16]);

}  // namespace video
