/*
 * Builds the raft out of flying parts. accepts checks that a handed-over item's kind matches the
 * material wanted at the current stage, and addComponent turns that item into a Component flying
 * from the item's position to the raft's position plus the stage's offset. The raft then updates,
 * draws and hit-tests nothing but these parts. Every part looks up the current island on each
 * call, so with no island current, drawing, hit tests and script hooks do nothing.
 */
#include "item/ItemRaft.h"

#include <algorithm>

#include "animation/Skeleton.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemPicture.h"
#include "video/Canvas.h"

namespace item {

namespace {

// Each helper uses the island that is current at the time of the call, not one stored with the
// raft.
island::Island* raftIsland() { return island::Islands::instance().currentIsland(); }

// Where each part goes (from the raft's position), how it looks and what brings it.
struct RaftPlace {
    math::Vector3D offset;
    const char16_t* fly;
    const char16_t* land;
    const char16_t* material;
};

// The stage is clamped to 0..3, so a stage of 4 or more gets the bamboo place. Callers check the
// range themselves before using it.
const RaftPlace& raftPlace(std::int32_t stage) {
    static const RaftPlace places[] = {
        {math::Vector3D(0.0f, 25.0f, 0.0f), u"raftBarrelFly", u"raftBarrelLand", u"barrel"},
        {math::Vector3D(-55.0f, 25.0f, 0.0f), u"raftBarrelFly", u"raftBarrelLand", u"barrel"},
        {math::Vector3D(55.0f, 25.0f, 0.0f), u"raftBarrelFly", u"raftBarrelLand", u"barrel"},
        {math::Vector3D(0.0f, 55.0f, 0.0f), u"raftBambooFly", u"raftBambooLand", u"bamboo"},
    };
    return places[std::clamp(stage, 0, ItemRaft::FINISHED_STAGE - 1)];
}

}  // namespace

// ---- parts ------------------------------------------------------------------------------------------------

ItemRaft::Component::Component(const math::Vector3D& start, const math::Vector3D& end, Symbol flySkeleton,
                               Symbol landSkeleton)
    : m_flight(start, end, 1.0f, 100.0f), m_flySkeleton(flySkeleton), m_landSkeleton(landSkeleton) {
    setPosition(start);
    if (island::Island* island = raftIsland()) island->runScriptAt(Symbol(u"raftComponentKnockedIntoAir"), start, true);
}

// The skeleton clock runs on after landing, so the land skeleton keeps animating. It is reset to 0
// once, on the frame the flight reports landing, so that animation starts from its beginning.
void ItemRaft::Component::update(float dt) {
    m_skeletonTime += dt;
    if (m_flight.landed) return;
    const bool landed = m_flight.advance(dt);
    setPosition(m_flight.point());
    if (!landed) return;
    m_skeletonTime = 0.0f;
    if (island::Island* island = raftIsland()) island->runScriptAt(Symbol(u"raftComponentAdded"), position(), true);
}

void ItemRaft::Component::draw(video::Canvas& canvas) {
    island::Island* island = raftIsland();
    if (!island) return;
    canvas.pushMatrix();
    canvas.translateVector2D(island->camera().project(position()));
    canvas.scaleVector2D(island->perspectiveScale(position()));
    ItemPicture(skeletonName(), nullptr, m_skeletonTime).draw(canvas);
    canvas.popMatrix();
}

// Undoes the projection and perspective scale to reach the picture's own space, then asks the
// skeleton at the current time which node is there; a hit needs nonzero alpha. Example: part
// projected at (400,300) with scale 0.5, click at (410,290), gives local (20,-20).
bool ItemRaft::Component::hitTest(const math::Vector2D& screenPoint) {
    island::Island* island = raftIsland();
    if (!island) return false;
    const math::Vector2D scale = island->perspectiveScale(position());
    // A zero scale would divide by zero below.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const math::Vector2D at = island->camera().project(position());
    const math::Vector2D local((screenPoint.x - at.x) / scale.x, (screenPoint.y - at.y) / scale.y);
    animation::Skeleton* picture = ItemPicture(skeletonName(), nullptr, m_skeletonTime).skeleton();
    Color color;
    return picture && picture->nodeAt(local, nullptr, color) && color.m_a > 0.0f;
}

// ---- the raft ----------------------------------------------------------------------------------------------

ItemRaft::~ItemRaft() = default;

bool ItemRaft::accepts(const Item& item) const {
    if (m_stage < 0 || m_stage >= FINISHED_STAGE) return false;
    return item.definitionName() == Symbol(raftPlace(m_stage).material);
}

// The item is deleted even when the raft is finished. Stage 1, for example, sends the part to the
// raft position plus (-55,25,0).
void ItemRaft::addComponent(Item* item) {
    if (!item) return;
    if (m_stage >= 0 && m_stage < FINISHED_STAGE) {
        const RaftPlace& place = raftPlace(m_stage);
        m_parts.push_back(std::make_unique<Component>(item->position(), position() + place.offset,
                                                      Symbol(place.fly), Symbol(place.land)));
        ++m_stage;
    }
    delete item;
}

bool ItemRaft::isAnyComponentFlying() const {
    return std::any_of(m_parts.begin(), m_parts.end(),
                       [](const std::unique_ptr<Component>& part) { return !part->hasLanded(); });
}

void ItemRaft::update(float dt) {
    for (const auto& part : m_parts) part->update(dt);
}

void ItemRaft::draw2D(video::Canvas& canvas) {
    for (const auto& part : m_parts) part->draw(canvas);
}

// Stage 0 means no part yet, so no shadow.
void ItemRaft::renderShadow(video::Canvas& canvas) {
    if (m_stage >= 1) Item::renderShadow(canvas);
}

bool ItemRaft::hitTest(const math::Vector2D& screenPoint) {
    for (const auto& part : m_parts)
        if (part->hitTest(screenPoint)) return true;
    return false;
}

bool ItemRaft::onClick(const math::Vector2D& screenPoint) {
    (void)screenPoint;
    return true;
}

}  // namespace item
