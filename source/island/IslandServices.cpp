// The island's services to its objects, the shop and the directors: picking
// under a screen point, the perspective scale, the colour under a point, the
// water tint, scripts at a point, moving the view for a side or a found item,
// and the overlap of items that tells the director which clicks to ignore.

#include <algorithm>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "framework/VideoServices.h"
#include "gui/FrameworkScripts.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/Background.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Object.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Circle.h"
#include "math/Numeric.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "video/Canvas.h"
#include "video/RenderState.h"
#include "video/Window.h"

namespace island {

namespace {

// The middle of the window in pixels: half its width and half its height, so an 800 by 600 window
// gives (400, 300).
math::Vector2D windowCentre() {
    const Size2D window = framework::videoServices().windowSize();
    return math::Vector2D(window.w * 0.5f, window.h * 0.5f);
}

// Tests every pair of rectangles and stops at the first that overlap; false when either list is
// empty.
bool anyIntersect(const std::vector<math::Rectangle>& some, const std::vector<math::Rectangle>& others) {
    for (const math::Rectangle& one : some)
        for (const math::Rectangle& other : others)
            if (one.intersects(other)) return true;
    return false;
}

}  // namespace

// ---- picking ------------------------------------------------------------------------------------

math::Vector3D Island::surfaceAt(const math::Vector2D& screenPoint) {
    // Without a definition there is nothing to pick, and the origin (0, 0, 0) is returned.
    return m_definition ? m_definition->surfacePick(m_camera.unproject(screenPoint)) : math::Vector3D();
}

// Like surfaceAt, with the origin when there is no definition.
math::Vector3D Island::groundAt(const math::Vector2D& screenPoint) {
    return m_definition ? m_definition->groundPick(m_camera.unproject(screenPoint)) : math::Vector3D();
}

// The walks go from the last object back to the first, so sortObjects must run first for that
// order to mean anything. Special items are tried first when baseItemsFirst and includeItems are
// both set. Next come objects off the ground layer, and ground-layer objects only after those, so
// a ground-layer object is found only where nothing else is hit. Null when nothing is hit.
Object* Island::objectAtScreen(const math::Vector2D& screenPoint, bool includeItems, bool includeAnimals,
                               bool baseItemsFirst) {
    sortObjects();
    if (baseItemsFirst && includeItems)
        for (item::Item* item = lastItem(); item; item = previousItem(item))
            if (item->isSpecial() && item->hitTest(screenPoint)) return item;
    // Items are left out unless includeItems is set, and animals unless includeAnimals is set;
    // whatever passes must still be hit at the screen point.
    auto taken = [&](Object& object) {
        return (includeItems || !object.isItem()) && (includeAnimals || !object.isAnimal()) &&
               object.hitTest(screenPoint);
    };
    for (Object* object = lastObject(); object; object = object->previous())
        if (!object->isGroundLayer() && taken(*object)) return object;
    for (Object* object = lastObject(); object; object = object->previous())
        if (object->isGroundLayer() && taken(*object)) return object;
    return nullptr;
}

item::Item* Island::itemAt(const math::Vector2D& screenPoint) {
    // Animals are excluded and special items are tried first. The object found may be neither an
    // item nor an animal; its asItem result is returned as it is.
    Object* found = objectAtScreen(screenPoint, true, false, true);
    return found ? found->asItem() : nullptr;
}

// All distances are measured from the ray's start point. The ground and surface hits are always
// set, even without a definition, when both points are the origin. The plane fields are filled
// only when an animal is given.
PickResult Island::pickAt(const math::Vector2D& screenPoint, Object* animal) {
    PickResult pick;
    const math::Segment ray = m_camera.unproject(screenPoint);
    const math::Vector3D& nearPoint = ray.start;
    pick.object = objectAtScreen(screenPoint, true, true, true);
    if (pick.object) {
        pick.objectPoint = pick.object->groundPointUnder(screenPoint);
        pick.objectDistance = (pick.objectPoint - nearPoint).length();
    }
    pick.groundHit = true;
    pick.groundPoint = groundAt(screenPoint);
    pick.groundDistance = (pick.groundPoint - nearPoint).length();
    pick.surfaceHit = true;
    pick.surfacePoint = surfaceAt(screenPoint);
    pick.surfaceDistance = (pick.surfacePoint - nearPoint).length();
    if (animal) {
        math::Vector3D direction = ray.end - ray.start;
        direction.normalize();
        // A plane of constant z through the animal's position, so the pick gives where the ray
        // crosses the animal's depth.
        const math::Plane plane(animal->position(), math::Vector3D(0.0f, 0.0f, 1.0f));
        pick.planeHit = plane.intersectLine(nearPoint, direction, pick.planePoint, pick.planeParameter);
    }
    return pick;
}

// ---- services to objects ------------------------------------------------------------------------

math::Vector2D Island::perspectiveScale(const math::Vector3D& point) {
    // The screen radius of a unit sphere at the point, in pixels per world unit. It is floored at
    // 0.1, and the negated test also turns NaN into 0.1. A radius of 0.04 gives (0.1, 0.1).
    float s = m_camera.projectSphere(point, 1.0f).m_radius;
    if (!(s >= 0.1f)) s = 0.1f;
    return math::Vector2D(s, s);
}

Color Island::colorAt(const math::Vector3D& point) {
    static const Symbol defaultTag(u"default");
    static const Symbol groundTag(u"ground");
    // A zero zoom returns the default colour, before the division by m_zoom below.
    if (m_zoom == 0.0f) return Color();
    const math::Vector2D screen = m_camera.project(point);
    Color color;
    // The scene is tried with the "default" tag and then with "ground"; the first hit gives the
    // colour.
    if (m_scene.hitTest(m_camera, screen, color, defaultTag) || m_scene.hitTest(m_camera, screen, color, groundTag))
        return color;
    // The point relative to the window centre and the camera's projection offset, scaled back by
    // the zoom. With a window of 800 by 600, the screen point (500, 400), no offset and zoom 2,
    // the backdrop point is (50, 50).
    math::Vector2D backdrop = screen - windowCentre() - m_camera.projectionOffset();
    backdrop /= m_zoom;
    // The background is sampled at the framework's time, or at time 0 when no framework exists.
    return m_background->colorAt(Framework::exists() ? Framework::instance()->time() : 0.0f, backdrop);
}

bool Island::runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow) {
    return runScriptAt(procedure, point, runNow, bang::Dictionary());
}

