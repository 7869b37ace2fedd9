/*
 * Runs the pirate-scrolls microgame around one Level that it owns. createLevel replaces that level
 * and decides, at that moment, whether it is the quest's. update and handleEvent each open a Busy
 * object for the whole call before doing any work. update forwards to the base, then checks the
 * level each frame. A complete quest level hands the current task a photo once. Any other complete
 * level opens the "levelComplete" page.
 */
#include "microgame/PirateScrolls.h"

#include "bang/Database.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Rectangle.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "microgame/PirateScrollsLevel.h"
#include "microgame/Turtle.h"
#include "video/Camera.h"

namespace microgame::pirateScrolls {

namespace {

// The side of the photo the quest takes around the turtle, in pixels.
constexpr float PIRATE_PHOTO_SIDE = 200.0f;

// The quest's microgame: the shipwreck search awaits its interaction.
bool playedInTheQuest() {
    // Both the task's name and its state must match. Any other task, or no task, means the level
    // is not the quest's.
    const metagame::Task* task = metagame::Progression::instance()->currentTask();
    return task && task->name() == Symbol(u"searchShipwreck") &&
           task->state() == metagame::Task::AWAITING_INTERACTION;
}

}  // namespace

PirateScrolls::PirateScrolls(const String& levelFileName) : Microgame(PIRATE_SCROLLS, levelFileName) {}

PirateScrolls::~PirateScrolls() { delete m_level; }

String PirateScrolls::configPath() {
    const Database* database = Database::defaultDatabase();
    // Without a database the path is relative, e.g. "./config/microgame/pirateScrolls".
    return (database ? database->path() : String(u".")) + u"/config/microgame/pirateScrolls";
}

MicrogameLevel* PirateScrolls::level() { return m_level; }

MicrogameLevel* PirateScrolls::createLevel() {
    // The quest check is made before the old level is deleted and is fixed for the new level's
    // lifetime.
    const bool quest = playedInTheQuest();
    delete m_level;
    // If the Level constructor throws, m_level is null rather than pointing at the deleted level.
    m_level = nullptr;
    m_level = new Level(*this, quest);
    // Each new level may hand over its own photo.
    m_photoTaken = false;
    return m_level;
}

void PirateScrolls::update(float step) {
    const Busy busy(*this);
    if (!isRunning()) return;
    Microgame::update(step);
    // The level is checked on each update, so the page is opened again on every frame that the
    // level stays complete.
    if (!m_level || !m_level->isComplete()) return;
    if (m_level->isQuest()) {
        handOverPhoto();
        return;
    }
    if (GUI::Page* complete = GUI::findPage(Symbol(u"levelComplete"))) complete->open();
}

void PirateScrolls::handOverPhoto() {
    // Once: the photo switches the game to the quest log, which ends this
    // microgame once its update is over.
    if (m_photoTaken) return;
    // The flag is set before the checks, so a missing task or turtle is not retried each frame.
    m_photoTaken = true;
    metagame::Task* task = metagame::Progression::instance()->currentTask();
    if (!task || !m_level->turtle()) return;
    const math::Vector2D at = m_level->camera().project(m_level->turtle()->position());
    // The rectangle is centred on the projected turtle, e.g. a turtle at (400, 300) gives (300,
    // 200, 200, 200).
    const math::Rectangle photo(at.x - PIRATE_PHOTO_SIDE / 2.0f, at.y - PIRATE_PHOTO_SIDE / 2.0f, PIRATE_PHOTO_SIDE,
                                PIRATE_PHOTO_SIDE);
    task->takeCompletionPhoto(photo);
}

bool PirateScrolls::handleEvent(const framework::Event& event) {
    const Busy busy(*this);
    // The level consumes mouse presses; other events fall through to the base.
    if (m_level && m_level->handleEvent(event)) return true;
    return Microgame::handleEvent(event);
}

}  // namespace microgame::pirateScrolls
