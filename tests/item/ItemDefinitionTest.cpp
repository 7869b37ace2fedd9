// Item definitions and the item database: every key and its default, the
// parts made anew when read again, held and worn actions, the database built
// by "defineItems" through the type table, the item scripts' own manager,
// script hooks run in it, the picture's height and the preview drawing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "bang/Database.h"
#include "bang/ScriptManagerTable.h"
#include "island/ItemTesting.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemTypes.h"
#include "math/WorldGeometry.h"
#include "video/Billboard2D.h"

namespace {

using namespace island_testing;
using item::ItemDatabase;
using item::ItemDefinition;
using math::Vector2D;
using math::Vector3D;

class ItemDefinitionTest : public ItemFixture {
protected:
    // Looks the kind up in the shared database; the result is nullptr when no kind has that name.
    ItemDefinition* definition(const char16_t* name) { return ItemDatabase::instance().definition(Symbol(name)); }

    // A definition read from the script text's dictionary.
    std::unique_ptr<ItemDefinition> read(const char16_t* script) {
        // A fresh definition that is never filed in the database, so tests can read odd scripts
        // without touching the shared kinds.
        auto made = std::make_unique<ItemDefinition>();
        readInto(*made, script);
        return made;
    }
    std::unique_ptr<ItemDefinition> read(const std::string& script) {
        // For scripts built at run time, converted from UTF-8.
        const String text = string::fromUtf8(script);
        return read(text.text());
    }
    void readInto(ItemDefinition& definition, const char16_t* script) {
        // Parses the text into a value. A script that is not a dictionary fails the test with the
        // script shown. Reading into a used definition layers the second read over the first.
        const bang::Token t = value(script);
        ASSERT_EQ(t.type(), bang::TYPE_DICT) << String(script).toUtf8();
        definition.read(t.dictionary());
    }
};

// ---- keys ---------------------------------------------------------------------------------------

TEST_F(ItemDefinitionTest, ANameAloneGivesEveryDefault) {
    // pebble is a kind from the database the fixture fills, defined with no keys but its name.
    const ItemDefinition* pebble = definition(u"pebble");
    ASSERT_NE(pebble, nullptr);
    EXPECT_EQ(pebble->name(), Symbol(u"pebble"));
    EXPECT_EQ(pebble->displayName().numChars(), 0u);
    EXPECT_EQ(pebble->billboard(), nullptr);
    EXPECT_EQ(pebble->shadow(), nullptr);
    EXPECT_EQ(pebble->cost(), 0);
    EXPECT_EQ(pebble->particleSystemPosition(), Vector2D(0, 0));
    EXPECT_EQ(pebble->geometryCount(), 0u);
    EXPECT_EQ(pebble->attachLineCount(), 0u);
    EXPECT_EQ(pebble->renderLayerCount(), 0u);
    EXPECT_TRUE(pebble->associatedInteractions().empty());
    EXPECT_EQ(pebble->juiceColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(pebble->sleepOffset(), Vector3D(0, 0, 0));
    EXPECT_EQ(pebble->restHeight(), 0.0f);
    EXPECT_EQ(pebble->scale(), 1.0f);
    for (Symbol name : {pebble->skeletonName(), pebble->previewSkeletonName(), pebble->particleSystemName(),
                        pebble->playAction(), pebble->playRestAction(), pebble->accessoryAttachment()})
        EXPECT_EQ(name, Symbol::empty());
    // The defaults: placeable, moveable, sellable, freeFall, freeResolveUp, ripple, intersectWater
    // and dropBeforeAttachLines are on, and every other flag is off.
    const struct {
        const char* key;
        bool value;
        bool expected;
    } flags[] = {
        {"placeable", pebble->isPlaceable(), true},
        {"moveable", pebble->isMoveable(), true},
        {"sellable", pebble->isSellable(), true},
        {"edible", pebble->isEdible(), false},
        {"drinkable", pebble->isDrinkable(), false},
        {"blendable", pebble->isBlendable(), false},
        {"sleepable", pebble->isSleepable(), false},
        {"pickUpable", pebble->isPickUpable(), false},
        {"throwable", pebble->isThrowable(), false},
        {"comfortableForPet", pebble->isComfortableForPet(), false},
        {"groundLayer", pebble->isGroundLayer(), false},
        {"freeFall", pebble->freeFall(), true},
        {"freeResolveUp", pebble->freeResolveUp(), true},
        {"ripple", pebble->ripple(), true},
        {"intersectWater", pebble->intersectWater(), true},
        {"dropBeforeAttachLines", pebble->dropBeforeAttachLines(), true},
        {"resetRotationOnRelease", pebble->resetRotationOnRelease(), false},
        {"intersectBounds", pebble->intersectBounds(), false},
    };
    for (const auto& flag : flags) EXPECT_EQ(flag.value, flag.expected) << flag.key;
}

TEST_F(ItemDefinitionTest, EveryKeyIsRead) {
    // Every flag is flipped from its default. 'yes' reads as true, since only the symbol false
    // turns a flag off.
    auto kind = read(
        u"( name: 'lantern' displayName: \"Lantern\" particleSystem: 'glow' particleSystemPosition: [ 3 4 ] "
        u"  cost: 25 skeleton: 'lanternLit' previewSkeleton: 'lanternIcon' "
        u"  geometry: [ ( geometry: ( type: 'sphere' radius: 5 ) ) ( geometry: ( type: 'box' ) ) ] "
        u"  attachLines: [ ( name: 'handle' ) ] scripts: ( onClick: { } ) "
        u"  placeable: 'false' moveable: 'false' sellable: 'false' edible: 'yes' drinkable: 'yes' blendable: 'yes' "
        u"  juiceColor: [ 0.2 0.4 0.6 1 ] sleepable: 'yes' sleepOffset: [ 1 2 3 ] pickUpable: 'yes' "
        u"  throwable: 'yes' comfortableForPet: 'yes' groundLayer: 'yes' freeFall: 'false' freeResolveUp: 'false' "
        u"  restHeight: 7 ripple: 'false' intersectWater: 'false' scale: 1.5 "
        u"  heldActions: ( walk: 'carry' ) wornActions: ( idle: 'glow' ) playAction: 'swing' playRestAction: 'rest' "
        u"  dropBeforeAttachLines: 'false' resetRotationOnRelease: 'yes' intersectBounds: 'yes' "
        u"  renderLayers: [ ( skeleton: 'flame' zOffset: 2 ) ] accessoryAttachment: 'hand' "
        u"  associatedInteractions: [ 'eat' 'admire' ] )");
    EXPECT_EQ(kind->name(), Symbol(u"lantern"));
    EXPECT_EQ(kind->displayName(), String(u"Lantern"));
    EXPECT_EQ(kind->particleSystemName(), Symbol(u"glow"));
    EXPECT_EQ(kind->particleSystemPosition(), Vector2D(3, 4));
    EXPECT_EQ(kind->cost(), 25);
    EXPECT_EQ(kind->skeletonName(), Symbol(u"lanternLit"));
    EXPECT_EQ(kind->previewSkeletonName(), Symbol(u"lanternIcon"));
    ASSERT_EQ(kind->geometryCount(), 2u);
    EXPECT_EQ(kind->geometry(0).shape().typeName(), Symbol(u"sphere"));
    EXPECT_EQ(kind->geometry(1).shape().typeName(), Symbol(u"box"));
    // Shapes read for an item get collision category 2.
    EXPECT_EQ(kind->geometry(0).shape().category, 2u) << "items' shapes meet structures of mask bit 2";
    ASSERT_EQ(kind->attachLineCount(), 1u);
    EXPECT_EQ(kind->attachLine(0).name(), Symbol(u"handle"));
    EXPECT_TRUE(kind->hasScript(Symbol(u"onClick")));
    EXPECT_FALSE(kind->hasScript(Symbol(u"onUpdate")));
    EXPECT_FALSE(kind->isPlaceable());
    EXPECT_FALSE(kind->isMoveable());
    EXPECT_FALSE(kind->isSellable());
    EXPECT_TRUE(kind->isEdible() && kind->isDrinkable() && kind->isBlendable() && kind->isSleepable());
    EXPECT_EQ(kind->juiceColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(kind->sleepOffset(), Vector3D(1, 2, 3));
    EXPECT_TRUE(kind->isPickUpable() && kind->isThrowable() && kind->isComfortableForPet() && kind->isGroundLayer());
    EXPECT_FALSE(kind->freeFall() || kind->freeResolveUp() || kind->ripple() || kind->intersectWater());
    EXPECT_EQ(kind->restHeight(), 7.0f);
    EXPECT_EQ(kind->scale(), 1.5f);
    EXPECT_EQ(kind->heldAction(Symbol(u"walk")), Symbol(u"carry"));
    EXPECT_EQ(kind->wornAction(Symbol(u"idle")), Symbol(u"glow"));
    EXPECT_EQ(kind->playAction(), Symbol(u"swing"));
    EXPECT_EQ(kind->playRestAction(), Symbol(u"rest"));
    EXPECT_FALSE(kind->dropBeforeAttachLines());
    EXPECT_TRUE(kind->resetRotationOnRelease() && kind->intersectBounds());
    ASSERT_EQ(kind->renderLayerCount(), 1u);
    EXPECT_EQ(kind->renderLayer(0).skeleton, Symbol(u"flame"));
    EXPECT_EQ(kind->renderLayer(0).zOffset, 2.0f);
    EXPECT_EQ(kind->renderLayer(0).billboard, nullptr);
    EXPECT_EQ(kind->accessoryAttachment(), Symbol(u"hand"));
    EXPECT_EQ(kind->associatedInteractions(), (std::vector<Symbol>{Symbol(u"eat"), Symbol(u"admire")}));
}

TEST_F(ItemDefinitionTest, AValueOfAnotherTypeCountsAsAbsentAndIsReported) {
    testing_support::CaptureStream log;
    // Each value has the wrong type: text for numbers, a two-element colour, a number for a flag,
    // and geometry elements that are either no dictionary or an unknown shape.
    auto kind = read(u"( name: 'odd' cost: 'ten' scale: \"big\" juiceColor: [ 1 2 ] placeable: 3 "
                     u"  geometry: [ 4 ( geometry: ( type: 'cloud' ) ) ] renderLayers: [ 5 ] )");
    const std::string text = log.text();
    EXPECT_EQ(kind->cost(), 0);
    EXPECT_EQ(kind->scale(), 1.0f);
    EXPECT_EQ(kind->juiceColor(), Color(1, 1, 1, 1));
    EXPECT_TRUE(kind->isPlaceable()) << "every value but the symbol false is true";
    EXPECT_EQ(kind->geometryCount(), 0u) << "elements that make no shape are left out";
    EXPECT_EQ(kind->renderLayerCount(), 1u) << "a layer that is no dictionary draws nothing";
    // Every rejected key must be logged as "key '…'" with the reader's name somewhere before it.
    // rfind searches back from the key's position for that name.
    for (const char* key : {"'cost'", "'scale'", "'juiceColor'", "'placeable'"}) {
        const std::size_t line = text.find(std::string("key ") + key);
        ASSERT_NE(line, std::string::npos) << key;
        EXPECT_NE(text.rfind("item::ItemDefinition::read", line), std::string::npos) << "names the reader";
    }
}

TEST_F(ItemDefinitionTest, PartsAreMadeAnewWhenTheirKeyComesAgain) {
    auto kind = read(u"( name: 'tree' renderLayers: [ ( zOffset: 1 ) ( zOffset: 2 ) ] "
                     u"  geometry: [ ( geometry: ( type: 'sphere' ) ) ] attachLines: [ ( name: 'low' ) ( name: 'high' ) ] "
                     u"  associatedInteractions: [ 'climb' ] )");
    // A second read with only some keys replaces the lists it names wholesale and keeps everything
    // else, so the earlier geometry and name survive.
    readInto(*kind, u"( renderLayers: [ ( zOffset: 9 ) ] attachLines: [ ( name: 'top' ) ] )");
    ASSERT_EQ(kind->renderLayerCount(), 1u) << "a second \"renderLayers\" replaces the first";
    EXPECT_EQ(kind->renderLayer(0).zOffset, 9.0f);
    ASSERT_EQ(kind->attachLineCount(), 1u);
    EXPECT_EQ(kind->attachLine(0).name(), Symbol(u"top"));
    EXPECT_EQ(kind->geometryCount(), 1u) << "an absent key keeps what was read";
    EXPECT_EQ(kind->name(), Symbol(u"tree"));
    // An empty array clears a list, and a new associatedInteractions list replaces the old one
    // rather than adding to it.
    readInto(*kind, u"( associatedInteractions: [ 'shake' ] renderLayers: [ ] )");
    EXPECT_EQ(kind->associatedInteractions(), std::vector<Symbol>{Symbol(u"shake")});
    EXPECT_EQ(kind->renderLayerCount(), 0u);
}

// ---- actions -----------------------------------------------------------------------------------

TEST_F(ItemDefinitionTest, HeldAndWornActionsReplaceTheAnimalsOwn) {
    const ItemDefinition* hat = definition(u"hat");
    const ItemDefinition* cap = definition(u"cap");
    const ItemDefinition* scarf = definition(u"scarf");
    const ItemDefinition* pebble = definition(u"pebble");
    ASSERT_TRUE(hat && cap && scarf && pebble);
    // hat is worn walking "strut" and held walking "carry". It has no held replacement for "swim",
    // so that lookup returns the empty symbol.
    EXPECT_EQ(hat->wornAction(Symbol(u"walk")), Symbol(u"strut"));
    EXPECT_EQ(hat->heldAction(Symbol(u"walk")), Symbol(u"carry"));
    EXPECT_EQ(hat->heldAction(Symbol(u"swim")), Symbol::empty());
    EXPECT_EQ(pebble->wornAction(Symbol(u"walk")), Symbol::empty());

    std::vector<Symbol> names;
    // The order of the names is not fixed, so they are sorted before comparing.
    scarf->wornActionNames(names);
    std::vector<std::string> texts;
    for (Symbol name : names) texts.push_back(String(name.text()).toUtf8());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"flutter", "strut"}));
    // The same vector, holding scarf's two names, ends with only "carry". The call therefore
    // replaces the contents rather than appending.
    hat->heldActionNames(names);
    EXPECT_EQ(names, std::vector<Symbol>{Symbol(u"carry")});

