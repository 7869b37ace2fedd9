#pragma once
// game::School: a set of fish (game::Fish) of one species swimming together in
// a box around the school's position (the box's half sizes are
// `attractorExtents`). Mode 0 (wander): every so often the school picks a new
// attractor point in the box and hands every fish that is not darting the
// level direction from the fish's centre to it. Mode 1 (follow): every fish
// that is not darting chases `attractor`, which the owner places. Any other
// mode leaves the fish to themselves.
//
// The school owns its fish and holds every tuning value they read; a fish
// takes its offset and its meander speeds when it is made, so "numFish" is read
// last. Drawn depth-sorted in the main pass, each fish's soft shadow in the
// "shadow" pass.
//
// Dictionary keys (each only when present): "species" (symbol, see the species
// table below; a name outside it gives species 0 with a log line), "position",
// "fishScale", "shadowHeight", "attractorExtents", "attractorMoveRange",
// "spacing", "acceleration", "followAcceleration", "followAccelerationMax",
// "followSpeedMax", "drag" (a factor applied once per update), "meanderScale",
// "glideTweakDelayRange", "noiseXSpeedRange", "noiseYSpeedRange",
// "noiseZSpeedRange", "speedRange", "accelerationDurationRange",
// "meanderMagnitudeRange", "directionChangeDelayRange" (ranges are arrays of
// two numbers), and last "numFish".

#include <cstdint>

#include "container/Vector.h"
#include "math/Range.h"
#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/RenderList.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
}

namespace game {

class Fish;

class School : public video::Renderable3D, public math::Spatial3D {
public:
    enum Mode : std::int32_t { MODE_WANDER = 0, MODE_FOLLOW = 1 };
    static constexpr std::int32_t SPECIES_COUNT = 8;

    School() = default;
    School(const School&) = delete;
    School& operator=(const School&) = delete;
    // Deletes every fish, the last first.
    ~School() override;

    // The species of the name ("blueTang", "butterfly", "clown", "parrot",
    // "sergeant", "squirrel", "tetra", "yellowTang": 0 to 7); SPECIES_COUNT for
    // any other name.
    static std::int32_t speciesIndex(Symbol name);
    // The name of a species; the empty symbol outside 0..7.
    static Symbol speciesName(std::int32_t species);
    // The skeleton a species is drawn with ("fishBlueTang", ...); species 0's
    // outside 0..7.
    static Symbol skeletonName(std::int32_t species);

    void read(const bang::Dictionary& dictionary);
    // Deletes every fish, then makes n new ones, each at the school's position
    // plus its own offset. A negative count makes none.
    void setNumFish(int n);
    void update(float dt);
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // The species skeleton loads what it draws.
    void preload();

    math::Vector3D position() const override { return m_position; }

    unsigned fishCount() const { return m_fish.size(); }
    // Null outside the school.
    Fish* fish(unsigned index) const { return index < m_fish.size() ? m_fish.get(index) : nullptr; }
    unsigned activeFishCount() const;
    // The mean heading of the other fish; the fish's own with at most one fish.
    math::Vector3D averageHeadingOfOthers(const Fish& fish) const;

