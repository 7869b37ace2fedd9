/*
 * Implements Font's table of 256 owned billboard slots and three ways to fill it: read parses a
 * definition and its glyph file, deserialize parses a binary record, and addGlyph places one
 * glyph. All three end in placeGlyph, which takes ownership of the glyph and grows the height.
 * serialize writes the record that deserialize reads, grouping glyphs by texture. The measuring
 * methods build on characterAdvance, and drawText walks a string with them, while drawCharacter
 * draws each glyph by changing its billboard's scale and the canvas translation for the call.
 */
#include "text/Font.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "container/Vector.h"
#include "file/Serialization.h"
#include "framework/ListFile.h"
#include "math/BinaryRecord.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/AnimationState.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/TextAnimation.h"

namespace {

const char16_t* const FONT_READER = u"Font::read";

const char16_t* fontNameText(Symbol name) { return name.text() ? name.text() : u""; }

// The texel height of a glyph: its texture coordinates' v span times the
// texture's width in texels.
float glyphTexelHeight(const Billboard2D& glyph) {
    return std::fabs(glyph.texCoord(1).y - glyph.texCoord(0).y) * glyph.textureWidth();
}

}  // namespace

Font::Font() = default;

Font::~Font() { deleteGlyphs(); }

void Font::deleteGlyphs() {
    // Each slot is set to null as it is freed, so no slot points at a deleted glyph.
    for (Billboard2D*& glyph : m_glyphs) {
        delete glyph;
        glyph = nullptr;
    }
}

// ---- reading a definition --------------------------------------------------------------------------

void Font::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    // The symbols are function statics, so they are made once, on the first read.
    static const Symbol FILE(u"file");
    static const Symbol NAME(u"name");
    static const Symbol SPACING(u"spacing");
    static const Symbol BASELINE(u"baseline");
    static const Symbol SCALE(u"scale");
    static const Symbol ASCENT(u"ascent");
    static const Symbol STRIKEOUT_HEIGHT(u"strikeoutHeight");

    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, FONT_READER);
    bang::lookup(dictionary, SPACING, bang::TYPE_NUM, m_spacing, FONT_READER);
    // The baseline is read before the glyph file because readGlyph raises each glyph's centre by
    // it.
    bang::lookup(dictionary, BASELINE, bang::TYPE_NUM, m_baseline, FONT_READER);
    // The default stays when the definition has no "scale".
    math::Vector2D scale(1.0f, 1.0f);
    bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, scale, FONT_READER);

    String file;
    if (!bang::lookup(dictionary, FILE, bang::TYPE_STRING, file, FONT_READER)) {
        logReportf(u"%s: the font '%s' names no glyph \"file\"; it has no glyphs", FONT_READER, fontNameText(m_name));
    } else if (!database) {
        logReportf(u"%s: no asset database to find the glyph file of the font '%s'", FONT_READER,
                   fontNameText(m_name));
    } else {
        // The glyph file is found relative to the database's path, joined with a slash. readGlyph
        // gets each entry's index for its warnings.
        const String path = database->path() + u"/" + file;
        framework::forEachListedDictionary(FONT_READER, path, [&](unsigned index, const bang::Dictionary& entry) {
            readGlyph(database, entry, index);
        });
    }

    // The definition's scale replaces each glyph's initial scale rather than multiplying it. It
    // does multiply the height, which placeGlyph set to the tallest texel height: glyphs 32 texels
    // tall with a scale of [1 0.5] give a height of 16.
    for (Billboard2D* glyph : m_glyphs)
        if (glyph) glyph->setInitialScale(scale);
    m_height *= scale.y;

    // The ascent default needs the scaled height, and the strikeout default needs the final
    // ascent, so these steps must keep this order. For example, a height of 16 and a baseline of 4
    // give an ascent of 12 and a strikeout height of 6 when neither is given.
    m_ascent = m_height - m_baseline;
    bang::lookup(dictionary, ASCENT, bang::TYPE_NUM, m_ascent, FONT_READER);
    m_strikeoutHeight = m_ascent * 0.5f;
    bang::lookup(dictionary, STRIKEOUT_HEIGHT, bang::TYPE_NUM, m_strikeoutHeight, FONT_READER);
}

