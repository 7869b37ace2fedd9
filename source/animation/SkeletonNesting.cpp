/*
 * Guards walks into nested skeletons with one shared chain: a function-local static vector of the
 * skeletons entered and not yet left. The constructor pushes its skeleton only when allows()
 * agrees, and the destructor pops it again.
 */
#include "animation/SkeletonNesting.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonForms.h"
#include "misc/Log.h"

namespace animation {

container::Vector<const Skeleton*>& SkeletonNesting::chain() {
    static container::Vector<const Skeleton*> entered;
    return entered;
}

bool SkeletonNesting::allows(const Skeleton& skeleton) {
    const container::Vector<const Skeleton*>& entered = chain();
    const bool nested = entered.indexOf(&skeleton) >= 0;
    if (!nested && entered.size() < MAX_DEPTH) return true;
    // The refusal is logged only when markNestingReported() returns true for this skeleton.
    if (skeleton.markNestingReported()) {
        if (nested)
            logReportf(u"animation::Skeleton: skeleton '%s' shows itself through the skeletons of its nodes; it is "
                       u"left out there",
                       skeleton.name().toString().text());
        else
            logReportf(u"animation::Skeleton: skeleton '%s' lies more than %d nested skeletons deep; it is left out",
                       skeleton.name().toString().text(), static_cast<int>(MAX_DEPTH));
    }
    return false;
}

SkeletonNesting::SkeletonNesting(const Skeleton& skeleton) {
    if (!allows(skeleton)) return;
    chain().put(&skeleton);
    m_entered = true;
}

SkeletonNesting::~SkeletonNesting() {
    // This pops the last entry, which is this guard's own only because guards end in reverse order
    // of creation, as scoped objects do.
    if (m_entered) chain().pop();
}

}  // namespace animation
