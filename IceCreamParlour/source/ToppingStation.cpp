/*
 * Implements the topping stations. The shared ToppingStation accepts scooped cones whose top
 * topping lets this one follow, adds its topping on the change to DONE, and draws the venue's cone
 * holder with the held item in it. The cherry parrot, the sauce saucer and the whipped-cream
 * capuchin each turn their state and clock into an animation index and time, and that index into a
 * skeleton name. Render, animalHit and the saucer's held offset all pose the same shared skeleton
 * at that time, so drawing and hit testing follow the animation. Work lasts 3 s, and the saucer
 * can also end its work from its own phase clock.
 */
#include "IceCreamParlour/source/ToppingStation.h"

#include <algorithm>

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Random.h"
#include "video/Canvas.h"
#include "video/View2D.h"

namespace iceCreamParlour {

namespace {

// Seconds a topping takes.
constexpr float TOPPING_TIME = 3.0f;
// The parrot stands left of and above the station, at half size.
const math::Vector2D PARROT_OFFSET(-40.0f, 20.0f);
// Scales the parrot when it is drawn, and divides the hit-test pixels back into the skeleton's own
// frame.
constexpr float PARROT_SCALE = 0.5f;

// The venue's cone holder and its front: 0 boat, 1 parlour, 2 resort, -1 another venue.
int holderVenue() {
    // The index is used in the holder and overlay tables. Any other venue, the empty symbol
    // included, gives -1, and then neither the holder nor the overlay is drawn.
    static const Symbol VENUES[3] = {Symbol(u"boat"), Symbol(u"parlour"), Symbol(u"resort")};
    const Symbol venue = currentVenue();
    for (int i = 0; i < 3; ++i)
        if (venue == VENUES[i]) return i;
    return -1;
}

math::Vector2D lerp2(const math::Vector2D& a, const math::Vector2D& b, float u) {
    // u = 0 gives a and u = 1 gives b. For example, a (0, 0), b (10, 20) and u 0.5 give (5, 10).
    return math::Vector2D(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u);
}

}  // namespace

// ---- the shared station --------------------------------------------------------------------------------------

ToppingStation::ToppingStation(Topping topping) : ModifierStation(TOPPING_TIME), m_topping(topping) {}

bool ToppingStation::accepts(const Portable& item) {
    const Cone* cone = item.cone();
    // The kind is checked before the cone, and a cone needs at least one scoop.
    if (item.kind() != Portable::KIND_CONE || !cone || cone->scoopCount() == 0) return false;
    return cone->topTopping() == NONE || toppingCanFollow(cone->topTopping(), m_topping);
}

void ToppingStation::setState(State state) {
    // Whether this is a change into DONE must be read before the base overwrites m_state, so the
    // topping is added once per finished work and only to a held cone.
    const bool done = state == DONE && m_state != DONE;
    ModifierStation::setState(state);
    if (done && m_item && m_item->cone()) m_item->cone()->addTopping(m_topping);
}

Symbol ToppingStation::currentSkeletonName() const {
    float time = 0.0f;
    // The animation time is discarded; only the index picks the skeleton.
    return skeletonForAnimation(animation(time));
}

math::Vector2D ToppingStation::screenLengths(const math::Vector2D& localPoint) const {
    const video::View2D& view = parlourView();
    // Only lengths are scaled; the point is already relative to the position, so no view offset is
    // added.
    return math::Vector2D(view.lengthToScreenX(localPoint.x), view.lengthToScreenY(localPoint.y));
}

bool ToppingStation::animalHit(const math::Vector2D& pixels) {
    float time = 0.0f;
    const std::int32_t shown = animation(time);
    animation::Skeleton* skeleton = parlourSkeleton(skeletonForAnimation(shown));
    if (!skeleton) return false;
    // The shared skeleton is posed at this station's time first, because another station may have
    // left it in a different pose. The texel result is unused.
    skeleton->pose(time);
    Color texel;
    return skeleton->nodeAt(pixels, nullptr, texel) != nullptr;
}

bool ToppingStation::hitTest(const math::Vector2D& localPoint) {
    // The boat holder, posed at 0, serves as the hit shape; the point is made relative to the held
    // item's window offset.
    if (animation::Skeleton* holder = parlourSkeleton(Symbol(u"coneHolderBoat"))) {
        holder->pose(0.0f);
        Color texel;
        if (holder->nodeAt(screenLengths(localPoint) - heldItemOffset(), nullptr, texel)) return true;
    }
    return ModifierStation::hitTest(localPoint);
}

float ToppingStation::landingHeight() const {
    if (!m_item || !m_item->cone()) return 0.0f;
    const Cone& cone = *m_item->cone();
    // With toppings on the cone, the rise is the step from its top topping; otherwise it is the
    // rise above its top scoop.
    const float rise = cone.toppingCount() > 0 ? toppingStep(m_topping, cone.topTopping())
                                               : toppingRise(m_topping, cone.topScoop());
    return cone.height() + rise;
}

void ToppingStation::drawHolder(video::Canvas& canvas) {
    static const Symbol HOLDERS[3] = {Symbol(u"coneHolderBoat"), Symbol(u"coneHolderParlour"),
                                      Symbol(u"coneHolderResort")};
    const int venue = holderVenue();
    // Nothing is drawn for a venue that is not in the table.
    if (venue < 0) return;
    animation::Skeleton* holder = parlourSkeleton(HOLDERS[venue]);
    if (!holder) return;
    // Posed at 0, so the holder never animates. It is drawn at the held item's offset.
    holder->pose(0.0f);
    const math::Vector2D offset = heldItemOffset();
    canvas.pushMatrix();
    canvas.translateXY(offset.x, offset.y);
    holder->render(canvas);
    canvas.popMatrix();
}

void ToppingStation::drawHolderOverlay(video::Canvas& canvas) {
    static const Symbol OVERLAYS[3] = {Symbol(u"coneHolderBoatOverlay"), Symbol(u"coneHolderParlourOverlay"),
                                       Symbol(u"coneHolderResortOverlay")};
    const int venue = holderVenue();
    if (venue < 0) return;
    Billboard2D overlay(db(), OVERLAYS[venue]);
    // Three-quarter size, placed 5 pixels off in y from the item's translated origin.
    overlay.setInitialScale(math::Vector2D(0.75f, 0.75f));
    overlay.setPosition(0.0f, -5.0f);
    canvas.drawBillboard2D(overlay);
}

void ToppingStation::drawHeldInHolder(video::Canvas& canvas) {
    if (!m_item) return;
    const math::Vector2D offset = heldItemOffset();
    canvas.pushMatrix();
    canvas.translateXY(offset.x, offset.y);
    m_item->draw(canvas, m_highlighted);
    // The overlay is drawn after the item under the same translation, so it lies on top of the
    // cone.
    drawHolderOverlay(canvas);
    canvas.popMatrix();
}

// ---- cherry --------------------------------------------------------------------------------------------------

CherryStation::CherryStation() : ToppingStation(CHERRY) {
    // World units around the position; the avatar stands 2.5 units along x.
    setBounds(math::Rectangle(-1.0f, -0.75f, 2.0f, 1.2f));
    setStandOffset(math::Vector2D(2.5f, 0.0f));
}

void CherryStation::insertItem(std::unique_ptr<Portable> item) {
    static const Symbol SQUAWK(u"parrotSquawk");
    // Only an inserted item squawks; a swap goes through ModifierStation::swapItem and is silent.
    playScript(SQUAWK);
    ToppingStation::insertItem(std::move(item));
}

std::int32_t CherryStation::animation(float& time) const {
    const float t = m_stateTime;
    time = t;
    // Idle outside WORKING. Plucking runs 0 to 0.81 s and idle-with-item for 0.53 s. The toss then
    // fills the rest up to 3 s, so it ends exactly at TOPPING_TIME. For example, t = 2.0 gives
    // toss 3 at time 2.0 - 1.34 = 0.66.
    if (m_state != WORKING) return 0;
    if (t < 0.81f) return 1;
    if (t < 0.81f + (3.0f - 2.47f)) {
        time = t - 0.81f;
        return 2;
    }
    if (t < 3.0f) {
        time = t - (3.0f - 1.66f);
        return 3;
    }
    // Past 3 s the base has not yet turned the station DONE (its test is strict), so idle is shown
    // at time 0.
    time = 0.0f;
    return 0;
}

Symbol CherryStation::skeletonForAnimation(std::int32_t animation) const {
    static const Symbol NAMES[4] = {Symbol(u"parrotIdle"), Symbol(u"parrotPlucking"), Symbol(u"parrotIdleWithItem"),
                                    Symbol(u"parrotTossItem")};
    // An index out of range shows the idle skeleton.
    return NAMES[animation >= 0 && animation < 4 ? animation : 0];
}

bool CherryStation::hitTest(const math::Vector2D& localPoint) {
    // World lengths become pixels, the parrot's offset is removed, and the result is divided by
    // the scale. For example, pixel (-30, 30) becomes (10, 10) and then (20, 20) in the skeleton's
    // frame.
    const math::Vector2D pixels = screenLengths(localPoint) - PARROT_OFFSET;
    if (animalHit(math::Vector2D(pixels.x / PARROT_SCALE, pixels.y / PARROT_SCALE))) return true;
    return ToppingStation::hitTest(localPoint);
}

void CherryStation::render(video::Canvas& canvas) {
    const math::Vector2D at = screenPosition();
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    // The drawing order is holder, bowl, parrot with the cherry in the parrot's frame, and the
    // held item last, on top.
    drawHolder(canvas);
    Billboard2D bowl(db(), Symbol(u"cherryBowl"));
    bowl.setInitialScale(math::Vector2D(0.5f, 0.5f));
    renderOutlined(canvas, bowl);

    float time = 0.0f;
    const std::int32_t shown = animation(time);
    if (animation::Skeleton* parrot = parlourSkeleton(skeletonForAnimation(shown))) {
        parrot->pose(time);
        canvas.pushMatrix();
        canvas.translateXY(PARROT_OFFSET.x, PARROT_OFFSET.y);
        canvas.scale(PARROT_SCALE, PARROT_SCALE, 1.0f);
        renderOutlined(canvas, *parrot);
        // The cherry appears 0.93 s into the toss and flies for 0.73 s, landing as the toss ends
        // at 1.66 s.
        if (shown == 3 && time > 0.93f) {
            // The cherry's flight onto the top of the stack.
            const float e = time - 0.93f;
            const float duration = 1.66f - 0.93f;
            const float u = std::min(1.0f, e / duration);
            // The landing height is divided by the scale because the cherry is drawn in the
            // parrot's half-size frame.
            math::Vector2D flying = lerp2(math::Vector2D(65.1f, 85.0f),
                                          math::Vector2D(140.0f, landingHeight() / PARROT_SCALE - 30.0f), u);
            // The arc peaks at e = 0.365, where 1280 × 0.365 × 0.365 ≈ 170.5 pixels in the
            // parrot's frame. At u = 1 the cherry rests at the end point with no turn left.
            if (time < 1.66f) flying.y += 1280.0f * e * (duration - e);
            canvas.pushMatrix();
            canvas.translateXY(flying.x, flying.y);
            canvas.rotate(-270.0f * (1.0f - u), 0.0f, 0.0f, 1.0f);
            canvas.drawBillboard2D(Billboard2D(db(), Symbol(u"cherry")));
            canvas.popMatrix();
        }
        canvas.popMatrix();
    }
    drawHeldInHolder(canvas);
    canvas.popMatrix();
}

// ---- sauce ---------------------------------------------------------------------------------------------------

SauceStation::SauceStation(Topping sauce) : ToppingStation(sauce) {
    // Same width and stand point as the cherry, but 1.5 units tall.
    setBounds(math::Rectangle(-1.0f, -0.75f, 2.0f, 1.5f));
    setStandOffset(math::Vector2D(2.5f, 0.0f));
}

void SauceStation::update(float step) {
    static const Symbol SAUCE_LAUNCH(u"sauceLaunch");
    // The base may already have turned the station DONE here, after more than 3 s. The phase clock
    // runs in every state.
    ModifierStation::update(step);
    m_phaseTime += step;
    if (m_state != WORKING) return;
    const float t = m_stateTime;
    // Only one phase step is taken per update, and each resets the phase clock. Phase 1 passes to
    // 2 at 0.28 s of state time, and 2 to 3 at 0.39 s with the launch cue.
    if (m_phase == 0) {
        m_phase = 1;
        m_phaseTime = 0.0f;
    } else if (m_phase == 1 && t >= 0.28f) {
        m_phase = 2;
        m_phaseTime = 0.0f;
    } else if (m_phase == 2 && t >= 0.39f) {
        m_phase = 3;
        m_phaseTime = 0.0f;
        startScript(SAUCE_LAUNCH);
    } else if (m_phase == 3 && m_phaseTime > 2.61f) {
        setState(DONE);
    }
}

void SauceStation::setState(State state) {
    // Checked before the base call so that a repeated state keeps both the phase and its clock.
    if (state == m_state) return;
    ToppingStation::setState(state);
    m_phaseTime = 0.0f;
    // The new state picks the phase: WORKING grabs (1), DONE releases (4), EMPTY idles (0).
    m_phase = m_state == WORKING ? 1 : m_state == DONE ? 4 : 0;
}

std::int32_t SauceStation::animation(float& time) const {
    time = m_phaseTime;
    return m_phase;
}

Symbol SauceStation::skeletonForAnimation(std::int32_t animation) const {
    static const Symbol NAMES[5] = {Symbol(u"saucerIdle"), Symbol(u"saucerGrab"), Symbol(u"saucerDip"),
                                    Symbol(u"saucerGargleAndTossShort"), Symbol(u"saucerRelease")};
    // An index out of range shows the idle skeleton.
    return NAMES[animation >= 0 && animation < 5 ? animation : 0];
}

math::Vector2D SauceStation::heldItemOffset() {
    static const Symbol CONE(u"cone");
    // Outside WORKING and DONE the cone sits at (0, 0).
    if (m_state != WORKING && m_state != DONE) return math::Vector2D();
    animation::Skeleton* skeleton = parlourSkeleton(currentSkeletonName());
    animation::Node* node = skeleton ? skeleton->node(CONE) : nullptr;
    if (!node) return math::Vector2D();
    // m[3] and m[7] are the node's x and y translation, read from the matrix as it stands; nothing
    // is posed here.
    return math::Vector2D(node->matrix().m[3], node->matrix().m[7]);
}

bool SauceStation::hitTest(const math::Vector2D& localPoint) {
    // No holder is drawn for the saucer, so this skips ToppingStation's holder test.
    if (animalHit(screenLengths(localPoint))) return true;
    return ModifierStation::hitTest(localPoint);
}

void SauceStation::render(video::Canvas& canvas) {
    static const Symbol BOWL_BACK(u"bowlBack");
    static const Symbol BOWL_FRONT(u"bowlFront");
    static const Symbol CONE(u"cone");
    static const Symbol BLOB_START(u"blobStart");
    animation::Skeleton* saucer = parlourSkeleton(currentSkeletonName());
    // Without the skeleton nothing is drawn, not even the cone.
    if (!saucer) return;
    saucer->pose(m_phaseTime);
    const bool berry = m_topping == BERRY_SAUCE;
    // The bowls are members, so the pointers handed to dressNode stay valid while the skeleton
    // draws.
    m_bowlBack = Billboard2D(db(), Symbol(berry ? u"saucerBowlBerry" : u"saucerBowlChocolate"));
    m_bowlFront = Billboard2D(db(), Symbol(berry ? u"saucerBowlBerryFront" : u"saucerBowlChocolateFront"));
    dressNode(*saucer, BOWL_BACK, &m_bowlBack);
    dressNode(*saucer, BOWL_FRONT, &m_bowlFront);
    // The cone is drawn as the skeleton's "cone" node, so it moves with the saucer's hand and
    // takes its highlight here. With no item the node is cleared.
    if (m_item) m_item->setHighlight(m_highlighted);
    dressNode(*saucer, CONE, m_item.get());

    const math::Vector2D at = screenPosition();
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    renderOutlined(canvas, *saucer);
    // The blob leaves 1.85 s into the toss and flies for 0.63 s, ending at 2.48 s.
    if (m_phase == 3 && m_phaseTime > 1.85f) {
        animation::Skeleton* blob = parlourSkeleton(Symbol(berry ? u"sauceBlobBerry" : u"sauceBlobChocolate"));
        const animation::Node* startNode = saucer->node(BLOB_START);
        if (blob) {
            const float e = m_phaseTime - 1.85f;
            const math::Vector2D start =
                startNode ? math::Vector2D(startNode->matrix().m[3], startNode->matrix().m[7]) : math::Vector2D();
            // The blob flies from the saucer's "blobStart" node, or (0, 0) without one, to 12
            // pixels above the landing height over the held cone.
            const math::Vector2D end = heldItemOffset() + math::Vector2D(0.0f, landingHeight() + 12.0f);
            math::Vector2D flying = lerp2(start, end, std::min(1.0f, e / 0.63f));
            // The arc peaks at e = 0.315, where 640 × 0.315 × 0.315 ≈ 63.5 pixels. It is clamped
            // so it never drops below the line.
            if (m_phaseTime < 2.48f) flying.y += std::max(0.0f, 640.0f * e * (0.63f - e));
            blob->pose(e);
            canvas.pushMatrix();
            canvas.translateXY(flying.x, flying.y);
            blob->render(canvas);
            canvas.popMatrix();
        }
    }
    canvas.popMatrix();
}

// ---- whipped cream -------------------------------------------------------------------------------------------

WhippedCreamStation::WhippedCreamStation() : ToppingStation(WHIPPED_CREAM) {
    // The tallest bounds of the three; the avatar stands 4.5 units along x.
    setBounds(math::Rectangle(-1.0f, -1.0f, 2.6f, 4.0f));
    setStandOffset(math::Vector2D(4.5f, 0.0f));
}

std::int32_t WhippedCreamStation::animation(float& time) const {
    const float t = m_stateTime;
    time = t;
    // Shake intro up to 0.11 s, then shake for 1 s. Spray follows from 1.11 s until the base turns
    // the station DONE after 3 s. For example, t = 2 gives spray at time 0.89.
    if (m_state == WORKING) {
        if (t < 0.11f) return 1;
        if (t < 1.11f) {
            time = t - 0.11f;
            return 2;
        }
        time = t - 1.11f;
        return 3;
    }
    // The first 0.21 s of DONE play spray-to-idle; after that comes idle at the state time.
    if (m_state == DONE && t < 0.21f) return 4;
    return 0;
}

Symbol WhippedCreamStation::skeletonForAnimation(std::int32_t animation) const {
    static const Symbol NAMES[5] = {Symbol(u"capuchinIdle"), Symbol(u"capuchinShakeIntro"), Symbol(u"capuchinShake"),
                                    Symbol(u"capuchinSpray"), Symbol(u"capuchinSprayToIdle")};
    static const Symbol DOUBLE(u"capuchinSprayDouble");
    static const Symbol TRIPLE(u"capuchinSprayTriple");
    // A cone with 2 scoops sprays double and one with more sprays triple; a single scoop or no
    // cone keeps the plain spray.
    if (animation == 3 && m_item && m_item->cone()) {
        const unsigned scoops = m_item->cone()->scoopCount();
        if (scoops == 2) return DOUBLE;
        if (scoops > 2) return TRIPLE;
    }
    return NAMES[animation >= 0 && animation < 5 ? animation : 0];
}

bool WhippedCreamStation::hitTest(const math::Vector2D& localPoint) {
    if (animalHit(screenLengths(localPoint))) return true;
    return ToppingStation::hitTest(localPoint);
}

void WhippedCreamStation::render(video::Canvas& canvas) {
    static const Symbol SPRAY(u"spray");
    static const Symbol TOPPING(u"topping");
    static const char16_t* const SPRAYS[3] = {u"whippedCreamSpray0", u"whippedCreamSpray1", u"whippedCreamSpray2"};
    static const char16_t* const CREAMS[3] = {u"whippedCream0", u"whippedCream1", u"whippedCream2"};
    float time = 0.0f;
    const std::int32_t shown = animation(time);
    animation::Skeleton* capuchin = parlourSkeleton(skeletonForAnimation(shown));

    const math::Vector2D at = screenPosition();
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    // The holder and held item are drawn before the capuchin, so the animal covers them.
    drawHolder(canvas);
    drawHeldInHolder(canvas);
    if (capuchin) {
        const bool spraying = shown == 3 && time > 0.21f;
        // The spray starts 0.21 s into the spray animation. While it lasts, each frame draws a new
        // random spray picture and cream picture.
        if (spraying) {
            m_spray = Billboard2D(db(), Symbol(SPRAYS[math::randomInt(0, 2)]));
            m_cream = Billboard2D(db(), Symbol(CREAMS[math::randomInt(0, 2)]));
        }
        // The nodes are cleared when not spraying, because the skeleton is shared and would
        // otherwise keep the last pictures.
        dressNode(*capuchin, SPRAY, spraying ? &m_spray : nullptr);
        dressNode(*capuchin, TOPPING, spraying ? &m_cream : nullptr);
        capuchin->pose(time);
        renderOutlined(canvas, *capuchin);
    }
    canvas.popMatrix();
}

}  // namespace iceCreamParlour
