// Cut scenes: the shots one after another, the camera's key frames, the
// script frames, the exit page, the drawing, and the files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptTesting.h"
#include "container/Vector.h"
#include "cutScene/Camera.h"
#include "cutScene/CutScene.h"
#include "cutScene/CutSceneTesting.h"
#include "cutScene/Shot.h"
#include "gui/Page.h"
#include "math/Tween.h"

namespace {

using cutscene_testing::CutSceneFixture;
using cutscene_testing::NotingItem;
using gui_testing::dictionary;
using gui_testing::takeNotes;
using Notes = std::vector<std::string>;

// CutSceneFixture supplies the 800 by 600 window, the canvas, readInto (read, then rewind), play,
// logOf and lineCount.
class CutSceneTest : public CutSceneFixture {};

// The duration is the sum of the shots, 2 + 3. At exactly 2.0 the second shot is current, so a
// shot's end belongs to the next shot.
TEST_F(CutSceneTest, TheTimePicksTheShotAndTheLastShotHoldsItsLastFrame) {
    // Shots of 2 and 3 s; the second's camera goes from the origin to x 10
    // over its first second.
    const char16_t* const source =
        u"( shots: [ ( duration: 2 ) ( duration: 3 camera: ( frames: [ ( duration: 1 translation: [ 0 0 0 ] ) "
        u"( translation: [ 10 0 0 ] ) ] ) ) ] )";
    struct Case {
        const char* what;
        std::vector<float> steps;
        unsigned shot;
        bool finished;
    };
    const Case cases[] = {
        {"just before the first shot ends", {1.9f}, 0, false},
        {"exactly at its end", {2.0f}, 1, false},
        {"long after the end", {2.0f, 5.0f}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cutScene::CutScene scene;
        readInto(scene, source);
        EXPECT_EQ(scene.duration(), 5.0f);
        for (float step : c.steps) scene.update(step);
        EXPECT_EQ(scene.currentShotIndex(), c.shot);
        EXPECT_EQ(scene.currentShot(), scene.shot(c.shot));
        EXPECT_EQ(scene.isFinished(), c.finished);
        // After 2 + 5 the time stays 7 rather than being clamped to 5. The last shot is then 5 s
        // in, past its 1 s key frame, so its camera holds x 10.
        if (c.finished) {
            EXPECT_EQ(scene.time(), 7.0f);
            EXPECT_EQ(scene.currentShot()->camera().camera().position(), math::Vector3D(10, 0, 0));
        }
    }
}

// The first frame lasts 2 s, so at 1 s the tween gets progress 0.5. Linear gives 5, and from 2 s
// on the second frame's 10 holds. Immediate holds 0 until the full 2 s pass. easeIn is checked
// against tweenInterpolate at 0.5, scaled to 10.
TEST_F(CutSceneTest, TheCameraMovesTowardsTheNextKeyFrameAlongItsTween) {
    struct Case {
        std::u16string tween;
        float time;
        float x;
    };
    // A at the origin for 2 s, then B at x 10.
    const Case cases[] = {
        {u"linear", 1.0f, 5.0f},     {u"linear", 2.0f, 10.0f},    {u"linear", 9.0f, 10.0f},
        {u"immediate", 1.0f, 0.0f},  {u"immediate", 1.99f, 0.0f}, {u"immediate", 2.0f, 10.0f},
        {u"wobble", 1.0f, 5.0f},     // an unknown tween is linear
        {u"easeIn", 1.0f, 10.0f * math::tweenInterpolate(math::TWEEN_EASE_IN, 0.0f, 1.0f, 0.5f)},
    };
    for (const Case& c : cases) {
        // The tween name is turned to UTF-8 through String so the trace can print it.
        SCOPED_TRACE(testing::Message() << String(c.tween.c_str()).toUtf8() << " at " << c.time);
        const std::u16string source = u"( frames: [ ( duration: 2 tween: '" + c.tween +
                                      u"' translation: [ 0 0 0 ] ) ( translation: [ 10 0 0 ] ) ] )";
        cutScene::Camera camera;
        camera.read(dictionary(source.c_str()));
        camera.update(c.time);
        EXPECT_FLOAT_EQ(camera.camera().position().x, c.x);
        EXPECT_EQ(camera.camera().position().y, 0.0f);
    }
}

// play(3.0) runs twelve updates of 0.25. A shot with no camera gets one default frame: at the
// origin, looking down -z with y up, perspective, clipping 1 to 10000.
TEST_F(CutSceneTest, AShotWithoutACameraStaysAtTheOriginLookingAhead) {
    cutScene::CutScene scene;
    readInto(scene, u"( shots: [ ( duration: 4 ) ] )");
    play(scene, 3.0f);
    const video::Camera& camera = scene.currentShot()->camera().camera();
    EXPECT_EQ(camera.position(), math::Vector3D(0, 0, 0));
    EXPECT_EQ(camera.forward(), math::Vector3D(0, 0, -1));
    EXPECT_EQ(camera.up(), math::Vector3D(0, 1, 0));
    EXPECT_TRUE(camera.isPerspective());
    EXPECT_EQ(camera.clipNear(), 1.0f);
    EXPECT_EQ(camera.clipFar(), 10000.0f);
    EXPECT_EQ(scene.currentShot()->camera().frames().count(), 1u);
}

// write leaves translation out, so reading the written dictionary back gives the zero vector.
// Duration and tween survive the round trip.
TEST_F(CutSceneTest, AWrittenCameraFrameLeavesItsPositionOut) {
    cutScene::Camera::Frame frame;
    frame.read(dictionary(u"( duration: 2 tween: 'immediate' translation: [ 1 2 3 ] )"));
    EXPECT_EQ(frame.translation, math::Vector3D(1, 2, 3));
    bang::Dictionary written;
    frame.write(written);
    EXPECT_EQ(written.lookup(Symbol(u"translation")), nullptr);

    cutScene::Camera::Frame again;
    again.read(written);
    EXPECT_EQ(again.duration(), 2.0f);
    EXPECT_EQ(again.tween(), math::TWEEN_IMMEDIATE);
    EXPECT_EQ(again.translation, math::Vector3D(0, 0, 0));
}

// The update from 0 to 0.1 fires the frame at 0, and 4.9 to 5.1 fires the frame at 5. So a frame
// fires when its time is at or after the old time and before the new one.
TEST_F(CutSceneTest, ScriptFramesFireOnceInTheUpdateThatPassesThem) {
    cutScene::CutScene scene;
    readInto(scene, u"( shots: [ ( duration: 10 ) ] scriptChannel: ( frames: [ "
                    u"( type: 'scriptFrame' time: 0 code: { 'zero' note } ) "
                    u"( type: 'scriptFrame' time: 5 code: { 'five' note } ) ] ) )");
    scene.update(0.1f);
    EXPECT_EQ(takeNotes(), Notes{"zero"});
    scene.update(4.8f);
    EXPECT_EQ(takeNotes(), Notes{});
    scene.update(0.2f);
    EXPECT_EQ(takeNotes(), Notes{"five"});
    scene.update(3.0f);
    EXPECT_EQ(takeNotes(), Notes{});

    // Played again from the start: each fires again, once.
    scene.rewind();
    play(scene, 8.0f);
    EXPECT_EQ(takeNotes(), (Notes{"zero", "five"}));
}

// The final frame at 3 sets the loop length. Scene time 4 maps to channel time 1, which the update
// ending there does not fire; the update to 5 (channel 2) does. The update to 7.5 wraps from 2 to
// 1.5 and fires again.
TEST_F(CutSceneTest, ALoopingChannelFiresAcrossItsWrap) {
    cutScene::CutScene scene;
    readInto(scene, u"( shots: [ ( duration: 20 ) ] scriptChannel: ( loop: 'true' frames: [ "
                    u"( type: 'scriptFrame' time: 1 code: { 'one' note } ) ( type: 'finalScriptFrame' time: 3 ) ] ) )");
    const struct {
        float step;
        Notes notes;
    } steps[] = {{2.0f, {"one"}}, {2.0f, {}}, {1.0f, {"one"}}, {2.5f, {"one"}}, {0.5f, {}}};
    for (const auto& s : steps) {
        scene.update(s.step);
        EXPECT_EQ(takeNotes(), s.notes) << "at " << scene.time();
    }
}

// A second load replaces the channel's frames instead of appending, so the count stays 2 and each
// frame fires once.
TEST_F(CutSceneTest, ACutSceneLoadedTwiceFiresEachFrameOncePerCrossing) {
    const String path =
        writeScript("config/cutScenes/twice.!",
                    "( shots: [ ( duration: 4 ) ] scriptChannel: ( frames: [ "
                    "( type: 'scriptFrame' time: 0 code: { 'zero' note } ) "
                    "( type: 'scriptFrame' time: 1 code: { 'one' note } ) ] ) )");
    cutScene::CutScene scene;
    scene.load(path);
    scene.load(path);
    EXPECT_EQ(scene.scriptChannel().count(), 2u);
    scene.rewind();
    play(scene, 3.0f);
    EXPECT_EQ(takeNotes(), (Notes{"zero", "one"}));
}

// While a modal page is open, update neither advances the time nor fires frames. Once it is
// closed, the same 2 s step reaches 2 and fires the frame at 1.
TEST_F(CutSceneTest, WhileAModalPageIsOpenTimeStandsAndNothingFires) {
    cutScene::CutScene scene;
    readInto(scene, u"( shots: [ ( duration: 10 ) ] scriptChannel: ( frames: [ "
                    u"( type: 'scriptFrame' time: 1 code: { 'one' note } ) ] ) )");
    GUI::Page* dialog = addPage(u"dialog");
    dialog->setModal(true);
    dialog->open();
    scene.update(2.0f);
    EXPECT_EQ(scene.time(), 0.0f);
    EXPECT_EQ(takeNotes(), Notes{});

    dialog->close();
    scene.update(2.0f);
    EXPECT_EQ(scene.time(), 2.0f);
    EXPECT_EQ(takeNotes(), Notes{"one"});
}

// The exit page opens only when the time reaches the end, 2, and its enter code notes "opened".
// isFinished also needs no modal page to be open, so making the open page modal holds the end
// until it closes.
TEST_F(CutSceneTest, TheExitPageOpensOnceAtTheEndAndTheEndWaitsForIt) {
    GUI::Page* after = addPage(u"after");
    after->setStateCode(GUI::PAGE_ENTER, bang_test::code(u"'opened' note"));
    cutScene::CutScene scene;
    readInto(scene, u"( shots: [ ( duration: 1 ) ( duration: 1 ) ] exitPage: 'after' )");
    scene.update(1.5f);
    EXPECT_FALSE(scene.isFinished());
    EXPECT_EQ(after->state(), GUI::PAGE_INACTIVE);

    scene.update(0.5f);   // time 2: the end
    EXPECT_EQ(takeNotes(), Notes{"opened"});
    EXPECT_EQ(after->state(), GUI::PAGE_ACTIVE);
    EXPECT_TRUE(scene.isFinished());
    after->setModal(true);
    EXPECT_FALSE(scene.isFinished()) << "a modal page is open";
    after->close();
    EXPECT_TRUE(scene.isFinished());

    // Once opened, never again: not later, not after a rewind.
    scene.update(1.0f);
    scene.rewind();
    scene.update(1.5f);
    EXPECT_FALSE(scene.isFinished());
    scene.update(0.5f);
    EXPECT_TRUE(scene.isFinished());
    EXPECT_EQ(takeNotes(), Notes{});
    EXPECT_EQ(after->state(), GUI::PAGE_INACTIVE);

    // Without an exit page the end needs no more than the time, modal page or not.
    cutScene::CutScene plain;
    readInto(plain, u"( shots: [ ( duration: 1 ) ] )");
    plain.update(0.5f);
    EXPECT_FALSE(plain.isFinished());
    plain.update(0.5f);
    after->open();
    EXPECT_TRUE(plain.isFinished());
}

// A name with no page is logged once, as one line naming it. It is then treated as opened, so the
// scene finishes and later updates log nothing.
TEST_F(CutSceneTest, AnExitPageThatNamesNoPageIsReportedOnceAndCountsAsOpened) {
    cutScene::CutScene scene;
    readInto(scene, u"( shots: [ ( duration: 1 ) ] exitPage: 'nowhere' )");
    const std::string first = logOf([&] { scene.update(1.0f); });
    EXPECT_EQ(lineCount(first), 1) << first;
    EXPECT_NE(first.find("nowhere"), std::string::npos) << first;
    EXPECT_TRUE(scene.exitPageOpened());
    EXPECT_TRUE(scene.isFinished());
    EXPECT_EQ(logOf([&] { play(scene, 1.0f); }), "");
}

// The camera at z 100 puts far (distance 150) before middle (100) and near (50). Every item's
// shadow pass is drawn before any main pass, and the two frames check that a repeat render draws
// the same.
TEST_F(CutSceneTest, DrawingShowsTheShadowPassThenTheMainPassFarthestFirstUnderTheLetterbox) {
    cutScene::CutScene scene;
    readInto(scene, u"( shots: [ ( duration: 5 camera: ( frames: [ ( translation: [ 0 0 100 ] ) ] ) ) ] )");
    scene.update(0.1f);
    std::vector<std::string> log;
    video::Scene3D& items = scene.currentShot()->scene();
    items.add(new NotingItem("near", math::Vector3D(0, 0, 50), log));
    items.add(new NotingItem("far", math::Vector3D(0, 0, -50), log));
    items.add(new NotingItem("middle", math::Vector3D(0, 0, 0), log));

    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        log.clear();
        canvas.forget();
        scene.render(canvas);
        EXPECT_EQ(log, (std::vector<std::string>{"far shadow", "middle shadow", "near shadow", "far main",
                                                 "middle main", "near main"}));
        const std::vector<text_testing::Drawn> bars = canvas.strips();
        ASSERT_EQ(bars.size(), 2u);
        // These are left, bottom, width and height, as extentOf builds them: black bars of 115 and
        // 85 around a 400-high band.
        const math::Rectangle expected[2] = {{0, 0, 800, 115}, {0, 515, 800, 85}};
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(bars[i].color, text_testing::packed(0, 0, 0, 1));
            EXPECT_EQ(cutscene_testing::extentOf(bars[i].corners), expected[i]) << i;
        }
        // The camera is gone and the window's 2D projection is set.
        EXPECT_EQ(canvas.camera(), nullptr);
        // A fresh recording canvas with the 800 by 600 2D projection gives the expected matrix.
        video_testing::RecordingCanvas reference;
        reference.setupProjection2D(800, 600);
        EXPECT_EQ(canvas.topMatrix(video::Canvas::PROJECTION), reference.topMatrix(video::Canvas::PROJECTION));
    }
}

