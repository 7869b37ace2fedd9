#pragma once
// GUI::PackedImage: a picture of 800 by 600 pixels kept in eight textures of
// 256 by 256, named by a common base and the letters "A" to "H". A to F hold
// the upper-left block of 768 by 512 whole; the bottom strip (88 rows) and the
// right column (32 pixels) are cut into bands packed into G and H:
//
//   texture  texels (left, right, top, bottom)  corner      size
//   A..C     whole                              (0|256|512, 344)  256 x 256
//   D..F     whole                              (0|256|512, 88)   256 x 256
//   G        0, 256, 0, 88                      (0, 0)      256 x 88
//   G        0, 256, 88, 176                    (256, 0)    256 x 88
//   H        0, 256, 0, 88                      (512, 0)    256 x 88
//   H        0, 32, 88, 216 / 32, 64, ... / 64, 96, ... / 96, 128, ...
//                                               (768, 472 | 344 | 216 | 88)  32 x 128
//   H        128, 160, 88, 176                  (768, 0)    32 x 88
//
// The whole textures are drawn at the size of texture A. The picture is
// tinted by its colour, and scaled and then turned (degrees, clockwise) about
// the widget's origin. Before the textures are named it draws nothing.
//
// Dictionary form: the widget's keys, then "textureBase" (string: the eight
// textures are looked up at once, the texture manager's placeholder standing
// in for a missing one, and again by name whenever they are drawn), "scale"
// [x y], "angle" (degrees) and "color" [r g b a]. An absent key leaves its
// field as it was.

#include "gui/Widget.h"
#include "math/Color.h"
#include "math/Vector2D.h"

class Billboard2D;

namespace GUI {

class PackedImage : public Widget {
public:
    static constexpr unsigned TEXTURE_COUNT = 8;

    PackedImage();
    ~PackedImage() override;

    // The bounds shape's rectangle, else (0, 0, 800, 600).
    math::Rectangle localBounds() const override;
    void read(const bang::Dictionary& dictionary) override;
    // Scaled or turned, the picture may reach beyond its bounds: then never
    // skipped as off screen.
    bool isCullable() const override;
    void renderSelf(video::Canvas& canvas) override;

    // The texture names, base + "A" to base + "H"; empty until "textureBase" was read.
    Symbol textureName(unsigned letter) const {
        return letter < TEXTURE_COUNT ? m_textureNames[letter] : Symbol::empty();
    }
    const math::Vector2D& scale() const { return m_scale; }
    float angle() const { return m_angle; }
    const Color& color() const { return m_color; }

protected:
    // Draws one piece of the picture (the billboard placed, textured, cut and tinted).
    virtual void drawPiece(video::Canvas& canvas, const Billboard2D& piece);

private:
    bool isTransformed() const;

    bool m_hasTextures = false;
    Symbol m_textureNames[TEXTURE_COUNT];
    math::Vector2D m_scale{1.0f, 1.0f};
    float m_angle = 0.0f;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace GUI
