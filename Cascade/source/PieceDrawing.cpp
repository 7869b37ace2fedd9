/*
 * Draws cascade pieces as billboards and skeletons from the asset database. Piece::render chooses
 * the picture by kind: a lucite case holding the pickup's icon for special pieces, the sand
 * dollar, or a fruit cut from an atlas. It shrinks the picture while the piece pops and turns it
 * by the shake. It then lays the encasing block, the ice of each freeze level and the ring of a
 * fresh pop over it. Texture and skeleton names are interned once in a function-local table.
 * Without a database no ice is drawn and textures come back null.
 */
#include "Cascade/source/PieceDrawing.h"

#include <cmath>

#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/Piece.h"
#include "Cascade/source/PieceKinds.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"

namespace cascade {

namespace {

constexpr float PI = 3.14159265358979f;
const Color PIECE_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

// Where each fruit lies in the atlas "fruits1": left u, top v, right u,
// bottom v; colour 3 (bananas) has a texture of its own.
struct AtlasCut {
    float left, top, right, bottom;
};
// Indexed by colour 0 to 7. The entry for bananas is never read, because drawFruit keeps the whole
// "bananas" texture for that colour.
const AtlasCut FRUIT_CUTS[FRUIT_COLOURS] = {
    {0.0078f, 0.2617f, 0.2422f, 0.5195f}, {0.5156f, 0.0352f, 0.7344f, 0.2578f}, {0.7461f, 0.0078f, 0.9570f, 0.2539f},
    {0.0f, 0.0f, 1.0f, 1.0f},             {0.0391f, 0.0195f, 0.2734f, 0.2539f}, {0.2773f, 0.0039f, 0.5117f, 0.2500f},
    {0.7500f, 0.2852f, 0.9883f, 0.5234f}, {0.2656f, 0.2695f, 0.4805f, 0.5313f},
};
constexpr int BANANAS = 3;

// The ice layers of each level for "fullFreeze" 4, 5 and 6; -1 for none.
const int ICE_LAYERS[3][6][2] = {
    {{0, 2}, {1, 3}, {4, 5}, {6, 7}, {-1, -1}, {-1, -1}},
    {{0, -1}, {1, -1}, {2, 3}, {4, 5}, {6, 7}, {-1, -1}},
    {{0, -1}, {1, -1}, {2, 3}, {4, -1}, {5, 7}, {6, -1}},
};

// The skeleton "scale" units of the ice layers and the icons per board unit.
constexpr float ICE_SCALE = 0.023475f;
constexpr float ICON_SCALE = 0.010955f;

struct PieceArt {
    Symbol fruits{u"fruits1"};
    Symbol bananas{u"bananas"};
    Symbol sandDollar{u"sandDollarGold"};
    Symbol luciteBlack{u"luciteBlack"};
    Symbol luciteHighlight{u"luciteHighlight"};
    Symbol iceBlock{u"iceBlock"};
    Symbol iceball{u"iceball"};
    Symbol ring{u"ringThick"};
    Symbol icePieces[8] = {Symbol(u"icePiece0"), Symbol(u"icePiece1"), Symbol(u"icePiece2"), Symbol(u"icePiece3"),
                           Symbol(u"icePiece4"), Symbol(u"icePiece5"), Symbol(u"icePiece6"), Symbol(u"icePiece7")};
};

// Built on the first call, so the symbols are interned once and every later draw reuses them.
const PieceArt& pieceArt() {
    static const PieceArt names;
    return names;
}

// A billboard on the whole texture (its size unset).
Billboard3D pictureOf(Symbol texture) {
    Billboard3D picture;
    picture.setTexture(textureNamed(texture));
    // Clears any earlier cut so the picture covers the whole texture; drawFruit cuts it
    // afterwards.
    picture.resetTexCoords();
    return picture;
}

void drawFruit(video::Canvas& canvas, int colour, const math::Vector3D& at, float size, float angle) {
    // Colours outside the fruit range, including the sand dollar and no colour, draw nothing here.
    if (colour < 0 || colour >= FRUIT_COLOURS) return;
    Billboard3D fruit = pictureOf(colour == BANANAS ? pieceArt().bananas : pieceArt().fruits);
    if (colour != BANANAS) {
        const AtlasCut& cut = FRUIT_CUTS[colour];
        // The corners in order are top-left, bottom-left, bottom-right and top-right of the
        // fruit's cut.
        fruit.setTexCoord(0, math::Vector2D(cut.left, cut.top));
        fruit.setTexCoord(1, math::Vector2D(cut.left, cut.bottom));
        fruit.setTexCoord(2, math::Vector2D(cut.right, cut.bottom));
        fruit.setTexCoord(3, math::Vector2D(cut.right, cut.top));
    }
    fruit.setSize(math::Vector2D(size, size));
    fruit.setInitialRotation(angle);
    // The shadow comes first: the same fruit at 35% black, moved 0.1 units left and down. The
    // white fruit is then drawn over it at the true position.
    fruit.setInitialColor(Color(0.0f, 0.0f, 0.0f, 0.35f));
    fruit.setPosition(at - math::Vector3D(0.1f, 0.1f, 0.0f));
    canvas.drawBillboard3D(fruit);
    fruit.setInitialColor(PIECE_WHITE);
    fruit.setPosition(at);
    canvas.drawBillboard3D(fruit);
}

void drawIce(video::Canvas& canvas, const Piece& piece) {
    const int fullFreeze = engineOptions().fullFreeze;
    KorveldDatabase* database = db();
    if (!database) return;
    animation::SkeletonManager* skeletons = database->skeletonManager();
    // The newest level fades in over half a second of freeze time. A freezeTime of 0.2 gives alpha
    // 0.4, and from 0.5 on alpha is 1.
    const float alpha = piece.freezeTime / 0.5f < 1.0f ? piece.freezeTime / 0.5f : 1.0f;
    const int current = piece.freezeLevel;

    canvas.pushMatrix();
    canvas.translateVector3D(piece.position);
    // The ice sits 0.1 units below the piece's centre and is scaled from skeleton units to board
    // units.
    canvas.translate(0.0f, -0.1f, 0.0f);
    canvas.scaleXY(ICE_SCALE, ICE_SCALE);
    // Each level adds its own layers over those below it. For a "fullFreeze" of 5, level 3 draws
    // layers 0, 1, 2 and 3.
    for (int level = 1; level <= current; ++level) {
        int layers[2];
        const int count = iceLayersOfLevel(fullFreeze, level, layers);
        // Only the newest level fades; the levels beneath it are drawn at full strength.
        const bool fading = level == current && alpha < 1.0f;
        if (fading) {
            canvas.pushColor();
            canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha));
        }
        for (int i = 0; i < count; ++i) {
            animation::Skeleton* layer = skeletons->skeleton(pieceArt().icePieces[layers[i]]);
            // The layers are posed at time 0, so they are still pictures.
            layer->pose(0.0f);
            layer->render(canvas);
        }
        if (fading) canvas.popColor();
    }
    // Reaching "fullFreeze" adds the iceball, which fades in with the same alpha as the last
    // level.
    if (current >= fullFreeze) {
        Billboard3D ball = pictureOf(pieceArt().iceball);
        ball.fitToTexture();
        ball.setInitialColor(Color(1.0f, 1.0f, 1.0f, alpha));
        canvas.drawBillboard3D(ball);
    }
    canvas.popMatrix();
}

}  // namespace

