/*
 * Simulates the ball as a physics Structure3D with one atom, and the item follows that atom. The
 * constructor sizes the atom from the definition and adds the island constraint, sea gravity, sea
 * drag, shore waves and an optional land region. It also registers the ball as the structure's
 * bounce listener. Each frame, updateRest steps the structure and copies the atom's position into
 * the item, while collideWithAnimals pushes the ball against one shared capsule shaped as each
 * animal in turn. bounced turns each contact into an animal reaction, a pop, the onBounce script
 * and a squash. The squash is a decaying sine that screenProjection reads; resetTo puts the item
 * and the atom in the same place, at rest.
 */
#include "item/ItemBall.h"

#include <algorithm>
#include <cmath>

#include "animal/Animal.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/ItemHandlingInteractions.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Acceleration3DShoreWaves.h"
#include "item/Constraint3DIsland.h"
#include "item/Constraint3DRegion.h"
#include "item/ItemPicture.h"
#include "math/Atom3D.h"
#include "math/Bounce.h"
#include "math/GeometryOwner.h"
#include "math/WorldGeometry.h"
#include "math/Interpolation.h"
#include "physics/Acceleration3DGravitySea.h"
#include "physics/Drag3DSea.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The reader name passed to every lookup in this file.
const char16_t* const BALL_READER = u"item::ItemBallDefinition::read";
constexpr float BALL_SHORE_STRENGTH = 100.0f;
// 500 × 0.033 = 16.5. launch treats a velocity as the distance moved per step, so a kick moves
// 16.5 per step.
constexpr float BALL_KICK_SPEED = 500.0f * 0.033f;
// The sine's angular rate: one squash wobble takes 2π / 20 ≈ 0.31 seconds of squish time.
constexpr float BALL_SQUISH_FREQUENCY = 20.0f;

// This can be null when there is no current island, and every caller checks for that.
island::Island* ballIsland() { return island::Islands::instance().currentIsland(); }

void readBallNumber(const bang::Dictionary& dictionary, const char16_t* key, float& out) {
    bang::lookup(dictionary, Symbol(key), bang::TYPE_NUM, out, BALL_READER);
}

// A bool key: any symbol but `false` counts as true.
void readBallFlag(const bang::Dictionary& dictionary, const char16_t* key, bool& out) {
    Symbol value;
    // "true", "yes" and any other symbol give true. A missing key leaves the default as it is.
    if (bang::lookup(dictionary, Symbol(key), bang::TYPE_SYMBOL, value, BALL_READER)) out = value != Symbol(u"false");
}

void readBallBillboard(const bang::Dictionary& dictionary, const char16_t* key, std::unique_ptr<Billboard2D>& out) {
    bang::Dictionary description;
    // A missing key keeps the billboard already there, or null. A present key builds a new
    // billboard that replaces the old one.
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_DICT, description, BALL_READER)) return;
    out = std::make_unique<Billboard2D>();
    out->read(db(), description);
}

}  // namespace

// ---- the definition -------------------------------------------------------------------------------------

ItemBallDefinition::ItemBallDefinition() = default;

ItemBallDefinition::~ItemBallDefinition() = default;

void ItemBallDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    readBallNumber(dictionary, u"radius", m_radius);
    readBallNumber(dictionary, u"bounce", m_bounce);
    readBallNumber(dictionary, u"slide", m_slide);
    readBallNumber(dictionary, u"density", m_density);
    readBallNumber(dictionary, u"squishResting", m_squishResting);
    readBallNumber(dictionary, u"squishMin", m_squishMin);
    readBallNumber(dictionary, u"squishMax", m_squishMax);
    readBallFlag(dictionary, u"canPop", m_canPop);
    readBallNumber(dictionary, u"popThreshold", m_popThreshold);
    readBallFlag(dictionary, u"constrainToLand", m_constrainToLand);
    readBallBillboard(dictionary, u"gradient", m_gradient);
    readBallBillboard(dictionary, u"pattern", m_pattern);
    readBallBillboard(dictionary, u"highlight", m_highlight);
}

Item* ItemBallDefinition::createItem() { return new ItemBall(this); }

