// The island set: definitions from "defineIslands", the profile's islands read
// and written, adding an island, and moving between islands.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/IslandTesting.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "item/Item.h"

namespace {

using namespace island_testing;
using testing_support::countOf;

// Counts calls to resetTaskToPlayingStart in a counter the test owns. It is installed with
// installGameServices and removed in TearDown.
class RecordingGameServices : public island::GameServices {
public:
    explicit RecordingGameServices(int* resets) : m_resets(resets) {}
    void resetTaskToPlayingStart() override { ++*m_resets; }

private:
    // Points at the test's own counter; the services do not own it.
    int* m_resets;
};

class IslandsTest : public IslandFixture {
protected:
    void SetUp() override {
        IslandFixture::SetUp();
        // The definitions hold 'home' twice, where the later entry (pitch 20) is the one the first
        // test finds. They also hold 'reef' with sea level 3, 'cove', and a bare number 12 among
        // them.
        ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(
            String(u"[ ( name: 'home' cameraPitch: 30 cameraPosition: [ 0 200 500 ] cameraFOVX: 80 ) "
                   u"( name: 'reef' seaLevel: 3 ) 12 ( name: 'home' cameraPitch: 20 cameraPosition: [ 0 100 300 ] ) "
                   u"( name: 'cove' ) ]"),
            Symbol(u"defineIslands")));
        set().defineIslands();
    }
    // Takes down the island set and the game services before the base fixture deletes the
    // start-up.
    void TearDown() override {
        island::Islands::destroyInstance();
        island::installGameServices(nullptr);
        IslandFixture::TearDown();
    }
    static island::Islands& set() { return island::Islands::instance(); }
    // Runs the script text and reads the resulting array as the profile, using read's one-argument
    // form.
    void readProfile(const char16_t* islands) {
        const bang::Token t = value(islands);
        ASSERT_EQ(t.type(), bang::TYPE_ARRAY);
        set().read(t.array());
    }
    // The items of the island, far to near: kind, position, facing and their
    // variables' names.
    static std::string savedItems(std::uint32_t index) {
        std::ostringstream text;
        // Walks the island far to near. Objects for which asItem() is null are skipped. A line
        // looks like "shell (1, 2, 3) right wet; ".
        for (island::Object* o = set().island(index)->firstObject(); o; o = o->next()) {
            item::Item* found = o->asItem();
            if (!found) continue;
            const math::Vector3D p = found->position();
            text << String(found->definitionName().text()).toUtf8() << " (" << p.x << ", " << p.y << ", " << p.z
                 << ")" << (found->orientation() == island::Object::LEFT ? " left" : " right");
            // Only the variables' names are printed, never their values.
            for (Symbol name : found->vars().keyVector()) text << " " << String(name.text()).toUtf8();
            text << "; ";
        }
        return text.str();
    }
    static Symbol definitionOf(std::uint32_t index) {
        const island::Island* island = set().island(index);
        // Answers an empty Symbol when the island is missing or has no definition, so a comparison
        // with a real name fails instead of dereferencing null.
        return island && island->definition() ? island->definition()->name() : Symbol();
    }
};

TEST_F(IslandsTest, DefinitionsComeFromTheScriptAndALaterNameWins) {
    ASSERT_NE(set().definition(Symbol(u"home")), nullptr);
    // The later 'home' entry, with pitch 20, replaces the earlier one with pitch 30.
    EXPECT_EQ(set().definition(Symbol(u"home"))->cameraPitch(), 20.0f);
    EXPECT_EQ(set().definition(Symbol(u"reef"))->seaLevel(), 3.0f);
    EXPECT_NE(set().definition(Symbol(u"cove")), nullptr);
    EXPECT_EQ(set().definition(Symbol(u"lagoon")), nullptr);
}

