// draw-fragment-probe: a library loaded into the game with LD_PRELOAD that
// says where one frame's pixels go. Once the file MAROVA2_FRAME_PROBE_TRIGGER
// exists (the trigger tools/measure-figures touches when the island shows),
// it lets MAROVA2_DRAW_PROBE_FRAME buffer swaps pass (60 unless set), then
// counts, for every draw of the next frame, the fragments the GL wrote (an
// occlusion query around each glDrawArrays and glDrawElements), with the
// texture bound (its size), whether blending was on, and the vertex or index
// count. It writes them to MAROVA2_DRAW_PROBE_OUTPUT (one draw a line, in the
// order drawn, then the total), and does nothing more. Each draw is also
// rasterized once beforehand with every write masked and no alpha, depth or
// stencil test: the second column counts the fragments its triangles cover,
// those the tests then drop included (shaded all the same).
//
// Loaded after tools/frame-cpu-probe (LD_PRELOAD="frame-cpu-probe.so
// draw-fragment-probe.so"), each passes the buffer swap on to the next. The
// queries wait for the GL at every draw of the recorded frame: that frame's
// time is not a figure to quote. The GL's own entry points are looked up when
// first needed, so the library links against no GL.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using GLenum = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLboolean = unsigned char;

constexpr GLenum PROBE_TEXTURE_2D = 0x0DE1;
constexpr GLenum PROBE_TEXTURE_BINDING_2D = 0x8069;
constexpr GLenum PROBE_TEXTURE_WIDTH = 0x1000;
constexpr GLenum PROBE_TEXTURE_HEIGHT = 0x1001;
constexpr GLenum PROBE_BLEND = 0x0BE2;
constexpr GLenum PROBE_SAMPLES_PASSED = 0x8914;
constexpr GLenum PROBE_QUERY_RESULT = 0x8866;
constexpr GLenum PROBE_ALPHA_TEST = 0x0BC0;
constexpr GLenum PROBE_DEPTH_TEST = 0x0B71;
constexpr GLenum PROBE_STENCIL_TEST = 0x0B90;
constexpr GLenum PROBE_COLOR_WRITEMASK = 0x0C23;
constexpr GLenum PROBE_DEPTH_WRITEMASK = 0x0B72;

