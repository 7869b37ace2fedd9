// Skeletons and their nodes: posing (matrices, colours, collapse), drawing in
// the render list's order with overrides, hit tests, bounds and duration, the
// dictionary and record forms and what a faulty record gives.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "animation/SkeletonEvent.h"
#include "animation/SkeletonTesting.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/FrameList.h"
#include "math/MathTestSupport.h"
#include "math/Vector3D.h"
#include "video/VideoTesting.h"

namespace {

using namespace skeleton_testing;
using animation::Node;
using animation::Skeleton;
using math::Vector2D;

// An arm: a body moved to (10, 20) and tinted, an arm on it moved along x by a
// key-frame list and turned a quarter clockwise, half transparent, and a hand
// on the arm moved up 3 and stretched twice along its own x.
const char* const ARM =
    "( name: 'arm' root: ( name: 'body' "
    "  animation: ( initialTranslation: [ 10 20 ] initialColor: [ 1 0.5 1 1 ] ) "
    "  children: [ ( name: 'arm' "
    "    animation: ( initialRotation: 90 initialColor: [ 0.5 1 1 0.5 ] "
    "                 channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) ( time: 2 value: 4 ) ] ) ) ) "
    "    children: [ ( name: 'hand' animation: ( initialTranslation: [ 0 3 ] initialScale: [ 2 1 ] ) ) ] ) ] ) )";

// A tolerance of 1e-4 allows for rounding in the rotation and scaling products.
void expectPoint(const Vector2D& actual, float x, float y, const char* what) {
    EXPECT_NEAR(actual.x, x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, y, 1e-4f) << what;
}

// Copies each node's name out in list order, so render lists compare against plain string vectors.
std::vector<std::string> namesOf(const container::Vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* node : nodes) names.push_back(String(node->name().text()).toUtf8());
    return names;
}

// A renderable that counts its drawings.
class Counted : public video::Renderable {
public:
    // Only counts the calls, so a test can see whether and how often the override was drawn.
    void render(video::Canvas&) override { ++drawn; }
    int drawn = 0;
};

class SkeletonTest : public SkeletonFixture {};

// ---- posing ---------------------------------------------------------------------------------------------

TEST_F(SkeletonTest, APoseGivesEachNodeItsMatrixInverseAndColour) {
    auto skeleton = skeletonFrom(ARM);
    // At age 1 the arm's translationX lies halfway along its frames from 0 at time 0 to 4 at time
    // 2, which gives 2.
    skeleton->pose(1.0f);
    Node* body = skeleton->node(Symbol(u"body"));
    Node* arm = skeleton->node(Symbol(u"arm"));
    Node* hand = skeleton->node(Symbol(u"hand"));
    ASSERT_TRUE(body && arm && hand);

    // The body has no rotation or scale, so its origin lands on its translation, (10, 20).
    expectPoint(body->matrix().transformPoint(Vector2D(0, 0)), 10, 20, "body origin");
    // At age 1 the arm has moved 2 along x; a quarter turn clockwise takes x to -y.
    expectPoint(arm->matrix().transformPoint(Vector2D(0, 0)), 12, 20, "arm origin");
    expectPoint(arm->matrix().transformPoint(Vector2D(1, 0)), 12, 19, "arm x");
    expectPoint(arm->matrix().transformPoint(Vector2D(0, 1)), 13, 20, "arm y");
    // The hand: 3 up the arm's y, then twice as long along its own x.
    expectPoint(hand->matrix().transformPoint(Vector2D(0, 0)), 15, 20, "hand origin");
    // The hand's x axis is the arm's x, which points toward -y, stretched twice: (15, 20) + 2 ×
    // (0, -1) = (15, 18).
    expectPoint(hand->matrix().transformPoint(Vector2D(1, 0)), 15, 18, "hand x");
    expectPoint(hand->matrix().transformPoint(Vector2D(0, 1)), 16, 20, "hand y");
    // The inverse takes the point back to the hand's own (1, 0), so the inverse follows the matrix
    // it belongs to.
    expectPoint(hand->inverseMatrix().transformPoint(Vector2D(15, 18)), 1, 0, "hand inverse");
    expectPoint(arm->inverseMatrix().transformPoint(Vector2D(13, 20)), 0, 1, "arm inverse");

    // A node's colour is its own multiplied by its parent's. For the arm, (1, 0.5, 1, 1) × (0.5,
    // 1, 1, 0.5) = (0.5, 0.5, 1, 0.5). The hand sets no colour, so it takes the arm's.
    EXPECT_EQ(body->color(), Color(1, 0.5f, 1, 1));
    EXPECT_EQ(arm->color(), Color(0.5f, 0.5f, 1, 0.5f));
    EXPECT_EQ(hand->color(), Color(0.5f, 0.5f, 1, 0.5f));
    EXPECT_FLOAT_EQ(arm->state().translation.x, 2.0f);
    EXPECT_FALSE(hand->isCollapsed());

    // Another age moves the arm on; the same skeleton serves every age.
    skeleton->pose(2.0f);
    // At age 2 the arm has moved 4 along x, so the hand's origin moves from (15, 20) to (17, 20).
    expectPoint(hand->matrix().transformPoint(Vector2D(0, 0)), 17, 20, "hand origin at 2");
}

