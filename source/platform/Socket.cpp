/*
 * Maps the platform socket layer onto POSIX sockets and getaddrinfo, translating each reported
 * failure into the fixed socket error codes held in a thread-local slot. Look-up results are the
 * system's addrinfo chain handed out under an opaque type and cast back on each access, so every
 * non-null resolveAddresses result must be released with freeResolvedAddresses. Blocking calls
 * that a signal interrupts are retried, except connect, whose interrupted attempt is finished by
 * polling for writability and reading SO_ERROR. waitOnSocket polls the socket together with an
 * optional cancel descriptor against a steady-clock deadline, so retries after interruptions do
 * not stretch the total wait.
 */
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Only failures and setLastSocketError write it; a successful call leaves the previous code in
// place, so it is meaningful only right after a call has reported failure.
thread_local int t_lastError = socketError::none;

// Reads errno directly, so it has to run before anything else that could change errno.
void recordSystemError() { t_lastError = socketErrorFromSystemError(errno); }

// Valid because, in this file, every ResolvedAddress pointer is made by casting an addrinfo
// pointer from getaddrinfo's chain.
addrinfo* toSystem(ResolvedAddress* entry) { return reinterpret_cast<addrinfo*>(entry); }
const addrinfo* toSystem(const ResolvedAddress* entry) { return reinterpret_cast<const addrinfo*>(entry); }

// getaddrinfo's EAI_ codes are a separate numbering from errno; EAI_SYSTEM means the real cause
// sits in errno, and an unknown code is reported as noRecovery.
int socketErrorFromLookUpError(int code) {
    switch (code) {
    case EAI_NONAME: return socketError::hostNotFound;
    case EAI_AGAIN: return socketError::tryAgain;
    case EAI_FAIL: return socketError::noRecovery;
#ifdef EAI_NODATA
    case EAI_NODATA: return socketError::noData;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY: return socketError::noData;
#endif
    case EAI_FAMILY: return socketError::familyNotSupported;
    case EAI_SOCKTYPE: return socketError::socketTypeNotSupported;
    case EAI_SERVICE: return socketError::serviceNotFound;
    case EAI_BADFLAGS: return socketError::invalidArgument;
    case EAI_MEMORY: return socketError::outOfMemory;
    case EAI_SYSTEM: return socketErrorFromSystemError(errno);
    default: return socketError::noRecovery;
    }
}

// Compares by ASCII alone, so the result does not depend on the C locale.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True for "invalid" and any name under it, with or without the final dot.
bool inReservedInvalidDomain(const char* host) {
    std::size_t length = std::strlen(host);
    // Drops one trailing dot so the fully qualified "a.INVALID." is checked like "a.INVALID":
    // length 10 becomes 9 and tail points at "INVALID", which matches once lowercased.
    if (length > 0 && host[length - 1] == '.') --length;
    static const char suffix[] = "invalid";
    const std::size_t suffixLength = sizeof(suffix) - 1;
    if (length < suffixLength) return false;
    const char* tail = host + length - suffixLength;
    for (std::size_t i = 0; i < suffixLength; ++i)
        if (lowerAscii(tail[i]) != suffix[i]) return false;
    // Either the whole name is "invalid", or the suffix must start a whole label: "xinvalid" is
    // rejected because tail[-1] is 'x'.
    return length == suffixLength || tail[-1] == '.';
}

// A failed connect on a blocking socket that a signal interrupted goes on in the
// background: wait for it and collect its outcome.
bool finishInterruptedConnect(SocketHandle socket) {
    // POLLOUT reports the end of the background connect whether it succeeded or failed; the -1
    // timeout waits without limit.
    pollfd entry{socket, POLLOUT, 0};
    while (::poll(&entry, 1, -1) < 0) {
        if (errno != EINTR) {
            recordSystemError();
            return false;
        }
    }
    int pending = 0;
    socklen_t size = sizeof(pending);
    // SO_ERROR carries the connect's outcome as an errno number, 0 meaning connected.
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &size) != 0) {
        recordSystemError();
        return false;
    }
    if (pending != 0) {
        t_lastError = socketErrorFromSystemError(pending);
        return false;
    }
    return true;
}

