#pragma once
// video::Scene2D: the scrolling 2D backdrop of a minigame level: twenty layers
// of 2D scene items (sceneItems/Scene2DItem.h) read from a level dictionary,
// each with its own parallax speed and tint, advanced by a scene clock and
// drawn through the level's 2D view. The level owns the scene, gives it its
// view, updates it once per frame and draws the layers one by one in
// increasing order, drawing its own things between them.
//
// Dictionary form: "layers", an array of layer dictionaries ("speed",
// "color" [r g b a], "items" [item dictionaries]); element i is read into
// layer i, elements past the twentieth are ignored.

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Vector2D.h"

namespace bang {
class Dictionary;
}
namespace math {
class Bounds2D;
}

namespace video {

class Canvas;
class Scene2D;
class Scene2DItem;
class View2D;

class Scene2DLayer {
public:
    explicit Scene2DLayer(Scene2D* scene) : m_scene(scene) {}
    // Deletes the items.
    ~Scene2DLayer();
    Scene2DLayer(const Scene2DLayer&) = delete;
    Scene2DLayer& operator=(const Scene2DLayer&) = delete;

    // "speed", "color" and "items" (each made by createScene2DItem and added;
    // the items already there stay).
    void read(const bang::Dictionary& dictionary);
    // Appends the item (taking ownership) and makes this its layer.
    void add(Scene2DItem* item);
    // Removes the first occurrence without deleting it.
    void remove(Scene2DItem* item);
    // Moves the last item to the back (index 0).
    void sendLastToBack();
    // Deletes every item and makes the tint white; speed and offset stay.
    void clear();
    void resetTime();
    // Draws the items, each at its screen position, tinted by the layer's
    // colour; an item whose bounds, moved there, miss the clip is skipped.
    void render(Canvas& canvas, const math::Bounds2D& clip);

    Scene2D* scene() const { return m_scene; }
    const math::Vector2D& offset() const { return m_offset; }
    void setOffset(const math::Vector2D& offset) { m_offset = offset; }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    unsigned itemCount() const { return m_items.size(); }
    Scene2DItem* item(unsigned index) const { return m_items.get(index); }
    bool holds(const Scene2DItem* item) const;

private:
    friend class Scene2D;

    Scene2D* m_scene;
    math::Vector2D m_offset{0.0f, 0.0f};
    float m_speed = 1.0f;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    container::Vector<Scene2DItem*> m_items;
};

class Scene2D {
public:
    static constexpr unsigned LAYER_COUNT = 20;

    Scene2D();
    ~Scene2D();
    Scene2D(const Scene2D&) = delete;
    Scene2D& operator=(const Scene2D&) = delete;

    void setView(View2D* view) { m_view = view; }
    void clearView() { m_view = nullptr; }
    View2D* view() const { return m_view; }
    // Indices 0 to 19; null past them.
    Scene2DLayer* layer(unsigned index) const;

    void read(const bang::Dictionary& dictionary);
    // time += step; each layer takes the view's world origin as its offset
    // ((0, 0) without a view), each item setTime(time) then advance(step).
    void update(float step);
    // time = t; the offsets as in update; each item setTime(t).
    void setTime(float time);
    float time() const { return m_time; }
    // resetTime on every item; the scene clock stays.
    void resetTimes();
    void preload();
    void clear();
    // The first layer holding the item; 0 when none does.
    unsigned layerIndexOf(const Scene2DItem* item) const;

private:
    void takeViewOffset();

    float m_time = 0.0f;
    View2D* m_view = nullptr;
    container::Vector<Scene2DLayer*> m_layers;
};

}  // namespace video
