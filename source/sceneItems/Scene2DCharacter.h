#pragma once
// video::Scene2DCharacter: a 2D scene item that plays a scripted sequence of
// key frames. Each key frame says where the character stands, how it is
// scaled, turned and tinted and which skeleton animation it shows; the
// position, scale, turn and tint blend towards the next frame along the
// frame's tween, while the skeleton switches only when the next frame begins.
// The whole state follows the scene time: the same time always gives the same
// picture, and each key frame starts its skeleton animation from 0.
//
// Dictionary form: "layerPosition", then "frames" (array of frame
// dictionaries: "duration", "tween", "translation", "scale", "rotation",
// "color", "skeleton", "skeletonOffset"); the list never loops.

#include "animation/Frame.h"
#include "animation/FrameList.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "sceneItems/Scene2DItem.h"

namespace video {

class Scene2DCharacter : public Scene2DItem {
public:
    class Frame : public animation::Frame {
    public:
        Frame() = default;
        Symbol typeName() const override;
        void read(const bang::Dictionary& dictionary) override;
        // The duration and every own field back to the defaults.
        void reset() override;
        void evaluate(const animation::Frame* next, float localTime, animation::Frame& out) const override;

        math::Vector2D translation{0.0f, 0.0f};
        math::Vector2D scale{1.0f, 1.0f};
        float rotation = 0.0f;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        Symbol skeleton;
        math::Vector2D skeletonOffset{0.0f, 0.0f};
    };

    Scene2DCharacter() = default;

    Symbol typeName() const override;
    // "layerPosition", then "frames": when present, the frames are replaced by
    // one new frame per element.
    void read(const bang::Dictionary& dictionary) override;
    // Chooses the key frame of the time and takes its blended state; a
    // character without frames shows nothing.
    void setTime(float time) override;
    // The skeleton at the key frame's offset, turned, scaled and tinted.
    void render(Canvas& canvas) override;
    // setTime(0), then shows nothing until the next setTime.
    void resetTime() override;
    void preload() override;
    animation::Skeleton* skeleton() override { return m_skeleton; }
    float skeletonTime() const override { return m_skeletonTime; }
    math::Vector2D toLocal(const math::Vector2D& point) const override;

    unsigned frameCount() const { return m_frames.count(); }
    const math::Vector2D& scale() const { return m_scale; }
    float rotation() const { return m_rotation; }
    const Color& color() const { return m_color; }
    const math::Vector2D& skeletonOffset() const { return m_skeletonOffset; }

private:
    animation::FrameList m_frames;
    animation::Skeleton* m_skeleton = nullptr;
    float m_skeletonTime = 0.0f;
    math::Vector2D m_scale{1.0f, 1.0f};
    float m_rotation = 0.0f;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    math::Vector2D m_skeletonOffset{0.0f, 0.0f};
};

}  // namespace video
