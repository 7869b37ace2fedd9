// The world map's buttons: which skeleton a minigame button shows and where
// by the profile's progress and its state, what its hit test counts, what its
// activation does; an island button's visibility by the profile's access, its
// label and its flag (position and wind).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Lookup.h"
#include "gui/game/GameButton.h"
#include "gui/game/HomeIslandButton.h"
#include "gui/game/WorldMap.h"
#include "gui/game/WorldMapTesting.h"
#include "math/Atom3D.h"
#include "math/Matrix.h"
#include "math/Range.h"
#include "math/Vector3D.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"

namespace {

using gui_testing::dictionary;
using worldmap_testing::Marker;

// Fixture whose three button skeletons each draw a single marker glyph, N, F or L, so the glyphs
// drawn show which skeleton a button used.
class WorldMapButtonsTest : public worldmap_testing::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        defineSkeleton(u"buttonOn", Marker{'N'});
        defineSkeleton(u"buttonOff", Marker{'F'});
        defineSkeleton(u"buttonLocked", Marker{'L'});
    }
    // The page "menu" is around the window's middle.
    static math::Vector2D onPage(float x, float y) { return math::Vector2D(400.0f + x, 300.0f + y); }
};

// ---- the minigame button ----------------------------------------------------------------------------------

TEST_F(WorldMapButtonsTest, ALockedGameShowsItsLockedSkeletonInEveryStateAndOnlyARevealedOneMovesWhenPressed) {
    // The test uses every skeleton the button reads: on, off and locked.
    auto* button = openPageWith<GUI::GameButton>(
        u"( game: 'pirates' skeletonOn: 'buttonOn' skeletonOff: 'buttonOff' skeletonLocked: 'buttonLocked' )");
    // An unrevealed game shows L in all four states at the button's place; a revealed one shows F
    // when normal or disabled, N when hovered or pressed, and only pressed moves it by (1, -1).
    const struct {
        bool revealed;
        std::int32_t state;
        const char* shown;
        math::Vector2D at;
    } cases[] = {
        {false, GUI::Button::STATE_NORMAL, "L", onPage(0, 0)},  {false, GUI::Button::STATE_HOVER, "L", onPage(0, 0)},
        {false, GUI::Button::STATE_PRESSED, "L", onPage(0, 0)}, {false, GUI::Button::STATE_DISABLED, "L", onPage(0, 0)},
        {true, GUI::Button::STATE_NORMAL, "F", onPage(0, 0)},   {true, GUI::Button::STATE_HOVER, "N", onPage(0, 0)},
        {true, GUI::Button::STATE_PRESSED, "N", onPage(1, -1)}, {true, GUI::Button::STATE_DISABLED, "F", onPage(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.revealed) + " " + std::to_string(c.state));
        profile->setGameRevealed(Symbol(u"pirates"), c.revealed);
        button->setButtonState(c.state);
        // The canvas forgets the previous case's drawing, so glyphText holds only this render.
        canvas.forget();
        openedPage->render(canvas);
        EXPECT_EQ(canvas.glyphText(), c.shown);
        EXPECT_EQ(markerCentre(c.shown[0]), c.at);
    }
}

TEST_F(WorldMapButtonsTest, HitTestsCountTheOffSkeletonAsPosedAndTheExtraBoundsUnlessThereAreBounds) {
    // The "off" square moves 100 to the right per second of the button's time.
    defineSkeleton(u"buttonOff", Marker{'F', 0, 0, 10, 100});
    // The extra bounds cover x from 20 to 30 and y from 30 to 40, which holds the point (25, 35);
    // the off skeleton's square sits at the origin.
    auto* button = openPageWith<GUI::GameButton>(
        u"( game: 'pirates' skeletonOff: 'buttonOff' skeletonLocked: 'buttonLocked' extraBounds: [ 20 30 10 10 ] )");
    // The results are the same whether the game is locked or revealed: the hit test uses the off
    // skeleton even while the locked one is shown.
    for (bool revealed : {false, true}) {
        profile->setGameRevealed(Symbol(u"pirates"), revealed);
        EXPECT_TRUE(button->contains(onPage(0, 0)));
        EXPECT_TRUE(button->contains(onPage(25, 35)));
        // No time has passed yet, so the off square has not reached x = 50.
        EXPECT_FALSE(button->contains(onPage(50, 0)));
        EXPECT_FALSE(button->contains(onPage(0, 20)));
    }
    // Hovered, the "on" skeleton shows; the "off" one still decides.
    button->setButtonState(GUI::Button::STATE_HOVER);
    // Half a second at 100 per second carries the off square 50 to the right, so (50, 0) now hits
    // and the origin no longer does.
    openedPage->update(0.5f);
    EXPECT_TRUE(button->contains(onPage(50, 0)));
    EXPECT_FALSE(button->contains(onPage(0, 0)));

    // Explicit bounds replace the skeleton and the extra bounds: only the 4 by 4 rectangle around
    // the origin counts now.
    button->read(dictionary(u"( bounds: ( type: 'rectangle' size: [ 4 4 ] ) )"));
    EXPECT_TRUE(button->contains(onPage(1, 1)));
    EXPECT_FALSE(button->contains(onPage(50, 0)));
    EXPECT_FALSE(button->contains(onPage(25, 35)));
}

