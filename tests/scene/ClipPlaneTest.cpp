// Clip-plane objects: reading and writing, and enabling their device plane
// around their subtree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Array.h"
#include "scene/ClipPlane.h"
#include "scene/SceneTesting.h"
#include "video/VideoTesting.h"

namespace {

class ClipPlaneTest : public scene_test::SceneTest {
protected:
    // Ownership passes to the returned pointer, which is null if the text made something other
    // than a clip plane.
    std::unique_ptr<scene::ClipPlane> clipPlane(const char16_t* text) {
        game::Object3D* made = create(text);
        EXPECT_NE(dynamic_cast<scene::ClipPlane*>(made), nullptr);
        return std::unique_ptr<scene::ClipPlane>(dynamic_cast<scene::ClipPlane*>(made));
    }
    // Reads the written plane array into floats in order and the written index into the out
    // parameter, and expects both keys to be present.
    static std::vector<float> writtenPlane(const scene::ClipPlane& object, float& index) {
        bang::Dictionary written;
        object.write(written);
        bang::Array plane;
        EXPECT_TRUE(bang::lookup(written, Symbol(u"plane"), bang::TYPE_ARRAY, plane));
        std::vector<float> values;
        for (unsigned i = 0; i < plane.size(); ++i) {
            float value = 0;
            bang::tokenToFloat(plane.get(i), value);
            values.push_back(value);
        }
        EXPECT_TRUE(bang::lookup(written, Symbol(u"index"), bang::TYPE_NUM, index));
        return values;
    }
};

TEST_F(ClipPlaneTest, AnEmptyClipPlaneWritesTheUpwardPlaneAndIndexZero) {
    float index = -1;
    // With no plane given, the default is (0, 1, 0, 0), a plane through the origin facing +y.
    EXPECT_EQ(writtenPlane(*clipPlane(u"( class: 'clipPlane' )"), index), (std::vector<float>{0, 1, 0, 0}));
    EXPECT_EQ(index, 0.0f);
}

TEST_F(ClipPlaneTest, ThePlaneAndIndexReadAreWrittenBack) {
    std::unique_ptr<scene::ClipPlane> object = clipPlane(u"( class: 'clipPlane' plane: [ 1 0 0 -2 ] index: 3 )");
    EXPECT_EQ(object->clipPlaneIndex(), 3u);
    float index = -1;
    EXPECT_EQ(writtenPlane(*object, index), (std::vector<float>{1, 0, 0, -2}));
    EXPECT_EQ(index, 3.0f);
}

TEST_F(ClipPlaneTest, APlaneOfTooFewNumbersIsReportedAndKept) {
    std::unique_ptr<scene::ClipPlane> object;
    const std::string log =
        scene_test::logOf([&] { object = clipPlane(u"( class: 'clipPlane' plane: [ 1 0 ] index: 2 )"); });
    EXPECT_NE(log.find("plane"), std::string::npos) << log;
    float a, b, c, d;
    object->plane(a, b, c, d);
    EXPECT_EQ(std::vector<float>({a, b, c, d}), (std::vector<float>{0, 1, 0, 0}));
    EXPECT_EQ(object->clipPlaneIndex(), 2u);
}

TEST_F(ClipPlaneTest, AChildlessClipPlaneEnablesAndDisablesItsDevicePlane) {
    std::unique_ptr<scene::ClipPlane> object =
        clipPlane(u"( class: 'clipPlane' plane: [ 0 -1 0 5 ] index: 1 transform: ( translation: [ 0 3 0 ] ) )");
    video_testing::RecordingCanvas canvas;
    // prepareRender pushes the object's transform, so the world matrix maps the origin to the
    // translation (0, 3, 0).
    object->prepareRender(canvas);
    // Applied under the object's transform.
    EXPECT_TRUE(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector3D()) == math::Vector3D(0, 3, 0));
    // finishRender brings the world matrix back to identity; the enable and the disable of device
    // plane 1 are each logged exactly once.
    object->finishRender(canvas);
    EXPECT_TRUE(canvas.topMatrix(video::Canvas::WORLD) == math::Matrix());
    EXPECT_EQ(canvas.countLog("enableClipPlane 1 0.000000 5.000000"), 1u);
    EXPECT_EQ(canvas.countLog("disableClipPlane 1"), 1u);
}

}  // namespace
