#pragma once
// video::Capture: the frame capture. While enabled it saves the back buffer
// after every frame (or after every (skip + 1)-th frame) as a numbered JPEG or
// PNG file, "<data folder>/<folder>/<base><number>.<extension>", the number
// zero-padded to at least four digits ("frame0000.jpg", "frame0001.jpg", ...,
// "frame12345.jpg"). The system cursor is not part of the back buffer, so
// while it is drawn (as a renderable) it draws the 2D billboard
// "korveldPointer" of the default database at the mouse position.
//
// The pictures are saved opaque, as plain colour: the screenshot is turned
// into "rgb888", the form the JPEG writer takes, before either writer sees it.
// A folder that cannot be made or a picture that cannot be saved is reported as
// a warning, and the count goes on with the next number.
//
// Settings (the framework setting "videoCapture", a dictionary; absent keys
// keep their values): "folder", "base" (strings); "frame", "skip" (numbers);
// "showMouse" (truth value); "format" (symbol: its text as written becomes the
// extension; "png" selects PNG and "jpg" or "jpeg" JPEG, in any case, any
// other text keeps the format); "enabled" (truth value, read last).

#include <cstdint>

#include "string/XString.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
}

namespace video {

class Capture : public Renderable {
public:
    enum Format : std::int32_t { FORMAT_JPEG = 0, FORMAT_PNG = 1 };

    Capture() = default;

    void update(float step) override {}
    // Draws the pointer while enabled and showMouse is set.
    void render(Canvas& canvas) override;

    void read(const bang::Dictionary& settings);
    // Stores the flag; the next frame is taken at once.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Called after each rendered frame: takes and saves the picture when one is due.
    void frameRendered();

    const String& folder() const { return m_folder; }
    const String& base() const { return m_base; }
    std::int32_t format() const { return m_format; }
    const String& extension() const { return m_extension; }
    bool showsMouse() const { return m_showMouse; }
    std::uint32_t frame() const { return m_frame; }
    std::uint32_t skip() const { return m_skip; }
    std::uint32_t skipCounter() const { return m_skipCounter; }

private:
    String m_folder{u"video"};
    String m_base{u"frame"};
    std::int32_t m_format = FORMAT_JPEG;
    String m_extension{u"jpg"};
    bool m_enabled = false;
    bool m_showMouse = true;
    std::uint32_t m_frame = 0;
    std::uint32_t m_skipCounter = 0;
    std::uint32_t m_skip = 0;
};

}  // namespace video
