// Rich-text markup from any text (UTF-16 after a byte-order mark, otherwise one
// character per byte): the reader builds the tree through the asset database
// that the game registers (its font factory holds a font "font"; its script
// manager runs the attributes), a rich text lays it out with and without a
// wrap width, in each alignment, draws it on a canvas without a device while
// revealing it, and frees it.

#include <cstddef>
#include <cstdint>

#include "FuzzFonts.h"
#include "FuzzSupport.h"
#include "bang/FrameworkStartUp.h"
#include "bang/ScriptManager.h"
#include "container/Vector.h"
#include "text/Reveal.h"
#include "text/RichText.h"
#include "text/RichTextNodes.h"
#include "text/RichTextParser.h"
#include "video/DirectXCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool answered = (fuzzing::answerMessageBoxes(), true);
    (void)answered;
    static bang::FrameworkStartUp startUp(false);
    static const bool fonts = (fuzzing::addFuzzFont(startUp.database()), true);
    (void)fonts;
    static video::DirectXCanvas canvas;

    const String markup = fuzzing::textFromBytes(data, size);
    container::Vector<String> errors;
    delete text::richText::parse(markup, &errors);

    text::RichText rich;
    rich.setReveal(new text::Reveal());
    rich.setText(markup);
    for (std::int32_t alignment = 0; alignment < 3; ++alignment) {
        rich.setAlignment(alignment);
        rich.setWrapWidth(alignment == 0 ? -1.0f : 60.0f * static_cast<float>(alignment));
        rich.update(0.3f);
        rich.render(canvas);
        canvas.flushBatch();
    }
    (void)rich.bounds();
    rich.finishReveal();
    rich.render(canvas);
    canvas.flushBatch();
    startUp.scriptManager().removeHalted();
    return 0;
}
