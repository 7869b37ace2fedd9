#pragma once
// PostcardServe: the last step of sending a postcard. Posts the postcard's data
// (sender, recipient, the two picture addresses, the download link and the
// display options) as a URL-encoded form to one of the serve hosts, tried from
// a random start until one answers with a 2xx status; each failed pair is
// reported to the web service.

#include "container/Vector.h"
#include "string/XString.h"

class PostcardServe {
public:
    // Copies the word list: pairs of a host and a request path.
    explicit PostcardServe(const container::Vector<String>& postcardServeInstructions);

    // True when a serve host accepted the form; false at once for a list that is
    // empty or odd.
    bool runPostcardServe(const String& from, const String& to, const String& sender, const String& image1URL,
                          const String& image2URL, const String& downloadLink, const String& language,
                          bool enableDownload, bool enableAlternateView);
    // Reports a failed pair to the web service.
    bool reportFailure(const String& to, const String& sender, const String& host, const String& path);

    // The form: "from=", "&to=", "&sender=", "&image1URL=", "&image2URL=" with
    // their encoded values, then "&downloadLink=" and the link when downloads
    // are enabled or "&enableDownload=0" when not, "&enableAlternateView=0" when
    // the alternate view is off, and "&language=" and the code unless it is
    // exactly "en".
    static String formBody(const String& from, const String& to, const String& sender, const String& image1URL,
                           const String& image2URL, const String& downloadLink, const String& language,
                           bool enableDownload, bool enableAlternateView);

    unsigned numHosts() const { return m_instructions.size() / 2; }
    const String& host(unsigned index) const { return *m_instructions.getRef(2 * index); }
    const String& path(unsigned index) const { return *m_instructions.getRef(2 * index + 1); }

private:
    container::Vector<String> m_instructions;
};
