/*
 * Reads, writes and adjusts the shared base fields of a textured quad in two forms: a dictionary
 * (read and write) and a tagged binary record (deserialize and serialize). A prototype name pulls
 * a definition from the database's Billboard2D manager through setDefinition, which copies every
 * base field with copyFrom. read and deserialize then lay only the keys or tags present over that
 * definition. serialize writes a field only when it differs from a fresh Billboard2D given the
 * same prototype, so the record is a difference that deserialize replays over the prototype.
 * Derived classes handle tags 10 and up through deserializeDerived and serializeDerived, and a
 * fully written record ends with TAG_END.
 */
#include "billboard/Billboard.h"

#include "bang/Array.h"
#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace {

// Context strings passed to the lookup and transfer reports, so each log line names the operation
// that failed.
constexpr const char16_t* BILLBOARD_READER = u"Billboard::read";
constexpr const char16_t* BILLBOARD_DESERIALIZE = u"Billboard::deserialize";
constexpr const char16_t* BILLBOARD_SERIALIZE = u"Billboard::serialize";

// The order must match the KEYS array in key(), because an enumerator's value is used directly as
// the index into it.
enum class BillboardKey {
    PROTOTYPE,
    TEXTURE,
    INITIAL_COLOR,
    INITIAL_SCALE,
    INITIAL_ROTATION,
    BLEND,
    TEXTURE_STYLE,
    SIZE,
    CENTER,
    SUB_RECT,
    TEX_COORDS,
    FLIP,
    CENTERED,
};

// The table is a function-local static, built on the first call; every enumerator needs a string
// at the same position.
const Symbol& key(BillboardKey which) {
    static const Symbol KEYS[] = {
        Symbol(u"prototype"),       Symbol(u"texture"), Symbol(u"initialColor"), Symbol(u"initialScale"),
        Symbol(u"initialRotation"), Symbol(u"blend"),   Symbol(u"textureStyle"), Symbol(u"size"),
        Symbol(u"center"),          Symbol(u"subRect"), Symbol(u"texCoords"),    Symbol(u"flip"),
        Symbol(u"centered"),
    };
    return KEYS[static_cast<int>(which)];
}

// Decides whether a billboard is built on a prototype: the name must have text and must differ
// from the empty symbol.
bool isNamed(Symbol name) { return name.text() && name != Symbol::empty(); }

// A null database yields a null manager, which callers take to mean that no prototype can be
// fetched.
Billboard2DManager* managerOf(KorveldDatabase* database) {
    return database ? database->billboard2DManager() : nullptr;
}

// The four corner coordinates as an array of four arrays of two numbers.
bool readTexCoords(const bang::Dictionary& dictionary, math::Vector2D out[4]) {
    bang::Array list;
    if (!bang::lookup(dictionary, key(BillboardKey::TEX_COORDS), bang::TYPE_ARRAY, list, BILLBOARD_READER))
        return false;
    // Parses into a temporary so that a malformed list leaves out untouched; elements past the
    // fourth are ignored.
    math::Vector2D read[4];
    // Testing the size first keeps the loop from asking for elements the list lacks, and the loop
    // stops at the first pair that fails.
    bool valid = list.size() >= 4;
    for (unsigned i = 0; valid && i < 4; ++i) valid = bang::tokenToVector2D(list.get(i), read[i], BILLBOARD_READER);
    if (!valid) {
        logReport(u"Billboard::read: \"texCoords\" needs four pairs of numbers; the key is skipped");
        return false;
    }
    for (unsigned i = 0; i < 4; ++i) out[i] = read[i];
    return true;
}

// "subRect": left, right, top, bottom, each rounded to the nearest whole number.
bool readSubRect(const bang::Dictionary& dictionary, int out[4]) {
    bang::Array list;
    if (!bang::lookup(dictionary, key(BillboardKey::SUB_RECT), bang::TYPE_ARRAY, list, BILLBOARD_READER)) return false;
    bool valid = list.size() >= 4;
    // out is filled as it goes, so a failure can leave it partly written; the caller uses it only
    // when the result is true.
    for (unsigned i = 0; valid && i < 4; ++i) {
        valid = list.get(i).type() == bang::TYPE_NUM;
        if (valid) out[i] = math::round(list.get(i).number());
    }
    if (!valid) logReport(u"Billboard::read: \"subRect\" needs four numbers; the key is skipped");
    return valid;
}

