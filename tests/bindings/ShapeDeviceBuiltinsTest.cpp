// Shape definitions (also through the shape list of the asset database), the
// release of device memory and the touching of textures on the fake device,
// and the script's own error messages.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/KorveldDatabase.h"
#include "framework/AssetLists.h"
#include "platform/Text.h"
#include "RendererBindingsTesting.h"
#include "shape/Shape.h"
#include "shape/ShapeAssets.h"
#include "shape/ShapeManager.h"
#include "support/TestSupport.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "texture/TextureTesting.h"

namespace {

using bindings_testing::reported;

class ShapeDeviceBuiltins : public bindings_testing::RendererBindingsFixture {
protected:
    // The database's shape manager, which defineShape fills.
    static shape::ShapeManager* shapes() { return db()->shapeManager(); }

    // The number of times the fake device received the named call, for example "createTexture".
    static unsigned count(const video::FakeGraphicsDevice& device, const std::string& call) {
        return device.countCalls(call);
    }
};

TEST_F(ShapeDeviceBuiltins, ADefinitionOfAHeldNameReplacesTheShape) {
    EXPECT_EQ(run(u"( name: 'rock' color: [ 1 0 0 1 ] ) defineShape ( name: 'rock' color: [ 0 0 1 1 ] "
                  u"vertexPositions: [ [ 0 0 0 ] [ 1 0 0 ] [ 0 1 0 ] ] ) defineShape"),
              "");
    // Defining "rock" a second time replaces it, so the count stays at one and the colour and
    // three vertices are those of the second definition.
    EXPECT_EQ(shapes()->shapeCount(), 1u);
    const shape::Shape* rock = shapes()->shape(Symbol(u"rock"));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->color(), Color(0, 0, 1, 1));
    EXPECT_EQ(rock->vertexCount(), 3u);

    // A definition without a name is refused by the manager.
    testing_support::CaptureStream log;
    // The manager logs the refusal, and the script itself neither fails nor pushes anything.
    EXPECT_EQ(run(u"( color: [ 1 1 1 1 ] ) defineShape"), "");
    EXPECT_NE(log.text().find("without a \"name\""), std::string::npos);
    EXPECT_EQ(shapes()->shapeCount(), 1u);

    const bindings_testing::Outcome bad = call(u"3 [ ]", u"defineShape");
    EXPECT_EQ(bad.report, reported("builtin_defineShape: Type-check failed.  Argument 'dict'\n([])\nis type 'array', "
                                   "should be type 'dictionary'."));
    // The 3 below the array stays, because only the rejected operand is consumed.
    EXPECT_EQ(bad.stack, "3");
}

TEST_F(ShapeDeviceBuiltins, TheShapeListOfTheAssetDatabaseDefinesItsShapes) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("config/shapes.!"),
                               "( name: 'reef' scale: [ 2 3 ] ) defineShape\n"
                               "( name: 'rock' rotation: 45 ) defineShape\n");
    db()->setPath(string::fromUtf8(dir.path()));
    shape::registerShapeAssets();
    {
        testing_support::CaptureStream log;   // the lists that are missing
        // The mask selects STEP_SHAPES alone, which runs config/shapes.! as a script. The stream
        // swallows the messages about missing lists, and reading its text consumes them.
        db()->loadAll(1u << KorveldDatabase::STEP_SHAPES);
        log.text();
    }
    framework::registerAssetManager(u"shapes", nullptr);
    EXPECT_EQ(run(u"'framework' \"\" listAllShapes"), "[reef rock]");
    ASSERT_NE(shapes()->shape(Symbol(u"reef")), nullptr);
    EXPECT_EQ(shapes()->shape(Symbol(u"reef"))->scale(), math::Vector2D(2, 3));
    EXPECT_EQ(shapes()->shape(Symbol(u"rock"))->rotation(), 45.0f);
}

TEST_F(ShapeDeviceBuiltins, FreedDeviceTexturesAreMadeAgainByTouching) {
    video::FakeGraphicsDevice& device = openFakeDevice();
    texture_testing::BoxRecorder reports;
    testing_support::CaptureStream log;
    // An empty array touches nothing, so the device receives no createTexture.
    EXPECT_EQ(run(u"[ ] touchTextures"), "");
    EXPECT_EQ(count(device, "createTexture"), 0u);

    // An unknown name gets its placeholder (reported once), which is touched like any texture.
    EXPECT_EQ(run(u"[ 'wood' 'wood' 7 ] touchTextures"), "");
    TextureManager* textures = db()->textureManager();
    ASSERT_TRUE(textures->exists(Symbol(u"wood")));
    TextureSimple* wood = textures->texture(Symbol(u"wood"))->simpleTexture();
    EXPECT_NE(wood->currentDeviceTexture(), nullptr);
    // The array holds 'wood' twice. The first visit makes the placeholder's device texture, the
    // second finds it ready, and the 7 at index 2 is skipped with a log line.
    EXPECT_EQ(count(device, "createTexture"), 1u) << "the second visit finds it ready";
    const std::string text = log.text();
    EXPECT_EQ(reports.boxes,
              std::vector<std::string>{"Error: Texture wood not found in database framework.  Using placeholder."});
    EXPECT_NE(text.find("builtin_touchTextures: element 2 of the names is no symbol; skipped"), std::string::npos);

    // Freeing releases the device texture but keeps the texture itself, so touching it again makes
    // a second createTexture.
    EXPECT_EQ(run(u"freeGraphicsDeviceMemory"), "");
    EXPECT_EQ(wood->currentDeviceTexture(), nullptr);
    EXPECT_TRUE(textures->exists(Symbol(u"wood")));
    EXPECT_EQ(run(u"[ 'wood' ] touchTextures"), "");
    EXPECT_NE(wood->currentDeviceTexture(), nullptr);
    EXPECT_EQ(count(device, "createTexture"), 2u);
}

TEST_F(ShapeDeviceBuiltins, ErrorWritesTheTextExactlyAsGiven) {
    testing_support::CaptureStream stderrText;
    // The text is written as given: "%s" is not formatted, no newline is added, the pieces run
    // together, and the 4 is left.
    EXPECT_EQ(run(u"\"first line\\n\" error \"100%s done\" error \" and on\" error 4"), "4");
    EXPECT_EQ(stderrText.text(), "first line\n100%s done and on");

    const bindings_testing::Outcome bad = call(u"'a' 12", u"error");
    EXPECT_EQ(bad.report, reported("builtin_error: Type-check failed.  Argument 'message'\n(12)\nis type 'number', "
                                   "should be type 'string'."));
    EXPECT_EQ(bad.stack, "'a'");
    EXPECT_EQ(bad.failed, 1);
}

}  // namespace
