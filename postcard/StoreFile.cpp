/*
 * Uploads pictures by walking the store pairs from a random start. attemptUploadImage reports and
 * skips pairs that cannot be sent. It puts the picture into the storage service under a fresh
 * random key for storage pairs, and posts it as Base64 text for web store pairs. It returns the
 * first address obtained. uploadImages does this for the second picture only after the first
 * succeeded. Each failed pair goes through reportFailure to ServerRequest::reportToServer.
 */
#include "postcard/StoreFile.h"

#include "file/BufferBinary.h"
#include "math/Random.h"
#include "platform/System.h"
#include "postcard/Base64.h"
#include "postcard/HttpExchange.h"
#include "postcard/S3.h"
#include "postcard/ServerRequest.h"
#include "postcard/ServiceSettings.h"

namespace {

void appendHex(std::uint32_t value, String& out) {
    // Digits are collected least significant first and written out in reverse without leading
    // zeros: 0x1a3 appends "1a3" and 0 appends "0".
    static const char16_t digits[] = u"0123456789abcdef";
    char16_t text[8];
    unsigned count = 0;
    do {
        text[count++] = digits[value & 0xF];
        value >>= 4;
    } while (value);
    while (count) out.concat(text[--count]);
}

// A 32-bit value of the run-time generator, for a system without a random source.
std::uint32_t runtimeRandomWord() {
    std::uint32_t value = 0;
    // Each earlier value is shifted up 15 bits before the next draw is mixed in; bits pushed past
    // the 32-bit word are lost.
    for (int i = 0; i < 3; ++i) value = (value << 15) ^ static_cast<std::uint32_t>(math::random());
    return value;
}

}  // namespace

StoreFile::StoreFile(const container::Vector<String>& storeFileInstructions)
    : m_instructions(storeFileInstructions) {}

String StoreFile::storageKey(std::uint32_t first, std::uint32_t second) {
    // E.g. the values 0x1a and 0xff give "i1aff.jpg".
    String key(u"i");
    appendHex(first, key);
    appendHex(second, key);
    key.concat(u".jpg");
    return key;
}

String StoreFile::storageKey() {
    std::uint32_t values[2] = {0, 0};
    // When the system source fails, the run-time generator supplies both words.
    if (!platform::systemRandomBytes(values, sizeof values)) {
        values[0] = runtimeRandomWord();
        values[1] = runtimeRandomWord();
    }
    return storageKey(values[0], values[1]);
}

bool StoreFile::uploadImages(const String& imagefile1, const String& imagefile2, String& url1, String& url2,
                             const String& date) {
    if (!attemptUploadImage(imagefile1, url1, date)) return false;
    return attemptUploadImage(imagefile2, url2, date);
}

bool StoreFile::attemptUploadImage(const String& file, String& url, const String& date) {
    const unsigned n = numHosts();
    // An odd word count leaves a host without its path, so nothing is tried.
    if (n == 0 || m_instructions.size() % 2 != 0) return false;
    // The walk wraps around, e.g. 3 pairs with r 2 are tried in the order 2, 0, 1.
    const unsigned r = static_cast<unsigned>(math::random()) % n;
    for (unsigned i = 0; i < n; ++i) {
        const unsigned u = (r + i) % n;
        // A pair that cannot be sent is reported but never tried, and the walk goes on.
        if (!network::isSendableWord(host(u)) || !network::isSendableWord(path(u))) {
            reportFailure(host(u), path(u));
            continue;
        }
        if (host(u).compare(u"s3") == 1) {
            // A storage failure only moves on to the next pair; it never stops the walk.
            if (uploadToStorage(u, file, url, date)) return true;
            reportFailure(host(u), path(u));
            continue;
        }
        bool stop = false;
        if (uploadToWebStore(u, file, url, stop)) return true;
        reportFailure(host(u), path(u));
        // A web store host that cannot be reached ends this picture's upload.
        if (stop) return false;
    }
    // Every pair failed or was skipped.
    return false;
}

bool StoreFile::uploadToStorage(unsigned pair, const String& file, String& url, const String& date) {
    const String key = storageKey();
    network::S3 storage(maxStorageBytes);
    // The pair's path names the bucket. The object is stored readable by everyone under the new
    // key.
    if (!storage.putFile(file, path(pair), key, u"mime/jpeg", true, date)) return false;
    // The address is the http scheme, then the endpoint, the bucket and the key joined by slashes.
    url = u"http://" + postcard::serviceSetting(postcard::ServiceSetting::StorageEndpoint) + u"/" + path(pair) +
          u"/" + key;
    return true;
}

bool StoreFile::uploadToWebStore(unsigned pair, const String& file, String& url, bool& stop) {
    const file::BufferBinary picture(file);
    // A picture that cannot be read or is empty fails this pair without any traffic and without
    // setting stop, so the next pair is tried.
    if (!picture.isValid() || picture.numBytes() == 0) return false;

    network::HttpConnection connection;
    // Only a failed connect sets stop; every later failure leaves it as it was.
    if (!connection.connect(host(pair))) {
        stop = true;
        return false;
    }
    // The Base64 text is URL-encoded as the form field data; the query gives the host the
    // extension and the encoding.
    const String body = u"data=" + network::urlEncode(crypto::Base64::encode(picture.firstByte(), picture.numBytes()));
    container::Vector<String> headers;
    headers.put(u"From: " + postcard::serviceSetting(postcard::ServiceSetting::Mailbox));
    headers.put(String(u"Content-Type: application/x-www-form-urlencoded"));
    container::Vector<char> request;
    network::framePostRequest(host(pair), path(pair) + u"?extension=jpg&encoding=base64", headers, body, request);
    container::Vector<char> reply;
    if (!connection.exchange(request, reply)) return false;
    int code = 0;
    int statusClass = 0;
    network::parseHttpStatus(reply, code, statusClass);
    if (statusClass != 200) return false;

    String text;
    text.convertFromASCII(reply);
    // The address is everything after the response tag to the end of the reply. A missing tag, or
    // nothing after it, fails the pair.
    const int tag = text.indexOf(network::responseTag);
    if (tag < 0) return false;
    const unsigned start = static_cast<unsigned>(tag) + network::responseTagLength;
    if (start >= text.numChars()) return false;
    url = String(text.text() + start, text.numChars() - start);
    return true;
}

bool StoreFile::reportFailure(const String& host, const String& path) {
    // Host and path are URL-encoded so the report's query string keeps its shape.
    return ServerRequest::reportToServer(u"storeFileFailed.pl",
                                         u"host=" + network::urlEncode(host) + u"&path=" + network::urlEncode(path));
}
