/*
 * Drives the quest-log book as a state machine (m_state with m_stateTime) alongside a display mode
 * (m_mode with m_modeTime). setState restarts the state's clock and picks the state's inside and
 * cover skeletons from the table. update moves a state on once its time or its skeleton's duration
 * is over. renderSelf draws the inside skeleton and the shown task's page; renderAfterChildren
 * draws the cover over the children. loadPhotos sets the shown task and fills the one shared photo
 * texture. The page buttons step through tasks, and every update refreshes the buttons and the
 * page's browse interface.
 */
#include "gui/game/QuestLog.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "animation/Skeleton.h"
#include "audio/Player.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "file/XFile.h"
#include "framework/VideoServices.h"
#include "gui/Button.h"
#include "gui/Page.h"
#include "gui/WidgetSupport.h"
#include "gui/game/TaskWidgets.h"
#include "gui/game/WorldMapSupport.h"
#include "island/Island.h"
#include "math/Color.h"
#include "math/Point.h"
#include "math/Size.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "surface/Surface.h"
#include "text/FormattedText.h"
#include "text/RichText.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "user/Profile.h"
#include "user/UserFiles.h"
#include "user/UserManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

const char16_t* const QUEST_LOG_READER = u"GUI::QuestLog::read";
// The photo surface is 256 square, but only its upper 192 rows, that is 0.75 of its height, are
// filled and shown.
constexpr std::uint32_t QUEST_LOG_PHOTO_SIDE = 256;
constexpr std::uint32_t QUEST_LOG_PHOTO_HEIGHT = 192;

// One row of the book's state table.
struct QuestLogState {
    const char16_t* name;
    const char16_t* inside;   // null: none
    const char16_t* cover;    // null: none
};

// Row i must be state i: row 4 is "opening", as OPENING is 4; reordering either side mismatches
// names and skeletons.
const QuestLogState QUEST_LOG_STATES[QuestLog::NO_STATE] = {
    {u"taskIntro", nullptr, nullptr},
    {u"zoomIn", nullptr, u"questLogZoomIn"},
    {u"zoomInWait", nullptr, u"questLogZoomIn"},
    {u"zoomOut", nullptr, u"questLogZoomOut"},
    {u"opening", u"questLogInsideOpen", u"questLogCoverOpen"},
    {u"open", u"questLogInside", nullptr},
    {u"closing", u"questLogInsideClose", u"questLogCoverClose"},
    {u"closed", nullptr, u"questLogCover"},
};

Symbol questLogSkeletonName(const char16_t* name) { return name ? Symbol(name) : Symbol::empty(); }

// An unknown name gives NO_STATE, which setState accepts: both skeleton names are cleared and
// neither render method draws.
std::int32_t questLogStateByName(Symbol name) {
    for (std::int32_t i = 0; i < QuestLog::NO_STATE; ++i)
        if (name == Symbol(QUEST_LOG_STATES[i].name)) return i;
    return QuestLog::NO_STATE;
}

// An unknown name gives NO_MODE, for which renderSelf draws neither photo nor instructions.
std::int32_t questLogModeByName(Symbol name) {
    static const Symbol BROWSE(u"browse");
    static const Symbol COMPLETE(u"complete");
    if (name == BROWSE) return QuestLog::MODE_BROWSE;
    if (name == COMPLETE) return QuestLog::MODE_COMPLETE;
    return QuestLog::NO_MODE;
}

// The skeleton's duration; 0 when there is none.
float questLogSkeletonDuration(Symbol name) {
    animation::Skeleton* skeleton = namedSkeleton(name);
    return skeleton ? skeleton->duration() : 0.0f;
}

// The texture the photos are shown through, made on first use; null without a database.
TextureSimple* questLogPhotoTexture() {
    static const Symbol PHOTO(u"questLogPhoto");
    KorveldDatabase* database = db();
    if (!database) return nullptr;
    TextureManager* textures = database->textureManager();
    if (textures->exists(PHOTO)) return textures->texture(PHOTO)->simpleTexture();
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(QUEST_LOG_PHOTO_SIDE, QUEST_LOG_PHOTO_SIDE, surface::RGB888);
    // The surface is moved into the texture; the texture is then added to the manager under the
    // same name, so the lookup above finds it next time.
    auto* texture = new TextureSimple(database, PHOTO, std::move(pixels));
    textures->add(texture);
    return texture;
}

