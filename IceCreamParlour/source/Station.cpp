/*
 * Implements the station layers: bounds hit tests and debug drawing, the avatar protocol's default
 * actions, script cues at the station's window position, highlighted drawing, and the
 * ModifierStation state machine with its item hand-over. ModifierStation::interact picks insert,
 * take or swap, and each of these goes through setState, so a subclass that overrides setState
 * sees every change. heldConeBounds shifts the held cone's bounds by heldItemOffset, so hit tests
 * and drawBounds match where the cone is drawn. The free helpers reach shared skeletons, dress
 * their nodes and read the venue through the current engine and level.
 */
#include "IceCreamParlour/source/Station.h"

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/IceCreamParlour.h"
#include "IceCreamParlour/source/IceCreamParlourLevel.h"
#include "IceCreamParlour/source/ParlourView.h"
#include "IceCreamParlour/source/Portable.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "animation/SkeletonOutline.h"
#include "particleSystem/Outline.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/View2D.h"

namespace iceCreamParlour {

namespace {

// Opaque yellow outline, grown by 3 pixels around the picture's silhouette.
const Color STATION_OUTLINE(1.0f, 1.0f, 0.0f, 1.0f);
constexpr float STATION_OUTLINE_MARGIN = 3.0f;

// A rectangle relative to a world point, in window pixels.
math::Rectangle rectangleOnScreen(const math::Vector2D& origin, const math::Rectangle& local) {
    // The corner goes through the view's world-to-window mapping, while width and height are only
    // scaled per axis, so the result is a window rectangle whose corner sits at origin plus (m_x,
    // m_y).
    const video::View2D& view = parlourView();
    const math::Vector2D corner = view.worldToScreen(origin + math::Vector2D(local.m_x, local.m_y));
    return math::Rectangle(corner.x, corner.y, view.lengthToScreenX(local.m_w), view.lengthToScreenY(local.m_h));
}

}  // namespace

// ---- Physical2D ---------------------------------------------------------------------------------------------

bool Physical2D::hitTest(const math::Vector2D& localPoint) { return m_bounds.contains(localPoint); }

void Physical2D::drawBounds(video::Canvas& canvas) {
    const math::Vector2D at = worldToScreen(position());
    // The 2 by 2 square starts one pixel up and left, so it is centred on the position.
    canvas.fillRectangle(at.x - 1.0f, at.y - 1.0f, 2.0f, 2.0f, Color(1.0f, 0.0f, 0.0f, 1.0f));
    canvas.fillRectangle(rectangleOnScreen(position(), m_bounds), Color(0.0f, 0.0f, 1.0f, 0.3f));
}

// ---- Station ------------------------------------------------------------------------------------------------

Station::~Station() = default;

void Station::clicked(Avatar& avatar) {
    // The script runs before the visit is queued.
    static const Symbol STATION_CLICKED(u"stationClicked");
    playScript(STATION_CLICKED);
    avatar.goTo(this, Avatar::ACTION_USE);
}

// The item arrives by value and has no name, so it is destroyed when the call returns.
void Station::receiveTossedItem(std::unique_ptr<Portable>) {}

void Station::detachInteraction() {
    // The pointer is cleared before the level is told; the level hears nothing without an engine
    // or a serving level.
    m_interaction = nullptr;
    if (IceCreamParlour* engine = currentEngine())
        if (Level* level = engine->normalLevel()) level->stationInteractionEnded(this);
}

math::Vector2D Station::screenPosition() const { return worldToScreen(position()); }

void Station::playScript(Symbol name) const {
    // Differs from startScript only in the last argument, which runs the script at once.
    if (IceCreamParlour* engine = currentEngine()) engine->callScriptAtScreenPosition(name, screenPosition(), true);
}

void Station::startScript(Symbol name) const {
    if (IceCreamParlour* engine = currentEngine()) engine->callScriptAtScreenPosition(name, screenPosition(), false);
}

void Station::renderOutlined(video::Canvas& canvas, const Billboard2D& picture) const {
    // The outline is drawn first and the picture over it.
    if (m_highlighted) drawBillboardOutline(picture, canvas, STATION_OUTLINE_MARGIN, STATION_OUTLINE);
    canvas.drawBillboard2D(picture);
}

void Station::renderOutlined(video::Canvas& canvas, animation::Skeleton& skeleton) const {
    if (m_highlighted) drawSkeletonOutline(skeleton, canvas, STATION_OUTLINE_MARGIN, STATION_OUTLINE);
    skeleton.render(canvas);
}

// ---- ModifierStation ----------------------------------------------------------------------------------------

ModifierStation::ModifierStation(float duration) : m_duration(duration) {}

ModifierStation::~ModifierStation() = default;

void ModifierStation::update(float step) {
    // The clock runs in every state. The test is strict: with a duration of 3 and steps of 1, the
    // time is 3 after three updates and still WORKING, and 4 after the fourth, which turns it DONE
    // and resets the clock to 0.
    m_stateTime += step;
    if (m_state == WORKING && m_stateTime > m_duration) setState(DONE);
}

bool ModifierStation::interact(Avatar& avatar) {
    Portable* carried = avatar.item();
    // The order matters: inserting is tried before taking or swapping, and a swap needs both a
    // DONE item and an accepted carried one.
    if (carried && !m_item && accepts(*carried)) {
        insertItem(avatar.takeItem());
        return true;
    }
    if (!carried && m_item && isDone()) {
        avatar.giveItem(takeItem());
        return true;
    }
    if (carried && m_item && isDone() && accepts(*carried)) {
        avatar.giveItem(swapItem(avatar.takeItem()));
        return true;
    }
    // Goes on at an empty station with an unaccepted item, or at a DONE station when neither
    // taking nor swapping applied.
    if (!m_item || isDone()) return true;
    // Working: the avatar waits for the item (or to swap one the station takes).
    return carried && !accepts(*carried);
}

void ModifierStation::insertItem(std::unique_ptr<Portable> item) {
    // interact only calls this when the station holds nothing.
    m_item = std::move(item);
    setState(WORKING);
}

void ModifierStation::setState(State state) {
    // A repeated state keeps its clock. Overrides compare against m_state before calling this to
    // detect a real change.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

std::unique_ptr<Portable> ModifierStation::takeItem() {
    std::unique_ptr<Portable> taken = std::move(m_item);
    // EMPTY even when nothing was held, in which case null is returned.
    setState(EMPTY);
    return taken;
}

std::unique_ptr<Portable> ModifierStation::swapItem(std::unique_ptr<Portable> item) {
    std::unique_ptr<Portable> old = std::move(m_item);
    m_item = std::move(item);
    // From DONE this restarts the clock. If the station was already WORKING, setState returns
    // early and the clock runs on.
    setState(WORKING);
    return old;
}

bool ModifierStation::heldConeBounds(math::Rectangle& bounds) {
    if (!m_item || !m_item->cone()) return false;
    bounds = m_item->cone()->bounds();
    // heldItemOffset is in window pixels, so it is converted to world units before it shifts the
    // bounds; the result stays relative to the position.
    bounds.move(pixelsToWorld(heldItemOffset()));
    return true;
}

bool ModifierStation::hitTest(const math::Vector2D& localPoint) {
    math::Rectangle cone;
    // The held cone is tested before the station's own bounds.
    if (heldConeBounds(cone) && cone.contains(localPoint)) return true;
    return Physical2D::hitTest(localPoint);
}

void ModifierStation::drawBounds(video::Canvas& canvas) {
    Physical2D::drawBounds(canvas);
    math::Rectangle cone;
    if (!heldConeBounds(cone)) return;
    const math::Vector2D at = screenPosition() + heldItemOffset();
    // The 4 by 4 dot is centred on the held item's window point. The green rectangle needs no
    // extra offset because heldConeBounds already moved it.
    canvas.fillRectangle(at.x - 2.0f, at.y - 2.0f, 4.0f, 4.0f, Color(1.0f, 0.0f, 0.0f, 1.0f));
    canvas.fillRectangle(rectangleOnScreen(position(), cone), Color(0.0f, 1.0f, 0.0f, 0.3f));
}

// ---- shared pictures ---------------------------------------------------------------------------------------

animation::Skeleton* parlourSkeleton(Symbol name) {
    KorveldDatabase* database = db();
    // Null when there is no database.
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

void dressNode(animation::Skeleton& skeleton, Symbol nodeName, video::Renderable* shown) {
    // Nothing changes when the skeleton has no node of that name.
    if (animation::Node* node = skeleton.node(nodeName)) node->setOverride(shown);
}

Symbol currentVenue() {
    IceCreamParlour* engine = currentEngine();
    // Either a missing engine or a missing serving level gives the empty symbol.
    Level* level = engine ? engine->normalLevel() : nullptr;
    return level ? level->venueName() : Symbol::empty();
}

}  // namespace iceCreamParlour
