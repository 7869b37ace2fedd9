// Billboard records from any file: a run of 3D billboard records, then the same
// bytes as a run of 2D billboard records, each read by an asset database of its
// own (prototypes and textures are looked up there and come out as
// placeholders).

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "file/BufferBinary.h"
#include "misc/Symbol.h"
#include "video/Billboard2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("billboards.bin");
    static const bool answered = (fuzzing::answerMessageBoxes(), true);
    (void)answered;
    file.write(data, size);
    file::BufferBinary buffer(file.path());
    if (!buffer.isValid()) return 0;

    {
        KorveldDatabase database(Symbol(u"fuzz"), String(u""));
        while (!buffer.atEnd()) {
            Billboard3D billboard;
            if (!billboard.deserialize(&database, buffer)) break;
        }
    }
    buffer.rewind();
    {
        KorveldDatabase database(Symbol(u"fuzz"), String(u""));
        while (!buffer.atEnd()) {
            Billboard2D billboard;
            if (!billboard.deserialize(&database, buffer)) break;
        }
    }
    return 0;
}
