#pragma once
// TextureSimple: a texture of one square picture whose side is a power of two.
//
// A texture made from a definition has neither pixels nor a device texture. The
// first deviceTexture, createDeviceObjects, isOpaque, pixelBuffer or texel call
// loads the pixels: from the texture monolith while the manager has it open and
// it holds the name, otherwise from the texture's file in the data folder as its
// source format says. A picture that is missing, unreadable, empty, not square
// or not a power of two wide is reported and replaced by opaque magenta of the
// listed size (32 pixels when that is 0 or not a power of two), so a loaded
// texture always has pixels and a size of at least 1. The device texture is
// then made and filled from the pixels, after which a texture with a file drops
// them again (they reload when needed). Textures made from pixels keep theirs.

#include <cstdint>
#include <memory>

#include "math/Color.h"
#include "math/Rectangle.h"
#include "string/XString.h"
#include "texture/Texture.h"

namespace platform {
class TextureSurface;
}
namespace surface {
class Surface;
}

class TextureSimple : public Texture {
public:
    // The largest magenta square a failed load falls back to, whatever size the
    // definition lists.
    static constexpr std::uint32_t MAX_FALLBACK_SIZE = 2048;

    // Empty: size 0, no mipmaps, wrap repeat, linear filters, source "none",
    // iPhoneSource "pvrPerceptual".
    explicit TextureSimple(Database* database);
    // Takes the pixels: size = their width, opacity from their format. Empty
    // pixels are dropped, so the texture falls back to magenta on first use.
    TextureSimple(Database* database, Symbol name, std::unique_ptr<surface::Surface> pixels);
    // A texture of a file of the data folder.
    TextureSimple(Database* database, Symbol name, const String& file, std::uint32_t size, bool mipmap,
                  std::uint32_t wrap, std::uint32_t source, std::uint32_t iPhoneSource);
    // Releases the device texture (after making the render state forget it).
    ~TextureSimple() override;

    // ---- Texture -----------------------------------------------------------------------
    // The base's keys, then each present key overwrites its field ("mipmap"
    // through setMipmap).
    void read(const bang::Dictionary& definition) override;
    // The base's keys; "file" and "size" always, "wrap" unless repeat, "mipmap"
    // only when set, "source" always, "iPhoneSource" unless "pvrPerceptual" (or
    // when it has no name).
    void write(bang::Dictionary& definition) const override;
    bool deserialize(Database* database, file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    Kind kind() const override { return KIND_SIMPLE; }
    // Nothing when the device texture exists; otherwise createDirectXTextureObject.
    void createDeviceObjects() override;
    TextureSimple* simpleTexture() override { return this; }
    // Makes the render state forget the texture, releases the device texture and,
    // for a texture with a file, the pixels.
    void unload() override;

    // ---- pixels and the device texture ----------------------------------------------------
    // The pixels, loaded first when there are none (see the top of this file).
    // Never null.
    surface::Surface* pixelBuffer();
    // Releases the device texture, makes sure of the pixels, asks the device
    // context for a texture of this size and the pixels' format, and fills it.
    // Nothing more happens without a device context; a failure is reported and
    // leaves the texture without a device texture.
    void createDirectXTextureObject();
    // Fills the device texture (and its mipmap levels) from the pixels; then a
    // texture with a file drops its pixels.
    void fillSurface();
    // The device texture to bind, made when there is none; null when the device
    // could not make one.
    platform::TextureSurface* deviceTexture();
    // The device texture as it is, without making one.
    platform::TextureSurface* currentDeviceTexture() const { return m_deviceTexture.get(); }
    // Whether the pixels' format has no alpha; the pixels are made first when
    // they never were.
    bool isOpaque();
    // The texel at (x modulo the width, y modulo the height), each channel / 255.
    Color texel(std::uint32_t x, std::uint32_t y);
    // The smallest rectangle of texels (left, top, width, height; row 0 at
    // texture coordinate v = 0) outside of which every texel of the picture
    // has alpha 0, as the device texture was last filled: the whole picture
    // for pixels without alpha; false when every texel is transparent. Worked
    // out on the first call (the pixels reloaded for it when they were
    // dropped) and again whenever the device texture is filled.
    bool visibleBounds(math::Rectangle& bounds);
    // Whether pixels are held now (without loading them).
    bool hasPixels() const { return m_pixels != nullptr; }

    // ---- fields ----------------------------------------------------------------------------
    const String& file() const { return m_file; }
    // The edge length in pixels (0 while not given and not loaded).
    std::uint32_t size() const { return m_size; }
    std::uint32_t wrap() const { return m_wrap; }
    void setWrap(std::uint32_t wrap) { m_wrap = wrap; }
    bool mipmap() const { return m_mipmap; }
    // Also sets the filters: magnification linear, minification linear or, with
    // mipmaps, linearMipmapLinear.
    void setMipmap(bool mipmap);
    std::uint32_t magFilter() const { return m_magFilter; }
    std::uint32_t minFilter() const { return m_minFilter; }
    std::uint32_t source() const { return m_source; }
    std::uint32_t iPhoneSource() const { return m_iPhoneSource; }
    bool pixelsMade() const { return m_pixelsMade; }

private:
    // Loads the picture into the surface from the monolith or the file; false
    // (after a report) when it could not be loaded.
    bool loadPicture(surface::Surface& picture);
    bool loadFromMonolith(surface::Surface& picture, bool& found);
    bool loadFromFile(surface::Surface& picture);
    void releaseDeviceTexture();
    void measureVisibleBounds(const surface::Surface& pixels);

    String m_file;
    std::unique_ptr<surface::Surface> m_pixels;
    std::unique_ptr<platform::TextureSurface> m_deviceTexture;
    std::uint32_t m_size = 0;
    bool m_opaque = false;
    bool m_pixelsMade = false;
    // What visibleBounds answers, once asked.
    bool m_visibleMeasured = false;
    bool m_visibleAny = false;
    math::Rectangle m_visibleBounds;
    bool m_mipmap = false;
    std::uint32_t m_wrap = WRAP_REPEAT;
    std::uint32_t m_magFilter = FILTER_LINEAR;
    std::uint32_t m_minFilter = FILTER_LINEAR;
    std::uint32_t m_source = SOURCE_NONE;
    std::uint32_t m_iPhoneSource = IPHONE_PVR_PERCEPTUAL;
};
