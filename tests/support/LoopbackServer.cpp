#include "support/LoopbackServer.h"

#include <chrono>

#include "platform/Socket.h"

namespace testing_support {

namespace {

// Each socket wait lasts at most this long, so the thread sees m_stop within about 20 ms of the
// destructor setting it.
constexpr std::uint32_t serverPollMilliseconds = 20;
constexpr auto serverConnectionLimit = std::chrono::seconds(10);

// Waits until the socket is ready (or the server stops): true when ready.
bool serverWait(int socket, platform::SocketWait wait, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        platform::SocketReadiness readiness;
        const int waited = platform::waitOnSocket(socket, wait, platform::noSocket, serverPollMilliseconds, readiness);
        // A negative result is a wait failure and ends the wait as not ready; zero is a timed-out
        // slice, which loops back to check the stop flag.
        if (waited < 0) return false;
        if (waited > 0) return true;
    }
    return false;
}

// Where the request's head ends and how many body bytes it announces; false
// while the head is incomplete.
bool requestLength(const std::string& bytes, std::size_t& total) {
    const std::size_t end = bytes.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::size_t length = 0;
    const std::string head = bytes.substr(0, end);
    const std::size_t field = head.find("Content-Length: ");
    // Only the exact header spelling "Content-Length: " is found; without it the body is taken as
    // empty. For example, a head ending at offset 40 with Content-Length: 5 gives a total of 40 +
    // 4 + 5 = 49.
    if (field != std::string::npos) length = std::stoul(head.substr(field + 16));
    total = end + 4 + length;
    return true;
}

}  // namespace

LoopbackServer::LoopbackServer(Behaviour behaviour, std::string reply)
    : m_behaviour(behaviour), m_reply(std::move(reply)) {
    start();
}

LoopbackServer::LoopbackServer(Responder respond) : m_behaviour(Behaviour::Answer), m_respond(std::move(respond)) {
    start();
}

void LoopbackServer::start() {
    // Port "0" lets the system choose a free port, which boundPort then reads back into m_port.
    platform::ResolvedAddress* address = platform::resolveAddresses("127.0.0.1", "0", false);
    if (!address) return;
    m_listener = platform::openStreamSocket();
    m_ok = m_listener != platform::noSocket && platform::bindSocket(m_listener, address) &&
           platform::boundPort(m_listener, m_port) && platform::listenOnSocket(m_listener, 8);
    platform::freeResolvedAddresses(address);
    // The thread runs only when every step succeeded; otherwise m_ok stays false and no connection
    // is ever served.
    if (m_ok) m_thread = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    m_stop.store(true);
    // The stop flag is set before joining so the serving loop, and any connection it is handling,
    // leave their waits.
    if (m_thread.joinable()) m_thread.join();
    if (m_listener != platform::noSocket) platform::closeSocket(m_listener);
}

std::string LoopbackServer::host() const { return "127.0.0.1:" + std::to_string(m_port); }

std::string LoopbackServer::request() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits at most 5 seconds for the first finished connection and returns the latest one
    // recorded, or an empty string if none finished in time.
    m_handled.wait_for(lock, std::chrono::seconds(5), [this] { return m_finished > 0; });
    return m_request;
}

std::vector<std::string> LoopbackServer::requests(std::size_t atLeast) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // After 5 seconds returns whatever has been recorded, even if that is fewer than atLeast.
    m_handled.wait_for(lock, std::chrono::seconds(5), [&] { return m_requests.size() >= atLeast; });
    return m_requests;
}

std::vector<int> LoopbackServer::acceptOrder() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acceptOrder;
}

void LoopbackServer::serve() {
    while (serverWait(m_listener, platform::SocketWait::Reading, m_stop)) {
        const int connection = platform::acceptConnection(m_listener);
        if (connection == platform::noSocket) continue;
        m_connections.fetch_add(1);
        {
            // Static, so the numbers count accepts across every server in the process, letting a
            // test compare the order in which several servers were reached.
            static std::atomic<int> acceptedAnywhere{0};
            std::lock_guard<std::mutex> lock(m_mutex);
            m_acceptOrder.push_back(acceptedAnywhere.fetch_add(1));
        }
        // Connections are handled one after another on this thread; a second client waits in the
        // listen queue until the first is done.
        handle(connection);
        platform::closeSocket(connection);
    }
}

