/*
 * Reads gem-case definitions and plays each case's break animation as its points are eaten. read
 * fills the name, skeleton, sections, onBreak script and shadow, then sums the sections' points
 * into a total capped at INT32_MAX. A GemCase starts with both its unreserved and its remaining
 * points at that total: reserve lowers the first and removePoints lowers the second. update turns
 * the points removed so far into a target time, moves the shown time toward it, and runs onBreak
 * for each break time crossed. gemPosition and applyTransform share one transform: scale, then
 * turn about (0, 0, -1), then translate.
 */
#include "FishSwap/source/GemCase.h"

#include <algorithm>
#include <cmath>

#include "FishSwap/source/FishSwap.h"
#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "cutScene/Dictionaries.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

const char16_t* const GEM_CASE_READER = u"fishSwap::GemCaseDefinition::read";

// The skeleton of the name; null for the empty name.
animation::Skeleton* caseSkeleton(Symbol name) {
    // A null or empty text gives no skeleton, so an unset skeleton name is never looked up.
    if (!name.text() || !*name.text()) return nullptr;
    return game::creatureSkeleton(name);
}

}  // namespace

// ---- the definition --------------------------------------------------------------------------

GemCaseDefinition::GemCaseDefinition() = default;
GemCaseDefinition::~GemCaseDefinition() = default;

void GemCaseDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol SKELETON(u"skeleton");
    static const Symbol SECTIONS(u"sections");
    static const Symbol POINTS(u"points");
    static const Symbol BREAK_TIME(u"breakTime");
    static const Symbol ON_BREAK(u"onBreak");
    static const Symbol SHADOW(u"shadow");

    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, GEM_CASE_READER);
    bang::lookup(dictionary, SKELETON, bang::TYPE_SYMBOL, m_skeleton, GEM_CASE_READER);
    bang::Array sections;
    // The old sections are cleared only when the key is present, so a definition read again
    // without "sections" keeps the ones it had.
    if (bang::lookup(dictionary, SECTIONS, bang::TYPE_ARRAY, sections, GEM_CASE_READER)) {
        m_sections.clear();
        cutScene::forEachDictionary(sections, GEM_CASE_READER, u"section", [&](const bang::Dictionary& read) {
            float points = 0.0f;
            Section section;
            bang::lookup(read, POINTS, bang::TYPE_NUM, points, GEM_CASE_READER);
            bang::lookup(read, BREAK_TIME, bang::TYPE_NUM, section.breakTime, GEM_CASE_READER);
            // The negated test also catches NaN, which fails both comparisons and ends up as 0.
            // For example, 2e6 becomes 1000000 and -5 becomes 0, each with one report.
            if (!(points >= 0.0f && points <= static_cast<float>(MAX_SECTION_POINTS))) {
                logReport(String(GEM_CASE_READER) + u": a section's points are kept within 0 and " +
                          string::fromInt(MAX_SECTION_POINTS));
                points = points > 0.0f ? static_cast<float>(MAX_SECTION_POINTS) : 0.0f;
            }
            // Truncates toward zero, so 2.7 points count as 2.
            section.points = static_cast<std::int32_t>(points);
            m_sections.push_back(section);
        });
    }
    bang::Array onBreak;
    if (bang::lookup(dictionary, ON_BREAK, bang::TYPE_ARRAY, onBreak, GEM_CASE_READER)) {
        // The flag lets onBreak() tell an empty script from none at all.
        m_onBreak = onBreak;
        m_hasOnBreak = true;
    }
    bang::Dictionary shadow;
    if (bang::lookup(dictionary, SHADOW, bang::TYPE_DICT, shadow, GEM_CASE_READER)) {
        auto billboard = std::make_unique<Billboard2D>();
        billboard->read(db(), shadow);
        m_shadow = std::move(billboard);
    }

    long long total = 0;
    // Summed in long long and capped at each step, so many large sections saturate at INT32_MAX
    // rather than wrapping when cast back.
    for (const Section& section : m_sections) total = std::min<long long>(total + section.points, INT32_MAX);
    m_totalPoints = static_cast<std::int32_t>(total);
}

