#pragma once
// waterWords::BonusWord: the bonus rounds of a normal word level (not a
// challenge level, tutorial off). From time to time a mermaid and a fish
// present, over a scrim at the foot of the window, a round that asks for one
// special word; the player's next new word that answers it wins the round,
// and the level counts that word as a bonus word. Kinds:
//   0 riddle      the answer of a riddle (or one of its alternates); the
//                 answer is laid into the grid, its letters stay hidden
//   1 scramble    any word of exactly the shown letters, shown scrambled
//   2 blanks      a word of the shown length agreeing with the shown letters,
//                 a third of them blank
//   3 speed find  the shown word before the clock ("bonusTimeLimit") runs out
//   4 long        any word of 6 letters or more
// The first round of a level is a riddle; later ones come "bonusCountdown"
// seconds after the last left, of a kind drawn by weight (scramble 20 %,
// blanks 30 %, speed find 40 %, long 10 %). Kinds 1 to 3 take a word of the
// grid that the level has not found yet. A round with nothing to ask (no
// riddle, no suitable word) does not start; another is tried the next frame.
//
// States: 0 waiting, 1 entering (2 s), 2 active, 3 won (2 s), 4 leaving (2 s).
// Reaching the level's goal makes an active round leave. The engine script
// "bonusTimeExpired" runs when a speed find's time is up. The hint letters
// (HintLetter) are drawn in the fonts "fontNoSnap" and "fontBigNoSnap".

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "sceneItems/Character2D.h"
#include "sceneItems/Clock.h"
#include "string/XString.h"
#include "text/RichText.h"
#include "video/Renderable.h"

namespace waterWords {

class Level;
class WaterWords;

class HintLetter : public video::Renderable, public math::Spatial2D {
public:
    enum State : std::int32_t { HIDDEN = 0, REVEALED = 1 };
    static constexpr float FLIGHT_TIME = 1.0f;

    HintLetter(char16_t letter, std::int32_t kind, const math::Vector2D& start, const math::Vector2D& end);

    void update(float step) override;
    void render(video::Canvas& canvas) override;
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    char16_t letter() const { return m_letter; }
    const math::Vector2D& start() const { return m_start; }
    void setStart(const math::Vector2D& start) { m_start = start; }
    const math::Vector2D& end() const { return m_end; }
    bool isBlank() const { return m_blank; }
    void setBlank(bool blank) { m_blank = blank; }
    // Drawn while the round runs: scrambled and speed-find letters, and the
    // letters of a blanks round that are not blank.
    bool isShownWhileHidden() const;
    // Whether a scrambled letter hops over (true) or under the others.
    bool hopsUp() const;

private:
    std::int32_t m_state = HIDDEN;
    float m_stateTime = 0.0f;
    std::int32_t m_kind;
    char16_t m_letter;
    math::Vector2D m_start;
    math::Vector2D m_end;
    bool m_blank = false;
};

class BonusWord : public video::Renderable {
public:
    enum Kind : std::int32_t { RIDDLE = 0, SCRAMBLE = 1, BLANKS = 2, SPEED_FIND = 3, LONG = 4 };
    enum State : std::int32_t { WAITING = 0, ENTERING = 1, ACTIVE = 2, WON = 3, LEAVING = 4 };
    static constexpr float SHOW_TIME = 2.0f;

    explicit BonusWord(Level& level);
    ~BonusWord() override;

    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // Starts a round of the kind; nothing when it has nothing to ask.
    void beginBonus(std::int32_t kind);
    // Whether the word wins the running round (entering or active); a winning
    // word ends it.
    bool checkWord(const String& word);
    void setState(std::int32_t state);

    // One draw of kinds 1 to 4 by weight.
    static std::int32_t chooseBonusKind();
    // The index in `words` of the word a round of the kind asks for; -1 when
    // none suits (every candidate already found, or none of a suitable length).
    int chooseWord(const std::vector<String>& words, std::int32_t kind) const;

    std::int32_t kind() const { return m_kind; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float countdown() const { return m_countdown; }
    float speedTime() const { return m_speedTime; }
    const String& targetWord() const { return m_targetWord; }
    unsigned clueIndex() const { return m_clueIndex; }
    unsigned hintLetterCount() const { return static_cast<unsigned>(m_hintLetters.size()); }
    const HintLetter& hintLetter(unsigned index) const { return *m_hintLetters[index]; }
    // The hint letters as the row shows them, left to right ('_' for a blank).
    String shownHint() const;
    const video::Clock& clock() const { return m_clock; }
    video::Character2D& mermaid() { return *m_mermaid; }
    video::Character2D& fish() { return *m_fish; }
    video::Character2D& scrim() { return *m_scrim; }
    const text::RichText& instructions() const { return m_instructions; }
    const text::RichText& clueText() const { return m_clueText; }

private:
    WaterWords& engine() const;
    void makeHintLetters(const String& word);
    void scramble();
    void blank();
    void setInstructions(const char16_t* key, float width);
    void playAction(const char16_t* action);
    static void drawCentred(video::Canvas& canvas, text::RichText& text, const math::Vector2D& centre);

    Level& m_level;
    std::int32_t m_kind;
    std::int32_t m_state = 5;
    float m_stateTime = 0.0f;
    std::unique_ptr<video::Character2D> m_mermaid;
    std::unique_ptr<video::Character2D> m_fish;
    std::unique_ptr<video::Character2D> m_scrim;
    float m_countdown = 0.0f;
    text::RichText m_title;
    text::RichText m_instructions;
    text::RichText m_clueText;
    float m_speedTime = 0.0f;
    String m_targetWord;
    std::vector<std::unique_ptr<HintLetter>> m_hintLetters;
    unsigned m_clueIndex = 0;
    video::Clock m_clock;
};

}  // namespace waterWords
