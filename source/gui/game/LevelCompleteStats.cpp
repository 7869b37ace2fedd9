// The statistics of the level-complete display: its rows, the counting of the
// sand dollars and the bonus coins.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "gui/game/LevelComplete.h"
#include "math/Random.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "misc/Log.h"
#include "sceneItems/SandDollar.h"
#include "sceneItems/StarMeter.h"
#include "text/FormattedText.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

// Rows grow from nothing to full size over this time, eased by a half cosine in
// LabeledStat::render.
constexpr float STAT_ROW_GROW_TIME = 0.25f;
// Sand-dollar rows are short one-line rows; every other kind takes STAT_ROW_HEIGHT, with the label
// above the value.
constexpr float STAT_SAND_DOLLAR_ROW_HEIGHT = 32.0f;
constexpr float STAT_ROW_HEIGHT = 70.0f;
constexpr float STAT_STAR_SPACING = 32.0f;
constexpr float STAT_STAR_SIZE = 28.0f;
constexpr float STAT_COUNT_SOUND_GAP = 0.2f;
// While the bonus is paid, at most one coin spark is spawned each STAT_COIN_GAP seconds.
constexpr float STAT_COIN_GAP = 0.1f;

// The three timers keep their values from one level completion to the next.
float g_statEarningsSoundTimer = 0.0f;
float g_statTotalSoundTimer = 0.0f;
float g_statCoinTimer = 0.0f;

// Indexed by LabeledStat::Kind, so the order must match the enum, with exactly NONE entries; a
// "stat" symbol matching none of them leaves the row as NONE.
const char16_t* const STAT_KIND_NAMES[] = {
    u"sandDollarsEarned",   u"sandDollarsCurrent", u"cascadeBiggestCombo", u"laneScoreAndRecord",
    u"laneBonus",           u"customersTotal",     u"customersHappy",      u"customersLost",
    u"parlourRating",       u"biggestSchool",      u"fishDiscarded",       u"firingAccuracy",
    u"shipsSunk",           u"barrels",            u"raftRating",          u"pufferPopperBiggestCombo",
    u"stoneStackerBiggestCombo", u"averageWordLength", u"bestWord",        u"bonusWords",
};

// Null when no minigame engine runs or the engine has no current level; every per-level value
// below then falls back to 0 or empty text.
minigame::MinigameLevel* levelOfRunningMinigame() {
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    return engine ? engine->currentLevel() : nullptr;
}

// The engine's score is what the page counts as the level's earnings.
std::uint32_t levelEarnings() {
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    return engine ? engine->score() : 0u;
}

std::uint32_t levelBonus() {
    const minigame::MinigameLevel* level = levelOfRunningMinigame();
    return level ? level->bonusSandDollars() : 0u;
}

String amountWithSeparators(std::uint32_t amount) {
    String text = string::fromUInt(amount);
    string::insertThousandSeparators(text);
    return text;
}

// One count-up step: ceil(clamp(total, 10, 500) * rate * dt), at least 1.
std::uint32_t countStep(std::uint32_t total, float rate, float step) {
    // Worked numbers at 60 frames a second: total 200 at rate 1.5 gives 200 * 1.5 / 60 = 5 a
    // frame; total 3 is clamped to 10, giving 0.25, so 1; total 100000 is clamped to 500, giving
    // about 8.3, so 9. Totals above 500 therefore take longer than 1 / rate seconds.
    const float per = std::clamp(static_cast<float>(total), 10.0f, 500.0f) * rate * step;
    return std::max<std::uint32_t>(1u, static_cast<std::uint32_t>(std::ceil(per)));
}

// The string a procedure leaves after the values were pushed; empty (one log
// line) when it leaves none.
String runStatLabelProcedure(bang::ScriptManager& scripts, Symbol name, std::initializer_list<float> values) {
    // A procedure that cannot be spawned yields empty text without a log line.
    bang::Interpreter* process = scripts.spawnByName(name);
    if (!process) return String();
    // The values are pushed in list order, so a procedure taking several sees the last one on top.
    for (float value : values) process->push(bang::Token(value));
    const bang::Token result = scripts.runToCompletion(process);
    if (result.type() == bang::TYPE_STRING) return result.string();
    logReportf(u"GUI::LevelComplete::LabeledStat: '%s' left no string", name.toString().text());
    return String();
}

