/*
 * Runs the pirate-scrolls level. read turns the scene's "pirateScroll" skeleton items into owned
 * Scroll objects and builds a new turtle. Clicks are mapped to 3D through screenToPlane, which
 * casts the camera's screen line onto a plane facing the camera. scrollAt hit-tests a click
 * against the scrolls, and toScrollSpace undoes the transforms that Scroll::render3D applies.
 * update drives the states from searching through all found to complete, using m_foundTime and
 * m_stateTime. renderScene and render2D draw the scene, the scrolls, the turtle and the count.
 */
#include "microgame/PirateScrollsLevel.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "error/ErrorReport.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "math/Circle.h"
#include "math/Plane.h"
#include "math/Quaternion.h"
#include "math/Segment.h"
#include "math/Size.h"
#include "microgame/PirateScrolls.h"
#include "microgame/Scroll.h"
#include "microgame/Turtle.h"
#include "sceneItems/Scene3DItem.h"
#include "string/IntegerFormat.h"
#include "text/FormattedText.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace microgame::pirateScrolls {

namespace {

// Where the turtle starts on the screen, how near a click must come to a
// scroll, and the times the level's states take.
const math::Vector2D TURTLE_START_POINT(50.0f, 450.0f);
// In window pixels, measured around each scroll's projected position.
constexpr float SCROLL_CLICK_RADIUS = 30.0f;
// All three are in seconds and are compared with '>'. E.g. when the last scroll goes at time T,
// the state becomes all found just after T+2. It becomes complete 0.5 s later in the quest, 2 s
// later otherwise.
constexpr float ALL_FOUND_AFTER = 2.0f;
constexpr float QUEST_COMPLETE_AFTER = 0.5f;
constexpr float COMPLETE_AFTER = 2.0f;
// The count text: at most this long, where it stands, its size, and how far
// it keeps from the window's edges.
constexpr std::size_t SCROLL_COUNT_TEXT_LIMIT = 256;
const math::Vector2D SCROLL_COUNT_POSITION(400.0f, 430.0f);
constexpr float SCROLL_COUNT_SCALE = 0.75f;
constexpr float SCROLL_COUNT_WIDTH = 780.0f;
constexpr float SCROLL_COUNT_MARGIN = 10.0f;

void warnMissedPlane(const char* function, const char16_t* expression) {
    error::warning(u"" __FILE__, __LINE__, function,
                   String(u"the screen's line misses the plane: ") + expression, false);
}

}  // namespace

Level::Level(PirateScrolls& owner, bool quest) : MicrogameLevel(owner), m_game(owner), m_quest(quest) {}

// The level owns both the scrolls and the turtle.
Level::~Level() {
    m_scrolls.deleteAll();
    delete m_turtle;
}

// ---- reading --------------------------------------------------------------------------------------------

void Level::read(const bang::Dictionary& levelData) {
    // The base read runs first, so the scroll items are searched in the scene as the level data
    // replaced it.
    MicrogameLevel::read(levelData);
    m_state = SEARCHING;
    m_stateTime = 0.0f;
    m_foundTime = 0.0f;
    // The turtle is reached while the old scrolls still exist, before they are deleted.
    if (m_turtle) m_turtle->forgetScroll(nullptr);
    m_scrolls.deleteAll();
    // Matching items are removed only after the loop, so itemCount and item(i) keep their indices
    // while scanning.
    container::Vector<video::Scene3DItem*> scrollItems;
    video::Scene3D& items = scene();
    for (unsigned i = 0; i < items.itemCount(); ++i) {
        video::Scene3DItem* item = items.item(i);
        video::Scene3DSkeleton* shown = item ? item->asSkeleton() : nullptr;
        if (!shown || !shown->skeleton() || shown->skeleton()->name() != Scroll::skeletonName()) continue;
        // The Scroll copies the item's placement, with renderScale folded into its scale, before
        // the item leaves the scene.
        m_scrolls.put(new Scroll(*item, items.renderScale()));
        scrollItems.put(item);
    }
    for (video::Scene3DItem* item : scrollItems) items.removeItem(item);
    delete m_turtle;
    // A fresh turtle is made on each read. turtleStartPosition then uses this new turtle's own
    // position as the plane's point.
    m_turtle = new Turtle(*this);
    m_turtle->setScale(items.renderScale());
    const math::Vector3D start = turtleStartPosition();
    m_turtle->setHome(start);
    m_turtle->setPosition(start);
}

// ---- the screen and the planes ------------------------------------------------------------------------