    // Both replacing "walk" differently conflicts; the same replacement, or no
    // shared action, does not.
    const struct {
        const ItemDefinition* a;
        const ItemDefinition* b;
        bool withWorn;
        bool whileHeld;
    } pairs[] = {
        {hat, cap, false, true},      // strut against march; cap holds nothing
        {hat, scarf, true, true},     // strut and strut; scarf held walks "strut"
        {cap, scarf, false, false},   // march against strut, worn or held
        {hat, pebble, true, true},    // nothing shared
        {pebble, hat, true, true},
        {scarf, hat, true, false},    // strut against hat held "carry"
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(String(pair.a->name().text()).toUtf8() + " " + String(pair.b->name().text()).toUtf8());
        EXPECT_EQ(pair.a->canWearWith(*pair.b), pair.withWorn);
        EXPECT_EQ(pair.a->canWearWhileHolding(*pair.b), pair.whileHeld);
    }
}

// ---- the database ------------------------------------------------------------------------------

TEST_F(ItemDefinitionTest, TheTypeTableMakesTheKindsClassesAndTypesAreExact) {
    // pearl is filed through the tests' own type row. typeid checks that both the definition and
    // the item it makes have those exact classes.
    ItemDefinition* pearl = definition(u"pearl");
    ASSERT_NE(pearl, nullptr) << "the tests' own row";
    EXPECT_EQ(typeid(*pearl), typeid(PearlDefinition));
    std::unique_ptr<item::Item> made(pearl->createItem());
    EXPECT_EQ(typeid(*made), typeid(Pearl));

    // A type without a row: reported, nothing filed, nothing replaced.
    testing_support::CaptureStream warnings;
    // Type names are matched case-sensitively. 'Pearl' finds no row, so the existing pearl stays,
    // and 'ruby' is never filed.
    ItemDatabase::instance().createDefinition(value(u"( name: 'pearl' type: 'Pearl' )").dictionary());
    ItemDatabase::instance().createDefinition(value(u"( name: 'ruby' type: 'ruby' )").dictionary());
    const std::string text = warnings.text();
    EXPECT_EQ(definition(u"pearl"), pearl) << "\"Pearl\" is not \"pearl\"";
    EXPECT_EQ(definition(u"ruby"), nullptr);
    EXPECT_NE(text.find("Unknown item type 'Pearl' of the item definition 'pearl'"), std::string::npos) << text;
    EXPECT_NE(text.find("Unknown item type 'ruby'"), std::string::npos) << text;

    // With its row removed, the type makes no definition.
    item::unregisterItemType(Symbol(u"pearl"));
    EXPECT_EQ(item::makeItemDefinition(Symbol(u"pearl")), nullptr) << "the row is gone";
}

