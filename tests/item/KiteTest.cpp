// The kite: atom counts the data gets wrong, the body's shape, the wind's
// ramp and the sway while lying and flying, the handle following the item,
// and the ribbon's billboards in turn (or none).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/ItemDatabase.h"
#include "item/ItemKite.h"
#include "item/ItemTypes.h"
#include "math/Atom3D.h"

namespace {

using namespace island_testing;
using item::ItemKite;
using math::Vector3D;

// Registers the 'kite' type after the base fixture is set up and unregisters it before the base is
// torn down, so the factory exists only while the fixture's island does.
class KiteTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        item::registerItemType(Symbol(u"kite"), &item::ItemKiteDefinition::make);
    }
    void TearDown() override {
        item::unregisterItemType(Symbol(u"kite"));
        ItemFixture::TearDown();
    }
    // A kite of the kind "( name: '<name>' type: 'kite' <keys> )" on the island.
    ItemKite& addKite(const char16_t* name, const char16_t* keys, const Vector3D& at = Vector3D(-100, 0, -100)) {
        // The keys are spliced in verbatim, so an empty keys string yields "( name: 'plain' type:
        // 'kite'  )". A kite built that way takes every default.
        const String script = String(u"( name: '") + name + u"' type: 'kite' " + keys + u" )";
        {
            // Output written while the definition is read is captured here and not checked.
            testing_support::CaptureStream quiet;
            item::ItemDatabase::instance().createDefinition(value(script.text()).dictionary());
        }
        // newItem builds from the definition just created, and the cast confirms that the
        // registered kite factory made it.
        auto* kite = dynamic_cast<ItemKite*>(newItem(name, at));
        EXPECT_NE(kite, nullptr);
        island->insertObject(kite);
        return *kite;
    }
    // Each call draws into a fresh recorder, so counts from two kites can be compared directly.
    static std::size_t quadsDrawn(ItemKite& kite) {
        QuadRecorder canvas;
        kite.draw2D(canvas);
        return canvas.drawnQuads().size();
    }
};

// Each row gives the requested counts and the counts the kite must end up with. Counts below two
// become two, and a huge thread count is capped at 256. For the "none" row, 0 thread and 1 ribbon
// atoms become 2 and 2. That makes a body of 4 atoms, and the kite sits on atom 1, the last of the
// thread.
TEST_F(KiteTest, AtomCountsBelowTwoCountAsTwo) {
    const struct {
        const char16_t* name;
        const char16_t* keys;
        unsigned thread;
        unsigned ribbon;
    } cases[] = {{u"plain", u"", 10, 10},
                 {u"none", u"numThreadAtoms: 0 numRibbonAtoms: 1", 2, 2},
                 {u"negative", u"numThreadAtoms: -5 numRibbonAtoms: 3", 2, 3},
                 {u"huge", u"numThreadAtoms: 1000000000 numRibbonAtoms: 2", 256, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.name).toUtf8());
        ItemKite& kite = addKite(c.name, c.keys);
        EXPECT_EQ(kite.threadAtoms(), c.thread);
        EXPECT_EQ(kite.ribbonAtoms(), c.ribbon);
        EXPECT_EQ(kite.body().numAtoms(), c.thread + c.ribbon);
        EXPECT_EQ(kite.bodyAtom(), c.thread - 1);
        // Five steps of 0.033 s show that the simulation stays finite even at the clamped
        // extremes.
        for (int frame = 0; frame < 5; ++frame) kite.update(0.033f);
        const Vector3D body = kite.body().atom(kite.bodyAtom())->position;
        EXPECT_TRUE(std::isfinite(body.x) && std::isfinite(body.y) && std::isfinite(body.z));
    }
}

