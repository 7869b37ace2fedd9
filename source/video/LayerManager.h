#pragma once
// video::LayerManager: the stack of layers that makes up the screen, index 0 at
// the bottom. It draws and updates the layers from the bottom up and, as an
// event handler itself, offers each input event to the layers from the top
// down until one consumes it. It owns its layers.
//
// The layers come from the framework setting "layers" (the first name is the
// bottom layer); after loading, createRenderGroups gives each layer a render
// group of its own name, registered in the render-group table.

#include "container/Vector.h"
#include "framework/EventHandler.h"
#include "misc/Symbol.h"

namespace video {

class Canvas;
class Layer;

class LayerManager : public framework::EventHandler {
public:
    // The process-wide manager, created empty on first use.
    static LayerManager& instance();
    static bool exists();
    // Deletes the manager (and its layers) and forgets it.
    static void destroyInstance();

    LayerManager() = default;
    // Deletes every layer.
    ~LayerManager() override;
    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;

    // The layers from the top down; true at the first that consumes the event.
    bool handleEvent(const framework::Event& event) override;
    // Every layer from the bottom up.
    void update(float step);
    void render(Canvas& canvas);
    // True while render draws the layers (the scripts that widgets run as
    // they draw see it set).
    bool isRendering() const { return m_rendering; }

    // The manager takes ownership. addLayer puts the layer on top; insertLayer
    // at `index` (on top when the index is past the top), moving the layers from
    // there up by one.
    void addLayer(Layer* layer);
    void insertLayer(Layer* layer, unsigned index);

    // The first layer from the bottom named `name`; the bottom layer when none
    // is; null only when there are no layers at all.
    Layer* layer(Symbol name) const;
    // The index of layer(name) by the same rule (0 when absent).
    unsigned layerIndex(Symbol name) const;
    // The layer at `index`, or null past the top.
    Layer* layerAt(unsigned index) const;
    unsigned layerCount() const { return m_layers.size(); }

    // For each layer from the bottom up: a render group named after the layer,
    // added to the layer and registered in the render-group table.
    void createRenderGroups();

private:
    container::Vector<Layer*> m_layers;
    bool m_rendering = false;
};

}  // namespace video
