/*
 * Keeps one camera snapshot for the whole run in two function-local statics, the surface and its
 * picture area. CameraScreen writes them, and the static copySnapshot and forgetSnapshot read and
 * reset them from elsewhere. Each photo screen arms itself in onEnter and acts once in update
 * after a delay. It runs the screen's endFlash script, plays the camera sound, captures the
 * canvas, then switches screen. TaskCompleteScreen sends its photo to the quest log instead, and
 * the task screens only set island state, music and task state.
 */
#include "game/PhotoScreens.h"

#include "audio/Player.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "framework/BetaLog.h"
#include "framework/VideoServices.h"
#include "game/ScreenSteps.h"
#include "game/Snapshot.h"
#include "gui/game/QuestLogPhoto.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "math/Point.h"
#include "math/Rectangle.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "screen/ScreenManager.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Canvas.h"

namespace screen {

namespace {

// The camera's snapshot, kept for the whole run: the surface and the part of
// it that holds the picture.
surface::Surface& cameraSnapshotSurface() {
    // Function-local static, so the snapshot outlives the camera screen and copySnapshot can still
    // read it after the game has moved on.
    static surface::Surface snapshot;
    return snapshot;
}

math::Rectangle& cameraSnapshotArea() {
    // The part of the snapshot surface that holds the picture, written by captureSnapshot.
    // copySnapshot treats an area under one pixel wide or high as having no snapshot.
    static math::Rectangle area;
    return area;
}

// The capture surface is 512 by 512 with aspect 0.75. That aspect equals 384/512, the shape of the
// postcard picture below.
constexpr std::uint32_t CAMERA_SNAPSHOT_SIZE = 512;
constexpr float CAMERA_SNAPSHOT_ASPECT = 0.75f;
constexpr std::uint32_t POSTCARD_PICTURE_WIDTH = 512;
constexpr std::uint32_t POSTCARD_PICTURE_HEIGHT = 384;

math::Rectangle photoScreenWholeWindow() {
    // The whole window in pixels with its origin at (0, 0). For example, a 1024 by 768 window
    // gives (0, 0, 1024, 768).
    const Size2D size = framework::videoServices().windowSize();
    return math::Rectangle(0.0f, 0.0f, static_cast<float>(size.w), static_cast<float>(size.h));
}

// The texture "snapshot" shows the camera's latest snapshot: refreshed when it
// is there, made otherwise.
void showSnapshotTexture(const surface::Surface& snapshot) {
    KorveldDatabase* assets = db();
    // Without a database or a valid snapshot, the texture is left as it was.
    if (!assets || !snapshot.isValid()) return;
    TextureManager* textures = assets->textureManager();
    const Symbol name(u"snapshot");
    // An existing simple texture with a pixel buffer is refilled in place. If the texture is not
    // simple or has no buffer, the code falls through and adds a new texture under the same name.
    if (textures->exists(name)) {
        if (TextureSimple* texture = textures->texture(name)->simpleTexture()) {
            if (surface::Surface* pixels = texture->pixelBuffer()) {
                pixels->convertFrom(snapshot, snapshot.format(), false);
                texture->fillSurface();
                return;
            }
        }
    }
    auto pixels = std::make_unique<surface::Surface>();
    pixels->convertFrom(snapshot, snapshot.format(), false);
    // The converted pixels are moved into the new texture, and the manager receives the raw
    // pointer from new.
    textures->add(new TextureSimple(Database::defaultDatabase(), name, std::move(pixels)));
}

}  // namespace

// ---- the camera ----------------------------------------------------------------------------------

void CameraScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    game::setIslandState(name(), island::Island::PLAY);
    runScript(Symbol(u"beginFlash"), bang::Dictionary());
}

void CameraScreen::update(float step) {
    Screen::update(step);
    // Every update up to 0.1 returns early. The first update past it captures the window and
    // switches to "snapshotDirect".
    if (time() <= 0.1f) return;
    takeSnapshot(photoScreenWholeWindow());
    ScreenManager::instance()->switchTo(Symbol(u"snapshotDirect"));
}

void CameraScreen::takeSnapshot(const math::Rectangle& rectangle) {
    runScript(Symbol(u"endFlash"), bang::Dictionary());
    if (audio::Player* player = audio::Player::instance())
        player->playSound(Database::defaultDatabase(), Symbol(u"camera"), 0);
    video::Canvas* canvas = video::Canvas::instance();
    // Without a canvas, the flash has still ended and the sound played, but the snapshot and
    // texture keep their previous contents.
    if (!canvas) return;
    game::captureSnapshot(*canvas, rectangle, cameraSnapshotArea(), cameraSnapshotSurface(), CAMERA_SNAPSHOT_SIZE,
                          CAMERA_SNAPSHOT_SIZE, CAMERA_SNAPSHOT_ASPECT);
    showSnapshotTexture(cameraSnapshotSurface());
}

