#pragma once
// The least the postcard's three steps need until they are built: the
// instruction query, the picture upload and the postcard request each fail, so
// a run that passes the caller check ends with exit code 1.

#include "container/Vector.h"
#include "string/XString.h"

// Asks the web service how to send a postcard to the recipient's domain.
class PostcardQuery {
public:
    // The two vectors must be empty on entry; filled on success.
    bool queryInstructions(const String& to, String& status, String& date, container::Vector<String>& storeFileInstructions,
                           container::Vector<String>& postcardServeInstructions);
};

// Uploads the two pictures to the hosts of the store instructions.
class StoreFile {
public:
    explicit StoreFile(const container::Vector<String>& storeFileInstructions);
    bool uploadImages(const String& imagefile1, const String& imagefile2, String& url1, String& url2,
                      const String& date);

private:
    container::Vector<String> m_instructions;
};

// Posts the postcard to one of the hosts of the serve instructions.
class PostcardServe {
public:
    explicit PostcardServe(const container::Vector<String>& postcardServeInstructions);
    bool runPostcardServe(const String& from, const String& to, const String& sender, const String& image1URL,
                          const String& image2URL, const String& downloadLink, const String& language,
                          bool enableDownload, bool enableAlternateView);

private:
    container::Vector<String> m_instructions;
};
