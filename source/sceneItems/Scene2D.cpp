/*
 * Keeps a fixed set of layers, each owning its items through raw pointers and deleting them when
 * cleared or destroyed. Scene2D::update and setTime push the scene clock and the view's world
 * origin into every layer and item. A layer's render maps each item's world position to the screen
 * through the scene's view and culls it by its bounds against the clip. Reading fills the layers
 * from a dictionary, logging and skipping malformed elements.
 */
#include "sceneItems/Scene2D.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Bounds2D.h"
#include "math/Rectangle.h"
#include "misc/Log.h"
#include "sceneItems/Scene2DItem.h"
#include "video/Canvas.h"
#include "video/View2D.h"

namespace video {

// ---- layers ------------------------------------------------------------------------------------

Scene2DLayer::~Scene2DLayer() {
    for (unsigned i = m_items.size(); i > 0; --i) delete m_items.get(i - 1);
}

void Scene2DLayer::read(const bang::Dictionary& dictionary) {
    static const Symbol speedKey(u"speed");
    static const Symbol colorKey(u"color");
    static const Symbol itemsKey(u"items");
    static const char16_t* const reader = u"video::Scene2DLayer::read";
    bang::lookup(dictionary, speedKey, bang::TYPE_NUM, m_speed, reader);
    bang::lookup(dictionary, colorKey, bang::TYPE_ARRAY, m_color, reader);
    bang::Array items;
    if (!bang::lookup(dictionary, itemsKey, bang::TYPE_ARRAY, items, reader)) return;
    for (unsigned i = 0; i < items.size(); ++i) {
        const bang::Token& element = items.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: item %u is no dictionary; left out", reader, i);
            continue;
        }
        // A null from createScene2DItem is skipped; a non-dictionary element is logged and skipped
        // without stopping the rest.
        if (Scene2DItem* item = createScene2DItem(element.dictionary())) add(item);
    }
}

void Scene2DLayer::add(Scene2DItem* item) {
    if (!item) return;
    m_items.put(item);
    item->setLayer(this);
}

void Scene2DLayer::remove(Scene2DItem* item) {
    const int index = m_items.indexOf(item);
    // The item's layer pointer is left as it was, and the layer no longer deletes it, so the
    // caller becomes responsible for it.
    if (index >= 0) m_items.removeAt(static_cast<unsigned>(index));
}

void Scene2DLayer::sendLastToBack() {
    if (m_items.size() <= 1) return;
    Scene2DItem* last = m_items.pop();
    // With 0 or 1 items there is nothing to reorder; otherwise pop takes the last item and
    // insertAt shifts the others up by one.
    m_items.insertAt(0, last);
}

void Scene2DLayer::clear() {
    while (!m_items.isEmpty()) delete m_items.pop();
    m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void Scene2DLayer::resetTime() {
    for (Scene2DItem* item : m_items) item->resetTime();
}

bool Scene2DLayer::holds(const Scene2DItem* item) const {
    for (const Scene2DItem* held : m_items)
        if (held == item) return true;
    return false;
}

void Scene2DLayer::render(Canvas& canvas, const math::Bounds2D& clip) {
    static const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    // The colour is pushed and multiplied only when the tint is not white, and popped under the
    // same condition, so push and pop stay paired.
    const bool tinted = !(m_color == white);
    if (tinted) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
    }
    const View2D* view = m_scene ? m_scene->view() : nullptr;
    for (Scene2DItem* item : m_items) {
        const math::Vector2D world = item->position();
        const math::Vector2D screen = view ? view->worldToScreen(world) : world;
        math::Rectangle box;
        // Items that report no bounds are always drawn; the others are culled after their box is
        // moved to the screen position.
        if (item->bounds(box)) {
            box.move(screen);
            if (!clip.intersects(box)) continue;
        }
        // The translate is undone after each item, so every item starts from the layer's own
        // transform.
        canvas.translate(screen.x, screen.y, 0.0f);
        item->render(canvas);
        canvas.translate(-screen.x, -screen.y, 0.0f);
    }
    if (tinted) canvas.popColor();
}

// ---- the scene ---------------------------------------------------------------------------------

Scene2D::Scene2D() {
    // Every scene has exactly LAYER_COUNT layers from construction, so layer() and read need only
    // check the count.
    m_layers.reserve(LAYER_COUNT);
    for (unsigned i = 0; i < LAYER_COUNT; ++i) m_layers.put(new Scene2DLayer(this));
}

Scene2D::~Scene2D() {
    for (Scene2DLayer* layer : m_layers) delete layer;
}

Scene2DLayer* Scene2D::layer(unsigned index) const { return index < m_layers.size() ? m_layers.get(index) : nullptr; }

void Scene2D::read(const bang::Dictionary& dictionary) {
    static const Symbol layersKey(u"layers");
    static const char16_t* const reader = u"video::Scene2D::read";
    bang::Array layers;
    if (!bang::lookup(dictionary, layersKey, bang::TYPE_ARRAY, layers, reader)) return;
    if (layers.size() > LAYER_COUNT)
        logReportf(u"%s: 'layers' has %u elements; the scene has %u layers, the rest are ignored", reader,
                   layers.size(), LAYER_COUNT);
    // Both bounds guard the loop, so an over-long array reads only its first LAYER_COUNT elements
    // after the warning.
    for (unsigned i = 0; i < layers.size() && i < LAYER_COUNT; ++i) {
        const bang::Token& element = layers.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: layer %u is no dictionary; left as it is", reader, i);
            continue;
        }
        m_layers.get(i)->read(element.dictionary());
    }
}

void Scene2D::takeViewOffset() {
    // Without a view the layers keep still: no parallax offset.
    const math::Vector2D offset = m_view ? m_view->m_worldOrigin : math::Vector2D(0.0f, 0.0f);
    for (Scene2DLayer* layer : m_layers) layer->m_offset = offset;
}

void Scene2D::update(float step) {
    m_time += step;
    takeViewOffset();
    for (Scene2DLayer* layer : m_layers) {
        for (Scene2DItem* item : layer->m_items) {
            // setTime comes before advance, so each item already has the new scene time while
            // advancing by step.
            item->setTime(m_time);
            item->advance(step);
        }
    }
}

void Scene2D::setTime(float time) {
    m_time = time;
    takeViewOffset();
    for (Scene2DLayer* layer : m_layers)
        for (Scene2DItem* item : layer->m_items) item->setTime(time);
}

void Scene2D::resetTimes() {
    for (Scene2DLayer* layer : m_layers) layer->resetTime();
}

void Scene2D::preload() {
    for (Scene2DLayer* layer : m_layers)
        for (Scene2DItem* item : layer->m_items) item->preload();
}

void Scene2D::clear() {
    for (Scene2DLayer* layer : m_layers) layer->clear();
}

unsigned Scene2D::layerIndexOf(const Scene2DItem* item) const {
    for (unsigned i = 0; i < m_layers.size(); ++i)
        if (m_layers.get(i)->holds(item)) return i;
    return 0;
}

}  // namespace video