// The picture copied into the upper 256 by 192 pixels of the photo surface;
// false for a picture of another size.
// The picture of a photo file: its first 192 rows, 256 wide (the game writes
// the whole 256 by 256 surface it took the photo into).
bool copyQuestLogPhoto(const surface::Surface& picture, surface::Surface& photo) {
    // A 256 by 256 file passes and rows 0 to 191 are copied; 320 by 240 fails on width and 256 by
    // 100 on height.
    if (picture.width() != QUEST_LOG_PHOTO_SIDE || picture.height() < QUEST_LOG_PHOTO_HEIGHT) return false;
    picture.copyRectangle(math::Point(0, 0), math::Point(0, 0), Size2D(QUEST_LOG_PHOTO_SIDE, QUEST_LOG_PHOTO_HEIGHT),
                          photo);
    return true;
}

}  // namespace

// The state and mode start as NO_STATE and NO_MODE, so nothing is drawn until one is set.
QuestLog::QuestLog() : m_insideSkeleton(Symbol::empty()), m_coverSkeleton(Symbol::empty()) {}
QuestLog::~QuestLog() = default;

// For profile file index 3 and task 7, this is the user folder followed by "/3_7.png".
String QuestLog::photoPath(std::uint32_t profileFileIndex, std::uint32_t taskIndex) {
    return user::userFolder() + u"/" + string::fromUInt(profileFileIndex) + u"_" + string::fromUInt(taskIndex) +
           u".png";
}

void QuestLog::registerWithPage() {
    static const Symbol PREV_PAGE(u"prevPage");
    static const Symbol NEXT_PAGE(u"nextPage");
    Widget::registerWithPage();
    // A found widget that is not a Button gives null and is left unused.
    m_prevButton = dynamic_cast<Button*>(findWidget(PREV_PAGE));
    m_nextButton = dynamic_cast<Button*>(findWidget(NEXT_PAGE));
    // Registering as listener is what routes the clicks to buttonClicked.
    if (m_prevButton) m_prevButton->addListener(this);
    if (m_nextButton) m_nextButton->addListener(this);
}

void QuestLog::read(const bang::Dictionary& dictionary) {
    static const Symbol MODE(u"mode");
    static const Symbol STATE(u"state");
    static const Symbol LOAD_PHOTOS(u"loadPhotos");
    static const Symbol CLOSE(u"close");
    Widget::read(dictionary);
    Symbol name = Symbol::empty();
    // The mode is applied before the state, so the browse-interface call inside setState already
    // sees the new mode.
    if (bang::lookup(dictionary, MODE, bang::TYPE_SYMBOL, name, QUEST_LOG_READER)) setMode(questLogModeByName(name));
    if (bang::lookup(dictionary, STATE, bang::TYPE_SYMBOL, name, QUEST_LOG_READER)) setState(questLogStateByName(name));
    const Symbol method = mapActionMethod(dictionary, QUEST_LOG_READER);
    metagame::Progression& progression = *metagame::Progression::instance();
    if (method == LOAD_PHOTOS) {
        loadPhotos(progression.currentTaskIndex());
    } else if (method == CLOSE) {
        const metagame::Task* task = progression.currentTask();
        // A task being completed skips the closing animation and lets the progression go on
        // directly.
        if (task && task->state() == metagame::Task::COMPLETING)
            progression.continueAfterQuestLog();
        else
            setState(CLOSING);
    }
}

void QuestLog::buttonClicked(Button* button) {
    // Clicks from other buttons are ignored; either page button switches to browsing, which cuts
    // short a photo still developing.
    if (!button || (button != m_prevButton && button != m_nextButton)) return;
    setMode(MODE_BROWSE);
    if (button == m_prevButton) {
        // The first page stays put; next stops at the current task: with current index 4, shown
        // task 4 gives 5 <= 4, so nothing happens.
        if (m_taskIndex > 0) loadPhotos(m_taskIndex - 1);
    } else if (m_taskIndex + 1 <= metagame::Progression::instance()->currentTaskIndex()) {
        loadPhotos(m_taskIndex + 1);
    }
}

