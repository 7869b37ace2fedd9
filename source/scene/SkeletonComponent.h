#pragma once
// game::SkeletonComponent ("skeleton"): draws a skeleton of the asset database
// (through game::SkeletonServices), posed at the component's own clock, with
// the depth test forced on and an optional 2D scale.
//
// Keys: "skeleton" (symbol: the skeleton of that name), "scale" (two numbers).
// Writing: "class" skeleton and "skeleton" (its name); the scale is not
// written.

#include "math/Vector2D.h"
#include "scene/Component.h"

namespace animation {
class Skeleton;
}

namespace game {

class SkeletonComponent : public Component {
public:
    explicit SkeletonComponent(Object3D* owner);

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // The local transform, the children, then the skeleton (scaled when the
    // scale is not (1, 1), the depth test forced on), the inverse transform.
    void render(video::Canvas& canvas) override;
    // The children, then the clock advances by the step.
    void update(float step) override;
    // False.
    bool isOpaque() const override;
    // 1.
    float boundingRadius() const override;
    // The skeleton of the same name from the default asset database; time and
    // scale copied.
    Component* clone(Object3D* owner) const override;

    // Not owned: the skeleton manager keeps it.
    animation::Skeleton* skeleton() const { return m_skeleton; }
    void setSkeleton(animation::Skeleton* skeleton) { m_skeleton = skeleton; }
    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    const math::Vector2D& scale() const { return m_scale; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }

private:
    animation::Skeleton* m_skeleton = nullptr;
    float m_time = 0.0f;
    math::Vector2D m_scale{1.0f, 1.0f};
};

}  // namespace game
