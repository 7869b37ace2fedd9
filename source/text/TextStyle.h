#pragma once
// text::TextStyle: how one line of text looks and where it sits relative to a
// point: the font, the alignment, the scale, the colour, an optional wave
// animation, an optional background pass in a second font, an optional drop
// shadow, underline and strikeout rules, pixel snapping, the blend style, the
// texture style and a fixed-width mode. It draws exactly one line (drawLines
// breaks at line feeds) and gives the scaled metrics its users lay text out with.
//
// The origin of a line is the drawing point of its first character, on the
// line's baseline. The alignment moves the text left by alignment.x of its width
// and down by alignment.y of its ascent; the underline runs 3 pixels below the
// origin, the strikeout at the font's strikeout height above it.
//
// A style without a font (a font name the factory lacks) measures 0 and draws
// nothing; the first time it is asked it says so in one log line.
//
// Binary record: the font name (Symbol), a 32-bit flag word, then the values of
// the set bits in bit order: 0 alignment, 1 scale, 2 colour, 3 background font
// name, 4 background position, 5 background colour, 6 drop-shadow position,
// 7 drop-shadow colour, 11 underline, 12 underline colour, 13 strikeout,
// 15 blend (one byte), 16 texture style (32 bits), 17 fixed width. Bits 8, 9, 10
// and 14 are the booleans dropShadow, renderText, visible and snapToPixel
// themselves. A default style is its font name and the flags 0x4600. The
// animation is not stored.

#include <cstdint>
#include <cstdio>

#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/RenderState.h"

class Font;
class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}
namespace video {
class Canvas;
}

namespace text {

class TextAnimation;

class TextStyle {
public:
    // Flag bits of the binary record.
    enum Flag : std::uint32_t {
        FLAG_ALIGNMENT = 0x1,
        FLAG_SCALE = 0x2,
        FLAG_COLOR = 0x4,
        FLAG_BACKGROUND = 0x8,
        FLAG_BACKGROUND_POSITION = 0x10,
        FLAG_BACKGROUND_COLOR = 0x20,
        FLAG_DROP_SHADOW_POSITION = 0x40,
        FLAG_DROP_SHADOW_COLOR = 0x80,
        FLAG_DROP_SHADOW = 0x100,
        FLAG_RENDER_TEXT = 0x200,
        FLAG_VISIBLE = 0x400,
        FLAG_UNDERLINE = 0x800,
        FLAG_UNDERLINE_COLOR = 0x1000,
        FLAG_STRIKEOUT = 0x2000,
        FLAG_SNAP_TO_PIXEL = 0x4000,
        FLAG_BLEND = 0x8000,
        FLAG_TEXTURE_STYLE = 0x10000,
        FLAG_FIXED_WIDTH = 0x20000,
    };
    // The distance of the underline below the origin.
    static constexpr float UNDERLINE_DROP = 3.0f;

    // The current asset database's default font ("font").
    TextStyle();
    // The font given (null: none).
    explicit TextStyle(Font* font);
    // Every field; the animation is copied deeply.
    TextStyle(const TextStyle& other);
    TextStyle& operator=(const TextStyle& other);
    // Deletes the animation.
    ~TextStyle();

    // ---- reading and writing ----------------------------------------------------------------
    // The style keys of a dictionary ("font", "alignment", "scale", "color",
    // "layout", "background", "backgroundPosition", "backgroundColor",
    // "dropShadow", "dropShadowPosition", "dropShadowColor", "renderText",
    // "underline", "underlineColor", "strikeout", "snapToPixel", "blend",
    // "textureStyle", "fixedWidth"); absent keys change nothing. Font names are
    // looked up in the database's font factory.
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    bool serialize(std::FILE* file) const;
    // One record, its font names looked up in the database's font factory.
    // False, with one log line, when the record is cut short; the style is then
    // left as it was.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);