bool Font::readGlyph(KorveldDatabase* database, const bang::Dictionary& entry, unsigned index) {
    static const Symbol CHARACTER(u"character");
    static const Symbol BILLBOARD(u"billboard");

    String character;
    bang::lookup(entry, CHARACTER, bang::TYPE_STRING, character, FONT_READER);
    // Only the first character of the string counts; an empty string skips the entry.
    if (character.numChars() == 0) {
        logReportf(u"WARNING - %s: glyph %u of the font '%s' has no \"character\"; skipped", FONT_READER, index,
                   fontNameText(m_name));
        return false;
    }
    const unsigned code = character.charAt(0);
    if (code < FIRST_CODE || code > LAST_CODE) {
        logReportf(u"WARNING - %s: glyph %u of the font '%s' has the code %u, outside %u to %u; skipped", FONT_READER,
                   index, fontNameText(m_name), code, FIRST_CODE, LAST_CODE);
        return false;
    }
    bang::Dictionary definition;
    if (!bang::lookup(entry, BILLBOARD, bang::TYPE_DICT, definition, FONT_READER)) {
        logReportf(u"WARNING - %s: glyph %u of the font '%s' has no \"billboard\"; skipped", FONT_READER, index,
                   fontNameText(m_name));
        return false;
    }
    // The glyph is allocated only after every check passes, so a skipped entry allocates nothing.
    auto* glyph = new Billboard2D();
    glyph->read(database, definition);
    // The billboard's own centre is raised by the baseline, as addGlyph does with its anchor.
    glyph->setCenter(glyph->center() + math::Vector2D(0.0f, m_baseline));
    placeGlyph(code, glyph);
    return true;
}

void Font::placeGlyph(unsigned code, Billboard2D* glyph) {
    // Callers check the code's range first, so the index lies between 0 and 255: code 65 goes to
    // slot 32.
    Billboard2D*& slot = m_glyphs[code - FIRST_CODE];
    // Any glyph already in the slot is deleted. The height only ever grows, so a taller glyph that
    // was replaced still counts toward it.
    delete slot;
    slot = glyph;
    m_height = std::fmax(m_height, glyphTexelHeight(*glyph));
}

void Font::addGlyph(unsigned code, Texture* texture, float uLeft, float uRight, float vFirst, float vSecond,
                    const math::Vector2D& size, const math::Vector2D& scale, const math::Vector2D& anchor) {
    if (code < FIRST_CODE || code > LAST_CODE) {
        logReportf(u"WARNING - Font::addGlyph: the font '%s' has no slot for the code %u (only %u to %u); skipped",
                   fontNameText(m_name), code, FIRST_CODE, LAST_CODE);
        return;
    }
    auto* glyph = new Billboard2D();
    glyph->setTexture(texture);
    // The corners go uLeft-vFirst, uLeft-vSecond, uRight-vSecond, uRight-vFirst. serialize takes
    // uLeft and vFirst from corner 0, uRight from corner 3 and vSecond from corner 1, so records
    // read back the same only while this order holds.
    glyph->setTexCoord(0, math::Vector2D(uLeft, vFirst));
    glyph->setTexCoord(1, math::Vector2D(uLeft, vSecond));
    glyph->setTexCoord(2, math::Vector2D(uRight, vSecond));
    glyph->setTexCoord(3, math::Vector2D(uRight, vFirst));
    glyph->setSize(size);
    glyph->setInitialScale(scale);
    glyph->setCentered(false);
    glyph->setCenter(anchor + math::Vector2D(0.0f, m_baseline));
    placeGlyph(code, glyph);
}

