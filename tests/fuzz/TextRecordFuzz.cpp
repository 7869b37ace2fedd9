// Text-style and rich-text records from any file, read by the asset database
// that the game registers (its font factory holds a font "font"; its script
// manager runs the markup's attributes): the bytes are read as a run of
// text-style records, then again as one formatted text and as one rich text.
// Each style and text read is then measured, drawn on a canvas without a
// device, updated, written back and freed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzFonts.h"
#include "FuzzSupport.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "file/BufferBinary.h"
#include "text/FormattedText.h"
#include "text/Reveal.h"
#include "text/RichText.h"
#include "text/TextStyle.h"
#include "video/DirectXCanvas.h"

namespace {

template <class Writer>
void writeBack(std::size_t size, const Writer& write) {
    std::vector<char> written(size + 4096);
    if (std::FILE* out = fmemopen(written.data(), written.size(), "wb")) {
        write(out);
        std::fclose(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("records.bin");
    static const bool answered = (fuzzing::answerMessageBoxes(), true);
    (void)answered;
    static bang::FrameworkStartUp startUp(false);
    static const bool fonts = (fuzzing::addFuzzFont(startUp.database()), true);
    (void)fonts;
    static video::DirectXCanvas canvas;
    KorveldDatabase* database = &startUp.database();
    file.write(data, size);
    file::BufferBinary buffer(file.path());
    if (!buffer.isValid()) return 0;

    const String sample(u"Fuzzy text 42");
    for (unsigned count = 0; !buffer.atEnd() && count < 64; ++count) {
        text::TextStyle style;
        if (!style.deserialize(database, buffer)) break;
        (void)style.width(sample);
        (void)style.bounds(sample, math::Vector2D(5.0f, 5.0f));
        style.draw(canvas, sample, 0.75f);
        style.drawLines(canvas, String(u"one\ntwo"));
        canvas.flushBatch();
        writeBack(size, [&](std::FILE* out) { return style.serialize(out); });
    }

    buffer.rewind();
    {
        text::FormattedText formatted;
        if (formatted.deserialize(database, buffer)) {
            formatted.setPosition(math::Vector2D(100.0f, 100.0f));
            formatted.update(0.25f);
            formatted.render(canvas);
            (void)formatted.bounds();
            (void)formatted.clampToScreen(10.0f, 10.0f);
            formatted.fitWidth(50.0f, true);
            formatted.render(canvas);
            canvas.flushBatch();
            writeBack(size, [&](std::FILE* out) { return formatted.serialize(out); });
        }
    }

    buffer.rewind();
    {
        text::RichText rich;
        if (rich.deserialize(database, buffer)) {
            rich.setReveal(new text::Reveal());
            rich.update(0.5f);
            rich.render(canvas);
            (void)rich.bounds();
            (void)rich.isRevealing();
            rich.finishReveal();
            rich.setWrapWidth(120.0f);
            rich.render(canvas);
            canvas.flushBatch();
            writeBack(size, [&](std::FILE* out) { return rich.serialize(out); });
        }
    }
    // The attributes' finished processes.
    startUp.scriptManager().removeHalted();
    return 0;
}
