#include "PostcardTestSupport.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "math/Random.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "postcard/Sha1.h"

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

std::vector<std::string> reportLines(const std::vector<std::string>& requests) {
    std::vector<std::string> lines;
    for (const std::string& request : requests) {
        const std::string line = requestLine(request);
        if (line.rfind("GET /cgi-bin/Marova2/", 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::uint32_t seedForRandomInt(int n, int wanted) {
    for (std::uint32_t seed = 1;; ++seed) {
        math::seedRandom(seed);
        if (math::randomInt(0, n) == wanted) return seed;
    }
}

std::uint32_t seedForRandomModulo(int n, int wanted) {
    for (std::uint32_t seed = 1;; ++seed) {
        math::seedRandom(seed);
        if (math::random() % n == wanted) return seed;
    }
}

ScopedServiceHosts::ScopedServiceHosts(const std::string& queryHost, const std::string& webHost, const char* mailbox)
    : m_query("MAROVA2_POSTCARD_QUERY_HOST", queryHost.c_str()),
      m_web("MAROVA2_POSTCARD_WEB_HOST", webHost.c_str()),
      m_mailbox("MAROVA2_POSTCARD_MAILBOX", mailbox) {}

ScopedCurrentFolder::ScopedCurrentFolder(const std::string& folder) : m_old(platform::currentDirectory()) {
    platform::setCurrentDirectory(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder() { platform::setCurrentDirectory(m_old); }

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

StorageServicePeer::StorageServicePeer(const std::string& bucket) {
    // A free loopback port for the service.
    {
        LoopbackServer probe(LoopbackServer::Behaviour::Answer);
        if (!probe.ok()) {
            skip = "no free loopback port";
            return;
        }
        port = std::to_string(probe.port());
    }
    auto started = std::make_unique<testing_support::ChildProcess>(
        std::vector<std::string>{pythonTool("moto_server"), "-H", "127.0.0.1", "-p", port}, true);
    if (!started->started()) {
        skip = "moto_server is not installed";
        return;
    }
    std::string reason;
    auto reader = startPythonFixture("storage-check.py", {port, bucket, testAccessKey, testSecretKey}, reason);
    if (!reader) {
        skip = reason;
        return;
    }
    std::string line;
    while (!reader->readLine(line, 200)) {
        if (started->wait(0) != -1) {
            skip = "moto_server ended at once (is moto installed?)";
            return;
        }
    }
    if (line.rfind("skip: ", 0) == 0) {
        skip = line.substr(6);
        return;
    }
    if (line != "ready") {
        skip = "the storage check said: " + line;
        return;
    }
    host = "127.0.0.1:" + port;
    service = std::move(started);
    check = std::move(reader);
}

std::string StorageServicePeer::describe(const std::string& key) {
    std::string line;
    if (!check || !check->writeLine(key) || !check->readLine(line, 20000)) return "no answer";
    return line;
}

std::string sha1Hex(const std::string& bytes) {
    crypto::Sha1Context context;
    crypto::Sha1::init(context);
    crypto::Sha1::update(context, reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<std::uint32_t>(bytes.size()));
    unsigned char digest[crypto::Sha1::digestSize];
    crypto::Sha1::final(digest, context);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : digest) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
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
