#pragma once
// minigame::MinigameLevel: the base of every minigame level, normal and
// challenge levels alike. The engine (minigame/MinigameEngine.h) makes the
// level with its createLevel, reads it from the level dictionary, begins it,
// updates and draws it every frame through its renderable part, gives it
// input in play, asks isComplete and isFailed, and opens the pages the level
// names.
//
// What every level shares: its engine, the level-complete character, the
// soundscape, the table of page names, named layers of 3D effects (which the
// level owns), the results its level-complete page shows, and sounds panned
// by where they happen on the screen.
//
// Order of calls by the engine: construction, read, begin, then each frame
// update and render, handleEvent in play, isComplete and isFailed in play,
// and onComplete or onFailed once. A level lives until the engine's next
// createLevel, the engine's end (where a minigame may delete it) or the
// engine's destruction.
//
// Level dictionary keys read here: "levelCompleteCharacter" (symbol),
// "soundscape" (symbol; empty: the engine's default soundscape) and "pages"
// (dictionary of page names by key: "intro", "complete", "failed", "help" or
// any other). Derived levels call read first and then read their own keys.

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "framework/EventHandler.h"
#include "math/Vector3D.h"
#include "minigame/LevelResults.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace GUI {
class Page;
}
namespace video {
class Camera;
class Effect3D;
class Effect3DLists;
class Scene3D;
}  // namespace video

namespace minigame {

class MinigameEngine;
class ObjectMarker;

class MinigameLevel : public framework::EventHandler, public video::Renderable {
public:
    explicit MinigameLevel(MinigameEngine& engine);
    // Deletes the layers with everything in them.
    ~MinigameLevel() override;
    MinigameLevel(const MinigameLevel&) = delete;
    MinigameLevel& operator=(const MinigameLevel&) = delete;

    // ---- virtual operations ----------------------------------------------------------------
    // handleEvent (framework::EventHandler): false in the base; the engine
    // offers events in play only.
    //
    // The keys above; absent keys keep the earlier values; "pages" is shared,
    // not copied.
    virtual void read(const bang::Dictionary& levelDictionary);
    // Called every frame instead of update while the game is paused; nothing here.
    virtual void pausedUpdate(float step) {}
    // Called after read; nothing here.
    virtual void begin() {}
    // "complete", "failed" and "help" give "levelComplete", "levelFailed" and
    // "levelHelp"; on a challenge level (the engine's isChallengeLevel)
    // "challengeComplete", "challengeFailed" and "challengeHelp". Any other
    // key, "intro" included, the empty symbol.
    virtual Symbol defaultPage(Symbol key) const;
    // A new effect of the named particle system, lasting until its system is
    // done, at the position with the scale, put into the layer.
    virtual void addEffect(Symbol effectName, const math::Vector3D& position, float scale, Symbol layer);
    // Appends the effect to the named layer, which owns it from then on. A
    // layer the level never added: one warning, the effect deleted.
    virtual void addToLayer(Symbol layer, video::Effect3D* effect);
    virtual bool isComplete() = 0;
    virtual bool isFailed() = 0;
    // Called once after the complete (failed) page opened; nothing here.
    virtual void onComplete() {}
    virtual void onFailed() {}
    // The camera a level with a 3D scene sees it through; sounds and the
    // engine's world-position script hooks project through it. Null here: a
    // level without one plays sounds unpanned and hooks get the screen
    // position (0, 0).
    virtual video::Camera* camera() { return nullptr; }
    // The base's only surface is the plane y = 0: a position not below it
    // (0 counts as on it) gives (x, 0, z) in surfacePoint and true; below it,
    // false and surfacePoint unchanged.
    virtual bool findSurfaceBelow(const math::Vector3D& position, math::Vector3D& surfacePoint);
    // The tutorial tells the level that a display it showed went away.
    virtual void onTutorialDisplayClosed(Symbol displayName) {}
    // Sand dollars the level pays on top of the engine's score; 0 here.
    virtual std::uint32_t bonusSandDollars() const { return 0; }
    // Plays (queues: the player's queue holds each sound once) the sound of
    // the default database once, with the volume and pitch, panned by the
    // position's screen x (soundPan).
    virtual void playSound(Symbol name, const math::Vector3D& position, float volume, float pitch);
    virtual void queueSound(Symbol name, const math::Vector3D& position, float volume, float pitch);

