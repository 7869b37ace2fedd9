#pragma once
// What the billboard tests share: the asset database on a data folder of the
// test's own (texture_testing's fixture), textures made from pixels, script
// text run into dictionaries, and billboard records as bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "billboard/Billboard.h"
#include "file/BufferBinary.h"
#include "support/TestSupport.h"
#include "texture/TextureTesting.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace billboard_testing {

using namespace texture_testing;

// The bytes of a name in the Symbol binary form (one-byte characters).
inline std::string nameBytes(const std::string& name) {
    if (name.empty()) return std::string(1, '\0');
    return std::string(1, '\1') + name + std::string(1, '\0');
}

inline std::string floatBytes(std::initializer_list<float> values) {
    std::string bytes;
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        putLittle(bytes, bits, 4);
    }
    return bytes;
}

class BillboardFixture : public TextureFixture {
public:
    Billboard2DManager* billboards() { return database->billboard2DManager(); }

    // A texture of its own pixels held by the manager: side by side texels,
    // rgb888 (opaque) or rgba8888 with alpha 128 (translucent).
    TextureSimple* addTexture(const char16_t* name, std::uint32_t side, bool opaque = true) {
        auto pixels = std::make_unique<surface::Surface>(
            opaque ? plain(side, side, 200, 100, 50) : plain(side, side, 200, 100, 50, 128, surface::RGBA8888));
        auto* texture = new TextureSimple(database, Symbol(name), std::move(pixels));
        manager()->add(texture);
        return texture;
    }

    // The value the script text leaves, run as a file of the data folder.
    bang::Token run(const std::string& script) {
        const std::string path = dir.file("script" + std::to_string(++m_scripts) + ".!");
        testing_support::writeFile(path, script);
        return startUp->scriptManager().runFile(texture_testing::text(path));
    }
    // The dictionary the script text leaves (a "( key: value ... )" form).
    bang::Dictionary dictionary(const std::string& script) {
        const bang::Token value = run(script);
        EXPECT_EQ(value.type(), bang::TYPE_DICT) << script;
        return value.type() == bang::TYPE_DICT ? value.dictionary() : bang::Dictionary();
    }

    // The billboard's binary record.
    std::string record(const Billboard& billboard) {
        return testing_support::writtenBytes(
            [&](std::FILE* file) { return billboard.serialize(database, file); }, dir.file("record.bin"));
    }
    // A buffer holding the bytes.
    file::BufferBinary buffer(const std::string& bytes) {
        const std::string path = dir.file("read" + std::to_string(++m_buffers) + ".bin");
        testing_support::writeFile(path, bytes);
        file::BufferBinary result;
        EXPECT_TRUE(result.open(texture_testing::text(path)));
        return result;
    }
    // Reads the bytes into the billboard; false when the record is refused or
    // does not end exactly at the end of the bytes.
    bool readRecord(Billboard& billboard, const std::string& bytes) {
        file::BufferBinary in = buffer(bytes);
        return billboard.deserialize(database, in) && in.atEnd();
    }

    // A prototype "button" on a 64-texel texture "wood": size (10, 20), the
    // texture's upper left quarter, not centred, anchor (2, 3), additive.
    Billboard2D* addButton() {
        addTexture(u"wood", 64);
        billboards()->addBillboard(Symbol(u"button"),
                                   dictionary("( texture: 'wood' size: [ 10 20 ] subRect: [ 0 32 0 32 ] "
                                              "centered: 'false' center: [ 2 3 ] blend: 'additive' )"));
        return billboards()->billboard(Symbol(u"button"));
    }

private:
    int m_scripts = 0;
    int m_buffers = 0;
};

}  // namespace billboard_testing
