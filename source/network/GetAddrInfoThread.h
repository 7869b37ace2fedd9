#pragma once
// network::GetAddrInfoThread: looks a host up in the background, trying again
// every 500 milliseconds until it is found or the time limit has passed. The
// owner starts it with start, reads result once it has finished, and destroys
// it, which waits for the look-up to end first. The look-up does not look at a
// stop request.

#include <atomic>
#include <cstdint>

#include "network/Socket.h"
#include "network/Thread.h"
#include "string/XString.h"

namespace network {

class GetAddrInfoThread : public threads::Thread {
public:
    GetAddrInfoThread(const String& host, const String& port, bool passive, std::uint32_t timeLimitMilliseconds);
    GetAddrInfoThread(const String& host, std::uint16_t port, bool passive, std::uint32_t timeLimitMilliseconds);
    // Waits for the thread to end, then frees the result.
    ~GetAddrInfoThread() override;

    // The addresses found, or null (not yet, or not found in time). Owned by this
    // object.
    AddressList* result() const { return m_result.load(); }

protected:
    void run() override;

private:
    String m_host;
    String m_port;
    bool m_passive;
    std::uint32_t m_timeLimit;
    std::atomic<AddressList*> m_result{nullptr};
};

}  // namespace network
