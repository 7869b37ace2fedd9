// The fish swap on the project's data folder as the game loads it: its
// scripts and pages load without complaint, the first level teaches, the
// second is played through by a script that drops the held fish where it
// matches, and the challenge is won by steering the school under the falling
// sand dollars, with nothing of the game's log reporting a fault. On the way
// the levels show what surrounds their grid or school: the backdrop page,
// whose widgets each begin starts over, the sea's moving surface, and every
// pass of their scenery; the challenge counts its sand dollars. The
// tutorial's boxes hold their texts, and the scenery in front leaves the grid
// clear.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/ChallengeSandDollar.h"
#include "FishSwap/source/Door.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/FishType.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/LevelDescription.h"
#include "FishSwap/source/Selector.h"
#include "FishSwap/source/Slot.h"
#include "animation/SkeletonAssets.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "framework/InputEvent.h"
#include "game/GameEngines.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Point.h"
#include "math/Rectangle.h"
#include "math/Random.h"
#include "minigame/RoadFixture.h"
#include "minigame/Tutorial.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "particleSystem/RunningParticleSystems.h"
#include "platform/RuntimeRandom.h"
#include "sceneItems/Scene3D.h"
#include "screen/ScreenManager.h"
#include "sceneItems/Scene3DItem.h"
#include "support/LogProblems.h"
#include "texture/Texture.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/TextAnimation.h"
#include "video/VertexBatch.h"
#include "water/Waves.h"

namespace {

using fishSwap::FishSwap;

constexpr float FRAME = 1.0f / 30.0f;

// A canvas that counts the quads of each texture it draws (by name), keeps
// each quad's texture and corners in drawing order, and counts the waters.
class SeaCanvas : public video_testing::RecordingCanvas {
public:
    struct Quad {
        std::string texture;
        float left, bottom, right, top;
        math::Vector3D corners[4];
    };
    void renderVertexBatch(video::VertexBatch& batch) override {
        const Texture* texture = batch.settings().m_texture;
        const std::string name = texture ? texture->name().toNonNullString().toUtf8() : std::string("none");
        for (unsigned i = 0; i + 3 < batch.vertexCount(); i += 4) {
            Quad quad{name, 1e9f, 1e9f, -1e9f, -1e9f, {}};
            for (unsigned k = 0; k < 4; ++k) {
                const video::ColoredTexturedVertex& v = *batch.vertices().getRef(i + k);
                quad.left = std::min(quad.left, v.x);
                quad.right = std::max(quad.right, v.x);
                quad.bottom = std::min(quad.bottom, v.y);
                quad.top = std::max(quad.top, v.y);
                quad.corners[k] = math::Vector3D(v.x, v.y, v.z);
            }
            quads.push_back(quad);
            ++counts[name];
        }
        RecordingCanvas::renderVertexBatch(batch);
    }
    void renderWaves(water::Waves&) override { ++waters; }
    unsigned total() const { return static_cast<unsigned>(quads.size()); }