void drawPicture(video::Canvas& canvas, Symbol texture, const math::Vector3D& position, float size, float angle,
                 const Color& tint) {
    Billboard3D picture = pictureOf(texture);
    picture.setSize(math::Vector2D(size, size));
    picture.setPosition(position);
    picture.setInitialRotation(angle);
    picture.setInitialColor(tint);
    canvas.drawBillboard3D(picture);
}

Texture* textureNamed(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->textureManager()->texture(name) : nullptr;
}

const video::LineStyle& sandTrailStyle(bool additive, float width) {
    static video::LineStyle styles[2];
    static bool made[2] = {false, false};
    video::LineStyle& style = styles[additive ? 1 : 0];
    // The blend, lighting, depth and fade settings are set only on the first call for each kind of
    // trail.
    if (!made[additive ? 1 : 0]) {
        made[additive ? 1 : 0] = true;
        style.m_blend = additive ? video::RenderState::BLEND_ADDITIVE : video::RenderState::BLEND_NORMAL;
        style.m_lit = false;
        style.m_cull = false;
        style.m_depthTest = false;
        style.m_depthWrite = false;
        style.m_fadeOutStart = 0.0f;
        style.m_fadeOutEnd = 1.0f;
        style.m_alignment = video::LineStyle::ALIGN_FACE_CAMERA;
    }
    // Width and texture are written into the one shared style on every call. A later call
    // therefore changes the width seen through any reference returned earlier.
    style.m_lineWidthStart = width;
    style.m_lineWidthEnd = width;
    static const Symbol PATH_SAND(u"pathSand");
    style.m_texture = textureNamed(PATH_SAND);
    return style;
}