void runStatSoundProcedure(const char16_t* name) {
    // Without a framework no sound procedure runs, and counting goes on silently.
    if (Framework::exists()) Framework::instance()->scriptManager().runProcedure(Symbol(name));
}

// Moves a shown count one step towards its target (the whole in about
// 1 / rate seconds, at least one a frame), with the count-up sound at most
// every STAT_COUNT_SOUND_GAP seconds by the row's own sound timer.
void countStatUp(std::uint32_t& shown, std::uint32_t target, float rate, float step, float& soundTimer) {
    // The min keeps the shown count from passing the target, even when the step overshoots.
    shown = std::min(shown + countStep(target, rate, step), target);
    // The timers start at 0, so the first counting frame already drops below 0 and plays the
    // sound.
    soundTimer -= step;
    if (soundTimer < 0.0f) {
        runStatSoundProcedure(u"levelCompleteSandDollarCountUp");
        soundTimer = STAT_COUNT_SOUND_GAP;
    }
}

// Draws the renderable twice: a shadow 4 pixels down right, then itself.
template <class Drawn>
void drawWithStatShadow(video::Canvas& canvas, Drawn& drawn) {
    canvas.pushMatrix();
    canvas.translateXY(4.0f, -4.0f);
    canvas.pushColor();
    // The colour is multiplied by translucent black, so the first pass draws a darkened silhouette
    // that the second pass covers, except for the offset.
    canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
    drawn.render(canvas);
    canvas.popColor();
    canvas.popMatrix();
    drawn.render(canvas);
}

// floor(r) full stars and, for a fraction, one part filled; 32 apart and
// centred on the point.
void drawStatStars(video::Canvas& canvas, float rating, const math::Vector2D& centre) {
    // Written as !(rating > 0) so that zero, negative and NaN ratings all draw nothing.
    if (!(rating > 0.0f)) return;
    // Example: rating 2.5 gives ceil = 3 stars with fills 1, 1 and 0.5; the count is capped at 64.
    const unsigned count = static_cast<unsigned>(std::min(std::ceil(rating), 64.0f));
    for (unsigned i = 0; i < count; ++i) {
        video::Star star;
        star.setSize(STAT_STAR_SIZE);
        star.setState(video::Star::SHOWN);
        star.setFill(std::min(rating - static_cast<float>(i), 1.0f));
        star.setPosition(
            math::Vector2D(centre.x - (count - 1) * STAT_STAR_SPACING / 2.0f + i * STAT_STAR_SPACING, centre.y));
        drawWithStatShadow(canvas, star);
    }
}

}  // namespace

// ---- one row ----------------------------------------------------------------------------------------

void LevelComplete::LabeledStat::read(const bang::Dictionary& dictionary) {
    static const Symbol STAT(u"stat");
    static const Symbol LABEL(u"label");
    static const char16_t* const WHERE = u"GUI::LevelComplete::LabeledStat::read";
    Symbol stat;
    // The kind is reset only when "stat" is present as a symbol; if it is absent, the row keeps
    // its kind (NONE for a new row).
    if (bang::lookup(dictionary, STAT, bang::TYPE_SYMBOL, stat, WHERE)) {
        m_kind = NONE;
        for (std::int32_t kind = 0; kind < NONE; ++kind)
            if (stat == Symbol(STAT_KIND_NAMES[kind])) m_kind = kind;
    }
    // A missing "label" leaves the previous label; a new row's label stays empty.
    bang::lookup(dictionary, LABEL, bang::TYPE_STRING, m_label, WHERE);
}

void LevelComplete::LabeledStat::update(float step) {
    // Shown time only runs while shown; it drives the grow animation and the coin's turn.
    if (m_shown) m_shownTime += step;
}