void CameraScreen::copySnapshot(surface::Surface& target) {
    // The target is allocated before any check, so every path leaves a 512 by 384 RGB888 surface.
    target.allocate(POSTCARD_PICTURE_WIDTH, POSTCARD_PICTURE_HEIGHT, surface::RGB888);
    const surface::Surface& snapshot = cameraSnapshotSurface();
    const math::Rectangle& area = cameraSnapshotArea();
    if (!snapshot.isValid() || area.m_w < 1.0f || area.m_h < 1.0f) {
        target.fill(255, 255, 255, 255);
        return;
    }
    surface::Surface converted;
    const surface::Surface* source = &snapshot;
    // Other formats are converted into a local copy first, so the rectangle copy goes from RGB888
    // to RGB888.
    if (snapshot.format() != surface::RGB888) {
        converted.convertFrom(snapshot, surface::RGB888, false);
        source = &converted;
    }
    const auto x = static_cast<std::int32_t>(area.m_x);
    const auto y = static_cast<std::int32_t>(area.m_y);
    // The area is truncated and clamped to the picture size. A 600 by 450 area copies 512 by 384
    // from (x, y), and a 300 by 225 area fills only the top-left 300 by 225 of the target.
    const std::uint32_t width = std::min<std::uint32_t>(static_cast<std::uint32_t>(area.m_w), POSTCARD_PICTURE_WIDTH);
    const std::uint32_t height =
        std::min<std::uint32_t>(static_cast<std::uint32_t>(area.m_h), POSTCARD_PICTURE_HEIGHT);
    source->copyRectangle(math::Point(x, y), math::Point(0, 0), Size2D(width, height), target);
}

void CameraScreen::forgetSnapshot() {
    // Both statics return to default-constructed values, as at program start.
    cameraSnapshotSurface() = surface::Surface();
    cameraSnapshotArea() = math::Rectangle();
}

// ---- the tasks -----------------------------------------------------------------------------------

void TaskCompleteScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    // Cleared on each entry, so every visit takes exactly one photo.
    m_photographed = false;
    game::setIslandState(name(), island::Island::TASK_COMPLETE);
    runScript(Symbol(u"beginFlash"), bang::Dictionary());
}

void TaskCompleteScreen::update(float step) {
    Screen::update(step);
    // Waits half a second of screen time. After that the rest runs once, because the flag is set
    // before any work.
    if (m_photographed || time() < 0.5f) return;
    m_photographed = true;
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    // Without a current task, the running interactions are searched with the empty symbol.
    const Symbol interactionName = task ? task->completionInteraction() : Symbol::empty();
    island::Island* current = island::Islands::instance().currentIsland();
    interaction::Interaction* running =
        current ? current->interactionManager().findRunning(interactionName) : nullptr;
    if (running) {
        // The running interaction's bounding rectangle is photographed first, and only then is it
        // told the task-complete screen was shown.
        takePhoto(running->boundingRectangle());
        running->taskCompleteShown();
    } else {
        error::warning(u"source\\screen\\TaskCompleteScreen", __LINE__, "screen::TaskCompleteScreen::update",
                       String(u"Completion interaction not found: ") +
                           (interactionName.text() ? interactionName.text() : u""),
                       false);
        // With no running completion interaction, the whole window is photographed after the
        // warning.
        takePhoto(photoScreenWholeWindow());
    }
    if (current) {
        const math::Rectangle window = photoScreenWholeWindow();
        // Pans to the window centre. A 1024 by 768 window gives the point (512, 384).
        current->viewController().panTo(math::Vector2D(window.m_w * 0.5f, window.m_h * 0.5f), 1.0f, 1.0f, false);
    }
    if (Screen* questLog = ScreenManager::instance()->screen(Symbol(u"questLog")))
        questLog->runScript(Symbol(u"complete"), bang::Dictionary());
    ScreenManager::instance()->switchTo(Symbol(u"questLog"));
}

void TaskCompleteScreen::takePhoto(const math::Rectangle& rectangle) {
    runScript(Symbol(u"endFlash"), bang::Dictionary());
    if (audio::Player* player = audio::Player::instance())
        player->playSound(Database::defaultDatabase(), Symbol(u"camera"), false, 0.8f, 0.0f, 1.0f, 0);
    video::Canvas* canvas = video::Canvas::instance();
    if (!canvas) return;
    surface::Surface photo;
    math::Rectangle area;
    // The area output is not used afterwards. The photo is saved only when taking it succeeds.
    if (GUI::takeQuestLogPhoto(*canvas, rectangle, area, photo)) GUI::saveQuestLogPhoto(photo);
}

void TaskStartScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    metagame::Task* task = metagame::Progression::instance()->currentTask();
    // Without a current task, no island, music or task state changes.
    if (!task) return;
    island::Islands& islands = island::Islands::instance();
    islands.setCurrent(islands.indexOfDefinition(task->islandName()));
    if (island::Island* current = islands.currentIsland()) {
        current->setState(island::Island::TASK_CHEST);
        current->playMusic();
    }
    // The task's state is set even when no island became current.
    task->setState(metagame::Task::AWAITING_INTERACTION);
}

void TaskScreen::onEnter(Symbol previousScreen) {
    Screen::onEnter(previousScreen);
    if (island::Island* current = game::currentIsland(name())) {
        current->playMusic();
        current->setState(island::Island::TASK_PLAY);
    }
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    // The event carries the task's name, or the empty symbol without a task.
    BetaLog::instance()->addEvent(Symbol(u"Enter task"), bang::Token(task ? task->name() : Symbol::empty()));
}

}  // namespace screen
