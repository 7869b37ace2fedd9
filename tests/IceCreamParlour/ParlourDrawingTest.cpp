// What the parlour's items and avatar draw, on the minigame drawing fixture
// (minigame/MinigameDrawingFixture.h) with the engine's view as the parlour
// has it (world (0, 0) at the window's middle, 32 pixels a unit, y up): a
// cone's pictures stacked and, highlighted, outlined first in yellow or, with
// alert, in red; the bowl's front over its scoops; the avatar's pictures in
// order by its facing, its skeletons' nodes dressed only while it draws; the
// ticks of its queued visits; a tossed item turning once in its flight.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IceCreamParlour/source/Avatar.h"
#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/Interaction.h"
#include "IceCreamParlour/source/Portable.h"
#include "IceCreamParlour/source/Station.h"
#include "IceCreamParlour/source/Upgrade.h"
#include "animation/Node.h"
#include "minigame/MinigameDrawingFixture.h"
#include "video/RenderState.h"
#include "video/VertexBatch.h"

namespace parlour_drawing_testing {

using namespace iceCreamParlour;
using game_widget_testing::Piece;

// The drawing canvas that also keeps, for each quad, its texture style and
// the constant colour then set.
class OutlineCanvas : public game_widget_testing::PieceCanvas {
public:
    // One style is recorded per quad, in the order the quads reach the canvas, so styles[i]
    // belongs to the i-th piece of all().
    struct Style {
        video::RenderState::TextureStyle textureStyle;
        Color constantColor;
    };
    void renderVertexBatch(video::VertexBatch& batch) override {
        // An entry is pushed for each full group of four vertices before the batch is handed on,
        // and the colour is the constant colour at the moment of rendering. A trailing group of
        // fewer than four vertices gets no entry.
        for (unsigned first = 0; first + 3 < batch.vertexCount(); first += 4)
            styles.push_back({batch.settings().m_textureStyle, constantSourceColor()});
        PieceCanvas::renderVertexBatch(batch);
    }
    bool isOutline(std::size_t quad) const {
        // A quad counts as an outline when it was drawn with the constant-colour overlay style.
        // at() throws for a quad that has no recorded style.
        return styles.at(quad).textureStyle == video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY;
    }
    // The textures of the quads in order, "!" before an outline's.
    std::string order() {
        std::string text;
        const std::vector<Piece>& drawn = all();
        // For example, a highlighted kid cone drawn once gives "!coneKid coneKid ".
        for (std::size_t i = 0; i < drawn.size(); ++i) text += (isOutline(i) ? "!" : "") + drawn[i].texture + " ";
        return text;
    }
    // Everything drawn so far forgotten.
    void restart() {
        // Both lists are cleared together; otherwise the indices into styles would no longer match
        // the canvas's pieces.
        clear();
        styles.clear();
    }
    std::vector<Style> styles;
};

// A node of a skeleton: a picture of its own name, children, placed at (x, y).
std::string skeletonNode(const std::string& name, float x, float y, const std::string& children = "") {
    // The node's billboard uses a prototype of the node's own name, so with the pictures added in
    // SetUp each node draws the picture it is named after. The coordinates are written with
    // std::to_string's six decimals.
    return "( name: '" + name + "' animation: ( initialTranslation: [ " + std::to_string(x) + " " + std::to_string(y) +
           " ] ) billboardChannel: ( billboard: ( prototype: '" + name + "' ) )" +
           (children.empty() ? "" : " children: [ " + children + " ]") + " )";
}

class ParlourDrawingTest : public minigame_testing::MinigameDrawingFixture {
protected:
    void SetUp() override {
        MinigameDrawingFixture::SetUp();
        // Both 800 pixels over 25 units and 600 over 18.75 give the 32 pixels a unit.
        video::View2D& view = engine->view();
        view.m_flipY = 0;
        view.m_screenOrigin = math::Vector2D(400.0f, 300.0f);
        view.setSizes(math::Vector2D(25.0f, 18.75f), math::Vector2D(800.0f, 600.0f));
        // Each picture is 20 by 10, so the sizes checked below are this base times a scale: a
        // waffle's 14 is 0.7 of 20, and a gem's 4 is a fifth.
        for (const char16_t* name : {u"coneKid", u"coneWaffle", u"sundaeBowl", u"iceCreamBallVanilla",
                                     u"iceCreamBallChocolate", u"toppingCherry", u"toppingWhippedCream",
                                     u"toppingChocolateSauce", u"gemRed", u"shadow", u"horatioHat", u"horatioBowTie",
                                     u"torso", u"face", u"back", u"backOfHead", u"head", u"tie", u"hat"})
            addPicture(name, 20.0f, 10.0f);
        addTexture(u"sundaeBowlFront");
    }

