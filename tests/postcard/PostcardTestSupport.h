#pragma once
// What the postcard sender's tests share: byte helpers, lowered exchange limits,
// the storage settings of a test account, the scripted loopback server
// (support/LoopbackServer.h), and the Python peers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "container/Vector.h"
#include "postcard/HttpExchange.h"
#include "string/XString.h"
#include "support/ChildProcess.h"
#include "support/LoopbackServer.h"
#include "support/TestSupport.h"

namespace postcard_test {

using testing_support::base64Decoded;
using testing_support::formField;
using testing_support::httpReply;
using testing_support::isWellFramed;
using testing_support::LoopbackServer;
using testing_support::requestBody;
using testing_support::requestLine;
using testing_support::urlDecoded;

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

// The request lines of the failure reports among a web host's requests:
// "GET /cgi-bin/Marova2/<script>?<arguments>".
std::vector<std::string> reportLines(const std::vector<std::string>& requests);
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
