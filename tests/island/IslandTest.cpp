// The live island so far: its object list (insertion and sorting far to
// near), its saved form, the perspective scale and scripts run at a point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Interpreter.h"
#include "island/Island.h"
#include "island/IslandTesting.h"
#include "island/Islands.h"
#include "island/Object.h"

namespace {

using namespace island_testing;
using math::Vector3D;

// Each call to onAdd or onInsert appends a line to a shared log, so the tests can check the order
// in which the island calls them.
class ListedObject : public island::Object {
public:
    // The log is not owned. The fixture's log member must outlive every object made by add().
    ListedObject(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    Symbol typeName() const override { return Symbol(u"item"); }
    bool hitTest(const math::Vector2D&) override { return false; }
    void localBounds(math::Rectangle& out) const override { out = math::Rectangle(-1, 0, 2, 2); }
    // " linked" is appended only if the object already has a neighbour when onAdd runs. The test
    // expects a plain "add b" for the second object, so onAdd must run before the object is linked
    // into the list.
    void onAdd() override { m_log->push_back("add " + m_name + (next() || previous() ? " linked" : "")); }
    void onInsert() override { m_log->push_back("insert " + m_name); }
    const std::string& name() const { return m_name; }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

// This is a global because recordIslandTestArguments is handed to the script system as a plain
// function pointer and cannot capture the test. TearDown empties it between tests.
bang::Dictionary g_islandTestArguments;

// Pops the arguments the procedure was called with and keeps them only if they are a dictionary.
// It then pushes the symbol false as the procedure's answer, which runScriptAt is expected to
// return.
void recordIslandTestArguments(bang::Interpreter& interpreter, std::int32_t&) {
    bang::Token arguments;
    interpreter.pop(arguments);
    if (arguments.type() == bang::TYPE_DICT) g_islandTestArguments = arguments.dictionary();
    interpreter.push(bang::Token(Symbol(u"false")));
}

class IslandTest : public IslandFixture {
protected:
    // Defines one island definition, 'home', reads a profile with one island of it, and fixes the
    // camera at z 100 with a zero rotation.
    void SetUp() override {
        IslandFixture::SetUp();
        ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(String(u"[ ( name: 'home' ) ]"),
                                                                     Symbol(u"defineIslands")));
        island::Islands::instance().defineIslands();
        island::Islands::instance().read(value(u"[ ( name: \"Home\" definition: 'home' ) ]").array());
        island = island::Islands::instance().currentIsland();
        ASSERT_NE(island, nullptr);
        island->camera().setPosition(Vector3D(0, 0, 100));
        island->camera().setRotation(Vector3D(-1, 0, 0), 0);
    }
    void TearDown() override {
        island::Islands::destroyInstance();
        g_islandTestArguments = bang::Dictionary();
        IslandFixture::TearDown();
    }
    // Places a new object at depth z and inserts it. The test never deletes it, so it stays in the
    // island's list.
    ListedObject* add(const std::string& name, float z) {
        auto* object = new ListedObject(&log, name);
        object->setPosition(Vector3D(0, 0, z));
        island->insertObject(object);
        return object;
    }
    // Follows next() from the first object and puts a space after each name. The cast holds
    // because only add() inserts objects in these tests.
    std::string order() const {
        std::string names;
        for (island::Object* o = island->firstObject(); o; o = o->next())
            names += static_cast<ListedObject*>(o)->name() + " ";
        return names;
    }

    island::Island* island = nullptr;
    std::vector<std::string> log;
};

TEST_F(IslandTest, ObjectsAreKeptFarToNear) {
    add("a", -100);
    add("b", -300);
    add("c", -100);
    add("d", 50);
    // Trace: b at -300 goes ahead of a at -100. c, also at -100, goes after a. d at 50 is nearest
    // and goes last.
    EXPECT_EQ(order(), "b a c d ") << "a newcomer goes after every object at least as deep";
    EXPECT_EQ(log.at(0), "add a");
    EXPECT_EQ(log.at(1), "insert a");
    EXPECT_EQ(log.at(2), "add b") << "onAdd comes before linking";

    // Moved objects come back into order; equal depths keep theirs.
    island->firstObject()->setPosition(Vector3D(0, 0, 80));  // b comes near
    // In "b a c d", the fourth object is d.
    ListedObject* last = static_cast<ListedObject*>(island->firstObject()->next()->next()->next());
    last->setPosition(Vector3D(0, 0, -100));  // d as deep as a and c
    // a, c and d now all sit at -100 and keep their order. b at 80 is nearest, so it moves from
    // first to last.
    island->sortObjects();
    EXPECT_EQ(order(), "a c d b ");
    // The new head must have no stale previous link left over from before the sort.
    EXPECT_EQ(island->firstObject()->previous(), nullptr);
}

TEST_F(IslandTest, TheSavedFormHoldsTheSavedObjects) {
    bang::Dictionary empty;
    island->write(empty);
    // With no objects at all, the saved form has a name and a definition but no "objects" key.
    EXPECT_EQ(empty.lookup(Symbol(u"name"))->type(), bang::TYPE_STRING);
    EXPECT_EQ(empty.lookup(Symbol(u"definition"))->symbol(), Symbol(u"home"));
    EXPECT_EQ(empty.lookup(Symbol(u"objects")), nullptr);

    // An object marked for removal makes "objects" appear, but it is not written: the array stays
    // empty.
    add("gone", -10)->markForRemoval();
    bang::Dictionary onlyUnsaved;
    island->write(onlyUnsaved);
    ASSERT_NE(onlyUnsaved.lookup(Symbol(u"objects")), nullptr);
    EXPECT_EQ(onlyUnsaved.lookup(Symbol(u"objects"))->array().size(), 0u);

    add("kept", -20)->setVariable(Symbol(u"colour"), bang::Token(Symbol(u"red")));
    bang::Dictionary saved;
    island->write(saved);
    const bang::Array& objects = saved.lookup(Symbol(u"objects"))->array();
    ASSERT_EQ(objects.size(), 1u);
    // The saved record's "type" is the object's typeName().
    EXPECT_EQ(objects.get(0).dictionary().lookup(Symbol(u"type"))->symbol(), Symbol(u"item"));
}

TEST_F(IslandTest, StatesRestartTheirClockOnlyWhenTheyChange) {
    EXPECT_EQ(island->state(), island::Island::INACTIVE);
    island->setState(island::Island::PLAY);
    EXPECT_EQ(island->state(), island::Island::PLAY);
    // Entering a different state restarts stateTime at zero.
    EXPECT_EQ(island->stateTime(), 0.0f);
    island->setState(island::Island::INACTIVE);
    EXPECT_EQ(island->state(), island::Island::INACTIVE);
}

TEST_F(IslandTest, PerspectiveScaleIsAtLeastATenth) {
    // The camera at the origin makes depth equal to the distance along -z.
    island->camera().setPosition(Vector3D(0, 0, 0));
    const float nearScale = island->perspectiveScale(Vector3D(0, 0, -10)).x;
    const math::Vector2D farScale = island->perspectiveScale(Vector3D(0, 0, -1e7f));
    EXPECT_GE(nearScale, 0.1f);
    EXPECT_EQ(farScale.x, farScale.y);
    EXPECT_GE(farScale.x, 0.1f);
    // At -1e9 the scale has fallen to its floor of exactly 0.1.
    EXPECT_FLOAT_EQ(island->perspectiveScale(Vector3D(0, 0, -1e9f)).x, 0.1f);
}

TEST_F(IslandTest, ScriptsAtAPointGetThePointInTheirArguments) {
    bang::ScriptManager& manager = startUp->scriptManager();
    // Registered as a system word so that the procedure "splash" does nothing but record the
    // arguments it receives.
    manager.system().insert(Symbol(u"recordArguments"), bang::Token(&recordIslandTestArguments));
    ASSERT_TRUE(manager.defineProcedureFromText(String(u"recordArguments"), Symbol(u"splash")));
    bang::Dictionary arguments;
    arguments.insert(Symbol(u"worldPosition"), bang::Token(Symbol(u"mine")));
    arguments.insert(Symbol(u"size"), bang::Token(3.0f));

    // With true, the script runs at once. The call returns the false that
    // recordIslandTestArguments pushed.
    EXPECT_FALSE(island->runScriptAt(Symbol(u"splash"), Vector3D(1, 2, 3), true, arguments))
        << "the answer of the run";
    ASSERT_NE(g_islandTestArguments.lookup(Symbol(u"worldPosition")), nullptr);
    Vector3D point;
    point.fromArray(*g_islandTestArguments.lookup(Symbol(u"worldPosition")));
    EXPECT_EQ(point, Vector3D(1, 2, 3)) << "the point replaces the caller's own";
    EXPECT_EQ(g_islandTestArguments.lookup(Symbol(u"size"))->number(), 3.0f);
    // A screen position is added to the arguments as an array.
    EXPECT_EQ(g_islandTestArguments.lookup(Symbol(u"screenPosition"))->type(), bang::TYPE_ARRAY);

    // Later: nothing runs until the manager does.
    g_islandTestArguments = bang::Dictionary();
    // With false, the run is only queued: no arguments are recorded until manager.update runs it.
    EXPECT_FALSE(island->runScriptAt(Symbol(u"splash"), Vector3D(4, 5, 6), false));
    EXPECT_EQ(g_islandTestArguments.lookup(Symbol(u"worldPosition")), nullptr);
    manager.update(100, 0.0f);
    ASSERT_NE(g_islandTestArguments.lookup(Symbol(u"worldPosition")), nullptr);
}

}  // namespace
