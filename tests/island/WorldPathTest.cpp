// The world path graph: the links between the walking area and attach lines,
// the walkers on the nodes, and the search for a chain of links on graphs made
// by hand and on an island's own graph.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "island/Area.h"
#include "island/Island.h"
#include "island/IslandTesting.h"
#include "island/WorldPath.h"
#include "island/WorldPathSearch.h"

namespace {

using namespace island_testing;
using island::WorldPathLink;
using island::WorldPathNode;
using island::WorldPathSearch;
using math::Vector3D;

// A dry island (the sea 20 below the ground) with a grid of 8 by 8 cells of
// 25 at the origin.
class WorldPathTest : public IslandFixture {
protected:
    void SetUp() override {
        IslandFixture::SetUp();
        island = makeIslands(u"[ ( name: 'paths' seaLevel: -20 gridSize: [ 8 8 ] gridScale: 25 ) ]",
                             u"[ ( definition: 'paths' ) ]");
        ASSERT_NE(island, nullptr);
        ASSERT_NE(island->area(), nullptr);
        area = island->area();
    }
    // The link from the node into the other, or null.
    static const WorldPathLink* linkTo(const WorldPathNode& from, const WorldPathNode& to) {
        for (const WorldPathLink* link : from.links())
            if (link->to == &to) return link;
        return nullptr;
    }

    island::Island* island = nullptr;
    island::Area* area = nullptr;
};

TEST_F(WorldPathTest, AreaAndLineJoinUnderTheSeaOrAtTheNearestWalkableCell) {
    // Under the sea from its second point on: the line joins there.
    StraightLine wet({Vector3D(30, 10, -30), Vector3D(40, -25, -30), Vector3D(50, -30, -30)});
    island::connect(*area, wet);
    island::connect(wet, *area);
    const WorldPathLink* in = linkTo(*area, wet);
    const WorldPathLink* out = linkTo(wet, *area);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(in->leavePoint, Vector3D(40, -25, -30));
    EXPECT_EQ(in->enterPoint, Vector3D(40, -25, -30));
    EXPECT_EQ(in->enterPosition, (item::LinePosition{1, 0.0f}));
    EXPECT_EQ(in->length, 1.0f) << "coincident points: length 1";
    EXPECT_EQ(out->leavePoint, Vector3D(40, -25, -30));
    EXPECT_EQ(out->leavePosition, (item::LinePosition{1, 0.0f}));

    // All above the sea: at the point whose nearest free cell lies nearest,
    // which is the area's side of the link.
    StraightLine high({Vector3D(20, 30, -30), Vector3D(101, 4, -99)});
    island::connect(*area, high);
    const WorldPathLink* up = linkTo(*area, high);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->leavePoint, Vector3D(100, 0, -100));
    EXPECT_EQ(up->enterPoint, Vector3D(101, 4, -99));
    EXPECT_EQ(up->enterPosition, (item::LinePosition{0, 1.0f})) << "the last point: last segment, fraction 1";
    EXPECT_FLOAT_EQ(up->length, std::sqrt(18.0f));

    // An item on that cell: the nearest free one, the first in column order
    // of the two equally near.
    std::unique_ptr<item::Item> rock(makeItem(addItemKind(u"rock", 50, 1), Vector3D(100, 0, -100)));
    area->markItem(*rock);
    island::clearLinks(*area);
    island::connect(*area, high);
    ASSERT_EQ(area->links().size(), 1u);
    EXPECT_EQ(area->links()[0]->leavePoint, Vector3D(100, 0, -75));
    EXPECT_EQ(area->links()[0]->enterPosition, (item::LinePosition{0, 1.0f}));

    // Without points there is nothing to join.
    StraightLine none({});
    island::connect(*area, none);
    island::connect(none, *area);
    EXPECT_EQ(linkTo(*area, none), nullptr);
    EXPECT_TRUE(none.links().empty());
}

