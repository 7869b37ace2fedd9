// item::Item: drawing, screen geometry and hit tests.

#include <algorithm>

#include "island/GameServices.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "item/ItemPicture.h"
#include "particleSystem/ParticleSystem.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/RenderList.h"

namespace item {

namespace {

// The main pass is the one whose symbol has no text or an empty text; every named pass counts as
// another pass.
bool isMainPass(Symbol pass) { return !pass.text() || !pass.text()[0]; }

// May be null when no island is current, so every caller checks it before use.
island::Island* drawingIsland() { return island::Islands::instance().currentIsland(); }

// Whether a drawing of the kind at the point is drawn a second time inside the
// island's water clip: the kind says so, the island is not under water and the
// water at the point has depth. Null when it is not.
island::Island* waterClipIsland(const ItemDefinition* definition, const math::Vector3D& point) {
    // Each null is checked before the island's definition is dereferenced, so a missing definition
    // or island simply means no water copy.
    island::Island* island = drawingIsland();
    if (!definition || !definition->intersectWater() || !island || !island->definition()) return nullptr;
    const island::IslandDefinition& ground = *island->definition();
    return !ground.isUnderwater() && ground.waterDepth(point) > 0.0f ? island : nullptr;
}

// The rectangle times the scale, taken through the object's facing and rotation.
math::Rectangle scaledRectangle(const island::Object& object, const math::Rectangle& r, float scale) {
    // All four numbers are scaled before the facing and rotation apply: scale 2 turns (-10, 0, 20,
    // 40) into (-20, 0, 40, 80).
    return object.localRectangle(r.m_x * scale, r.m_y * scale, r.m_w * scale, r.m_h * scale);
}

}  // namespace

// ---- the item's 2D frame ----------------------------------------------------------------------------

void Item::screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint, math::Vector2D& scale,
                            Color& color) {
    // Without an island the point falls at the screen origin with a perspective scale of 1, and
    // the kind's scale still applies.
    island::Island* island = drawingIsland();
    screenPoint = island ? island->camera().project(worldPoint) : math::Vector2D(0.0f, 0.0f);
    scale = island ? island->perspectiveScale(worldPoint) : math::Vector2D(1.0f, 1.0f);
    scale *= m_definition ? m_definition->scale() : 1.0f;
    color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Only the first half second of a reveal grows the item. At 0.25 seconds, reveal is 0.5, so
    // scale and alpha both halve. From 0.5 seconds on, nothing changes.
    if (m_revealState == REVEALING && m_revealTime < 0.5f) {
        const float reveal = m_revealTime / 0.5f;
        scale *= reveal;
        color.m_a = reveal;
    }
    color.m_a *= m_fade;
    // Mirroring is a negative x scale, so everything drawn inside the frame flips with it, the
    // particle offset included.
    if (orientation() == LEFT) scale.x = -scale.x;
}

void Item::pushFrame(video::Canvas& canvas, const math::Vector3D& worldPoint, bool turned) {
    // With turned false the frame keeps no rotation; the shadow uses this so it stays flat.
    pushTurnedFrame(canvas, worldPoint, turned ? rotation() : 0.0f);
}

void Item::pushTurnedFrame(video::Canvas& canvas, const math::Vector3D& worldPoint, float degrees) {
    math::Vector2D screenPoint, scale;
    Color color;
    screenProjection(worldPoint, screenPoint, scale, color);
    // The order is translate, rotate, scale, so rotation turns about the screen point and the
    // scale works in the turned frame. Matrix and colour are both pushed, and popFrame must follow
    // to pop them.
    canvas.pushMatrix();
    canvas.translateVector2D(screenPoint);
    if (degrees != 0.0f) canvas.rotate(degrees, 0.0f, 0.0f, -1.0f);
    canvas.scaleVector2D(scale);
    canvas.pushColor();
    canvas.multiplyColor(color);
}

// Pops in the reverse order of pushTurnedFrame's pushes.
void Item::popFrame(video::Canvas& canvas) {
    canvas.popColor();
    canvas.popMatrix();
}

// ---- drawing ----------------------------------------------------------------------------------------

void Item::draw2D(video::Canvas& canvas) {
    // The picture and the particle system share one frame, so particles follow the item's
    // position, rotation, scale, mirroring and reveal alpha.
    pushFrame(canvas, position(), true);
    ItemPicture(skeletonName(), m_definition ? m_definition->billboard() : nullptr, animationTime()).draw(canvas);
    if (m_particleSystem) {
        canvas.pushMatrix();
        canvas.translateVector2D(m_definition->particleSystemPosition());
        m_particleSystem->render(canvas);
        canvas.popMatrix();
    }
    popFrame(canvas);
}

