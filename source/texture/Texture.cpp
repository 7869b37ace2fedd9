/*
 * Maps the texture enumerations to and from symbol names by position in fixed tables, and builds
 * textures from a dictionary or a binary record. Each factory picks the subclass from the kind,
 * constructs it with the database, then lets its virtual read or deserialize fill it. The base
 * versions here handle only the name and, when writing, the kind. serialize writes the kind byte
 * that createFromBinary consumes before the subclass reads the rest.
 */
#include "texture/Texture.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Log.h"
#include "texture/TextureAnimated.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"

namespace {

constexpr const char16_t* TEXTURE_READER = u"Texture";

// The names of the values 0 .. count - 1 of one enumeration.
Symbol listedName(const char16_t* const names[], std::uint32_t count, std::uint32_t value) {
    // Values past the table give the empty symbol; for example KIND_NONE (2) against the two kind
    // names yields empty.
    return value < count ? Symbol(names[value]) : Symbol::empty();
}

// A linear search by symbol equality, where the matching position is the value, so each table's
// order must match its enumerators' numbers: "repeat" at index 2 is WRAP_REPEAT. Names not listed
// yield the given fallback.
std::uint32_t valueOf(const char16_t* const names[], std::uint32_t count, Symbol name, std::uint32_t otherwise) {
    for (std::uint32_t i = 0; i < count; ++i)
        if (name == Symbol(names[i])) return i;
    return otherwise;
}

constexpr const char16_t* KIND_NAMES[] = {u"simple", u"animated"};
constexpr const char16_t* WRAP_NAMES[] = {u"clamp", u"clampToEdge", u"repeat"};
constexpr const char16_t* FILTER_NAMES[] = {u"nearest",
                                            u"linear",
                                            u"nearestMipmapNearest",
                                            u"nearestMipmapLinear",
                                            u"linearMipmapNearest",
                                            u"linearMipmapLinear"};
constexpr const char16_t* SOURCE_NAMES[] = {u"jpeg", u"pngNoAlpha", u"pngWithAlpha", u"none"};
constexpr const char16_t* IPHONE_NAMES[] = {u"pvrLinear", u"pvrPerceptual", u"nuv", u"png", u"jpeg"};

template <std::size_t N>
constexpr std::uint32_t countOf(const char16_t* const (&)[N]) {
    return static_cast<std::uint32_t>(N);
}

// These are function-local statics, built on the first call rather than at program start.
const Symbol& typeKey() {
    static const Symbol key(u"type");
    return key;
}

const Symbol& nameKey() {
    static const Symbol key(u"name");
    return key;
}

}  // namespace

// ---- names ------------------------------------------------------------------------------

Symbol Texture::kindName(std::uint32_t kind) { return listedName(KIND_NAMES, countOf(KIND_NAMES), kind); }
std::uint32_t Texture::kindFromName(Symbol name) { return valueOf(KIND_NAMES, countOf(KIND_NAMES), name, KIND_NONE); }

Symbol Texture::wrapModeName(std::uint32_t mode) { return listedName(WRAP_NAMES, countOf(WRAP_NAMES), mode); }
std::uint32_t Texture::wrapModeFromName(Symbol name) {
    return valueOf(WRAP_NAMES, countOf(WRAP_NAMES), name, WRAP_REPEAT);
}

Symbol Texture::filterModeName(std::uint32_t mode) { return listedName(FILTER_NAMES, countOf(FILTER_NAMES), mode); }
std::uint32_t Texture::filterModeFromName(Symbol name) {
    return valueOf(FILTER_NAMES, countOf(FILTER_NAMES), name, FILTER_LINEAR);
}

Symbol Texture::sourceFormatName(std::uint32_t format) {
    return listedName(SOURCE_NAMES, countOf(SOURCE_NAMES), format);
}
std::uint32_t Texture::sourceFormatFromName(Symbol name) {
    return valueOf(SOURCE_NAMES, countOf(SOURCE_NAMES), name, SOURCE_NONE);
}

