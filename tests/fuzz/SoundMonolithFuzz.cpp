// The table of the sound monolith from any file, then the sounds of a few names
// decoded from their windows as a sound buffer would (without a device): the
// seeds name their sounds "tone", "stereo" and the empty name.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzSupport.h"
#include "audio/FileWindow.h"
#include "audio/Library.h"
#include "audio/SoundDecoding.h"
#include "misc/Symbol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("sounds.dat");
    static const Symbol names[] = {Symbol(u"tone"), Symbol(u"stereo"), Symbol::empty()};
    file.write(data, size);
    audio::Library library(nullptr);
    if (!library.loadMonolith(file.path())) return 0;
    for (const Symbol& name : names) {
        audio::FileWindow window = library.monolithWindow(name);
        if (!window.file() || !window.seekStart()) continue;
        unsigned char magic[4] = {};
        const bool ogg = std::fread(magic, 1, 4, window.file()) == 4 && magic[0] == 'O' && magic[1] == 'g' &&
                         magic[2] == 'g' && magic[3] == 'S';
        if (!window.seekStart()) continue;
        audio::DecodedSound sound;
        String error;
        if (ogg)
            audio::decodeOgg(window, sound, error);
        else
            audio::decodeWAV(window, sound, error);
    }
    return 0;
}
