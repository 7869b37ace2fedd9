#include "video/Layer.h"

#include "framework/GameEngine.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/Renderable.h"

namespace video {

namespace {

// Moves the first entry equal to `value` to the end, keeping the order of the
// others; whether it was there.
template <class T>
bool moveToEnd(container::Vector<T>& list, T value) {
    const int index = list.indexOf(value);
    if (index < 0) return false;
    list.removeAt(static_cast<unsigned>(index));
    list.put(value);
    return true;
}

template <class T>
bool removeKeepingOrder(container::Vector<T>& list, T value) {
    const int index = list.indexOf(value);
    if (index < 0) return false;
    list.removeAt(static_cast<unsigned>(index));
    return true;
}

}  // namespace

Layer::~Layer() {
    // A table entry left pointing to a deleted group would be found by name later.
    if (RenderGroupTable::exists()) {
        RenderGroupTable& table = RenderGroupTable::instance();
        for (RenderGroup* group : m_renderGroups)
            if (table.group(group->name()) == group) table.remove(group);
    }
    for (RenderGroup* group : m_renderGroups) delete group;
}

bool Layer::handleEvent(const framework::Event& event) {
    if (!m_enabled) return false;
    // A handler may take itself (or others) out of the list while it is asked:
    // the walk goes on below the place it has reached, within what is left.
    for (unsigned i = m_eventHandlers.size(); i > 0;) {
        --i;
        if (i >= m_eventHandlers.size()) {
            i = m_eventHandlers.size();
            continue;
        }
        if (m_eventHandlers.get(i)->handleEvent(event)) return true;
    }
    return false;
}

void Layer::update(float step) {
    if (!m_enabled) return;
    for (unsigned i = 0; i < m_renderGroups.size(); ++i) m_renderGroups.get(i)->update(step);
    applyRaises();
}

void Layer::applyRaises() {
    if (m_raisedRenderable) {
        Renderable* raised = m_raisedRenderable;
        m_raisedRenderable = nullptr;
        // A render group first; only when it is none of them, a render item.
        RenderGroup* group = nullptr;
        for (RenderGroup* candidate : m_renderGroups)
            if (static_cast<Renderable*>(candidate) == raised) {
                group = candidate;
                break;
            }
        if (group)
            moveToEnd(m_renderGroups, group);
        else
            moveToEnd(m_renderItems, raised);
    }
    if (m_raisedEventHandler) {
        framework::EventHandler* raised = m_raisedEventHandler;
        m_raisedEventHandler = nullptr;
        moveToEnd(m_eventHandlers, raised);
    }
}

void Layer::render(Canvas& canvas) {
    if (!m_enabled) return;
    if (framework::GameEngine* engine = framework::currentGameEngine()) {
        const framework::GameEngineCall call;
        engine->renderLayer(&canvas, m_name);
    }
    for (unsigned i = 0; i < m_renderItems.size(); ++i) m_renderItems.get(i)->render(canvas);
    for (unsigned i = 0; i < m_renderGroups.size(); ++i) m_renderGroups.get(i)->render(canvas);
}

void Layer::addEventHandler(framework::EventHandler* handler) {
    if (handler) m_eventHandlers.put(handler);
}

bool Layer::removeEventHandler(framework::EventHandler* handler) {
    // A raise asked for before the removal is dropped with it: whatever is
    // added later, perhaps at the same address, is not raised for it.
    if (m_raisedEventHandler == handler) m_raisedEventHandler = nullptr;
    const int index = m_eventHandlers.indexOf(handler);
    if (index < 0) return false;
    m_eventHandlers.removeAtUnordered(static_cast<unsigned>(index));
    return true;
}

void Layer::addRenderable(Renderable* renderable) {
    if (renderable) m_renderItems.put(renderable);
}

bool Layer::removeRenderable(Renderable* renderable) {
    if (m_raisedRenderable == renderable) m_raisedRenderable = nullptr;
    return removeKeepingOrder(m_renderItems, renderable);
}

void Layer::addRenderGroup(RenderGroup* group) {
    if (group) m_renderGroups.put(group);
}

bool Layer::removeRenderGroup(RenderGroup* group) { return removeKeepingOrder(m_renderGroups, group); }

}  // namespace video