Billboard2D* Font::glyph(unsigned code) const {
    if (code < FIRST_CODE || code > LAST_CODE) return nullptr;
    return m_glyphs[code - FIRST_CODE];
}

unsigned Font::glyphCount() const {
    unsigned count = 0;
    for (const Billboard2D* glyph : m_glyphs)
        if (glyph) ++count;
    return count;
}

// ---- the binary record ------------------------------------------------------------------------------

bool Font::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    const char16_t* const reader = u"Font::deserialize";
    // The name comes first and is read by its own Symbol reader; if that fails, the method returns
    // before any metric changes.
    if (!m_name.deserialize(buffer)) return false;
    math::RecordReader header;
    // The header is 17 bytes: four 4-byte floats and the one-byte section count.
    if (!header.take(buffer, 17, reader)) return false;
    m_spacing = header.nextFloat();
    m_baseline = header.nextFloat();
    m_ascent = header.nextFloat();
    m_strikeoutHeight = header.nextFloat();
    const unsigned sections = header.nextByte();

    // Without a database, every texture stays null and each named texture is logged.
    TextureManager* textures = database ? database->textureManager() : nullptr;
    for (unsigned section = 0; section < sections; ++section) {
        Symbol textureName;
        if (!textureName.deserialize(buffer)) return false;
        math::RecordReader count;
        if (!count.take(buffer, 2, reader)) return false;
        // The count is two bytes, low byte first: the bytes 3 and 1 make 259.
        const unsigned glyphs = count.nextByte() | (static_cast<unsigned>(count.nextByte()) << 8);
        Texture* texture = nullptr;
        // An empty or textless name leaves the section's glyphs without a texture, which is how
        // serialize writes a null texture.
        if (textureName != Symbol::empty() && textureName.text()) {
            if (textures)
                texture = textures->texture(textureName);
            else
                logReportf(u"%s: no asset database for the texture '%s' of the font '%s'", reader,
                           textureName.text(), fontNameText(m_name));
        }
        for (unsigned i = 0; i < glyphs; ++i) {
            math::RecordReader record;
            // Each glyph record is 42 bytes: a 2-byte code, four 4-byte coordinates and three
            // 8-byte vectors.
            if (!record.take(buffer, 42, reader)) return false;
            const unsigned code = record.nextByte() | (static_cast<unsigned>(record.nextByte()) << 8);
            const float uLeft = record.nextFloat();
            const float uRight = record.nextFloat();
            const float vFirst = record.nextFloat();
            const float vSecond = record.nextFloat();
            const math::Vector2D size = record.nextVector2D();
            const math::Vector2D scale = record.nextVector2D();
            const math::Vector2D anchor = record.nextVector2D();
            // addGlyph drops a code that is out of range, but its 42 bytes are already consumed,
            // so the next record still lines up. addGlyph also adds back the baseline just read to
            // the anchor and grows the height.
            addGlyph(code, texture, uLeft, uRight, vFirst, vSecond, size, scale, anchor);
        }
    }
    return true;
}

