/*
 * Runs the swaptopus's state machine. setState does each state's one-time set-up (animation,
 * position, scripts), and update advances both clocks and does the per-frame work. From BOTTLED,
 * fill leads to LEAVING_BOTTLE, then FREE when that animation ends. reach, takeFirstTile and
 * takeSecondTile lead through REACHING and HOLDING_ONE to RIDING, where ride turns the two tiles
 * about their midpoint. swapTiles then exchanges their letters and key marks and sends it through
 * SWIMMING_BACK and ENTERING_BOTTLE back to BOTTLED; giveUp leads through RETREATING back to FREE.
 * Its own position is a window pixel, while tile positions are world points converted through the
 * engine's view.
 */
#include "WaterWords/source/Swaptopus.h"

#include <algorithm>
#include <cmath>

#include "WaterWords/source/Tile.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsDrawing.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "math/Interpolation.h"
#include "video/Canvas.h"

namespace waterWords {

// m_state starts at 9, which is no state, so this first setState is not skipped by the equality
// check and runs the bottled set-up.
Swaptopus::Swaptopus(Level& level, float scale) : m_level(level), m_scale(scale) { setState(BOTTLED); }

WaterWords& Swaptopus::engine() const { return static_cast<WaterWords&>(m_level.engine()); }

void Swaptopus::setAnimation(Symbol name) {
    // update calls this every frame, so an unchanged name must keep its clock or the animation
    // would keep restarting.
    if (name == m_animation) return;
    m_animation = name;
    m_animationTime = 0.0f;
}

Symbol Swaptopus::bottledAnimation() const {
    static const Symbol IN_BOTTLE_0(u"swaptopusInBottle0");
    static const Symbol IN_BOTTLE_1(u"swaptopusInBottle1a");
    static const Symbol IN_BOTTLE_2(u"swaptopusInBottle2a");
    static const Symbol IN_BOTTLE_3(u"swaptopusInBottle3a");
    // Quarters of the fill: for example 0.6 falls to IN_BOTTLE_2.
    if (m_fill < 0.25f) return IN_BOTTLE_0;
    if (m_fill < 0.5f) return IN_BOTTLE_1;
    if (m_fill < 0.75f) return IN_BOTTLE_2;
    return IN_BOTTLE_3;
}

void Swaptopus::setState(std::int32_t state) {
    static const Symbol EXIT_BOTTLE(u"swaptopusExitBottle");
    static const Symbol ENTER_BOTTLE(u"swaptopusEnterBottle");
    static const Symbol SWAPTOPUS(u"swaptopus");
    static const Symbol MOUSE_OVER(u"swaptopusMouseOver");
    static const Symbol REACH(u"swaptopusReach");
    static const Symbol RIDE(u"swaptopusRide");
    static const Symbol SWIM(u"swaptopusSwim");
    static const Symbol SWAPTOPUS_ENTER(u"swaptopusEnter");
    // A repeated state does nothing, so m_stateTime keeps running.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    case BOTTLED:
        setPosition(m_bottlePosition);
        setAnimation(bottledAnimation());
        break;
    case LEAVING_BOTTLE:
        setPosition(m_bottlePosition);
        setAnimation(EXIT_BOTTLE);
        engine().callScriptAtScreenPosition(EXIT_BOTTLE, position(), true);
        // The bottle empties as the swaptopus leaves it.
        m_fill = 0.0f;
        break;
    case FREE:
        if (!m_level.isGoalReached()) engine().tutorialEvent(SWAPTOPUS_ENTER);
        setAnimation(m_hovered ? MOUSE_OVER : SWAPTOPUS);
        break;
    case REACHING:
    case HOLDING_ONE: setAnimation(REACH); break;
    case RIDING: setAnimation(RIDE); break;
    case SWIMMING_BACK:
    case RETREATING:
        setAnimation(SWIM);
        // swimBack eases from this point to the bottle, so the start must be recorded on entry.
        m_moveStart = position();
        break;
    case ENTERING_BOTTLE:
        setPosition(m_bottlePosition);
        setAnimation(ENTER_BOTTLE);
        break;
    default: break;
    }
    // Cleared on every change, so the half turn of a ride does not carry into the next state.
    m_rotation = 0.0f;
}

