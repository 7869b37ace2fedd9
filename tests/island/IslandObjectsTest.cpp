// The live island's objects: walking them by kind, the item counts, the
// shop's slots and what removing an object clears, the path graph built from
// the items' attach lines, and the saved form with its lighting and backdrop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "island/Area.h"
#include "island/Background.h"
#include "island/Effect.h"
#include "island/Lighting.h"
#include "island/LiveIslandTesting.h"
#include "island/WorldPath.h"
#include "item/AttachLine.h"

namespace {

using namespace island_testing;
using Log = std::vector<std::string>;
using math::Vector3D;

// Each test starts from a fresh island, `home`, with a 10 by 10 grid of cells at scale 10, a plain
// "shell" box kind and a "tree" kind whose one attach line runs from its foot (0,0,0) to
// (20,10,0). Tests that call makeHome again replace `home` with that island.
class IslandObjectsTest : public LiveIslandFixture {
protected:
    void SetUp() override {
        LiveIslandFixture::SetUp();
        // The grid gives the island an area with cells. The path graph test needs this, since the
        // area is path node 0 and the item test looks up the cell at the origin.
        home = makeHome(u"gridSize: [ 10 10 ] gridOrigin: [ -50 0 50 ] gridScale: 10 ");
        ASSERT_NE(home, nullptr);
        shell = &addBoxKind(u"shell");
        // A tree's branch reaches 20 to the right and 10 up from its foot.
        tree = &addBoxKind(u"tree", math::Rectangle(-10.0f, -10.0f, 20.0f, 20.0f),
                           value(u"( attachLines: [ ( points: [ [ 0 0 0 ] [ 20 10 0 ] ] ) ] )").dictionary());
    }
    // Makes a box of the given kind at the point and hands it to the island. Removing it later
    // through the island deletes it, so a test deletes only objects it has detached.
    BoxItem* place(BoxItemKind& kind, const std::string& name, const Vector3D& at) {
        BoxItem* made = makeBox(kind, name, at);
        home->insertObject(made);
        return made;
    }
    // A tree standing at the point, its branch placed where it stands.
    BoxItem* treeWithBranch(const std::string& name, const Vector3D& at) {
        // The branch's world points follow the tree's position. A tree at (10,40,-20) gets a line
        // from (10,40,-20) to (30,50,-20).
        BoxItem* made = makeBox(*tree, name, at);
        home->insertObject(made);
        return made;
    }
    // Links are directed, so this checks only from's outgoing list by a linear search. Tests call
    // it both ways to show a link runs in each direction.
    static bool links(island::WorldPathNode* from, island::WorldPathNode* to) {
        for (const island::WorldPathLink* link : from->links())
            if (link->to == to) return true;
        return false;
    }
    // Walks every object from first to last but keeps only box items, each name followed by a
    // space. An island holding just "bought" yields "bought ", and animals or other objects add
    // nothing.
    std::string names() const {
        std::string text;
        for (island::Object* o = home->firstObject(); o; o = o->next())
            if (auto* box = dynamic_cast<BoxItem*>(o)) text += box->name + " ";
        return text;
    }