void QuestLog::setState(std::int32_t state) {
    static const Symbol SOFT_WHOOSH(u"softWhoosh");
    // Setting the same state again does not restart its time or its animation.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    updateBrowseInterface();
    // A negative state or NO_STATE (8) leaves both names empty instead of indexing the 8-row
    // table.
    const bool known = state >= 0 && state < NO_STATE;
    m_insideSkeleton = known ? questLogSkeletonName(QUEST_LOG_STATES[state].inside) : Symbol::empty();
    m_coverSkeleton = known ? questLogSkeletonName(QUEST_LOG_STATES[state].cover) : Symbol::empty();
    // setState returns early for a repeat, so the sound plays once each time the book enters
    // CLOSING.
    if (state == CLOSING)
        audio::Player::instance()->playSound(Database::defaultDatabase(), SOFT_WHOOSH, false, 0.9f, 0.0f, 0.8f, 0);
}

void QuestLog::setMode(std::int32_t mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    // Restarting the clock starts the two-second development of the complete mode.
    m_modeTime = 0.0f;
    updateBrowseInterface();
}

void QuestLog::loadPhotos(std::uint32_t taskIndex) {
    m_taskIndex = taskIndex;
    // Cleared first, so any failed step below shows "photoNotFound" instead of the previous photo
    // left in the texture.
    m_hasPhoto = false;
    TextureSimple* texture = questLogPhotoTexture();
    const user::Profile* profile = user::UserManager::currentProfile();
    if (texture && profile) {
        const String path = photoPath(profile->fileIndex(), taskIndex);
        surface::Surface picture;
        // The checks run in order: the file must exist, load and have the right size; only after a
        // successful copy is the texture rebuilt from the surface.
        if (file::exists(path) && picture.loadFromFile(path) && copyQuestLogPhoto(picture, *texture->pixelBuffer())) {
            m_hasPhoto = true;
            texture->createDirectXTextureObject();
        }
    }
    // Done now so the buttons match the new page before the next update.
    updateButtons();
}

metagame::Task* QuestLog::shownTask() const {
    const metagame::Progression& progression = *metagame::Progression::instance();
    // The names are read on each call; an index past the list gives null.
    const std::vector<Symbol> names = progression.taskNames();
    return m_taskIndex < names.size() ? progression.findTask(names[m_taskIndex]) : nullptr;
}

void QuestLog::updateButtons() {
    if (m_prevButton) m_prevButton->setDisabled(m_taskIndex == 0);
    // With a current task index of 3, page 3 disables next and page 2 enables it.
    if (m_nextButton) m_nextButton->setDisabled(metagame::Progression::instance()->currentTaskIndex() < m_taskIndex + 1);
}

void QuestLog::updateBrowseInterface() {
    static const Symbol SHOW(u"showBrowseInterface");
    static const Symbol HIDE(u"hideBrowseInterface");
    Page* owner = page();
    if (!owner) return;
    const bool browsing = m_mode == MODE_BROWSE && (m_state == OPENING || m_state == OPEN || m_state == CLOSING);
    // Called on every update and every state or mode change, whether or not the result changed.
    owner->callMethodNoValue(browsing ? SHOW : HIDE);
}

void QuestLog::update(float seconds) {
    Widget::update(seconds);
    m_stateTime += seconds;
    m_modeTime += seconds;
    switch (m_state) {
    case TASK_INTRO:
        // Only read's "state" key or an outside setState call leads into ZOOM_IN; the intro goes
        // to ZOOM_IN_WAIT.
        if (m_stateTime >= 1.5f) setState(ZOOM_IN_WAIT);
        break;
    case ZOOM_IN:
        if (questLogSkeletonDuration(m_coverSkeleton) <= m_stateTime) setState(OPENING);
        break;
    case ZOOM_IN_WAIT:
        if (questLogSkeletonDuration(m_coverSkeleton) <= m_stateTime) setState(CLOSED);
        break;
    case ZOOM_OUT:
        if (questLogSkeletonDuration(m_coverSkeleton) <= m_stateTime)
            metagame::Progression::instance()->continueAfterQuestLog();
        break;
    case OPENING:
        if (questLogSkeletonDuration(m_insideSkeleton) <= m_stateTime) setState(OPEN);
        break;
    case CLOSING:
        if (questLogSkeletonDuration(m_insideSkeleton) <= m_stateTime) setState(ZOOM_OUT);
        break;
    case CLOSED:
        if (m_stateTime >= 1.0f) setState(OPENING);
        break;
    default: break;
    }
    // At two seconds renderSelf already shows the photo in place, so switching to browsing here
    // does not move it.
    if (m_mode == MODE_COMPLETE && m_modeTime >= 2.0f) setMode(MODE_BROWSE);
    if (m_state == OPEN)
        if (metagame::Task* task = shownTask(); task && !task->infinite()) task->updateIcons(seconds);
    // Refreshed on every update, so progression changes reach the buttons and the page without
    // further calls.
    updateButtons();
    updateBrowseInterface();
}

