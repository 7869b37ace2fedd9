/*
 * Reads a level's shared settings (level-complete character, soundscape, pages table) from its
 * dictionary, resolves page names, and owns named layers of 3D effects that are filled, updated
 * and cleared in list order. Sounds go to the audio player, panned by where the camera projects
 * their position. Free helpers read the backdrop page, camera, scene and object markers that
 * levels with a 3D scene share; each one changes its target only when its key is found, so a file
 * that leaves a key out keeps the level's earlier state.
 */
#include "minigame/MinigameLevel.h"

#include <cmath>

#include "audio/Player.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Lookup.h"
#include "framework/VideoServices.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "minigame/Definitions.h"
#include "minigame/MinigameEngine.h"
#include "minigame/Object.h"
#include "error/ErrorReport.h"
#include "misc/Log.h"
#include "sceneItems/Scene3D.h"
#include "string/XString.h"
#include "video/Camera.h"
#include "video/Effect3D.h"
#include "video/Effect3DList.h"
#include "video/Effect3DLists.h"

namespace minigame {

namespace {

// Passed to every lookup in read, so a report about a bad value names this method.
const char16_t* const MINIGAME_LEVEL_READER = u"minigame::MinigameLevel::read";

}  // namespace

MinigameLevel::MinigameLevel(MinigameEngine& engine)
    : m_engine(engine),
      m_levelCompleteCharacter(Symbol::empty()),
      m_soundscape(Symbol::empty()),
      m_layers(std::make_unique<video::Effect3DLists>()) {}

MinigameLevel::~MinigameLevel() = default;

void MinigameLevel::read(const bang::Dictionary& levelDictionary) {
    static const Symbol LEVEL_COMPLETE_CHARACTER(u"levelCompleteCharacter");
    static const Symbol SOUNDSCAPE(u"soundscape");
    static const Symbol PAGES(u"pages");
    // A key that is absent leaves its member unchanged, so a later read keeps earlier values for
    // keys it omits.
    bang::lookup(levelDictionary, LEVEL_COMPLETE_CHARACTER, bang::TYPE_SYMBOL, m_levelCompleteCharacter, MINIGAME_LEVEL_READER);
    bang::lookup(levelDictionary, SOUNDSCAPE, bang::TYPE_SYMBOL, m_soundscape, MINIGAME_LEVEL_READER);
    // The table is replaced only when "pages" holds a dictionary; any other value leaves the old
    // table.
    if (const bang::Token* pages = bang::lookupValue(levelDictionary, PAGES, bang::TYPE_DICT, MINIGAME_LEVEL_READER))
        m_pages = pages->dictionary();
}

Symbol MinigameLevel::defaultPage(Symbol key) const {
    static const Symbol COMPLETE(u"complete");
    static const Symbol FAILED(u"failed");
    static const Symbol HELP(u"help");
    static const Symbol LEVEL_COMPLETE(u"levelComplete");
    static const Symbol LEVEL_FAILED(u"levelFailed");
    static const Symbol LEVEL_HELP(u"levelHelp");
    static const Symbol CHALLENGE_COMPLETE(u"challengeComplete");
    static const Symbol CHALLENGE_FAILED(u"challengeFailed");
    static const Symbol CHALLENGE_HELP(u"challengeHelp");
    // Any other key, "intro" included, returns before the engine's challenge flag is consulted.
    if (key != COMPLETE && key != FAILED && key != HELP) return Symbol::empty();
    // Example: "failed" on a challenge level gives "challengeFailed"; on a normal level,
    // "levelFailed".
    const bool challenge = m_engine.isChallengeLevel();
    if (key == COMPLETE) return challenge ? CHALLENGE_COMPLETE : LEVEL_COMPLETE;
    if (key == FAILED) return challenge ? CHALLENGE_FAILED : LEVEL_FAILED;
    return challenge ? CHALLENGE_HELP : LEVEL_HELP;
}

Symbol MinigameLevel::page(Symbol key) const {
    Symbol named;
    // The level's own entry wins: with pages {complete: myPage}, "complete" gives myPage even on a
    // challenge level. A missing key falls back to defaultPage.
    if (bang::lookup(m_pages, key, bang::TYPE_SYMBOL, named, u"minigame::MinigameLevel::page")) return named;
    return defaultPage(key);
}

// ---- layers ---------------------------------------------------------------------------------------

void MinigameLevel::addEffect(Symbol effectName, const math::Vector3D& position, float scale, Symbol layer) {
    // Per the header, the -1 lifetime keeps the effect alive until its particle system is done.
    auto* effect = new video::Effect3D(effectName, -1.0f);
    effect->setPosition(position);
    effect->setScale(scale);
    // Ownership passes here. addToLayer either stores the effect or deletes it.
    addToLayer(layer, effect);
}

void MinigameLevel::addToLayer(Symbol layer, video::Effect3D* effect) {
    // Null means the derived level never added this layer through layers().addList.
    video::Effect3DList* list = m_layers->list(layer);
    if (!list) {
        // A level adds its layers before it uses them: this is the minigame's fault.
        error::warning(u"" __FILE__, __LINE__, "minigame::MinigameLevel::addToLayer",
                       String(u"the level has no layer '") + layer.toNonNullString() + u"'; the effect goes");
        // No list took ownership, so the effect is deleted here; otherwise it would leak.
        delete effect;
        return;
    }
    list->add(effect);
}

void MinigameLevel::updateLayers(float step) {
    // Lists are updated in index order, each by the same step.
    for (unsigned i = 0; i < m_layers->count(); ++i) m_layers->listAt(i)->update(step);
}

void MinigameLevel::clearLayers() {
    // Only the contents go; the lists stay registered, so later addToLayer calls still find them.
    for (unsigned i = 0; i < m_layers->count(); ++i) m_layers->listAt(i)->clear();
}

// ---- the surface and sounds ---------------------------------------------------------------------------

bool MinigameLevel::findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint) {
    // Strictly below the plane fails; y == 0 counts as on it and succeeds.
    if (position.y < 0.0f) return false;
    surfacePoint = math::Vector3D(position.x, 0.0f, position.z);
    return true;
}

