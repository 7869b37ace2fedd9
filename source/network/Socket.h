#pragma once
// A thin TCP client and server layer.
//
// The postcard program uses the blocking client: start up, connect to a host on
// port 80, send a request, receive the whole reply until the server closes, close
// gracefully, clean up at exit. The game also has the server side (bind, listen,
// accept), a pair of connected loopback sockets, and operations with time-outs
// that return as cancelled as soon as a second socket, the cancel socket, becomes
// readable (write a byte to the other end of a socket pair to cancel). A closed
// Socket as the cancel socket cancels nothing. The timed operations also take a
// TimeLimit, which adds a limit on the whole operation to the limit per wait, and
// the timed receive a cap on the bytes it takes.
//
// Failures are reported by results only; nothing logs. network::lastErrorName
// names the calling thread's last socket error for a caller's message.
//
// A Socket is a plain handle: copying copies the handle, and destroying a Socket
// does not close it. Its owner closes it with close (abrupt) or closeGracefully.
// A Socket is used from one thread at a time; the timed operations are cancelled
// from another thread only through their cancel socket.

#include <cstdint>

#include "container/Vector.h"
#include "platform/Socket.h"
#include "string/XString.h"

namespace network {

// A list of resolved addresses (stream sockets, any address family); the pointer
// to its first entry stands for the list.
using AddressList = platform::ResolvedAddress;

// Results of the timed operations.
constexpr int waitDone = 0;
constexpr int waitError = 1;
constexpr int waitTimedOut = 2;
constexpr int waitCancelled = 3;
// A timed receive (or the drain of a timed graceful close) met more bytes than
// its cap.
constexpr int waitTooLarge = 4;

// The time a timed operation may take. Each of its waits lasts at most the time
// per wait; with a total, no wait goes past the moment that total after the
// limit was made, and an operation still under way then ends as timed out. One
// limit can span several operations (connect, send, receive and close of one
// exchange).
class TimeLimit {
public:
    explicit TimeLimit(unsigned perWaitMilliseconds);
    TimeLimit(unsigned perWaitMilliseconds, unsigned totalMilliseconds);

    // How long the next wait may last: the time per wait, or what is left of the
    // total when that is less.
    unsigned nextWait() const;
    // True once the total has run out; never without a total.
    bool hasExpired() const;

private:
    unsigned m_perWait;
    bool m_hasTotal = false;
    std::int64_t m_endMilliseconds = 0;   // on the monotonic clock
};

// Starts the socket layer once: true at once when already started.
bool startup();
// Marks the socket layer as not started (nothing when it was not started).
void cleanup();

// Looks up the addresses for a host and port. passive: addresses to bind to; the
// host is then ignored and the wildcard address is given. Null when nothing is
// found (the last socket error then holds the look-up's code). Host and port are
// passed as 8-bit text (the low byte of each character).
AddressList* resolve(const String& host, const String& port, bool passive);
AddressList* resolve(const String& host, std::uint16_t port, bool passive);
// Frees a list from resolve; null is ignored.
void freeAddresses(AddressList* addresses);

// The name of the calling thread's last socket error ("WSAECONNRESET" ...), or
// "Unknown socket error".
String lastErrorName();

class Socket;

// Makes two connected loopback sockets: `first` is the accepted end, `second` the
// connecting end. False on any failure, with everything made so far closed and
// freed (first and second are then left as they were).
bool createSocketPair(Socket* first, Socket* second);

class Socket {
public:
    // A closed socket.
    Socket() = default;

    bool isOpen() const { return m_handle != platform::noSocket; }

    // ---- client ------------------------------------------------------------
    // Tries each address in turn with a new IPv4 stream socket; true on the first
    // connection. False when already open, when the socket layer cannot be
    // started, when a socket cannot be made, or after the last address failed.
    bool connect(const AddressList* addresses);
    // Connects to port 80 of `host`.
    bool connectToHost(const String& host);

