// Minigame tutorials: when an event shows its display (thresholds, once per
// player in the profile), which input a display takes, where its box goes,
// one display at a time with the level told of the one that went, reading,
// and what a display draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "framework/InputEvent.h"
#include "minigame/MinigameDrawingFixture.h"
#include "minigame/Tutorial.h"
#include "user/Profile.h"

namespace minigame_tutorial_testing {

using game_widget_testing::Piece;
using text_testing::packed;

// Notes the displays the tutorial closes on it.
class ListeningLevel : public minigame_testing::TestLevel {
public:
    explicit ListeningLevel(minigame::MinigameEngine& engine) : TestLevel(engine, Symbol::empty()) {}
    void onTutorialDisplayClosed(Symbol name) override { closed.push_back(name.toString().toUtf8()); }
    std::vector<std::string> closed;
};

const char16_t* const TUTORIAL =
    u"( displays: [ ( name: 'tip' text: \"ab\" ) ( name: 'wait' pause: 'true' ) "
    u"( name: 'gate' modal: 'true' clickToContinue: 'true' ) ( name: 'note' clickToContinue: 'true' ) ] "
    u"events: [ ( name: 'third' display: 'tip' threshold: 3 onceOnly: 'false' ) "
    u"( name: 'zero' display: 'tip' threshold: 0 onceOnly: 'false' ) "
    u"( name: 'one' display: 'tip' threshold: 1 onceOnly: 'false' ) "
    u"( name: 'once' display: 'tip' displayFocus: [ 100 200 ] displayPosition: [ 600 500 ] ) "
    u"( name: 'known' display: 'tip' ) ] )";

class TutorialTest : public minigame_testing::MinigameDrawingFixture {
protected:
    void SetUp() override {
        MinigameDrawingFixture::SetUp();
        auto made = std::make_unique<ListeningLevel>(*engine);
        level = made.get();
        engine->giveLevel(std::move(made));
        // The player saw "known" in an earlier run.
        bang::Dictionary seen;
        seen.insert(Symbol(u"known"), bang::Token(Symbol(u"true")));
        bang::Dictionary record;
        record.insert(Symbol(u"events"), bang::Token(seen));
        player->storeSubDictionary(engine->name(), record);
        tutorial = std::make_unique<minigame::Tutorial>(*engine);
        tutorial->read(gui_testing::dictionary(TUTORIAL));
    }
    void TearDown() override {
        tutorial.reset();
        MinigameDrawingFixture::TearDown();
    }
    // Fires the event n times; how many of them showed its display (it is
    // hidden again after each).
    int shownOf(const char16_t* event, int n) {
        int shown = 0;
        for (int i = 0; i < n; ++i) {
            tutorial->event(Symbol(event));
            if (tutorial->current()) ++shown;
            tutorial->hide();
        }
        return shown;
    }
    bool seenInProfile(const char16_t* event) {
        bang::Dictionary events;
        bool seen = false;
        bang::lookup(player->subDictionary(engine->name()), Symbol(u"events"), bang::TYPE_DICT, events);
        bang::lookup(events, Symbol(event), bang::TYPE_SYMBOL, seen);
        return seen;
    }
    static framework::Event input(std::int32_t kind) { return framework::Event(kind, math::Point(10, 10), 1); }

    std::unique_ptr<minigame::Tutorial> tutorial;
    ListeningLevel* level = nullptr;
};

// ---- events ------------------------------------------------------------------------------------------------

TEST_F(TutorialTest, AnEventShowsItsDisplayFromItsThresholdOn) {
    struct Case {
        const char16_t* event;
        int fires;
        int shown;
        unsigned count;
    };
    const Case cases[] = {
        {u"third", 2, 0, 2},   // not before the third
        {u"third", 3, 3, 5},   // the third, fourth and fifth of all
        {u"zero", 1, 1, 1},    // a threshold of 0 or 1: the first
        {u"one", 4, 4, 4},     // not once only: every time
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownOf(c.event, c.fires), c.shown) << String(c.event).toUtf8() << " x" << c.fires;
        EXPECT_EQ(tutorial->findEvent(Symbol(c.event))->count(), c.count) << String(c.event).toUtf8();
    }
    EXPECT_EQ(shownOf(u"third", 1), 1);
    EXPECT_FALSE(seenInProfile(u"third"));
}

