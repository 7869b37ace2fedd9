#pragma once
// item::ItemPicture: what draws an item or one of its layers: a skeleton by
// name, posed at an age when the picture is made, or else a 2D billboard. A
// picture is made, used and dropped at once (skeletons are shared: every user
// poses one right before using it).

#include <vector>

#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

class Billboard2D;

namespace animation {
class Skeleton;
}
namespace video {
class Canvas;
}

namespace item {

class ItemPicture {
public:
    // The current asset database's skeleton of the name (a placeholder, with a
    // warning, when it has none); null for the empty name or without a database.
    static animation::Skeleton* skeletonNamed(Symbol name);

    // The skeleton of the name posed at the age when the name is set, else the
    // billboard (which may be null); the billboard also serves the skeleton's
    // nodes that show none when hit-testing.
    ItemPicture(Symbol skeletonName, Billboard2D* billboard, float age);

    bool exists() const { return m_skeleton || m_billboard; }
    animation::Skeleton* skeleton() const { return m_skeleton; }
    // The skeleton's or the billboard's rectangle; zero without either.
    math::Rectangle bounds() const;
    // What bounds() gives for a picture made with these, without posing the skeleton.
    static math::Rectangle boundsAt(Symbol skeletonName, Billboard2D* billboard, float age);
    // One rectangle per node of the skeleton's drawing order that has a width
    // or a height, or the billboard's; none without either.
    void partRectangles(std::vector<math::Rectangle>& out) const;
    void draw(video::Canvas& canvas) const;
    // With `byBounds` the rectangle must hold the point; otherwise a node of
    // the skeleton must be hit there, or the billboard's texel there must not
    // be transparent.
    bool hitTest(const math::Vector2D& point, bool byBounds) const;

private:
    animation::Skeleton* m_skeleton = nullptr;
    Billboard2D* m_billboard = nullptr;
};

}  // namespace item