    // ---- fields -----------------------------------------------------------------------------------
    Font* font() const { return m_font; }
    void setFont(Font* font);
    // The font of that name in the database's font factory (null when missing).
    void setFont(KorveldDatabase* database, Symbol name);
    // The result of a font look-up that has reported a missing font itself, so
    // that the style does not report it again.
    void setLookedUpFont(Font* font);
    const math::Vector2D& alignment() const { return m_alignment; }
    void setAlignment(const math::Vector2D& alignment) { m_alignment = alignment; }
    const math::Vector2D& scale() const { return m_scale; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    TextAnimation* animation() const { return m_animation; }
    // Takes ownership; the previous animation is deleted.
    void setAnimation(TextAnimation* animation);
    Font* background() const { return m_background; }
    void setBackground(Font* font) { m_background = font; }
    const math::Vector2D& backgroundPosition() const { return m_backgroundPosition; }
    void setBackgroundPosition(const math::Vector2D& position) { m_backgroundPosition = position; }
    const Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color) { m_backgroundColor = color; }
    bool dropShadow() const { return m_dropShadow; }
    void setDropShadow(bool on) { m_dropShadow = on; }
    const math::Vector2D& dropShadowPosition() const { return m_dropShadowPosition; }
    void setDropShadowPosition(const math::Vector2D& position) { m_dropShadowPosition = position; }
    const Color& dropShadowColor() const { return m_dropShadowColor; }
    void setDropShadowColor(const Color& color) { m_dropShadowColor = color; }
    bool renderText() const { return m_renderText; }
    void setRenderText(bool on) { m_renderText = on; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    float underline() const { return m_underline; }
    void setUnderline(float thickness) { m_underline = thickness; }
    const Color& underlineColor() const { return m_underlineColor; }
    void setUnderlineColor(const Color& color) { m_underlineColor = color; }
    float strikeout() const { return m_strikeout; }
    void setStrikeout(float thickness) { m_strikeout = thickness; }
    bool snapToPixel() const { return m_snapToPixel; }
    void setSnapToPixel(bool on) { m_snapToPixel = on; }
    video::RenderState::BlendStyle blend() const { return m_blend; }
    void setBlend(video::RenderState::BlendStyle blend) { m_blend = blend; }
    video::RenderState::TextureStyle textureStyle() const { return m_textureStyle; }
    void setTextureStyle(video::RenderState::TextureStyle style) { m_textureStyle = style; }
    bool isFixedWidthEnabled() const { return m_fixedWidthEnabled; }
    void setFixedWidthEnabled(bool on) { m_fixedWidthEnabled = on; }
    float fixedWidth() const { return m_fixedWidth; }
    void setFixedWidth(float width) { m_fixedWidth = width; }

    // ---- the animation ----------------------------------------------------------------------------
    void updateAnimation(float step);
    void restartAnimation();

    // ---- metrics, scaled ----------------------------------------------------------------------------
    float width(const String& text) const;
    // The font's full height (line spacing, bounds, cursors).
    float height() const;
    // The font's ascent (vertical alignment).
    float ascent() const;
    float characterAdvance(unsigned code) const;
    // (point.x - w x alignment.x, point.y - h x alignment.y, w, h) with w the
    // text's width and h the height.
    math::Rectangle bounds(const String& text, const math::Vector2D& point) const;

    // ---- drawing ---------------------------------------------------------------------------------------
    // The text as one line placed by the alignment around the current origin:
    // drop shadow, background, then the main text with its rules. Only the
    // characters that start within visibleFraction of the width are drawn (the
    // rules always span the whole width). Unless a caller has pushed a texture
    // style on the canvas, the style's own is in force while it draws.
    void draw(video::Canvas& canvas, const String& text, float visibleFraction = 1.0f) const;
    // Each line of the text (split at line feeds) drawn with draw, the first at
    // the origin and each next one a height lower.
    void drawLines(video::Canvas& canvas, const String& text, float visibleFraction = 1.0f) const;

private:
    // The font, or null after the one report of its absence.
    const Font* measuringFont() const;
    void drawPass(video::Canvas& canvas, const String& text, const math::Vector2D& at, float visibleFraction,
                  const Font& glyphFont) const;

    Font* m_font = nullptr;
    math::Vector2D m_alignment{0.5f, 0.5f};
    math::Vector2D m_scale{1.0f, 1.0f};
    Color m_color;
    TextAnimation* m_animation = nullptr;
    Font* m_background = nullptr;
    math::Vector2D m_backgroundPosition{0.0f, 0.0f};
    Color m_backgroundColor;
    math::Vector2D m_dropShadowPosition{0.0f, 0.0f};
    Color m_dropShadowColor;
    bool m_dropShadow = false;
    bool m_renderText = true;
    bool m_visible = true;
    float m_underline = 0.0f;
    Color m_underlineColor;
    float m_strikeout = 0.0f;
    bool m_snapToPixel = true;
    video::RenderState::BlendStyle m_blend = video::RenderState::BLEND_NORMAL;
    video::RenderState::TextureStyle m_textureStyle = video::RenderState::TEXTURE_STYLE_NORMAL;
    bool m_fixedWidthEnabled = false;
    float m_fixedWidth = 0.0f;
    // Whether the absence of a font has been reported (by this style or by the
    // look-up that left it without one).
    mutable bool m_missingFontReported = false;
};

}  // namespace text
