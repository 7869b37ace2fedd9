#pragma once
// cutScene::CutScene: a short film played between the game's scenes: shots
// (cutScene/Shot.h) one after another, each a 3D scene seen through its own
// moving camera, drawn letterboxed, with script code fired at set times and a
// page opened when the film is over. Its owner (the cut-scene widget) loads it,
// rewinds it, drives it with one update and one render a frame and moves on
// when it is finished. While a modal page is open the film stands still.
//
// A cut scene is a script file of the data folder ("/config/cutScenes") that
// leaves a dictionary, run in the framework's script manager. Keys, each
// optional (a missing key keeps what the cut scene holds):
//   "shots"          array of shot dictionaries; replaces every shot
//   "exitPage"       symbol: the page to open at the end
//   "scriptChannel"  ( loop: truth  frames: [ ( type: 'scriptFrame' or
//                    'finalScriptFrame'  time: seconds from the start
//                    code: { ... } ) ... ] ); replaces the frames, and the
//                    loop flag when "loop" is given. A frame without a time
//                    is left out with a log line.
//
// Loading again rebuilds the shots and the frames but keeps the time and the
// note that the exit page was opened: the exit page opens once in the life of
// a cut scene.

#include "bang/ScriptFrameList.h"
#include "container/Vector.h"
#include "framework/EventHandler.h"
#include "misc/Symbol.h"
#include "string/XString.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
}

namespace cutScene {

class Shot;

class CutScene : public video::Renderable, public framework::EventHandler {
public:
    // The letterbox: black bars across the window, 115 pixels below the
    // picture and 85 above it.
    static constexpr float LETTERBOX_BOTTOM = 115.0f;
    static constexpr float LETTERBOX_TOP = 85.0f;

    CutScene();
    // Deletes the shots and the script frames.
    ~CutScene() override;
    CutScene(const CutScene&) = delete;
    CutScene& operator=(const CutScene&) = delete;

    // Runs the script file at `path` (its ".bin" form when that is there and
    // not older) and reads the dictionary it leaves; the name becomes the path.
    // A missing file, or a script that leaves no dictionary, is reported (one
    // log line) and changes nothing.
    void load(const String& path);
    void read(const bang::Dictionary& dictionary);
    // Time 0 and the first shot, its clock at 0. Nothing without shots.
    void rewind();

    // One frame of playback. Without shots nothing at all. Otherwise the mouse
    // is let go; while a modal page is open nothing more. Then the time moves
    // on by `step`; the shot the new time falls in (the last one once the film
    // is over) is advanced by the step; every script frame whose time lies in
    // [old time, new time) runs, in file order (for a looping channel both
    // times are first wrapped by its last frame's time); and once the time
    // has reached the duration the exit page opens, the first time only (a
    // name no page has counts as opened, after the page manager's report).
    void update(float step) override;
    // The current shot through its camera, then the letterbox under a 2D
    // projection of the window (which stays set). Nothing without shots.
    void render(video::Canvas& canvas) override;

    // The time has reached the duration; with an exit page, also that page
    // was opened and no modal page is open.
    bool isFinished() const;
    // Every shot's scene items start again.
    void restartScenes();

    // The shot the last update played; null without shots.
    Shot* currentShot() const;
    unsigned currentShotIndex() const { return m_currentShot; }
    unsigned shotCount() const { return m_shots.size(); }
    Shot* shot(unsigned index) const { return m_shots.get(index); }

    // The path it was loaded from (empty until then); owners may name the
    // file before loading.
    const String& name() const { return m_name; }
    void setName(const String& name) { m_name.copy(name); }
    float time() const { return m_time; }
    // The sum of the shots' durations.
    float duration() const { return m_duration; }
    Symbol exitPage() const { return m_exitPage; }
    bool exitPageOpened() const { return m_exitPageOpened; }
    const bang::ScriptFrameList& scriptChannel() const { return m_scriptChannel; }

private:
    void deleteShots();
    void readScriptChannel(const bang::Dictionary& channel);
    void openExitPage();

    String m_name;
    float m_time = 0.0f;
    float m_duration = 0.0f;
    container::Vector<Shot*> m_shots;
    unsigned m_currentShot = 0;
    Symbol m_exitPage;
    bool m_exitPageOpened = false;
    bang::ScriptFrameList m_scriptChannel;
    // Set while the script frames run: a frame's code may reach this cut scene
    // again (through its widget), and reading it then would delete the frame
    // that is running.
    bool m_firing = false;
};

// The cut-scene files of the default database: the names (without their
// folder) of the files matching "*.!" in its "/config/cutScenes", sorted by
// their text code unit by code unit. Empties the vector first.
void listCutSceneFiles(container::Vector<Symbol>& files);

}  // namespace cutScene