void drawFruitPicture(video::Canvas& canvas, int colour, const math::Vector3D& at, float size, float angle) {
    drawFruit(canvas, colour, at, size, angle);
}

int iceLayersOfLevel(int fullFreeze, int level, int layers[2]) {
    if (fullFreeze < 4 || fullFreeze > 6 || level < 1 || level > fullFreeze) return 0;
    // The row is fullFreeze − 4 and the column is level − 1. For example, fullFreeze 5 at level 3
    // gives {2, 3} with count 2, and level 1 gives {0} with count 1.
    const int* table = ICE_LAYERS[fullFreeze - 4][level - 1];
    int count = 0;
    for (int i = 0; i < 2; ++i)
        if (table[i] >= 0) layers[count++] = table[i];
    return count;
}

void orientToDirection(video::Canvas& canvas, int direction) {
    switch (direction) {
    case 0:
        canvas.rotate(60.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 2:
        canvas.rotate(-60.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 3:
        canvas.scaleXY(-1.0f, 1.0f);
        canvas.rotate(-60.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 4:
        canvas.scaleXY(-1.0f, 1.0f);
        break;
    case 5:
        canvas.scaleXY(-1.0f, 1.0f);
        canvas.rotate(60.0f, 0.0f, 0.0f, 1.0f);
        break;
    default:
        break;
    }
}

void Piece::render(video::Canvas& canvas) const {
    if (state == EMPTY) return;
    const EngineOptions& options = engineOptions();
    // The shake swings the angle as a sine of the shake time, with shakeMagnitude as its amplitude
    // and its speed taken from the engine options. With no shake there is no turn.
    const float angle =
        shakeMagnitude > 0.0f ? shakeMagnitude * std::sin(options.pieceShakeFrequency * shakeTime) : 0.0f;
    float scale = 1.0f;
    if (state == POPPING && shrinkOnPop) {
        // Over the first 0.3 of a pop the piece eases from full size to 75%. A stateTime of 0.15
        // gives t 0.5 and scale 1 − 0.25·sin(π/4) ≈ 0.82; after 0.3 the scale stays at 0.75.
        float t = stateTime / 0.3f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        scale = 1.0f + (0.75f - 1.0f) * std::sin(t * PI / 2.0f);
    }
    const float r = options.pieceRadius * scale;

    // A special piece is drawn in three layers: a dark lucite case at 1.3 times the radius, then
    // the pickup's icon animated by the state time, then the highlight at the radius on top.
    if (isSpecial()) {
        drawPicture(canvas, pieceArt().luciteBlack, position, 1.3f * r, angle, PIECE_WHITE);
        if (m_pickup) {
            canvas.pushMatrix();
            canvas.translateVector3D(position);
            canvas.scaleXY(ICON_SCALE, ICON_SCALE);
            m_pickup->drawIcon(canvas, stateTime);
            canvas.popMatrix();
        }
        drawPicture(canvas, pieceArt().luciteHighlight, position, r, angle, PIECE_WHITE);
    } else if (colour == SAND_DOLLAR) {
        drawPicture(canvas, pieceArt().sandDollar, position, r, angle, PIECE_WHITE);
    } else {
        drawFruit(canvas, colour, position, r, angle);
    }
    // The overlays go on in order. The encasing block comes first at 1.8 times the radius, then
    // the ice. Last comes a ring of fixed size 2, tinted with the piece's colour, for the first
    // 0.3 of a pop.
    if (encased) drawPicture(canvas, pieceArt().iceBlock, position, 1.8f * r, angle, PIECE_WHITE);
    if (freezeLevel > 0) drawIce(canvas, *this);
    if (state == POPPING && stateTime < 0.3f) drawPicture(canvas, pieceArt().ring, position, 2.0f, 0.0f, colourValue(colour));
}

}  // namespace cascade