TEST_F(SkeletonTest, PosedAgainAtTheSameAgeTheNodesShowEveryChangeMadeSince) {
    // Each change comes after a pose at age 1 and before the next at the same
    // age; the node named shows it.
    using Step = std::function<void(Skeleton&, Node*& extra)>;
    struct Case {
        const char* name;
        Step before;
        Step change;
        const char16_t* node;
        float x, y;
    };
    const Step nothing = [](Skeleton&, Node*&) {};
    // With the arm's rotation at 0, the hand sits 3 up from the arm origin (12, 20), at (12, 23).
    // The finger moves 1 along the hand's x, which points toward -y and is stretched twice: (15,
    // 20) + (0, -2) = (15, 18). Reading the skeleton again gives body (10, 0) plus hand (5, 0),
    // which is (15, 0).
    const Case cases[] = {
        {"the arm's animation", nothing,
         [](Skeleton& s, Node*&) { s.node(Symbol(u"arm"))->animation().setInitialValue(Symbol(u"rotation"), 0.0f); },
         u"hand", 12, 23},
        {"a child added to the hand",
         [](Skeleton&, Node*& extra) {
             // The finger is built before the first pose but joins the tree only afterwards, so
             // the second pose must take in a node it has never posed.
             extra = new Node();
             extra->setName(Symbol(u"finger"));
             extra->animation().setInitialValue(Symbol(u"translationX"), 1.0f);
         },
         [](Skeleton& s, Node*& extra) { s.node(Symbol(u"hand"))->addChild(extra); }, u"finger", 15, 18},
        {"the skeleton read again", nothing,
         [this](Skeleton& s, Node*&) {
             s.read(database, dictionary("( root: ( name: 'body' animation: ( initialTranslation: [ 10 0 ] ) "
                                         "  children: [ ( name: 'hand' animation: ( initialTranslation: [ 5 0 ] ) ) ] ) )"));
         },
         u"hand", 15, 0},
    };
    for (const Case& c : cases) {
        auto skeleton = skeletonFrom(ARM);
        Node* extra = nullptr;
        c.before(*skeleton, extra);
        skeleton->pose(1.0f);
        c.change(*skeleton, extra);
        skeleton->pose(1.0f);
        Node* shown = skeleton->node(Symbol(c.node));
        ASSERT_NE(shown, nullptr) << c.name;
        expectPoint(shown->matrix().transformPoint(Vector2D(0, 0)), c.x, c.y, c.name);
    }

    // With nothing changed, another age and back gives the same bits.
    auto skeleton = skeletonFrom(ARM);
    Node* hand = skeleton->node(Symbol(u"hand"));
    skeleton->pose(1.0f);
    // Copies are taken because the matrices are compared bit for bit after more poses.
    const math::Matrix first = hand->matrix();
    const math::Matrix firstInverse = hand->inverseMatrix();
    skeleton->pose(2.0f);
    skeleton->pose(1.0f);
    skeleton->pose(1.0f);
    // memcmp demands identical bits: posing at age 2 and back at 1, then at 1 twice, must give
    // exactly the first pose's result, not merely something close.
    EXPECT_EQ(std::memcmp(&first, &hand->matrix(), sizeof first), 0);
    EXPECT_EQ(std::memcmp(&firstInverse, &hand->inverseMatrix(), sizeof firstInverse), 0);
}