// If getsockopt fails or nothing is pending, the last socket error is left as it was.
void recordPendingError(SocketHandle socket) {
    int pending = 0;
    socklen_t size = sizeof(pending);
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending != 0)
        t_lastError = socketErrorFromSystemError(pending);
}

}  // namespace

int lastSocketError() { return t_lastError; }

void setLastSocketError(int code) { t_lastError = code; }

// Unlisted numbers come back unchanged, so a caller can see a raw errno value rather than one of
// the fixed codes.
int socketErrorFromSystemError(int systemError) {
    switch (systemError) {
    case 0: return socketError::none;
    case ENOMEM: return socketError::outOfMemory;
    case EINTR: return socketError::interrupted;
    case EBADF: return socketError::notASocket;
    case ENOTSOCK: return socketError::notASocket;
    case EACCES: return socketError::accessDenied;
    case EPERM: return socketError::accessDenied;
    case EFAULT: return socketError::badAddress;
    case EINVAL: return socketError::invalidArgument;
    case EMFILE: return socketError::tooManyOpenSockets;
    case ENFILE: return socketError::tooManyOpenSockets;
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK: return socketError::wouldBlock;
#endif
    case EAGAIN: return socketError::wouldBlock;
    case EINPROGRESS: return socketError::inProgress;
    case EALREADY: return socketError::alreadyInProgress;
    case EDESTADDRREQ: return socketError::destinationRequired;
    case EMSGSIZE: return socketError::messageTooLong;
    case EPROTOTYPE: return socketError::wrongProtocolType;
    case ENOPROTOOPT: return socketError::badProtocolOption;
    case EPROTONOSUPPORT: return socketError::protocolNotSupported;
    case ESOCKTNOSUPPORT: return socketError::socketTypeNotSupported;
#if EOPNOTSUPP != ENOTSUP
    case ENOTSUP: return socketError::operationNotSupported;
#endif
    case EOPNOTSUPP: return socketError::operationNotSupported;
    case EAFNOSUPPORT: return socketError::familyNotSupported;
    case EADDRINUSE: return socketError::addressInUse;
    case EADDRNOTAVAIL: return socketError::addressNotAvailable;
    case ENETDOWN: return socketError::networkDown;
    case ENETUNREACH: return socketError::networkUnreachable;
    case ENETRESET: return socketError::networkReset;
    case ECONNABORTED: return socketError::connectionAborted;
    case ECONNRESET: return socketError::connectionReset;
    case ENOBUFS: return socketError::noBufferSpace;
    case EISCONN: return socketError::alreadyConnected;
    case ENOTCONN: return socketError::notConnected;
    case EPIPE: return socketError::shutDown;
    case ESHUTDOWN: return socketError::shutDown;
    case ETIMEDOUT: return socketError::timedOut;
    case ECONNREFUSED: return socketError::connectionRefused;
    case EHOSTDOWN: return socketError::hostDown;
    case EHOSTUNREACH: return socketError::hostUnreachable;
    default: return systemError;
    }
}

// ---- name look-up ----------------------------------------------------------------

ResolvedAddress* resolveAddresses(const char* host, const char* port, bool passive) {
    // Checked before getaddrinfo so a reserved name never produces a query; a null host, as used
    // with passive, skips the check.
    if (host && inReservedInvalidDomain(host)) {
        t_lastError = socketError::hostNotFound;
        return nullptr;
    }
    addrinfo hints{};
    // With AI_PASSIVE a null host yields wildcard addresses; without it getaddrinfo gives loopback
    // addresses for a null host.
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    // AF_UNSPEC lets the chain mix IPv4 and IPv6 entries in the order getaddrinfo chooses.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int code = ::getaddrinfo(host, port, &hints, &found);
    if (code != 0) {
        t_lastError = socketErrorFromLookUpError(code);
        return nullptr;
    }
    // A success with an empty list is treated as an unknown host, so a non-null result always has
    // at least one entry.
    if (!found) {
        t_lastError = socketError::hostNotFound;
        return nullptr;
    }
    // The caller owns the chain and releases it through freeResolvedAddresses, which hands it back
    // to freeaddrinfo.
    return reinterpret_cast<ResolvedAddress*>(found);
}

