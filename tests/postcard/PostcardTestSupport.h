#pragma once
// What the postcard sender's tests share: byte helpers, lowered exchange limits,
// the storage settings of a test account, a scripted loopback server, and the
// Python peers.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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

// The date the storage service's signed requests carry in the tests.
inline constexpr const char* storageDate = "Tue, 27 Mar 2007 21:15:45 +0000";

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
    // Answers each request with what `respond` makes of it (head and body).
    using Responder = std::function<std::string(const std::string& request)>;
    explicit LoopbackServer(Responder respond);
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
    // Everything sent on each connection handled so far, in order; waits up to
    // five seconds for at least `atLeast` of them.
    std::vector<std::string> requests(std::size_t atLeast = 0);
    // When each of those connections was accepted, counted across all servers
    // of the process: tells the order in which a client went from server to server.
    std::vector<int> acceptOrder();

private:
    void serve();
    void handle(int connection);

    void start();

    Behaviour m_behaviour;
    std::string m_reply;
    Responder m_respond;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::condition_variable m_handled;
    int m_finished = 0;
    std::string m_request;
    std::vector<std::string> m_requests;
    std::vector<int> m_acceptOrder;
    std::thread m_thread;
};

// Whether a request as a server received it ends exactly at its head or at the
// Content-Length its head announces, and carries a Host header.
bool isWellFramed(const std::string& request);
// The request line: "GET /path?query" or "POST /path" and so on (without " HTTP/1.0").
std::string requestLine(const std::string& request);
// The body after the head.
std::string requestBody(const std::string& request);
// An HTTP/1.0 reply with the status line "HTTP/1.0 <status>", no headers and the body.
std::string httpReply(const std::string& status, const std::string& body = std::string());

// The request lines of the failure reports among a web host's requests:
// "GET /cgi-bin/Marova2/<script>?<arguments>".
std::vector<std::string> reportLines(const std::vector<std::string>& requests);
// Decodes %XX sequences (nothing else changes).
std::string urlDecoded(const std::string& text);
// Decodes Base64 text; characters outside the alphabet are skipped.
std::string base64Decoded(const std::string& text);

// A seed of the run-time generator after which math::randomInt(0, n) draws
// `wanted`, and one after which math::random() % n gives `wanted`.
std::uint32_t seedForRandomInt(int n, int wanted);
std::uint32_t seedForRandomModulo(int n, int wanted);

// Points the service's query host, web host and mailbox at the given values for one scope.
class ScopedServiceHosts {
public:
    ScopedServiceHosts(const std::string& queryHost, const std::string& webHost,
                       const char* mailbox = "postcards@example.org");

private:
    testing_support::ScopedEnvironment m_query;
    testing_support::ScopedEnvironment m_web;
    testing_support::ScopedEnvironment m_mailbox;
};

// Sets the current folder for one scope and puts the old one back.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::string& folder);
    ~ScopedCurrentFolder();

private:
    std::string m_old;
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

// A local storage service (moto_server) on a free loopback port with a bucket
// made, and the helper that reads objects back (storage-check.py). When either
// cannot run here, `skip` says why and nothing else is set.
struct StorageServicePeer {
    explicit StorageServicePeer(const std::string& bucket);
    // The object's size, the SHA-1 of its bytes, its content type and "public"
    // or "private"; a line starting "missing" when it is not there.
    std::string describe(const std::string& key);

    std::string skip;
    std::string port;
    std::string host;   // "127.0.0.1:<port>"
    std::unique_ptr<testing_support::ChildProcess> service;
    std::unique_ptr<testing_support::ChildProcess> check;
};

// The SHA-1 of the bytes in lower-case hexadecimal.
std::string sha1Hex(const std::string& bytes);

// A tool's standard output (run without a shell; "python3" as pythonProgram);
// `ran` false when it could not be started or failed.
std::string toolOutput(const std::vector<std::string>& args, bool& ran);

}  // namespace postcard_test
