/*
 * Runs one animal on the island. Each frame it advances the scene object, head, script manager,
 * front behaviour and carried items, and advances the animal's needs only on the home screen.
 * Drawing poses the current action's skeleton in a screen frame built from position, rotation,
 * definition scale and perspective. It swaps in the animal's own head and puts carried items in
 * place of, or after, their nodes. Movement searches the world path graph, builds an AnimalPath
 * from the found links and runs it, replanning or cancelling when nodes change. Behaviours queue
 * with only the front one begun, and accessory records are owned and either dropped onto the
 * island or deleted.
 */
#include "animal/Animal.h"

#include <algorithm>
#include <cmath>

#include "animal/Accessory.h"
#include "animal/AccessoryAttachment.h"
#include "animal/Action.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "animal/AnimalPath.h"
#include "animal/AnimalText.h"
#include "animal/Behavior.h"
#include "animal/Motion.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bindings/EngineBuiltins.h"
#include "framework/VideoServices.h"
#include "interaction/Interaction.h"
#include "island/Area.h"
#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/WorldPathSearch.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Ballistics.h"
#include "math/Constraint.h"
#include "math/MatrixStack.h"
#include "math/Random.h"
#include "math/Sphere.h"
#include "misc/Log.h"
#include "screen/ScreenManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace animal {

namespace {

// Each symbol is built on its first call and shared by every later call.
const Symbol& headNodeName() {
    static const Symbol name(u"head");
    return name;
}
const Symbol& heldAttachment() {
    static const Symbol name(u"heldItem");
    return name;
}
const Symbol& defaultAction() {
    static const Symbol name(u"default");
    return name;
}
const Symbol& monkeyName() {
    static const Symbol name(u"monkey");
    return name;
}

island::Island* currentIsland() { return island::Islands::instance().currentIsland(); }

// translate(at) rotate(degrees about (0, 0, -1)) scale(sx, sy, 1), mirrored
// in x when asked, and its inverse (the identity when a scale is 0).
void buildFrame(const math::Vector3D& at, float degrees, float sx, float sy, bool mirrored, math::Matrix& frame,
                math::Matrix* inverse) {
    static const math::Vector3D axis(0.0f, 0.0f, -1.0f);
    math::MatrixStack forward;
    forward.loadIdentity();
    forward.translate(at);
    forward.rotate(axis, degrees);
    forward.scale(sx, sy, 1.0f);
    // The mirror comes last on the stack, so it flips the local x axis before scale, rotation and
    // translation apply.
    if (mirrored) forward.scale(-1.0f, 1.0f, 1.0f);
    frame = forward.top();
    if (!inverse) return;
    inverse->setIdentity();
    // A zero scale cannot be undone, so the inverse stays the identity set just above.
    if (sx == 0.0f || sy == 0.0f) return;
    math::MatrixStack backward;
    backward.loadIdentity();
    // The inverse stacks the steps in reverse order with inverted values, the mirror being its own
    // inverse. For example, at (100, 50, 0), 0 degrees and scale 2, the forward frame takes local
    // (1, 1) to (102, 52), and this matrix takes (102, 52) back to (1, 1).
    if (mirrored) backward.scale(-1.0f, 1.0f, 1.0f);
    backward.scale(1.0f / sx, 1.0f / sy, 1.0f);
    backward.rotate(axis, -degrees);
    backward.translate(math::Vector3D(-at.x, -at.y, -at.z));
    *inverse = backward.top();
}

math::Matrix translation(const math::Vector2D& offset) {
    math::Matrix matrix;
    matrix.setTranslation(offset.x, offset.y, 0.0f);
    return matrix;
}

Symbol itemName(const Accessory* accessory) {
    return accessory->item() ? accessory->item()->definitionName() : Symbol();
}

// An action includes the accessory's item (by its definition name).
bool includes(const Action* action, const Accessory* accessory) {
    return action && action->includesAccessory(itemName(accessory));
}

}  // namespace

// Points from the object towards the animal, stretched to the given length. For example, an animal
// at (30, 0, 40), an object at the origin and a distance of 10 give (6, 0, 8). When both share a
// position there is no direction, so +x is used.
math::Vector3D approachOffset(const Animal& animal, const island::Object& object, float distance) {
    math::Vector3D offset = animal.position() - object.position();
    const float length = offset.length();
    if (length == 0.0f) return math::Vector3D(distance, 0.0f, 0.0f);
    offset *= distance / length;
    return offset;
}

// ---- life ------------------------------------------------------------------------------------

Animal::Animal(AnimalDefinition* definition) : m_definition(definition), m_head(definition->head()) {
    // With no accessories yet, accessorizedAction leaves the name as it is, so this picks the
    // definition's default action and its skeleton.
    selectAction(defaultAction());
    constructScriptManager();
}

Animal::~Animal() {
    // The owned parts are released in a fixed order. Accessory records then delete their items,
    // and queued behaviours are deleted without end() being called.
    m_scriptManager.reset();
    m_route.reset();
    m_motion.reset();
    for (Accessory* accessory : m_accessories) delete accessory;
    m_accessories.clear();
    for (Behavior* behavior : m_behaviors) delete behavior;
    m_behaviors.clear();
}

void Animal::constructScriptManager() {
    // The prelude library loads before the main script library. Each path is the default
    // database's folder plus the library name, or the bare name when there is no database.
    static const char16_t* const libraries[] = {u"/config/preludeScripts.!", u"/config/scripts.!"};
    Database* database = Database::defaultDatabase();
    // The manager's name is the definition name followed by the object's guid; for example, monkey
    // with guid 7 gives monkey7.
    const String name = nameText(m_definition->name()) + string::fromInt(guid());
    m_scriptManager =
        std::make_unique<bang::ScriptManager>(database ? database->scriptManagers() : nullptr, Symbol(name.text()));
    // Engine builtins and then game builtins are registered before any library loads.
    bindings::registerEngineBuiltins(m_scriptManager->system(), false);
    island::gameServices().registerGameBuiltins(m_scriptManager->system(), false);
    const String folder = database ? database->path() : String();
    for (const char16_t* library : libraries) {
        const String path = folder + library;
        // A library that fails to load is logged, and the rest still load; the animal keeps
        // whatever scripts did load.
        if (!m_scriptManager->loadScriptLibrary(path))
            logReportf(u"animal::Animal::constructScriptManager: the script library %s did not load for %s",
                       path.text(), name.text());
    }
}

Symbol Animal::typeName() const {
    static const Symbol type(u"animal");
    return type;
}

// ---- the frame ---------------------------------------------------------------------------------

