/*
 * Draws one picture assembled from up to eight textures named by a base name plus the letters A to
 * H. read builds the names and checks them. renderSelf draws the fixed piece table through one
 * billboard, optionally scaled and rotated. drawPiece is the single point where each piece reaches
 * the canvas.
 */
#include "gui/game/PackedImage.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Vector3D.h"
#include "misc/Log.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

constexpr const char16_t* PACKED_IMAGE_READER = u"GUI::PackedImage::read";

// One piece of the picture: the texture (its letter's place, A = 0), the
// texels taken from it (left, right, top, bottom; a whole texture when all
// are 0), where its lower-left corner goes and its size (0: texture A's).
struct PackedPiece {
    unsigned texture;
    int left, right, top, bottom;
    float x, y;
    float width, height;
};

// The textures by their letters.
enum PackedLetter : unsigned { PACKED_A, PACKED_B, PACKED_C, PACKED_D, PACKED_E, PACKED_F, PACKED_G, PACKED_H };

// The first six pieces are whole textures A to F at fixed corners, for example A at (0, 344). The
// remaining pieces cut texel rectangles from G and H and give each one an explicit size.
constexpr PackedPiece PACKED_PIECES[] = {
    {PACKED_A, 0, 0, 0, 0, 0, 344, 0, 0},
    {PACKED_B, 0, 0, 0, 0, 256, 344, 0, 0},
    {PACKED_C, 0, 0, 0, 0, 512, 344, 0, 0},
    {PACKED_D, 0, 0, 0, 0, 0, 88, 0, 0},
    {PACKED_E, 0, 0, 0, 0, 256, 88, 0, 0},
    {PACKED_F, 0, 0, 0, 0, 512, 88, 0, 0},
    {PACKED_G, 0, 256, 0, 88, 0, 0, 256, 88},
    {PACKED_G, 0, 256, 88, 176, 256, 0, 256, 88},
    {PACKED_H, 0, 256, 0, 88, 512, 0, 256, 88},
    {PACKED_H, 0, 32, 88, 216, 768, 472, 32, 128},
    {PACKED_H, 32, 64, 88, 216, 768, 344, 32, 128},
    {PACKED_H, 64, 96, 88, 216, 768, 216, 32, 128},
    {PACKED_H, 96, 128, 88, 216, 768, 88, 32, 128},
    {PACKED_H, 128, 160, 88, 176, 768, 0, 32, 88},
};

// The test reads only right and bottom, so a cut piece must have a nonzero right or bottom.
bool isWholeTexturePiece(const PackedPiece& piece) { return piece.right == 0 && piece.bottom == 0; }

}  // namespace

PackedImage::PackedImage() = default;

PackedImage::~PackedImage() = default;

math::Rectangle PackedImage::localBounds() const {
    // Without its own bounds the widget claims an 800 by 600 area from the origin.
    if (bounds()) return Widget::localBounds();
    return math::Rectangle(0.0f, 0.0f, 800.0f, 600.0f);
}

void PackedImage::read(const bang::Dictionary& dictionary) {
    static const Symbol TEXTURE_BASE(u"textureBase");
    static const Symbol SCALE(u"scale");
    static const Symbol ANGLE(u"angle");
    static const Symbol COLOR(u"color");
    Widget::read(dictionary);
    String base;
    // The texture names are built only when "textureBase" is a string and a database exists. Only
    // then does m_hasTextures become true, and without it renderSelf draws nothing.
    if (bang::lookup(dictionary, TEXTURE_BASE, bang::TYPE_STRING, base, PACKED_IMAGE_READER)) {
        KorveldDatabase* assets = db();
        if (!assets) {
            logReportf(u"%s: no asset database holds the textures of '%s'", PACKED_IMAGE_READER, base.text());
        } else {
            for (unsigned letter = 0; letter < TEXTURE_COUNT; ++letter) {
                // For letter 2 the suffix is "C", so a base "map" gives the name "mapC".
                const char16_t suffix[] = {static_cast<char16_t>(u'A' + letter), 0};
                m_textureNames[letter] = Symbol((base + suffix).text());
                assets->textureManager()->texture(m_textureNames[letter]);   // a missing one is reported now
            }
            m_hasTextures = true;
        }
    }
    bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, m_scale, PACKED_IMAGE_READER);
    bang::lookup(dictionary, ANGLE, bang::TYPE_NUM, m_angle, PACKED_IMAGE_READER);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, PACKED_IMAGE_READER);
}

bool PackedImage::isTransformed() const { return m_scale != math::Vector2D(1.0f, 1.0f) || m_angle != 0.0f; }

// A scaled or turned image can be drawn outside its local bounds, so culling by those bounds is
// allowed only when it is untransformed.
bool PackedImage::isCullable() const { return !isTransformed(); }

void PackedImage::renderSelf(video::Canvas& canvas) {
    KorveldDatabase* assets = db();
    if (!m_hasTextures || !assets) return;
    TextureManager& textures = *assets->textureManager();
    const bool transformed = isTransformed();
    // The push here is matched by the pop at the end, so the scale and rotation apply only to this
    // image's pieces.
    if (transformed) {
        canvas.pushMatrix();
        canvas.scale(m_scale.x, m_scale.y, 1.0f);
        canvas.rotateAxis(m_angle, math::Vector3D(0.0f, 0.0f, -1.0f));
    }
    // One billboard, anchored at its lower-left corner, square at texture A's width.
    Billboard2D piece(textures.texture(m_textureNames[PACKED_A]));
    piece.setCentered(false);
    piece.setCenter(math::Vector2D(0.0f, 0.0f));
    piece.setInitialColor(m_color);
    // One billboard is reused for every piece. Each step changes only the texture, coordinates,
    // size and position, so the colour set once above holds for all pieces.
    for (const PackedPiece& p : PACKED_PIECES) {
        piece.setTexture(textures.texture(m_textureNames[p.texture]));
        // A whole-texture piece does not set a size, so it keeps the billboard's current size. The
        // six whole pieces come before any cut piece, so they use the initial size. A whole piece
        // placed after a cut one would take that cut piece's size.
        if (isWholeTexturePiece(p)) {
            piece.resetTexCoords();
        } else {
            piece.setSubRect(p.left, p.right, p.top, p.bottom);
            piece.setSize(math::Vector2D(p.width, p.height));
        }
        piece.setPosition(p.x, p.y);
        drawPiece(canvas, piece);
    }
    if (transformed) canvas.popMatrix();
}

void PackedImage::drawPiece(video::Canvas& canvas, const Billboard2D& piece) { canvas.drawBillboard2D(piece); }

}  // namespace GUI
