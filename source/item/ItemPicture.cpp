/*
 * Wraps an item's visual, which is a named skeleton posed at construction or else a billboard.
 * Bounds, part rectangles, drawing and hit tests all come from whichever is present, and the
 * skeleton takes precedence.
 */
#include "item/ItemPicture.h"

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "video/Billboard2D.h"

namespace item {

animation::Skeleton* ItemPicture::skeletonNamed(Symbol name) {
    KorveldDatabase* database = db();
    // An empty or missing name, or no current database, yields null without a lookup.
    if (!name.text() || !name.text()[0] || !database) return nullptr;
    return database->skeletonManager()->skeleton(name);
}

ItemPicture::ItemPicture(Symbol skeletonName, Billboard2D* billboard, float age)
    : m_skeleton(skeletonNamed(skeletonName)), m_billboard(billboard) {
    if (m_skeleton) m_skeleton->pose(age);
}

math::Rectangle ItemPicture::bounds() const {
    if (m_skeleton) return m_skeleton->bounds();
    return m_billboard ? m_billboard->bounds() : math::Rectangle();
}

math::Rectangle ItemPicture::boundsAt(Symbol skeletonName, Billboard2D* billboard, float age) {
    if (const animation::Skeleton* skeleton = skeletonNamed(skeletonName)) return skeleton->boundsAt(age);
    return billboard ? billboard->bounds() : math::Rectangle();
}

void ItemPicture::partRectangles(std::vector<math::Rectangle>& out) const {
    out.clear();
    if (m_skeleton) {
        for (animation::Node* node : m_skeleton->renderList()) {
            const math::Rectangle part = node->bounds();
            // Nodes whose width and height are both zero are left out, so an empty node adds no
            // rectangle.
            if (part.m_w > 0.0f || part.m_h > 0.0f) out.push_back(part);
        }
    } else if (m_billboard) {
        out.push_back(m_billboard->bounds());
    }
}

void ItemPicture::draw(video::Canvas& canvas) const {
    if (m_skeleton)
        m_skeleton->render(canvas);
    else if (m_billboard)
        m_billboard->render(canvas);
}

bool ItemPicture::hitTest(const math::Vector2D& point, bool byBounds) const {
    // Bounds mode needs a skeleton or a billboard; a picture with neither never hits.
    if (byBounds) return exists() && bounds().contains(point);
    Color texel;
    // The billboard is passed along so the skeleton can test nodes through it. The texel read is
    // not consulted in this branch.
    if (m_skeleton) return m_skeleton->nodeAt(point, m_billboard, texel) != nullptr;
    return m_billboard && m_billboard->hitTest(point, texel) && texel.m_a > 0.0f;
}

}  // namespace item