TEST_F(WorldMapButtonsTest, ActivatedTheButtonsRunTheirActionAndZoomOnlyToWhatIsOpen) {
    GUI::WorldMap* map = addMapPage();
    auto* game = new GUI::GameButton();
    game->read(dictionary(u"( game: 'pirates' onClick: { 'game' note } )"));
    mapPage->addChild(game);
    auto* island = new GUI::HomeIslandButton();
    island->read(dictionary(u"( island: 'coralCastle' onClick: { 'island' note } )"));
    mapPage->addChild(island);

    // The game is not revealed and the island is not reachable, so each click runs its action but
    // the map does not zoom.
    game->activate();
    island->activate();
    EXPECT_EQ(gui_testing::takeNotes(), (std::vector<std::string>{"game", "island"}));
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_NORMAL);

    profile->setGameRevealed(Symbol(u"pirates"), true);
    game->activate();
    // Once the game is revealed, its activation starts a zoom toward it.
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_ZOOMING);
    EXPECT_EQ(map->destination(), Symbol(u"pirates"));

    profile->giveAccessToIsland(Symbol(u"coralCastle"));
    island->activate();
    // Access to the island lets its button send the zoom to the island.
    EXPECT_EQ(map->destination(), Symbol(u"coralCastle"));
    // Both actions ran again: the onClick runs on every activation, whether or not a zoom follows.
    EXPECT_EQ(gui_testing::takeNotes(), (std::vector<std::string>{"game", "island"}));
}

TEST_F(WorldMapButtonsTest, WithoutTheWorldMapAnActivationIsReportedOnceAndZoomsNothing) {
    profile->setGameRevealed(Symbol(u"pirates"), true);
    auto* button = openPageWith<GUI::GameButton>(u"( game: 'pirates' onClick: { 'clicked' note } )");
    // Each activation must write exactly one log line, and that line names the world map.
    const auto activate = [&] {
        const std::string log = logOf([&] { button->activate(); });
        EXPECT_EQ(lineCount(log), 1) << log;
        EXPECT_NE(log.find("worldMap"), std::string::npos) << log;
    };
    {
        SCOPED_TRACE("no page 'map'");
        activate();
    }
    {
        SCOPED_TRACE("a page 'map' without the map");
        // A page named 'map' that holds no WorldMap still counts as having no map.
        addPage(u"map")->open();
        activate();
    }
    // The action still ran on both activations even though no map was found.
    EXPECT_EQ(gui_testing::takeNotes(), (std::vector<std::string>{"clicked", "clicked"}));
}

// ---- the island button -------------------------------------------------------------------------------------

// Notes the world matrix of each drawing of cloth (its vertices of position,
// normal and texture coordinate).
class FlagSpyCanvas : public text_testing::TextCanvas {
public:
    void renderVertexRenderer(video::VertexRenderer& drawn) override {
        // Before passing the drawing on, the world matrix of each cloth drawing is recorded, so
        // drawing goes on as usual.
        if (drawn.vertexType() == 2) worlds.push_back(topMatrix(WORLD));
        TextCanvas::renderVertexRenderer(drawn);
    }
    std::vector<math::Matrix> worlds;
};

class IslandButtonTest : public WorldMapButtonsTest {
protected:
    void SetUp() override {
        WorldMapButtonsTest::SetUp();
        // Each "on" and "off" skeleton holds the flag's node; the flagpole adds to it.
        defineSkeleton(u"buttonOn", {Marker{'N'}, Marker{'n', 20, 10, 2, 0, "flag"}});
        // The flag node sits at (20, 10) in the on skeleton and at (-20, 10) in the off one; the
        // flagpole adds (5, 5).
        defineSkeleton(u"buttonOff", {Marker{'F'}, Marker{'f', -20, 10, 2, 0, "flag"}});
        defineSkeleton(u"worldmapHomeIslandFlag", Marker{'P', 5, 5, 2, 0, "flag"});
        // Both flag textures are blank 8 by 8 pictures; the wind test checks which one the cloth
        // uses.
        for (const char16_t* picture : {u"flag", u"worldMapFlag"}) {
            auto pixels = std::make_unique<surface::Surface>();
            pixels->allocate(8, 8, surface::RGBA8888);
            database->textureManager()->add(new TextureSimple(database, Symbol(picture), std::move(pixels)));
        }
        // Posed once (as the map's own drawing would).
        database->skeletonManager()->skeleton(Symbol(u"worldmapHomeIslandFlag"))->pose(0.0f);
        // The label "ab" sits 40 below the button's origin.
        button = openPageWith<GUI::HomeIslandButton>(
            u"( island: 'coralCastle' skeletonOn: 'buttonOn' skeletonOff: 'buttonOff' "
            u"  label: ( text: \"ab\" position: [ 0 -40 ] ) )");
    }

