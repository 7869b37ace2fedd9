#include "PostcardTestSupport.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Process.h"
#include "platform/Socket.h"

namespace postcard_test {

std::string toStdString(const container::Vector<char>& bytes) {
    return bytes.size() ? std::string(bytes.data(), bytes.size()) : std::string();
}

container::Vector<char> toBytes(const std::string& text) {
    container::Vector<char> bytes;
    bytes.reserve(static_cast<unsigned>(text.size()));
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
    bytes.setCount(static_cast<unsigned>(text.size()));
    return bytes;
}

std::string patternBytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

ScopedExchangeLimits::ScopedExchangeLimits(unsigned waitMilliseconds, unsigned exchangeMilliseconds,
                                           unsigned maxReplyBytes)
    : m_old(network::exchangeLimits()) {
    network::setExchangeLimits(network::ExchangeLimits{waitMilliseconds, exchangeMilliseconds, maxReplyBytes});
}

ScopedExchangeLimits::~ScopedExchangeLimits() { network::setExchangeLimits(m_old); }

const char* const testAccessKey = "AKIAIOSFODNN7EXAMPLE";
const char* const testSecretKey = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";

ScopedStorageSettings::ScopedStorageSettings(const std::string& endpoint, const char* accessKey,
                                             const char* secretKey)
    : m_endpoint("MAROVA2_POSTCARD_STORAGE_ENDPOINT", endpoint.c_str()),
      m_access("MAROVA2_POSTCARD_STORAGE_ACCESS_KEY", accessKey),
      m_secret("MAROVA2_POSTCARD_STORAGE_SECRET_KEY", secretKey) {}

// ---- the loopback server ------------------------------------------------------------

namespace {

constexpr std::uint32_t serverPollMilliseconds = 20;
constexpr auto serverConnectionLimit = std::chrono::seconds(10);

// Waits until the socket is ready (or the server stops): true when ready.
bool serverWait(int socket, platform::SocketWait wait, const std::atomic<bool>& stop) {
    while (!stop.load()) {
        platform::SocketReadiness readiness;
        const int waited = platform::waitOnSocket(socket, wait, platform::noSocket, serverPollMilliseconds, readiness);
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
    if (field != std::string::npos) length = std::stoul(head.substr(field + 16));
    total = end + 4 + length;
    return true;
}

}  // namespace

LoopbackServer::LoopbackServer(Behaviour behaviour, std::string reply)
    : m_behaviour(behaviour), m_reply(std::move(reply)) {
    platform::ResolvedAddress* address = platform::resolveAddresses("127.0.0.1", "0", false);
    if (!address) return;
    m_listener = platform::openStreamSocket();
    m_ok = m_listener != platform::noSocket && platform::bindSocket(m_listener, address) &&
           platform::boundPort(m_listener, m_port) && platform::listenOnSocket(m_listener, 8);
    platform::freeResolvedAddresses(address);
    if (m_ok) m_thread = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
    if (m_listener != platform::noSocket) platform::closeSocket(m_listener);
}

std::string LoopbackServer::host() const { return "127.0.0.1:" + std::to_string(m_port); }

std::string LoopbackServer::request() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_handled.wait_for(lock, std::chrono::seconds(5), [this] { return m_finished > 0; });
    return m_request;
}

void LoopbackServer::serve() {
    while (serverWait(m_listener, platform::SocketWait::Reading, m_stop)) {
        const int connection = platform::acceptConnection(m_listener);
        if (connection == platform::noSocket) continue;
        m_connections.fetch_add(1);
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

        if (m_behaviour == Behaviour::CloseEarly) break;
        if (answered || m_behaviour == Behaviour::Silent || !requestLength(received, wanted)) continue;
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
                if (platform::sendOnSocket(connection, endless.data(), endless.size(), true) < 0 &&
                    platform::lastSocketError() != platform::socketError::wouldBlock)
                    break;   // the client has gone
            }
            break;
        }
        if (received.size() < wanted) continue;
        std::size_t sent = 0;
        while (sent < m_reply.size()) {
            const long n = platform::sendOnSocket(connection, m_reply.data() + sent, m_reply.size() - sent);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        platform::shutdownSending(connection);
        answered = true;   // and read on until the client closes
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_request = received;
    ++m_finished;
    m_handled.notify_all();
}

// ---- Python peers ---------------------------------------------------------------------

std::string pythonProgram() {
#ifdef MAROVA2_PYTHON
    std::error_code error;
    if (std::filesystem::exists(MAROVA2_PYTHON, error)) return MAROVA2_PYTHON;
#endif
    return "python3";
}

std::string pythonTool(const std::string& name) {
    const std::filesystem::path python(pythonProgram());
    if (python.is_absolute()) {
        const std::filesystem::path beside = python.parent_path() / name;
        std::error_code error;
        if (std::filesystem::exists(beside, error)) return beside.string();
    }
    return name;
}

std::unique_ptr<testing_support::ChildProcess> startPythonFixture(const std::string& name,
                                                                  const std::vector<std::string>& arguments,
                                                                  std::string& reason) {
    std::vector<std::string> args{pythonProgram(), testing_support::fixturePath("postcard/" + name)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    auto process = std::make_unique<testing_support::ChildProcess>(args);
    if (!process->started()) {
        reason = "python3 is not available";
        return nullptr;
    }
    return process;
}

SignaturePeer::SignaturePeer() {
    process = startPythonFixture("signature-peer.py", {testAccessKey, testSecretKey}, reason);
    if (!process) return;
    std::string port;
    if (!process->readLine(port, 20000) || port.empty()) {
        reason = "the signature peer did not start";
        return;
    }
    host = "127.0.0.1:" + port;
}

std::string toolOutput(const std::vector<std::string>& args, bool& ran) {
    std::vector<std::string> command = args;
    if (command[0] == "python3") command[0] = pythonProgram();
    std::string output;
    int status = -1;
    ran = platform::runCommand(command[0], command, output, status) && status == 0;
    return output;
}

}  // namespace postcard_test