// What the data folder no longer defines stays in the profile: an island
// of an unknown definition (or of none) and an item of an unknown kind are
// written back as they were read, in their places.
TEST_F(IslandsTest, AProfileKeepsWhatTheDataCannotMake) {
    // Filing 'shell' makes shell items known; 'pebble' stays unknown.
    addItemKind(u"shell");
    testing_support::CaptureStream log;
    // Trace: Home and Reef become islands. Lost (no definition) and Gone (unknown 'lagoon') are
    // kept as records, and the bare 5 is neither. In Reef, the two 'item' shells become items and
    // pebble is kept; the 'animal' entry and the 4 are neither.
    readProfile(u"[ ( name: \"Home\" definition: 'home' ) 5 ( name: \"Lost\" ) "
                u"( name: \"Gone\" definition: 'lagoon' objects: [ ( type: 'item' definition: 'shell' ) ] ) "
                u"( name: \"Reef\" definition: 'reef' objects: [ "
                u"( type: 'item' definition: 'shell' translation: [ 1 2 3 ] vars: ( wet: 'yes' ) ) "
                u"( type: 'animal' definition: 'shell' ) ( type: 'item' definition: 'pebble' ) 4 "
                u"( type: 'item' definition: 'shell' translation: [ 4 5 6 ] orientation: 'left' ) ] ) ]");
    ASSERT_EQ(set().islandCount(), 2u);
    EXPECT_EQ(set().island(0)->name(), String(u"Home"));
    EXPECT_EQ(definitionOf(1), Symbol(u"reef"));
    EXPECT_EQ(set().currentIndex(), 0u);
    EXPECT_EQ(set().keptIslandCount(), 2u);
    EXPECT_EQ(set().island(1)->keptItemCount(), 1u);
    // Three records are reported: Lost, Gone and the pebble.
    EXPECT_EQ(countOf(log.text(), "it is kept as saved"), 3u) << log.text();
    EXPECT_NE(log.text().find("the saved island \"Gone\" names no known island definition ('lagoon')"),
              std::string::npos);
    EXPECT_NE(log.text().find("island \"Reef\" names no known item definition ('pebble')"), std::string::npos);

    // The camera follows the definition.
    const video::Camera& camera = set().island(0)->camera();
    // The camera takes its position from the later 'home' definition, (0, 100, 300).
    EXPECT_EQ(camera.position(), math::Vector3D(0, 100, 300));
    EXPECT_EQ(camera.clipFar(), 10000.0f);

    // Only the items of known kinds come back.
    EXPECT_EQ(savedItems(1), "shell (1, 2, 3) right wet; shell (4, 5, 6) left; ");
    EXPECT_EQ(set().island(0)->firstObject(), nullptr);

    // Saved, the kept records are back in their places, unchanged: the
    // positions of the written array and the islands answer each other.
    bang::Array saved;
    set().write(saved);
    // The four entries are Home, Lost, Gone and Reef; the bare 5 is not written back.
    ASSERT_EQ(saved.size(), 4u);
    const std::vector<std::string> records = {"Home", "Lost", "Gone", "Reef"};
    for (unsigned i = 0; i < saved.size(); ++i)
        EXPECT_EQ(saved.get(i).dictionary().lookup(Symbol(u"name"))->string().toUtf8(), records[i]);
    // (A kept record notes the world scale it was read in.)
    EXPECT_EQ(bang::Token(saved.get(2)).toDisplayString().toUtf8(),
              "(definition: 'lagoon' name: \"Gone\" objects: [(definition: 'shell' type: 'item')] worldScale: 10)");
    const bang::Array reefObjects = saved.get(3).dictionary().lookup(Symbol(u"objects"))->array();
    ASSERT_EQ(reefObjects.size(), 3u);
    // The kept pebble is the third of Reef's three written objects.
    EXPECT_EQ(reefObjects.get(2).toDisplayString().toUtf8(), "(definition: 'pebble' type: 'item')");
    EXPECT_EQ(set().savedIndex(0), 0u);
    // savedIndex maps island 1 (Reef) to its position 3 in the written array.
    EXPECT_EQ(set().savedIndex(1), 3u);
    for (std::uint32_t position : {0u, 1u, 2u, 3u, 9u})
        EXPECT_EQ(set().indexOfSaved(position), position == 0 ? 0u : 1u) << position;

    // Read back, the islands are the same.
    set().read(saved);
    ASSERT_EQ(set().islandCount(), 2u);
    EXPECT_EQ(set().keptIslandCount(), 2u);
    EXPECT_EQ(set().island(1)->name(), String(u"Reef"));
    EXPECT_EQ(definitionOf(1), Symbol(u"reef"));
    EXPECT_EQ(savedItems(1), "shell (1, 2, 3) right wet; shell (4, 5, 6) left; ");

    // An empty profile leaves no islands, no kept records and no current island.
    readProfile(u"[ ]");
    EXPECT_EQ(set().islandCount(), 0u);
    EXPECT_EQ(set().keptIslandCount(), 0u);
    EXPECT_EQ(set().currentIsland(), nullptr);
    bang::Array none;
    set().write(none);
    EXPECT_EQ(none.size(), 0u);
}

