/*
 * Runs the level-complete sequence as a numbered step machine held in m_state. A read with action
 * "enter" calls begin, which pays the level's sand dollars into the profile and starts step 0.
 * update advances the steps on a timer, the dialog animation's duration, the stats' completion and
 * the balloon's reveal. The "continue" and "ok" actions jump to step 4, or to step 7 and the
 * next-level script. setStep is the one place where a step's entry effects happen, and it ignores
 * a repeated step. Rendering draws the scrim, the render group and the fading splash; after step 0
 * it also draws the dialog skeleton, with the title, character, stats and balloon plugged into its
 * named nodes for that one draw.
 */
#include "gui/game/LevelComplete.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/Framework.h"
#include "framework/PageServices.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "minigame/GameData.h"
#include "minigame/MinigameEngine.h"
#include "minigame/MinigameLevel.h"
#include "misc/Log.h"
#include "scene/ComponentServices.h"
#include "sceneItems/DialogBalloon.h"
#include "text/FormattedText.h"
#include "text/Reveal.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr float LEVEL_COMPLETE_SPLASH_HOLD = 2.0f;
constexpr float LEVEL_COMPLETE_SPLASH_FADE = 0.8f;
constexpr float LEVEL_COMPLETE_TITLE_WIDTH = 310.0f;

// Runs the framework's procedure of that name to completion; nothing (one log
// line from the manager) without it.
void runLevelCompleteProcedure(Symbol name) {
    // Without a framework, nothing runs.
    if (!Framework::exists()) return;
    Framework::instance()->scriptManager().runProcedure(name);
}

// The 2D character of the name in the set; null (one log line) without one.
std::unique_ptr<video::Character2D> makeLevelCompleteCharacter(Symbol set, Symbol name) {
    // A missing definition is only logged; a character is still built from whatever the lookup
    // returns, so the result is never null.
    if (!video::hasCharacter2DDefinition(set, name))
        logReportf(u"GUI::LevelComplete: no 2D character '%s' in '%s'", name.toString().text(),
                   set.toString().text());
    return std::make_unique<video::Character2D>(video::findCharacter2DDefinition(set, name));
}

video::Character2D* makeLevelCompleteDialog() {
    // Returned as a raw pointer; both callers pass it straight into m_dialog.
    return new video::Character2D(video::findCharacter2DDefinition(Symbol(u"levelCompleteDialog"), Symbol(u"dialog")));
}

// Where the character's balloon has its tail.
void balloonTailFor(Symbol character, std::int32_t& side, float& position) {
    static const struct {
        const char16_t* name;
        std::int32_t side;
        float position;
    } tails[] = {
        {u"captain", video::DIALOG_TAIL_BOTTOM, 0.1f}, {u"chameleon", video::DIALOG_TAIL_LEFT, 0.0f},
        {u"gecko", video::DIALOG_TAIL_BOTTOM, 0.2f},   {u"granny", video::DIALOG_TAIL_BOTTOM, 0.1f},
        {u"mafia", video::DIALOG_TAIL_BOTTOM, 0.1f},   {u"mermaid", video::DIALOG_TAIL_BOTTOM, 0.1f},
        {u"parrot", video::DIALOG_TAIL_BOTTOM, 0.15f}, {u"tortoise", video::DIALOG_TAIL_BOTTOM, 0.2f},
    };
    // Unlisted characters get a bottom tail at position 0.
    side = video::DIALOG_TAIL_BOTTOM;
    position = 0.0f;
    // The loop does not stop at a match; the names are distinct, so at most one entry applies.
    for (const auto& tail : tails)
        if (character == Symbol(tail.name)) {
            side = tail.side;
            position = tail.position;
        }
}

// How far the page's "interface" moves right to clear the character.
float interfaceOffsetFor(Symbol character) {
    static const char16_t* const narrow[] = {u"buzzard", u"captain", u"chameleon", u"dolphin", u"duck",
                                              u"granny",  u"kiwi",    u"mafia",     u"moai",    u"oyster",
                                              u"parrot",  u"pelican", u"puffer",    u"rooster", u"scooper",
                                              u"swaptopus", u"tiki"};
    for (const char16_t* name : narrow)
        if (character == Symbol(name)) return 0.0f;
    // Listed characters leave the interface at x 0, the sea turtle gets 35, and every other name
    // gets 70.
    return character == Symbol(u"seaTurtle") ? 35.0f : 70.0f;
}

