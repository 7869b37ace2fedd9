#pragma once
// An animal's head, drawn apart from its body so that it takes poses of its
// own and its eyes follow what the animal is doing.
//
// animal::HeadPose: one named pose, the skeleton drawn for it and how far the
// eye nodes move towards the look target ("name", "skeleton" and "eyeRange").
// animal::HeadDefinition: the poses of an animal definition's "head"
// ("poses", an array of pose dictionaries) and the names of the skeleton nodes
// that are eyes ("eyeNames").
// animal::Head: the renderable an animal draws in place of its skeleton's
// "head" node; the animal gives it the node's matrices and the look target
// every frame.

#include "container/HashTable.h"
#include "math/Matrix.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "misc/ToldOnce.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
}

namespace animal {

struct HeadPose {
    void read(const bang::Dictionary& dictionary);

    Symbol name;
    Symbol skeleton;
    float eyeRange = 0.0f;
};

class HeadDefinition {
public:
    HeadDefinition() = default;
    ~HeadDefinition();
    HeadDefinition(const HeadDefinition&) = delete;
    HeadDefinition& operator=(const HeadDefinition&) = delete;

    // "poses" (a later pose of a name takes the entry) and "eyeNames" (the
    // set anew) when present.
    void read(const bang::Dictionary& dictionary);
    // The pose of that name; a name it lacks gives the warning "Pose not
    // found: " (the first time it is asked for) and the pose "default" (null
    // when that is missing too).
    const HeadPose* pose(Symbol name) const;
    bool isEye(Symbol nodeName) const { return m_eyeNames.containsKey(nodeName); }

private:
    container::HashTable<Symbol, HeadPose*, container::Hash<Symbol>> m_poses;
    container::HashTable<Symbol, bool, container::Hash<Symbol>> m_eyeNames;
    mutable misc::ToldOnce m_toldMissing;
};

class Head : public video::Renderable {
public:
    // In the pose "default".
    explicit Head(const HeadDefinition& definition);
    Head(const Head&) = delete;
    Head& operator=(const Head&) = delete;

    // The pose of that name (its clock restarts); nothing when it is the
    // current pose already.
    void setPose(Symbol name);
    const HeadPose* pose() const { return m_pose; }
    float time() const { return m_time; }

    void update(float dt) override { m_time += dt; }
    // The pose's skeleton at the head's time, its eye nodes moved by up to
    // the pose's eye range towards the look target as it appears on the
    // screen; nothing without a pose.
    void render(video::Canvas& canvas) override;

    const math::Vector3D& lookTarget() const { return m_lookTarget; }
    void setLookTarget(const math::Vector3D& target) { m_lookTarget = target; }
    bool isLooking() const { return m_looking; }
    void setLooking(bool looking) { m_looking = looking; }
    // The head node's transforms: into the world and onto the screen, and
    // their inverses.
    void setNodeMatrices(const math::Matrix& nodeToWorld, const math::Matrix& worldToNode,
                         const math::Matrix& nodeToScreen, const math::Matrix& screenToNode);
    const math::Matrix& nodeToWorld() const { return m_nodeToWorld; }
    const math::Matrix& nodeToScreen() const { return m_nodeToScreen; }

    // Where the eye nodes are moved, in the head's drawing frame.
    math::Vector2D eyeOffset() const;

private:
    const HeadDefinition& m_definition;
    const HeadPose* m_pose = nullptr;
    float m_time = 0.0f;
    math::Vector3D m_lookTarget;
    bool m_looking = true;
    math::Matrix m_nodeToWorld;
    math::Matrix m_worldToNode;
    math::Matrix m_nodeToScreen;
    math::Matrix m_screenToNode;
};

}  // namespace animal
