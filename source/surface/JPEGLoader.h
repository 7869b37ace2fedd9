#pragma once
// Reading and writing JPEG files with libjpeg.
//
// Colour pictures always decode as "rgb888" and alpha pictures as one grey
// channel, whatever components the file stores. A damaged or cut-off file never
// ends the program: the library's message goes to standard error and the call
// fails, leaving the surface as it was. Warnings about corrupt or missing data
// (the library would pad a cut file and go on) count as failures too.
//
// Pictures may lie anywhere in an open file: each is read from its offset to its
// end-of-image marker, so pictures stored back to back need no lengths.

#include <cstdint>
#include <cstdio>

class String;

namespace surface {

class Surface;

class JPEGLoader {
public:
    static bool loadJPEG(const String& path, Surface& surface);
    // One picture from the file's current position.
    static bool decodeJPEG(std::FILE* file, Surface& surface);

    // The surface must be "rgb888". With greyscale the file holds luminance only.
    static bool saveJPEG(const String& path, const Surface& surface, int quality, bool greyscale);
    static bool encodeJPEG(std::FILE* file, const Surface& surface, int quality, bool greyscale);

    // The size and the format loadJPEG would give ("rgb888"), from the header.
    static bool readJPEGInfo(const String& path, std::uint32_t& width, std::uint32_t& height, std::uint32_t& format);

    // One "rgba8888" surface from a colour JPEG and a greyscale alpha JPEG of the
    // same size. Differing sizes are reported as a warning.
    static bool loadJPEGPair(const String& colourPath, const String& alphaPath, Surface& surface);

    enum PairResult {
        PAIR_LOADED,
        PAIR_SIZES_DIFFER,
        PAIR_FAILED,
    };
    // The colour picture at colourOffset of colourFile and the alpha picture at
    // alphaOffset of alphaFile (offsets from the start of each file). The surface
    // is set only when the pair loaded.
    static PairResult decodeJPEGPair(std::FILE* colourFile, long colourOffset, std::FILE* alphaFile, long alphaOffset,
                                     Surface& surface);
    // Both pictures at the start of their files; true when the pair loaded.
    static bool loadJPEGPair(std::FILE* colourFile, std::FILE* alphaFile, Surface& surface);
    // Both pictures in one file (the texture monolith); true when the pair loaded.
    static bool loadJPEGPairAt(std::FILE* file, long colourOffset, long alphaOffset, Surface& surface);
};

}  // namespace surface