// Fits the text into the width and draws it.
void drawFittedLevelCompleteText(video::Canvas& canvas, Symbol font, const String& content, float y) {
    text::FormattedText line(db(), font);
    line.setText(content);
    line.setPosition(0.0f, y);
    // Each line is laid out at x 0 and fitted to LEVEL_COMPLETE_TITLE_WIDTH before drawing.
    line.fitWidth(LEVEL_COMPLETE_TITLE_WIDTH, true);
    line.render(canvas);
}

}  // namespace

// ---- title and balloon ----------------------------------------------------------------------------

void LevelComplete::Title::render(video::Canvas& canvas) {
    // A hidden title draws neither line.
    if (!m_visible) return;
    drawFittedLevelCompleteText(canvas, Symbol(u"fontBigNoSnap"), m_titleText, 0.0f);
    // The subtitle sits 35 below the title.
    drawFittedLevelCompleteText(canvas, Symbol(u"fontSmall"), m_subtitleText, -35.0f);
}

LevelComplete::TextBalloon::TextBalloon() : m_tailSide(video::DIALOG_TAIL_BOTTOM) {
    m_text.setWrapWidth(440.0f);
    m_text.style().setColor(Color(0.2f, 0.2f, 0.2f, 1.0f));
    m_text.style().setFont(db(), Symbol(u"font"));
    // x -220 is half the 440 wrap width, left of the balloon's origin.
    m_text.setPosition(-220.0f, 60.0f);
    auto* reveal = new text::Reveal();
    reveal->speed = 300.0f;
    // The text is revealed gradually; update turns the reveal's progress into m_finished.
    m_text.setReveal(reveal);
}

void LevelComplete::TextBalloon::update(float step) {
    m_text.update(step);
    // Follows the reveal on every update, even before start; start clears it, and the next update
    // sets it again.
    m_finished = !m_text.isRevealing();
}

void LevelComplete::TextBalloon::render(video::Canvas& canvas) {
    video::drawDialogBalloon(canvas, Color(1.0f, 1.0f, 1.0f, 1.0f), math::Vector2D(0.0f, 0.0f),
                             math::Vector2D(WIDTH, HEIGHT), m_tailSide, m_tailPosition);
    m_text.render(canvas);
}

void LevelComplete::TextBalloon::start() {
    // Rewinds the reveal, so the text appears from its beginning each time step 5 starts.
    if (m_text.reveal()) m_text.reveal()->time = 0.0f;
    m_shown = true;
    m_finished = false;
}

void LevelComplete::TextBalloon::setText(const String& markup) {
    m_text.style().setFont(db(), Symbol(u"font"));
    m_text.setText(markup);
}

// Empty markup, or a layout of no width, counts as no text.
bool LevelComplete::TextBalloon::hasText() const { return m_text.root() && m_text.layout().totalWidth() > 0.0f; }

// ---- the display ------------------------------------------------------------------------------------

LevelComplete::LevelComplete() : m_dialog(makeLevelCompleteDialog()), m_renderGroup(Symbol::empty()) {}

LevelComplete::~LevelComplete() = default;

void LevelComplete::read(const bang::Dictionary& dictionary) {
    static const Symbol STATS(u"stats");
    static const Symbol SPLASH_TEXT(u"splashText");
    static const Symbol SPLASH_FORMAT(u"splashFormat");
    static const Symbol TITLE(u"title");
    static const Symbol ACTION(u"action");
    static const Symbol METHOD(u"method");
    static const Symbol ENTER(u"enter");
    static const Symbol CONTINUE(u"continue");
    static const Symbol OK(u"ok");
    static const char16_t* const WHERE = u"GUI::LevelComplete::read";
    Widget::read(dictionary);
    // The stats are read from the raw token, whatever its type.
    if (const bang::Token* stats = dictionary.lookup(STATS)) m_stats.read(*stats);
    bang::lookup(dictionary, SPLASH_TEXT, bang::TYPE_STRING, m_splashText, WHERE);
    bang::Dictionary format;
    // The splash style is read only when "splashFormat" is a dictionary.
    if (bang::lookup(dictionary, SPLASH_FORMAT, bang::TYPE_DICT, format, WHERE)) m_splashStyle.read(db(), format);
    bang::lookup(dictionary, TITLE, bang::TYPE_STRING, m_title.m_titleText, WHERE);

    bang::Dictionary action;
    // Without an action or a method, reading only configures the widget and does not change the
    // step.
    if (!bang::lookup(dictionary, ACTION, bang::TYPE_DICT, action, WHERE)) return;
    Symbol method;
    if (!bang::lookup(action, METHOD, bang::TYPE_SYMBOL, method, WHERE)) return;
    if (method == ENTER) {
        // An "enter" action starts the whole sequence, so reading the same dictionary again
        // restarts it and pays again.
        begin();
    } else if (method == CONTINUE) {
        // "continue" goes to step 4 only when the balloon has text; otherwise it goes straight to
        // the map, skipping steps 4 to 6.
        if (m_textBalloon.hasText())
            setStep(4);
        else
            openGameMapNextLevel();
    } else if (method == OK) {
        // "ok" leaves at once, whatever the current step.
        openGameMapNextLevel();
    }
}

