#pragma once
// GUI::AnimatedContainer: a container that moves and tints its children by an
// animation authored as a skeleton: at the container's time it poses the
// skeleton (of the game's asset database, fetched by name) and draws every
// child under the colour and matrix of the last node of the skeleton's render
// list; the skeleton itself is never drawn. Its time advances by the speed
// (animation seconds per second; negative plays backwards) on every update,
// also while it is hidden. It can hide itself when a play has run once, and
// takes no input while it counts down to that.
//
// Scripts make it with the widget's keys only; the animation is chosen and
// started through the operations below.
//
// Binary state: the widget's, the skeleton's name (Symbol form), the time and
// the speed (floats), the countdown flag (one byte) and the time left (float).

#include "gui/Widget.h"

namespace GUI {

class AnimatedContainer : public Widget {
public:
    AnimatedContainer();

    // The widget update, the time, then the countdown.
    void update(float seconds) override;
    bool serialize(std::FILE* file) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    void renderSelf(video::Canvas& canvas) override;
    void renderAfterChildren(video::Canvas& canvas) override;
    // Nothing while counting down to hide; otherwise the widget's handling.
    bool handleEvent(const framework::Event& event) override;

    // A new name starts at time 0 at speed 1; the current name changes nothing.
    void setSkeleton(Symbol name);
    // The time becomes the skeleton's duration (0 without a skeleton).
    void jumpToEnd();
    // From the start (speed above 0) or the end, shown.
    void play(Symbol name, float speed);
    // From the start (speed above 0) or the end, hidden once it has run: after
    // the duration over |speed|. At speed 0 it never ends, so it never hides.
    // The visibility is left as it is.
    void playThenHide(Symbol name, float speed);
    // Visible; no countdown.
    void show();
    // Counts down from the seconds; 0 or less hides at once.
    void hideAfter(float seconds);
    bool hasSkeleton() const;

    Symbol skeletonName() const { return m_skeletonName; }
    float time() const { return m_time; }
    float speed() const { return m_speed; }
    bool isHiding() const { return m_hiding; }
    float hideRemaining() const { return m_hideRemaining; }

private:
    float duration() const;

    Symbol m_skeletonName = Symbol::empty();
    float m_time = 0.0f;
    float m_speed = 1.0f;
    bool m_hiding = false;
    float m_hideRemaining = 0.0f;
    // What renderSelf pushed onto the canvas, for renderAfterChildren to take off.
    bool m_pushedMatrix = false;
    bool m_pushedColor = false;
};

}  // namespace GUI
