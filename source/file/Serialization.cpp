/*
 * Implements each primitive with one fwrite or fread of the value's own bytes, or with one
 * BufferBinary read. Three templates share the failure path, which logs the function and an
 * expression text and answers false. bool alone is handled separately, as a single 0 or 1 byte. A
 * read value reaches the caller only after the whole read succeeds.
 */
#include "file/Serialization.h"

#include <bit>
#include <cstring>

#include "misc/Log.h"

static_assert(std::endian::native == std::endian::little,
              "the binary primitives write values as they lie in memory: a big-endian host must swap bytes");

namespace file {

namespace {

// These are the expression texts named in the log lines, not code that runs.
const char16_t* const WRITE_BYTE = u"fwrite( &byte, sizeof( byte ), 1, file ) == 1";
const char16_t* const WRITE_VALUE = u"fwrite( &value, sizeof( value ), 1, file ) == 1";
const char16_t* const BUFFER_BYTE = u"buffer.getByte( byte )";
const char16_t* const BUFFER_VALUE = u"buffer.readBytes( &value, sizeof( value ) )";
const char16_t* const STREAM_BYTE = u"fread( (void*) &byte, sizeof( byte ), 1, file ) == 1";
const char16_t* const STREAM_VALUE = u"fread( (void*) &value, sizeof( value ), 1, file ) == 1";

template <class T>
bool writeValue(T value, std::FILE* file, const char16_t* function) {
    // A null stream counts as a failed write and is logged like one.
    if (!file || std::fwrite(&value, sizeof(value), 1, file) != 1) {
        reportFailedTransfer(function, WRITE_VALUE);
        return false;
    }
    return true;
}

template <class T>
bool readValue(T& value, BufferBinary& buffer, const char16_t* function) {
    T read;
    if (!buffer.readBytes(&read, sizeof(read))) {
        reportFailedTransfer(function, BUFFER_VALUE);
        return false;
    }
    value = read;
    return true;
}

template <class T>
bool readValue(T& value, std::FILE* file, const char16_t* function) {
    T read;
    // Nothing restores the stream's position after a short read, so, unlike the buffer form, the
    // stream may have moved past some bytes.
    if (!file || std::fread(&read, sizeof(read), 1, file) != 1) {
        reportFailedTransfer(function, STREAM_VALUE);
        return false;
    }
    value = read;
    return true;
}

}  // namespace

void reportFailedTransfer(const char16_t* function, const char16_t* expression) {
    logReportf(u"%s: check failed: %s", function, expression);
}

bool serializeBool(bool value, std::FILE* file) {
    // Any true value is written as 1, so a stored byte 0x02 reads back as true and is written
    // again as 0x01.
    const unsigned char byte = value ? 1 : 0;
    if (!file || std::fwrite(&byte, sizeof(byte), 1, file) != 1) {
        reportFailedTransfer(u"file::serializeBool", WRITE_BYTE);
        return false;
    }
    return true;
}

// A char is written as its single byte, whatever its signedness.
bool serializeChar(char value, std::FILE* file) { return writeValue(value, file, u"file::serializeChar"); }
bool serializeUChar(unsigned char value, std::FILE* file) { return writeValue(value, file, u"file::serializeUChar"); }
bool serializeShort(short value, std::FILE* file) { return writeValue(value, file, u"file::serializeShort"); }
bool serializeUShort(unsigned short value, std::FILE* file) {
    return writeValue(value, file, u"file::serializeUShort");
}
bool serializeInt(int value, std::FILE* file) { return writeValue(value, file, u"file::serializeInt"); }
bool serializeUInt(unsigned int value, std::FILE* file) { return writeValue(value, file, u"file::serializeUInt"); }
// The float's four bytes go out as they lie in memory, and the static_assert above guarantees that
// order is little-endian.
bool serializeFloat(float value, std::FILE* file) { return writeValue(value, file, u"file::serializeFloat"); }

bool deserializeBool(bool& value, BufferBinary& buffer) {
    unsigned char byte = 0;
    // byte stays 0 when the read fails, which is why value is assigned even then: a failed read
    // gives false.
    const bool ok = buffer.getByte(byte);
    if (!ok) reportFailedTransfer(u"file::deserializeBool", BUFFER_BYTE);
    value = byte != 0;
    return ok;
}

// Each reader passes its own name, so the log line points at the primitive that ran short.
bool deserializeChar(char& value, BufferBinary& buffer) { return readValue(value, buffer, u"file::deserializeChar"); }
bool deserializeUChar(unsigned char& value, BufferBinary& buffer) {
    return readValue(value, buffer, u"file::deserializeUChar");
}
bool deserializeShort(short& value, BufferBinary& buffer) {
    return readValue(value, buffer, u"file::deserializeShort");
}
bool deserializeUShort(unsigned short& value, BufferBinary& buffer) {
    return readValue(value, buffer, u"file::deserializeUShort");
}
bool deserializeInt(int& value, BufferBinary& buffer) { return readValue(value, buffer, u"file::deserializeInt"); }
bool deserializeUInt(unsigned int& value, BufferBinary& buffer) {
    return readValue(value, buffer, u"file::deserializeUInt");
}
bool deserializeFloat(float& value, BufferBinary& buffer) {
    return readValue(value, buffer, u"file::deserializeFloat");
}

bool deserializeBool(bool& value, std::FILE* file) {
    unsigned char byte = 0;
    // A null stream reads like an empty one: the result is false, logged, and the value is false.
    const bool ok = file && std::fread(&byte, sizeof(byte), 1, file) == 1;
    if (!ok) reportFailedTransfer(u"file::deserializeBool", STREAM_BYTE);
    value = byte != 0;
    return ok;
}

bool deserializeChar(char& value, std::FILE* file) { return readValue(value, file, u"file::deserializeChar"); }
bool deserializeUChar(unsigned char& value, std::FILE* file) {
    return readValue(value, file, u"file::deserializeUChar");
}
bool deserializeShort(short& value, std::FILE* file) { return readValue(value, file, u"file::deserializeShort"); }
bool deserializeUShort(unsigned short& value, std::FILE* file) {
    return readValue(value, file, u"file::deserializeUShort");
}
bool deserializeInt(int& value, std::FILE* file) { return readValue(value, file, u"file::deserializeInt"); }
bool deserializeUInt(unsigned int& value, std::FILE* file) {
    return readValue(value, file, u"file::deserializeUInt");
}
bool deserializeFloat(float& value, std::FILE* file) { return readValue(value, file, u"file::deserializeFloat"); }

}  // namespace file