    // Horatio's four bodies (nodes "head" and "tie") and two heads (node "hat").
    void fileHoratio() {
        // The front body carries a tie node 20 above the torso and a head node 40 above it. The
        // back body has the head node only, so no bow tie can be drawn from behind.
        const std::string front = "( root: " + skeletonNode("torso", 0, 0, skeletonNode("tie", 0, 20) + " " +
                                                                                   skeletonNode("head", 0, 40)) + " )";
        const std::string back = "( root: " + skeletonNode("back", 0, 0, skeletonNode("head", 0, 40)) + " )";
        fileSkeleton(u"horatioWalking", front);
        fileSkeleton(u"horatioWalkingWithCone", front);
        fileSkeleton(u"horatioWalkingBack", back);
        fileSkeleton(u"horatioWalkingBackWithCone", back);
        fileSkeleton(u"horatioHeadNeutral", "( root: " + skeletonNode("face", 0, 0, skeletonNode("hat", 0, 20)) + " )");
        fileSkeleton(u"horatioHeadNeutralBack",
                     "( root: " + skeletonNode("backOfHead", 0, 0, skeletonNode("hat", 0, 20)) + " )");
    }

    OutlineCanvas canvas;
};

TEST_F(ParlourDrawingTest, AConeStacksItsPicturesAndAHighlightOutlinesThemFirstYellowOrRedWithAlert) {
    Cone cone(Cone::WAFFLE);
    cone.addScoop(VANILLA);
    cone.addScoop(CHOCOLATE);
    cone.addTopping(CHERRY);

    cone.draw(canvas, false, false);
    EXPECT_EQ(canvas.order(), "coneWaffle iceCreamBallVanilla iceCreamBallChocolate toppingCherry ");
    // From the cone's origin: 4 up, 15 more, then 5, the cherry's 13 and its own 13.
    EXPECT_FLOAT_EQ(canvas.quadsOf("iceCreamBallVanilla").at(0).center().y, 4.0f);
    EXPECT_FLOAT_EQ(canvas.quadsOf("iceCreamBallChocolate").at(0).center().y, 19.0f);
    EXPECT_FLOAT_EQ(canvas.quadsOf("toppingCherry").at(0).center().y, 50.0f);
    // A waffle is drawn at 0.7, a scoop at half size.
    EXPECT_FLOAT_EQ(canvas.quadsOf("coneWaffle").at(0).extent().m_w, 14.0f);
    EXPECT_FLOAT_EQ(canvas.quadsOf("iceCreamBallVanilla").at(0).extent().m_w, 10.0f);

    // In both alert states every picture gets an outline pass first, followed by the normal pass
    // in the same order; only the outline's colour changes.
    for (bool alert : {false, true}) {
        canvas.restart();
        cone.draw(canvas, true, alert);
        EXPECT_EQ(canvas.order(),
                  "!coneWaffle !iceCreamBallVanilla !iceCreamBallChocolate !toppingCherry "
                  "coneWaffle iceCreamBallVanilla iceCreamBallChocolate toppingCherry ")
            << alert;
        const Color expected = alert ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(1.0f, 1.0f, 0.0f, 1.0f);
        // The first four quads are the outlines: yellow (1, 1, 0) normally and red (1, 0, 0) with
        // alert.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(canvas.styles.at(i).constantColor, expected) << alert << i;
        // Grown by 3 pixels on every side: the scoop's 10 become 16.
        EXPECT_FLOAT_EQ(canvas.all().at(1).extent().m_w, 16.0f);
    }
    // After drawing, the cone leaves no texture style override on the canvas, so whatever is drawn
    // next is not outlined.
    EXPECT_FALSE(canvas.hasTextureStyleOverride());
}

TEST_F(ParlourDrawingTest, ABowlDrawsItsFrontOverTheScoopsTranslucentAndNeverOutlined) {
    Cone bowl(Cone::SUNDAE_BOWL);
    bowl.addScoop(VANILLA);
    bowl.addTopping(WHIPPED_CREAM);
    bowl.draw(canvas, true, false);
    // The bowl's front follows the scoops and topping in each pass, so it is drawn over them, and
    // it gets no outline copy.
    EXPECT_EQ(canvas.order(),
              "!sundaeBowl !iceCreamBallVanilla !toppingWhippedCream sundaeBowlFront "
              "sundaeBowl iceCreamBallVanilla toppingWhippedCream sundaeBowlFront ");
    const std::vector<Piece> fronts = canvas.quadsOf("sundaeBowlFront");
    ASSERT_EQ(fronts.size(), 2u);
    // fronts[1] is the front from the normal pass, at the bowl's own height of 7. Its alpha of
    // about 191 out of 255 is three quarters opaque.
    EXPECT_FLOAT_EQ(fronts[1].center().y, 7.0f);
    EXPECT_NEAR(fronts[1].vertices.at(0).alpha(), 191, 1);
    EXPECT_FLOAT_EQ(canvas.quadsOf("sundaeBowl").at(1).center().y, 7.0f);
}

TEST_F(ParlourDrawingTest, AHeldPortableDrawsItsOutlineOnceAndATreatIsTheSmallRedGem) {
    Portable cone(std::make_unique<Cone>(Cone::KID));
    cone.setHighlight(true);
    cone.render(canvas);
    cone.render(canvas);
    // The first render draws the outline and the cone; a second render with the highlight still
    // set draws the cone alone.
    EXPECT_EQ(canvas.order(), "!coneKid coneKid coneKid ");
    canvas.restart();
    Portable treat(std::make_unique<Treat>());
    treat.setHighlight(true);
    treat.render(canvas);
    // A highlighted treat draws no outline, and its gem is 4 wide, a fifth of the 20-pixel
    // picture.
    EXPECT_EQ(canvas.order(), "gemRed ");
    EXPECT_FLOAT_EQ(canvas.quadsOf("gemRed").at(0).extent().m_w, 4.0f);
}

TEST_F(ParlourDrawingTest, TheAvatarDrawsItsShadowBodyAndItemByItsFacingAndLeavesTheSkeletonsUndressed) {
    fileHoratio();
    // This station sits above the avatar, so walking to it turns the avatar to face away from the
    // player.
    class Spot : public SinkStation {
    public:
        bool interact(Avatar&) override { return false; }
    };
    Spot above;
    above.setPosition(0.0f, 10.0f);
    Avatar avatar;
    avatar.giveItem(makeCone(Cone::KID));

    avatar.render(canvas);
    // In the front skeleton, the tie and hat nodes draw as horatioBowTie and horatioHat rather
    // than their own tie and hat pictures.
    EXPECT_EQ(canvas.order(), "shadow torso horatioBowTie face horatioHat coneKid ")
        << "facing the player: the item in front, hat and bow tie on";
    // At the avatar's window position: the shadow 2.2 by 1.5 times its size, lower left of it.
    const Piece shadow = canvas.quadsOf("shadow").at(0);
    // 44 is 2.2 times 20, and an alpha of about 178 out of 255 is 0.7 opaque.
    EXPECT_FLOAT_EQ(shadow.extent().m_w, 44.0f);
    EXPECT_FLOAT_EQ(shadow.center().x, 400.0f - 26.0f);
    EXPECT_FLOAT_EQ(shadow.center().y, 300.0f - 53.0f);
    EXPECT_NEAR(shadow.vertices.at(0).alpha(), 178, 1);
    // The cone is drawn 20 pixels right of the avatar's window x and the torso 30 pixels left of
    // it.
    EXPECT_FLOAT_EQ(canvas.quadsOf("coneKid").at(0).center().x, 420.0f);
    EXPECT_FLOAT_EQ(canvas.quadsOf("torso").at(0).center().x, 370.0f);

    animation::Skeleton* body = database->skeletonManager()->skeleton(Symbol(u"horatioWalkingWithCone"));
    animation::Skeleton* head = database->skeletonManager()->skeleton(Symbol(u"horatioHeadNeutral"));
    // After rendering, these skeletons taken from the database hold no override renderable, so
    // nothing of the hat and bow tie stays on them.
    EXPECT_EQ(body->node(Symbol(u"head"))->overrideRenderable(), nullptr);
    EXPECT_EQ(body->node(Symbol(u"tie"))->overrideRenderable(), nullptr);
    EXPECT_EQ(head->node(Symbol(u"hat"))->overrideRenderable(), nullptr);

    // Walking away from the player: the item behind, no hat, no bow tie.
    avatar.goTo(&above, Avatar::ACTION_USE);
    avatar.update(0.033f);
    avatar.update(0.033f);
    ASSERT_TRUE(avatar.isFacingBack());
    canvas.restart();
    avatar.render(canvas);
    // The item now comes before the body. The back skeleton has no tie node, and its hat node
    // shows its own "hat" picture.
    EXPECT_EQ(canvas.order(), "shadow coneKid back backOfHead hat ");
}

TEST_F(ParlourDrawingTest, EveryQueuedVisitShowsATickOverItsStation) {
    filePictureSkeleton(u"iceCreamParlourWaypointCheckMark", 1.0f);
    class Spot : public SinkStation {
    public:
        bool interact(Avatar&) override { return true; }
        // The tick sits 2 units above the station.
        math::Vector2D waypointCheckPosition() override { return position() + math::Vector2D(0.0f, 2.0f); }
    };
    Spot a;
    a.setPosition(-5.0f, 0.0f);
    Spot b;
    b.setPosition(5.0f, 1.0f);
    Avatar avatar;
    avatar.goTo(&a, Avatar::ACTION_USE);
    avatar.goTo(&b, Avatar::ACTION_TOSS);
    avatar.walkTo(math::Vector2D(1.0f, 1.0f));   // a walk has no tick
    avatar.drawWaypointTicks(canvas);
    const std::vector<Piece> ticks = canvas.quadsOf("iceCreamParlourWaypointCheckMark");
    ASSERT_EQ(ticks.size(), 2u);
    // Station a at (-5, 0), plus 2 up, is at (-5, 2) units: 400 - 5 * 32 and 300 + 2 * 32. Station
    // b at (5, 1) gives (5, 3), which is 400 + 160 and 300 + 96.
    EXPECT_FLOAT_EQ(ticks[0].center().x, 400.0f - 160.0f);
    EXPECT_FLOAT_EQ(ticks[0].center().y, 300.0f + 64.0f);
    EXPECT_FLOAT_EQ(ticks[1].center().x, 400.0f + 160.0f);
    EXPECT_FLOAT_EQ(ticks[1].center().y, 300.0f + 96.0f);
}

TEST_F(ParlourDrawingTest, ATossedItemTurnsOnceInItsFlight) {
    class Spot : public SinkStation {
    public:
        bool interact(Avatar&) override { return true; }
    };
    Spot target;
    target.setPosition(10.0f, 0.0f);
    Avatar avatar;
    // The target lies 10 units along x, on the avatar's row.
    TossInteraction toss(avatar, target, makeTreat());
    const auto drawnAt = [&](float t) {
        canvas.restart();
        toss.render(canvas);
        const Piece gem = canvas.quadsOf("gemRed").at(0);
        // render must not advance the toss: its time stays where update left it.
        EXPECT_NEAR(toss.time(), t, 1e-6f);
        return gem;
    };
    const Piece start = drawnAt(0.0f);
    // At the start the gem lies flat at 4 by 2, a fifth of the 20 by 10 picture; at time 0.25 it
    // has turned a quarter and measures 2 by 4.
    EXPECT_NEAR(start.extent().m_w, 4.0f, 1e-3f);
    EXPECT_NEAR(start.extent().m_h, 2.0f, 1e-3f);
    toss.update(0.25f);
    const Piece quarter = drawnAt(0.25f);
    EXPECT_NEAR(quarter.extent().m_w, 2.0f, 1e-3f) << "a quarter turn";
    EXPECT_NEAR(quarter.extent().m_h, 4.0f, 1e-3f);
    toss.update(0.25f);
    const Piece half = drawnAt(0.5f);
    // At time 0.5 the gem is half of the target's 10 units along, which is 5 * 32 pixels right of
    // the middle.
    EXPECT_NEAR(half.center().x, 400.0f + 5.0f * 32.0f, 1e-3f);
    EXPECT_NEAR(half.center().y, 300.0f + 5.0f * 32.0f, 1e-3f) << "5 units up at its middle";
    // Half a turn: the picture's first corner on the other side.
    EXPECT_NEAR(half.vertices[0].x - half.center().x, -(start.vertices[0].x - start.center().x), 1e-3f);
    EXPECT_NEAR(half.vertices[0].y - half.center().y, -(start.vertices[0].y - start.center().y), 1e-3f);
}

}  // namespace parlour_drawing_testing