void Swaptopus::putInBottle() {
    // setState does nothing when already bottled, and otherwise picks the animation from the old
    // fill, so the position, fill and animation are set again here.
    setState(BOTTLED);
    setPosition(m_bottlePosition);
    m_fill = 0.0f;
    setAnimation(bottledAnimation());
}

void Swaptopus::release() {
    setState(FREE);
    setPosition(m_bottlePosition);
    m_fill = 0.0f;
}

void Swaptopus::fill(float amount) {
    m_fill += amount;
    // Checked before the clamp: 0.9 + 0.3 = 1.2 leaves the bottle, which resets the fill to 0. An
    // unbottled swaptopus instead stays clamped at 1.
    if (m_fill >= 1.0f && isBottled()) setState(LEAVING_BOTTLE);
    m_fill = std::clamp(m_fill, 0.0f, 1.0f);
}

bool Swaptopus::hitTest(const math::Vector2D& screenPoint) const {
    // Returns early on a zero scale, which would otherwise divide by zero below.
    if (m_scale == 0.0f) return false;
    KorveldDatabase* database = db();
    if (!database) return false;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_animation);
    if (!skeleton) return false;
    // Moves the pixel into the skeleton's frame by removing the offset and the scale that render
    // applies; the pose is taken at time 0.
    const math::Vector2D local((screenPoint.x - position().x) / m_scale, (screenPoint.y - position().y) / m_scale);
    skeleton->pose(0.0f);
    Color color;
    return skeleton->nodeAt(local, nullptr, color) != nullptr;
}

void Swaptopus::markTile(const math::GridAddress& address, bool marked) const {
    if (Tile* tile = m_level.tileAt(address)) tile->setSwapMarked(marked);
}

void Swaptopus::takeFirstTile(const math::GridAddress& address) {
    static const Symbol SWAP_TILE_SELECTED(u"swapTileSelected");
    m_firstTile = address;
    setState(HOLDING_ONE);
    markTile(address, true);
    if (const Tile* tile = m_level.tileAt(address)) engine().runScriptAt(SWAP_TILE_SELECTED, tile->position());
}

bool Swaptopus::canTakeSecondTile(const math::GridAddress& address) const {
    return m_state == HOLDING_ONE && !(address == m_firstTile);
}

void Swaptopus::takeSecondTile(const math::GridAddress& address) {
    static const Symbol SWAP_TILE_SELECTED(u"swapTileSelected");
    m_secondTile = address;
    setState(RIDING);
    markTile(address, true);
    if (const Tile* tile = m_level.tileAt(address)) engine().runScriptAt(SWAP_TILE_SELECTED, tile->position());
}

void Swaptopus::giveUp() {
    // Unmarks the first tile when one is held. When riding, it also unmarks the second and puts
    // both back in their cells, mid-turn as they may be.
    if (m_state == HOLDING_ONE || m_state == RIDING) markTile(m_firstTile, false);
    if (m_state == RIDING) {
        markTile(m_secondTile, false);
        // The tiles go back to their own cells.
        if (Tile* first = m_level.tileAt(m_firstTile)) first->setPosition(Level::cellPosition(m_firstTile));
        if (Tile* second = m_level.tileAt(m_secondTile)) second->setPosition(Level::cellPosition(m_secondTile));
    }
    setState(RETREATING);
}

void Swaptopus::moveToward(const math::Vector2D& target, float step) {
    const math::Vector2D difference = target - position();
    const float distance = difference.length();
    // The negated test also returns early when the distance is NaN.
    if (!(distance > 0.0f)) return;
    // Covers half the remaining distance, capped at 750 per second: a distance of 100 at step 1/60
    // gives 0.5 x min(100, 25) = 12.5.
    const float move = 0.5f * std::min(distance, 1500.0f * step);
    setPosition(position() + math::scaled(difference, move / distance));
}

void Swaptopus::swimBack(std::int32_t next) {
    // Switches on the first frame past SWIM_TIME, leaving the position where the previous frame
    // put it.
    if (m_stateTime >= SWIM_TIME) {
        setState(next);
        return;
    }
    const float eased = math::easeInOutCosine(m_stateTime / SWIM_TIME);
    setPosition(m_moveStart + math::scaled(m_bottlePosition - m_moveStart, eased));
}

