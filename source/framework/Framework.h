#pragma once
// Framework: the base class of the application object.
//
// Exactly one exists per process; the program makes the application object
// (a subclass) and installs it before the program entry runs. The entry then
// drives it only through the virtual operations below: set-up of paths and
// standard streams, begin with the command line, per-frame update and render,
// end. The window procedure asks it about window style, cursor, minimum size,
// closing and activation.
//
// The base owns the process-wide services every application of this engine
// needs: the game's assertion handler, the millisecond timer, the run-time
// random seed, the asset database "framework", the framework script manager,
// the render group "framework", the frame statistics, the frame-rate meter, the
// frame capture and the settings dictionary.
//
// Construction, in this order: installs error::KorveldAssertHandler (and the
// framework's report hooks); makes the millisecond timer; seeds the run-time
// random generator with the clock; makes the asset database "framework" (path
// ".") and the script manager "framework" (bang::FrameworkStartUp); makes the
// render group "framework"; registers the engine builtins.

#include <cstdint>
#include <functional>
#include <string>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "framework/EventHandler.h"
#include "math/Size.h"
#include "misc/MissingNames.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class FrameworkStartUp;
class ScriptManager;
}  // namespace bang

namespace video {
class Canvas;
class RenderGroup;
class SplitImage;
}  // namespace video

class Framework : public framework::EventHandler {
public:
    Framework();
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // ---- the instance -------------------------------------------------------------
    static Framework* instance();
    static bool exists();
    // Installs the application object (the caller gives up ownership).
    static void setInstance(Framework* framework);
    // Deletes the installed one and forgets it.
    static void destroyInstance();

    // ---- virtual operations, in slot order -----------------------------------------
    bool handleEvent(const framework::Event& event) override;
    // Database path, documents path, standard streams; ends the process with
    // exit code -1 and a message naming the cause when the streams cannot be
    // redirected (see redirectOutput), and, for an application that reads its
    // data folder from the registry, when the value is missing, empty, not a
    // string or names no folder.
    virtual void setUp();
    // The command-line pieces; the first is the program path.
    virtual void begin(const container::Vector<String>& arguments);
    virtual void end();
    // Running time, then the soundscapes and the music.
    virtual void update(float step);
    virtual void render();
    // "layers", "fullScreen" and "videoCapture"; absent keys are skipped.
    virtual void readSettings(const bang::Dictionary& settings);
    // Asked when the window is closed: true lets it close.
    virtual bool confirmQuit();
    virtual void unloadSounds();
    // Unloads every texture whose name is not in `names`.
    virtual void unloadTexturesExcept(const container::HashTable<Symbol, bool>& names);
    virtual void unloadTextures();
    virtual void logMessage(const String& text, bool show);
    virtual bool preventsScreenSaver();
    virtual void activate(bool active);
    virtual void windowResized();
    virtual bool keepRunningWhenInactive();
    // Whether the main loop's frame, with the cap on, waits until 30 ms have
    // passed since the last one (the step stays the capped one either way).
    virtual bool framesWaitForCap() const { return true; }
    virtual void unloadAssets();
    virtual String companyName();
    virtual String applicationName() = 0;
    virtual String windowClassName();
    virtual bool hidesCursor();
    virtual bool controlsCursor();
    virtual bool hasSystemMenu();
    virtual bool hasMinimizeBox();
    virtual bool hasCaption();
    virtual bool hasSizingBorder();
    virtual Size2D minimumWindowSize();
    virtual bool redirectsStderr();
    virtual bool redirectsStdout();
    virtual const char* stderrFileName();
    virtual const char* stdoutFileName();
    virtual bool readsDatabasePathFromRegistry();
    virtual String databasePath();
    virtual String documentsPath();
    virtual bool usesLoadingTexture();
    virtual void loadingScreenTextureName(Symbol& name, unsigned& flags);
    virtual void showLoadingScreen();
    // Draws the loading picture, faded in by level / fadeLength while fadeLength
    // is above level; answers whether the frame was shown.
    virtual bool drawLoadingScreen(float level, float fadeLength);
    virtual void drawLoadingOverlay(video::Canvas* canvas);
    virtual void releaseLoadingScreen();
    // Runs the script procedure "defineStrings"; its dictionary becomes the settings.
    virtual void defineStrings();

    // ---- services -----------------------------------------------------------------
    bang::ScriptManager& scriptManager();
    video::RenderGroup* renderGroup() { return m_renderGroup; }
    // The running time in seconds: the sum of every update step.
    float time() const { return m_time; }

