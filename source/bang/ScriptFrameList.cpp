/*
 * Reads and writes timeline frames in dictionary form, runs a frame's code through the script
 * manager "framework" of the default database, and fires the frames whose times fall in a span
 * just passed. Key and type-name symbols are function-local statics, built on their first call.
 * The list owns its frames, whether built by read or passed to add, and deletes them in clear and
 * in its destructor. fire takes the last frame's time as the loop length.
 */
#include "bang/ScriptFrameList.h"

#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "math/Angle.h"
#include "misc/Log.h"

namespace bang {

namespace {

// Prefix of every log line that read and the lookups write.
constexpr const char16_t* SCRIPT_FRAME_LIST_READER = u"bang::ScriptFrameList::read";

// A function-local static, so the symbol is built on first use and no order of static
// initialisation between files matters.
const Symbol& scriptFrameName() {
    static const Symbol NAME(u"scriptFrame");
    return NAME;
}

const Symbol& finalScriptFrameName() {
    static const Symbol NAME(u"finalScriptFrame");
    return NAME;
}

// u"" followed by the plain literal joins into one char16_t literal, so each key is written as
// ordinary text.
#define SCRIPT_FRAME_KEY(function, text)  \
    const Symbol& function() {            \
        static const Symbol KEY(u"" text); \
        return KEY;                       \
    }

SCRIPT_FRAME_KEY(scriptCodeKey, "code")
SCRIPT_FRAME_KEY(scriptTimeKey, "time")
SCRIPT_FRAME_KEY(scriptTypeKey, "type")
SCRIPT_FRAME_KEY(scriptLoopKey, "loop")
SCRIPT_FRAME_KEY(scriptFramesKey, "frames")

#undef SCRIPT_FRAME_KEY

}  // namespace

// ---- frames ----------------------------------------------------------------------------------------

Symbol ScriptFrame::typeName() const { return scriptFrameName(); }

// Empty code returns before any manager lookup, so a frame without code neither runs nor logs. A
// missing database, table or manager all end in the same log line.
void ScriptFrame::run() {
    if (m_code.size() == 0) return;
    Database* database = Database::defaultDatabase();
    ScriptManagerTable* table = database ? database->scriptManagers() : nullptr;
    ScriptManager* manager = table ? table->find(Symbol(u"framework")) : nullptr;
    if (!manager) {
        logReport(u"bang::ScriptFrame::run: there is no script manager \"framework\"; the frame runs nothing");
        return;
    }
    // spawn adds the process to the manager's run list. runToCompletion deletes it from there
    // afterwards, so no process is left behind.
    manager->runToCompletion(manager->spawn(scriptFrameName(), m_code));
}

void ScriptFrame::read(const Dictionary& dictionary) {
    lookup(dictionary, scriptCodeKey(), TYPE_ARRAY, m_code, SCRIPT_FRAME_LIST_READER);
    lookup(dictionary, scriptTimeKey(), TYPE_NUM, m_time, SCRIPT_FRAME_LIST_READER);
}

void ScriptFrame::write(Dictionary& dictionary) const {
    dictionary.insert(scriptTypeKey(), Token(typeName()));
    dictionary.insert(scriptTimeKey(), Token(m_time));
    // Code goes out as an executable array only when there is some. read accepts it back as
    // TYPE_ARRAY.
    if (m_code.size() != 0) dictionary.insert(scriptCodeKey(), Token(m_code, true));
}

Symbol FinalScriptFrame::typeName() const { return finalScriptFrameName(); }

// ---- the list ----------------------------------------------------------------------------------------

ScriptFrameList::~ScriptFrameList() { clear(); }

void ScriptFrameList::add(ScriptFrame* frame) { m_frames.put(frame); }

void ScriptFrameList::clear() {
    for (ScriptFrame* frame : m_frames) delete frame;
    m_frames.clear();
}

// Frames are appended without clearing first, so reading the same dictionary twice doubles them.
// The loop flag is read even when "frames" is missing.
void ScriptFrameList::read(const Dictionary& dictionary) {
    lookup(dictionary, scriptLoopKey(), TYPE_SYMBOL, m_loop, SCRIPT_FRAME_LIST_READER);
    Array frames;
    if (!lookup(dictionary, scriptFramesKey(), TYPE_ARRAY, frames, SCRIPT_FRAME_LIST_READER)) return;
    for (unsigned i = 0; i < frames.size(); ++i) {
        const Token& element = frames.get(i);
        if (element.type() != TYPE_DICT) {
            logReportf(u"%s: frame %u is a %s, not a dictionary; left out", SCRIPT_FRAME_LIST_READER, i,
                       typeName(element.type()).text());
            continue;
        }
        // An element without "type" keeps the empty symbol, matches neither name and is left out
        // with a log line.
        Symbol type = Symbol::empty();
        lookup(element.dictionary(), scriptTypeKey(), TYPE_SYMBOL, type, SCRIPT_FRAME_LIST_READER);
        ScriptFrame* frame = nullptr;
        if (type == scriptFrameName())
            frame = new ScriptFrame();
        else if (type == finalScriptFrameName())
            frame = new FinalScriptFrame();
        if (!frame) {
            logReportf(u"%s: frame %u has the type '%s', neither scriptFrame nor finalScriptFrame; left out",
                       SCRIPT_FRAME_LIST_READER, i, type.text());
            continue;
        }
        // FinalScriptFrame inherits read, so its "time" is read too; that time sets the loop
        // length when it is last.
        frame->read(element.dictionary());
        add(frame);
    }
}

void ScriptFrameList::write(Dictionary& dictionary) const {
    // Only true is written; a list that does not loop has no "loop" key.
    if (m_loop) dictionary.insert(scriptLoopKey(), Token::fromBool(true));
    if (m_frames.isEmpty()) return;
    Array frames;
    frames.reserve(m_frames.size());
    for (const ScriptFrame* frame : m_frames) {
        Dictionary entry;
        frame->write(entry);
        frames.append(Token(entry));
    }
    dictionary.insert(scriptFramesKey(), Token(frames));
}

// Example: looping frames at 0, 1 and 2 give length 2; fire(1.5, 2.5) wraps `to` to 0.5, leaves
// `from` at 1.5, and because 0.5 < 1.5 it runs the frames at 0 and 2.
void ScriptFrameList::fire(float from, float to) {
    if (m_frames.isEmpty()) return;
    const float length = m_frames.back()->time();
    if (m_loop && length > 0.0f) {
        to = math::wrapDown(to, length);
        from = math::wrapDown(from, length);
    }
    // After wrapping, a span of exactly one loop length also gives equal times and runs nothing:
    // 0.5 to 2.5 with length 2 becomes 0.5 to 0.5.
    if (from == to) return;
    const bool wrapped = to < from;
    for (ScriptFrame* frame : m_frames) {
        const float t = frame->time();
        if (wrapped ? (t >= from || t < to) : (from <= t && t < to)) frame->run();
    }
}

}  // namespace bang