TEST_F(SkeletonTest, PosesAfterAnEarlierAgeAreThoseOfAFreshSkeletonWhetherOrNotItHasStoppedMoving) {
    addDot();
    addTexture(u"stone", 4);
    billboards()->addBillboard(Symbol(u"stone"), dictionary("( texture: 'stone' size: [ 6 8 ] )"));
    // Requesting inner here makes it in the manager, with a bounds hint, before the
    // nested-skeleton case refers to it.
    database->skeletonManager()->skeleton(Symbol(u"inner"))->setBoundsHint(math::Rectangle(0, 0, 4, 4));
    // Each skeleton is posed at the first age, then at the second; its nodes
    // must then be as those of a copy posed at the second age alone.
    struct Case {
        const char* name;
        const char* script;
        float first, second;
    };
    // Each pair of ages puts the second age in a different place: within a running list, past a
    // list's end, among frames given out of time order, inside a loop, and with billboard or
    // nested-skeleton channels.
    const Case cases[] = {
        {"nothing animated", "( root: ( name: 'a' animation: ( initialTranslation: [ 3 4 ] ) ) )", 0.5f, 9.0f},
        {"a list that ends", "( root: ( name: 'a' children: [ ( name: 'b' animation: ( channels: ( translationX: ( "
                             "frames: [ ( time: 0 value: 0 ) ( time: 2 value: 8 ) ] ) ) ) ) ] ) )", 1.0f, 1.5f},
        {"a list that has ended", "( root: ( name: 'a' children: [ ( name: 'b' animation: ( channels: ( rotation: ( "
                                  "frames: [ ( time: 0 value: 0 ) ( time: 2 value: 40 ) ] ) ) ) ) ] ) )", 2.5f, 7.0f},
        {"frames out of order", "( root: ( name: 'a' animation: ( channels: ( translationY: ( frames: [ "
                                "( time: 0 value: 0 ) ( time: 3 value: 6 ) ( time: 1 value: 2 ) ] ) ) ) ) )", 1.5f, 2.5f},
        {"a looping list", "( root: ( name: 'a' children: [ ( name: 'b' animation: ( channels: ( colorA: ( "
                           "loop: 'true' frames: [ ( time: 0 value: 1 ) ( time: 1 value: 0 ) ] ) ) ) ) ] ) )", 5.25f, 5.5f},
        {"a looping billboard channel", "( root: ( name: 'a' billboardChannel: ( loop: 'true' frames: [ "
                                        "( billboard: ( prototype: 'dot' ) ) ( time: 0.5 billboard: ( prototype: 'stone' ) ) "
                                        "( time: 1 ) ] ) ) )", 3.25f, 3.75f},
        {"billboards that end", "( root: ( name: 'a' billboardChannel: ( frames: [ ( billboard: ( prototype: 'dot' ) ) "
                                "( time: 2 billboard: ( prototype: 'stone' ) ) ] ) ) )", 1.0f, 4.0f},
        {"a nested skeleton", "( root: ( name: 'a' skeletonChannel: ( frames: [ ( skeleton: 'inner' ) ] ) ) )", 3.0f, 4.0f},
    };
    // Each skeleton has billboards of its own: the number of the frame showing.
    const auto billboardInForce = [](const Node& node) {
        // Billboards are compared by their frame number, not by pointer, because the two skeletons
        // own different billboard objects.
        const animation::BillboardChannel& channel = node.billboardChannel();
        for (unsigned i = 0; i < channel.count(); ++i)
            if (channel.frame(i)->billboard() == channel.currentBillboard()) return static_cast<int>(i);
        return -1;
    };
    for (const Case& c : cases) {
        auto skeleton = skeletonFrom(c.script);
        auto fresh = skeletonFrom(c.script);
        // One skeleton is posed at the first age and then the second; the fresh copy is posed at
        // the second age only. The two must match node for node in render-list order.
        skeleton->pose(c.first);
        skeleton->pose(c.second);
        fresh->pose(c.second);
        const auto& nodes = skeleton->renderList();
        const auto& freshNodes = fresh->renderList();
        ASSERT_EQ(nodes.size(), freshNodes.size()) << c.name;
        for (unsigned i = 0; i < nodes.size(); ++i) {
            const Node& node = *nodes.get(i);
            const Node& other = *freshNodes.get(i);
            EXPECT_EQ(std::memcmp(&node.matrix(), &other.matrix(), sizeof(math::Matrix)), 0) << c.name << " node " << i;
            EXPECT_EQ(std::memcmp(&node.inverseMatrix(), &other.inverseMatrix(), sizeof(math::Matrix)), 0)
                << c.name << " node " << i;
            EXPECT_EQ(node.color(), other.color()) << c.name << " node " << i;
            EXPECT_EQ(billboardInForce(node), billboardInForce(other)) << c.name << " node " << i;
            float age = 0.0f, otherAge = 0.0f;
            // current() fills in the nested skeleton's age through its argument, so both the
            // skeleton returned and the age are compared.
            EXPECT_EQ(node.skeletonChannel().current(age), other.skeletonChannel().current(otherAge)) << c.name;
            EXPECT_EQ(age, otherAge) << c.name << " node " << i;
        }
    }

    // A skeleton that has stopped moving moves again once a node is given a loop.
    auto skeleton = skeletonFrom(cases[0].script);
    auto fresh = skeletonFrom(cases[0].script);
    // After a pose at 4 the unanimated skeleton has nothing left to move. The loop added next must
    // still be taken up.
    skeleton->pose(4.0f);
    for (Skeleton* s : {skeleton.get(), fresh.get()}) {
        // Each skeleton gets a list of its own, set as the root's translationX channel.
        auto* list = new math::FrameList();
        list->read(dictionary("( loop: 'true' frames: [ ( time: 0 value: 0 ) ( time: 1 value: 10 ) ] )"));
        s->root().animation().setChannel(Symbol(u"translationX"), list);
    }
    skeleton->pose(4.5f);
    fresh->pose(4.5f);
    EXPECT_EQ(std::memcmp(&skeleton->root().matrix(), &fresh->root().matrix(), sizeof(math::Matrix)), 0);
    // At 4.5 the loop is halfway through its one-second span from 0 to 10, so x is 5. The initial
    // y of 4 stays, and the channel's value takes the place of the initial x of 3.
    expectPoint(skeleton->root().matrix().transformPoint(Vector2D(0, 0)), 5, 4, "looping again");
}

TEST_F(SkeletonTest, AZeroScaleCollapsesTheSubtreeWhichStillDrawsButIsNeverHit) {
    addDot();
    auto skeleton = skeletonFrom(
        "( root: ( name: 'root' children: [ ( name: 'flat' "
        "    animation: ( initialScale: [ 0 1 ] ) billboardChannel: ( billboard: ( prototype: 'dot' ) ) "
        "    children: [ ( name: 'leaf' animation: ( initialTranslation: [ 30 0 ] ) "
        "                  billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) ] ) ] ) )");
    skeleton->pose(0.0f);
    Node* leaf = skeleton->node(Symbol(u"leaf"));
    // A scale of 0 in x collapses the node and, through it, its child, even though the child's own
    // scale is 1.
    EXPECT_TRUE(skeleton->node(Symbol(u"flat"))->isCollapsed());
    EXPECT_TRUE(leaf->isCollapsed());
    Color colour;
    // The dots of both collapsed nodes lie at the origin, yet neither is hit there, nor by name.
    EXPECT_EQ(skeleton->nodeAt(Vector2D(0, 0), nullptr, colour), nullptr);
    EXPECT_FALSE(skeleton->hitTestNode(Symbol(u"leaf"), Vector2D(0, 0), nullptr, colour));

    video_testing::RecordingCanvas canvas;
    skeleton->render(canvas);
    // Eight vertices are two quads of four, so both collapsed dots still reach the canvas.
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 8u);   // both drawn, flattened to nothing

    // With its scale back the leaf is hit where it stands (x 0 times 30 is 0 while flat).
    skeleton->node(Symbol(u"flat"))->animation().setInitialValue(Symbol(u"scaleX"), 1.0f);
    // Posing again after the scale change brings the leaf back out at x 30.
    skeleton->pose(0.0f);
    EXPECT_EQ(skeleton->nodeAt(Vector2D(30, 0), nullptr, colour), leaf);
    // On a hit, the colour argument is filled in as well as the node returned.
    EXPECT_EQ(colour, Color(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1));
}

