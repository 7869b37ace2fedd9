/*
 * Makes a launcher flower whose head holds an animal and fires it. The head's state follows a
 * cycle: OPEN, then ATTACHED once an animal occupies it, then LAUNCHING once the director accepts
 * a launch, and back to OPEN when the head animation has played or the animal leaves while
 * attached. Each state picks a head skeleton, and its play time restarts whenever that skeleton
 * changes. aimAt sets the head angle from a screen point, and launch turns the launch velocity by
 * that angle. Drawing and hit testing both build the same vine with makeVine and place the head at
 * headPoint.
 */
#include "item/ItemCannonFlower.h"

#include <algorithm>

#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "interaction/Director.h"
#include "interaction/GardenInteractions.h"
#include "interaction/InteractionManager.h"
#include "interaction/ItemHandlingInteractions.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemPicture.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

void ItemCannonFlowerDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const CANNON_FLOWER_READER = u"item::ItemCannonFlowerDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"minAngle"), bang::TYPE_NUM, m_minAngle, CANNON_FLOWER_READER);
    bang::lookup(dictionary, Symbol(u"maxAngle"), bang::TYPE_NUM, m_maxAngle, CANNON_FLOWER_READER);
    bang::lookup(dictionary, Symbol(u"stemLength"), bang::TYPE_NUM, m_stemLength, CANNON_FLOWER_READER);
}

Item* ItemCannonFlowerDefinition::createItem() { return new ItemCannonFlower(this); }

ItemCannonFlower::ItemCannonFlower(ItemCannonFlowerDefinition* definition)
    : Item(definition), m_flowerDefinition(definition) {
    // m_state starts as NO_STATE, so this call is not skipped by the equality check and the open
    // head skeleton gets set.
    setState(OPEN);
}

void ItemCannonFlower::setState(std::int32_t state) {
    static const char16_t* const CANNON_HEAD_SKELETONS[3] = {u"cannonFlowerOpen", u"cannonFlowerAttached",
                                                             u"cannonFlowerLaunch"};
    if (state == m_state) return;
    m_state = state;
    // NO_STATE or any value outside 0..2 gives a default Symbol, so no table entry is read out of
    // range.
    const Symbol head = state >= 0 && state < NO_STATE ? Symbol(CANNON_HEAD_SKELETONS[state]) : Symbol();
    // The head time restarts only when the skeleton really changes.
    if (!(head == m_headSkeleton)) {
        m_headSkeleton = head;
        m_headTime = 0.0f;
    }
}

void ItemCannonFlower::update(float dt) {
    Item::update(dt);
    m_headTime += dt;
    if (m_state != LAUNCHING) return;
    const animation::Skeleton* head = ItemPicture::skeletonNamed(m_headSkeleton);
    // A head without a skeleton counts as zero long, so the flower opens again on the next update.
    if ((head ? head->duration() : 0.0f) < m_headTime) setState(OPEN);
}

void ItemCannonFlower::onOccupantAdded(animal::Animal* animal) {
    Item::onOccupantAdded(animal);
    setState(ATTACHED);
}

void ItemCannonFlower::onOccupantRemoved(animal::Animal* animal) {
    Item::onOccupantRemoved(animal);
    // Only an attached flower reopens here; if the animal leaves during LAUNCHING, the launch
    // animation keeps playing.
    if (m_state == ATTACHED) setState(OPEN);
}

interaction::Interaction* ItemCannonFlower::interactionForAnimal(animal::Animal* animal) {
    interaction::InteractionQueryUseCannonFlower query;
    interaction::InteractionArgsAnimalItem request(animal, this);
    // The request is validated with INTERRUPT_NONE, and the result is null when the query rejects
    // it.
    interaction::InteractionArgs* accepted = query.validate(request, interaction::INTERRUPT_NONE);
    return accepted ? query.create(accepted, false) : nullptr;
}

math::Vector3D ItemCannonFlower::headPoint() const {
    math::Vector3D at = position();
    // Example: a stem of 50 and a kind scale of 2 put the head 100 above the item.
    at.y += m_flowerDefinition->stemLength() * m_flowerDefinition->scale();
    return at;
}

float ItemCannonFlower::aimAngle(const math::Vector2D& direction) {
    math::Vector2D unit = direction;
    unit.normalize();
    float angle = unit.angleTo(math::Vector2D(0.0f, 1.0f));
    // This folds the result into -180..180; for example, 270 becomes -90.
    if (angle > 180.0f) angle -= 360.0f;
    return angle;
}

