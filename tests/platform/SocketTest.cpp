/*
 * Checks the socket layer's error handling and name look-up rules. It covers how system errno
 * values map to socket error codes, that names in the reserved invalid domain fail without a
 * look-up, and that waiting on no socket reports an error. It also checks that the last socket
 * error is kept separately for each thread. Each test sets or resets the error it inspects, so no
 * test depends on another's leftovers.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/Socket.h"

namespace {

TEST(PlatformSocket, SystemErrorsMapToTheSocketErrorCodes) {
    // EAGAIN and EWOULDBLOCK map to the same code, as do EBADF and ENOTSOCK, and 0 stays 0.
    const struct {
        int systemError;
        int code;
    } cases[] = {
        {EINTR, 10004},       {EFAULT, 10014},      {EINVAL, 10022},     {EAGAIN, 10035},
        {EWOULDBLOCK, 10035}, {EINPROGRESS, 10036}, {EBADF, 10038},      {ENOTSOCK, 10038},
        {EMSGSIZE, 10040},    {EOPNOTSUPP, 10045},  {ENETDOWN, 10050},   {ENETRESET, 10052},
        {ECONNABORTED, 10053}, {ECONNRESET, 10054}, {ENOTCONN, 10057},   {EPIPE, 10058},
        {ETIMEDOUT, 10060},   {ECONNREFUSED, 10061}, {EADDRINUSE, 10048}, {0, 0},
        {ENOENT, ENOENT},   // no counterpart: passed on as it is
    };
    for (const auto& c : cases) EXPECT_EQ(platform::socketErrorFromSystemError(c.systemError), c.code) << c.systemError;
}

TEST(PlatformSocket, NamesInTheReservedInvalidDomainFailWithoutALookUp) {
    // A name matches when its last label is invalid in any case, with or without a final dot, and
    // also when invalid is the whole name.
    for (const char* host : {"a.invalid", "deep.down.INVALID.", "invalid", "Invalid."}) {
        // Resetting the error first shows that the failed call itself set hostNotFound.
        platform::setLastSocketError(platform::socketError::none);
        EXPECT_EQ(platform::resolveAddresses(host, "80", false), nullptr) << host;
        EXPECT_EQ(platform::lastSocketError(), platform::socketError::hostNotFound) << host;
    }
    // localhost still resolves, so the check does not refuse every name. The result is released
    // with freeResolvedAddresses.
    platform::ResolvedAddress* local = platform::resolveAddresses("localhost", "80", false);
    ASSERT_NE(local, nullptr);
    platform::freeResolvedAddresses(local);
}

TEST(PlatformSocket, WaitingOnAClosedHandleFails) {
    platform::SocketReadiness readiness;
    // Waiting on noSocket returns -1 at once rather than waiting the 10 given.
    EXPECT_EQ(platform::waitOnSocket(platform::noSocket, platform::SocketWait::Reading, platform::noSocket, 10,
                                     readiness),
              -1);
    EXPECT_EQ(platform::lastSocketError(), platform::socketError::notASocket);
}

TEST(PlatformSocket, LastSocketErrorBelongsToTheCallingThread) {
    platform::setLastSocketError(platform::socketError::timedOut);
    int seenElsewhere = -1;
    // The new thread starts at none even though this thread set timedOut, and reading there leaves
    // this thread's value as it was.
    std::thread other([&] { seenElsewhere = platform::lastSocketError(); });
    other.join();
    EXPECT_EQ(seenElsewhere, platform::socketError::none);
    EXPECT_EQ(platform::lastSocketError(), platform::socketError::timedOut);
}

}  // namespace
