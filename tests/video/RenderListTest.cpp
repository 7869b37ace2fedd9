#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "video/RenderList.h"
#include "video/Renderable.h"
#include "video/Renderable3D.h"
#include "video/VideoTesting.h"

namespace {

using video::Renderable3DList;
namespace RenderList = video::RenderList;

// A 3D object at a movable point that records each pass it is drawn in.
class Marker : public video::Renderable3D {
public:
    Marker(std::string name, math::Vector3D at, std::vector<std::string>* drawn)
        : name(std::move(name)), at(at), drawn(drawn) {}
    math::Vector3D position() const override {
        ++positionCalls;
        return at;
    }
    void render3D(video::Canvas&, Symbol pass) override {
        drawn->push_back(pass == Symbol::empty() ? name : name + "/" + pass.toString().toUtf8());
    }

    std::string name;
    math::Vector3D at;
    std::vector<std::string>* drawn;
    mutable int positionCalls = 0;
};

class RenderListTest : public ::testing::Test {
protected:
    Marker* make(const char* name, float x, float y, float z) {
        markers.push_back(std::make_unique<Marker>(name, math::Vector3D(x, y, z), &drawn));
        return markers.back().get();
    }
    std::vector<std::string> order(const Renderable3DList& list) const {
        std::vector<std::string> names;
        for (video::Renderable3D* element : list) names.push_back(static_cast<Marker*>(element)->name);
        return names;
    }

    std::vector<std::unique_ptr<Marker>> markers;
    std::vector<std::string> drawn;
    Renderable3DList list;
    video_testing::RecordingCanvas canvas;
    // The eye at the origin looking along -z: the depth of a point is -z.
    const math::Vector3D eye{0, 0, 0};
    const math::Vector3D forward{0, 0, -1};
};

TEST_F(RenderListTest, DepthInsertionKeepsBackToFrontWithTheLastOfEqualDepthsFirst) {
    // Each row: the markers inserted in order (name, z) and the list afterwards.
    struct Case {
        std::vector<std::pair<const char*, float>> inserted;
        std::vector<std::string> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{{"a", -5}}, {"a"}},
        // nearer than all goes last, deeper than all goes first
        {{{"mid", -5}, {"near", -1}, {"far", -9}}, {"far", "mid", "near"}},
        // equal depths: drawn C, B, A
        {{{"A", -3}, {"B", -3}, {"C", -3}}, {"C", "B", "A"}},
        {{{"far", -9}, {"near", -1}, {"mid", -5}}, {"far", "mid", "near"}},
        // a depth that is not a number compares unordered: it never stops the
        // walk, and a new element with one goes to the end
        {{{"x", nan}, {"far", -9}}, {"x", "far"}},
        {{{"far", -9}, {"x", nan}}, {"far", "x"}},
    };
    for (const Case& c : cases) {
        list.clear();
        std::string label;
        for (const auto& [name, z] : c.inserted) {
            RenderList::insertByDepth(list, make(name, 0, 0, z), eye, forward);
            label += std::string(name) + " ";
        }
        EXPECT_EQ(order(list), c.expected) << label;
    }
}

TEST_F(RenderListTest, DepthIsMeasuredAlongTheViewDirectionFromTheEye) {
    // Looking along +x from (10, 0, 0): x decides, y and z do not.
    const math::Vector3D from(10, 0, 0), along(1, 0, 0);
    RenderList::insertByDepth(list, make("x12", 12, 100, 0), from, along);
    RenderList::insertByDepth(list, make("x20", 20, -50, 7), from, along);
    RenderList::insertByDepth(list, make("behind", 5, 0, 0), from, along);
    EXPECT_EQ(order(list), (std::vector<std::string>{"x20", "x12", "behind"}));
}

TEST_F(RenderListTest, EveryInsertionAsksEachPassedElementForItsPositionAfresh) {
    Marker* a = make("a", 0, 0, -1);
    Marker* b = make("b", 0, 0, -2);
    RenderList::insertByDepth(list, a, eye, forward);
    RenderList::insertByDepth(list, b, eye, forward);   // goes before a
    ASSERT_EQ(order(list), (std::vector<std::string>{"b", "a"}));
    // a moved far away since: the next insertion sees its new depth.
    a->at = math::Vector3D(0, 0, -10);
    a->positionCalls = b->positionCalls = 0;
    Marker* c = make("c", 0, 0, -5);
    RenderList::insertByDepth(list, c, eye, forward);
    EXPECT_EQ(order(list), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(c->positionCalls, 1);
    EXPECT_EQ(b->positionCalls, 1);
    EXPECT_EQ(a->positionCalls, 0);   // the walk stopped at b
}

TEST_F(RenderListTest, ZInsertionAscendsWithTheLastOfEqualZFirst) {
    RenderList::insertByZ(list, make("z3", 0, 0, 3));
    RenderList::insertByZ(list, make("z1", 0, 0, 1));
    RenderList::insertByZ(list, make("z2a", 0, 0, 2));
    RenderList::insertByZ(list, make("z2b", 0, 0, 2));
    RenderList::insertByZ(list, make("z9", 99, 99, 9));
    EXPECT_EQ(order(list), (std::vector<std::string>{"z1", "z2b", "z2a", "z3", "z9"}));
}

TEST_F(RenderListTest, RenderingWalksFirstToLastPerPassAndClearingKeepsTheElements) {
    RenderList::insertByDepth(list, make("near", 0, 0, -1), eye, forward);
    RenderList::insertByDepth(list, make("far", 0, 0, -9), eye, forward);
    RenderList::renderAll(list, canvas, Symbol::empty());
    RenderList::renderAll(list, canvas, Symbol(u"shadow"));
    EXPECT_EQ(drawn, (std::vector<std::string>{"far", "near", "far/shadow", "near/shadow"}));
    EXPECT_EQ(list.size(), 2u);

    drawn.clear();
    const unsigned capacity = list.capacity();
    RenderList::renderAllAndClear(list, canvas, Symbol::empty());
    EXPECT_EQ(drawn, (std::vector<std::string>{"far", "near"}));
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.capacity(), capacity);
    EXPECT_EQ(markers.size(), 2u);   // nothing deleted (the sanitizer would see it)

    drawn.clear();
    RenderList::renderAllAndClear(list, canvas, Symbol::empty());
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(RenderListTest, TheBasesDoNothingByDefault) {
    struct Plain : video::Renderable {
        void render(video::Canvas&) override {}
    } plain;
    plain.update(1.0f);
    struct Positioned : video::Renderable3D {
        math::Vector3D position() const override { return math::Vector3D(); }
    } positioned;
    positioned.render3D(canvas, Symbol::empty());
    EXPECT_TRUE(canvas.log.empty());
}

}  // namespace