void LevelComplete::registerWithPage() {
    Widget::registerWithPage();
    // dynamic_cast makes a widget of another kind count as missing.
    const auto button = [this](const char16_t* name) {
        Widget* found = findInPage(Symbol(name));
        return dynamic_cast<Button*>(found);
    };
    // Looked up once at registration; every later use checks these pointers for null.
    m_interface = findInPage(Symbol(u"interface"));
    m_continueButton = button(u"continue");
    m_chooseAnotherGameButton = button(u"chooseAnotherGame");
    m_shopButton = button(u"shop");
    m_okButton = button(u"ok");
}

Widget* LevelComplete::findInPage(Symbol name) {
    Page* home = page();
    return home ? home->findWidget(name) : nullptr;
}

void LevelComplete::begin() {
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    user::Profile* profile = user::UserManager::currentProfile();
    // The name is empty without a running engine.
    const Symbol characterName = engine ? engine->levelCompleteCharacter() : Symbol::empty();

    // The dialog is rebuilt on each begin rather than reused.
    m_dialog.reset(makeLevelCompleteDialog());
    m_character = makeLevelCompleteCharacter(Symbol(u"levelComplete"), characterName);
    // The definition's own name, when there is one, is used over the engine's name for the text,
    // the tail and the offset.
    const Symbol c = m_character->definition() ? m_character->definition()->name : characterName;

    m_textBalloon.setText(metagame::Progression::instance()->levelText(c));
    balloonTailFor(c, m_textBalloon.m_tailSide, m_textBalloon.m_tailPosition);
    // Only the x offset depends on the character; y is set to 0.
    if (m_interface) m_interface->setPosition(math::Vector2D(interfaceOffsetFor(c), 0.0f));
    buildSubtitle();

    // The amount before the payment is kept here: the profile caps what it
    // holds, so it cannot be worked out again afterwards.
    m_baseSandDollars = profile ? profile->sandDollars() : 0u;
    const minigame::MinigameLevel* level = engine ? engine->currentLevel() : nullptr;
    m_paidEarnings = engine ? engine->score() : 0u;
    m_paidBonus = level ? level->bonusSandDollars() : 0u;
    // Paid only with both a profile and an engine; the three amounts are still kept for the stats.
    if (profile && engine) {
        // Summed in 64 bits and capped, so a large balance does not wrap; for example,
        // 4,294,967,000 + 500 is stored as 4,294,967,295.
        const std::uint64_t paid = std::uint64_t(m_baseSandDollars) + m_paidEarnings + m_paidBonus;
        profile->setSandDollars(static_cast<std::uint32_t>(std::min<std::uint64_t>(paid, 0xffffffffu)));
    }
    // Cleared first, so setStep(0) is never skipped as a repeat, even when begin runs again during
    // step 0.
    m_state = -1;
    setStep(0);
}

void LevelComplete::buildSubtitle() {
    // Emptied first, so every early return leaves no subtitle.
    m_title.m_subtitleText = String();
    minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    const user::Profile* profile = user::UserManager::currentProfile();
    if (!engine || !profile) return;
    const minigame::GameData* data = minigame::GameData::find(engine->name());
    const minigame::GamePath* path = data ? data->path(profile->gamePath(engine->name())) : nullptr;
    if (!path) return;
    const std::uint32_t level = profile->gameLevel(engine->name());
    const minigame::Stage* stage = path->stage(path->stageOfLevel(level));
    if (!stage) return;
    // Stages of fewer than two levels, or a missing framework, use the stage label as it stands.
    if (stage->levelCount() < 2 || !Framework::exists()) {
        m_title.m_subtitleText = stage->label();
        return;
    }
    bang::ScriptManager& scripts = Framework::instance()->scriptManager();
    bang::Interpreter* process = scripts.spawnByName(Symbol(u"buildLevelTitleAndSubtitle"));
    if (!process) return;
    process->push(bang::Token(stage->label()));
    // The script gets the label and then the level's index within its stage as a number.
    process->push(bang::Token(static_cast<float>(path->indexInStage(level))));
    const bang::Token subtitle = scripts.runToCompletion(process);
    // Any other result type leaves the subtitle empty and logs it.
    if (subtitle.type() == bang::TYPE_STRING)
        m_title.m_subtitleText = subtitle.string();
    else
        logReport(u"GUI::LevelComplete: buildLevelTitleAndSubtitle left no string");
}