// Returns false when there is no script manager or no procedure by that name. It also returns
// false when runNow is unset: the interpreter has its arguments pushed but is not run here. It
// returns true only when the script ran to completion and answered neither an error nor false.
bool Island::runScriptAt(Symbol procedure, const math::Vector3D& point, bool runNow,
                         const bang::Dictionary& arguments) {
    static const Symbol worldPositionKey(u"worldPosition");
    static const Symbol screenPositionKey(u"screenPosition");
    bang::ScriptManager* manager = GUI::frameworkScriptManager(u"island::Island::runScriptAt");
    if (!manager) return false;
    bang::Interpreter* interpreter = manager->spawnByName(procedure);
    if (!interpreter) return false;
    bang::Dictionary pairs;
    pairs.insertAll(arguments);
    // The world point and its projection onto the screen are put in after the caller's arguments.
    pairs.insert(worldPositionKey, point.toArray());
    pairs.insert(screenPositionKey, m_camera.project(point).toArray());
    interpreter->push(bang::Token(pairs));
    if (!runNow) return false;
    const bang::Token answer = manager->runToCompletion(interpreter);
    return answer.type() != bang::TYPE_ERROR && !answer.isFalse();
}

// Must be paired with endWaterTint, which pops the viewport and the texture style pushed here. The
// viewport spans the whole window width and is as tall as the rounded screen row of sea level at
// the point's x and z.
void Island::beginWaterTint(video::Canvas& canvas, const math::Vector3D& point) {
    const float seaLevel = m_definition ? m_definition->seaLevel() : 0.0f;
    const float seaFloor = m_definition ? m_definition->seaFloor() : 0.0f;
    const math::Vector2D waterLine = m_camera.project(math::Vector3D(point.x, seaLevel, point.z));
    const float row = static_cast<float>(math::round(waterLine.y));
    if (video::Window* window = video::Window::instance())
        window->pushViewport2D(math::Rectangle(0.0f, 0.0f, static_cast<float>(window->pixelSize().w), row));

    Color color = m_definition ? m_definition->seaLevelWaterColor() : Color();
    // Without a definition both heights are 0, so this branch is skipped and the definition is
    // never dereferenced. The colour runs linearly from the floor colour at seaFloor to the
    // sea-level colour at seaLevel, clamped to that range. With a floor at -100, a level at 0 and
    // point.y at -25, t is 0.75.
    if (seaLevel != seaFloor) {
        const float t = std::clamp((point.y - seaFloor) / (seaLevel - seaFloor), 0.0f, 1.0f);
        const Color floorColor = m_definition->seaFloorWaterColor();
        color -= floorColor;
        color *= t;
        color += floorColor;
    }
    canvas.pushTextureStyleOverride(video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    canvas.setConstantSourceColor(color);
}

// Pops in the opposite order to beginWaterTint.
void Island::endWaterTint(video::Canvas& canvas) {
    canvas.popTextureStyleOverride();
    if (video::Window* window = video::Window::instance()) window->popViewport2D();
}

// ---- moving the view ----------------------------------------------------------------------------

void Island::panToSide(const math::Vector3D& point, float duration) {
    // Pans to x 800 when the point lies right of the animal area's centre, and to x 0 otherwise,
    // always at y 300 and zoom 1. Without a definition it always pans to x 0.
    const bool right = m_definition && m_definition->animalArea().center.x < point.x;
    m_viewController.panTo(math::Vector2D(right ? 800.0f : 0.0f, 300.0f), 1.0f, duration, true);
}

void Island::presentDiscovery(const math::Vector3D& point, const math::Vector2D& offset, const String& text,
                              Symbol itemName, bool keepView) {
    static const Symbol screenName(u"itemDiscovered");
    static const Symbol configure(u"configure");
    // The view the discovery screen returns to: the current centre and zoom, or the window centre
    // at zoom 1 when keepView is set.
    math::Vector2D exitCentre = m_viewController.currentCentre();
    float exitZoom = m_viewController.currentZoom();
    if (keepView) {
        exitCentre = math::Vector2D(ViewController::WINDOW_WIDTH / 2, ViewController::WINDOW_HEIGHT / 2);
        exitZoom = 1.0f;
    }
    const math::Vector2D target = m_camera.project(point) - m_camera.projectionOffset() + offset;
    m_viewController.panTo(target, 2.0f, 1.0f, false);
    // Where the item will show once the view has arrived.
    video::Camera arrived = m_camera;
    m_viewController.applyTarget(arrived, m_definition ? m_definition->cameraFieldOfView() : m_camera.fieldOfView());
    const math::Vector2D cutout = arrived.project(point);

    const item::ItemDefinition* definition = item::ItemDatabase::instance().definition(itemName);
    bang::Dictionary arguments;
    arguments.insert(Symbol(u"text"), bang::Token(text));
    arguments.insert(Symbol(u"itemName"), bang::Token(definition ? definition->displayName() : itemName.toString()));
    arguments.insert(Symbol(u"cutoutPosition"), cutout.toArray());
    screen::ScreenManager* screens = screen::ScreenManager::instance();
    // Without that screen, the script and message are skipped, but the switch still happens.
    screen::Screen* shown = screens->screen(screenName);
    if (shown) shown->runScript(configure, arguments);
    // Cleared so the message carries only the exit focus and zoom.
    arguments.clear();
    arguments.insert(Symbol(u"exitFocus"), exitCentre.toArray());
    arguments.insert(Symbol(u"exitZoom"), bang::Token(exitZoom));
    if (shown) shown->onMessage(configure, arguments);
    screens->switchTo(screenName);
}

// ---- overlaps -----------------------------------------------------------------------------------

void Island::updateOverlaps() {
    // A special item, its position in the sorted item order, its screen box and its detailed
    // screen rectangles.
    struct Base {
        item::Item* item;
        std::int32_t index;
        math::Rectangle box;
        std::vector<math::Rectangle> rectangles;
    };
    // Both passes count items in the same sorted order, so a base's index can be compared with an
    // item's index.
    sortObjects();
    std::vector<Base> bases;
    std::int32_t index = 0;
    // Every item's occlusion index and level go back to 0 before anything is counted again.
    for (item::Item* item = firstItem(); item; item = nextItem(item), ++index) {
        item->setOcclusionIndex(0);
        item->setOcclusionLevel(0);
        if (!item->isSpecial()) continue;
        bases.push_back({item, index, item->screenRectangle(), {}});
        item->screenRectangles(bases.back().rectangles);
    }
    // The hint regions are refreshed from the director, or emptied when there is no director.
    if (interaction::Director* director = m_interactionManager->director())
        director->hintRegions(m_hintRegions);
    else
        m_hintRegions.clear();

    // A buffer reused for each item's rectangles.
    std::vector<math::Rectangle> covered;
    index = 0;
    for (item::Item* item = firstItem(); item; item = nextItem(item), ++index) {
        if (item->isSpecial()) continue;
        const math::Rectangle box = item->screenRectangle();
        // The item's own rectangles (a pose of its picture), worked out when a
        // base's box or a hint region asks for them.
        bool coveredKnown = false;
        // Fills covered at most once per item. coveredKnown is reset for each item, so the
        // previous item's rectangles are never reused.
        const auto itemRectangles = [&]() -> const std::vector<math::Rectangle>& {
            if (!coveredKnown) item->screenRectangles(covered);
            coveredKnown = true;
            return covered;
        };
        // The farthest base under the item counts it, the others do not.
        for (Base& base : bases) {
            // Bases are in ascending index, so the loop ends at the first base that does not come
            // before the item. If base A with occlusion index 0 covers an item, A goes to 1 and
            // the item's level becomes at least 1. The next item A covers takes 2.
            if (base.index >= index) break;
            // The cheap box test runs first; the rectangles are worked out only when the boxes
            // meet.
            if (!base.box.intersects(box) || !anyIntersect(itemRectangles(), base.rectangles)) continue;
            const std::int32_t count = base.item->occlusionIndex() + 1;
            base.item->setOcclusionIndex(count);
            item->setOcclusionLevel(std::max(item->occlusionLevel(), count));
            break;
        }
        if (m_hintRegions.empty()) continue;
        // Each pair of a hint region and an overlapping item rectangle adds one, so two rectangles
        // meeting one hint add 2.
        for (const math::Rectangle& hint : m_hintRegions)
            for (const math::Rectangle& rectangle : itemRectangles())
                if (hint.intersects(rectangle)) item->setOcclusionLevel(item->occlusionLevel() + 1);
    }
}

}  // namespace island