TEST_F(TutorialTest, AOnceOnlyEventShowsOncePerPlayer) {
    // Seen in an earlier run: never again, though it still counts.
    EXPECT_TRUE(tutorial->findEvent(Symbol(u"known"))->seen());
    EXPECT_EQ(shownOf(u"known", 2), 0);
    EXPECT_EQ(tutorial->findEvent(Symbol(u"known"))->count(), 2u);

    // The first time it shows at its own focus and position, and the player's
    // profile keeps it, beside what it knew.
    EXPECT_FALSE(seenInProfile(u"once"));
    tutorial->event(Symbol(u"once"));
    ASSERT_NE(tutorial->current(), nullptr);
    EXPECT_EQ(tutorial->current()->focus(), math::Vector2D(100.0f, 200.0f));
    EXPECT_EQ(tutorial->current()->position(), math::Vector2D(595.0f, 500.0f));
    tutorial->hide();
    EXPECT_TRUE(seenInProfile(u"once"));
    EXPECT_TRUE(seenInProfile(u"known"));
    EXPECT_EQ(shownOf(u"once", 1), 0);

    // A tutorial read anew (the next engine) knows it.
    minigame::Tutorial next(*engine);
    next.read(gui_testing::dictionary(TUTORIAL));
    EXPECT_TRUE(next.findEvent(Symbol(u"once"))->seen());
    EXPECT_FALSE(next.findEvent(Symbol(u"third"))->seen());
}

TEST_F(TutorialTest, NamesTheTutorialLacksAreReportedAndShowNothing) {
    tutorial->show(Symbol(u"tip"), math::Vector2D(), math::Vector2D(400.0f, 300.0f));
    const std::vector<void (*)(minigame::Tutorial&)> calls = {
        [](minigame::Tutorial& t) { t.event(Symbol(u"nothing")); },
        [](minigame::Tutorial& t) { t.eventAt(Symbol(u"nothing"), math::Vector2D(), math::Vector2D()); },
        [](minigame::Tutorial& t) { t.show(Symbol(u"nothing"), math::Vector2D(), math::Vector2D()); },
    };
    for (auto call : calls) {
        testing_support::CaptureStream log;
        call(*tutorial);
        EXPECT_NE(log.text().find("WARNING"), std::string::npos);
        EXPECT_NE(log.text().find("'nothing'"), std::string::npos);
        ASSERT_NE(tutorial->current(), nullptr);
        EXPECT_EQ(tutorial->current()->name(), Symbol(u"tip"));
    }
    EXPECT_TRUE(level->closed.empty());
}

// ---- showing and hiding -----------------------------------------------------------------------------------

