#pragma once
// video::Scene3DCharacter: a 3D scene item that plays a scripted run of key
// frames. Each key frame says where the character stands in 3D, how it is
// scaled, turned and tinted and which skeleton animation it shows; position,
// scale, turn and tint blend towards the next frame along the frame's tween,
// while the skeleton switches only when the next frame begins. The state
// follows the scene time alone, so a cut scene that jumps its clock shows the
// right frame at once; each key frame starts its skeleton animation from 0.
//
// Dictionary form: the item keys, "frames" (array of frame dictionaries:
// "duration", "tween", "translation", "scale", "rotation", "color",
// "skeleton", "skeletonOffset") and "loop" (true or false).

#include "animation/Frame.h"
#include "animation/FrameList.h"
#include "sceneItems/Scene3DItem.h"

namespace video {

class Scene3DCharacter : public Scene3DItem {
public:
    class Frame : public animation::Frame {
    public:
        Frame() = default;
        Symbol typeName() const override;
        void read(const bang::Dictionary& dictionary) override;
        // The base fields and every own field back to the defaults.
        void reset() override;
        void evaluate(const animation::Frame* next, float localTime, animation::Frame& out) const override;

        math::Vector3D translation{0.0f, 0.0f, 0.0f};
        math::Vector2D scale{1.0f, 1.0f};
        float rotation = 0.0f;
        Color color{1.0f, 1.0f, 1.0f, 1.0f};
        Symbol skeleton;
        math::Vector3D skeletonOffset{0.0f, 0.0f, 0.0f};
    };

    explicit Scene3DCharacter(Scene3D* scene) : Scene3DItem(scene) {}

    Symbol typeName() const override;
    Scene3DCharacter* asCharacter() override { return this; }
    void read(const bang::Dictionary& dictionary) override;
    // Chooses the key frame of the time and takes its blended state; a
    // character without frames shows nothing.
    void setTime(float time) override;
    // The skeleton in the main pass, placed as beginRender places items and
    // tinted by the item colour (no light colour, no depth-test override).
    void render3D(Canvas& canvas, Symbol pass) override;
    void preload() override;
    math::Rectangle localBounds() const override;
    bool hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) override;

    const Frame* currentFrame() const { return static_cast<const Frame*>(m_frames.currentFrame()); }
    unsigned frameCount() const { return m_frames.count(); }
    bool isLooping() const { return m_frames.isLooping(); }
    Symbol skeletonName() const { return m_skeletonName; }
    float skeletonTime() const { return m_skeletonTime; }

private:
    // The skeleton of the current frame; null when it names none.
    animation::Skeleton* currentSkeleton() const;

    animation::FrameList m_frames;
    Symbol m_skeletonName;
    float m_skeletonTime = 0.0f;
};

}  // namespace video
