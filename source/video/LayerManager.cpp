/*
 * Keeps one process-wide layer stack behind a file-local pointer, created on first use. Events go
 * to the layers from the top down, and the walk survives layers being removed mid-event. Updates
 * and draws go from the bottom up, with a flag that stays set through nested render calls. Name
 * lookups fall back to index 0.
 */
#include "video/LayerManager.h"

#include "video/Layer.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"

namespace video {

namespace {
LayerManager* s_layerManager = nullptr;
}

LayerManager& LayerManager::instance() {
    if (!s_layerManager) s_layerManager = new LayerManager();
    return *s_layerManager;
}

bool LayerManager::exists() { return s_layerManager != nullptr; }

void LayerManager::destroyInstance() {
    LayerManager* manager = s_layerManager;
    // Cleared before the delete, so exists() already answers false while the layers are being
    // deleted.
    s_layerManager = nullptr;
    delete manager;
}

LayerManager::~LayerManager() {
    for (Layer* layer : m_layers) delete layer;
}

bool LayerManager::handleEvent(const framework::Event& event) {
    for (unsigned i = m_layers.size(); i > 0;) {
        --i;
        // When a consumer removed layers and `i` is now past the end, the walk starts again from
        // the new top.
        if (i >= m_layers.size()) {
            i = m_layers.size();
            continue;
        }
        if (m_layers.get(i)->handleEvent(event)) return true;
    }
    return false;
}

void LayerManager::update(float step) {
    for (unsigned i = 0; i < m_layers.size(); ++i) m_layers.get(i)->update(step);
}

void LayerManager::render(Canvas& canvas) {
    // Only the outermost call clears the flag: a nested render sees it already set, gets outer
    // false, and leaves it set for its caller.
    const bool outer = !m_rendering;
    m_rendering = true;
    for (unsigned i = 0; i < m_layers.size(); ++i) m_layers.get(i)->render(canvas);
    if (outer) m_rendering = false;
}

void LayerManager::addLayer(Layer* layer) {
    if (layer) m_layers.put(layer);
}

void LayerManager::insertLayer(Layer* layer, unsigned index) {
    if (!layer) return;
    if (index >= m_layers.size())
        m_layers.put(layer);
    else
        m_layers.insertAt(index, layer);
}

Layer* LayerManager::layer(Symbol name) const { return layerAt(layerIndex(name)); }

unsigned LayerManager::layerIndex(Symbol name) const {
    for (unsigned i = 0; i < m_layers.size(); ++i)
        if (m_layers.get(i)->name() == name) return i;
    // Not-found shares 0 with the bottom layer, so layer(name) falls back to it; with no layers,
    // layerAt(0) gives null.
    return 0;
}

Layer* LayerManager::layerAt(unsigned index) const { return index < m_layers.size() ? m_layers.get(index) : nullptr; }

void LayerManager::createRenderGroups() {
    for (unsigned i = 0; i < m_layers.size(); ++i) {
        Layer* layer = m_layers.get(i);
        // The layer owns the group, while the table only points to it; the layer's destructor
        // takes such table entries out before deleting.
        RenderGroup* group = new RenderGroup(layer->name());
        layer->addRenderGroup(group);
        RenderGroupTable::instance().add(group);
    }
}

}  // namespace video