void ItemCannonFlower::aimAt(const math::Vector2D& screenPoint) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return;
    const math::Vector2D head = island->camera().project(headPoint());
    // The upper bound is never below minAngle, which keeps std::clamp's lo <= hi rule. With min 30
    // and max 10, the angle is always 30.
    m_headAngle = std::clamp(aimAngle(screenPoint - head), m_flowerDefinition->minAngle(),
                             std::max(m_flowerDefinition->minAngle(), m_flowerDefinition->maxAngle()));
}

bool ItemCannonFlower::launch(animal::Animal* animal) {
    island::Island* island = island::Islands::instance().currentIsland();
    interaction::InteractionQuery* query =
        interaction::InteractionQueryRegistry::instance().find(Symbol(u"launch"));
    interaction::Director* director = island ? island->interactionManager().director() : nullptr;
    // The island, the "launch" query and the director are all needed; when one is missing, this
    // fails without changing state.
    if (!animal || !query || !director) return false;
    math::Vector2D velocity(0.0f, LAUNCH_SPEED);
    // The launch starts straight along +y at LAUNCH_SPEED (600) and is turned by the head angle;
    // its z is 0.
    velocity.rotate(m_headAngle);
    interaction::InteractionArgsLaunch request(animal, math::Vector3D(velocity.x, velocity.y, 0.0f));
    if (!director->requestInteraction(*query, request, interaction::INTERRUPT_USER)) return false;
    // The state changes only after the director accepts the request.
    setState(LAUNCHING);
    return true;
}

void ItemCannonFlower::makeVine(Billboard2D& vine) const {
    const float stem = m_flowerDefinition->stemLength();
    if (KorveldDatabase* database = db()) vine.setTexture(database->textureManager()->texture(Symbol(u"vine")));
    // The width works out to 96 and the height is the stem length. With the default stem of 50,
    // the v coordinate runs to 50/192, about 0.26, and u runs to 0.5.
    vine.setSize(math::Vector2D(128.0f * 1.5f * 0.5f, stem));
    vine.setCentered(false);
    vine.setCenter(math::Vector2D(48.0f, 0.0f));
    vine.setInitialScale(math::Vector2D(1.0f, 1.0f));
    vine.setInitialColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    vine.setTexCoord(0, math::Vector2D(0.0f, 0.0f));
    vine.setTexCoord(1, math::Vector2D(0.0f, stem / 192.0f));
    vine.setTexCoord(2, math::Vector2D(0.5f, stem / 192.0f));
    vine.setTexCoord(3, math::Vector2D(0.5f, 0.0f));
}

void ItemCannonFlower::draw2D(video::Canvas& canvas) {
    static const Symbol base(u"cannonFlowerBase");
    // The vine and the base are drawn in an unturned frame at the item's position. The head gets
    // its own frame at headPoint, rotated by the head angle about -z.
    pushFrame(canvas, position(), false);
    Billboard2D vine;
    makeVine(vine);
    vine.render(canvas);
    ItemPicture(base, nullptr, animationTime()).draw(canvas);
    popFrame(canvas);
    pushFrame(canvas, headPoint(), false);
    canvas.rotate(m_headAngle, 0.0f, 0.0f, -1.0f);
    ItemPicture(m_headSkeleton, nullptr, m_headTime).draw(canvas);
    popFrame(canvas);
}

bool ItemCannonFlower::hitTest(const math::Vector2D& screenPoint) {
    math::Vector2D at, scale;
    Color color;
    screenProjection(position(), at, scale, color);
    // A zero scale would divide by zero below, so it counts as a miss.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    math::Vector2D local = screenPoint - at;
    local = math::Vector2D(local.x / scale.x, local.y / scale.y);
    Billboard2D vine;
    makeVine(vine);
    Color texel;
    // Only a texel with alpha above zero counts as a vine hit.
    if (vine.hitTest(local, texel) && texel.m_a > 0.0f) return true;
    local.y -= m_flowerDefinition->stemLength();
    // Turning by the negative angle undoes the rotation used in draw2D, so the point lands in the
    // head skeleton's own frame.
    if (m_headAngle != 0.0f) local.rotate(-m_headAngle);
    return ItemPicture(m_headSkeleton, nullptr, m_headTime).hitTest(local, false);
}

}  // namespace item
