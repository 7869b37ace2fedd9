#pragma once
// What the postcard sender's tests share: byte helpers, lowered exchange limits,
// the storage settings of a test account, a scripted loopback server, and the
// Python peers.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "container/Vector.h"
#include "postcard/HttpExchange.h"
#include "string/XString.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace postcard_test {

std::string toStdString(const container::Vector<char>& bytes);
container::Vector<char> toBytes(const std::string& text);
// Bytes that make a misplaced or repeated piece show.
std::string patternBytes(std::size_t count);

// Lowers the exchange limits for one scope and puts the old ones back.
class ScopedExchangeLimits {
public:
    ScopedExchangeLimits(unsigned waitMilliseconds, unsigned exchangeMilliseconds, unsigned maxReplyBytes);
    ~ScopedExchangeLimits();

private:
    network::ExchangeLimits m_old;
};

// The storage account the tests sign with (the documented example keys).
extern const char* const testAccessKey;
extern const char* const testSecretKey;

// Points the storage settings at `endpoint` with the test account for one scope.
class ScopedStorageSettings {
public:
    explicit ScopedStorageSettings(const std::string& endpoint, const char* accessKey = testAccessKey,
                                   const char* secretKey = testSecretKey);

private:
    testing_support::ScopedEnvironment m_endpoint;
    testing_support::ScopedEnvironment m_access;
    testing_support::ScopedEnvironment m_secret;
};

// A server on a loopback port that handles each connection in turn as told and
// records what the client sent.
class LoopbackServer {
public:
    enum class Behaviour {
        Answer,       // reads the request (head and Content-Length body), answers, then reads to the client's close
        Silent,       // reads whatever comes and never answers
        Endless,      // reads the head, then sends without end
        Trickle,      // reads the head, then sends one byte every 50 milliseconds without end
        CloseEarly,   // reads the first bytes, then closes
    };
    explicit LoopbackServer(Behaviour behaviour, std::string reply = std::string());
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return m_ok; }
    std::uint16_t port() const { return m_port; }
    // "127.0.0.1:<port>".
    std::string host() const;
    // Connections accepted so far.
    int connections() const { return m_connections.load(); }
    // Everything the client sent on the last connection, once the server is done
    // with it (waits up to five seconds).
    std::string request();

private:
    void serve();
    void handle(int connection);

    Behaviour m_behaviour;
    std::string m_reply;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::condition_variable m_handled;
    int m_finished = 0;
    std::string m_request;
    std::thread m_thread;
};

// The Python interpreter the build found (past any launcher script, which can
// take longer to start than the test), or "python3" from PATH.
std::string pythonProgram();
// A program installed with that interpreter's packages ("moto_server"), or the
// name to look up on PATH.
std::string pythonTool(const std::string& name);

// A Python program of the fixtures run beside the test ("postcard/<name>").
// Null with `reason` set when Python cannot run it here.
std::unique_ptr<testing_support::ChildProcess> startPythonFixture(const std::string& name,
                                                                  const std::vector<std::string>& arguments,
                                                                  std::string& reason);

// The signature-checking storage peer on a loopback port.
struct SignaturePeer {
    SignaturePeer();
    std::unique_ptr<testing_support::ChildProcess> process;
    std::string host;      // "127.0.0.1:<port>"; empty when it did not start
    std::string reason;    // why it did not start
};

// A tool's standard output (run without a shell; "python3" as pythonProgram);
// `ran` false when it could not be started or failed.
std::string toolOutput(const std::vector<std::string>& args, bool& ran);

}  // namespace postcard_test