    island::Island* home = nullptr;
    BoxItemKind* shell = nullptr;
    BoxItemKind* tree = nullptr;
};

// Objects sit at z -300, -200, -100 and 0, and the walk runs from the smallest z (farthest) up.
// The item walk is a, b, c, skipping the animal at -100; the last object overall is c at z 0.
TEST_F(IslandObjectsTest, ItemsAreWalkedByKindFarToNear) {
    BoxItem* a = place(*shell, "a", Vector3D(0, 0, -300));
    place(*tree, "b", Vector3D(0, 0, -200));
    auto* animal = new TestAnimal("m");
    animal->setPosition(Vector3D(0, 0, -100));
    home->insertObject(animal);
    BoxItem* c = place(*shell, "c", Vector3D(0, 0, 0));

    EXPECT_EQ(home->firstItem(), a);
    EXPECT_EQ(home->nextItem(home->nextItem(a)), c) << "the animal is passed over";
    EXPECT_EQ(home->nextItem(c), nullptr);
    EXPECT_EQ(home->lastItem(), c);
    EXPECT_EQ(home->previousItem(home->previousItem(c)), a);
    EXPECT_EQ(home->lastObject(), c);

    // firstItemNamed matches on the kind's name. Marking a for removal leaves it in the list but
    // makes the lookup skip to c.
    EXPECT_EQ(home->firstItemNamed(Symbol(u"shell")), a);
    a->markForRemoval();
    EXPECT_EQ(home->firstItemNamed(Symbol(u"shell")), c) << "an item on its way out does not count";
    // `found` starts holding a to show that itemsNamed empties the vector before filling it. A
    // name with no items therefore leaves it empty rather than untouched.
    std::vector<item::Item*> found{a};
    home->itemsNamed(Symbol(u"shell"), found);
    EXPECT_EQ(found, std::vector<item::Item*>{c});
    home->itemsNamed(Symbol(u"pearl"), found);
    EXPECT_TRUE(found.empty());
}

// Animals are made from the animal database definitions that addAnimalKind registers. The lambda
// places and inserts each one so it lands in the far-to-near order by its z.
TEST_F(IslandObjectsTest, AnimalsAreWalkedFarToNearAndFoundByTheirTypes) {
    addAnimalKind(u"monkey");
    addAnimalKind(u"crab");
    auto animalOf = [&](const char16_t* type, const Vector3D& at) {
        animal::Animal* made = animal::AnimalDatabase::instance().definition(Symbol(type))->createAnimal();
        made->setPosition(at);
        home->insertObject(made);
        return made;
    };
    animal::Animal* crab = animalOf(u"crab", Vector3D(0, 0, -300));
    place(*shell, "a", Vector3D(0, 0, -200));
    animal::Animal* monkey = animalOf(u"monkey", Vector3D(0, 0, -100));
    place(*shell, "b", Vector3D(0, 0, 0));

    // The crab at -300 comes first and the monkey at -100 next; the shell at -200 between them is
    // skipped by the animal walk.
    EXPECT_EQ(home->firstAnimal(), crab);
    EXPECT_EQ(home->nextAnimal(crab), monkey) << "the item between is passed over";
    EXPECT_EQ(home->nextAnimal(monkey), nullptr);
    EXPECT_EQ(home->animalNamed(Symbol(u"monkey")), monkey);
    EXPECT_EQ(home->animalNamed(Symbol(u"crab")), crab);
    EXPECT_EQ(home->animalNamed(Symbol(u"hannah")), nullptr);
    // A crab marked for removal is hidden from animalNamed but still visited by firstAnimal, so
    // walking and finding treat it differently.
    crab->markForRemoval();
    EXPECT_EQ(home->animalNamed(Symbol(u"crab")), nullptr) << "an animal on its way out";
    EXPECT_EQ(home->firstAnimal(), crab) << "is still walked";

    // Of two of a kind the farther counts, as the objects come and go.
    animal::Animal* nearCrab = animalOf(u"crab", Vector3D(0, 0, 100));
    // The near crab at z 100 is not found while the marked crab at -300 is still listed. The
    // lookup takes the farthest animal of the type and gives nothing when that one is leaving,
    // rather than moving on to the next crab.
    EXPECT_EQ(home->animalNamed(Symbol(u"crab")), nullptr) << "the farther crab is on its way out";
    home->removeObject(crab);
    EXPECT_EQ(home->animalNamed(Symbol(u"crab")), nearCrab);
    // A crab inserted at -500 is farther than the one at 100, so it becomes the one found.
    // Removing it hands the name back to the crab at 100.
    animal::Animal* farCrab = animalOf(u"crab", Vector3D(0, 0, -500));
    EXPECT_EQ(home->animalNamed(Symbol(u"crab")), farCrab);
    home->removeObject(farCrab);
    EXPECT_EQ(home->animalNamed(Symbol(u"crab")), nearCrab);
    home->removeObject(nearCrab);
    EXPECT_EQ(home->animalNamed(Symbol(u"crab")), nullptr);
    EXPECT_EQ(home->animalNamed(Symbol(u"monkey")), monkey);
}

// Counts are kept per definition name: two shells, one tree, and zero for a name never placed.
TEST_F(IslandObjectsTest, ItemsAreCountedByTheirDefinitions) {
    BoxItem* first = place(*shell, "a", Vector3D(0, 0, 0));
    place(*shell, "b", Vector3D(10, 0, 0));
    place(*tree, "c", Vector3D(20, 0, 0));
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 2);
    EXPECT_EQ(home->itemCount(Symbol(u"tree")), 1);
    EXPECT_EQ(home->itemCount(Symbol(u"pearl")), 0);

