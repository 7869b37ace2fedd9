#pragma once
// Stand-ins for the assets a test draws with, filed with the asset database
// under the names the code asks for: a white texture, a picture on one, a
// font whose every glyph has one size.

#include <memory>
#include <string>

#include "bang/KorveldDatabase.h"
#include "surface/Surface.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace testing_support {

// A white texture of the name, `size` pixels square.
inline Texture* addWhiteTexture(KorveldDatabase* database, const char16_t* name, unsigned size = 16) {
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(size, size, surface::RGBA8888);
    pixels->fill(255, 255, 255, 255);
    auto* texture = new TextureSimple(database, Symbol(name), std::move(pixels));
    database->textureManager()->add(texture);
    return texture;
}

// A picture (billboard) of the name, `width` by `height`, on a white texture
// of its own name.
inline Billboard2D* addWhitePicture(KorveldDatabase* database, const char16_t* name, float width, float height,
                                    unsigned textureSize = 16) {
    auto* picture = new Billboard2D(addWhiteTexture(database, name, textureSize));
    picture->setSize(math::Vector2D(width, height));
    database->billboard2DManager()->add(Symbol(name), picture);
    return picture;
}

// A font of the name whose glyphs 33 to 126 are 10 by 20 with an ascent of
// 16, on a white texture of the name followed by "Glyphs".
inline Font* addBlockFont(KorveldDatabase* database, const char16_t* name) {
    Texture* glyphs = addWhiteTexture(database, (std::u16string(name) + u"Glyphs").c_str());
    auto* font = new Font();
    font->setName(Symbol(name));
    for (unsigned code = 33; code < 127; ++code)
        font->addGlyph(code, glyphs, code / 128.0f, (code + 1) / 128.0f, 0.0f, 1.0f, math::Vector2D(10.0f, 20.0f),
                       math::Vector2D(1.0f, 1.0f), math::Vector2D(0.0f, 0.0f));
    font->setAscent(16.0f);
    database->fontFactory()->addFont(font);
    return font;
}

}  // namespace testing_support
