/*
 * A monkey is an Animal with a tail that is updated each frame, an optional skirt, and, when drawn
 * underwater, a breath bubble. update runs the base update first, then anchors the tail at the
 * body's "tail" node in world space, then steps the skirt. draw2D walks the body skeleton's render
 * list once. It draws the tail and skirt in place of their nodes, lets accessories stand in for
 * nodes the current action does not include, and can swap in another head. Every skeleton is posed
 * at the animal's animation time before use.
 */
#include "animal/Monkey.h"

#include <vector>

#include "animal/Accessory.h"
#include "animal/Action.h"
#include "animal/Skirt.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "video/Canvas.h"

namespace animal {

namespace {

const Symbol& monkeyTailNode() {
    static const Symbol name(u"tail");
    return name;
}
const Symbol& monkeySkirtNode() {
    static const Symbol name(u"skirt");
    return name;
}
const Symbol& monkeyHeadNode() {
    static const Symbol name(u"head");
    return name;
}

}  // namespace

// ---- the definition ------------------------------------------------------------------------------

void MonkeyDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol skirtKey(u"skirt");
    AnimalDefinition::read(dictionary);
    // The base definition is read first; "skirt" is read only as a symbol.
    bang::lookup(dictionary, skirtKey, bang::TYPE_SYMBOL, m_skirt, u"animal::MonkeyDefinition::read");
}

Animal* MonkeyDefinition::createAnimal() { return new Monkey(this); }

// ---- life ------------------------------------------------------------------------------------------

Monkey::Monkey(MonkeyDefinition* definition)
    : Animal(definition), m_monkeyDefinition(definition), m_tail(150.0f, 16.0f) {
    // A skirt is made only when the definition has one, so m_skirt may be null and each use checks
    // it.
    m_tail.setScale(definition->scale());
    if (definition->hasSkirt()) m_skirt = std::make_unique<Skirt>();
}

Monkey::~Monkey() = default;

void Monkey::update(float dt) {
    Animal::update(dt);
    // The tail runs after Animal::update so it follows this frame's position and animation time.
    updateTail(dt);
    if (m_skirt) m_skirt->update(dt);
}

void Monkey::updateTail(float dt) {
    // Without a skeleton or a "tail" node, the tail hangs from the animal's position.
    math::Vector3D anchor = position();
    if (animation::Skeleton* body = skeleton()) {
        // The body must be posed first so the node matrix matches the current animation time.
        body->pose(animationTime());
        if (animation::Node* node = body->node(monkeyTailNode())) {
            math::Matrix frame;
            worldFrame(frame, nullptr);
            // The node matrix is applied after the world frame, which maps the node's origin to
            // its world position.
            anchor = (frame * node->matrix()).transformPoint(math::Vector3D(0.0f, 0.0f, 0.0f));
        }
    }
    m_tail.setPosition(anchor);
    m_tail.setFacing(orientation());
    m_tail.update(dt);
}

void Monkey::resetToStartPosition() {
    Animal::resetToStartPosition();
    m_tail.setPosition(position());
    // The tail is moved to the reset position and snapped there instead of being stepped.
    m_tail.snapToPose();
}

// ---- drawing -----------------------------------------------------------------------------------------

void Monkey::draw2D(video::Canvas& canvas) {
    animation::Skeleton* body = skeleton();
    if (!body) return;
    math::Matrix frame;
    screenFrame(frame, nullptr);
    body->pose(animationTime());
    // Computed once, so every head node in this drawing uses the same answer.
    const bool swapHead = action() && action()->swapsHead();
    const island::Island* island = island::Islands::instance().currentIsland();
    // Counts as underwater only when both a current island and its definition exist.
    const bool underwater = island && island->definition() && island->definition()->isUnderwater();
    std::vector<Accessory*> others;
    for (animation::Node* node : body->renderList()) {
        Accessory* attached = nullptr;
        accessoriesAtNode(*body, *node, attached, others);
        if (node->name() == monkeyTailNode()) {
            // The tail lies in screen coordinates: it needs no frame of the body.
            updateTail(0.0f);
            m_tail.render(canvas);
        } else if (node->name() == monkeySkirtNode()) {
            // This continue also skips the loop over other accessories for this node.
            if (!m_skirt) continue;
            drawSkirtAtNode(canvas, *node, frame);
        } else if (!attached || actionIncludes(attached)) {
            const bool isHead = node->name() == monkeyHeadNode();
            // The override lasts one drawing: give the head again every time.
            if (swapHead && isHead) node->setOverride(&drawnHead());
            canvas.pushMatrix();
            canvas.multiplyMatrix(frame, video::Canvas::WORLD);
            node->render(canvas);
            if (isHead && underwater) drawBreathBubble(canvas, *node);
            canvas.popMatrix();
        } else {
            attached->render(canvas);
        }
        // Accessories at this node that the action does not include are drawn after it.
        for (Accessory* other : others)
            if (!actionIncludes(other)) other->render(canvas);
    }
}

void Monkey::drawSkirtAtNode(video::Canvas& canvas, animation::Node& node, const math::Matrix& frame) {
    canvas.pushMatrix();
    canvas.multiplyMatrix(frame, video::Canvas::WORLD);
    canvas.multiplyMatrix(node.matrix(), video::Canvas::WORLD);
    // The skirt is drawn in the node's frame at half scale.
    canvas.scaleXY(0.5f, 0.5f);
    m_skirt->render(canvas);
    canvas.popMatrix();
}

void Monkey::drawBreathBubble(video::Canvas& canvas, animation::Node& head) {
    static const Symbol bubbleName(u"breathBubble");
    KorveldDatabase* database = db();
    // The bubble skeleton is looked up by name on every drawing and drawn inside the head node's
    // transform, so it follows the head.
    animation::Skeleton* bubble = database ? database->skeletonManager()->skeleton(bubbleName) : nullptr;
    if (!bubble) return;
    bubble->pose(animationTime());
    head.pushTransform(canvas);
    bubble->render(canvas);
    head.popTransform(canvas);
}

}  // namespace animal
