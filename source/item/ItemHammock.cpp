/*
 * A hammock item that squashes its drawn scale when occupants come and go and draws two tiled
 * ropes. The occupant hooks set a squash target through blendSquashTo, update eases m_squash
 * toward it over SQUASH_BLEND_TIME, and screenProjection applies it to every projected point.
 * draw2D draws the item, then one rope from each rope node.
 */
#include "item/ItemHammock.h"

#include "bang/KorveldDatabase.h"
#include "math/Interpolation.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The rope's length in world units after its scale of one half.
constexpr float HAMMOCK_ROPE_LENGTH = 600.0f;
constexpr float HAMMOCK_ROPE_SCALE = 0.5f;

}  // namespace

Item* ItemHammockDefinition::createItem() { return new ItemHammock(this); }

ItemHammock::ItemHammock(ItemHammockDefinition* definition) : Item(definition) {}

void ItemHammock::update(float dt) {
    Item::update(dt);
    m_blendTime += dt;
    // The blend starts from whatever squash stood when it was requested, so an occupant leaving
    // mid-blend eases back without a jump; after the blend time the target is held exactly.
    if (m_blendTime < SQUASH_BLEND_TIME) {
        const float eased = math::easeInOutCosine(m_blendTime / SQUASH_BLEND_TIME);
        math::Vector2D change = m_squashTo - m_squashFrom;
        change *= eased;
        m_squash = m_squashFrom + change;
    } else {
        m_squash = m_squashTo;
    }
}

void ItemHammock::screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint,
                                   math::Vector2D& scale, Color& color) {
    Item::screenProjection(worldPoint, screenPoint, scale, color);
    // Only the scale is squashed; the screen point and color stay as the item computed them.
    scale.x *= m_squash.x;
    scale.y *= m_squash.y;
}

void ItemHammock::blendSquashTo(const math::Vector2D& target) {
    m_squashFrom = m_squash;
    m_squashTo = target;
    m_blendTime = 0.0f;
}

void ItemHammock::onOccupantAdded(animal::Animal*) { blendSquashTo(math::Vector2D(1.0f, 1.2f)); }

void ItemHammock::onOccupantRemoved(animal::Animal*) { blendSquashTo(math::Vector2D(1.0f, 1.0f)); }

void ItemHammock::draw2D(video::Canvas& canvas) {
    static const Symbol left(u"ropeLeft");
    static const Symbol right(u"ropeRight");
    Item::draw2D(canvas);
    drawRope(canvas, left);
    drawRope(canvas, right);
}

void ItemHammock::drawRope(video::Canvas& canvas, Symbol node) {
    static const Symbol tiling(u"hammockRopeTiling");
    // The rope is drawn in a frame placed at the skeleton node and removed by popFrame after
    // rendering.
    pushFrame(canvas, nodePosition(node), true);

    Billboard2D rope(db(), tiling);
    rope.setInitialScale(math::Vector2D(HAMMOCK_ROPE_SCALE, HAMMOCK_ROPE_SCALE));
    const float texels = rope.textureWidth();
    // The texture repeats down the rope at its own resolution.
    const float bottom = texels > 0.0f ? HAMMOCK_ROPE_LENGTH / (texels * HAMMOCK_ROPE_SCALE) : 0.0f;
    // Corners 0 and 3 form the top edge at v = 0, and 1 and 2 the bottom at the computed value; u
    // is kept.
    rope.setTexCoord(0, math::Vector2D(rope.texCoord(0).x, 0.0f));
    rope.setTexCoord(3, math::Vector2D(rope.texCoord(3).x, 0.0f));
    rope.setTexCoord(1, math::Vector2D(rope.texCoord(1).x, bottom));
    rope.setTexCoord(2, math::Vector2D(rope.texCoord(2).x, bottom));
    // A height of 600 / 0.5 = 1200 before the initial half scale yields 600 units on screen.
    rope.setSize(math::Vector2D(rope.size().x, HAMMOCK_ROPE_LENGTH / HAMMOCK_ROPE_SCALE));
    rope.render(canvas);
    popFrame(canvas);
}

}  // namespace item