TEST_F(TutorialTest, OneDisplayAtATimeAndTheLevelHearsWhichWent) {
    tutorial->show(Symbol(u"tip"), math::Vector2D(), math::Vector2D(10.0f, 10.0f));
    minigame::TutorialDisplay* tip = tutorial->current();
    ASSERT_NE(tip, nullptr);
    // Kept inside the 800 by 600 window.
    EXPECT_EQ(tip->position(), math::Vector2D(205.0f, 60.0f));
    tutorial->update(1.0f);
    // Showing it again moves it and keeps its clock.
    tutorial->show(Symbol(u"tip"), math::Vector2D(5.0f, 5.0f), math::Vector2D(790.0f, 590.0f));
    EXPECT_EQ(tip->position(), math::Vector2D(595.0f, 540.0f));
    EXPECT_EQ(tip->focus(), math::Vector2D(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(tip->time(), 1.0f);
    EXPECT_TRUE(level->closed.empty());

    tutorial->show(Symbol(u"note"), math::Vector2D(), math::Vector2D(400.0f, 300.0f));
    EXPECT_FALSE(tip->isShown());
    EXPECT_EQ(level->closed, std::vector<std::string>{"tip"});
    EXPECT_EQ(tutorial->current()->time(), 0.0f);
    tutorial->hide();
    tutorial->hide();
    EXPECT_EQ(tutorial->current(), nullptr);
    EXPECT_EQ(level->closed, (std::vector<std::string>{"tip", "note"}));
    // Shown again later, its clock starts anew.
    tutorial->show(Symbol(u"tip"), math::Vector2D(), math::Vector2D());
    EXPECT_EQ(tip->time(), 0.0f);

    // Only a pausing display keeps the game from running.
    EXPECT_TRUE(tutorial->isIdle());
    tutorial->show(Symbol(u"wait"), math::Vector2D(), math::Vector2D());
    EXPECT_FALSE(tutorial->isIdle());
}

TEST_F(TutorialTest, DisplaysTakeTheInputTheyAreMadeFor) {
    using framework::Event;
    struct Case {
        const char16_t* display;
        float shownFor;
        std::int32_t kind;
        bool consumed;
        bool stillShown;
    };
    const Case cases[] = {
        // A modal display takes presses, releases and keys, never motion,
        // held buttons, key releases or characters.
        {u"gate", 0.1f, Event::MOUSE_BUTTON_DOWN, true, true},   // too early to close
        {u"gate", 0.6f, Event::MOUSE_BUTTON_DOWN, true, false},
        {u"gate", 0.6f, Event::MOUSE_BUTTON_UP, true, true},
        {u"gate", 0.6f, Event::KEY_DOWN, true, true},
        {u"gate", 0.6f, Event::MOUSE_MOTION, false, true},
        {u"gate", 0.6f, Event::MOUSE_BUTTON_HELD, false, true},
        {u"gate", 0.6f, Event::KEY_UP, false, true},
        {u"gate", 0.6f, Event::CHARACTER, false, true},
        // A display that is not modal closes on a click, which still goes on.
        {u"note", 0.6f, Event::MOUSE_BUTTON_DOWN, false, false},
        {u"note", 0.5f, Event::MOUSE_BUTTON_DOWN, false, true},
        {u"tip", 5.0f, Event::MOUSE_BUTTON_DOWN, false, true},
    };
    for (const Case& c : cases) {
        tutorial->hide();
        tutorial->show(Symbol(c.display), math::Vector2D(), math::Vector2D());
        tutorial->update(c.shownFor);
        EXPECT_EQ(tutorial->handleEvent(input(c.kind)), c.consumed) << String(c.display).toUtf8() << " " << c.kind;
        EXPECT_EQ(tutorial->current() != nullptr, c.stillShown) << String(c.display).toUtf8() << " " << c.kind;
    }
    tutorial->hide();
    EXPECT_FALSE(tutorial->handleEvent(input(Event::MOUSE_BUTTON_DOWN)));
}

TEST_F(TutorialTest, ReadingDisplaysAgainReplacesThemAndTheOneShowing) {
    tutorial->show(Symbol(u"tip"), math::Vector2D(), math::Vector2D());
    tutorial->event(Symbol(u"one"));
    {
        testing_support::CaptureStream log;
        tutorial->read(gui_testing::dictionary(u"( displays: [ ( name: 'fresh' size: [ 200 100 ] scrim: 'false' "
                                               u"spotlightRadius: 64 scrimColor: [ 1 0 0 0.25 ] ) 3 ] )"));
        EXPECT_NE(log.text().find("element 1 of 'displays' is no dictionary"), std::string::npos);
    }
    EXPECT_EQ(tutorial->current(), nullptr);
    EXPECT_EQ(tutorial->display(Symbol(u"tip")), nullptr);
    minigame::TutorialDisplay* fresh = tutorial->display(Symbol(u"fresh"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->size(), math::Vector2D(200.0f, 100.0f));
    EXPECT_FALSE(fresh->hasScrim());
    EXPECT_TRUE(fresh->hasSpotlight());
    EXPECT_TRUE(fresh->hasArrow());
    EXPECT_FALSE(fresh->isModal());
    EXPECT_FLOAT_EQ(fresh->spotlightRadius(), 64.0f);
    EXPECT_EQ(fresh->scrimColor(), Color(1.0f, 0.0f, 0.0f, 0.25f));
    // The events stayed, with their counts.
    ASSERT_NE(tutorial->findEvent(Symbol(u"one")), nullptr);
    EXPECT_EQ(tutorial->findEvent(Symbol(u"one"))->count(), 1u);
    tutorial->read(gui_testing::dictionary(u"( events: [ ( name: 'other' ) ] )"));
    EXPECT_EQ(tutorial->findEvent(Symbol(u"one")), nullptr);
    EXPECT_EQ(tutorial->findEvent(Symbol(u"other"))->game(), engine->name());
}

// ---- drawing ---------------------------------------------------------------------------------------------------

class TutorialDrawingTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        addTexture(u"scrimCutoutCircle");
        for (const char16_t* part : {u"dialogNW", u"dialogN", u"dialogNE", u"dialogW", u"dialogCenter", u"dialogE",
                                     u"dialogSW", u"dialogS", u"dialogSE"})
            addTexture(part);
        addPicture(u"dialogTail", 16.0f, 16.0f);
        filePictureSkeleton(u"mapArrow", 1.0f, 8.0f, 8.0f);
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"( clickToContinue: \"go\" )"),
                                                                 Symbol(u"defineStrings")));
        app->defineStrings();
    }
    // The display of the source shown with its box at (400, 300), the focus
    // at (200, 300), for `seconds`; what it drew.
    const std::vector<Piece>& shownFor(const char16_t* source, float seconds) {
        tutorial->read(gui_testing::dictionary((u"( displays: [ " + std::u16string(source) + u" ] )").c_str()));
        tutorial->show(Symbol(u"shown"), math::Vector2D(200.0f, 300.0f), math::Vector2D(400.0f, 300.0f));
        tutorial->update(seconds);
        drawing.clear();
        tutorial->render(drawing);
        return drawing.all();
    }
    // The untextured quads: the scrim's bands.
    std::vector<Piece> bands() { return drawing.quadsOf(""); }
    float glyphTop(std::uint32_t color) {
        const std::vector<Piece> glyphs = drawing.glyphsIn(color);
        return glyphs.empty() ? -1.0f : glyphs.front().extent().m_y + glyphs.front().extent().m_h;
    }
};