    bool isQuitRequested() const { return m_quitRequested; }
    // The main loop ends before its next pass.
    // Ends the main loop; the program then exits with the code (a code of 0
    // keeps one set before).
    void requestQuit(int exitCode = 0) {
        m_quitRequested = true;
        if (exitCode != 0) m_exitCode = exitCode;
    }
    // The program's exit code: 0 unless a quit asked for another.
    int exitCode() const { return m_exitCode; }

    bool isFramerateCapped() const { return m_framerateCapped; }
    void setFramerateCapped(bool capped) { m_framerateCapped = capped; }

    bool frameStatisticsOn() const { return m_frameStatisticsOn; }
    void setFrameStatisticsOn(bool on) { m_frameStatisticsOn = on; }

    // The last frame's step (0.033 before the first frame); the main loop sets it
    // after update and before render.
    void setFrameStep(float step) { m_frameStep = step; }
    float frameStep() const { return m_frameStep; }

    // ---- frame statistics --------------------------------------------------------
    void recordFrame(std::uint32_t milliseconds);
    std::uint32_t frameCount() const { return m_frameCount; }
    std::uint32_t totalFrameMilliseconds() const { return m_totalFrameMilliseconds; }
    // The number of frames that took `milliseconds` (0 when none did).
    std::uint32_t framesTaking(std::uint32_t milliseconds) const;
    // The frame-rate line and the histogram of frame times (the end-of-run report).
    std::string frameRateReport() const;
    // Writes frameRateReport to standard error.
    void printFrameHistogram() const;

    // Tells the frame capture that a frame was drawn.
    void frameRendered();
    void showFramerate(bool show);
    bool isFramerateShown() const;
    void toggleVideoCapture();

    // The string under `key` in the settings; empty when absent or not a
    // string, which is reported once per key as asked for by `asker`.
    String settingString(Symbol key, const char16_t* asker = u"Framework::settingString") const;
    const bang::Dictionary& settings() const { return m_settings; }

    // Closes the standard streams (deleting the redirected files that stayed
    // empty) and lets go of their locks. The program's last step.
    void closeStreams();

    // The documents folder that setUp found; empty before.
    const String& documentsFolder() const { return m_documentsPath; }
    // The folder setUp found; before set-up, the one it would find.
    String documentsFolderOrDefault() {
        return m_documentsPath.numChars() > 0 ? m_documentsPath : documentsPath();
    }

    // The split-image loading picture that showLoadingScreen loaded; null with
    // the loading texture, when the picture could not be loaded, and after
    // releaseLoadingScreen.
    video::SplitImage* loadingScreenImage() { return m_loadingScreenImage; }

protected:
    // One frame of the layers: begins the scene (nothing more when it cannot
    // begin), clears colour, depth and stencil, resets the matrices, sets up the
    // 2D projection for the window's size, renders the layers, then lets
    // `overLayers` (when given) draw over them; ends the scene, swaps the
    // buffers and tells the frame capture.
    void drawFrame(const std::function<void(video::Canvas*)>& overLayers);

    // Reopens the standard streams in the documents folder. When the folder is
    // missing (it could not be made), cannot be written in, or another instance
    // holds the streams ("already running"), one message naming the cause goes
    // to standard error and into a box, and the process ends with exit code -1.
    void redirectOutput();

private:
    // The message (standard error and a box), then the end of the process with
    // exit code -1.
    [[noreturn]] void endStartUp(const String& message);

    String m_documentsPath;
    bool m_quitRequested = false;
    int m_exitCode = 0;
    bool m_frameStatisticsOn = false;
    bool m_framerateCapped = true;
    std::uint32_t m_frameCount = 0;
    std::uint32_t m_totalFrameMilliseconds = 0;
    container::HashTable<std::uint32_t, std::uint32_t> m_frameHistogram;
    bool m_framerateShown = false;   // the frame-rate meter
    video::RenderGroup* m_renderGroup = nullptr;
    float m_time = 0.0f;
    float m_frameStep = 0.033f;
    bang::FrameworkStartUp* m_scripts = nullptr;   // the database and script manager "framework"
    video::SplitImage* m_loadingScreenImage = nullptr;
    Symbol m_loadingScreenTextureName;
    bang::Dictionary m_settings;
    mutable misc::MissingNames m_missingSettings;
};