    // Both removeObject and detachObjectFor lower the count. Detaching does not delete the item,
    // so the test deletes `taken` itself once it is off the island.
    home->removeObject(first);
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 1);
    auto* taken = static_cast<item::Item*>(home->firstItemNamed(Symbol(u"shell")));
    home->detachObjectFor(taken, nullptr);
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 0);
    EXPECT_EQ(home->firstItemNamed(Symbol(u"shell")), nullptr);
    delete taken;

    // Both names are at zero here: "pearl" was never counted and "shell" was just brought down to
    // it. Each decrement must log a warning naming the kind and the method and leave the count at
    // 0 rather than below it.
    for (const char16_t* name : {u"pearl", u"shell"}) {
        testing_support::CaptureStream warnings;
        home->decrementItemCount(Symbol(name));
        const std::string reported = warnings.text();
        EXPECT_NE(reported.find("Unable to decrement item count: " + String(name).toUtf8() + "\n"), std::string::npos)
            << reported;
        EXPECT_NE(reported.find("island::Island::decrementItemCount"), std::string::npos);
        EXPECT_EQ(home->itemCount(Symbol(name)), 0);
    }
}

// The four ways an object can leave the island. `deleted` says whether the island deletes the
// object on the way, so the loop frees only the detached ones.
TEST_F(IslandObjectsTest, AnObjectThatLeavesLeavesEverySlot) {
    const struct {
        const char* how;
        bool deleted;
    } ways[] = {{"removed", true}, {"detached", false}, {"detached for a holder", false}, {"purged", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // `other` is the holder for detachObjectFor. It is cleared with the rest at the end of
        // each round.
        BoxItem* other = place(*shell, "other", Vector3D(0, 0, -10));
        // Put down from the shop, dragged, and the newest: every slot holds it.
        BoxItem* crate = makeBox(*shell, "crate", Vector3D(0, 0, 0));
        // placeObject makes the crate the pending placement, so together with the next two calls
        // it fills all three slots the checks below expect to be empty.
        home->placeObject(crate);
        home->setDraggedObject(crate);
        home->setNewlyPlaced(crate);
        const std::string method = way.how;
        if (method == "removed") {
            home->removeObject(crate);
        } else if (method == "detached") {
            home->detachObject(crate);
        } else if (method == "detached for a holder") {
            home->detachObjectFor(crate, other);
        } else {
            crate->markForRemoval();
            home->purge();
        }
        EXPECT_EQ(home->draggedObject(), nullptr);
        EXPECT_EQ(home->newlyPlaced(), nullptr);
        EXPECT_FALSE(home->hasNewlyPlaced());
        EXPECT_EQ(home->pendingPlacement(), nullptr);
        // The crate must also be gone from the object list itself, not just from the slots.
        EXPECT_EQ(names().find("crate"), std::string::npos);
        // A detached crate is no longer the island's, so the test frees it.
        if (!way.deleted) delete crate;
        while (home->firstObject()) home->removeObject(home->firstObject());
    }
}

// A bought object is put on the island at once and counted while it waits. Accepting only clears
// the pending slot, and the object stays.
TEST_F(IslandObjectsTest, TheShopPlacesAndTakesBack) {
    BoxItem* bought = makeBox(*shell, "bought", Vector3D(0, 0, 0));
    home->placeObject(bought);
    EXPECT_EQ(home->pendingPlacement(), bought);
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 1) << "on the island while it waits";
    home->acceptPlacement();
    EXPECT_EQ(home->pendingPlacement(), nullptr);
    EXPECT_EQ(home->firstObject(), bought);

    // Declining removes the waiting object from the island. The log shows exactly one removal, of
    // "declined", and "bought" stays.
    home->placeObject(makeBox(*shell, "declined", Vector3D(0, 0, 0)));
    g_islandLog.clear();
    home->declinePlacement();
    EXPECT_EQ(g_islandLog, Log{"remove declined"});
    EXPECT_EQ(home->pendingPlacement(), nullptr);
    EXPECT_EQ(names(), "bought ");

    // clearDraggedObject only empties the slot, whereas removeDraggedObject also takes the object
    // off the island.
    home->setDraggedObject(bought);
    EXPECT_EQ(home->draggedObject(), bought);
    home->clearDraggedObject();
    EXPECT_EQ(home->draggedObject(), nullptr);
    home->setDraggedObject(bought);
    home->removeDraggedObject();
    EXPECT_EQ(home->firstObject(), nullptr);
    EXPECT_EQ(home->draggedObject(), nullptr);
    // With nothing dragged or pending, both calls must pass quietly.
    home->removeDraggedObject();
    home->declinePlacement();
}

