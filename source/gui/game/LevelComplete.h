#pragma once
// GUI::LevelComplete: the widget of a minigame's level-complete page. On the
// action "enter" it pays the level's sand dollars (the engine's earnings and
// the level's bonus) into the current profile and plays its sequence:
//
//   0  the scrim animates in, the splash text grows and fades (3 s)
//   1  the dialog frame enters with the level's character celebrating
//   2  the statistics are revealed and counted; "continue", "chooseAnotherGame"
//      and "shop" show
//   3  waits (the page "shopInstructions" opens until the player has the flag
//      "taskIconUnlocked")
//   4  the statistics leave
//   5  the character speaks the current task's line for this level
//   6  waits, "ok" shows
//   7  the dialog leaves; the task's next level line becomes current
//
// Dictionary form: the widget's keys, then "stats" (an array of row
// dictionaries: "stat" symbol, "label" string; at most three rows show),
// "splashText", "splashFormat" (a text style), "title" and "action" (its
// "method": 'enter, 'continue, 'ok). "continue" goes to step 4 when the
// character has a line, else it ends like "ok": step 7, then the procedure
// "openGameMapNextLevel". Before the first "enter" the widget neither moves
// nor draws.
//
// The page holds the widgets "interface" (moved aside for wide characters),
// "continue", "chooseAnotherGame", "shop" and "ok"; of the page's widgets the
// display draws only "interface" and "ok". Framework procedures it runs:
// "playLevelCompleteJingle", "buildLevelTitleAndSubtitle" (stage label and
// place in the stage pushed, counted from 0; leaves the subtitle),
// "openGameMapNextLevel", "levelCompleteSandDollarCountUp",
// "levelCompleteSandDollarBonus", "buildCocoBowlScoreReport" (score and
// record pushed) and the engine's "comboLabel" (the combo pushed).

#include <cstdint>
#include <memory>

#include "container/Vector.h"
#include "gui/Widget.h"
#include "math/Spatial2D.h"
#include "sceneItems/Character2D.h"
#include "sceneItems/Spark.h"
#include "string/XString.h"
#include "text/RichText.h"
#include "text/TextStyle.h"
#include "video/RenderGroup.h"
#include "video/Renderable.h"

namespace GUI {

class Button;

class LevelComplete : public Widget {
public:
    // The step before the first "enter".
    static constexpr std::int32_t NOT_ENTERED = 8;

    class Stats;

    // One row of the statistics: a label and the value of its kind.
    class LabeledStat : public video::Renderable, public math::Spatial2D {
    public:
        enum Kind : std::int32_t {
            SAND_DOLLARS_EARNED = 0,
            SAND_DOLLARS_CURRENT = 1,
            CASCADE_BIGGEST_COMBO = 2,
            LANE_SCORE_AND_RECORD = 3,
            LANE_BONUS = 4,
            CUSTOMERS_TOTAL = 5,
            CUSTOMERS_HAPPY = 6,
            CUSTOMERS_LOST = 7,
            PARLOUR_RATING = 8,
            BIGGEST_SCHOOL = 9,
            FISH_DISCARDED = 10,
            FIRING_ACCURACY = 11,
            SHIPS_SUNK = 12,
            BARRELS = 13,
            RAFT_RATING = 14,
            PUFFER_POPPER_BIGGEST_COMBO = 15,
            STONE_STACKER_BIGGEST_COMBO = 16,
            AVERAGE_WORD_LENGTH = 17,
            BEST_WORD = 18,
            BONUS_WORDS = 19,
            NONE = 20,
        };

        explicit LabeledStat(Stats* owner) : m_owner(owner) {}

        // "stat" (symbol) and "label" (string).
        void read(const bang::Dictionary& dictionary);
        void update(float step) override;
        void render(video::Canvas& canvas) override;
        // Hiding sets the shown time back to 0.
        void setShown(bool shown);
        bool isShown() const { return m_shown; }
        std::int32_t kind() const { return m_kind; }
        const String& label() const { return m_label; }
        // The kind's value as shown; empty for a kind without text.
        String valueText() const;
        // The kind's rating drawn as stars (kinds 8 and 17); 0 for the others.
        float rating() const;
        // The height the row takes in the list.
        float height() const;

    private:
        Stats* m_owner;
        std::int32_t m_kind = NONE;
        String m_label;
        bool m_shown = false;
        float m_shownTime = 0.0f;
    };

    // The rows of the level's statistics; counts the sand dollars up and pays
    // the bonus out as coins flying to the total. The row "sandDollarsEarned"
    // counts the engine's earnings, then takes in the bonus as it is paid:
    // in the end it shows all the level paid, what the total rose by.
    class Stats : public video::Renderable, public video::SparkListener {
    public:
        static constexpr std::int32_t DONE = 10;
        static constexpr unsigned SHOWN_ROWS = 3;

        Stats();
        ~Stats() override;
        Stats(const Stats&) = delete;
        Stats& operator=(const Stats&) = delete;