TEST_F(TutorialDrawingTest, TheScrimFadesInAroundTheSpotlight) {
    shownFor(u"( name: 'shown' spotlightRadius: 50 )", 0.15f);
    // Half of the scrim's alpha 0.5 after half of 0.3 s, in four bands
    // around the cut-out, which shows the circle picture of 100 by 100 on
    // the focus.
    const std::vector<Piece> scrim = bands();
    ASSERT_EQ(scrim.size(), 4u);
    for (const Piece& band : scrim) EXPECT_EQ(band.vertices.front().color, packed(0.0f, 0.0f, 0.0f, 0.25f));
    const std::vector<Piece> cutout = drawing.quadsOf("scrimCutoutCircle");
    ASSERT_EQ(cutout.size(), 1u);
    game_widget_testing::expectNear(cutout.front().extent(), math::Rectangle(150.0f, 250.0f, 100.0f, 100.0f));
    EXPECT_EQ(cutout.front().vertices.front().color, packed(0.0f, 0.0f, 0.0f, 0.25f));
    EXPECT_EQ(game_widget_testing::extentOfAll(scrim).m_w, 800.0f);

    // Fully in after 0.3 s; without the spotlight one rectangle over the window.
    shownFor(u"( name: 'shown' spotlight: 'false' arrow: 'false' )", 1.0f);
    EXPECT_TRUE(drawing.quadsOf("scrimCutoutCircle").empty());
    const std::vector<Piece> filled = drawing.stripsDrawn();
    ASSERT_FALSE(filled.empty());
    game_widget_testing::expectNear(filled.front().extent(), math::Rectangle(0.0f, 0.0f, 800.0f, 600.0f));
    EXPECT_EQ(filled.front().vertices.front().color, packed(0.0f, 0.0f, 0.0f, 0.5f));

    shownFor(u"( name: 'shown' scrim: 'false' )", 1.0f);
    EXPECT_TRUE(bands().empty());
    EXPECT_TRUE(drawing.quadsOf("scrimCutoutCircle").empty());
}

