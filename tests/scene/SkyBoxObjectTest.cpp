// Sky-box objects: faces read by texture name, written back by name, and drawn
// by the canvas around the camera.

#include <gtest/gtest.h>

#include <memory>

#include "bang/KorveldDatabase.h"
#include "scene/SceneTesting.h"
#include "scene/SkyBoxObject.h"
#include "texture/Texture.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/VideoTesting.h"

namespace {

// Each test gets a database rooted at "." whose texture manager reports nothing for unknown names,
// so a face named "clouds" yields a placeholder texture and no log line.
class SkyBoxObjectTest : public scene_test::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        database = std::make_unique<KorveldDatabase>(Symbol(u"sky"), String(u"."));
        database->textureManager()->setReportMissing(false);
    }
    void TearDown() override {
        // The database goes before the base fixture deletes the world and the application object.
        database.reset();
        SceneTest::TearDown();
    }
    // The object is made with the database so face names resolve to textures; dynamic_cast gives
    // null, and so an empty pointer, if the class is not a sky box.
    std::unique_ptr<SkyBoxObject> skyBox(const char16_t* text) {
        game::Object3D* made =
            game::ObjectFactory::instance().create(database.get(), world, scene_test::scriptDictionary(text));
        EXPECT_NE(dynamic_cast<SkyBoxObject*>(made), nullptr);
        return std::unique_ptr<SkyBoxObject>(dynamic_cast<SkyBoxObject*>(made));
    }

    std::unique_ptr<KorveldDatabase> database;
};

TEST_F(SkyBoxObjectTest, FacesAreTheNamedTexturesAndAMissingNameIsThePlaceholder) {
    std::unique_ptr<SkyBoxObject> sky = skyBox(u"( class: 'skyBox' skyBox: ( top: 'clouds' back: 'hills' ) )");
    // Of the six face slots, only the top (slot 4) and the back (slot 3) are set here; the other
    // four stay null.
    for (unsigned i : {0u, 1u, 2u, 5u}) EXPECT_EQ(sky->face(i), nullptr) << i;
    ASSERT_NE(sky->face(4), nullptr);
    // The face is the same object the manager hands out for that name.
    EXPECT_EQ(sky->face(4), database->textureManager()->texture(Symbol(u"clouds")));
    EXPECT_TRUE(sky->face(4)->isPlaceholder());
    ASSERT_NE(sky->face(3), nullptr);
    EXPECT_EQ(scene_test::text(sky->face(3)->name()), "hills");

    bang::Dictionary written;
    sky->write(written);
    bang::Dictionary faces;
    ASSERT_TRUE(bang::lookup(written, Symbol(u"skyBox"), bang::TYPE_DICT, faces));
    // Only the two faces that were set are written.
    EXPECT_EQ(faces.keyVector().size(), 2u);
    Symbol top;
    EXPECT_TRUE(bang::lookup(faces, Symbol(u"top"), bang::TYPE_SYMBOL, top));
    EXPECT_EQ(scene_test::text(top), "clouds");
}

TEST_F(SkyBoxObjectTest, ASkyBoxWithoutFacesWritesAnEmptySkyBox) {
    bang::Dictionary written;
    skyBox(u"( class: 'skyBox' )")->write(written);
    bang::Dictionary faces;
    ASSERT_TRUE(bang::lookup(written, Symbol(u"skyBox"), bang::TYPE_DICT, faces));
    // With no faces, the "skyBox" key is still written, holding an empty dictionary.
    EXPECT_TRUE(faces.isEmpty());
}

TEST_F(SkyBoxObjectTest, OnlyTheFacesSetAreDrawn) {
    std::unique_ptr<SkyBoxObject> sky = skyBox(u"( class: 'skyBox' skyBox: ( top: 'clouds' ) )");
    video_testing::RecordingCanvas canvas;
    video::Camera camera;
    canvas.setCamera(&camera);
    // The log is cleared after the camera is set, so only the sky box's own calls are counted.
    canvas.state.log.clear();
    sky->prepareRender(canvas);
    sky->finishRender(canvas);
    // One face set gives one "renderVertexRenderer 4" entry, and the last call logged is
    // "texture".
    EXPECT_EQ(canvas.countLog("renderVertexRenderer 4"), 1u);
    EXPECT_EQ(canvas.state.log.back(), "texture");
}

}  // namespace
