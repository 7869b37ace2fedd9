#pragma once
// SplashScreens: the sequence of full-window pictures shown at start-up before
// the loading screen (the distributor's, the partner's and the maker's logos).
//
// Each picture is a split image (tiles of 256 pixels) of the data folder's file
// name + ".jpg", else name + ".png"; a name with neither file is logged as
// "Splash screen not found: '<name>'" and left out. The tile textures are named
// "splashScreen_%02d_" with the name's position in the list, so the names keep
// their positions also when an earlier name was left out.
//
// Each picture is shown for 3.5 seconds of update time: its brightness rises
// from black over the first second, stays full until 2.5 seconds and falls back
// to black at 3.5 seconds. The time past 3.5 seconds is carried into the next
// picture. The picture is scaled about the window centre so that it covers the
// whole window (cut at the sides or at the top and bottom).
//
// The application owns one sequencer: it loads it in begin, updates and renders
// it in its splash state and clears it when loading begins. It lives beside the
// renderer because it draws split images on the canvas.

#include "container/Vector.h"
#include "string/XString.h"

namespace video {
class Canvas;
class SplitImage;
}  // namespace video

class SplashScreens {
public:
    static constexpr float FADE_LENGTH = 1.0f;
    static constexpr float PICTURE_LENGTH = 3.5f;
    static constexpr float FADE_OUT_START = PICTURE_LENGTH - FADE_LENGTH;
    // The side of the pictures' tiles.
    static constexpr unsigned PART_SIZE = 256;

    SplashScreens() = default;
    ~SplashScreens();
    SplashScreens(const SplashScreens&) = delete;
    SplashScreens& operator=(const SplashScreens&) = delete;

    // Clears, then makes the pictures of the names (relative to the default
    // database's folder, without suffix), in order.
    void load(const container::Vector<String>& names);
    // Nothing once finished; otherwise advances the current picture's time, and
    // past 3.5 seconds moves to the next picture with the surplus.
    void update(float step);
    // Draws one frame: begins the scene, clears, draws the current picture faded
    // and covering the window, ends the scene and swaps the buffers. Answers
    // whether the frame was shown (false when the scene could not begin or the
    // swap failed); true without drawing anything once finished.
    bool render(video::Canvas& canvas);
    // Every picture has been shown (at once for an empty list).
    bool isFinished() const { return m_current >= static_cast<int>(m_pictures.size()); }
    // Deletes the pictures; the position and time are kept.
    void clear();

    unsigned pictureCount() const { return m_pictures.size(); }
    const video::SplitImage& picture(unsigned index) const { return *m_pictures.get(index); }
    int current() const { return m_current; }
    float time() const { return m_time; }

private:
    // The current picture's brightness at its time, 0 to 1.
    float brightness() const;

    container::Vector<video::SplitImage*> m_pictures;   // owned, in show order
    int m_current = 0;
    float m_time = 0.0f;
};
