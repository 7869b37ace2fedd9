/*
 * Tests the base behaviour of scene objects through Probe objects and the world's graph. The areas
 * are the world's name table, the child list, reading and writing dictionaries, transforms, the
 * update and physics passes, rendering with deferred objects, event handlers and ground queries.
 * Probe notes each call it receives as a "kind:name" string in the shared events() log. The tests
 * clear that log before the step they check, then compare it with the order they expect. Objects
 * made by probe() enter the world's name table at once, so each test deletes them itself or hands
 * them to a parent or to the graph.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "framework/InputEvent.h"
#include "math/Segment.h"
#include "scene/Graph.h"
#include "scene/ObjectFactory.h"
#include "scene/SceneTesting.h"
#include "scene/TreeObject.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;
using scene_test::countEvents;
using scene_test::events;
using scene_test::hasEvent;
using scene_test::logOf;
using scene_test::Probe;

class Object3DTest : public scene_test::SceneTest {
protected:
    // Naming the probe here registers it in the world's name table at once. The caller owns the
    // object until it is added to a parent.
    Probe* probe(const char* name) {
        auto* made = new Probe(world);
        made->setName(Symbol(string::fromUtf8(name).text()));
        return made;
    }
    // The names of the children, in order.
    static std::string childNames(const game::Object3D& parent) {
        // Puts a space only between names, so three children give "a b c" and none gives "".
        std::string names;
        for (unsigned i = 0; i < parent.childCount(); ++i)
            names += (i ? " " : "") + scene_test::text(parent.childAt(i)->name());
        return names;
    }
};

// ---- names ---------------------------------------------------------------------------------------

TEST_F(Object3DTest, TheNamesTableFollowsRenamesAndDisconnect) {
    // Each probe registers its name as soon as it is made, so findObject sees it before any parent
    // exists.
    std::unique_ptr<Probe> first(probe("palm"));
    EXPECT_EQ(world->findObject(Symbol(u"palm")), first.get());

    // A second object under the same name takes the entry over.
    std::unique_ptr<Probe> second(probe("palm"));
    EXPECT_EQ(world->findObject(Symbol(u"palm")), second.get());
    // Renaming it removes the entry of its old name: the first is not found either.
    second->setName(Symbol(u"rock"));
    EXPECT_EQ(world->findObject(Symbol(u"palm")), nullptr);
    EXPECT_EQ(world->findObject(Symbol(u"rock")), second.get());
    // The empty name is never registered.
    second->setName(Symbol::empty());
    EXPECT_EQ(world->findObject(Symbol(u"rock")), nullptr);
    EXPECT_EQ(world->findObject(Symbol::empty()), nullptr);
    // Nothing is left in the table: the first probe's entry was taken over by the second, and the
    // second has since left under both names.
    EXPECT_EQ(world->objects().count(), 0u);

    // Registers the first probe again, so the check below shows that disconnect removes both the
    // object and its child.
    first->setName(Symbol(u"palm"));
    std::unique_ptr<Probe> child(probe("frond"));
    first->addChild(child.get());
    first->disconnect();   // the whole subtree leaves the table
    EXPECT_EQ(world->findObject(Symbol(u"palm")), nullptr);
    EXPECT_EQ(world->findObject(Symbol(u"frond")), nullptr);
    // The child is taken back out before the unique_ptrs run. Otherwise the parent's destructor,
    // which deletes its children, would delete it as well.
    first->removeChild(child.get());
    EXPECT_EQ(world->findObject(Symbol(u"nobody")), nullptr);
}

// The search checks the object itself, then each child's subtree in order. So root finds itself
// before the deeper "twin", and a, asked directly, finds deep. contains looks only at the object
// and its descendants, which is why a does not contain its sibling b.
TEST_F(Object3DTest, FindByNameSearchesDepthFirstItselfFirst) {
    Probe* root = probe("twin");
    Probe* a = probe("a");
    Probe* deep = probe("twin");
    Probe* b = probe("b");
    a->addChild(deep);
    root->addChild(a);
    root->addChild(b);
    EXPECT_EQ(root->findByName(Symbol(u"twin")), root);
    EXPECT_EQ(a->findByName(Symbol(u"twin")), deep);
    EXPECT_EQ(root->findByName(Symbol(u"b")), b);
    EXPECT_EQ(root->findByName(Symbol(u"none")), nullptr);
    EXPECT_TRUE(root->contains(Symbol(u"b")));
    EXPECT_FALSE(a->contains(Symbol(u"b")));
    // root owns a, deep and b through its child list, so deleting root deletes the whole subtree.
    root->disconnect();
    delete root;
}

// ---- children ---------------------------------------------------------------------------------------

TEST_F(Object3DTest, ChildListOperations) {
    std::unique_ptr<Probe> parent(probe("parent"));
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    parent->addChild(a);
    parent->addChild(c);
    // Index 1 puts b between a and c.
    parent->insertChildAt(b, 1);
    EXPECT_EQ(childNames(*parent), "a b c");
    EXPECT_EQ(b->parent(), parent.get());

    // Moving the last child later or the first child earlier returns false and leaves the order as
    // it was.
    EXPECT_FALSE(parent->moveChildLater(2));
    EXPECT_FALSE(parent->moveChildEarlier(0));
    EXPECT_EQ(childNames(*parent), "a b c");
    // moveChildLater(0) swaps indices 0 and 1: "a b c" becomes "b a c". moveChildEarlier(2) then
    // swaps 2 and 1, giving "b c a".
    EXPECT_TRUE(parent->moveChildLater(0));
    EXPECT_EQ(childNames(*parent), "b a c");
    EXPECT_TRUE(parent->moveChildEarlier(2));
    EXPECT_EQ(childNames(*parent), "b c a");

    // Removing a stranger changes nothing.
    std::unique_ptr<Probe> stranger(probe("stranger"));
    parent->removeChild(stranger.get());
    // An index past the end (7, with three children) is ignored as well.
    parent->removeChildAt(7);
    EXPECT_EQ(childNames(*parent), "b c a");

    // Removal disconnects (the name leaves the table) and keeps the child alive.
    events().clear();
    parent->removeChild(c);
    EXPECT_EQ(childNames(*parent), "b a");
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(hasEvent("disconnect:c"));
    EXPECT_FALSE(hasEvent("delete:c"));
    EXPECT_EQ(world->findObject(Symbol(u"c")), nullptr);
    // After removal the parent no longer owns c, so the test deletes it itself.
    delete c;

    // The destructor deletes the children, the last first.
    events().clear();
    parent.reset();
    // The parent notes its own deletion first, then its children from last to first. With the
    // order "b a", that means a before b.
    const std::vector<std::string> expected = {"delete:parent", "delete:a", "delete:b"};
    EXPECT_EQ(events(), expected);
}

// The grandchild's 3 outweighs the root's 1 and the child's 0.5 at both levels. boundingRadius
// stays the object's own radius.
TEST_F(Object3DTest, SubtreeRadiusIsTheLargestBelow) {
    std::unique_ptr<Probe> root(probe("root"));
    Probe* child = probe("child");
    Probe* grandchild = probe("grandchild");
    root->radius = 1.0f;
    child->radius = 0.5f;
    grandchild->radius = 3.0f;
    child->addChild(grandchild);
    root->addChild(child);
    EXPECT_FLOAT_EQ(root->subtreeRadius(), 3.0f);
    EXPECT_FLOAT_EQ(child->subtreeRadius(), 3.0f);
    EXPECT_FLOAT_EQ(root->boundingRadius(), 1.0f);
}

// ---- reading and writing ------------------------------------------------------------------------------

TEST_F(Object3DTest, ReadingAppendsChildrenAndSkipsBadEntries) {
    // Of the four child entries only the first makes a child. The unknown class, the entry without
    // a class and the bare number each give one log line, three in all.
    const bang::Dictionary dictionary = scene_test::scriptDictionary(
        u"( name: 'camp' children: [ ( class: 'probe' name: 'tent' ) ( class: 'nothingKnown' ) ( name: 'x' ) 7 ]"
        u"  transform: ( translation: [ 1 2 3 ] ) )");
    std::unique_ptr<Probe> object(new Probe(world));
    std::string log = logOf([&] { object->read(nullptr, dictionary); });
    EXPECT_EQ(object->name(), Symbol(u"camp"));
    EXPECT_EQ(childNames(*object), "tent");
    EXPECT_EQ(object->transform().translation(), Vector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(scene_test::countLines(log), 3) << log;
    EXPECT_NE(log.find("nothingKnown"), std::string::npos) << log;

    // Read again: the children are appended a second time.
    log = logOf([&] { object->read(nullptr, dictionary); });
    EXPECT_EQ(childNames(*object), "tent tent");
    EXPECT_EQ(world->findObject(Symbol(u"camp")), object.get());
    object->disconnect();
}

// Children nest at most 256 levels: a world nested deeper loads its first
// levels and skips the rest with one report; an entry that holds itself is
// skipped too.
TEST_F(Object3DTest, DeepOrSelfHoldingChildrenAreSkipped) {
    // Builds the nesting from the inside out. Each pass wraps the previous entry as the only child
    // of a new probe entry, 100000 levels in all.
    bang::Dictionary entry;
    entry.insert(Symbol(u"class"), bang::Token(Symbol(u"probe")));
    for (int i = 0; i < 100000; ++i) {
        bang::Array children;
        children.append(bang::Token(entry));
        bang::Dictionary outer;
        outer.insert(Symbol(u"class"), bang::Token(Symbol(u"probe")));
        outer.insert(Symbol(u"children"), bang::Token(children));
        entry = outer;
    }
    game::Object3D* made = nullptr;
    std::string log = logOf([&] { made = game::ObjectFactory::instance().create(nullptr, world, entry); });
    std::unique_ptr<game::Object3D> root(made);
    ASSERT_NE(root, nullptr);
    unsigned depth = 0;
    // Counts the steps down the chain of first children until a childless object is reached. 256
    // steps means loading stopped at the limit.
    for (const game::Object3D* object = root.get(); object->childCount() > 0; object = object->childAt(0)) ++depth;
    EXPECT_EQ(depth, 256u);
    EXPECT_EQ(scene_test::countLines(log), 1) << log;
    EXPECT_NE(log.find("children nested more than 256 levels deep"), std::string::npos) << log;
    root->disconnect();

    // Both children of this entry are the entry itself. The test expects each to be skipped with
    // its own log line, two in all, leaving the object with no children.
    bang::Dictionary self;
    self.insert(Symbol(u"class"), bang::Token(Symbol(u"probe")));
    bang::Array children;
    children.append(bang::Token(self));
    children.append(bang::Token(self));
    self.insert(Symbol(u"children"), bang::Token(children));
    log = logOf([&] { made = game::ObjectFactory::instance().create(nullptr, world, self); });
    std::unique_ptr<game::Object3D> alone(made);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->childCount(), 0u);
    EXPECT_EQ(scene_test::countLines(log), 2) << log;
    EXPECT_NE(log.find("holds the entry it is a child of"), std::string::npos) << log;
    alone->disconnect();
    self.remove(Symbol(u"children"));   // break the cycle so the entry is freed
}

// A probe with nothing set writes its class and nothing else. The class is written as a plain
// symbol, not an executable one.
TEST_F(Object3DTest, WritingStatesOnlyWhatDiffersFromTheDefaults) {
    std::unique_ptr<Probe> bare(new Probe(world));
    bang::Dictionary written;
    bare->write(written);
    ASSERT_EQ(written.keyVector().size(), 1u);
    EXPECT_EQ(written.lookup(Symbol(u"class"))->symbol(), Symbol(u"probe"));
    EXPECT_FALSE(written.lookup(Symbol(u"class"))->isExecutable());

    std::unique_ptr<game::Object3D> full(create(
        u"( class: 'probe' name: 'camp' children: [ ( class: 'probe' name: 'tent' ) ]"
        u"  transform: ( translation: [ 1 0 0 ] angle: 90 axis: [ 0 1 0 ] ) )"));
    bang::Dictionary out;
    full->write(out);
    EXPECT_EQ(out.lookup(Symbol(u"name"))->symbol(), Symbol(u"camp"));
    const bang::Array& children = out.lookup(Symbol(u"children"))->array();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children.get(0).dictionary().lookup(Symbol(u"name"))->symbol(), Symbol(u"tent"));
    ASSERT_NE(out.lookup(Symbol(u"transform")), nullptr);

    // What was written reads back into the same tree.
    full->disconnect();
    std::unique_ptr<game::Object3D> again(game::ObjectFactory::instance().create(nullptr, world, out));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(childNames(*again), "tent");
    EXPECT_EQ(again->transform().translation(), Vector3D(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(again->transform().angle(), 90.0f);
    again->disconnect();
}

// No class key, an unknown class, or a class given as a string: create returns null each time, and
// the log names the problem.
TEST_F(Object3DTest, TheFactorySkipsMissingAndUnknownClasses) {
    struct Case {
        const char16_t* text;
        const char* logged;
    };
    const Case cases[] = {
        {u"( name: 'x' )", "class"},
        {u"( class: 'dragon' )", "dragon"},
        {u"( class: \"probe\" )", "class"},   // a string, not a symbol
    };
    for (const Case& c : cases) {
        game::Object3D* made = nullptr;
        const std::string log = logOf([&] { made = create(c.text); });
        EXPECT_EQ(made, nullptr);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    // The tree kind is made by the same factory from its symbol.
    std::unique_ptr<game::Object3D> tree(create(u"( class: 'tree' name: 'palm' )"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->className(), Symbol(u"tree"));
    tree->disconnect();
}

// The components entry is not read: the tree has no components, and the world's physics gains no
// geometry.
TEST_F(Object3DTest, ATreeInASceneReadsNoComponents) {
    std::unique_ptr<game::Object3D> tree(
        create(u"( class: 'tree' components: [ ( class: 'worldGeometry' type: 'sphere' ) ] )"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(static_cast<game::TreeObject&>(*tree).componentCount(), 0u);
    EXPECT_EQ(world->physics().geometryCount(), 0u);
}

// ---- transforms -------------------------------------------------------------------------------------------------

TEST_F(Object3DTest, WorldTransformsComposeUpTheTree) {
    // The parent stands at (10, 0, 0), turned 90 degrees about y. That carries the child's local
    // (1, 0, 0) to world (10, 0, -1), and the child's world angle is the parent's 90. An object
    // with no parent has the identity as its parent transform.
    std::unique_ptr<Probe> parent(probe("parent"));
    Probe* child = probe("child");
    parent->addChild(child);
    parent->transform().setTranslation(Vector3D(10.0f, 0.0f, 0.0f));
    parent->transform().setAngle(90.0f);   // about y: local x becomes world -z
    child->transform().setTranslation(Vector3D(1.0f, 0.0f, 0.0f));
    const Vector3D at = child->worldTransform().translation();
    EXPECT_NEAR(at.x, 10.0f, 1e-5f);
    EXPECT_NEAR(at.z, -1.0f, 1e-5f);
    EXPECT_NEAR(child->parentTransform().translation().x, 10.0f, 1e-5f);
    EXPECT_NEAR(child->worldTransform().angle(), 90.0f, 1e-3f);
    EXPECT_TRUE(parent->parentTransform().isIdentity());
}

// ---- the frame ---------------------------------------------------------------------------------------------------

TEST_F(Object3DTest, AFinishedChildIsDeletedAtOnceAndTheNextStillUpdated) {
    // With finishAfter 1, "done" finishes on its first update. The parent disconnects and deletes
    // it in the middle of the loop, and still goes on to update "last", so removing a child does
    // not skip the next one.
    std::unique_ptr<Probe> parent(probe("parent"));
    Probe* first = probe("first");
    Probe* done = probe("done");
    Probe* last = probe("last");
    done->finishAfter = 1;
    parent->addChild(first);
    parent->addChild(done);
    parent->addChild(last);
    events().clear();
    parent->update(0.033f);
    const std::vector<std::string> expected = {"update:parent", "update:first", "update:done",
                                               "disconnect:done", "delete:done", "update:last"};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(childNames(*parent), "first last");
    EXPECT_EQ(world->findObject(Symbol(u"done")), nullptr);
}

// Each pass walks the whole tree depth first before the next pass starts. The graph itself notes
// nothing, since it is not a Probe.
TEST_F(Object3DTest, TheGraphPassesGoDownInChildOrder) {
    scene::Graph* graph = world->graph();
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* inner = probe("inner");
    a->addChild(inner);
    graph->addChild(a);
    graph->addChild(b);
    b->setEnabled(false);   // disabled objects are still updated
    events().clear();
    graph->update(0.033f);
    graph->beforePhysics();
    graph->afterPhysics();
    const std::vector<std::string> expected = {"update:a", "update:inner", "update:b", "before:a", "before:inner",
                                               "before:b", "after:a",      "after:inner", "after:b"};
    EXPECT_EQ(events(), expected);
}

// ---- rendering -------------------------------------------------------------------------------------------------------

TEST_F(Object3DTest, RenderingSkipsDisabledSubtreesAndKeepsTheRootTransformOut) {
    // The graph is moved 100 along x to show that rendering leaves the graph's own transform out.
    // Disabling hidden skips both it and its child below, so only shown is prepared and finished.
    scene::Graph* graph = world->graph();
    graph->transform().setTranslation(Vector3D(100.0f, 0.0f, 0.0f));
    Probe* shown = probe("shown");
    Probe* hidden = probe("hidden");
    Probe* below = probe("below");
    hidden->addChild(below);
    graph->addChild(shown);
    graph->addChild(hidden);
    shown->transform().setTranslation(Vector3D(1.0f, 2.0f, 3.0f));
    hidden->setEnabled(false);

    video_testing::RecordingCanvas canvas;
    events().clear();
    graph->render(canvas);
    const std::vector<std::string> expected = {"prepare:shown", "finish:shown"};
    EXPECT_EQ(events(), expected);

    // Drawn at its own translation: the graph's transform is not applied ...
    const Vector3D drawn = shown->worldMatrix().transformPoint(Vector3D());
    EXPECT_EQ(drawn, Vector3D(1.0f, 2.0f, 3.0f));
    // ... though it takes part in the world transforms.
    EXPECT_EQ(shown->worldTransform().translation(), Vector3D(101.0f, 2.0f, 3.0f));
    // The walk leaves the canvas's world matrix as it found it.
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD).transformPoint(Vector3D()), Vector3D());
}

// A view translated by -10 in z puts the eye at (0, 0, 10). The object at (3, 0, 6) is 3 across
// and 4 nearer, so the recorded depth is the squared distance, 9 + 16 = 25.
TEST_F(Object3DTest, PrepareRenderRecordsTheSquaredDistanceFromTheEye) {
    video_testing::RecordingCanvas canvas;
    math::Matrix view;
    view.setTranslation(Vector3D(0.0f, 0.0f, -10.0f));   // the eye at (0, 0, 10)
    canvas.loadMatrix(view, video::Canvas::VIEW);
    canvas.setMatrixMode(video::Canvas::WORLD);
    std::unique_ptr<Probe> object(probe("object"));
    object->transform().setTranslation(Vector3D(3.0f, 0.0f, 6.0f));
    object->prepareRender(canvas);
    EXPECT_FLOAT_EQ(object->depth(), 9.0f + 16.0f);
    object->finishRender(canvas);
}

// A deferred object draws after the whole tree, in depth order.
class Deferred : public Probe {
public:
    using Probe::Probe;
    // Registers the object with the canvas after the Probe's own prepare. The canvas then calls
    // renderDeferred once the whole walk is done.
    void prepareRender(video::Canvas& canvas) override {
        Probe::prepareRender(canvas);
        canvas.addDeferred(this);
    }
    void renderDeferred(video::Canvas&) override { note("deferred"); }
};

// During the walk the objects are prepared and finished in tree order. After it, the deferred
// draws run nearest first: near at z -1 before far at z -9. The canvas's deferred list is empty
// afterwards.
TEST_F(Object3DTest, DeferredObjectsDrawAfterTheTreeNearestFirst) {
    scene::Graph* graph = world->graph();
    auto* far = new Deferred(world);
    far->setName(Symbol(u"far"));
    far->transform().setTranslation(Vector3D(0.0f, 0.0f, -9.0f));
    auto* near = new Deferred(world);
    near->setName(Symbol(u"near"));
    near->transform().setTranslation(Vector3D(0.0f, 0.0f, -1.0f));
    graph->addChild(far);
    graph->addChild(near);
    video_testing::RecordingCanvas canvas;
    events().clear();
    graph->render(canvas);
    const std::vector<std::string> expected = {"prepare:far", "finish:far", "prepare:near", "finish:near",
                                               "deferred:near", "deferred:far"};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(canvas.deferredCount(), 0u);
}

// ---- the graph's own operations ----------------------------------------------------------------------------------------

TEST_F(Object3DTest, FindAllByClassIsInPreOrder) {
    // The search walks in pre-order and includes the graph itself. The TreeObject is left out by
    // its class. setParent on the graph has no effect: its parent stays null.
    scene::Graph* graph = world->graph();
    Probe* a = probe("a");
    Probe* inner = probe("inner");
    a->addChild(inner);
    graph->addChild(a);
    graph->addChild(new game::TreeObject(world));
    graph->addChild(probe("b"));
    const container::Vector<game::Object3D*> probes = graph->findAllByClass(Symbol(u"probe"));
    ASSERT_EQ(probes.size(), 3u);
    EXPECT_EQ(probes.get(0), a);
    EXPECT_EQ(probes.get(1), inner);
    EXPECT_EQ(probes.get(2)->name(), Symbol(u"b"));
    const container::Vector<game::Object3D*> graphs = graph->findAllByClass(Symbol(u"graph"));
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs.get(0), graph);
    EXPECT_EQ(graph->parent(), nullptr);
    graph->setParent(a);
    EXPECT_EQ(graph->parent(), nullptr);
}

// Records its name on every event and returns whether it consumes it. The log is held by
// reference, so it must outlive the handler.
class Handler : public framework::EventHandler {
public:
    Handler(std::vector<std::string>& log_, std::string name_, bool consumes_)
        : log(log_), name(std::move(name_)), consumes(consumes_) {}
    bool handleEvent(const framework::Event&) override {
        log.push_back(name);
        return consumes;
    }
    std::vector<std::string>& log;
    std::string name;
    bool consumes;
};

// world->handleEvent reaches the graph's handlers in the order they were added. first does not
// consume, second does, so third is never asked and the result is true.
TEST_F(Object3DTest, EventsGoToTheHandlersInOrderUntilOneConsumes) {
    scene::Graph* graph = world->graph();
    std::vector<std::string> log;
    Handler first(log, "first", false), second(log, "second", true), third(log, "third", true);
    graph->addEventHandler(&first);
    graph->addEventHandler(&second);
    graph->addEventHandler(&third);
    const framework::Event event(framework::Event::KEY_DOWN, math::Point(0, 0), 0);
    EXPECT_TRUE(world->handleEvent(event));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    // Removing the same handler twice is harmless. Without second, third consumes, and once only
    // first is left nothing consumes, so the result is false.
    graph->removeEventHandler(&second);
    graph->removeEventHandler(&second);
    log.clear();
    EXPECT_TRUE(graph->handleEvent(event));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    graph->removeEventHandler(&third);
    EXPECT_FALSE(graph->handleEvent(event));
}

// clear disconnects and deletes the children from last to first, and empties the name table. The
// handler lives on the stack, and the test expects clear to drop it from the graph's list.
TEST_F(Object3DTest, ClearDeletesTheTreeAndReleasesTheHandlers) {
    scene::Graph* graph = world->graph();
    graph->addChild(probe("a"));
    graph->addChild(probe("b"));
    std::vector<std::string> log;
    Handler handler(log, "handler", true);
    graph->addEventHandler(&handler);
    events().clear();
    graph->clear();
    const std::vector<std::string> expected = {"disconnect:b", "delete:b", "disconnect:a", "delete:a"};
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(graph->childCount(), 0u);
    EXPECT_EQ(graph->eventHandlerCount(), 0u);
    EXPECT_EQ(world->objects().count(), 0u);
}

// ---- ground queries --------------------------------------------------------------------------------------------------

TEST_F(Object3DTest, GroundQueriesTakeTheHighestTerrainOrWater) {
    // With no ground objects in the graph, both queries return false and leave their outputs as
    // they were: -7, and (5, 5, 5).
    scene::Graph* graph = world->graph();
    float height = -7.0f;
    Vector3D hit(5.0f, 5.0f, 5.0f);
    const math::Segment down(Vector3D(0.0f, 10.0f, 0.0f), Vector3D(0.0f, -10.0f, 0.0f));
    graph->addChild(probe("notGround"));
    EXPECT_FALSE(graph->groundHeight(Vector3D(), height));
    EXPECT_FLOAT_EQ(height, -7.0f);
    EXPECT_FALSE(graph->intersectGround(down, hit));
    EXPECT_EQ(hit, Vector3D(5.0f, 5.0f, 5.0f));

    // A sea at y 1 (its parent lifts it) and a terrain at y 0.5; then a second
    // terrain above both.
    Probe* holder = probe("holder");
    // The holder's 0.75 plus the water's own 0.25 puts the sea at world y 1, above the terrain at
    // 0.5. Both queries therefore answer 1, so the sea's height is taken from its world transform.
    holder->transform().setTranslation(Vector3D(0.0f, 0.75f, 0.0f));
    holder->addChild(create(u"( class: 'probeWater' transform: ( translation: [ 0 0.25 0 ] ) )"));
    graph->addChild(create(u"( class: 'probeTerrain' height: 0.5 )"));
    graph->addChild(holder);
    EXPECT_TRUE(graph->groundHeight(Vector3D(), height));
    EXPECT_FLOAT_EQ(height, 1.0f);
    EXPECT_TRUE(graph->intersectGround(down, hit));
    EXPECT_FLOAT_EQ(hit.y, 1.0f);

    // A terrain at 3 is now the highest of the three, so both queries give 3.
    graph->addChild(create(u"( class: 'probeTerrain' height: 3 )"));
    EXPECT_TRUE(graph->groundHeight(Vector3D(), height));
    EXPECT_FLOAT_EQ(height, 3.0f);
    EXPECT_TRUE(graph->intersectGround(down, hit));
    EXPECT_FLOAT_EQ(hit.y, 3.0f);
}

}  // namespace