// ---- the case ----------------------------------------------------------------------------------

GemCase::GemCase(const GemCaseDefinition& definition)
    : m_definition(definition),
      m_unreservedPoints(definition.totalPoints()),
      m_remainingPoints(definition.totalPoints()) {}

// A negative request counts as 0, and the result never drops below 0. With 5 unreserved, reserving
// 8 leaves 0.
void GemCase::reserve(std::int32_t points) { m_unreservedPoints = std::max(0, m_unreservedPoints - std::max(0, points)); }

void GemCase::removePoints(std::int32_t points) {
    m_remainingPoints = std::max(0, m_remainingPoints - std::max(0, points));
}

bool GemCase::isBroken() const {
    const std::vector<GemCaseDefinition::Section>& sections = m_definition.sections();
    if (sections.empty()) return true;
    // The strict < means a shown time that only equals the last listed section's break time is not
    // yet broken.
    return sections.back().breakTime < m_shownTime;
}

math::Vector3D GemCase::gemPosition() const {
    static const Symbol GEM(u"gem");
    math::Vector3D node;
    animation::Skeleton* skeleton = caseSkeleton(m_definition.skeleton());
    // Without a skeleton, or without a node "gem" at the shown time, the gem sits at the case's
    // own position.
    if (!skeleton || !game::posedNodeOrigin(*skeleton, m_shownTime, GEM, node)) return m_position;
    // Reproduces applyTransform by hand: x and y are scaled, z is not, and then they are turned.
    // At 90 degrees c = 0 and s = 1, so node (1, 0) maps to (0, -1).
    const float radians = m_angle * static_cast<float>(math::PI) / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float x = node.x * m_scale;
    const float y = node.y * m_scale;
    // Turning about (0, 0, -1): (1, 0) goes to (cos a, -sin a).
    return m_position + math::Vector3D(x * c + y * s, -x * s + y * c, node.z);
}

void GemCase::applyTransform(video::Canvas& canvas) const {
    // Canvas calls apply to points in reverse order, so points are scaled, then turned, then
    // moved, as in gemPosition.
    canvas.translateVector3D(m_position);
    canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
    canvas.scale(m_scale, m_scale, 1.0f);
}

void GemCase::update(float step) {
    const std::vector<GemCaseDefinition::Section>& sections = m_definition.sections();
    animation::Skeleton* skeleton = caseSkeleton(m_definition.skeleton());
    const float duration = skeleton ? skeleton->duration() : 0.0f;

    // The break time after the last section fully eaten.
    const long long removed = static_cast<long long>(m_definition.totalPoints()) - m_remainingPoints;
    long long sum = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        sum += sections[i].points;
        const float next = i + 1 < sections.size() ? sections[i + 1].breakTime : duration;
        if (removed >= sum) m_targetTime = next;
    }

    const float old = m_shownTime;
    if (m_shownTime < m_targetTime) {
        // The speed is never below one second a second and grows with the gap. With step 0.1, a
        // gap of 3 s moves 0.3 and a gap of 0.5 s moves 0.1.
        const float speed = std::max(1.0f, m_targetTime - m_shownTime);
        m_shownTime = std::min(m_shownTime + step * speed, m_targetTime);
    } else {
        // At or past the target, the shown time snaps to it.
        m_shownTime = m_targetTime;
    }

    const bang::Array* onBreak = m_definition.onBreak();
    FishSwap* engine = currentEngine();
    // Without a script or an engine the shown time still advances, but no break scripts run.
    if (!onBreak || !engine) return;
    static const Symbol GEM_CASE_BREAK(u"gemCaseBreak");
    // A break time counts as crossed when it is at or after the old shown time and strictly before
    // the new one, so each fires on the frame the shown time moves past it.
    for (const GemCaseDefinition::Section& section : sections)
        if (section.breakTime >= old && section.breakTime < m_shownTime)
            engine->callScriptOfAtWorldPosition(GEM_CASE_BREAK, *onBreak, m_position, true);
}

}  // namespace fishSwap
