/*
 * Stations where an animal takes a cone and sends something onto it: a scoop from a tub, or a
 * banana or fish from a supply. ScooperStation holds the shared machine, where setState maps
 * EMPTY, WORKING and DONE to the IDLE, GRAB and RELEASE animations. Each subclass's updateWorking
 * steps through GRAB, WORK and LAUNCH, and DONE adds the flavor's scoop to the held cone. While
 * idle, weighted idle actions take turns. Drawing poses a shared skeleton, dresses its nodes for
 * this station and draws the flying item along an arc.
 */
#include "IceCreamParlour/source/ScooperStation.h"

#include <algorithm>

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourOptions.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/RenderState.h"
#include "video/View2D.h"

namespace iceCreamParlour {

namespace {

// The animal is drawn at half size.
constexpr float ANIMAL_SCALE = 0.5f;
// Seconds of the grab, common to the three kinds.
constexpr float GRAB_TIME = 0.38f;

// True only in the resort, where some animals wear shades.
bool inResort() {
    static const Symbol RESORT(u"resort");
    return currentVenue() == RESORT;
}

}  // namespace

// ---- the shared station --------------------------------------------------------------------------------------

ScooperStation::ScooperStation(Flavor flavor)
    : ModifierStation(options().scoopTime),
      m_flavor(flavor),
      m_idleOffset(math::randomFloat(0.0f, 5.0f)),
      m_shadesVariant(static_cast<unsigned>(math::randomInt(0, 7))),
      m_animationTime(m_idleOffset) {
    // randomFloat reaches its upper end; the offset stays below 5.
    if (m_idleOffset >= 5.0f) m_idleOffset = 0.0f;
    // Set again after the offset may have been reset above, so the first idle pose starts at the
    // final offset.
    m_animationTime = m_idleOffset;
    setBounds(math::Rectangle(-1.0f, -1.0f, 2.0f, 2.0f));
    setStandOffset(math::Vector2D(-0.75f, 3.0f));
}

Symbol ScooperStation::tubBillboardName(Flavor flavor) {
    static const Symbol NAMES[10] = {
        Symbol(u"iceCreamFlavorVanilla"),         Symbol(u"iceCreamFlavorChocolate"),
        Symbol(u"iceCreamFlavorStrawberry"),      Symbol(u"iceCreamFlavorMintChocolateChip"),
        Symbol(u"iceCreamFlavorButterPecan"),     Symbol(u"iceCreamFlavorNeapolitan"),
        Symbol(u"iceCreamFlavorCookiesAndCream"), Symbol(u"iceCreamFlavorRockyRoad"),
        Symbol(u"iceCreamFlavorPeppermint"),      Symbol(u"iceCreamFlavorBubblegum")};
    // Ten tub names indexed by flavor; a flavor that is not ice cream gets the empty symbol, which
    // dressKind reads as no tub.
    return isIceCream(flavor) ? NAMES[flavor] : Symbol::empty();
}

void ScooperStation::update(float step) {
    m_stateTime += step;
    m_animationTime += step;
    if (m_state == WORKING) updateWorking(step);
    // Idle actions are chosen only while the IDLE animation plays.
    if (m_animation == IDLE) updateIdle();
}

bool ScooperStation::accepts(const Portable& item) {
    const Cone* cone = item.cone();
    // Only an untopped cone with fewer than five scoops is taken: a cone with four scoops is
    // accepted, while one with five scoops or any topping is not.
    return item.kind() == Portable::KIND_CONE && cone && cone->scoopCount() < 5 && cone->toppingCount() == 0;
}

void ScooperStation::setState(State state) {
    // Setting the current state again is ignored, so animations do not restart and DONE adds only
    // one scoop per transition.
    if (state == m_state) return;
    ModifierStation::setState(state);
    if (state == EMPTY) setAnimation(IDLE);
    if (state == WORKING) setAnimation(GRAB);
    if (state == DONE) {
        setAnimation(RELEASE);
        if (m_item && m_item->cone()) m_item->cone()->addScoop(m_flavor);
    }
}

void ScooperStation::setAnimation(Animation animation) {
    if (animation == IDLE) {
        startFirstIdleAction();
        // Overrides the clock that startFirstIdleAction just set, adding this station's random
        // offset to the state's time, so stations sharing a skeleton are posed at different
        // moments.
        m_animationTime = m_stateTime + m_idleOffset;
    } else {
        m_animationTime = 0.0f;
    }
    m_animation = animation;
}

void ScooperStation::startFirstIdleAction() {
    if (!m_idleActions.empty()) startIdleAction(m_idleActions[0].key);
}

void ScooperStation::startIdleAction(const IdleAction& action) {
    m_idleAction = action;
    // A looping action lasts a random span between its bounds. A one-shot lasts its skeleton's
    // duration, or zero when the skeleton is missing, so the next idle update chooses again at
    // once.
    if (action.m_loops) {
        m_idleLimit = math::randomFloat(action.m_minTime, action.m_maxTime);
        m_animationTime = m_idleOffset;
    } else {
        animation::Skeleton* skeleton = parlourSkeleton(action.m_skeleton);
        m_idleLimit = skeleton ? skeleton->duration() : 0.0f;
        m_animationTime = 0.0f;
    }
}

void ScooperStation::updateIdle() {
    // Nothing happens until the clock passes the limit. Choosing the same looping action extends
    // the limit without resetting the clock, so the loop plays on: a limit of 12 plus a draw of 7
    // becomes 19.
    if (!(m_idleLimit < m_animationTime) || m_idleActions.empty()) return;
    const IdleAction& next = m_idleActions.choose();
    if (next == m_idleAction && next.m_loops)
        m_idleLimit += math::randomFloat(next.m_minTime, next.m_maxTime);
    else
        startIdleAction(next);
}

Symbol ScooperStation::currentSkeletonName() const {
    return m_animation == IDLE ? m_idleAction.m_skeleton : skeletonForAnimation(m_animation);
}

math::Vector2D ScooperStation::heldItemOffset() {
    static const Symbol CONE(u"cone");
    // Only while working or done does the cone follow the animal; otherwise the offset is zero.
    if (m_state != WORKING && m_state != DONE) return math::Vector2D();
    animation::Skeleton* skeleton = parlourSkeleton(currentSkeletonName());
    animation::Node* node = skeleton ? skeleton->node(CONE) : nullptr;
    if (!node) return math::Vector2D();
    const math::Matrix& matrix = node->matrix();
    // The cone node's matrix entries m[3] and m[7] are taken as x and y, halved because the animal
    // is drawn at ANIMAL_SCALE.
    return math::Vector2D(matrix.m[3] * ANIMAL_SCALE, matrix.m[7] * ANIMAL_SCALE);
}

bool ScooperStation::hitTest(const math::Vector2D& localPoint) {
    if (animation::Skeleton* skeleton = parlourSkeleton(currentSkeletonName())) {
        const video::View2D& view = parlourView();
        // The local point is a world length: it becomes pixels, then, divided by ANIMAL_SCALE,
        // skeleton pixels. At 32 pixels a unit, 0.5 units becomes 16 pixels, which is 32 skeleton
        // pixels.
        const math::Vector2D pixels(view.lengthToScreenX(localPoint.x), view.lengthToScreenY(localPoint.y));
        skeleton->pose(m_animationTime);
        Color texel;
        if (skeleton->nodeAt(math::Vector2D(pixels.x / ANIMAL_SCALE, pixels.y / ANIMAL_SCALE), nullptr, texel)) return true;
    }
    // A point off every node, or the lack of a skeleton, falls back to the base hit test with the
    // 2 by 2 bounds.
    return ModifierStation::hitTest(localPoint);
}

float ScooperStation::landingHeight() const {
    if (!m_item || !m_item->cone()) return 0.0f;
    const Cone& cone = *m_item->cone();
    // The cone's height plus how high this flavor sits on the cone's current top scoop; zero when
    // nothing is held.
    return cone.height() + scoopRise(m_flavor, cone.topScoop(), cone.type());
}

void ScooperStation::renderAnimal(video::Canvas& canvas, bool flipShades) {
    static const Symbol CONE(u"cone");
    static const Symbol SHADES(u"shades");
    static const Symbol SHADE_NAMES[3] = {Symbol(u"scooperShades0"), Symbol(u"scooperShades1"),
                                          Symbol(u"scooperShades2")};
    animation::Skeleton* skeleton = parlourSkeleton(currentSkeletonName());
    if (!skeleton) return;
    skeleton->pose(m_animationTime);

    // The skeleton is shared: every node this station uses is dressed now.
    dressKind(*skeleton);
    // Set every frame because Portable::render clears the highlight after drawing.
    if (m_item) m_item->setHighlight(m_highlighted);
    dressNode(*skeleton, CONE, m_item.get());
    // Shades appear only in the resort and only for variants 0 to 2; for the others a null picture
    // clears the node.
    const bool shaded = inResort() && m_shadesVariant < 3;
    if (shaded) {
        m_shadesPicture = Billboard2D(db(), SHADE_NAMES[m_shadesVariant]);
        if (flipShades) m_shadesPicture.setFlip(1);
    }
    dressNode(*skeleton, SHADES, shaded ? &m_shadesPicture : nullptr);

    canvas.pushMatrix();
    canvas.scale(ANIMAL_SCALE, ANIMAL_SCALE, 1.0f);
    renderOutlined(canvas, *skeleton);
    Symbol picture;
    math::Vector2D flying;
    float rotation = 0.0f;
    // The flying picture is drawn in the same half-size frame as the animal, so flight coordinates
    // are skeleton pixels.
    if (m_animation == LAUNCH && flight(picture, flying, rotation)) {
        canvas.pushMatrix();
        canvas.translateXY(flying.x, flying.y);
        canvas.rotate(rotation, 0.0f, 0.0f, 1.0f);
        canvas.drawBillboard2D(Billboard2D(db(), picture));
        canvas.popMatrix();
    }
    canvas.popMatrix();
}

void ScooperStation::flightAt(float e, float duration, const math::Vector2D& start, const math::Vector2D& end,
                              float startRotation, bool arcBelowZero, math::Vector2D& at, float& rotation) {
    // The position moves linearly from start to end while an arc of 1280·e·(duration−e) lifts y,
    // zero at both ends, and the rotation unwinds linearly to 0. With duration 0.78 and e = 0.39,
    // u is 0.5, the arc adds about 194.7, and a start rotation of 180 gives 90.
    const float u = std::min(1.0f, e / duration);
    at = math::Vector2D(start.x + (end.x - start.x) * u, start.y + (end.y - start.y) * u);
    if (e < duration) {
        const float arc = 1280.0f * e * (duration - e);
        at.y += arcBelowZero ? arc : std::max(0.0f, arc);
    }
    rotation = startRotation * (1.0f - u);
}

// ---- ice cream -----------------------------------------------------------------------------------------------

IceCreamStation::IceCreamStation(Flavor flavor, bool isLastTub) : ScooperStation(flavor), m_isLastTub(isLastTub) {
    // Idle actions are defined before the first is started, so the first idle is the looping
    // scooperIdle.
    defineIdleActions();
    startFirstIdleAction();
}

void IceCreamStation::defineIdleActions() {
    m_idleActions.addWeight(IdleAction{true, 5.0f, 20.0f, Symbol(u"scooperIdle")}, 6.0f);
    if (!m_isLastTub) m_idleActions.addWeight(IdleAction{false, 0.0f, 0.0f, Symbol(u"scooperIdle2")}, 1.0f);
    m_idleActions.addWeight(IdleAction{false, 0.0f, 0.0f, Symbol(u"scooperIdle3")}, 3.0f);
}

Symbol IceCreamStation::skeletonForAnimation(Animation animation) const {
    static const Symbol NAMES[4] = {Symbol(u"scooperGrab"), Symbol(u"scooperScoop1"), Symbol(u"scooperPiling"),
                                    Symbol(u"scooperGrabRelease")};
    // GRAB through RELEASE index the four names at animation minus one; any other animation uses
    // the current idle skeleton.
    return animation >= GRAB && animation <= RELEASE ? NAMES[animation - 1] : m_idleAction.m_skeleton;
}

void IceCreamStation::updateWorking(float) {
    static const Symbol SCOOP(u"stationScoopScoop");
    static const Symbol LAUNCH_CUE(u"stationScoopLaunch");
    static const Symbol LANDED(u"stationScoopLanded");
    // One transition happens per update. The grab lasts until 0.38 s of state time, and work lasts
    // until 2.22 s unless m_holdLaunch keeps the scoop. The launch then runs 0.78 s on the
    // animation clock before DONE.
    const float t = m_stateTime;
    if (m_animation == IDLE) {
        setAnimation(GRAB);
    } else if (m_animation == GRAB && t >= GRAB_TIME) {
        playScript(SCOOP);
        setAnimation(WORK);
    } else if (m_animation == WORK && t >= 2.22f && !m_holdLaunch) {
        playScript(LAUNCH_CUE);
        setAnimation(LAUNCH);
    } else if (m_animation == LAUNCH && m_animationTime > 0.78f) {
        playScript(LANDED);
        setState(DONE);
    }
}

void IceCreamStation::dressKind(animation::Skeleton& skeleton) {
    static const Symbol BUCKET_TOP(u"bucketTop");
    static const Symbol ICE_CREAM(u"iceCream");
    static const Symbol SCOOP(u"scoop");
    // The tub's picture on the bucket's own skeleton.
    if (animation::Node* bucket = skeleton.node(BUCKET_TOP)) {
        video::Renderable* shown = nullptr;
        Billboard2D* billboard = nullptr;
        animation::Skeleton* nested = nullptr;
        // The override is cleared first. Then the bucket's nested skeleton, if content yields one,
        // gets the tub picture on its iceCream node or has that node cleared.
        bucket->setOverride(nullptr);
        bucket->content(shown, billboard, nested);
        if (nested) {
            const bool hasTub = tubBillboardName(m_flavor) != Symbol::empty();
            if (hasTub) m_tubPicture = Billboard2D(db(), tubBillboardName(m_flavor));
            dressNode(*nested, ICE_CREAM, hasTub ? &m_tubPicture : nullptr);
        }
    }
    // The scoop grows in the scooper's hand while it works.
    const bool working = m_animation == WORK;
    if (working) {
        // The scoop stays at zero size until 0.25 s, then eases in to full size at 1.84 s; at
        // 1.045 s the ratio is 0.5 before easing.
        const float s = math::interpolateEaseIn(0.0f, 1.0f, std::clamp((m_animationTime - 0.25f) / (1.84f - 0.25f), 0.0f, 1.0f));
        m_scoopPicture = Billboard2D(db(), scoopBillboardName(m_flavor));
        m_scoopPicture.setInitialScale(math::Vector2D(s, s));
    }
    dressNode(skeleton, SCOOP, working ? &m_scoopPicture : nullptr);
}

void IceCreamStation::render(video::Canvas& canvas) {
    const math::Vector2D at = screenPosition();
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    // Only ice-cream flavors draw the bucket's bottom, at half size and 38 pixels down, plus its
    // rim while highlighted.
    if (isIceCream(m_flavor)) {
        Billboard2D bottom(db(), Symbol(u"iceCreamBucketBottom"));
        bottom.setInitialScale(math::Vector2D(0.5f, 0.5f));
        bottom.setPosition(bottom.position() + math::Vector2D(0.0f, -38.0f));
        canvas.drawBillboard2D(bottom);
        if (m_highlighted) {
            Billboard2D rim(db(), Symbol(u"bucketRim"));
            rim.setPosition(2.0f, -5.0f);
            rim.setBlendStyle(static_cast<video::RenderState::BlendStyle>(2));
            canvas.drawBillboard2D(rim);
        }
    }
    renderAnimal(canvas, false);
    canvas.popMatrix();
}

bool IceCreamStation::flight(Symbol& picture, math::Vector2D& at, float& rotation) const {
    if (m_animation != LAUNCH || !(m_animationTime > 0.0f)) return false;
    picture = scoopBillboardName(m_flavor);
    // The path runs from (80, 70) to 100 above the landing height, which is divided by
    // ANIMAL_SCALE because the path lies in the half-size frame. The scoop turns from 180 degrees
    // to 0.
    flightAt(m_animationTime, 0.78f, math::Vector2D(80.0f, 70.0f),
             math::Vector2D(-40.0f, landingHeight() / ANIMAL_SCALE + 100.0f), 180.0f, true, at, rotation);
    return true;
}

// ---- banana and fish ---------------------------------------------------------------------------------------

namespace {

// Idle entries after the first null skeleton are ignored, so the banana has a single looping idle.
const SupplyStation::Kind BANANA_SUPPLY = {
    BANANA,
    {u"scooperBananaGrab", u"scooperBananaSearching", u"scooperBananaSquirt", u"scooperBananaRelease"},
    {{true, u"scooperBananaIdle", 1.0f}, {false, nullptr, 0.0f}, {false, nullptr, 0.0f}},
    u"bananaLaunch",
    1.0f,
    u"peeledBanana",
    0.85f,
    0.66f,
    true,
};

const SupplyStation::Kind FISH_SUPPLY = {
    FISH,
    {u"scooperFishGrab", u"scooperFishSearching", u"scooperFishToss", u"scooperFishRelease"},
    {{true, u"scooperFishIdle", 2.0f}, {false, u"scooperFishIdle3", 2.0f}, {false, u"scooperFishIdle4", 1.0f}},
    u"fishLaunch",
    0.33f,
    u"fishBendUp",
    1.52f,
    0.67f,
    false,
};

}  // namespace

SupplyStation::SupplyStation(const Kind& kind) : ScooperStation(kind.flavor), m_kind(kind) {
    // Replaces the base constructor's stand offset of (-0.75, 3) with (2.5, 3).
    setStandOffset(math::Vector2D(2.5f, 3.0f));
    defineIdleActions();
    startFirstIdleAction();
}

BananaStation::BananaStation() : SupplyStation(BANANA_SUPPLY) {}

FishStation::FishStation() : SupplyStation(FISH_SUPPLY) {}

void SupplyStation::defineIdleActions() {
    for (const IdleEntry& entry : m_kind.idles) {
        if (!entry.skeleton) break;
        // Looping idles run 5 to 20 seconds; one-shots get zero bounds and last their skeleton's
        // duration.
        const float most = entry.loops ? 20.0f : 0.0f;
        m_idleActions.addWeight(IdleAction{entry.loops, entry.loops ? 5.0f : 0.0f, most, Symbol(entry.skeleton)},
                                entry.weight);
    }
}

Symbol SupplyStation::skeletonForAnimation(Animation animation) const {
    return animation >= GRAB && animation <= RELEASE ? Symbol(m_kind.skeletons[animation - 1]) : m_idleAction.m_skeleton;
}

void SupplyStation::updateWorking(float) {
    const float t = m_stateTime;
    if (m_animation == IDLE) {
        setAnimation(GRAB);
    } else if (m_animation == GRAB && t >= GRAB_TIME) {
        setAnimation(WORK);
    } else if (m_animation == WORK && t >= m_kind.launchAt) {
        startScript(Symbol(m_kind.launchCue));
        setAnimation(LAUNCH);
    } else if (m_animation == LAUNCH && t >= 3.0f) {
        setState(DONE);
    }
}

void SupplyStation::render(video::Canvas& canvas) {
    const math::Vector2D at = screenPosition();
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    renderAnimal(canvas, true);
    canvas.popMatrix();
}

bool SupplyStation::flight(Symbol& picture, math::Vector2D& at, float& rotation) const {
    // Nothing flies until flightFrom seconds into the launch, and the flight clock starts from
    // there. The path runs from (-47, 130) to 94 above the landing height and unwinds from -270
    // degrees.
    if (m_animation != LAUNCH || !(m_animationTime > m_kind.flightFrom)) return false;
    picture = Symbol(m_kind.flyingPicture);
    flightAt(m_animationTime - m_kind.flightFrom, m_kind.flightDuration, math::Vector2D(-47.0f, 130.0f),
             math::Vector2D(74.0f, landingHeight() / ANIMAL_SCALE + 94.0f), -270.0f, m_kind.arcBelowZero, at, rotation);
    return true;
}

}  // namespace iceCreamParlour
