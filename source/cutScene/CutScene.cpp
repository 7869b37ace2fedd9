/*
 * Loads a cut scene into a list of owned Shots and a script channel, plays them by a running time,
 * and draws the current shot under letterbox bars. load runs a script file through the framework
 * script manager and passes the dictionary it leaves to read. update advances the time, picks the
 * shot whose running end lies past it, advances that shot, fires the script frames crossed in the
 * step and, once the summed duration is reached, opens the exit page. m_firing keeps load and read
 * from running while script frames fire. m_exitPageOpened makes the exit page open once and feeds
 * isFinished.
 */
#include "cutScene/CutScene.h"

#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "cutScene/Dictionaries.h"
#include "cutScene/Shot.h"
#include "file/XFile.h"
#include "framework/Input.h"
#include "framework/ListFile.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Color.h"
#include "misc/Log.h"
#include "scene/SceneKeys.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace cutScene {

namespace {

constexpr const char16_t* CUT_SCENE_READER = u"cutScene::CutScene::read";

const Symbol& framesKey() {
    static const Symbol KEY(u"frames");
    return KEY;
}

// A file, not a folder, at the path or at the path + ".bin".
bool scriptFileExists(const String& path) {
    // The plain path is tried first, then the path with ".bin". For example, a missing "intro"
    // with a file "intro.bin" still counts as found.
    for (const String& candidate : {path, path + u".bin"})
        if (file::exists(candidate) && !file::Directory::exists(candidate)) return true;
    return false;
}

}  // namespace

CutScene::CutScene() : m_exitPage(Symbol::empty()) {}

CutScene::~CutScene() { deleteShots(); }

void CutScene::deleteShots() {
    for (Shot* shot : m_shots) delete shot;
    m_shots.clear();
}

// ---- reading -----------------------------------------------------------------------------------

void CutScene::load(const String& path) {
    // m_firing is true only while update fires the script channel. Reloading then would replace
    // the shots and channel that are being played.
    if (m_firing) {
        logReport(u"cutScene::CutScene::load: " + path + u" is playing its own script frames; not loaded again now");
        return;
    }
    bang::ScriptManager* scripts = framework::listScriptManager();
    if (!scripts) {
        logReport(u"cutScene::CutScene::load: no framework script manager to run " + path);
        return;
    }
    if (!scriptFileExists(path)) {
        logReport(u"cutScene::CutScene::load: there is no cut scene " + path + u"; the cut scene stays as it was");
        return;
    }
    // The spawned script must leave a dictionary. Any other result leaves the shots, channel and
    // name unchanged.
    const bang::Token result = scripts->runLoadedFile(scripts->spawnUnnamed(bang::load(path)));
    if (result.type() != bang::TYPE_DICT) {
        logReport(u"cutScene::CutScene::load: " + path + u" leaves " + bang::typeName(result.type()) +
                  u", not a dictionary; the cut scene stays as it was");
        return;
    }
    read(result.dictionary());
    // The name is set only after a successful read, so a failed load keeps the previous name.
    m_name.copy(path);
}

void CutScene::read(const bang::Dictionary& dictionary) {
    static const Symbol SHOTS(u"shots");
    static const Symbol EXIT_PAGE(u"exitPage");
    static const Symbol SCRIPT_CHANNEL(u"scriptChannel");
    if (m_firing) {
        logReport(u"cutScene::CutScene::read: the cut scene is playing its own script frames; not read now");
        return;
    }
    bang::Array shots;
    // Shots are replaced only when "shots" is an array. m_duration becomes the sum of the shot
    // durations, e.g. 2 + 3.5 = 5.5.
    if (bang::lookup(dictionary, SHOTS, bang::TYPE_ARRAY, shots, CUT_SCENE_READER)) {
        deleteShots();
        m_currentShot = 0;
        m_duration = 0.0f;
        forEachDictionary(shots, CUT_SCENE_READER, u"shot", [&](const bang::Dictionary& definition) {
            auto* shot = new Shot();
            shot->read(definition);
            m_shots.put(shot);
            m_duration += shot->duration();
        });
    }
    // These keys are handled whether or not shots were found. Without a "scriptChannel" dictionary
    // the channel is not touched.
    bang::lookup(dictionary, EXIT_PAGE, bang::TYPE_SYMBOL, m_exitPage, CUT_SCENE_READER);
    bang::Dictionary channel;
    if (bang::lookup(dictionary, SCRIPT_CHANNEL, bang::TYPE_DICT, channel, CUT_SCENE_READER))
        readScriptChannel(channel);
}