TEST_F(SkeletonTest, HitTestsTakeTheLastNodeDrawnTheFallbackBillboardAndTheNodesAlpha) {
    addDot();
    auto skeleton = skeletonFrom(
        "( root: ( name: 'back' billboardChannel: ( billboard: ( prototype: 'dot' ) ) "
        "  children: [ ( name: 'front' billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) "
        "              ( name: 'bare' animation: ( initialTranslation: [ 50 0 ] ) ) "
        "              ( name: 'clear' animation: ( initialTranslation: [ 100 0 ] initialColor: [ 1 1 1 0 ] ) "
        "                billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) ] ) )");
    skeleton->pose(0.0f);
    Color colour;
    // The back and front dots both cover (4, 4). front comes later in the render list, so it is
    // drawn last and wins the hit.
    EXPECT_EQ(skeleton->nodeAt(Vector2D(4, 4), nullptr, colour), skeleton->node(Symbol(u"front")));
    // (6, 0) lies outside the dots, which reach 5 from each node's origin, so nothing is hit.
    EXPECT_EQ(skeleton->nodeAt(Vector2D(6, 0), nullptr, colour), nullptr);
    // A node without a billboard is tested with the caller's.
    EXPECT_EQ(skeleton->nodeAt(Vector2D(50, 0), nullptr, colour), nullptr);
    Billboard2D fallback(database, Symbol(u"dot"));
    EXPECT_EQ(skeleton->nodeAt(Vector2D(50, 0), &fallback, colour), skeleton->node(Symbol(u"bare")));
    // A fully transparent node is never hit.
    EXPECT_EQ(skeleton->nodeAt(Vector2D(100, 0), nullptr, colour), nullptr);
    // A name that names no node gives false even with a fallback billboard.
    EXPECT_FALSE(skeleton->hitTestNode(Symbol(u"nobody"), Vector2D(0, 0), &fallback, colour));

    // A node showing a skeleton is hit where that skeleton's nodes were last drawn.
    Skeleton* inner = database->skeletonManager()->skeleton(Symbol(u"inner"));
    // inner is first made by the manager's request and then filled with a dot moved 20 up.
    inner->read(database, dictionary("( root: ( animation: ( initialTranslation: [ 0 20 ] ) "
                                     "  billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) )"));
    auto holder = skeletonFrom("( root: ( name: 'holder' animation: ( initialTranslation: [ 200 0 ] ) "
                               "  skeletonChannel: ( frames: [ ( skeleton: 'inner' ) ] ) ) )");
    holder->pose(0.0f);
    video_testing::RecordingCanvas canvas;
    // The render is needed before the hit test, because the nested skeleton is tested where it was
    // last drawn.
    holder->render(canvas);
    // The hit at (200, 20) falls on inner's dot, but the node returned is the holder, the node in
    // the outer skeleton.
    EXPECT_EQ(holder->nodeAt(Vector2D(200, 20), nullptr, colour), holder->node(Symbol(u"holder")));
    EXPECT_EQ(holder->nodeAt(Vector2D(200, 0), nullptr, colour), nullptr);
}

// ---- drawing ----------------------------------------------------------------------------------------------

TEST_F(SkeletonTest, NodesDrawUnderTheirOwnMatrixAndColourAndLeaveTheCanvasAsTheyFoundIt) {
    addDot();
    // The 14 characters of "( name: 'hand'" are replaced by the same text plus a dot billboard, so
    // only the hand draws anything.
    auto skeleton = skeletonFrom(std::string(ARM).replace(std::string(ARM).find("( name: 'hand'"), 14,
                                                          "( name: 'hand' billboardChannel: ( billboard: ( "
                                                          "prototype: 'dot' ) )"));
    skeleton->pose(1.0f);
    video_testing::RecordingCanvas canvas;
    canvas.resetMatrices();
    // Resetting the matrices and pushing one colour gives known stack sizes, so the checks after
    // the render can see whether anything was left pushed.
    canvas.pushColor();
    skeleton->render(canvas);
    const auto& vertices = canvas.vertexBatch().vertices();
    // Four vertices make one quad: only the hand's dot is drawn.
    ASSERT_EQ(canvas.vertexBatch().vertexCount(), 4u);
    // The dot's corner (-5, 5) on the hand: (15, 20) - 5 x (0, -2) + 5 x (1, 0).
    EXPECT_NEAR(vertices.get(0).x, 20, 1e-4f);
    EXPECT_NEAR(vertices.get(0).y, 30, 1e-4f);
    // The hand's colour (half alpha) tints the quad.
    EXPECT_EQ(vertices.get(0).color, Color(0.5f, 0.5f, 1, 0.5f).toPackedARGB());
    // The colour and world-matrix stacks are back at the sizes they had before the render.
    EXPECT_EQ(canvas.colorStackSize(), 1u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

TEST_F(SkeletonTest, AnOverrideIsDrawnInsteadOfTheContentForOneDrawingOnly) {
    addDot();
    auto skeleton = skeletonFrom("( root: ( name: 'root' billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) )");
    skeleton->pose(0.0f);
    Counted override;
    Node* root = skeleton->node(Symbol(u"root"));
    root->setOverride(&override);
    video_testing::RecordingCanvas canvas;
    skeleton->render(canvas);
    // The override was drawn once and the dot's quad was not drawn at all.
    EXPECT_EQ(override.drawn, 1);
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 0u);
    // Drawing clears the override, so the next render goes back to the node's own content.
    EXPECT_EQ(root->overrideRenderable(), nullptr);
    skeleton->render(canvas);
    EXPECT_EQ(override.drawn, 1);
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 4u);
}

