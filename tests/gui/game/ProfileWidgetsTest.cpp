// The widgets that show the player's profiles: the profile list (its entries,
// selection, clicks and look) and the sand-dollar display (the amount with
// separators, the caption's fit and the coin).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/BuiltinRegistration.h"
#include "gui/game/GameWidgetTesting.h"
#include "gui/game/ProfileList.h"
#include "gui/game/SandDollarDisplay.h"
#include "user/Profile.h"

namespace profile_widgets_test {

using game_widget_testing::expectNear;
using game_widget_testing::extentOfAll;
using game_widget_testing::Piece;
using gui_testing::dictionary;
using gui_testing::mouseEvent;
using math::Rectangle;
using math::Vector2D;
using text_testing::packed;

// A parent that notes the rectangles its children ask it to bring into view.
class ViewRecorder : public GUI::Widget {
public:
    // Every rectangle an entry asks to bring into view is kept in order, so the tests can compare
    // it with the selected entry's screen bounds and can tell how many requests a refresh made.
    void ensureVisible(const Rectangle& screenRectangle, bool, bool) override { asked.push_back(screenRectangle); }
    std::vector<Rectangle> asked;
};

// The list the builtin "refreshProfiles" rebuilds.
GUI::ProfileList* g_list = nullptr;

// Lets the list's own scripts rebuild it through g_list while it is still handling a click; when
// g_list is null the call does nothing.
void builtin_refreshProfiles(bang::Interpreter&, std::int32_t&) {
    if (g_list) g_list->refresh();
}

class ProfileListTest : public game_widget_testing::GameWidgetFixture {
protected:
    // The list reads its keys before it joins the parent, so ensureVisible requests reach the
    // recorder. g_list and the builtin are set up only after the page opens.
    void SetUp() override {
        GameWidgetFixture::SetUp();
        page = addPage(u"profiles");
        parent = new ViewRecorder();
        page->addChild(parent);
        list = new GUI::ProfileList();
        // Every selection runs the onChildSelect script, which notes 'picked'; the click tests
        // count these notes.
        list->read(dictionary(u"( name: 'profiles' position: [ 0 100 ] itemSize: [ 200 30 ] "
                              u"onChildSelect: { 'picked' note } )"));
        parent->addChild(list);   // the first entry centred at (400, 400)
        page->open();
        g_list = list;
        bang::defineBuiltin(app->scriptManager().system(), u"refreshProfiles", builtin_refreshProfiles);
    }
    void TearDown() override {
        // Cleared before the base teardown, so a later call of the builtin finds no list and does
        // nothing.
        g_list = nullptr;
        GameWidgetFixture::TearDown();
    }

    static user::UserManager& users() { return user::UserManager::instance(); }
    // Profiles of the names; the last becomes the selected one.
    static void addProfiles(std::initializer_list<const char16_t*> names) {
        // Each name must be accepted. The manager orders profiles without regard to case: adding
        // Cid, ann and Bob gives the entries ann, Bob, Cid.
        for (const char16_t* name : names) ASSERT_TRUE(users().addProfile(String(name)));
    }
    std::vector<std::string> entryNames() const {
        std::vector<std::string> names;
        // The cast relies on every child of the list being a ProfileItem.
        for (unsigned i = 0; i < list->childCount(); ++i)
            names.push_back(static_cast<GUI::ProfileItem*>(list->child(i))->profileName().toUtf8());
        return names;
    }
    // A press of the first button on the entry's centre.
    bool press(unsigned index, int clicks) {
        // An entry's local bounds are centred on its origin, so the origin's screen point is the
        // entry's centre.
        const Vector2D at = list->child(index)->toScreen(Vector2D(0, 0));
        // The click count is passed through: 1 for a single press, 2 for the second press of a
        // double click.
        return page->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, at.x, at.y,
                                            framework::MOUSE_BUTTON_LEFT, clicks));
    }

    GUI::Page* page = nullptr;
    ViewRecorder* parent = nullptr;
    GUI::ProfileList* list = nullptr;
};

TEST_F(ProfileListTest, WithoutProfilesTheListIsEmptyAndNothingScrolls) {
    // A refresh with no profiles makes no entries and sends no ensureVisible request.
    list->refresh();
    EXPECT_EQ(list->childCount(), 0u);
    EXPECT_FALSE(list->hasSelection());
    EXPECT_TRUE(parent->asked.empty());
}