void LevelComplete::LabeledStat::setShown(bool shown) {
    m_shown = shown;
    if (!shown) m_shownTime = 0.0f;
}

float LevelComplete::LabeledStat::height() const {
    return m_kind == SAND_DOLLARS_EARNED || m_kind == SAND_DOLLARS_CURRENT ? STAT_SAND_DOLLAR_ROW_HEIGHT
                                                                           : STAT_ROW_HEIGHT;
}

float LevelComplete::LabeledStat::rating() const {
    const minigame::MinigameLevel* level = levelOfRunningMinigame();
    if (!level) return 0.0f;
    // Read from the level's results on each call, so the stars follow the running level.
    if (m_kind == PARLOUR_RATING) return level->results().parlourRating;
    if (m_kind == AVERAGE_WORD_LENGTH) return level->results().averageWordLength;
    return 0.0f;
}

String LevelComplete::LabeledStat::valueText() const {
    // The earned row has empty text while nothing has been counted, and render skips empty text,
    // so its value appears only once counting starts.
    if (m_kind == SAND_DOLLARS_EARNED)
        return m_owner->shownEarned() ? amountWithSeparators(m_owner->shownEarned()) : String();
    // The current total starts at the base amount given to start(), not at 0.
    if (m_kind == SAND_DOLLARS_CURRENT) return amountWithSeparators(m_owner->shownSandDollars());
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    const minigame::MinigameLevel* level = engine ? engine->currentLevel() : nullptr;
    if (!level) return String();
    const minigame::LevelResults& results = level->results();
    switch (m_kind) {
        case CASCADE_BIGGEST_COMBO:
            return runStatLabelProcedure(engine->scriptManager(), Symbol(u"comboLabel"),
                                         {static_cast<float>(results.biggestCombo)});
        case LANE_SCORE_AND_RECORD: {
            if (!Framework::exists()) return String();
            const user::Profile* profile = user::UserManager::currentProfile();
            // Without a profile, the record passed to the report procedure is 100.
            const std::uint32_t record = profile ? profile->cocoBowlRecord(profile->gamePath(engine->name())) : 100u;
            return runStatLabelProcedure(Framework::instance()->scriptManager(), Symbol(u"buildCocoBowlScoreReport"),
                                         {static_cast<float>(results.laneScore), static_cast<float>(record)});
        }
        case LANE_BONUS:
            // The bonus row shows the whole bonus at once; only the sand-dollar rows are counted.
            return String(u"+") + amountWithSeparators(m_owner->bonus());
        case CUSTOMERS_TOTAL:
            return string::fromUInt(results.customersTotal);
        case CUSTOMERS_HAPPY:
            return string::fromUInt(results.customersHappy);
        case CUSTOMERS_LOST:
            return string::fromUInt(results.customersLost);
        case BIGGEST_SCHOOL:
            return string::fromUInt(results.biggestSchool);
        case FISH_DISCARDED:
            return string::fromUInt(results.fishDiscarded);
        case FIRING_ACCURACY: {
            // With no shots the accuracy is 0%.
            const double share = results.shots ? double(results.hits) / double(results.shots) * 100.0 : 0.0;
            // Rounds up, but the tiny epsilon keeps exact quotients from being pushed up by
            // floating-point error: 1 of 3 gives 33.33, so 34%, while 1 of 2 gives 50%.
            return string::fromUInt(static_cast<unsigned>(std::ceil(share - 1e-9))) + String(u"%");
        }
        case SHIPS_SUNK:
            return string::fromUInt(results.shipsSunk);
        case BARRELS:
            return string::fromUInt(results.barrels);
        case RAFT_RATING:
            return results.raftRating;
        case PUFFER_POPPER_BIGGEST_COMBO:
        case STONE_STACKER_BIGGEST_COMBO:
            return string::fromUInt(results.biggestCombo);
        case BEST_WORD:
            return results.bestWord;
        case BONUS_WORDS:
            return string::fromUInt(results.bonusWords);
        default:
            return String();
    }
}