TEST_F(SkeletonTest, TheRenderListIsTheTreeInPreOrderUnlessOneIsGiven) {
    const std::string tree =
        "root: ( name: 'a' children: [ ( name: 'b' children: [ ( name: 'd' ) ( name: 'e' ) ] ) ( name: 'c' ) ] )";
    // Without a renderList entry the list is the tree in pre-order: a, then b's subtree d and e,
    // then c.
    EXPECT_EQ(namesOf(skeletonFrom("( " + tree + " )")->renderList()),
              (std::vector<std::string>{"a", "b", "d", "e", "c"}));

    // A given list may repeat a node; a name that names none is left out with a log line.
    testing_support::CaptureStream log;
    auto listed = skeletonFrom("( " + tree + " renderList: [ 'c' 'nobody' 'a' 'c' ] )");
    // nobody names no node; it is logged and left out, while c appears both times it is given.
    EXPECT_NE(log.text().find("name no node"), std::string::npos);
    EXPECT_EQ(namesOf(listed->renderList()), (std::vector<std::string>{"c", "a", "c"}));

    // Names need not be unique: every look-up takes the first in pre-order.
    auto twins = skeletonFrom("( root: ( name: 'x' children: [ ( name: 'y' children: [ ( name: 'z' ) ] ) "
                              "( name: 'z' ) ] ) renderList: [ 'z' ] )");
    // Two nodes are named z. The list's z is y's child, the first z in pre-order, not the root's
    // second child.
    EXPECT_EQ(twins->renderList().get(0), twins->node(Symbol(u"y"))->child(0));
    EXPECT_EQ(twins->node(Symbol(u"absent")), nullptr);
}

TEST_F(SkeletonTest, ANodeListedTwiceIsDrawnTwiceAndAnEmptyListDrawsNothing) {
    addDot();
    auto skeleton = skeletonFrom(
        "( root: ( name: 'dot' billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) renderList: [ 'dot' 'dot' ] )");
    skeleton->pose(0.0f);
    video_testing::RecordingCanvas canvas;
    skeleton->render(canvas);
    // The dot is listed twice and drawn twice: two quads, eight vertices.
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 8u);

    // The record keeps the list as it is: an empty one stays empty.
    Skeleton bare;
    // A skeleton built in code has an empty render list, though its root has a dot.
    bare.root().billboardChannel().add(new animation::BillboardFrame(0.0f, new Billboard2D(database, Symbol(u"dot"))));
    Skeleton copy;
    ASSERT_TRUE(readSkeleton(copy, skeletonRecord(bare)));
    // Reading the record keeps the list empty instead of filling it from the tree. The copy then
    // draws nothing, although its root has a billboard.
    EXPECT_TRUE(copy.renderList().isEmpty());
    copy.pose(0.0f);
    video_testing::RecordingCanvas empty;
    copy.render(empty);
    EXPECT_EQ(empty.vertexBatch().vertexCount(), 0u);
}

// ---- measures ------------------------------------------------------------------------------------------------

TEST_F(SkeletonTest, BoundsHoldTheTransformedBillboardAndTheNestedSkeletonsHint) {
    addDot();
    auto skeleton = skeletonFrom(
        "( root: ( name: 'root' animation: ( initialTranslation: [ 100 50 ] initialScale: [ 2 1 ] ) "
        "  billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) )");
    skeleton->pose(0.0f);
    // The dot spans 10 by 10 around the origin. Scaled (2, 1) and moved to (100, 50), that is x 90
    // to 110 and y 45 to 55.
    EXPECT_EQ(skeleton->bounds(), math::Rectangle(90, 45, 20, 10));

    // A nested skeleton adds its bounds hint, in the node's space.
    Skeleton* nested = database->skeletonManager()->skeleton(Symbol(u"inner"));
    nested->setBoundsHint(math::Rectangle(0, 0, 20, 40));
    // The hint (0, 0, 20, 40) in the node's space, scaled (2, 1) and moved, covers x 100 to 140
    // and y 50 to 90. The union with the dot's 90–110 by 45–55 gives (90, 45, 50, 45).
    skeleton->root().skeletonChannel().add(new animation::SkeletonFrame(database, 0.0f, Symbol(u"inner")));
    EXPECT_EQ(skeleton->bounds(), math::Rectangle(90, 45, 50, 45));

    Skeleton empty;
    // A skeleton with nothing to draw has empty bounds.
    EXPECT_EQ(empty.bounds(), math::Rectangle());
}

