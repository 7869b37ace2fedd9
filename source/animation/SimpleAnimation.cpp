/*
 * Drives animation trees by handing each node the span of its own time that has just passed.
 * Composites map that span into their children's time: a Sequential shifts it into each child's
 * slot, a Loop takes it modulo a length, a Repeat holds it at the end, and a SlowMo scales it. A
 * leaf Duration turns the span's end into a fraction at which each of its tweeners sets its
 * target. The building functions allocate nodes that take ownership of the pointers they are
 * given, and add drops any null child or tweener.
 */
#include "animation/SimpleAnimation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "math/Tween.h"

namespace simpleAnimation {

namespace {

// Any other curve number, including out-of-range ones, falls back to linear.
std::int32_t tweenOfCurve(std::int32_t curve) {
    switch (curve) {
        case Tweener::EASE_IN: return math::TWEEN_EASE_IN;
        case Tweener::EASE_OUT: return math::TWEEN_EASE_OUT;
        case Tweener::EASE_IN_OUT: return math::TWEEN_EASE_IN_OUT;
        default: return math::TWEEN_LINEAR;
    }
}

// All ten slots are passed and unused ones default to null, which add drops, so sequence(a, b)
// yields a composite of two children.
template <class CompositeType>
Animation* compose(std::initializer_list<Animation*> children) {
    auto* composite = new CompositeType();
    for (Animation* child : children) composite->add(child);   // a child not given is null and left out
    return composite;
}

}  // namespace

void Tweener::apply(float fraction) const {
    if (target) target->set(math::tweenInterpolate(tweenOfCurve(curve), from, to, fraction));
}

// ---- Duration ------------------------------------------------------------------------------------------

Duration::~Duration() {
    // Tweeners are owned here, and each one's unique_ptr deletes its target in turn.
    for (Tweener* tweener : m_tweeners) delete tweener;
}

void Duration::add(Tweener* tweener) {
    if (tweener) m_tweeners.put(tweener);
}

void Duration::advance(float, float to) {
    // Only the span's end matters: the start is ignored and the end is clamped to the length. With
    // 2 s, to = 0.5 gives fraction 0.25 and to = 3 gives 1.
    const float t = std::min(to, m_seconds);
    // A zero-length Duration is always at its end, which is what set() relies on to apply its
    // value at once.
    const float fraction = m_seconds == 0.0f ? 1.0f : t / m_seconds;
    for (const Tweener* tweener : m_tweeners) tweener->apply(fraction);
}

// ---- composites ------------------------------------------------------------------------------------------

Composite::~Composite() {
    for (Animation* child : m_children) delete child;
}

void Composite::add(Animation* child) {
    if (child) m_children.put(child);
}

float Sequential::duration() const {
    float total = 0.0f;
    for (const Animation* child : m_children) {
        const float d = child->duration();
        // One endless child makes the whole sequence endless.
        if (d < 0.0f) return -1.0f;
        total += d;
    }
    return total;
}

void Sequential::advance(float from, float to) {
    if (to < from) {
        // A wrapped span plays from its start to the sequence's end, then from 0 up to its end.
        advanceOver(from, duration());
        advanceOver(0.0f, to);
    } else {
        advanceOver(from, to);
    }
}

void Sequential::advanceOver(float from, float to) {
    float start = 0.0f;
    for (Animation* child : m_children) {
        const float d = child->duration();
        // Each child's slot is [start, start + d], and the span is shifted into it and clipped.
        // For children of 1 s and 2 s over 0.5..1.5, the first gets 0.5..1 and the second gets
        // 0..0.5.
        const float childFrom = std::max(from - start, 0.0f);
        const float childTo = std::min(d, to - start);
        // Only overlapped children are advanced. A span ending exactly at a slot's start still
        // reaches that child as 0..0. A child of negative length fails childFrom <= d and is never
        // advanced.
        if (childFrom <= d && childTo >= 0.0f) child->advance(childFrom, childTo);
        start += d;
    }
}

float Parallel::duration() const {
    float longest = 0.0f;
    for (const Animation* child : m_children) {
        const float d = child->duration();
        // Any endless child makes the group endless; an empty group lasts 0.
        if (d < 0.0f) return -1.0f;
        longest = std::max(longest, d);
    }
    return longest;
}

void Parallel::advance(float from, float to) {
    for (Animation* child : m_children) child->advance(from, to);
}

Wrapper::~Wrapper() { delete m_child; }

void Loop::advance(float from, float to) {
    if (!m_child) return;
    const float length = m_child->duration();
    // A child without a positive length has nothing to wrap: it sees the span as it is.
    if (!(length > 0.0f)) {
        m_child->advance(from, to);
        return;
    }
    // Both ends are taken modulo the length, so a span that crosses a lap reaches the child
    // wrapped: with length 2, the span 1.5..2.5 becomes 1.5..0.5.
    m_child->advance(std::fmod(from, length), std::fmod(to, length));
}

float Repeat::duration() const { return m_child ? m_child->duration() * static_cast<float>(m_count) : 0.0f; }

void Repeat::advance(float from, float to) {
    if (!m_child) return;
    const float length = m_child->duration();
    if (!(length > 0.0f)) {
        m_child->advance(from, to);
        return;
    }
    const float total = duration();
    // Past the last lap the child is held at its end: with length 2 and count 3 (total 6), to = 7
    // gives 2, while to = 5 gives 1.
    const float childFrom = from >= total ? length : std::fmod(from, length);
    const float childTo = to >= total ? length : std::fmod(to, length);
    m_child->advance(childFrom, childTo);
}

float SlowMo::duration() const {
    if (!m_child) return 0.0f;
    const float length = m_child->duration();
    // A zero factor could never move the child, so it counts as endless. Otherwise a 2 s child at
    // factor 0.5 lasts 4 s.
    if (length < 0.0f || m_factor == 0.0f) return -1.0f;
    return length / m_factor;
}

void SlowMo::advance(float from, float to) {
    // At factor 0.5 the span 0..4 reaches the child as 0..2.
    if (m_child) m_child->advance(from * m_factor, to * m_factor);
}

// ---- building functions ------------------------------------------------------------------------------------

Animation* sequence(Animation* a, Animation* b, Animation* c, Animation* d, Animation* e, Animation* f, Animation* g,
                    Animation* h, Animation* i, Animation* j) {
    return compose<Sequential>({a, b, c, d, e, f, g, h, i, j});
}

Animation* parallel(Animation* a, Animation* b, Animation* c, Animation* d, Animation* e, Animation* f, Animation* g,
                    Animation* h, Animation* i, Animation* j) {
    return compose<Parallel>({a, b, c, d, e, f, g, h, i, j});
}

Animation* loop(Animation* child) { return new Loop(child); }

Animation* repeat(std::uint32_t count, Animation* child) { return new Repeat(child, count); }

Animation* slowMo(float factor, Animation* child) { return new SlowMo(child, factor); }

Tweener* linear(TweenTarget* target, float from, float to) { return new Tweener(Tweener::LINEAR, target, from, to); }

Tweener* easeIn(TweenTarget* target, float from, float to) { return new Tweener(Tweener::EASE_IN, target, from, to); }

Tweener* easeOut(TweenTarget* target, float from, float to) { return new Tweener(Tweener::EASE_OUT, target, from, to); }

Tweener* easeInOut(TweenTarget* target, float from, float to) {
    return new Tweener(Tweener::EASE_IN_OUT, target, from, to);
}

Animation* duration(float seconds, Tweener* a, Tweener* b, Tweener* c, Tweener* d, Tweener* e, Tweener* f,
                    Tweener* g) {
    auto* made = new Duration(seconds);
    for (Tweener* tweener : {a, b, c, d, e, f, g}) made->add(tweener);
    return made;
}

// A linear tweener from value to value in a zero-length Duration writes value on any advance.
Animation* set(TweenTarget* target, float value) { return duration(0.0f, linear(target, value, value)); }

// NullTarget absorbs the tweener's writes, so the Duration only takes up time.
Animation* wait(float seconds) { return duration(seconds, linear(new NullTarget(), 0.0f, 0.0f)); }

}  // namespace simpleAnimation