// With no shots the time stays 0, and there is no current shot. Nothing is drawn, the script frame
// at 0 never fires, and the unknown exit page is never reported.
TEST_F(CutSceneTest, ACutSceneWithoutShotsPlaysAndDrawsNothing) {
    cutScene::CutScene scene;
    readInto(scene, u"( exitPage: 'nowhere' scriptChannel: ( frames: [ "
                    u"( type: 'scriptFrame' time: 0 code: { 'zero' note } ) ] ) )");
    EXPECT_EQ(logOf([&] { play(scene, 1.0f); }), "");
    scene.render(canvas);
    EXPECT_EQ(scene.time(), 0.0f);
    EXPECT_EQ(scene.currentShot(), nullptr);
    EXPECT_TRUE(canvas.seen().empty());
    EXPECT_EQ(takeNotes(), Notes{});
}

// load stores the path as the name and sums the durations, 2 + 1.5 = 3.5.
TEST_F(CutSceneTest, LoadingReadsTheFileAndAFaultyFileChangesNothing) {
    const String good = writeScript("config/cutScenes/good.!",
                                    "( shots: [ ( duration: 2 ) ( duration: 1.5 ) ] exitPage: 'after' )");
    cutScene::CutScene scene;
    scene.load(good);
    EXPECT_EQ(scene.name().toUtf8(), good.toUtf8());
    EXPECT_EQ(scene.shotCount(), 2u);
    EXPECT_EQ(scene.duration(), 3.5f);
    EXPECT_EQ(scene.exitPage(), Symbol(u"after"));

    // A file inside makes "folder.!" a directory whose name looks like a script.
    writeDataFile("config/cutScenes/folder.!/inside.!", "( )");
    const struct {
        const char* what;
        String path;
    } faulty[] = {
        {"a missing file", string::fromUtf8(dir.file("config/cutScenes/missing.!"))},
        {"a script that leaves a number", writeScript("config/cutScenes/number.!", "12")},
        {"a script that leaves nothing", writeScript("config/cutScenes/empty.!", "")},
        {"a folder", string::fromUtf8(dir.file("config/cutScenes/folder.!"))},
    };
    // Each faulty path must log exactly one report naming the load method and leave the good
    // scene's name and two shots untouched.
    for (const auto& f : faulty) {
        SCOPED_TRACE(f.what);
        const std::string log = logOf([&] { scene.load(f.path); });
        int reports = 0;
        for (std::size_t at = log.find("cutScene::CutScene::load"); at != std::string::npos;
             at = log.find("cutScene::CutScene::load", at + 1))
            ++reports;
        EXPECT_EQ(reports, 1) << log;
        EXPECT_EQ(scene.name().toUtf8(), good.toUtf8());
        EXPECT_EQ(scene.shotCount(), 2u);
    }
}