TEST_F(ItemDefinitionTest, DefiningAgainReplacesEveryDefinition) {
    ItemDatabase& items = ItemDatabase::instance();
    // The new list is defined in startUp's manager. The database's item manager keeps the list it
    // copied earlier, so defining again still yields the old seven kinds.
    ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(String(u"[ ( name: 'kelp' ) ]"),
                                                                 Symbol(u"defineItems")));
    items.defineItems();
    EXPECT_EQ(items.definitionCount(), 7u) << "the item manager keeps the procedures it started with";

    // A new database copies the framework's scripts anew.
    ItemDatabase::destroyInstance();
    // A new database copies the framework's procedures again, so it reads the one-kelp list.
    ItemDatabase::instance().defineItems();
    EXPECT_EQ(ItemDatabase::instance().definitionCount(), 1u);
    EXPECT_NE(definition(u"kelp"), nullptr);
    EXPECT_EQ(definition(u"pebble"), nullptr);

    // Elements that are no dictionaries are left out.
    ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(String(u"[ 7 ( name: 'kelp' ) 'kelp' ]"),
                                                                 Symbol(u"defineItems")));
    ItemDatabase::destroyInstance();
    {
        testing_support::CaptureStream log;
        ItemDatabase::instance().defineItems();
        const std::string text = log.text();
        // Elements that are not dictionaries are reported by their index in the list, here 0 and
        // 2, while the dictionary at 1 is kept.
        EXPECT_NE(text.find("element 0 of \"defineItems\" is no dictionary"), std::string::npos) << text;
        EXPECT_NE(text.find("element 2 of \"defineItems\" is no dictionary"), std::string::npos) << text;
    }
    EXPECT_EQ(ItemDatabase::instance().definitionCount(), 1u);

    // Something else than an array: nothing at all.
    ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(String(u"( name: 'kelp' )"), Symbol(u"defineItems")));
    ItemDatabase::destroyInstance();
    testing_support::CaptureStream log;
    ItemDatabase::instance().defineItems();
    EXPECT_EQ(ItemDatabase::instance().definitionCount(), 0u);
    EXPECT_NE(log.text().find("leaves no array"), std::string::npos);
}

