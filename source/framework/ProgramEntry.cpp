/*
 * Drives the application object from start to exit. programMain sets it up, creates the shell,
 * calls begin with the split command line, runs mainLoop, then calls end and closes the streams.
 * mainLoop handles window events before frames, and measures each frame on the timer to get the
 * step it passes to update, setFrameStep and the statistics. Both environment variables are read
 * once when mainLoop starts, so changing them during the run has no effect.
 */
#include "framework/ProgramEntry.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/DirectXShell.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/VideoServices.h"
#include "misc/Log.h"
#include "misc/Timer.h"
#include "platform/System.h"
#include "platform/Window.h"

namespace framework {

bool frameWaitLeftOut() {
    const std::string value = platform::environmentVariable(NO_FRAME_WAIT_VARIABLE);
    // Any non-empty value but "0" counts, so "false" also leaves the wait out.
    return !value.empty() && value != "0";
}

unsigned drawnFrameInterval() {
    const std::string value = platform::environmentVariable(DRAW_EVERY_VARIABLE);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // At most four digits, so stoul cannot overflow; "0" becomes 1 through max, and "3x" or "-2"
    // give 1.
    if (value.empty() || value.size() > 4 || !std::all_of(value.begin(), value.end(), digit)) return 1;
    return std::max(1u, static_cast<unsigned>(std::stoul(value)));
}

String commandLine(int argc, const char* const* argv) {
    String text;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) text.concat(u' ');
        // A null argv entry counts as empty and so is written as a pair of quotes; e.g. {"game",
        // "my map"} gives game "my map".
        const String argument = string::fromUtf8(argv[i] ? argv[i] : "");
        const bool quote = argument.numChars() == 0 || argument.indexOf(u' ') >= 0 || argument.indexOf(u'\t') >= 0;
        if (quote) text.concat(u'"');
        text.concat(argument);
        if (quote) text.concat(u'"');
    }
    return text;
}

container::Vector<String> splitCommandLine(const String& commandLine) {
    container::Vector<String> pieces;
    string::split(commandLine, String(u" \t"), pieces);
    return pieces;
}

float frameStep(bool capped, unsigned elapsedMilliseconds) {
    if (capped) return CAPPED_STEP;
    // Uncapped examples: 50 ms gives 0.05, cut to 0.033; 0 ms, as on the first frame, gives
    // 0.0001.
    const float step = std::min(elapsedMilliseconds / 1000.0f, LONGEST_STEP);
    return step > 0.0f ? step : SHORTEST_STEP;
}

void mainLoop() {
    Framework* framework = Framework::instance();
    if (!framework) return;
    misc::Timer* timer = misc::Timer::instance();
    bool firstFrame = true;
    std::uint32_t previous = 0;
    const bool wait = !frameWaitLeftOut();
    const unsigned drawEvery = drawnFrameInterval();
    std::uint32_t frame = 0;
    platform::WindowEvent event;

    for (;;) {
        if (framework->isQuitRequested()) break;

        VideoServices& video = videoServices();
        const bool poll = video.hasWindow() && (video.isWindowActive() || framework->keepRunningWhenInactive());
        bool taken;
        if (poll) {
            taken = platform::pollWindowEvent(event);
        } else {
            taken = platform::waitWindowEvent(event);
            if (!taken) {
                // Nothing can ever arrive: waiting again would never end.
                logReport(String(u"Waiting for window events failed: ") +
                          string::fromUtf8(platform::lastWindowError()));
                break;
            }
        }
        if (taken) {
            if (event.kind == platform::WindowEvent::QUIT) break;
            DirectXShell::windowProcedure(event);
            continue;
        }
        // No time is measured while the device is not ready; the next frame's elapsed covers the
        // whole gap, which frameStep clamps when uncapped.
        if (!videoServices().deviceReady()) continue;

        std::uint32_t now = static_cast<std::uint32_t>(timer->elapsed());
        if (firstFrame) {
            previous = now;
            firstFrame = false;
        }
        // Unsigned subtraction stays right when the 32-bit timer value wraps.
        std::uint32_t elapsed = now - previous;
        const bool capped = framework->isFramerateCapped();
        // With 12 ms elapsed, the loop sleeps 18 ms, then measures again so that elapsed, the step
        // and the statistics include the sleep.
        if (capped && wait && framework->framesWaitForCap() && elapsed < FRAME_CAP_MILLISECONDS) {
            misc::sleep(FRAME_CAP_MILLISECONDS - elapsed);
            now = static_cast<std::uint32_t>(timer->elapsed());
            elapsed = now - previous;
        }
        const float step = frameStep(capped, elapsed);
        // The keys repeat on the frame's step, the game's time: a slow frame
        // on a loaded machine repeats no held key that the game's time would not.
        Input::instance()->update(step);
        framework->update(step);
        framework->setFrameStep(step);
        // Every draw call of the frame is made; the test seam only keeps most
        // frames' pixels out of the buffers.
        const bool rasterized = frame++ % drawEvery == 0 || videoServices().captureKeepsNextFrame();
        if (!rasterized) videoServices().setRasterizing(false);
        framework->render();
        if (!rasterized) videoServices().setRasterizing(true);
        if (framework->frameStatisticsOn()) framework->recordFrame(elapsed);
        previous = now;
    }
}

int programMain(int argc, const char* const* argv) {
    Framework* framework = Framework::instance();
    if (!framework) return -1;
    framework->setUp();

    const String line = commandLine(argc, argv);
    // The shell becomes the global instance before init, then gets the whole command line as one
    // text.
    DirectXShell* shell = new DirectXShell();
    Shell::setInstance(shell);
    shell->init(line);

    {
        const container::Vector<String> pieces = splitCommandLine(line);
        framework->begin(pieces);
        mainLoop();
        framework->end();
    }
    framework->closeStreams();
    return framework->exitCode();
}

}  // namespace framework
