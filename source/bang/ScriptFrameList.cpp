#include "bang/ScriptFrameList.h"

#include <cmath>

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "misc/Log.h"

namespace bang {

namespace {

constexpr const char16_t* READER = u"bang::ScriptFrameList::read";

const Symbol& scriptFrameName() {
    static const Symbol NAME(u"scriptFrame");
    return NAME;
}

const Symbol& finalScriptFrameName() {
    static const Symbol NAME(u"finalScriptFrame");
    return NAME;
}

// Takes `length` off the time while it exceeds it. A time many lengths away
// first drops the whole lengths but the last few at once, so that data cannot
// keep the loop going.
float wrap(float time, float length) {
    constexpr float MAX_STEPS = 1024.0f;
    if (time / length > MAX_STEPS)
        time = static_cast<float>(std::fmod(static_cast<double>(time), static_cast<double>(length)) +
                                  2.0 * static_cast<double>(length));
    while (time > length) time -= length;
    return time;
}

}  // namespace

// ---- frames ----------------------------------------------------------------------------------------

Symbol ScriptFrame::typeName() const { return scriptFrameName(); }

void ScriptFrame::run() {
    if (m_code.size() == 0) return;
    Database* database = Database::defaultDatabase();
    ScriptManagerTable* table = database ? database->scriptManagers() : nullptr;
    ScriptManager* manager = table ? table->find(Symbol(u"framework")) : nullptr;
    if (!manager) {
        logReport(u"bang::ScriptFrame::run: there is no script manager \"framework\"; the frame runs nothing");
        return;
    }
    manager->runToCompletion(manager->spawn(scriptFrameName(), m_code));
}

void ScriptFrame::read(const Dictionary& dictionary) {
    static const Symbol CODE(u"code");
    static const Symbol TIME(u"time");
    lookup(dictionary, CODE, TYPE_ARRAY, m_code, READER);
    lookup(dictionary, TIME, TYPE_NUM, m_time, READER);
}

Symbol FinalScriptFrame::typeName() const { return finalScriptFrameName(); }

// ---- the list ----------------------------------------------------------------------------------------

ScriptFrameList::~ScriptFrameList() {
    for (ScriptFrame* frame : m_frames) delete frame;
}

void ScriptFrameList::add(ScriptFrame* frame) { m_frames.put(frame); }

void ScriptFrameList::read(const Dictionary& dictionary) {
    static const Symbol LOOP(u"loop");
    static const Symbol FRAMES(u"frames");
    static const Symbol TYPE(u"type");
    lookup(dictionary, LOOP, TYPE_SYMBOL, m_loop, READER);
    Array frames;
    if (!lookup(dictionary, FRAMES, TYPE_ARRAY, frames, READER)) return;
    for (unsigned i = 0; i < frames.size(); ++i) {
        const Token& element = frames.get(i);
        if (element.type() != TYPE_DICT) {
            logReportf(u"%s: frame %u is a %s, not a dictionary; left out", READER, i,
                       typeName(element.type()).text());
            continue;
        }
        Symbol type = Symbol::empty();
        lookup(element.dictionary(), TYPE, TYPE_SYMBOL, type, READER);
        ScriptFrame* frame = nullptr;
        if (type == scriptFrameName())
            frame = new ScriptFrame();
        else if (type == finalScriptFrameName())
            frame = new FinalScriptFrame();
        if (!frame) {
            logReportf(u"%s: frame %u has the type '%s', neither scriptFrame nor finalScriptFrame; left out", READER,
                       i, type.text());
            continue;
        }
        frame->read(element.dictionary());
        add(frame);
    }
}

void ScriptFrameList::fire(float from, float to) {
    if (m_frames.isEmpty()) return;
    const float length = m_frames.back()->time();
    if (m_loop && length > 0.0f) {
        to = wrap(to, length);
        from = wrap(from, length);
    }
    if (from == to) return;
    const bool wrapped = to < from;
    for (ScriptFrame* frame : m_frames) {
        const float t = frame->time();
        if (wrapped ? (t >= from || t < to) : (from <= t && t < to)) frame->run();
    }
}

}  // namespace bang
