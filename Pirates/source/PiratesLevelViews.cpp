// The level's views (build, battle, dive), its cameras, the firing zone the
// ships sail in and the placement services of the ships and the builder.

#include <algorithm>
#include <cmath>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoBarrel.h"
#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/PiratesTunables.h"
#include "Pirates/source/RaftWreckage.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/TileFloor.h"
#include "animation/Skeleton.h"
#include "gui/PageManager.h"
#include "math/Ballistics.h"
#include "math/Constraint.h"
#include "math/Random.h"
#include "math/Rectangle.h"
#include "video/Canvas.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"
#include "video/Window.h"
#include "water/Waves.h"

namespace pirates {

namespace {

// Field-of-view angles are held in degrees; visibleWaterExtents converts them with this before
// taking tangents.
constexpr float VIEW_DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;
// Half a build cell: the build area's edges lie this far beyond the centres.
constexpr float HALF_CELL = LevelDefinition::CELL_SIZE * 0.5f;

// The effect lists the views draw from ("aboveWater", "belowWater", "surface") and the pass names
// handed to the 3D scenes and the render list.
struct ViewNames {
    Symbol aboveWater{u"aboveWater"};
    Symbol belowWater{u"belowWater"};
    Symbol surface{u"surface"};
    Symbol underwater{u"underwater"};
    Symbol standard{u"default"};
    Symbol reflection{u"reflection"};
    Symbol shadow{u"shadow"};
};

const ViewNames& viewNames() {
    // The function-local static is built on the first call and then shared by every later call.
    static const ViewNames names;
    return names;
}

// The window the cameras project into; 0 by 0 without one.
Size2D viewWindowSize() {
    const video::Window* window = video::Window::instance();
    if (!window) return Size2D();
    const math::Vector2D size = window->size();
    // The float size is truncated, so a width of 1023.7 becomes 1023.
    return Size2D(static_cast<std::uint32_t>(size.x), static_cast<std::uint32_t>(size.y));
}

// The range of a projectile of the speed at 45 degrees from the water under
// the gravity's strength.
float rangeAt45(float speed, float gravity) { return math::projectileRange(0.0f, speed, 45.0f, gravity); }

}  // namespace

// ---- cameras -----------------------------------------------------------------------------------------------

void Level::placeBattleCamera() {
    // The pitch is a rotation about the negative x axis.
    if (m_phase == PHASE_BUILD || m_phase == PHASE_DIVE) return;
    m_battleCamera.setFieldOfView(m_definition.cameraBattleFOV());
    m_battleCamera.setPosition(m_definition.cameraBattlePosition());
    m_battleCamera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), m_definition.cameraBattlePitch());
}

void Level::backOffBattleCamera(float step) {
    // With an 800 by 600 window, a tile's projection must fall in x 30 to 770 and y 30 to 570 to
    // count as inside.
    const Size2D window = viewWindowSize();
    if (m_raft && window.w > 0 && window.h > 0) {
        const float right = static_cast<float>(window.w) - SCREEN_MARGIN;
        const float top = static_cast<float>(window.h) - SCREEN_MARGIN;
        const math::GridAddress size = m_raft->gridSize();
        bool outside = false;
        // The !outside tests end both loops at the first tile found outside; empty grid cells have
        // no tile and are skipped.
        for (std::uint32_t x = 0; x < size.x && !outside; ++x)
            for (std::uint32_t y = 0; y < size.y && !outside; ++y) {
                const TileFloor* held = m_raft->tile(x, y);
                if (!held) continue;
                const math::Vector2D at = m_battleCamera.project(held->worldPosition());
                outside = !(at.x >= SCREEN_MARGIN && at.x <= right && at.y >= SCREEN_MARGIN && at.y <= top);
            }
        if (outside) {
            // The direction from the world's origin to the camera: at step 0.5 the camera moves 40
            // units farther along it in one call.
            math::Vector3D away = m_battleCamera.position();
            away.normalize();
            m_battleCamera.setPosition(m_battleCamera.position() + math::scaled(away, BACK_OFF_SPEED * step));
        }
    }
    // The firing zone is rebuilt on every call, even when the camera did not move or there is no
    // raft or window.
    updateFiringZone(m_battleCamera);
}

