#pragma once
// Registry values read and written as script values. The two roots stand for the
// platform's two registry stores: the machine-wide one and the per-user one.
//
// Windows value semantics: a string value (REG_SZ) reads as a string token of
// its text up to the first zero character, a 32-bit number (REG_DWORD) as a
// number token of its value taken as signed; values of any other type are
// refused. Only number tokens (written as REG_DWORD, truncated toward zero) and
// string tokens (REG_SZ, with the terminator) can be written.

#include "bang/Token.h"
#include "string/XString.h"

namespace windows {

enum RootKey { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

class RegistryKey {
public:
    // False (the token unchanged) when the key or value is missing, the value
    // is longer than the 16,000-byte value buffer or of another type.
    static bool get(RootKey root, const String& keyName, const String& valueName, bang::Token& value);
    // Creates the key path when missing. False (nothing written) for a token
    // that is neither a number nor a string, or when the store cannot be written.
    static bool set(RootKey root, const String& keyName, const String& valueName, const bang::Token& value);
};

// The size of the shared value buffer, in bytes.
constexpr unsigned REGISTRY_BUFFER_SIZE = 16000;

// The process-wide value buffer every read goes through, allocated on first use.
unsigned char* registryBuffer();
// Frees the shared buffer; the next read allocates it again.
void releaseRegistryBuffer();

}  // namespace windows
