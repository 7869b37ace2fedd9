#pragma once
// animation::SkeletonNesting: the guard around every walk that goes from a
// skeleton into the skeletons its nodes show (drawing, hit tests, preloading,
// outlines). Skeletons entered and not yet left form a chain; a skeleton that
// is already on the chain (one that shows itself, directly or through other
// skeletons) or one that would make the chain deeper than MAX_DEPTH is refused,
// and the refusal is logged once per skeleton.

#include "container/Vector.h"

namespace animation {

class Skeleton;

class SkeletonNesting {
public:
    static constexpr unsigned MAX_DEPTH = 32;

    // Enters the skeleton when allowed; entered() says whether it was.
    explicit SkeletonNesting(const Skeleton& skeleton);
    // Leaves it again.
    ~SkeletonNesting();
    SkeletonNesting(const SkeletonNesting&) = delete;
    SkeletonNesting& operator=(const SkeletonNesting&) = delete;

    bool entered() const { return m_entered; }

    // Whether the skeleton may be entered now; a refusal is logged once per skeleton.
    static bool allows(const Skeleton& skeleton);

private:
    static container::Vector<const Skeleton*>& chain();

    bool m_entered = false;
};

}  // namespace animation
