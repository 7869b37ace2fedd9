/*
 * Keeps the barrel row in step with the raft's block count and draws it. update runs the pop
 * script for each slot lost since the count it last stored, then stores the new count; render
 * draws that stored count.
 */
#include "Pirates/source/BarrelMeter.h"

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "bang/KorveldDatabase.h"
#include "video/Billboard2D.h"

namespace pirates {

math::Vector2D BarrelMeter::slotPosition(unsigned index) {
    return math::Vector2D(230.0f + 30.0f * static_cast<float>(index), 30.0f);
}

// Three or fewer is red, four to six yellow, seven and up green; e.g. 5 blocks give yellow.
Color BarrelMeter::strokeColor(std::int32_t count) {
    if (count <= 3) return Color(1.0f, 0.0f, 0.0f, 1.0f);
    if (count <= 6) return Color(1.0f, 1.0f, 0.0f, 1.0f);
    return Color(0.0f, 1.0f, 0.0f, 1.0f);
}

void BarrelMeter::update(float) {
    static const Symbol meterBarrelPopped(u"meterBarrelPopped");
    const Level* level = currentLevel();
    const Raft* raft = level ? level->raft() : nullptr;
    const std::int32_t blocks = raft ? static_cast<std::int32_t>(raft->blockCount()) : 0;
    // The loop runs only when blocks were lost: going from 8 to 5 pops slots 5, 6 and 7 at x =
    // 380, 410 and 440. A rise runs nothing.
    if (Pirates* engine = currentEngine())
        for (std::int32_t i = blocks; i < m_count; ++i)
            engine->callScriptAtScreenPosition(meterBarrelPopped, slotPosition(static_cast<unsigned>(i)), true);
    // The count is stored even without an engine, so pops that were missed are not replayed later.
    m_count = blocks;
}

void BarrelMeter::render(video::Canvas& canvas) {
    static const Symbol barrelSmall(u"barrelSmall");
    static const Symbol barrelSmallStroke(u"barrelSmallStroke");
    KorveldDatabase* database = db();
    if (!database || m_count <= 0) return;
    Billboard2D barrel(database, barrelSmall);
    Billboard2D stroke(database, barrelSmallStroke);
    // The stroke's own colour is multiplied by the tint; the tint's alpha of 1 leaves the stroke's
    // alpha as it was.
    Color tint = stroke.initialColor();
    tint *= strokeColor(m_count);
    stroke.setInitialColor(tint);
    // Both billboards are built once and moved from slot to slot.
    for (std::int32_t i = 0; i < m_count; ++i) {
        const math::Vector2D at = slotPosition(static_cast<unsigned>(i));
        barrel.setPosition(at);
        barrel.render(canvas);
        stroke.setPosition(at);
        stroke.render(canvas);
    }
}

}  // namespace pirates
