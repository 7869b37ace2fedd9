#pragma once
// shape::Shape: a flat, textured polygon mesh described by data: vertices with
// positions, colours and texture coordinates, index strips and fans over them,
// a texture, a colour, blend and texture styles and a 2D placement (position,
// scale, rotation in degrees). Shapes are named assets of the shape manager
// (shape::ShapeManager); the GUI's shape widgets draw them and scroll their
// texture coordinates. Drawing hands the shape to the canvas's renderShape.
//
// Defaults: no vertices, strips or fans, no texture, position (0, 0), scale
// (1, 1), rotation 0, colour opaque white, blend style "normal", texture style
// "normal". New vertices are at (0, 0, 0), opaque white, with texture
// coordinate (0, 0).
//
// Data form (every key optional, applied in this order):
//   "name"            symbol
//   "vertexPositions" array of [x y z]: as many vertices as entries, in place
//                     of the old ones
//   "vertexColors"    array of [r g b a]: the colour of vertex i from entry i
//   "uvs"             array of [u v]: the texture coordinate of vertex i
//   "strips", "fans"  arrays of dictionaries, each an index strip
//                     (shape::IndexStrip); the old strips or fans go
//   "texture"         symbol: the texture manager's texture (its placeholder
//                     and warning when missing)
//   "position", "scale"  [x y]
//   "rotation"        number, degrees
//   "color"           [r g b a]
//   "blend"           blend-style name
//   "textureStyle"    texture-style name
// Colour and texture-coordinate entries beyond the vertices are ignored (one
// log line); an entry of the wrong form is logged and leaves its vertex as it
// was. A key of the wrong type is logged and skipped.
//
// Drawing skips a strip or fan of two indices or fewer, and one that names a
// vertex the shape does not have (logged once per shape).

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/RenderState.h"
#include "video/Renderable.h"

class Database;
class Texture;

namespace bang {
class Dictionary;
}

namespace shape {

class IndexStrip;

class Shape : public video::Renderable {
public:
    Shape();
    // Frees the vertices, strips and fans.
    ~Shape() override;
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    // Takes over everything the other shape holds; the other is left empty.
    Shape(Shape&& other) noexcept;
    Shape& operator=(Shape&& other) noexcept;

    // ---- video::Renderable -----------------------------------------------------------------
    // The canvas's renderShape.
    void render(video::Canvas& canvas) override;

    // ---- vertices ----------------------------------------------------------------------------
    // count new vertices (the defaults above) in place of the old ones.
    void allocate(std::uint32_t count);
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(m_positions.size()); }
    // Vertex i's values; i below vertexCount.
    math::Vector3D& vertex(std::uint32_t i) { return m_positions[i]; }
    const math::Vector3D& vertex(std::uint32_t i) const { return m_positions[i]; }
    Color& color(std::uint32_t i) { return m_colors[i]; }
    const Color& color(std::uint32_t i) const { return m_colors[i]; }
    math::Vector2D& texCoord(std::uint32_t i) { return m_texCoords[i]; }
    const math::Vector2D& texCoord(std::uint32_t i) const { return m_texCoords[i]; }
    // Adds delta to every texture coordinate.
    void scrollTexCoords(const math::Vector2D& delta);
    // (min x, min y, max x - min x, max y - min y) of the vertices; the zero
    // rectangle without vertices.
    math::Rectangle bounds() const;

    // ---- strips and fans (owned) ------------------------------------------------------------
    void addStrip(IndexStrip* strip);
    void addFan(IndexStrip* fan);
    void deleteStrips();
    void deleteFans();
    unsigned stripCount() const { return static_cast<unsigned>(m_strips.size()); }
    unsigned fanCount() const { return static_cast<unsigned>(m_fans.size()); }
    const IndexStrip& strip(unsigned index) const { return *m_strips[index]; }
    IndexStrip& strip(unsigned index) { return *m_strips[index]; }
    const IndexStrip& fan(unsigned index) const { return *m_fans[index]; }
    IndexStrip& fan(unsigned index) { return *m_fans[index]; }
    // Whether every index of the strip names a vertex of the shape. The first
    // time a drawn strip fails, one log line names the shape.
    bool indexesVertices(const IndexStrip& strip) const;
    void reportBadStrip(const IndexStrip& strip) const;

    // ---- reading -------------------------------------------------------------------------------
    // The keys above; textures come from the database's texture manager.
    void read(Database* database, const bang::Dictionary& dictionary);

    // ---- the rest ------------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }
    // Owned by the texture manager; null for none.
    Texture* texture() const { return m_texture; }
    void setTexture(Texture* texture) { m_texture = texture; }
    const math::Vector2D& position() const { return m_position; }
    void setPosition(const math::Vector2D& position) { m_position = position; }
    const math::Vector2D& scale() const { return m_scale; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    float rotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }
    // The shape's own colour (color(i) is vertex i's).
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    video::RenderState::BlendStyle blendStyle() const { return m_blendStyle; }
    void setBlendStyle(video::RenderState::BlendStyle style) { m_blendStyle = style; }
    video::RenderState::TextureStyle textureStyle() const { return m_textureStyle; }
    void setTextureStyle(video::RenderState::TextureStyle style) { m_textureStyle = style; }

private:
    void readVertices(const bang::Dictionary& dictionary);
    void readStrips(const bang::Dictionary& dictionary, Symbol key, std::vector<std::unique_ptr<IndexStrip>>& into);

    Symbol m_name;
    std::vector<math::Vector3D> m_positions;
    std::vector<Color> m_colors;
    std::vector<math::Vector2D> m_texCoords;
    std::vector<std::unique_ptr<IndexStrip>> m_strips;
    std::vector<std::unique_ptr<IndexStrip>> m_fans;
    Texture* m_texture = nullptr;
    math::Vector2D m_position{0.0f, 0.0f};
    math::Vector2D m_scale{1.0f, 1.0f};
    float m_rotation = 0.0f;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    video::RenderState::BlendStyle m_blendStyle = video::RenderState::BLEND_NORMAL;
    video::RenderState::TextureStyle m_textureStyle = video::RenderState::TEXTURE_STYLE_NORMAL;
    // A bad strip of this shape has been logged.
    mutable bool m_reportedBadStrip = false;
};

}  // namespace shape
