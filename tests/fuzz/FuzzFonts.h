#pragma once
// A font for the fuzz targets that lay text out and draw it: printable
// characters 10 wide and 20 high on the texture manager's placeholder, filed
// as the default font "font" of the database's font factory.

#include "bang/KorveldDatabase.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "texture/TextureManager.h"

namespace fuzzing {

inline void addFuzzFont(KorveldDatabase& database) {
    auto* font = new Font();
    font->setName(Symbol(u"font"));
    font->setSpacing(1.0f);
    font->setAscent(16.0f);
    font->setStrikeoutHeight(6.0f);
    Texture* texture = database.textureManager()->texture(Symbol(u"fuzzGlyphs"));
    for (unsigned code = 33; code < 127; ++code)
        font->addGlyph(code, texture, 0.0f, 1.0f, 0.0f, 1.0f, math::Vector2D(10.0f, 20.0f), math::Vector2D(1.0f, 1.0f),
                       math::Vector2D(0.0f, 0.0f));
    database.fontFactory()->addFont(font);
}

}  // namespace fuzzing
