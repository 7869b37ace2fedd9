/*
 * Draws a wrecked boat that gets painted in three patches, one after another. Each patch is a
 * PaintLayer renderable with its own skeleton and depth offset, and it joins the render list
 * beside the boat. paint fills the current patch; once full, the patch holds at 1 and painting
 * moves to the next one. isPainted checks the last patch, and hitsPaintArea tests the current
 * patch's skeleton only. resetPaint empties every patch and starts again from the first.
 */
#include "item/ItemBananaBoatWrecked.h"

#include "item/ItemPicture.h"
#include "video/Canvas.h"
#include "video/RenderList.h"

namespace item {

Item* ItemBananaBoatWreckedDefinition::createItem() { return new ItemBananaBoatWrecked(this); }

ItemBananaBoatWrecked::ItemBananaBoatWrecked(ItemBananaBoatWreckedDefinition* definition) : Item(definition) {
    static const char16_t* const PAINT_PATCHES[PAINT_AREA_COUNT] = {u"bananaBoatPaintPatch0", u"bananaBoatPaintPatch1",
                                                                    u"bananaBoatPaintPatch2"};
    for (std::int32_t i = 0; i < PAINT_AREA_COUNT; ++i)
        m_layers[i] = std::make_unique<PaintLayer>(*this, Symbol(PAINT_PATCHES[i]), 21.0f + 0.1f * static_cast<float>(i));
}

ItemBananaBoatWrecked::~ItemBananaBoatWrecked() = default;

void ItemBananaBoatWrecked::addToRenderList(video::Renderable3DList& list, const math::Vector3D& cameraPosition,
                                            const math::Vector3D& viewDirection) {
    Item::addToRenderList(list, cameraPosition, viewDirection);
    // Each layer is sorted by its own depth, apart from the boat.
    for (const auto& layer : m_layers) video::RenderList::insertByDepth(list, layer.get(), cameraPosition, viewDirection);
}

bool ItemBananaBoatWrecked::hitsPaintArea(const math::Vector2D& screenPoint) {
    // The point in the item's frame, as the item's own hit test takes it.
    math::Vector2D at, scale;
    Color color;
    screenProjection(position(), at, scale, color);
    // A zero scale would divide by zero below.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    math::Vector2D local = screenPoint - at;
    local.rotate(-rotation());
    // This undoes the projection: it subtracts the screen point, removes the rotation and divides
    // by the scale.
    local = math::Vector2D(local.x / scale.x, local.y / scale.y);
    return ItemPicture(m_layers[m_currentArea]->skeleton(), nullptr, animationTime()).hitTest(local, false);
}

void ItemBananaBoatWrecked::paint(float amount) {
    PaintLayer& layer = *m_layers[m_currentArea];
    layer.setProgress(layer.progress() + amount);
    // Paint beyond 1 is dropped, not carried over: 0.9 + 0.3 stops at 1, and the next patch starts
    // from 0.
    if (layer.progress() > 1.0f) {
        layer.setProgress(1.0f);
        // The last patch stays current once it is full.
        if (m_currentArea < PAINT_AREA_COUNT - 1) ++m_currentArea;
    }
}

bool ItemBananaBoatWrecked::isPainted() const { return m_layers[PAINT_AREA_COUNT - 1]->progress() >= 1.0f; }

void ItemBananaBoatWrecked::resetPaint() {
    m_currentArea = 0;
    for (const auto& layer : m_layers) layer->setProgress(0.0f);
}

math::Vector3D ItemBananaBoatWrecked::PaintLayer::position() const {
    math::Vector3D at = m_wreck.position();
    // The offset grows with the definition's scale; without a definition the scale is 1.
    at.z += m_zOffset * (m_wreck.definition() ? m_wreck.definition()->scale() : 1.0f);
    return at;
}

void ItemBananaBoatWrecked::PaintLayer::render3D(video::Canvas& canvas, Symbol pass) {
    // Patches draw only in the pass whose name is empty.
    if (pass.text() && pass.text()[0]) return;
    math::Vector2D point, scale;
    Color color;
    m_wreck.screenProjection(m_wreck.position(), point, scale, color);
    canvas.pushMatrix();
    canvas.translateVector2D(point);
    if (m_wreck.rotation() != 0.0f) canvas.rotate(m_wreck.rotation(), 0.0f, 0.0f, -1.0f);
    canvas.scaleVector2D(scale);
    canvas.pushColor();
    canvas.multiplyColor(color);
    if (m_skeleton.text() && m_skeleton.text()[0]) {
        canvas.pushColor();
        // The alpha is the progress, so a patch fades in as it is painted.
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, m_progress));
        ItemPicture(m_skeleton, nullptr, m_wreck.animationTime()).draw(canvas);
        canvas.popColor();
    }
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace item