    GUI::HomeIslandButton* button = nullptr;
};

TEST_F(IslandButtonTest, AnIslandOutOfReachIsHiddenAndDrawsNothingUntilTheUpdateAfterAccessIsGiven) {
    // Before the first update the island is out of reach, and nothing is drawn.
    openedPage->render(canvas);
    EXPECT_EQ(drawnMarkers(), "") << "not even while still visible";
    openedPage->update(0.033f);
    EXPECT_FALSE(button->isVisible());

    profile->giveAccessToIsland(Symbol(u"coralCastle"));
    // Giving access alone does not change visibility; the next update does.
    EXPECT_FALSE(button->isVisible());
    openedPage->update(0.033f);
    EXPECT_TRUE(button->isVisible());
    openedPage->render(canvas);
    // The off skeleton's F and its flag node's f, then the label's a and b.
    EXPECT_EQ(drawnMarkers(), "Ffab");
}

TEST_F(IslandButtonTest, PressedOnlyTheSkeletonMovesAndTheFlagHangsFromBothFlagNodes) {
    profile->giveAccessToIsland(Symbol(u"coralCastle"));
    openedPage->update(0.033f);
    struct Seen {
        math::Vector2D skeleton;
        text_testing::Drawn label;
        math::Matrix flag;
    };
    // Each call renders the page once in the given state and reads back the centre of the N glyph,
    // the label's first glyph and the flag's world matrix.
    const auto drawnAt = [&](std::int32_t state) {
        button->setButtonState(state);
        FlagSpyCanvas spy;
        openedPage->render(spy);
        // The batch is flushed so that every glyph is in `drawn` before it is searched.
        spy.flushBatch();
        Seen seen;
        for (const text_testing::Drawn& d : spy.drawn) {
            if (d.character == u'N') seen.skeleton = math::Vector2D(d.x + d.w / 2, d.y + d.h / 2);
            if (d.character == u'a') seen.label = d;
        }
        EXPECT_EQ(spy.worlds.size(), 1u) << "the flag draws once";
        if (!spy.worlds.empty()) seen.flag = spy.worlds.front();
        return seen;
    };
    const Seen hovered = drawnAt(GUI::Button::STATE_HOVER);
    const Seen pressed = drawnAt(GUI::Button::STATE_PRESSED);
    EXPECT_EQ(hovered.skeleton, onPage(0, 0));
    // Pressing moves only the skeleton, by (1, -1); the label stays where it was.
    EXPECT_EQ(pressed.skeleton, onPage(1, -1));
    EXPECT_EQ(pressed.label.x, hovered.label.x);
    EXPECT_EQ(pressed.label.y, hovered.label.y);
    EXPECT_EQ(pressed.label.color, 0xFFFFFFFFu) << "in opaque white";

    // The flag's corner at the "on" skeleton's flag node plus the flagpole's,
    // 100 back, turned 4 degrees clockwise and grown 1.7 times.
    for (const Seen* seen : {&hovered, &pressed}) {
        // Corner: x = 400 + 20 + 5 = 425 and y = 300 + 10 + 5 = 315 (on node plus flagpole node);
        // z = -100.
        const math::Vector3D corner = seen->flag.transformPoint(math::Vector3D(0, 0, 0));
        EXPECT_NEAR(corner.x, 400 + 20 + 5, 1e-3);
        EXPECT_NEAR(corner.y, 300 + 10 + 5, 1e-3);
        EXPECT_NEAR(corner.z, -100, 1e-3);
        // A step of 10 along x becomes 17 long (10 × 1.7) and turns 4 degrees clockwise, so its y
        // part is negative.
        const math::Vector3D along = seen->flag.transformPoint(math::Vector3D(10, 0, 0)) - corner;
        EXPECT_NEAR(along.x, 17 * std::cos(4 * M_PI / 180), 1e-3);
        EXPECT_NEAR(along.y, -17 * std::sin(4 * M_PI / 180), 1e-3);
    }
    // In the normal state the "off" skeleton's node places it.
    const Seen normal = drawnAt(GUI::Button::STATE_NORMAL);
    // The off node's -20 gives x = 400 - 20 + 5 = 385.
    EXPECT_NEAR(normal.flag.transformPoint(math::Vector3D(0, 0, 0)).x, 400 - 20 + 5, 1e-3);
}