    std::vector<Quad> quads;
    std::map<std::string, unsigned> counts;
    unsigned waters = 0;
};

class FishSwapDataTest : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        // The scripts' effects run their particle systems; the scenes draw their skeletons.
        registerParticleSystemAssets();
        installRunningParticleSystems();
        animation::installSkeletonServices();
        game::registerGameEngine(Symbol(u"fishSwap"), &fishSwap::makeEngine);
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        fishSwap::resetOptions();
        {
            testing_support::CaptureStream quiet;
            user::UserManager& users = user::UserManager::instance();
            users.addProfile(String(u"Ann"));
            users.loadProfile(String(u"Ann"));
        }
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        // A new player's first scene plays out (it ends on another screen,
        // which would close the level's pages), and the player comes to the
        // levels on the game's screen.
        for (unsigned i = 0; i < 900 && currentScreen() == "cutScene"; ++i) GUI::PageManager::instance()->update(FRAME);
        ASSERT_NE(currentScreen(), "cutScene");
        screen::ScreenManager::instance()->switchTo(Symbol(u"game"));
        platform::seedRuntimeRandom(7);
        math::seedRandom(7);
        {
            testing_support::CaptureStream errors;
            app->beginGame(Symbol(u"fishSwap"));
            initLog = errors.text();
        }
        engine = fishSwap::currentEngine();
        ASSERT_NE(engine, nullptr) << initLog;
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        fishSwap::resetOptions();
        game::unregisterGameEngine(Symbol(u"fishSwap"));
        RoadFixture::TearDown();
    }
    // The player on the level, which begins.
    std::string beginLevel(unsigned level) {
        player->setGameLevel(Symbol(u"fishSwap"), level);
        testing_support::CaptureStream errors;
        engine->begin();
        return errors.text();
    }
    // A frame of the pages shown; the game's page runs the engine.
    void frame() { GUI::PageManager::instance()->update(FRAME); }
    static framework::Event mouse(int kind, const math::Vector2D& at) {
        framework::Event event(kind, math::Point(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))),
                               kind == framework::Event::MOUSE_BUTTON_UP ? 0 : framework::MOUSE_BUTTON_LEFT);
        event.setButton(framework::MOUSE_BUTTON_LEFT);
        return event;
    }
    // The mouse moves to the world point and, when asked, clicks there.
    void pointAt(const math::Vector3D& world, bool click) {
        const math::Vector2D at = engine->projectToScreen(world);
        engine->handleEvent(mouse(framework::Event::MOUSE_MOTION, at));
        if (!click) return;
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_DOWN, at));
        engine->handleEvent(mouse(framework::Event::MOUSE_BUTTON_UP, at));
    }
    // A cell of the current room where the held fish may go: where it makes
    // a group, or for a special any idle uncaged fish of a species.
    bool findDrop(fishSwap::Level& level, math::GridAddress& out) {
        fishSwap::Grid& grid = *level.grid();
        const fishSwap::Fish& held = *level.selector().fish();
        for (unsigned x = level.firstColumn(); x <= level.lastColumn(); ++x) {
            for (unsigned y = 0; y < grid.height(); ++y) {
                fishSwap::Slot* slot = grid.slotAt(x, y);
                if (!slot || !slot->fish()) continue;
                const bool fits = fishSwap::isSpeciesType(held.type())
                                      ? level.canDropAt(slot->address(), held)
                                      : slot->fish()->state() == fishSwap::Fish::IDLE && !slot->isCaged() &&
                                            !slot->isBlocked() && !slot->isLocked() &&
                                            fishSwap::isSpeciesType(slot->fish()->type());
                if (fits) {
                    out = slot->address();
                    return true;
                }
            }
        }
        return false;
    }

    // What surrounds a level while it plays: its backdrop page open, its
    // nested title's text animation started over by the level's begin, the
    // sea's surface moving and drawn once a frame, and each pass of its
    // scene (those of `tags`) handing the drawing at least one item that
    // draws; the default tag's items draw in the shadow pass too.
    template <class PlayedLevel>
    void expectSurroundings(PlayedLevel& level, Symbol backdrop, std::initializer_list<const char16_t*> tags) {
        EXPECT_TRUE(marova2_testing::isPageOpen(backdrop.toNonNullString().text()));
        auto* title = dynamic_cast<GUI::Label*>(GUI::findPageWidget(backdrop, Symbol(u"title")));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->text().style().animation(), nullptr);
        EXPECT_GT(title->text().style().animation()->animationTime, 0.0f) << "the page's frames ran";
        level.begin();
        EXPECT_EQ(title->text().style().animation()->animationTime, 0.0f) << "the begin reached the nested title";

        water::Waves* waves = level.waves();
        ASSERT_NE(waves, nullptr);
        EXPECT_GT(waves->time(), 0.0f) << "the surface moves";
        EXPECT_GT(waves->renderPassCount(), 0u);
        SeaCanvas drawn;
        level.render(drawn);
        drawn.flushBatch();
        EXPECT_EQ(drawn.waters, 1u);
        EXPECT_GT(drawn.counts["fishSwapFloor"], 0u);

        video::Camera& camera = *level.camera();
        for (const char16_t* tag : tags) {
            SCOPED_TRACE(String(tag).toUtf8());
            video::Renderable3DList handed;
            level.scene().render(handed, camera, Symbol(tag));
            ASSERT_GE(handed.size(), 1u) << "an item the camera sees";
            const bool withShadows = String(tag) == String(u"default");
            for (const Symbol pass : {Symbol(u"shadow"), Symbol::empty()}) {
                if (pass != Symbol::empty() && !withShadows) continue;
                SeaCanvas passed;
                camera.apply(passed);
                for (video::Renderable3D* item : handed) item->render3D(passed, pass);
                passed.flushBatch();
                EXPECT_GE(passed.total(), 1u) << "pass '" << pass.toNonNullString().toUtf8() << "'";
            }
        }
    }
    // Seen through the room's camera, the scenery in front of the grid stays
    // off the room's cells (its door's among them) and off the mermaid, who
    // hands out the fish.
    void expectTheForegroundLeavesThePlayClear(fishSwap::Level& level) {
        video::Camera& camera = *level.camera();
        video::Renderable3DList handed;
        level.scene().render(handed, camera, Symbol(u"foreground"));
        SeaCanvas drawn;
        camera.apply(drawn);
        for (video::Renderable3D* item : handed) item->render3D(drawn, Symbol::empty());
        drawn.flushBatch();
        ASSERT_GT(drawn.total(), 0u);

        const fishSwap::LevelDescription& description = level.description();
        const unsigned room = level.currentRoomIndex();
        const unsigned first = description.room(room).firstColumn();
        const unsigned end = room + 1 < description.roomCount() ? description.room(room + 1).firstColumn()
                                                               : static_cast<unsigned>(description.size().w);
        const math::Vector2D corner = camera.project(level.grid()->cellPosition(first, 0));
        const math::Vector2D step = camera.project(level.grid()->cellPosition(first + 1, 1));
        const float halfX = std::fabs(step.x - corner.x) / 2.0f, halfY = std::fabs(step.y - corner.y) / 2.0f;
        math::Rectangle cells(corner.x - halfX, corner.y - halfY, 0.0f, 0.0f);
        const math::Vector2D far = camera.project(level.grid()->cellPosition(end - 1, description.size().h - 1));
        cells.m_w = far.x + halfX - cells.m_x;
        cells.m_h = far.y + halfY - cells.m_y;
        const math::Vector2D mermaid = camera.project(description.room(room).mermaidPosition());
        const math::Rectangle hand(mermaid.x - 50.0f, mermaid.y - 50.0f, 100.0f, 100.0f);
        for (const SeaCanvas::Quad& quad : drawn.quads) {
            float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
            for (const math::Vector3D& point : quad.corners) {
                const math::Vector2D at = camera.project(point);
                left = std::min(left, at.x);
                right = std::max(right, at.x);
                bottom = std::min(bottom, at.y);
                top = std::max(top, at.y);
            }
            const math::Rectangle covered(left, bottom, right - left, top - bottom);
            EXPECT_FALSE(covered.intersects(cells)) << quad.texture << " at " << left << " " << bottom << " " << right
                                                    << " " << top << ", room " << room << "'s cells from " << cells.m_x
                                                    << " " << cells.m_y << " to " << cells.m_x + cells.m_w << " "
                                                    << cells.m_y + cells.m_h;
            EXPECT_FALSE(covered.intersects(hand)) << quad.texture << " over the mermaid";
        }
    }
    // The challenge's count of sand dollars as its label shows it, and the
    // quads of the glyphs the label draws.
    std::string challengeCount(unsigned* glyphs = nullptr) {
        auto* count = dynamic_cast<GUI::Label*>(GUI::findPageWidget(Symbol(u"fishSwapChallengeInterface"), Symbol(u"count")));
        if (!count) return "(no label)";
        if (glyphs) {
            SeaCanvas drawn;
            count->render(drawn);
            drawn.flushBatch();
            *glyphs = drawn.counts["fontGlyphs"];
        }
        return count->text().text().toUtf8();
    }

    user::Profile* player = nullptr;
    FishSwap* engine = nullptr;
    std::string initLog;
};

