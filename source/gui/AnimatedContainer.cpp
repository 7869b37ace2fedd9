/*
 * Moves and tints its children by a named skeleton's animation. Each update advances the time by
 * the speed and counts down to an optional hide. renderSelf poses the skeleton at that time and
 * pushes the transform of the last node in its render list. After the children are drawn,
 * renderAfterChildren pops exactly what was pushed. serialize and deserialize write and read the
 * same fields in the same order.
 */
#include "gui/AnimatedContainer.h"

#include <cmath>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "gui/WidgetSupport.h"
#include "misc/Log.h"
#include "video/Canvas.h"

namespace GUI {

AnimatedContainer::AnimatedContainer() = default;

float AnimatedContainer::duration() const {
    const animation::Skeleton* skeleton = namedSkeleton(m_skeletonName);
    return skeleton ? skeleton->duration() : 0.0f;
}

// A symbol whose text is null or of zero length counts as having no skeleton.
bool AnimatedContainer::hasSkeleton() const { return m_skeletonName.text() && m_skeletonName.text()[0]; }

void AnimatedContainer::setSkeleton(Symbol name) {
    if (name == m_skeletonName) return;
    m_skeletonName = name;
    m_time = 0.0f;
    m_speed = 1.0f;
}

void AnimatedContainer::jumpToEnd() { m_time = duration(); }

void AnimatedContainer::play(Symbol name, float speed) {
    m_skeletonName = name;
    m_speed = speed;
    // Any speed that is not above 0 starts at the end. For example, speed -2 on a 3-second
    // skeleton starts at 3.
    m_time = speed > 0.0f ? 0.0f : duration();
    show();
}

void AnimatedContainer::playThenHide(Symbol name, float speed) {
    m_skeletonName = name;
    m_speed = speed;
    const float d = duration();
    // Without a skeleton the duration is 0, so a nonzero speed hides at once through hideAfter(0).
    m_time = speed > 0.0f ? 0.0f : d;
    if (speed == 0.0f) {
        m_hiding = false;   // a play that never ends never hides
        return;
    }
    // For example, a duration of 3 at speed -2 hides after 1.5 seconds.
    hideAfter(d / std::fabs(speed));
}

void AnimatedContainer::show() {
    setVisible(true);
    m_hiding = false;
}

void AnimatedContainer::hideAfter(float seconds) {
    if (seconds > 0.0f) {
        m_hiding = true;
        m_hideRemaining = seconds;
        return;
    }
    m_hiding = false;
    setVisible(false);
}

void AnimatedContainer::update(float seconds) {
    Widget::update(seconds);
    // The time is not clamped to the duration and keeps advancing while hidden.
    m_time += seconds * m_speed;
    if (!m_hiding) return;
    m_hideRemaining -= seconds;
    if (m_hideRemaining <= 0.0f) {
        m_hiding = false;
        setVisible(false);
    }
}

bool AnimatedContainer::handleEvent(const framework::Event& event) {
    // While counting down, the event is reported as not handled and does not reach the children.
    if (m_hiding) return false;
    return Widget::handleEvent(event);
}

void AnimatedContainer::renderSelf(video::Canvas& canvas) {
    // The flags are cleared before the early returns, so a frame without a skeleton or nodes pops
    // nothing.
    m_pushedMatrix = m_pushedColor = false;
    animation::Skeleton* skeleton = namedSkeleton(m_skeletonName);
    if (!skeleton) return;
    skeleton->pose(m_time);
    if (skeleton->renderList().isEmpty()) return;
    const animation::Node* node = skeleton->renderList().back();
    // A colour counts as pushed only when the node's colour is not opaque white, and popColor is
    // called only in that case.
    m_pushedColor = !isOpaqueWhite(node->color());
    node->pushTransform(canvas);
    m_pushedMatrix = true;
}

void AnimatedContainer::renderAfterChildren(video::Canvas& canvas) {
    // Exactly what was pushed comes off, whatever the children did to the
    // shared skeleton in between.
    if (!m_pushedMatrix) return;
    canvas.popMatrix();
    if (m_pushedColor) canvas.popColor();
    m_pushedMatrix = m_pushedColor = false;
}

bool AnimatedContainer::serialize(std::FILE* file) const {
    // The field order here must match the order deserialize reads.
    return Widget::serialize(file) && m_skeletonName.serialize(file) && file::serializeFloat(m_time, file) &&
           file::serializeFloat(m_speed, file) && file::serializeUChar(m_hiding ? 1 : 0, file) &&
           file::serializeFloat(m_hideRemaining, file);
}

bool AnimatedContainer::deserialize(file::BufferBinary& buffer) {
    if (!Widget::deserialize(buffer)) return false;
    Symbol skeletonName;
    float time = 0.0f;
    float speed = 1.0f;
    unsigned char hiding = 0;
    float remaining = 0.0f;
    // Everything is read into locals first, so a short or bad buffer leaves this class's own
    // fields unchanged.
    if (!skeletonName.deserialize(buffer) || !file::deserializeFloat(time, buffer) ||
        !file::deserializeFloat(speed, buffer) || !file::deserializeUChar(hiding, buffer) ||
        !file::deserializeFloat(remaining, buffer)) {
        logReportf(u"GUI::AnimatedContainer::deserialize: the state of animated container '%s' is cut short",
                   name().text());
        return false;
    }
    // Infinities and NaNs are rejected, since they would spread through the time on every update.
    if (!allFinite({time, speed, remaining})) {
        logReportf(u"GUI::AnimatedContainer::deserialize: animated container '%s' has a time or speed that is no "
                   u"number",
                   name().text());
        return false;
    }
    m_skeletonName = skeletonName;
    m_time = time;
    m_speed = speed;
    m_hiding = hiding != 0;
    m_hideRemaining = remaining;
    return true;
}

}  // namespace GUI