bool Font::serialize(std::FILE* file) const {
    const char16_t* const writer = u"Font::serialize";
    // The sections: the glyphs' textures in the order of their first glyph.
    container::Vector<Texture*> textures;
    // A null texture forms a section of its own and is found by indexOf like any other.
    for (const Billboard2D* glyph : m_glyphs)
        if (glyph && textures.indexOf(glyph->texture()) < 0) textures.put(glyph->texture());
    // The section count is written as one byte, so 255 textures is the most a record can hold.
    if (textures.size() > 255) {
        logReportf(u"%s: the font '%s' has glyphs on %u textures, more than a record holds", writer,
                   fontNameText(m_name), textures.size());
        return false;
    }
    if (!m_name.serialize(file)) return false;
    const float metrics[4] = {m_spacing, m_baseline, m_ascent, m_strikeoutHeight};
    if (!math::writeFloats(metrics, 4, file)) return false;
    if (!file::serializeUChar(static_cast<unsigned char>(textures.size()), file)) return false;
    for (unsigned section = 0; section < textures.size(); ++section) {
        Texture* texture = textures.get(section);
        const Symbol textureName = texture ? texture->name() : Symbol::empty();
        if (!textureName.serialize(file)) return false;
        unsigned count = 0;
        for (const Billboard2D* glyph : m_glyphs)
            if (glyph && glyph->texture() == texture) ++count;
        // At most 256 glyphs can share a section, so the count fits the 16-bit field.
        if (!file::serializeUShort(static_cast<unsigned short>(count), file)) return false;
        // This loop walks the slots in order with the same test as the counting loop above, so the
        // written count matches the records that follow.
        for (unsigned slot = 0; slot < GLYPH_SLOTS; ++slot) {
            const Billboard2D* glyph = m_glyphs[slot];
            if (!glyph || glyph->texture() != texture) continue;
            if (!file::serializeUShort(static_cast<unsigned short>(slot + FIRST_CODE), file)) return false;
            // The baseline is taken back out of the centre, so deserialize, which adds it in
            // addGlyph, restores the same centre.
            const math::Vector2D anchor = glyph->center() - math::Vector2D(0.0f, m_baseline);
            const float values[10] = {glyph->texCoord(0).x, glyph->texCoord(3).x, glyph->texCoord(0).y,
                                      glyph->texCoord(1).y, glyph->size().x,      glyph->size().y,
                                      glyph->initialScale().x, glyph->initialScale().y, anchor.x, anchor.y};
            if (!math::writeFloats(values, 10, file)) return false;
        }
    }
    return true;
}

// ---- measuring -------------------------------------------------------------------------------------------

float Font::characterAdvance(unsigned code, bool fixed, float fixedWidth) const {
    // A fixed width is returned even for codes that have no glyph.
    if (fixed) return fixedWidth;
    const Billboard2D* found = glyph(code);
    if (!found) return -1.0f;
    // For example, a glyph 10 wide with an initial scale of 1.5 advances 15.
    return found->size().x * found->initialScale().x;
}

float Font::spaceWidth(bool fixed, float fixedWidth) const { return characterAdvance(u'o', fixed, fixedWidth) * 0.6f; }

float Font::stringWidth(const String& text, bool fixed, float fixedWidth) const {
    const unsigned n = text.numChars();
    float width = 0.0f;
    for (unsigned i = 0; i < n; ++i) {
        float advance = characterAdvance(text.charAt(i), fixed, fixedWidth);
        // A missing glyph gives -1 and is replaced by the space width. With 'a' and 'b' 8 wide,
        // 'o' 10 wide and a spacing of 1, "a b" measures 8 + 1 + 6 + 1 + 8 = 24.
        if (advance <= 0.0f) advance = spaceWidth(fixed, fixedWidth);
        width += advance;
        // Spacing goes only between characters, never after the last one.
        if (i + 1 < n) width += m_spacing;
    }
    return width;
}

// ---- drawing ---------------------------------------------------------------------------------------------