// ---- the ball ---------------------------------------------------------------------------------------------

ItemBall::ItemBall(ItemBallDefinition* definition) : Item(definition), m_kind(definition) {
    m_structure.setNumAtoms(1);
    physics::Atom3D& atom = *m_structure.atom(0);
    // The atom's radius includes the kind's scale; for example, radius 24 at scale 0.5 gives an
    // atom of radius 12.
    atom.radius = definition->radius() * definition->scale();
    atom.bounceFactor = definition->bounce();
    atom.slideFactor = definition->slide();
    atom.setDensity(definition->density());
    island::Island* island = ballIsland();
    // Without an island or its definition, the physics falls back to gravity 1000, sea level 0,
    // and water density and drag of 1.
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    const float seaLevel = ground ? ground->seaLevel() : 0.0f;
    static const Symbol landItems(u"landItems");
    m_structure.addConstraint(new Constraint3DIsland(this));
    m_structure.addAcceleration(new physics::Acceleration3DGravitySea(ground ? ground->gravity() : 1000.0f, seaLevel,
                                                                      ground ? ground->waterDensity() : 1.0f));
    m_structure.setDrag(new physics::Drag3DSea(seaLevel, ground ? ground->waterDrag() : 1.0f));
    m_structure.addAcceleration(new Acceleration3DShoreWaves(BALL_SHORE_STRENGTH, landItems));
    if (definition->constrainToLand()) m_structure.addConstraint(new Constraint3DRegion(landItems));
    // The ball bounces off every category of world geometry.
    m_structure.bounceMask = physics::WorldGeometry::CATEGORY_ALL;
    // Registering the ball sends each contact the structure finds to bounced.
    m_structure.addBounceListener(this);
}

ItemBall::~ItemBall() = default;

void ItemBall::update(float dt) {
    Item::update(dt);
    collideWithAnimals();
    // The squish clock runs even while the ball is held; squish() returns 0 then.
    m_squishTime += dt;
}

void ItemBall::collideWithAnimals() {
    island::Island* island = ballIsland();
    if (!island) return;
    for (island::Object* object = island->firstObject(); object; object = object->next()) {
        animal::Animal* animal = object->asAnimal();
        if (!animal || animal->isMarkedForRemoval()) continue;
        // The animal holding the ball does not collide with it.
        if (animal->hasItem(this)) continue;
        // A thrower of 0 is none (an object may have the number 0).
        if (throwerGuid() != 0 && static_cast<std::uint32_t>(animal->guid()) == throwerGuid()) continue;
        m_body.capsule = animal->bodyCapsule();
        m_body.setOwner(animal);
        // The one capsule is reshaped and handed to each animal in turn, so a bounce's geometry
        // owner names the animal struck.
        m_body.collideStructure(m_structure);
        // bounced may have popped the ball, and a removed ball tests no more animals.
        if (isMarkedForRemoval()) break;
    }
    // Clearing the owner stops the capsule from pointing at the last animal tested.
    m_body.setOwner(nullptr);
}

void ItemBall::updateRest(float dt) {
    // A held ball does not simulate; setPosition drags the atom along with the item.
    if (isHeld()) return;
    physics::Atom3D& atom = *m_structure.atom(0);
    const math::Vector3D before = atom.position;
    // The structure gets both the frame step and dt; without a Framework, dt serves as both.
    const float reference = Framework::exists() ? Framework::instance()->frameStep() : dt;
    m_structure.update(reference, dt);
    const math::Vector3D after = atom.position;
    // dx is taken against the item's old position, so it must be read before Item::setPosition
    // below.
    const float dx = after.x - position().x;
    Item::setPosition(after);
    // The turn is the distance moved over the circumference, times 360 degrees. For example,
    // radius 24 gives a circumference of ≈150.8, so dx 15.08 turns the ball 36 degrees.
    if (dx != 0.0f && m_kind->radius() > 0.0f) setRotation(rotation() + dx / (2.0f * 3.14159265358979f * m_kind->radius()) * 360.0f);
    splash(before, after, atom.radius);
    // A step of less than 5 (squared length under 25) forgets the thrower, and from then on the
    // ball can hit that animal too.
    if ((atom.position - atom.previousPosition).lengthSquared() < 25.0f) setThrowerGuid(0);
}

