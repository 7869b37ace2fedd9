#pragma once
// The binary primitives every binary record of the system is made of: bool,
// char, unsigned char, short, unsigned short, int, unsigned int and float,
// written to a stream and read back from a file::BufferBinary or a stream.
//
// Encodings, with nothing between values (a record is the plain concatenation of
// its primitives in the order its writer writes them):
//   bool            1 byte, 1 for true and 0 for false; any non-zero byte reads true
//   char / uchar    1 byte
//   short / ushort  2 bytes, little-endian (two's complement for short)
//   int / uint      4 bytes, little-endian (two's complement for int)
//   float           4 bytes, the IEEE 754 single-precision bits, little-endian;
//                   NaN and infinities pass unchanged
//
// Every function answers whether its one transfer succeeded. A failure never
// ends the program: it writes one log line naming the function and the failed
// transfer and returns false. A reader checks the bytes that remain before it
// reads; on a shortfall the value is left unchanged (a bool reads false) and so
// is the buffer's position. Readers of records stop at the first false.

#include <cstdio>

#include "file/BufferBinary.h"

namespace file {

bool serializeBool(bool value, std::FILE* file);
bool serializeChar(char value, std::FILE* file);
bool serializeUChar(unsigned char value, std::FILE* file);
bool serializeShort(short value, std::FILE* file);
bool serializeUShort(unsigned short value, std::FILE* file);
bool serializeInt(int value, std::FILE* file);
bool serializeUInt(unsigned int value, std::FILE* file);
bool serializeFloat(float value, std::FILE* file);

bool deserializeBool(bool& value, BufferBinary& buffer);
bool deserializeChar(char& value, BufferBinary& buffer);
bool deserializeUChar(unsigned char& value, BufferBinary& buffer);
bool deserializeShort(short& value, BufferBinary& buffer);
bool deserializeUShort(unsigned short& value, BufferBinary& buffer);
bool deserializeInt(int& value, BufferBinary& buffer);
bool deserializeUInt(unsigned int& value, BufferBinary& buffer);
bool deserializeFloat(float& value, BufferBinary& buffer);

bool deserializeBool(bool& value, std::FILE* file);
bool deserializeChar(char& value, std::FILE* file);
bool deserializeUChar(unsigned char& value, std::FILE* file);
bool deserializeShort(short& value, std::FILE* file);
bool deserializeUShort(unsigned short& value, std::FILE* file);
bool deserializeInt(int& value, std::FILE* file);
bool deserializeUInt(unsigned int& value, std::FILE* file);
bool deserializeFloat(float& value, std::FILE* file);

// The log line of a failed transfer: "<function>: check failed: <expression>".
// The binary forms of other types report their own failures with it.
void reportFailedTransfer(const char16_t* function, const char16_t* expression);

}  // namespace file
