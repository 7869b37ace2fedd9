// The instruction query's host cache over any file: the hosts it gives are
// framed into requests as the query sends them, then saved and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "postcard/HttpExchange.h"
#include "postcard/PostcardQuery.h"

namespace {

// A query over a given host list.
class CachedHostQuery : public PostcardQuery {
public:
    explicit CachedHostQuery(const bang::Array& hosts) { m_hosts = hosts; }
};

String withoutBin(const String& path) { return String(path.text(), path.numChars() - 4); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile cache("instructionsPostcardQuery.!.bin");
    static fuzzing::ScratchFile saved("saved.!.bin");
    cache.write(data, size);

    const bang::Array hosts = ServerRequest::readCachedHosts(withoutBin(cache.path()));
    if (hosts.size() > ServerRequest::maxHosts) std::abort();
    CachedHostQuery query(hosts);
    bang::Array usable;
    container::Vector<char> request;
    for (unsigned i = 0; i < query.numHosts(); ++i) {
        String host;
        String path;
        const bool ok = query.hostEntry(i, host, path);
        // Reports carry whatever the entry holds, encoded.
        network::urlEncode(query.host(i));
        network::urlEncode(query.path(i));
        if (!ok) continue;
        network::frameGetRequest(host, path + u"?domain=example.net", request);
        usable.append(hosts.get(i));
    }
    if (hosts.size() && !usable.size()) std::abort();   // a cache without a usable host gives none

    // The usable hosts, saved as the query saves its list, read back whole.
    bang::Serializer writer(saved.path());
    writer.reportFailuresOnly();
    if (usable.size() && writer.serialize(bang::Token(usable))) {
        const bang::Array again = ServerRequest::readCachedHosts(withoutBin(saved.path()));
        if (again.size() != usable.size()) std::abort();
    }
    return 0;
}