TEST_F(ProfileListTest, OneEntryPerProfileInTheManagersOrderAndTheSelectedOneBroughtIntoView) {
    addProfiles({u"Cid", u"ann", u"Bob"});
    // The refresh is started through the list's scripted action, not called directly.
    list->read(dictionary(u"( action: ( method: 'refresh' ) )"));
    EXPECT_EQ(entryNames(), std::vector<std::string>({"ann", "Bob", "Cid"}));
    // An item size of [200 30] gives bounds centred on the origin: (-100, -15, 200, 30).
    EXPECT_EQ(list->child(0)->localBounds(), Rectangle(-100, -15, 200, 30));
    EXPECT_TRUE(list->hasSelection());
    // Bob was added last, so it is selected, and it sits at index 1 in the order ann, Bob, Cid.
    EXPECT_EQ(list->selectedIndex(), 1u);
    ASSERT_EQ(parent->asked.size(), 1u);
    EXPECT_EQ(parent->asked[0], list->child(1)->screenBounds());

    // A selected name that is no entry's counts as the first entry.
    for (const char16_t* other : {u"Zed", u"bob"}) {
        // "bob" differs from the entry "Bob" only in case, so the selected name is matched with
        // case counted, even though the order ignores case.
        SCOPED_TRACE(String(other).toUtf8());
        users().setSelectedProfile(String(other));
        // Cleared so that only this refresh's request is counted.
        parent->asked.clear();
        list->refresh();
        EXPECT_EQ(list->selectedIndex(), 0u);
        ASSERT_EQ(parent->asked.size(), 1u);
        EXPECT_EQ(parent->asked[0], list->child(0)->screenBounds());
    }
}

TEST_F(ProfileListTest, AClickSelectsAndADoubleClickSelectsThenLoads) {
    addProfiles({u"Ann", u"Bob", u"Cid"});
    users().setSelectedProfile(String(u"Ann"));
    list->refresh();
    // Cleared so that the checks below see only the notes made by the presses.
    gui_testing::notes().clear();

    // The entries are Ann, Bob, Cid, so index 2 is Cid.
    EXPECT_TRUE(press(2, 1));
    EXPECT_EQ(users().selectedProfile(), String(u"Cid"));
    EXPECT_EQ(gui_testing::takeNotes(), std::vector<std::string>({"picked"}));
    // A single press selects the profile but loads none.
    EXPECT_EQ(user::UserManager::currentProfile(), nullptr);

    // A double click: its first press selects, its second loads.
    EXPECT_TRUE(press(1, 1));
    // The second press carries a click count of 2 and loads the selected profile. Each press notes
    // 'picked' once, which gives two notes.
    EXPECT_TRUE(press(1, 2));
    EXPECT_EQ(users().selectedProfile(), String(u"Bob"));
    ASSERT_NE(user::UserManager::currentProfile(), nullptr);
    EXPECT_EQ(user::UserManager::currentProfile()->name(), String(u"Bob"));
    EXPECT_EQ(gui_testing::takeNotes(), std::vector<std::string>({"picked", "picked"}));
}

TEST_F(ProfileListTest, AListRebuiltByItsOwnScriptStillSelectsAndLoadsTheEntryClicked) {
    addProfiles({u"Ann", u"Bob"});
    // Replaces the selection script, so every selection rebuilds the list's children while the
    // press is still being handled.
    list->read(dictionary(u"( onChildSelect: { refreshProfiles } )"));
    list->refresh();
    EXPECT_TRUE(press(0, 1));
    EXPECT_EQ(users().selectedProfile(), String(u"Ann"));
    EXPECT_TRUE(press(1, 2));
    ASSERT_NE(user::UserManager::currentProfile(), nullptr);
    EXPECT_EQ(user::UserManager::currentProfile()->name(), String(u"Bob"));
    // Even after several rebuilds there is still one entry per profile.
    EXPECT_EQ(entryNames(), std::vector<std::string>({"Ann", "Bob"}));
}