void Level::updateFiringZone(video::Camera& seen) {
    const float range = tunables().firingRange;
    // w0 is the camera's view width on the x axis at the origin and w1 the width at the firing
    // range's depth.
    const float w0 = seen.viewSizeAtDistance(math::Vector3D(0.0f, 0.0f, 0.0f)).x;
    const float w1 = seen.viewSizeAtDistance(math::Vector3D(0.0f, 0.0f, -range)).x;
    // Each plane passes through a point lifted one unit in y and two points on the water, so it
    // stands upright along one side of the view. The order of the three points decides which way
    // its normal faces, and clampShipPosition depends on that side.
    m_leftFiringPlane = math::Plane(math::Vector3D(-w0, 1.0f, 0.0f), math::Vector3D(-w0, 0.0f, 0.0f),
                                    math::Vector3D(-w1, 0.0f, -range));
    m_leftFiringPlane.normalize();
    m_rightFiringPlane = math::Plane(math::Vector3D(w1, 1.0f, -range), math::Vector3D(w1, 0.0f, -range),
                                     math::Vector3D(w0, 0.0f, 0.0f));
    m_rightFiringPlane.normalize();
}

void Level::followBuildCamera(float step) {
    // The controller is given the height that shows buildViewExtents under the build camera's
    // current field of view, then writes its state into the camera.
    m_buildCameraController.update(step, BuildCamera::requiredHeight(buildViewExtents(), m_buildCamera.fieldOfView()));
    m_buildCameraController.applyTo(m_buildCamera);
}

void Level::addToRenderList(video::Renderable3D* renderable) {
    const video::Camera* seen = camera();
    // The list is shared with the views, which empty it with renderAllAndClear. Because camera()
    // follows the phase, the depth order uses whichever camera is current.
    video::RenderList::insertByDepth(m_renderList, renderable, seen->position(), seen->forward());
}

// ---- the build area ----------------------------------------------------------------------------------------------

math::Box Level::buildAreaBox() const {
    const math::GridAddress size = m_definition.gridSize();
    // Starting at 0 keeps the origin inside: maxZ and maxX never fall below 0, and minX never
    // rises above 0.
    float maxZ = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    for (std::uint32_t c = 0; c < size.x; ++c)
        for (std::uint32_t r = 0; r < size.y; ++r) {
            if (!m_definition.isBuildCellAt(c, r)) continue;
            const math::Vector3D p = m_definition.positionOf(c, r);
            maxZ = std::max(maxZ, p.z + HALF_CELL);
            minX = std::min(minX, p.x - HALF_CELL);
            maxX = std::max(maxX, p.x + HALF_CELL);
        }
    // With build cells centred from x -20 to 20 and z -40 to -10 and a half cell of 5, minX is
    // -25, maxX 25 and maxZ 0. The box is then centred at (0, 0, 35) with extents (45, 0, 25),
    // covering z 10 to 60 with 20 spare on each side in x. Without build cells it is centred at
    // (0, 0, 35) with extents (20, 0, 25).
    return math::Box(math::Vector3D((minX + maxX) / 2.0f, 0.0f, maxZ + 35.0f),
                     math::Vector3D((maxX - minX + 40.0f) / 2.0f, 0.0f, 25.0f));
}

math::Vector3D Level::buildViewExtents() const {
    const math::Box area = buildAreaBox();
    // The zero box keeps the origin in the view; the build cells add only their centres, not their
    // edges.
    math::Box seen(math::Vector3D(0.0f, 0.0f, 0.0f), math::Vector3D(0.0f, 0.0f, 0.0f));
    seen.include(area.minimum());
    seen.include(area.maximum());
    const math::GridAddress size = m_definition.gridSize();
    for (std::uint32_t c = 0; c < size.x; ++c)
        for (std::uint32_t r = 0; r < size.y; ++r)
            if (m_definition.isBuildCellAt(c, r)) seen.include(m_definition.positionOf(c, r));
    const math::Vector3D low = seen.minimum();
    const math::Vector3D high = seen.maximum();
    // Taking the larger absolute value per axis makes a view centred on the origin cover a
    // lopsided area: z from -40 to 60 gives 60.
    return math::Vector3D(std::max(std::fabs(low.x), std::fabs(high.x)), std::max(std::fabs(low.y), std::fabs(high.y)),
                          std::max(std::fabs(low.z), std::fabs(high.z)));
}

math::Vector3D Level::visibleWaterExtents() const {
    const math::Vector2D fov = m_buildCamera.fieldOfView();
    // The height is the camera's distance from y = 0. At a 90 degree field of view and a height of
    // 100, tan 45 is 1, so the half-extent is 100.
    const float height = std::fabs(m_buildCamera.position().y);
    return math::Vector3D(std::tan(fov.x * VIEW_DEGREES_TO_RADIANS / 2.0f) * height, 0.0f,
                          std::tan(fov.y * VIEW_DEGREES_TO_RADIANS / 2.0f) * height);
}