void Animal::update(float dt) {
    static const Symbol home(u"home");
    // The base object updates first, then the head follows the skeleton pose.
    island::Object::update(dt);
    // The head tracks only while the current action draws the animal's own head in place of the
    // skeleton's head node.
    if (m_action && m_action->swapsHead()) updateHead(dt);
    // Both clocks grow every frame; setCurrentNode resets the time on node, and selectAction
    // resets the action time on a change.
    m_timeOnNode += dt;
    m_actionTime += dt;
    m_scriptManager->update(20, dt);
    if (Behavior* front = currentBehavior()) front->update(dt);
    // Accessories are placed on the posed skeleton before each item's own update runs. Placing can
    // remove records whose node is missing, so the next loop reads the size afresh.
    positionAccessories();
    for (std::size_t i = 0; i < m_accessories.size(); ++i) m_accessories[i]->update(dt);
    // Needs advance only while the screen manager's current screen is named home; elsewhere the AI
    // does not update.
    if (screen::ScreenManager::instance()->currentName() == home)
        if (AnimalAI* needs = ai()) needs->update(*this, dt);
}

void Animal::updateHead(float dt) {
    if (animation::Skeleton* body = skeleton()) {
        // Posing first makes the head node's matrices match the current animation time.
        body->pose(animationTime());
        if (animation::Node* node = body->node(headNodeName())) {
            math::Matrix world, worldInverse, screen, screenInverse;
            worldFrame(world, &worldInverse);
            screenFrame(screen, &screenInverse);
            // The head gets the node's matrix in both world and screen space, each with its
            // inverse. The world pair is frame × node and node⁻¹ × frame⁻¹, so points can be
            // carried either way.
            m_head.setNodeMatrices(world * node->matrix(), node->inverseMatrix() * worldInverse,
                                   screen * node->matrix(), node->inverseMatrix() * screenInverse);
        }
    }
    const Behavior* front = currentBehavior();
    // The head looks only at the target of a front behaviour that is running and has one;
    // otherwise looking is switched off every frame.
    if (!front || !front->isRunning() || !front->hasLookTarget()) {
        m_head.setLooking(false);
    } else {
        m_head.setLooking(true);
        m_head.setLookTarget(front->lookTarget());
    }
    m_head.update(dt);
}

// Uses a uniform definition scale; facing LEFT mirrors in x, so a left-facing animal draws as the
// right-facing one flipped.
void Animal::worldFrame(math::Matrix& frame, math::Matrix* inverse) const {
    const float scale = m_definition->scale();
    buildFrame(position(), rotation(), scale, scale, orientation() == LEFT, frame, inverse);
}

void Animal::screenFrame(math::Matrix& frame, math::Matrix* inverse) const {
    island::Island* island = currentIsland();
    // With no current island there is no camera, so both matrices fall back to the identity.
    if (!island) {
        frame.setIdentity();
        if (inverse) inverse->setIdentity();
        return;
    }
    const float scale = m_definition->scale();
    const math::Vector2D at = island->camera().project(position());
    // Perspective scales x and y separately and is multiplied by the definition scale. For
    // example, a perspective of (0.5, 0.5) with scale 2 draws the skeleton at unit size.
    const math::Vector2D perspective = island->perspectiveScale(position());
    buildFrame(math::Vector3D(at.x, at.y, 0.0f), rotation(), perspective.x * scale, perspective.y * scale,
               orientation() == LEFT, frame, inverse);
}

// ---- drawing -----------------------------------------------------------------------------------

void Animal::render3D(video::Canvas& canvas, Symbol layer) {
    // A named layer goes to the base object's drawing; only the blank layer draws the skeleton.
    if (!isBlank(layer)) {
        island::Object::render3D(canvas, layer);
        return;
    }
    // Any tint other than a default Color multiplies into the colour for both passes and is popped
    // at the end.
    const bool tinted = tint() != Color();
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(tint());
    }
    // Accessories are placed again so they match this drawing's pose.
    positionAccessories();
    draw2D(canvas);
    // Standing in the sea it shows again in the water's colour below the water line.
    island::Island* island = currentIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    // The second pass runs only on islands that are not underwater, and only where the water at
    // the animal's position has positive depth.
    if (ground && !ground->isUnderwater() && ground->waterDepth(position()) > 0.0f) {
        island->beginWaterTint(canvas, position());
        draw2D(canvas);
        island->endWaterTint(canvas);
    }
    if (tinted) canvas.popColor();
}

void Animal::draw2D(video::Canvas& canvas) {
    animation::Skeleton* body = skeleton();
    if (!body) return;
    math::Matrix frame;
    screenFrame(frame, nullptr);
    // Posed once here; every node and attached item below uses this pose.
    body->pose(animationTime());
    const bool swapHead = m_action && m_action->swapsHead();
    std::vector<Accessory*> children;
    // Nodes are visited in the skeleton's render order, so carried items take their turn between
    // body parts.
    for (animation::Node* node : body->renderList()) {
        Accessory* attached = nullptr;
        // For each node, the first accessory whose attachment names this node may replace it.
        // Accessories whose parent is this node, and whose own node the skeleton lacks, draw after
        // it in the definition's attachment order.
        accessoriesAtNode(*body, *node, attached, children);
        // When the action already shows the attached item, the node is drawn as usual instead of
        // the item.
        if (!attached || includes(m_action, attached)) {
            // The override lasts one drawing: give the head again every time.
            if (swapHead && node->name() == headNodeName()) node->setOverride(&m_head);
            canvas.pushMatrix();
            // The screen frame is pushed around each node so that node draws in the animal's
            // screen space.
            canvas.multiplyMatrix(frame, video::Canvas::WORLD);
            node->render(canvas);
            canvas.popMatrix();
        } else {
            attached->render(canvas);
        }
        for (Accessory* child : children)
            if (!includes(m_action, child)) child->render(canvas);
    }
}

void Animal::accessoriesAtNode(animation::Skeleton& body, const animation::Node& node, Accessory*& attached,
                               std::vector<Accessory*>& others) const {
    attached = nullptr;
    others.clear();
    for (Accessory* accessory : m_accessories) {
        const AccessoryAttachment* place = accessory->attachment();
        if (!place) continue;
        if (place->node == node.name()) {
            // If two accessories name the same node, only the first in carrying order is drawn
            // there.
            if (!attached) attached = accessory;
        } else if (place->parent == node.name() && !body.node(place->node)) {
            others.push_back(accessory);
        }
    }
    // stable_sort keeps carrying order among accessories with the same attachment index.
    std::stable_sort(others.begin(), others.end(), [this](const Accessory* a, const Accessory* b) {
        return m_definition->attachmentIndex(a->attachmentName()) <
               m_definition->attachmentIndex(b->attachmentName());
    });
}