// Always returns false, so a failing read can end with return billboardReadFailed(...).
bool billboardReadFailed(const char16_t* expression) {
    file::reportFailedTransfer(BILLBOARD_DESERIALIZE, expression);
    return false;
}

bool billboardWriteFailed(const char16_t* expression) {
    file::reportFailedTransfer(BILLBOARD_SERIALIZE, expression);
    return false;
}

bool writeBillboardTag(unsigned char tag, std::FILE* file) {
    // The report runs only when the byte write fails, and the result is then false.
    return file::serializeUChar(tag, file) || billboardWriteFailed(u"fwrite( &tag, 1, 1, file ) == 1");
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

Billboard::Billboard() : m_name(Symbol::empty()) {}

// Delegating to the default constructor sets every default before the prototype is copied.
Billboard::Billboard(KorveldDatabase* database, Symbol name) : Billboard() { setDefinition(database, name); }

// With a null texture, fitToTexture only logs, so the texture coordinates stay all zero.
Billboard::Billboard(Texture* texture) : Billboard() {
    m_texture = texture;
    fitToTexture();
}

// ---- definition and copying -------------------------------------------------------------------------

void Billboard::setDefinition(KorveldDatabase* database, Symbol name) {
    if (Billboard2DManager* manager = managerOf(database))
        copyFrom(*manager->billboard(name));
    else
        logReport(String(u"Billboard::setDefinition: no asset database holds the billboard ") + name.toNonNullString());
    // Set after copyFrom, because copyFrom replaces m_name with the prototype's own name; the
    // requested name is kept even when nothing was copied.
    m_name = name;
}

void Billboard::copyFrom(const Billboard& other) {
    // Copying onto itself is skipped.
    if (&other == this) return;
    m_name = other.m_name;
    m_texture = other.m_texture;
    m_size = other.m_size;
    m_center = other.m_center;
    m_centered = other.m_centered;
    m_blendStyle = other.m_blendStyle;
    m_textureStyle = other.m_textureStyle;
    // A C array cannot be assigned as a whole, so the corners are copied one by one.
    for (int i = 0; i < 4; ++i) m_texCoords[i] = other.m_texCoords[i];
    m_flip = other.m_flip;
    m_initialColor = other.m_initialColor;
    m_initialScale = other.m_initialScale;
    m_initialRotation = other.m_initialRotation;
}

float Billboard::textureWidth() const {
    if (!m_texture) return 0.0f;
    TextureSimple* image = m_texture->simpleTexture();
    // A size of 0 means the image is not known yet; pixelBuffer() is called only so the size gets
    // filled in. For a 256-texel image the result is 256.0.
    if (image->size() == 0) image->pixelBuffer();
    return static_cast<float>(image->size());
}

void Billboard::fitToTexture() {
    if (!m_texture) {
        logReport(String(u"Billboard::fitToTexture: the billboard ") + m_name.toNonNullString() + u" has no texture");
        return;
    }
    // The coordinates are reset first, then the size is made square from the width alone; a
    // 256-wide texture gives size (256, 256).
    resetTexCoords();
    const float width = textureWidth();
    m_size.set(width, width);
    m_initialScale.set(1.0f, 1.0f);
}

// Corner 0 upper left, 1 lower left, 2 lower right, 3 upper right, covering the whole texture.
void Billboard::resetTexCoords() {
    m_texCoords[0].set(0.0f, 0.0f);
    m_texCoords[1].set(0.0f, 1.0f);
    m_texCoords[2].set(1.0f, 1.0f);
    m_texCoords[3].set(1.0f, 0.0f);
}

void Billboard::setSubRect(int left, int right, int top, int bottom) {
    const float w = textureWidth();
    // Guards the divisions below against a zero width.
    if (w <= 0.0f) {
        logReport(String(u"Billboard::setSubRect: the billboard ") + m_name.toNonNullString() + u" has no texture");
        return;
    }
    // All four edges, vertical ones included, are divided by the width. For width 256 with left
    // 64, right 128, top 0 and bottom 64, the corners are 0 (0.25, 0), 1 (0.25, 0.25), 2 (0.5,
    // 0.25) and 3 (0.5, 0).
    const float l = static_cast<float>(left) / w;
    const float r = static_cast<float>(right) / w;
    const float t = static_cast<float>(top) / w;
    const float b = static_cast<float>(bottom) / w;
    m_texCoords[0].set(l, t);
    m_texCoords[1].set(l, b);
    m_texCoords[2].set(r, b);
    m_texCoords[3].set(r, t);
}

// ---- flip strings --------------------------------------------------------------------------------------

std::uint8_t Billboard::parseFlip(const String& text) {
    // Bits are ORed, so repeats are harmless: "hV" and "HHvV" both give 3.
    std::uint8_t bits = 0;
    for (unsigned i = 0; i < text.numChars(); ++i) {
        const char16_t c = text.charAt(i);
        if (c == u'H' || c == u'h') bits |= FLIP_HORIZONTAL;
        if (c == u'V' || c == u'v') bits |= FLIP_VERTICAL;
    }
    return bits;
}

String Billboard::flipString(std::uint8_t bits) {
    // 3 gives "HV", 1 gives "H", and 0 gives the empty string.
    String text(u"");
    if (bits & FLIP_HORIZONTAL) text.concat(u'H');
    if (bits & FLIP_VERTICAL) text.concat(u'V');
    return text;
}

// ---- geometry ------------------------------------------------------------------------------------------

void Billboard::flippedTexCoords(math::Vector2D out[4]) const {
    // For the whole texture with only the horizontal bit, out is 0 (1, 0), 1 (1, 1), 2 (0, 1), 3
    // (0, 0): u swaps between corners 0 and 3 and between 1 and 2, and v stays.
    const bool h = (m_flip & FLIP_HORIZONTAL) != 0;
    const bool v = (m_flip & FLIP_VERTICAL) != 0;
    out[0].set(m_texCoords[h ? 3 : 0].x, m_texCoords[v ? 1 : 0].y);
    out[1].set(m_texCoords[h ? 2 : 1].x, m_texCoords[v ? 0 : 1].y);
    out[2].set(m_texCoords[h ? 1 : 2].x, m_texCoords[v ? 3 : 2].y);
    out[3].set(m_texCoords[h ? 0 : 3].x, m_texCoords[v ? 2 : 3].y);
}

math::Vector2D Billboard::flippedCenter() const {
    math::Vector2D anchor = m_center;
    // A centred quad ignores m_center, so only an uncentred anchor is mirrored. Size (64, 32),
    // center (10, 5) and a horizontal flip give (54, 5).
    if (!m_centered) {
        if (m_flip & FLIP_HORIZONTAL) anchor.x = m_size.x - m_center.x;
        if (m_flip & FLIP_VERTICAL) anchor.y = m_size.y - m_center.y;
    }
    return anchor;
}

bool Billboard::isOpaque() const {
    // The cheap colour and blend checks come before any look at the texture; with no texture the
    // result is true.
    if (m_initialColor.m_a < 1.0f) return false;
    if (m_blendStyle == video::RenderState::BLEND_ADDITIVE || m_blendStyle == video::RenderState::BLEND_MODULATE)
        return false;
    return !m_texture || m_texture->simpleTexture()->isOpaque();
}

math::Rectangle Billboard::bounds() const {
    // Size (64, 32) with scale (2, 1) gives w 128 and h 32. Centred, the rectangle is (-64, -16,
    // 128, 32); uncentred with center (10, 5), it is (-20, -5, 128, 32).
    const float w = m_size.x * m_initialScale.x;
    const float h = m_size.y * m_initialScale.y;
    if (m_centered) return math::Rectangle(-w / 2.0f, -h / 2.0f, w, h);
    return math::Rectangle(-m_center.x * m_initialScale.x, -m_center.y * m_initialScale.y, w, h);
}

// ---- dictionary form -------------------------------------------------------------------------------------

void Billboard::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    // One symbol is reused for the prototype, texture, blend and texture style keys.
    Symbol name;
    // The prototype is applied first so that every later key lays over it.
    if (bang::lookup(dictionary, key(BillboardKey::PROTOTYPE), bang::TYPE_SYMBOL, name, BILLBOARD_READER))
        setDefinition(database, name);

    if (bang::lookup(dictionary, key(BillboardKey::TEXTURE), bang::TYPE_SYMBOL, name, BILLBOARD_READER)) {
        // The texture is looked up by name in the database's texture manager; without a database
        // the current texture stays.
        if (database)
            m_texture = database->textureManager()->texture(name);
        else
            logReport(String(u"Billboard::read: no asset database holds the texture ") + name.toNonNullString());
    }

    // A billboard on a prototype that keeps the prototype's texture keeps its
    // size, scale and coordinates; otherwise the whole texture is used.
    bool fit = !isNamed(m_name);
    // A named billboard is refitted only when the manager exists and the prototype's texture
    // differs from the one now set. A definition built on a prototype with texture A that names
    // texture B is refitted to B's width and scale (1, 1); with no manager it is not refitted.
    if (!fit) {
        Billboard2DManager* manager = managerOf(database);
        fit = manager && manager->billboard(m_name)->texture() != m_texture;
    }
    // Fitting comes before the size, scale, subRect and texCoords keys, so an explicit key
    // overrides what the fit set.
    if (fit) {
        if (m_texture)
            fitToTexture();
        else
            logReport(u"Billboard::read: the definition names neither a prototype nor a texture");
    }

    // A missing key leaves its field as the prototype or the fit left it.
    bang::lookup(dictionary, key(BillboardKey::INITIAL_COLOR), bang::TYPE_ARRAY, m_initialColor, BILLBOARD_READER);
    bang::lookup(dictionary, key(BillboardKey::INITIAL_SCALE), bang::TYPE_ARRAY, m_initialScale, BILLBOARD_READER);
    bang::lookup(dictionary, key(BillboardKey::INITIAL_ROTATION), bang::TYPE_NUM, m_initialRotation, BILLBOARD_READER);
    if (bang::lookup(dictionary, key(BillboardKey::BLEND), bang::TYPE_SYMBOL, name, BILLBOARD_READER))
        m_blendStyle = video::RenderState::blendStyleFromName(name);
    if (bang::lookup(dictionary, key(BillboardKey::TEXTURE_STYLE), bang::TYPE_SYMBOL, name, BILLBOARD_READER))
        m_textureStyle = video::RenderState::textureColorOpFromName(name);
    bang::lookup(dictionary, key(BillboardKey::SIZE), bang::TYPE_ARRAY, m_size, BILLBOARD_READER);
    bang::lookup(dictionary, key(BillboardKey::CENTER), bang::TYPE_ARRAY, m_center, BILLBOARD_READER);
    int rect[4];
    // setSubRect works from the texture current at this point, and texCoords is read after it, so
    // an explicit texCoords wins over subRect.
    if (readSubRect(dictionary, rect)) setSubRect(rect[0], rect[1], rect[2], rect[3]);
    readTexCoords(dictionary, m_texCoords);
    String flip;
    if (bang::lookup(dictionary, key(BillboardKey::FLIP), bang::TYPE_STRING, flip, BILLBOARD_READER))
        m_flip = parseFlip(flip);
    bang::lookup(dictionary, key(BillboardKey::CENTERED), bang::TYPE_SYMBOL, m_centered, BILLBOARD_READER);
}