// A saved island of another world scale is read in this one: its items'
// positions are multiplied out; one saved without a scale is of the scale the
// reader names (a profile's: the first world, a tenth of this one).
TEST_F(IslandsTest, ASavedIslandIsReadInTheWorldScale) {
    addItemKind(u"shell");
    struct Case {
        const char16_t* scale;   // the record's "worldScale" entry
        // Passed as read's second argument and used when the record has no "worldScale" entry.
        float unmarkedScale;
        math::Vector3D position;
        bool reported;
    };
    // Positions are multiplied by WORLD_SCALE over the record's scale. Unmarked at
    // FIRST_WORLD_SCALE gives 1, 2, -3 times 10. A scale of 2 gives times 5. A scale of 10 leaves
    // the position as it is. Entries of 'big', 0 and -10 are reported, and the position stays as
    // read rather than being scaled by the unmarked scale.
    const Case cases[] = {
        {u"", island::Islands::FIRST_WORLD_SCALE, math::Vector3D(10.0f, 20.0f, -30.0f), false},
        {u"", island::Islands::WORLD_SCALE, math::Vector3D(1.0f, 2.0f, -3.0f), false},
        {u"worldScale: 10", island::Islands::FIRST_WORLD_SCALE, math::Vector3D(1.0f, 2.0f, -3.0f), false},
        {u"worldScale: 2", island::Islands::WORLD_SCALE, math::Vector3D(5.0f, 10.0f, -15.0f), false},
        {u"worldScale: 'big'", island::Islands::FIRST_WORLD_SCALE, math::Vector3D(1.0f, 2.0f, -3.0f), true},
        {u"worldScale: 0", island::Islands::FIRST_WORLD_SCALE, math::Vector3D(1.0f, 2.0f, -3.0f), true},
        {u"worldScale: -10", island::Islands::FIRST_WORLD_SCALE, math::Vector3D(1.0f, 2.0f, -3.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.scale).toUtf8() + " unmarked " + std::to_string(c.unmarkedScale));
        const bang::Token profile = value((u"[ ( definition: 'home' " + std::u16string(c.scale) +
                                           u" objects: [ ( type: 'item' definition: 'shell' translation: [ 1 2 -3 ] ) ] ) ]")
                                              .c_str());
        // A fresh capture for each case, so the count of reports is per read.
        testing_support::CaptureStream log;
        set().read(profile.array(), c.unmarkedScale);
        EXPECT_EQ(countOf(log.text(), "\"worldScale\" is no positive number"), c.reported ? 1u : 0u) << log.text();
        ASSERT_EQ(set().islandCount(), 1u);
        item::Item* shell = set().island(0)->firstItem();
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->position(), c.position);
        bang::Array saved;
        set().write(saved);
        ASSERT_EQ(saved.size(), 1u);
        const bang::Token* written = saved.get(0).dictionary().lookup(Symbol(u"worldScale"));
        ASSERT_NE(written, nullptr);
        // Whatever scale was read, the written record notes WORLD_SCALE, because its positions are
        // now in that scale.
        EXPECT_EQ(written->number(), island::Islands::WORLD_SCALE);
    }
}

// An island the data does not define keeps its positions and notes the
// scale they are of; once the data defines it again, it is read in the
// world's scale.
TEST_F(IslandsTest, AKeptIslandKeepsTheWorldScaleOfItsPositions) {
    addItemKind(u"shell");
    const bang::Token profile = value(
        u"[ ( name: \"Gone\" definition: 'lagoon' objects: [ ( type: 'item' definition: 'shell' translation: [ 1 2 -3 ] ) ] ) ]");
    {
        // Silences the report that 'lagoon' is unknown.
        testing_support::CaptureStream quiet;
        set().read(profile.array(), island::Islands::FIRST_WORLD_SCALE);
    }
    ASSERT_EQ(set().keptIslandCount(), 1u);
    bang::Array saved;
    set().write(saved);
    ASSERT_EQ(saved.size(), 1u);
    // The kept record's translation is written unscaled, together with worldScale 1, the scale it
    // was read in.
    EXPECT_EQ(saved.get(0).toDisplayString().toUtf8(),
              "(definition: 'lagoon' name: \"Gone\" objects: [(definition: 'shell' translation: [1 2 -3] type: 'item')] "
              "worldScale: 1)");

    ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(String(u"[ ( name: 'lagoon' ) ]"),
                                                                 Symbol(u"defineIslands")));
    set().defineIslands();
    set().read(saved);
    ASSERT_EQ(set().islandCount(), 1u);
    ASSERT_NE(set().island(0)->firstItem(), nullptr);
    // Once 'lagoon' is defined, the record's scale of 1 multiplies the position by 10.
    EXPECT_EQ(set().island(0)->firstItem()->position(), math::Vector3D(10.0f, 20.0f, -30.0f));
}