        // An array of row dictionaries; anything else leaves no rows. An empty
        // list is done at once.
        void read(const bang::Token& list);
        // From phase 0, counting from `baseSandDollars` (the profile's amount
        // before the level's payment) the earnings and the bonus the level
        // paid: what the page shows is what the player got, whatever the
        // engine counts after the payment.
        void start(std::uint32_t baseSandDollars, std::uint32_t earned, std::uint32_t bonus);
        // As above, with the running engine's earnings and its level's bonus.
        void start(std::uint32_t baseSandDollars);
        // Every row hidden.
        void reset();
        bool isDone() const { return m_phase == DONE; }
        void setVisible(bool visible) { m_visible = visible; }
        bool isVisible() const { return m_visible; }

        void update(float step) override;
        void render(video::Canvas& canvas) override;
        void sparkArrived(video::Spark& spark) override;

        std::int32_t phase() const { return m_phase; }
        float phaseTime() const { return m_phaseTime; }
        unsigned rowCount() const { return m_entries.size(); }
        LabeledStat* row(unsigned index) const { return index < m_entries.size() ? m_entries.get(index) : nullptr; }
        std::uint32_t baseSandDollars() const { return m_baseSandDollars; }
        std::uint32_t shownSandDollars() const { return m_shownSandDollars; }
        std::uint32_t shownEarned() const { return m_shownEarned; }
        std::uint32_t shownBonus() const { return m_shownBonus; }
        // What the level paid, as counted.
        std::uint32_t earned() const { return m_earned; }
        std::uint32_t bonus() const { return m_bonus; }
        const video::SparkSystem& sparks() const { return m_sparks; }

    private:
        void setPhase(std::int32_t phase);
        void deleteRows();
        void countEarnings(float step);
        void countTotal(float step);
        void payBonus(float step);

        std::int32_t m_phase = 0;
        float m_phaseTime = 0.0f;
        container::Vector<LabeledStat*> m_entries;
        bool m_visible = true;
        std::uint32_t m_baseSandDollars = 0;
        std::uint32_t m_shownSandDollars = 0;
        std::uint32_t m_shownEarned = 0;
        std::uint32_t m_shownBonus = 0;
        std::uint32_t m_earned = 0;
        std::uint32_t m_bonus = 0;
        video::SparkSystem m_sparks;
    };

    // The level's title and, below it, its stage and place.
    class Title : public video::Renderable {
    public:
        void render(video::Canvas& canvas) override;

        String m_titleText;
        String m_subtitleText;
        bool m_visible = true;
    };

    // The balloon in which the character speaks, its text revealed as typed.
    class TextBalloon : public video::Renderable {
    public:
        static constexpr float WIDTH = 500.0f;
        static constexpr float HEIGHT = 180.0f;

        TextBalloon();
        void update(float step) override;
        void render(video::Canvas& canvas) override;
        // Reveals from the beginning.
        void start();
        void setText(const String& markup);
        bool hasText() const;

        text::RichText m_text;
        std::int32_t m_tailSide;
        float m_tailPosition = 0.0f;
        bool m_shown = true;
        bool m_finished = false;
    };

    LevelComplete();
    ~LevelComplete() override;

    void update(float seconds) override;
    void render(video::Canvas& canvas) override;
    void registerWithPage() override;
    void read(const bang::Dictionary& dictionary) override;

    std::int32_t step() const { return m_state; }
    float stepTime() const { return m_stateTime; }
    float time() const { return m_time; }
    const video::Character2D* character() const { return m_character.get(); }
    const video::Character2D& dialog() const { return *m_dialog; }
    const Title& title() const { return m_title; }
    const Stats& stats() const { return m_stats; }
    const TextBalloon& balloon() const { return m_textBalloon; }
    const String& splashText() const { return m_splashText; }
    // The splash text's scale and alpha at the time since "enter".
    static void splashScaleAndAlpha(float time, float& scale, float& alpha);

private:
    void begin();
    void setStep(std::int32_t step);
    void openGameMapNextLevel();
    void showButtons(bool shown);
    void buildSubtitle();
    // The page's widget of that name; null outside a page.
    Widget* findInPage(Symbol name);
    // The profile's amount before this level's payment and the payment's
    // parts, the engine's earnings and the level's bonus: kept at "enter".
    std::uint32_t m_baseSandDollars = 0;
    std::uint32_t m_paidEarnings = 0;
    std::uint32_t m_paidBonus = 0;

    std::int32_t m_state = NOT_ENTERED;
    float m_stateTime = 0.0f;
    float m_time = 0.0f;
    std::unique_ptr<video::Character2D> m_character;
    // Built on the definitions as they stand, again at every "enter" (the
    // definitions may have been refilled since).
    std::unique_ptr<video::Character2D> m_dialog;
    Title m_title;
    Stats m_stats;
    TextBalloon m_textBalloon;
    String m_splashText;
    text::TextStyle m_splashStyle;
    Widget* m_interface = nullptr;
    Button* m_continueButton = nullptr;
    Button* m_chooseAnotherGameButton = nullptr;
    Button* m_shopButton = nullptr;
    Button* m_okButton = nullptr;
    video::RenderGroup m_renderGroup;
};

}  // namespace GUI
