/*
 * Runs the jellyfish quest. State 0 waits until every jellyfish reports isRaised. State 1 moves
 * each one round a circle whose centre follows a skeleton animation. State 2 requests the admire
 * scene, and state 3 idles after complete. The list sits in a mutable vector that the const
 * jellyfish() either refills from the island after begin or trims to the ones still held, so every
 * reader goes through jellyfish(). draw adds a mermaid picture and, in state 0, a fading line
 * whose hue cycles.
 */
#include "interaction/DirectorJellyfishDance.h"

#include <algorithm>
#include <cmath>

#include "animal/Monkey.h"
#include "animation/Skeleton.h"
#include "error/ErrorReport.h"
#include "framework/VideoServices.h"
#include "interaction/InteractionArgs.h"
#include "interaction/QuestItemVectors.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemJellyfish.h"
#include "item/ItemPicture.h"
#include "math/Color.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

namespace interaction {

namespace {

const Symbol& danceJellyfishName() {
    static const Symbol name(u"jellyfish");
    return name;
}

// Radians per second, since the angle is fed to std::sin and std::cos.
constexpr float JELLYFISH_DANCE_ANGULAR_SPEED = 2.5f;
constexpr float JELLYFISH_DANCE_RADIUS = 100.0f;
// A full turn in radians, divided among the dancers so they are spaced evenly.
constexpr float JELLYFISH_DANCE_TWO_PI = 6.2831855f;

}  // namespace

DirectorJellyfishDance::DirectorJellyfishDance(InteractionManager& manager)
    : QuestDirector(manager, StartAnimals::IDLE) {
    collectQuestItems(currentIsland(), danceJellyfishName(), m_jellyfish);
    for (item::ItemJellyfish* one : m_jellyfish) one->setKeepInView(false);
}

Symbol DirectorJellyfishDance::name() const { return Symbol(u"jellyfishDance"); }

const std::vector<item::ItemJellyfish*>& DirectorJellyfishDance::jellyfish() const {
    if (m_recollect) {
        collectQuestItems(currentIsland(), danceJellyfishName(), m_jellyfish);
        for (item::ItemJellyfish* one : m_jellyfish) one->setKeepInView(false);
        // The flag stays set while the island has no jellyfish yet, so collection is retried on
        // every later call.
        m_recollect = m_jellyfish.empty();
    } else {
        keepLiveQuestItems(currentIsland(), danceJellyfishName(), m_jellyfish);
    }
    return m_jellyfish;
}

bool DirectorJellyfishDance::allRaised() const {
    const auto& kept = jellyfish();
    // Tested after the call, since jellyfish() can clear the flag. An empty list after a restart
    // thus reads as not raised instead of vacuously true.
    if (m_recollect) return false;
    return std::all_of(kept.begin(), kept.end(), [](const item::ItemJellyfish* one) { return one->isRaised(); });
}

// Traced: t = 2 gives 0, t = 2.25 gives 0.5, and t from 2.5 on gives 1.
float DirectorJellyfishDance::lineAlpha(float t) { return t <= 2.0f ? 0.0f : std::min((t - 2.0f) / 0.5f, 1.0f); }

// 100 degrees per second: t = 4 gives 400 mod 360 = 40.
float DirectorJellyfishDance::lineHue(float t) { return std::fmod(t * 100.0f, 360.0f); }

math::Vector3D DirectorJellyfishDance::danceCentrePoint(const math::Vector3D& depth, const math::Vector2D& screenPoint) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return depth;
    // The plane passes through the jellyfish's own position with normal (0, 0, 1). The hit counts
    // only when it lies within the unprojected segment, with t in [0, 1].
    const math::Plane plane(depth, math::Vector3D(0.0f, 0.0f, 1.0f));
    math::Vector3D hit;
    float t = 0.0f;
    // With no current island, `depth` is returned without a warning.
    if (plane.intersectSegment(island->camera().unproject(screenPoint), hit, t) && t >= 0.0f && t <= 1.0f) return hit;
    error::warning(u"source/interaction/DirectorJellyfishDance.cpp", __LINE__,
                   "interaction::DirectorJellyfishDance::danceCentrePoint",
                   u"The camera ray through " + screenPoint.toString() +
                       u" misses the dance plane; the jellyfish's position is used.",
                   false);
    return depth;
}

void DirectorJellyfishDance::checkState() {
    if (state() == 0 && allRaised()) setState(1);
    if (state() == 1) danceStep();
}