void QuestLog::renderPhoto(video::Canvas& canvas, const math::Vector2D& centre, const math::Vector2D& size) {
    KorveldDatabase* database = db();
    TextureManager* textures = database ? database->textureManager() : nullptr;
    // Without a database the billboard gets no texture.
    Billboard2D photo(textures ? textures->texture(Symbol(m_hasPhoto ? u"questLogPhoto" : u"photoNotFound")) : nullptr);
    photo.setSize(size);
    photo.setCentered(true);
    photo.setTexCoord(0, math::Vector2D(0.0f, 0.0f));
    // The v range 0 to 0.75 picks just the 192 filled rows of the 256-row texture.
    photo.setTexCoord(1, math::Vector2D(0.0f, 0.75f));
    photo.setTexCoord(2, math::Vector2D(1.0f, 0.75f));
    photo.setTexCoord(3, math::Vector2D(1.0f, 0.0f));
    photo.setPosition(centre);
    photo.render(canvas);
}

void QuestLog::renderPhotoCorners(video::Canvas& canvas) {
    // Fixed book positions around the photo drawn at (15, 15), so the complete mode adds them only
    // once the photo has settled there.
    static const math::Vector2D CORNERS[4] = {{-145.0f, 105.0f}, {175.0f, 105.0f}, {-145.0f, -75.0f}, {175.0f, -75.0f}};
    static const char16_t* const NAMES[4] = {u"photoCorner0", u"photoCorner1", u"photoCorner2", u"photoCorner3"};
    for (unsigned i = 0; i < 4; ++i) {
        Billboard2D corner(db(), Symbol(NAMES[i]));
        corner.setPosition(CORNERS[i]);
        corner.render(canvas);
    }
}

// These lay-out methods serve both textBounds and renderSelf, so the measured rectangles match
// what is drawn.
void QuestLog::layOutHeading(const metagame::Task& task, text::FormattedText& heading, Billboard2D& left,
                             Billboard2D& right) const {
    heading.style().setFont(db(), Symbol(u"font"));
    const island::Island* island = task.island();
    heading.setText(island ? island->name() : String());
    heading.setColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    heading.setPosition(15.0f, 230.0f);
    heading.fitWidth(400.0f, true);
    // The decorations sit 10 pixels outside each end of the heading around x 15: a heading 200
    // wide puts left at -95 and right at 125.
    const float half = heading.width() * 0.5f;
    left.setPosition(15.0f - half - 10.0f, 230.0f);
    // A toggle, so the right billboard must arrive unflipped; both callers pass a new one.
    right.toggleFlip(Billboard::FLIP_HORIZONTAL);
    right.setPosition(15.0f + half + 10.0f, 230.0f);
}

void QuestLog::layOutTitle(const metagame::Task& task, text::FormattedText& title) const {
    title.style().setFont(db(), Symbol(u"fontVeryBig"));
    title.setText(task.title());
    title.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    title.style().setDropShadow(true);
    title.style().setDropShadowPosition(math::Vector2D(3.0f, -3.0f));
    title.style().setDropShadowColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
    title.style().setScale(math::Vector2D(0.9f, 0.9f));
    title.setPosition(15.0f, 175.0f);
    title.fitWidth(500.0f, true);
}

void QuestLog::layOutInstructions(const metagame::Task& task, text::RichText& instructions) const {
    instructions.style().setFont(db(), Symbol(u"fontSmall"));
    instructions.style().setColor(Color(0.0f, 0.0f, 0.0f, 0.7f));
    instructions.setWrapWidth(350.0f);
    instructions.setAlignment(text::RichText::ALIGN_CENTER);
    instructions.setText(task.instructions());
    // x -160 is the left edge of a 350-wide box centred on x 15; y follows the text's height, so a
    // 100-high text sits at y 80.
    instructions.setPosition(15.0f - 175.0f, instructions.bounds().m_h * 0.5f + 30.0f);
}

bool QuestLog::showsInstructions(const metagame::Task& task) const {
    // Compares by enum order: every task state up to AWAITING_INTERACTION counts as not yet done.
    return m_mode == MODE_BROWSE && task.state() <= metagame::Task::AWAITING_INTERACTION;
}