TEST_F(IslandButtonTest, TheLabelsRectangleCountsInTheHitTestUnlessThereAreBounds) {
    const math::Rectangle label = button->label().bounds();
    ASSERT_GT(label.m_w, 0.0f);
    // The label's rectangle is in page coordinates; its centre is taken as a point that only the
    // label covers.
    const math::Vector2D inLabel = onPage(label.m_x + label.m_w / 2, label.m_y + label.m_h / 2);
    EXPECT_TRUE(button->contains(inLabel));
    EXPECT_TRUE(button->contains(onPage(0, 0)));
    // (0, 60) lies on the other side of the origin from the label, which is 40 below it, and is
    // hit by nothing.
    EXPECT_FALSE(button->contains(onPage(0, 60)));
    // Explicit bounds drop the label from the hit test; only the 4 by 4 rectangle counts.
    button->read(dictionary(u"( bounds: ( type: 'rectangle' size: [ 4 4 ] ) )"));
    EXPECT_FALSE(button->contains(inLabel));
    EXPECT_TRUE(button->contains(onPage(1, 1)));
}

TEST_F(IslandButtonTest, TheFlagOfTheTasksIslandBlowsHardUnlessTheTaskIsInfinite) {
    struct Wind {
        const char16_t* picture;
        math::FloatRange x, y, z, duration, interval;
        float damping;
    };
    // The task's island blows harder and more often, with less damping, than the plain world-map
    // wind.
    const Wind taskWind{u"flag", {0, 120}, {-10, 40}, {-10, 10}, {2, 2}, {0.1f, 0.5f}, 0.9f};
    const Wind plainWind{u"worldMapFlag", {0, 60}, {0, 6}, {-6, 6}, {0.5f, 2}, {0.3f, 0.3f}, 0.98f};
    // The story's tasks, each begun in turn; none at first.
    {
        testing_support::CaptureStream quiet;
        // The three tasks are read but none is started, so the first case has no current task.
        metagame::Progression::instance()->read(gui_testing::dictionary(
            u"( tasks: [ ( name: 'castle' island: 'coralCastle' ) ( name: 'outset' island: 'outsetIsland' ) "
            u"( name: 'forever' island: 'coralCastle' infinite: true ) ] )"));
    }
    const struct {
        const char* what;
        const char16_t* task;
        const Wind& wind;
    } cases[] = {
        {"no task", nullptr, plainWind},
        {"the task's island", u"castle", taskWind},
        {"another island's task", u"outset", plainWind},
        {"an infinite task", u"forever", plainWind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.task) {
            testing_support::CaptureStream quiet;
            metagame::Progression::instance()->startTask(Symbol(c.task));
            ASSERT_NE(metagame::Progression::instance()->currentTask(), nullptr);
        }
        // The update picks the flag's texture and wind for the current task.
        openedPage->update(0.033f);
        const cloth::Cloth& flag = button->flag();
        EXPECT_EQ(flag.texture(), database->textureManager()->texture(Symbol(c.wind.picture)));
        bang::Dictionary written;
        // The cloth's settings are written out, and its wind ranges are read back from that
        // dictionary.
        flag.write(written);
        const std::pair<const char16_t*, math::FloatRange> ranges[] = {
            {u"windForceX", c.wind.x},          {u"windForceY", c.wind.y},
            {u"windForceZ", c.wind.z},          {u"windLifespan", c.wind.duration},
            {u"windDelay", c.wind.interval},
        };
        for (const auto& [key, expected] : ranges) {
            math::FloatRange range;
            ASSERT_TRUE(bang::lookup(written, Symbol(key), bang::TYPE_ARRAY, range));
            EXPECT_FLOAT_EQ(range.m_first, expected.m_first) << String(key).toUtf8();
            EXPECT_FLOAT_EQ(range.m_second, expected.m_second) << String(key).toUtf8();
        }
        // Each of the flag's 25 atoms must carry the chosen wind's damping.
        ASSERT_EQ(flag.structure().numAtoms(), 25u);
        for (unsigned i = 0; i < flag.structure().numAtoms(); ++i)
            EXPECT_FLOAT_EQ(flag.structure().atom(i)->damping, c.wind.damping);
    }
}

}  // namespace
