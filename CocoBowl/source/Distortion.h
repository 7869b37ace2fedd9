#pragma once
// cocoBowl::Distortion: a motion of the points of a lane surface over time.
// A lane keeps a list of them, rebuilds its surface flat each frame and
// applies the list in order to the surface's points (x across, z along the
// lane from 0 to -length, pairs of points being the two edges at a station).
//
// The four kinds are waves: wave(z) = magnitude x sin(z x frequency + offset
// + t x speed), t the bowling engine's running time in seconds, faded in over
// the first quarter of the lane and out over the last (the envelope: 0 at
// either end and beyond, 1 over the middle half):
//   "waveX" moves each point across by the wave, "waveY" up and down;
//   "twist" turns each pair about its midpoint, about (0, 0, -1), by that
//   many degrees (an odd last point stays);
//   "sway" turns each point about (0, 0, z) by the wave at z = 0, so the
//   whole surface swings together.
// Keys of a distortion's dictionary: "type" (one of the four words),
// "magnitude", "frequency", "offset" and "speed" (numbers, 0 when absent).

#include <memory>
#include <vector>

#include "container/Vector.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace cocoBowl {

class Lane;

class Distortion {
public:
    virtual ~Distortion() = default;
    virtual Symbol typeName() const = 0;
    virtual void read(const bang::Dictionary& dictionary) {}
    virtual void apply(const Lane& lane, container::Vector<math::Vector3D>& points) const = 0;
};

class DistortionWave : public Distortion {
public:
    void read(const bang::Dictionary& dictionary) override;
    // At the bowling engine's running time (0 without the engine).
    float wave(float z) const;
    float waveAt(float z, float time) const;
    static float envelope(const Lane& lane, float z);

    float m_magnitude = 0.0f;
    float m_frequency = 0.0f;
    float m_offset = 0.0f;
    float m_speed = 0.0f;
};

class DistortionWaveX : public DistortionWave {
public:
    Symbol typeName() const override;
    void apply(const Lane& lane, container::Vector<math::Vector3D>& points) const override;
};

class DistortionWaveY : public DistortionWave {
public:
    Symbol typeName() const override;
    void apply(const Lane& lane, container::Vector<math::Vector3D>& points) const override;
};

class DistortionTwist : public DistortionWave {
public:
    Symbol typeName() const override;
    void apply(const Lane& lane, container::Vector<math::Vector3D>& points) const override;
};

class DistortionSway : public DistortionWave {
public:
    Symbol typeName() const override;
    void apply(const Lane& lane, container::Vector<math::Vector3D>& points) const override;
};

using DistortionList = std::vector<std::unique_ptr<Distortion>>;

// The kind named by "type", having read the dictionary; null (with one log
// line) for a type that is none of the four.
std::unique_ptr<Distortion> createDistortion(const bang::Dictionary& dictionary);
// When the dictionary has "distortions" (an array of dictionaries), the list
// becomes those distortions in order (an element that makes none is left
// out); without the key the list stays.
void readDistortions(DistortionList& list, const bang::Dictionary& dictionary);

}  // namespace cocoBowl
