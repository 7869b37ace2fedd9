/*
 * Loads the splash pictures as split images, advances the current picture's time in update and
 * draws it with a fade in render, which runs a whole frame itself from beginScene to the buffer
 * swap. m_current and m_time are shared: update advances them, render and brightness read them,
 * and load and clear leave them as they are.
 */
#include "video/SplashScreens.h"

#include <algorithm>
#include <string>

#include "bang/Database.h"
#include "file/XFile.h"
#include "math/Color.h"
#include "math/Size.h"
#include "misc/Log.h"
#include "platform/Format.h"
#include "video/Canvas.h"
#include "video/SplitImage.h"
#include "video/Window.h"

SplashScreens::~SplashScreens() { clear(); }

void SplashScreens::load(const container::Vector<String>& names) {
    clear();
    const Database* database = Database::defaultDatabase();
    // Without a default database the files are looked for in the current folder ".".
    const String folder = database ? database->path() : String(u".");
    for (unsigned i = 0; i < names.size(); ++i) {
        const String& name = *names.getRef(i);
        const String jpg = folder + u"/" + name + u".jpg";
        const String png = folder + u"/" + name + u".png";
        String file;
        if (file::exists(jpg)) {
            file = jpg;
        } else if (file::exists(png)) {
            file = png;
        } else {
            logReport(String(u"Splash screen not found: '") + name + u"'");
            continue;
        }
        const std::u16string prefix = platform::format(u"splashScreen_%02d_", static_cast<int>(i));
        m_pictures.put(new video::SplitImage(file, String(prefix.c_str()), PART_SIZE));
    }
}

void SplashScreens::update(float step) {
    if (isFinished()) return;
    m_time += step;
    // A step moves on by at most one picture: a step of 8 seconds from time 0 gives the next
    // picture a time of 4.5, which brightness clamps to 0, and the following update moves on
    // again.
    if (m_time > PICTURE_LENGTH) {
        ++m_current;
        m_time -= PICTURE_LENGTH;
    }
}

float SplashScreens::brightness() const {
    float level = 1.0f;
    // For example, at 0.4 seconds the level is 0.4, between 1 and 2.5 seconds it stays 1, and at
    // 3.0 seconds it is 0.5.
    if (m_time < FADE_LENGTH)
        level = m_time / FADE_LENGTH;
    else if (m_time > FADE_OUT_START)
        level = (PICTURE_LENGTH - m_time) / FADE_LENGTH;
    // A single step longer than a picture leaves the time past its end; the
    // colour must not go negative (it would pack into a wrong colour).
    return std::clamp(level, 0.0f, 1.0f);
}

bool SplashScreens::render(video::Canvas& canvas) {
    if (isFinished()) return true;
    if (!canvas.beginScene()) return false;
    canvas.clearBuffers(video::Canvas::CLEAR_COLOR | video::Canvas::CLEAR_DEPTH | video::Canvas::CLEAR_STENCIL);
    canvas.resetMatrices();
    const video::Window* window = video::Window::instance();
    const Size2D size = window ? window->pixelSize() : Size2D();
    canvas.setupProjection2DForSize(size);

    // m_current is below the picture count here, because a finished sequence has already returned
    // above.
    video::SplitImage& picture = *m_pictures.get(static_cast<unsigned>(m_current));
    // A picture with zero width or height is skipped, which also avoids dividing by zero in the
    // scale; the frame is still cleared and swapped.
    if (picture.width() > 0.0f && picture.height() > 0.0f) {
        const float width = static_cast<float>(size.w);
        const float height = static_cast<float>(size.h);
        const float scale = std::max(width / picture.width(), height / picture.height());
        const float level = brightness();
        canvas.pushColor();
        canvas.multiplyColor(Color(level, level, level, 1.0f));
        canvas.pushMatrix();
        canvas.translateXY(width / 2.0f, height / 2.0f);
        canvas.scaleXY(scale, scale);
        picture.render(canvas);
        canvas.popMatrix();
        canvas.popColor();
    }
    canvas.endScene();
    return canvas.swapBackBuffer() >= 0;
}

void SplashScreens::clear() {
    for (video::SplitImage* picture : m_pictures) delete picture;
    m_pictures.clear();
}