TEST_F(FishSwapDataTest, TheScriptsAndPagesLoadWithoutComplaint) {
    for (const char* complaint : {"no procedure", "stack underflow", "no page", "is type", "WARNING", "Error"})
        EXPECT_EQ(initLog.find(complaint), std::string::npos) << complaint << " in:\n" << initLog;
    for (const char16_t* page : {u"fishSwapMap", u"fishSwapInterface", u"fishSwapChallengeInterface",
                                 u"fishSwapReefBackdrop", u"fishSwapChallengeBackdrop"})
        EXPECT_TRUE(GUI::PageManager::instance()->hasPage(Symbol(page))) << String(page).toUtf8();
    EXPECT_NE(engine->borderSet(Symbol(u"default")), nullptr);
    EXPECT_NE(engine->gemCaseDefinition(Symbol(u"small")), nullptr);
    for (const char16_t* object : {u"treasureChest", u"boulder", u"puffer", u"shark"})
        EXPECT_NE(engine->objectDefinition(Symbol(object)), nullptr) << String(object).toUtf8();
    const minigame::Tutorial* tutorial = engine->tutorial();
    ASSERT_NE(tutorial, nullptr);
    for (const char16_t* display : {u"introMermaid", u"swapThisFish", u"fishPickedUp", u"gemNibble", u"doorOpened",
                                    u"pearlSighted"}) {
        const minigame::TutorialDisplay* shown = tutorial->display(Symbol(display));
        ASSERT_NE(shown, nullptr) << String(display).toUtf8();
        EXPECT_FALSE(shown->pauses());
        EXPECT_TRUE(shown->clickToContinue());
    }
    EXPECT_NE(tutorial->findEvent(Symbol(u"slotCaged")), nullptr);
    EXPECT_NE(tutorial->findEvent(Symbol(u"lonelyFish")), nullptr);
}

