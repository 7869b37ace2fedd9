#pragma once
// video::Layer: one named level of the screen. It holds the renderables drawn
// in it (not owned), the event handlers that listen in it (not owned) and the
// render groups that belong to it (owned), and can be switched off as a whole:
// a disabled layer takes no events, updates nothing and draws nothing, and
// keeps its pending raises until an update finds it enabled again.
//
// Raising a renderable or an event handler only records it; the move to the
// end of its list (drawn on top, asked first) happens at the end of the
// layer's next update, so nothing moves while the lists are being walked. A
// second request before that update replaces the first; removing what was
// raised drops the request.

#include "container/Vector.h"
#include "framework/EventHandler.h"
#include "misc/Symbol.h"

namespace video {

class Canvas;
class RenderGroup;
class Renderable;

class Layer : public framework::EventHandler {
public:
    explicit Layer(Symbol name) : m_name(name) {}
    // Deletes the render groups (and with them their members), first taking out
    // of the render-group table any entry that points to one of them; the render
    // items and event handlers belong to others.
    ~Layer() override;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Asks the handlers from the last added to the first; true at the first that
    // consumes the event. A disabled layer consumes nothing.
    bool handleEvent(const framework::Event& event) override;
    // When enabled: the render groups first to last (the render items are
    // updated by their owners), then the pending raises.
    void update(float step);
    // When enabled: the current game engine's drawing for this layer, the render
    // items first to last, then the render groups first to last.
    void render(Canvas& canvas);

    Symbol name() const { return m_name; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void addEventHandler(framework::EventHandler* handler);
    // Removes the first entry equal to `handler` by moving the last handler into
    // its place (so the remaining handlers may be asked in another order);
    // whether it was there.
    bool removeEventHandler(framework::EventHandler* handler);
    void addRenderable(Renderable* renderable);
    // Removes the first equal entry, keeping the order; whether it was there.
    bool removeRenderable(Renderable* renderable);
    // The layer takes ownership.
    void addRenderGroup(RenderGroup* group);
    // Removes the first equal entry, keeping the order; whether it was there.
    // The layer no longer owns the group.
    bool removeRenderGroup(RenderGroup* group);

    void raiseRenderable(Renderable* renderable) { m_raisedRenderable = renderable; }
    void raiseEventHandler(framework::EventHandler* handler) { m_raisedEventHandler = handler; }

    const container::Vector<framework::EventHandler*>& eventHandlers() const { return m_eventHandlers; }
    const container::Vector<Renderable*>& renderItems() const { return m_renderItems; }
    const container::Vector<RenderGroup*>& renderGroups() const { return m_renderGroups; }

private:
    void applyRaises();

    Symbol m_name;
    bool m_enabled = true;
    container::Vector<framework::EventHandler*> m_eventHandlers;
    container::Vector<Renderable*> m_renderItems;
    container::Vector<RenderGroup*> m_renderGroups;
    Renderable* m_raisedRenderable = nullptr;
    framework::EventHandler* m_raisedEventHandler = nullptr;
};

}  // namespace video