std::vector<math::Rectangle> QuestLog::textBounds() const {
    std::vector<math::Rectangle> found;
    const metagame::Task* task = shownTask();
    if (!task) return found;
    // The book's rectangles are only moved by the window position of its origin.
    const math::Vector2D origin = toScreen(math::Vector2D(0.0f, 0.0f));
    const auto add = [&](math::Rectangle r) {
        r.move(origin);
        found.push_back(r);
    };
    if (!task->infinite()) {
        text::FormattedText heading;
        Billboard2D left(db(), Symbol(u"questLogDecoration"));
        Billboard2D right(db(), Symbol(u"questLogDecoration"));
        layOutHeading(*task, heading, left, right);
        // The heading rectangle is widened to take in both decorations.
        math::Rectangle r = heading.bounds();
        r.include(left.bounds());
        r.include(right.bounds());
        add(r);
    }
    text::FormattedText title;
    layOutTitle(*task, title);
    add(title.bounds());
    if (showsInstructions(*task)) {
        text::RichText instructions;
        layOutInstructions(*task, instructions);
        math::Rectangle r = instructions.bounds();
        // The rich text's bounds are moved by its own position before the origin is added.
        r.move(instructions.position());
        add(r);
    }
    return found;
}

void QuestLog::renderSelf(video::Canvas& canvas) {
    // The cover is drawn separately, by renderAfterChildren.
    if (m_state != OPENING && m_state != OPEN && m_state != CLOSING) return;
    drawSkeletonAt(canvas, m_insideSkeleton, m_stateTime);
    metagame::Task* task = shownTask();
    if (!task) return;

    if (!task->infinite()) {
        text::FormattedText heading;
        Billboard2D left(db(), Symbol(u"questLogDecoration"));
        Billboard2D right(db(), Symbol(u"questLogDecoration"));
        layOutHeading(*task, heading, left, right);
        heading.render(canvas);
        left.render(canvas);
        right.render(canvas);
    }

    text::FormattedText title;
    layOutTitle(*task, title);
    title.render(canvas);

    if (!task->infinite()) drawTaskIcons(canvas, *task, math::Vector2D(15.0f, -160.0f));

    const math::Vector2D photoSize(256.0f, 192.0f);
    if (m_mode == MODE_BROWSE) {
        // Instructions can show only in browse mode, so the complete mode below always shows the
        // photo.
        if (!showsInstructions(*task)) {
            renderPhoto(canvas, math::Vector2D(15.0f, 15.0f), photoSize);
            renderPhotoCorners(canvas);
        } else {
            text::RichText instructions;
            layOutInstructions(*task, instructions);
            instructions.render(canvas);
        }
    } else if (m_mode == MODE_COMPLETE) {
        if (m_modeTime >= 2.0f) {
            renderPhoto(canvas, math::Vector2D(15.0f, 15.0f), photoSize);
            renderPhotoCorners(canvas);
        } else {
            // t runs from 0 to 1 over two seconds and e eases it by a cosine: t = 0.5 gives e =
            // 0.5, and t = 0.25 gives about 0.146.
            const float t = std::min(m_modeTime / 2.0f, 1.0f);
            const float e = (1.0f - std::cos(3.14159265f * t)) * 0.5f;
            const Size2D window = framework::videoServices().windowSize();
            const math::Vector2D screen(static_cast<float>(window.w), static_cast<float>(window.h));
            // From the window size to 256 by 192: an 800 by 600 window at e = 0.5 gives 528 by
            // 396, centred halfway to (15, 15).
            const math::Vector2D size(screen.x + (photoSize.x - screen.x) * e, screen.y + (photoSize.y - screen.y) * e);
            const math::Vector2D centre(15.0f * e, 15.0f * e);
            renderPhoto(canvas, centre, size);
            // The white flash covers the photo's rectangle at opacity 1 - e, fully white at the
            // start and gone at two seconds.
            canvas.fillRectangle(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y,
                                 Color(1.0f, 1.0f, 1.0f, 1.0f - e));
        }
    }
}

void QuestLog::renderAfterChildren(video::Canvas& canvas) {
    // The skipped states are the two table rows without a cover, plus NO_STATE; the cover is drawn
    // after the children, over the page's buttons.
    if (m_state == TASK_INTRO || m_state == OPEN || m_state == NO_STATE) return;
    drawSkeletonAt(canvas, m_coverSkeleton, m_stateTime);
}

}  // namespace GUI