    std::int32_t species() const { return m_species; }
    // Clamped into the table: outside 0..7 gives 0.
    void setSpecies(std::int32_t species);
    // Species 0, with a log line, for a name outside the table.
    void setSpeciesName(Symbol name);
    std::int32_t mode() const { return m_mode; }
    void setMode(std::int32_t mode) { m_mode = mode; }
    float fishScale() const { return m_fishScale; }
    void setFishScale(float scale) { m_fishScale = scale; }
    float shadowHeight() const { return m_shadowHeight; }
    void setShadowHeight(float height) { m_shadowHeight = height; }
    const math::Vector3D& direction() const { return m_direction; }
    void setDirection(const math::Vector3D& direction) { m_direction = direction; }
    const math::Vector3D& attractor() const { return m_attractor; }
    void setAttractor(const math::Vector3D& attractor) { m_attractor = attractor; }
    float attractorTimer() const { return m_attractorTimer; }
    void setAttractorTimer(float seconds) { m_attractorTimer = seconds; }
    const math::FloatRange& attractorMoveRange() const { return m_attractorMoveRange; }
    void setAttractorMoveRange(const math::FloatRange& range) { m_attractorMoveRange = range; }
    const math::Vector3D& attractorExtents() const { return m_attractorExtents; }
    void setAttractorExtents(const math::Vector3D& extents) { m_attractorExtents = extents; }
    float spacing() const { return m_spacing; }
    void setSpacing(float spacing) { m_spacing = spacing; }
    float acceleration() const { return m_acceleration; }
    void setAcceleration(float value) { m_acceleration = value; }
    float followAcceleration() const { return m_followAcceleration; }
    void setFollowAcceleration(float value) { m_followAcceleration = value; }
    float followAccelerationMax() const { return m_followAccelerationMax; }
    void setFollowAccelerationMax(float value) { m_followAccelerationMax = value; }
    float followSpeedMax() const { return m_followSpeedMax; }
    void setFollowSpeedMax(float value) { m_followSpeedMax = value; }
    float drag() const { return m_drag; }
    void setDrag(float drag) { m_drag = drag; }
    const math::Vector3D& meanderScale() const { return m_meanderScale; }
    void setMeanderScale(const math::Vector3D& scale) { m_meanderScale = scale; }
    const math::FloatRange& glideTweakDelayRange() const { return m_glideTweakDelayRange; }
    void setGlideTweakDelayRange(const math::FloatRange& range) { m_glideTweakDelayRange = range; }
    const math::FloatRange& noiseXSpeedRange() const { return m_noiseXSpeedRange; }
    void setNoiseXSpeedRange(const math::FloatRange& range) { m_noiseXSpeedRange = range; }
    const math::FloatRange& noiseYSpeedRange() const { return m_noiseYSpeedRange; }
    void setNoiseYSpeedRange(const math::FloatRange& range) { m_noiseYSpeedRange = range; }
    const math::FloatRange& noiseZSpeedRange() const { return m_noiseZSpeedRange; }
    void setNoiseZSpeedRange(const math::FloatRange& range) { m_noiseZSpeedRange = range; }
    const math::FloatRange& speedRange() const { return m_speedRange; }
    void setSpeedRange(const math::FloatRange& range) { m_speedRange = range; }
    const math::FloatRange& accelerationDurationRange() const { return m_accelerationDurationRange; }
    void setAccelerationDurationRange(const math::FloatRange& range) { m_accelerationDurationRange = range; }
    const math::FloatRange& meanderMagnitudeRange() const { return m_meanderMagnitudeRange; }
    void setMeanderMagnitudeRange(const math::FloatRange& range) { m_meanderMagnitudeRange = range; }
    const math::FloatRange& directionChangeDelayRange() const { return m_directionChangeDelayRange; }
    void setDirectionChangeDelayRange(const math::FloatRange& range) { m_directionChangeDelayRange = range; }

private:
    void deleteFish();
    void wanderStep(float dt);
    void followStep();

    std::int32_t m_species = 0;
    std::int32_t m_mode = MODE_WANDER;
    container::Vector<Fish*> m_fish;
    video::Renderable3DList m_renderList;
    float m_fishScale = 1.0f;
    float m_shadowHeight = 0.0f;
    math::Vector3D m_direction;
    math::Vector3D m_attractor;
    float m_attractorTimer = 0.0f;
    math::FloatRange m_attractorMoveRange{0.0f, 1.0f};
    math::Vector3D m_attractorExtents;
    float m_spacing = 0.0f;
    float m_acceleration = 1.0f;
    float m_followAcceleration = 1.0f;
    float m_followAccelerationMax = 1.0f;
    float m_followSpeedMax = 1.0f;
    float m_drag = 1.0f;
    math::Vector3D m_meanderScale{1.0f, 1.0f, 1.0f};
    math::FloatRange m_glideTweakDelayRange{0.0f, 1.0f};
    math::FloatRange m_noiseXSpeedRange{0.0f, 1.0f};
    math::FloatRange m_noiseYSpeedRange{0.0f, 1.0f};
    math::FloatRange m_noiseZSpeedRange{0.0f, 1.0f};
    math::FloatRange m_speedRange{0.0f, 1.0f};
    math::FloatRange m_accelerationDurationRange{0.0f, 1.0f};
    math::FloatRange m_meanderMagnitudeRange{0.0f, 1.0f};
    math::FloatRange m_directionChangeDelayRange{0.0f, 1.0f};
};

}  // namespace game
