#pragma once
// PostcardQuery: asks the web service how to send a postcard to the recipient's
// domain. The answer names a status word, a date text (signed by the storage
// uploads), the store instructions (where the pictures go) and the serve
// instructions (where the postcard request goes), each instruction list words
// in pairs.
//
// The query hosts come from the cache or the built-in default. When none of
// them answers, the list is refreshed from the web host and asked again, this
// time reporting each failed host; only a success of that second pass saves the
// refreshed list to the cache.

#include "container/Vector.h"
#include "postcard/ServerRequest.h"
#include "string/XString.h"

class PostcardQuery : public ServerRequest {
public:
    // The instruction name: it names the cache file and the refresh path.
    static const char16_t* const instructionName;
    // The path of the default query host.
    static const char16_t* const defaultPath;
    // The most pairs an instruction list may hold.
    static constexpr unsigned maxInstructionPairs = 64;

    PostcardQuery();

    // The default list: the service's query host with defaultPath.
    void setDefaultHosts() override;

    // The domain is everything after the first "@" of `to`; false without any
    // traffic when there is none or nothing follows it. The two vectors must be
    // empty on entry; all four results are set on success.
    bool queryInstructions(const String& to, String& status, String& date,
                           container::Vector<String>& storeFileInstructions,
                           container::Vector<String>& postcardServeInstructions);
    // One pass over the host list from a random start; each failed host is
    // reported when reportFailures.
    bool attemptQuery(const String& domain, String& status, String& date,
                      container::Vector<String>& storeFileInstructions,
                      container::Vector<String>& postcardServeInstructions, bool reportFailures);
    // Reports a failed query host to the web service.
    bool reportFailure(const String& host, const String& path);

    // Reads the answer of a query host (the status already checked): after the
    // first "BEGIN_RESPONSE:" and the line breaks that follow it, the status
    // word, the date, the store and the serve instructions on four lines. False,
    // with the four results emptied, when the tag or a line is missing, or an
    // instruction list is empty, odd, longer than maxInstructionPairs pairs or
    // holds a word that is not sendable.
    static bool parseInstructions(const container::Vector<char>& reply, String& status, String& date,
                                  container::Vector<String>& storeFileInstructions,
                                  container::Vector<String>& postcardServeInstructions);
};