void Level::keepOutOfRaft(math::Box& box) const {
    if (!m_raft) return;
    const math::Box raftBox = m_raft->worldBox();
    const math::Vector3D gap = box.center - raftBox.center;
    // The strict comparisons count boxes that only touch as apart; the box moves only when it
    // overlaps on both x and z.
    const bool alongX = std::fabs(gap.x) < box.extents.x + raftBox.extents.x;
    const bool alongZ = std::fabs(gap.z) < box.extents.z + raftBox.extents.z;
    if (!alongX || !alongZ) return;
    // The axis is picked by the box's own centre measured from the world's origin, not from the
    // raft, and a tie goes to z. A box centred at (50, 0, -10) with x extent 15, overlapping a
    // raft box spanning x -40 to 40, moves to x = 40 + 15 = 55. A centre of 0 on the chosen axis
    // goes to the negative side.
    if (std::fabs(box.center.x) > std::fabs(box.center.z))
        box.center.x = box.center.x > 0.0f ? raftBox.maximum().x + box.extents.x : raftBox.minimum().x - box.extents.x;
    else
        box.center.z = box.center.z > 0.0f ? raftBox.maximum().z + box.extents.z : raftBox.minimum().z - box.extents.z;
}

// ---- ships' water ---------------------------------------------------------------------------------------------------

float Level::maxShotDistance() const {
    const Pirates* engine = currentEngine();
    // Without an engine or without a definition for the default ammunition, the distance is 0.
    const AmmoDefinition* ammo = engine ? engine->ammoDefinition(m_definition.defaultPlayerAmmo()) : nullptr;
    if (!ammo) return 0.0f;
    return rangeAt45(ammo->firingSpeed, std::fabs(m_definition.gravity().y));
}

void Level::shipDepthRange(const ShipDefinition& ship, bool fromOrigin, float& nearDepth, float& farDepth) const {
    // Depths are measured either from the origin or from one cell past the z of cell (0, 0).
    const float base = fromOrigin ? 0.0f : m_definition.positionOf(0, 0).z + LevelDefinition::CELL_SIZE;
    float reach = maxShotDistance();
    const Pirates* engine = currentEngine();
    // A ship's own cannon can only shorten the reach, never lengthen it.
    if (ship.hasCannonData() && engine) {
        if (const AmmoDefinition* ammo = engine->ammoDefinition(ship.cannonData()->ammoType()))
            reach = std::min(reach, rangeAt45(ammo->firingSpeed, std::fabs(m_definition.gravity().y)));
    }
    const float span = reach - base;
    // The ship's range values are fractions of the span. With a base of 60, a reach of 500,
    // rangeNear 0.25 and rangeFar 0.75, the span is 440 and the band runs from 170 to 390. From
    // the origin the near end stays at the base.
    nearDepth = fromOrigin ? base : base + ship.rangeNear() * span;
    farDepth = base + ship.rangeFar() * span;
}

math::Vector3D Level::clampShipPosition(const math::Vector3D& position, const ShipDefinition& ship,
                                        bool fromOrigin) const {
    // The ship counts as a sphere of half its width, pushed against the left plane and then the
    // right one.
    const float radius = ship.width() / 2.0f;
    math::Vector3D at = math::constrainToPlane(math::Sphere(position, radius), m_leftFiringPlane, math::SIDE_OUTSIDE);
    at = math::constrainToPlane(math::Sphere(at, radius), m_rightFiringPlane, math::SIDE_OUTSIDE);
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    shipDepthRange(ship, fromOrigin, nearDepth, farDepth);
    // The band is a ring of distances from the origin on the water, so only x and z count. A point
    // at (300, y, -400) lies 500 away; with a band of 170 to 390 it is scaled by 0.78 to (234,
    // -312).
    const float lengthSquared = at.x * at.x + at.z * at.z;
    if (lengthSquared > farDepth * farDepth || lengthSquared < nearDepth * nearDepth) {
        const float length = std::sqrt(lengthSquared);
        // The far end wins a band whose ends cross.
        const float wanted = std::min(std::max(length, nearDepth), farDepth);
        if (length > 0.0f) {
            at.x *= wanted / length;
            at.z *= wanted / length;
        } else {
            // No direction to keep: straight ahead of the raft.
            at.x = 0.0f;
            at.z = -wanted;
        }
    }
    // After the radial clamp, z is capped at 0 and the input's y is restored, so the ship moves
    // only across the water and keeps its height.
    at.z = std::min(at.z, 0.0f);
    at.y = position.y;
    return at;
}

