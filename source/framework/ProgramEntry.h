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
// A test seam: with the environment variable MAROVA2_NO_FRAME_WAIT set (to
// anything but "0"), capped frames follow one another without the wait and
// still step 0.033 s, so that a run on replayed events plays the same game
// time as fast as the processor allows. A player's runs leave it unset.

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

// The test seam's variable, and whether it leaves the capped frames' wait out.
constexpr const char* NO_FRAME_WAIT_VARIABLE = "MAROVA2_NO_FRAME_WAIT";
bool frameWaitLeftOut();

// Runs until the quit flag is set or the quit event is taken.
void mainLoop();

// The whole run of the installed application; the program's exit code (the
// application's, 0 unless the run failed, as when no display could be opened).
int programMain(int argc, const char* const* argv);

}  // namespace framework
