#include "framework/DeviceStandIns.h"

#include "platform/Window.h"

namespace framework::standin {

// ---- sound ------------------------------------------------------------------------
void updateSoundscapes(float) {}
void updateMusic(float) {}
void shutDownAudio() {}
void freeUnusedSoundBuffers(Database*) {}

// ---- beta event log -----------------------------------------------------------------
bool betaLogOn() { return false; }
void addBetaEvent(const String&, const String&) {}
void uploadBetaLog() {}
void deleteBetaLog() {}

// ---- canvas, layers, render groups, frame capture, frame-rate meter ------------------
bool beginScene() { return WindowObject::exists(); }
void clear(unsigned) {}
void resetMatrices() {}
void setUp2DProjection() {}
void pushColor() {}
void multiplyColor(float, float, float, float) {}
void popColor() {}
void renderLayers() {}
void endScene() {}
void addLayer(Symbol) {}
void readCaptureSettings(const bang::Dictionary&) {}
void registerRenderGroup(Symbol) {}
void unregisterRenderGroup(Symbol) {}
void destroyRenderGroupTable() {}

// ---- textures, vertex buffers, split images ---------------------------------------------
void releaseVertexBuffers() {}
void unloadTexturesExcept(Database*, const container::HashTable<Symbol, bool>&) {}
void releaseTextureDeviceObjects(Database*) {}
void loadLoadingTexture(Symbol, const String&, unsigned) {}
void releaseLoadingTexture(Symbol) {}
bool loadLoadingImage(const String&) { return false; }
void drawLoadingImage() {}
void releaseLoadingImage() {}

// ---- window object and device context ------------------------------------------------
namespace {
WindowObject* s_windowObject = nullptr;
}

WindowObject* WindowObject::instance() { return s_windowObject; }

void WindowObject::create(platform::Window* window, int width, int height, bool fullScreen) {
    delete s_windowObject;
    s_windowObject = new WindowObject();
    s_windowObject->m_window = window;
    s_windowObject->m_width = width;
    s_windowObject->m_height = height;
    s_windowObject->m_fullScreen = fullScreen;
    if (window) window->createGLContext();
}

void WindowObject::destroy() {
    delete s_windowObject;
    s_windowObject = nullptr;
}

void WindowObject::setFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen) return;
    if (m_window && !m_window->setFullScreen(fullScreen)) return;
    m_fullScreen = fullScreen;
}

void WindowObject::changeResolution(int width, int height) {
    m_width = width;
    m_height = height;
}

bool WindowObject::swap() { return m_window && m_window->swapBuffers(); }

bool deviceReady() { return WindowObject::exists(); }
bool deviceHasDevice() { return WindowObject::exists(); }
void deleteDeviceContext() {}

// ---- input -------------------------------------------------------------------------------
void initInput() {}
void pollInput(float) {}
void activateInput(bool) {}
void releaseMouse() {}
void releaseInputDevices() {}
void queueCharacter(char16_t) {}

}  // namespace framework::standin
