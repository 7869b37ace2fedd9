#pragma once
// Small drawing helpers the word game's pieces share: pictures, skeletons and
// single characters drawn in window pixels with the asset database. Each
// draws nothing without the database.

#include "bang/KorveldDatabase.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace waterWords::drawing {

// A copy of the asset database's 2D billboard of the name at the point.
void billboard(video::Canvas& canvas, Symbol name, const math::Vector2D& at, const math::Vector2D& scale,
               const math::Vector2D* size = nullptr, float degrees = 0.0f,
               const Color& color = Color(1.0f, 1.0f, 1.0f, 1.0f));
// The whole texture of the name as a 2D billboard.
void texture(video::Canvas& canvas, Symbol name, const math::Vector2D& at, const math::Vector2D* size,
             const math::Vector2D& scale, float degrees, const Color& color);
// The skeleton of the name posed at the time, its origin on the point, scaled.
void skeleton(video::Canvas& canvas, Symbol name, const math::Vector2D& at, float time,
              const math::Vector2D& scale = math::Vector2D(1.0f, 1.0f));
// One character as a text of the font, centred on the point.
void character(video::Canvas& canvas, char16_t letter, const math::Vector2D& at, Symbol font, const Color& color,
               float scale = 1.0f);
// One character in the font, its advance and the font's height centred on the point.
void letter(video::Canvas& canvas, char16_t letter, const math::Vector2D& at, Symbol font, const Color& color,
            const char16_t* reader);
// The length of the skeleton's animation; 0 without the database.
float skeletonDuration(Symbol name);

}  // namespace waterWords::drawing
