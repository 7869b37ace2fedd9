#pragma once
// ServerRequest: a request to the makers' web service that asks the hosts of a
// list in turn. It owns the list, fills it from the cache file or the request's
// built-in default, refreshes it from the service's web host, saves it to the
// cache, and sends failure reports to the web host.
//
// A host list is an array of entries, each an array of two strings: the host
// ("name" or "name:port") and the request path. The cache file is the token
// file "<name>.bin" in the working folder. Lists from the cache or the service
// are checked, never trusted: an entry that is not two sendable strings (see
// network::isSendableWord) fails when it is asked, and a list keeps at most
// maxHosts entries.

#include "bang/Array.h"
#include "string/XString.h"

class ServerRequest {
public:
    // The most entries a host list keeps; further ones are dropped as it is read.
    static constexpr unsigned maxHosts = 64;

    // Keeps the name; the host list starts empty.
    explicit ServerRequest(const String& name);
    virtual ~ServerRequest();
    ServerRequest(const ServerRequest&) = delete;
    ServerRequest& operator=(const ServerRequest&) = delete;

    // The host list from the cache (readCachedHosts), or the default when the
    // cache gives none.
    void initializeHosts();
    // Replaces the host list by the one the web host serves at "/Marova2/<name>":
    // text of the data language whose items are the entries. False, with the
    // list left as it was, when the exchange fails, the status is not 2xx, the
    // body is empty or gives no item.
    bool refreshHosts();
    // Writes the host list to the cache file, replacing it; a failure is logged.
    void saveCachedHosts();
    // Sends "GET /cgi-bin/Marova2/<script>?<arguments>" to the web host. True
    // when the exchange succeeded; the reply is not examined.
    static bool reportToServer(const String& script, const String& arguments);

    // The host list of a cache: the token file "<name>.bin" when it exists (or
    // the text "<name>" when that is newer), read without ever ending the
    // program. Empty when the file is missing, cannot be read, is not a list
    // whose first entry is an array, or holds no usable entry.
    static bang::Array readCachedHosts(const String& name);

    const String& name() const { return m_name; }
    const bang::Array& hosts() const { return m_hosts; }
    unsigned numHosts() const { return m_hosts.size(); }
    // The two strings of entry `index`; false (both empty) when the entry is not
    // an array of two sendable strings.
    bool hostEntry(unsigned index, String& host, String& path) const;
    // The entry's first and second element when they are strings, else empty
    // (for reports on entries that cannot be asked).
    String host(unsigned index) const;
    String path(unsigned index) const;

protected:
    // Fills the host list with the request's built-in default.
    virtual void setDefaultHosts() = 0;

    String m_name;
    bang::Array m_hosts;
};
