// The world, scene object and text metric builtins: selecting the current
// world, the objects of the current world read from and written to
// dictionaries, and text measured in a font of the main asset database.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BindingsTesting.h"
#include "bang/KorveldDatabase.h"
#include "platform/Text.h"
#include "scene/Object3D.h"
#include "scene/World.h"
#include "scene/WorldManager.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;

class WorldBuiltins : public bindings_testing::BindingsFixture {
protected:
    void SetUp() override {
        BindingsFixture::SetUp();
        testing_support::writeFile(dir.file("worlds.!"),
                                   "[ ( name: 'meadow' path: \"meadow\" ) ( name: 'cave' path: \"cave\" ) ]");
        testing_support::writeFile(
            dir.file("meadow/world.!"),
            "( scene: ( name: 'root' children: [\n"
            "    ( class: 'tree' name: 'camp' transform: ( translation: [ 1 2 3 ] )\n"
            "      children: [ ( class: 'tree' name: 'tent' ) ] ) ] ) )");
        testing_support::writeFile(dir.file("cave/world.!"), "( scene: ( name: 'root' ) )");
        db()->setPath(string::fromUtf8(dir.path()));
        worlds()->loadDefinitions(string::fromUtf8(dir.file("worlds.!")));
    }

    static WorldManager* worlds() { return db()->worldManager(); }
    static game::Object3D* object(const char16_t* name) {
        World* world = worlds()->currentWorld();
        return world ? world->findObject(Symbol(name)) : nullptr;
    }

    testing_support::TempDir dir;
};

TEST_F(WorldBuiltins, SelectingAWorldLoadsItOnceAndKeepsItsState) {
    EXPECT_EQ(run(u"'meadow' selectWorld"), "");
    World* meadow = worlds()->currentWorld();
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(meadow->name(), Symbol(u"meadow"));
    ASSERT_NE(object(u"camp"), nullptr);

    // What the script changes stays through selecting it again, and through
    // selecting another world and coming back: the world is not read again.
    EXPECT_EQ(run(u"'camp' ( name: 'base' ) objectReadDict 'meadow' selectWorld"), "");
    EXPECT_EQ(worlds()->loadedCount(), 1u);
    EXPECT_EQ(run(u"'cave' selectWorld"), "");
    EXPECT_EQ(worlds()->currentWorld()->name(), Symbol(u"cave"));
    EXPECT_EQ(run(u"'meadow' selectWorld"), "");
    EXPECT_EQ(worlds()->loadedCount(), 2u);
    EXPECT_NE(object(u"base"), nullptr);
    EXPECT_EQ(object(u"camp"), nullptr);

    // A name no world has leaves none current, without a report.
    const bindings_testing::Outcome outcome = call(u"'swamp'", u"selectWorld");
    EXPECT_EQ(outcome.report, "");
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_EQ(worlds()->currentWorld(), nullptr);
}

TEST_F(WorldBuiltins, ObjectsWriteAndReadTheirDictionaries) {
    EXPECT_EQ(run(u"'meadow' selectWorld"), "");
    const bang::Array written = values(u"'camp' objectWriteDict");
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(written.get(0).type(), bang::TYPE_DICT);
    const std::string text = written.get(0).toDisplayString().toUtf8();
    EXPECT_NE(text.find("name: 'camp'"), std::string::npos) << text;
    EXPECT_NE(text.find("name: 'tent'"), std::string::npos) << text;
    EXPECT_NE(text.find("translation: [1 2 3]"), std::string::npos) << text;

    // Reading it back keeps the name and the transform and adds the children again.
    game::Object3D* camp = object(u"camp");
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->childCount(), 1u);
    EXPECT_EQ(run(u"'camp' 'camp' objectWriteDict objectReadDict"), "");
    EXPECT_EQ(object(u"camp"), camp);
    EXPECT_EQ(camp->childCount(), 2u);
    EXPECT_EQ(run(u"'camp' objectWriteDict"), "(children: [(class: 'tree' name: 'tent') (class: 'tree' name: 'tent')] "
                                               "class: 'tree' name: 'camp' transform: (axis: [0 1 0] translation: [1 2 3]))");

    // A new name moves the object in the world's table.
    EXPECT_EQ(run(u"'camp' ( name: 'base' transform: ( translation: [ 0 0 0 ] ) ) objectReadDict"), "");
    EXPECT_EQ(object(u"camp"), nullptr);
    EXPECT_EQ(object(u"base"), camp);
}