template <class F>
F glEntry(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

struct DrawRecord {
    const char* call;
    long count;
    GLint texture;
    GLint width;
    GLint height;
    bool blend;
    GLuint fragments;
    GLuint covered;
};

struct DrawProbe {
    DrawProbe() {
        const char* trigger = std::getenv("MAROVA2_FRAME_PROBE_TRIGGER");
        const char* output = std::getenv("MAROVA2_DRAW_PROBE_OUTPUT");
        const char* frame = std::getenv("MAROVA2_DRAW_PROBE_FRAME");
        if (trigger) triggerPath = trigger;
        if (output) outputPath = output;
        if (frame) wait = std::strtoul(frame, nullptr, 10);
        if (wait > 100000) wait = 60;
    }
    bool triggered() const { return !triggerPath.empty() && access(triggerPath.c_str(), F_OK) == 0; }
    bool recording() const { return !done && !outputPath.empty() && swaps == wait && triggered(); }

    template <class Draw>
    void draw(const char* call, long count, Draw&& next) {
        if (!recording()) {
            next();
            return;
        }
        using GenQueries = void (*)(GLsizei, GLuint*);
        using BeginQuery = void (*)(GLenum, GLuint);
        using EndQuery = void (*)(GLenum);
        using QueryResult = void (*)(GLuint, GLenum, GLuint*);
        using GetInteger = void (*)(GLenum, GLint*);
        using TexLevel = void (*)(GLenum, GLint, GLenum, GLint*);
        using IsEnabled = GLboolean (*)(GLenum);
        using Toggle = void (*)(GLenum);
        using GetBoolean = void (*)(GLenum, GLboolean*);
        using ColorMask = void (*)(GLboolean, GLboolean, GLboolean, GLboolean);
        using DepthMask = void (*)(GLboolean);
        static const auto genQueries = glEntry<GenQueries>("glGenQueries");
        static const auto beginQuery = glEntry<BeginQuery>("glBeginQuery");
        static const auto endQuery = glEntry<EndQuery>("glEndQuery");
        static const auto queryResult = glEntry<QueryResult>("glGetQueryObjectuiv");
        static const auto getInteger = glEntry<GetInteger>("glGetIntegerv");
        static const auto texLevel = glEntry<TexLevel>("glGetTexLevelParameteriv");
        static const auto isEnabled = glEntry<IsEnabled>("glIsEnabled");
        static const auto enable = glEntry<Toggle>("glEnable");
        static const auto disable = glEntry<Toggle>("glDisable");
        static const auto getBoolean = glEntry<GetBoolean>("glGetBooleanv");
        static const auto colorMask = glEntry<ColorMask>("glColorMask");
        static const auto depthMask = glEntry<DepthMask>("glDepthMask");
        if (!genQueries || !beginQuery || !endQuery || !queryResult || !getInteger || !texLevel || !isEnabled ||
            !enable || !disable || !getBoolean || !colorMask || !depthMask) {
            next();
            return;
        }
        if (!query) genQueries(1, &query);
        DrawRecord record{call, count, 0, 0, 0, false, 0, 0};
        getInteger(PROBE_TEXTURE_BINDING_2D, &record.texture);
        if (record.texture) {
            texLevel(PROBE_TEXTURE_2D, 0, PROBE_TEXTURE_WIDTH, &record.width);
            texLevel(PROBE_TEXTURE_2D, 0, PROBE_TEXTURE_HEIGHT, &record.height);
        }
        record.blend = isEnabled(PROBE_BLEND) != 0;
        {
            const GLenum tests[3] = {PROBE_ALPHA_TEST, PROBE_DEPTH_TEST, PROBE_STENCIL_TEST};
            bool was[3];
            for (int i = 0; i < 3; ++i) {
                was[i] = isEnabled(tests[i]) != 0;
                if (was[i]) disable(tests[i]);
            }
            GLboolean colors[4];
            GLboolean depth = 0;
            getBoolean(PROBE_COLOR_WRITEMASK, colors);
            getBoolean(PROBE_DEPTH_WRITEMASK, &depth);
            colorMask(0, 0, 0, 0);
            depthMask(0);
            beginQuery(PROBE_SAMPLES_PASSED, query);
            next();
            endQuery(PROBE_SAMPLES_PASSED);
            queryResult(query, PROBE_QUERY_RESULT, &record.covered);
            colorMask(colors[0], colors[1], colors[2], colors[3]);
            depthMask(depth);
            for (int i = 0; i < 3; ++i)
                if (was[i]) enable(tests[i]);
        }
        beginQuery(PROBE_SAMPLES_PASSED, query);
        next();
        endQuery(PROBE_SAMPLES_PASSED);
        queryResult(query, PROBE_QUERY_RESULT, &record.fragments);
        records.push_back(record);
    }

    void frameEnded() {
        if (done || outputPath.empty() || !triggered()) return;
        if (swaps++ < wait) return;
        done = true;
        const std::string part = outputPath + ".part";
        std::FILE* file = std::fopen(part.c_str(), "w");
        if (!file) return;
        unsigned long total = 0;
        unsigned long covered = 0;
        std::fprintf(file, "fragments covered call count texture size blend\n");
        for (const DrawRecord& record : records) {
            total += record.fragments;
            covered += record.covered;
            std::fprintf(file, "%u %u %s %ld %d %dx%d %s\n", record.fragments, record.covered, record.call,
                         record.count, record.texture, record.width, record.height,
                         record.blend ? "blended" : "opaque");
        }
        std::fprintf(file, "total %lu fragments (%lu covered) in %zu draws\n", total, covered, records.size());
        std::fclose(file);
        std::rename(part.c_str(), outputPath.c_str());
    }

    std::string triggerPath;
    std::string outputPath;
    unsigned long wait = 60;
    unsigned long swaps = 0;
    GLuint query = 0;
    std::vector<DrawRecord> records;
    bool done = false;
};

DrawProbe& drawProbe() {
    static DrawProbe probe;
    return probe;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    using Draw = void (*)(GLenum, GLint, GLsizei);
    static const Draw next = reinterpret_cast<Draw>(dlsym(RTLD_NEXT, "glDrawArrays"));
    drawProbe().draw("arrays", count, [&] {
        if (next) next(mode, first, count);
    });
}

extern "C" __attribute__((visibility("default"))) void glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                                                      const void* indices) {
    using Draw = void (*)(GLenum, GLsizei, GLenum, const void*);
    static const Draw next = reinterpret_cast<Draw>(dlsym(RTLD_NEXT, "glDrawElements"));
    drawProbe().draw("elements", count, [&] {
        if (next) next(mode, count, type, indices);
    });
}

// SDL's own signature, the window taken as an opaque pointer.
extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
    using Swap = void (*)(void*);
    static const Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    drawProbe().frameEnded();
    if (next) next(window);
}
