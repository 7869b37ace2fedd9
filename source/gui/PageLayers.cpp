/*
 * Finds layers by name through the layer manager, and strips a page from every layer before the
 * page manager deletes it.
 */
#include "gui/PageLayers.h"

#include "gui/Page.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace GUI {

video::Layer* findLayerNamed(Symbol name) {
    if (!video::LayerManager::exists()) return nullptr;
    const video::LayerManager& layers = video::LayerManager::instance();
    // A linear scan in layer index order; when two layers share a name, the first one wins.
    for (unsigned i = 0; i < layers.layerCount(); ++i)
        if (layers.layerAt(i)->name() == name) return layers.layerAt(i);
    return nullptr;
}

void removePageFromLayers(Page* page) {
    if (!video::LayerManager::exists()) return;
    const video::LayerManager& layers = video::LayerManager::instance();
    for (unsigned i = 0; i < layers.layerCount(); ++i) {
        video::Layer* layer = layers.layerAt(i);
        // Removal repeats until it fails, so a page added to a layer more than once leaves no
        // entry behind.
        while (layer->removeRenderable(page)) {
        }
        while (layer->removeEventHandler(page)) {
        }
    }
}

}  // namespace GUI