// The list is cleared first, so "stale" goes. Only ".!" files directly in the folder remain, so
// the .txt, .!.bin and folder entries drop out. Sorting by text puts "B.!" before "a.!".
TEST_F(CutSceneTest, TheCutSceneFilesAreTheScriptsOfTheirFolderSortedByText) {
    for (const char* name : {"b.!", "a.!", "B.!", "notes.txt", "a.!.bin", "folder.!/inside.!"})
        writeDataFile(std::string("config/cutScenes/") + name, "( )");
    container::Vector<Symbol> files;
    files.put(Symbol(u"stale"));
    cutScene::listCutSceneFiles(files);
    std::vector<std::string> names;
    for (Symbol file : files) names.push_back(file.toString().toUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"B.!", "a.!", "b.!"}));
}

// Three frames are dropped, each with one log line: no time, a time that is not a number, or
// another type. Only the frame at 2 is kept, which play(1.5) never reaches.
TEST_F(CutSceneTest, ReadingTheChannelReplacesItsFramesAndLeavesOutFramesWithoutATimeOrOfAnotherType) {
    cutScene::CutScene scene;
    const std::string log = logOf([&] {
        readInto(scene, u"( shots: [ ( duration: 3 ) ] scriptChannel: ( loop: 'true' frames: [ "
                        u"( type: 'scriptFrame' code: { 'untimed' note } ) "
                        u"( type: 'scriptFrame' time: 'soon' code: { 'soon' note } ) "
                        u"( type: 'tween' time: 1 ) "
                        u"( type: 'scriptFrame' time: 2 code: { 'two' note } ) ] ) )");
    });
    EXPECT_EQ(lineCount(log), 3) << log;
    EXPECT_EQ(scene.scriptChannel().count(), 1u);
    play(scene, 1.5f);
    EXPECT_EQ(takeNotes(), Notes{});

    // A read that gives only frames replaces them but keeps the loop flag and the shots.
    scene.read(dictionary(u"( scriptChannel: ( frames: [ ( type: 'scriptFrame' time: 0 code: { 'new' note } ) ] ) )"));
    EXPECT_EQ(scene.scriptChannel().count(), 1u);
    EXPECT_TRUE(scene.scriptChannel().isLooping());
    EXPECT_EQ(scene.shotCount(), 1u) << "a read without shots keeps them";
}

