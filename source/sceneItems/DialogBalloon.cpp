#include "sceneItems/DialogBalloon.h"

#include <algorithm>

#include "bang/KorveldDatabase.h"
#include "billboard/Quad3D.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace video {

namespace {

constexpr float BALLOON_CORNER = 32.0f;
constexpr float BALLOON_MINIMUM = 64.0f;
// How far the tail stands off the centre piece, and how far it keeps from the
// corners along its side.
constexpr float TAIL_OFFSET = 20.0f;
constexpr float TAIL_MARGIN = 5.0f;

struct BalloonPiece {
    const char16_t* texture;
    int left, right, bottom, top;   // indexes of the column and row edges
};

constexpr BalloonPiece BALLOON_PIECES[9] = {
    {u"dialogNW", 0, 1, 2, 3},     {u"dialogN", 1, 2, 2, 3}, {u"dialogNE", 2, 3, 2, 3},
    {u"dialogW", 0, 1, 1, 2},      {u"dialogCenter", 1, 2, 1, 2},
    {u"dialogE", 2, 3, 1, 2},      {u"dialogSW", 0, 1, 0, 1}, {u"dialogS", 1, 2, 0, 1},
    {u"dialogSE", 2, 3, 0, 1},
};

void drawBalloonTail(Canvas& canvas, int side, float t, const math::Vector2D& centre, const float x[4],
                     const float y[4]) {
    // No tail: not even its picture is looked up.
    if (side == DIALOG_TAIL_NONE) return;
    const float alongY = y[1] + TAIL_MARGIN + (y[2] - TAIL_MARGIN - (y[1] + TAIL_MARGIN)) * t;
    const float alongX = x[1] + TAIL_MARGIN + (x[2] - TAIL_MARGIN - (x[1] + TAIL_MARGIN)) * t;
    Billboard2D tail(db(), Symbol(u"dialogTail"));
    std::uint8_t flip = 0;
    switch (side) {
        case DIALOG_TAIL_LEFT:
            tail.setPosition(x[1] - TAIL_OFFSET, alongY);
            if (t < 0.5f) flip |= Billboard::FLIP_HORIZONTAL;
            tail.setInitialRotation(90.0f);
            break;
        case DIALOG_TAIL_RIGHT:
            tail.setPosition(x[2] + TAIL_OFFSET, alongY);
            if (t > 0.5f) flip |= Billboard::FLIP_HORIZONTAL;
            tail.setInitialRotation(-90.0f);
            break;
        case DIALOG_TAIL_BOTTOM:
            tail.setPosition(alongX, y[1] - TAIL_OFFSET);
            if (t > 0.5f) flip |= Billboard::FLIP_HORIZONTAL;
            break;
        case DIALOG_TAIL_TOP:
            tail.setPosition(alongX, y[2] + TAIL_OFFSET);
            flip |= Billboard::FLIP_VERTICAL;
            if (t > 0.5f) flip |= Billboard::FLIP_HORIZONTAL;
            break;
        default:
            // A side that is none of the four: the picture as it is, in the middle.
            tail.setPosition(centre.x, centre.y);
            break;
    }
    tail.setFlip(flip);
    tail.render(canvas);
}

}  // namespace

int dialogTailSideFromName(Symbol name) {
    static const Symbol names[5] = {Symbol(u"left"), Symbol(u"right"), Symbol(u"bottom"), Symbol(u"top"),
                                    Symbol(u"none")};
    for (int i = 0; i < 5; ++i)
        if (name == names[i]) return i;
    return DIALOG_TAIL_UNKNOWN;
}

void drawDialogBalloon(Canvas& canvas, const Color& color, const math::Vector2D& centre, const math::Vector2D& size,
                       int side, float position) {
    const float w = std::max(size.x, BALLOON_MINIMUM);
    const float h = std::max(size.y, BALLOON_MINIMUM);
    float x[4], y[4];
    x[0] = centre.x - w / 2;
    x[1] = x[0] + BALLOON_CORNER;
    x[3] = centre.x + w / 2;
    x[2] = x[3] - BALLOON_CORNER;
    y[0] = centre.y - h / 2;
    y[1] = y[0] + BALLOON_CORNER;
    y[3] = centre.y + h / 2;
    y[2] = y[3] - BALLOON_CORNER;

    KorveldDatabase* database = db();
    Quad3D quad;
    RenderSettings& settings = quad.renderSettings();
    settings.m_depthTest = false;
    settings.m_depthWrite = false;
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_color = color;
    for (const BalloonPiece& piece : BALLOON_PIECES) {
        Texture* texture = database ? database->textureManager()->texture(Symbol(piece.texture)) : nullptr;
        // The pieces meet edge to edge. Sampled beyond its edge, a piece
        // repeated its opposite side (an outline) as a thin line along every
        // seam, wherever the balloon did not sit on whole pixels: its pictures
        // end at their edges.
        if (TextureSimple* picture = texture ? texture->simpleTexture() : nullptr)
            picture->setWrap(Texture::WRAP_CLAMP_TO_EDGE);
        settings.m_texture = texture;
        const float left = x[piece.left], right = x[piece.right];
        const float bottom = y[piece.bottom], top = y[piece.top];
        quad.vertex(0).set(left, top, 0.0f);
        quad.vertex(1).set(left, bottom, 0.0f);
        quad.vertex(2).set(right, bottom, 0.0f);
        quad.vertex(3).set(right, top, 0.0f);
        quad.render(canvas);
    }
    drawBalloonTail(canvas, side, position, centre, x, y);
}

}  // namespace video