TEST_F(SkeletonTest, BoundsAtAnAgeAreThoseOfAPoseAtThatAgeAndLeaveThePoseAlone) {
    addDot();
    addTexture(u"stone", 4);
    billboards()->addBillboard(Symbol(u"stone"), dictionary("( texture: 'stone' size: [ 6 8 ] )"));
    // Both nested skeletons are made in the manager with known hints, so the skeleton channel's
    // bounds can be measured.
    database->skeletonManager()->skeleton(Symbol(u"small"))->setBoundsHint(math::Rectangle(-3, 0, 6, 4));
    database->skeletonManager()->skeleton(Symbol(u"tall"))->setBoundsHint(math::Rectangle(0, -1, 2, 30));
    // A root that moves, turns and stretches over looping lists, changes its
    // billboard and its nested skeleton on looping channels, and has a child.
    auto skeleton = skeletonFrom(
        "( root: ( name: 'root' "
        "    animation: ( initialTranslation: [ 7 -2 ] channels: ( "
        "      translationX: ( loop: 'true' frames: [ ( time: 0 value: 0 ) ( time: 1.5 value: 12 tween: 'easeIn' ) ] ) "
        "      rotation: ( loop: 'true' frames: [ ( time: 0 value: 0 ) ( time: 2 value: 75 ) ] ) "
        "      scaleY: ( frames: [ ( time: 0.5 value: 1 ) ( time: 1 value: 3 ) ] ) ) ) "
        "    billboardChannel: ( loop: 'true' frames: [ ( billboard: ( prototype: 'dot' ) ) "
        "                                              ( time: 0.5 billboard: ( prototype: 'stone' ) ) ( time: 1.25 ) ] ) "
        "    skeletonChannel: ( loop: 'true' frames: [ ( time: 0 skeleton: 'small' ) ( time: 0.75 skeleton: 'tall' ) "
        "                                              ( time: 1.75 ) ] ) "
        "    children: [ ( name: 'child' animation: ( channels: ( rotation: ( frames: [ "
        "      ( time: 0 value: 0 ) ( time: 4 value: 90 ) ] ) ) ) ) ] ) )");
    Node* child = skeleton->node(Symbol(u"child"));
    ASSERT_NE(child, nullptr);
    // The ages fall inside, between and well past the loops and the frames, up to 7.7.
    for (const float age : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f, 1.3f, 1.8f, 2.6f, 7.7f}) {
        skeleton->pose(age);
        const math::Rectangle posed = skeleton->bounds();
        const math::Matrix childMatrix = child->matrix();
        // Asked at the same age, at another and again: the same bits as the pose.
        for (const float asked : {age, age + 0.55f, age}) {
            const math::Rectangle at = skeleton->boundsAt(asked);
            if (asked == age) {
                EXPECT_EQ(std::memcmp(&at, &posed, sizeof at), 0) << "age " << age;
            }
        }
        // The real pose at the later age is the reference for boundsAt at that age; the skeleton
        // is then posed back at `age`.
        skeleton->pose(age + 0.55f);
        const math::Rectangle later = skeleton->bounds();
        skeleton->pose(age);
        const math::Rectangle atLater = skeleton->boundsAt(age + 0.55f);
        EXPECT_EQ(std::memcmp(&atLater, &later, sizeof later), 0) << "age " << age + 0.55f;
        // The nodes keep the pose they have.
        EXPECT_EQ(skeleton->bounds(), posed) << "age " << age;
        EXPECT_EQ(std::memcmp(&childMatrix, &child->matrix(), sizeof childMatrix), 0) << "age " << age;
    }
    Skeleton empty;
    EXPECT_EQ(empty.boundsAt(1.0f), math::Rectangle());
}

TEST_F(SkeletonTest, TheDurationIsTheLongestChannelOfAnyNodeButNotOfNestedSkeletons) {
    Skeleton* nested = database->skeletonManager()->skeleton(Symbol(u"long"));
    nested->root().eventChannel().add(new animation::SkeletonEventFinal());
    // The final event at 50 makes the nested skeleton's duration 50.
    nested->root().eventChannel().event(0)->setTime(50.0f);
    EXPECT_FLOAT_EQ(nested->duration(), 50.0f);

    auto skeleton = skeletonFrom(
        "( root: ( name: 'a' skeletonChannel: ( frames: [ ( skeleton: 'long' ) ( time: 1.5 ) ] ) "
        "  children: [ ( name: 'b' animation: ( channels: ( rotation: ( frames: [ ( time: 0 ) ( time: 3 ) ] ) ) ) ) "
        "              ( name: 'c' eventChannel: ( events: [ ( type: 'final' time: 2.5 ) ] ) ) ] ) )");
    // The longest channel is b's rotation, ending at 3. a's skeleton channel ends at 1.5, c's
    // event at 2.5, and the nested 50 is not counted.
    EXPECT_FLOAT_EQ(skeleton->duration(), 3.0f);
    Skeleton empty;
    EXPECT_FLOAT_EQ(empty.duration(), 0.0f);
}

