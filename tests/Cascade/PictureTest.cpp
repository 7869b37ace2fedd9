// A cascade level drawn by OpenGL (Mesa's software renderer, no display) with
// the data folder's own pictures: the fruit, the ice of the cells and the
// ice of a frozen piece show where the camera puts them, and nothing beside
// the board (colours checked with a tolerance).

#include <gtest/gtest.h>

#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "animation/SkeletonAssets.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "math/Random.h"
#include "support/TestSupport.h"
#include "video/RendererAssets.h"
#include "video/VideoTesting.h"

namespace {

TEST(CascadePictureTest, TheBoardShowsItsFruitAndIce) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(video_testing::installGLRenderer());
    video::DirectXCanvas* canvas = video_testing::beginGLCanvas(Color(0.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_NE(canvas, nullptr);
    video::registerAssetManagers();
    animation::registerSkeletonAssets();
    animation::installSkeletonServices();
    {
        bang::FrameworkStartUp startUp(false);
        KorveldDatabase& database = startUp.database();
        database.setPath(string::fromUtf8(testing_support::sourcePath("data")));
        database.loadAll((1u << KorveldDatabase::STEP_TEXTURES) | (1u << KorveldDatabase::STEP_BILLBOARDS) |
                         (1u << KorveldDatabase::STEP_SKELETONS));
        startUp.scriptManager().defineProcedureFromText(
            String(u"( numColors: 5 gridWidth: 7 gridHeight: 6 center: [ -6 -4 ] )"), Symbol(u"pictureLevel"));
        const bang::Token made = startUp.scriptManager().runProcedure(Symbol(u"pictureLevel"));
        math::seedRandom(3);
        {
            cascade::Cascade engine;
            engine.createLevel(Symbol::empty());
            cascade::Level& level = *engine.level();
            testing_support::CaptureStream quiet;
            level.read(made.dictionary());
            level.board().piece(2, 2).setFreezeLevel(2);
            level.board().piece(4, 3).encased = true;
            level.update(0.5f);
            canvas->setupProjection2D(800, 600);
            level.render(*canvas);
            canvas->flushBatch();
            video::Camera& camera = *level.camera();
            const cascade::Board& board = level.board();
            unsigned strawberries = 0, watermelons = 0;
            for (int x = 0; x < board.width(); ++x)
                for (int y = 0; y < board.height(); ++y) {
                    const cascade::Piece& piece = board.piece(x, y);
                    if (piece.freezeLevel > 0 || piece.encased) continue;
                    const video_testing::Rgb middle = video_testing::pixelUnder(*canvas, camera, piece.position);
                    if (piece.colour == 0) {
                        ++strawberries;
                        EXPECT_GT(middle.r, middle.b + 60) << x << "," << y;
                    } else if (piece.colour == 1) {
                        ++watermelons;
                        EXPECT_GT(middle.g, middle.r + 30) << x << "," << y;
                        EXPECT_GT(middle.g, middle.b + 30) << x << "," << y;
                    }
                    // The cell's ice above the fruit: pale blue.
                    const video_testing::Rgb ice = video_testing::pixelUnder(
                        *canvas, camera, piece.position + math::Vector3D(0.0f, 0.9f, 0.0f));
                    EXPECT_GT(ice.b, 120) << x << "," << y;
                    EXPECT_GE(ice.b, ice.r) << x << "," << y;
                }
            EXPECT_GT(strawberries + watermelons, 4u);
            // The frozen piece's shards and the encased piece's block: icy, lighter than a fruit's shadow.
            const video_testing::Rgb frozen = video_testing::pixelUnder(*canvas, camera, board.piece(4, 3).position);
            EXPECT_GT(frozen.b, 100);
            // Beside the board: the clear colour.
            EXPECT_TRUE(video_testing::nearRgb(video_testing::pixelAt(*canvas, 40, 40), {0, 0, 0}));
            EXPECT_TRUE(video_testing::nearRgb(video_testing::pixelAt(*canvas, 760, 560), {0, 0, 0}));
        }
    }
    video_testing::removeRenderer();
}

}  // namespace