TEST_F(IslandsTest, AddingAnIslandMakesItCurrentWhileItReads) {
    readProfile(u"[ ( definition: 'home' ) ( definition: 'reef' ) ( definition: 'cove' ) ( definition: 'reef' ) "
                u"( definition: 'home' ) ]");
    ASSERT_EQ(set().islandCount(), 5u);
    set().setCurrent(2);
    // Its items see the new island as the current one while they read.
    std::vector<std::uint32_t> seen;
    // Records the current index each time a shell item finishes reading.
    addItemKind(u"shell").onRead = [&seen](TestItem&) { seen.push_back(set().currentIndex()); };
    const bang::Token added =
        value(u"( name: \"New\" definition: 'cove' objects: [ ( type: 'item' definition: 'shell' ) "
              u"( type: 'item' definition: 'shell' ) ] )");
    ASSERT_NE(set().addIsland(added.dictionary()), nullptr);
    // Both items see 5, the new island's index, while they read.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{5, 5}));
    EXPECT_EQ(set().islandCount(), 6u);
    EXPECT_EQ(set().currentIndex(), 2u) << "then the current island is the one before again";
    EXPECT_EQ(set().island(5)->name(), String(u"New"));

    // An island of an unknown definition is not added: the call returns null and the count is
    // unchanged.
    EXPECT_EQ(set().addIsland(value(u"( definition: 'lagoon' )").dictionary()), nullptr);
    EXPECT_EQ(set().islandCount(), 6u);

    // The first island of 'reef' is at index 1 (another is at 3). An unknown definition answers 0.
    EXPECT_EQ(set().indexOfDefinition(Symbol(u"reef")), 1u);
    EXPECT_EQ(set().indexOfDefinition(Symbol(u"lagoon")), 0u);
    // islandNamed finds the first island of a definition, 2 for 'cove' rather than 5. An unknown
    // definition gives island 0.
    EXPECT_EQ(set().islandNamed(Symbol(u"cove")), set().island(2));
    EXPECT_EQ(set().islandNamed(Symbol(u"lagoon")), set().island(0));
}

TEST_F(IslandsTest, MovingBetweenIslandsSetsTheOldOneInactive) {
    readProfile(u"[ ( definition: 'home' ) ( definition: 'reef' ) ]");
    island::Island* home = set().island(0);
    home->setState(island::Island::PLAY);
    set().setCurrent(0);
    EXPECT_EQ(home->state(), island::Island::PLAY) << "the current index again keeps the state";

    set().setCurrent(7);
    EXPECT_EQ(set().currentIndex(), 0u) << "an index outside the set changes nothing";
    EXPECT_EQ(home->state(), island::Island::PLAY);

    set().island(1)->setState(island::Island::SHOP);
    set().setCurrent(1);
    EXPECT_EQ(set().currentIsland(), set().island(1));
    EXPECT_EQ(home->state(), island::Island::INACTIVE);
    EXPECT_EQ(set().island(1)->state(), island::Island::SHOP) << "the new island's state is the screen's to set";
}

TEST_F(IslandsTest, SavingResetsATaskInProgress) {
    int resets = 0;
    island::installGameServices(std::make_unique<RecordingGameServices>(&resets));
    readProfile(u"[ ( definition: 'home' ) ( definition: 'reef' ) ( definition: 'cove' ) ]");
    set().island(0)->setState(island::Island::PLAY);
    set().island(1)->setState(island::Island::TASK_PLAY);
    set().island(2)->setState(island::Island::TASK_CHEST);
    bang::Array saved;
    set().write(saved);
    // Only TASK_PLAY and TASK_CHEST each cause one reset when saving; PLAY causes none, so the
    // count is 2.
    EXPECT_EQ(resets, 2);
}

}  // namespace