void freeResolvedAddresses(ResolvedAddress* first) {
    if (first) ::freeaddrinfo(toSystem(first));
}

const ResolvedAddress* nextResolvedAddress(const ResolvedAddress* entry) {
    // Follows ai_next; null in gives null out, so a walking loop needs no separate check.
    return entry ? reinterpret_cast<const ResolvedAddress*>(toSystem(entry)->ai_next) : nullptr;
}

std::string numericHost(const ResolvedAddress* entry) {
    if (!entry) return std::string();
    char text[NI_MAXHOST];
    const addrinfo* info = toSystem(entry);
    // On failure the empty string is returned and the last socket error is left untouched.
    if (::getnameinfo(info->ai_addr, info->ai_addrlen, text, sizeof(text), nullptr, 0, NI_NUMERICHOST) != 0)
        return std::string();
    return text;
}

std::uint16_t addressPort(const ResolvedAddress* entry) {
    if (!entry) return 0;
    const addrinfo* info = toSystem(entry);
    // The length checks guard the memcpy, and copying into a local avoids reading through a
    // possibly misaligned cast; any other family or a short address gives port 0.
    if (info->ai_family == AF_INET && info->ai_addrlen >= sizeof(sockaddr_in)) {
        sockaddr_in address;
        std::memcpy(&address, info->ai_addr, sizeof(address));
        // ntohs turns network order into host order: bytes 0x1F 0x90 give 8080.
        return ntohs(address.sin_port);
    }
    if (info->ai_family == AF_INET6 && info->ai_addrlen >= sizeof(sockaddr_in6)) {
        sockaddr_in6 address;
        std::memcpy(&address, info->ai_addr, sizeof(address));
        return ntohs(address.sin6_port);
    }
    return 0;
}

// ---- sockets -------------------------------------------------------------------------

SocketHandle openStreamSocket() {
    // SOCK_CLOEXEC sets close-on-exec in the same call that creates the descriptor, so an exec
    // started by another thread in between cannot inherit it.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        recordSystemError();
        return noSocket;
    }
    return socket;
}

// Negative handles, noSocket among them, are ignored and do not touch the last error.
void closeSocket(SocketHandle socket) {
    // Not retried on EINTR: the descriptor is released either way.
    if (socket >= 0 && ::close(socket) != 0) recordSystemError();
}

bool connectSocket(SocketHandle socket, const ResolvedAddress* address) {
    if (!address) {
        t_lastError = socketError::badAddress;
        return false;
    }
    const addrinfo* info = toSystem(address);
    if (::connect(socket, info->ai_addr, info->ai_addrlen) == 0) return true;
    // After EINTR the system keeps connecting in the background and a second connect would only
    // report EALREADY, so the outcome is collected instead.
    if (errno == EINTR) return finishInterruptedConnect(socket);
    recordSystemError();
    return false;
}

bool bindSocket(SocketHandle socket, const ResolvedAddress* address) {
    if (!address) {
        t_lastError = socketError::badAddress;
        return false;
    }
    const addrinfo* info = toSystem(address);
    if (::bind(socket, info->ai_addr, info->ai_addrlen) == 0) return true;
    recordSystemError();
    return false;
}

// After binding to port 0 the system picks the port, and getsockname is how that choice is read
// back.
bool boundPort(SocketHandle socket, std::uint16_t& port) {
    sockaddr_storage address{};
    socklen_t size = sizeof(address);
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        recordSystemError();
        return false;
    }
    if (address.ss_family == AF_INET) {
        port = ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
        return true;
    }
    if (address.ss_family == AF_INET6) {
        port = ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
        return true;
    }
    // Any address family other than IPv4 or IPv6 has no port to report.
    t_lastError = socketError::familyNotSupported;
    return false;
}

bool listenOnSocket(SocketHandle socket, int backlog) {
    if (::listen(socket, backlog) == 0) return true;
    recordSystemError();
    return false;
}

SocketHandle acceptConnection(SocketHandle socket) {
    for (;;) {
        // accept4 sets close-on-exec on the new descriptor in the same call; the peer's address is
        // not asked for.
        const int accepted = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0) return accepted;
        // Only EINTR retries; EAGAIN from a non-blocking listener falls through and is reported as
        // wouldBlock.
        if (errno != EINTR) break;
    }
    recordSystemError();
    return noSocket;
}

