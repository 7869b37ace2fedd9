// The compiled font list from any file: a font factory reads the records to
// the end of the bytes (textures come from the asset database, placeholders for
// names it lacks); every font it kept then measures and draws strings (snapped
// and not, partly shown, scaled, in fixed width, animated, with another font's
// glyphs) on a canvas without a device, is written back and freed with the
// factory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "file/BufferBinary.h"
#include "misc/Symbol.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "video/AnimationDefinition.h"
#include "video/DirectXCanvas.h"
#include "video/TextAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("fonts.bin");
    static const bool answered = (fuzzing::answerMessageBoxes(), true);
    (void)answered;
    static bang::FrameworkStartUp startUp(false);
    static video::DirectXCanvas canvas;
    file.write(data, size);
    file::BufferBinary buffer(file.path());
    if (!buffer.isValid()) return 0;

    FontFactory factory(&startUp.database());
    factory.deserialize(buffer);

    const String sample(u"The quick brown fox, 0123 ~ \u00e9\u0121\u0400\t!");
    text::TextAnimation wave;
    wave.slope = 0.25f;
    wave.characterDelay = 0.1f;
    wave.setAnimation(new animation::AnimationDefinition());
    container::Vector<Symbol> names;
    factory.names(names, String(u""));
    Font* previous = nullptr;
    for (Symbol name : names) {
        Font* font = factory.findFont(name);
        if (!font) continue;
        (void)font->stringWidth(sample);
        (void)font->stringWidth(sample, true, 12.0f);
        for (unsigned code = 0; code < 300; code += 7) (void)font->characterAdvance(code);
        font->drawString(sample, canvas, math::Vector2D(1.0f, 1.0f), math::Vector2D(10.4f, 20.6f), true);
        font->drawText(sample, canvas, math::Vector2D(2.0f, 0.5f), math::Vector2D(-3.0f, 7.0f), false, 0.5f,
                       previous ? *previous : *font, &wave, video::RenderState::BLEND_ADDITIVE, true, 9.0f);
        canvas.flushBatch();

        std::vector<char> written(size + 4096);
        if (std::FILE* out = fmemopen(written.data(), written.size(), "wb")) {
            font->serialize(out);
            std::fclose(out);
        }
        previous = font;
    }
    factory.removeFont(Symbol(u"font"));
    return 0;
}
