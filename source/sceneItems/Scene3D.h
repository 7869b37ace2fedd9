#pragma once
// video::Scene3D: the decorations, effects and creatures a place of the game
// shows around its own objects (an island, a cut scene, a minigame level). It
// reads its items (sceneItems/Scene3DItem.h) from a dictionary, keeps a clock
// that drives every item's time, hands the items of a tag to a depth-sorted
// render list together with the owner's objects, and finds the item under a
// screen point. The owner holds it as a member.
//
// Dictionary form: "items" (array of item dictionaries, appended to the items
// already held) and "renderScale" (number, multiplies every item's scale).

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/RenderList.h"

namespace bang {
class Dictionary;
}

namespace video {

class Camera;
class Canvas;
class Scene3DItem;

class Scene3D {
public:
    Scene3D() = default;
    Scene3D(const Scene3D&) = delete;
    Scene3D& operator=(const Scene3D&) = delete;
    // Deletes the items, the last first.
    ~Scene3D();

    void read(const bang::Dictionary& dictionary);
    // Takes the item (null is ignored).
    void add(Scene3DItem* item);
    // time += step; then each item's setTime with the new time, then advance.
    void update(float step);
    // time = t and each item's setTime (no advance).
    void setTime(float time);
    // The items of the tag (all items without one) that pass their visibility
    // test go into the list by depth as the camera sees them.
    void render(Renderable3DList& list, Camera& camera, Symbol tag);
    void render(Renderable3DList& list, Camera& camera);
    // Draws the items of the tag (or all) at once in item order.
    void renderTagged(Canvas& canvas, Symbol tag, Symbol pass);
    void renderAll(Canvas& canvas, Symbol pass);
    void preload();
    void resetTimes();
    Scene3DItem* item(unsigned index) const { return m_items.get(index); }
    unsigned itemCount() const { return m_items.size(); }
    // Removes and deletes the item; one the scene does not hold is ignored.
    void removeItem(Scene3DItem* item);
    // Time 0 and no items; the render scale stays.
    void clear();
    // The nearest item of the tag (or of all) that is hit at the screen point,
    // the colour there in `color`; null when none is hit.
    Scene3DItem* hitTest(Camera& camera, const math::Vector2D& point, Color& color, Symbol tag);
    Scene3DItem* hitTest(Camera& camera, const math::Vector2D& point, Color& color);

    float time() const { return m_time; }
    float renderScale() const { return m_renderScale; }
    void setRenderScale(float scale) { m_renderScale = scale; }

private:
    Scene3DItem* hitTestAmong(Camera& camera, const math::Vector2D& point, Color& color, const Symbol* tag);

    float m_time = 0.0f;
    float m_renderScale = 1.0f;
    container::Vector<Scene3DItem*> m_items;
};

}  // namespace video
