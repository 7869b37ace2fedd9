#pragma once
// TCP sockets and name look-ups over the system's sockets.
//
// Handles are plain descriptors; noSocket marks a closed one. Every failing call
// records the failure as a socket error code (the numbers below, the codes the
// game's error names are keyed by) in a per-thread "last socket error", read with
// lastSocketError. Sending never raises a signal when the peer has gone away: it
// fails with socketError::shutDown instead. Interrupted system calls are resumed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using SocketHandle = int;
constexpr SocketHandle noSocket = -1;

// Socket error codes. The numbers are fixed: callers name them and compare them.
namespace socketError {
constexpr int none = 0;
constexpr int outOfMemory = 8;
constexpr int interrupted = 10004;
constexpr int badHandle = 10009;
constexpr int accessDenied = 10013;
constexpr int badAddress = 10014;
constexpr int invalidArgument = 10022;
constexpr int tooManyOpenSockets = 10024;
constexpr int wouldBlock = 10035;
constexpr int inProgress = 10036;
constexpr int alreadyInProgress = 10037;
constexpr int notASocket = 10038;
constexpr int destinationRequired = 10039;
constexpr int messageTooLong = 10040;
constexpr int wrongProtocolType = 10041;
constexpr int badProtocolOption = 10042;
constexpr int protocolNotSupported = 10043;
constexpr int socketTypeNotSupported = 10044;
constexpr int operationNotSupported = 10045;
constexpr int familyNotSupported = 10047;
constexpr int addressInUse = 10048;
constexpr int addressNotAvailable = 10049;
constexpr int networkDown = 10050;
constexpr int networkUnreachable = 10051;
constexpr int networkReset = 10052;
constexpr int connectionAborted = 10053;
constexpr int connectionReset = 10054;
constexpr int noBufferSpace = 10055;
constexpr int alreadyConnected = 10056;
constexpr int notConnected = 10057;
constexpr int shutDown = 10058;
constexpr int timedOut = 10060;
constexpr int connectionRefused = 10061;
constexpr int hostDown = 10064;
constexpr int hostUnreachable = 10065;
constexpr int notInitialised = 10093;
constexpr int serviceNotFound = 10109;
constexpr int hostNotFound = 11001;
constexpr int tryAgain = 11002;
constexpr int noRecovery = 11003;
constexpr int noData = 11004;
}  // namespace socketError

// The calling thread's last socket error; setLastSocketError replaces it.
int lastSocketError();
void setLastSocketError(int code);
// The socket error code for a system error number (errno); a number without a
// counterpart passes through unchanged.
int socketErrorFromSystemError(int systemError);

// ---- name look-up ----------------------------------------------------------
// One entry of a look-up's result: the entries form a chain, and the first entry
// stands for the whole list. Opaque; read it with the functions below.
struct ResolvedAddress;

// Looks up stream-socket addresses of any family for a host and a port (both
// 8-bit text). passive: addresses to bind to rather than to connect to; a null
// host then gives the wildcard addresses. Null when nothing is found (the last
// socket error then holds the look-up's failure). Names in the reserved
// ".invalid" domain are never sent to a name server: they fail at once with
// socketError::hostNotFound.
ResolvedAddress* resolveAddresses(const char* host, const char* port, bool passive);
// Frees a whole list; null is ignored.
void freeResolvedAddresses(ResolvedAddress* first);
// The entry after `entry`, or null at the end of the list.
const ResolvedAddress* nextResolvedAddress(const ResolvedAddress* entry);
// The entry's host in numeric form ("127.0.0.1", "::") and its port.
std::string numericHost(const ResolvedAddress* entry);
std::uint16_t addressPort(const ResolvedAddress* entry);

// ---- sockets -----------------------------------------------------------------
// A new blocking IPv4 stream socket (not inherited by started programs), or
// noSocket.
SocketHandle openStreamSocket();
void closeSocket(SocketHandle socket);

// Blocking connect to one address. A socket switched to non-blocking returns
// false at once with socketError::inProgress while the connection is under way.
bool connectSocket(SocketHandle socket, const ResolvedAddress* address);
bool bindSocket(SocketHandle socket, const ResolvedAddress* address);
// The local port a bound socket has, in host order.
bool boundPort(SocketHandle socket, std::uint16_t& port);
bool listenOnSocket(SocketHandle socket, int backlog);
// The next connection on a listening socket, or noSocket.
SocketHandle acceptConnection(SocketHandle socket);
// Closes the sending direction.
bool shutdownSending(SocketHandle socket);
// 0 on success, -1 on failure.
int setSocketBlocking(SocketHandle socket, bool blocking);

// Bytes sent (possibly fewer than length), or -1. dontWait: fail with
// socketError::wouldBlock instead of blocking when there is no room.
long sendOnSocket(SocketHandle socket, const char* bytes, std::size_t length, bool dontWait = false);
// Bytes received, 0 when the peer has closed, or -1.
long receiveFromSocket(SocketHandle socket, char* buffer, std::size_t size);

// ---- waiting -------------------------------------------------------------------
enum class SocketWait { Reading, Writing };

struct SocketReadiness {
    bool ready = false;            // readable or writable, as waited for
    bool failed = false;           // the socket has a pending error (a failed connect)
    bool cancelReadable = false;   // the cancel socket became readable
};

// Waits up to `milliseconds` until `socket` is ready for `wait`, has a pending
// error, or `cancel` is readable (noSocket: nothing cancels). 1 when something happened (see `out`), 0 on a
// time-out, -1 on failure (a closed handle among them). A pending error is also
// recorded as the last socket error.
int waitOnSocket(SocketHandle socket, SocketWait wait, SocketHandle cancel, std::uint32_t milliseconds,
                 SocketReadiness& out);

}  // namespace platform
