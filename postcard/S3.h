#pragma once
// network::S3: puts one file as an object into a bucket of the storage service
// with one signed PUT request (signature version 2: HMAC-SHA1 under the
// account's secret key over a canonical string, sent in the Authorization
// header). The bucket travels in the path. The endpoint and the account's two
// keys are service settings.

#include "container/Vector.h"
#include "string/XString.h"

namespace network {

class S3 {
public:
    // Files above maxSize bytes are refused.
    explicit S3(unsigned maxSize);

    // Puts the file as object `key` of `bucket`, readable by everyone when
    // publicRead, else private; `date` is sent and signed as given. True when the
    // exchange succeeded and the service answered with a 2xx status. False
    // without any traffic for a file that cannot be read, is empty or is larger
    // than the limit.
    bool putFile(const String& file, const String& bucket, const String& key, const String& contentType,
                 bool publicRead, const String& date);
    // One exchange with the storage endpoint; false when there is no endpoint or
    // the exchange fails.
    bool sendRequest(const container::Vector<char>& message, container::Vector<char>& reply);

private:
    unsigned m_maxSize;
};

}  // namespace network