TEST_F(WorldPathTest, LinesJoinBetweenTheirClosestPartsAboveTheSea) {
    // The first line rises out of the sea at x = 25; the second falls into it
    // at y = -20, across from the first's part under the sea.
    StraightLine rising({Vector3D(0, -30, 0), Vector3D(100, 10, 0)});
    StraightLine falling({Vector3D(10, 50, -10), Vector3D(10, -50, -10)});
    island::connect(rising, falling);
    const WorldPathLink* across = linkTo(rising, falling);
    ASSERT_NE(across, nullptr);
    expectNear(across->leavePoint, Vector3D(25, -20, 0));
    expectNear(across->enterPoint, Vector3D(10, -20, -10));
    EXPECT_EQ(across->leavePosition.segment, 0);
    EXPECT_NEAR(across->leavePosition.fraction, 0.25f, 1e-4);
    EXPECT_NEAR(across->enterPosition.fraction, 0.7f, 1e-4);
    EXPECT_NEAR(across->length, std::sqrt(325.0f), 1e-3);

    // Both segments of the bent line meet the first line's end: the first
    // pair wins.
    StraightLine bent({Vector3D(200, 10, 0), Vector3D(100, 10, 0), Vector3D(100, 10, -100)});
    island::connect(bent, rising);
    ASSERT_NE(linkTo(bent, rising), nullptr);
    EXPECT_EQ(linkTo(bent, rising)->leavePosition, (item::LinePosition{0, 1.0f}));
    EXPECT_EQ(linkTo(bent, rising)->enterPosition, (item::LinePosition{0, 1.0f}));
    expectNear(linkTo(bent, rising)->enterPoint, Vector3D(100, 10, 0));
    EXPECT_EQ(linkTo(bent, rising)->length, 1.0f);

    // A line wholly under the sea joins no line.
    StraightLine sunk({Vector3D(0, -40, 0), Vector3D(100, -30, 0)});
    island::connect(sunk, rising);
    island::connect(rising, sunk);
    EXPECT_TRUE(sunk.links().empty());
    EXPECT_EQ(linkTo(rising, sunk), nullptr);
}

TEST_F(WorldPathTest, AreasJoinAtTheOriginAndTheFirstLinkToANodeGoes) {
    island::Area a(nullptr), b(nullptr), c(nullptr), d(nullptr);
    for (island::Area* to : {&b, &c, &b, &d}) island::connect(a, *to);
    ASSERT_EQ(a.links().size(), 4u);
    EXPECT_EQ(a.links()[0]->leavePoint, Vector3D());
    EXPECT_EQ(a.links()[0]->enterPoint, Vector3D());
    EXPECT_EQ(a.links()[0]->length, 1.0f);

    island::disconnect(a, b);
    ASSERT_EQ(a.links().size(), 3u);
    EXPECT_EQ(a.links()[0]->to, &d) << "the last link takes the place of the first to b";
    EXPECT_EQ(a.links()[1]->to, &c);
    EXPECT_EQ(a.links()[2]->to, &b);
    island::disconnect(a, *area);
    EXPECT_EQ(a.links().size(), 3u);
}

// A node that lists a walker as often as it is added.
class CrowdedNode : public WorldPathNode {
public:
    std::int32_t kind() const override { return ATTACH_LINE; }
    void addOccupant(island::WorldPathWalker* walker) override { occupantList().push_back(walker); }
};

TEST_F(WorldPathTest, WalkersOnNodes) {
    TestWalker first, second, third;
    StraightLine line({Vector3D(0, 0, 0), Vector3D(10, 0, 0)});
    area->addOccupant(&first);
    area->addOccupant(&second);
    area->addOccupant(&first);
    EXPECT_EQ(area->occupants(), (std::vector<island::WorldPathWalker*>{&first, &second}));
    EXPECT_EQ(first.current, area);

    // On to another node: the walker leaves the area.
    line.addOccupant(&first);
    EXPECT_EQ(first.current, &line);
    EXPECT_EQ(area->occupants(), std::vector<island::WorldPathWalker*>{&second});
    EXPECT_TRUE(island::hasOccupant(line, &first));
    EXPECT_FALSE(island::hasOccupant(*area, &first));

    CrowdedNode crowded;
    for (TestWalker* walker : {&first, &second, &first, &third}) crowded.addOccupant(walker);
    crowded.removeOccupant(&first);
    EXPECT_EQ(crowded.occupants(), (std::vector<island::WorldPathWalker*>{&second, &first, &third}));
    crowded.removeOccupant(&third);
    crowded.removeOccupant(&third);
    EXPECT_EQ(crowded.occupants(), (std::vector<island::WorldPathWalker*>{&second, &first}));
    line.removeOccupant(&first);
}

// ---- searches on graphs made by hand ------------------------------------------------------------

class SearchTest : public IslandFixture {
protected:
    // A node of the graph, named for the walker's log.
    WorldPathNode& node(const std::string& name) {
        nodes.push_back(std::make_unique<CrowdedNode>());
        walker.names.emplace_back(nodes.back().get(), name);
        return *nodes.back();
    }
    // A link made by hand.
    WorldPathLink* link(WorldPathNode& from, WorldPathNode& to, const Vector3D& leave, const Vector3D& enter,
                        float length) {
        auto* made = new WorldPathLink{&from, &to, leave, enter, {}, {}, length};
        from.links().push_back(made);
        return made;
    }
    // The search from the node at the point to the node at the point, run to
    // its end; the chain found, as "from>to" names.
    std::string search(WorldPathNode& start, const Vector3D& from, WorldPathNode& goal, const Vector3D& to) {
        // The search clears the marks of the island's nodes only.
        for (const auto& n : nodes) n->closed = false;
        WorldPathSearch s(&walker, start, from, goal, to);
        s.start();
        while (s.state() == WorldPathSearch::SEARCHING) s.step();
        state = s.state();
        steps = s.steps();
        std::string chain;
        for (const WorldPathLink* l : s.takePath()) chain += walker.nameOf(l->from) + ">" + walker.nameOf(l->to) + " ";
        return chain;
    }

