/*
 * Implements TextStyle's copying, dictionary reading, binary record writing and reading, scaled
 * metrics and multi-pass line drawing. Font names go through styleFontNamed, so look-ups and their
 * log lines happen in one place. serialize and deserialize must walk the flag bits in the same
 * order, because each value is only present when its bit is set. Each metric and draw call goes
 * through measuringFont, which lets a font-less style measure 0 and log its absence only once. The
 * style owns its animation: copies make a new one and the destructor deletes it.
 */
#include "text/TextStyle.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "file/Serialization.h"
#include "math/BinaryRecord.h"
#include "misc/Log.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "video/Canvas.h"
#include "video/TextAnimation.h"

namespace text {

namespace {

const char16_t* const STYLE_READER = u"text::TextStyle::read";
const char16_t* const STYLE_RECORD = u"text::TextStyle::deserialize";

// The font of the name in the database's factory, or null (reported once per
// name by the factory, or here when there is no database).
Font* styleFontNamed(KorveldDatabase* database, Symbol name, const char16_t* user) {
    // With no database there is nothing to search, so the failure is logged here and null is
    // returned.
    if (database) return database->fontFactory()->fontForReader(name, user);
    logReportf(u"%s: no asset database to find the font '%s' in", user, name.text() ? name.text() : u"");
    return nullptr;
}

// A style without a font is written with the empty symbol as its font name.
Symbol fontName(const Font* font) { return font ? font->name() : Symbol::empty(); }

bool writeColor(const Color& color, std::FILE* file) { return color.serialize(file); }

}  // namespace

TextStyle::TextStyle() {
    m_font = findFontByName(Symbol(), u"text::TextStyle");
    // A failed default look-up counts as reported, so measuringFont stays silent for this style.
    m_missingFontReported = m_font == nullptr;
}

// The flag stays false, so a null font here is logged by the first metric or draw call.
TextStyle::TextStyle(Font* font) : m_font(font) {}

// Members start from their initialisers, so m_animation is null and setAnimation inside operator=
// has nothing stale to delete.
TextStyle::TextStyle(const TextStyle& other) { *this = other; }

TextStyle& TextStyle::operator=(const TextStyle& other) {
    if (&other == this) return *this;
    m_font = other.m_font;
    m_alignment = other.m_alignment;
    m_scale = other.m_scale;
    m_color = other.m_color;
    // Each style owns its animation and deletes it in the destructor, so sharing the other's
    // pointer would free it twice; a deep copy is made instead.
    TextAnimation* animation = nullptr;
    if (other.m_animation) {
        animation = new TextAnimation();
        animation->copyFrom(*other.m_animation);
    }
    setAnimation(animation);
    m_background = other.m_background;
    m_backgroundPosition = other.m_backgroundPosition;
    m_backgroundColor = other.m_backgroundColor;
    m_dropShadowPosition = other.m_dropShadowPosition;
    m_dropShadowColor = other.m_dropShadowColor;
    m_dropShadow = other.m_dropShadow;
    m_renderText = other.m_renderText;
    m_visible = other.m_visible;
    m_underline = other.m_underline;
    m_underlineColor = other.m_underlineColor;
    m_strikeout = other.m_strikeout;
    m_snapToPixel = other.m_snapToPixel;
    m_blend = other.m_blend;
    m_textureStyle = other.m_textureStyle;
    m_fixedWidthEnabled = other.m_fixedWidthEnabled;
    m_fixedWidth = other.m_fixedWidth;
    m_missingFontReported = other.m_missingFontReported;
    return *this;
}

TextStyle::~TextStyle() { delete m_animation; }

void TextStyle::setFont(Font* font) {
    m_font = font;
    // A newly given font restarts reporting, so a null here is logged once on first use.
    m_missingFontReported = false;
}

void TextStyle::setFont(KorveldDatabase* database, Symbol name) {
    m_font = styleFontNamed(database, name, u"text::TextStyle::setFont");
    m_missingFontReported = m_font == nullptr;
}

void TextStyle::setLookedUpFont(Font* font) {
    m_font = font;
    m_missingFontReported = font == nullptr;
}

void TextStyle::setAnimation(TextAnimation* animation) {
    // Passing the current animation must not delete it.
    if (animation == m_animation) return;
    delete m_animation;
    m_animation = animation;
}

// ---- reading and writing ---------------------------------------------------------------------------

void TextStyle::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    // Static symbols are built once and reused on every read.
    static const Symbol FONT(u"font");
    static const Symbol ALIGNMENT(u"alignment");
    static const Symbol SCALE(u"scale");
    static const Symbol COLOR(u"color");
    static const Symbol LAYOUT(u"layout");
    static const Symbol BACKGROUND(u"background");
    static const Symbol BACKGROUND_POSITION(u"backgroundPosition");
    static const Symbol BACKGROUND_COLOR(u"backgroundColor");
    static const Symbol DROP_SHADOW(u"dropShadow");
    static const Symbol DROP_SHADOW_POSITION(u"dropShadowPosition");
    static const Symbol DROP_SHADOW_COLOR(u"dropShadowColor");
    static const Symbol RENDER_TEXT(u"renderText");
    static const Symbol UNDERLINE(u"underline");
    static const Symbol UNDERLINE_COLOR(u"underlineColor");
    static const Symbol STRIKEOUT(u"strikeout");
    static const Symbol SNAP_TO_PIXEL(u"snapToPixel");
    static const Symbol BLEND(u"blend");
    static const Symbol TEXTURE_STYLE(u"textureStyle");
    static const Symbol FIXED_WIDTH(u"fixedWidth");

