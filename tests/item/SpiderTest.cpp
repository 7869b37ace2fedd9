// The spider: its reel cycle (and a cycle of no length), the thread hit and
// snapped anywhere along it, the fall that ends on contact, and the animals'
// way to it.

#include <gtest/gtest.h>

#include <string>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemSpider.h"
#include "item/ItemSide.h"
#include "item/ItemTypes.h"
#include "math/Atom3D.h"
#include "math/Sphere.h"

namespace {

using namespace island_testing;
using item::ItemSpider;
using math::Vector3D;

class SpiderTest : public ItemFixture {
protected:
    // Registers the spider type, three timed skeletons and a global spiderThreadSnapped script
    // that records its own name.
    void SetUp() override {
        ItemFixture::SetUp();
        item::registerItemType(Symbol(u"spider"), &item::ItemSpiderDefinition::make);
        skeletonLasting(u"spiderRedWiggle", 1.0f);
        skeletonLasting(u"spiderRedFall", 1.0f);
        // The disappear skeleton lasts 0.5 s, and the tests give a vanishing spider 0.6 s to reach
        // GONE.
        skeletonLasting(u"spiderRedDisappear", 0.5f);
        startUp->scriptManager().globals().insert(Symbol(u"spiderThreadSnapped"),
                                                  value(u"{ 'spiderThreadSnapped' recordCall }"));
    }
    void TearDown() override {
        item::unregisterItemType(Symbol(u"spider"));
        ItemFixture::TearDown();
    }