void LevelComplete::LabeledStat::render(video::Canvas& canvas) {
    if (!m_shown) return;
    const float p = std::min(m_shownTime / STAT_ROW_GROW_TIME, 1.0f);
    // Ease: p = 0, 0.5 and 1 give scales 0, 0.5 and 1, so the row starts and ends its growth
    // slowly.
    const float s = (1.0f - std::cos(p * static_cast<float>(M_PI))) / 2.0f;
    canvas.pushMatrix();
    // The position comes from the layout in Stats::read.
    canvas.translateXY(m_position.x, m_position.y);
    canvas.scaleXY(s, s);

    const bool sandDollars = m_kind == SAND_DOLLARS_EARNED || m_kind == SAND_DOLLARS_CURRENT;
    text::FormattedText label(db(), Symbol(u"fontSmall"));
    label.setColor(Color(0.9f, 0.9f, 0.9f, 1.0f));
    label.setText(m_label);
    text::FormattedText value(db(), Symbol(u"font"));
    value.setColor(Color(1.0f, 1.0f, 0.7f, 1.0f));
    value.style().setDropShadow(true);
    value.style().setDropShadowPosition(math::Vector2D(2.0f, -2.0f));
    value.style().setDropShadowColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    const bool stars = m_kind == PARLOUR_RATING || m_kind == AVERAGE_WORD_LENGTH;
    if (!stars) value.setText(valueText());
    // Sand-dollar rows read left to right: the label right-aligned to end at the origin, the coin
    // at x = 30, then the value left-aligned from x = 60.
    if (sandDollars) {
        label.style().setAlignment(math::Vector2D(1.0f, 0.5f));
        value.style().setAlignment(math::Vector2D(0.0f, 0.5f));
        value.setPosition(60.0f, 0.0f);
        label.fitWidth(150.0f, true);
        value.fitWidth(150.0f, true);
    } else {
        // Other rows are centred, with the label 15 above the row's centre and the value 15 below
        // it.
        label.setPosition(0.0f, 15.0f);
        value.setPosition(0.0f, -15.0f);
        label.fitWidth(300.0f, true);
        value.fitWidth(300.0f, true);
    }
    label.render(canvas);

    // While the bonus is paid (Stats phase 9), the value of every non-sand-dollar row pulses in
    // scale between 1 and 1.1.
    const bool pulsing = !sandDollars && m_owner->phase() == 9;
    const float pulse = pulsing ? 1.0f + 0.05f * (std::sin(10.0f * m_owner->phaseTime()) + 1.0f) : 1.0f;
    canvas.pushMatrix();
    canvas.scaleXY(pulse, pulse);
    if (stars)
        drawStatStars(canvas, rating(), math::Vector2D(0.0f, -15.0f));
    else if (value.text().numChars() > 0)
        value.render(canvas);
    canvas.popMatrix();

    if (sandDollars) {
        video::SandDollar coin;
        coin.setPosition(math::Vector2D(30.0f, 0.0f));
        coin.setScale(math::Vector2D(0.5f, 0.5f));
        coin.setDegreesPerTurn(360.0f);
        // The coin's turn follows the row's shown time, so it starts from the same turn each time
        // the row appears.
        coin.setTurn(m_shownTime);
        drawWithStatShadow(canvas, coin);
    }
    canvas.popMatrix();
}

// ---- the rows together --------------------------------------------------------------------------------

LevelComplete::Stats::Stats() { m_sparks.addListener(this); }

// Stats owns its rows: they are created in read and deleted both here and at the next read.
LevelComplete::Stats::~Stats() { deleteRows(); }

void LevelComplete::Stats::deleteRows() {
    while (!m_entries.isEmpty()) delete m_entries.pop();
}