void Item::render3D(video::Canvas& canvas, Symbol pass) {
    // Occupants of back lines are drawn first, then the item, then occupants of front lines, so
    // riders sit behind or in front of it by their line.
    drawOccupantsBehind(canvas, pass);
    if (!isMainPass(pass)) {
        // Passes other than the main one go to the object's own rendering; the tint and the water
        // copy are skipped there.
        island::Object::render3D(canvas, pass);
    } else {
        // The tint is pushed around both draws, so the water copy is tinted too; it is popped at
        // the end of the branch.
        canvas.pushColor();
        if (isTinted()) canvas.multiplyColor(tint());
        draw2D(canvas);
        // What stands in the sea is drawn again in the water's colour below its line.
        if (island::Island* island = waterClipIsland(m_definition, position())) {
            // Besides the water depth from waterClipIsland, the region at the point must itself be
            // water.
            const island::Region* region = island->definition()->regionAtPoint(position());
            if (region && region->isWater()) {
                island->beginWaterTint(canvas, position());
                draw2D(canvas);
                island->endWaterTint(canvas);
            }
        }
        canvas.popColor();
    }
    drawOccupantsInFront(canvas, pass);
    // The debug rectangles are drawn only in the main pass, after the occupants, so they lie on
    // top.
    if (isMainPass(pass) && island::gameServices().showItemBounds()) drawScreenRectangles(canvas);
}

void Item::drawScreenRectangles(video::Canvas& canvas) {
    std::vector<math::Rectangle> rectangles;
    screenRectangles(rectangles);
    for (const math::Rectangle& r : rectangles) {
        // A translucent fill with a stronger outline, so overlapping part rectangles stay
        // readable.
        canvas.fillRectangle(r, Color(0.5f, 0.75f, 1.0f, 0.25f));
        canvas.drawRectangleOutline(r, 1.0f, Color(0.75f, 0.9f, 1.0f, 0.75f));
    }
}

void Item::drawOccupants(video::Canvas& canvas, Symbol pass, bool front) {
    for (const auto& line : m_attachLines) {
        // A line without a definition counts as a front line.
        const bool inFront = !line->definition() || line->definition()->isFront();
        if (inFront != front) continue;
        // Walkers that are not island objects are skipped.
        for (island::WorldPathWalker* walker : line->occupants())
            if (auto* occupant = dynamic_cast<island::Object*>(walker)) occupant->render3D(canvas, pass);
    }
}

void Item::drawOccupantsBehind(video::Canvas& canvas, Symbol pass) { drawOccupants(canvas, pass, false); }

void Item::drawOccupantsInFront(video::Canvas& canvas, Symbol pass) { drawOccupants(canvas, pass, true); }

// No shadow without a shadow billboard or a current island with a definition.
void Item::renderShadow(video::Canvas& canvas) {
    island::Island* island = drawingIsland();
    if (!m_definition || !m_definition->shadow() || !island || !island->definition()) return;
    const math::Vector3D at = position();
    const float surface = island->definition()->surfaceHeight(at);
    math::Vector3D shadowPoint = at;
    shadowPoint.y = surface;
    float opacity = 0.0f;
    // When the surface is above the item, the shadow fades over the picture's height. With height
    // 100 and the surface 30 above, opacity is 0.7; at 100 or more it is 0. A height of 0 gives 0.
    if (surface > at.y) {
        const float height = m_definition->visualHeight();
        opacity = height <= 0.0f ? 0.0f : 1.0f - std::clamp((surface - at.y) / height, 0.0f, 1.0f);
    } else {
        // Above the surface, the shadow fades over 200 units: 50 above gives 0.75, and 200 or more
        // gives 0.
        opacity = 1.0f - std::clamp((at.y - surface) / 200.0f, 0.0f, 1.0f);
    }
    pushFrame(canvas, shadowPoint, false);
    // The opacity multiplies the frame colour, so reveal alpha and fade also dim the shadow.
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, opacity));
    m_definition->shadow()->render(canvas);
    popFrame(canvas);
}

