/*
 * Draws an inflated puffer fish by posing a body skeleton at a time chosen by the inflation. Two
 * fin skeletons temporarily stand in for the body's fin nodes through FinProxy renderables held on
 * the stack. Drawing depends on the skeleton services and the default database. A missing body
 * skeleton draws nothing, and a missing fin skeleton leaves that fin out.
 */
#include "sceneItems/PufferInflatable.h"

#include <algorithm>

#include "bang/Database.h"
#include "scene/ComponentServices.h"
#include "video/Canvas.h"

namespace video {

namespace {

const Symbol& pufferFinNode(bool left) {
    static const Symbol leftNode(u"finLeft");
    static const Symbol rightNode(u"finRight");
    return left ? leftNode : rightNode;
}

}  // namespace

void PufferInflatable::FinProxy::render(Canvas& canvas) {
    static const Symbol leftFin(u"pufferFinLeft");
    static const Symbol rightFin(u"pufferFinRight");
    game::SkeletonServices& skeletons = game::skeletonServices();
    if (animation::Skeleton* fin = skeletons.skeleton(Database::defaultDatabase(), m_left ? leftFin : rightFin))
        skeletons.render(*fin, m_time, canvas);
}

void PufferInflatable::setInflation(float inflation) {
    // A value that is not a number counts as flat.
    m_inflation = inflation > 0.0f ? std::min(inflation, 1.0f) : 0.0f;
}

Symbol PufferInflatable::bodyName() const {
    static const Symbol names[4] = {Symbol(u"pufferInflate"), Symbol(u"pufferInflateWet"),
                                    Symbol(u"pufferInflateTopDown"), Symbol(u"pufferInflateTopDownWet")};
    // Top-down adds 2 and wet adds 1; for example, a wet top-down fish picks index 3,
    // "pufferInflateTopDownWet".
    return names[(m_topDown ? 2 : 0) + (m_wet ? 1 : 0)];
}

float PufferInflatable::naturalDiameter() const {
    const float flat = m_topDown ? 100.0f : 55.0f;
    const float blownUp = m_topDown ? 200.0f : 115.0f;
    // For example, the side view at inflation 0.5 gives 55 + 60 x 0.5 = 85, so a size of 85 draws
    // at scale 1.
    return flat + (blownUp - flat) * m_inflation;
}

float PufferInflatable::drawScale() const { return m_size / naturalDiameter(); }

void PufferInflatable::render(Canvas& canvas) {
    game::SkeletonServices& skeletons = game::skeletonServices();
    animation::Skeleton* body = skeletons.skeleton(Database::defaultDatabase(), bodyName());
    // Returns before any override is set, so nothing needs undoing.
    if (!body) return;
    const float age = skeletons.duration(*body) * m_inflation;

    // The proxies live until the body has been drawn; the overrides go with them.
    FinProxy left(true, m_finTime);
    FinProxy right(false, m_finTime);
    skeletons.setNodeOverride(*body, pufferFinNode(true), &left);
    skeletons.setNodeOverride(*body, pufferFinNode(false), &right);

    const float k = drawScale();
    canvas.pushMatrix();
    canvas.translateVector2D(position());
    canvas.scaleXY(k, k);
    canvas.pushColor();
    canvas.multiplyColor(m_color);
    canvas.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    skeletons.render(*body, age, canvas);
    canvas.popColor();
    canvas.popMatrix();

    skeletons.setNodeOverride(*body, pufferFinNode(true), nullptr);
    skeletons.setNodeOverride(*body, pufferFinNode(false), nullptr);
}

}  // namespace video
