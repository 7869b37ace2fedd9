#pragma once
// bang::ScriptFrameList: a timeline of script calls. Each bang::ScriptFrame holds
// a time (seconds) and a procedure; when its owner's clock passes that time the
// procedure runs at once, to completion, in a new process named "scriptFrame"
// of the script manager "framework" of the default database. A
// bang::FinalScriptFrame runs nothing: it marks the end of the timeline, which
// matters when the list loops. Drops, widgets and cut scenes own lists and fire
// them from their updates over the span of time just passed.
//
// Dictionary form: "loop" (a truth value) and "frames" (an array of
// dictionaries, each with "type" "scriptFrame" or "finalScriptFrame", "time"
// and, for a script frame, "code"). Reading appends the frames; a frame of
// another type is left out with a log line.

#include "bang/Array.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

namespace bang {

class Dictionary;

class ScriptFrame {
public:
    ScriptFrame() = default;
    ScriptFrame(const ScriptFrame&) = delete;
    ScriptFrame& operator=(const ScriptFrame&) = delete;
    virtual ~ScriptFrame() = default;

    // "scriptFrame".
    virtual Symbol typeName() const;
    // Runs the code to completion; nothing when it is empty or when there is no
    // script manager "framework" (one log line).
    virtual void run();
    // "code" (array) and "time" (number), each when present.
    virtual void read(const Dictionary& dictionary);
    // "type" (the type name), "time", and "code" as an executable array when
    // there is code.
    virtual void write(Dictionary& dictionary) const;

    float time() const { return m_time; }
    void setTime(float time) { m_time = time; }
    const Array& code() const { return m_code; }
    void setCode(const Array& code) { m_code = code; }

private:
    Array m_code;
    float m_time = 0.0f;
};

class FinalScriptFrame : public ScriptFrame {
public:
    // "finalScriptFrame".
    Symbol typeName() const override;
    // Nothing.
    void run() override {}
};

class ScriptFrameList {
public:
    // No frames, not looping.
    ScriptFrameList() = default;
    // Deletes every frame.
    ~ScriptFrameList();
    ScriptFrameList(const ScriptFrameList&) = delete;
    ScriptFrameList& operator=(const ScriptFrameList&) = delete;

    // Appends the frame; the list takes ownership.
    void add(ScriptFrame* frame);
    // Deletes every frame; the loop flag stays.
    void clear();
    void read(const Dictionary& dictionary);
    // "loop" true when looping; "frames" when there is at least one frame.
    void write(Dictionary& dictionary) const;

    // Runs, in list order, the frames whose time t lies in the span just passed:
    // from <= t < to. A looping list whose last frame's time c is above 0 first
    // takes c off both times while they exceed it; when `to` then lies before
    // `from`, the frames with t >= from or t < to run. Nothing when the times
    // are equal or there are no frames.
    void fire(float from, float to);

    bool isLooping() const { return m_loop; }
    void setLooping(bool loop) { m_loop = loop; }
    unsigned count() const { return m_frames.size(); }
    ScriptFrame* frame(unsigned index) const { return m_frames.get(index); }

private:
    container::Vector<ScriptFrame*> m_frames;
    bool m_loop = false;
};

}  // namespace bang
