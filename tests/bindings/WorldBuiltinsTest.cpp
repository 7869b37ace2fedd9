// The world and scene object builtins: selecting the current world, and the
// objects of the current world read from and written to dictionaries.

#include <string>

#include <gtest/gtest.h>

#include "BindingsTesting.h"
#include "bang/KorveldDatabase.h"
#include "platform/Text.h"
#include "scene/Object3D.h"
#include "scene/World.h"
#include "scene/WorldManager.h"
#include "support/TestSupport.h"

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

}  // namespace