void Swaptopus::ride() {
    Tile* first = m_level.tileAt(m_firstTile);
    Tile* second = m_level.tileAt(m_secondTile);
    // A missing tile cancels the swap.
    if (!first || !second) {
        giveUp();
        return;
    }
    const float t = std::min(m_stateTime / RIDE_TIME, 1.0f);
    // From 0 to -180, half a turn. With the tiles at opposite ends of one arm about the midpoint,
    // at t = 1 each stands in the other's cell.
    m_rotation = math::interpolateEaseInOut(0.0f, -180.0f, t);
    const math::Vector2D c1 = Level::cellPosition(m_firstTile);
    const math::Vector2D c2 = Level::cellPosition(m_secondTile);
    const math::Vector2D middle = math::scaled(c1 + c2, 0.5f);
    math::Vector2D arm = c1 - middle;
    arm.rotate(m_rotation);
    first->setPosition(middle + arm);
    second->setPosition(middle - arm);
    // Follows the second tile, converted from a world point to a window pixel.
    setPosition(engine().view().worldToScreen(second->position()));
    // Swaps on the first frame after RIDE_TIME, when t is already clamped and the tiles stand in
    // each other's cells.
    if (m_stateTime > RIDE_TIME) swapTiles();
}

// The tiles stay in their own cells; only the letters and key marks trade places. Snapping each
// tile back to its own cell with the other's letter looks the same as the end of the ride.
void Swaptopus::swapTiles() {
    static const Symbol TILE_SWAPPED(u"tileSwapped");
    Tile* first = m_level.tileAt(m_firstTile);
    Tile* second = m_level.tileAt(m_secondTile);
    if (!first || !second) return;
    engine().runScriptAt(TILE_SWAPPED, first->position());
    engine().runScriptAt(TILE_SWAPPED, second->position());
    const char16_t letter = first->letter();
    const bool key = first->isKey();
    first->setLetter(second->letter());
    first->setKey(second->isKey());
    second->setLetter(letter);
    second->setKey(key);
    first->setSwapMarked(false);
    second->setSwapMarked(false);
    first->setPosition(Level::cellPosition(m_firstTile));
    second->setPosition(Level::cellPosition(m_secondTile));
    setState(SWIMMING_BACK);
}

void Swaptopus::update(float step) {
    static const Symbol SWAPTOPUS(u"swaptopus");
    static const Symbol MOUSE_OVER(u"swaptopusMouseOver");
    // Advanced before the switch, so a state's end is tested against this frame's time.
    m_stateTime += step;
    m_animationTime += step;
    switch (m_state) {
    case BOTTLED:
        setPosition(m_bottlePosition);
        setAnimation(bottledAnimation());
        break;
    case LEAVING_BOTTLE:
        setPosition(m_bottlePosition);
        // Leaves the bottle once the exit skeleton's full length has played.
        if (m_stateTime > drawing::skeletonDuration(m_animation)) setState(FREE);
        break;
    case FREE:
        setAnimation(m_hovered ? MOUSE_OVER : SWAPTOPUS);
        setPosition(m_bottlePosition);
        break;
    case REACHING:
    case HOLDING_ONE: moveToward(m_targetPoint, step); break;
    case RIDING: ride(); break;
    case SWIMMING_BACK: swimBack(ENTERING_BOTTLE); break;
    case RETREATING: swimBack(FREE); break;
    case ENTERING_BOTTLE:
        setPosition(m_bottlePosition);
        if (m_stateTime > drawing::skeletonDuration(m_animation)) setState(BOTTLED);
        break;
    default: break;
    }
}

void Swaptopus::render(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    if (!database) return;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_animation);
    if (!skeleton) return;
    canvas.pushMatrix();
    canvas.translateVector2D(position());
    // Translate, rotate, then scale, so the skeleton turns and scales about the swaptopus's own
    // pixel.
    canvas.rotate(m_rotation, 0.0f, 0.0f, -1.0f);
    canvas.scaleXY(m_scale, m_scale);
    skeleton->pose(m_animationTime);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace waterWords
