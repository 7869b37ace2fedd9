/*
 * Runs a host look-up on its own thread, trying again until an address list comes back or the time
 * limit is exceeded, and publishes the list through an atomic pointer that the owner reads.
 */
#include "network/GetAddrInfoThread.h"

#include "misc/Timer.h"

namespace network {

GetAddrInfoThread::GetAddrInfoThread(const String& host, const String& port, bool passive,
                                     std::uint32_t timeLimitMilliseconds)
    : m_host(host), m_port(port), m_passive(passive), m_timeLimit(timeLimitMilliseconds) {}

GetAddrInfoThread::GetAddrInfoThread(const String& host, std::uint16_t port, bool passive,
                                     std::uint32_t timeLimitMilliseconds)
    : GetAddrInfoThread(host, string::fromUInt(port), passive, timeLimitMilliseconds) {}

GetAddrInfoThread::~GetAddrInfoThread() {
    // The look-up may still be writing the result.
    waitForEnd(100);
    // Exchanging in null hands the list to freeAddresses exactly once.
    freeAddresses(m_result.exchange(nullptr));
}

void GetAddrInfoThread::run() {
    const std::uint32_t start = misc::milliseconds();
    while (!m_result.load()) {
        AddressList* found = resolve(m_host, m_port, m_passive);
        if (found) {
            m_result.store(found);
            break;
        }
        // Unsigned difference: correct across a wrap of the clock.
        if (misc::milliseconds() - start > m_timeLimit) break;
        // The limit is checked only between tries, so a run can last past it by up to one sleep
        // and one look-up.
        misc::sleep(500);
    }
}

}  // namespace network
