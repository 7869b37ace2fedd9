// The texture manager: placeholders, adding and removing, the texture lists,
// and the texture monolith.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "texture/TextureTesting.h"

namespace {

using namespace texture_testing;

// Helpers over the fixture's manager: plain-coloured pixel textures, the filtered name list, and
// the manager's own storage order.
class TextureManagerTest : public TextureFixture {
public:
    // Made from pixels of colour (1, 2, 3) and not yet added; the caller adds it.
    TextureSimple* pixelTexture(const char16_t* name, std::uint32_t side = 8) {
        return new TextureSimple(database, Symbol(name), std::make_unique<surface::Surface>(plain(side, side, 1, 2, 3)));
    }
    // An empty filter lists every name; the expectations below show the result sorted and matched
    // without regard to case.
    std::vector<std::string> names(const char16_t* filter = u"") {
        container::Vector<Symbol> result;
        manager()->names(result, String(filter));
        std::vector<std::string> out;
        for (Symbol name : result) out.push_back(name.toString().toUtf8());
        return out;
    }
    // Unlike names, this is the manager's storage order, which replacements reshuffle.
    std::vector<std::string> listOrder() {
        std::vector<std::string> out;
        for (Symbol name : manager()->textureNames()) out.push_back(name.toString().toUtf8());
        return out;
    }
};

TEST_F(TextureManagerTest, AMissingNameGetsOnePlaceholderReportedOnce) {
    BoxRecorder reports;
    // A missing name makes a placeholder on first lookup and reports once; the second lookup
    // returns the same texture without another box.
    Texture* first = manager()->texture(Symbol(u"ghost"));
    Texture* second = manager()->texture(Symbol(u"ghost"));
    Texture* other = manager()->texture(Symbol(u"shade"));
    EXPECT_EQ(reports.boxes, (std::vector<std::string>{
                                 "Error: Texture ghost not found in database framework.  Using placeholder.",
                                 "Error: Texture shade not found in database framework.  Using placeholder."}));
    ASSERT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_TRUE(first->isPlaceholder());
    EXPECT_TRUE(manager()->exists(Symbol(u"ghost")));
    // The placeholder is an opaque 8 by 8 magenta picture.
    TextureSimple* image = first->simpleTexture();
    EXPECT_EQ(image->size(), 8u);
    EXPECT_TRUE(image->isOpaque());
    EXPECT_TRUE(isMagenta(image->texel(7, 7)));

    // Once removed, the name is missing again.
    manager()->remove(Symbol(u"ghost"));
    // Removing a placeholder forgets the name, so the next lookup makes and reports a fresh one.
    EXPECT_FALSE(manager()->exists(Symbol(u"ghost")));
    reports.boxes.clear();
    Texture* third = manager()->texture(Symbol(u"ghost"));
    EXPECT_TRUE(third->isPlaceholder());
    EXPECT_EQ(reports.boxes.size(), 1u);

    // With reporting off, placeholders are still made but no box appears.
    manager()->setReportMissing(false);
    reports.boxes.clear();
    EXPECT_TRUE(manager()->texture(Symbol(u"hush"))->isPlaceholder());
    EXPECT_TRUE(reports.boxes.empty());
}

TEST_F(TextureManagerTest, AddingUnderAHeldNameReplacesAndRemovingKeepsTheOrder) {
    for (const char16_t* name : {u"a", u"b", u"c", u"d"}) manager()->add(pixelTexture(name));
    // Same name as "b" but 16 texels, to tell the replacement apart.
    TextureSimple* newer = pixelTexture(u"b", 16);
    manager()->add(newer);
    // Replacement removes the old "b" by moving the last entry, "d", into its slot and appends the
    // new one: a b c d becomes a d c b.
    EXPECT_EQ(manager()->textureCount(), 4u);
    EXPECT_EQ(manager()->texture(Symbol(u"b")), newer);
    // The last texture took the replaced one's place.
    EXPECT_EQ(listOrder(), (std::vector<std::string>{"a", "d", "c", "b"}));
    manager()->add(newer);   // the very texture again changes nothing
    EXPECT_EQ(manager()->textureCount(), 4u);

    // Plain removal, unlike replacement, keeps the remaining order; an unknown name is ignored.
    manager()->remove(Symbol(u"d"));
    EXPECT_EQ(listOrder(), (std::vector<std::string>{"a", "c", "b"}));
    manager()->remove(Symbol(u"nothing"));
    EXPECT_EQ(manager()->textureCount(), 3u);
}

TEST_F(TextureManagerTest, TheScriptListMakesTexturesInOrder) {
    // Elements 0 to 4: a file texture, an animated one over "Rock" with no frames, a video entry,
    // a bare number, and a file texture with a blank in its name.
    const std::string source =
        "[ ( name: 'Rock' file: \"rock.jpg\" size: 64 source: 'jpeg' )\n"
        "  ( type: 'animated' name: 'flag' base: \"Rock\" numFrames: 0 )\n"
        "  ( type: 'video' name: 'clip' )\n"
        "  42\n"
        "  ( name: 'big rock' file: \"big.jpg\" ) ]\n";
    // Added before loading, so the definitions append after it.
    manager()->add(pixelTexture(u"kept"));
    testing_support::CaptureStream log;
    manager()->loadDefinitions(dataFile("textures.!", source));
    const std::string logged = log.text();
    // The video entry and the number at element 3 are logged and skipped; the others are made in
    // list order.
    EXPECT_TRUE(contains(logged, "clip"));
    EXPECT_TRUE(contains(logged, "element 3"));
    EXPECT_EQ(listOrder(), (std::vector<std::string>{"kept", "Rock", "flag", "big rock"}));
    // Sorted with uppercase "Rock" first; "ROCK" matches both rock names regardless of case,
    // "big,rock" only "big rock".
    EXPECT_EQ(names(), (std::vector<std::string>{"Rock", "big rock", "flag", "kept"}));
    EXPECT_EQ(names(u"ROCK"), (std::vector<std::string>{"Rock", "big rock"}));
    EXPECT_EQ(names(u"big,rock"), (std::vector<std::string>{"big rock"}));
    EXPECT_EQ(manager()->texture(Symbol(u"flag"))->kind(), Texture::KIND_ANIMATED);
    EXPECT_EQ(static_cast<TextureSimple*>(manager()->texture(Symbol(u"Rock")))->size(), 64u);
}

TEST_F(TextureManagerTest, TheTokenFileListIsReadUntilItsEnd) {
    std::string bytes;
    // Three serialized textures, "sand" twice, make one buffer.
    for (const char16_t* name : {u"sand", u"palm", u"sand"}) {
        TextureSimple texture(database, Symbol(name), String(u"x.jpg"), 32, false, Texture::WRAP_REPEAT,
                              Texture::SOURCE_JPEG, Texture::IPHONE_PVR_PERCEPTUAL);
        // Serializes through a scratch file and takes its bytes.
        bytes += testing_support::writtenBytes([&](std::FILE* f) { return texture.serialize(f); }, dir.file("one"));
    }
    file::BufferBinary buffer(dataFile("textures.bin", bytes));
    // Reading stops at the buffer's end without error, so it succeeds.
    EXPECT_TRUE(manager()->deserialize(buffer));
    // The second "sand" replaced the first; the last texture took its place.
    EXPECT_EQ(listOrder(), (std::vector<std::string>{"palm", "sand"}));

    // Six trailing bytes that do not make a whole texture.
    file::BufferBinary cut(dataFile("cut.bin", bytes + std::string("\x00\x01" "reed", 6)));
    testing_support::CaptureStream log;
    // The failure is reported with the count of complete textures read; those stay, two after the
    // duplicate.
    EXPECT_FALSE(manager()->deserialize(cut));
    EXPECT_TRUE(contains(log.text(), "after 3 textures"));
    EXPECT_EQ(manager()->textureCount(), 2u);
}

// ---- the monolith ---------------------------------------------------------------------------------

TEST_F(TextureManagerTest, MonolithEntriesTakeWidthTimesCharactersPlusTheirEnd) {
    // An entry is one width byte, the name plus its end at that width, and two 4-byte offsets:
    // "rock" at width 2 takes 1 + (4 + 1) × 2 + 8 = 19 bytes, and an empty name at width 0 takes
    // 9.
    EXPECT_EQ(monolithEntry(u"rock", 2, 0, 0).size(), 1u + 10 + 4 + 4);
    EXPECT_EQ(monolithEntry(u"rock", 1, 0, 0).size(), 1u + 5 + 4 + 4);
    EXPECT_EQ(monolithEntry(u"", 0, 0, 0).size(), 1u + 4 + 4);
}

TEST_F(TextureManagerTest, MonolithEntriesLoadByName) {
    const std::string scratch = dir.file("scratch.jpg");
    const surface::Surface green = plain(16, 16, 0, 200, 0);
    const surface::Surface blue = plain(32, 32, 0, 0, 200);
    const surface::Surface grey = plain(32, 32, 50, 50, 50);
    const surface::Surface red = plain(16, 16, 200, 0, 0);
    // Each entry gives a name, colour picture bytes, optional alpha picture bytes and the name's
    // character width.
    const std::string bytes = monolith({
        {u"grass", jpegBytes(red, false, scratch), "", 1},   // replaced by the later entry
        {u"water", jpegBytes(blue, false, scratch), jpegBytes(grey, true, scratch), 2},
        {u"grass", jpegBytes(green, false, scratch), "", 1},
        {u"sky", jpegBytes(blue, false, scratch), "", 1},
    });
    ASSERT_TRUE(manager()->loadMonolith(dataFile("mediaShip/textures.dat", bytes)));
    EXPECT_TRUE(manager()->isMonolithOpen());
    // The duplicate "grass" leaves three entries, the later green picture winning.
    EXPECT_EQ(manager()->monolithEntryCount(), 3u);

    // A texture's definition plays no part: its name finds the picture.
    TextureSimple* grass = addFileTexture(u"grass", "no/such/file.jpg", 16, Texture::SOURCE_JPEG);
    TextureSimple* water = addFileTexture(u"water", "", 0, Texture::SOURCE_NONE);
    TextureSimple* sky = addFileTexture(u"sky", "", 0, Texture::SOURCE_PNG_WITH_ALPHA);
    testing_support::CaptureStream log;
    // Grass reads green from the monolith though its own file path does not exist.
    const Color g = grass->texel(4, 4);
    EXPECT_NEAR(g.m_r, 0.0f, 0.03f);
    EXPECT_NEAR(g.m_g, 200 / 255.0f, 0.03f);
    EXPECT_TRUE(grass->isOpaque());
    EXPECT_EQ(grass->size(), 16u);

    const Color w = water->texel(1, 1);
    EXPECT_NEAR(w.m_b, 200 / 255.0f, 0.03f);
    // Water's definition has no source, yet it loads, its alpha taken from the grey picture:
    // 50/255, so it is not opaque.
    EXPECT_NEAR(w.m_a, 50 / 255.0f, 0.03f);
    EXPECT_FALSE(water->isOpaque());
    EXPECT_EQ(water->size(), 32u);

    // Sky's definition claims alpha, but its entry has no alpha picture, so it is opaque at the
    // picture's 32 texels.
    EXPECT_TRUE(sky->isOpaque());
    EXPECT_EQ(sky->size(), 32u);
    // None of the three loads logs anything.
    EXPECT_EQ(log.text(), "");

    // A name the monolith does not hold loads from its own file.
    writePicture("own.png", plain(8, 8, 10, 20, 30));
    TextureSimple* own = addFileTexture(u"own", "own.png", 8, Texture::SOURCE_PNG_NO_ALPHA);
    EXPECT_EQ(own->texel(0, 0), Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1.0f));
}

