#pragma once
// StoreFile: puts the postcard's two pictures where the recipient can see them
// and gives back an address for each. The store instructions list the places
// in pairs: "s3" and a bucket of the storage service, or a web store host and
// its request path, to which the picture is posted as Base64 text. The pairs
// are tried from a random start until one takes the picture; each failed pair
// is reported to the web service.

#include <cstdint>

#include "container/Vector.h"
#include "string/XString.h"

class StoreFile {
public:
    // The largest picture the storage service is given.
    static constexpr unsigned maxStorageBytes = 300000;

    // Copies the word list.
    explicit StoreFile(const container::Vector<String>& storeFileInstructions);

    // Uploads the first picture and, only when that succeeded, the second. True
    // when both succeeded; url1 and url2 then hold their addresses.
    bool uploadImages(const String& imagefile1, const String& imagefile2, String& url1, String& url2,
                      const String& date);
    // Uploads one picture; on success `url` holds its address. False at once for
    // a list that is empty or odd.
    bool attemptUploadImage(const String& file, String& url, const String& date);
    // Reports a failed pair to the web service.
    bool reportFailure(const String& host, const String& path);

    unsigned numHosts() const { return m_instructions.size() / 2; }
    const String& host(unsigned index) const { return *m_instructions.getRef(2 * index); }
    const String& path(unsigned index) const { return *m_instructions.getRef(2 * index + 1); }

    // A fresh object key of the storage service: "i", two 32-bit values from the
    // system's random source in lower-case hexadecimal without leading zeros,
    // and ".jpg".
    static String storageKey();
    // The key for the two values.
    static String storageKey(std::uint32_t first, std::uint32_t second);

private:
    bool uploadToStorage(unsigned pair, const String& file, String& url, const String& date);
    // False with `stop` set when the host cannot be reached.
    bool uploadToWebStore(unsigned pair, const String& file, String& url, bool& stop);

    container::Vector<String> m_instructions;
};