void Item::addToRenderList(video::Renderable3DList& list, const math::Vector3D& cameraPosition,
                           const math::Vector3D& viewDirection) {
    // Each layer proxy is inserted by its own depth, so layers can sort between other objects
    // rather than with the item.
    island::Object::addToRenderList(list, cameraPosition, viewDirection);
    for (const auto& proxy : m_renderLayerProxies)
        video::RenderList::insertByDepth(list, proxy.get(), cameraPosition, viewDirection);
}

// The layer is drawn in the item's frame at the item's position. Its zOffset only moves the point
// used for sorting and for the water check.
void Item::RenderLayerProxy::render3D(video::Canvas& canvas, Symbol pass) {
    if (!isMainPass(pass)) return;
    const ItemDefinition::RenderLayer& layer = m_item.definition()->renderLayer(m_layer);
    const auto drawLayer = [&] {
        m_item.pushFrame(canvas, m_item.position(), true);
        ItemPicture(layer.skeleton, layer.billboard.get(), m_item.animationTime()).draw(canvas);
        m_item.popFrame(canvas);
    };
    drawLayer();
    const math::Vector3D at = position();
    if (island::Island* island = waterClipIsland(m_item.definition(), at)) {
        island->beginWaterTint(canvas, at);
        drawLayer();
        island->endWaterTint(canvas);
    }
}

math::Vector3D Item::RenderLayerProxy::position() const {
    math::Vector3D at = m_item.position();
    const ItemDefinition& definition = *m_item.definition();
    // The offset grows with the kind's scale: zOffset 10 at scale 2 adds 20 to z.
    at.z += definition.renderLayer(m_layer).zOffset * definition.scale();
    return at;
}

// ---- geometry on the screen ---------------------------------------------------------------------------

void Item::localBounds(math::Rectangle& bounds) const {
    // Without a definition, the bounds are a zero-size rectangle at the item's origin.
    if (!m_definition) {
        bounds = localRectangle(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const math::Rectangle picture = ItemPicture::boundsAt(skeletonName(), m_definition->billboard(), animationTime());
    bounds = scaledRectangle(*this, picture, m_definition->scale());
}

void Item::boundingRectangles(std::vector<math::Rectangle>& out) const {
    out.clear();
    if (!m_definition) return;
    ItemPicture(skeletonName(), m_definition->billboard(), animationTime()).partRectangles(out);
    for (math::Rectangle& r : out) r = scaledRectangle(*this, r, m_definition->scale());
}

// The kind's scale is already in the part rectangles, so only the perspective scale and the
// projected point apply here. Without an island, the rectangles stay in the item's own frame.
void Item::screenRectangles(std::vector<math::Rectangle>& out) {
    boundingRectangles(out);
    island::Island* island = drawingIsland();
    if (!island) return;
    const math::Vector2D scale = island->perspectiveScale(position());
    const math::Vector2D at = island->camera().project(position());
    for (math::Rectangle& r : out)
        r = math::Rectangle(at.x + r.m_x * scale.x, at.y + r.m_y * scale.y, r.m_w * scale.x, r.m_h * scale.y);
}

// Undoes pushTurnedFrame step by step: subtract the screen point, turn back by the rotation, then
// divide by the scale. The division also undoes mirroring, because the x scale is negative for a
// left-facing item.
bool Item::toItemFrame(const math::Vector2D& screenPoint, math::Vector2D& local) {
    math::Vector2D at, scale;
    Color color;
    screenProjection(position(), at, scale, color);
    // A zero scale, as at the very start of a reveal, makes the item unhittable rather than
    // dividing by zero.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    local = screenPoint - at;
    local.rotate(-rotation());
    local = math::Vector2D(local.x / scale.x, local.y / scale.y);
    return true;
}

// The main picture is tested first, then each render layer in index order; the first hit wins.
// Layers are tested in the item's frame and with its animation time.
bool Item::hitTest(const math::Vector2D& screenPoint) {
    math::Vector2D local;
    if (!m_definition || !toItemFrame(screenPoint, local)) return false;
    const bool byBounds = m_definition->intersectBounds();
    if (ItemPicture(skeletonName(), m_definition->billboard(), animationTime()).hitTest(local, byBounds)) return true;
    for (unsigned i = 0; i < m_definition->renderLayerCount(); ++i) {
        const ItemDefinition::RenderLayer& layer = m_definition->renderLayer(i);
        if (ItemPicture(layer.skeleton, layer.billboard.get(), animationTime()).hitTest(local, byBounds)) return true;
    }
    return false;
}

}  // namespace item