namespace parlour_drawing_testing {

TEST_F(ParlourDrawingTest, APressedUpgradeButtonMovesBackdropAndIconByTwoAndItsLabelByOne) {
    // The backdrop at 100 by 100 and the icon at 20 by 20 keep their sizes distinct from the 20 by
    // 10 pictures of SetUp.
    addPicture(u"upgradeBackdrop", 100.0f, 100.0f);
    addPicture(u"cherryIcon", 20.0f, 20.0f);
    // The cherry option's icon is expected to appear as cherryIcon, drawn through a skeleton filed
    // under toppingCherry.
    fileSkeleton(u"toppingCherry", "( root: " + skeletonNode("cherryIcon", 0, 0) + " )");
    testing_support::CaptureStream quiet;   // no label procedure in the test scripts: the option's name
    GUI::UpgradeButton button(nullptr, Upgrade::CATEGORY_TOPPING, Symbol(u"cherry"));
    // The lambda sets the state, draws the button alone and returns the texture order.
    const auto drawnIn = [&](std::int32_t state) {
        canvas.restart();
        button.setButtonState(state);
        button.renderSelf(canvas);
        return canvas.order();
    };
    // The last quad of a texture is its normal-pass copy, drawn after any outline of it.
    const auto lastOf = [&](const char* texture) { return canvas.quadsOf(texture).back().center(); };

    // rfind(..., 0) == 0 tests only that the order starts with the given text; the label's glyph
    // quads follow it.
    EXPECT_EQ(drawnIn(GUI::Button::STATE_NORMAL).rfind("upgradeBackdrop cherryIcon ", 0), 0u) << canvas.order();
    // Hover adds an outline pass for the backdrop and icon ahead of their normal pass.
    EXPECT_EQ(drawnIn(GUI::Button::STATE_HOVER).rfind("!upgradeBackdrop !cherryIcon upgradeBackdrop cherryIcon ", 0),
              0u)
        << canvas.order();
    const math::Vector2D hoverBackdrop = lastOf("upgradeBackdrop");
    const math::Vector2D hoverIcon = lastOf("cherryIcon");
    const std::vector<Piece> hoverLabel = canvas.quadsOf("glyphs");
    // Pressed keeps the outlines, and every offset that follows is measured from where the hover
    // state drew the same quad.
    drawnIn(GUI::Button::STATE_PRESSED);
    EXPECT_EQ(canvas.order().rfind("!upgradeBackdrop !cherryIcon upgradeBackdrop cherryIcon ", 0), 0u);
    EXPECT_FLOAT_EQ(lastOf("upgradeBackdrop").x - hoverBackdrop.x, 2.0f);
    EXPECT_FLOAT_EQ(lastOf("upgradeBackdrop").y - hoverBackdrop.y, -2.0f);
    EXPECT_FLOAT_EQ(lastOf("cherryIcon").x - hoverIcon.x, 2.0f);
    EXPECT_FLOAT_EQ(lastOf("cherryIcon").y - hoverIcon.y, -2.0f);
    const std::vector<Piece> pressedLabel = canvas.quadsOf("glyphs");
    // Both states draw the same number of glyphs, so their first glyphs can be compared.
    ASSERT_EQ(pressedLabel.size(), hoverLabel.size());
    ASSERT_FALSE(pressedLabel.empty()) << "the label is drawn";
    EXPECT_FLOAT_EQ(pressedLabel[0].center().x - hoverLabel[0].center().x, 1.0f);
    EXPECT_FLOAT_EQ(pressedLabel[0].center().y - hoverLabel[0].center().y, -1.0f);
    // With y growing upward, the label's first glyph sits more than 100 pixels below the
    // backdrop's centre.
    EXPECT_LT(pressedLabel[0].center().y, lastOf("upgradeBackdrop").y - 100.0f) << "below the backdrop";
}

}  // namespace parlour_drawing_testing
