#pragma once
// The program entry and the main loop.
//
// programMain runs the installed Framework (the application object) through
// its life: set-up of paths and streams, the shell, begin with the command
// line, the main loop, end, and the closing of the standard streams.
//
// The main loop takes one of three courses per pass: wait for a window event
// (no window, or an inactive one that does not keep running), take a waiting
// event without blocking, or run a frame. A taken event is handled and no
// frame runs in that pass. A frame measures the milliseconds since the previous
// one on the timer, polls the input, and with the frame-rate cap on (the
// default) sleeps until 30 ms have passed and steps 0.033 s; with the cap off
// the step is the elapsed time, at most 0.033 s and at least 0.0001 s. Then
// update(step), setFrameStep(step), render(), and the frame statistics.
//
// Two test seams, which a player's runs leave unset:
// - with the environment variable MAROVA2_NO_FRAME_WAIT set (to anything but
//   "0"), capped frames follow one another without the wait and still step
//   0.033 s, so that a run on replayed events plays the same game time as fast
//   as the processor allows;
// - with MAROVA2_DRAW_EVERY set to a whole number n above 1, only every n-th
//   frame (the first included) and every frame the frame capture keeps is
//   rasterised: the others make every draw call as ever, with the canvas's
//   rasterising off (video::Canvas::setRasterizing), so that the software
//   renderer of a headless run spends its time on the frames a test looks at.

#include "container/Vector.h"
#include "string/XString.h"

namespace framework {

// The frame-rate cap's frame time and the steps of the loop.
constexpr unsigned FRAME_CAP_MILLISECONDS = 30;
constexpr float CAPPED_STEP = 0.033f;
constexpr float LONGEST_STEP = 0.033f;
constexpr float SHORTEST_STEP = 0.0001f;

// The command line as one text: the arguments joined by blanks, an argument
// that is empty or holds a blank or tab in double quotes.
String commandLine(int argc, const char* const* argv);
// Splits the command line on blank and tab; a double quote toggles quoting
// (quoted pieces keep their blanks and their quotes).
container::Vector<String> splitCommandLine(const String& commandLine);

// The step of one frame from the milliseconds it took.
float frameStep(bool capped, unsigned elapsedMilliseconds);

// The test seams' variables: whether the capped frames' wait is left out, and
// the interval of the rasterised frames (1: every frame, also when unset or
// not a whole number).
constexpr const char* NO_FRAME_WAIT_VARIABLE = "MAROVA2_NO_FRAME_WAIT";
constexpr const char* DRAW_EVERY_VARIABLE = "MAROVA2_DRAW_EVERY";
bool frameWaitLeftOut();
unsigned drawnFrameInterval();

// Runs until the quit flag is set or the quit event is taken.
void mainLoop();

// The whole run of the installed application; the program's exit code (the
// application's, 0 unless the run failed, as when no display could be opened).
int programMain(int argc, const char* const* argv);

}  // namespace framework
