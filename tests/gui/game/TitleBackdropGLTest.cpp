// The title pages' backdrop as the data folder holds it: the eight textures
// tools/make-data-pages cut from one picture, put together again by the
// packed image on the OpenGL device of an offscreen window. At a point in
// each of the fourteen pieces the window shows the picture's colour there.

#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "gui/game/PackedImage.h"
#include "support/TestSupport.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/GLCanvasTesting.h"

namespace {

using video_testing::Rgb;

class TitleBackdropGLTest : public video_testing::GLCanvas2DTest {
protected:
    void SetUp() override {
        GLCanvas2DTest::SetUp();
        if (HasFatalFailure()) return;
        database->setPath(string::fromUtf8(testing_support::sourcePath("data")));
        for (char letter = 'A'; letter <= 'H'; ++letter) {
            const String name = String(u"titleBackdrop") + String(std::u16string(1, static_cast<char16_t>(letter)).c_str());
            auto* texture = new TextureSimple(database, Symbol(name.text()), u"pictures/pages/" + name + u".png", 256,
                                              false, Texture::WRAP_CLAMP_TO_EDGE, Texture::SOURCE_PNG_NO_ALPHA, 0);
            database->textureManager()->add(texture);
        }
    }
};

TEST_F(TitleBackdropGLTest, EveryPieceShowsThePicturesColourWhereItBelongs) {
    GUI::PackedImage backdrop;
    bang::Dictionary attributes;
    attributes.insert(Symbol(u"textureBase"), bang::Token(String(u"titleBackdrop")));
    backdrop.read(attributes);
    backdrop.renderSelf(*canvas);   // the picture alone, as its page draws it
    canvas->endScene();

    // The picture's colours (tools/make-data-pages) at a point of each piece,
    // in window pixels from the lower left.
    const struct {
        const char* piece;
        int x, y;
        Rgb colour;
    } samples[] = {
        {"A: the deep sky", 100, 560, {62, 124, 200}},
        {"B: the sky", 400, 480, {92, 152, 216}},
        {"C: the sun", 620, 500, {255, 222, 96}},
        {"D: the island", 200, 320, {74, 150, 82}},
        {"E: the sea", 400, 150, {32, 102, 152}},
        {"F: the haze", 650, 320, {170, 208, 240}},
        {"G, left of the bottom strip: the beach", 100, 30, {236, 214, 160}},
        {"G, middle of the bottom strip: the near sea", 400, 30, {22, 82, 132}},
        {"H, right of the bottom strip: the buoy", 640, 50, {220, 60, 50}},
        {"H, right column, top: the deep sky", 784, 540, {62, 124, 200}},
        {"H, right column, second: the pale sky", 784, 400, {128, 182, 230}},
        {"H, right column, third: the haze", 784, 330, {170, 208, 240}},
        {"H, right column, fourth: the sea", 784, 150, {32, 102, 152}},
        {"H, right column's foot: the near sea", 784, 40, {22, 82, 132}},
    };
    for (const auto& sample : samples)
        EXPECT_TRUE(video_testing::near(at(sample.x, sample.y), sample.colour, 3)) << sample.piece;
}

}  // namespace