void LevelComplete::showButtons(bool shown) {
    // The ok button is left out here because steps 0, 6 and 7 handle it on their own.
    for (Button* button : {m_continueButton, m_chooseAnotherGameButton, m_shopButton})
        if (button) button->setVisible(shown);
}

void LevelComplete::setStep(std::int32_t step) {
    static const Symbol SHOP_INSTRUCTIONS(u"shopInstructions");
    // Repeats are ignored, so a "continue" read during step 4 does nothing more and entry effects
    // never run twice in a row.
    if (step == m_state) return;
    m_state = step;
    // Each step's timer restarts here; m_time restarts only in step 0.
    m_stateTime = 0.0f;
    video::Character2D& dialog = *m_dialog;
    switch (step) {
        case 0:
            m_splashStyle.restartAnimation();
            m_time = 0.0f;
            m_title.m_visible = false;
            m_stats.setVisible(false);
            m_stats.reset();
            dialog.setVisible(false);
            if (m_character) m_character->setVisible(false);
            m_textBalloon.m_shown = false;
            if (m_okButton) m_okButton->setVisible(false);
            showButtons(false);
            runLevelCompleteProcedure(Symbol(u"playLevelCompleteJingle"));
            break;
        case 1:
            dialog.setAction(Symbol(u"enter"));
            if (m_character) {
                m_character->setAction(Symbol(u"celebrate"));
                m_character->setVisible(true);
            }
            m_title.m_visible = true;
            dialog.setVisible(true);
            break;
        case 2:
            dialog.setAction(Symbol(u"statsEnter"));
            m_stats.start(m_baseSandDollars, m_paidEarnings, m_paidBonus);
            showButtons(true);
            break;
        // Step 3 has no timed exit; it waits for a "continue" or "ok" action.
        case 3: {
            const user::Profile* profile = user::UserManager::currentProfile();
            // The instructions also open when there is no profile.
            if (!profile || !profile->hasFlag(Symbol(u"taskIconUnlocked")))
                framework::pageServices().openPage(SHOP_INSTRUCTIONS);
            break;
        }
        case 4:
            dialog.setAction(Symbol(u"statsExit"));
            // Closed whether or not step 3 opened it.
            framework::pageServices().closePage(SHOP_INSTRUCTIONS);
            break;
        case 5:
            dialog.setAction(Symbol(u"textEnter"));
            if (m_character) m_character->setAction(Symbol(u"speak"));
            m_title.m_visible = false;
            m_stats.setVisible(false);
            m_textBalloon.start();
            showButtons(false);
            break;
        case 6:
            dialog.setAction(Symbol(u"textDisplay"));
            if (m_okButton) m_okButton->setVisible(true);
            break;
        case 7:
            // Advanced once on entering step 7, since setStep ignores repeats.
            if (metagame::Task* task = metagame::Progression::instance()->currentTask())
                task->advanceLevelCompletion();
            dialog.setAction(Symbol(u"exit"));
            m_title.m_visible = false;
            m_stats.setVisible(false);
            m_textBalloon.m_shown = false;
            showButtons(false);
            if (m_okButton) m_okButton->setVisible(false);
            break;
        default:
            break;
    }
}

void LevelComplete::openGameMapNextLevel() {
    static const Symbol OPEN_GAME_MAP_NEXT_LEVEL(u"openGameMapNextLevel");
    // Step 7 is set before the script, so its exit effects happen even when the script does not
    // spawn.
    setStep(7);
    bang::Interpreter* process = spawnScript(OPEN_GAME_MAP_NEXT_LEVEL);
    // The script runs to completion before this call returns.
    if (process) process->scriptManager()->runToCompletion(process);
}

