#pragma once
// cocoBowl::Pin: one of the ten bottles that stand as pins at the far end of
// the lane, a body of two atoms of the level's structure: its base and, at
// the next index, its top. While it stands or wobbles only the base moves
// under the physics and the top is placed over it every update, upright or
// tilted by the wobble; once it falls both atoms move freely and the pin
// stick keeps them one pin height apart (PinConstraints.h).
//
// States: 0 standing, 1 wobbling, 2 falling. A touch (contactAtomic) frees
// the base from its spot; the impact, the summed step displacement of both
// atoms, decides: a standing pin falls above "fallingThreshold" and wobbles
// above "wobblingThreshold"; a wobbling pin falls above
// "wobblingToFallingThreshold" (all compared as squares, strictly). A wobble
// ends after its duration: the pin falls with the probability
// "wobblingToFallingProbability" and otherwise stands again. A pin whose base
// leaves the lane falls; one that sinks below the water level is no longer
// active and raises "pinContactedWater" once. Falling is final until reset.
//
// Each pin draws a bottle of one of three colours, chosen at random when it
// is made: 0 clear ("bottle%02d"), 1 green, 2 purple.

#include <cstdint>

#include "CocoBowl/source/Atomic.h"
#include "math/Capsule.h"

namespace cocoBowl {

class Pin : public Atomic {
public:
    enum State : std::int32_t { STANDING = 0, WOBBLING = 1, FALLING = 2 };

    // The pin whose base is atom `atomIndex` of the level's structure; its
    // colour is drawn at random.
    Pin(Level& level, unsigned atomIndex);
    ~Pin() override = default;

    // ---- Atomic ------------------------------------------------------------------------------
    // Nothing while not active. "shadow": a soft dark stroke on the lane
    // under the bottle; any other pass: the bottle from base to top.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    Symbol typeName() const override;
    void update(float step) override;
    void contactAtomic(Atomic& other, const math::Vector3D& point) override;
    // "pinContactedWater" (run at once) the first time only.
    void contactWater() override;
    void contactLava() override;
    // Active, standing, still, anchored, both atoms set up for a pin.
    void reset() override;
    // The base at the point and the top one pin height over it, both at rest.
    void setPosition(const math::Vector3D& point) override;

    // ---- pin operations --------------------------------------------------------------------
    // Nothing for the current state; otherwise both atoms take the state's
    // slide factor; standing clears the wobble's duration, falling the whole
    // wobble.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    // The spot becomes the pin's, it is anchored there and stands on it.
    void placeAt(const math::Vector3D& spot);
    bool isDown() const { return m_state == FALLING; }
    // A wobble for the impact's square: frequency min(10 s, 10), amplitude
    // min(10 s, 20) degrees and duration min(0.5 s, 1) seconds.
    void startWobble(float impactSquared);
    // The top over the base: upright, or tilted about (0, 0, -1) by
    // sin(time x frequency) x amplitude degrees. Its previous position stays.
    void applyWobble();
    // From the base to the top, the base's radius.
    math::Capsule capsule() const;

    float wobbleTime() const { return m_wobbleTime; }
    float wobbleFrequency() const { return m_wobbleFrequency; }
    float wobbleAmplitude() const { return m_wobbleAmplitude; }
    float wobbleDuration() const { return m_wobbleDuration; }
    const math::Vector3D& spot() const { return m_spot; }
    bool isAnchored() const { return m_anchored; }
    std::int32_t colour() const { return m_colour; }

private:
    // The state's slide factor on both atoms.
    void applySlide();
    void drawSlideReadout(video::Canvas& canvas);

    std::int32_t m_state = STANDING;
    float m_wobbleTime = 0.0f;
    float m_wobbleFrequency = 0.0f;
    float m_wobbleAmplitude = 0.0f;
    float m_wobbleDuration = 0.0f;
    math::Vector3D m_spot;
    bool m_anchored = true;
    std::int32_t m_colour;
};

}  // namespace cocoBowl