TEST_F(WorldBuiltins, ObjectsNeedACurrentWorldThatHoldsThem) {
    expectFailures({
        {u"'camp' ( )", u"objectReadDict", "", "builtin_objectReadDict: world not found: current"},
        {u"'camp'", u"objectWriteDict", "", "builtin_objectWriteDict: world not found: current"},
        {u"9 'camp'", u"objectReadDict", "9",
         "builtin_objectReadDict: " + typeCheck("dict", "'camp'", "symbol", "dictionary")},
        {u"\"camp\" ( )", u"objectReadDict", "",
         "builtin_objectReadDict: " + typeCheck("name", "\"camp\"", "string", "symbol")},
        {u"", u"selectWorld", "", "builtin_selectWorld: stack underflow"},
    });
    EXPECT_EQ(run(u"'meadow' selectWorld"), "");
    const bindings_testing::Outcome ghost = call(u"'ghost'", u"objectWriteDict");
    EXPECT_EQ(ghost.report, reported("builtin_objectWriteDict: scene object not found: ghost"));
    EXPECT_EQ(ghost.stack, "");
}

// A font "sans" of the main asset database: every glyph 10 wide but "i" (4),
// so a blank (no glyph) measures 6; 1 of spacing; 16 high (a quarter of its
// 64-texel texture).
class TextMetricBuiltins : public bindings_testing::BindingsFixture {
protected:
    void SetUp() override {
        BindingsFixture::SetUp();
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(64, 64, surface::RGBA8888);
        auto* texture = new TextureSimple(db(), Symbol(u"sansGlyphs"), std::move(pixels));
        db()->textureManager()->add(texture);
        auto* font = new Font();
        font->setName(Symbol(u"sans"));
        font->setSpacing(1.0f);
        for (unsigned code = 33; code < 127; ++code)
            font->addGlyph(code, texture, 0.0f, 0.25f, 0.0f, 0.25f, math::Vector2D(code == 'i' ? 4.0f : 10.0f, 16.0f),
                           math::Vector2D(1.0f, 1.0f), math::Vector2D(0.0f, 0.0f));
        db()->fontFactory()->addFont(font);
    }
};

TEST_F(TextMetricBuiltins, WidthsAddAdvancesAndSpacingHeightsIgnoreTheText) {
    struct Case {
        const char16_t* script;
        std::string stack;
    };
    const Case cases[] = {
        {u"\"\" 'sans' stringWidth", "0"},
        {u"\"i\" 'sans' stringWidth", "4"},          // one character: no spacing
        {u"\"ii\" 'sans' stringWidth", "9"},
        {u"\"o i\" 'sans' stringWidth", "22"},       // the blank is 0.6 of "o"
        {u"\"\" 'sans' stringHeight", "16"},
        {u"\"Whatever, i say\" 'sans' stringHeight", "16"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.stack) << platform::toUtf8(c.script);
}

TEST_F(TextMetricBuiltins, AMissingFontIsReportedAndMeasuresNothing) {
    expectFailures({
        {u"\"abc\" 'serif'", u"stringWidth", "0", "builtin_stringWidth: font not found: serif"},
        {u"\"abc\" 'serif'", u"stringHeight", "0", "builtin_stringHeight: font not found: serif"},
        // The font name goes on top.
        {u"'sans' \"abc\"", u"stringWidth", "'sans'",
         "builtin_stringWidth: " + typeCheck("fontName", "\"abc\"", "string", "symbol")},
        {u"7 'sans'", u"stringHeight", "",
         "builtin_stringHeight: " + typeCheck("string", "7", "number", "string")},
        {u"", u"stringWidth", "", "builtin_stringWidth: stack underflow"},
    });
}

}  // namespace