    Symbol name;
    if (bang::lookup(dictionary, FONT, bang::TYPE_SYMBOL, name, STYLE_READER)) {
        m_font = styleFontNamed(database, name, STYLE_READER);
        m_missingFontReported = m_font == nullptr;
    }
    bang::lookup(dictionary, ALIGNMENT, bang::TYPE_ARRAY, m_alignment, STYLE_READER);
    bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, m_scale, STYLE_READER);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, STYLE_READER);
    bang::Dictionary layout;
    // A layout dictionary builds a new animation that replaces, and deletes, the previous one.
    if (bang::lookup(dictionary, LAYOUT, bang::TYPE_DICT, layout, STYLE_READER)) {
        auto* animation = new TextAnimation();
        animation->read(layout);
        setAnimation(animation);
    }
    // A background name the factory lacks leaves m_background null, and draw then skips the
    // background pass.
    if (bang::lookup(dictionary, BACKGROUND, bang::TYPE_SYMBOL, name, STYLE_READER))
        m_background = styleFontNamed(database, name, STYLE_READER);
    bang::lookup(dictionary, BACKGROUND_POSITION, bang::TYPE_ARRAY, m_backgroundPosition, STYLE_READER);
    bang::lookup(dictionary, BACKGROUND_COLOR, bang::TYPE_ARRAY, m_backgroundColor, STYLE_READER);
    bang::lookup(dictionary, DROP_SHADOW, bang::TYPE_SYMBOL, m_dropShadow, STYLE_READER);
    bang::lookup(dictionary, DROP_SHADOW_POSITION, bang::TYPE_ARRAY, m_dropShadowPosition, STYLE_READER);
    bang::lookup(dictionary, DROP_SHADOW_COLOR, bang::TYPE_ARRAY, m_dropShadowColor, STYLE_READER);
    bang::lookup(dictionary, RENDER_TEXT, bang::TYPE_SYMBOL, m_renderText, STYLE_READER);
    bang::lookup(dictionary, UNDERLINE, bang::TYPE_NUM, m_underline, STYLE_READER);
    bang::lookup(dictionary, UNDERLINE_COLOR, bang::TYPE_ARRAY, m_underlineColor, STYLE_READER);
    bang::lookup(dictionary, STRIKEOUT, bang::TYPE_NUM, m_strikeout, STYLE_READER);
    bang::lookup(dictionary, SNAP_TO_PIXEL, bang::TYPE_SYMBOL, m_snapToPixel, STYLE_READER);
    if (bang::lookup(dictionary, BLEND, bang::TYPE_SYMBOL, name, STYLE_READER))
        m_blend = video::RenderState::blendStyleFromName(name);
    if (bang::lookup(dictionary, TEXTURE_STYLE, bang::TYPE_SYMBOL, name, STYLE_READER))
        m_textureStyle = video::RenderState::textureColorOpFromName(name);
    // fixedWidth turns the mode on only when the key is present; without the key the enabled state
    // stays as it was.
    if (bang::lookup(dictionary, FIXED_WIDTH, bang::TYPE_NUM, m_fixedWidth, STYLE_READER)) m_fixedWidthEnabled = true;
}

