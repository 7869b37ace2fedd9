/*
 * Holds the current microgame behind a lazily made global manager. While a microgame is at work
 * (m_busyDepth above zero), start and end only record what was asked in m_startAsked and
 * m_endAsked. leaveBusy carries out those requests once the outermost work is over: the end first,
 * then the start. finish shuts a microgame down and deletes it, and its callers clear m_current
 * before calling it.
 */
#include "microgame/MicrogameManager.h"

#include "microgame/Microgame.h"
#include "microgame/PirateScrolls.h"
#include "misc/Log.h"

namespace microgame {

namespace {

MicrogameManager* g_microgameManager = nullptr;

}  // namespace

MicrogameManager* MicrogameManager::instance() {
    if (!g_microgameManager) g_microgameManager = new MicrogameManager();
    return g_microgameManager;
}

void MicrogameManager::destroyInstance() {
    delete g_microgameManager;
    g_microgameManager = nullptr;
}

MicrogameManager* manager() { return MicrogameManager::instance(); }

MicrogameManager::~MicrogameManager() {
    // m_current is cleared before finish, so current() gives null while the microgame shuts down.
    Microgame* ending = m_current;
    m_current = nullptr;
    finish(ending);
}

void MicrogameManager::finish(Microgame* microgame) {
    if (!microgame) return;
    microgame->shutdown();
    delete microgame;
}

void MicrogameManager::start(std::int32_t type, const String& levelFileName) {
    if (m_busyDepth > 0) {
        // The microgame at work goes first, once its work is over; its
        // successor's scripts and render group take the same names.
        m_startAsked = true;
        m_startType = type;
        m_startFile = levelFileName;
        // Flagging the end also makes isEnding true for the running microgame, and leaveBusy ends
        // it before the deferred start.
        if (m_current) m_endAsked = true;
        return;
    }
    // The old microgame is deleted before the new one is built, so the two never exist at once.
    end();
    // end has already run, so an unknown type leaves no microgame current.
    if (type != PIRATE_SCROLLS) {
        logReportf(u"microgame::MicrogameManager::start: no microgame of the type %d", static_cast<int>(type));
        return;
    }
    m_current = new pirateScrolls::PirateScrolls(levelFileName);
    m_current->engineInit();
}

void MicrogameManager::adopt(Microgame* microgame) {
    // Unlike start, adopt does not defer: the manager owns the newcomer, so it deletes it here.
    if (m_busyDepth > 0) {
        logReport(u"microgame::MicrogameManager::adopt: a microgame is at work; the new one goes");
        delete microgame;
        return;
    }
    end();
    m_current = microgame;
}

void MicrogameManager::end() {
    if (!m_current) return;
    if (m_busyDepth > 0) {
        m_endAsked = true;
        return;
    }
    Microgame* ending = m_current;
    // If shutdown calls end again, m_current is already null and end returns at once.
    m_current = nullptr;
    m_endAsked = false;
    finish(ending);
}

bool MicrogameManager::isEnding(const Microgame& microgame) const { return m_endAsked && m_current == &microgame; }

void MicrogameManager::leaveBusy() {
    // A leave without a matching enter cannot wrap the unsigned depth below zero.
    if (m_busyDepth > 0) --m_busyDepth;
    if (m_busyDepth > 0) return;
    if (m_endAsked) end();
    if (m_startAsked) {
        // The flag is cleared before the call, and start runs with the depth at zero, so the
        // request is carried out once.
        m_startAsked = false;
        start(m_startType, m_startFile);
    }
}

}  // namespace microgame
