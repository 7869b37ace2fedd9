/*
 * Draws the level information panel and the sand-dollar counter for the minigame pages.
 * LevelInfo::update advances the panel's clock and the water. It then calls synchronise, which
 * takes the running engine's name and the current profile's level for that game, and resets the
 * clock when either changes. renderSelf resolves that level through the game data, the profile's
 * chosen path, the stage and the entry, then draws the background, the picture, the stage label,
 * the level line and the description. LevelSandDollarWidget polls the running minigame engine's
 * score on each update and spins its coin for 0.8 seconds after every change.
 */
#include "gui/game/LevelInfo.h"

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "framework/GameEngine.h"
#include "gui/WidgetSupport.h"
#include "math/Color.h"
#include "math/RectangleFit.h"
#include "minigame/GameData.h"
#include "minigame/MinigameEngine.h"
#include "sceneItems/SandDollar.h"
#include "sceneItems/ScrollingWater.h"
#include "text/FormattedText.h"
#include "text/RichText.h"
#include "text/TextStyle.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/TextAnimation.h"

namespace GUI {

namespace {

// Passed as the reader name to each bang::lookup in LevelInfo::read.
const char16_t* const LEVEL_INFO_READER = u"GUI::LevelInfo::read";
// Black at 30% alpha, multiplied into the canvas colour for both the level picture's shadow and
// the coin's shadow.
const Color LEVEL_PICTURE_SHADOW(0.0f, 0.0f, 0.0f, 0.3f);

// Framework clock in seconds, or 0 when no framework exists, so the sand skeleton can still be
// posed.
float levelInfoSeconds() { return Framework::exists() ? Framework::instance()->time() : 0.0f; }

// A line of text in the font at the point, aligned on its left and middle.
void drawLevelInfoLine(video::Canvas& canvas, const char16_t* font, const String& content, float x, float y,
                       const Color& color) {
    // A new FormattedText is built on every call, so nothing is kept between frames.
    text::FormattedText line(db(), Symbol(font));
    line.setText(content);
    line.setColor(color);
    // Alignment (0, 0.5) makes x the left edge and y the vertical middle of the line.
    line.style().setAlignment(math::Vector2D(0.0f, 0.5f));
    line.setPosition(x, y);
    line.render(canvas);
}

}  // namespace

// ---- the level information panel -------------------------------------------------------------------------

LevelInfo::LevelInfo()
    : m_description(std::make_unique<text::RichText>()),
      m_water(std::make_unique<video::ScrollingWater>()),
      m_game(Symbol::empty()) {
    // Description defaults are small font, cyan, and left and middle alignment; read may add a
    // text animation on top.
    text::TextStyle& style = m_description->style();
    style.setFont(db(), Symbol(u"fontSmall"));
    style.setColor(Color(0.0f, 0.8f, 1.0f, 1.0f));
    style.setAlignment(math::Vector2D(0.0f, 0.5f));
    // Only the water's starting position is set here; its dictionary in read can change further
    // settings.
    m_water->setPosition(0.0f, 10.0f);
}

LevelInfo::~LevelInfo() = default;

// Every key is optional, and a missing key leaves its field as it was.
void LevelInfo::read(const bang::Dictionary& dictionary) {
    static const Symbol GAME(u"game");
    static const Symbol WATER(u"water");
    static const Symbol LEVEL_TEXT(u"levelText");
    static const Symbol DESCRIPTION_LAYOUT(u"levelDescriptionLayout");
    Widget::read(dictionary);
    // A game read here only triggers synchronise, which replaces m_game with the running engine's
    // name (or "null") and resets m_time if that differs from the read value.
    if (bang::lookup(dictionary, GAME, bang::TYPE_SYMBOL, m_game, LEVEL_INFO_READER)) synchronise();
    bang::Dictionary part;
    if (bang::lookup(dictionary, WATER, bang::TYPE_DICT, part, LEVEL_INFO_READER)) m_water->read(part);
    bang::lookup(dictionary, LEVEL_TEXT, bang::TYPE_STRING, m_levelText, LEVEL_INFO_READER);
    if (bang::lookup(dictionary, DESCRIPTION_LAYOUT, bang::TYPE_DICT, part, LEVEL_INFO_READER)) {
        // Each read that carries this key builds a new animation and hands it to the description's
        // style.
        auto* animation = new text::TextAnimation();
        animation->read(part);
        m_description->style().setAnimation(animation);
    }
}

void LevelInfo::update(float seconds) {
    Widget::update(seconds);
    // m_time counts from the last game or level change; synchronise runs after the add, so on a
    // change the frame ends with m_time at 0.
    m_time += seconds;
    m_water->update(seconds);
    synchronise();
}

// Without an engine the game is the symbol "null", and without a profile the level is 0. For
// example, if the profile moves from level 2 to 3, the levels differ, m_time drops to 0 and a
// skeleton picture restarts its pose.
void LevelInfo::synchronise() {
    static const Symbol NO_ENGINE(u"null");
    framework::GameEngine* engine = framework::currentGameEngine();
    const Symbol game = engine ? engine->name() : NO_ENGINE;
    const user::Profile* profile = user::UserManager::currentProfile();
    const unsigned level = profile ? profile->gameLevel(game) : 0u;
    if (game != m_game || level != m_level) m_time = 0.0f;
    m_game = game;
    m_level = level;
}

const String& LevelInfo::description() const { return m_description->text(); }

void LevelInfo::renderSelf(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    const user::Profile* profile = user::UserManager::currentProfile();
    const minigame::GameData* data = minigame::GameData::find(m_game);
    // Each step is null when the one before it is: no data or no profile gives no path, a level at
    // or past the path's levelCount gives no stage, and no stage gives no entry.
    const minigame::GamePath* path = data && profile ? data->path(profile->gamePath(m_game)) : nullptr;
    const minigame::Stage* stage = path && m_level < path->levelCount() ? path->stage(path->stageOfLevel(m_level)) : nullptr;
    // indexInStage is the level's 0-based place in its stage; the level line shows it 1-based.
    const unsigned indexInStage = path ? path->indexInStage(m_level) : 0u;
    const minigame::LevelEntry* entry = stage ? stage->level(indexInStage) : nullptr;

    // The picture: the entry's billboard, else its skeleton posed since the level was chosen.
    animation::Skeleton* skeleton = nullptr;
    math::Rectangle pictureBounds;
    // A billboard wins over a skeleton when the entry has both.
    if (entry && entry->billboard()) {
        pictureBounds = entry->billboard()->bounds();
    } else if (entry && entry->skeleton() != Symbol::empty() && (skeleton = namedSkeleton(entry->skeleton()))) {
        skeleton->pose(m_time);
        pictureBounds = skeleton->bounds();
    }
    const bool hasPicture = entry && (entry->billboard() || skeleton);

    // The background is drawn even with no entry: water first, then foliage at (730, 140), then
    // sand shifted 400 right and by minus its bounds' y, so its bounds start at y 0.
    m_water->render(canvas);
    Billboard2D foliage(database, Symbol(u"mapFoliage"));
    foliage.setPosition(730.0f, 140.0f);
    foliage.render(canvas);
    if (animation::Skeleton* sand = namedSkeleton(Symbol(u"mapSand"))) {
        sand->pose(levelInfoSeconds());
        canvas.pushMatrix();
        canvas.translateXY(400.0f, -sand->bounds().m_y);
        sand->render(canvas);
        canvas.popMatrix();
    }
    // Below this point entry is non-null, and entry can only be found through a stage, so stage is
    // non-null too.
    if (!entry) return;

    if (hasPicture) {
        math::Vector2D offset(0.0f, 0.0f);
        float scale = 1.0f;
        // fitRectangle runs only for a positive size; otherwise the picture is drawn unscaled at
        // offset (0, 0). The target frame is 200 by 120 with its corner at (610, 75), which
        // centres it on (710, 135).
        if (pictureBounds.m_w > 0.0f && pictureBounds.m_h > 0.0f)
            math::fitRectangle(pictureBounds, math::Rectangle(710.0f - 100.0f, 135.0f - 60.0f, 200.0f, 120.0f), offset,
                               scale);
        const auto drawPicture = [&] {
            if (entry->billboard())
                entry->billboard()->render(canvas);
            else
                skeleton->render(canvas);
        };
        // The shadow lies 4 pixels off whatever the scale.
        for (const bool shadow : {true, false}) {
            // The shadow pass runs first and the picture pass second, so the picture covers its
            // shadow; each pass restores both the matrix and the colour.
            canvas.pushMatrix();
            // The shadow's offset is applied before the scale, so at scale 0.5 it still moves by
            // (4, -4).
            canvas.translateVector2D(shadow ? offset + math::Vector2D(4.0f, -4.0f) : offset);
            canvas.scale(scale, scale, 1.0f);
            canvas.pushColor();
            if (shadow) canvas.multiplyColor(LEVEL_PICTURE_SHADOW);
            drawPicture();
            canvas.popColor();
            canvas.popMatrix();
        }
    }

    // The stage label is drawn in the big font at (10, 120), in white.
    drawLevelInfoLine(canvas, u"fontBig", stage->label(), 10.0f, 120.0f, Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The level line appears only when the stage holds more than one level; for example,
    // indexInStage 2 reads "<levelText> 3".
    if (stage->levelCount() > 1)
        drawLevelInfoLine(canvas, u"font", m_levelText + u" " + string::fromUInt(indexInStage + 1), 15.0f, 80.0f,
                          Color(1.0f, 1.0f, 0.0f, 1.0f));
    // An entry with empty text is skipped, and m_description keeps the last text it was given.
    if (entry->text().numChars() > 0) {
        // The text is replaced only when it differs, so setText is not called every frame for the
        // same description.
        if (!(m_description->text() == entry->text())) m_description->setText(entry->text());
        const unsigned lines = m_description->layout().lineCount();
        // Each extra line lifts the middle-aligned block by 20: one line puts it at y 90, three
        // lines at y 130.
        m_description->setPosition(260.0f, 90.0f + (lines > 0 ? static_cast<float>(lines - 1) * 20.0f : 0.0f));
        m_description->render(canvas);
    }
}

// ---- the level's sand dollars ------------------------------------------------------------------------------

LevelSandDollarWidget::LevelSandDollarWidget() : m_coin(std::make_unique<video::SandDollar>()) {
    // The coin turns 450 degrees per turn at half size.
    m_coin->setDegreesPerTurn(450.0f);
    m_coin->setScale(math::Vector2D(0.5f, 0.5f));
}

LevelSandDollarWidget::~LevelSandDollarWidget() = default;

void LevelSandDollarWidget::update(float seconds) {
    Widget::update(seconds);
    // While m_spinTime is positive the coin turns; when the time runs out its turn is set back to
    // 0.
    if (m_spinTime > 0.0f) {
        m_spinTime -= seconds;
        m_coin->update(seconds);
        if (m_spinTime <= 0.0f) m_coin->setTurn(0.0f);
    }
    // The score is 0 without a running engine. Any change, up or down, restarts a 0.8-second spin,
    // and the coin starts turning on the next update.
    const minigame::MinigameEngine* engine = minigame::runningMinigameEngine();
    const unsigned amount = engine ? engine->score() : 0u;
    if (amount != m_count) {
        m_spinTime = 0.8f;
        m_count = amount;
    }
}

void LevelSandDollarWidget::renderSelf(video::Canvas& canvas) {
    String amount = string::fromUInt(m_count);
    // The amount gets thousands separators and is fitted to 100 wide, with its left edge at x 20.
    string::insertThousandSeparators(amount);
    text::FormattedText line(db(), Symbol(u"font"));
    line.setText(amount);
    line.fitWidth(100.0f, true);
    line.style().setAlignment(math::Vector2D(0.0f, 0.5f));
    line.setPosition(20.0f, 0.0f);
    line.render(canvas);

    // The shadow is drawn first at (-4, -4), tinted by LEVEL_PICTURE_SHADOW; the coin is then
    // drawn at the origin on top and left at (0, 0).
    m_coin->setPosition(-4.0f, -4.0f);
    canvas.pushColor();
    canvas.multiplyColor(LEVEL_PICTURE_SHADOW);
    m_coin->render(canvas);
    canvas.popColor();
    m_coin->setPosition(0.0f, 0.0f);
    m_coin->render(canvas);
}

}  // namespace GUI