TEST_F(KiteTest, TheKiteSwaysOnlyWhileFlyingAndFullyAfterASecond) {
    ItemKite& kite = addKite(u"kite", u"threadLength: 200 numThreadAtoms: 5 ribbonLength: 40 numRibbonAtoms: 3 "
                                      u"ribbonDistance: 10 angleNoiseRange: 30");
    // The kite's own atom weighs 100 times its volume.
    EXPECT_FLOAT_EQ(kite.body().atom(kite.bodyAtom())->mass, kite.body().atom(kite.bodyAtom())->volume() * 100.0f);
    // The gust factor is 0.1 while lying and 0.5 while flying, and it switches on pick-up and
    // drop.
    EXPECT_FLOAT_EQ(kite.wind()->gustFactor, 0.1f);
    // These are 30 frames of 0.05 s, 1.5 s in all, lying on the ground, and the angle must stay
    // exactly zero throughout.
    for (int frame = 0; frame < 30; ++frame) {
        kite.update(0.05f);
        EXPECT_EQ(kite.angle(), 0.0f) << "no sway while lying";
    }
    kite.onPickedUp(nullptr);
    EXPECT_TRUE(kite.isFlying());
    EXPECT_FLOAT_EQ(kite.wind()->gustFactor, 0.5f);
    for (int frame = 0; frame < 10; ++frame) kite.update(0.05f);
    // Ten frames of 0.05 s make 0.5 s, so a ramp rising at one per second stands at 0.5. That
    // scales the 30-degree noise range down to at most 15.
    EXPECT_NEAR(kite.windRamp(), 0.5f, 1e-4f);
    EXPECT_LE(std::fabs(kite.angle()), 15.0f + 1e-3f) << "half the range after half a second";
    // Twelve more frames bring the total to 1.1 s. The ramp stops at exactly 1 and does not run on
    // to 1.1.
    for (int frame = 0; frame < 12; ++frame) kite.update(0.05f);
    EXPECT_EQ(kite.windRamp(), 1.0f) << "the full range after a second";
    EXPECT_NE(kite.angle(), 0.0f);
    // The sway may exceed the noise range itself, but it stays within 1.5 times it, here 45
    // degrees.
    EXPECT_LE(std::fabs(kite.angle()), 30.0f * 1.5f);

    kite.onDropped(nullptr);
    EXPECT_FALSE(kite.isFlying());
    EXPECT_FLOAT_EQ(kite.wind()->gustFactor, 0.1f);
    // Twenty-one frames make 1.05 s, enough for the ramp to fall from 1 back to exactly 0, after
    // which the angle is exactly zero.
    for (int frame = 0; frame < 21; ++frame) kite.update(0.05f);
    EXPECT_EQ(kite.windRamp(), 0.0f);
    EXPECT_EQ(kite.angle(), 0.0f);
}

TEST_F(KiteTest, TheHandleFollowsTheItemAndTheRibbonHangsFromTheKite) {
    ItemKite& kite = addKite(u"kite", u"numThreadAtoms: 4 numRibbonAtoms: 3 ribbonDistance: 10");
    kite.setPosition(Vector3D(-50, 0, -80));
    // Atom 0 is the handle; setPosition moves it at once, without an update.
    expectNear(kite.body().atom(0)->position, Vector3D(-50, 0, -80));
    for (int frame = 0; frame < 5; ++frame) kite.update(0.033f);
    expectNear(kite.body().atom(0)->position, kite.position());
    // Lying, the ribbon hangs straight down from where the kite was before the step.
    const Vector3D body = kite.body().atom(kite.bodyAtom())->position;
    kite.update(0.033f);
    // With 4 thread atoms, the body is atom 3 and the ribbon starts at atom 4. While lying, that
    // first ribbon atom sits ribbonDistance (10) straight below the body's position from before
    // the step.
    expectNear(kite.body().atom(kite.threadAtoms())->position, body - Vector3D(0, 10, 0));
}

TEST_F(KiteTest, TheRibbonShowsItsBillboardsInTurnOrNone) {
    // The trailing space keeps these keys apart from the ribbonBillboards key appended to them.
    const std::u16string lines = u"numThreadAtoms: 3 numRibbonAtoms: 5 ribbonLength: 80 ";
    ItemKite& bare = addKite(u"bare", (lines + u"ribbonBillboards: [ ]").c_str());
    ItemKite& decorated =
        addKite(u"decorated", (lines + u"ribbonBillboards: [ ( texture: 'dot' size: [ 4 4 ] ) "
                                       u"( texture: 'ring' size: [ 6 6 ] ) ]")
                                  .c_str());
    const auto* kind = static_cast<const item::ItemKiteDefinition*>(decorated.definition());
    ASSERT_EQ(kind->ribbonBillboardCount(), 2u);
    // Five ribbon atoms make 4 segments, and each segment draws one billboard, alternating between
    // 'dot' and 'ring'. The bare kite draws none for its ribbon.
    EXPECT_EQ(quadsDrawn(decorated), quadsDrawn(bare) + 4) << "one per ribbon segment, the two in turn";
}

}  // namespace
