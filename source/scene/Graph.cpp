/*
 * Runs the scene tree from its root. Reading builds every object through the base reader and then
 * runs the load and connection passes. Rendering walks the enabled subtrees and then flushes the
 * canvas's deferred and debug drawing. Events go to a list of handlers that the graph does not
 * own. Both ground queries share the depth-first walk below and the same pattern: each matching
 * object offers a candidate, and the highest one wins.
 */
#include "scene/Graph.h"

#include "math/Plane.h"
#include "scene/SceneKeys.h"
#include "scene/TerrainSurface.h"
#include "video/Canvas.h"

namespace scene {

namespace {

// Calls visit on the object and its descendants, depth-first, a node before
// its children.
template <class Visit>
void walk(game::Object3D& object, Visit& visit) {
    // The root itself is visited first, so a walk from the graph includes the graph.
    visit(object);
    for (unsigned i = 0; i < object.childCount(); ++i) walk(*object.childAt(i), visit);
}

}  // namespace

Graph::Graph(World* world) : game::Object3D(world) {}

// Only the list storage is released here; the base destructor then deletes the children.
Graph::~Graph() { m_eventHandlers.deallocate(); }

void Graph::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    // onLoaded has run over the whole tree before connect starts, so every object is already built
    // and loaded when its connect runs.
    onLoaded();
    connect();
}

Symbol Graph::className() const { return keys::graphClass(); }

// Ignoring the argument and returning null from parent() makes the graph's parentTransform the
// identity.
void Graph::setParent(game::Object3D*) {}

game::Object3D* Graph::parent() const { return nullptr; }

// ---- rendering ---------------------------------------------------------------------------------

void Graph::render(video::Canvas& canvas) {
    // The graph's own prepareRender is never called, so its transform is not pushed on the canvas.
    for (unsigned i = 0; i < childCount(); ++i) {
        game::Object3D* child = childAt(i);
        if (child->isEnabled()) renderSubtree(*child, canvas);
    }
    // Deferred objects are drawn once, after the whole tree, and then dropped so the next frame
    // starts empty.
    canvas.renderDeferred();
    canvas.clearDeferred();
    canvas.debugDrawQueue().render(canvas);
}

// The object passed in is drawn without checking isEnabled; the caller does that check for each
// child.
void Graph::renderSubtree(game::Object3D& object, video::Canvas& canvas) {
    object.prepareRender(canvas);
    for (unsigned i = 0; i < object.childCount(); ++i) {
        game::Object3D* child = object.childAt(i);
        if (child->isEnabled()) renderSubtree(*child, canvas);
    }
    // finishRender comes after all descendants, so the transforms they pushed come off the canvas
    // in reverse order.
    object.finishRender(canvas);
}

// ---- events ------------------------------------------------------------------------------------------

bool Graph::handleEvent(const framework::Event& event) {
    // The first handler that returns true stops the loop, so later handlers never see that event.
    for (unsigned i = 0; i < m_eventHandlers.size(); ++i)
        if (m_eventHandlers.get(i)->handleEvent(event)) return true;
    return false;
}

void Graph::addEventHandler(framework::EventHandler* handler) { m_eventHandlers.put(handler); }

void Graph::removeEventHandler(framework::EventHandler* handler) {
    const int index = m_eventHandlers.indexOf(handler);
    // indexOf is negative when the handler is absent, which makes removal a no-op.
    if (index >= 0) m_eventHandlers.removeAt(static_cast<unsigned>(index));
}

void Graph::clear() {
    // Taking the last child each time leaves the other children's indices unchanged; removeChildAt
    // disconnects and unparents the child before it is deleted.
    while (childCount() > 0) {
        const unsigned last = childCount() - 1;
        game::Object3D* child = childAt(last);
        removeChildAt(last);
        delete child;
    }
    m_eventHandlers.deallocate();
}

container::Vector<game::Object3D*> Graph::findAllByClass(Symbol className) {
    container::Vector<game::Object3D*> found;
    auto visit = [&](game::Object3D& object) {
        if (object.className() == className) found.put(&object);
    };
    // The graph itself is tested too, against its own class "graph".
    walk<decltype(visit)>(*this, visit);
    return found;
}

// ---- ground queries ------------------------------------------------------------------------------------

bool Graph::groundHeight(const math::Vector3D& point, float& height) {
    bool found = false;
    float best = 0.0f;
    auto consider = [&](float candidate) {
        // The first candidate is taken whatever its value; after that only a higher one replaces
        // it.
        if (!found || candidate > best) best = candidate;
        found = true;
    };
    auto visit = [&](game::Object3D& object) {
        const Symbol kind = object.className();
        if (kind == keys::terrainClass()) {
            // The cast keeps an object that carries the terrain class name but is not a
            // TerrainSurface from being queried. For example, a terrain at 12 and a water at 5
            // give 12.
            if (auto* terrain = dynamic_cast<TerrainSurface*>(&object)) consider(terrain->heightAt(point));
        } else if (kind == keys::waterClass()) {
            consider(object.worldTransform().translation().y);
        }
    };
    walk<decltype(visit)>(*this, visit);
    if (found) height = best;
    return found;
}

bool Graph::intersectGround(const math::Segment& segment, math::Vector3D& hit) {
    bool found = false;
    math::Vector3D best;
    auto consider = [&](const math::Vector3D& candidate) {
        // Hits are compared by height (y) alone, so the highest one wins regardless of where it
        // lies along the segment.
        if (!found || candidate.y > best.y) best = candidate;
        found = true;
    };
    math::Vector3D direction = segment.end - segment.start;
    // The direction is normalised once, and that same unit vector is passed to every terrain.
    direction.normalize();
    auto visit = [&](game::Object3D& object) {
        const Symbol kind = object.className();
        math::Vector3D point;
        if (kind == keys::terrainClass()) {
            auto* terrain = dynamic_cast<TerrainSurface*>(&object);
            if (terrain && terrain->intersectSegment(segment.start, segment.end, direction, point)) consider(point);
        } else if (kind == keys::waterClass()) {
            // The water surface is the horizontal plane through the water's world position, with
            // an upward normal.
            const math::Plane surface(object.worldTransform().translation(), math::Vector3D(0.0f, 1.0f, 0.0f));
            math::Vector3D along;
            float t = 0.0f;
            if (segment.intersectPlane(surface, point, along, t)) consider(point);
        }
    };
    walk<decltype(visit)>(*this, visit);
    if (found) hit = best;
    return found;
}

}  // namespace scene