void Billboard::write(bang::Dictionary& dictionary) const {
    // The prototype is written only when the billboard is named, and the texture only when it has
    // one; every other base key is written each time.
    if (isNamed(m_name)) dictionary.insert(key(BillboardKey::PROTOTYPE), bang::Token(m_name));
    if (m_texture) dictionary.insert(key(BillboardKey::TEXTURE), bang::Token(m_texture->name()));
    dictionary.insert(key(BillboardKey::INITIAL_COLOR), m_initialColor.toArray());
    dictionary.insert(key(BillboardKey::INITIAL_SCALE), m_initialScale.toArray());
    dictionary.insert(key(BillboardKey::INITIAL_ROTATION), bang::Token(m_initialRotation));
    dictionary.insert(key(BillboardKey::BLEND), bang::Token(video::RenderState::blendStyleName(m_blendStyle)));
    const Symbol style = video::RenderState::textureColorOpName(m_textureStyle);
    // A texture style with no known name is written as the empty symbol.
    dictionary.insert(key(BillboardKey::TEXTURE_STYLE), bang::Token(style.text() ? style : Symbol::empty()));
    dictionary.insert(key(BillboardKey::SIZE), m_size.toArray());
    dictionary.insert(key(BillboardKey::CENTER), m_center.toArray());
    dictionary.insert(key(BillboardKey::CENTERED), bang::Token::fromBool(m_centered));
    bang::Array corners;
    // The four corners become an array of four two-number arrays, the form readTexCoords reads
    // back.
    for (int i = 0; i < 4; ++i) corners.append(m_texCoords[i].toArray());
    dictionary.insert(key(BillboardKey::TEX_COORDS), bang::Token(corners));
    dictionary.insert(key(BillboardKey::FLIP), bang::Token(flipString(m_flip)));
}