void DirectorJellyfishDance::danceStep() {
    const float t = timeInState();
    const Size2D window = framework::videoServices().windowSize();
    // The window centre is the fallback. When the path skeleton exists, it is posed at t and its
    // root matrix moves that centre.
    math::Vector2D centre(static_cast<float>(window.w) * 0.5f, static_cast<float>(window.h) * 0.5f);
    animation::Skeleton* path = item::ItemPicture::skeletonNamed(Symbol(u"jellyfishDancePath"));
    if (path) {
        path->pose(t);
        centre = path->root().matrix().transformPoint(centre);
    }
    const auto& dancers = jellyfish();
    // n is clamped to 1 so the division is defined. With no dancers the loop does not run anyway.
    const float n = static_cast<float>(std::max<std::size_t>(dancers.size(), 1));
    for (std::size_t i = 0; i < dancers.size(); ++i) {
        item::ItemJellyfish* one = dancers[i];
        // Example with 4 dancers: offsets of 0, pi/2, pi and 3pi/2. At t = 0 dancer 0 gets sin 0 =
        // 0 and cos 0 = 1, so it targets 100 above the centre in y.
        const float angle = JELLYFISH_DANCE_ANGULAR_SPEED * t + static_cast<float>(i) * JELLYFISH_DANCE_TWO_PI / n;
        // Each dancer projects the screen centre onto its own depth plane and keeps its z, so it
        // circles at its own depth.
        const math::Vector3D v = danceCentrePoint(one->position(), centre);
        one->setTarget(math::Vector3D(v.x + std::sin(angle) * JELLYFISH_DANCE_RADIUS,
                                      v.y + std::cos(angle) * JELLYFISH_DANCE_RADIUS, one->position().z));
    }
    // With no path the duration counts as 0, so the dance ends on the first step where t exceeds
    // 0.
    if ((path ? path->duration() : 0.0f) < t) setState(2);
}

void DirectorJellyfishDance::enterState(std::int32_t newState) {
    switch (newState) {
        case 1:
            // startDance is called once, on entering state 1, not on every dance step.
            for (item::ItemJellyfish* one : jellyfish()) one->startDance();
            break;
        case 2: {
            InteractionArgsAnimal args(monkey());
            requestAdmireScene(Symbol(u"admireJellyfish"), args, u"InteractionArgsAnimal( monkey() )");
            break;
        }
        case 3: idleAllAnimals(); break;
        default: break;
    }
}

bool DirectorJellyfishDance::instruction(String& text, math::Vector2D& point) {
    if (state() != 0) return false;
    text = settingText(Symbol(u"raiseJellyfish"));
    point = math::Vector2D(400.0f, 420.0f);
    return true;
}

void DirectorJellyfishDance::drawMermaid(video::Canvas& canvas, Symbol skeleton) {
    animation::Skeleton* mermaid = item::ItemPicture::skeletonNamed(skeleton);
    if (!mermaid) return;
    canvas.pushMatrix();
    // The mermaid is mirrored by the negative x scale and posed by timeInState, so each state
    // restarts her animation.
    canvas.translateXY(750.0f, 400.0f);
    canvas.scaleXY(-0.6f, 0.6f);
    mermaid->pose(timeInState());
    mermaid->render(canvas);
    canvas.popMatrix();
}

void DirectorJellyfishDance::draw(video::Canvas& canvas) {
    if (state() == 0) {
        drawMermaid(canvas, Symbol(u"mermaidEnter"));
        const float alpha = lineAlpha(timeInState());
        canvas.pushColor();
        // Everything up to popColor, the base's drawing included, is multiplied by the line's
        // alpha, so it fades in with the line.
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
        Color line(1.0f, 0.0f, 0.0f, 0.5f);
        line.setHue(lineHue(timeInState()));
        canvas.fillRectangle(20.0f, 400.0f, 760.0f, 4.0f, line, video::RenderState::BLEND_ADDITIVE);
        QuestDirector::draw(canvas);
        canvas.popColor();
    } else if (state() == 1 || state() == 2) {
        drawMermaid(canvas, Symbol(u"mermaidFanRaised"));
    }
}

void DirectorJellyfishDance::begin() {
    removeItemsNamed(danceJellyfishName());
    m_jellyfish.clear();
    m_recollect = true;
}

void DirectorJellyfishDance::complete() {
    // Unlike begin, the cached list is left alone. jellyfish() later trims it against the island.
    removeItemsNamed(danceJellyfishName());
    setState(3);
}

void DirectorJellyfishDance::admiredItems(std::vector<island::Object*>& items) const {
    // The output is replaced, not appended to.
    items.clear();
    for (item::ItemJellyfish* one : jellyfish()) items.push_back(one);
}

}  // namespace interaction
