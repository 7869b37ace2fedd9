/*
 * Runs the key-word part of a challenge level: each earned letter becomes a KeyLetter that waits,
 * flies from the tile's window pixel to its slot and settles, and the chest turns its lock one
 * step for each settled letter. TreasureChest::update advances every letter first, so the settled
 * count behind the lock's target angle is current in the same frame. The lock then moves toward
 * that angle and glows while it turns. Once all slots hold settled letters and the lock sits
 * within 1 degree of the target, the chest goes LOCKED, CRACKING, OPEN. Both classes share the
 * engine pointer only to convert points and spawn scripts, and each checks it for null.
 */
#include "WaterWords/source/TreasureChest.h"

#include <algorithm>
#include <cmath>

#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsDrawing.h"
#include "math/Interpolation.h"
#include "video/Canvas.h"

namespace waterWords {

// ---- the key letter ------------------------------------------------------------------------------------

KeyLetter::KeyLetter(WaterWords* engine, char16_t letter, const math::Vector2D& from, const math::Vector2D& to)
    : m_engine(engine), m_letter(letter), m_from(from), m_to(to) {
    // Placing the letter at its start point here means a frame drawn before the first update
    // already shows it over the tile.
    setPosition(from);
}

void KeyLetter::setState(std::int32_t state) {
    static const Symbol KEY_LETTER_INSERTED(u"keyLetterInserted");
    if (state == m_state) return;
    m_state = state;
    // Resetting the clock makes each stage time itself from zero; the rest of the frame that
    // caused the change is dropped.
    m_stateTime = 0.0f;
    // The world point under the letter: the script's screen point is the letter's own.
    if (state == SETTLED && m_engine) m_engine->callScriptAt(KEY_LETTER_INSERTED, m_engine->view().screenToWorld(position()));
}

void KeyLetter::update(float step) {
    m_stateTime += step;
    switch (m_state) {
    case WAITING:
        setPosition(m_from);
        // The strict comparison holds the letter for just over WAIT_TIME, and it stays pinned to
        // m_from until then.
        if (m_stateTime > WAIT_TIME) setState(FLYING);
        break;
    case FLYING:
        if (m_stateTime >= FLIGHT_TIME) {
            setState(SETTLED);
        } else {
            // Eased progress runs from 0 to 1: at half the flight time the letter is halfway,
            // moving slowest near both ends.
            const float eased = math::easeInOutCosine(m_stateTime / FLIGHT_TIME);
            setPosition(m_from + math::scaled(m_to - m_from, eased));
        }
        break;
    default: break;
    }
}

void KeyLetter::render(video::Canvas& canvas) {
    static const Symbol STARBURST_GROW(u"starburstGrow");
    static const Symbol STARBURST_ROTATE(u"starburstRotate");
    static const Symbol BUBBLE_GREEN(u"bubbleFullGreen");
    static const Symbol FONT(u"font");
    if (m_state != SETTLED) {
        // The half-alpha tint is pushed and popped so it dims only the starburst, not the bubble
        // and letter drawn after it.
        canvas.pushColor();
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
        // The starburst grows while the letter waits, then rotates during the flight, timed from
        // the current stage's start.
        drawing::skeleton(canvas, m_state == WAITING ? STARBURST_GROW : STARBURST_ROTATE, position(), m_stateTime,
                          math::Vector2D(0.75f, 0.75f));
        canvas.popColor();
    }
    drawing::texture(canvas, BUBBLE_GREEN, position(), nullptr, math::Vector2D(1.0f, 1.0f), 0.0f,
                     Color(1.0f, 1.0f, 1.0f, 1.0f));
    drawing::letter(canvas, m_letter, position(), FONT, Color(0.0f, 0.0f, 0.0f, 1.0f), u"waterWords::KeyLetter::render");
}

// ---- the chest ----------------------------------------------------------------------------------------------

TreasureChest::~TreasureChest() = default;

void TreasureChest::reset() {
    m_keySlots.clear();
    m_keyLetters.clear();
}

void TreasureChest::addKeyLetter(char16_t letter) { m_keySlots.push_back(KeySlot{letter, false}); }

void TreasureChest::keyLetterEarned(char16_t letter, const math::Vector2D& worldPoint) {
    static const Symbol KEY_LETTER_EARNED(u"keyLetterEarned");
    // The search finds the first slot with the letter that is still unearned, so a key word with a
    // repeated letter fills its slots left to right, one per earning.
    const auto slot = std::find_if(m_keySlots.begin(), m_keySlots.end(),
                                   [letter](const KeySlot& kept) { return kept.letter == letter && !kept.earned; });
    if (slot == m_keySlots.end()) return;
    const unsigned index = static_cast<unsigned>(slot - m_keySlots.begin());
    // Without an engine, the world point is used unchanged as the start pixel.
    const math::Vector2D from = m_engine ? m_engine->view().worldToScreen(worldPoint) : worldPoint;
    m_keyLetters.push_back(std::make_unique<KeyLetter>(m_engine, letter, from, slotPosition(index)));
    // The spawned script is not run here; the engine's frame runs it.
    if (m_engine) m_engine->callScriptAt(KEY_LETTER_EARNED, worldPoint);
    slot->earned = true;
}

math::Vector2D TreasureChest::slotPosition(unsigned index) const {
    // Example with 3 slots: index 0 sits at x -35, index 1 at 0 and index 2 at +35 from the chest,
    // all 20 pixels up.
    const float count = static_cast<float>(m_keySlots.size());
    if (m_keySlots.empty()) return position();
    return position() + math::Vector2D(35.0f * static_cast<float>(index) - 35.0f * (count - 1.0f) * 0.5f, -20.0f);
}

float TreasureChest::lockTargetAngle() const {
    if (m_keySlots.empty()) return 0.0f;
    const auto settled = std::count_if(m_keyLetters.begin(), m_keyLetters.end(), [](const auto& letter) {
        return letter->state() == KeyLetter::SETTLED;
    });
    // Example with 4 slots and 2 settled letters: -180 + 45 * 2 = -90 degrees.
    return -180.0f + 180.0f / static_cast<float>(m_keySlots.size()) * static_cast<float>(settled);
}

void TreasureChest::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

void TreasureChest::update(float step) {
    m_stateTime += step;
    bool allSettled = true;
    for (const std::unique_ptr<KeyLetter>& letter : m_keyLetters) {
        letter->update(step);
        if (letter->state() != KeyLetter::SETTLED) allSettled = false;
    }
    const float target = lockTargetAngle();
    // Equal counts mean every slot has been earned, since each earning adds exactly one letter.
    // This check uses the angle from the previous frame.
    if (m_state == LOCKED && m_keyLetters.size() == m_keySlots.size() && allSettled &&
        std::fabs(target - m_lockAngle) <= 1.0f)
        setState(CRACKING);
    const float turn = LOCK_SPEED * step;
    // While more than one step's turn remains, the lock turns at LOCK_SPEED and the glow rises 4
    // per second, full in 0.25 s. Otherwise, including a target below the current angle, it snaps
    // to the target and the glow fades at the same rate.
    if (turn < target - m_lockAngle) {
        m_lockAngle += turn;
        m_glow = std::min(1.0f, m_glow + 4.0f * step);
    } else {
        m_lockAngle = target;
        m_glow = std::max(0.0f, m_glow - 4.0f * step);
    }
    // m_stateTime was reset on entering CRACKING, so OPEN follows OPEN_TIME seconds later.
    if (m_state == CRACKING && m_stateTime >= OPEN_TIME) setState(OPEN);
}

void TreasureChest::render(video::Canvas& canvas) {
    static const Symbol LOCKED_CHEST(u"wordChestLocked");
    static const Symbol CRACKING_CHEST(u"wordChestCracking");
    static const Symbol OPEN_CHEST(u"wordChestOpen");
    static const Symbol LOCK_INNER(u"lockInner");
    static const Symbol LOCK_INNER_GLOW(u"lockInnerGlow");
    static const Symbol KEY_SLOT(u"keySlot");
    const Symbol chest = m_state == LOCKED ? LOCKED_CHEST : m_state == CRACKING ? CRACKING_CHEST : OPEN_CHEST;
    drawing::skeleton(canvas, chest, position(), m_stateTime);
    if (m_state == LOCKED) {
        // The lock's inner part is drawn only while locked, at a fixed offset from the chest,
        // rotated by the current lock angle.
        const math::Vector2D lock = position() + math::Vector2D(4.0f, 61.0f);
        const math::Vector2D scale(1.25f, 1.25f);
        drawing::billboard(canvas, LOCK_INNER, lock, scale, nullptr, m_lockAngle);
        if (m_glow > 0.0f)
            drawing::billboard(canvas, LOCK_INNER_GLOW, lock, scale, nullptr, m_lockAngle, Color(1.0f, 1.0f, 1.0f, m_glow));
    }
    const math::Vector2D slotSize(40.0f, 40.0f);
    // The slots are drawn before the letters, so letters that have arrived lie on top of them.
    for (unsigned i = 0; i < m_keySlots.size(); ++i)
        drawing::texture(canvas, KEY_SLOT, slotPosition(i), &slotSize, math::Vector2D(1.0f, 1.0f), 0.0f,
                         Color(1.0f, 1.0f, 1.0f, 1.0f));
    for (const std::unique_ptr<KeyLetter>& letter : m_keyLetters) letter->render(canvas);
}

}  // namespace waterWords