// ---- binary record -------------------------------------------------------------------------------------------

bool Billboard::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    // The record begins with the flag byte, then the name, then the tagged fields.
    unsigned char assetExists = 0;
    if (!buffer.getByte(assetExists)) return billboardReadFailed(u"buffer.getByte( assetExists )");
    Symbol name;
    if (!name.deserialize(buffer)) return billboardReadFailed(u"name.deserialize( buffer )");
    // Flag 1 copies the prototype. Flag 0 with an empty name clears the texture. Flag 0 with a
    // name loads that texture, or only logs and leaves the texture when there is no database.
    if (assetExists) {
        setDefinition(database, name);
    } else if (!isNamed(name)) {
        m_texture = nullptr;
    } else if (database) {
        m_texture = database->textureManager()->texture(name);
    } else {
        logReport(String(u"Billboard::deserialize: no asset database holds the texture ") + name.toNonNullString());
    }

    // Tags are read until TAG_END; any short read returns false and keeps the fields read so far.
    for (;;) {
        unsigned char tag = 0;
        if (!buffer.getByte(tag)) return billboardReadFailed(u"buffer.getByte( byte )");
        switch (tag) {
            case TAG_END:
                return true;
            case TAG_SIZE:
                if (!m_size.deserialize(buffer)) return billboardReadFailed(u"m_size.deserialize( buffer )");
                break;
            case TAG_INITIAL_COLOR:
                if (!m_initialColor.deserialize(buffer))
                    return billboardReadFailed(u"initialColor.deserialize( buffer )");
                break;
            case TAG_INITIAL_SCALE:
                if (!m_initialScale.deserialize(buffer))
                    return billboardReadFailed(u"initialScale.deserialize( buffer )");
                break;
            case TAG_INITIAL_ROTATION:
                if (!file::deserializeFloat(m_initialRotation, buffer))
                    return billboardReadFailed(u"file::deserialize( initialRotation, buffer )");
                break;
            case TAG_BLEND_STYLE: {
                // The value is read as a fixed int, matching serializeInt in serialize, and then
                // assigned to the field.
                int style = 0;
                if (!file::deserializeInt(style, buffer))
                    return billboardReadFailed(u"buffer.readBytes( &m_blendStyle, sizeof( m_blendStyle ) )");
                m_blendStyle = style;
                break;
            }
            case TAG_TEXTURE_STYLE: {
                unsigned style = 0;
                if (!file::deserializeUInt(style, buffer))
                    return billboardReadFailed(u"buffer.readBytes( &m_textureStyle, sizeof( m_textureStyle ) )");
                m_textureStyle = style;
                break;
            }
            case TAG_TEX_COORDS: {
                // A temporary is used so that a record cut off partway through the corners leaves
                // m_texCoords unchanged.
                math::Vector2D corners[4];
                for (int i = 0; i < 4; ++i)
                    if (!corners[i].deserialize(buffer))
                        return billboardReadFailed(u"texCoords[i].deserialize( buffer )");
                for (int i = 0; i < 4; ++i) m_texCoords[i] = corners[i];
                break;
            }
            case TAG_CENTERED:
                if (!file::deserializeBool(m_centered, buffer))
                    return billboardReadFailed(u"file::deserialize( centered, buffer )");
                break;
            case TAG_CENTER:
                if (!m_center.deserialize(buffer)) return billboardReadFailed(u"m_center.deserialize( buffer )");
                break;
            case TAG_FLIP:
                if (!file::deserializeUChar(m_flip, buffer))
                    return billboardReadFailed(u"file::deserialize( flip, buffer )");
                break;
            default:
                // Every tag not handled above, 10 and up included, goes to the derived class.
                if (!deserializeDerived(database, buffer, tag)) {
                    logReport(String(u"Billboard::deserialize: the value of tag ") + string::fromUInt(tag) +
                              u" is cut short");
                    return false;
                }
                break;
        }
    }
}