    // ---- server ------------------------------------------------------------
    // Binds a new IPv4 stream socket to the first address that takes it and
    // reports the port it got (port 0 asks the system for one). False when
    // already open, when the socket layer cannot be started, when a socket cannot
    // be made, or when no address could be bound.
    bool bind(const AddressList* addresses, std::uint16_t& port);
    // False when closed; a failing listen closes the socket.
    bool listen(int backlog);
    // The next connection (owned by the caller, to be closed and deleted), or null.
    Socket* accept();

    // ---- blocking transfer ---------------------------------------------------
    // True only when every byte was sent (at once for length 0, even when closed);
    // false when closed or on a send error.
    bool send(const char* bytes, unsigned length);
    bool send(const container::Vector<char>& bytes);
    // Empties `out` and appends everything received until the peer closes: true
    // then; false when closed or on a read error (`out` holds what came before).
    bool receive(container::Vector<char>& out);

    // ---- closing ---------------------------------------------------------------
    // Closes the sending direction. False when closed; a failure closes the socket.
    bool shutdownSend();
    // Shuts the sending direction, reads and drops whatever the peer still sends
    // until it closes, then closes. False when closed or when the shutdown fails.
    bool closeGracefully();
    // Closes at once (nothing when closed).
    void close();

    // 0 on success, -1 on failure.
    int setBlocking(bool blocking);

    // ---- timed operations ------------------------------------------------------
    // Each returns waitDone, waitError, waitTimedOut or waitCancelled (and the
    // capped ones waitTooLarge). A time in milliseconds applies to each wait for
    // the socket separately, not to the whole operation; a TimeLimit may bound the
    // whole as well. Every wait returns waitCancelled as soon as `cancel` is
    // readable.

    // Connects to the first address that does not fail at once. waitError when
    // already open or when a socket cannot be made. Once an attempt is under way
    // the socket stays open whatever the result; the caller closes it.
    int connectWithTimeout(const AddressList* addresses, const Socket& cancel, unsigned milliseconds);
    int connectWithTimeout(const AddressList* addresses, const Socket& cancel, const TimeLimit& limit);
    // waitDone at once for length 0; waitError when closed. Waiting sends never
    // block: each wait is followed by sending only what fits.
    int sendWithTimeout(const char* bytes, unsigned length, const Socket& cancel, unsigned milliseconds);
    int sendWithTimeout(const container::Vector<char>& bytes, const Socket& cancel, unsigned milliseconds);
    int sendWithTimeout(const char* bytes, unsigned length, const Socket& cancel, const TimeLimit& limit);
    // Empties `out` and appends what arrives until the peer closes (waitDone).
    // waitError when closed.
    int receiveWithTimeout(container::Vector<char>& out, const Socket& cancel, unsigned milliseconds);
    // The same, taking at most maxBytes: waitTooLarge as soon as more arrive
    // (`out` then holds no more than maxBytes).
    int receiveWithTimeout(container::Vector<char>& out, const Socket& cancel, const TimeLimit& limit,
                           unsigned maxBytes);
    // closeGracefully within a limit: shuts the sending direction, drops what the
    // peer still sends (at most maxBytes) until it closes, and closes. The socket
    // is closed whatever the result; waitError when it was closed already or the
    // shutdown fails.
    int closeGracefullyWithTimeout(const Socket& cancel, const TimeLimit& limit, unsigned maxBytes);

private:
    // Forgets the handle after closing it.
    void closeHandle();
    // One wait for the socket within the limit: waitDone when it is ready.
    int waitUntilReady(platform::SocketWait wait, const Socket& cancel, const TimeLimit& limit) const;
    // The timed receive; a null `out` drops the bytes.
    int receiveUntilClosed(container::Vector<char>* out, const Socket& cancel, const TimeLimit& limit,
                           unsigned maxBytes);

    platform::SocketHandle m_handle = platform::noSocket;
};

}  // namespace network
