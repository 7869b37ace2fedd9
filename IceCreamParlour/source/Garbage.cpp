/*
 * Runs the animal that eats tossed items. A click sends the avatar to toss. Attaching the
 * interaction resets the chomp clock, and update advances that clock until one chomp length has
 * passed. The landed item is destroyed and "eatGarbage" is played. Rendering poses the chomp
 * skeleton at the chomp time and draws it node by node, drawing the interaction where the
 * "coneMarker" node sits so the item shows between the animal's parts.
 */
#include "IceCreamParlour/source/Garbage.h"

#include <cmath>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Interaction.h"
#include "IceCreamParlour/source/Portable.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "animation/SkeletonOutline.h"
#include "bang/KorveldDatabase.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

Garbage::Garbage(Kind kind) : m_kind(kind) {
    setBounds(math::Rectangle(-3.5f, -3.5f, 4.0f, 5.0f));
    setStandOffset(math::Vector2D(-3.5f, 1.0f));
}

float Garbage::chompLength() const { return m_kind == IGUANA ? 1.24f : 1.23f; }

Symbol Garbage::skeletonName() const {
    static const Symbol NAMES[3] = {Symbol(u"iguanaChomp"), Symbol(u"dolphinChomp"), Symbol(u"pelicanChomp")};
    // Any kind other than DOLPHIN or PELICAN falls to index 0, the iguana's skeleton.
    return NAMES[m_kind == DOLPHIN ? 1 : m_kind == PELICAN ? 2 : 0];
}

void Garbage::update(float step) {
    m_time += step;
    // A chomp keeps running after the interaction detaches, until it passes chompLength and wraps
    // to 0, which stops it. With length 1.23, a chomp at 1.20 stepped by 0.05 reaches 1.25 and
    // resets to 0.
    if (m_interaction || m_chompTime > 0.0f) {
        m_chompTime += step;
        if (m_chompTime > chompLength()) m_chompTime = 0.0f;
    }
}

void Garbage::clicked(Avatar& avatar) { avatar.goTo(this, Avatar::ACTION_TOSS); }

bool Garbage::interact(Avatar& avatar) {
    avatar.takeItem();
    return true;
}

void Garbage::receiveTossedItem(std::unique_ptr<Portable> item) {
    static const Symbol EAT_GARBAGE(u"eatGarbage");
    item.reset();
    playScript(EAT_GARBAGE);
}

math::Vector2D Garbage::tossTarget() { return position() + math::Vector2D(-1.0f, -1.5f); }

void Garbage::attachInteraction(Interaction* interaction) {
    Station::attachInteraction(interaction);
    m_chompTime = 0.0f;
}

math::Vector2D Garbage::waypointCheckPosition() {
    if (m_kind == DOLPHIN) return position() + math::Vector2D(-1.0f, -1.2f);
    if (m_kind == PELICAN) return position() + math::Vector2D(-2.4f, -0.6f);
    return position() + math::Vector2D(-1.5f, -1.3f);
}

void Garbage::render(video::Canvas& canvas) {
    static const Symbol CONE_MARKER(u"coneMarker");
    static const Color OUTLINE(1.0f, 1.0f, 0.0f, 1.0f);
    animation::Skeleton* skeleton = parlourSkeleton(skeletonName());
    if (!skeleton) return;
    skeleton->pose(m_chompTime);
    const math::Vector2D at = screenPosition();
    // The floating transform is pushed around everything, so the outline and the flying item move
    // with the animal.
    canvas.pushMatrix();
    if (m_kind != IGUANA) {
        // The dolphin and the pelican float.
        canvas.translateXY(3.0f * std::cos(0.75f * m_time), 2.0f * std::sin(1.5f * m_time));
        canvas.rotate(0.25f * std::sin(m_time), 0.0f, 0.0f, -1.0f);
    }
    if (m_highlighted) {
        canvas.pushMatrix();
        canvas.translateXY(at.x, at.y);
        drawSkeletonOutline(*skeleton, canvas, 3.0f, OUTLINE);
        canvas.popMatrix();
    }
    // The tossed item flies between the animal's parts, where its marker is.
    for (animation::Node* node : skeleton->renderList()) {
        if (node->name() == CONE_MARKER) {
            node->setOverride(nullptr);
            if (m_interaction) m_interaction->render(canvas);
            continue;
        }
        node->setOverride(nullptr);
        canvas.pushMatrix();
        canvas.translateXY(at.x, at.y);
        node->render(canvas);
        canvas.popMatrix();
    }
    canvas.popMatrix();
}

}  // namespace iceCreamParlour