bool Level::screenToPlane(const math::Vector2D& screenPoint, const math::Vector3D& through, math::Vector3D& point) {
    video::Camera& seen = camera();
    const math::Segment line = seen.unproject(screenPoint);
    const math::Vector3D forward = seen.forward();
    // The normal is the reversed camera forward, so the plane faces the camera through `through`.
    const math::Plane plane(through, math::Vector3D(-forward.x, -forward.y, -forward.z));
    math::Vector3D hit;
    float t = 0.0f;
    // The line runs from the near to the far clip plane: a plane beyond
    // either is missed.
    if (!plane.intersectSegment(line, hit, t) || !(t >= 0.0f && t <= 1.0f) || !std::isfinite(hit.x) ||
        !std::isfinite(hit.y) || !std::isfinite(hit.z))
        return false;
    point = hit;
    return true;
}

math::Vector3D Level::turtleStartPosition() {
    // Without a turtle, the plane passes through the origin.
    const math::Vector3D at = m_turtle ? m_turtle->position() : math::Vector3D(0.0f, 0.0f, 0.0f);
    math::Vector3D start;
    if (screenToPlane(TURTLE_START_POINT, at, start)) return start;
    warnMissedPlane("microgame::pirateScrolls::Level::turtleStartPosition",
                    u"line.intersectsPlane( plane, intersect, normal, distanceToPlane )");
    return at;
}

bool Level::toScrollSpace(const Scroll& scroll, const math::Vector2D& screenPoint, math::Vector2D& local) {
    math::Vector3D hit;
    if (!screenToPlane(screenPoint, scroll.position(), hit)) {
        warnMissedPlane("microgame::pirateScrolls::Level::toScrollSpace",
                        u"mouseLine.intersectsPlane( plane, mouseIntersect, mouseNormal, distanceToPlane )");
        return false;
    }
    // The offset is taken in world space, then the camera's rotation and the scroll's spin about
    // -z are undone. That reverses render3D's order: translate, camera rotation, spin, scale.
    math::Vector3D offset = hit - scroll.position();
    const math::Transform& view = camera().transform();
    math::Quaternion back;
    back.setAxisAngle(view.axis(), -view.angle());
    offset = back.rotate(offset);
    math::Quaternion unturn;
    unturn.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f), -scroll.rotation());
    offset = unturn.rotate(offset);
    // With a zero scale on either axis, the offset is left unscaled rather than divided by zero.
    if (scroll.scale().x != 0.0f && scroll.scale().y != 0.0f) {
        offset.x /= scroll.scale().x;
        offset.y /= scroll.scale().y;
    }
    local = math::Vector2D(offset.x, offset.y);
    return true;
}

Scroll* Level::scrollAt(const math::Vector2D& screenPoint) {
    KorveldDatabase* database = db();
    // Without a database there is no shape, and only the 30-pixel circle test is made.
    animation::Skeleton* shape = database ? database->skeletonManager()->skeleton(Scroll::skeletonName()) : nullptr;
    for (Scroll* candidate : m_scrolls) {
        // The first scroll in m_scrolls order that passes either test wins, even if a later scroll
        // lies nearer.
        const math::Circle near(SCROLL_CLICK_RADIUS, camera().project(candidate->position()));
        if (near.contains(screenPoint)) return candidate;
        math::Vector2D local;
        if (!shape || !toScrollSpace(*candidate, screenPoint, local)) continue;
        // All scrolls share one skeleton, so it is posed at this scroll's clock before the hit
        // test.
        shape->pose(candidate->clock());
        Color color;
        if (shape->nodeAt(local, nullptr, color)) return candidate;
    }
    return nullptr;
}

// ---- play ------------------------------------------------------------------------------------------------

bool Level::handleEvent(const framework::Event& event) {
    // Any mouse press is consumed, even one that misses every scroll; other events return false.
    if (event.kind() != framework::Event::MOUSE_BUTTON_DOWN) return false;
    onClick(event.position());
    return true;
}

void Level::onClick(const math::Vector2D& screenPoint) {
    math::Vector3D target(0.0f, 0.0f, 0.0f);
    if (!screenToPlane(screenPoint, math::Vector3D(0.0f, 0.0f, 0.0f), target)) target = math::Vector3D(0.0f, 0.0f, 0.0f);
    // This may be null; the turtle still swims to the point.
    Scroll* clicked = scrollAt(screenPoint);
    if (m_turtle) m_turtle->swimTo(target, clicked);
}

