/*
 * Pops a matched group's fish, one each time the timer runs out, and sends each fish to the pop's
 * school. Each pop also cracks neighbouring cages and plays a drop sound that rises in pitch. Once
 * no slot is left, the school is finished.
 */
#include "FishSwap/source/MatchPop.h"

#include <algorithm>

#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/School.h"
#include "FishSwap/source/Slot.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "math/Interpolation.h"
#include "math/Random.h"

namespace fishSwap {

MatchPop::MatchPop(School* school, Gem* gem) : m_school(school), m_gem(gem) {}

bool MatchPop::isPending(const Slot* slot) const {
    return std::find(m_slots.begin(), m_slots.end(), slot) != m_slots.end();
}

void MatchPop::update(float step, Level& level) {
    static const Symbol FISH_MATCHED(u"fishMatched");
    static const Symbol SPECIES(u"species");
    static const Symbol WATER_DROP(u"waterDrop2");
    // Once the pop is done, later updates do nothing, so the school is finished only once.
    if (m_done) return;
    m_timer -= step;
    // The timer starts at zero, so the first pop comes on the first update. It is reset to
    // popDelay rather than added to, so any overshoot of the step is dropped.
    if (m_timer <= 0.0f && !m_slots.empty()) {
        m_timer = options().popDelay;
        const int index = math::randomInt(0, static_cast<int>(m_slots.size()) - 1);
        Slot* slot = m_slots[static_cast<std::size_t>(index)];
        m_slots.erase(m_slots.begin() + index);
        // The fish is taken before popFish is called and is then used for the script, the school
        // and the sound's position.
        Fish* fish = slot->fish();
        if (fish) {
            if (FishSwap* engine = currentEngine()) {
                bang::Dictionary arguments;
                arguments.insert(SPECIES, bang::Token(static_cast<float>(fish->type())));
                engine->callScriptAtWorldPositionWith(FISH_MATCHED, fish->position(), true, arguments);
            }
        }
        slot->popFish();
        if (fish) level.addFishToSchool(fish, m_school);
        if (Grid* grid = level.grid()) {
            // Only the four straight directions crack cages, and neighbours still waiting in this
            // pop are skipped.
            for (int direction : {Grid::LEFT, Grid::RIGHT, Grid::UP, Grid::DOWN})
                if (Slot* beside = grid->neighbour(*slot, direction); beside && !isPending(beside))
                    beside->breakCageFromNeighbour();
        }
        // The pitch rises by 0.05 per earlier pop, with a jitter of ±0.1, clamped to 0..3. For
        // example, the fifth pop (m_popped 4) plays between 1.1 and 1.3.
        const float pitch = math::clamp(1.0f + 0.05f * static_cast<float>(m_popped) + 0.2f * math::randomFloat(-0.5f, 0.5f),
                                        0.0f, 3.0f);
        level.playSound(WATER_DROP, fish ? fish->position() : slot->position(), 1.0f, pitch);
        ++m_popped;
    }
    // This is checked on every update, so a pop given no slots finishes its school on its first
    // update without popping anything.
    if (m_slots.empty()) {
        if (m_school) m_school->finish(m_gem);
        m_done = true;
    }
}

}  // namespace fishSwap
