#pragma once
// Running a definition list: a script file that leaves an array of
// dictionaries (the sound list, "/config/soundscapes.!", "/config/music.!"),
// run through the framework's script manager.

#include "bang/Array.h"
#include "string/XString.h"

namespace audio {

// The array the file leaves. False, with one log line naming the reader, when
// there is no framework script manager or the file leaves something else.
bool runListScript(const String& path, bang::Array& result, const char16_t* reader);

}  // namespace audio
