#pragma once
// scene::Graph: the root of a world's scene tree. Reading it builds the whole
// tree and then runs onLoaded and connect over it. It renders the tree (its
// own transform is never applied), offers input events to its registered
// handlers, and answers two ground queries against the tree's "terrain" and
// "water" objects.
//
// The graph has no parent: setParent ignores its argument.

#include "container/Vector.h"
#include "framework/EventHandler.h"
#include "math/Segment.h"
#include "math/Vector3D.h"
#include "scene/Object3D.h"

namespace scene {

class Graph : public game::Object3D, public framework::EventHandler {
public:
    explicit Graph(World* world);
    // The handlers are not deleted.
    ~Graph() override;

    // ---- game::Object3D -----------------------------------------------------------------
    // The object reading, then onLoaded and connect on the graph (the whole tree).
    void read(Database* database, const bang::Dictionary& dictionary) override;
    // "graph".
    Symbol className() const override;
    void setParent(game::Object3D* parent) override;
    // Null.
    game::Object3D* parent() const override;

    // Every enabled child's subtree (prepareRender, the enabled children's
    // subtrees, finishRender), then the canvas's deferred objects (after which
    // its deferred list is cleared) and its debug draw queue. A disabled object
    // is skipped with its whole subtree.
    void render(video::Canvas& canvas);

    // ---- event handlers -------------------------------------------------------------------
    // Offers the event to each handler in order of registration; true as soon
    // as one consumes it.
    bool handleEvent(const framework::Event& event) override;
    void addEventHandler(framework::EventHandler* handler);
    // Removes the first equal entry; nothing when absent.
    void removeEventHandler(framework::EventHandler* handler);
    unsigned eventHandlerCount() const { return m_eventHandlers.size(); }

    // Removes (disconnecting) and deletes every child, the last first, and
    // releases the handler list (the handlers are not deleted).
    void clear();

    // The graph and its descendants, depth-first, a node before its children,
    // whose className equals the argument.
    container::Vector<game::Object3D*> findAllByClass(Symbol className);

    // ---- ground queries ---------------------------------------------------------------------
    // The greatest height below the point among the tree's terrains (their
    // height at the point) and waters (their world y). False, the height
    // untouched, when the tree has neither.
    bool groundHeight(const math::Vector3D& point, float& height);
    // The highest hit of the segment with the tree's terrains and water planes
    // (the horizontal plane through each water's world position). False, the
    // point untouched, when nothing is hit.
    bool intersectGround(const math::Segment& segment, math::Vector3D& hit);

private:
    void renderSubtree(game::Object3D& object, video::Canvas& canvas);

    container::Vector<framework::EventHandler*> m_eventHandlers;
};

}  // namespace scene