// The cut scene a script frame of the guard test reloads.
cutScene::CutScene* reloaded = nullptr;

// Reloads the global scene by its own name from inside a playing script frame.
void builtin_reloadCutScene(bang::Interpreter&, std::int32_t&) { reloaded->load(reloaded->name()); }

// The reload is refused with a log line. The rest of the frame's code still runs and notes
// "after", and the channel keeps its one frame. The global is cleared before the checks so no
// later use reaches the dead scene.
TEST_F(CutSceneTest, AScriptFrameThatReloadsItsOwnCutSceneIsRefused) {
    bang::defineBuiltin(app->scriptManager().system(), u"reloadCutScene", builtin_reloadCutScene);
    const String path = writeScript("config/cutScenes/reload.!",
                                    "( shots: [ ( duration: 2 ) ] scriptChannel: ( frames: [ "
                                    "( type: 'scriptFrame' time: 0 code: { reloadCutScene 'after' note } ) ] ) )");
    cutScene::CutScene scene;
    reloaded = &scene;
    scene.load(path);
    scene.rewind();
    const std::string log = logOf([&] { scene.update(0.5f); });
    reloaded = nullptr;
    EXPECT_NE(log.find("playing its own script frames"), std::string::npos) << log;
    EXPECT_EQ(takeNotes(), Notes{"after"});
    EXPECT_EQ(scene.scriptChannel().count(), 1u);
}

}  // namespace