TEST_F(TextureManagerTest, APictureTheMonolithCannotDecodeFallsBackToMagenta) {
    const std::string scratch = dir.file("scratch.jpg");
    std::string bytes = monolith({{u"cut", jpegBytes(plain(16, 16, 1, 2, 3), false, scratch), "", 1}});
    // Cutting 40 bytes and padding with zeros keeps the file length, so the offsets stay in range
    // and only the decode fails.
    bytes.resize(bytes.size() - 40);   // the picture loses its end
    bytes += std::string(40, '\0');
    // The table itself is intact, so opening succeeds.
    ASSERT_TRUE(manager()->loadMonolith(dataFile("textures.dat", bytes)));
    TextureSimple* cut = addFileTexture(u"cut", "", 0, Texture::SOURCE_NONE);
    testing_support::CaptureStream log;
    EXPECT_TRUE(isMagenta(cut->texel(0, 0)));
    // The magenta fallback is 32 texels, unlike the 8 of a missing name's placeholder.
    EXPECT_EQ(cut->size(), 32u);
    EXPECT_TRUE(contains(log.text(), "Texture cut failed to load from the texture monolith."));
}

TEST_F(TextureManagerTest, ABadMonolithTableLeavesTheManagerWithoutOne) {
    const std::string scratch = dir.file("scratch.jpg");
    const std::string picture = jpegBytes(plain(8, 8, 1, 2, 3), false, scratch);
    const std::string good = monolith({{u"stone", picture, "", 1}});
    // Builds a file from a 4-byte little-endian entry count and whatever follows it.
    auto withCount = [](std::uint32_t count, const std::string& rest) {
        std::string bytes;
        putLittle(bytes, count, 4);
        return bytes + rest;
    };
    // The size of a one-entry table: the count plus one width-1 "stone" entry, where picture data
    // may begin.
    const std::size_t table = 4 + monolithEntry(u"stone", 1, 0, 0).size();
    const struct {
        const char* label;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"an empty file", "", "no entry count"},
        {"a count the file cannot hold", withCount(0x7FFFFFFF, good.substr(4)), "more than the file can hold"},
        {"a count of one too many", withCount(2, monolithEntry(u"stone", 1, 0, -1)), "more than the file can hold"},
        {"a character width of 3", withCount(1, monolithEntry(u"stone", 1, 13, -1).replace(0, 1, "\x03")),
         "character width 3"},
        {"a name without its end", withCount(1, std::string("\x01stone and on and on", 20)), "past the end"},
        {"a table cut inside the offsets", withCount(1, std::string("\x01" "a\0\x09\0\0\0\xFF\xFF", 9)),
         "past the end"},
        {"a colour offset past the file", withCount(1, monolithEntry(u"stone", 1, 999, -1) + picture),
         "outside the picture data"},
        {"a colour offset inside the table", withCount(1, monolithEntry(u"stone", 1, 2, -1) + picture),
         "outside the picture data"},
        {"a negative colour offset", withCount(1, monolithEntry(u"stone", 1, -5, -1) + picture),
         "outside the picture data"},
        {"an alpha offset past the file",
         withCount(1, monolithEntry(u"stone", 1, static_cast<std::int32_t>(table), 1 << 30) + picture),
         "outside the picture data"},
    };
    // The stone picture on disk checks that textures fall back to their own files after the
    // failures.
    writePicture("stone.png", plain(8, 8, 90, 90, 90));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::CaptureStream log;
        // Each bad table fails, logs its reason and leaves no monolith open and zero entries.
        EXPECT_FALSE(manager()->loadMonolith(dataFile("bad.dat", c.bytes)));
        EXPECT_TRUE(contains(log.text(), c.logged)) << log.text();
        EXPECT_FALSE(manager()->isMonolithOpen());
        EXPECT_EQ(manager()->monolithEntryCount(), 0u);
    }
    testing_support::CaptureStream log;
    // A missing file fails to open, with its own message.
    EXPECT_FALSE(manager()->loadMonolith(text(dir.file("missing.dat"))));
    EXPECT_TRUE(contains(log.text(), "could not be opened"));

    // Textures then load from their own files.
    TextureSimple* stone = addFileTexture(u"stone", "stone.png", 8, Texture::SOURCE_PNG_NO_ALPHA);
    // Grey 90 comes from stone.png, since no monolith is open.
    EXPECT_EQ(stone->texel(0, 0), Color(90 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f));

    // A good table after a bad one opens.
    EXPECT_TRUE(manager()->loadMonolith(dataFile("good.dat", good)));
    // A good table after failures opens with its one entry.
    EXPECT_EQ(manager()->monolithEntryCount(), 1u);
}

