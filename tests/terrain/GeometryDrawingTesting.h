#pragma once
// The canvas on the recording fake device with the geometry drawing of the
// shapes layer installed, for the drawing tests of terrain, meshes and waves.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "video/DirectXCanvas.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"
#include "video/VideoTesting.h"

namespace geometry_testing {

class GeometryDrawingTest : public video_testing::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        video::DirectXCanvas::installGeometryDrawing();
        canvas = new video::DirectXCanvas();
        video::Canvas::setInstance(canvas);
        openWindow();
        ASSERT_TRUE(canvas->beginScene());
        fake->calls.clear();
    }

    // The recorded calls whose names are listed, in order.
    std::vector<std::string> callsNamed(const std::vector<std::string>& names) const {
        std::vector<std::string> found;
        for (const std::string& call : fake->calls)
            for (const std::string& name : names)
                if (call.substr(0, call.find(' ')) == name) found.push_back(call);
        return found;
    }

    // The translation of each world matrix handed to the device, in order.
    std::vector<std::vector<float>> worldTranslations() const {
        std::vector<std::vector<float>> found;
        for (const std::string& call : fake->calls) {
            if (call.rfind("setTransform 1 ", 0) != 0) continue;
            std::istringstream in(call.substr(15));
            float m[16];
            for (float& value : m) in >> value;
            found.push_back({m[12], m[13], m[14]});
        }
        return found;
    }

    // The vertices a buffer holds (the fake keeps them readable after drawing).
    static const video::ColoredTexturedVertex* coloredVertices(video::VertexBuffer* buffer) {
        return buffer ? static_cast<const video::ColoredTexturedVertex*>(buffer->lock()) : nullptr;
    }

    video::DirectXCanvas* canvas = nullptr;
};

}  // namespace geometry_testing
