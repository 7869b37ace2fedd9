/*
 * Loads and serves the pixels of a square, power-of-two texture and makes its device texture from
 * them. pixelBuffer is the single path to the pixels: it loads them through loadPicture, which
 * tries the manager's monolith first and the texture's own file second, then checks the picture
 * and falls back to a magenta square. createDirectXTextureObject and fillSurface copy the pixels
 * to the device texture through KorveldD3DX, after which a texture with a file drops its pixels;
 * later calls reload them through pixelBuffer. read and write carry the fields to and from a
 * dictionary, and deserialize and serialize do the same for a binary form in one fixed field
 * order.
 */
#include "texture/TextureSimple.h"

#include <algorithm>
#include <utility>

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "file/XFile.h"
#include "framework/FrameworkErrorReport.h"
#include "platform/Format.h"
#include "platform/GraphicsDevice.h"
#include "surface/JPEGLoader.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "video/KorveldD3DX.h"

namespace {

// Prefixes the lookup warnings that read produces.
constexpr const char16_t* SIMPLE_TEXTURE_READER = u"TextureSimple";
// Names this file in the device error reports.
constexpr char16_t SIMPLE_TEXTURE_SOURCE_FILE[] = u"texture/TextureSimple";

// 0 counts as a power of two, as 1 does.
bool isPowerOfTwo(std::uint32_t value) { return (value & (value - 1)) == 0; }

// Every picture fault in this file is reported through error::reportError.
void reportTextureError(const String& message) { error::reportError(message); }

// The dictionary keys used by read and write.
struct SimpleTextureKeys {
    Symbol file{u"file"};
    Symbol wrap{u"wrap"};
    Symbol mipmap{u"mipmap"};
    Symbol size{u"size"};
    Symbol source{u"source"};
    Symbol iPhoneSource{u"iPhoneSource"};
};

// The function-local static builds the symbols on the first call, not at program start.
const SimpleTextureKeys& simpleTextureKeys() {
    static const SimpleTextureKeys k;
    return k;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

TextureSimple::TextureSimple(Database* database) : Texture(database) {}

// Sets m_pixelsMade so isOpaque loads nothing; with no file, fillSurface and unload never drop
// these pixels.
TextureSimple::TextureSimple(Database* database, Symbol name, std::unique_ptr<surface::Surface> pixels)
    : Texture(database, name), m_pixels(std::move(pixels)) {
    // Without pixels to show, the texture loads as any other would: magenta.
    if (m_pixels && !m_pixels->isValid()) m_pixels.reset();
    // The size follows the width, and opacity follows whether the pixel format has alpha.
    if (m_pixels) {
        m_size = m_pixels->width();
        m_opaque = !surface::hasAlpha(m_pixels->format());
        m_pixelsMade = true;
    }
}

TextureSimple::TextureSimple(Database* database, Symbol name, const String& file, std::uint32_t size, bool mipmap,
                             std::uint32_t wrap, std::uint32_t source, std::uint32_t iPhoneSource)
    : Texture(database, name), m_file(file), m_size(size), m_wrap(wrap), m_source(source),
      m_iPhoneSource(iPhoneSource) {
    // setMipmap, unlike a plain assignment, also picks the filters to match.
    setMipmap(mipmap);
}

TextureSimple::~TextureSimple() {
    // The render state forgets the texture before the device texture is released.
    forgetInRenderState();
    releaseDeviceTexture();
}

void TextureSimple::setMipmap(bool mipmap) {
    m_mipmap = mipmap;
    m_magFilter = FILTER_LINEAR;
    // For example, mipmap true gives linearMipmapLinear for minification; magnification is linear
    // either way.
    m_minFilter = mipmap ? FILTER_LINEAR_MIPMAP_LINEAR : FILTER_LINEAR;
}

// ---- dictionary and binary forms -----------------------------------------------------------------

void TextureSimple::read(const bang::Dictionary& definition) {
    // The base reads its keys first. Each lookup below writes its field only when the key is
    // present, so absent keys keep the current values.
    Texture::read(definition);
    const SimpleTextureKeys& k = simpleTextureKeys();
    bang::lookup(definition, k.file, bang::TYPE_STRING, m_file, SIMPLE_TEXTURE_READER);
    Symbol word;
    // One symbol is reused for the wrap, source and iPhoneSource keys, and each is turned into a
    // number by its own name table.
    if (bang::lookup(definition, k.wrap, bang::TYPE_SYMBOL, word, SIMPLE_TEXTURE_READER))
        m_wrap = wrapModeFromName(word);
    bool mipmap = false;
    if (bang::lookup(definition, k.mipmap, bang::TYPE_SYMBOL, mipmap, SIMPLE_TEXTURE_READER)) setMipmap(mipmap);
    bang::lookup(definition, k.size, bang::TYPE_NUM, m_size, SIMPLE_TEXTURE_READER);
    if (bang::lookup(definition, k.source, bang::TYPE_SYMBOL, word, SIMPLE_TEXTURE_READER))
        m_source = sourceFormatFromName(word);
    if (bang::lookup(definition, k.iPhoneSource, bang::TYPE_SYMBOL, word, SIMPLE_TEXTURE_READER))
        m_iPhoneSource = iPhoneFormatFromName(word);
}

void TextureSimple::write(bang::Dictionary& definition) const {
    Texture::write(definition);
    const SimpleTextureKeys& k = simpleTextureKeys();
    definition.insert(k.file, bang::Token(m_file));
    // Repeat is left out because it is the default, and so is a wrap number that has no name.
    if (m_wrap != WRAP_REPEAT && wrapModeName(m_wrap).text()[0] != 0)
        definition.insert(k.wrap, bang::Token(wrapModeName(m_wrap)));
    if (m_mipmap) definition.insert(k.mipmap, bang::Token::fromBool(true));
    // The size is stored as a number token, so it is written as a float.
    definition.insert(k.size, bang::Token(static_cast<float>(m_size)));
    const Symbol source = sourceFormatName(m_source);
    // A source number that has no name is written as the name of source none.
    definition.insert(k.source, bang::Token(source.text()[0] != 0 ? source : sourceFormatName(SOURCE_NONE)));
    // A handheld format without a name is left out: read back, it is the default.
    if (m_iPhoneSource != IPHONE_PVR_PERCEPTUAL && m_iPhoneSource < IPHONE_UNKNOWN)
        definition.insert(k.iPhoneSource, bang::Token(iPhoneFormatName(m_iPhoneSource)));
}

bool TextureSimple::deserialize(Database* database, file::BufferBinary& buffer) {
    // The fields follow the base's fields in the order serialize writes them, and the first short
    // read returns false.
    if (!Texture::deserialize(database, buffer)) return false;
    std::uint16_t size = 0;
    bool mipmap = false;
    unsigned char wrap = 0;
    unsigned char source = 0;
    unsigned char iPhoneSource = 0;
    if (!m_file.deserialize(buffer) || !file::deserializeUShort(size, buffer) ||
        !file::deserializeBool(mipmap, buffer) || !file::deserializeUChar(wrap, buffer) ||
        !file::deserializeUChar(source, buffer) || !file::deserializeUChar(iPhoneSource, buffer))
        return false;
    // The size is read from 16 bits, so it is at most 65535.
    m_size = size;
    setMipmap(mipmap);
    // Values outside the lists read as the names' fall-backs do.
    m_wrap = std::min<std::uint32_t>(wrap, WRAP_REPEAT);
    m_source = std::min<std::uint32_t>(source, SOURCE_NONE);
    m_iPhoneSource = std::min<std::uint32_t>(iPhoneSource, IPHONE_UNKNOWN);
    return true;
}

bool TextureSimple::serialize(std::FILE* file) const {
    // The && chain stops at the first failed write; the size is clamped to 16 bits, so 70000 is
    // written as 65535.
    return Texture::serialize(file) && m_file.serialize(file) &&
           file::serializeUShort(static_cast<unsigned short>(std::min<std::uint32_t>(m_size, 0xFFFF)), file) &&
           file::serializeBool(m_mipmap, file) && file::serializeUChar(static_cast<unsigned char>(m_wrap), file) &&
           file::serializeUChar(static_cast<unsigned char>(m_source), file) &&
           file::serializeUChar(static_cast<unsigned char>(m_iPhoneSource), file);
}

// ---- pixels ----------------------------------------------------------------------------------------

surface::Surface* TextureSimple::pixelBuffer() {
    // Pixels already held are returned as they are, without the checks below.
    if (m_pixels) return m_pixels.get();

    auto picture = std::make_unique<surface::Surface>();
    bool loaded = loadPicture(*picture);
    const String name = m_name.toNonNullString();
    if (loaded) {
        // A picture is kept only if it is square and a power of two wide; a size that differs from
        // the listed one is only reported, and the listed size is replaced below.
        if (picture->width() != picture->height()) {
            reportTextureError(String(u"Texture ") + name + u" is not square.");
            loaded = false;
        } else if (!isPowerOfTwo(picture->width())) {
            reportTextureError(String(u"Texture ") + name + u" size is not a power of two.");
            loaded = false;
        } else if (m_size != 0 && m_size != picture->width()) {
            reportTextureError(
                String(platform::format(u"Updating listed size (%d) for texture %s to match loaded size: %d",
                                        static_cast<int>(m_size), name.text(), static_cast<int>(picture->width()))
                           .c_str()));
        }
    }
    if (!loaded) {
        // The fallback side is the listed size if that is a non-zero power of two, otherwise 32,
        // capped at MAX_FALLBACK_SIZE: 4096 gives 2048, 48 gives 32 and 0 gives 32.
        std::uint32_t side = m_size;
        if (side == 0 || !isPowerOfTwo(side)) side = 32;
        side = std::min(side, MAX_FALLBACK_SIZE);
        picture->allocate(side, side, surface::RGB888);
        picture->fill(255, 0, 255, 255);
    }
    // Opacity and size are taken from whichever picture ends up held, loaded or fallback.
    m_opaque = !surface::hasAlpha(picture->format());
    m_size = picture->width();
    // m_pixelsMade stays set after the pixels are dropped, so isOpaque later uses the stored
    // m_opaque without reloading.
    m_pixelsMade = true;
    m_pixels = std::move(picture);
    return m_pixels.get();
}

bool TextureSimple::loadPicture(surface::Surface& picture) {
    bool found = false;
    // The monolith comes before the file; once the monolith holds the name, its failure is final
    // and the file is not tried.
    if (loadFromMonolith(picture, found)) return true;
    if (found) return false;   // the monolith holds the name, but its picture failed
    // With no file name nothing is loaded here. A source other than JPEG or PNG also leaves the
    // surface as it was, and the validity check below reports it.
    if (m_file.numChars() != 0 && !loadFromFile(picture)) return false;
    // A texture of source "none" that the monolith does not hold, or one whose
    // file gave an empty picture, has nothing to show.
    if (!picture.isValid()) {
        reportTextureError(String(u"Texture ") + m_name.toNonNullString() + u" has no picture.");
        return false;
    }
    return true;
}

bool TextureSimple::loadFromMonolith(surface::Surface& picture, bool& found) {
    found = false;
    TextureManager* manager = textureManager();
    std::FILE* monolith = nullptr;
    TextureManager::MonolithAddress address;
    // Returns false with found left false when there is no manager, no open monolith or no entry
    // for the name.
    if (!manager || !manager->monolithAddress(m_name, monolith, address)) return false;
    found = true;
    bool decoded = false;
    // With an alpha offset, the colour and greyscale pictures are decoded together. Without one,
    // only the colour picture is decoded, after a seek to its offset, and a failed seek counts as
    // a failed decode.
    if (address.alphaOffset >= 0) {
        decoded = surface::JPEGLoader::loadJPEGPairAt(monolith, address.colorOffset, address.alphaOffset, picture);
    } else if (std::fseek(monolith, address.colorOffset, SEEK_SET) == 0) {
        decoded = surface::JPEGLoader::decodeJPEG(monolith, picture);
    }
    if (!decoded || !picture.isValid()) {
        reportTextureError(String(u"Texture ") + m_name.toNonNullString() +
                           u" failed to load from the texture monolith.");
        return false;
    }
    return true;
}

bool TextureSimple::loadFromFile(surface::Surface& picture) {
    // Without a database, files are looked up relative to the current folder.
    const String folder = m_database ? m_database->path() : String(u".");
    const String path = folder + u"/" + m_file;
    const String name = m_name.toNonNullString();
    if (!file::exists(path)) {
        reportTextureError(String(u"Texture ") + name + u" file does not exist: " + path);
        return false;
    }
    // JPEG and PNG without alpha each load from a single file.
    if (m_source == SOURCE_JPEG || m_source == SOURCE_PNG_NO_ALPHA) {
        if (!picture.loadFromFile(path)) {
            reportTextureError(String(u"Texture ") + name + u" failed to load from file: " + path);
            return false;
        }
    } else if (m_source == SOURCE_PNG_WITH_ALPHA) {
        // The alpha image sits beside the file with _alpha added to its base name: if splitPath
        // gives directory ui, base button and suffix png, it is folder/ui/button_alpha.png.
        String directory, base, suffix;
        string::splitPath(m_file, directory, base, suffix);
        const String alphaPath = folder + u"/" + directory + u"/" + base + u"_alpha." + suffix;
        if (!picture.loadJPEGPair(path, alphaPath)) {
            reportTextureError(String(u"Texture ") + name + u" failed to load from files: " + path + u" and " +
                               alphaPath);
            return false;
        }
    }
    return true;
}

Color TextureSimple::texel(std::uint32_t x, std::uint32_t y) {
    // pixelBuffer reloads dropped pixels, so a single texel can cost a full picture load.
    const surface::Surface* pixels = pixelBuffer();
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    // Coordinates wrap, so x = 10 on a width of 8 reads column 2; a channel value of 128 becomes
    // about 0.502.
    pixels->pixelRGBA(x % pixels->width(), y % pixels->height(), red, green, blue, alpha);
    return Color(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
}

bool TextureSimple::visibleBounds(math::Rectangle& bounds) {
    if (!m_visibleMeasured) {
        // Whether pixels were held before pixelBuffer runs decides whether a load made only for
        // measuring is undone.
        const bool held = hasPixels();
        measureVisibleBounds(*pixelBuffer());
        // Pixels loaded for this alone go again, as a fill would drop them.
        if (!held && m_deviceTexture && m_file.numChars() != 0) m_pixels.reset();
    }
    // bounds is written only when some texel is visible.
    if (m_visibleAny) bounds = m_visibleBounds;
    return m_visibleAny;
}

void TextureSimple::measureVisibleBounds(const surface::Surface& pixels) {
    m_visibleMeasured = true;
    // Without alpha every texel counts, so the bounds are the whole picture, and they are empty
    // only for a zero width or height.
    if (!surface::hasAlpha(pixels.format())) {
        m_visibleBounds.set(0.0f, 0.0f, static_cast<float>(pixels.width()), static_cast<float>(pixels.height()));
        m_visibleAny = pixels.width() > 0 && pixels.height() > 0;
        return;
    }
    // opaqueBounds both fills the rectangle and reports whether any visible texel was found.
    m_visibleAny = pixels.opaqueBounds(m_visibleBounds);
}

bool TextureSimple::isOpaque() {
    // Only the first call loads anything; after that, m_opaque is kept even while the pixels are
    // dropped.
    if (!m_pixelsMade) createDeviceObjects();
    return m_opaque;
}

// ---- the device texture -----------------------------------------------------------------------------

void TextureSimple::createDeviceObjects() {
    // An existing device texture is kept as it is and is not refilled.
    if (!m_deviceTexture) createDirectXTextureObject();
}

platform::TextureSurface* TextureSimple::deviceTexture() {
    // This can still return null when there is no device context or creation failed.
    createDeviceObjects();
    return m_deviceTexture.get();
}

void TextureSimple::createDirectXTextureObject() {
    releaseDeviceTexture();
    // The pixels are loaded before the device check, so m_size and m_opaque are set even without a
    // device; in that case the pixels stay held.
    const surface::Surface* pixels = pixelBuffer();
    if (!video::KorveldD3DX::exists()) return;
    const platform::GraphicsResult result = video::KorveldD3DX::instance().createTexture(
        m_mipmap, m_size, m_size, pixels->format(), m_deviceTexture);
    if (platform::graphics::failed(result))
        error::reportDirect3DError(result, SIMPLE_TEXTURE_SOURCE_FILE, __LINE__,
                                   "TextureSimple::createDirectXTextureObject");
    // A failed creation leaves no device texture and the pixels held, and fillSurface is skipped.
    if (!m_deviceTexture) return;
    fillSurface();
}

void TextureSimple::fillSurface() {
    // pixelBuffer reloads dropped pixels, so a fill works at any time.
    const surface::Surface* pixels = pixelBuffer();
    if (m_deviceTexture && video::KorveldD3DX::exists()) {
        const platform::GraphicsResult result = video::KorveldD3DX::instance().fillTexture(*m_deviceTexture, *pixels);
        if (platform::graphics::failed(result))
            error::reportDirect3DError(result, SIMPLE_TEXTURE_SOURCE_FILE, __LINE__, "TextureSimple::fillSurface");
    }
    // visibleBounds has been asked before, so its answer is updated to match what was just filled.
    if (m_visibleMeasured) measureVisibleBounds(*pixels);
    // Only pixels backed by a file are dropped, because only those can be loaded again; pixels
    // given at construction stay.
    if (m_file.numChars() != 0) m_pixels.reset();
}

void TextureSimple::unload() {
    forgetInRenderState();
    releaseDeviceTexture();
    // The same rule as in fillSurface applies; m_pixelsMade stays set, so the stored opacity is
    // still used.
    if (m_file.numChars() != 0) m_pixels.reset();
}

void TextureSimple::releaseDeviceTexture() { m_deviceTexture.reset(); }
