/*
 * Runs a live item on an island. The constructor builds the item's own copies of its definition's
 * collision shapes, attach lines and drawing layers, and placeParts keeps them at the item's
 * position, rotation, scale and facing whenever a setter changes one. Each frame, update advances
 * the reveal, the fall onto the terrain rest height, the particles and the fade. Script hooks run
 * through the item database's script manager, and the saved definition name lets restore rebuild
 * the right kind before reading the rest.
 */
#include "item/Item.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "interaction/InteractionAwaitUser.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/AttachLine.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/MatrixStack.h"
#include "math/Sphere.h"
#include "math/WorldGeometry.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"

namespace item {

namespace {

const Symbol& itemDefinitionKey() {
    static const Symbol key(u"definition");
    return key;
}
const Symbol& itemTaskSandDollarsKey() {
    static const Symbol key(u"taskSandDollars");
    return key;
}

// A name counts only when it has text and that text is not empty; a null symbol and an empty
// symbol both mean none.
bool isNamed(Symbol name) { return name.text() && name.text()[0]; }

island::Island* itemIsland() { return island::Islands::instance().currentIsland(); }

// The fade an occlusion level asks for.
float fadeTarget(std::int32_t level) {
    // Negative levels also reach the default and give 0.
    switch (level) {
        case 0:
            return 1.0f;
        case 1:
            return 0.2f;
        case 2:
            return 0.1f;
        default:
            return 0.0f;
    }
}

}  // namespace

Item::Item(ItemDefinition* definition) : m_definition(definition) {
    // Without a definition the item gets no skeleton, particles, shapes, lines or layers, and is
    // not placed.
    if (!definition) return;
    if (isNamed(definition->skeletonName())) setSkeleton(definition->skeletonName());
    if (isNamed(definition->particleSystemName()))
        m_particleSystem.reset(createParticleSystem(Database::defaultDatabase(), definition->particleSystemName()));
    for (unsigned i = 0; i < definition->geometryCount(); ++i) {
        const GeometryDefinition& shape = definition->geometry(i);
        // The item owns a clone of the definition's shape, so placing it moves only this item's
        // copy.
        m_geometries.push_back(ItemGeometry{&shape, std::unique_ptr<physics::WorldGeometry>(shape.shape().clone())});
    }
    for (unsigned i = 0; i < definition->attachLineCount(); ++i)
        m_attachLines.push_back(std::make_unique<AttachLine>(&definition->attachLine(i), this));
    for (unsigned i = 0; i < definition->renderLayerCount(); ++i)
        m_renderLayerProxies.push_back(std::make_unique<RenderLayerProxy>(*this, i));
    // Places the new parts once here, since the setters only place them on a change.
    placeParts();
}

// Handles are cleared in the destructor body, before any member is destroyed, so no handle keeps
// pointing at a half-destroyed item.
Item::~Item() { clearHandles(); }

Symbol Item::typeName() const {
    static const Symbol type(u"item");
    return type;
}

Symbol Item::definitionName() const { return m_definition ? m_definition->name() : Symbol(); }

bool Item::isGroundLayer() const { return m_definition && m_definition->isGroundLayer(); }

bool Item::makesRipples() const { return !m_definition || m_definition->ripple(); }

String Item::displayName() const { return m_definition ? m_definition->displayName() : String(); }

bool Item::isPickUpable() const { return m_definition && m_definition->isPickUpable(); }

bool Item::isOrdinary() const { return !m_special; }

bool Item::isTinted() const { return true; }

// ---- every frame ------------------------------------------------------------------------------------

void Item::update(float dt) {
    island::Object::update(dt);
    // The kind's own update runs before the item's reveal, rest, particles and fade.
    if (m_definition) m_definition->update(*this, dt);
    m_revealTime += dt;
    // The time keeps counting while shown and restarts only here or in setRevealing. For example,
    // dt 0.3 twice gives 0.6, which ends the reveal.
    if (m_revealState == REVEALING && m_revealTime >= 0.5f) {
        m_revealState = SHOWN;
        m_revealTime = 0.0f;
    }
    updateRest(dt);
    if (m_particleSystem) m_particleSystem->update(dt);
    const float target = fadeTarget(m_occlusionLevel);
    // Moves toward the target at 1.0 per second without overshooting. For example, fade 1.0 at
    // level 1 with dt 0.5 gives max(0.5, 0.2) = 0.5, then 0.2 on the next frame.
    m_fade = m_fade < target ? std::min(m_fade + dt, target) : std::max(m_fade - dt, target);
    // A special, kept-in-view, free item with a home goes back there as soon as it is off the
    // screen or outside the island bounds.
    if (m_special && m_keepInView && m_hasHomePosition && !m_held && !(isOnScreen() && isInsideIslandBounds()))
        setPosition(m_homePosition);
}

void Item::updateRest(float dt) {
    island::Island* island = itemIsland();
    // A held item, one without a kind, or one with no current island or island definition neither
    // falls nor is lifted.
    if (m_held || !m_definition || !island || !island->definition()) return;
    const island::IslandDefinition& ground = *island->definition();
    math::Vector3D p = position();
    // The terrain height is asked again only when the ground, its change counter or the exact
    // position bytes differ; an item at rest reuses the cached height.
    if (m_restGround != &ground || m_restGroundChange != island::IslandDefinition::groundChangeCount() ||
        std::memcmp(&m_restGroundPoint, &p, sizeof p) != 0) {
        m_restGround = &ground;
        m_restGroundChange = island::IslandDefinition::groundChangeCount();
        m_restGroundPoint = p;
        m_restGroundHeight = ground.height(p);
    }
    // The rest height scales with the kind: terrain 10, rest height 4 and scale 0.5 give restY 12.
    const float restY = m_restGroundHeight + m_definition->restHeight() * m_definition->scale();
    // Fall speed grows by gravity times dt each frame. It is kept between frames and reset only
    // when freeResolveUp lifts the item.
    if (restY < p.y && m_definition->freeFall()) {
        m_fallSpeed += ground.gravity() * dt;
        p.y -= dt * m_fallSpeed;
    }
    // This check comes after the fall, so a frame that drops below restY is snapped back onto it
    // in the same frame.
    if (restY >= p.y && m_definition->freeResolveUp()) {
        p.y = restY;
        m_fallSpeed = 0.0f;
    }
    setPosition(p);
}

void Item::setRevealing() {
    m_revealState = REVEALING;
    m_revealTime = 0.0f;
}

void Item::setHomePosition(const math::Vector3D& position) {
    m_hasHomePosition = true;
    m_homePosition = position;
}

// ---- where it stands ----------------------------------------------------------------------------------

void Item::setPosition(const math::Vector3D& position) {
    const bool changed = !(position == this->position());
    island::Object::setPosition(position);
    if (changed) placeParts();
}

void Item::setOrientation(std::int32_t orientation) {
    const bool changed = orientation != this->orientation();
    island::Object::setOrientation(orientation);
    if (changed) placeParts();
}

void Item::setRotation(float degrees) {
    const bool changed = degrees != rotation();
    island::Object::setRotation(degrees);
    if (changed) placeParts();
}

// Each shape gets the position, the rotation about -z, the kind's scale (1 without a kind) and a
// mirror when facing left. Each line then places itself from the item.
void Item::placeParts() {
    const float scale = m_definition ? m_definition->scale() : 1.0f;
    for (ItemGeometry& geometry : m_geometries) {
        physics::ShapeTransform& transform = geometry.shape->transform;
        transform.translation = position();
        transform.axis = math::Vector3D(0.0f, 0.0f, -1.0f);
        transform.angle = rotation();
        transform.scale = scale;
        transform.flipX = orientation() == LEFT;
    }
    for (const auto& line : m_attachLines) line->place(*this);
}

physics::WorldGeometry* Item::collisionShape(unsigned index) const {
    return index < m_geometries.size() ? m_geometries[index].shape.get() : nullptr;
}

bool Item::touchesSphere(const math::Sphere& sphere) const {
    for (const ItemGeometry& geometry : m_geometries)
        if (geometry.shape->intersectsSphere(sphere)) return true;
    return false;
}

void Item::keepSphereOut(math::Sphere& sphere) {
    // Each shape pushes from the center left by the previous shape, so the result depends on the
    // shape order.
    for (const ItemGeometry& geometry : m_geometries) sphere.center = geometry.shape->pushOut(sphere, sphere.center);
}

AttachLine* Item::attachLineNamed(Symbol name) const {
    for (const auto& line : m_attachLines)
        if (line->name() == name) return line.get();
    return nullptr;
}

bool Item::isOwnAttachLine(const island::WorldPathNode* node) const {
    // Only attach-line nodes can match; the pointer comparison then tells whether the node is one
    // of this item's lines.
    if (!node || node->kind() != island::WorldPathNode::ATTACH_LINE) return false;
    for (const auto& line : m_attachLines)
        if (line.get() == node) return true;
    return false;
}

math::Vector3D Item::nodePosition(Symbol nodeName) {
    animation::Skeleton* picture = skeleton();
    if (picture) {
        // The skeleton is posed at the item's animation time before its node matrix is read.
        picture->pose(animationTime());
        if (const animation::Node* node = picture->node(nodeName)) {
            math::MatrixStack world;
            world.push();
            world.translate(position());
            // The transform is built in placeParts order: translate, turn about -z, scale x and y
            // by the kind's scale (z stays 1), then mirror x when facing left.
            if (rotation() != 0.0f) world.rotate(math::Vector3D(0.0f, 0.0f, -1.0f), rotation());
            const float scale = m_definition ? m_definition->scale() : 1.0f;
            world.scale(scale, scale, 1.0f);
            if (orientation() == LEFT) world.scale(-1.0f, 1.0f, 1.0f);
            return world.top().transformPoint(node->matrix().transformPoint(math::Vector3D()));
        }
    }
    error::warning(
        u"source/item/Item.cpp", __LINE__, "item::Item::nodePosition",
        u"Node '" + nodeName.toNonNullString() + u"' not found in skeleton '" + skeletonName().toNonNullString() + u"'",
        false);
    return position();
}

// ---- animals and the player ----------------------------------------------------------------------------

void Item::onOccupantAdded(animal::Animal* animal) { (void)animal; }

void Item::onOccupantRemoved(animal::Animal* animal) { (void)animal; }

interaction::Interaction* Item::interactionForAnimal(animal::Animal* animal) {
    if (!animal) return nullptr;
    interaction::InteractionQueryAwaitUser query;
    interaction::InteractionArgsAnimal request(animal);
    // Null when the query refuses the animal; otherwise the accepted arguments create the
    // interaction.
    interaction::InteractionArgs* accepted = query.validate(request, interaction::INTERRUPT_NONE);
    return accepted ? query.create(accepted, false) : nullptr;
}

void Item::launch(const math::Vector3D& velocity) { (void)velocity; }

void Item::onPickedUp(animal::Animal* animal) {
    (void)animal;
    m_held = 1;
}

void Item::onDropped(animal::Animal* animal) {
    (void)animal;
    m_held = 0;
    if (m_definition && m_definition->resetRotationOnRelease()) setRotation(0.0f);
}

bool Item::acceptsMallet() const { return false; }

bool Item::canBeWatered() const { return false; }

void Item::onHitWithMallet() {}

void Item::onWatered() {}

std::int32_t Item::sellPrice() const {
    const auto cost = static_cast<std::uint32_t>(m_definition ? m_definition->cost() : 0);
    // The cost is read as unsigned, scaled by 0.25, raised to at least 1 and rounded up. Cost 10
    // gives ceil(2.5) = 3; cost 0 or no kind gives 1.
    return static_cast<std::int32_t>(std::ceil(std::max(1.0, static_cast<double>(cost) * 0.25)));
}

// ---- scripts -----------------------------------------------------------------------------------------------

void Item::onInsert() {
    if (m_definition) m_definition->runOnInsert(*this);
}

void Item::onRemove() {
    if (m_definition) m_definition->runOnRemove(*this);
}

bool Item::onClick(const math::Vector2D& screenPoint) {
    (void)screenPoint;
    if (m_definition) m_definition->runOnClick(*this);
    return false;
}

bool Item::hasScript(Symbol name) const { return m_definition && m_definition->hasScript(name); }

bang::Array Item::script(Symbol name) const { return m_definition ? m_definition->script(name) : bang::Array(); }

void Item::runScript(Symbol hook, const bang::Dictionary& arguments) { runScriptAt(hook, position(), arguments); }

void Item::runScriptAt(Symbol hook, const math::Vector3D& worldPoint, const bang::Dictionary& arguments) {
    static const Symbol guidKey(u"guid");
    static const Symbol worldPositionKey(u"worldPosition");
    static const Symbol screenPositionKey(u"screenPosition");
    // A missing hook is skipped quietly, as is a process the manager fails to spawn.
    if (!hasScript(hook)) return;
    bang::ScriptManager& manager = ItemDatabase::instance().itemManager();
    bang::Interpreter* process = manager.spawn(hook, script(hook));
    if (!process) return;
    island::Island* island = itemIsland();
    bang::Dictionary pairs;
    pairs.insert(guidKey, bang::Token(static_cast<float>(guid())));
    pairs.insert(worldPositionKey, worldPoint.toArray());
    pairs.insert(screenPositionKey, island ? island->camera().project(worldPoint).toArray() : math::Vector2D().toArray());
    pairs.merge(arguments);
    process->push(bang::Token(pairs));
    manager.runToCompletion(process);
}

void Item::splash(const math::Vector3D& from, const math::Vector3D& to, float radius) {
    static const Symbol down(u"itemSplashDown");
    static const Symbol up(u"itemSplashUp");
    static const Symbol radiusKey(u"radius");
    island::Island* island = itemIsland();
    // Moves whose squared length is under 1 make no splash.
    if ((to - from).lengthSquared() < 1.0f || !island || !island->definition()) return;
    const island::IslandDefinition& ground = *island->definition();
    const float seaLevel = ground.seaLevel();
    // Where the line from `from` to `to`, both moved up by the offset, meets the sea line.
    auto runAtCrossing = [&](Symbol procedure, float offset) {
        math::Vector3D a = from;
        math::Vector3D b = to;
        a.y += offset;
        b.y += offset;
        math::Vector3D crossing = b - a;
        // Interpolates from a to b at the sea line: a.y 10, b.y -10 and sea 0 give factor 0.5, the
        // midpoint. The callers' conditions keep b.y - a.y non-zero.
        crossing *= (seaLevel - a.y) / (b.y - a.y);
        crossing += a;
        const island::Region* region = ground.regionAtPoint(crossing);
        if (!region || !region->isWater()) return;
        bang::Dictionary arguments;
        arguments.insert(radiusKey, bang::Token(radius));
        island->runScriptAt(procedure, crossing, true, arguments);
    };
    // Down fires when the bottom (y - radius) was above the sea and is now at or below it. Up
    // fires when the top (y + radius) was below it and is now at or above it.
    if (seaLevel < from.y - radius && seaLevel >= to.y - radius) runAtCrossing(down, -radius);
    if (seaLevel > from.y + radius && seaLevel <= to.y + radius) runAtCrossing(up, radius);
}

// ---- saved form ----------------------------------------------------------------------------------------------

void Item::read(const bang::Dictionary& dictionary) {
    island::Object::read(dictionary);
    unsigned sandDollars = 0;
    // The sand dollars stay unchanged when the key is missing or not a number.
    if (bang::lookup(dictionary, itemTaskSandDollarsKey(), bang::TYPE_NUM, sandDollars, u"item::Item::read"))
        m_taskSandDollars = sandDollars;
}

void Item::write(bang::Dictionary& dictionary) const {
    island::Object::write(dictionary);
    dictionary.insert(itemDefinitionKey(), bang::Token(definitionName()));
    // Zero is left out, and read leaves the field as it is when the key is missing.
    if (m_taskSandDollars != 0)
        dictionary.insert(itemTaskSandDollarsKey(), bang::Token(static_cast<float>(m_taskSandDollars)));
}

Item* Item::restore(const bang::Dictionary& dictionary) {
    Symbol name;
    ItemDefinition* definition = nullptr;
    if (bang::lookup(dictionary, itemDefinitionKey(), bang::TYPE_SYMBOL, name, u"item::Item::restore"))
        definition = ItemDatabase::instance().definition(name);
    // Covers a missing key, a wrong type and a name the database does not know.
    if (!definition) {
        error::warning(
            u"source/item/Item.cpp", __LINE__, "item::Item::restore",
            u"A saved item names no known item definition ('" + name.toNonNullString() + u"'); it is left out.", false);
        return nullptr;
    }
    // The kind creates the item, possibly a derived type, and the object keys and sand dollars are
    // then read into it. A null item is returned as is.
    Item* item = definition->createItem();
    if (item) item->read(dictionary);
    return item;
}

}  // namespace item