void CutScene::readScriptChannel(const bang::Dictionary& channel) {
    static const Symbol LOOP(u"loop");
    static const Symbol TIME(u"time");
    m_scriptChannel.clear();
    // The channel reads a frame without a time as one at 0, which would fire
    // at every start: such frames are left out here.
    const bang::Token* frames = channel.lookup(framesKey());
    // Without a frames array the channel reads the dictionary as given.
    if (!frames || frames->type() != bang::TYPE_ARRAY) {
        m_scriptChannel.read(channel);
        return;
    }
    bang::Array timed;
    for (unsigned i = 0; i < frames->array().size(); ++i) {
        const bang::Token& element = frames->array().get(i);
        // Only dictionary elements are checked for a numeric "time". Other elements pass through
        // for the channel to handle.
        if (element.type() == bang::TYPE_DICT) {
            const bang::Token* time = element.dictionary().lookup(TIME);
            if (!time || time->type() != bang::TYPE_NUM) {
                logReportf(u"%s: script frame %u has no time; left out", CUT_SCENE_READER, i);
                continue;
            }
        }
        timed.append(element);
    }
    bang::Dictionary kept;
    // Only "loop" and the filtered frames reach the channel. Any other key in the channel
    // dictionary is dropped.
    if (const bang::Token* loop = channel.lookup(LOOP)) kept.insert(LOOP, *loop);
    kept.insert(framesKey(), bang::Token(timed));
    m_scriptChannel.read(kept);
}

// ---- playing -----------------------------------------------------------------------------------

void CutScene::rewind() {
    // With no shots even the time stays. Otherwise only the first shot's time is reset.
    if (m_shots.isEmpty()) return;
    m_time = 0.0f;
    m_currentShot = 0;
    m_shots.get(0)->setTime(0.0f);
}

Shot* CutScene::currentShot() const {
    return m_currentShot < m_shots.size() ? m_shots.get(m_currentShot) : nullptr;
}

void CutScene::update(float step) {
    if (m_shots.isEmpty()) return;
    // The mouse is released on every update while shots exist. While a modal page is open the time
    // does not advance.
    framework::Input::instance()->grabMouse(false);
    if (GUI::PageManager::instance()->isModalPageOpen()) return;

    const float old = m_time;
    m_time += step;
    // The first shot whose end lies after the time; the last one after the end.
    float end = 0.0f;
    m_currentShot = m_shots.size() - 1;
    // With durations 2 and 3: at time 2.5 the ends are 2 and 5, so shot 1 is chosen. At exactly
    // 2.0 shot 1 is also chosen, because the end must be strictly greater. From 5 on no end is
    // greater and the last shot stays.
    for (unsigned i = 0; i < m_shots.size(); ++i) {
        end += m_shots.get(i)->duration();
        if (end > m_time) {
            m_currentShot = i;
            break;
        }
    }
    m_shots.get(m_currentShot)->advance(step);

    // Fires the frames between the old and new time. m_firing is set around the call so that load
    // and read reached from those scripts return early.
    m_firing = true;
    m_scriptChannel.fire(old, m_time);
    m_firing = false;
    openExitPage();
}

void CutScene::openExitPage() {
    // The negated comparison also treats a NaN time as not finished. The page opens once the time
    // reaches the summed duration.
    if (scene::isEmptyName(m_exitPage) || m_exitPageOpened || !(m_duration <= m_time)) return;
    // Noted first: opening runs the page's scripts, which may drive this cut
    // scene again.
    m_exitPageOpened = true;
    if (GUI::Page* page = GUI::findPage(m_exitPage)) page->open();
}

bool CutScene::isFinished() const {
    if (!(m_time >= m_duration)) return false;
    if (scene::isEmptyName(m_exitPage)) return true;
    // With an exit page, the scene is finished only after that page has opened and no modal page
    // remains.
    return m_exitPageOpened && !GUI::PageManager::instance()->isModalPageOpen();
}

void CutScene::restartScenes() {
    for (Shot* shot : m_shots) shot->restartScene();
}

// ---- drawing -----------------------------------------------------------------------------------

void CutScene::render(video::Canvas& canvas) {
    Shot* shot = currentShot();
    if (!shot) return;
    shot->render(canvas);
    // The shot's camera is undone before switching to a 2D projection in window pixels. The bars
    // are then drawn over the shot's image, one at the bottom edge and one at the top edge.
    // Without a window the shot is drawn with no bars.
    shot->camera().camera().unapply(canvas);
    const video::Window* window = video::Window::instance();
    if (!window) return;
    const math::Vector2D size = window->size();
    canvas.setupProjection2D(static_cast<std::int32_t>(size.x), static_cast<std::int32_t>(size.y));
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    canvas.fillRectangle(0.0f, 0.0f, size.x, LETTERBOX_BOTTOM, black);
    canvas.fillRectangle(0.0f, size.y - LETTERBOX_TOP, size.x, LETTERBOX_TOP, black);
}

// ---- the files ---------------------------------------------------------------------------------

void listCutSceneFiles(container::Vector<Symbol>& files) {
    const Database* database = Database::defaultDatabase();
    // With no default database, the list is emptied rather than left as it was.
    if (!database) {
        files.clear();
        return;
    }
    file::listFiles(database->path() + u"/config/cutScenes", String(u"*.!"), files);
}

}  // namespace cutScene
