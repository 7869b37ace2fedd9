// Item definitions from any bytes, as "defineItems" leaves them: every key of
// the definitions, their attach lines, billboards, shapes and layers, with
// values of every type, wrong ones included. The item database files each
// one by its "type" (the game's kinds are registered); every kind then makes
// an item on an island, which is placed, turned, updated, drawn, hit,
// measured, saved and made again; its attach lines are walked; its preview is
// drawn.
//
// Input form: a count byte of definitions and their entries (see
// FuzzDictionaryBytes.h), then the numbers that place and move the items.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemTypeRegistrations.h"
#include "math/Sphere.h"
#include "video/DirectXCanvas.h"

namespace {

// The key names DictionaryBytes draws on for this target; besides the top-level definition keys it
// lists those of nested parts such as attach lines ("sides", "points", "front") and billboards
// ("texture", "size"), so byte-built nested dictionaries can reach them too.
const char16_t* const ITEM_KEYS[] = {
    u"name",          u"displayName",     u"billboard",      u"particleSystem",   u"particleSystemPosition",
    u"shadow",        u"cost",            u"skeleton",       u"previewSkeleton",  u"geometry",
    u"attachLines",   u"scripts",         u"placeable",      u"moveable",         u"sellable",
    u"edible",        u"drinkable",       u"blendable",      u"juiceColor",       u"sleepable",
    u"sleepOffset",   u"pickUpable",      u"throwable",      u"comfortableForPet", u"groundLayer",
    u"freeFall",      u"freeResolveUp",   u"restHeight",     u"ripple",           u"intersectWater",
    u"scale",         u"heldActions",     u"wornActions",    u"playAction",       u"playRestAction",
    u"dropBeforeAttachLines", u"resetRotationOnRelease", u"intersectBounds", u"renderLayers",
    u"accessoryAttachment", u"associatedInteractions", u"type", u"stillBehaviors", u"moveBehaviors",
    u"sides",         u"points",          u"front",          u"singleOccupancy",  u"texture",
    u"size",          u"centered",        u"center",         u"zOffset",          u"radius",
    u"translation",   u"orientation",     u"vars",           u"definition",       u"taskSandDollars",
    u"onUpdate",      u"onInsert",        u"walk",
    u"fixedPosition", u"pattern", u"numSandDollars", u"school", u"species", u"numFish", u"skeletonActivate",
    u"bounce", u"slide", u"density", u"squishResting", u"squishMin", u"squishMax", u"canPop", u"popThreshold",
    u"constrainToLand", u"gradient", u"highlight", u"color",
    // The producing and lit kinds.
    u"fruit", u"maxFruitsPerTree", u"sproutNodes", u"skeletonGrow", u"skeletonRipe", u"foods", u"drinks",
    u"skeletonLit", u"skeletonUnlit", u"skeletonGlow", u"floating", u"skeletonNoDrink", u"skeletonSpawnDrink",
    u"skeletonInShell", u"skeletonEmerge", u"skeletonWander", u"skeletonRetract", u"wanderSpeed",
    u"value",         u"big",             u"skeletonNose",   u"skeletonCentered",
    // The bottle.
    u"impostorFormat",
};
const char16_t* const ITEM_SYMBOLS[] = {
    u"shell", u"rock",  u"pearl",  u"sit",   u"stand", u"hang",  u"walk",  u"brachiate", u"all",
    u"none",  u"left",  u"right",  u"sphere", u"box",  u"capsule", u"plane", u"wedge",   u"false",
    u"true",  u"item",  u"",       u"unknown",
    u"ball", u"blendedDrink", u"blender", u"cauldron", u"pollen", u"raft", u"rockArch", u"rug", u"sandDollars",
    u"school", u"snake", u"steppingStone", u"torch", u"waterFountain", u"blueTang",
    u"fruitTree", u"foodDispenser", u"lantern", u"minibar", u"moai", u"food", u"drink",
    u"fish",  u"fishingPole", u"gull", u"hammock", u"hermitCrab", u"seaTurtle",
    u"bottle", u"bananaBoatWrecked",
};

// A small island with a lagoon, current from the first input on.
void makeIsland(bang::ScriptManager& manager) {
    // The procedure text returns a list of one island definition whose "lagoon" region is a water
    // area outlined by four points at height 0; it must be defined before Islands::defineIslands
    // runs, which is why it is removed only after the island is read.
    manager.defineProcedureFromText(
        String(u"[ ( name: 'fuzzIsland' seaLevel: 0 seaFloor: -40 "
               u"    animalArea: ( center: [ 0 0 -100 ] extents: [ 300 200 200 ] ) "
               u"    regions: [ ( name: 'sand' type: 'land' ) ( name: 'lagoon' type: 'water' "
               u"      lineMask: ( points: [ [ 0 0 100 ] [ 400 0 100 ] [ 400 0 -400 ] [ 0 0 -400 ] ] ) ) ] ) ]"),
        Symbol(u"defineIslands"));
    island::Islands::instance().defineIslands();
    // One profile entry that refers to "fuzzIsland" by name, so reading it builds an island from
    // the definition just made.
    bang::Dictionary profile;
    profile.insert(Symbol(u"definition"), bang::Token(Symbol(u"fuzzIsland")));
    bang::Array islands;
    islands.append(bang::Token(profile));
    island::Islands::instance().read(islands);
    // Nothing stays in the long-lived script manager.
    manager.globals().remove(Symbol(u"defineIslands"));
}

// Each coordinate is read into its own local because the evaluation order of constructor arguments
// is unspecified; the locals fix which number goes where. Numbers 1, 2, 3 give (10, 10, -30).
math::Vector3D point(fuzzing::DictionaryBytes& bytes) {
    const float x = bytes.number() * 10.0f;
    const float y = bytes.number() * 5.0f;
    const float z = bytes.number() * -10.0f;
    return math::Vector3D(x, y, z);
}

// For every attach line of the item, positions come from the bytes and are fed back into the
// line's own queries, so each call sees positions the line itself produced.
void walkLines(item::Item& made, fuzzing::DictionaryBytes& bytes) {
    for (unsigned i = 0; i < made.attachLineCount(); ++i) {
        item::AttachLine& line = *made.attachLine(i);
        const item::LinePosition from = line.positionAtDistance(bytes.number());
        const item::LinePosition toward = line.nearestPosition(point(bytes));
        const item::LinePosition to = line.advance(from, toward, bytes.number());
        line.distanceBetween(from, to);
        line.pointAt(to);
        line.randomPosition();
        // 0, 1 or 2, the same range the byte's remainder gives for every input.
        const unsigned facing = bytes.byte() % 3;
        line.orientAnimal(made, to, facing, bytes.byte() % 2 == 0);
        item::LinePosition mine, theirs;
        line.closestPositionsAboveWater(*made.attachLine(0), bytes.number(), mine, theirs);
        // The same behaviour set and postures vector serve both the still and the move query.
        item::SupportedLineBehaviors supported;
        supported.insert(Symbol(u"sit"), true);
        supported.insert(Symbol(u"walk"), true);
        std::vector<std::int32_t> postures;
        line.stillBehaviorsFor(supported, postures);
        line.moveBehaviorsFor(supported, postures);
        line.isEnterable();
    }
}

// The preview is drawn from the definition alone, so it runs even when createItem returns null and
// the item steps are skipped.
void exercise(item::ItemDefinition& kind, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    kind.visualHeight();
    // Named locals again pin the order in which numbers are taken from the bytes.
    const float previewX = bytes.number();
    const float previewY = bytes.number();
    const float previewSize = bytes.number();
    const bool previewFlag = bytes.byte() % 2 == 0;
    kind.drawPreview(canvas, math::Vector2D(previewX, previewY), previewSize, previewFlag, bytes.number(), true, true);
    std::unique_ptr<item::Item> made(kind.createItem());
    if (!made) return;
    made->setPosition(point(bytes));
    // Orientation is 0 or 1, occlusion level 0 to 4, each taken from one byte.
    made->setOrientation(bytes.byte() % 2);
    made->setRotation(bytes.number() * 10.0f);
    if (bytes.byte() % 2 == 0) made->setRevealing();
    made->setOcclusionLevel(bytes.byte() % 5);
    made->setSpecial(bytes.byte() % 2 == 0);
    made->setHomePosition(point(bytes));
    made->onInsert();
    // Three frames of 0.1 each, every one drawing the plain pass, the "shadow" pass and each
    // render layer proxy, so state changed by update is drawn more than once.
    for (int frame = 0; frame < 3; ++frame) {
        made->update(0.1f);
        made->render3D(canvas, Symbol::empty());
        made->render3D(canvas, Symbol(u"shadow"));
        for (unsigned i = 0; i < made->renderLayerProxyCount(); ++i)
            made->renderLayerProxy(i)->render3D(canvas, Symbol::empty());
    }
    const float hitX = bytes.number() * 10.0f;
    made->hitTest(math::Vector2D(hitX, bytes.number() * 10.0f));
    // A fixed screen point, so the click needs no bytes.
    made->onClick(math::Vector2D(400.0f, 300.0f));
    std::vector<math::Rectangle> rectangles;
    made->screenRectangles(rectangles);
    math::Rectangle bounds;
    made->localBounds(bounds);
    made->nodePosition(Symbol(u"walk"));
    const math::Vector3D splashFrom = point(bytes);
    const math::Vector3D splashTo = point(bytes);
    made->splash(splashFrom, splashTo, bytes.number());
    const math::Vector3D sphereCentre = point(bytes);
    math::Sphere sphere(sphereCentre, bytes.number());
    made->touchesSphere(sphere);
    made->keepSphereOut(sphere);
    // Both calls are given no holder.
    made->onPickedUp(nullptr);
    made->onDropped(nullptr);
    made->sellPrice();
    walkLines(*made, bytes);
    // The item is saved after onRemove, so the write sees the state its removal left.
    made->onRemove();

    bang::Dictionary saved;
    made->write(saved);
    // The restored item is only made and then freed with this scope; nothing compares it with the
    // original.
    std::unique_ptr<item::Item> again(item::Item::restore(saved));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The function-local statics are set up once per process, in the order written: the canvas and
    // the island both need the framework started first, and makeIsland uses its script manager.
    static const bool ready = (fuzzing::answerMessageBoxes(), true);
    (void)ready;
    static bang::FrameworkStartUp startUp(false);
    static video::DirectXCanvas canvas;
    static const bool island = (makeIsland(startUp.scriptManager()), true);
    (void)island;
    static const bool kinds = (item::registerItemTypes(), true);
    (void)kinds;

    fuzzing::DictionaryBytes bytes(data, size, ITEM_KEYS, ITEM_SYMBOLS);
    item::ItemDatabase& items = item::ItemDatabase::instance();
    // Zero to five definitions per input.
    const unsigned count = bytes.byte() % 6;
    for (unsigned i = 0; i < count; ++i) {
        bang::Dictionary definition = bytes.dictionary(1);
        // Three times in four the definition is given a name from the table; otherwise it keeps
        // whatever "name" the decoded dictionary holds, of any type or none.
        if (bytes.byte() % 4 != 0) definition.insert(Symbol(u"name"), bang::Token(Symbol(ITEM_SYMBOLS[i])));
        items.createDefinition(definition);
    }
    // The names are gathered first and each is looked up again, so a name without a definition is
    // skipped.
    std::vector<Symbol> names;
    items.definitionNames(names);
    for (Symbol name : names)
        if (item::ItemDefinition* kind = items.definition(name)) exercise(*kind, bytes, canvas);
    // Draws whatever the previews and renders of this input left batched on the shared canvas.
    canvas.flushBatch();
    // Nothing of the input stays: the next one starts without definitions.
    item::ItemDatabase::destroyInstance();
    return 0;
}