    // A spider kind of the keys ("( name: '<name>' type: 'spider' <keys> )").
    item::ItemSpiderDefinition& spiderKind(const char16_t* keys, const char16_t* name = u"spider") {
        const String script = String(u"( name: '") + name + u"' type: 'spider' " + keys + u" )";
        item::ItemDatabase::instance().createDefinition(value(script.text()).dictionary());
        // The kind is looked up again after creation and cast, so a definition of another type
        // fails the test here.
        auto* made = dynamic_cast<item::ItemSpiderDefinition*>(item::ItemDatabase::instance().definition(Symbol(name)));
        EXPECT_NE(made, nullptr);
        return *made;
    }
    ItemSpider& addSpider(item::ItemSpiderDefinition& kind) {
        auto* spider = static_cast<ItemSpider*>(kind.createItem());
        island->insertObject(spider);
        return *spider;
    }
    // The spider hanging from (-100, 400, -100) on a thread of 200, high above the sea.
    ItemSpider& hangingSpider() {
        // waitDuration 1 with a length of 200 gives the six-second cycle traced in the first test.
        return addSpider(spiderKind(u"threadPosition: [ -100 400 -100 ] threadLength: 200 waitDuration: 1"));
    }
    static void run(ItemSpider& spider, float seconds, float step = 0.02f) {
        // Stops half a step early so float drift adds no extra update: 0.1 s at 0.02 s runs
        // exactly five steps.
        for (float t = 0.0f; t < seconds - 0.5f * step; t += step) spider.update(step);
    }
};

TEST_F(SpiderTest, TheReelCycleLastsSixSecondsForALengthOf200) {
    const item::ItemSpiderDefinition& kind = spiderKind(u"threadLength: 200 waitDuration: 1");
    const struct {
        float time;
        float length;
    } cases[] = {{0.0f, 200.0f}, {0.99f, 200.0f}, {2.0f, 100.0f},  {3.0f, 0.0f},  {3.5f, 0.0f},
                 {5.0f, 100.0f}, {6.5f, 200.0f},  {8.0f, 100.0f},  {9.5f, 0.0f},  {6000.5f, 200.0f}};
    for (const auto& c : cases) EXPECT_NEAR(kind.threadLengthAt(c.time), c.length, 0.05f) << "at " << c.time;
    // plotTimeOffset 3 shifts the cycle by 3 s: time 0 reads like time 3, giving 0, and 3.5 reads
    // like 6.5, giving 200.
    const item::ItemSpiderDefinition& late =
        spiderKind(u"threadLength: 200 waitDuration: 1 plotTimeOffset: 3", u"lateSpider");
    EXPECT_NEAR(late.threadLengthAt(0.0f), 0.0f, 0.05f) << "out of step with the first";
    EXPECT_NEAR(late.threadLengthAt(3.5f), 200.0f, 0.05f);
}

TEST_F(SpiderTest, ACycleOfNoLengthEndsAtOnce) {
    // No "threadLength": a thread of 0; with no wait the period is 0, with a
    // negative wait below it: neither is taken off the time.
    const struct {
        const char16_t* name;
        const char16_t* keys;
    } cases[] = {{u"noWait", u"waitDuration: 0"},
                 {u"negativeWait", u"waitDuration: -1"},
                 {u"noLength", u"threadLength: 0 waitDuration: 0"}};
    // Each kind yields a thread of 0 and a length of 0 at any time, and a spider of that kind
    // still dangles after five updates.
    for (const auto& c : cases) {
        item::ItemSpiderDefinition& kind = spiderKind(c.keys, c.name);
        EXPECT_EQ(kind.threadLength(), 0.0f);
        EXPECT_EQ(kind.threadLengthAt(12.0f), 0.0f) << String(c.name).toUtf8();
        ItemSpider& spider = addSpider(kind);
        run(spider, 0.1f);
        EXPECT_TRUE(spider.isDangling());
    }
}

TEST_F(SpiderTest, TheBodyHangsAtTheCyclesLength) {
    ItemSpider& spider = hangingSpider();
    const Vector3D top(-100, 400, -100);
    // The body starts at the bottom of the thread, 200 under the top, at (-100, 200, -100).
    expectNear(spider.position(), top - Vector3D(0, 200, 0), 0.01f);
    const auto threadLength = [&spider] {
        return (spider.bodyPosition() - spider.thread().atom(0)->position).length();
    };
    // 3.5 s lands in the wait at the top of the cycle, and 3 s more, at 6.5 s, lands in the wait
    // at full length.
    run(spider, 3.5f);
    EXPECT_NEAR(threadLength(), 0.0f, 0.5f) << "reeled up";
    run(spider, 3.0f);
    EXPECT_NEAR(threadLength(), 200.0f, 0.5f) << "down again after six seconds";
    // The body's height near 200, and the position matching the body, show that the item follows
    // its body back down.
    EXPECT_LT(spider.bodyPosition().y, 210.0f);
    expectNear(spider.position(), spider.bodyPosition());
}

TEST_F(SpiderTest, ASnapAnywhereLeavesTwoPiecesOfASegmentAtLeast) {
    const struct {
        const char* what;
        Vector3D point;
        bool hit;
        unsigned snap;
    } cases[] = {{"at the top", Vector3D(-100, 400, -100), true, 1},
                 {"at the spider", Vector3D(-100, 200, -100), true, ItemSpider::SNAPPED_ATOMS - 2},
                 {"far below", Vector3D(-100, -300, -100), false, ItemSpider::SNAPPED_ATOMS - 2},
                 {"in the middle", Vector3D(-100, 290, -100), true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded calls are cleared for each case, so exactly one spiderThreadSnapped is
        // expected per snap.
        g_recordedCalls.clear();
        ItemSpider& spider = hangingSpider();
        EXPECT_EQ(spider.threadHitBy(math::Sphere(c.point, 10)), c.hit);
        spider.snapThread(c.point);
        EXPECT_EQ(spider.state(), ItemSpider::FALLING);
        EXPECT_FALSE(spider.isDangling());
        EXPECT_EQ(spider.thread().numAtoms(), ItemSpider::SNAPPED_ATOMS);
        EXPECT_EQ(spider.snapIndex(), c.snap);
        EXPECT_EQ(recordedNames(), std::vector<std::string>{"spiderThreadSnapped"});
        // After a snap the last atom has radius 25.
        EXPECT_EQ(spider.thread().atom(ItemSpider::SNAPPED_ATOMS - 1)->radius, 25.0f);
        // The spider is taken off the island so that the next case's spider is the only one.
        island->removeObject(&spider);
    }
}

TEST_F(SpiderTest, SnappingAtThePointOfItsOwnBodyLeavesTwoPiecesWithTheSpiderFalling) {
    // The point is the body atom itself, which the snapped thread replaces.
    ItemSpider& spider = hangingSpider();
    spider.snapThread(spider.bodyPosition());
    EXPECT_EQ(spider.state(), ItemSpider::FALLING);
    EXPECT_EQ(spider.snapIndex(), ItemSpider::SNAPPED_ATOMS - 2) << "snapped at the spider";
}

TEST_F(SpiderTest, AFallingSpiderVanishesOnContactAndIsGone) {
    // A rock of radius 40 under the spider.
    island->insertObject(makeItem(addItemKind(u"rock", 80, 40), Vector3D(-100, 50, -100)));
    ItemSpider& spider = hangingSpider();
    // The sphere's centre is 50 beside the thread and its radius is 10, so it misses.
    EXPECT_FALSE(spider.threadHitBy(math::Sphere(Vector3D(-50, 300, -100), 10))) << "beside the thread";
    spider.snapThread(Vector3D(-100, 300, -100));
    run(spider, 0.1f);
    EXPECT_EQ(spider.state(), ItemSpider::FALLING);
    // At most 100 frames of 0.02 s, 2 s of falling. The rock must switch the spider to VANISHING
    // with its body still above 80.
    for (int frame = 0; frame < 100 && spider.state() == ItemSpider::FALLING; ++frame) spider.update(0.02f);
    ASSERT_EQ(spider.state(), ItemSpider::VANISHING) << "the rock stops it";
    EXPECT_GT(spider.bodyPosition().y, 80.0f);
    run(spider, 0.6f);
    EXPECT_EQ(spider.state(), ItemSpider::GONE);

    // Once the spider is GONE, an update of a whole second leaves its position unchanged and a 2D
    // draw adds no quads.
    const Vector3D resting = spider.position();
    spider.update(1.0f);
    expectNear(spider.position(), resting);
    QuadRecorder canvas;
    spider.draw2D(canvas);
    EXPECT_TRUE(canvas.drawnQuads().empty()) << "not drawn once gone";
}

// Nothing stands under it: it falls into the sea, where it floats too well
// to sink to the floor; touching the water it vanishes all the same.
TEST_F(SpiderTest, ASpiderFallingIntoTheSeaVanishes) {
    ItemSpider& spider = hangingSpider();
    spider.snapThread(Vector3D(-100, 300, -100));
    // Up to 300 frames, or 6 s, of falling. The body must be below 30 by the time it vanishes.
    for (int frame = 0; frame < 300 && spider.state() == ItemSpider::FALLING; ++frame) spider.update(0.02f);
    ASSERT_EQ(spider.state(), ItemSpider::VANISHING) << "still falling at height " << spider.bodyPosition().y;
    EXPECT_LT(spider.bodyPosition().y, 30.0f) << "it vanished before it reached the water";
    run(spider, 0.6f);
    EXPECT_EQ(spider.state(), ItemSpider::GONE);
}

TEST_F(SpiderTest, TheAnimalsFindHitAndSnapOnlyDanglingThreads) {
    item::ItemSide& side = item::itemSide();
    ItemSpider& spider = hangingSpider();
    // The coconut is made but never inserted, so the test deletes it itself.
    item::Item* other = newItem(u"coconut");
    EXPECT_TRUE(side.isSpider(spider));
    EXPECT_FALSE(side.isSpider(*other));
    EXPECT_FALSE(side.isThreadWhole(*other));
    EXPECT_TRUE(side.isThreadWhole(spider));
    // The centre lies 5 off the thread line, within the sphere's radius of 10.
    const math::Sphere onThread(Vector3D(-95, 250, -100), 10);
    EXPECT_TRUE(side.threadMeetsSphere(spider, onThread));
    // Snapping through the side interface makes the thread no longer whole and the spider fall,
    // just as snapThread does.
    side.snapThread(spider, onThread.center);
    EXPECT_FALSE(side.isThreadWhole(spider));
    EXPECT_EQ(spider.state(), ItemSpider::FALLING);
    delete other;

    // reset restores a dangling thread of two atoms, where a snapped thread has SNAPPED_ATOMS.
    spider.reset();
    EXPECT_TRUE(side.isThreadWhole(spider)) << "a reset spider dangles again";
    EXPECT_EQ(spider.thread().numAtoms(), 2u);
}

}  // namespace