// The area is path node 0 and each item's attach line adds one node. Two trees take the count from
// 1 to 3, and fig's branch runs from its foot (10,40,-20) to (10+20, 40+10, -20) = (30,50,-20).
TEST_F(IslandObjectsTest, ThePathGraphJoinsTheAreaAndTheItemsLines) {
    island::Area* area = home->area();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->hasCells());
    ASSERT_EQ(home->pathNodeCount(), 1u);
    BoxItem* palm = treeWithBranch("palm", Vector3D(-20, 40, -20));
    BoxItem* fig = treeWithBranch("fig", Vector3D(10, 40, -20));
    ASSERT_EQ(palm->attachLineCount(), 1u);
    ASSERT_EQ(fig->attachLineCount(), 1u);
    item::AttachLine* palmBranch = palm->attachLine(0);
    item::AttachLine* figBranch = fig->attachLine(0);
    EXPECT_EQ(figBranch->worldPoints(), (std::vector<Vector3D>{Vector3D(10, 40, -20), Vector3D(30, 50, -20)}));
    ASSERT_EQ(home->pathNodeCount(), 3u);

    // The full graph: the area and each branch link both ways, the two branches link both ways,
    // and the area has no self-link. That gives the area exactly 2 links.
    const auto expectJoined = [&] {
        EXPECT_EQ(home->pathNodeAt(0), area);
        for (item::AttachLine* line : {palmBranch, figBranch}) {
            EXPECT_TRUE(links(area, line));
            EXPECT_TRUE(links(line, area));
        }
        EXPECT_TRUE(links(palmBranch, figBranch));
        EXPECT_TRUE(links(figBranch, palmBranch));
        EXPECT_FALSE(links(area, area)) << "the area never links to itself";
        EXPECT_EQ(area->links().size(), 2u);
    };
    expectJoined();

    // Rebuilt anew (entering play does so), the graph is the same, each link once.
    home->rebuildPaths();
    expectJoined();
    EXPECT_EQ(palmBranch->links().size(), 2u);
    home->setState(island::Island::PLAY);
    expectJoined();

    // An item that leaves takes its lines with it, both ways.
    home->removeObject(palm);
    EXPECT_EQ(home->pathNodeCount(), 2u);
    EXPECT_EQ(area->links().size(), 1u);
    EXPECT_EQ(figBranch->links().size(), 1u);
    EXPECT_FALSE(links(figBranch, palmBranch));
}

TEST_F(IslandObjectsTest, ItemsStandOnTheCellsTheyTouch) {
    // A box kind with its own rectangle and two further numbers, put into the item database so it
    // can be placed.
    auto& rock = *new BoxItemKind(u"rock", math::Rectangle(-10, -10, 20, 20), 30.0f, 4.0f);
    item::ItemDatabase::instance().insertDefinition(&rock);
    island::Area* area = home->area();
    island::AreaCell* cell = area->cellAt(Vector3D(0, 0, 0));
    ASSERT_NE(cell, nullptr);
    // Placed at the cell's own position, the stone touches that cell, so the cell records one
    // occupant.
    BoxItem* stone = place(rock, "stone", cell->position);
    ASSERT_EQ(cell->occupants.size(), 1u);
    home->rebuildPaths();
    EXPECT_EQ(cell->occupants.size(), 1u) << "marked once";
    home->removeObject(stone);
    EXPECT_TRUE(cell->occupants.empty());
}