float MinigameLevel::soundPan(const math::Vector3D& position) {
    video::Camera* seen = camera();
    const float width = static_cast<float>(framework::videoServices().windowSize().w);
    // Guards the division below against a zero or negative width, and covers a level with no
    // camera.
    if (!seen || width <= 0.0f) return 0.0f;
    // Example: width 800 and projected x 200 give 2·200/800 − 1 = −0.5; x 800 gives 1; x 1000
    // gives 1.5.
    return 2.0f * seen->project(position).x / width - 1.0f;
}

void MinigameLevel::playSound(Symbol name, const math::Vector3D& position, float volume, float pitch) {
    // The pan is taken once, from the camera's view at the time of this call.
    audio::Player::instance()->playSound(Database::defaultDatabase(), name, false, volume, soundPan(position), pitch,
                                         0);
}

void MinigameLevel::queueSound(Symbol name, const math::Vector3D& position, float volume, float pitch) {
    audio::Player::instance()->queueSound(Database::defaultDatabase(), name, false, volume, soundPan(position), pitch,
                                          0);
}

// ---- a level's backdrop page ----------------------------------------------------------------

GUI::Page* backdropPage(Symbol name) {
    // A blank name, or no page manager yet, returns null before the manager is asked.
    if (!name.text() || !*name.text() || !GUI::PageManager::exists()) return nullptr;
    return GUI::PageManager::instance()->page(name);
}

void openBackdrop(Symbol name, const char16_t* reader) {
    // A blank name falls through silently; only a non-blank name with no page writes the log line.
    if (GUI::Page* page = backdropPage(name))
        page->open();
    else if (name.text() && *name.text())
        logReport(String(reader) + u": there is no page '" + name.toNonNullString() + u"' to show behind the level");
}

void closeBackdrop(Symbol name) {
    if (GUI::Page* page = backdropPage(name)) page->close();
}

void replaceBackdrop(Symbol& shown, Symbol name, const char16_t* reader) {
    // The old page closes before `shown` changes. Passing the name already shown closes and
    // reopens its page.
    closeBackdrop(shown);
    shown = name;
    openBackdrop(shown, reader);
}

void restartBackdrop(Symbol name) {
    // Preloading is the pass-down that starts the page's widgets over, as the header describes.
    if (GUI::Page* page = backdropPage(name)) page->preload();
}

bool readLevelBackdrop(const bang::Dictionary& levelDictionary, Symbol& shown, const char16_t* reader) {
    static const Symbol BACKGROUND(u"background");
    Symbol name;
    // An absent or non-symbol "background" leaves the current page open and `shown` unchanged.
    if (!bang::lookup(levelDictionary, BACKGROUND, bang::TYPE_SYMBOL, name, reader)) return false;
    replaceBackdrop(shown, name, reader);
    return true;
}

// ---- a level's camera, scene and object markers ---------------------------------------------

bool readLevelCamera(const bang::Dictionary& levelDictionary, video::Camera& camera, float& pitch,
                     const char16_t* reader) {
    static const Symbol CAMERA_POSITION(u"cameraPosition");
    static const Symbol CAMERA_PITCH(u"cameraPitch");
    math::Vector3D position;
    const bool moved = bang::lookup(levelDictionary, CAMERA_POSITION, bang::TYPE_ARRAY, position, reader);
    if (moved) camera.setPosition(position);
    float degrees = 0.0f;
    // A missing or non-finite pitch keeps both `pitch` and the camera's rotation as they were.
    if (bang::lookup(levelDictionary, CAMERA_PITCH, bang::TYPE_NUM, degrees, reader) && std::isfinite(degrees)) {
        pitch = degrees;
        // Example: cameraPitch 30 sets pitch to 30 and turns the camera 30 degrees about (−1, 0,
        // 0).
        camera.setRotation(math::Vector3D(-1.0f, 0.0f, 0.0f), pitch);
    }
    // The result reflects only the position; a pitch read alone still returns false.
    return moved;
}

bool readLevelScene(const bang::Dictionary& levelDictionary, Symbol key, video::Scene3D& scene,
                    const char16_t* reader) {
    bang::Dictionary items;
    if (!bang::lookup(levelDictionary, key, bang::TYPE_DICT, items, reader)) return false;
    // Clearing first stops items from an earlier scene from surviving alongside the new ones.
    scene.clear();
    scene.read(items);
    return true;
}

bool readObjectMarkers(const bang::Dictionary& levelDictionary, std::vector<std::unique_ptr<ObjectMarker>>& markers,
                       const char16_t* reader) {
    static const Symbol OBJECTS(u"objects");
    bang::Array objects;
    if (!bang::lookup(levelDictionary, OBJECTS, bang::TYPE_ARRAY, objects, reader)) return false;
    // Markers are cleared only after the array is found, so an absent key keeps the old markers.
    markers.clear();
    // Only dictionary elements become markers, in array order; other elements are reported under
    // the label "'objects'".
    forEachDictionary(objects, reader, u"'objects'", [&](const bang::Dictionary& read) {
        markers.push_back(std::make_unique<ObjectMarker>());
        markers.back()->read(read);
    });
    return true;
}

}  // namespace minigame
