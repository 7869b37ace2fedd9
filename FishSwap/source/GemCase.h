#pragma once
// fishSwap::GemCaseDefinition and fishSwap::GemCase: the case a gem of the
// swap level starts in. A definition (the engine's "defineGemCases") names the
// case's skeleton and its sections, each worth some points and ending at a
// break time of the skeleton's animation; a case counts the points fish have
// eaten and plays its skeleton forward to the break time that follows the
// last section fully eaten, never slower than one second a second. As the
// shown time passes a section's break time the definition's "onBreak" script
// runs; once past the last section's break time the case is broken.
//
// Definition keys: "name" (symbol), "skeleton" (symbol), "sections" (array of
// ( points: breakTime: ), replacing the sections), "onBreak" (array, a script)
// and "shadow" (a 2D billboard's dictionary). Missing keys keep their values.
// A section's points are kept within 0 to MAX_SECTION_POINTS.

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Array.h"
#include "math/Spatial3D.h"
#include "misc/Symbol.h"

class Billboard2D;

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace fishSwap {

class GemCaseDefinition {
public:
    static constexpr std::int32_t MAX_SECTION_POINTS = 1000000;

    struct Section {
        std::int32_t points = 0;
        float breakTime = 0.0f;
    };

    GemCaseDefinition();
    ~GemCaseDefinition();
    GemCaseDefinition(const GemCaseDefinition&) = delete;
    GemCaseDefinition& operator=(const GemCaseDefinition&) = delete;

    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    Symbol skeleton() const { return m_skeleton; }
    const std::vector<Section>& sections() const { return m_sections; }
    // Null when the definition has no script.
    const bang::Array* onBreak() const { return m_hasOnBreak ? &m_onBreak : nullptr; }
    Billboard2D* shadow() const { return m_shadow.get(); }
    // The sum of the sections' points.
    std::int32_t totalPoints() const { return m_totalPoints; }

private:
    Symbol m_name;
    Symbol m_skeleton;
    std::vector<Section> m_sections;
    bang::Array m_onBreak;
    bool m_hasOnBreak = false;
    std::unique_ptr<Billboard2D> m_shadow;
    std::int32_t m_totalPoints = 0;
};

class GemCase : public math::Spatial3D {
public:
    // The definition must outlive the case.
    explicit GemCase(const GemCaseDefinition& definition);
    GemCase(const GemCase&) = delete;
    GemCase& operator=(const GemCase&) = delete;

    const GemCaseDefinition& definition() const { return m_definition; }
    void setAngle(float degrees) { m_angle = degrees; }
    void setScale(float scale) { m_scale = scale; }
    float angle() const { return m_angle; }
    float scale() const { return m_scale; }
    float shownTime() const { return m_shownTime; }
    float targetTime() const { return m_targetTime; }

    // Points promised to a school on its way; never below 0.
    void reserve(std::int32_t points);
    bool hasUnreservedPoints() const { return m_unreservedPoints > 0; }
    std::int32_t unreservedPoints() const { return m_unreservedPoints; }
    // Points eaten; never below 0.
    void removePoints(std::int32_t points);
    std::int32_t remainingPoints() const { return m_remainingPoints; }
    // The shown time is past the last section's break time (a case without
    // sections holds nothing back: broken from the start).
    bool isBroken() const;

    // The node "gem" of the definition's skeleton posed at the shown time,
    // under the case's transform; the case's position when there is no such
    // node.
    math::Vector3D gemPosition() const;
    // The case's transform on the canvas: translated to its position, turned
    // by its angle about (0, 0, -1), scaled by (scale, scale, 1).
    void applyTransform(video::Canvas& canvas) const;

    void update(float step);

private:
    const GemCaseDefinition& m_definition;
    float m_shownTime = 0.0f;
    float m_targetTime = 0.0f;
    float m_angle = 0.0f;
    float m_scale = 1.0f;
    std::int32_t m_unreservedPoints;
    std::int32_t m_remainingPoints;
};

}  // namespace fishSwap
