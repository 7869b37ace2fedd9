#pragma once
// Texture: a named, square picture that the renderer binds to draw billboards,
// fonts, meshes and everything else with an image. Two kinds:
//   0 "simple"   TextureSimple: one picture, loaded on demand from a JPEG or PNG
//                file of the data folder, a JPEG colour file plus a JPEG alpha
//                file, or the texture monolith, and uploaded to a device texture;
//   1 "animated" TextureAnimated: a flip-book over numbered simple textures of
//                the same manager, one frame further on every update.
// Textures belong to the texture manager of their database (TextureManager.h),
// which makes them from definitions and hands them out by name. Pixels and
// device textures are made when a texture is first bound or touched, and let go
// when the device is lost or textures are unloaded.
//
// Dictionary forms:
//   simple:   "name", "file" (string), "wrap" (symbol), "mipmap" (bool),
//             "size" (number), "source" (symbol), "iPhoneSource" (symbol);
//             "type" absent or "simple".
//   animated: "type" 'animated', "name", "base" (string), "numFrames"
//             (number), "numberFormat" (string).
// Binary forms (after the kind byte, which the factory reads; little-endian):
//   simple:   name (Symbol form), file (String form), size (16 bits), mipmap
//             (byte), wrap, source and iPhoneSource (one byte each);
//   animated: name (Symbol form), base (String form), frame count (16 bits),
//             numberFormat (String form).

#include <cstdint>
#include <cstdio>

#include "misc/Symbol.h"

class Database;
class TextureManager;
class TextureSimple;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

class Texture {
public:
    enum Kind : std::uint32_t {
        KIND_SIMPLE = 0,
        KIND_ANIMATED = 1,
        KIND_NONE = 2,   // what any other kind name reads as: no texture can be made
    };

    // How texture coordinates outside 0..1 are treated.
    enum WrapMode : std::uint32_t {
        WRAP_CLAMP = 0,           // "clamp"
        WRAP_CLAMP_TO_EDGE = 1,   // "clampToEdge"
        WRAP_REPEAT = 2,          // "repeat"
    };

    enum FilterMode : std::uint32_t {
        FILTER_NEAREST = 0,                  // "nearest"
        FILTER_LINEAR = 1,                   // "linear"
        FILTER_NEAREST_MIPMAP_NEAREST = 2,   // "nearestMipmapNearest"
        FILTER_NEAREST_MIPMAP_LINEAR = 3,    // "nearestMipmapLinear"
        FILTER_LINEAR_MIPMAP_NEAREST = 4,    // "linearMipmapNearest"
        FILTER_LINEAR_MIPMAP_LINEAR = 5,     // "linearMipmapLinear"
    };

    // The kind of picture file a simple texture loads.
    enum SourceFormat : std::uint32_t {
        SOURCE_JPEG = 0,             // "jpeg"
        SOURCE_PNG_NO_ALPHA = 1,     // "pngNoAlpha"
        SOURCE_PNG_WITH_ALPHA = 2,   // "pngWithAlpha": a JPEG colour file and a JPEG "_alpha" file
        SOURCE_NONE = 3,             // "none": no file of its own (the monolith may hold it)
    };

    // The picture formats of the handheld build: kept and written back, never
    // used for loading here.
    enum IPhoneFormat : std::uint32_t {
        IPHONE_PVR_LINEAR = 0,       // "pvrLinear"
        IPHONE_PVR_PERCEPTUAL = 1,   // "pvrPerceptual"
        IPHONE_NUV = 2,              // "nuv"
        IPHONE_PNG = 3,              // "png"
        IPHONE_JPEG = 4,             // "jpeg"
        IPHONE_UNKNOWN = 5,          // any other name; it has no name to write back
    };

    // ---- names --------------------------------------------------------------------
    // The name functions answer the empty symbol for a value without a name.
    static Symbol kindName(std::uint32_t kind);
    // KIND_NONE for any other name.
    static std::uint32_t kindFromName(Symbol name);
    static Symbol wrapModeName(std::uint32_t mode);
    // WRAP_REPEAT for any other name.
    static std::uint32_t wrapModeFromName(Symbol name);
    static Symbol filterModeName(std::uint32_t mode);
    // FILTER_LINEAR for any other name.
    static std::uint32_t filterModeFromName(Symbol name);
    static Symbol sourceFormatName(std::uint32_t format);
    // SOURCE_NONE for any other name.
    static std::uint32_t sourceFormatFromName(Symbol name);
    static Symbol iPhoneFormatName(std::uint32_t format);
    // IPHONE_UNKNOWN for any other name.
    static std::uint32_t iPhoneFormatFromName(Symbol name);

    // ---- factories (the texture manager's) ------------------------------------------------
    // "type" missing or "simple" makes a TextureSimple, "animated" a
    // TextureAnimated, which then reads the dictionary. Any other type makes no
    // texture: null, after one log line.
    static Texture* create(Database* database, const bang::Dictionary& definition);
    // Reads the kind byte and lets a texture of that kind read the rest. Null
    // (one log line) for an unknown kind or a record cut short.
    static Texture* createFromBinary(Database* database, file::BufferBinary& buffer);

    // ---- virtual operations, in slot order --------------------------------------------------
    virtual ~Texture();
    // Reads "name" when present.
    virtual void read(const bang::Dictionary& definition);
    // Writes "type" (the kind's name) unless the kind is simple, then "name".
    virtual void write(bang::Dictionary& definition) const;
    // The name in the Symbol binary form; false when the bytes run out.
    virtual bool deserialize(Database* database, file::BufferBinary& buffer);
    // The kind as one byte, then the name in the Symbol binary form.
    virtual bool serialize(std::FILE* file) const;
    virtual Kind kind() const = 0;
    // Called once per game frame; the step is not used.
    virtual void update(float step) {}
    // Makes sure the device texture exists and is filled.
    virtual void createDeviceObjects() {}
    // The simple texture to bind: a simple texture itself, an animated texture
    // its current frame. Never null.
    virtual TextureSimple* simpleTexture() = 0;
    // Lets go of the device texture (and of pixels that reload from a file).
    virtual void unload() = 0;

    // ---- fields -------------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    Database* database() const { return m_database; }
    // The texture the manager made up for a name it did not hold.
    bool isPlaceholder() const { return m_placeholder; }
    void setPlaceholder(bool placeholder) { m_placeholder = placeholder; }

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

protected:
    explicit Texture(Database* database) : m_database(database) {}
    Texture(Database* database, Symbol name) : m_name(name), m_database(database) {}

    // The texture manager of the database; null for a database without one.
    TextureManager* textureManager() const;
    // Lets the canvas draw what it holds and makes its render state forget this
    // texture if it is the bound one, so that no released texture stays bound.
    void forgetInRenderState();

    Symbol m_name;
    Database* m_database = nullptr;
    bool m_placeholder = false;
};
