// frame-cpu-probe: a library loaded into the game with LD_PRELOAD by
// tools/measure-figures. It sits in front of SDL's buffer swap, the end of
// every frame, and, once the file MAROVA2_FRAME_PROBE_TRIGGER exists, records
// the process's CPU time (all its threads, the software renderer's included)
// and the wall time between one swap and the next for
// MAROVA2_FRAME_PROBE_FRAMES frames (600 unless set). It then writes them to
// MAROVA2_FRAME_PROBE_OUTPUT, one frame a line, "<cpu ms> <wall ms>", the
// whole file at once (written beside it and renamed). The swap goes on to
// SDL's own; once recording, the probe then waits for the GL to finish the
// frame (glFinish), as a swap to a real display would: an offscreen window's
// swap flushes nothing, and the software renderer would otherwise draw
// several frames' work at once, whenever its queue fills.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct FrameProbeSample {
    double cpu;
    double wall;
};

double frameProbeSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct FrameProbe {
    FrameProbe() {
        const char* trigger = std::getenv("MAROVA2_FRAME_PROBE_TRIGGER");
        const char* output = std::getenv("MAROVA2_FRAME_PROBE_OUTPUT");
        const char* frames = std::getenv("MAROVA2_FRAME_PROBE_FRAMES");
        if (trigger) triggerPath = trigger;
        if (output) outputPath = output;
        if (frames) wanted = std::strtoul(frames, nullptr, 10);
        if (wanted == 0 || wanted > 100000) wanted = 600;
        samples.reserve(wanted + 1);
    }

    void frameEnded() {
        if (done || triggerPath.empty() || outputPath.empty()) return;
        if (samples.empty() && access(triggerPath.c_str(), F_OK) != 0) return;
        using Finish = void (*)();
        static Finish finish = reinterpret_cast<Finish>(dlsym(RTLD_DEFAULT, "glFinish"));
        if (finish) finish();
        samples.push_back({frameProbeSeconds(CLOCK_PROCESS_CPUTIME_ID), frameProbeSeconds(CLOCK_MONOTONIC)});
        if (samples.size() <= wanted) return;
        done = true;
        const std::string part = outputPath + ".part";
        std::FILE* file = std::fopen(part.c_str(), "w");
        if (!file) return;
        for (std::size_t i = 1; i < samples.size(); ++i)
            std::fprintf(file, "%.4f %.4f\n", (samples[i].cpu - samples[i - 1].cpu) * 1000.0,
                         (samples[i].wall - samples[i - 1].wall) * 1000.0);
        std::fclose(file);
        std::rename(part.c_str(), outputPath.c_str());
    }

    std::string triggerPath;
    std::string outputPath;
    unsigned long wanted = 600;
    std::vector<FrameProbeSample> samples;
    bool done = false;
};

FrameProbe& frameProbe() {
    static FrameProbe probe;
    return probe;
}

}  // namespace

// SDL's own signature, the window taken as an opaque pointer.
extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next) next(window);
    frameProbe().frameEnded();
}
