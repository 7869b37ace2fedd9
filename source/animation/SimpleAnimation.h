#pragma once
// simpleAnimation: small composable animations. Leaf animations tween float
// targets over a fixed time (Duration) or fire one-shot actions (ActionAnim,
// animation/SimpleAnimationActions.h); composites arrange children in sequence,
// in parallel, in endless loops, in a counted repeat or at another speed. An
// animation is driven by telling it which span of its own time has just
// passed, advance(from, to); it keeps no clock and no playback state, so a tree
// can be advanced over any span in any order. A duration below 0 means endless.
//
// Trees are built bottom-up with the building functions below, owned by whoever
// holds the root; every composite owns its children, a Duration its tweeners,
// a tweener its target.

#include <cstdint>
#include <memory>

#include "container/Vector.h"

namespace simpleAnimation {

class Animation {
public:
    Animation() = default;
    virtual ~Animation() = default;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // The span (seconds of this animation's own time) that has just passed.
    virtual void advance(float from, float to) = 0;
    // Seconds; -1 for endless.
    virtual float duration() const = 0;
};

// ---- targets and tweeners ------------------------------------------------------------------------

class TweenTarget {
public:
    TweenTarget() = default;
    virtual ~TweenTarget() = default;
    TweenTarget(const TweenTarget&) = delete;
    TweenTarget& operator=(const TweenTarget&) = delete;

    virtual void set(float value) = 0;
};

// Writes through a pointer the caller keeps valid.
class FloatTarget : public TweenTarget {
public:
    explicit FloatTarget(float* value) : m_value(value) {}
    void set(float value) override {
        if (m_value) *m_value = value;
    }

private:
    float* m_value;
};

class NullTarget : public TweenTarget {
public:
    void set(float) override {}
};

// Curves: 0 linear, 1 easeIn, 2 easeOut, 3 easeInOut (any other number is linear).
struct Tweener {
    enum Curve : std::int32_t { LINEAR = 0, EASE_IN = 1, EASE_OUT = 2, EASE_IN_OUT = 3 };

    Tweener(std::int32_t curve, TweenTarget* target, float from, float to)
        : curve(curve), from(from), to(to), target(target) {}

    // Sets the target to the curve's value at the fraction.
    void apply(float fraction) const;

    std::int32_t curve;
    float from;
    float to;
    std::unique_ptr<TweenTarget> target;
};

// ---- leaves and composites --------------------------------------------------------------------------

// Tweens its targets over `seconds`: any span sets every target to its value at
// the span's end (clamped above at the end; a duration of 0 is at its end at once).
class Duration : public Animation {
public:
    explicit Duration(float seconds) : m_seconds(seconds) {}
    ~Duration() override;
    // Appends (taking ownership).
    void add(Tweener* tweener);
    void advance(float from, float to) override;
    float duration() const override { return m_seconds; }

private:
    float m_seconds;
    container::Vector<Tweener*> m_tweeners;
};

// Owns a list of children.
class Composite : public Animation {
public:
    ~Composite() override;
    // Appends (taking ownership).
    void add(Animation* child);
    unsigned count() const { return m_children.size(); }

protected:
    container::Vector<Animation*> m_children;
};

// The children one after another: each is told only the part of a span that
// overlaps its own slot, in its own time; a span that wrapped (to < from) runs
// to the end and on from the start. An endless child is never reached.
class Sequential : public Composite {
public:
    void advance(float from, float to) override;
    float duration() const override;

private:
    void advanceOver(float from, float to);
};

// Every child over the same span.
class Parallel : public Composite {
public:
    void advance(float from, float to) override;
    float duration() const override;
};

// Owns one child.
class Wrapper : public Animation {
public:
    explicit Wrapper(Animation* child) : m_child(child) {}
    ~Wrapper() override;

protected:
    Animation* m_child;
};

// The child again and again: the span is taken modulo the child's duration.
class Loop : public Wrapper {
public:
    explicit Loop(Animation* child) : Wrapper(child) {}
    void advance(float from, float to) override;
    float duration() const override { return -1.0f; }
};

// The child `count` times, held at its end afterwards.
class Repeat : public Wrapper {
public:
    Repeat(Animation* child, std::uint32_t count) : Wrapper(child), m_count(count) {}
    void advance(float from, float to) override;
    float duration() const override;

private:
    std::uint32_t m_count;
};

// The child at `factor` times its speed (below 1 slows it down).
class SlowMo : public Wrapper {
public:
    SlowMo(Animation* child, float factor) : Wrapper(child), m_factor(factor) {}
    void advance(float from, float to) override;
    float duration() const override;

private:
    float m_factor;
};

// ---- building functions (each returns a new object the caller owns) ---------------------------------

// The first two are always appended, each further one only when given.
Animation* sequence(Animation* a, Animation* b, Animation* c = nullptr, Animation* d = nullptr,
                    Animation* e = nullptr, Animation* f = nullptr, Animation* g = nullptr, Animation* h = nullptr,
                    Animation* i = nullptr, Animation* j = nullptr);
Animation* parallel(Animation* a, Animation* b, Animation* c = nullptr, Animation* d = nullptr,
                    Animation* e = nullptr, Animation* f = nullptr, Animation* g = nullptr, Animation* h = nullptr,
                    Animation* i = nullptr, Animation* j = nullptr);
Animation* loop(Animation* child);
Animation* repeat(std::uint32_t count, Animation* child);
Animation* slowMo(float factor, Animation* child);

Tweener* linear(TweenTarget* target, float from, float to);
Tweener* easeIn(TweenTarget* target, float from, float to);
Tweener* easeOut(TweenTarget* target, float from, float to);
Tweener* easeInOut(TweenTarget* target, float from, float to);
// A Duration of the seconds holding the given tweeners (one to seven).
Animation* duration(float seconds, Tweener* a, Tweener* b = nullptr, Tweener* c = nullptr, Tweener* d = nullptr,
                    Tweener* e = nullptr, Tweener* f = nullptr, Tweener* g = nullptr);
// A Duration of 0 seconds setting the target to the value.
Animation* set(TweenTarget* target, float value);
// A Duration of the seconds that changes nothing.
Animation* wait(float seconds);

}  // namespace simpleAnimation