TEST_F(ProfileListTest, TheSelectedEntryIsShadedApartAndEveryNameIsBlack) {
    addProfiles({u"Ann", u"Bob"});
    users().setSelectedProfile(String(u"Bob"));
    list->refresh();
    // Renders the page into the fixture's drawing, which records the strips, quads and glyphs.
    drawnBy(*page);
    struct Case {
        unsigned entry;
        std::uint32_t top, bottom;
    };
    // The expected top and bottom colours of the unselected entry Ann (0) and the selected entry
    // Bob (1).
    const Case cases[] = {
        {0, packed(0.972549f, 0.8901961f, 0.7764706f, 1), packed(0.8156863f, 0.7019608f, 0.5529412f, 1)},
        {1, packed(0.9647059f, 0.972549f, 0.7764706f, 1), packed(0.9254902f, 0.9294118f, 0.4352941f, 1)},
    };
    // The boxes are the strips of the entries' size, in their own coordinates.
    std::vector<Piece> boxes;
    for (const Piece& strip : drawing.stripsDrawn())
        if (strip.extent() == Rectangle(-100, -15, 200, 30)) boxes.push_back(strip);
    ASSERT_EQ(boxes.size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Left and right corners of a row share one colour, so each box's shading varies only from
        // top to bottom.
        for (bool left : {true, false}) {
            EXPECT_EQ(boxes[c.entry].cornerColor(left, true), c.top);
            EXPECT_EQ(boxes[c.entry].cornerColor(left, false), c.bottom);
        }
    }
    // All black glyphs, joined in drawing order, spell both names with nothing else in black.
    EXPECT_EQ(drawing.textIn(packed(0, 0, 0, 1)), "AnnBob");
}

TEST_F(ProfileListTest, ALongNameIsSqueezedAcrossOnlyTo40LessThanTheEntry) {
    // 25 glyphs 10 wide and two spaces: 262 wide.
    addProfiles({u"Bartholomew the Magnificent"});
    list->refresh();
    drawnBy(*page);
    const std::vector<Piece> glyphs = drawing.glyphsIn(packed(0, 0, 0, 1));
    // 27 characters, but spaces have no glyph, so 25 glyphs are drawn.
    ASSERT_EQ(glyphs.size(), 25u);
    const Rectangle name = extentOfAll(glyphs);
    // Within a pixel: glyphs snap to whole pixels.
    EXPECT_NEAR(name.m_w, 160.0f, 1.0f);
    // The squeezed name stays centred on the entry's centre at x = 400.
    EXPECT_NEAR(name.m_x + name.m_w / 2, 400.0f, 1.0f);
    // Heights stay at 20: only the width is scaled.
    for (const Piece& glyph : glyphs) EXPECT_NEAR(glyph.extent().m_h, 20.0f, 1e-3f);
}

// ---- the sand-dollar display ---------------------------------------------------------------------------

class SandDollarDisplayTest : public game_widget_testing::GameWidgetFixture {
protected:
    void SetUp() override {
        GameWidgetFixture::SetUp();
        // The coin picture is 64 by 64; the empty-caption test expects it drawn as a 32 by 32
        // quad.
        addPicture(u"sandDollarGold", 64.0f, 64.0f);
    }

    // The display of the caption, alone on an open page (its origin at (400, 300)).
    void drawDisplay(const char16_t* caption) {
        // Each call adds and opens a new page holding a new display.
        GUI::Page* shown = addPage(u"shop");
        auto* display = new GUI::SandDollarDisplay();
        bang::Dictionary keys;
        // Only the caption key is given; the amount comes from the current profile.
        keys.insert(Symbol(u"youHaveText"), bang::Token(String(caption)));
        display->read(keys);
        shown->addChild(display);
        shown->open();
        drawnBy(*shown);
    }
    // The glyphs of the line whose centre is at the height on the screen.
    std::vector<Piece> line(float y) {
        std::vector<Piece> found;
        for (const Piece& glyph : drawing.glyphsIn(TEXT)) {
            const Rectangle e = glyph.extent();
            // A glyph belongs to the line when its box spans y and its vertical centre lies within
            // 10 of y. That keeps the caption and the amount, 20 apart, from mixing.
            if (e.m_y <= y && y <= e.m_y + e.m_h && std::fabs(e.m_y + e.m_h / 2 - y) < 10) found.push_back(glyph);
        }
        return found;
    }
    static std::string textOf(const std::vector<Piece>& glyphs) {
        std::string text;
        for (const Piece& glyph : glyphs) text.push_back(glyph.character());
        return text;
    }
    static void setSandDollars(std::uint32_t amount) {
        user::UserManager& users = user::UserManager::instance();
        // Only the first call creates and loads Ann; later calls reuse the loaded profile.
        if (!user::UserManager::currentProfile()) {
            ASSERT_TRUE(users.addProfile(String(u"Ann")));
            ASSERT_TRUE(users.loadProfile(String(u"Ann")));
        }
        user::UserManager::currentProfile()->setSandDollars(amount);
    }