TEST_F(FishSwapDataTest, TheFirstLevelTeachesAndPaysTenADollarFishOfItsBiggestSchool) {
    const std::string log = beginLevel(0);
    fishSwap::Level* level = engine->swapLevel();
    ASSERT_NE(level, nullptr) << log;
    EXPECT_EQ(level->description().roomCount(), 2u);
    EXPECT_TRUE(level->tutorial().isEnabled());
    ASSERT_NE(engine->tutorial()->current(), nullptr) << log;
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"introMermaid"));
    // The mermaid waits where the introduction points.
    const math::Vector2D mermaid = engine->projectToScreen(level->description().room(0).mermaidPosition());
    EXPECT_NEAR(mermaid.x, 180.0f, 10.0f);
    EXPECT_NEAR(mermaid.y, 440.0f, 10.0f);
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_FALSE(level->selector().holdsFish()) << "not before the introduction closes";
    engine->tutorial()->hide();
    for (int i = 0; i < 10 && !level->selector().holdsFish(); ++i) frame();
    ASSERT_TRUE(level->selector().holdsFish());
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"swapThisFish"));
    EXPECT_FALSE(level->grid()->slot(level->tutorial().hintCell())->isBlocked());
    EXPECT_EQ(level->bonusSandDollars(), 10u * level->biggestSchool());
}

