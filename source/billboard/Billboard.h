#pragma once
// Billboard: a textured quad described by data, the most used picture element
// of the program (skeleton nodes, scene items, glyphs, rich-text nodes,
// particle emitters, terrain decorations, widgets). This is the shared base of
// Billboard2D (a 2D position, drawn on the screen) and Billboard3D (a 3D
// position, alpha and depth tests, an alignment).
//
// Every billboard can be built on a named prototype: a 2D billboard of the
// asset database's Billboard2DManager. A definition names its prototype under
// "prototype" and states only what differs; the binary record stores only the
// fields that differ from the prototype (or from the empty billboard).
//
// Fields and their defaults (every constructor sets these first):
//   name            empty      the prototype the billboard was built on
//   texture         none       owned by the texture manager, never by the billboard
//   size            (0, 0)     width and height before scaling
//   initialColor    white      multiplied into the texture
//   initialScale    (1, 1)
//   initialRotation 0          degrees
//   blendStyle      "normal"
//   textureStyle    "normal"
//   texCoords       all (0, 0) corners 0 to 3
//   centered        true       the quad is centred on the drawing position
//   center          (0, 0)     the anchor, from corner 1 in unscaled units, used when not centred
//   flip            0          bit 1 horizontal, bit 2 vertical
//
// The whole texture has the coordinates corner 0 (0, 0), corner 1 (0, 1),
// corner 2 (1, 1), corner 3 (1, 0). In the quad's own frame corner 0 is the
// upper left, 1 the lower left, 2 the lower right and 3 the upper right.
//
// Dictionary keys: "prototype", "texture", "initialColor", "initialScale",
// "initialRotation", "blend", "textureStyle", "size", "center", "subRect"
// (left, right, top, bottom in texels), "texCoords", "flip" ("H" and/or "V"),
// "centered". A key of the wrong type is skipped with one log line.
//
// Binary record (little-endian): a byte, 1 when the billboard has a name (then
// the name follows) or 0 (then its texture's name follows), the name in the
// Symbol binary form, tagged fields, the end tag 255. Tags 0 to 9 are the base
// fields below, each written only when it differs from the comparison base (an
// empty Billboard2D, given the prototype's definition when there is a name);
// tags 10 and up belong to the derived class. The texture is not stored when
// there is a name: the reader takes the prototype's. A record that ends early
// is an error result with one log line. A billboard with neither a name nor a
// texture is still written (flag 0, the empty name), with one warning.

#include <cstdint>
#include <cstdio>

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/Renderable.h"
#include "video/RenderState.h"

class KorveldDatabase;
class Texture;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

class Billboard : public video::Renderable {
public:
    // Flip bits.
    static constexpr std::uint8_t FLIP_HORIZONTAL = 1;
    static constexpr std::uint8_t FLIP_VERTICAL = 2;

    // Record tags of the base fields.
    enum Tag : unsigned char {
        TAG_SIZE = 0,
        TAG_INITIAL_COLOR = 1,
        TAG_INITIAL_SCALE = 2,
        TAG_INITIAL_ROTATION = 3,
        TAG_BLEND_STYLE = 4,
        TAG_TEXTURE_STYLE = 5,
        TAG_TEX_COORDS = 6,
        TAG_CENTERED = 7,
        TAG_CENTER = 8,
        TAG_FLIP = 9,
        TAG_FIRST_DERIVED = 10,
        TAG_END = 255,
    };

    // Defaults, then setDefinition(database, name).
    Billboard(KorveldDatabase* database, Symbol name);
    // Defaults, the texture, then fitToTexture.
    explicit Billboard(Texture* texture);
    // Defaults only (no texture, texture coordinates all zero).
    Billboard();
    Billboard(const Billboard&) = default;
    Billboard& operator=(const Billboard&) = default;

    // ---- virtual operations, in slot order -----------------------------------------------
    ~Billboard() override = default;
    void update(float step) override {}
    void render(video::Canvas& canvas) override = 0;
    // See the algorithm in Billboard.cpp; the derived classes read their own
    // keys after calling this.
    virtual void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // "prototype" when named, "texture" when textured, then always the other
    // base keys; the derived classes add theirs after calling this.
    virtual void write(bang::Dictionary& dictionary) const;
    // Reads the value of a tag of 10 and up; a tag the class does not know
    // consumes nothing. False when the buffer runs out.
    virtual bool deserializeDerived(KorveldDatabase* database, file::BufferBinary& buffer, unsigned char tag) = 0;
    // Writes the derived tags that differ from the class's comparison base.
    virtual bool serializeDerived(KorveldDatabase* database, std::FILE* file) const = 0;