// Only values that differ from their defaults set a flag and are written; booleans are carried by
// their flag bits alone.
bool TextStyle::serialize(std::FILE* file) const {
    const math::Vector2D origin(0.0f, 0.0f);
    std::uint32_t flags = 0;
    if (m_alignment != math::Vector2D(0.5f, 0.5f)) flags |= FLAG_ALIGNMENT;
    if (m_scale != math::Vector2D(1.0f, 1.0f)) flags |= FLAG_SCALE;
    if (m_color != OPAQUE_WHITE) flags |= FLAG_COLOR;
    if (m_background) flags |= FLAG_BACKGROUND;
    if (m_backgroundPosition != origin) flags |= FLAG_BACKGROUND_POSITION;
    if (m_backgroundColor != OPAQUE_WHITE) flags |= FLAG_BACKGROUND_COLOR;
    if (m_dropShadowPosition != origin) flags |= FLAG_DROP_SHADOW_POSITION;
    if (m_dropShadowColor != OPAQUE_WHITE) flags |= FLAG_DROP_SHADOW_COLOR;
    if (m_dropShadow) flags |= FLAG_DROP_SHADOW;
    if (m_renderText) flags |= FLAG_RENDER_TEXT;
    if (m_visible) flags |= FLAG_VISIBLE;
    if (m_underline != 0.0f) flags |= FLAG_UNDERLINE;
    if (m_underlineColor != OPAQUE_WHITE) flags |= FLAG_UNDERLINE_COLOR;
    if (m_strikeout != 0.0f) flags |= FLAG_STRIKEOUT;
    if (m_snapToPixel) flags |= FLAG_SNAP_TO_PIXEL;
    if (m_blend != video::RenderState::BLEND_NORMAL) flags |= FLAG_BLEND;
    if (m_textureStyle != video::RenderState::TEXTURE_STYLE_NORMAL) flags |= FLAG_TEXTURE_STYLE;
    if (m_fixedWidthEnabled) flags |= FLAG_FIXED_WIDTH;

    // The font name and the flag word always come first; every value after them is written only if
    // its bit is set, in bit order.
    if (!fontName(m_font).serialize(file) || !file::serializeUInt(flags, file)) return false;
    if ((flags & FLAG_ALIGNMENT) && !math::writeVector2D(m_alignment, file)) return false;
    if ((flags & FLAG_SCALE) && !math::writeVector2D(m_scale, file)) return false;
    if ((flags & FLAG_COLOR) && !writeColor(m_color, file)) return false;
    if ((flags & FLAG_BACKGROUND) && !fontName(m_background).serialize(file)) return false;
    if ((flags & FLAG_BACKGROUND_POSITION) && !math::writeVector2D(m_backgroundPosition, file)) return false;
    if ((flags & FLAG_BACKGROUND_COLOR) && !writeColor(m_backgroundColor, file)) return false;
    if ((flags & FLAG_DROP_SHADOW_POSITION) && !math::writeVector2D(m_dropShadowPosition, file)) return false;
    if ((flags & FLAG_DROP_SHADOW_COLOR) && !writeColor(m_dropShadowColor, file)) return false;
    if ((flags & FLAG_UNDERLINE) && !file::serializeFloat(m_underline, file)) return false;
    if ((flags & FLAG_UNDERLINE_COLOR) && !writeColor(m_underlineColor, file)) return false;
    if ((flags & FLAG_STRIKEOUT) && !file::serializeFloat(m_strikeout, file)) return false;
    // Blend is written as one byte and texture style as a 32-bit int, matching the 1- and 4-byte
    // takes in deserialize.
    if ((flags & FLAG_BLEND) && !file::serializeUChar(static_cast<unsigned char>(m_blend), file)) return false;
    if ((flags & FLAG_TEXTURE_STYLE) && !file::serializeInt(static_cast<int>(m_textureStyle), file)) return false;
    if ((flags & FLAG_FIXED_WIDTH) && !file::serializeFloat(m_fixedWidth, file)) return false;
    return true;
}