// Every hint of the first level holds its words in its box: they are laid
// out to the box's width less 40, centred with 10 to spare above and, with
// the prompt to click, stand 20 higher over the prompt's line 25 to 37 over
// the box's foot. Shown over the level, a hint draws after its box only its
// words and its prompt, all inside the box.
TEST_F(FishSwapDataTest, EveryHintHoldsItsWordsAndPromptInsideItsBox) {
    testing_support::CaptureStream log;
    beginLevel(0);
    ASSERT_NE(engine->swapLevel(), nullptr) << log.text();
    minigame::Tutorial* tutorial = engine->tutorial();
    for (const char16_t* name : {u"introMermaid", u"swapThisFish", u"fishPickedUp", u"gemNibble", u"doorOpened",
                                 u"pearlSighted", u"slotCaged", u"lonelyFish"}) {
        SCOPED_TRACE(String(name).toUtf8());
        minigame::TutorialDisplay* display = tutorial->display(Symbol(name));
        ASSERT_NE(display, nullptr);
        const math::Rectangle laidOut = display->text().bounds();
        EXPECT_GT(laidOut.m_h, 0.0f);
        EXPECT_LE(laidOut.m_w, display->size().x - 40.0f);
        EXPECT_LE(laidOut.m_h + (display->clickToContinue() ? 60.0f : 20.0f), display->size().y);

        tutorial->show(Symbol(name), math::Vector2D(180.0f, 440.0f), math::Vector2D(400.0f, 420.0f));
        for (int i = 0; i < 30; ++i) frame();
        ASSERT_EQ(tutorial->current(), display);
        SeaCanvas drawn;
        tutorial->render(drawn);
        drawn.flushBatch();
        // The box's last piece, then what follows it.
        std::size_t after = 0;
        for (std::size_t i = 0; i < drawn.quads.size(); ++i)
            if (drawn.quads[i].texture.rfind("dialog", 0) == 0) after = i + 1;
        ASSERT_GT(after, 0u) << "the box drawn";
        ASSERT_LT(after, drawn.quads.size()) << "words drawn after the box";
        const math::Vector2D centre = display->position();
        const math::Vector2D half(display->size().x / 2.0f, display->size().y / 2.0f);
        for (std::size_t i = after; i < drawn.quads.size(); ++i) {
            const SeaCanvas::Quad& quad = drawn.quads[i];
            EXPECT_TRUE(quad.left >= centre.x - half.x && quad.right <= centre.x + half.x &&
                        quad.bottom >= centre.y - half.y && quad.top <= centre.y + half.y)
                << quad.texture << " " << quad.left << " " << quad.bottom << " " << quad.right << " " << quad.top;
        }
        tutorial->hide();
    }
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

// The real program's run sweeps the first room's cells with clicks, one every
// 0.3 s, whatever fish the mermaid offers: a refused drop changes nothing, so
// the sweep reaches the hinted cell and then any cell that takes the fish.
TEST_F(FishSwapDataTest, ASweepOfClicksOverTheFirstRoomCompletesTheFirstLevel) {
    testing_support::CaptureStream log;
    beginLevel(0);
    fishSwap::Level* level = engine->swapLevel();
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < 30; ++i) frame();
    expectSurroundings(*level, Symbol(u"fishSwapReefBackdrop"), {u"ground", u"default", u"foreground"});
    expectTheForegroundLeavesThePlayClear(*level);
    engine->tutorial()->hide();
    int frames = 0;
    unsigned next = 0;
    for (; frames < 30 * 300 && !level->isComplete(); ++frames) {
        frame();
        if (frames % 9 != 0) continue;
        const unsigned cell = next++ % 25;
        pointAt(level->grid()->cellPosition(cell / 5, cell % 5), true);
    }
    ASSERT_TRUE(level->isComplete()) << "the door opened: " << level->description().room(0).door().isOpen();
    // The school's speed of the options file brings the gem's case its six points soon.
    EXPECT_LT(frames * FRAME, 60.0f);
    EXPECT_GT(engine->score(), 0u);
    for (int i = 0; i < 30 && engine->state() != minigame::MinigameEngine::STATE_COMPLETE; ++i) frame();
    EXPECT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    engine->end();
    GUI::PageManager::instance()->update(FRAME);
    EXPECT_FALSE(marova2_testing::isPageOpen(u"fishSwapReefBackdrop")) << "the backdrop goes with the level";
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

TEST_F(FishSwapDataTest, TheSecondLevelIsPlayedThroughItsThreeRoomsAndCompletesSevenSecondsAfterTheGlide) {
    testing_support::CaptureStream log;
    beginLevel(1);
    fishSwap::Level* level = engine->swapLevel();
    ASSERT_NE(level, nullptr) << log.text();
    EXPECT_FALSE(level->tutorial().isEnabled());
    ASSERT_EQ(level->description().roomCount(), 3u);
    unsigned drops = 0;
    int frames = 0;
    int lastRoomAt = -1;
    unsigned checkedRoom = 99;
    for (; frames < 30 * 900 && !level->isComplete(); ++frames) {
        frame();
        if (frames == 30) expectSurroundings(*level, Symbol(u"fishSwapReefBackdrop"), {u"ground", u"default", u"foreground"});
        if (lastRoomAt < 0 && level->currentRoomIndex() == 2) lastRoomAt = frames;
        // Each room once its camera has come to rest.
        if (level->currentRoomIndex() != checkedRoom && level->state() == fishSwap::Level::PLAYING && level->canInteract()) {
            checkedRoom = level->currentRoomIndex();
            expectTheForegroundLeavesThePlayClear(*level);
        }
        math::GridAddress cell;
        if (level->state() == fishSwap::Level::PLAYING && level->canInteract() && level->selector().holdsFish() &&
            findDrop(*level, cell)) {
            pointAt(level->grid()->cellPosition(cell), true);
            ++drops;
        }
    }
    ASSERT_TRUE(level->isComplete()) << drops << " drops, room " << level->currentRoomIndex();
    ASSERT_GE(lastRoomAt, 0);
    EXPECT_EQ(checkedRoom, 1u) << "the scenery in front seen from the rooms played";
    // The glide lasts cameraMoveDuration; the level completes 7 s after it starts.
    EXPECT_NEAR((frames - lastRoomAt) * FRAME, fishSwap::Level::COMPLETING_TIME, 0.2f);
    for (unsigned room = 0; room + 1 < level->description().roomCount(); ++room)
        EXPECT_TRUE(level->description().room(room).door().isOpen()) << room;
    EXPECT_GT(engine->score(), 0u) << "the matches earned sand dollars";
    // The surroundings of the last room too, where the camera came to rest.
    expectSurroundings(*level, Symbol(u"fishSwapReefBackdrop"), {u"ground", u"default", u"foreground"});
    expectTheForegroundLeavesThePlayClear(*level);
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

TEST_F(FishSwapDataTest, TheChallengeIsWonBySteeringTheSchoolToWhereTheDollarsAppear) {
    testing_support::CaptureStream log;
    beginLevel(2);
    fishSwap::ChallengeLevel* challenge = engine->challengeLevel();
    ASSERT_NE(challenge, nullptr) << log.text();
    EXPECT_EQ(engine->currentLevel(), challenge);
    EXPECT_EQ(challenge->sandDollarGoal(), 5);
    EXPECT_EQ(challenge->objects().size(), 3u) << log.text();
    // The challenge's own interface counts its sand dollars from the start.
    EXPECT_TRUE(marova2_testing::isPageOpen(u"fishSwapChallengeInterface"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"fishSwapInterface"));
    unsigned glyphs = 0;
    EXPECT_EQ(challengeCount(&glyphs), "0 of 5");
    EXPECT_EQ(glyphs, 4u) << "its glyphs drawn";
    int frames = 0;
    int goalAt = -1;
    for (; frames < 30 * 120 && !challenge->isComplete(); ++frames) {
        // The player steers to the lowest dollar still falling, or where they
        // appear, keeping the school below the shark's lane.
        math::Vector3D target = challenge->spawnCenter();
        float lowest = target.y;
        for (const auto& dollar : challenge->sandDollars())
            if (!dollar->isLanded() && dollar->position().y < lowest) {
                lowest = dollar->position().y;
                target = dollar->position();
            }
        target.y = std::min(target.y, 560.0f);
        pointAt(target, false);
        frame();
        if (frames == 30) expectSurroundings(*challenge, Symbol(u"fishSwapChallengeBackdrop"), {u"ground", u"default"});
        if (goalAt < 0 && challenge->state() == fishSwap::ChallengeLevel::CHEST_OPENING) {
            goalAt = frames;
            EXPECT_EQ(challengeCount(&glyphs), "5 of 5") << "when the chest opens";
            EXPECT_EQ(glyphs, 4u);
        }
    }
    ASSERT_TRUE(challenge->isComplete()) << challenge->sandDollarsCollected() << " collected, state " << challenge->state();
    EXPECT_NEAR((frames - goalAt) * FRAME, 3.0f, 0.1f);
    EXPECT_EQ(challenge->sandDollarsCollected(), 5);
    EXPECT_GE(engine->score(), 5u) << "a sand dollar each";
    EXPECT_EQ(testing_support::joinedProblems(testing_support::problemLines(log.text())), "");
}

}  // namespace
