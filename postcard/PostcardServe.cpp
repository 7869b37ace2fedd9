/*
 * Hands the finished postcard to one of the serve hosts. runPostcardServe builds one URL-encoded
 * form body and posts it to each host in turn, from a random start, until one answers with a 2xx
 * status. Every host that did not accept it is reported to the web service.
 */
#include "postcard/PostcardServe.h"

#include "math/Random.h"
#include "postcard/HttpExchange.h"
#include "postcard/ServerRequest.h"

PostcardServe::PostcardServe(const container::Vector<String>& postcardServeInstructions)
    : m_instructions(postcardServeInstructions) {}

String PostcardServe::formBody(const String& from, const String& to, const String& sender, const String& image1URL,
                               const String& image2URL, const String& downloadLink, const String& language,
                               bool enableDownload, bool enableAlternateView) {
    String body = u"from=" + network::urlEncode(from);
    body += u"&to=" + network::urlEncode(to);
    body += u"&sender=" + network::urlEncode(sender);
    body += u"&image1URL=" + network::urlEncode(image1URL);
    body += u"&image2URL=" + network::urlEncode(image2URL);
    // The link is sent only when downloads are enabled; otherwise the flag is sent as 0 instead.
    if (enableDownload)
        body += u"&downloadLink=" + network::urlEncode(downloadLink);
    else
        body.concat(u"&enableDownload=0");
    if (!enableAlternateView) body.concat(u"&enableAlternateView=0");
    // Only a language other than exactly "en" is added.
    if (language.compare(u"en") != 1) body += u"&language=" + network::urlEncode(language);
    return body;
}

bool PostcardServe::runPostcardServe(const String& from, const String& to, const String& sender,
                                     const String& image1URL, const String& image2URL, const String& downloadLink,
                                     const String& language, bool enableDownload, bool enableAlternateView) {
    const unsigned n = numHosts();
    // An odd instruction count fails before any traffic.
    if (n == 0 || m_instructions.size() % 2 != 0) return false;
    // Inclusive at both ends: a start of n is the start of 0.
    const unsigned r = static_cast<unsigned>(math::randomInt(0, static_cast<int>(n)));
    const String body =
        formBody(from, to, sender, image1URL, image2URL, downloadLink, language, enableDownload, enableAlternateView);
    container::Vector<String> headers;
    headers.put(String(u"Content-Type: application/x-www-form-urlencoded"));
    for (unsigned i = 0; i < n; ++i) {
        const unsigned u = (r + i) % n;
        bool accepted = false;
        // A host or path that is not a sendable word is not contacted, but it is still reported
        // below.
        if (network::isSendableWord(host(u)) && network::isSendableWord(path(u))) {
            container::Vector<char> request;
            network::framePostRequest(host(u), path(u), headers, body, request);
            container::Vector<char> reply;
            if (network::exchangeWithHost(host(u), request, reply)) {
                int code = 0;
                int statusClass = 0;
                network::parseHttpStatus(reply, code, statusClass);
                // Any 2xx status counts as accepted; the reply's content is not read.
                accepted = statusClass == 200;
            }
        }
        if (accepted) return true;
        // Reported after each failed host, before the next one is tried.
        reportFailure(to, sender, host(u), path(u));
    }
    return false;
}

bool PostcardServe::reportFailure(const String& to, const String& sender, const String& host, const String& path) {
    // The recipient and the sender's name go along with the failed host and path, each
    // URL-encoded.
    return ServerRequest::reportToServer(u"postcardServeFailed.pl", u"to=" + network::urlEncode(to) + u"&sender=" +
                                                                        network::urlEncode(sender) + u"&host=" +
                                                                        network::urlEncode(host) + u"&path=" +
                                                                        network::urlEncode(path));
}
