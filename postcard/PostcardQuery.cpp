/*
 * Finds out how a postcard to a given domain is to be sent. queryInstructions takes the domain
 * from the recipient address and runs attemptQuery over the host list. attemptQuery sends a GET
 * with the URL-encoded domain to each host in turn and hands a 2xx reply to parseInstructions. The
 * results land in caller-owned strings and vectors, which parseInstructions empties before every
 * read.
 */
#include "postcard/PostcardQuery.h"

#include "bang/Token.h"
#include "math/Random.h"
#include "postcard/HttpExchange.h"
#include "postcard/ServiceSettings.h"

const char16_t* const PostcardQuery::instructionName = u"instructionsPostcardQuery.!";
const char16_t* const PostcardQuery::defaultPath = u"/cgi-bin/mod-perl/postcardQueryMarova2.pl";

namespace {

// A usable instruction list: pairs of sendable words, at least one and at most
// the limit.
bool isUsableInstructionList(const container::Vector<String>& words) {
    // An empty or odd count fails first, so every first word has a partner.
    if (words.size() == 0 || words.size() % 2 != 0) return false;
    // With the limit of 64 pairs, 128 words pass and 130 do not.
    if (words.size() > 2 * PostcardQuery::maxInstructionPairs) return false;
    for (const String& word : words)
        if (!network::isSendableWord(word)) return false;
    return true;
}

void clearInstructionResults(String& status, String& date, container::Vector<String>& store,
                             container::Vector<String>& serve) {
    status = String(u"");
    date = String(u"");
    store.clear();
    serve.clear();
}

}  // namespace

PostcardQuery::PostcardQuery() : ServerRequest(instructionName) {}

// The list becomes a single entry, itself a two-token array of host and path.
void PostcardQuery::setDefaultHosts() {
    bang::Array entry;
    entry.append(bang::Token(postcard::serviceSetting(postcard::ServiceSetting::QueryHost)));
    entry.append(bang::Token(defaultPath));
    m_hosts = bang::Array();
    m_hosts.append(bang::Token(entry));
}

bool PostcardQuery::queryInstructions(const String& to, String& status, String& date,
                                      container::Vector<String>& storeFileInstructions,
                                      container::Vector<String>& postcardServeInstructions) {
    const int at = to.indexOf(u'@');
    if (at < 0 || static_cast<unsigned>(at) + 1 >= to.numChars()) return false;
    const String domain(to.text() + at + 1, to.numChars() - static_cast<unsigned>(at) - 1);

    initializeHosts();
    // The first pass is silent; failed hosts are reported only after a refresh.
    if (attemptQuery(domain, status, date, storeFileInstructions, postcardServeInstructions, false)) return true;
    if (!refreshHosts()) return false;
    if (!attemptQuery(domain, status, date, storeFileInstructions, postcardServeInstructions, true)) return false;
    // Only a refreshed list that actually answered is saved.
    saveCachedHosts();
    return true;
}

bool PostcardQuery::attemptQuery(const String& domain, String& status, String& date,
                                 container::Vector<String>& storeFileInstructions,
                                 container::Vector<String>& postcardServeInstructions, bool reportFailures) {
    const unsigned n = numHosts();
    if (n == 0) return false;
    // Inclusive at both ends: a start of n is the start of 0.
    const unsigned r = static_cast<unsigned>(math::randomInt(0, static_cast<int>(n)));
    // The domain goes in encoded, so that no character of it can change the request.
    const String query = u"?domain=" + network::urlEncode(domain);
    for (unsigned i = 0; i < n; ++i) {
        // With three hosts and a start of 2, the hosts go 2, 0, 1.
        const unsigned u = (r + i) % n;
        String hostName;
        String hostPath;
        bool answered = false;
        // A host whose entry cannot be read counts as failed and, in the reporting pass, is still
        // reported.
        if (hostEntry(u, hostName, hostPath)) {
            container::Vector<char> request;
            network::frameGetRequest(hostName, hostPath + query, request);
            container::Vector<char> reply;
            if (network::exchangeWithHost(hostName, request, reply)) {
                int code = 0;
                int statusClass = 0;
                network::parseHttpStatus(reply, code, statusClass);
                // The class covers every 2xx code, not just 200.
                answered = statusClass == 200 &&
                           parseInstructions(reply, status, date, storeFileInstructions, postcardServeInstructions);
            }
        }
        if (answered) return true;
        if (reportFailures) reportFailure(host(u), path(u));
    }
    return false;
}

bool PostcardQuery::reportFailure(const String& host, const String& path) {
    return reportToServer(u"postcardQueryFailed.pl",
                          u"host=" + network::urlEncode(host) + u"&path=" + network::urlEncode(path));
}

bool PostcardQuery::parseInstructions(const container::Vector<char>& reply, String& status, String& date,
                                      container::Vector<String>& storeFileInstructions,
                                      container::Vector<String>& postcardServeInstructions) {
    // Emptied first, so a failed read never leaves the results of an earlier one.
    clearInstructionResults(status, date, storeFileInstructions, postcardServeInstructions);
    String text;
    text.convertFromASCII(reply);
    const int tag = text.indexOf(network::responseTag);
    if (tag < 0) return false;
    unsigned start = static_cast<unsigned>(tag) + network::responseTagLength;
    // A tag at the very end of the reply leaves nothing to read.
    if (start >= text.numChars()) return false;
    while (start < text.numChars() && (text.charAt(start) == u'\r' || text.charAt(start) == u'\n')) ++start;

    container::Vector<String> lines;
    string::split(String(text.text() + start, text.numChars() - start), u"\n\r", lines);
    // Lines beyond the fourth are ignored.
    if (lines.size() < 4) return false;

    string::split(lines.get(2), u" ", storeFileInstructions);
    string::split(lines.get(3), u" ", postcardServeInstructions);
    if (!isUsableInstructionList(storeFileInstructions) || !isUsableInstructionList(postcardServeInstructions)) {
        clearInstructionResults(status, date, storeFileInstructions, postcardServeInstructions);
        return false;
    }
    // Status and date are set only once both lists have passed, so a failure leaves all four
    // results empty.
    status = lines.get(0);
    date = lines.get(1);
    return true;
}