TEST_F(ItemDefinitionTest, AnItemAskedForByNameAndMissingIsReportedOncePerDefinitions) {
    ItemDatabase& items = ItemDatabase::instance();
    testing_support::CaptureStream log;
    // A known name returns its kind silently. A missing one returns nullptr and is reported,
    // prefixed by the caller's text.
    EXPECT_EQ(items.requiredDefinition(Symbol(u"pebble"), u"the wish"), definition(u"pebble"));
    EXPECT_EQ(items.requiredDefinition(Symbol(u"bananas"), u"the wish"), nullptr);
    // bananas was already reported for "the wish", so this miss from another caller stays silent.
    EXPECT_EQ(items.requiredDefinition(Symbol(u"bananas"), u"the shop"), nullptr);
    // Defined anew, the items may lack it again: the next miss is reported.
    items.defineItems();
    // Reading the definitions again clears the record of reported names, so this miss is reported.
    // That makes two reports in all.
    EXPECT_EQ(items.requiredDefinition(Symbol(u"bananas"), u"the shop"), nullptr);
    const std::string text = log.text();
    EXPECT_EQ(testing_support::countOf(text, "the wish: item definition 'bananas' not found"), 1u) << text;
    EXPECT_EQ(testing_support::countOf(text, "the shop: item definition 'bananas' not found"), 1u) << text;
    EXPECT_EQ(testing_support::countOf(text, "not found"), 2u) << text;
}

