#pragma once
// Font: a bitmap font made of 2D billboards, one glyph per character code, each
// cut out of a texture by its texture coordinates. It knows its glyphs and five
// metrics (spacing, baseline, height, ascent, strikeout height), measures
// characters and strings, and draws a character or a string through the canvas,
// optionally revealing only the start of the string and animating each character.
//
// Glyphs: the glyph of code c sits in slot c - 33, so only the codes 33 to 288
// have glyphs; codes below 33 (the space and the control characters), codes above
// 288 and empty slots have none. Such a character measures -1 as an advance and is
// given the space width (0.6 times the advance of "o") in string measures; it
// draws nothing.
//
// Definition (read): "file" (the glyph file, relative to the database folder:
// a script whose value is an array of ( character: "x" billboard: ( ... ) )
// dictionaries), "name", "spacing", "baseline", "scale" (default [ 1 1 ]),
// "ascent" (default height - baseline), "strikeoutHeight" (default ascent / 2).
// The height is the tallest glyph in texels times the scale's y.
//
// Binary record (little-endian): name (Symbol), spacing, baseline, ascent,
// strikeoutHeight (floats), a byte counting texture sections; per section the
// texture's name (Symbol) and a 16-bit glyph count; per glyph its 16-bit code,
// uLeft, uRight, vFirst, vSecond, size (two floats), scale (two floats) and its
// anchor without the baseline (two floats). The height is not stored: the reader
// computes it from the glyphs (without a definition's scale).

#include <cstdint>
#include <cstdio>

#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/RenderState.h"

class Billboard2D;
class KorveldDatabase;
class Texture;

namespace animation {
class AnimationState;
}
namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}
namespace text {
class TextAnimation;
}
namespace video {
class Canvas;
}

class Font {
public:
    static constexpr unsigned FIRST_CODE = 33;
    static constexpr unsigned GLYPH_SLOTS = 256;
    static constexpr unsigned LAST_CODE = FIRST_CODE + GLYPH_SLOTS - 1;   // 288

    Font();
    // Deletes every glyph.
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The definition; the database gives the folder of the glyph file and the
    // textures of the glyphs.
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // One binary record. False, with one log line, when it is cut short or
    // malformed; the glyphs read so far stay.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // False, with one log line, when a write fails or there are more sections
    // or glyphs than the record can count.
    bool serialize(std::FILE* file) const;

    // A glyph in the slot of the code: not centred, anchored at `anchor` plus the
    // baseline, initial scale `scale`; the height grows to the glyph's height in
    // texels. A code outside 33 to 288 is skipped with a warning; a glyph already
    // in the slot is replaced and deleted.
    void addGlyph(unsigned code, Texture* texture, float uLeft, float uRight, float vFirst, float vSecond,
                  const math::Vector2D& size, const math::Vector2D& scale, const math::Vector2D& anchor);
    // The glyph of the code, or null.
    Billboard2D* glyph(unsigned code) const;
    unsigned glyphCount() const;

    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }
    float spacing() const { return m_spacing; }
    float baseline() const { return m_baseline; }
    float height() const { return m_height; }
    float ascent() const { return m_ascent; }
    float strikeoutHeight() const { return m_strikeoutHeight; }
    void setSpacing(float spacing) { m_spacing = spacing; }
    void setAscent(float ascent) { m_ascent = ascent; }
    void setStrikeoutHeight(float height) { m_strikeoutHeight = height; }

    // ---- measuring ------------------------------------------------------------------------------
    // fixedWidth when fixed; -1 without a glyph; else the glyph's size.x x initialScale.x.
    float characterAdvance(unsigned code, bool fixed = false, float fixedWidth = 0.0f) const;
    // 0.6 x the advance of "o".
    float spaceWidth(bool fixed = false, float fixedWidth = 0.0f) const;
    // The advances (the space width for those of 0 or less) plus the spacing
    // between each two neighbouring characters; 0 for the empty string.
    float stringWidth(const String& text, bool fixed = false, float fixedWidth = 0.0f) const;

    // ---- drawing --------------------------------------------------------------------------------
    // The glyph of the code with its anchor on `position`, its initial scale
    // multiplied by `scale` for the call; the state (or none) scales about half
    // the advance and half the ascent. Nothing without a glyph.
    void drawCharacter(unsigned code, video::Canvas& canvas, const math::Vector2D& scale,
                       const math::Vector2D& position, bool snapToPixel, const animation::AnimationState* state,
                       video::RenderState::BlendStyle blend, bool fixed, float fixedWidth) const;
    // The string from `position`, advancing by this font's measures and drawing
    // glyphFont's glyphs. A character is drawn while the advance before it is
    // below visibleFraction of the string's (scaled) width. The animation (or
    // none) lifts each character on its wave and plays its definition per
    // character.
    void drawText(const String& text, video::Canvas& canvas, const math::Vector2D& scale,
                  const math::Vector2D& position, bool snapToPixel, float visibleFraction, const Font& glyphFont,
                  const text::TextAnimation* animation, video::RenderState::BlendStyle blend, bool fixed,
                  float fixedWidth) const;
    // drawText of the whole string with this font's glyphs, no animation, the
    // normal blend style and no fixed width.
    void drawString(const String& text, video::Canvas& canvas, const math::Vector2D& scale,
                    const math::Vector2D& position, bool snapToPixel) const;

    // Makes the device texture of every glyph's texture now.
    void preload() const;

private:
    void deleteGlyphs();
    // The glyph of a definition's entry; false when the entry is skipped.
    bool readGlyph(KorveldDatabase* database, const bang::Dictionary& entry, unsigned index);
    // Puts the glyph into the slot of the code (deleting one there) and grows
    // the height by its texel height.
    void placeGlyph(unsigned code, Billboard2D* glyph);

    Symbol m_name;
    Billboard2D* m_glyphs[GLYPH_SLOTS] = {};
    float m_spacing = 0.0f;
    float m_baseline = 0.0f;
    float m_height = 0.0f;
    float m_ascent = 0.0f;
    float m_strikeoutHeight = 0.0f;
};