bool Animal::actionIncludes(const Accessory* accessory) const { return includes(m_action, accessory); }

void Animal::renderShadow(video::Canvas& canvas) {
    Billboard2D* shadow = m_definition->shadow();
    island::Island* island = currentIsland();
    if (!shadow || !island) return;
    const math::Vector3D at = position();
    const math::Vector2D screen = island->camera().project(at);
    const math::Vector2D perspective = island->perspectiveScale(at);
    const float scale = m_definition->scale();
    // Without an island definition, the ground is taken at the animal's own height, which gives a
    // full-strength shadow.
    const float ground = island->definition() ? island->definition()->height(at) : at.y;
    // The shadow fades over the first 200 units above the ground. At 50 above it alpha is 0.75, at
    // 200 or more it is 0, and below the ground it stays 1.
    const float alpha = 1.0f - std::clamp((at.y - ground) / 200.0f, 0.0f, 1.0f);
    canvas.pushMatrix();
    canvas.translateXY(screen.x, screen.y);
    canvas.scaleXY(perspective.x * scale, perspective.y * scale);
    if (orientation() == LEFT) canvas.scaleXY(-1.0f, 1.0f);
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
    shadow->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
    // Accessory shadows are drawn after the matrix and colour are popped, so they neither fade nor
    // mirror with the animal's.
    for (Accessory* accessory : m_accessories) accessory->renderShadow(canvas);
}

void Animal::renderForeground(video::Canvas& canvas) {
    static const Symbol balloonName(u"animalThoughtBalloon");
    static const Symbol itemNode(u"item");
    const Behavior* front = currentBehavior();
    island::Island* island = currentIsland();
    KorveldDatabase* database = db();
    // The thought balloon shows only while the front behaviour is a DESIRE and both the island and
    // the database exist.
    if (!front || front->kind() != DESIRE || !island || !database) return;
    animation::Skeleton* balloon = database->skeletonManager()->skeleton(balloonName);
    if (!balloon) return;
    const math::Vector2D anchor = island->camera().project(nodePosition(headNodeName()));
    // The balloon is posed at the front behaviour's elapsed time.
    balloon->pose(front->elapsed());
    const math::Rectangle bounds = balloon->bounds();
    const float windowWidth = static_cast<float>(framework::videoServices().windowSize().w);
    const AnimalAI* needs = ai();
    // A desire counts only when its text is non-null and has a first character.
    const bool wishes = needs && needs->desire().text() && *needs->desire().text();
    item::ItemDefinition* desired =
        wishes ? item::ItemDatabase::instance().requiredDefinition(needs->desire(), u"animal::Animal (its wish)") : nullptr;
    canvas.pushMatrix();
    canvas.translateXY(anchor.x, anchor.y);
    // A balloon that would reach past the window's right edge is mirrored. For example, anchor x
    // 900, bounds x 20 and width 150 reach 1070, which is past a 1024-wide window, so it flips.
    if (anchor.x + bounds.m_x + bounds.m_w > windowWidth) canvas.scaleXY(-1.0f, 1.0f);
    for (animation::Node* node : balloon->renderList()) {
        // The node named item is not drawn itself. It becomes the frame for the desired item's
        // preview at size 80, and nothing is drawn there when no desire exists.
        if (node->name() != itemNode) {
            node->render(canvas);
        } else if (desired) {
            node->pushTransform(canvas);
            desired->drawPreview(canvas, math::Vector2D(0.0f, 0.0f), 80.0f, true, 1.0f, false, false);
            node->popTransform(canvas);
        }
    }
    canvas.popMatrix();
}

// ---- the object's other operations ----------------------------------------------------------------

void Animal::onShopMode() { dropAllAccessories(); }

void Animal::onPlayMode() {
    // All scripts are halted and cleared before the default action returns; then every carried
    // item is dropped onto the island.
    m_scriptManager->haltAll();
    m_scriptManager->removeHalted();
    selectAction(defaultAction());
    dropAllAccessories();
}

void Animal::onNewGame() {
    static const Symbol bananas(u"bananas");
    // Only the monkey starts a new game wanting something. The bananas definition is looked up
    // through requiredDefinition, then the desire is set with a show timer of 10.
    if (m_definition->name() != monkeyName()) return;
    if (AnimalAI* needs = ai()) {
        item::ItemDatabase::instance().requiredDefinition(bananas, u"animal::Animal::onNewGame (the monkey's wish)");
        needs->setDesire(bananas);
        needs->setShowTimer(10.0f);
    }
}

bool Animal::hitTest(const math::Vector2D& screenPoint) {
    math::Vector2D local;
    const float scale = m_definition->scale();
    animation::Skeleton* body = skeleton();
    // Fails when there is no skeleton, when the scale is zero or when the screen point cannot be
    // mapped into skeleton space.
    if (!body || scale == 0.0f || !toSkeletonSpace(screenPoint, local)) return false;
    // Dividing by the definition scale before the node test means a local point (40, 20) at scale
    // 2 is tested at (20, 10).
    local = math::Vector2D(local.x / scale, local.y / scale);
    body->pose(animationTime());
    Color colour;
    return body->nodeAt(local, nullptr, colour) != nullptr;
}

bool Animal::onClick(const math::Vector2D& screenPoint) {
    (void)screenPoint;
    // Clicking any animal but the monkey makes it drop everything it carries; the click always
    // returns false.
    if (m_definition->name() != monkeyName()) dropAllAccessories();
    return false;
}

bool Animal::hasScript(Symbol name) const { return m_definition->hasScript(name); }

bang::Array Animal::script(Symbol name) const { return m_definition->script(name); }

void Animal::keepSphereOut(math::Sphere& sphere) {
    // Pushes the sphere's centre out of a 10-unit sphere around the animal's position; the
    // sphere's radius is left alone.
    sphere.center = math::constrainToSphere(sphere, math::Sphere(position(), 10.0f), math::SIDE_OUTSIDE);
}