TEST_F(TutorialDrawingTest, TheArrowPointsAtTheFocusFromTheBoxsSide) {
    // With the spotlight: half the radius from the focus towards the box.
    shownFor(u"( name: 'shown' spotlightRadius: 100 )", 0.5f);
    std::vector<Piece> arrow = drawing.quadsOf("mapArrow");
    ASSERT_EQ(arrow.size(), 1u);
    game_widget_testing::expectNear(arrow.front().center(), math::Vector2D(250.0f, 300.0f));
    // Without: on the focus.
    shownFor(u"( name: 'shown' spotlight: 'false' )", 0.5f);
    arrow = drawing.quadsOf("mapArrow");
    ASSERT_EQ(arrow.size(), 1u);
    game_widget_testing::expectNear(arrow.front().center(), math::Vector2D(200.0f, 300.0f));
    shownFor(u"( name: 'shown' arrow: 'false' )", 0.5f);
    EXPECT_TRUE(drawing.quadsOf("mapArrow").empty());
}

TEST_F(TutorialDrawingTest, TheBoxHoldsTheTextAndThePromptComesAfterHalfASecond) {
    const std::uint32_t textColor = packed(0.2f, 0.2f, 0.2f, 1.0f);
    shownFor(u"( name: 'shown' text: \"ab\" size: [ 300 100 ] scrim: 'false' arrow: 'false' )", 1.0f);
    // The box without tail around (400, 300), drawn before the text.
    const math::Rectangle box = game_widget_testing::extentOfAll(drawing.quadsOf("dialogCenter"));
    EXPECT_NEAR(box.m_x + box.m_w / 2.0f, 400.0f, 1e-3f);
    EXPECT_NEAR(box.m_y + box.m_h / 2.0f, 300.0f, 1e-3f);
    EXPECT_LT(drawing.firstIndexOf("dialogCenter"), drawing.firstIndexOf("glyphs"));
    EXPECT_EQ(drawing.textIn(textColor), "ab");
    EXPECT_EQ(drawing.textIn(packed(0.0f, 0.0f, 0.0f, 0.2f)), "ab");   // its shadow
    const float plainTop = glyphTop(textColor);
    // The text centred: the two glyphs' middle on the box's.
    const math::Rectangle text = game_widget_testing::extentOfAll(drawing.glyphsIn(textColor));
    EXPECT_NEAR(text.m_x + text.m_w / 2.0f, 400.0f, 10.0f);
    EXPECT_NEAR(plainTop, 310.0f, 1e-3f);

    struct Case {
        float seconds;
        std::string prompt;
        float alpha;
    };
    const Case cases[] = {{0.5f, "", 0.0f}, {0.625f, "go", 0.4f}, {2.0f, "go", 0.8f}};
    for (const Case& c : cases) {
        shownFor(u"( name: 'shown' text: \"ab\" size: [ 300 100 ] clickToContinue: 'true' scrim: 'false' "
                 u"arrow: 'false' )",
                 c.seconds);
        // The text 20 higher, the prompt low in the box.
        EXPECT_NEAR(glyphTop(textColor), plainTop + 20.0f, 1e-3f) << c.seconds;
        EXPECT_EQ(drawing.textIn(packed(0.0f, 0.0f, 0.0f, c.alpha)), c.prompt) << c.seconds;
        if (!c.prompt.empty()) {
            const std::vector<Piece> prompt = drawing.glyphsIn(packed(0.0f, 0.0f, 0.0f, c.alpha));
            EXPECT_NEAR(game_widget_testing::extentOfAll(prompt).m_y, 300.0f - 50.0f + 25.0f, 1e-3f);
        }
    }
}

}  // namespace minigame_tutorial_testing
