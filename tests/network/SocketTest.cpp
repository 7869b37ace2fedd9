/*
 * Runs network::Socket and its helpers over real loopback connections. Covered are plain and timed
 * connect, send, receive and graceful close, binding and listening, name resolution, and the names
 * of error codes. The timed calls take a second socket as a cancel signal: making it readable ends
 * the wait with waitCancelled, and a closed Socket() is passed where nothing should cancel. Helper
 * structs set up a connected pair, a listener on a port the system chose, a peer that accepts and
 * stays silent, and a listener whose queue is full, and they close their sockets when destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "container/Vector.h"
#include "network/NetworkTesting.h"
#include "network/Socket.h"
#include "platform/Socket.h"
#include "string/XString.h"

namespace {

using network::Socket;
using network_testing::Clock;
using network_testing::elapsedMilliseconds;

std::string toStdString(const container::Vector<char>& bytes) {
    // Size is checked first, so an empty vector's data pointer never reaches the string
    // constructor.
    return bytes.size() ? std::string(bytes.data(), bytes.size()) : std::string();
}

container::Vector<char> toVector(const std::string& text) {
    container::Vector<char> bytes;
    for (char c : text) bytes.put(c);
    return bytes;
}

// Bytes that make a misplaced or repeated piece show.
std::string patternBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // i * 7 alone repeats every 256 bytes; adding i / 251 shifts it. Byte 0 is 0 but byte 256 is
    // 1792 % 256 + 1 = 1, so a piece at the wrong offset differs.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

std::string lastErrorNameUtf8() { return network::lastErrorName().toUtf8(); }

std::size_t openDescriptorCount() {
    std::size_t count = 0;
    // Lists /proc/self/fd. Only differences between two counts are used, so a descriptor held by
    // the listing itself cancels out.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Two connected sockets, closed at the end of the test.
struct SocketPair {
    // ok records whether both ends were made; tests assert it before using either socket.
    SocketPair() { ok = network::createSocketPair(&accepted, &connecting); }
    ~SocketPair() {
        accepted.close();
        connecting.close();
    }
    bool ok = false;
    Socket accepted;
    Socket connecting;
};

// A loopback listener on a port the system chose; connections wait in its queue
// until accepted.
struct Listener {
    explicit Listener(int backlog = 4) {
        // A passive look-up of the empty host gives the wildcard address. Binding with port 0 lets
        // the system choose and writes the chosen port back into `port`.
        network::AddressList* wildcard = network::resolve(u"", 0, true);
        ok = wildcard && socket.bind(wildcard, port) && socket.listen(backlog);
        network::freeAddresses(wildcard);
        addresses = network::resolve(u"127.0.0.1", port, false);
        ok = ok && addresses;
    }
    ~Listener() {
        socket.close();
        network::freeAddresses(addresses);
    }
    bool ok = false;
    Socket socket;
    std::uint16_t port = 0;
    network::AddressList* addresses = nullptr;
};

// The addresses of a loopback port nothing listens on.
network::AddressList* closedLoopbackPort() {
    std::uint16_t port = 0;
    {
        // The listener is destroyed at the end of this block, which closes the port; only its
        // number is kept, so nothing listens there afterwards.
        Listener listener;
        if (!listener.ok) return nullptr;
        port = listener.port;
    }
    return network::resolve(u"127.0.0.1", port, false);
}

TEST(Socket, StartupIsIdempotentAndCleanupWithoutStartDoesNothing) {
    // cleanup before any startup does nothing, and startup succeeds when called twice.
    network::cleanup();
    network::cleanup();
    EXPECT_TRUE(network::startup());
    EXPECT_TRUE(network::startup());
    network::cleanup();
    // Connecting starts the layer again by itself.
    SocketPair pair;
    EXPECT_TRUE(pair.ok);
}

TEST(Socket, ANewSocketIsClosedAndClosedSocketsRefuseWork) {
    Socket closed;
    EXPECT_FALSE(closed.isOpen());
    SocketPair cancel;
    ASSERT_TRUE(cancel.ok);
    container::Vector<char> out;
    out.put('x');

    EXPECT_TRUE(closed.send("", 0));   // nothing to send is done at once
    EXPECT_FALSE(closed.send("abc", 3));
    EXPECT_FALSE(closed.receive(out));
    EXPECT_FALSE(closed.listen(1));
    EXPECT_FALSE(closed.shutdownSend());
    EXPECT_FALSE(closed.closeGracefully());
    EXPECT_EQ(closed.accept(), nullptr);
    // A timed send of zero bytes on a closed socket is waitDone, like the plain send, while a send
    // with bytes is waitError.
    EXPECT_EQ(closed.sendWithTimeout("", 0, cancel.accepted, 10), network::waitDone);
    EXPECT_EQ(closed.sendWithTimeout("abc", 3, cancel.accepted, 10), network::waitError);
    EXPECT_EQ(closed.receiveWithTimeout(out, cancel.accepted, 10), network::waitError);
    closed.close();   // harmless
    EXPECT_FALSE(closed.isOpen());
}

TEST(Socket, SocketPairExchangesBytesBothWaysAndClosesGracefully) {
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    ASSERT_TRUE(pair.accepted.isOpen());
    ASSERT_TRUE(pair.connecting.isOpen());

    ASSERT_TRUE(pair.connecting.send("ping", 4));
    // Ending the sending side lets receive, which reads until the peer stops sending, return.
    ASSERT_TRUE(pair.connecting.shutdownSend());
    container::Vector<char> out;
    ASSERT_TRUE(pair.accepted.receive(out));
    EXPECT_EQ(toStdString(out), "ping");

    // The accepted end answers and closes gracefully: the other side has already
    // finished sending, so nothing blocks.
    ASSERT_TRUE(pair.accepted.send(toVector("pong!")));
    EXPECT_TRUE(pair.accepted.closeGracefully());
    EXPECT_FALSE(pair.accepted.isOpen());
    ASSERT_TRUE(pair.connecting.receive(out));
    EXPECT_EQ(toStdString(out), "pong!");
}

TEST(Socket, ReceiveGivesExactlyTheBytesSentUntilThePeerCloses) {
    // The sizes include none, one, and both sides of 1,024 bytes, so pieces that end exactly on a
    // boundary are covered.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{1024}, std::size_t{5000}}) {
        SCOPED_TRACE(size);
        SocketPair pair;
        ASSERT_TRUE(pair.ok);
        const std::string sent = patternBytes(size);
        ASSERT_TRUE(pair.connecting.send(sent.data(), static_cast<unsigned>(sent.size())));
        pair.connecting.close();

        container::Vector<char> out = toVector("left over");   // emptied first
        EXPECT_TRUE(pair.accepted.receive(out));
        EXPECT_EQ(toStdString(out), sent);
    }
}

TEST(Socket, ALargeReplyArrivesWholeWithoutQuadraticCopying) {
    // Read in pieces of at most 1,023 bytes, a reply of 4 MB takes about 4,100
    // appends; growing the room only to the size needed each time would copy
    // gigabytes. The room grows by doubling instead, so it ends above the
    // size (one byte past 4 MB is no piece size doubled) and below twice it.
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    const std::string sent = patternBytes((4u << 20) + 1);
    bool sendOk = false;
    // The send runs in its own thread: once the socket buffers fill, it blocks until receive
    // reads, so on one thread it would never finish.
    std::thread sender([&] {
        sendOk = pair.connecting.send(sent.data(), static_cast<unsigned>(sent.size()));
        pair.connecting.shutdownSend();
    });
    container::Vector<char> out;
    const bool received = pair.accepted.receive(out);
    sender.join();
    EXPECT_TRUE(sendOk);
    EXPECT_TRUE(received);
    ASSERT_EQ(out.size(), sent.size());
    EXPECT_TRUE(std::memcmp(out.data(), sent.data(), sent.size()) == 0);
    // Capacity must exceed the size and stay within twice it: for 4,194,305 bytes, between
    // 4,194,306 and 8,388,610.
    EXPECT_GT(out.capacity(), out.size());
    EXPECT_LE(out.capacity(), 2 * out.size());
}

TEST(Socket, ConnectOnAnOpenSocketFailsAndKeepsTheConnection) {
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    Listener other;
    ASSERT_TRUE(other.ok);
    // connect on a socket that is already connected fails and leaves the old connection usable.
    EXPECT_FALSE(pair.connecting.connect(other.addresses));
    ASSERT_TRUE(pair.connecting.isOpen());
    ASSERT_TRUE(pair.connecting.send("still here", 10));
    pair.connecting.close();
    container::Vector<char> out;
    ASSERT_TRUE(pair.accepted.receive(out));
    EXPECT_EQ(toStdString(out), "still here");
}

TEST(Socket, BindReportsThePortTheSystemChose) {
    Listener listener;
    ASSERT_TRUE(listener.ok);
    EXPECT_NE(listener.port, 0);
    std::uint16_t port = 0;
    EXPECT_FALSE(listener.socket.bind(listener.addresses, port));   // already open
    Socket client;
    ASSERT_TRUE(client.connect(listener.addresses));
    // accept returns a new Socket on the heap; the caller closes it and deletes it.
    Socket* accepted = listener.socket.accept();
    ASSERT_NE(accepted, nullptr);
    EXPECT_TRUE(accepted->isOpen());
    accepted->close();
    delete accepted;
    client.close();
}

TEST(Socket, ConnectingToAClosedLoopbackPortFailsQuickly) {
    network::AddressList* closedPort = closedLoopbackPort();
    ASSERT_NE(closedPort, nullptr);
    SocketPair cancel;
    ASSERT_TRUE(cancel.ok);

    Socket plain;
    // A failed plain connect leaves the socket closed.
    EXPECT_FALSE(plain.connect(closedPort));
    EXPECT_FALSE(plain.isOpen());
    // A refused connection has no name of its own.
    EXPECT_EQ(platform::lastSocketError(), platform::socketError::connectionRefused);
    EXPECT_EQ(lastErrorNameUtf8(), "Unknown socket error");

    // Refused at once: an error, not the end of the wait.
    Socket timed;
    // The 1,500 ms limit does not matter: the refusal comes at once and is reported as waitError.
    EXPECT_EQ(timed.connectWithTimeout(closedPort, cancel.accepted, 1500), network::waitError);
    timed.close();
    network::freeAddresses(closedPort);
}

TEST(Socket, TimedConnectToAListenerSucceeds) {
    Listener listener;
    ASSERT_TRUE(listener.ok);
    SocketPair cancel;
    ASSERT_TRUE(cancel.ok);
    Socket client;
    ASSERT_EQ(client.connectWithTimeout(listener.addresses, cancel.accepted, 1000), network::waitDone);
    // Back in blocking mode, usable for plain transfers.
    Socket* server = listener.socket.accept();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(client.send("hello", 5));
    client.close();
    container::Vector<char> out;
    EXPECT_TRUE(server->receive(out));
    EXPECT_EQ(toStdString(out), "hello");
    server->close();
    delete server;
    // A null address list gives waitError without waiting.
    EXPECT_EQ(client.connectWithTimeout(nullptr, cancel.accepted, 100), network::waitError);
}

// A connection whose server end accepts and then stays silent.
struct SilentPeer {
    // Members are built in declaration order, so the listener and the cancel pair exist before
    // this body. Each failing step returns early and leaves ok false.
    SilentPeer() {
        if (!listener.ok || !cancel.ok) return;
        if (client.connectWithTimeout(listener.addresses, cancel.accepted, 1000) != network::waitDone) return;
        server = listener.socket.accept();
        ok = server != nullptr;
    }
    ~SilentPeer() {
        client.close();
        if (server) server->close();
        delete server;
    }
    Listener listener;
    SocketPair cancel;
    Socket client;
    Socket* server = nullptr;
    bool ok = false;
};

TEST(Socket, ReceiveWithTimeoutFromASilentPeerTimesOut) {
    SilentPeer peer;
    ASSERT_TRUE(peer.ok);
    container::Vector<char> out;
    const Clock::time_point start = Clock::now();
    // The server never sends, so the 250 ms wait ends with waitTimedOut.
    EXPECT_EQ(peer.client.receiveWithTimeout(out, peer.cancel.accepted, 250), network::waitTimedOut);
    EXPECT_GE(elapsedMilliseconds(start), 240);   // not cut short
}

TEST(Socket, TheTimeOutAppliesToEachWaitNotTheWhole) {
    SilentPeer peer;
    ASSERT_TRUE(peer.ok);
    // Three pieces 100 ms apart, each within a 250 ms wait, then the close.
    std::thread talker([&] {
        for (const char* piece : {"one ", "two ", "three"}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            peer.server->send(piece, static_cast<unsigned>(std::strlen(piece)));
        }
        peer.server->shutdownSend();
    });
    container::Vector<char> out;
    EXPECT_EQ(peer.client.receiveWithTimeout(out, peer.cancel.accepted, 250), network::waitDone);
    talker.join();
    EXPECT_EQ(toStdString(out), "one two three");
}

TEST(Socket, TheCancelSocketCancelsEveryTimedOperation) {
    SilentPeer peer;
    ASSERT_TRUE(peer.ok);
    container::Vector<char> out;

    // Made readable while the receive waits.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // One byte on the connecting end makes the accepted end, the cancel socket, readable.
        peer.cancel.connecting.send("!", 1);
    });
    EXPECT_EQ(peer.client.receiveWithTimeout(out, peer.cancel.accepted, 5000), network::waitCancelled);
    canceller.join();

    // Already readable: the send stops before sending anything.
    EXPECT_EQ(peer.client.sendWithTimeout("data", 4, peer.cancel.accepted, 5000), network::waitCancelled);
}

// A listener whose queue is full: the system no longer answers new connections.
struct FullListener {
    // Backlog 0 and no accept let connections pile up. The first timed connect that fails marks
    // the queue as full and sets ok. If all eight connect, ok stays false and the test stops at
    // its assertion.
    FullListener() : listener(0) {
        if (!listener.ok || !cancel.ok) return;
        for (Socket& s : queued) {
            if (s.connectWithTimeout(listener.addresses, cancel.accepted, 100) != network::waitDone) {
                s.close();
                ok = true;
                return;
            }
        }
    }
    ~FullListener() {
        for (Socket& s : queued) s.close();
    }
    Listener listener;
    SocketPair cancel;
    Socket queued[8];
    bool ok = false;
};

TEST(Socket, TimedConnectToAnAddressThatNeverAnswersTimesOutOrIsCancelled) {
    FullListener full;
    ASSERT_TRUE(full.ok);

    Socket waiting;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(waiting.connectWithTimeout(full.listener.addresses, full.cancel.accepted, 200), network::waitTimedOut);
    EXPECT_GE(elapsedMilliseconds(start), 190);   // not cut short
    EXPECT_TRUE(waiting.isOpen());   // the caller closes it
    waiting.close();

    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        full.cancel.connecting.send("!", 1);
    });
    // The same Socket object is used again after its close.
    EXPECT_EQ(waiting.connectWithTimeout(full.listener.addresses, full.cancel.accepted, 5000), network::waitCancelled);
    canceller.join();
    EXPECT_TRUE(waiting.isOpen());
    waiting.close();
}

TEST(Socket, SendWithTimeoutToAPeerThatStopsReadingTimesOut) {
    SilentPeer peer;
    ASSERT_TRUE(peer.ok);
    // Far more than the socket buffers hold: a send that blocked until all was
    // taken would never return.
    const std::string lots(64u << 20, 'x');
    // 64 MB cannot fit in the socket buffers, so only the 200 ms limit can end this send.
    EXPECT_EQ(peer.client.sendWithTimeout(lots.data(), static_cast<unsigned>(lots.size()), peer.cancel.accepted, 200),
              network::waitTimedOut);
}

TEST(Socket, SendWithTimeoutDeliversEverything) {
    SilentPeer peer;
    ASSERT_TRUE(peer.ok);
    const std::string sent = patternBytes(3u << 20);
    container::Vector<char> out;
    bool received = false;
    // The server reads in its own thread while the send runs; otherwise the buffers would fill and
    // the send would time out.
    std::thread reader([&] { received = peer.server->receive(out); });
    EXPECT_EQ(peer.client.sendWithTimeout(sent.data(), static_cast<unsigned>(sent.size()), peer.cancel.accepted, 1000),
              network::waitDone);
    // Ending the sending side lets the reader's receive return.
    peer.client.shutdownSend();
    reader.join();
    EXPECT_TRUE(received);
    EXPECT_EQ(toStdString(out), sent);
}

TEST(Socket, SendingToAClosedPeerFailsWithoutEndingTheProcess) {
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    pair.accepted.close();
    const std::string chunk = patternBytes(64 * 1024);
    bool failed = false;
    // Up to 100 pieces of 64 KB are sent until one fails. Reaching the check at all shows the
    // process was not ended by writing to a closed connection.
    for (int i = 0; i < 100 && !failed; ++i)
        failed = !pair.connecting.send(chunk.data(), static_cast<unsigned>(chunk.size()));
    EXPECT_TRUE(failed);
}

TEST(Socket, AFailingShutdownClosesTheSocketForGood) {
    Listener listener;   // bound and listening, never connected
    ASSERT_TRUE(listener.ok);
    // Counted after the listener is open, so its descriptors are in both counts.
    const std::size_t before = openDescriptorCount();
    Socket unconnected;
    std::uint16_t port = 0;
    network::AddressList* wildcard = network::resolve(u"", 0, true);
    ASSERT_TRUE(unconnected.bind(wildcard, port));
    network::freeAddresses(wildcard);
    // The bind opens exactly one descriptor.
    EXPECT_EQ(openDescriptorCount(), before + 1);

    EXPECT_FALSE(unconnected.shutdownSend());
    // The failed shutdown stores the error code for not being connected.
    EXPECT_EQ(lastErrorNameUtf8(), "WSAENOTCONN");
    EXPECT_FALSE(unconnected.isOpen());
    EXPECT_EQ(openDescriptorCount(), before);   // released, not just forgotten
}

TEST(Socket, ResolveGivesTheWildcardForPassiveLookUps) {
    // Passive look-ups ignore the host and give the wildcard address with the port asked for.
    for (const char16_t* host : {u"", u"127.0.0.1", u"anything.invalid"}) {
        network::AddressList* addresses = network::resolve(host, 8080, true);
        ASSERT_NE(addresses, nullptr);
        const std::string first = platform::numericHost(addresses);
        EXPECT_TRUE(first == "0.0.0.0" || first == "::") << first;
        EXPECT_EQ(platform::addressPort(addresses), 8080);
        network::freeAddresses(addresses);
    }

    // The port can also be given as text.
    network::AddressList* loopback = network::resolve(u"127.0.0.1", u"80", false);
    ASSERT_NE(loopback, nullptr);
    EXPECT_EQ(platform::numericHost(loopback), "127.0.0.1");
    EXPECT_EQ(platform::addressPort(loopback), 80);
    network::freeAddresses(loopback);

    EXPECT_EQ(network::resolve(u"nowhere.invalid", 80, false), nullptr);
    Socket client;
    // connectToHost fails on a name that cannot be resolved and leaves the socket closed.
    EXPECT_FALSE(client.connectToHost(u"nowhere.invalid"));
    EXPECT_FALSE(client.isOpen());
    // Freeing a null list must be accepted, since resolve returns null on failure.
    network::freeAddresses(nullptr);
}

TEST(Socket, LastErrorNamesTheKnownCodes) {
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {10004, "WSAEINTR"},         {10014, "WSAEFAULT"},        {10022, "WSAEINVAL"},
        {10035, "WSAEWOULDBLOCK"},   {10036, "WSAEINPROGRESS"},   {10038, "WSAENOTSOCK"},
        {10040, "WSAEMSGSIZE"},      {10045, "WSAEOPNOTSUPP"},    {10050, "WSAENETDOWN"},
        {10052, "WSAENETRESET"},     {10053, "WSAECONNABORTED"},  {10054, "WSAECONNRESET"},
        {10057, "WSAENOTCONN"},      {10058, "WSAESHUTDOWN"},     {10060, "WSAETIMEDOUT"},
        {10093, "WSANOTINITIALISED"}, {0, "Unknown socket error"}, {10061, "Unknown socket error"},
        {11001, "Unknown socket error"}, {-1, "Unknown socket error"},
    };
    for (const auto& c : cases) {
        // Setting the code directly lets each name be checked without causing a real failure.
        // Codes not in the table, including 0 and -1, give "Unknown socket error".
        platform::setLastSocketError(c.code);
        EXPECT_EQ(lastErrorNameUtf8(), c.name) << c.code;
    }
}

TEST(Socket, ATimeLimitBoundsEachWaitAndTheWhole) {
    // With one argument there is a limit for each wait only: nextWait is that limit and it never
    // expires.
    const network::TimeLimit perWaitOnly(250);
    EXPECT_EQ(perWaitOnly.nextWait(), 250u);
    EXPECT_FALSE(perWaitOnly.hasExpired());

    // With a total of 120 below the wait of 250, nextWait is capped by what remains. After 130 ms
    // nothing remains, so it is 0 and the limit has expired.
    const network::TimeLimit bounded(250, 120);
    EXPECT_LE(bounded.nextWait(), 120u);
    EXPECT_FALSE(bounded.hasExpired());
    std::this_thread::sleep_for(std::chrono::milliseconds(130));
    EXPECT_EQ(bounded.nextWait(), 0u);
    EXPECT_TRUE(bounded.hasExpired());

    // With a total far above the wait, nextWait is the per-wait limit of 100.
    const network::TimeLimit generous(100, 60000);
    EXPECT_EQ(generous.nextWait(), 100u);
}

TEST(Socket, ATrickleWithinEachWaitStillEndsAtTheTotal) {
    SilentPeer peer;
    ASSERT_TRUE(peer.ok);
    std::atomic<bool> stop{false};
    std::thread talker([&] {
        // The loop stops when the test sets stop or a send fails.
        while (!stop.load() && peer.server->send("t", 1))
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
    });
    container::Vector<char> out;
    const Clock::time_point start = Clock::now();
    // A closed socket as the cancel socket: nothing cancels.
    EXPECT_EQ(peer.client.receiveWithTimeout(out, Socket(), network::TimeLimit(250, 400), 1u << 20),
              network::waitTimedOut);
    const long took = elapsedMilliseconds(start);
    stop.store(true);
    talker.join();
    EXPECT_GE(took, 390);   // not cut short
    EXPECT_GE(out.size(), 2u);   // the pieces that came in time are kept
}

TEST(Socket, ACappedReceiveTakesUpToTheCapAndRefusesMore) {
    const std::string sent = patternBytes(5000);
    // A cap equal to the 5,000 bytes sent gives waitDone. 4,999 and 1 give waitTooLarge and keep
    // at most the cap, as a prefix of what was sent.
    for (unsigned cap : {5000u, 4999u, 1u}) {
        SCOPED_TRACE(cap);
        SocketPair pair;
        ASSERT_TRUE(pair.ok);
        ASSERT_TRUE(pair.accepted.send(sent.data(), static_cast<unsigned>(sent.size())));
        ASSERT_TRUE(pair.accepted.shutdownSend());
        container::Vector<char> out;
        const int result = pair.connecting.receiveWithTimeout(out, Socket(), network::TimeLimit(1000, 5000), cap);
        if (cap >= sent.size()) {
            EXPECT_EQ(result, network::waitDone);
            EXPECT_EQ(toStdString(out), sent);
        } else {
            EXPECT_EQ(result, network::waitTooLarge);
            EXPECT_LE(out.size(), cap);
            EXPECT_EQ(toStdString(out), sent.substr(0, out.size()));
        }
    }
}

TEST(Socket, ATimedGracefulCloseAlwaysClosesTheSocket) {
    {
        // The peer has finished: done at once.
        SocketPair pair;
        ASSERT_TRUE(pair.ok);
        ASSERT_TRUE(pair.accepted.send("bye", 3));
        pair.accepted.close();
        // The last argument limits the bytes the close may read from the peer; the 3 bytes of
        // "bye" fit within 100.
        EXPECT_EQ(pair.connecting.closeGracefullyWithTimeout(Socket(), network::TimeLimit(500, 2000), 100),
                  network::waitDone);
        EXPECT_FALSE(pair.connecting.isOpen());
    }
    {
        // The peer never closes: the wait's own limit ends it (there is no
        // other; without it the test would hang).
        SilentPeer peer;
        ASSERT_TRUE(peer.ok);
        // TimeLimit(150) has only a limit for each wait, so with a silent peer that single wait
        // decides the result.
        EXPECT_EQ(peer.client.closeGracefullyWithTimeout(Socket(), network::TimeLimit(150), 100),
                  network::waitTimedOut);
        EXPECT_FALSE(peer.client.isOpen());
    }
    {
        // The peer keeps sending after the close began.
        SocketPair pair;
        ASSERT_TRUE(pair.ok);
        const std::string lots = patternBytes(4000);
        ASSERT_TRUE(pair.accepted.send(lots.data(), static_cast<unsigned>(lots.size())));
        // 4,000 pending bytes exceed the limit of 1,000, giving waitTooLarge, and the socket is
        // still closed.
        EXPECT_EQ(pair.connecting.closeGracefullyWithTimeout(Socket(), network::TimeLimit(500, 2000), 1000),
                  network::waitTooLarge);
        EXPECT_FALSE(pair.connecting.isOpen());
    }
    Socket closed;
    // On a socket that was never opened the timed close is waitError.
    EXPECT_EQ(closed.closeGracefullyWithTimeout(Socket(), network::TimeLimit(10), 10), network::waitError);
}

}  // namespace