void Animal::localBounds(math::Rectangle& bounds) const {
    animation::Skeleton* body = skeleton();
    if (!body) {
        // No skeleton gives a zero-size rectangle at the origin.
        bounds = localRectangle(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const math::Rectangle box = body->boundsAt(animationTime());
    const float scale = m_definition->scale();
    // Takes the skeleton bounds at the current animation time and scales all four values by the
    // definition scale. For example, (-10, -40, 20, 40) at scale 1.5 becomes (-15, -60, 30, 60).
    bounds = localRectangle(box.m_x * scale, box.m_y * scale, box.m_w * scale, box.m_h * scale);
}

void Animal::resetToStartPosition() {
    island::Island* island = currentIsland();
    // Needs an island with both a definition and an area. The animal moves to the free cell
    // nearest its start position, or stays where it is when there is none.
    if (island && island->definition() && island->area()) {
        const math::Vector3D start = island->definition()->animalStartPosition(m_definition->name());
        if (island::AreaCell* cell = island->area()->nearestFreeCell(start)) setPosition(cell->position);
    }
    // The desire is cleared even when no island is current.
    if (AnimalAI* needs = ai()) needs->setDesire(Symbol());
}

// Every command handler from here down ignores its arguments and returns false.
bool Animal::commandOnItem(island::Object* item, const math::Vector3D& point) {
    (void)item;
    (void)point;
    return false;
}
bool Animal::commandOnAnimal(island::Object* animal) {
    (void)animal;
    return false;
}
bool Animal::commandDig(const math::Vector3D& point) {
    (void)point;
    return false;
}
bool Animal::commandOnGround(const math::Vector3D& point) {
    (void)point;
    return false;
}
bool Animal::commandOnWater(const math::Vector3D& point) {
    (void)point;
    return false;
}
bool Animal::commandPutDown(const math::Vector3D& point) {
    (void)point;
    return false;
}
bool Animal::commandMoveTo(const math::Vector3D& point) {
    (void)point;
    return false;
}

// ---- the path walker ----------------------------------------------------------------------------

bool Animal::canTraverse(const island::WorldPathLink& link) {
    if (!link.to || !canEnter(*link.to)) return false;
    island::Island* island = currentIsland();
    const bool leavesLine = link.from && link.from->kind() == island::WorldPathNode::ATTACH_LINE;
    // Leaving an attach line from below sea level may only lead to an area node, and the jump test
    // is skipped for such links.
    if (leavesLine && island && island->definition() && link.leavePoint.y < island->definition()->seaLevel())
        return link.to->kind() == island::WorldPathNode::AREA;
    // Otherwise a link is allowed only when a jump from its leave point to its enter point is
    // reachable with the island's gravity and the definition's jump speed.
    return canJump(link.leavePoint, link.enterPoint);
}

bool Animal::canEnter(island::WorldPathNode& node) {
    if (!node.isEnterable()) return false;
    // Area nodes take any animal that may enter; other nodes must be attach lines the definition
    // offers postures for.
    if (node.kind() == island::WorldPathNode::AREA) return true;
    const item::Item* held = firstHeld();
    // When the first held item's definition asks for a drop before attach lines, any held item
    // that is not ordinary bars entry to a line.
    if (held && held->definition() && held->definition()->dropBeforeAttachLines())
        for (const Accessory* accessory : m_accessories)
            if (accessory->kind() == Accessory::HELD && accessory->item() && !accessory->item()->isOrdinary())
                return false;
    const item::AttachLine* line = node.asAttachLine();
    return line && m_definition->offersPostures(*line);
}

void Animal::setCurrentNode(island::WorldPathNode* node) {
    // Leaving a node removes this animal from its occupants and restarts the time on node; setting
    // the same node keeps the timer. It does not add itself to the new node.
    if (node != m_currentNode) {
        if (m_currentNode) m_currentNode->removeOccupant(this);
        m_timeOnNode = 0.0f;
    }
    m_currentNode = node;
}

bool Animal::isOnAttachLine() const {
    return m_currentNode && m_currentNode->kind() == island::WorldPathNode::ATTACH_LINE;
}

item::AttachLine* Animal::currentAttachLine() const {
    return m_currentNode ? m_currentNode->asAttachLine() : nullptr;
}

void Animal::takeLinePosture() {
    static const Symbol names[] = {Symbol(u"none"),  Symbol(u"hang"), Symbol(u"hangUpsideDown"), Symbol(u"cling"),
                                   Symbol(u"stand"), Symbol(u"sit"),  Symbol(u"recline")};
    std::size_t index = 0;
    // stillPosture must be a single bit: bit k-1 picks names[k]. So 2 gives hangUpsideDown, 4
    // gives cling and 32 gives recline, while zero or several bits give none.
    for (std::size_t bit = 1; bit < std::size(names); ++bit)
        if (m_lineSeat.stillPosture == (1 << (bit - 1))) index = bit;
    selectAction(names[index]);
    // A towardsStart of zero counts as facing forward along the line.
    const bool forward = m_lineSeat.towardsStart == 0;
    item::AttachLine* line = currentAttachLine();
    // hang, hangUpsideDown, stand, sit and recline hold the animal upright; a
    // clinging one lies along the line, a reclining one faces as the line has it.
    if (index == 3) {
        if (line) line->orientAnimal(*this, seatPosition(), m_lineSeat.side, forward);
    } else if (index != 0) {
        setRotation(0.0f);
        if (index == 6) setOrientation(item::AttachLine::facing(m_lineSeat.side, forward));
    }
}

void Animal::takeLineMovePosture() {
    static const Symbol names[] = {Symbol(u"none"), Symbol(u"walk"), Symbol(u"brachiate")};
    std::size_t index = 0;
    // movePosture 1 walks along the line, turned to it, and 2 brachiates upright. Any other value
    // selects none and leaves rotation and facing as they were.
    if (m_lineSeat.movePosture == 1) index = 1;
    if (m_lineSeat.movePosture == 2) index = 2;
    selectAction(names[index]);
    if (index == 1) {
        if (item::AttachLine* line = currentAttachLine())
            line->orientAnimal(*this, seatPosition(), m_lineSeat.side, m_lineSeat.towardsStart == 0);
    } else if (index == 2) {
        setRotation(0.0f);
    }
}

item::LinePosition Animal::seatPosition() const {
    item::LinePosition at;
    at.segment = m_lineSeat.segment;
    at.fraction = m_lineSeat.fraction;
    return at;
}

// ---- routes and motions ------------------------------------------------------------------------

std::unique_ptr<Motion> Animal::createMotion(const AnimalPathStep& step) {
    switch (step.kind) {
    case LEG_WALK: return std::make_unique<MotionWalkOnGround>(*this, step.from.point, step.to.point);
    // An attach-line leg whose start node is missing or is not a line falls through to an
    // immediate motion.
    case LEG_ATTACH_LINE:
        if (item::AttachLine* line = step.from.node ? step.from.node->asAttachLine() : nullptr)
            return std::make_unique<MotionWalkOnAttachLine>(*this, *line, step.from.linePosition,
                                                            step.to.linePosition);
        break;
    case LEG_SWIM: return std::make_unique<MotionSwimUnderwater>(*this, step.from.point, step.to.point);
    case LEG_JUMP:
        // The jump learns from the destination node's kind whether it lands on an attach line.
        return std::make_unique<MotionJump>(
            *this, step.from.point, step.to.point,
            step.to.node && step.to.node->kind() == island::WorldPathNode::ATTACH_LINE);
    default: break;
    }
    // Unknown leg kinds also end up here, moving straight from the start point to the end point.
    return std::make_unique<MotionImmediate>(*this, step.from.point, step.to.point);
}

namespace {

// Runs the search to its end; whether it found a way.
bool searchWorldPaths(island::WorldPathSearch& search) {
    search.start();
    while (search.state() == island::WorldPathSearch::SEARCHING) search.step();
    return search.state() == island::WorldPathSearch::FOUND;
}

}  // namespace

bool Animal::moveTo(island::WorldPathNode* startNode, const math::Vector3D& startPosition,
                    std::unique_ptr<AnimalPathTarget> target) {
    island::WorldPathNode* goal = target ? target->node() : nullptr;
    // Without a start node or a target node there is no search, and any current route is kept.
    if (!startNode || !goal) return false;
    island::WorldPathSearch search(this, *startNode, startPosition, *goal, target->position());
    if (!searchWorldPaths(search)) return false;
    const std::vector<island::WorldPathLink*> links = search.takePath();
    // If either end of any link touches a line, the animal first drops every carried item whose
    // definition asks to be dropped before attach lines.
    const bool touchesLines = std::any_of(links.begin(), links.end(), [](const island::WorldPathLink* link) {
        return (link->from && link->from->kind() == island::WorldPathNode::ATTACH_LINE) ||
               (link->to && link->to->kind() == island::WorldPathNode::ATTACH_LINE);
    });
    if (touchesLines) {
        // Iterates a copy because dropAccessoryRecord erases from m_accessories.
        const std::vector<Accessory*> carried = m_accessories;
        for (Accessory* accessory : carried) {
            const item::ItemDefinition* kind = accessory->item() ? accessory->item()->definition() : nullptr;
            if (kind && kind->dropBeforeAttachLines()) dropAccessoryRecord(accessory);
        }
    }
    // Only a found path replaces the old route; the old one is deleted before the new one is built
    // and started.
    deleteRoute();
    m_route = AnimalPath::build(*this, startNode, startPosition, std::move(target), links);
    m_route->start();
    return true;
}

bool Animal::canReach(island::WorldPathNode* startNode, const math::Vector3D& startPosition,
                      island::WorldPathNode* goalNode, const math::Vector3D& goalPosition) {
    if (!startNode || !goalNode) return false;
    // Runs the same search as moveTo but builds no route and drops nothing.
    island::WorldPathSearch search(this, *startNode, startPosition, *goalNode, goalPosition);
    return searchWorldPaths(search);
}

std::int32_t Animal::updateRoute(float dt) {
    if (!m_route) return ROUTE_FAILED;
    // A route that asks to replan is rebuilt from the current node and position first; if that
    // fails, m_route is already gone.
    if (m_route->needsReplan() && replan() == ROUTE_FAILED) return ROUTE_FAILED;
    m_route->update(dt);
    // Arriving, or the route's early-arrival flag, deletes the route and reports ROUTE_ARRIVED; a
    // later call then gets ROUTE_FAILED because no route remains.
    if (m_route->isDone() || m_route->arriveEarly()) {
        deleteRoute();
        return ROUTE_ARRIVED;
    }
    return ROUTE_RUNNING;
}

std::int32_t Animal::replan() {
    if (!m_route) return ROUTE_FAILED;
    // The target is taken out before the route is deleted, so the new search aims at the same
    // place.
    std::unique_ptr<AnimalPathTarget> target = m_route->takeTarget();
    deleteRoute();
    return moveTo(m_currentNode, position(), std::move(target)) ? ROUTE_RUNNING : ROUTE_FAILED;
}

void Animal::cancelRoute() { cancelRouteAvoiding(nullptr); }

void Animal::cancelRouteAvoiding(const island::WorldPathNode* gone) {
    if (!m_route) return;
    // A motion in mid-jump is moved into m_motion instead of being deleted with the route.
    if (m_route->isMidJump()) m_motion = m_route->takeMotion();
    if (!m_route->steps().empty()) {
        island::WorldPathNode* going = m_route->currentDestinationNode();
        island::Island* island = currentIsland();
        // The animal becomes an occupant of the node it was heading to, unless that is the removed
        // node or it cannot be entered. In that case the animal joins the island's area.
        if (going && going != gone && going->isEnterable())
            going->addOccupant(this);
        else if (island && island->area())
            island->area()->addOccupant(this);
    }
    deleteRoute();
}

void Animal::deleteRoute() { m_route.reset(); }

void Animal::routePosition(island::WorldPathNode*& node, math::Vector3D& at) const {
    // In mid-jump the route's current destination node and point are reported in place of the
    // current node and position.
    if (m_route && m_route->isMidJump() && !m_route->steps().empty()) {
        node = m_route->currentDestinationNode();
        at = m_route->currentDestinationPoint();
        return;
    }
    node = m_currentNode;
    at = position();
}

void Animal::onNodeRemoved(island::WorldPathNode* node) {
    // Whether the animal stood on the node is read before the route repair; if it did, it is put
    // back on the ground and into the area.
    const bool onIt = node && node == m_currentNode;
    // The route hears of it too: its legs over the line must not run on.
    repairRoute(node);
    if (onIt) standOnGround();
}

void Animal::onNodeChanged(island::WorldPathNode* node) { repairRoute(node); }

void Animal::repairRoute(island::WorldPathNode* node) {
    // A result of 2 from handleNodeRemoved is the only one that cancels the route and fails the
    // front behaviour; any other result leaves the route running.
    if (!m_route || m_route->handleNodeRemoved(node) != 2) return;
    cancelRouteAvoiding(node);
    if (Behavior* front = currentBehavior()) front->setState(Behavior::FAILED);
}

bool Animal::routeUsesAttachLinesOf(island::Object* object) const { return m_route && m_route->usesNodesOf(object); }

void Animal::stopMoving() {
    // An independent motion is ended before it is freed, then the route is deleted.
    if (m_motion) {
        m_motion->end();
        m_motion.reset();
    }
    deleteRoute();
}

std::int32_t Animal::areaLegKind(const math::Vector3D& p, const math::Vector3D& q) const {
    island::Island* island = currentIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    if (!ground) return LEG_WALK;
    const float sea = ground->seaLevel();
    // A leg swims only when both ends are at or below sea level and both have water at least 40
    // deep. For example, one end at depth 30 makes the whole leg a walk.
    const bool deep = p.y <= sea && q.y <= sea && ground->waterDepth(p) >= 40.0f && ground->waterDepth(q) >= 40.0f;
    return deep ? LEG_SWIM : LEG_WALK;
}

void Animal::standOnGround() {
    island::Island* island = currentIsland();
    if (!island) return;
    math::Vector3D at = position();
    // Puts the animal at the terrain height below it, when the island has a definition, and adds
    // it to the area's occupants.
    if (island->definition()) at.y = island->definition()->height(at);
    setPosition(at);
    if (island->area()) island->area()->addOccupant(this);
}

// ---- the behaviour queue ------------------------------------------------------------------------

void Animal::pushBehavior(Behavior* behavior) {
    if (!behavior) return;
    m_behaviors.push_back(behavior);
    // A null pointer is ignored. A behaviour begins only when it becomes the front, which here
    // means the queue was empty.
    if (m_behaviors.size() == 1) behavior->begin();
}

Behavior* Animal::currentBehavior() const { return m_behaviors.empty() ? nullptr : m_behaviors.front(); }

void Animal::popBehavior() {
    if (m_behaviors.empty()) return;
    // The front behaviour ends, is removed and deleted, and then the next one, if any, begins.
    Behavior* front = m_behaviors.front();
    front->end();
    m_behaviors.erase(m_behaviors.begin());
    delete front;
    if (!m_behaviors.empty()) m_behaviors.front()->begin();
}

void Animal::clearBehaviors() {
    if (m_behaviors.empty()) return;
    // Only the front behaviour is ended; queued ones never began and are deleted without end().
    // Swapping first leaves m_behaviors empty while the deletes run.
    m_behaviors.front()->end();
    std::vector<Behavior*> queued;
    queued.swap(m_behaviors);
    for (Behavior* behavior : queued) delete behavior;
}

void Animal::dropLastBehavior() {
    if (m_behaviors.empty()) return;
    // The newest behaviour is deleted without end(), even when it is the only one and so the
    // front.
    delete m_behaviors.back();
    m_behaviors.pop_back();
}

Behavior* Animal::behaviorAt(unsigned index) const {
    // An index past the end gives null.
    return index < m_behaviors.size() ? m_behaviors[index] : nullptr;
}

bool Animal::isFrontBehavior(std::int32_t kind) const {
    return !m_behaviors.empty() && m_behaviors.front()->kind() == kind;
}

bool Animal::anyBehaviorUsesItem(const item::Item* item) const {
    return std::any_of(m_behaviors.begin(), m_behaviors.end(),
                       [item](const Behavior* behavior) { return behavior->isUsingItem(item); });
}

bool Animal::anyBehaviorInvolvesItemNamed(Symbol name) const {
    return std::any_of(m_behaviors.begin(), m_behaviors.end(),
                       [name](const Behavior* behavior) { return behavior->involvesItemNamed(name); });
}

// ---- actions ------------------------------------------------------------------------------------

void Animal::selectAction(Symbol name) {
    // Carried items may swap the requested name for their own action before the table lookup, and
    // that lookup itself falls back to default.
    const Action* chosen = m_definition->actions().action(accessorizedAction(name));
    // Choosing the same action again keeps its time running; only a change resets m_actionTime and
    // the skeleton.
    if (chosen == m_action) return;
    m_action = chosen;
    m_actionTime = 0.0f;
    // A null result leaves the previous skeleton in place.
    if (chosen) setSkeleton(chosen->skeleton());
}

void Animal::selectBehaviorAction(std::int32_t kind) {
    const Symbol name = behaviorKindName(kind);
    // The behaviour kind's name is the action name. When the table lacks it, the action stays
    // unchanged and the warning comes once per name.
    if (m_definition->actions().contains(name)) {
        selectAction(name);
        return;
    }
    if (m_definition->actions().firstMiss(name))
        animalWarning(u"source/animal/Animal.cpp", __LINE__, "animal::Animal::selectBehaviorAction",
                      u"Animal " + nameText(m_definition->name()) + u" has no default action for behavior " +
                          nameText(name) + u".");
}

Symbol Animal::accessorizedAction(Symbol name) const {
    Symbol result = name;
    for (const Accessory* accessory : m_accessories) {
        const item::ItemDefinition* kind = accessory->item() ? accessory->item()->definition() : nullptr;
        if (!kind) continue;
        Symbol replacement;
        // Held items offer heldAction and worn items wornAction for the name; fixed items never
        // change the action.
        if (accessory->kind() == Accessory::HELD) replacement = kind->heldAction(name);
        if (accessory->kind() == Accessory::WORN) replacement = kind->wornAction(name);
        if (isBlank(replacement)) continue;
        // Two items that replace the name with different actions give a warning, and the later one
        // in carrying order wins: replacements A then B end at B.
        if (result != replacement && result != name)
            animalWarning(u"source/animal/Animal.cpp", __LINE__, "animal::Animal::accessorizedAction",
                          u"Conflicting accessory actions: " + nameText(result) + u" and " + nameText(replacement));
        result = replacement;
    }
    return result;
}

// ---- accessories --------------------------------------------------------------------------------

bool Animal::attachItem(item::Item* item, Symbol attachmentName) {
    if (!item) return false;
    const AccessoryAttachment* place = attachment(attachmentName);
    if (!place) {
        animalWarning(u"source/animal/Animal.cpp", __LINE__, "animal::Animal::attachItem",
                      u"Animal " + nameText(m_definition->name()) + u" cannot carry an item at '" +
                          nameText(attachmentName) + u"': there is no such accessory attachment.");
        return false;
    }
    // The held slot also needs the definition to allow holding this item and the item to be
    // pick-up-able; other slots skip this check.
    if (attachmentName == heldAttachment() && (!m_definition->canHold(*item) || !item->isPickUpable())) return false;
    // An item already in the slot is dropped onto the island, with a warning, before the new one
    // goes in.
    if (Accessory* there = accessoryAt(attachmentName)) {
        animalWarning(u"source/animal/Animal.cpp", __LINE__, "animal::Animal::attachItem",
                      u"Animal should have already dropped item: " + nameText(itemName(there)));
        dropAccessoryRecord(there);
    }
    const math::Vector3D d = item->position() - position();
    // The item must lie within 100 units vertically and 40 units in x and z. An offset of (30, 0,
    // 30) has 1800 > 1600 and is refused. This test comes after the old item was dropped, so a
    // refused attach still leaves the slot empty.
    if (std::fabs(d.y) > 100.0f || d.x * d.x + d.z * d.z > 40.0f * 40.0f) return false;
    // The island detaches the item for this animal before the record takes ownership; the
    // Accessory constructor then tells the item it was picked up.
    if (island::Island* island = currentIsland()) island->detachObjectFor(item, this);
    // The record's kind is the attachment's type, so an attachment of type OTHER gives a record
    // that is neither held, worn nor fixed.
    m_accessories.push_back(new Accessory(*this, item, place->type));
    return true;
}

void Animal::positionAccessories() {
    animation::Skeleton* body = skeleton();
    if (!body) return;
    math::Matrix frame;
    worldFrame(frame, nullptr);
    body->pose(animationTime());
    for (std::size_t i = 0; i < m_accessories.size();) {
        Accessory* accessory = m_accessories[i];
        // Fixed accessories keep their own placement; every other kind follows the skeleton.
        if (accessory->kind() == Accessory::FIXED) {
            ++i;
            continue;
        }
        const AccessoryAttachment* place = accessory->attachment();
        animation::Node* node = place ? body->node(place->node) : nullptr;
        // The parent node is used only when the attachment's own node is missing from this
        // skeleton and a parent is named.
        animation::Node* parent = place && !node && !isBlank(place->parent) ? body->node(place->parent) : nullptr;
        if (!node && !parent) {
            animalWarning(u"source/animal/Animal.cpp", __LINE__, "animal::Animal::positionAccessories",
                          u"Node not found for accessory, item: " + nameText(itemName(accessory)) + u", animal: " +
                              nameText(m_definition->name()) + u", accessory type: " +
                              attachmentTypeName(accessory->kind()) + u", attachment name: " +
                              nameText(accessory->attachmentName()));
            // A record with neither node is taken out of the list, its item dropped onto the
            // island and the record deleted. i is not advanced, because the next record has moved
            // into this slot.
            m_accessories.erase(m_accessories.begin() + static_cast<std::ptrdiff_t>(i));
            accessory->dropOnIsland();
            delete accessory;
            continue;
        }
        const math::Matrix transform =
            node ? frame * node->matrix() : frame * parent->matrix() * translation(place->positionAsChild);
        const math::Vector3D origin = transform.transformPoint(math::Vector3D(0.0f, 0.0f, 0.0f));
        const math::Vector3D xAxis = transform.transformPoint(math::Vector3D(1.0f, 0.0f, 0.0f)) - origin;
        const math::Vector3D yAxis = transform.transformPoint(math::Vector3D(0.0f, 1.0f, 0.0f)) - origin;
        if (item::Item* item = accessory->item()) {
            item->setPosition(origin);
            // Rotation is the angle from the transformed y axis to +y. The item faces LEFT when
            // the axes' signs show a mirror; a left-facing animal's frame flips xAxis.x negative,
            // which gives LEFT.
            item->setRotation(math::Vector2D(yAxis.x, yAxis.y).angleTo(math::Vector2D(0.0f, 1.0f)));
            item->setOrientation(xAxis.x * yAxis.y < 0.0f ? LEFT : RIGHT);
        }
        ++i;
    }
}

void Animal::takeAccessory(Accessory* accessory) {
    // Removes the record from the list without deleting it or its item; a record that is not in
    // the list is ignored.
    const auto found = std::find(m_accessories.begin(), m_accessories.end(), accessory);
    if (found != m_accessories.end()) m_accessories.erase(found);
}

void Animal::dropAccessoryRecord(Accessory* accessory) {
    if (!accessory) return;
    takeAccessory(accessory);
    accessory->dropOnIsland();
    delete accessory;
}

// Unlike dropAccessoryRecord, the item goes nowhere: the record's destructor deletes it along with
// the record.
void Animal::deleteAccessoryRecord(Accessory* accessory) {
    if (!accessory) return;
    takeAccessory(accessory);
    delete accessory;
}

void Animal::removeAccessory(Symbol attachmentName) { deleteAccessoryRecord(accessoryAt(attachmentName)); }

void Animal::removeHeld() { removeAccessory(heldAttachment()); }

void Animal::dropAccessory(Symbol attachmentName) { dropAccessoryRecord(accessoryAt(attachmentName)); }

void Animal::dropHeld() { dropAccessory(heldAttachment()); }

void Animal::dropFirstFixed() {
    for (Accessory* accessory : m_accessories) {
        // Drops only the first fixed accessory in carrying order, then returns, so the loop never
        // continues over the list it just changed.
        if (accessory->kind() != Accessory::FIXED) continue;
        dropAccessoryRecord(accessory);
        return;
    }
}

// Takes the last record each time, so every drop erases the vector's final element.
void Animal::dropAllAccessories() {
    while (!m_accessories.empty()) dropAccessoryRecord(m_accessories.back());
}

void Animal::dropForHolding(const item::ItemDefinition& kind) {
    // Every held accessory goes, plus any worn one whose definition cannot be worn while holding
    // this kind; the loop runs over a copy because drops erase from the list.
    const std::vector<Accessory*> carried = m_accessories;
    for (Accessory* accessory : carried) {
        const item::ItemDefinition* worn = accessory->item() ? accessory->item()->definition() : nullptr;
        if (accessory->kind() == Accessory::HELD ||
            (accessory->kind() == Accessory::WORN && worn && !worn->canWearWhileHolding(kind)))
            dropAccessoryRecord(accessory);
    }
}

void Animal::dropForWearing(const item::ItemDefinition& kind) {
    const std::vector<Accessory*> carried = m_accessories;
    for (Accessory* accessory : carried) {
        const item::ItemDefinition* worn = accessory->item() ? accessory->item()->definition() : nullptr;
        // Only worn items that cannot be worn with the new kind are dropped; held and fixed ones
        // stay.
        if (accessory->kind() == Accessory::WORN && worn && !worn->canWearWith(kind)) dropAccessoryRecord(accessory);
    }
}

bool Animal::hasHeld() const { return firstHeld() != nullptr; }

bool Animal::hasFixed() const {
    return std::any_of(m_accessories.begin(), m_accessories.end(),
                       [](const Accessory* accessory) { return accessory->kind() == Accessory::FIXED; });
}

Accessory* Animal::accessoryAt(Symbol attachmentName) const {
    // Returns the first record with that attachment name; attachItem keeps one per name by
    // dropping the previous item first.
    for (Accessory* accessory : m_accessories)
        if (accessory->attachmentName() == attachmentName) return accessory;
    return nullptr;
}

bool Animal::hasItemNamed(Symbol name, std::int32_t kind) const {
    return std::any_of(m_accessories.begin(), m_accessories.end(), [name, kind](const Accessory* accessory) {
        return accessory->kind() == kind && itemName(accessory) == name;
    });
}

bool Animal::hasHeldNamed(Symbol name) const { return hasItemNamed(name, Accessory::HELD); }

bool Animal::hasWornNamed(Symbol name) const { return hasItemNamed(name, Accessory::WORN); }

bool Animal::hasFixedNamed(Symbol name) const { return hasItemNamed(name, Accessory::FIXED); }

bool Animal::holdsItemNamed(Symbol name) const {
    return std::any_of(m_accessories.begin(), m_accessories.end(),
                       [name](const Accessory* accessory) { return itemName(accessory) == name; });
}

bool Animal::hasItem(const item::Item* item) const {
    return item && std::any_of(m_accessories.begin(), m_accessories.end(),
                               [item](const Accessory* accessory) { return accessory->item() == item; });
}

// The first HELD record's item, which is null when that record has been released.
item::Item* Animal::firstHeld() const {
    for (const Accessory* accessory : m_accessories)
        if (accessory->kind() == Accessory::HELD) return accessory->item();
    return nullptr;
}

bool Animal::holdsSpecialItem() const {
    const item::Item* held = firstHeld();
    return held && !held->isOrdinary();
}

// The first carried item the definition can use, in carrying order.
Accessory* Animal::firstUsableAccessory() const {
    for (Accessory* accessory : m_accessories)
        if (accessory->item() && m_definition->canUse(*accessory->item())) return accessory;
    return nullptr;
}

// ---- interactions, needs ----------------------------------------------------------------------

AnimalAI* Animal::ai() const { return AnimalDatabase::instance().ai(m_definition->name()); }

bool Animal::chooseDesire() {
    AnimalAI* needs = ai();
    if (!needs) return false;
    // The old desire is cleared first, so a false return leaves the animal wanting nothing.
    needs->setDesire(Symbol());
    std::vector<Symbol> offered;
    island::gameServices().offeredItemNames(offered);
    island::Island* island = currentIsland();
    struct Choice {
        Symbol name;
        std::int32_t cost;
    };
    std::vector<Choice> choices;
    for (Symbol name : offered) {
        const item::ItemDefinition* kind = item::ItemDatabase::instance().definition(name);
        // Offered names are skipped when they are unknown, already carried, or lying on the
        // current island without being marked for removal.
        if (!kind || holdsItemNamed(name)) continue;
        bool onIsland = false;
        for (island::Object* object = island ? island->firstObject() : nullptr; object && !onIsland;
             object = object->next()) {
            item::Item* item = object->asItem();
            onIsland = item && !item->isMarkedForRemoval() && item->definitionName() == name;
        }
        if (onIsland) continue;
        // Inserting before the first dearer choice keeps the list sorted by cost, and equal costs
        // keep their offered order.
        const auto later = std::find_if(choices.begin(), choices.end(),
                                        [kind](const Choice& choice) { return choice.cost > kind->cost(); });
        choices.insert(later, Choice{name, kind->cost()});
    }
    const std::int32_t sandDollars = island::gameServices().sandDollars();
    // Because the list is sorted, everything from the first choice dearer than the player's sand
    // dollars is cut. Costs 5, 10 and 20 with 12 sand dollars leave 5 and 10.
    const auto unaffordable = std::find_if(choices.begin(), choices.end(),
                                           [sandDollars](const Choice& choice) { return choice.cost > sandDollars; });
    choices.erase(unaffordable, choices.end());
    if (choices.empty()) return false;
    // One affordable choice is picked by math::random() modulo the number of choices.
    needs->setDesire(choices[static_cast<std::size_t>(math::random()) % choices.size()].name);
    return true;
}

bool Animal::isAvailable(std::int32_t level) const {
    // With no interaction, or a finished one, the animal is free at every level. Directors can
    // always interrupt, and unknown levels never can.
    if (!m_interaction || m_interaction->isFinished()) return true;
    switch (level) {
    case interaction::INTERRUPT_REACTION: return m_interaction->interruptibleAtLevel1();
    case interaction::INTERRUPT_USER: return m_interaction->interruptibleAtLevel2();
    case interaction::INTERRUPT_DIRECTOR: return true;
    default: return false;
    }
}

bool Animal::isInInteraction(Symbol name) const { return m_interaction && m_interaction->name() == name; }

// ---- geometry -------------------------------------------------------------------------------------

bool Animal::canJump(const math::Vector3D& p, const math::Vector3D& q) const {
    island::Island* island = currentIsland();
    // Without an island definition, gravity is 0 for the reachability test.
    const float g = island && island->definition() ? island->definition()->gravity() : 0.0f;
    return math::isTargetReachable(p, q, g, m_definition->jumpSpeed());
}

void Animal::faceTowards(const math::Vector3D& point) {
    const math::Vector3D at = position();
    // Within one unit in x the facing is kept, so a target straight above or below does not flip
    // the animal.
    if (std::fabs(point.x - at.x) < 1.0f) return;
    setOrientation(at.x < point.x ? RIGHT : LEFT);
}

math::Vector3D Animal::nodePosition(Symbol nodeName) const {
    animation::Skeleton* body = skeleton();
    animation::Node* node = nullptr;
    if (body) {
        body->pose(animationTime());
        node = body->node(nodeName);
    }
    // A missing skeleton or node gives a warning and falls back to the animal's own position.
    if (!node) {
        animalWarning(u"source/animal/Animal.cpp", __LINE__, "animal::Animal::nodePosition",
                      u"Node '" + nameText(nodeName) + u"' not found in animal '" + nameText(m_definition->name()) +
                          u"' skeleton '" + nameText(skeletonName()) + u"'");
        return position();
    }
    math::Matrix frame;
    worldFrame(frame, nullptr);
    // The node's origin is taken through the world frame, so the result includes the definition
    // scale and the mirroring.
    return (frame * node->matrix()).transformPoint(math::Vector3D(0.0f, 0.0f, 0.0f));
}

math::Capsule Animal::bodyCapsule() const {
    // The radius grows and shrinks with the body, as the head node's height does.
    return math::Capsule(position(), nodePosition(headNodeName()), 20.0f * m_definition->scale());
}

}  // namespace animal