TEST_F(ItemDefinitionTest, ItemScriptsRunInTheirOwnRegisteredManager) {
    // Item scripts run in a manager of their own, registered under "itemManager" in the default
    // database. It has the framework's builtins and procedures, separate from the start-up
    // manager.
    bang::ScriptManager& manager = ItemDatabase::instance().itemManager();
    EXPECT_EQ(manager.name(), Symbol(u"itemManager"));
    EXPECT_EQ(Database::defaultDatabase()->scriptManagers()->find(Symbol(u"itemManager")), &manager);
    EXPECT_NE(manager.system().lookup(Symbol(u"recordCall")), nullptr) << "the framework's builtins";
    EXPECT_NE(manager.globals().lookup(Symbol(u"itemSplashDown")), nullptr) << "the framework's procedures";
    EXPECT_NE(&manager, &startUp->scriptManager());
}

// ---- hooks -------------------------------------------------------------------------------------

TEST_F(ItemDefinitionTest, HooksRunToCompletionWithTheItemsPlaceAndTheirArguments) {
    const Vector3D at(20, 100, 0);
    std::unique_ptr<item::Item> coconut(newItem(u"coconut", at));
    bang::ScriptManager& manager = ItemDatabase::instance().itemManager();
    // A quarter-second update runs onUpdate with deltaTime and the common arguments. The world
    // position is where the coconut stood before this update moved it.
    coconut->update(0.25f);
    ASSERT_EQ(recordedNames(), std::vector<std::string>{"onUpdate"});
    const RecordedCall& update = g_recordedCalls[0];
    EXPECT_EQ(update.keys(), (std::vector<std::string>{"deltaTime", "guid", "screenPosition", "worldPosition"}));
    EXPECT_EQ(update.number(u"guid"), static_cast<float>(coconut->guid()));
    EXPECT_EQ(update.number(u"deltaTime"), 0.25f);
    EXPECT_EQ(update.point(u"worldPosition"), at) << "where it was before it fell";
    const Vector2D screen = island->camera().project(at);
    expectNear(update.point(u"screenPosition"), Vector3D(screen.x, screen.y, 0.0f));
    // No interpreter is left, so the hook ran to its end within the call.
    EXPECT_EQ(manager.interpreterCount(), 0u) << "the process has ended and is gone";

    // An argument of the caller replaces one of the common ones.
    g_recordedCalls.clear();
    bang::Dictionary arguments;
    // The caller's worldPosition replaces the common one, even with a symbol, and extra keys such
    // as depth are passed through.
    arguments.insert(Symbol(u"worldPosition"), bang::Token(Symbol(u"elsewhere")));
    arguments.insert(Symbol(u"depth"), bang::Token(3.0f));
    coconut->runScriptAt(Symbol(u"onClick"), Vector3D(1, 2, 3), arguments);
    ASSERT_EQ(g_recordedCalls.size(), 1u);
    EXPECT_EQ(g_recordedCalls[0].arguments.lookup(Symbol(u"worldPosition"))->symbol(), Symbol(u"elsewhere"));
    EXPECT_EQ(g_recordedCalls[0].number(u"depth"), 3.0f);

    // The island's moments run their hooks; a click is never consumed.
    g_recordedCalls.clear();
    // The insert, click and remove hooks get only guid and the two positions.
    coconut->onInsert();
    EXPECT_FALSE(coconut->onClick(Vector2D(400, 300)));
    coconut->onRemove();
    EXPECT_EQ(recordedNames(), (std::vector<std::string>{"onInsert", "onClick", "onRemove"}));
    for (const RecordedCall& call : g_recordedCalls)
        EXPECT_EQ(call.keys(), (std::vector<std::string>{"guid", "screenPosition", "worldPosition"})) << call.name;
}