bool Billboard::serialize(KorveldDatabase* database, std::FILE* file) const {
    // A billboard counts as built on a prototype only when its name passes isNamed.
    const bool assetExists = isNamed(m_name);
    if (!assetExists && !m_texture)
        error::warning(u"source/billboard/Billboard.cpp", __LINE__, "Billboard::serialize",
                       u"The billboard has neither a name nor a texture; its record names nothing.", false);
    if (!file::serializeUChar(assetExists ? 1 : 0, file))
        return billboardWriteFailed(u"fwrite( &assetExists, 1, 1, file ) == 1");

    // The comparison base holds defaults, or the prototype's fields when named. The texture is
    // never compared, since the reader recovers it from the name.
    Billboard2D base;
    if (assetExists) base.setDefinition(database, m_name);
    // A named billboard writes its prototype name; otherwise it writes its texture's name, or the
    // empty symbol when it has no texture.
    const Symbol written = assetExists ? m_name : (m_texture ? m_texture->name() : Symbol::empty());
    if (!written.serialize(file)) return billboardWriteFailed(u"name.serialize( file )");

    // The value is written only after its tag succeeds, and any failed write stops the record at
    // once.
    if (m_size != base.m_size && !(writeBillboardTag(TAG_SIZE, file) && m_size.serialize(file))) return false;
    if (m_initialColor != base.m_initialColor &&
        !(writeBillboardTag(TAG_INITIAL_COLOR, file) && m_initialColor.serialize(file)))
        return false;
    if (m_initialScale != base.m_initialScale &&
        !(writeBillboardTag(TAG_INITIAL_SCALE, file) && m_initialScale.serialize(file)))
        return false;
    if (m_initialRotation != base.m_initialRotation &&
        !(writeBillboardTag(TAG_INITIAL_ROTATION, file) && file::serializeFloat(m_initialRotation, file)))
        return false;
    // The tag and the value are written in separate steps so that a failed value write is reported
    // with its own message.
    if (m_blendStyle != base.m_blendStyle) {
        if (!writeBillboardTag(TAG_BLEND_STYLE, file)) return false;
        if (!file::serializeInt(m_blendStyle, file))
            return billboardWriteFailed(
                u"fwrite( &m_blendStyle, sizeof( video::RenderState::BlendStyle ), 1, file ) == 1");
    }
    if (m_textureStyle != base.m_textureStyle) {
        if (!writeBillboardTag(TAG_TEXTURE_STYLE, file)) return false;
        if (!file::serializeUInt(m_textureStyle, file))
            return billboardWriteFailed(
                u"fwrite( &m_textureStyle, sizeof( video::RenderState::TextureStyle ), 1, file ) == 1");
    }
    bool coordsDiffer = false;
    // Once one corner differs, the rest are not compared, and all four are written together.
    for (int i = 0; i < 4; ++i) coordsDiffer = coordsDiffer || m_texCoords[i] != base.m_texCoords[i];
    if (coordsDiffer) {
        if (!writeBillboardTag(TAG_TEX_COORDS, file)) return false;
        for (int i = 0; i < 4; ++i)
            if (!m_texCoords[i].serialize(file)) return false;
    }
    if (m_centered != base.m_centered &&
        !(writeBillboardTag(TAG_CENTERED, file) && file::serializeBool(m_centered, file)))
        return false;
    if (m_center != base.m_center && !(writeBillboardTag(TAG_CENTER, file) && m_center.serialize(file))) return false;
    if (m_flip != base.m_flip && !(writeBillboardTag(TAG_FLIP, file) && file::serializeUChar(m_flip, file)))
        return false;

    // Derived tags come after the base tags and before the end tag.
    if (!serializeDerived(database, file)) return false;
    // A successful record ends with TAG_END, the tag that stops the deserialize loop.
    return writeBillboardTag(TAG_END, file);
}