TEST_F(IslandObjectsTest, TheSavedFormKeepsItsLightingAndBackdrop) {
    // A saved form with an empty grid setting. Only the first record becomes an item: "pearl" has
    // no kind, the "animal" record names an item kind, and the bare 7 is not a record. That is why
    // the shell count is 1.
    home = makeHome(u"", u"lighting: ( type: 'constant' color: [ 0.5 0.5 0.5 1 ] ) "
                         u"background: ( type: 'glowwormCave' ) "
                         u"objects: [ ( type: 'item' definition: 'shell' translation: [ 1 2 3 ] ) "
                         u"( type: 'item' definition: 'pearl' ) ( type: 'animal' definition: 'shell' ) 7 ]");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 1);
    EXPECT_EQ(home->lighting().typeName(), Symbol(u"constant"));
    EXPECT_EQ(home->lighting().backgroundColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(home->background().typeName(), Symbol(u"glowwormCave"));
    EXPECT_EQ(home->viewController().bounds().m_w, 800.0f) << "the view keeps within the backdrop";

    // Writing all islands gives one saved island. Its objects hold the shell and the pearl record,
    // while the animal record and the 7 are dropped.
    bang::Array saved;
    island::Islands::instance().write(saved);
    ASSERT_EQ(saved.size(), 1u);
    const bang::Dictionary& form = saved.get(0).dictionary();
    EXPECT_EQ(form.lookup(Symbol(u"lighting"))->dictionary().lookup(Symbol(u"type"))->symbol(), Symbol(u"constant"));
    EXPECT_EQ(form.lookup(Symbol(u"background"))->dictionary().lookup(Symbol(u"type"))->symbol(),
              Symbol(u"glowwormCave"));
    // The shell, then the pearl as it was read (its kind is unknown).
    ASSERT_EQ(form.lookup(Symbol(u"objects"))->array().size(), 2u);
    EXPECT_EQ(form.lookup(Symbol(u"objects"))->array().get(1).toDisplayString().toUtf8(),
              "(definition: 'pearl' type: 'item')");

    // Reading the saved form back must restore the lighting colour, the backdrop and the shell at
    // its translation (1,2,3).
    island::Islands::instance().read(saved);
    island::Island* again = island::Islands::instance().currentIsland();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->lighting().backgroundColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(again->background().typeName(), Symbol(u"glowwormCave"));
    ASSERT_NE(again->firstItem(), nullptr);
    EXPECT_EQ(again->firstItem()->position(), Vector3D(1, 2, 3));
}

// An item that cannot be made is not on the island; its record is kept for
// the next save, with one line each.
TEST_F(IslandObjectsTest, ASavedItemThatCannotBeMadeIsKept) {
    // The capture starts before makeHome, so the warnings printed while loading are collected.
    testing_support::CaptureStream warnings;
    home = makeHome(u"", u"objects: [ ( type: 'item' definition: 'pearl' ) ( type: 'item' ) "
                         u"( type: 'item' definition: 'shell' ) ]");
    const std::string reported = warnings.text();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->itemCount(Symbol(u"shell")), 1);
    // The first and last items being the same means exactly one item was made.
    EXPECT_EQ(home->firstItem(), home->lastItem());
    // The pearl record and the record with no definition are both kept. Their warnings quote the
    // definition, which is empty for the second, with one line each.
    EXPECT_EQ(home->keptItemCount(), 2u);
    EXPECT_NE(reported.find("('pearl'); it is kept as saved"), std::string::npos) << reported;
    EXPECT_NE(reported.find("(''); it is kept as saved"), std::string::npos) << reported;
    EXPECT_EQ(testing_support::countOf(reported, "\n"), 2u) << reported;
}

// An animal and an effect are on the island, yet the saved "objects" entry is still written, as an
// empty array.
TEST_F(IslandObjectsTest, AnimalsAndEffectsAreNotSaved) {
    auto* monkey = new TestAnimal("monkey");
    home->insertObject(monkey);
    auto* splash = new island::Effect();
    home->insertObject(splash);
    bang::Dictionary saved;
    home->write(saved);
    ASSERT_NE(saved.lookup(Symbol(u"objects")), nullptr);
    EXPECT_EQ(saved.lookup(Symbol(u"objects"))->type(), bang::TYPE_ARRAY);
    EXPECT_EQ(saved.lookup(Symbol(u"objects"))->array().size(), 0u);
}

TEST_F(IslandObjectsTest, ANewGameReachesEveryObject) {
    for (const char* name : {"a", "b"}) {
        auto* object = new LoggedObject(name);
        // "a" goes at z -10 and "b" at 0, so the far-to-near list order, which the log follows, is
        // a then b.
        object->setPosition(Vector3D(0, 0, name[0] == 'a' ? -10.0f : 0.0f));
        home->insertObject(object);
    }
    g_islandLog.clear();
    home->broadcastNewGame();
    EXPECT_EQ(g_islandLog, (Log{"new game a", "new game b"}));
}

}  // namespace