TEST_F(ItemDefinitionTest, AKindWithoutAHookRunsNothing) {
    std::unique_ptr<item::Item> pebble(newItem(u"pebble", Vector3D(0, 100, 0)));
    pebble->update(0.1f);
    pebble->onInsert();
    pebble->onClick(Vector2D(0, 0));
    pebble->onRemove();
    // Even asking for a hook by name runs nothing. script() of a missing hook returns an empty
    // script, not a failure.
    pebble->runScript(Symbol(u"onUpdate"), bang::Dictionary());
    EXPECT_TRUE(g_recordedCalls.empty());
    EXPECT_EQ(ItemDatabase::instance().itemManager().interpreterCount(), 0u);
    EXPECT_FALSE(pebble->hasScript(Symbol(u"onUpdate")));
    EXPECT_EQ(pebble->script(Symbol(u"onUpdate")).size(), 0u);
}

// ---- the picture -------------------------------------------------------------------------------

TEST_F(ItemDefinitionTest, ThePicturesHeightIsItsTopTimesTheScale) {
    // A skeleton whose billboard is 4 by 30 and not centred, so its top is 30 above the origin.
    skeletonFrom(u"post", u"( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'dot' size: [ 4 30 ] "
                          u"  centered: 'false' ) ) ) )");
    // A centred 40-high picture has 20 above its origin, and scale 2 doubles that to 40. An
    // uncentred 10-high one gives 10. A skeleton overrides the billboard, and a kind with no
    // picture gives 0.
    const struct {
        const char16_t* script;
        float height;
    } cases[] = {
        {u"( billboard: ( texture: 'dot' size: [ 40 40 ] ) )", 20.0f},                 // centred: half above
        {u"( billboard: ( texture: 'dot' size: [ 40 40 ] ) scale: 2 )", 40.0f},
        {u"( billboard: ( texture: 'dot' size: [ 4 10 ] centered: 'false' ) )", 10.0f},
        {u"( skeleton: 'post' billboard: ( texture: 'dot' size: [ 40 40 ] ) )", 30.0f},  // the skeleton wins
        {u"( name: 'nothing' )", 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(read(c.script)->visualHeight(), c.height) << String(c.script).toUtf8();
}

class PreviewTest : public ItemDefinitionTest {
protected:
    // A picture of the extent (a square billboard) previewed at (100, 200).
    std::vector<DrawnQuad> preview(float extent, float size, bool growToFit, float scale = 1.0f,
                                   bool dropShadow = false, bool highlight = false) {
        // std::to_string gives text such as "32.000000", which the script reads as a number.
        const std::string side = std::to_string(extent);
        auto kind = read("( billboard: ( texture: 'dot' size: [ " + side + " " + side + " ] ) )");
        QuadRecorder canvas;
        // Draws the preview into a recorder that keeps each quad's bounds, colours and texture
        // style instead of rendering.
        kind->drawPreview(canvas, Vector2D(100, 200), size, growToFit, scale, dropShadow, highlight);
        return canvas.drawnQuads();
    }
};

TEST_F(PreviewTest, APictureShrinksToTheSizeAndGrowsOnlyWhenAsked) {
    const struct {
        float extent, size;
        bool growToFit;
        float scale;
        float drawn;
    } cases[] = {
        {32, 64, false, 1, 32},  {32, 64, true, 1, 64},   {128, 64, false, 1, 64},
        {128, 64, true, 1, 64},  {64, 64, true, 1, 64},   {128, 64, false, 0.5f, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.extent) + " at " + std::to_string(c.size) + (c.growToFit ? " grown" : ""));
        const std::vector<DrawnQuad> quads = preview(c.extent, c.size, c.growToFit, c.scale);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_NEAR(quads[0].bounds.m_w, c.drawn, 1e-3);
        EXPECT_NEAR(quads[0].bounds.m_h, c.drawn, 1e-3);
        EXPECT_NEAR(quads[0].bounds.m_x + quads[0].bounds.m_w / 2, 100, 1e-3) << "centred on the position";
        EXPECT_NEAR(quads[0].bounds.m_y + quads[0].bounds.m_h / 2, 200, 1e-3);
    }
}

TEST_F(PreviewTest, TheShadowAndTheHighlightAreTheSamePictureDrawnAgain) {
    // At its natural size the shadow lies 6 down and 6 to the left; drawn at
    // half size (128 into 64) the offset shrinks with the picture.
    for (const float extent : {32.0f, 128.0f}) {
        SCOPED_TRACE(extent);
        const float offset = extent > 64 ? -3.0f : -6.0f;
        const std::vector<DrawnQuad> quads = preview(extent, 64, false, 1.0f, true, true);
        // The quads come in drawing order: a black shadow at quarter alpha, the picture in plain
        // white, then a highlight with the picture's bounds in half-grey constant-colour overlay
        // style.
        ASSERT_EQ(quads.size(), 3u) << "shadow, picture, highlight";
        const DrawnQuad& shadow = quads[0];
        const DrawnQuad& picture = quads[1];
        const DrawnQuad& highlight = quads[2];
        EXPECT_NEAR(shadow.bounds.m_x - picture.bounds.m_x, offset, 1e-3);
        EXPECT_NEAR(shadow.bounds.m_y - picture.bounds.m_y, offset, 1e-3);
        EXPECT_EQ(shadow.bounds.m_w, picture.bounds.m_w);
        EXPECT_EQ(shadow.color.m_r + shadow.color.m_g + shadow.color.m_b, 0.0f) << "black";
        EXPECT_NEAR(shadow.color.m_a, 0.25f, 1.0f / 255);
        EXPECT_EQ(picture.color, Color(1, 1, 1, 1));
        EXPECT_EQ(picture.textureStyle, video::RenderState::TEXTURE_STYLE_NORMAL);
        EXPECT_EQ(highlight.bounds, picture.bounds);
        EXPECT_EQ(highlight.textureStyle, video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
        EXPECT_EQ(highlight.constantColor, Color(0.5f, 0.5f, 0.5f, 0.5f));
    }
    const std::vector<DrawnQuad> alone = preview(32, 64, false);
    EXPECT_EQ(alone.size(), 1u) << "neither asked for";
}

TEST_F(PreviewTest, ThePreviewSkeletonComesFirstAndNothingDrawsNothing) {
    skeletonFrom(u"icon", u"( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) )");
    skeletonFrom(u"body", u"( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'dot' size: [ 20 20 ] ) ) ) )");
    const struct {
        const char16_t* script;
        float drawn;
    } cases[] = {
        {u"( previewSkeleton: 'icon' skeleton: 'body' billboard: ( texture: 'dot' size: [ 30 30 ] ) )", 10},
        {u"( skeleton: 'body' billboard: ( texture: 'dot' size: [ 30 30 ] ) )", 20},
        {u"( billboard: ( texture: 'dot' size: [ 30 30 ] ) )", 30},
        {u"( name: 'nothing' )", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.script).toUtf8());
        auto kind = read(c.script);
        QuadRecorder canvas;
        kind->drawPreview(canvas, Vector2D(0, 0), 100, false, 1.0f, false, false);
        const std::vector<DrawnQuad>& quads = canvas.drawnQuads();
        ASSERT_EQ(quads.size(), c.drawn > 0 ? 1u : 0u);
        if (c.drawn > 0) {
            EXPECT_NEAR(quads[0].bounds.m_w, c.drawn, 1e-3);
        }
    }
}

}  // namespace