float ItemBall::squish() const {
    if (isHeld()) return 0.0f;
    // The amplitude shrinks by 0.75 per second until it reaches zero; for example, 0.35 has died
    // out after ≈0.47 seconds. After that, squish is just squishResting.
    return std::max(0.0f, m_squishAmount - 0.75f * m_squishTime) * std::sin(m_squishFrequency * m_squishTime) +
           m_kind->squishResting();
}

void ItemBall::startSquish(float amount) {
    m_squishAmount = amount;
    m_squishFrequency = BALL_SQUISH_FREQUENCY;
    // Restarting the clock starts the wobble again from its full amplitude.
    m_squishTime = 0.0f;
}

void ItemBall::screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint, math::Vector2D& scale,
                                Color& color) {
    Item::screenProjection(worldPoint, screenPoint, scale, color);
    const float s = squish();
    scale.x *= 1.0f + s;
    // A positive squish widens the ball and flattens it by the same amount; for example, 0.1 gives
    // 1.1 by 0.9.
    scale.y *= 1.0f - s;
    const Billboard2D* sized = m_kind->gradient() ? m_kind->gradient() : m_kind->pattern();
    // The scale maps the billboard's width onto the diameter; for example, a width of 64 with
    // radius 24 gives 48 / 64 = 0.75. A zero width leaves the scale as it is.
    if (sized && sized->size().x != 0.0f) scale *= 2.0f * m_kind->radius() / sized->size().x;
}

void ItemBall::draw2D(video::Canvas& canvas) {
    pushFrame(canvas, position(), false);
    if (m_kind->gradient()) m_kind->gradient()->render(canvas);
    if (m_kind->pattern()) {
        canvas.pushMatrix();
        // Only the pattern turns, and its angle is negated when the item faces LEFT.
        canvas.rotate(orientation() == LEFT ? -rotation() : rotation(), 0.0f, 0.0f, -1.0f);
        m_kind->pattern()->render(canvas);
        canvas.popMatrix();
    }
    if (m_kind->highlight()) m_kind->highlight()->render(canvas);
    popFrame(canvas);
}

bool ItemBall::hitTest(const math::Vector2D& screenPoint) {
    math::Vector2D local;
    // A point that cannot be brought into the item's frame does not hit.
    if (!toItemFrame(screenPoint, local)) return false;
    Billboard2D* picture = m_kind->gradient() ? m_kind->gradient()
                                              : (m_kind->pattern() ? m_kind->pattern() : m_kind->highlight());
    // The billboard is wrapped in a picture at time 0 so that it takes the picture's hit test.
    return picture && ItemPicture(Symbol::empty(), picture, 0.0f).hitTest(local, false);
}

void ItemBall::setPosition(const math::Vector3D& position) {
    Item::setPosition(position);
    // Keeping the atom under the held item means that physics starts from the right place after a
    // drop.
    if (isHeld()) m_structure.atom(0)->placeAt(this->position());
}

void ItemBall::resetTo(const math::Vector3D& point) {
    Item::setPosition(point);
    m_structure.atom(0)->placeAt(position());
    // Velocity is position minus previousPosition (see launch), so setting them equal after the
    // constraints have moved the atom leaves it at rest.
    m_structure.satisfyConstraints();
    for (unsigned i = 0; i < m_structure.numAtoms(); ++i) {
        physics::Atom3D& atom = *m_structure.atom(i);
        atom.previousPosition = atom.position;
    }
}

void ItemBall::onInsert() {
    Item::onInsert();
    // A newly inserted ball starts at rest where it was placed.
    resetTo(position());
}

void ItemBall::settle() {
    math::Vector3D at = position();
    island::Island* island = ballIsland();
    if (island && island->definition())
        at.y = island->definition()->surfaceHeight(at) + m_kind->radius() * m_kind->scale();
    resetTo(at);
}

void ItemBall::onPlayMode() {
    Item::onPlayMode();
    settle();
}

void ItemBall::onShopMode() {
    Item::onShopMode();
    settle();
}

