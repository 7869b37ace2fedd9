/*
 * Runs the bonus rounds of a word level and the row of hint letters each round shows. BonusWord
 * moves through its states in update, once per frame. The WAITING countdown calls beginBonus,
 * which picks a riddle or grid word, builds the HintLetter row through makeHintLetters (then
 * scramble or blank) and enters. checkWord decides whether a submitted word wins and sets WON,
 * which reveals every letter. Each HintLetter keeps its own state and clock, and once revealed it
 * flies from its start to its end point over FLIGHT_TIME. Render fades the round's text and
 * letters in and out with the entering and leaving states.
 */
#include "WaterWords/source/BonusWord.h"

#include <algorithm>
#include <cmath>

#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsDrawing.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "bang/ScriptManager.h"
#include "error/ErrorReport.h"
#include "math/Interpolation.h"
#include "math/Random.h"
#include "minigame/WeightedTable.h"
#include "video/Canvas.h"

namespace waterWords {

namespace {

// Passes of the scramble before it settles for the first exchange that shows.
constexpr unsigned SCRAMBLE_PASSES = 1000;

const Color BONUS_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

// ---- the hint letter ------------------------------------------------------------------------------------

HintLetter::HintLetter(char16_t letter, std::int32_t kind, const math::Vector2D& start, const math::Vector2D& end)
    : m_kind(kind), m_letter(letter), m_start(start), m_end(end) {
    // The letter sits at its start until it is revealed; update moves it only in the REVEALED
    // state.
    setPosition(start);
}

void HintLetter::setState(std::int32_t state) {
    // Setting the same state again keeps the clock running, so a repeated reveal does not restart
    // the flight.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

bool HintLetter::isShownWhileHidden() const {
    return m_kind == BonusWord::SCRAMBLE || m_kind == BonusWord::SPEED_FIND || (m_kind == BonusWord::BLANKS && !m_blank);
}

bool HintLetter::hopsUp() const {
    // The generator is seeded with the letter's code, so the answer is the same on every frame of
    // a flight and one letter's arc never flips sides midway.
    math::Random generator(static_cast<std::uint32_t>(m_letter));
    return generator.nextFloat(0.0f, 1.0f) < 0.5f;
}

void HintLetter::update(float step) {
    m_stateTime += step;
    if (m_state != REVEALED) return;
    // Once FLIGHT_TIME has passed, the letter is pinned to its end point.
    if (m_stateTime > FLIGHT_TIME) {
        setPosition(m_end);
        return;
    }
    const float t = m_stateTime / FLIGHT_TIME;
    // t runs from 0 to 1, and the cosine ease starts and ends slowly.
    math::Vector2D offset = math::scaled(m_end - m_start, math::easeInOutCosine(t));
    if (m_kind == BonusWord::SCRAMBLE) {
        // The hop is zero at both ends and peaks at mid-flight: t = 0.5 gives sin(pi/2)*10 = 10
        // pixels, above or below as hopsUp says.
        const float hop = std::sin(3.14159265f * t) * 10.0f;
        offset.y += hopsUp() ? hop : -hop;
    }
    setPosition(m_start + offset);
}

void HintLetter::render(video::Canvas& canvas) {
    static const Symbol FONT_NO_SNAP(u"fontNoSnap");
    static const Symbol FONT_BIG_NO_SNAP(u"fontBigNoSnap");
    // While hidden, shown letters use the small font and blanks show an underscore; riddle letters
    // are not drawn at all, since they are neither shown nor blanks.
    if (m_state == HIDDEN) {
        if (isShownWhileHidden())
            drawing::character(canvas, m_letter, position(), FONT_NO_SNAP, BONUS_WHITE);
        else if (m_kind == BonusWord::BLANKS && m_blank)
            drawing::character(canvas, u'_', position(), FONT_NO_SNAP, BONUS_WHITE);
        return;
    }
    // u reaches 1 half a second after the reveal. The small letter fades out while growing to
    // 1.25, and the big letter fades in from 0.75 to 1 scale. At 0.25 s, u = 0.5, so the big
    // letter has alpha 0.5 and scale 0.875.
    const float u = std::min(m_stateTime / 0.5f, 1.0f);
    if (isShownWhileHidden())
        drawing::character(canvas, m_letter, position(), FONT_NO_SNAP,
                           Color(1.0f, 1.0f, 1.0f, math::interpolateEaseIn(1.0f, 0.0f, u)), 1.0f + 0.25f * u);
    drawing::character(canvas, m_letter, position(), FONT_BIG_NO_SNAP, Color(1.0f, 1.0f, 1.0f, u), 0.75f + 0.25f * u);
}

// ---- the bonus word ----------------------------------------------------------------------------------------

BonusWord::BonusWord(Level& level) : m_level(level), m_kind(math::random() % 5) {
    static const Symbol MERMAID(u"mermaid");
    static const Symbol FISH(u"fish");
    static const Symbol SCRIM(u"scrim");
    static const Symbol CLOCK_SIGN(u"clockSignTimesUp");
    static const Symbol BONUS_TITLE(u"bonusTitle");
    static const Symbol FONT(u"font");
    static const Symbol FONT_SMALL(u"fontSmall");
    WaterWords& words = engine();
    m_mermaid = std::make_unique<video::Character2D>(words.character2DDefinition(MERMAID));
    m_fish = std::make_unique<video::Character2D>(words.character2DDefinition(FISH));
    m_scrim = std::make_unique<video::Character2D>(words.character2DDefinition(SCRIM));
    m_mermaid->setPosition(100.0f, 480.0f);
    m_fish->setPosition(600.0f, 540.0f);
    m_scrim->setPosition(390.0f, 540.0f);
    m_clock.setClosedSign(CLOCK_SIGN);
    m_title.setAlignment(text::RichText::ALIGN_CENTER);
    m_title.setText(words.string(BONUS_TITLE));
    m_instructions.setAlignment(text::RichText::ALIGN_CENTER);
    m_instructions.style().setFont(db(), FONT_SMALL);
    m_instructions.style().setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    m_instructions.setWrapWidth(330.0f);
    m_clueText.setAlignment(text::RichText::ALIGN_CENTER);
    m_clueText.style().setFont(db(), FONT);
    m_clueText.setWrapWidth(330.0f);
    // m_state starts at 5, outside the State values, so this call passes setState's same-state
    // check and runs the WAITING setup.
    setState(WAITING);
}

BonusWord::~BonusWord() = default;

WaterWords& BonusWord::engine() const { return static_cast<WaterWords&>(m_level.engine()); }

// Characters without a definition are skipped.
void BonusWord::playAction(const char16_t* action) {
    const Symbol name(action);
    for (video::Character2D* character : {m_mermaid.get(), m_fish.get(), m_scrim.get()})
        if (character->definition()) character->setAction(name);
}

void BonusWord::setState(std::int32_t state) {
    static const Symbol BONUS_ENTER(u"bonusEnter");
    // Re-entering the current state leaves the clock and the character actions alone.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    case WAITING:
        // Every return to WAITING restarts the countdown to the next round and drops the previous
        // round's letters.
        m_countdown = options().bonusCountdown;
        m_mermaid->setVisible(false);
        m_fish->setVisible(false);
        m_scrim->setVisible(false);
        m_hintLetters.clear();
        break;
    case ENTERING:
        m_mermaid->setVisible(true);
        m_fish->setVisible(true);
        m_scrim->setVisible(true);
        playAction(u"enter");
        break;
    case ACTIVE:
        engine().tutorialEvent(BONUS_ENTER);
        playAction(u"wait");
        break;
    case WON:
        playAction(u"celebrate");
        // Winning reveals every letter, which starts each one's flight to its end point.
        for (const std::unique_ptr<HintLetter>& letter : m_hintLetters) letter->setState(HintLetter::REVEALED);
        break;
    case LEAVING: playAction(u"exit"); break;
    default: break;
    }
}

// RIDDLE is not in the table, so the rounds that update starts through this draw are never
// riddles. The weights sum to 5, so blanks, for example, comes 1.5/5 of the time.
std::int32_t BonusWord::chooseBonusKind() {
    minigame::WeightedTable<int> kinds;
    kinds.addWeight(SCRAMBLE, 1.0f);
    kinds.addWeight(BLANKS, 1.5f);
    kinds.addWeight(SPEED_FIND, 2.0f);
    kinds.addWeight(LONG, 0.5f);
    return kinds.choose();
}

int BonusWord::chooseWord(const std::vector<String>& words, std::int32_t kind) const {
    // Buckets of 3, 4, 5, 6, and 7 or more letters, each in the order of the words.
    std::vector<int> buckets[5];
    // Words shorter than 3 letters are skipped; a 9-letter word lands in bucket min(9,7)-3 = 4.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const unsigned length = words[i].numChars();
        if (length < 3) continue;
        buckets[std::min(length, 7u) - 3].push_back(static_cast<int>(i));
    }
    // A random candidate taken out of the bucket: its index when not found yet, -1 otherwise.
    auto pick = [&](int bucketIndex) -> int {
        std::vector<int>& bucket = buckets[bucketIndex];
        if (bucket.empty()) return -1;
        // The taken slot is filled with the last entry. Each candidate is therefore drawn at most
        // once, and the bucket shrinks on every call whether the word was found or not.
        const std::size_t at = static_cast<std::size_t>(math::random()) % bucket.size();
        const int candidate = bucket[at];
        bucket[at] = bucket.back();
        bucket.pop_back();
        return m_level.indexOfFoundWord(words[static_cast<std::size_t>(candidate)]) < 0 ? candidate : -1;
    };
    constexpr int THREE = 0, FOUR = 1, FIVE = 2, SIX = 3, SEVEN = 4;
    // A long round takes only 6-letter words, then 7-plus-letter words.
    if (kind == LONG) {
        for (int bucket : {SIX, SEVEN})
            while (!buckets[bucket].empty())
                if (const int chosen = pick(bucket); chosen >= 0) return chosen;
        return -1;
    }
    // Every pick takes a candidate out, so each loop ends.
    while (!buckets[SIX].empty() || !buckets[FIVE].empty()) {
        if (const int chosen = pick(SIX); chosen >= 0) return chosen;
        if (const int chosen = pick(FIVE); chosen >= 0) return chosen;
    }
    while (!buckets[FOUR].empty())
        if (const int chosen = pick(FOUR); chosen >= 0) return chosen;
    while (!buckets[SEVEN].empty() || !buckets[THREE].empty()) {
        if (const int chosen = pick(SEVEN); chosen >= 0) return chosen;
        if (const int chosen = pick(THREE); chosen >= 0) return chosen;
    }
    return -1;
}

void BonusWord::setInstructions(const char16_t* key, float width) {
    // The wrap width is set before the text, so the new text wraps at that width.
    m_instructions.setWrapWidth(width);
    m_instructions.setText(engine().string(Symbol(key)));
}

void BonusWord::beginBonus(std::int32_t kind) {
    static const Symbol FONT_SMALL(u"fontSmall");
    WaterWords& words = engine();
    // Kinds outside 0..4, and riddles with no clues, start nothing and leave the state as it was.
    if (kind < RIDDLE || kind > LONG) return;
    if (kind == RIDDLE && words.clues().empty()) return;
    // m_kind is set before the word is chosen. When no unfound word exists, the call returns with
    // m_kind already changed but no round started.
    m_kind = kind;
    if (kind != RIDDLE) {
        std::vector<String> found;
        m_level.findAllWords(found);
        const int chosen = found.empty() ? -1 : chooseWord(found, kind);
        if (chosen < 0) return;
        m_targetWord = found[static_cast<std::size_t>(chosen)];
    }
    m_hintLetters.clear();
    switch (kind) {
    case RIDDLE: {
        // The engine's clue index wraps modulo the clue count, so index 7 with 5 clues gives clue
        // 2. Advancing it makes the next riddle use the following clue.
        m_clueIndex = words.currentClueIndex() % static_cast<unsigned>(words.clues().size());
        words.advanceClueIndex();
        const Clue& clue = words.clues()[m_clueIndex];
        m_targetWord = clue.answer;
        std::vector<math::GridAddress> path;
        // The answer is laid into the grid. If it does not fit, only a warning is logged and the
        // riddle still runs.
        if (!m_level.insertWord(m_targetWord, path))
            error::warning(u"" __FILE__, __LINE__, "waterWords::BonusWord::beginBonus",
                           String(u"Failed to insert clue answer: ") + m_targetWord, false);
        setInstructions(u"bonusRiddle", 330.0f);
        // The riddle's clue text uses the small font, replacing the constructor's "font".
        m_clueText.style().setFont(db(), FONT_SMALL);
        m_clueText.setText(clue.hint);
        makeHintLetters(m_targetWord);
        break;
    }
    case SCRAMBLE:
        setInstructions(u"bonusScramble", 330.0f);
        makeHintLetters(m_targetWord);
        break;
    case BLANKS:
        setInstructions(u"bonusBlanks", 330.0f);
        makeHintLetters(m_targetWord);
        break;
    case SPEED_FIND:
        // The speed-find clock and its elapsed time restart with every round.
        m_speedTime = 0.0f;
        m_clock.setFraction(0.0f);
        setInstructions(u"bonusSpeedFind", 200.0f);
        makeHintLetters(m_targetWord);
        break;
    // Long rounds show no letters until a win builds them from the player's word.
    default: setInstructions(u"bonusLong", 330.0f); break;
    }
    setState(ENTERING);
}

void BonusWord::makeHintLetters(const String& word) {
    m_hintLetters.clear();
    const unsigned count = word.numChars();
    if (count == 0) return;
    // CENTRES and SPACINGS are indexed by m_kind, so m_kind must be 0..4 here.
    static const math::Vector2D CENTRES[] = {{400.0f, 490.0f}, {400.0f, 530.0f}, {400.0f, 530.0f},
                                             {450.0f, 520.0f}, {400.0f, 520.0f}};
    static const float SPACINGS[] = {15.0f, 15.0f, 20.0f, 15.0f, 15.0f};
    const math::Vector2D& centre = CENTRES[m_kind];
    const float spacing = SPACINGS[m_kind];
    // Start points are spaced by the kind's spacing and end points 20 apart, both centred on
    // centre.x. For five scramble letters (spacing 15, half 2), starts are x 370, 385 … 430 and
    // ends are 360, 380 … 440.
    const float half = static_cast<float>(count - 1) * 0.5f;
    for (unsigned i = 0; i < count; ++i) {
        const math::Vector2D start(centre.x - half * spacing + static_cast<float>(i) * spacing, centre.y);
        const math::Vector2D end(centre.x - half * 20.0f + static_cast<float>(i) * 20.0f, centre.y);
        m_hintLetters.push_back(std::make_unique<HintLetter>(word.charAt(i), m_kind, start, end));
    }
    // Scrambling and blanking run only after the whole row exists, since both pick among all the
    // letters.
    if (m_kind == SCRAMBLE) scramble();
    if (m_kind == BLANKS) blank();
}

void BonusWord::scramble() {
    const std::size_t count = m_hintLetters.size();
    bool mixed = false;
    // A word made of one repeated letter, or a single letter, has no exchange that shows, so it is
    // left unscrambled. This check also ensures count is at least 2 below.
    for (std::size_t i = 1; i < count && !mixed; ++i) mixed = m_hintLetters[i]->letter() != m_hintLetters[0]->letter();
    if (!mixed) return;
    // An exchange swaps start and current position, not the letters or their end points. The row
    // looks scrambled, yet each letter still flies back to its word position on reveal. It returns
    // whether the two letters differ.
    auto exchange = [this](std::size_t a, std::size_t b) {
        HintLetter& first = *m_hintLetters[a];
        HintLetter& second = *m_hintLetters[b];
        const math::Vector2D start = first.start();
        const math::Vector2D at = first.position();
        first.setStart(second.start());
        first.setPosition(second.position());
        second.setStart(start);
        second.setPosition(at);
        return first.letter() != second.letter();
    };
    // Each pass pairs off random distinct indices, and it counts once any pair held different
    // letters.
    for (unsigned pass = 0; pass < SCRAMBLE_PASSES; ++pass) {
        bool shows = false;
        std::vector<std::size_t> pool(count);
        for (std::size_t i = 0; i < count; ++i) pool[i] = i;
        auto take = [&pool]() {
            const std::size_t at = static_cast<std::size_t>(math::random()) % pool.size();
            const std::size_t index = pool[at];
            pool[at] = pool.back();
            pool.pop_back();
            return index;
        };
        while (pool.size() > 1) {
            const std::size_t a = take();
            const std::size_t b = take();
            if (exchange(a, b)) shows = true;
        }
        // With an odd count, the leftover index swaps with 0, or with 1 when it is 0 itself.
        if (pool.size() == 1) {
            const std::size_t left = pool[0];
            if (exchange(left, left == 0 ? 1 : 0)) shows = true;
        }
        if (shows) return;
    }
    // The generator kept pairing equal letters: the first two different ones change places.
    for (std::size_t i = 1; i < count; ++i)
        if (exchange(0, i)) return;
}

void BonusWord::blank() {
    const std::size_t count = m_hintLetters.size();
    std::vector<std::size_t> remaining(count);
    for (std::size_t i = 0; i < count; ++i) remaining[i] = i;
    // count/3 distinct letters become blank, rounded down: 7 letters give 2 blanks, 3 give 1, and
    // 2 give none.
    for (std::size_t made = 0; made < count / 3 && !remaining.empty(); ++made) {
        const std::size_t at = static_cast<std::size_t>(math::random()) % remaining.size();
        m_hintLetters[remaining[at]]->setBlank(true);
        remaining[at] = remaining.back();
        remaining.pop_back();
    }
}

bool BonusWord::checkWord(const String& word) {
    // Words arriving while waiting, won or leaving never win.
    if (m_state != ENTERING && m_state != ACTIVE) return false;
    const unsigned length = word.numChars();
    bool wins = false;
    switch (m_kind) {
    case RIDDLE: {
        // A stored index past the end of the clue list, as with an empty list, never wins.
        if (m_clueIndex >= engine().clues().size()) break;
        const Clue& clue = engine().clues()[m_clueIndex];
        wins = word == clue.answer ||
               std::any_of(clue.alternates.begin(), clue.alternates.end(),
                           [&word](const String& alternate) { return word == alternate; });
        break;
    }
    case SCRAMBLE: {
        // Any anagram of the shown letters wins because sorted copies are compared: "tab" matches
        // a row showing b, a, t.
        if (length != m_hintLetters.size()) break;
        std::u16string shown, given;
        for (const std::unique_ptr<HintLetter>& letter : m_hintLetters) shown.push_back(letter->letter());
        for (unsigned i = 0; i < length; ++i) given.push_back(word.charAt(i));
        std::sort(shown.begin(), shown.end());
        std::sort(given.begin(), given.end());
        wins = shown == given;
        break;
    }
    case BLANKS:
        if (length != m_hintLetters.size()) break;
        wins = true;
        // Letters are compared by index, which is the word's order since blank never reorders
        // them; a blank accepts any letter at its place.
        for (unsigned i = 0; i < length && wins; ++i)
            wins = m_hintLetters[i]->isBlank() || m_hintLetters[i]->letter() == word.charAt(i);
        break;
    case SPEED_FIND: wins = word == m_targetWord; break;
    // A long round wins with six letters or more.
    default: wins = length > 5; break;
    }
    if (!wins) return false;
    // Blanks and long rounds rebuild the row from the winning word, so the letters revealed by WON
    // are the ones the player typed.
    if (m_kind == BLANKS || m_kind == LONG) makeHintLetters(word);
    setState(WON);
    return true;
}

void BonusWord::update(float step) {
    static const Symbol BONUS_TIME_EXPIRED(u"bonusTimeExpired");
    m_stateTime += step;
    switch (m_state) {
    case WAITING:
        m_countdown -= step;
        // The countdown keeps falling below zero while the level is not in PLAY or a tutorial is
        // active. When beginBonus starts nothing, the state stays WAITING and the attempt repeats
        // next frame.
        if (m_countdown <= 0.0f && m_level.state() == Level::PLAY && m_level.tutorial().isInactive())
            beginBonus(chooseBonusKind());
        break;
    case ENTERING:
        if (m_stateTime > SHOW_TIME) setState(ACTIVE);
        break;
    case ACTIVE: {
        // Speed-find time counts only while ACTIVE, not during the entrance.
        if (m_kind == SPEED_FIND) {
            m_speedTime += step;
            const float limit = options().bonusTimeLimit;
            // At 15 s of a 30 s limit the fraction is 0.5. A limit of 0 or less shows a full
            // clock, and time is up on the first active frame.
            m_clock.setFraction(limit > 0.0f ? m_speedTime / limit : 1.0f);
            if (m_speedTime >= limit) {
                // The script runs before the round starts leaving.
                engine().runProcedureWith(BONUS_TIME_EXPIRED);
                setState(LEAVING);
            }
        }
        // Reaching the goal also ends a speed find. After an expiry, this second setState(LEAVING)
        // does nothing because of the same-state check.
        if (m_level.state() == Level::GOAL_REACHED) setState(LEAVING);
        break;
    }
    case WON:
        if (m_stateTime > SHOW_TIME) setState(LEAVING);
        break;
    case LEAVING:
        if (m_stateTime > SHOW_TIME) setState(WAITING);
        break;
    default: break;
    }
    // Letters and characters advance on every frame, in every state.
    for (const std::unique_ptr<HintLetter>& letter : m_hintLetters) letter->update(step);
    m_mermaid->update(step);
    m_fish->update(step);
    m_scrim->update(step);
}

String BonusWord::shownHint() const {
    std::vector<const HintLetter*> row;
    for (const std::unique_ptr<HintLetter>& letter : m_hintLetters) row.push_back(letter.get());
    // Sorting by start x gives the on-screen order, since scramble swaps start points rather than
    // vector entries.
    std::sort(row.begin(), row.end(), [](const HintLetter* a, const HintLetter* b) { return a->start().x < b->start().x; });
    String shown;
    for (const HintLetter* letter : row) shown.concat(letter->isBlank() ? u'_' : letter->letter());
    return shown;
}

void BonusWord::drawCentred(video::Canvas& canvas, text::RichText& shown, const math::Vector2D& centre) {
    const math::Rectangle bounds = shown.bounds();
    // The text is placed with its width centred on centre.x and offset by half its height from
    // centre.y; a text 100 pixels wide at x 400 starts at 350.
    shown.setPosition(centre.x - bounds.m_w * 0.5f, centre.y + bounds.m_h * 0.5f);
    shown.render(canvas);
}

void BonusWord::render(video::Canvas& canvas) {
    if (m_state == WAITING) return;
    const math::Vector2D base(400.0f, 550.0f);
    // The scrim is drawn before the colour push, so it is not faded with the rest.
    m_scrim->render(canvas);
    float alpha = 1.0f;
    // While entering, alpha stays 0 for the first second, then rises to 1 at 2 s (1.5 s gives
    // 0.5). While leaving, it falls from 1 to 0 within the first second.
    if (m_state == ENTERING)
        alpha = std::clamp(m_stateTime - 1.0f, 0.0f, 1.0f);
    else if (m_state == LEAVING)
        alpha = std::clamp(1.0f - m_stateTime, 0.0f, 1.0f);
    // Clock, title, instructions, clue and letters are all drawn under the pushed alpha.
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
    if (m_kind == SPEED_FIND) {
        m_clock.setPosition(base.x - 100.0f, base.y - 10.0f);
        m_clock.setScale(math::Vector2D(0.5f, 0.5f));
        m_clock.render(canvas);
    }
    drawCentred(canvas, m_title, math::Vector2D(base.x - 160.0f, base.y + 35.0f));
    const math::Vector2D instructionsAt = m_kind == LONG         ? base
                                          : m_kind == SPEED_FIND ? base + math::Vector2D(50.0f, 5.0f)
                                                                 : base + math::Vector2D(0.0f, 15.0f);
    drawCentred(canvas, m_instructions, instructionsAt);
    if (m_kind == RIDDLE) drawCentred(canvas, m_clueText, math::Vector2D(base.x, base.y - 20.0f));
    for (const std::unique_ptr<HintLetter>& letter : m_hintLetters) letter->render(canvas);
    canvas.popColor();
    // Fish and mermaid are drawn after popColor, on top of the round and unfaded.
    m_fish->render(canvas);
    m_mermaid->render(canvas);
}

}  // namespace waterWords
