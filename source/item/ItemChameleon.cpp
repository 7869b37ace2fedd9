/*
 * Tints a pet's skeleton with a colour that drifts between targets. update counts down a random 3
 * to 10 s timer and calls chooseColor, which freezes the current colour as the start of a new 2 s
 * linear blend toward a fresh target. draw2D then multiplies the colour of each node by the
 * blended value.
 */
#include "item/ItemChameleon.h"

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "math/Random.h"
#include "video/Canvas.h"

namespace item {

const Color ItemChameleon::NATURAL_COLOR(0.62f, 1.0f, 0.57f, 1.0f);

ItemChameleon::ItemChameleon(ItemPetDefinition* definition)
    : ItemPet(definition), m_currentColor(NATURAL_COLOR), m_fromColor(NATURAL_COLOR), m_targetColor(NATURAL_COLOR) {}

void ItemChameleon::chooseColor() {
    // The blend starts from the colour shown now, so a new choice made mid-blend continues without
    // a jump.
    m_fromColor = m_currentColor;
    m_blendTime = 0.0f;
    island::Island* island = island::Islands::instance().currentIsland();
    if (state() == IDLE || state() == SLEEP)
        m_targetColor = island ? island->colorAt(position()) : NATURAL_COLOR;
    else if (math::randomFloat(0.0f, 1.0f) < 0.5f)
        m_targetColor = NATURAL_COLOR;
    else
        m_targetColor = Color::fromHSVA(math::randomFloat(0.0f, 360.0f), 0.7f, 1.0f, 1.0f);
    // Alpha is forced to 1 whatever the island's colour or the HSV conversion gives.
    m_targetColor.m_a = 1.0f;
}

void ItemChameleon::update(float dt) {
    ItemPet::update(dt);
    // The timer starts at 0, so the first update past this check picks a colour at once.
    if (state() < IDLE || state() == NO_STATE) return;
    m_changeTimer -= dt;
    if (m_changeTimer <= 0.0f) {
        chooseColor();
        m_changeTimer = math::randomFloat(3.0f, 10.0f);
    }
    m_blendTime += dt;
    // This is the linear blend fraction. After 0.5 s, a is 0.25, so a red channel going from 0.62
    // to 1.0 shows 0.62 + 0.38 × 0.25 = 0.715. From 2 s on it holds the target.
    const float a = m_blendTime < 2.0f ? m_blendTime / 2.0f : 1.0f;
    m_currentColor.m_r = m_fromColor.m_r + (m_targetColor.m_r - m_fromColor.m_r) * a;
    m_currentColor.m_g = m_fromColor.m_g + (m_targetColor.m_g - m_fromColor.m_g) * a;
    m_currentColor.m_b = m_fromColor.m_b + (m_targetColor.m_b - m_fromColor.m_b) * a;
    m_currentColor.m_a = 1.0f;
}

bool ItemChameleon::onClick(const math::Vector2D& screenPoint) {
    // A click picks a new target and restarts the blend but leaves the countdown as it is.
    chooseColor();
    return ItemPet::onClick(screenPoint);
}

void ItemChameleon::draw2D(video::Canvas& canvas) {
    static const Symbol untintedNodes[] = {Symbol(u"chameleonBumps"), Symbol(u"eye"), Symbol(u"tongue")};
    animation::Skeleton* body = skeleton();
    if (!body) return;
    pushFrame(canvas, position(), true);
    body->pose(animationTime());
    const bool tinted = state() != IN_EGG && state() != HATCHING;
    for (animation::Node* node : body->renderList()) {
        bool tint = tinted;
        for (const Symbol& name : untintedNodes)
            if (node->name() == name) tint = false;
        if (tint) {
            // The colour is pushed and popped per node, so one node's tint never multiplies into
            // the next.
            canvas.pushColor();
            canvas.multiplyColor(m_currentColor);
        }
        node->render(canvas);
        if (tint) canvas.popColor();
    }
    popFrame(canvas);
}

}  // namespace item