    // Both the caption and the amount are drawn in this colour.
    const std::uint32_t TEXT = packed(0.16862746f, 0.53333336f, 0.75686276f, 1);
};

TEST_F(SandDollarDisplayTest, TheAmountHasThousandsSeparators) {
    struct Case {
        const char* what;
        bool profile;
        std::uint32_t amount;
        std::string shown;
    };
    // "no profile" must stay first: the first setSandDollars call loads a profile that stays
    // loaded for the later cases.
    const Case cases[] = {
        {"no profile", false, 0, "0"},
        {"the most", true, 999999, "999,999"},
        {"a thousand", true, 1000, "1,000"},
        {"below a thousand", true, 999, "999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.profile) setSandDollars(c.amount);
        drawDisplay(u"You have");
        // The caption 10 above the origin in "fontSmall", the amount 10 below in "font".
        EXPECT_EQ(textOf(line(310)), "Youhave");   // a space has no glyph
        const std::vector<Piece> amount = line(290);
        EXPECT_EQ(textOf(amount), c.shown);
        // Every glyph, the comma included, is 10 wide, so "999,999" spans 7 × 10 = 70.
        EXPECT_NEAR(extentOfAll(amount).m_w, 10.0f * c.shown.size(), 1e-3f);
        // The amount is centred on the display's origin at x = 400.
        EXPECT_NEAR(extentOfAll(amount).m_x + extentOfAll(amount).m_w / 2, 400.0f, 1e-3f);
    }
}

TEST_F(SandDollarDisplayTest, AWideCaptionShrinksItsLineAndTheAmountAlike) {
    setSandDollars(1000);
    // 23 glyphs 6 wide and four spaces of 0.6 times the width of 'o': 152.4 wide.
    drawDisplay(u"Sand dollars you have saved");
    // 23 × 6 = 138, plus 4 × 0.6 × 6 = 14.4, gives 152.4. Fitting this into 100 gives a factor of
    // about 0.656.
    const float factor = 100.0f / 152.4f;
    const std::vector<Piece> glyphs = drawing.glyphsIn(TEXT);
    // The caption's glyphs are drawn before the amount's, so the first 23 glyphs are the
    // caption's.
    ASSERT_EQ(glyphs.size(), 23u + 5u);
    const std::vector<Piece> caption(glyphs.begin(), glyphs.begin() + 23);
    const std::vector<Piece> amount(glyphs.begin() + 23, glyphs.end());
    EXPECT_EQ(textOf(caption), "Sanddollarsyouhavesaved");
    // Within a pixel: glyphs snap to whole pixels.
    EXPECT_NEAR(extentOfAll(caption).m_w, 100.0f, 1.0f);
    EXPECT_EQ(textOf(amount), "1,000");
    // The amount "1,000" is 5 × 10 = 50 wide at full size, so about 32.8 after scaling.
    EXPECT_NEAR(extentOfAll(amount).m_w, 50.0f * factor, 1.0f);
    // Every glyph height of 20 shrinks by the same factor, to about 13.1.
    for (const Piece& glyph : glyphs) EXPECT_NEAR(glyph.extent().m_h, 20.0f * factor, 1e-3f);
}

TEST_F(SandDollarDisplayTest, AnEmptyCaptionStillShowsTheAmountAndTheCoin) {
    setSandDollars(1234);
    drawDisplay(u"");
    // With an empty caption, only the amount's glyphs are drawn in the text colour.
    EXPECT_EQ(textOf(drawing.glyphsIn(TEXT)), "1,234");
    const std::vector<Piece> coins = drawing.quadsOf("sandDollarGold");
    ASSERT_EQ(coins.size(), 1u);
    // The coin is centred at (400 - 55, 300 - 10) = (345, 290), so a 32-wide quad starts at (329,
    // 274).
    expectNear(coins[0].extent(), Rectangle(400 - 55 - 16, 300 - 10 - 16, 32, 32));
}

}  // namespace profile_widgets_test
