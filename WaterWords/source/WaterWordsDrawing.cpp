/*
 * Draws named resources on a canvas at a 2D point: pictures, textures, posed skeletons and single
 * letters. Each helper looks up its resource in the database returned by db() and draws nothing
 * when the lookup yields null. Each call builds a temporary drawable. skeleton brackets its
 * drawing with pushMatrix/popMatrix and letter with pushColor/popColor, so their translation,
 * scale and tint do not reach later drawing.
 */
#include "WaterWords/source/WaterWordsDrawing.h"

#include <algorithm>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace waterWords::drawing {

void billboard(video::Canvas& canvas, Symbol name, const math::Vector2D& at, const math::Vector2D& scale,
               const math::Vector2D* size, float degrees, const Color& color) {
    KorveldDatabase* database = db();
    if (!database) return;
    Billboard2D picture(database, name);
    picture.setPosition(at);
    if (size) picture.setSize(*size);
    picture.setInitialScale(scale);
    // billboard sets rotation and colour only when they differ from no rotation and opaque white;
    // texture below always sets both.
    if (degrees != 0.0f) picture.setInitialRotation(degrees);
    if (color != Color(1.0f, 1.0f, 1.0f, 1.0f)) picture.setInitialColor(color);
    picture.render(canvas);
}

void texture(video::Canvas& canvas, Symbol name, const math::Vector2D& at, const math::Vector2D* size,
             const math::Vector2D& scale, float degrees, const Color& color) {
    KorveldDatabase* database = db();
    if (!database) return;
    // This looks up a texture by name in the texture manager, where billboard looks up a named
    // picture in the database.
    Billboard2D picture(database->textureManager()->texture(name));
    picture.setPosition(at);
    if (size) picture.setSize(*size);
    picture.setInitialScale(scale);
    picture.setInitialRotation(degrees);
    picture.setInitialColor(color);
    picture.render(canvas);
}

void skeleton(video::Canvas& canvas, Symbol name, const math::Vector2D& at, float time, const math::Vector2D& scale) {
    KorveldDatabase* database = db();
    if (!database) return;
    animation::Skeleton* shown = database->skeletonManager()->skeleton(name);
    if (!shown) return;
    canvas.pushMatrix();
    canvas.translateVector2D(at);
    // Scaling is applied only when it differs from 1, inside the pushed matrix.
    if (scale.x != 1.0f || scale.y != 1.0f) canvas.scaleXY(scale.x, scale.y);
    // The time passed by callers is the time spent in their current state, so the animation plays
    // from its start each time the state changes.
    shown->pose(time);
    shown->render(canvas);
    canvas.popMatrix();
}

void character(video::Canvas& canvas, char16_t letter, const math::Vector2D& at, Symbol font, const Color& color,
               float scale) {
    text::FormattedText shown(db(), font);
    shown.setText(String(&letter, 1));
    shown.setPosition(at);
    shown.setColor(color);
    // The uniform scale is set only when it is not 1.
    if (scale != 1.0f) shown.style().setScale(math::Vector2D(scale, scale));
    shown.render(canvas);
}

void letter(video::Canvas& canvas, char16_t letter, const math::Vector2D& at, Symbol font, const Color& color,
            const char16_t* reader) {
    KorveldDatabase* database = db();
    if (!database) return;
    const Font* shown = database->fontFactory()->fontForReader(font, reader);
    if (!shown) return;
    // A negative advance is clamped to 0. Example: an advance of 20 and a height of 30 at (100,
    // 100) draw from (90, 85), centring the letter on the point.
    const float advance = std::max(shown->characterAdvance(letter), 0.0f);
    canvas.pushColor();
    canvas.multiplyColor(color);
    shown->drawString(String(&letter, 1), canvas, math::Vector2D(1.0f, 1.0f),
                      math::Vector2D(at.x - advance * 0.5f, at.y - shown->height() * 0.5f), true);
    canvas.popColor();
}

float skeletonDuration(Symbol name) {
    KorveldDatabase* database = db();
    if (!database) return 0.0f;
    animation::Skeleton* shown = database->skeletonManager()->skeleton(name);
    // A missing database or skeleton gives a duration of 0.
    return shown ? shown->duration() : 0.0f;
}

}  // namespace waterWords::drawing