void LevelComplete::Stats::read(const bang::Token& list) {
    deleteRows();
    if (list.type() != bang::TYPE_ARRAY) {
        logReport(u"GUI::LevelComplete::Stats::read: \"stats\" is not an array");
    } else {
        const bang::Array& rows = list.array();
        // The rows stack downwards from y = 10, each one centred in its own height. Example:
        // earned (32), current (32), then a 70-high row give centres at -6, -38 and -89.
        float top = 10.0f;
        for (unsigned i = 0; i < rows.size(); ++i) {
            if (rows.get(i).type() != bang::TYPE_DICT) {
                logReport(u"GUI::LevelComplete::Stats::read: a row that is not a dictionary is skipped");
                continue;
            }
            auto* row = new LabeledStat(this);
            row->read(rows.get(i).dictionary());
            const float h = row->height();
            row->setPosition(math::Vector2D(0.0f, top - h / 2.0f));
            top -= h;
            m_entries.put(row);
        }
    }
    // With no rows the stats count as done, until start() sets the phase back to 0.
    if (m_entries.isEmpty()) m_phase = DONE;
}

void LevelComplete::Stats::start(std::uint32_t baseSandDollars) {
    // Takes the running engine's score and its level's bonus, or 0 for either if there is none.
    start(baseSandDollars, levelEarnings(), levelBonus());
}

void LevelComplete::Stats::start(std::uint32_t baseSandDollars, std::uint32_t earned, std::uint32_t bonus) {
    m_earned = earned;
    m_bonus = bonus;
    m_visible = true;
    m_phase = 0;
    m_phaseTime = 0.0f;
    m_baseSandDollars = baseSandDollars;
    // Counting begins from the base amount, so the total row first shows the amount the profile
    // held before the payment.
    m_shownSandDollars = baseSandDollars;
    m_shownEarned = 0;
    m_shownBonus = 0;
    // Clearing the sparks drops any coins still flying from an earlier completion; the emitter
    // settings are set again on every start.
    m_sparks.clear();
    m_sparks.m_skeletonName = Symbol(u"sandDollarGoldSpinSmallFast");
    m_sparks.setPosition(math::Vector3D(25.0f, -115.0f, 0.0f));
    m_sparks.m_speed = 500.0f;
    m_sparks.m_acceleration = 5.0f;
    m_sparks.m_turnRate = 600.0f;
    m_sparks.m_turnAcceleration = 100.0f;
    m_sparks.m_lineStyle.m_lineWidthStart = 5.0f;
    m_sparks.m_lineStyle.m_lineWidthEnd = 0.0f;
}

void LevelComplete::Stats::reset() {
    // Rows are hidden with their shown time set back to 0, so they grow in again when next
    // revealed.
    for (LabeledStat* row : m_entries) row->setShown(false);
}

void LevelComplete::Stats::setPhase(std::int32_t phase) {
    // Setting the current phase again does nothing, so the phase time is not reset and no extra
    // row is revealed.
    if (phase == m_phase) return;
    m_phase = phase;
    m_phaseTime = 0.0f;
    // Only phases 1, 2 and 5 reveal a row, each time the first hidden one in list order. So at
    // most three rows ever show: rows 0 and 1 before the earnings count, row 2 before the total
    // count.
    if (phase != 1 && phase != 2 && phase != 5) return;
    for (LabeledStat* row : m_entries)
        if (!row->isShown()) {
            row->setShown(true);
            return;
        }
}

void LevelComplete::Stats::update(float step) {
    // Phase time runs even while the stats are hidden, but nothing else does; on becoming visible,
    // a timed phase whose wait has already passed moves on at once.
    m_phaseTime += step;
    if (!m_visible) return;
    for (LabeledStat* row : m_entries) row->update(step);
    switch (m_phase) {
        case 0:
            // Phase 0 moves straight to phase 1, which reveals the first row.
            setPhase(1);
            break;
        case 1:
        case 2:
        case 5:
        case 8:
            // Each of these phases waits 0.25 s, long enough for a revealed row to finish growing
            // (STAT_ROW_GROW_TIME), before moving on.
            if (m_phaseTime > 0.25f) setPhase(m_phase + 1);
            break;
        case 3:
        case 6:
            if (m_phaseTime > 0.1f) setPhase(m_phase + 1);
            break;
        case 4:
            countEarnings(step);
            break;
        case 7:
            countTotal(step);
            break;
        case 9:
            // The sparks move only in phases 9 and DONE, so coins already in flight keep going
            // after the last coin is paid.
            m_sparks.update(step);
            payBonus(step);
            break;
        case DONE:
            m_sparks.update(step);
            break;
        default:
            break;
    }
}

