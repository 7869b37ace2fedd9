// The hammock: it sags when an animal gets in and springs back when it leaves,
// each change eased over a quarter of a second from the squash it has then;
// everything it draws through its projection sags with it.

#include <gtest/gtest.h>

#include <memory>

#include "island/ItemTesting.h"
#include "item/ItemHammock.h"
#include "math/Interpolation.h"

namespace {

using namespace island_testing;
using math::Vector2D;
using math::Vector3D;

// Each test gets the hammock type registered, a kind whose billboard is 40 by 20, and one held
// hammock owned by the test rather than by the island; TearDown deletes that hammock before its
// type is unregistered.
class ItemHammockTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        item::registerItemType(Symbol(u"hammock"), &item::ItemHammockDefinition::make);
        const bang::Token kind = value(u"( name: 'hammock' type: 'hammock' billboard: ( texture: 'dot' size: [ 40 20 ] ) )");
        item::ItemDatabase::instance().createDefinition(kind.dictionary());
        // The static_cast relies on the 'hammock' kind making an ItemHammock.
        hammock.reset(static_cast<item::ItemHammock*>(newItem(u"hammock", Vector3D(-100, -40, -50))));
        hammock->setHeld(true);  // stays where it is put
    }
    void TearDown() override {
        hammock.reset();
        item::unregisterItemType(Symbol(u"hammock"));
        ItemFixture::TearDown();
    }

    std::unique_ptr<item::ItemHammock> hammock;
};

TEST_F(ItemHammockTest, AnOccupantMakesItSagEasedOverAQuarterSecond) {
    EXPECT_EQ(hammock->squash(), Vector2D(1, 1));
    // The occupant is always null here, so the sag does not depend on which animal got in.
    hammock->onOccupantAdded(nullptr);
    hammock->update(0.1f);
    // After 0.1 s of the 0.25 s ease the fraction is easeInOutCosine(0.4), and only y moves
    // towards 1.2; x stays 1.
    expectNear(hammock->squash(), Vector2D(1, 1 + 0.2f * math::easeInOutCosine(0.1f / 0.25f)));
    // 0.1 s plus 0.15 s completes the quarter second, so the full sag of 1.2 is reached.
    hammock->update(0.15f);
    expectNear(hammock->squash(), Vector2D(1, 1.2f));
    hammock->update(1.0f);
    expectNear(hammock->squash(), Vector2D(1, 1.2f));  // it stays sagging

    hammock->onOccupantRemoved(nullptr);
    // One whole quarter second after the occupant leaves brings it back to rest.
    hammock->update(0.25f);
    expectNear(hammock->squash(), Vector2D(1, 1));
}

TEST_F(ItemHammockTest, LeftHalfWayThroughSaggingItBlendsBackFromWhereItIs) {
    hammock->onOccupantAdded(nullptr);
    // 0.125 s is half the ease, so the fraction is easeInOutCosine(0.5).
    hammock->update(0.125f);
    const float halfWay = 1 + 0.2f * math::easeInOutCosine(0.5f);
    expectNear(hammock->squash(), Vector2D(1, halfWay));

    hammock->onOccupantRemoved(nullptr);
    // Half of the spring back, measured from halfWay.
    hammock->update(0.125f);
    // From the squash it had, not from (1, 1.2).
    expectNear(hammock->squash(), Vector2D(1, halfWay + (1 - halfWay) * math::easeInOutCosine(0.5f)));
    // The second 0.125 s completes the quarter second counted from the removal.
    hammock->update(0.125f);
    expectNear(hammock->squash(), Vector2D(1, 1));
}

TEST_F(ItemHammockTest, ItsProjectionSagsWithIt) {
    Vector2D at, restingScale, saggingScale;
    Color color;
    // The rest scale is taken before any sag; at and color are only outputs and get overwritten by
    // the second call.
    hammock->screenProjection(hammock->position(), at, restingScale, color);
    hammock->onOccupantAdded(nullptr);
    hammock->update(0.25f);
    hammock->screenProjection(hammock->position(), at, saggingScale, color);
    expectNear(saggingScale, Vector2D(restingScale.x, restingScale.y * 1.2f));

    QuadRecorder canvas;
    hammock->draw2D(canvas);
    const std::vector<DrawnQuad>& quads = canvas.drawnQuads();
    ASSERT_FALSE(quads.empty());
    // The billboard is 20 high, so the drawn quad is 20 times the sagging y scale.
    EXPECT_NEAR(quads.front().bounds.m_h, 20 * saggingScale.y, 0.01f) << "the picture is drawn taller";
}

TEST_F(ItemHammockTest, ItsTwoRopesHang600UnitsFromTheirNodesAndSagWithIt) {
    // The frame skeleton has one node per rope.
    addSkeleton(*database, dir.path(), u"hammockFrame", {u"ropeLeft", u"ropeRight"});
    item::ItemDatabase::instance().createDefinition(
        value(u"( name: 'roped' type: 'hammock' skeleton: 'hammockFrame' )").dictionary());
    std::unique_ptr<item::ItemHammock> roped(static_cast<item::ItemHammock*>(newItem(u"roped", hammock->position())));
    roped->setHeld(true);
    roped->onOccupantAdded(nullptr);
    roped->update(0.25f);
    Vector2D at, scale;
    Color color;
    roped->screenProjection(roped->position(), at, scale, color);

    QuadRecorder canvas;
    roped->draw2D(canvas);
    const std::vector<DrawnQuad>& quads = canvas.drawnQuads();
    ASSERT_EQ(quads.size(), 2u) << "the frame shows nothing itself; one quad per rope";
    // Each rope is 600 long, stretched by the same sagging y scale as the projection.
    for (const DrawnQuad& rope : quads) EXPECT_NEAR(rope.bounds.m_h, 600 * scale.y, 0.01f);
}

}  // namespace
