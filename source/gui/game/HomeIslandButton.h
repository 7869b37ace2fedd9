#pragma once
// GUI::HomeIslandButton: an island's button on the world map
// (gui/game/WorldMap.h): an animated skeleton ("on" while hovered or pressed,
// "off" otherwise, posed at the button's time in its state; pressed, moved by
// (1, -1)), the island's name plate and a small cloth flag that waves in
// gusts of wind. The button is shown only while the current profile may visit
// the island, and activated it has the world map zoom towards the island.
//
// The flag hangs where the node "flag" of the shown skeleton, plus the node
// "flag" of the skeleton "worldmapHomeIslandFlag", puts it. On the island of
// the current task (unless the task is infinite) it shows the picture "flag"
// and blows hard; on every other island it shows "worldMapFlag" in a light
// breeze. The label and the flag do not move when the button is pressed.
//
// Hit test: the "bounds" shape alone when the button has one; otherwise the
// pictures of the "off" skeleton (whatever the state), the extra rectangle
// and the label's rectangle.
//
// Dictionary form: the button's keys, then "island" (symbol), "label" (a
// formatted text: text, position, style), "skeletonOn", "skeletonOff"
// (skeleton names) and "extraBounds" [x y width height]. An absent key leaves
// its field as it was.

#include "cloth/Cloth.h"
#include "gui/Button.h"
#include "gui/game/WorldMapSupport.h"
#include "text/FormattedText.h"

namespace GUI {

class HomeIslandButton : public Button {
public:
    HomeIslandButton();
    ~HomeIslandButton() override;

    // Shown exactly while the profile may visit the island; the flag's wind
    // by the current task, the flag moves, then the button's update.
    void update(float seconds) override;
    bool contains(const math::Vector2D& screenPoint) const override;
    void read(const bang::Dictionary& dictionary) override;
    // The label and the flag lie beyond its bounds: never skipped as off screen.
    bool isCullable() const override;
    void renderSelf(video::Canvas& canvas) override;
    void activate() override;

    Symbol island() const { return m_island; }
    const text::FormattedText& label() const { return m_label; }
    const MapButtonLooks& looks() const { return m_looks; }
    const cloth::Cloth& flag() const { return m_flag; }
    // The current profile may visit the island (false without a profile).
    bool isAccessible() const;

private:
    // The ranges, picture and damping of the task's wind or the plain wind.
    void chooseWind();
    // Where the flag hangs, in the button's coordinates (the shown skeleton as posed).
    math::Vector2D flagPosition(Symbol shown);

    Symbol m_island = Symbol::empty();
    text::FormattedText m_label;
    MapButtonLooks m_looks;
    cloth::Cloth m_flag;
};

}  // namespace GUI