TEST_F(SkeletonTest, EventsComeInRenderListOrderAtTheirNodesOrigins) {
    auto skeleton = skeletonFrom(
        "( root: ( name: 'a' eventChannel: ( events: [ ( type: 'generic' key: 'first' time: 0.5 ) ] ) "
        "  children: [ ( name: 'b' animation: ( initialTranslation: [ 3 4 ] ) "
        "    eventChannel: ( events: [ ( type: 'sound' sound: 'splash' time: 0.25 ) "
        "                              ( type: 'generic' key: 'second' time: 0.75 ) ] ) ) ] ) "
        "  renderList: [ 'b' 'a' 'b' ] )");
    skeleton->pose(0.0f);
    container::Vector<animation::SkeletonEvent*> sounds, systems, generics;
    // The render list is b, a, b, so b's events are collected twice: two splash sounds and three
    // generics.
    skeleton->collectEvents(0.0f, 1.0f, sounds, systems, generics);
    ASSERT_EQ(sounds.size(), 2u);
    ASSERT_EQ(generics.size(), 3u);
    EXPECT_TRUE(systems.isEmpty());
    std::vector<std::string> keys;
    for (animation::SkeletonEvent* event : generics)
        keys.push_back(String(static_cast<animation::SkeletonEventGeneric*>(event)->key.text()).toUtf8());
    // The keys follow the render list: b's second, a's first, then b's second again.
    EXPECT_EQ(keys, (std::vector<std::string>{"second", "first", "second"}));
    // Events are placed at their node's origin: b's is (3, 4) and a's, the second generic, is (0,
    // 0).
    EXPECT_EQ(sounds.get(0)->position(), Vector2D(3, 4));
    EXPECT_EQ(generics.get(1)->position(), Vector2D(0, 0));
    // The test deletes every collected event itself once it is done.
    for (auto* list : {&sounds, &systems, &generics})
        for (animation::SkeletonEvent* event : *list) delete event;
}

// ---- forms ----------------------------------------------------------------------------------------------------

TEST_F(SkeletonTest, ADictionaryWrittenAsARecordReadsBackToTheSameDictionary) {
    addDot();
    addTexture(u"stone", 4);
    billboards()->addBillboard(Symbol(u"stone"), dictionary("( texture: 'stone' size: [ 6 8 ] )"));
    auto skeleton = skeletonFrom(
        "( name: 'crab' boundsHint: [ -10 -5 20 10 ] "
        "  root: ( name: 'shell' "
        "    animation: ( initialColor: [ 1 0.5 0.25 1 ] channels: ( rotation: ( loop: 'true' frames: [ "
        "      ( time: 0 value: 0 ) ( time: 1 value: 30 tween: 'easeIn' ) ] ) ) ) "
        "    billboardChannel: ( loop: 'true' frames: [ ( billboard: ( prototype: 'dot' ) ) "
        "                                              ( time: 0.5 billboard: ( prototype: 'stone' ) ) ( time: 1 ) ] ) "
        "    children: [ ( name: 'claw' "
        "      skeletonChannel: ( frames: [ ( skeleton: 'pincer' skeletonAge: 0.5 ) "
        "                                  ( time: 2 skeleton: 'pincer' continueAge: 'true' ) ] ) "
        "      eventChannel: ( loop: 'true' events: [ ( type: 'sound' sound: 'snap' time: 0.5 volume: 0.5 ) "
        "        ( type: 'particleSystem' system: 'bubbles' scale: 2 color: [ 1 0 0 1 ] time: 1 ) "
        "        ( type: 'generic' key: 'click' time: 1.5 ) ( type: 'final' time: 2 ) ] ) ) ] ) "
        "  renderList: [ 'claw' 'shell' ] )");
    bang::Dictionary first;
    // The dictionary written from the parsed skeleton is the reference that the copy read from the
    // record must match.
    skeleton->write(first);

    const std::string record = skeletonRecord(*skeleton);
    ASSERT_FALSE(record.empty());
    Skeleton copy;
    ASSERT_TRUE(readSkeleton(copy, record));
    bang::Dictionary second;
    copy.write(second);
    // The dictionaries are compared as pretty-printed text, so any difference shows up in the
    // failure message.
    EXPECT_EQ(bang::Token(second).toPrettyString().toUtf8(), bang::Token(first).toPrettyString().toUtf8());
    // The continued age was worked out before writing and travels as it is.
    EXPECT_FLOAT_EQ(copy.node(Symbol(u"claw"))->skeletonChannel().frame(1)->skeletonAge, 2.5f);
    // Writing the copy gives the same record bytes again, so the record form is stable across a
    // round trip.
    EXPECT_EQ(skeletonRecord(copy), record);
}

TEST_F(SkeletonTest, WritingRefusesWhatARecordCannotHold) {
    Skeleton crowded;
    // 256 children are one more than a record allows: the write is refused and the count is
    // logged.
    for (int i = 0; i < 256; ++i) crowded.root().addChild(new Node());
    testing_support::CaptureStream log;
    EXPECT_TRUE(refusesToWrite(crowded));
    EXPECT_NE(log.text().find("256 children"), std::string::npos);

    crowded.root().removeChild(0);
    // With 255 children the record is written.
    EXPECT_FALSE(skeletonRecord(crowded).empty());

    // An oscillating rotation has no record form: nothing is written.
    auto moving = skeletonFrom(
        "( root: ( animation: ( channels: ( rotation: ( frames: [ ( type: 'oscillatorFrame' ) ] ) ) ) ) )");
    EXPECT_TRUE(refusesToWrite(*moving));
}