bool ItemBall::onClick(const math::Vector2D& screenPoint) {
    island::Island* island = ballIsland();
    const math::Vector2D q = island ? island->camera().project(position()) : math::Vector2D(0.0f, 0.0f);
    // The vector points from the click toward the ball's screen point, with a depth of 5. For
    // example, ball at (100, 200) and click at (110, 200) give (-10, 0, 5), which becomes ≈(-14.8,
    // 0, 7.4) at 16.5.
    math::Vector3D v(q.x - screenPoint.x, q.y - screenPoint.y, 5.0f);
    // If the ball is farther in z than the centre of the animal area, the depth flips, so the kick
    // heads back toward that centre.
    if (island && island->definition() && island->definition()->animalArea().center.z < position().z) v.z = -v.z;
    v.normalize();
    v *= BALL_KICK_SPEED;
    launch(v);
    startSquish(m_kind->squishMin());
    return Item::onClick(screenPoint);
}

void ItemBall::launch(const math::Vector3D& velocity) {
    physics::Atom3D& atom = *m_structure.atom(0);
    // The velocity is stored as the last step's displacement.
    atom.previousPosition = atom.position - velocity;
}

void ItemBall::onPickedUp(animal::Animal* animal) {
    Item::onPickedUp(animal);
    // A pickup ends any squash still running.
    m_squishAmount = 0.0f;
}

void ItemBall::onDropped(animal::Animal* animal) {
    Item::onDropped(animal);
    // The ball drops at rest from where it was held.
    resetTo(position());
}

void ItemBall::bounced(physics::Bounce& bounce) {
    static const Symbol pop(u"pop");
    static const Symbol onBounce(u"onBounce");
    physics::GeometryOwner* owner = bounce.geometry ? bounce.geometry->owner() : nullptr;
    // A bounce off island geometry has no animal owner, so struck is null.
    auto* struck = dynamic_cast<animal::Animal*>(owner);
    // The struck animal reacts as its island's director lets it.
    interaction::Director* director = struck ? interaction::Interaction::director() : nullptr;
    if (director) {
        interaction::InteractionQueryHitByItem hitByItem;
        interaction::InteractionArgsHitByItem hit(struck, this, bounce.incomingSpeed);
        director->requestInteraction(hitByItem, hit, interaction::INTERRUPT_REACTION);
    }
    // A pop takes precedence: the ball is removed, and no script or squash follows. With canPop
    // and a threshold of 0, every bounce pops.
    if (m_kind->canPop() && m_kind->popThreshold() <= bounce.incomingSpeed) {
        if (hasScript(pop)) runScript(pop, bang::Dictionary());
        markForRemoval();
        return;
    }
    // Grazing bounces (45 degrees or less) and slow ones (speed 5 or less) give no script and no
    // squash.
    if (bounce.angle <= 45.0f || bounce.incomingSpeed <= 5.0f) return;
    if (hasScript(onBounce)) {
        math::Vector3D contact = bounce.normal;
        // This is the point on the ball's surface opposite the normal, at the scaled radius.
        contact *= -m_kind->radius() * m_kind->scale();
        contact += position();
        island::Island* island = ballIsland();
        const float seaLevel = island && island->definition() ? island->definition()->seaLevel() : 0.0f;
        bang::Dictionary arguments;
        arguments.insert(Symbol(u"contactWorldPosition"), contact.toArray());
        arguments.insert(Symbol(u"contactScreenPosition"),
                         (island ? island->camera().project(contact) : math::Vector2D()).toArray());
        // The contact counts as underwater when it lies below sea level.
        arguments.insert(Symbol(u"underwater"), bang::Token::fromBool(seaLevel > contact.y));
        arguments.insert(Symbol(u"hitAnimal"), bang::Token::fromBool(struck != nullptr));
        runScript(onBounce, arguments);
    }
    // Speed 30 or more gives squishMax. For example, speed 15 gives 0.2 + 0.5 × 0.15 = 0.275.
    startSquish(math::lerp(m_kind->squishMin(), m_kind->squishMax(), std::clamp(bounce.incomingSpeed / 30.0f, 0.0f, 1.0f)));
}

}  // namespace item
