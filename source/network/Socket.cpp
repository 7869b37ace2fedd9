/*
 * Wraps the platform's stream sockets: resolving into address lists, blocking connect, bind,
 * listen, accept, send and receive, plus timed variants that, before each transfer, wait both on
 * the socket and on a second cancel socket. A TimeLimit caps every wait and can add a total
 * deadline on the steady clock; the timed methods answer with one of the wait results: done, timed
 * out, cancelled, error or too large. createSocketPair joins two Sockets through a loopback
 * listener. Several failing calls close the handle but put the platform's last socket error back
 * for the caller.
 */
#include "network/Socket.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>

#include "error/XAssert.h"

namespace network {

namespace {

// Nothing has to be started for sockets on this system; the flag only keeps
// start-up and clean-up paired the way callers expect.
std::atomic<bool> s_started{false};

// Pieces are read into a buffer of this size, at most one byte less at a time.
constexpr unsigned receiveBufferSize = 1024;

// The low byte of each character.
std::string eightBitText(const String& text) {
    std::string result;
    result.reserve(text.numChars());
    // Each character is cut to its low byte: U+0141 arrives as 0x41.
    for (unsigned i = 0; i < text.numChars(); ++i) result.push_back(static_cast<char>(text.charAt(i) & 0xFF));
    return result;
}

// Appends received bytes. The room grows geometrically, so a long reply read in
// small pieces is copied a bounded number of times.
void appendBytes(container::Vector<char>& out, const char* bytes, unsigned count) {
    const unsigned needed = out.size() + count;
    // Example: capacity 1024, size 1000, count 1023 give needed 2023, more than 1024, so the room
    // becomes max(2023, 2048) = 2048; setCount after the copy counts the new bytes in.
    if (needed > out.capacity()) out.reserve(std::max(needed, out.capacity() * 2));
    std::memcpy(out.data() + out.size(), bytes, count);
    out.setCount(needed);
}

// The vector closeGracefully drops the peer's last bytes into, one per thread.
container::Vector<char>& drainBuffer() {
    // One vector per thread, so closes running on two threads never append into the same buffer;
    // the bytes are not looked at here.
    thread_local container::Vector<char> buffer;
    return buffer;
}

// The monotonic clock the time limits run on: the real one, whatever clock the
// tests install for the timer.
std::int64_t socketClockMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Negative means an error and zero means the wait ran out; otherwise cancellation wins over the
// socket's own state, so a readable cancel socket gives waitCancelled even when the socket is
// ready too.
int waitResult(int waited, const platform::SocketReadiness& readiness) {
    if (waited < 0) return waitError;
    if (waited == 0) return waitTimedOut;
    if (readiness.cancelReadable) return waitCancelled;
    if (readiness.failed || !readiness.ready) return waitError;
    return waitDone;
}

}  // namespace

// ---- the socket layer and addresses ------------------------------------------------

bool startup() {
    s_started.store(true);
    return true;
}

void cleanup() { s_started.store(false); }

AddressList* resolve(const String& host, const String& port, bool passive) {
    const std::string portText = eightBitText(port);
    // A passive look-up ignores the host and asks, for the port alone, for addresses to bind on.
    if (passive) return platform::resolveAddresses(nullptr, portText.c_str(), true);
    const std::string hostText = eightBitText(host);
    return platform::resolveAddresses(hostText.c_str(), portText.c_str(), false);
}

AddressList* resolve(const String& host, std::uint16_t port, bool passive) {
    return resolve(host, string::fromUInt(port), passive);
}

void freeAddresses(AddressList* addresses) { platform::freeResolvedAddresses(addresses); }

String lastErrorName() {
    switch (platform::lastSocketError()) {
    case platform::socketError::interrupted: return u"WSAEINTR";
    case platform::socketError::badAddress: return u"WSAEFAULT";
    case platform::socketError::invalidArgument: return u"WSAEINVAL";
    case platform::socketError::wouldBlock: return u"WSAEWOULDBLOCK";
    case platform::socketError::inProgress: return u"WSAEINPROGRESS";
    case platform::socketError::notASocket: return u"WSAENOTSOCK";
    case platform::socketError::messageTooLong: return u"WSAEMSGSIZE";
    case platform::socketError::operationNotSupported: return u"WSAEOPNOTSUPP";
    case platform::socketError::networkDown: return u"WSAENETDOWN";
    case platform::socketError::networkReset: return u"WSAENETRESET";
    case platform::socketError::connectionAborted: return u"WSAECONNABORTED";
    case platform::socketError::connectionReset: return u"WSAECONNRESET";
    case platform::socketError::notConnected: return u"WSAENOTCONN";
    case platform::socketError::shutDown: return u"WSAESHUTDOWN";
    case platform::socketError::timedOut: return u"WSAETIMEDOUT";
    case platform::socketError::notInitialised: return u"WSANOTINITIALISED";
    // Any code not listed, none included, gives the generic text.
    default: return u"Unknown socket error";
    }
}

bool createSocketPair(Socket* first, Socket* second) {
    if (!startup()) return false;

    // A listener on a port the system chooses.
    AddressList* wildcard = resolve(u"127.0.0.1", 0, true);
    if (!wildcard) return false;
    Socket listener;
    // Port 0 lets the system choose; bind writes the chosen port back here, and the connecting
    // side then uses it.
    std::uint16_t port = 0;
    const bool listening = listener.bind(wildcard, port) && listener.listen(1);
    freeAddresses(wildcard);
    if (!listening) {
        // bind and listen close the handle themselves when they fail, and close does nothing on a
        // closed handle, so this covers both failures.
        listener.close();
        return false;
    }

    AddressList* loopback = resolve(u"127.0.0.1", port, false);
    if (!loopback) {
        listener.close();
        return false;
    }
    Socket connecting;
    // The listener's backlog of 1 holds the pending connection until accept takes it below.
    const bool connected = connecting.connect(loopback);
    freeAddresses(loopback);
    if (!connected) {
        listener.close();
        return false;
    }

    Socket* accepted = listener.accept();
    listener.close();
    if (!accepted) {
        connecting.close();
        return false;
    }
    *first = *accepted;
    delete accepted;
    *second = connecting;
    return true;
}

// ---- Socket ----------------------------------------------------------------------------

void Socket::closeHandle() {
    platform::closeSocket(m_handle);
    m_handle = platform::noSocket;
}

bool Socket::connect(const AddressList* addresses) {
    if (isOpen() || !startup()) return false;
    // Each address gets a fresh handle in turn; the first that connects ends the loop.
    for (const AddressList* address = addresses; address; address = platform::nextResolvedAddress(address)) {
        m_handle = platform::openStreamSocket();
        if (!isOpen()) return false;
        if (platform::connectSocket(m_handle, address)) return true;
        // The error is read before closeHandle and set again after it, so lastErrorName reports
        // the failed connect rather than anything the close left behind.
        const int error = platform::lastSocketError();
        closeHandle();
        platform::setLastSocketError(error);
    }
    return false;
}

bool Socket::connectToHost(const String& host) {
    // Always port 80.
    AddressList* addresses = resolve(host, 80, false);
    if (!addresses) return false;
    const bool connected = connect(addresses);
    freeAddresses(addresses);
    return connected;
}

bool Socket::bind(const AddressList* addresses, std::uint16_t& port) {
    if (isOpen() || !startup()) return false;
    for (const AddressList* address = addresses; address; address = platform::nextResolvedAddress(address)) {
        m_handle = platform::openStreamSocket();
        if (!isOpen()) return false;
        if (platform::bindSocket(m_handle, address)) {
            // port receives the port actually bound, which for a request of 0 is the one the
            // system chose; when it cannot be read the handle is closed and later addresses are
            // not tried.
            if (platform::boundPort(m_handle, port)) return true;
            closeHandle();
            return false;
        }
        const int error = platform::lastSocketError();
        closeHandle();
        platform::setLastSocketError(error);
    }
    return false;
}

bool Socket::listen(int backlog) {
    if (!isOpen()) return false;
    if (platform::listenOnSocket(m_handle, backlog)) return true;
    // A failed listen closes the handle, so the Socket can be bound again.
    closeHandle();
    return false;
}

Socket* Socket::accept() {
    const platform::SocketHandle accepted = platform::acceptConnection(m_handle);
    if (accepted == platform::noSocket) return nullptr;
    // The caller owns the returned Socket and deletes it, as createSocketPair does.
    Socket* socket = new Socket();
    socket->m_handle = accepted;
    return socket;
}

bool Socket::send(const char* bytes, unsigned length) {
    if (length == 0) return true;
    if (!isOpen()) return false;
    XASSERT(bytes);
    unsigned index = 0;
    while (index < length) {
        const long sent = platform::sendOnSocket(m_handle, bytes + index, length - index);
        if (sent < 0) return false;
        // A send that takes nothing ends the loop, and the result is false with index short of
        // length.
        if (sent == 0) break;
        index += static_cast<unsigned>(sent);
    }
    XASSERT(index == length);
    return index == length;
}

bool Socket::send(const container::Vector<char>& bytes) { return send(bytes.data(), bytes.size()); }

bool Socket::receive(container::Vector<char>& out) {
    if (!isOpen()) return false;
    // Reads until the peer closes (a receive of 0), so on an open connection this blocks; out
    // holds only this call's bytes because it is cleared first.
    out.clear();
    char buffer[receiveBufferSize];
    for (;;) {
        const long received = platform::receiveFromSocket(m_handle, buffer, receiveBufferSize - 1);
        if (received < 0) return false;
        if (received == 0) return true;
        appendBytes(out, buffer, static_cast<unsigned>(received));
    }
}

bool Socket::shutdownSend() {
    if (!isOpen()) return false;
    if (platform::shutdownSending(m_handle)) return true;
    const int error = platform::lastSocketError();
    closeHandle();
    platform::setLastSocketError(error);
    return false;
}

bool Socket::closeGracefully() {
    // Shutting down sending tells the peer no more data follows; what it still sends is read into
    // the drain buffer until it closes. A failed shutdown has already closed the handle.
    if (!isOpen() || !shutdownSend()) return false;
    receive(drainBuffer());
    closeHandle();
    return true;
}

void Socket::close() {
    if (isOpen()) closeHandle();
}

// Returns the platform call's result as it is; connectWithTimeout ignores it.
int Socket::setBlocking(bool blocking) { return platform::setSocketBlocking(m_handle, blocking); }

// ---- timed operations ----------------------------------------------------------------------

TimeLimit::TimeLimit(unsigned perWaitMilliseconds) : m_perWait(perWaitMilliseconds) {}

// The deadline is fixed here, so time between making the limit and using it counts against the
// total.
TimeLimit::TimeLimit(unsigned perWaitMilliseconds, unsigned totalMilliseconds)
    : m_perWait(perWaitMilliseconds), m_hasTotal(true), m_endMilliseconds(socketClockMilliseconds() + totalMilliseconds) {}

unsigned TimeLimit::nextWait() const {
    if (!m_hasTotal) return m_perWait;
    const std::int64_t left = m_endMilliseconds - socketClockMilliseconds();
    if (left <= 0) return 0;
    // Example: per wait 500 with 120 ms left gives 120; with 2000 left it gives 500; past the
    // deadline, 0.
    return left < m_perWait ? static_cast<unsigned>(left) : m_perWait;
}

bool TimeLimit::hasExpired() const { return m_hasTotal && socketClockMilliseconds() >= m_endMilliseconds; }

int Socket::waitUntilReady(platform::SocketWait wait, const Socket& cancel, const TimeLimit& limit) const {
    // An expired total returns before any wait, so a loop of waits stops at its first check after
    // the deadline.
    if (limit.hasExpired()) return waitTimedOut;
    platform::SocketReadiness readiness;
    // Waits for the chosen direction on this socket and, at the same time, for the cancel socket
    // to become readable.
    const int waited = platform::waitOnSocket(m_handle, wait, cancel.m_handle, limit.nextWait(), readiness);
    return waitResult(waited, readiness);
}

int Socket::connectWithTimeout(const AddressList* addresses, const Socket& cancel, unsigned milliseconds) {
    // No total: the single wait may take the whole time.
    return connectWithTimeout(addresses, cancel, TimeLimit(milliseconds));
}

int Socket::connectWithTimeout(const AddressList* addresses, const Socket& cancel, const TimeLimit& limit) {
    if (isOpen() || !startup()) return waitError;
    for (const AddressList* address = addresses; address; address = platform::nextResolvedAddress(address)) {
        m_handle = platform::openStreamSocket();
        if (!isOpen()) return waitError;
        // The connect starts without blocking and the socket is made blocking again at once, so
        // plain send and receive still block later; the error is taken before setBlocking(true),
        // the next platform call.
        setBlocking(false);
        const bool connected = platform::connectSocket(m_handle, address);
        const int error = connected ? platform::socketError::none : platform::lastSocketError();
        setBlocking(true);
        if (connected) return waitDone;
        // A connect still under way is finished by waiting until the socket is writable; that
        // wait's result is returned and later addresses are not tried.
        if (error == platform::socketError::inProgress || error == platform::socketError::wouldBlock)
            return waitUntilReady(platform::SocketWait::Writing, cancel, limit);
        closeHandle();
        platform::setLastSocketError(error);
    }
    return waitError;
}

int Socket::sendWithTimeout(const char* bytes, unsigned length, const Socket& cancel, unsigned milliseconds) {
    // Each wait may take up to milliseconds with no overall total, so a peer that takes a few
    // bytes at a time can keep the send going longer.
    return sendWithTimeout(bytes, length, cancel, TimeLimit(milliseconds));
}

int Socket::sendWithTimeout(const container::Vector<char>& bytes, const Socket& cancel, unsigned milliseconds) {
    return sendWithTimeout(bytes.data(), bytes.size(), cancel, TimeLimit(milliseconds));
}

int Socket::sendWithTimeout(const char* bytes, unsigned length, const Socket& cancel, const TimeLimit& limit) {
    if (length == 0) return waitDone;
    if (!isOpen()) return waitError;
    unsigned index = 0;
    while (index < length) {
        const int result = waitUntilReady(platform::SocketWait::Writing, cancel, limit);
        if (result != waitDone) return result;
        // Only what fits now, so that a peer that stops reading cannot hold the
        // send beyond the time-out.
        const long sent = platform::sendOnSocket(m_handle, bytes + index, length - index, true);
        if (sent < 0) {
            // A would-block after the wait reported writable goes back to waiting instead of
            // failing.
            if (platform::lastSocketError() == platform::socketError::wouldBlock) continue;
            return waitError;
        }
        // Bytes left that the socket would not take: not done.
        if (sent == 0) return waitError;
        index += static_cast<unsigned>(sent);
    }
    return waitDone;
}

int Socket::receiveWithTimeout(container::Vector<char>& out, const Socket& cancel, unsigned milliseconds) {
    // No byte limit: maxBytes is the largest unsigned.
    return receiveWithTimeout(out, cancel, TimeLimit(milliseconds), std::numeric_limits<unsigned>::max());
}

int Socket::receiveWithTimeout(container::Vector<char>& out, const Socket& cancel, const TimeLimit& limit,
                               unsigned maxBytes) {
    if (!isOpen()) return waitError;
    out.clear();
    return receiveUntilClosed(&out, cancel, limit, maxBytes);
}

int Socket::receiveUntilClosed(container::Vector<char>* out, const Socket& cancel, const TimeLimit& limit,
                               unsigned maxBytes) {
    char buffer[receiveBufferSize];
    unsigned total = 0;
    for (;;) {
        const int result = waitUntilReady(platform::SocketWait::Reading, cancel, limit);
        if (result != waitDone) return result;
        const long received = platform::receiveFromSocket(m_handle, buffer, receiveBufferSize - 1);
        if (received < 0) return waitError;
        if (received == 0) return waitDone;
        const auto count = static_cast<unsigned>(received);
        // Compared as maxBytes - total, which cannot wrap because total never exceeds maxBytes,
        // whereas total + count could. Example: maxBytes 1500, total 1023, count 600: 600 > 477
        // gives waitTooLarge.
        if (count > maxBytes - total) return waitTooLarge;
        total += count;
        // A null out only counts and drops the bytes, as closeGracefullyWithTimeout uses it.
        if (out) appendBytes(*out, buffer, count);
    }
}

int Socket::closeGracefullyWithTimeout(const Socket& cancel, const TimeLimit& limit, unsigned maxBytes) {
    if (!isOpen() || !shutdownSend()) return waitError;
    // The peer's remaining bytes are drained within the limit and dropped; the handle is closed
    // whatever the drain returns, and that result is passed on.
    const int drained = receiveUntilClosed(nullptr, cancel, limit, maxBytes);
    closeHandle();
    return drained;
}

}  // namespace network