Symbol Texture::iPhoneFormatName(std::uint32_t format) {
    return listedName(IPHONE_NAMES, countOf(IPHONE_NAMES), format);
}
std::uint32_t Texture::iPhoneFormatFromName(Symbol name) {
    return valueOf(IPHONE_NAMES, countOf(IPHONE_NAMES), name, IPHONE_UNKNOWN);
}

// ---- factories ---------------------------------------------------------------------------

Texture* Texture::create(Database* database, const bang::Dictionary& definition) {
    // A definition without "type" keeps the simple kind, because the failed lookup leaves kind
    // unchanged. A present but unlisted type becomes KIND_NONE and matches neither branch below.
    std::uint32_t kind = KIND_SIMPLE;
    Symbol type;
    if (bang::lookup(definition, typeKey(), bang::TYPE_SYMBOL, type, TEXTURE_READER)) kind = kindFromName(type);
    Texture* texture = nullptr;
    if (kind == KIND_SIMPLE)
        texture = new TextureSimple(database);
    else if (kind == KIND_ANIMATED)
        texture = new TextureAnimated(database);
    if (!texture) {
        Symbol name;
        // The name is looked up only for the log line; it stays empty when absent.
        bang::lookup(definition, nameKey(), bang::TYPE_SYMBOL, name, TEXTURE_READER);
        logReport(String(u"Texture ") + name.toNonNullString() + u" has the unknown type " +
                  type.toString() + u"; no texture is made");
        return nullptr;
    }
    // The subclass reads after construction, so it can already use the database passed in, as an
    // animated texture does to find its frames through the manager.
    texture->read(definition);
    return texture;
}

Texture* Texture::createFromBinary(Database* database, file::BufferBinary& buffer) {
    unsigned char kind = 0;
    if (!file::deserializeUChar(kind, buffer)) return nullptr;
    Texture* texture = nullptr;
    if (kind == KIND_SIMPLE)
        texture = new TextureSimple(database);
    else if (kind == KIND_ANIMATED)
        texture = new TextureAnimated(database);
    else {
        logReport(String(u"Texture::createFromBinary: unknown texture kind ") + string::fromUInt(kind));
        return nullptr;
    }
    // A texture whose record fails to read is deleted here, so the caller receives either a fully
    // read texture or null.
    if (!texture->deserialize(database, buffer)) {
        logReport(String(u"Texture::createFromBinary: the record of texture ") +
                  texture->name().toNonNullString() + u" is cut short");
        delete texture;
        return nullptr;
    }
    return texture;
}

// ---- the base's operations -----------------------------------------------------------------

Texture::~Texture() = default;

void Texture::read(const bang::Dictionary& definition) {
    bang::lookup(definition, nameKey(), bang::TYPE_SYMBOL, m_name, TEXTURE_READER);
}

void Texture::write(bang::Dictionary& definition) const {
    // Simple is the kind assumed when "type" is missing on reading, so omitting it here still
    // reads back as a simple texture.
    if (kind() != KIND_SIMPLE) definition.insert(typeKey(), bang::Token(kindName(kind())));
    definition.insert(nameKey(), bang::Token(m_name.text() ? m_name : Symbol::empty()));
}

bool Texture::deserialize(Database* database, file::BufferBinary& buffer) {
    m_database = database;
    return m_name.deserialize(buffer);
}

bool Texture::serialize(std::FILE* file) const {
    // The kind byte comes first because createFromBinary reads it to choose the class, and
    // deserialize therefore starts at the name.
    return file::serializeUChar(static_cast<unsigned char>(kind()), file) && m_name.serialize(file);
}

TextureManager* Texture::textureManager() const {
    // Both a missing database and one whose asKorveldDatabase gives null yield a null manager.
    KorveldDatabase* assets = m_database ? m_database->asKorveldDatabase() : nullptr;
    return assets ? assets->textureManager() : nullptr;
}

void Texture::forgetInRenderState() {
    video::Canvas* canvas = video::Canvas::instance();
    if (!canvas) return;
    // The batch is flushed before the state forgets this texture, so draws already queued are
    // issued while it is still bound.
    canvas->flushBatch();
    canvas->renderState().forgetTexture(this);
}