void LevelComplete::update(float seconds) {
    Widget::update(seconds);
    if (m_state == NOT_ENTERED) return;
    m_stateTime += seconds;
    m_time += seconds;
    switch (m_state) {
        case 0:
            // Step 0 lasts a little over 3 seconds of update time.
            if (m_stateTime > 3.0f) setStep(1);
            break;
        case 1:
        case 4:
            // Steps 1 and 4 wait out the dialog animation's duration, then move to 2 or 5.
            if (m_dialog->duration() < m_stateTime) setStep(m_state + 1);
            break;
        case 2:
            if (m_stats.isDone()) setStep(3);
            break;
        case 5:
            if (m_textBalloon.m_finished) setStep(6);
            break;
        // Steps 3, 6 and 7 move on only through a read action, if at all.
        default:
            break;
    }
    // The animations update after any step change, so a new step's actions already get this
    // frame's time.
    m_splashStyle.updateAnimation(seconds);
    m_title.update(seconds);
    if (m_character) m_character->update(seconds);
    m_dialog->update(seconds);
    m_textBalloon.update(seconds);
    m_stats.update(seconds);
    m_renderGroup.update(seconds);
}

void LevelComplete::splashScaleAndAlpha(float time, float& scale, float& alpha) {
    scale = 1.0f;
    alpha = 1.0f;
    // Full size and full opacity for the first 2 seconds.
    if (time <= LEVEL_COMPLETE_SPLASH_HOLD) return;
    const float since = time - LEVEL_COMPLETE_SPLASH_HOLD;
    const float p = since >= LEVEL_COMPLETE_SPLASH_FADE ? 1.0f : since / LEVEL_COMPLETE_SPLASH_FADE;
    // Eased growth: halfway through the fade, p 0.5 gives scale 1 + 2.5 x (1 - cos 45°) ≈ 1.73
    // with alpha 0.5; at the end, scale 3.5 with alpha 0.
    scale = 1.0f + 2.5f * (1.0f - std::cos(p * static_cast<float>(M_PI) / 2.0f));
    alpha = 1.0f - p;
}

void LevelComplete::render(video::Canvas& canvas) {
    if (m_state == NOT_ENTERED || !isRenderable()) return;
    pushTransform(canvas);
    if (animation::Skeleton* scrim = game::skeletonNamed(Symbol(u"levelCompleteScrimEnter")))
        game::skeletonServices().render(*scrim, m_time, canvas);

    canvas.pushMatrix();
    // The render group's origin is the screen origin expressed in this widget's space.
    canvas.translateVector2D(fromScreen(math::Vector2D(0.0f, 0.0f)));
    m_renderGroup.render(canvas);
    canvas.popMatrix();

    float scale = 1.0f;
    float alpha = 1.0f;
    splashScaleAndAlpha(m_time, scale, alpha);
    canvas.pushMatrix();
    canvas.scaleXY(scale, scale);
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
    m_splashStyle.drawLines(canvas, m_splashText);
    canvas.popColor();
    canvas.popMatrix();

    // The splash is drawn in every step but is fully transparent after 2.8 seconds of m_time; the
    // dialog and its parts appear only after step 0.
    if (m_state != 0) {
        video::Character2D& dialog = *m_dialog;
        game::SkeletonServices& skeletons = game::skeletonServices();
        animation::Skeleton* frame = game::skeletonNamed(dialog.skeletonName());
        const struct {
            const char16_t* node;
            video::Renderable* renderable;
        } parts[] = {
            {u"title", m_title.m_visible ? &m_title : nullptr},
            {u"character", m_character && m_character->visible() ? m_character.get() : nullptr},
            {u"stats", m_stats.isVisible() ? &m_stats : nullptr},
            {u"textBalloon", m_textBalloon.m_shown ? &m_textBalloon : nullptr},
        };
        // Overrides are set for this one draw and removed right after, so the named skeleton holds
        // no pointers to these parts afterwards; hidden parts are passed as null.
        if (frame)
            for (const auto& part : parts) skeletons.setNodeOverride(*frame, Symbol(part.node), part.renderable);
        dialog.render(canvas);
        if (frame)
            for (const auto& part : parts) skeletons.setNodeOverride(*frame, Symbol(part.node), nullptr);
        // The interface and the ok button are drawn after the dialog, over it.
        if (m_interface) m_interface->render(canvas);
        if (m_okButton) m_okButton->render(canvas);
    }
    popTransform(canvas);
}

}  // namespace GUI