    TestWalker walker;
    std::vector<std::unique_ptr<WorldPathNode>> nodes;
    int state = 0;
    int steps = 0;
};

TEST_F(SearchTest, StartAtTheGoalFindsAnEmptyChainAtOnce) {
    WorldPathNode& s = node("S");
    WorldPathNode& other = node("A");
    link(s, other, Vector3D(), Vector3D(), 1);
    EXPECT_EQ(search(s, Vector3D(), s, Vector3D(5, 0, 0)), "");
    EXPECT_EQ(state, WorldPathSearch::FOUND);
    EXPECT_EQ(steps, 1);
}

TEST_F(SearchTest, AWalkerThatRefusesEveryLinkFailsAfterOneStep) {
    WorldPathNode& s = node("S");
    WorldPathNode& g = node("G");
    link(s, g, Vector3D(), Vector3D(10, 0, 0), 10);
    link(s, node("A"), Vector3D(), Vector3D(5, 0, 0), 5);
    walker.refuseAll = true;
    EXPECT_EQ(search(s, Vector3D(), g, Vector3D(10, 0, 0)), "");
    EXPECT_EQ(state, WorldPathSearch::FAILED);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(walker.asked, (std::vector<std::string>{"S>G", "S>A"}));

    // A node that may not be entered is refused all the same.
    walker.refuseAll = false;
    walker.refusedNodes = {&g};
    EXPECT_EQ(search(s, Vector3D(), g, Vector3D(10, 0, 0)), "");
    EXPECT_EQ(state, WorldPathSearch::FAILED);
}

TEST_F(SearchTest, EqualTotalsAreExpandedInTheOrderOpened) {
    // From S two nodes of equal cost and estimate; each leads to G.
    for (bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst);
        nodes.clear();
        walker.names.clear();
        walker.asked.clear();
        WorldPathNode& s = node("S");
        WorldPathNode& a = node("A");
        WorldPathNode& b = node("B");
        WorldPathNode& g = node("G");
        if (aFirst) link(s, a, Vector3D(), Vector3D(0, 0, 10), 10);
        link(s, b, Vector3D(), Vector3D(0, 0, -10), 10);
        if (!aFirst) link(s, a, Vector3D(), Vector3D(0, 0, 10), 10);
        link(a, g, Vector3D(0, 0, 10), Vector3D(100, 0, 0), 200);
        link(b, g, Vector3D(0, 0, -10), Vector3D(100, 0, 0), 200);
        const std::string chain = search(s, Vector3D(), g, Vector3D(100, 0, 0));
        ASSERT_EQ(walker.asked.size(), 4u);
        EXPECT_EQ(walker.asked[2], aFirst ? "A>G" : "B>G") << "the node opened first is expanded first";
        EXPECT_EQ(chain, aFirst ? "S>B B>G " : "S>A A>G ") << "an equally cheap chain found later takes over";
    }
}

TEST_F(SearchTest, TheCostCountsTheWalkInsideANode) {
    // Via A the links are 20 long, but inside A the walker goes 30 from where
    // it entered to where it leaves: the direct link of 45 is cheaper.
    WorldPathNode& s = node("S");
    WorldPathNode& a = node("A");
    WorldPathNode& g = node("G");
    link(s, a, Vector3D(0, 0, 0), Vector3D(10, 0, 0), 10);
    link(a, g, Vector3D(10, 0, 30), Vector3D(10, 0, 40), 10);
    link(s, g, Vector3D(0, 0, 0), Vector3D(10, 0, 40), 45);
    EXPECT_EQ(search(s, Vector3D(), g, Vector3D(10, 0, 40)), "S>G ");
    EXPECT_FLOAT_EQ(g.costSoFar, 45);
    EXPECT_FLOAT_EQ(a.costSoFar, 10);

    // The walk inside the start node counts from the start position.
    EXPECT_EQ(search(s, Vector3D(-40, 0, 0), g, Vector3D(10, 0, 40)), "S>G ");
    EXPECT_FLOAT_EQ(g.costSoFar, 85);
}