    // ---- binary record ------------------------------------------------------------------
    // Reads one record into this billboard (callers give a newly made empty
    // one). False, with one log line, when the record is cut short; the fields
    // read so far stay.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // False, with one log line, when a write fails.
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    // ---- definition and copying ---------------------------------------------------------------
    // Copies the database's 2D billboard of the name (a placeholder, reported
    // once, when it has none), then takes the name. Without a database or a
    // billboard manager nothing is copied (one log line) but the name is taken.
    void setDefinition(KorveldDatabase* database, Symbol name);
    // All the base fields of another billboard.
    void copyFrom(const Billboard& other);
    // The whole texture, size = its width on both axes, scale (1, 1). Nothing
    // (one log line) without a texture.
    void fitToTexture();
    void resetTexCoords();
    // Texture coordinates of a rectangle given in texels of the texture's width.
    // Nothing (one log line) without a texture.
    void setSubRect(int left, int right, int top, int bottom);

    // ---- fields -----------------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    Texture* texture() const { return m_texture; }
    void setTexture(Texture* texture) { m_texture = texture; }
    const math::Vector2D& size() const { return m_size; }
    void setSize(const math::Vector2D& size) { m_size = size; }
    const Color& initialColor() const { return m_initialColor; }
    void setInitialColor(const Color& color) { m_initialColor = color; }
    const math::Vector2D& initialScale() const { return m_initialScale; }
    void setInitialScale(const math::Vector2D& scale) { m_initialScale = scale; }
    float initialRotation() const { return m_initialRotation; }
    void setInitialRotation(float degrees) { m_initialRotation = degrees; }
    video::RenderState::BlendStyle blendStyle() const { return m_blendStyle; }
    void setBlendStyle(video::RenderState::BlendStyle style) { m_blendStyle = style; }
    video::RenderState::TextureStyle textureStyle() const { return m_textureStyle; }
    void setTextureStyle(video::RenderState::TextureStyle code) { m_textureStyle = code; }
    // Corner 0 to 3, as stored (no flips).
    const math::Vector2D& texCoord(unsigned corner) const { return m_texCoords[corner & 3]; }
    void setTexCoord(unsigned corner, const math::Vector2D& uv) { m_texCoords[corner & 3] = uv; }
    bool isCentered() const { return m_centered; }
    void setCentered(bool centered) { m_centered = centered; }
    const math::Vector2D& center() const { return m_center; }
    void setCenter(const math::Vector2D& center) { m_center = center; }
    std::uint8_t flip() const { return m_flip; }
    void setFlip(std::uint8_t bits) { m_flip = bits; }
    // flip := flip xor mask.
    void toggleFlip(std::uint8_t mask) { m_flip = static_cast<std::uint8_t>(m_flip ^ mask); }

    // ---- flip strings -------------------------------------------------------------------------------
    // Each "H" or "h" sets bit 1, each "V" or "v" bit 2; other characters are ignored.
    static std::uint8_t parseFlip(const String& text);
    // "H" for bit 1, then "V" for bit 2.
    static String flipString(std::uint8_t bits);

    // ---- geometry of drawing ------------------------------------------------------------------------
    // The texture coordinates as drawn: a horizontal flip exchanges u between
    // corners 0 and 3 and between 1 and 2; a vertical flip exchanges v between
    // corners 0 and 1 and between 2 and 3.
    void flippedTexCoords(math::Vector2D out[4]) const;
    // The anchor as drawn: when not centred, mirrored inside the size on the
    // flipped axes.
    math::Vector2D flippedCenter() const;
    // Alpha 1, blend style neither additive nor modulate, and an opaque texture
    // (or none: an untextured quad is plain white).
    bool isOpaque() const;
    // The unrotated rectangle around the drawing position: size x scale, centred
    // or placed by the (unflipped) scaled center.
    math::Rectangle bounds() const;

    // The texture's width in texels (its current image's, loaded when the size
    // is not known yet); 0 without a texture. Texture coordinates times it are
    // texels.
    float textureWidth() const;

protected:
    Symbol m_name;
    Texture* m_texture = nullptr;
    math::Vector2D m_size{0.0f, 0.0f};
    Color m_initialColor{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector2D m_initialScale{1.0f, 1.0f};
    float m_initialRotation = 0.0f;
    video::RenderState::BlendStyle m_blendStyle = video::RenderState::BLEND_NORMAL;
    video::RenderState::TextureStyle m_textureStyle = video::RenderState::TEXTURE_STYLE_NORMAL;
    math::Vector2D m_texCoords[4];
    bool m_centered = true;
    math::Vector2D m_center{0.0f, 0.0f};
    std::uint8_t m_flip = 0;
};