math::Vector3D Level::randomShipPosition(const ShipDefinition& ship) {
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    shipDepthRange(ship, false, nearDepth, farDepth);
    // The depth is drawn from the band and placed along negative z, in front of the origin.
    math::Vector3D at(0.0f, 0.0f, -math::randomFloat(nearDepth, farDepth));
    // A ship wider than the view there gets a reversed range; the clamp decides.
    const float spread = m_battleCamera.viewSizeAtDistance(at).x - ship.width() / 2.0f;
    at.x = math::randomFloat(-spread, spread);
    // Sets the start height on the waves at that x and z before the clamp, which keeps y.
    at.y = waterHeightAt(at);
    return clampShipPosition(at, ship, false);
}

// ---- drawing ----------------------------------------------------------------------------------------------------------

void Level::render(video::Canvas& canvas) {
    switch (m_phase) {
    case PHASE_BUILD:
        renderBuildView(canvas);
        break;
    case PHASE_BATTLE: {
        renderWorldView(canvas, m_battleCamera);
        m_ammoMeter.render(canvas);
        // exists() is checked first, so instance() is only called when a page manager is there.
        const bool modal = GUI::PageManager::exists() && GUI::PageManager::instance()->isModalPageOpen();
        if (m_raft && !modal) m_raft->renderReticle(canvas);
        break;
    }
    case PHASE_DIVE:
        renderWorldView(canvas, m_diveCamera);
        break;
    case PHASE_COMPLETE:
    case PHASE_FAILED:
        renderWorldView(canvas, m_battleCamera);
        break;
    default:
        break;
    }
    // The barrel meter follows every phase's view, PHASE_NONE included, unless the level is timed.
    if (!m_definition.isTimed()) m_barrelMeter.render(canvas);
}

void Level::renderBuildView(video::Canvas& canvas) {
    const ViewNames& names = viewNames();
    const Tunables& settings = tunables();
    m_buildCamera.apply(canvas);

    if (animation::Skeleton* surface = m_definition.underwaterSurfaceSkeleton()) {
        const math::Vector3D seen = visibleWaterExtents();
        // The skeleton is scaled so its extent spans the whole visible water. A 512-wide extent
        // under a visible half-width of 300 scales by 600/512, about 1.17. An extent of 0 keeps a
        // scale of 1 and avoids dividing by zero.
        const math::Rectangle bounds = skeletonExtent(*surface, engine().time());
        const float width = bounds.m_w;
        const float height = bounds.m_h;
        canvas.pushMatrix();
        canvas.translateVector3D(m_definition.waterPlane().point);
        // Turns the skeleton's drawing plane to lie flat on the water plane.
        canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
        canvas.scale(width != 0.0f ? 2.0f * seen.x / width : 1.0f, height != 0.0f ? 2.0f * seen.z / height : 1.0f,
                     1.0f);
        surface->render(canvas);
        canvas.popMatrix();
    }

    const math::GridAddress size = m_definition.gridSize();
    if (settings.showBuildArea)
        for (std::uint32_t c = 0; c < size.x; ++c)
            for (std::uint32_t r = 0; r < size.y; ++r) {
                // Build cells are skipped, so the 30 percent green tint marks only the cells that
                // are not build cells.
                if (m_definition.isBuildCellAt(c, r)) continue;
                canvas.pushMatrix();
                canvas.translateVector3D(m_definition.positionOf(c, r));
                m_buildCamera.applyRotation(canvas);
                canvas.fillRectangle(-HALF_CELL, -HALF_CELL, 2.0f * HALF_CELL, 2.0f * HALF_CELL,
                                     Color(0.0f, 1.0f, 0.0f, 0.3f));
                canvas.popMatrix();
            }
    m_definition.renderRopeBorders(canvas);
    if (settings.showGrid) m_definition.renderGridLines(canvas);
    if (settings.strokeRaft && m_raftBuilder) m_raftBuilder->renderPlacementPreview(canvas);

    if (m_raft) m_raft->renderBuildView(canvas);
    if (m_raftBuilder) m_raftBuilder->render(canvas);
    layers().list(names.belowWater)->render(canvas);
    m_definition.scene3DBelowWater().render(m_renderList, m_buildCamera);
    // Emptying the list here keeps anything queued in this view from being drawn again in the next
    // frame.
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());

    m_buildCamera.unapply(canvas);
    canvas.resetMatrices();
    const Size2D window = viewWindowSize();
    // A pixel projection over the window puts the builder's hint in screen coordinates.
    canvas.setupProjection2D(static_cast<std::int32_t>(window.w), static_cast<std::int32_t>(window.h));
    if (m_raftBuilder) m_raftBuilder->renderHint(canvas);
}

