#pragma once
// TextureAnimated: a flip-book over numbered simple textures of the same
// manager. Its frames are the textures named base + number for the numbers 1
// to numFrames, each number written with numberFormat ("%d" by default, so
// "wave1", "wave2" ...; "%02d" gives "wave01" ...). Every update shows the next
// frame, wrapping to the first.
//
// Frames that the manager does not hold, or that are not simple, are left out
// after a report. An animated texture that found no frames binds a placeholder
// of its own (8 by 8 opaque magenta, like the manager's), and its update does
// nothing.

#include <cstdint>
#include <memory>

#include "container/Vector.h"
#include "string/XString.h"
#include "texture/Texture.h"

class TextureSimple;

class TextureAnimated : public Texture {
public:
    explicit TextureAnimated(Database* database);
    ~TextureAnimated() override;

    // ---- Texture -------------------------------------------------------------------------
    // The base's keys, then "numFrames" (0 when absent), "base" and
    // "numberFormat"; then buildFrames with the database's texture manager.
    void read(const bang::Dictionary& definition) override;
    // The base's keys ("type" 'animated', "name"), "base", "numFrames" = the
    // number of frames found, "numberFormat" unless it is "%d".
    void write(bang::Dictionary& definition) const override;
    // The binary form, then buildFrames.
    bool deserialize(Database* database, file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    Kind kind() const override { return KIND_ANIMATED; }
    // The next frame, on every call; nothing without frames.
    void update(float step) override;
    // The same operation on every frame.
    void createDeviceObjects() override;
    void unload() override;
    // The current frame; without frames a magenta stand-in.
    TextureSimple* simpleTexture() override;

    // Finds the frames 1 to count in the manager (see the top of this file). The
    // frame index is not reset. A number format that is not one integer
    // conversion is reported and "%d" is used instead.
    void buildFrames(TextureManager* manager, std::uint32_t count);

    // Takes the texture out of the frames (the manager deletes it).
    void forgetFrame(const Texture* texture);

    std::uint32_t frame() const { return m_frame; }
    unsigned frameCount() const { return m_frames.size(); }
    TextureSimple* frameTexture(unsigned index) const { return m_frames.get(index); }
    const String& base() const { return m_base; }
    const String& numberFormat() const { return m_numberFormat; }
    // Whether the text may be given to the formatter with one integer: one
    // conversion of d, i, u, x, X or o (flags, width and precision allowed, no
    // "*"), any number of "%%".
    static bool isIntegerFormat(const String& format);

private:
    std::uint32_t m_frame = 0;
    container::Vector<TextureSimple*> m_frames;   // not owned: textures of the manager
    String m_base;
    String m_numberFormat;
    std::uint32_t m_framesAsked = 0;
    std::unique_ptr<TextureSimple> m_standIn;   // bound while there are no frames
};