void LevelComplete::Stats::countEarnings(float step) {
    const std::uint32_t earned = m_earned;
    // Zero earnings skip the count and go straight to phase 5.
    if (m_shownEarned >= earned) {
        setPhase(5);
        return;
    }
    countStatUp(m_shownEarned, earned, 1.5f, step, g_statEarningsSoundTimer);
}

void LevelComplete::Stats::countTotal(float step) {
    // Never past what the profile holds (it caps its amount).
    const user::Profile* profile = user::UserManager::currentProfile();
    // Summed in 64 bits so that base plus earnings cannot wrap. The target is capped by what the
    // profile holds, but never falls below the base. Without a profile the cap is the 32-bit
    // maximum.
    const std::uint64_t wanted = std::uint64_t(m_earned) + m_baseSandDollars;
    const std::uint64_t held = profile ? profile->sandDollars() : 0xffffffffu;
    // Example: base 900 and earnings 200 with the profile holding 1000 give a target of 1000; if
    // the profile held 850, the target would be 900 and phase 8 would follow at once.
    const std::uint32_t total = static_cast<std::uint32_t>(std::min(wanted, std::max<std::uint64_t>(held, m_baseSandDollars)));
    if (m_shownSandDollars >= total) {
        setPhase(8);
        return;
    }
    countStatUp(m_shownSandDollars, total, 1.0f, step, g_statTotalSoundTimer);
}

void LevelComplete::Stats::payBonus(float step) {
    const std::uint32_t bonus = m_bonus;
    // A bonus of 0 ends the stats at once, without spawning coins.
    if (m_shownBonus >= bonus) {
        setPhase(DONE);
        return;
    }
    const user::Profile* profile = user::UserManager::currentProfile();
    // Without a profile, held is 0, so the total row does not rise during the bonus.
    const std::uint32_t held = profile ? profile->sandDollars() : 0u;
    const std::uint32_t paid = countStep(bonus, 1.0f, step);
    const std::uint32_t before = m_shownBonus;
    m_shownBonus = std::min(m_shownBonus + paid, bonus);
    // The earnings take the bonus in as it lands, so that in the end they
    // show all the level paid: what the total rose by.
    m_shownEarned += m_shownBonus - before;
    // The total rises by this frame's step, but never past the profile's amount and never down.
    // Example: shown 1100, step 5, held 1103 gives 1103.
    m_shownSandDollars = std::max(m_shownSandDollars, std::min(m_shownSandDollars + paid, held));
    g_statCoinTimer -= step;
    if (g_statCoinTimer < 0.0f) {
        // The launch direction (-sin, cos) tilts at most 30 degrees either side of straight up.
        // Coins start within 10 of the centre, 30 below the emitter's origin.
        const float angle = math::randomFloat(-30.0f, 30.0f) * static_cast<float>(M_PI) / 180.0f;
        m_sparks.spawn(1, math::Vector3D(math::randomFloat(-10.0f, 10.0f), -30.0f, 0.0f),
                       math::Vector3D(-std::sin(angle), std::cos(angle), 0.0f));
        g_statCoinTimer = STAT_COIN_GAP;
    }
}

// Each coin plays the bonus sound when it arrives, not when it is spawned.
void LevelComplete::Stats::sparkArrived(video::Spark&) { runStatSoundProcedure(u"levelCompleteSandDollarBonus"); }

void LevelComplete::Stats::render(video::Canvas& canvas) {
    // Hidden stats draw neither rows nor coins; when they are shown, the coins are drawn over the
    // rows.
    if (!m_visible) return;
    for (LabeledStat* row : m_entries) row->render(canvas);
    m_sparks.render2D(canvas);
}

}  // namespace GUI
