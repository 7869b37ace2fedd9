// Island data from any bytes: island definitions (as "defineIslands" leaves
// them, with their lighting and backdrop descriptions) and a profile's islands
// with their saved items, lighting and backdrop, values of every type, wrong
// ones included. The islands are read; each one's walking area marks its
// items, answers cells and routes; attach lines made from the bytes join the
// island's path graph and are searched; the view is moved and applied; each
// island enters a state, takes an effect read from the bytes, runs a frame
// and answers picks and colours; the islands are saved and read back.
//
// Input form: a count byte of definitions and their entries, a count byte of
// islands and their entries (see FuzzDictionaryBytes.h), then the numbers of
// the lines, routes and views, and of the frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "island/Area.h"
#include "island/AreaPathSearch.h"
#include "island/Effect.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/WorldPathSearch.h"
#include "item/AttachLine.h"
#include "island/SphereItems.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "video/Camera.h"

namespace {

const char16_t* const ISLAND_KEYS[] = {
    u"name",        u"background",    u"lighting",     u"seaFloor",       u"seaLevel",       u"seaFloorWaterColor",
    u"seaLevelWaterColor", u"underwater", u"farWallZ", u"animalArea",     u"regions",        u"landMasses",
    u"gravity",     u"waterDensity",  u"waterDrag",    u"animalStartPosition", u"soundscape", u"cameraPitch",
    u"cameraFOVX",  u"cameraPosition", u"shopInventories", u"scene3D",    u"gridSize",       u"gridOrigin",
    u"gridScale",   u"type",          u"lineMask",     u"points",         u"shadow",         u"center",
    u"extents",     u"scale",         u"heightSurface", u"transform",     u"definition",     u"objects",
    u"translation", u"orientation",   u"vars",         u"taskSandDollars", u"monkey",
    u"color",       u"skeleton",      u"particleSystem", u"groundLayer",   u"worldScale",
};
const char16_t* const ISLAND_SYMBOLS[] = {
    u"home", u"reef", u"cove", u"item", u"animal", u"shell", u"rock", u"left", u"right",
    u"land", u"water", u"false", u"true", u"", u"unknown",
    u"constant", u"glowwormCave", u"skeleton", u"outsetIsland", u"puff",
};

math::Vector3D point(fuzzing::DictionaryBytes& bytes) {
    const float x = bytes.number() * 10.0f;
    const float y = bytes.number();
    const float z = bytes.number() * -10.0f;
    return math::Vector3D(x, y, z);
}

// The cells of areas up to this size are searched (a search of the largest
// grids takes longer than a fuzz input should).
constexpr std::size_t SEARCHED_CELLS = 20000;

void exercise(island::Island& island, fuzzing::DictionaryBytes& bytes) {
    island::Area* area = island.area();
    if (!area) return;
    area->clearMarks();
    for (island::Object* object = island.firstObject(); object; object = object->next())
        if (item::Item* found = object->asItem()) area->markItem(*found);

    const math::Vector3D from = point(bytes);
    const math::Vector3D to = point(bytes);
    island::AreaCell* start = area->nearestFreeCell(from);
    island::AreaCell* goal = area->cellAt(to);
    area->randomCellPosition();
    if (start && goal) {
        const float clearRadius = bytes.number();
        area->lineClear(*start, *goal, clearRadius, bytes.number());
        if (area->cells().size() <= SEARCHED_CELLS) {
            const float searchRadius = bytes.number();
            island::AreaPathSearch search(nullptr, *area, start, goal, searchRadius, bytes.number());
            search.start();
            while (search.state() == island::AreaPathSearch::SEARCHING) search.step();
            search.takePath();
        }
    }

    // Lines of points from the bytes in the island's path graph.
    std::vector<std::unique_ptr<item::AttachLine>> lines;
    const unsigned lineCount = bytes.byte() % 4;
    for (unsigned i = 0; i < lineCount; ++i) {
        std::vector<math::Vector3D> points;
        const unsigned pointCount = bytes.byte() % 5;
        for (unsigned p = 0; p < pointCount; ++p) points.push_back(point(bytes));
        lines.push_back(std::make_unique<item::AttachLine>(nullptr, nullptr));
        lines.back()->setWorldPoints(points);
        island.addPathNode(lines.back().get());
    }
    for (const auto& line : lines) {
        island::WorldPathSearch search(nullptr, *area, from, *line, to);
        search.start();
        while (search.state() == island::WorldPathSearch::SEARCHING) search.step();
        search.takePath();
    }
    for (const auto& line : lines) island.removePathNode(line.get());

    island::ViewController& view = island.viewController();
    const float boundsWidth = bytes.number() * 10.0f;
    view.setBounds(math::Rectangle(0.0f, 0.0f, boundsWidth, bytes.number() * 10.0f));
    const float panX = bytes.number() * 10.0f;
    const float panY = bytes.number() * 10.0f;
    const float panZoom = bytes.number();
    view.panTo(math::Vector2D(panX, panY), panZoom, bytes.number(), true);
    view.advance(bytes.number());
    view.apply(island.camera(), math::Vector2D(60.0f, 45.0f));
    const float jumpX = bytes.number();
    const float jumpY = bytes.number();
    view.jumpTo(math::Vector2D(jumpX, jumpY), bytes.number());
    video::Camera target = island.camera();
    view.applyTarget(target, math::Vector2D(60.0f, 45.0f));
}

// The island as the game runs it: a state, an effect, a frame, the picks.
void run(island::Island& island, fuzzing::DictionaryBytes& bytes) {
    island.setState(bytes.byte() % 7);
    auto* effect = new island::Effect();
    effect->read(bytes.dictionary(1));
    island.insertObject(effect);
    island.update(bytes.byte() / 255.0f);
    const float screenX = bytes.number();
    const math::Vector2D screen(screenX, bytes.number());
    island.pickAt(screen, island.firstObject());
    island.itemAt(screen);
    island.colorAt(point(bytes));
    island.perspectiveScale(point(bytes));
    const math::Vector3D side = point(bytes);
    island.panToSide(side, bytes.number());
    island.update(bytes.byte() / 255.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzing::answerMessageBoxes(), true);
    (void)ready;
    static bang::FrameworkStartUp startUp(false);
    static const bool kinds = (item::ItemDatabase::instance().insertDefinition(new island_testing::SphereItemKind(u"shell", 10.0f, 5.0f)),
                               item::ItemDatabase::instance().insertDefinition(new island_testing::SphereItemKind(u"rock", 40.0f, 30.0f)),
                               true);
    (void)kinds;

    fuzzing::DictionaryBytes bytes(data, size, ISLAND_KEYS, ISLAND_SYMBOLS);
    bang::Array definitions;
    const unsigned definitionCount = bytes.byte() % 4;
    for (unsigned i = 0; i < definitionCount; ++i) {
        bang::Dictionary definition = bytes.dictionary(1);
        if (bytes.byte() % 4 != 0) definition.insert(Symbol(u"name"), bang::Token(Symbol(ISLAND_SYMBOLS[i])));
        definitions.append(bytes.byte() % 9 == 0 ? bytes.value(1) : bang::Token(definition));
    }
    bang::Array procedure;
    procedure.append(bang::Token(definitions));
    startUp.scriptManager().globals().insert(Symbol(u"defineIslands"), bang::Token(procedure, true));

    bang::Array profile;
    const unsigned islandCount = bytes.byte() % 4;
    for (unsigned i = 0; i < islandCount; ++i) profile.append(bang::Token(bytes.dictionary(1)));

    island::Islands& islands = island::Islands::instance();
    islands.defineIslands();
    islands.read(profile);
    for (std::uint32_t i = 0; i < islands.islandCount(); ++i) {
        islands.setCurrent(i);
        exercise(*islands.island(i), bytes);
        run(*islands.island(i), bytes);
    }
    bang::Array saved;
    islands.write(saved);
    islands.read(saved);
    island::Islands::destroyInstance();
    // Nothing of the input stays in the long-lived script manager.
    startUp.scriptManager().globals().remove(Symbol(u"defineIslands"));
    return 0;
}