bool shutdownSending(SocketHandle socket) {
    if (::shutdown(socket, SHUT_WR) == 0) return true;
    recordSystemError();
    return false;
}

int setSocketBlocking(SocketHandle socket, bool blocking) {
    // Reads the current flags first so only O_NONBLOCK changes; the set call is skipped when the
    // flag already has the wanted value.
    const int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0) {
        recordSystemError();
        return -1;
    }
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (wanted != flags && ::fcntl(socket, F_SETFL, wanted) != 0) {
        recordSystemError();
        return -1;
    }
    return 0;
}

long sendOnSocket(SocketHandle socket, const char* bytes, std::size_t length, bool dontWait) {
    // MSG_NOSIGNAL turns a send to a vanished peer into EPIPE, mapped to shutDown, instead of
    // SIGPIPE; MSG_DONTWAIT makes this one call non-blocking without changing the socket's mode.
    const int flags = MSG_NOSIGNAL | (dontWait ? MSG_DONTWAIT : 0);
    for (;;) {
        const ssize_t sent = ::send(socket, bytes, length, flags);
        // A short count is returned as it is; sending the rest is the caller's job.
        if (sent >= 0) return static_cast<long>(sent);
        if (errno != EINTR) break;
    }
    recordSystemError();
    return -1;
}

long receiveFromSocket(SocketHandle socket, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t received = ::recv(socket, buffer, size, 0);
        // 0 means an orderly close by the peer, or a zero-length buffer.
        if (received >= 0) return static_cast<long>(received);
        if (errno != EINTR) break;
    }
    recordSystemError();
    return -1;
}

// ---- waiting -------------------------------------------------------------------------

int waitOnSocket(SocketHandle socket, SocketWait wait, SocketHandle cancel, std::uint32_t milliseconds,
                 SocketReadiness& out) {
    // Cleared first so every flag reads false after a time-out or a failure.
    out = SocketReadiness{};
    if (socket < 0) {
        t_lastError = socketError::notASocket;
        return -1;
    }
    pollfd entries[2];
    entries[0] = pollfd{socket, static_cast<short>(wait == SocketWait::Reading ? POLLIN : POLLOUT), 0};
    entries[1] = pollfd{cancel, POLLIN, 0};
    // A negative cancel handle is left out by passing count 1; entries[1].revents then stays 0, so
    // the later checks on it see nothing.
    const nfds_t count = cancel < 0 ? 1 : 2;

    using Clock = std::chrono::steady_clock;
    // A fixed deadline makes retries wait only for what is left: with 5000 ms and an interruption
    // after 1200 ms, the next poll gets about 3800.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    int ready = 0;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Clamped to 0..INT_MAX because poll takes an int; a passed deadline still polls once with
        // 0, so a zero wait still checks readiness.
        const int timeout = left <= 0 ? 0 : (left > INT_MAX ? INT_MAX : static_cast<int>(left));
        ready = ::poll(entries, count, timeout);
        if (ready >= 0) break;
        if (errno != EINTR) {
            recordSystemError();
            return -1;
        }
    }
    if (ready == 0) return 0;
    // POLLNVAL on either descriptor means it is not open, which is reported as failure rather than
    // readiness.
    if ((entries[0].revents | entries[1].revents) & POLLNVAL) {
        t_lastError = socketError::notASocket;
        return -1;
    }
    const short own = entries[0].revents;
    out.failed = (own & POLLERR) != 0;
    // For reading, POLLHUP counts as ready so the caller's next receive sees the close as 0 bytes
    // instead of waiting again.
    out.ready = wait == SocketWait::Reading ? (own & (POLLIN | POLLHUP)) != 0 : (own & POLLOUT) != 0;
    // Hang-up or error on the cancel descriptor also counts as a cancel, so a cancel descriptor
    // whose other end closes ends the wait.
    out.cancelReadable = (entries[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    // A pending error, such as a refused non-blocking connect, is read from SO_ERROR and stored; a
    // socket can be both failed and ready.
    if (out.failed) recordPendingError(socket);
    return 1;
}

}  // namespace platform
