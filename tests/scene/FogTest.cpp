// Fog objects: reading and writing their settings, and bracketing their
// subtree on the canvas.

#include <gtest/gtest.h>

#include <memory>

#include "scene/Fog.h"
#include "scene/SceneTesting.h"
#include "video/VideoTesting.h"

namespace {

class FogTest : public scene_test::SceneTest {
protected:
    // Makes the object from script text through the fixture's create and hands it back owned. The
    // EXPECT marks a class that is not a Fog, and the pointer handed back is null then.
    std::unique_ptr<Fog> fog(const char16_t* text) {
        game::Object3D* made = create(text);
        EXPECT_NE(dynamic_cast<Fog*>(made), nullptr);
        return std::unique_ptr<Fog>(dynamic_cast<Fog*>(made));
    }
};

// A fog left at its defaults leaves all four of its settings out of the written dictionary.
TEST_F(FogTest, AFogAtItsDefaultsWritesNoFogKey) {
    bang::Dictionary written;
    fog(u"( class: 'fog' )")->write(written);
    for (const char16_t* key : {u"color", u"density", u"start", u"end"})
        EXPECT_EQ(written.lookup(Symbol(key)), nullptr);
}

TEST_F(FogTest, ReadSettingsAreWrittenBack) {
    std::unique_ptr<Fog> object = fog(u"( class: 'fog' color: [ 0.5 0.5 1 1 ] density: 0.3 start: 5 end: 80 )");
    EXPECT_TRUE(object->color() == Color(0.5f, 0.5f, 1, 1));
    EXPECT_FLOAT_EQ(object->density(), 0.3f);
    bang::Dictionary written;
    object->write(written);
    // Starts at 0 rather than 80, so the value can only match if the lookup really wrote it.
    float end = 0;
    EXPECT_TRUE(bang::lookup(written, Symbol(u"end"), bang::TYPE_NUM, end));
    EXPECT_FLOAT_EQ(end, 80);
    EXPECT_NE(written.lookup(Symbol(u"color")), nullptr);
}

// A string where the density's number belongs: the log names the key, and the density stays at
// 0.1, the value the test expects when none was read.
TEST_F(FogTest, ADensityOfTheWrongTypeIsReportedAndKeepsItsValue) {
    std::unique_ptr<Fog> object;
    const std::string log = scene_test::logOf([&] { object = fog(u"( class: 'fog' density: \"thick\" )"); });
    EXPECT_NE(log.find("density"), std::string::npos) << log;
    EXPECT_FLOAT_EQ(object->density(), 0.1f);
}

// The translation is given on purpose. Even so, the world matrix is still the identity after
// prepareRender and again after finishRender.
TEST_F(FogTest, TheFogBracketsItsSubtreeWithoutMovingTheCanvas) {
    std::unique_ptr<Fog> object = fog(u"( class: 'fog' transform: ( translation: [ 1 2 3 ] ) )");
    video_testing::RecordingCanvas canvas;
    object->prepareRender(canvas);
    EXPECT_TRUE(canvas.topMatrix(video::Canvas::WORLD) == math::Matrix());
    object->finishRender(canvas);
    EXPECT_TRUE(canvas.topMatrix(video::Canvas::WORLD) == math::Matrix());
}

}  // namespace