// The bytes of a small skeleton record: "s", a root "r" holding an animation
// (scale only) and an event channel with one generic event, one child "c"
// without parts, a bounds hint and the render list [ "c" ].
std::string smallRecord(unsigned char eventKind = 2) {
    // The optional event kind lets a case swap in a kind the reader does not know, while the rest
    // of the bytes stay valid.
    std::string bytes = nameBytes("s") + nameBytes("r") + std::string(1, '\x09');
    bytes += std::string(1, '\x02') + std::string(1, '\x01') + floatBytes({2, 3});   // scale (2, 3), no lists
    bytes += std::string(1, '\x00') + std::string("\x01\x00\x00\x00", 4);             // events: no loop, one
    bytes += std::string(1, static_cast<char>(eventKind)) + floatBytes({0.5f}) + nameBytes("k");
    bytes += std::string(1, '\x01') + nameBytes("c") + std::string(2, '\x00');      // one child, no parts
    bytes += floatBytes({1, 2, 3, 4}) + std::string("\x01\x00\x00\x00", 4) + nameBytes("c");
    return bytes;
}

TEST_F(SkeletonTest, ARecordReadsItsTreeListAndHint) {
    Skeleton skeleton;
    ASSERT_TRUE(readSkeleton(skeleton, smallRecord()));
    EXPECT_EQ(skeleton.name(), Symbol(u"s"));
    EXPECT_EQ(skeleton.boundsHint(), math::Rectangle(1, 2, 3, 4));
    EXPECT_EQ(namesOf(skeleton.renderList()), std::vector<std::string>{"c"});
    EXPECT_EQ(skeleton.root().animation().scale().plainValue(), Vector2D(2, 3));
    EXPECT_EQ(skeleton.root().eventChannel().count(), 1u);
    // A part left out keeps its default: the child's scale is (1, 1).
    skeleton.pose(0.0f);
    // The child is not collapsed, so its left-out scale reads as 1 rather than 0.
    EXPECT_FALSE(skeleton.node(Symbol(u"c"))->isCollapsed());
}

TEST_F(SkeletonTest, AFaultyRecordLeavesTheSkeletonEmptyWithAnErrorResult) {
    const std::string good = smallRecord();
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    std::string deep;
    // Each repetition opens another nested node, giving 200 levels, so that reading nests past the
    // reader's limit.
    for (int i = 0; i < 200; ++i) deep += nameBytes("n") + std::string(1, '\x00') + std::string(1, '\x01');
    const Case cases[] = {
        {"unknown event kind", smallRecord(7), "unknown event kind 7"},
        {"unknown node part", nameBytes("s") + nameBytes("r") + std::string(1, '\x30'), "unknown parts"},
        {"nesting without end", nameBytes("s") + deep, "nest more than"},
        {"render list longer than the bytes", good.substr(0, good.size() - 7) + std::string("\xFF\xFF\xFF\x7F", 4),
         "cut short"},
    };
    for (const Case& c : cases) {
        Skeleton skeleton;
        // Setting a name first shows that a failed read clears it rather than leaving what the
        // skeleton had.
        skeleton.setName(Symbol(u"before"));
        testing_support::CaptureStream log;
        EXPECT_FALSE(readSkeleton(skeleton, c.bytes)) << c.name;
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.name;
        EXPECT_EQ(skeleton.name(), Symbol::empty()) << c.name;
        EXPECT_EQ(skeleton.root().childCount(), 0u) << c.name;
        EXPECT_TRUE(skeleton.renderList().isEmpty()) << c.name;
    }
    // Cut anywhere, the record is refused.
    for (std::size_t length = 1; length < good.size(); ++length) {
        Skeleton skeleton;
        EXPECT_FALSE(readSkeleton(skeleton, good.substr(0, length))) << length;
        EXPECT_EQ(skeleton.root().childCount(), 0u) << length;
    }
}

TEST_F(SkeletonTest, ASkeletonThatShowsItselfIsLeftOutThereOnce) {
    addDot();
    // "loop" shows a dot and, in a second node, itself.
    Skeleton* loop = database->skeletonManager()->skeleton(Symbol(u"loop"));
    // loop refers to itself through its second node, so drawing it would never end unless the
    // self-reference is cut off.
    loop->read(database, dictionary("( name: 'loop' root: ( name: 'dot' billboardChannel: ( billboard: ( prototype: "
                                    "'dot' ) ) children: [ ( name: 'self' skeletonChannel: ( frames: [ ( skeleton: "
                                    "'loop' ) ] ) ) ] ) )"));
    Skeleton* outer = database->skeletonManager()->skeleton(Symbol(u"outer"));
    outer->read(database, dictionary("( root: ( skeletonChannel: ( frames: [ ( skeleton: 'loop' ) ] ) ) )"));
    testing_support::CaptureStream log;
    outer->pose(0.0f);
    video_testing::RecordingCanvas canvas;
    outer->render(canvas);
    outer->render(canvas);
    const std::string written = log.text();
    // Eight vertices over two renders: loop's dot is drawn once per render, and the self-reference
    // adds nothing.
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 8u);   // the dot of "loop", once per drawing
    // One log line over both renders: the self-reference is reported only once.
    EXPECT_EQ(math_test::countLines(written), 1) << written;
    EXPECT_NE(written.find("'loop' shows itself"), std::string::npos);

    Color colour;
    // A point far from every node hits nothing, and the self-reference causes no endless hit test.
    EXPECT_EQ(outer->nodeAt(Vector2D(100, 100), nullptr, colour), nullptr);
    // preload goes through the same self-showing skeleton. The test asserts nothing about it; it
    // only calls it.
    outer->preload(database);
}

}  // namespace
