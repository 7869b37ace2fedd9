/*
 * Keeps a request's host list: it loads the list from the token cache and checks it, fetches a new
 * one from the web host, writes it back, and hands out entries by index. The helpers in the
 * anonymous namespace do the work these paths share. They bound a list to maxHosts, check an
 * entry's shape and split a reply's body from its header. Entries are checked only when read
 * through hostEntry, host or path. A kept list may therefore still hold entries that are
 * malformed.
 */
#include "postcard/ServerRequest.h"

#include "bang/Parser.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "file/XFile.h"
#include "postcard/HttpExchange.h"
#include "postcard/ServiceSettings.h"

namespace {

// The list's first maxHosts entries.
bang::Array firstHosts(const bang::Array& list) {
    // A list within the limit is returned whole. Otherwise the first maxHosts are copied, e.g. 100
    // entries keep entries 0 to 63.
    if (list.size() <= ServerRequest::maxHosts) return list;
    bang::Array kept;
    kept.reserve(ServerRequest::maxHosts);
    for (unsigned i = 0; i < ServerRequest::maxHosts; ++i) kept.append(list.get(i));
    return kept;
}

// The element of an entry when the entry is an array of two and the element a string.
const String* entryText(const bang::Array& list, unsigned index, unsigned element) {
    // Every shape failure gives null rather than asserting, because entries come from files and
    // the network.
    if (index >= list.size()) return nullptr;
    const bang::Token& entry = list.get(index);
    if (entry.type() != bang::TYPE_ARRAY || entry.array().size() != 2) return nullptr;
    const bang::Token& text = entry.array().get(element);
    return text.type() == bang::TYPE_STRING ? &text.string() : nullptr;
}

bool isUsableEntry(const bang::Array& list, unsigned index) {
    const String* host = entryText(list, index, 0);
    const String* path = entryText(list, index, 1);
    // Both elements must be strings that pass isSendableWord. An entry of one or three elements
    // has already failed in entryText.
    return host && path && network::isSendableWord(*host) && network::isSendableWord(*path);
}

// The body of a reply: what follows the first empty line.
bool replyBody(const container::Vector<char>& reply, String& body) {
    String text;
    text.convertFromASCII(reply);
    // A reply without the blank line that ends the header, or with nothing after it, gives no
    // body.
    const int head = text.indexOf(u"\r\n\r\n");
    if (head < 0) return false;
    // Skips the four separator characters, e.g. a separator found at 40 puts the body at 44.
    const unsigned start = static_cast<unsigned>(head) + 4;
    if (start >= text.numChars()) return false;
    body = String(text.text() + start, text.numChars() - start);
    return true;
}

}  // namespace

ServerRequest::ServerRequest(const String& name) : m_name(name) {}

ServerRequest::~ServerRequest() = default;

bang::Array ServerRequest::readCachedHosts(const String& name) {
    // Only the existence of the token file is tested here; loadReportingFailures chooses what to
    // read from the bare name.
    if (!file::exists(name + u".bin")) return bang::Array();
    const bang::Array list = bang::loadReportingFailures(name);
    if (list.size() == 0 || list.get(0).type() != bang::TYPE_ARRAY) return bang::Array();
    bang::Array kept = firstHosts(list);
    // The whole bounded list is kept as soon as any one entry is usable. Unusable entries stay and
    // fail later in hostEntry.
    for (unsigned i = 0; i < kept.size(); ++i)
        if (isUsableEntry(kept, i)) return kept;
    return bang::Array();
}

void ServerRequest::initializeHosts() {
    m_hosts = readCachedHosts(m_name);
    // A missing cache and a rejected one both fall back to the subclass default.
    if (m_hosts.size() == 0) setDefaultHosts();
}

bool ServerRequest::refreshHosts() {
    const String webHost = postcard::serviceSetting(postcard::ServiceSetting::WebHost);
    container::Vector<char> request;
    network::frameGetRequest(webHost, u"/Marova2/" + m_name, request);
    container::Vector<char> reply;
    if (!network::exchangeWithHost(webHost, request, reply)) return false;
    int code = 0;
    int statusClass = 0;
    network::parseHttpStatus(reply, code, statusClass);
    String body;
    if (statusClass != 200 || !replyBody(reply, body)) return false;
    const bang::Array list = bang::Parser::translate(body, u"Queried server instructions");
    // m_hosts is replaced only after every check has passed, so a failed refresh keeps the
    // previous list. The new entries themselves are not checked until they are read.
    if (list.size() == 0) return false;
    m_hosts = firstHosts(list);
    return true;
}

void ServerRequest::saveCachedHosts() {
    bang::Serializer serializer(m_name + u".bin");
    serializer.reportFailuresOnly();
    serializer.serialize(bang::Token(m_hosts));
}

bool ServerRequest::reportToServer(const String& script, const String& arguments) {
    const String webHost = postcard::serviceSetting(postcard::ServiceSetting::WebHost);
    container::Vector<char> request;
    network::frameGetRequest(webHost, u"/cgi-bin/Marova2/" + script + u"?" + arguments, request);
    container::Vector<char> reply;
    return network::exchangeWithHost(webHost, request, reply);
}

bool ServerRequest::hostEntry(unsigned index, String& host, String& path) const {
    // Both outputs are cleared on failure so a caller never reuses the previous entry's host or
    // path.
    if (!isUsableEntry(m_hosts, index)) {
        host = String(u"");
        path = String(u"");
        return false;
    }
    host = *entryText(m_hosts, index, 0);
    path = *entryText(m_hosts, index, 1);
    return true;
}

String ServerRequest::host(unsigned index) const {
    // Unlike hostEntry there is no sendability check, so a report can name an entry that hostEntry
    // refuses.
    const String* text = entryText(m_hosts, index, 0);
    return text ? *text : String(u"");
}

String ServerRequest::path(unsigned index) const {
    const String* text = entryText(m_hosts, index, 1);
    return text ? *text : String(u"");
}