bool TextStyle::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    // Read into a fresh style, taken over only when the whole record is there.
    TextStyle fresh(nullptr);
    Symbol name;
    // The font name is held until the whole record is read, so a truncated record triggers no font
    // look-up.
    if (!name.deserialize(buffer)) return false;
    math::RecordReader record;
    // Each take requests the byte size of the next value: 4 for the flags or a float, 8 for a
    // vector, 16 for a colour and 1 for the blend.
    if (!record.take(buffer, 4, STYLE_RECORD)) return false;
    const std::uint32_t flags = static_cast<std::uint32_t>(record.nextInt());

    // When a bit is clear the lambda returns true without reading, so fresh keeps its default
    // value; it returns false only if the buffer runs short.
    const auto takeVector = [&](std::uint32_t bit, math::Vector2D& out) {
        if (!(flags & bit)) return true;
        if (!record.take(buffer, 8, STYLE_RECORD)) return false;
        out = record.nextVector2D();
        return true;
    };
    const auto takeColor = [&](std::uint32_t bit, Color& out) {
        if (!(flags & bit)) return true;
        if (!record.take(buffer, 16, STYLE_RECORD)) return false;
        out.m_r = record.nextFloat();
        out.m_g = record.nextFloat();
        out.m_b = record.nextFloat();
        out.m_a = record.nextFloat();
        return true;
    };
    const auto takeFloat = [&](std::uint32_t bit, float& out) {
        if (!(flags & bit)) return true;
        if (!record.take(buffer, 4, STYLE_RECORD)) return false;
        out = record.nextFloat();
        return true;
    };

    if (!takeVector(FLAG_ALIGNMENT, fresh.m_alignment) || !takeVector(FLAG_SCALE, fresh.m_scale) ||
        !takeColor(FLAG_COLOR, fresh.m_color))
        return false;
    Symbol backgroundName;
    const bool hasBackground = (flags & FLAG_BACKGROUND) != 0;
    // The background name sits between the colour and the background position, matching the bit
    // order serialize writes.
    if (hasBackground && !backgroundName.deserialize(buffer)) return false;
    if (!takeVector(FLAG_BACKGROUND_POSITION, fresh.m_backgroundPosition) ||
        !takeColor(FLAG_BACKGROUND_COLOR, fresh.m_backgroundColor) ||
        !takeVector(FLAG_DROP_SHADOW_POSITION, fresh.m_dropShadowPosition) ||
        !takeColor(FLAG_DROP_SHADOW_COLOR, fresh.m_dropShadowColor) || !takeFloat(FLAG_UNDERLINE, fresh.m_underline) ||
        !takeColor(FLAG_UNDERLINE_COLOR, fresh.m_underlineColor) || !takeFloat(FLAG_STRIKEOUT, fresh.m_strikeout))
        return false;
    if (flags & FLAG_BLEND) {
        if (!record.take(buffer, 1, STYLE_RECORD)) return false;
        fresh.m_blend = record.nextByte();
    }
    if (flags & FLAG_TEXTURE_STYLE) {
        if (!record.take(buffer, 4, STYLE_RECORD)) return false;
        fresh.m_textureStyle = static_cast<video::RenderState::TextureStyle>(record.nextInt());
    }
    // The enabled state comes from the bit itself, and the width follows only when the bit is set.
    fresh.m_fixedWidthEnabled = (flags & FLAG_FIXED_WIDTH) != 0;
    if (!takeFloat(FLAG_FIXED_WIDTH, fresh.m_fixedWidth)) return false;
    // These four booleans have no payload; their bits are their values.
    fresh.m_dropShadow = (flags & FLAG_DROP_SHADOW) != 0;
    fresh.m_renderText = (flags & FLAG_RENDER_TEXT) != 0;
    fresh.m_visible = (flags & FLAG_VISIBLE) != 0;
    fresh.m_snapToPixel = (flags & FLAG_SNAP_TO_PIXEL) != 0;

    // Look-ups run only after every value has been read, and a missing font counts as reported
    // because styleFontNamed or the factory has already logged it.
    fresh.m_font = styleFontNamed(database, name, STYLE_RECORD);
    fresh.m_missingFontReported = fresh.m_font == nullptr;
    if (hasBackground) fresh.m_background = styleFontNamed(database, backgroundName, STYLE_RECORD);
    *this = fresh;
    // Records carry no animation, so copying fresh over this style also deletes any animation it
    // had.
    return true;
}

// ---- the animation -----------------------------------------------------------------------------------

void TextStyle::updateAnimation(float step) {
    if (m_animation) m_animation->update(step);
}

void TextStyle::restartAnimation() {
    // Restarting rewinds the animation's clock to 0; a style without an animation is left alone.
    if (m_animation) m_animation->animationTime = 0.0f;
}

// ---- metrics -------------------------------------------------------------------------------------------

const Font* TextStyle::measuringFont() const {
    // The flag is mutable so that const metric calls can record that the one log line has been
    // written.
    if (m_font) return m_font;
    if (!m_missingFontReported) {
        m_missingFontReported = true;
        logReport(u"text::TextStyle: a text style without a font measures 0 and draws nothing");
    }
    return nullptr;
}

float TextStyle::width(const String& text) const {
    const Font* font = measuringFont();
    // The font's width is scaled by scale.x: a 40-pixel string at scale (2, 1) measures 80.
    return font ? font->stringWidth(text, m_fixedWidthEnabled, m_fixedWidth) * m_scale.x : 0.0f;
}