    // The renderable part: nothing in the base.
    void update(float step) override {}
    void render(video::Canvas& canvas) override {}

    // ---- pages -------------------------------------------------------------------------------
    // The page name of the key: the level's own "pages" entry when it has one
    // (a value that is no symbol is reported and left aside), otherwise
    // defaultPage.
    Symbol page(Symbol key) const;
    const bang::Dictionary& pages() const { return m_pages; }
    bang::Dictionary& pages() { return m_pages; }

    // ---- layers --------------------------------------------------------------------------------
    // A derived level adds its named layers (layers().addList) before anything
    // goes into them, and draws them where its scene wants them.
    video::Effect3DLists& layers() { return *m_layers; }
    // Every layer in order: effects age, move, and those that are done go.
    void updateLayers(float step);
    // Deletes everything in every layer; the layers stay.
    void clearLayers();

    // ---- the rest ----------------------------------------------------------------------------
    MinigameEngine& engine() const { return m_engine; }
    Symbol levelCompleteCharacter() const { return m_levelCompleteCharacter; }
    // Empty: the engine's default soundscape plays.
    Symbol soundscape() const { return m_soundscape; }
    LevelResults& results() { return m_results; }
    const LevelResults& results() const { return m_results; }
    // The pan of a sound at the position: 2 x screen x / window width - 1
    // through the camera (-1 at the window's left edge, 0 in its middle, 1 at
    // its right edge; further out by the same rule). 0 without a camera or a
    // window.
    float soundPan(const math::Vector3D& position);

protected:
    // Completion tests shared by levels that keep a state number of their own.
    static bool isState2(std::int32_t state) { return state == 2; }
    static bool isState3(std::int32_t state) { return state == 3; }
    static bool isState5(std::int32_t state) { return state == 5; }

private:
    MinigameEngine& m_engine;
    Symbol m_levelCompleteCharacter;
    Symbol m_soundscape;
    bang::Dictionary m_pages;
    std::unique_ptr<video::Effect3DLists> m_layers;
    LevelResults m_results;
};

// ---- a level's backdrop page ----------------------------------------------------------------
// The page a level shows behind its scene (its level file's "background"): the
// level opens it when it reads its name, closes it when it reads another name
// or goes, and its begin starts the page's widgets over (the pass-down every
// widget hands to its children, which starts a label's text animation again).

// The page of the name; null for the blank name or one no page bears (without
// a line).
GUI::Page* backdropPage(Symbol name);
// The page of the name opens; a name no page bears gives one line naming the
// reader and the name, and nothing opens.
void openBackdrop(Symbol name, const char16_t* reader);
void closeBackdrop(Symbol name);
// The page shown (`shown`) closes, `shown` becomes `name` and its page opens.
void replaceBackdrop(Symbol& shown, Symbol name, const char16_t* reader);
// The page's widgets start over.
void restartBackdrop(Symbol name);
// The level file's "background" (a symbol) replaces the page shown; true
// when there was one.
bool readLevelBackdrop(const bang::Dictionary& levelDictionary, Symbol& shown, const char16_t* reader);

// ---- a level's camera, scene and object markers ---------------------------------------------
// What the levels with a 3D scene read alike from their level files. Each
// level keeps its own defaults (and far clip) for what a file leaves out; a
// key whose value is of another type gives the reader's line and changes
// nothing.

// "cameraPosition" (three numbers) moves the camera; "cameraPitch" (a finite
// number of degrees) becomes `pitch` and turns the camera by it about
// (-1, 0, 0). True when a position was read.
bool readLevelCamera(const bang::Dictionary& levelDictionary, video::Camera& camera, float& pitch,
                     const char16_t* reader);
// The dictionary under the key (a level's "scene3D") replaces the scene's
// items; true when there was one.
bool readLevelScene(const bang::Dictionary& levelDictionary, Symbol key, video::Scene3D& scene,
                    const char16_t* reader);
// "objects": a marker of each dictionary, in order, in place of `markers`
// (any other element gives the definition walk's line: minigame/Definitions.h).
// False, with `markers` as they were, when the key is absent or no array.
bool readObjectMarkers(const bang::Dictionary& levelDictionary, std::vector<std::unique_ptr<ObjectMarker>>& markers,
                       const char16_t* reader);

}  // namespace minigame