TEST_F(SearchTest, AClosedNodeOpensAgainForAChainAsCheap) {
    // A is expanded first (total 100), then B offers A a chain of the same
    // cost 90: A opens again and the chain through B is the one found.
    WorldPathNode& s = node("S");
    WorldPathNode& a = node("A");
    WorldPathNode& b = node("B");
    WorldPathNode& c = node("C");
    WorldPathNode& g = node("G");
    const Vector3D goal(100, 0, 0);
    link(s, a, Vector3D(), Vector3D(90, 0, 0), 90);
    link(s, b, Vector3D(), Vector3D(), 1);
    link(a, c, Vector3D(90, 0, 0), Vector3D(90, 0, 0), 1);
    link(b, a, Vector3D(), Vector3D(90, 0, 0), 89);
    link(c, g, Vector3D(90, 0, 0), goal, 10);
    EXPECT_EQ(search(s, Vector3D(), g, goal), "S>B B>A A>C C>G ");
    EXPECT_EQ(std::count(walker.asked.begin(), walker.asked.end(), "A>C"), 2) << "A was expanded twice";
    EXPECT_FLOAT_EQ(g.costSoFar, 101);

    // A chain one unit dearer does not open it again.
    walker.asked.clear();
    b.links()[0]->length = 90;
    EXPECT_EQ(search(s, Vector3D(), g, goal), "S>A A>C C>G ");
    EXPECT_EQ(std::count(walker.asked.begin(), walker.asked.end(), "A>C"), 1);
}

TEST_F(SearchTest, LinksThatAddNothingAreNotTaken) {
    // Positions far beyond the island: a link of length 1 adds nothing to a
    // cost of 1e9 at the float's precision, so the two nodes would pass a
    // chain back and forth for ever.
    WorldPathNode& s = node("S");
    WorldPathNode& a = node("A");
    WorldPathNode& b = node("B");
    WorldPathNode& g = node("G");
    const Vector3D far(1e9f, 0, 0);
    link(s, a, far, far, 1);
    link(a, b, far, far, 1);
    link(b, a, far, far, 1);
    EXPECT_EQ(search(s, Vector3D(), g, Vector3D()), "");
    EXPECT_EQ(state, WorldPathSearch::FAILED);
    EXPECT_EQ(steps, 2) << "S and A";
}

// ---- the island's own graph ---------------------------------------------------------------------

TEST_F(WorldPathTest, TheIslandLinksItsNodesBothWaysAndSearchesAgain) {
    StraightLine high({Vector3D(20, 30, -30), Vector3D(101, 4, -99)});
    StraightLine wet({Vector3D(30, 10, -30), Vector3D(40, -25, -30), Vector3D(50, -30, -30)});
    StraightLine sunk({Vector3D(300, -40, -30), Vector3D(320, -30, -30)});
    island->addPathNode(&high);
    island->addPathNode(&wet);
    island->addPathNode(&sunk);
    ASSERT_EQ(island->pathNodeCount(), 4u);
    EXPECT_EQ(island->pathNodeAt(0), area);
    EXPECT_EQ(area->links().size(), 3u) << "to every line";
    EXPECT_EQ(high.links().size(), 2u) << "to the area and the other line above the sea";
    EXPECT_EQ(wet.links().size(), 2u);
    EXPECT_EQ(sunk.links().size(), 1u) << "only to the area";

    TestWalker walker;
    walker.names = {{area, "area"}, {&high, "high"}, {&wet, "wet"}, {&sunk, "sunk"}};
    auto search = [&](WorldPathNode& goal, const Vector3D& to) {
        WorldPathSearch s(&walker, *area, Vector3D(100, 0, -100), goal, to);
        s.start();
        while (s.state() == WorldPathSearch::SEARCHING) s.step();
        std::string chain;
        for (const WorldPathLink* l : s.takePath()) chain += walker.nameOf(l->from) + ">" + walker.nameOf(l->to) + " ";
        return std::to_string(s.state()) + ": " + chain;
    };
    EXPECT_EQ(search(wet, Vector3D(50, -30, -30)), "2: area>wet ");
    EXPECT_EQ(search(wet, Vector3D(50, -30, -30)), "2: area>wet ") << "the closed marks are cleared";
    high.enterable = false;
    EXPECT_EQ(search(high, Vector3D(20, 30, -30)), "3: ");
    high.enterable = true;

    // A node taken out of the graph takes its links along.
    island->removePathNode(&wet);
    EXPECT_EQ(island->pathNodeCount(), 3u);
    EXPECT_EQ(area->links().size(), 2u);
    EXPECT_EQ(high.links().size(), 1u);
    EXPECT_TRUE(wet.links().empty());
    EXPECT_EQ(search(wet, Vector3D(50, -30, -30)), "3: ");
    EXPECT_EQ(search(sunk, Vector3D(300, -40, -30)), "2: area>sunk ");
    island->removePathNode(&high);
    island->removePathNode(&sunk);
    EXPECT_TRUE(area->links().empty());
}

}  // namespace
