#pragma once
// A scripted HTTP server on a loopback port for the tests of programs that
// talk to a web service (the postcard sender, and the game that starts it),
// and helpers that read what a client sent it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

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

// Decodes %XX sequences (nothing else changes).
std::string urlDecoded(const std::string& text);
// Decodes Base64 text; characters outside the alphabet are skipped.
std::string base64Decoded(const std::string& text);

// The decoded value of the field of a form body ("name=value&..."); empty
// when there is none.
std::string formField(const std::string& body, const std::string& name);

}  // namespace testing_support
