/*
 * Keeps one WindowObject over the platform window. Each create replaces it and destroy deletes it;
 * it holds the size and flags that the window procedure and the main loop read.
 */
#include "framework/DeviceStandIns.h"

#include "platform/Window.h"

namespace framework::standin {

// ---- window object and device context ------------------------------------------------
namespace {
WindowObject* s_windowObject = nullptr;
}

WindowObject* WindowObject::instance() { return s_windowObject; }

void WindowObject::create(platform::Window* window, int width, int height, bool fullScreen) {
    // A second create deletes the earlier object first, so instance() returns only the latest one.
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
    // The flag changes only if the platform window accepted the switch; without a platform window
    // it changes anyway.
    if (m_window && !m_window->setFullScreen(fullScreen)) return;
    m_fullScreen = fullScreen;
}

void WindowObject::changeResolution(int width, int height) {
    m_width = width;
    m_height = height;
}

bool WindowObject::swap() { return m_window && m_window->swapBuffers(); }

}  // namespace framework::standin
