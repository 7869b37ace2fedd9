/*
 * Sends one whole file to the storage endpoint as a signed PUT. putFile reads the file and builds
 * the canonical string. It signs that string with HMAC-SHA1 under the secret key and puts the
 * Base64 digest into the Authorization header. It then appends the file bytes after the header.
 * sendRequest does the single exchange, and only the reply's status class decides the result.
 */
#include "postcard/S3.h"

#include <cstring>

#include "file/BufferBinary.h"
#include "network/Socket.h"
#include "postcard/Base64.h"
#include "postcard/HttpExchange.h"
#include "postcard/ServiceSettings.h"
#include "postcard/Sha1.h"

namespace network {

S3::S3(unsigned maxSize) : m_maxSize(maxSize) {}

bool S3::putFile(const String& file, const String& bucket, const String& key, const String& contentType,
                 bool publicRead, const String& date) {
    // The file is read and checked before any setting is looked up, so a file that cannot be read,
    // is empty or is oversized causes no traffic.
    const file::BufferBinary buffer(file);
    if (!buffer.isValid() || buffer.numBytes() == 0) return false;
    if (buffer.numBytes() > m_maxSize) return false;

    const String access = publicRead ? u"public-read" : u"private";
    const String resource = u"/" + bucket + u"/" + key;
    // The empty line after PUT is the unsent content digest. The acl line and the date must match
    // the headers sent below byte for byte, or the signature covers different text from the
    // request.
    const String stringToSign =
        u"PUT\n\n" + contentType + u"\n" + date + u"\n" + u"x-amz-acl:" + access + u"\n" + resource;

    container::Vector<char> signedBytes;
    appendEightBit(stringToSign, signedBytes);
    // The key as zero-terminated 8-bit text.
    container::Vector<char> secret;
    appendEightBit(postcard::serviceSetting(postcard::ServiceSetting::StorageSecretKey), secret);
    // hmacSha1String measures the key with strlen, so the terminator is required and the key ends
    // at its first zero byte.
    secret.put('\0');
    unsigned char digest[crypto::Sha1::digestSize];
    crypto::hmacSha1String(reinterpret_cast<const unsigned char*>(signedBytes.data()),
                           static_cast<int>(signedBytes.size()), secret.data(), digest);
    const String signature = crypto::Base64::encode(digest, crypto::Sha1::digestSize);

    const String endpoint = postcard::serviceSetting(postcard::ServiceSetting::StorageEndpoint);
    const String accessKey = postcard::serviceSetting(postcard::ServiceSetting::StorageAccessKey);
    const String head = u"PUT " + resource + u" HTTP/1.0\r\nHost: " + endpoint + u"\r\nContent-Length: " +
                        string::fromUInt(buffer.numBytes()) + u"\r\nAuthorization: AWS " + accessKey + u":" +
                        signature + u"\r\nDate: " + date + u"\r\nContent-Type: " + contentType +
                        u"\r\nx-amz-acl: " + access + u"\r\n\r\n";

    container::Vector<char> message;
    message.reserve(head.numChars() + buffer.numBytes());
    appendEightBit(head, message);
    // headSize marks where the file bytes start. The count is raised by hand after the copy
    // because memcpy does not change the vector's size.
    const unsigned headSize = message.size();
    std::memcpy(message.data() + headSize, buffer.firstByte(), buffer.numBytes());
    message.setCount(headSize + buffer.numBytes());

    container::Vector<char> reply;
    if (!sendRequest(message, reply)) return false;
    int code = 0;
    int statusClass = 0;
    // statusClass starts at 0, so the put succeeds only when parsing sets it to 200.
    parseHttpStatus(reply, code, statusClass);
    return statusClass == 200;
}

bool S3::sendRequest(const container::Vector<char>& message, container::Vector<char>& reply) {
    // Cleared first so that an early false return never leaves an earlier reply in the caller's
    // vector.
    reply.clear();
    if (!startup()) return false;
    const String endpoint = postcard::serviceSetting(postcard::ServiceSetting::StorageEndpoint);
    if (endpoint.numChars() == 0) return false;
    return exchangeWithHost(endpoint, message, reply);
}

}  // namespace network