TEST_F(TextureManagerTest, UpdatingAdvancesAnimatedTexturesAndUnloadingKeepsEveryTexture) {
    writePicture("frame1.png", plain(8, 8, 1, 1, 1));
    writePicture("frame2.png", plain(8, 8, 2, 2, 2));
    TextureSimple* first = addFileTexture(u"frame1", "frame1.png", 8, Texture::SOURCE_PNG_NO_ALPHA);
    addFileTexture(u"frame2", "frame2.png", 8, Texture::SOURCE_PNG_NO_ALPHA);
    // With base "frame" and two frames, the animation starts on frame1, as checked below.
    manager()->loadDefinitions(
        dataFile("anim.!", "[ ( type: 'animated' name: 'frames' base: \"frame\" numFrames: 2 ) ]"));
    Texture* frames = manager()->texture(Symbol(u"frames"));
    EXPECT_EQ(frames->simpleTexture(), first);
    // One update of 0.033 seconds moves it off the first frame.
    manager()->update(0.033f);
    EXPECT_NE(frames->simpleTexture(), first);

    // Forces the pixels to load so unloading has something to drop.
    first->pixelBuffer();
    EXPECT_TRUE(first->hasPixels());
    // Drops pixels but no texture: the count stays 3.
    manager()->unloadAll();
    EXPECT_FALSE(first->hasPixels());   // a texture with a file lets its pixels go
    EXPECT_EQ(manager()->textureCount(), 3u);
    // Opacity is remembered from the earlier load, so asking does not load the pixels again.
    EXPECT_TRUE(first->isOpaque());     // known without loading again
    EXPECT_FALSE(first->hasPixels());
}

}  // namespace
