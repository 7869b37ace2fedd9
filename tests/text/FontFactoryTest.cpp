// The font factory: loading the list from definitions and from its binary
// form (also through the asset database's loader), look-ups and names.

#include <gtest/gtest.h>

#include <string>

#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "framework/AssetLists.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/TextTesting.h"
#include "texture/TextureTesting.h"

namespace {

// Serializing one-glyph fonts one after another, with nothing between the records, gives the font
// list in its binary form. buffer() writes bytes to a data file and opens that path for reading,
// and texts() turns a name list into UTF-8 strings for comparison.
class FontFactoryTest : public text_testing::TextFixture {
protected:
    FontFactory& factory() { return *database->fontFactory(); }

    // The records of fonts of the names (one glyph each), one after the other.
    std::string records(std::initializer_list<const char16_t*> names) {
        std::string bytes;
        for (const char16_t* name : names) {
            Font font;
            font.setName(Symbol(name));
            // The glyph for 'x' is 7 wide, which is why the tests below expect an advance of 7 for
            // 'x'.
            font.addGlyph(u'x', glyphTexture, 0, 0.5f, 0, 0.5f, math::Vector2D(7, 7), math::Vector2D(1, 1),
                          math::Vector2D(0, 0));
            bytes += testing_support::writtenBytes([&](std::FILE* file) { return font.serialize(file); },
                                                   dir.file("one.bin"));
        }
        return bytes;
    }
    file::BufferBinary buffer(const std::string& bytes) {
        // The file name is always the same, so each call replaces the list written by the call
        // before.
        writeDataFile("list.bin", bytes);
        return file::BufferBinary(string::fromUtf8(dir.file("list.bin")));
    }
    static std::vector<std::string> texts(const container::Vector<Symbol>& names) {
        std::vector<std::string> result;
        for (Symbol name : names) result.push_back(name.toString().toUtf8());
        return result;
    }
};

TEST_F(FontFactoryTest, DefinitionsMakeTheFontsAndTheLaterOfANameWins) {
    // The glyph file holds one glyph, 'x', 7 wide, and every definition below shares it.
    writeDataFile("glyphs.!", "[ ( character: \"x\" billboard: ( texture: 'glyphs' size: [ 7 20 ] ) ) ]");
    writeDataFile("fonts.!",
                  "[ ( name: 'font' file: \"glyphs.!\" ) ( name: 'titleLarge' file: \"glyphs.!\" spacing: 2 )\n"
                  "  ( name: 'titleSmall' file: \"glyphs.!\" ) ( name: 'font' file: \"glyphs.!\" spacing: 5 )\n"
                  "  42 ]");
    // This font exists before loading, so its absence afterwards shows that loading replaces the
    // whole list.
    addFont(u"stale");
    {
        testing_support::CaptureStream quiet;   // the 42 is no dictionary
        factory().loadDefinitions(string::fromUtf8(dir.file("fonts.!")));
    }
    EXPECT_FALSE(factory().exists(Symbol(u"stale")));   // loading starts afresh
    // There are four dictionaries but only three distinct names, because the second 'font'
    // replaces the first.
    EXPECT_EQ(factory().fontCount(), 3u);
    ASSERT_NE(factory().defaultFont(), nullptr);
    // The default font is the one named 'font', and a spacing of 5 shows that the later definition
    // won over the earlier one.
    EXPECT_EQ(factory().defaultFont()->spacing(), 5.0f);
    // titleLarge has a spacing of 2, but a single character's advance is its glyph width alone,
    // with no spacing added.
    EXPECT_EQ(factory().findFont(Symbol(u"titleLarge"))->characterAdvance(u'x'), 7.0f);

    container::Vector<Symbol> names;
    factory().names(names, String(u""));
    EXPECT_EQ(texts(names), (std::vector<std::string>{"font", "titleLarge", "titleSmall"}));
    // The second call returns only the two matches, so names() refills the vector instead of
    // appending to it.
    factory().names(names, String(u"title"));
    EXPECT_EQ(texts(names), (std::vector<std::string>{"titleLarge", "titleSmall"}));
}

TEST_F(FontFactoryTest, TheBinaryListIsReadToItsEnd) {
    addFont(u"stale");
    // Three records share two names. Reading runs to the end of the buffer, and the later 'font'
    // replaces the earlier one, which leaves two fonts.
    file::BufferBinary in = buffer(records({u"font", u"fontSystem", u"font"}));
    EXPECT_TRUE(factory().deserialize(in));
    EXPECT_FALSE(factory().exists(Symbol(u"stale")));
    EXPECT_EQ(factory().fontCount(), 2u);
    EXPECT_TRUE(factory().exists(Symbol(u"fontSystem")));
    EXPECT_EQ(factory().defaultFont()->characterAdvance(u'x'), 7.0f);
}

TEST_F(FontFactoryTest, ABrokenRecordEndsTheListAndKeepsTheFontsBeforeIt) {
    std::string bytes = records({u"first", u"second"});
    // Cutting off the last five bytes breaks the second record while the first stays whole.
    bytes.resize(bytes.size() - 5);
    file::BufferBinary in = buffer(bytes);
    testing_support::CaptureStream log;
    EXPECT_FALSE(factory().deserialize(in));
    EXPECT_NE(log.text().find("broken record after 1 fonts"), std::string::npos);
    EXPECT_TRUE(factory().exists(Symbol(u"first")));
    EXPECT_FALSE(factory().exists(Symbol(u"second")));
}

TEST_F(FontFactoryTest, FontsAreAddedReplacedAndRemovedByName) {
    Font* first = addFont(u"label");
    EXPECT_EQ(factory().findFont(Symbol(u"label")), first);
    // The second font of the same name takes over the look-up, while the first object keeps its
    // name and can still be used.
    Font* second = addFont(u"label");   // the first stays alive for whoever holds it
    EXPECT_EQ(factory().findFont(Symbol(u"label")), second);
    EXPECT_EQ(first->name(), Symbol(u"label"));
    factory().addFont(second);   // the very font again changes nothing
    EXPECT_EQ(factory().fontCount(), 1u);
    factory().removeFont(Symbol(u"label"));
    // Removing a name that is already gone has no effect. With no fonts left, there is no default
    // font either.
    factory().removeFont(Symbol(u"label"));
    EXPECT_EQ(factory().findFont(Symbol(u"label")), nullptr);
    EXPECT_EQ(factory().defaultFont(), nullptr);
}

TEST_F(FontFactoryTest, AMissingFontIsReportedOncePerName) {
    testing_support::CaptureStream log;
    EXPECT_EQ(text::findFontByName(Symbol(u"nowhere"), u"test"), nullptr);
    EXPECT_EQ(text::findFontByName(Symbol(u"nowhere"), u"test"), nullptr);
    // The empty symbol asks for the default font, which the log names as 'font'. Both names are
    // reported once, even though 'nowhere' is looked up twice.
    EXPECT_EQ(text::findFontByName(Symbol(), u"test"), nullptr);   // the default font
    const std::string text = log.text();
    EXPECT_EQ(texture_testing::countOf(text, "there is no font 'nowhere'"), 1u) << text;
    EXPECT_EQ(texture_testing::countOf(text, "there is no font 'font'"), 1u) << text;
}

TEST_F(FontFactoryTest, TheDatabaseLoaderReadsTheFontList) {
    // The loader reads the list from config/fonts.bin in the data folder.
    writeDataFile("config/fonts.bin", records({u"font", u"fontSystem"}));
    text::registerFontAssets();
    // Only the font step's assets are loaded. The 'fonts' manager is then registered with null.
    database->loadAll(framework::assetList(KorveldDatabase::STEP_FONTS)->bit);
    framework::registerAssetManager(u"fonts", nullptr);
    EXPECT_EQ(factory().fontCount(), 2u);
    EXPECT_NE(factory().defaultFont(), nullptr);
}

}  // namespace
