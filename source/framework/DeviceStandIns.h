#pragma once
// Stand-ins for the devices and services the framework calls that are not
// built yet: sound, the beta event log, the canvas and its layers, render
// groups, frame capture, textures and vertex buffers, split images, the window
// object, the device context and the input. Each keeps the place in the
// framework's steps where the real call goes; the issue that builds the real
// service replaces its stand-in here and at the call sites.
//
// The window object and the device context hold the little state the window
// procedure and the main loop need now (active flag, full-screen flag, size,
// ready flag); they sit on the shell's platform window.

#include "container/HashTable.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}
namespace platform {
class Window;
}
class Database;

namespace framework::standin {

// ---- sound ------------------------------------------------------------------------
void updateSoundscapes(float step);
void updateMusic(float step);
// Stops every sound, releases the current database's sound library and shuts the
// player down, when it was started; then deletes the player.
void shutDownAudio();
void freeUnusedSoundBuffers(Database* database);

// ---- beta event log -----------------------------------------------------------------
bool betaLogOn();
void addBetaEvent(const String& name, const String& data);
void uploadBetaLog();
void deleteBetaLog();

// ---- canvas, layers, render groups, frame capture, frame-rate meter ------------------
bool beginScene();
void clear(unsigned mask);
void resetMatrices();
void setUp2DProjection();
void pushColor();
void multiplyColor(float r, float g, float b, float a);
void popColor();
void renderLayers();
void endScene();
void addLayer(Symbol name);
void readCaptureSettings(const bang::Dictionary& settings);
void registerRenderGroup(Symbol name);
void unregisterRenderGroup(Symbol name);
void destroyRenderGroupTable();

// ---- textures, vertex buffers, split images ---------------------------------------------
void releaseVertexBuffers();
void unloadTexturesExcept(Database* database, const container::HashTable<Symbol, bool>& names);
void releaseTextureDeviceObjects(Database* database);
void loadLoadingTexture(Symbol name, const String& file, unsigned flags);
void releaseLoadingTexture(Symbol name);
// The loading picture of the split-image kind; false when there is none.
bool loadLoadingImage(const String& file);
void drawLoadingImage();
void releaseLoadingImage();

// ---- window object and device context ------------------------------------------------
class WindowObject {
public:
    static WindowObject* instance();   // null until a window is opened
    static bool exists() { return instance() != nullptr; }
    // Made by the shell when its window opens; deleted when the window closes.
    static void create(platform::Window* window, int width, int height, bool fullScreen);
    static void destroy();

    platform::Window* window() { return m_window; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    int width() const { return m_width; }
    int height() const { return m_height; }
    void changeResolution(int width, int height);
    // Shows the back buffer; false when nothing could be shown.
    bool swap();

private:
    platform::Window* m_window = nullptr;
    bool m_active = true;   // active from the moment the window opens
    bool m_fullScreen = false;
    int m_width = 0;
    int m_height = 0;
};

// The device context: ready once the window's drawing context is made.
bool deviceReady();
bool deviceHasDevice();
void deleteDeviceContext();

// ---- input -------------------------------------------------------------------------------
void initInput();
void pollInput(float seconds);
void activateInput(bool active);
void releaseMouse();
void releaseInputDevices();
void queueCharacter(char16_t character);

}  // namespace framework::standin
