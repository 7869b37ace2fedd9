// Scene items drawn on the OpenGL device of an offscreen window: the pixels a
// flash and a dialog balloon cover, read back with a tolerance.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>

#include "sceneItems/DialogBalloon.h"
#include "sceneItems/Flash.h"
#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/StarMeter.h"
#include "video/Billboard2DManager.h"
#include "video/DirectXCanvas.h"
#include "video/GLCanvasTesting.h"

namespace {

using namespace sceneitems_testing;
using video_testing::Rgb;
using video_testing::nearRgb;

// Runs on a real GL canvas of an 800 by 600 window and reads the drawn pixels back with a
// tolerance of 3.
class SceneItemsGLTest : public video_testing::GLCanvas2DTest {
protected:
    // A 16-texel texture of one colour, held by the manager.
    Texture* addColour(const char16_t* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        // Mipmaps are turned off, and the texture is registered in the manager so that items can
        // find it by name.
        auto* texture = new TextureSimple(database, Symbol(name), std::make_unique<surface::Surface>(plain(16, 16, r, g, b)));
        texture->setMipmap(false);
        database->textureManager()->add(texture);
        return texture;
    }
};

// The flash fades from opaque white to clear white over 0.5 s, so at 0.25 its alpha is 0.5. Each
// channel of the result is the mean of 255 and the background's channel.
TEST_F(SceneItemsGLTest, AFlashHalfwayThroughItsFadeVeilsTheWholeWindowByHalf) {
    video::Flash flash;
    flash.start(0.5f, Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    flash.update(0.25f);
    flash.render(*canvas);
    canvas->endScene();
    // Probes two corners and the centre, to check that the veil covers the whole window.
    for (const auto& [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
        EXPECT_TRUE(nearRgb(at(x, y), {153, 179, 204}, 3)) << x << ", " << y;

    // Faded out: the window as it was.
    ASSERT_TRUE(canvas->beginScene());
    // A second frame: the scene is begun and cleared again before the flash, now at 0.5 s and
    // fully faded, is drawn once more.
    canvas->clearBuffers(video::Canvas::CLEAR_COLOR);
    flash.update(0.25f);
    flash.render(*canvas);
    canvas->endScene();
    EXPECT_TRUE(nearRgb(at(400, 300), background, 3));
}

TEST_F(SceneItemsGLTest, ABalloonCoversItsAreaWithItsPiecesAndTail) {
    const char16_t* pieces[9] = {u"dialogNW", u"dialogN",  u"dialogNE", u"dialogW", u"dialogCenter",
                                 u"dialogE",  u"dialogSW", u"dialogS",  u"dialogSE"};
    // Piece i gets the colour (20i, 255, 255 - 20i), so each of the nine pieces can be told apart
    // in the read-back.
    for (int i = 0; i < 9; ++i)
        addColour(pieces[i], static_cast<std::uint8_t>(20 * i), 255, static_cast<std::uint8_t>(255 - 20 * i));
    Texture* tail = addColour(u"dialogTailPicture", 255, 0, 0);
    auto* tailPicture = new Billboard2D(tail);
    tailPicture->setSize(math::Vector2D(20, 10));
    database->billboard2DManager()->add(Symbol(u"dialogTail"), tailPicture);

    // 200 x 100 centred on (400, 300): corners end at x 332 / 468 and y 282 / 318.
    video::drawDialogBalloon(*canvas, Color(1, 1, 1, 1), math::Vector2D(400, 300), math::Vector2D(200, 100),
                             video::DIALOG_TAIL_LEFT, 0.25f);
    // The north pieces are probed at y 340 and the south ones at y 260, each outside the 36-pixel
    // middle and within the balloon, whose edges lie at y 250 and 350.
    canvas->endScene();
    const int probes[9][2] = {{310, 340}, {400, 340}, {490, 340}, {320, 310}, {400, 300},
                              {490, 300}, {310, 260}, {400, 260}, {490, 260}};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(nearRgb(at(probes[i][0], probes[i][1]), {20 * i, 255, 255 - 20 * i}, 3)) << i;
    // The tail, 10 wide and 20 high once turned, around (312, 293.5).
    EXPECT_TRUE(nearRgb(at(312, 293), {255, 0, 0}, 3));
    // x 295 lies to the left of both the balloon and the tail, and y 355 lies above the balloon's
    // top at 350.
    EXPECT_TRUE(nearRgb(at(295, 300), background, 3));
    EXPECT_TRUE(nearRgb(at(400, 355), background, 3));
}

// Nine 32 by 32 white pieces, each with a 2-pixel grey border on its outer sides only. The
// balloon's position and size are not whole pixels.
TEST_F(SceneItemsGLTest, ABalloonOffWholePixelsIsWhiteInsideItsOutlineWithoutLinesAlongTheSeams) {
    // The data's pieces: white, outlined grey along the balloon's outer sides
    // (which of left, top, right, bottom).
    const struct {
        const char16_t* name;
        bool left, top, right, bottom;
    } pieces[9] = {{u"dialogNW", true, true, false, false},  {u"dialogN", false, true, false, false},
                   {u"dialogNE", false, true, true, false},  {u"dialogW", true, false, false, false},
                   {u"dialogCenter", false, false, false, false}, {u"dialogE", false, false, true, false},
                   {u"dialogSW", true, false, false, true},  {u"dialogS", false, false, false, true},
                   {u"dialogSE", false, false, true, true}};
    for (const auto& piece : pieces) {
        auto picture = std::make_unique<surface::Surface>(plain(32, 32, 255, 255, 255));
        // Paints the grey border: the first or last two columns, and the first or last two rows,
        // as the piece's flags ask.
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 32; ++x)
                if ((piece.left && x < 2) || (piece.right && x >= 30) || (piece.top && y < 2) || (piece.bottom && y >= 30))
                    picture->setPixel(x, y, 90, 90, 90, 255);
        auto* texture = new TextureSimple(database, Symbol(piece.name), std::move(picture));
        texture->setMipmap(false);
        database->textureManager()->add(texture);
    }
    // Every edge between whole pixels: 211.4 x 101.6 about (400.3, 300.7).
    video::drawDialogBalloon(*canvas, Color(1, 1, 1, 1), math::Vector2D(400.3f, 300.7f), math::Vector2D(211.4f, 101.6f),
                             video::DIALOG_TAIL_NONE, 0.0f);
    // Any grey inside the outline would come from a seam between pieces. ASSERT stops at the first
    // wrong pixel instead of reporting thousands.
    canvas->endScene();
    // Within the outline (x 294.6 to 506.0, y 249.9 to 351.5, 2 thick) all is white.
    for (int y = 254; y <= 347; ++y)
        for (int x = 299; x <= 501; ++x)
            ASSERT_TRUE(nearRgb(at(x, y), {255, 255, 255}, 3)) << x << ", " << y;
}

// Two 32 by 32 pictures: the full star red and the empty one blue.
TEST_F(SceneItemsGLTest, AHalfFilledStarShowsTheFullPictureOnTheLeftAndTheEmptyOneOnTheRight) {
    for (const auto& [name, r, b] : {std::tuple{u"starFull", 255, 0}, std::tuple{u"starEmpty", 0, 255}}) {
        auto* picture = new Billboard2D(addColour(name, static_cast<std::uint8_t>(r), 0, static_cast<std::uint8_t>(b)));
        picture->setSize(math::Vector2D(32, 32));
        database->billboard2DManager()->add(Symbol(name), picture);
    }
    video::Star star;
    star.setPosition(400.0f, 300.0f);
    // With a fill of 0.5 the left half, x 384 to 400, is red and the right half, 400 to 416, is
    // blue. x 380 and x 420 lie outside the 32-pixel star.
    star.setFill(0.5f);
    star.render(*canvas);
    canvas->endScene();
    EXPECT_TRUE(nearRgb(at(392, 300), {255, 0, 0}, 3));
    EXPECT_TRUE(nearRgb(at(408, 300), {0, 0, 255}, 3));
    EXPECT_TRUE(nearRgb(at(420, 300), background, 3)) << "the star is 32 wide";
    EXPECT_TRUE(nearRgb(at(380, 300), background, 3));
}

}  // namespace