void Font::drawCharacter(unsigned code, video::Canvas& canvas, const math::Vector2D& scale,
                         const math::Vector2D& position, bool snapToPixel, const animation::AnimationState* state,
                         video::RenderState::BlendStyle blend, bool fixed, float fixedWidth) const {
    Billboard2D* g = glyph(code);
    if (!g) return;
    // Every draw of this font shares the glyph's billboard, so the scale is changed only for this
    // call and the kept value is put back after rendering.
    const math::Vector2D kept = g->initialScale();
    g->setInitialScale(math::Vector2D(scale.x * kept.x, scale.y * kept.y));

    math::Vector2D at = position;
    if (snapToPixel)
        at.set(static_cast<float>(math::round(position.x)), static_cast<float>(math::round(position.y)));
    canvas.translateXY(at.x, at.y);
    math::Vector2D pivot(0.0f, 0.0f);
    if (state) {
        // The shift of half the advance and half the ascent, times (1 − scale), makes the state
        // scale about that point rather than the anchor. For example, an advance of 20 and a state
        // scale of 0.5 shift the glyph by 5.
        pivot.set(characterAdvance(code, fixed, fixedWidth) * 0.5f * (1.0f - state->scale.x),
                  m_ascent * 0.5f * (1.0f - state->scale.y));
        canvas.translateXY(pivot.x, pivot.y);
        state->apply(canvas);
    }
    // The blend style stays set on the glyph after the draw.
    g->setBlendStyle(blend);
    g->render(canvas);

    // The undoing runs in the reverse order of the setup, so the canvas matrix ends where it
    // began.
    g->setInitialScale(kept);
    if (state) {
        state->unapply(canvas);
        canvas.translateXY(-pivot.x, -pivot.y);
    }
    canvas.translateXY(-at.x, -at.y);
}

void Font::drawText(const String& text, video::Canvas& canvas, const math::Vector2D& scale,
                    const math::Vector2D& position, bool snapToPixel, float visibleFraction, const Font& glyphFont,
                    const text::TextAnimation* animation, video::RenderState::BlendStyle blend, bool fixed,
                    float fixedWidth) const {
    float x = position.x;
    float y = position.y;
    if (snapToPixel) {
        x = static_cast<float>(math::round(x));
        y = static_cast<float>(math::round(y));
        // Snapping rounds the starting point and snaps the canvas's own translation, inside a push
        // that the pop at the end undoes.
        canvas.pushMatrix();
        canvas.snapTranslation();
    }
    // The limit and the running advance are both scaled by scale.x. For "ab" with glyphs 10 wide,
    // a spacing of 2 and a visibleFraction of 0.5, the limit is 11: 'a' at 0 is drawn and 'b' at
    // 12 is not.
    const float limit = stringWidth(text, fixed, fixedWidth) * visibleFraction * scale.x;
    float drawn = 0.0f;
    const unsigned n = text.numChars();
    for (unsigned i = 0; i < n; ++i) {
        const unsigned code = text.charAt(i);
        float offset = 0.0f;
        if (animation) {
            // The wave offset depends on where the character lands under the world matrix, not on
            // its index, and it moves only y.
            const float screenX =
                canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector3D(x, 0.0f, 0.0f)).x;
            offset = animation->characterOffset(screenX);
        }
        if (limit > drawn) {
            animation::AnimationState state;
            const animation::AnimationState* characterState = nullptr;
            if (animation && animation->animation()) {
                // The state is evaluated by character index, and only when the animation has a
                // definition.
                animation->evaluateCharacter(state, i);
                characterState = &state;
            }
            // glyphFont draws the glyphs while this font supplies the measures, so the two fonts
            // may differ.
            glyphFont.drawCharacter(code, canvas, scale, math::Vector2D(x, y + offset), snapToPixel, characterState,
                                    blend, fixed, fixedWidth);
        }
        float advance = characterAdvance(code, fixed, fixedWidth);
        if (advance <= 0.0f) advance = spaceWidth(fixed, fixedWidth);
        // The advance and the spacing are measured with this font and then multiplied by scale.x.
        advance = (advance + m_spacing) * scale.x;
        x += advance;
        drawn += advance;
    }
    if (snapToPixel) canvas.popMatrix();
}

void Font::drawString(const String& text, video::Canvas& canvas, const math::Vector2D& scale,
                      const math::Vector2D& position, bool snapToPixel) const {
    drawText(text, canvas, scale, position, snapToPixel, 1.0f, *this, nullptr, video::RenderState::BLEND_NORMAL, false,
             0.0f);
}

void Font::preload() const {
    for (const Billboard2D* glyph : m_glyphs)
        if (glyph && glyph->texture()) glyph->texture()->createDeviceObjects();
}
