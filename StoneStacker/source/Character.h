#pragma once
// stoneStacker::Character: one of the stacker's animals (the builder monkey,
// the tower carriers): a 2D skeleton animation standing in the 3D scene,
// always turned toward the camera, with a soft shadow on the floor under it.
// Its look comes from a CharacterDefinition of the engine (not owned). A
// character made without one (the engine lacks the name; the engine reports
// that once) draws nothing, is never hit and its animations last 0.

#include "math/Color.h"
#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace animation {
class Skeleton;
}
namespace video {
class Camera;
class Canvas;
}  // namespace video

namespace stoneStacker {

class CharacterDefinition;

class Character : public video::Renderable3D, public math::Spatial3D {
public:
    explicit Character(const CharacterDefinition* definition);
    ~Character() override = default;

    const CharacterDefinition* definition() const { return m_definition; }
    // The definition's scale; 0 without a definition.
    float scale() const;

    // Time runs only while visible.
    void advance(float step);
    // The definition's skeleton for the action; a different skeleton starts
    // from time 0, the same one runs on.
    void setAnimation(Symbol action);
    // The action's skeleton from its start, even when it is playing.
    void playFromStart(Symbol action);
    // The action last asked for.
    Symbol action() const { return m_action; }
    Symbol skeletonName() const { return m_skeleton; }
    float animationTime() const { return m_animationTime; }
    // 0 without a skeleton; otherwise the skeleton's duration. An animation
    // has run its course once its duration is below the animation time.
    float animationDuration() const;
    bool animationDone() const { return animationDuration() < m_animationTime; }

    void setFacingRight(bool right) { m_facingRight = right; }
    bool facingRight() const { return m_facingRight; }
    void setShadowColor(const Color& color) { m_shadowColor = color; }
    const Color& shadowColor() const { return m_shadowColor; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Whether a node of the current skeleton, as posed at the animation time,
    // lies under the screen point (window pixels, y up).
    bool hitTest(video::Camera& camera, const math::Vector2D& point);
    // The screen point mapped into skeleton space: onto the plane through the
    // character facing the camera, turned back by the camera's rotation,
    // divided by the scale (when not 0), mirrored when facing left. False
    // when the camera's ray misses that plane.
    bool toSkeletonSpace(video::Camera& camera, const math::Vector2D& point, math::Vector2D& out) const;

    // "shadow": the shadow; the main (empty) pass: the skeleton; any other
    // pass nothing. Nothing at all while invisible.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return math::Spatial3D::position(); }

protected:
    // The current skeleton posed at the animation time; null without one.
    animation::Skeleton* posedSkeleton() const;
    // The canvas moved to the character, turned toward the camera, scaled
    // and mirrored; popped by the caller.
    void pushCharacterTransform(video::Canvas& canvas) const;
    void renderShadow(video::Canvas& canvas);

private:
    const CharacterDefinition* m_definition;
    Symbol m_action;
    bool m_actionSet = false;
    Symbol m_skeleton;
    float m_animationTime = 0.0f;
    bool m_visible = true;
    bool m_facingRight = true;
    Color m_shadowColor{0.0f, 0.0f, 0.0f, 0.3f};
};

}  // namespace stoneStacker
