#pragma once
// What the texture tests share: the script system with its asset database on a
// data folder of the test's own, pictures written into that folder with the
// project's own PNG and JPEG writers, and texture-monolith bytes made on the
// spot.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "platform/MessageBox.h"
#include "string/StringTesting.h"
#include "string/XString.h"
#include "support/TestSupport.h"
#include "surface/JPEGLoader.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "texture/Texture.h"
#include "texture/TextureAnimated.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace texture_testing {

using string_testing::text;

inline bool isMagenta(const Color& c) { return c == Color(1.0f, 0.0f, 1.0f, 1.0f); }

inline void putLittle(std::string& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A picture whose every pixel is colour(x, y) = {r, g, b, a}.
using Painter = std::function<std::vector<std::uint8_t>(std::uint32_t x, std::uint32_t y)>;

inline surface::Surface paint(std::uint32_t width, std::uint32_t height, std::uint32_t format, const Painter& colour) {
    surface::Surface picture;
    picture.allocate(width, height, format);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::vector<std::uint8_t> c = colour(x, y);
            picture.setPixel(x, y, c[0], c[1], c[2], c[3]);
        }
    return picture;
}

// One colour all over.
inline surface::Surface plain(std::uint32_t width, std::uint32_t height, std::uint8_t r, std::uint8_t g,
                              std::uint8_t b, std::uint8_t a = 255,
                              std::uint32_t format = surface::RGB888) {
    surface::Surface picture;
    picture.allocate(width, height, format);
    picture.fill(r, g, b, a);
    return picture;
}

// The bytes of a JPEG of the picture (rgb888; greyscale stores luminance only).
inline std::string jpegBytes(const surface::Surface& picture, bool greyscale, const std::string& scratch) {
    return testing_support::writtenBytes(
        [&](std::FILE* file) { return surface::JPEGLoader::encodeJPEG(file, picture, 95, greyscale); }, scratch);
}

// One table entry of the texture monolith.
inline std::string monolithEntry(const std::u16string& name, int width, std::int32_t colorOffset,
                                 std::int32_t alphaOffset) {
    std::string bytes;
    bytes.push_back(static_cast<char>(width));
    if (width != 0) {
        for (char16_t c : name) putLittle(bytes, c, width);
        putLittle(bytes, 0, width);
    }
    putLittle(bytes, static_cast<std::uint32_t>(colorOffset), 4);
    putLittle(bytes, static_cast<std::uint32_t>(alphaOffset), 4);
    return bytes;
}

// A texture monolith of named pictures: colour JPEG bytes and, optionally, alpha
// JPEG bytes, stored after the table in order.
struct MonolithPicture {
    std::u16string name;
    std::string colour;
    std::string alpha;   // empty: none
    int width = 1;       // of the name's characters
};

inline std::string monolith(const std::vector<MonolithPicture>& pictures) {
    std::size_t tableSize = 4;
    for (const MonolithPicture& p : pictures) tableSize += monolithEntry(p.name, p.width, 0, 0).size();
    std::string table;
    putLittle(table, static_cast<std::uint32_t>(pictures.size()), 4);
    std::string data;
    for (const MonolithPicture& p : pictures) {
        const auto colour = static_cast<std::int32_t>(tableSize + data.size());
        data += p.colour;
        std::int32_t alpha = -1;
        if (!p.alpha.empty()) {
            alpha = static_cast<std::int32_t>(tableSize + data.size());
            data += p.alpha;
        }
        table += monolithEntry(p.name, p.width, colour, alpha);
    }
    return table + data;
}

using testing_support::countOf;

inline bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// Records the error boxes shown while it lives, as "caption: text".
class BoxRecorder {
public:
    BoxRecorder() {
        m_previous = platform::setMessageBoxSink(
            [this](std::u16string_view caption, std::u16string_view body, platform::MessageBoxButtons) {
                boxes.push_back(String(caption.data(), static_cast<unsigned>(caption.size())).toUtf8() + ": " +
                                String(body.data(), static_cast<unsigned>(body.size())).toUtf8());
                return platform::MESSAGE_BOX_OK;
            });
    }
    ~BoxRecorder() { platform::setMessageBoxSink(m_previous); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<std::string> boxes;

private:
    platform::MessageBoxSink m_previous;
};

// The script system with the asset database "framework" on a fresh data folder.
class TextureFixture : public ::testing::Test {
public:
    void SetUp() override {
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        database->setPath(text(dir.path()));
    }
    void TearDown() override { delete startUp; }

    TextureManager* manager() { return database->textureManager(); }

    // Writes a picture into the data folder as PNG or JPEG (by the suffix).
    void writePicture(const std::string& file, const surface::Surface& picture) {
        const std::string path = dir.file(file);
        testing_support::writeFile(path, "");   // makes the folders
        const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
        const bool written = png ? surface::PNGLoader::savePNG(text(path), picture, 1)
                                 : surface::JPEGLoader::saveJPEG(text(path), picture, 95, false);
        ASSERT_TRUE(written) << file;
    }
    void writeGreyJPEG(const std::string& file, const surface::Surface& picture) {
        ASSERT_TRUE(surface::JPEGLoader::saveJPEG(text(dir.file(file)), picture, 95, true)) << file;
    }

    // A simple texture of a file of the data folder, held by the manager.
    TextureSimple* addFileTexture(const char16_t* name, const std::string& file, std::uint32_t size,
                                  std::uint32_t source, bool mipmap = false) {
        auto* texture = new TextureSimple(database, Symbol(name), text(file), size, mipmap, Texture::WRAP_REPEAT,
                                          source, Texture::IPHONE_PVR_PERCEPTUAL);
        manager()->add(texture);
        return texture;
    }

    // Writes the bytes into the data folder and answers the path.
    String dataFile(const std::string& name, const std::string& bytes) {
        testing_support::writeFile(dir.file(name), bytes);
        return text(dir.file(name));
    }

    testing_support::TempDir dir;
    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
};

}  // namespace texture_testing
