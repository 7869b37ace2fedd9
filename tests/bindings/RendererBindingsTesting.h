#pragma once
// The engine builtins' fixture with the renderer's video services installed
// before the application is made (so the framework's render group "framework"
// exists, and each game engine's group), and, on demand, a window object on
// the recording fake device (so textures make device textures).

#include <memory>

#include "BindingsTesting.h"
#include "video/Billboard2DManager.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/VideoTesting.h"

namespace bindings_testing {

class RendererBindingsFixture : public BindingsFixture {
protected:
    void SetUp() override {
        framework::installVideoServices(std::make_unique<video::RendererServices>());
        BindingsFixture::SetUp();
    }
    void TearDown() override {
        BindingsFixture::TearDown();
        video::KorveldD3DX::setDeviceFactory({});
        video_testing::removeRenderer();
    }

    // A shell over the shared offscreen window and a window object of 800 by
    // 600 on the fake device, which the test reads back.
    video::FakeGraphicsDevice& openFakeDevice() {
        auto* testShell = new video_testing::TestShell();
        testShell->window = video_testing::sharedWindow();
        framework::Shell::destroyInstance();
        framework::Shell::setInstance(testShell);
        auto device = std::make_unique<video::FakeGraphicsDevice>();
        video::FakeGraphicsDevice* fake = device.get();
        auto prepared = std::make_shared<std::unique_ptr<video::FakeGraphicsDevice>>(std::move(device));
        video::KorveldD3DX::setDeviceFactory([prepared](platform::Window*) -> std::unique_ptr<platform::GraphicsDevice> {
            if (*prepared) return std::move(*prepared);
            return std::make_unique<video::FakeGraphicsDevice>();
        });
        video_testing::openVideoWindow();
        return *fake;
    }

    // The engine made current; the fixture deletes it.
    RecordingEngine* makeEngine(const char16_t* name = u"cascade") {
        auto* engine = new RecordingEngine(name, std::string("."));
        framework::setCurrentGameEngine(engine);
        return engine;
    }

    static video::RenderGroup* group(const char16_t* name) {
        return video::RenderGroupTable::instance().group(Symbol(name));
    }
};

}  // namespace bindings_testing