float TextStyle::height() const {
    const Font* font = measuringFont();
    return font ? font->height() * m_scale.y : 0.0f;
}

float TextStyle::ascent() const {
    const Font* font = measuringFont();
    return font ? font->ascent() * m_scale.y : 0.0f;
}

float TextStyle::characterAdvance(unsigned code) const {
    const Font* font = measuringFont();
    return font ? font->characterAdvance(code, m_fixedWidthEnabled, m_fixedWidth) * m_scale.x : 0.0f;
}

// Example: w = 80, h = 20, alignment (0.5, 0.5) and point (100, 50) give the rectangle (60, 40,
// 80, 20).
math::Rectangle TextStyle::bounds(const String& text, const math::Vector2D& point) const {
    const float w = width(text);
    const float h = height();
    return math::Rectangle(point.x - w * m_alignment.x, point.y - h * m_alignment.y, w, h);
}

// ---- drawing ---------------------------------------------------------------------------------------------

void TextStyle::drawPass(video::Canvas& canvas, const String& text, const math::Vector2D& at, float visibleFraction,
                         const Font& glyphFont) const {
    // Only draw calls this, after measuringFont has returned non-null, so m_font is set here.
    m_font->drawText(text, canvas, m_scale, at, m_snapToPixel, visibleFraction, glyphFont, m_animation, m_blend,
                     m_fixedWidthEnabled, m_fixedWidth);
}

void TextStyle::draw(video::Canvas& canvas, const String& text, float visibleFraction) const {
    // Hidden styles and empty strings draw nothing, not even the underline or strikeout.
    if (!m_visible || text.numChars() == 0) return;
    const Font* font = measuringFont();
    if (!font) return;
    const float w = width(text);
    // With w = 80, ascent 16 and alignment (0.5, 0.5), the origin is (-40, -8).
    const math::Vector2D origin(-m_alignment.x * w, -m_alignment.y * ascent());

    // The style pushes its own texture style only when no caller has pushed one, so an outer
    // override wins; the matching pop is at the end.
    const bool ownTextureStyle = !canvas.hasTextureStyleOverride();
    if (ownTextureStyle) canvas.pushTextureStyleOverride(m_textureStyle);

    // Passes run shadow, background, then main text, so each later pass is drawn over the earlier
    // ones; every pass pushes and pops the colour so its tint does not leak into the next.
    if (m_dropShadow) {
        canvas.pushColor();
        canvas.multiplyColor(m_dropShadowColor);
        drawPass(canvas, text, origin + m_dropShadowPosition, visibleFraction, *font);
        canvas.popColor();
    }
    if (m_background) {
        canvas.pushColor();
        canvas.multiplyColor(m_backgroundColor);
        drawPass(canvas, text, origin + m_backgroundPosition, visibleFraction, *m_background);
        canvas.popColor();
    }
    if (m_renderText) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
        drawPass(canvas, text, origin, visibleFraction, *font);
        if (m_underline > 0.0f) {
            // The underline sits UNDERLINE_DROP below the origin's y and spans the full width w
            // whatever visibleFraction is.
            const float y = origin.y - UNDERLINE_DROP;
            canvas.drawLine(math::Vector2D(origin.x, y), math::Vector2D(origin.x + w, y), m_underlineColor,
                            m_underline, false);
        }
        if (m_strikeout > 0.0f) {
            // The strikeout is placed at the font's strikeout height above the origin and spans
            // the full width.
            const float y = origin.y + font->strikeoutHeight();
            canvas.drawLine(math::Vector2D(origin.x, y), math::Vector2D(origin.x + w, y), OPAQUE_WHITE, m_strikeout,
                            false);
        }
        canvas.popColor();
    }

    if (ownTextureStyle) canvas.popTextureStyleOverride();
}

void TextStyle::drawLines(video::Canvas& canvas, const String& text, float visibleFraction) const {
    const float step = height();
    // The loop runs to i == n so the text after the last line feed is drawn; "ab\ncd" draws "ab"
    // at y = 0 and "cd" at y = -height.
    const unsigned n = text.numChars();
    unsigned start = 0;
    float y = 0.0f;
    for (unsigned i = 0; i <= n; ++i) {
        if (i < n && text.charAt(i) != u'\n') continue;
        const String line(text.substring(start), i - start);
        // Each line gets its own pushed matrix, so translations do not add up; y steps down by one
        // height after every line, including empty ones that draw skips.
        canvas.pushMatrix();
        canvas.translateXY(0.0f, y);
        draw(canvas, line, visibleFraction);
        canvas.popMatrix();
        y -= step;
        start = i + 1;
    }
}

}  // namespace text