void Level::renderWorldView(video::Canvas& canvas, video::Camera& seen) {
    const ViewNames& names = viewNames();
    const Size2D window = viewWindowSize();
    const math::Rectangle screen(0.0f, 0.0f, static_cast<float>(window.w), static_cast<float>(window.h));
    // The backdrop's 2D layers fill the window first, behind every 3D pass.
    for (unsigned i = 0; i < video::Scene2D::LAYER_COUNT; ++i)
        if (video::Scene2DLayer* layer = m_definition.scene2D().layer(i)) layer->render(canvas, screen);

    seen.apply(canvas);
    canvas.applyLight(m_light);
    const math::Vector3D eye = seen.position();
    const math::Vector3D view = seen.forward();
    // The scene's "underwater" pass is drawn and cleared before anything in or under the water is
    // queued.
    m_definition.scene3DAboveWater().render(m_renderList, seen, names.underwater);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());

    // What lies under and in the water, before the surface.
    if (m_raft) m_raft->addBlocksToRenderList();
    for (const auto& sinking : m_wreckage) sinking->render(canvas);
    canvas.pushFirstStateFlag(false);
    canvas.pushSecondStateFlag(false);
    // renderAll leaves the raft's blocks in the list, so they also take part in the reflection,
    // shadow and final passes below. The floor and Horatio are drawn here with both state flags
    // off, before the waves cover them, and again after the surface.
    video::RenderList::renderAll(m_renderList, canvas, Symbol::empty());
    if (m_raft) m_raft->renderFloor(canvas);
    m_horatio.render3D(canvas, Symbol::empty());
    canvas.popSecondStateFlag();
    canvas.popFirstStateFlag();

    if (m_waves) m_waves->render(canvas);
    if (tunables().showGrid) m_definition.renderGridLines(canvas);

    // Ships, barrels, both sides' shots, the "aboveWater" effects and the scene's "default" items
    // all go into one list sorted by depth from the same eye.
    for (std::size_t s = 0; s < m_shipSets.size(); ++s)
        for (unsigned i = 0; i < m_shipSets[s]->shipCount(); ++i)
            video::RenderList::insertByDepth(m_renderList, m_shipSets[s]->ship(i), eye, view);
    for (const auto& barrel : m_ammoBarrels) video::RenderList::insertByDepth(m_renderList, barrel.get(), eye, view);
    for (const auto& shot : m_playerShots) video::RenderList::insertByDepth(m_renderList, shot.get(), eye, view);
    for (const auto& shot : m_pirateShots) video::RenderList::insertByDepth(m_renderList, shot.get(), eye, view);
    const video::Effect3DList& above = *layers().list(names.aboveWater);
    for (unsigned i = 0; i < above.count(); ++i) video::RenderList::insertByDepth(m_renderList, above.at(i), eye, view);
    m_definition.scene3DAboveWater().render(m_renderList, seen, names.standard);

    for (std::size_t s = 0; s < m_shipSets.size(); ++s) m_shipSets[s]->render(canvas);
    // The reflection and shadow passes draw from the list without clearing it, so the final pass
    // at the end still has every item.
    video::RenderList::renderAll(m_renderList, canvas, names.reflection);
    video::RenderList::renderAll(m_renderList, canvas, names.shadow);

    const video::Effect3DList& surface = *layers().list(names.surface);
    // Surface effects go into a separate scratch list, so they can be drawn and cleared without
    // emptying the main list that is still waiting.
    for (unsigned i = 0; i < surface.count(); ++i)
        video::RenderList::insertByDepth(m_scratchList, surface.at(i), eye, view);
    canvas.pushFirstStateFlag(false);
    canvas.pushSecondStateFlag(false);
    video::RenderList::renderAllAndClear(m_scratchList, canvas, Symbol::empty());
    canvas.popSecondStateFlag();
    canvas.popFirstStateFlag();

    if (m_raft) m_raft->renderFloor(canvas);
    video::RenderList::renderAllAndClear(m_renderList, canvas, Symbol::empty());
    if (m_raft) m_raft->renderCannonsAndFires(canvas);
    m_horatio.render3D(canvas, Symbol::empty());

    seen.unapply(canvas);
    canvas.unapplyLight(m_light);
    canvas.resetMatrices();
    // The pixel projection is restored, so the meters and the reticle that render draws afterward
    // use window coordinates.
    canvas.setupProjection2D(static_cast<std::int32_t>(window.w), static_cast<std::int32_t>(window.h));
}

}  // namespace pirates
