// Textures: their names, definitions and binary records, the loading of their
// pictures with the magenta fall-back, and animated textures.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "texture/TextureTesting.h"

namespace {

using namespace texture_testing;

// Adds nothing to TextureFixture, so each test here gets a fresh script system and data folder
// from its SetUp and TearDown.
class TextureTest : public TextureFixture {};

// Builds the dictionary that a texture definition is read from, inserting the pairs in the order
// given, with each key turned into a Symbol.
bang::Dictionary definition(std::initializer_list<std::pair<const char16_t*, bang::Token>> entries) {
    bang::Dictionary result;
    for (const auto& [key, value] : entries) result.insert(Symbol(key), value);
    return result;
}

// Wraps a value in the Token type that definitions hold. word gives a symbol token, as used for
// names and enumeration values; string gives a string token, as used for files and number formats;
// number gives a numeric token.
bang::Token word(const char16_t* text) { return bang::Token(Symbol(text)); }
bang::Token number(float value) { return bang::Token(value); }
bang::Token string(const char16_t* text) { return bang::Token(String(text)); }

// Renders one entry of a written dictionary as text so that tests can compare against plain
// strings. Symbols and strings come out as UTF-8, and numbers are truncated to int, so 256.0 gives
// "256". An absent key gives "<absent>" and any other token type gives "<other>".
std::string symbolValueText(const bang::Dictionary& d, const char16_t* key) {
    const bang::Token* value = d.lookup(Symbol(key));
    if (!value) return "<absent>";
    if (value->type() == bang::TYPE_SYMBOL) return value->symbol().toString().toUtf8();
    if (value->type() == bang::TYPE_STRING) return value->string().toUtf8();
    if (value->type() == bang::TYPE_NUM) return std::to_string(static_cast<int>(value->number()));
    return "<other>";
}

// For each of the five name tables, index i must map to the i-th name and back again. A name that
// differs only in case must map to that table's fallback. The index one past the last name must
// map to the empty symbol.
TEST(TextureNamesTest, EveryNameReadsBackAndOtherNamesFallBack) {
    // One name table under test: a label for failure traces, the two conversion functions, the
    // names in index order, and the value expected for an unknown name.
    struct Enumeration {
        const char* label;
        Symbol (*name)(std::uint32_t);
        std::uint32_t (*fromName)(Symbol);
        std::vector<const char16_t*> names;
        std::uint32_t fallback;
    };
    // The fallbacks differ by table. For kind and the handheld formats, the fallback is one past
    // the last name (2 and 5). Wrap, filter and source instead fall back to an existing entry:
    // repeat, linear and none.
    const Enumeration enumerations[] = {
        {"kind", Texture::kindName, Texture::kindFromName, {u"simple", u"animated"}, 2},
        {"wrap", Texture::wrapModeName, Texture::wrapModeFromName, {u"clamp", u"clampToEdge", u"repeat"}, 2},
        {"filter",
         Texture::filterModeName,
         Texture::filterModeFromName,
         {u"nearest", u"linear", u"nearestMipmapNearest", u"nearestMipmapLinear", u"linearMipmapNearest",
          u"linearMipmapLinear"},
         1},
        {"source", Texture::sourceFormatName, Texture::sourceFormatFromName,
         {u"jpeg", u"pngNoAlpha", u"pngWithAlpha", u"none"}, 3},
        {"iPhoneSource", Texture::iPhoneFormatName, Texture::iPhoneFormatFromName,
         {u"pvrLinear", u"pvrPerceptual", u"nuv", u"png", u"jpeg"}, 5},
    };
    for (const Enumeration& e : enumerations) {
        // Tags any failure inside the loop with the table it came from.
        SCOPED_TRACE(e.label);
        for (std::uint32_t i = 0; i < e.names.size(); ++i) {
            // Symbols are compared with == under EXPECT_TRUE, and the streamed i shows which index
            // failed.
            EXPECT_TRUE(e.name(i) == Symbol(e.names[i])) << i;
            EXPECT_EQ(e.fromName(Symbol(e.names[i])), i);
        }
        EXPECT_EQ(e.fromName(Symbol(u"Repeat")), e.fallback);   // case matters
        // The index equal to the table's length has no name, so the empty symbol is expected.
        EXPECT_TRUE(e.name(static_cast<std::uint32_t>(e.names.size())) == Symbol::empty());
    }
}

// Three things are checked. First, a minimal definition takes defaults for every missing key.
// Second, name, file, size and source are written every time, as the second texture's empty file
// and zero size show. Third, type, wrap, mipmap and iPhoneSource are written only when they differ
// from the default. An unknown type yields no texture at all.
TEST_F(TextureTest, SimpleDefinitionsReadEveryKeyAndWriteOnlyWhatDiffers) {
    Texture* plainTexture = Texture::create(
        database, definition({{u"name", word(u"rock")}, {u"file", string(u"media/rock.jpg")},
                              {u"size", number(256)}, {u"source", word(u"jpeg")}}));
    ASSERT_NE(plainTexture, nullptr);
    // The kind is checked before the static_cast, because create answers only a base Texture
    // pointer.
    ASSERT_EQ(plainTexture->kind(), Texture::KIND_SIMPLE);
    auto* rock = static_cast<TextureSimple*>(plainTexture);
    EXPECT_TRUE(rock->name() == Symbol(u"rock"));
    EXPECT_EQ(rock->database(), database);
    EXPECT_TRUE(rock->file() == String(u"media/rock.jpg"));
    EXPECT_EQ(rock->size(), 256u);
    EXPECT_EQ(rock->wrap(), Texture::WRAP_REPEAT);
    // Without mipmap, the minification filter stays plain linear. The second texture below shows
    // it turning into linearMipmapLinear once mipmap is on.
    EXPECT_FALSE(rock->mipmap());
    EXPECT_EQ(rock->minFilter(), Texture::FILTER_LINEAR);
    EXPECT_EQ(rock->source(), Texture::SOURCE_JPEG);
    EXPECT_EQ(rock->iPhoneSource(), Texture::IPHONE_PVR_PERCEPTUAL);
    // Creating the texture loads no picture; pixels appear only once pixelBuffer is asked for, as
    // in the picture test.
    EXPECT_FALSE(rock->hasPixels());

    bang::Dictionary written;
    rock->write(written);
    // A simple texture writes no type key, since a definition without a type already reads as
    // simple.
    EXPECT_EQ(symbolValueText(written, u"type"), "<absent>");
    EXPECT_EQ(symbolValueText(written, u"name"), "rock");
    EXPECT_EQ(symbolValueText(written, u"file"), "media/rock.jpg");
    EXPECT_EQ(symbolValueText(written, u"size"), "256");
    EXPECT_EQ(symbolValueText(written, u"source"), "jpeg");
    EXPECT_EQ(symbolValueText(written, u"wrap"), "<absent>");
    EXPECT_EQ(symbolValueText(written, u"mipmap"), "<absent>");
    EXPECT_EQ(symbolValueText(written, u"iPhoneSource"), "<absent>");
    delete plainTexture;

    // gif has no name in the source table, so it reads as the source fallback, none, and is
    // written back as "none". With mipmap on, only the minification filter changes; magnification
    // stays linear.
    Texture* styled = Texture::create(
        database, definition({{u"type", word(u"simple")}, {u"name", word(u"sea")}, {u"wrap", word(u"clampToEdge")},
                              {u"mipmap", bang::Token::fromBool(true)}, {u"iPhoneSource", word(u"png")},
                              {u"source", word(u"gif")}}));
    ASSERT_NE(styled, nullptr);
    auto* sea = static_cast<TextureSimple*>(styled);
    EXPECT_EQ(sea->wrap(), Texture::WRAP_CLAMP_TO_EDGE);
    EXPECT_TRUE(sea->mipmap());
    EXPECT_EQ(sea->magFilter(), Texture::FILTER_LINEAR);
    EXPECT_EQ(sea->minFilter(), Texture::FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(sea->source(), Texture::SOURCE_NONE);
    EXPECT_EQ(sea->iPhoneSource(), Texture::IPHONE_PNG);
    // Starts again from an empty dictionary, so keys left by the earlier write cannot satisfy
    // these checks.
    written = bang::Dictionary();
    sea->write(written);
    EXPECT_EQ(symbolValueText(written, u"wrap"), "clampToEdge");
    EXPECT_EQ(symbolValueText(written, u"mipmap"), "true");
    EXPECT_EQ(symbolValueText(written, u"source"), "none");
    EXPECT_EQ(symbolValueText(written, u"iPhoneSource"), "png");
    // Neither file nor size was in this definition, yet both are written, as an empty string and
    // 0.
    EXPECT_EQ(symbolValueText(written, u"file"), "");
    EXPECT_EQ(symbolValueText(written, u"size"), "0");
    delete styled;

    // A handheld format without a name reads as 5 and is not written back.
    Texture* odd = Texture::create(database, definition({{u"name", word(u"odd")}, {u"iPhoneSource", word(u"etc")}}));
    EXPECT_EQ(static_cast<TextureSimple*>(odd)->iPhoneSource(), Texture::IPHONE_UNKNOWN);
    written = bang::Dictionary();
    odd->write(written);
    // The unknown handheld value is the index one past the table, and that index has an empty
    // name, so write leaves the key out.
    EXPECT_EQ(symbolValueText(written, u"iPhoneSource"), "<absent>");
    delete odd;

    // Collects what is reported while it lives. An unknown type makes create answer null and
    // report the texture's name.
    testing_support::CaptureStream log;
    EXPECT_EQ(Texture::create(database, definition({{u"type", word(u"movie")}, {u"name", word(u"film")}})), nullptr);
    EXPECT_TRUE(contains(log.text(), "film"));
}

// Serializes a simple texture and compares the result with a record assembled piece by piece. It
// then reads the record back with createFromBinary. Finally it checks that every truncation, and
// an unknown first byte, give null.
TEST_F(TextureTest, BinaryRecordsHoldTheFieldsInTheirOrder) {
    // Every field is given a value other than its default. A field that serialize or
    // createFromBinary drops or misplaces then shows up in the read-back checks.
    TextureSimple rock(database, Symbol(u"a"), String(u"b.jpg"), 0x0102, true, Texture::WRAP_CLAMP,
                       Texture::SOURCE_PNG_WITH_ALPHA, Texture::IPHONE_NUV);
    const std::string bytes =
        testing_support::writtenBytes([&](std::FILE* f) { return rock.serialize(f); }, dir.file("rock.bin"));
    const std::string expected = std::string("\x00", 1) + "\x01" "a" + std::string("\x00", 1) + "\x01" "b.jpg" +
                                 std::string("\x00", 1) + "\x02\x01" "\x01" + std::string("\x00", 1) + "\x02\x02";
    EXPECT_EQ(bytes, expected);

    file::BufferBinary buffer(dataFile("rock.bin", bytes));
    Texture* read = Texture::createFromBinary(database, buffer);
    ASSERT_NE(read, nullptr);
    // atEnd shows the reader consumed exactly the record, with nothing left over.
    EXPECT_TRUE(buffer.atEnd());
    auto* copy = static_cast<TextureSimple*>(read);
    EXPECT_TRUE(copy->name() == Symbol(u"a"));
    EXPECT_TRUE(copy->file() == String(u"b.jpg"));
    EXPECT_EQ(copy->size(), 0x0102u);
    EXPECT_TRUE(copy->mipmap());
    // The minification filter comes back as linearMipmapLinear, the same as for a mipmapped
    // definition.
    EXPECT_EQ(copy->minFilter(), Texture::FILTER_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(copy->wrap(), Texture::WRAP_CLAMP);
    EXPECT_EQ(copy->source(), Texture::SOURCE_PNG_WITH_ALPHA);
    EXPECT_EQ(copy->iPhoneSource(), Texture::IPHONE_NUV);
    delete read;

    // A record cut anywhere makes no texture.
    testing_support::CaptureStream log;
    // Each prefix, from zero bytes up to one byte short of the whole record, must give null rather
    // than a partly filled texture.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        file::BufferBinary shortBuffer(dataFile("cut.bin", bytes.substr(0, cut)));
        EXPECT_EQ(Texture::createFromBinary(database, shortBuffer), nullptr) << cut;
    }
    // The same record with its first byte replaced by 7, which is outside the kind table's two
    // names, must also give null.
    file::BufferBinary unknownKind(dataFile("kind.bin", "\x07" + bytes.substr(1)));
    EXPECT_EQ(Texture::createFromBinary(database, unknownKind), nullptr);
}

TEST_F(TextureTest, PicturesLoadOrFallBackToAnOpaqueMagentaSquare) {
    // One picture scenario. It holds how to prepare the files, then the texture's file, listed
    // size and source. It also holds the expected final size, whether the last texel of the first
    // row is magenta, whether the texture is opaque, and the report text to look for.
    struct Case {
        const char* label;
        std::function<void(TextureTest&)> prepare;
        const char* file;
        std::uint32_t listedSize;
        std::uint32_t source;
        std::uint32_t size;
        bool magenta;
        bool opaque;
        std::string report;   // empty: none
    };
    const std::string folder = dir.path();
    // The fallback square keeps a listed size that is a power of two (256, 64, 8); otherwise it is
    // 32, so both 100 and 0 give 32. A picture that loads at another size replaces the listed
    // size, with a report, so 256 becomes 128. With source none, the file in the folder is not
    // used, and without a monolith there is no picture.
    const std::vector<Case> cases = {
        {"a 128 JPEG listed as 256", [](TextureTest& t) { t.writePicture("a.jpg", plain(128, 128, 0, 200, 0)); },
         "a.jpg", 256, Texture::SOURCE_JPEG, 128, false, true,
         "Updating listed size (256) for texture t to match loaded size: 128"},
        {"a PNG as listed", [](TextureTest& t) { t.writePicture("b.png", plain(16, 16, 0, 0, 255)); }, "b.png", 16,
         Texture::SOURCE_PNG_NO_ALPHA, 16, false, true, ""},
        {"100 by 100 listed 100", [](TextureTest& t) { t.writePicture("c.png", plain(100, 100, 9, 9, 9)); },
         "c.png", 100, Texture::SOURCE_PNG_NO_ALPHA, 32, true, true, "Texture t size is not a power of two."},
        {"100 by 100 listed 0", [](TextureTest& t) { t.writePicture("c.png", plain(100, 100, 9, 9, 9)); }, "c.png",
         0, Texture::SOURCE_PNG_NO_ALPHA, 32, true, true, "Texture t size is not a power of two."},
        {"100 by 100 listed 256", [](TextureTest& t) { t.writePicture("c.png", plain(100, 100, 9, 9, 9)); },
         "c.png", 256, Texture::SOURCE_PNG_NO_ALPHA, 256, true, true, "Texture t size is not a power of two."},
        {"not square", [](TextureTest& t) { t.writePicture("d.png", plain(64, 32, 9, 9, 9)); }, "d.png", 64,
         Texture::SOURCE_PNG_NO_ALPHA, 64, true, true, "Texture t is not square."},
        {"a missing file", [](TextureTest&) {}, "gone.jpg", 0, Texture::SOURCE_JPEG, 32, true, true,
         "Texture t file does not exist: " + folder + "/gone.jpg"},
        {"a damaged JPEG", [](TextureTest& t) { t.dataFile("e.jpg", "\xFF\xD8\xFF not really a picture"); },
         "e.jpg", 0, Texture::SOURCE_JPEG, 32, true, true, "Texture t failed to load from file: " + folder + "/e.jpg"},
        {"source none without a monolith", [](TextureTest& t) { t.writePicture("f.png", plain(16, 16, 9, 9, 9)); },
         "f.png", 0, Texture::SOURCE_NONE, 32, true, true, "Texture t has no picture."},
        {"no file at all", [](TextureTest&) {}, "", 8, Texture::SOURCE_JPEG, 8, true, true,
         "Texture t has no picture."},
        {"a PNG with alpha",
         [](TextureTest& t) { t.writePicture("g.png", plain(8, 8, 1, 2, 3, 128, surface::RGBA8888)); }, "g.png", 8,
         Texture::SOURCE_PNG_NO_ALPHA, 8, false, false, ""},
        {"a colour and alpha JPEG pair",
         [](TextureTest& t) {
             // A colour and alpha pair is a colour JPEG plus a greyscale JPEG whose name adds
             // _alpha to the stem.
             t.writePicture("pair/h.jpg", plain(32, 32, 200, 100, 50));
             t.writeGreyJPEG("pair/h_alpha.jpg", plain(32, 32, 60, 60, 60));
         },
         "pair/h.jpg", 32, Texture::SOURCE_PNG_WITH_ALPHA, 32, false, false, ""},
        {"a pair without its alpha file", [](TextureTest& t) { t.writePicture("i.jpg", plain(32, 32, 9, 9, 9)); },
         "i.jpg", 32, Texture::SOURCE_PNG_WITH_ALPHA, 32, true, true,
         "Texture t failed to load from files: " + folder + "/i.jpg and " + folder + "/./i_alpha.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // prepare runs before the texture exists. Cases that share a file name, such as c.png,
        // each write it afresh.
        c.prepare(*this);
        TextureSimple* texture = addFileTexture(u"t", c.file, c.listedSize, c.source);
        testing_support::CaptureStream log;
        // Asking for the pixel buffer is what produces the pixels, so only this call's reports are
        // captured.
        const surface::Surface* pixels = texture->pixelBuffer();
        const std::string reported = log.text();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(texture->size(), c.size);
        EXPECT_EQ(pixels->width(), c.size);
        EXPECT_EQ(pixels->height(), c.size);
        EXPECT_TRUE(texture->pixelsMade());
        EXPECT_EQ(isMagenta(texture->texel(c.size - 1, 0)), c.magenta);
        // Opacity follows the loaded pixels, not the listed source. The RGBA PNG listed as
        // no-alpha is not opaque, while every magenta fallback is.
        EXPECT_EQ(texture->isOpaque(), c.opaque);
        if (c.report.empty())
            EXPECT_EQ(reported, "");
        else
            EXPECT_TRUE(contains(reported, c.report)) << reported;
        // Removing t from the manager lets the next case add a new texture under the same name.
        manager()->remove(Symbol(u"t"));
    }
}

// The colour channels come from the colour JPEG, and alpha comes from the grey level of the _alpha
// JPEG. The 0.03 tolerance allows for JPEG loss at quality 95.
TEST_F(TextureTest, ThePairGivesColourFromOneFileAndAlphaFromTheOther) {
    writePicture("h.jpg", plain(16, 16, 200, 100, 50));
    writeGreyJPEG("h_alpha.jpg", plain(16, 16, 60, 60, 60));
    TextureSimple* texture = addFileTexture(u"pair", "h.jpg", 16, Texture::SOURCE_PNG_WITH_ALPHA);
    const Color c = texture->texel(3, 3);
    EXPECT_NEAR(c.m_r, 200 / 255.0f, 0.03f);
    EXPECT_NEAR(c.m_g, 100 / 255.0f, 0.03f);
    EXPECT_NEAR(c.m_b, 50 / 255.0f, 0.03f);
    EXPECT_NEAR(c.m_a, 60 / 255.0f, 0.03f);
}

TEST_F(TextureTest, TexelsAreTakenModuloTheSize) {
    // Each texel encodes its coordinates as red 60x, green 60y, blue 255 and alpha 255 minus x, so
    // a wrong index shows.
    const surface::Surface picture = paint(4, 4, surface::RGBA8888, [](std::uint32_t x, std::uint32_t y) {
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 60), 255,
                                         static_cast<std::uint8_t>(255 - x)};
    });
    writePicture("grid.png", picture);
    TextureSimple* texture = addFileTexture(u"grid", "grid.png", 4, Texture::SOURCE_PNG_NO_ALPHA);
    // Texel (1, 2) therefore has red 60, green 120, blue 255 and alpha 254.
    EXPECT_EQ(texture->texel(1, 2), Color(60 / 255.0f, 120 / 255.0f, 1.0f, 254 / 255.0f));
    // On a side of 4, (5, 6) wraps to (1, 2). Likewise 4000003 mod 4 is 3 and 4 mod 4 is 0, which
    // gives (3, 0).
    EXPECT_EQ(texture->texel(5, 6), texture->texel(1, 2));
    EXPECT_EQ(texture->texel(4000003, 4), texture->texel(3, 0));
}

// ---- animated textures ---------------------------------------------------------------------------

class AnimatedTextureTest : public TextureFixture {
protected:
    // Adds an 8 by 8 simple texture, made straight from a surface with no file, to the manager. A
    // later add under the same name replaces the earlier texture, which the frame-deletion test
    // relies on.
    TextureSimple* addPixelTexture(const char16_t* name) {
        auto* texture = new TextureSimple(database, Symbol(name),
                                          std::make_unique<surface::Surface>(plain(8, 8, 1, 2, 3)));
        manager()->add(texture);
        return texture;
    }
    // Builds an animated texture from name, base and numFrames, plus numberFormat when one is
    // given. It checks the kind and hands the texture to the manager. Frames are found among the
    // textures the manager already holds, so those must be added first.
    TextureAnimated* animated(const char16_t* name, const char16_t* base, float frames,
                              const char16_t* numberFormat = nullptr) {
        bang::Dictionary d = definition(
            {{u"type", word(u"animated")}, {u"name", word(name)}, {u"base", string(base)}, {u"numFrames", number(frames)}});
        if (numberFormat) d.insert(Symbol(u"numberFormat"), string(numberFormat));
        Texture* texture = Texture::create(database, d);
        EXPECT_NE(texture, nullptr);
        EXPECT_EQ(texture->kind(), Texture::KIND_ANIMATED);
        manager()->add(texture);
        return static_cast<TextureAnimated*>(texture);
    }
};

// With %02d, the frames are wave01, wave02 and wave03, and the lone wave1 is not picked up. Each
// update of 0.033 moves on one frame, wrapping after the last.
TEST_F(AnimatedTextureTest, FramesAreNamedByTheNumberFormatAndShownInTurn) {
    TextureSimple* frames[] = {addPixelTexture(u"wave01"), addPixelTexture(u"wave02"), addPixelTexture(u"wave03")};
    addPixelTexture(u"wave1");
    TextureAnimated* wave = animated(u"wave", u"wave", 3, u"%02d");
    ASSERT_EQ(wave->frameCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(wave->frameTexture(i), frames[i]);

    std::vector<TextureSimple*> shown;
    for (int i = 0; i < 4; ++i) {
        shown.push_back(wave->simpleTexture());
        manager()->update(0.033f);
    }
    // Four reads across three updates show frames 0, 1, 2, then 0 again.
    EXPECT_EQ(shown, (std::vector<TextureSimple*>{frames[0], frames[1], frames[2], frames[0]}));

    bang::Dictionary written;
    wave->write(written);
    EXPECT_EQ(symbolValueText(written, u"type"), "animated");
    EXPECT_EQ(symbolValueText(written, u"name"), "wave");
    EXPECT_EQ(symbolValueText(written, u"base"), "wave");
    EXPECT_EQ(symbolValueText(written, u"numFrames"), "3");
    EXPECT_EQ(symbolValueText(written, u"numberFormat"), "%02d");

    // With the default format the frames are wave1, wave2, wave3: two are missing.
    testing_support::CaptureStream log;
    TextureAnimated* plainWave = animated(u"plainWave", u"wave", 3);
    const std::string reported = log.text();
    // Only wave1 exists under the default format, so the frame count is 1 and each missing frame
    // name is reported.
    EXPECT_EQ(plainWave->frameCount(), 1u);
    EXPECT_TRUE(contains(reported, "Animated texture plainWave cannot find child texture wave2"));
    EXPECT_TRUE(contains(reported, "Animated texture plainWave cannot find child texture wave3"));
    written = bang::Dictionary();
    plainWave->write(written);
    // numFrames is written as the count of frames found, not as the 3 asked for. The default
    // format is not written.
    EXPECT_EQ(symbolValueText(written, u"numFrames"), "1");
    EXPECT_EQ(symbolValueText(written, u"numberFormat"), "<absent>");
}

// spark2 exists but is an animated texture with zero frames. It is therefore skipped with a
// report, and only spark1 becomes a frame.
TEST_F(AnimatedTextureTest, OnlySimpleTexturesBecomeFrames) {
    addPixelTexture(u"spark1");
    animated(u"spark2", u"nothing", 0);
    testing_support::CaptureStream log;
    TextureAnimated* spark = animated(u"spark", u"spark", 2);
    EXPECT_EQ(spark->frameCount(), 1u);
    EXPECT_TRUE(contains(log.text(), "Animated texture spark may not include non-simple child texture spark2"));
}

// With no frame found, simpleTexture answers the manager's magenta placeholder of
// PLACEHOLDER_SIZE. Updates leave the frame at 0. createDeviceObjects and unload are still called
// with no frames.
TEST_F(AnimatedTextureTest, WithoutFramesItBindsAPlaceholderAndStandsStill) {
    testing_support::CaptureStream log;
    TextureAnimated* empty = animated(u"empty", u"missing", 2);
    ASSERT_EQ(empty->frameCount(), 0u);
    TextureSimple* shown = empty->simpleTexture();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isPlaceholder());
    EXPECT_EQ(shown->size(), TextureManager::PLACEHOLDER_SIZE);
    EXPECT_TRUE(isMagenta(shown->texel(3, 3)));
    manager()->update(0.033f);
    manager()->update(0.033f);
    EXPECT_EQ(empty->frame(), 0u);
    EXPECT_EQ(empty->simpleTexture(), shown);
    empty->createDeviceObjects();
    empty->unload();
}

// When the manager replaces or removes a frame's texture, the animation drops that frame. Once
// none remain, it shows the placeholder.
TEST_F(AnimatedTextureTest, AFrameTheManagerDeletesLeavesTheFrames) {
    addPixelTexture(u"wave1");
    TextureSimple* second = addPixelTexture(u"wave2");
    TextureAnimated* wave = animated(u"wave", u"wave", 2);
    ASSERT_EQ(wave->frameCount(), 2u);
    // One update has passed, so the second frame, wave2, is now shown.
    manager()->update(0.033f);   // showing the second frame

    addPixelTexture(u"wave1");   // replaces the first frame's texture
    EXPECT_EQ(wave->frameCount(), 1u);
    // Dropping the first frame keeps wave2 on show instead of jumping to another frame.
    EXPECT_EQ(wave->simpleTexture(), second);
    manager()->update(0.033f);

    manager()->remove(Symbol(u"wave2"));
    EXPECT_EQ(wave->frameCount(), 0u);
    EXPECT_TRUE(wave->simpleTexture()->isPlaceholder());
    manager()->update(0.033f);
    manager()->unloadAll();
}

// isIntegerFormat accepts exactly one integer conversion, with flags and width allowed, %%
// escapes, or an empty format. It rejects a star width, a length modifier, non-integer
// conversions, two conversions, and a lone %.
TEST_F(AnimatedTextureTest, ANumberFormatIsUsedOnlyWhenItFormatsOneWholeNumber) {
    const struct {
        const char16_t* format;
        bool accepted;
    } formats[] = {
        {u"%d", true},   {u"%02d", true}, {u"_%-3x", true}, {u"%%%u", true}, {u"", true},
        {u"%s", false},  {u"%d%d", false}, {u"%*d", false},  {u"%", false},   {u"%ld", false},
        {u"%f", false},  {u"%n", false},
    };
    for (const auto& f : formats) EXPECT_EQ(TextureAnimated::isIntegerFormat(String(f.format)), f.accepted);

    addPixelTexture(u"leaf1");
    testing_support::CaptureStream log;
    TextureAnimated* leaf = animated(u"leaf", u"leaf", 1, u"%s");
    EXPECT_TRUE(contains(log.text(), "Animated texture leaf has the number format"));
    // The rejected format is reported, yet leaf1 is still found as the single frame.
    EXPECT_EQ(leaf->frameCount(), 1u);
    // The rejected format is kept exactly as given.
    EXPECT_TRUE(leaf->numberFormat() == String(u"%s"));
}

// Round trip of an animated record. Reading it back finds the very frame textures the manager
// holds, not copies, since the pointers compare equal.
TEST_F(AnimatedTextureTest, TheBinaryRecordRebuildsTheFrames) {
    TextureSimple* first = addPixelTexture(u"fire_1");
    TextureSimple* second = addPixelTexture(u"fire_2");
    TextureAnimated* fire = animated(u"fire", u"fire_", 2);
    const std::string bytes =
        testing_support::writtenBytes([&](std::FILE* f) { return fire->serialize(f); }, dir.file("fire.bin"));
    // The record holds a %d number format, although the definition gave none.
    EXPECT_EQ(bytes, std::string("\x01\x01" "fire", 6) + std::string("\x00\x01" "fire_", 7) +
                         std::string("\x00\x02\x00\x01%d\x00", 7));
    file::BufferBinary buffer(dataFile("fire.bin", bytes));
    Texture* read = Texture::createFromBinary(database, buffer);
    ASSERT_NE(read, nullptr);
    auto* copy = static_cast<TextureAnimated*>(read);
    ASSERT_EQ(copy->frameCount(), 2u);
    EXPECT_EQ(copy->frameTexture(0), first);
    EXPECT_EQ(copy->frameTexture(1), second);
    // Only the texture read back is deleted. fire and its frames were added to the manager.
    delete read;
}

}  // namespace