void LoopbackServer::handle(int connection) {
    const auto deadline = std::chrono::steady_clock::now() + serverConnectionLimit;
    std::string received;
    std::size_t wanted = 0;
    bool answered = false;
    char buffer[8192];
    while (std::chrono::steady_clock::now() < deadline) {
        if (!serverWait(connection, platform::SocketWait::Reading, m_stop)) break;
        const long count = platform::receiveFromSocket(connection, buffer, sizeof buffer);
        if (count <= 0) break;   // the client closed (or failed)
        received.append(buffer, static_cast<std::size_t>(count));

        // CloseEarly drops the connection after the first chunk, without a reply.
        if (m_behaviour == Behaviour::CloseEarly) break;
        // Silent, and any behaviour that has already answered, just keeps reading until the client
        // closes or the deadline passes; the others wait here for a complete head.
        if (answered || m_behaviour == Behaviour::Silent || !requestLength(received, wanted)) continue;
        // Trickle sends a bare status line, then one byte every 50 ms until a send fails, the
        // server stops or the connection deadline passes.
        if (m_behaviour == Behaviour::Trickle) {
            const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
            platform::sendOnSocket(connection, head.data(), head.size());
            while (!m_stop.load() && std::chrono::steady_clock::now() < deadline &&
                   platform::sendOnSocket(connection, "t", 1) == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            break;
        }
        if (m_behaviour == Behaviour::Endless) {
            const std::string endless(64 * 1024, 'x');
            const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
            platform::sendOnSocket(connection, head.data(), head.size());
            while (std::chrono::steady_clock::now() < deadline &&
                   serverWait(connection, platform::SocketWait::Writing, m_stop)) {
                // A failed send other than would-block means the client has gone; a would-block
                // result goes back to waiting for the socket to be writable.
                if (platform::sendOnSocket(connection, endless.data(), endless.size(), true) < 0 &&
                    platform::lastSocketError() != platform::socketError::wouldBlock)
                    break;   // the client has gone
            }
            break;
        }
        // Waits until the announced body has fully arrived before replying.
        if (received.size() < wanted) continue;
        const std::string reply = m_respond ? m_respond(received) : m_reply;
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const long n = platform::sendOnSocket(connection, reply.data() + sent, reply.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        // Shutting down sending marks the end of the reply, which carries no Content-Length, while
        // reading continues until the client closes.
        platform::shutdownSending(connection);
        answered = true;   // and read on until the client closes
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every connection is recorded, including ones ended early or by the deadline, so a test can
    // inspect what a client sent before it failed.
    m_request = received;
    m_requests.push_back(received);
    ++m_finished;
    m_handled.notify_all();
}

bool isWellFramed(const std::string& request) {
    std::size_t total = 0;
    // Extra bytes past the announced body and a short body both fail the framing check.
    if (!requestLength(request, total) || total != request.size()) return false;
    // The head keeps the last header's "\r\n", so a Host header in the last position still matches
    // "\r\nHost: "; the request line itself can never match.
    const std::string head = request.substr(0, request.find("\r\n\r\n") + 2);
    return head.find("\r\nHost: ") != std::string::npos;
}

std::string requestLine(const std::string& request) {
    const std::string line = request.substr(0, request.find("\r\n"));
    const std::size_t version = line.rfind(" HTTP/");
    // For example, "GET /a HTTP/1.1" gives "GET /a".
    return version == std::string::npos ? line : line.substr(0, version);
}

std::string requestBody(const std::string& request) {
    const std::size_t end = request.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}

std::string httpReply(const std::string& status, const std::string& body) {
    // The reply has no headers, so a client learns where the body ends from the connection
    // closing.
    return "HTTP/1.0 " + status + "\r\n\r\n" + body;
}

std::string urlDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' needs two characters after it to be decoded, and '+' is left as it is; for
        // example, "a%2Fb" gives "a/b".
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::string base64Decoded(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string decoded;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const std::size_t value = alphabet.find(c);
        if (value == std::string::npos) continue;
        // Each alphabet character adds 6 bits, and a byte is emitted whenever 8 are pending: four
        // characters give 24 bits and three bytes, two give 12 bits, one byte and 4 dropped bits.
        // Characters outside the alphabet, such as '=' padding and line breaks, are skipped.
        bits = (bits << 6) | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            decoded.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return decoded;
}

std::string formField(const std::string& body, const std::string& name) {
    const std::string field = name + "=";
    // The last "&name=" wins; without one, the first "name=" anywhere is used, which covers a
    // field at the start of the body.
    std::size_t at = body.rfind("&" + field) == std::string::npos ? body.find(field) : body.rfind("&" + field) + 1;
    if (at == std::string::npos) return std::string();
    at += field.size();
    // The value runs to the next '&' or to the end, since substr clamps an npos length; a missing
    // field gives an empty string.
    return urlDecoded(body.substr(at, body.find('&', at) - at));
}

}  // namespace testing_support