void Level::collectScroll(Scroll* scroll) {
    // A scroll that is not in the list is ignored, so a second call for the same scroll does
    // nothing.
    const int index = m_scrolls.indexOf(scroll);
    if (index < 0) return;
    m_game.callScriptAtWorldPosition(Symbol(u"scrollCollected"), scroll->position(), true);
    // The script may have begun the level again: the scroll is then gone.
    const int still = m_scrolls.indexOf(scroll);
    if (still < 0) return;
    // The scroll leaves the list and the turtle before it is deleted, so neither keeps its
    // pointer.
    m_scrolls.removeAt(static_cast<unsigned>(still));
    if (m_turtle) m_turtle->forgetScroll(scroll);
    delete scroll;
}

void Level::update(float step) {
    MicrogameLevel::update(step);
    m_stateTime += step;
    // m_foundTime grows only while no scroll is left, and only read resets it.
    if (m_scrolls.isEmpty()) m_foundTime += step;
    if (m_turtle) m_turtle->update(step);
    if (m_state == SEARCHING && m_foundTime > ALL_FOUND_AFTER) {
        setState(ALL_FOUND);
    } else if (m_state == ALL_FOUND) {
        // In the quest, the 0.5-second test is met first. Elsewhere the state waits for more than
        // 2 seconds.
        if ((m_quest && m_stateTime > QUEST_COMPLETE_AFTER) || m_stateTime > COMPLETE_AFTER) setState(COMPLETE);
    }
}

void Level::setState(std::int32_t state) {
    // Repeating the current state keeps m_stateTime and does not run the procedure again.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // The quest's flash starts as the all-found state begins, 0.5 s before completion.
    if (state == ALL_FOUND && m_quest) m_game.runProcedure(Symbol(u"photoBeginFlash"));
}

// Every key gives the empty symbol, so page() yields the level data's entry or the empty symbol.
Symbol Level::defaultPage(Symbol) { return Symbol::empty(); }

// ---- drawing ---------------------------------------------------------------------------------------------

void Level::renderScene(video::Canvas& canvas) {
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT(u"default");
    static const Symbol SHADOW(u"shadow");
    video::Camera& seen = camera();
    const math::Vector3D eye = seen.position();
    const math::Vector3D view = seen.forward();
    video::Renderable3DList& list = renderList();
    scene().render(list, seen, GROUND);
    // Ground items are drawn and cleared first, so they lie under everything after.
    video::RenderList::renderAllAndClear(list, canvas, Symbol::empty());
    scene().render(list, seen, DEFAULT);
    // The default items' shadow pass is drawn without clearing. The scrolls then join the same
    // list by depth, and one normal pass draws both.
    video::RenderList::renderAll(list, canvas, SHADOW);
    for (Scroll* scroll : m_scrolls) video::RenderList::insertByDepth(list, scroll, eye, view);
    video::RenderList::renderAllAndClear(list, canvas, Symbol::empty());
    if (m_turtle) {
        // The turtle gets a list of its own and is drawn after all the rest.
        video::RenderList::insertByDepth(list, m_turtle, eye, view);
        video::RenderList::renderAllAndClear(list, canvas, Symbol::empty());
    }
}

void Level::render2D(video::Canvas& canvas) {
    static const Symbol FIND_SCROLLS(u"findScrolls");
    static const Symbol FONT(u"fontBig");
    // The bubbles are drawn even once the count is gone.
    if (m_turtle) m_turtle->renderBubbles(canvas);
    if (m_scrolls.isEmpty()) return;
    const String format =
        Framework::exists() ? Framework::instance()->settingString(FIND_SCROLLS, u"microgame::PirateScrollsLevel") : String();
    text::FormattedText count(db(), FONT);
    count.setText(string::formatOneInteger(format, static_cast<std::int64_t>(m_scrolls.size()), SCROLL_COUNT_TEXT_LIMIT));
    count.style().setScale(math::Vector2D(SCROLL_COUNT_SCALE, SCROLL_COUNT_SCALE));
    count.style().setAlignment(math::Vector2D(0.5f, 0.0f));
    // The text is shrunk only when it is wider than 780 pixels.
    if (count.width() > SCROLL_COUNT_WIDTH) count.fitWidth(SCROLL_COUNT_WIDTH, true);
    count.setPosition(SCROLL_COUNT_POSITION);
    // Clamping comes after placement, keeping the text 10 pixels inside the window's edges.
    count.setPosition(count.clampToScreen(SCROLL_COUNT_MARGIN, SCROLL_COUNT_MARGIN));
    count.style().setDropShadow(true);
    count.style().setDropShadowColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
    count.style().setDropShadowPosition(math::Vector2D(3.0f, -3.0f));
    count.render(canvas);
}

}  // namespace microgame::pirateScrolls
