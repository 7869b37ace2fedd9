// The application object: its run mode from the command line, the modes that
// only quit, the screen saver's end on input, the tester chord, closing the
// window, the link address, the debug switches, and what the end saves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/Marova2Testing.h"
#include "bang/Dictionary.h"
#include "framework/KeyCodes.h"
#include "framework/ProgramEntry.h"

namespace {

using framework::Event;
using marova2_testing::arguments;

// Builds a key event at the origin; modifiers default to 0, so a call without them gives the bare
// key with no Ctrl, Alt, Shift or Meta held.
Event keyEvent(std::int32_t kind, std::int32_t key, std::int32_t modifiers = 0) {
    Event event(kind, math::Point(0, 0), 0);
    event.setKey(key);
    event.setModifiers(modifiers);
    return event;
}

// The event carries both its position and its delta; the screen saver cases depend on both, the
// position for the centre check and the delta for the summed travel.
Event motion(int x, int y, int dx, int dy) {
    Event event(Event::MOUSE_MOTION, math::Point(x, y), 0);
    event.setDelta(math::Point(dx, dy));
    return event;
}

Event button(std::int32_t kind) {
    // The third constructor argument is 0 for a release and the left button for a press or a held
    // button, while setButton names the left button in every case.
    Event event(kind, math::Point(10, 10), kind == Event::MOUSE_BUTTON_UP ? 0 : framework::MOUSE_BUTTON_LEFT);
    event.setButton(framework::MOUSE_BUTTON_LEFT);
    return event;
}

// Tests use the fixture's app, and makeApplication to replace it with a fresh application whose
// mode can then be set.
class ApplicationTest : public marova2_testing::Marova2Fixture {};

// Each case parses its pieces and must leave one mode and log exactly one line naming it.
TEST_F(ApplicationTest, TheCommandLineSelectsTheRunMode) {
    struct Case {
        std::vector<const char16_t*> pieces;
        Marova2::Mode mode;
        const char* name;
    };
    // Traced through the cases: a lone "Marova2.scr" gives the screen saver, letter case does not
    // matter, and "-C:1234" still selects configuration. In "Marova2.scr /c /s" the last switch
    // gives the screen saver. "/", "c" and "x/c" are all ignored, so the default stays.
    const Case cases[] = {
        {{u"C:\\WINDOWS\\system32\\Marova2.scr", u"/s"}, Marova2::MODE_SCREENSAVER, "screensaver"},
        {{u"C:\\WINDOWS\\system32\\Marova2.scr", u"-S"}, Marova2::MODE_SCREENSAVER, "screensaver"},
        {{u"C:\\WINDOWS\\system32\\Marova2.scr"}, Marova2::MODE_SCREENSAVER, "screensaver"},
        {{u"C:\\WINDOWS\\system32\\Marova2.scr", u"/c"}, Marova2::MODE_CONFIGURATION, "configuration"},
        {{u"C:\\WINDOWS\\system32\\Marova2.scr", u"-C:1234"}, Marova2::MODE_CONFIGURATION, "configuration"},
        {{u"C:\\WINDOWS\\system32\\Marova2.scr", u"/p", u"123"}, Marova2::MODE_SMALL_PREVIEW, "smallPreview"},
        // Switches count only once "Marova2.scr" was seen; a later one wins.
        {{u"/opt/marova2/Marova2", u"/c"}, Marova2::MODE_GAME, "game"},
        {{u"Marova2"}, Marova2::MODE_GAME, "game"},
        {{u"Marova2.scr", u"/c", u"/s"}, Marova2::MODE_SCREENSAVER, "screensaver"},
        {{u"Marova2.scr", u"/P", u"-c"}, Marova2::MODE_CONFIGURATION, "configuration"},
        // Too short, or not a switch.
        {{u"Marova2.scr", u"/", u"c", u"x/c"}, Marova2::MODE_SCREENSAVER, "screensaver"},
    };
    for (const Case& c : cases) {
        container::Vector<String> pieces;
        for (const char16_t* piece : c.pieces) pieces.put(String(piece));
        // The capture covers only this iteration, so the expected text is the whole log of one
        // parse.
        testing_support::CaptureStream log;
        app->parseCommandLine(pieces);
        EXPECT_EQ(app->mode(), c.mode) << c.name;
        EXPECT_EQ(log.text(), std::string("Framework mode: ") + c.name + "\n");
    }
}

TEST_F(ApplicationTest, TheReadmesScreenSaverCommandStartsTheScreenSaver) {
    // What `./play Marova2.scr /s` hands the program entry, and the bare
    // switch, which starts the game.
    struct Case {
        std::vector<const char*> argv;
        Marova2::Mode mode;
    };
    const Case cases[] = {
        {{"build/release/bin/Marova2", "Marova2.scr", "/s"}, Marova2::MODE_SCREENSAVER},
        {{"build/release/bin/Marova2", "/s"}, Marova2::MODE_GAME},
    };
    for (const Case& c : cases) {
        // commandLine joins argv into one string and splitCommandLine splits it again, so the mode
        // comes through the same round trip the program entry uses. With a bare "/s" and no ".scr"
        // piece the switch is ignored and the game runs.
        const String line = framework::commandLine(static_cast<int>(c.argv.size()), c.argv.data());
        testing_support::CaptureStream log;
        app->parseCommandLine(framework::splitCommandLine(line));
        EXPECT_EQ(app->mode(), c.mode) << line.toUtf8();
    }
}

TEST_F(ApplicationTest, ConfigurationShowsItsBoxAndPreviewOnlyQuits) {
    std::vector<std::string> boxes;
    // The sink records each box as "caption | text" and answers OK at once, so begin never waits
    // on a real dialog.
    platform::setMessageBoxSink([&boxes](std::u16string_view caption, std::u16string_view text,
                                         platform::MessageBoxButtons) {
        boxes.push_back(String(std::u16string(caption).c_str()).toUtf8() + " | " +
                        String(std::u16string(text).c_str()).toUtf8());
        return static_cast<int>(platform::MESSAGE_BOX_OK);
    });
    {
        // The quiet capture only keeps begin's log out of the test output.
        testing_support::CaptureStream quiet;
        app->begin(arguments({u"C:\\WINDOWS\\system32\\Marova2.scr", u"/c"}));
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"This screen saver has no options you can set. | "
                                              "Marova2 Screen Saver Settings"});
    EXPECT_TRUE(app->isQuitRequested());
    // Both quitting modes ask to quit while the state is still not started.
    EXPECT_EQ(app->state(), Marova2::STATE_NOT_STARTED);

    // A fresh application makes sure the earlier quit request cannot carry over. The box count
    // staying at 1 shows that the preview mode shows no box.
    makeApplication();
    {
        testing_support::CaptureStream quiet;
        app->begin(arguments({u"C:\\WINDOWS\\system32\\Marova2.scr", u"/p", u"123"}));
    }
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(app->isQuitRequested());
    EXPECT_EQ(app->state(), Marova2::STATE_NOT_STARTED);
}

// With an 800 by 600 window the centre is (400, 300). Summed deltas of (100, 1) or (-100, -1) end
// the saver, and (100, 0) does not. A motion exactly at the centre is ignored whatever its delta,
// while one a pixel off with delta 101 quits. A held button or a character never quits.
TEST_F(ApplicationTest, TheScreenSaverEndsOnKeysButtonsAndTravelButNotOnTheCentre) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool quits;
    };
    const Case cases[] = {
        {"travel (100, 1)", {motion(10, 10, 50, 0), motion(60, 10, 50, 1)}, true},
        {"travel (100, 0)", {motion(10, 10, 60, 0), motion(70, 10, 40, 0)}, false},
        {"travel back and forth", {motion(10, 10, -70, -1), motion(10, 10, -30, 0)}, true},
        {"motion at the centre", {motion(400, 300, 500, 500)}, false},
        {"near the centre", {motion(401, 300, 101, 0)}, true},
        {"button down", {button(Event::MOUSE_BUTTON_DOWN)}, true},
        {"button up", {button(Event::MOUSE_BUTTON_UP)}, true},
        {"key down F1", {keyEvent(Event::KEY_DOWN, framework::KEY_F1)}, true},
        {"key up", {keyEvent(Event::KEY_UP, framework::KEY_F1)}, true},
        {"held button", {button(Event::MOUSE_BUTTON_HELD)}, false},
        {"character", {keyEvent(Event::CHARACTER, 'a')}, false},
    };
    // The window is made once, before the loop. Its size fixes the centre that every case relies
    // on.
    framework::standin::WindowObject::create(nullptr, 800, 600, false);
    for (const Case& c : cases) {
        // Each case gets a new application, so travel summed in one case never counts toward the
        // next.
        makeApplication().setMode(Marova2::MODE_SCREENSAVER);
        // Every event is reported as handled, including those that do not end the saver.
        for (const Event& event : c.events) EXPECT_TRUE(app->handleEvent(event)) << c.name;
        EXPECT_EQ(app->isQuitRequested(), c.quits) << c.name;
    }
}

TEST_F(ApplicationTest, CtrlAltShiftF1OpensTheTesterPageAndF1IsAlwaysTaken) {
    const std::int32_t chord =
        framework::MODIFIER_LEFT_CTRL | framework::MODIFIER_LEFT_ALT | framework::MODIFIER_LEFT_SHIFT;
    {
        // Without the page the chord says what it misses.
        testing_support::CaptureStream log;
        // Before the page exists, the chord still takes the key and logs the name of the page it
        // could not find.
        EXPECT_TRUE(app->handleEvent(keyEvent(Event::KEY_DOWN, framework::KEY_F1, chord)));
        EXPECT_NE(log.sofar().find("optionsTester"), std::string::npos) << log.sofar();
    }
    GUI::Page* tester = marova2_testing::addPage(u"optionsTester");
    struct Case {
        const char* name;
        std::int32_t modifiers;
        bool opens;
    };
    // The cases show that all three of Ctrl, Alt and Shift must be held, on either side. Ctrl and
    // Alt alone do not open the page, and neither do Alt, Shift and Meta without Ctrl.
    const Case cases[] = {
        {"left Ctrl, Alt and Shift", framework::MODIFIER_LEFT_CTRL | framework::MODIFIER_LEFT_ALT |
                                         framework::MODIFIER_LEFT_SHIFT, true},
        {"right Ctrl, Alt and Shift", framework::MODIFIER_RIGHT_CTRL | framework::MODIFIER_RIGHT_ALT |
                                          framework::MODIFIER_RIGHT_SHIFT, true},
        {"Ctrl and Alt", framework::MODIFIER_LEFT_CTRL | framework::MODIFIER_LEFT_ALT, false},
        {"Alt and Shift with Meta", framework::MODIFIER_LEFT_ALT | framework::MODIFIER_LEFT_SHIFT |
                                        framework::MODIFIER_LEFT_META, false},
        {"bare", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(app->handleEvent(keyEvent(Event::KEY_DOWN, framework::KEY_F1, c.modifiers))) << c.name;
        EXPECT_EQ(marova2_testing::isPageOpen(u"optionsTester"), c.opens) << c.name;
        // Closing the page after each case keeps the next case's check from seeing a page left
        // open.
        tester->close();
    }
    // Every other event goes to the framework, which takes it.
    EXPECT_TRUE(app->handleEvent(keyEvent(Event::KEY_UP, framework::KEY_F1)));
    EXPECT_TRUE(app->handleEvent(button(Event::MOUSE_BUTTON_DOWN)));
    EXPECT_FALSE(app->isQuitRequested());
}

// confirmQuit returning true lets the window close. That happens in every state before running,
// and also while running when no "quit" page exists. Once the page exists, the page is opened
// instead and the close is refused.
TEST_F(ApplicationTest, ClosingOpensThePageQuitOnlyWhileRunningAndWhenThereIsOne) {
    for (Marova2::State state : {Marova2::STATE_NOT_STARTED, Marova2::STATE_SPLASH, Marova2::STATE_LOADING}) {
        app->setState(state);
        EXPECT_TRUE(app->confirmQuit()) << state;
    }
    app->setState(Marova2::STATE_RUNNING);
    // Without a page to ask, the window closes.
    EXPECT_TRUE(app->confirmQuit());

    marova2_testing::addPage(u"quit");
    EXPECT_FALSE(app->confirmQuit());
    EXPECT_TRUE(marova2_testing::isPageOpen(u"quit"));
}

TEST_F(ApplicationTest, TheLinkAddressGetsAWebSchemeInFront) {
    const struct {
        const char16_t* given;
        const char16_t* kept;
    } cases[] = {
        {u"", u"http://"},
        {u"www.example.com/get", u"http://www.example.com/get"},
        {u"http://a", u"http://a"},
        {u"https://a", u"https://a"},
        {u"ftp://a", u"http://ftp://a"},
        {u"HTTP://a", u"http://HTTP://a"},
    };
    for (const auto& c : cases) {
        app->setLinkURL(String(c.given));
        EXPECT_EQ(app->linkURL().toUtf8(), String(c.kept).toUtf8());
    }
}

// readDebugOptions changes only the switches whose keys it finds. The second call turns
// showItemBounds off and leaves showAI and showPetAI on from the first call. writeDebugOptions
// then writes all seven keys as symbols.
TEST_F(ApplicationTest, DebugSwitchesReadTheirKeysAndWriteAllSeven) {
    bang::Dictionary options;
    options.insert(Symbol(u"showAI"), bang::Token(Symbol(u"true")));
    options.insert(Symbol(u"showPetAI"), bang::Token(0.0f));   // not the symbol false: on
    options.insert(Symbol(u"showItemBounds"), bang::Token(Symbol(u"true")));
    Marova2::readDebugOptions(options);
    options.clear();
    options.insert(Symbol(u"showItemBounds"), bang::Token(Symbol(u"false")));
    Marova2::readDebugOptions(options);
    EXPECT_TRUE(Marova2::debugSwitch(Marova2::SHOW_AI));
    EXPECT_TRUE(Marova2::debugSwitch(Marova2::SHOW_PET_AI));
    EXPECT_FALSE(Marova2::debugSwitch(Marova2::SHOW_ITEM_BOUNDS));
    EXPECT_FALSE(Marova2::debugSwitch(Marova2::SHOW_TERRAIN));

    bang::Dictionary written;
    Marova2::writeDebugOptions(written);
    const char16_t* keys[] = {u"showTerrain", u"showWorldPaths", u"showAreas", u"showAI",
                              u"showPetAI", u"showGeometry", u"showItemBounds"};
    const bool expected[] = {false, false, false, true, true, false, false};
    for (unsigned i = 0; i < 7; ++i) {
        const bang::Token* value = written.lookup(Symbol(keys[i]));
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(value->type(), bang::TYPE_SYMBOL) << i;
        EXPECT_EQ(value->asBool(), expected[i]) << i;
    }
    // The switches are read and set through Marova2:: rather than through the fixture's app, so
    // all are turned off here to keep them from reaching later tests.
    for (unsigned i = 0; i < Marova2::DEBUG_SWITCH_COUNT; ++i)
        Marova2::setDebugSwitch(static_cast<Marova2::DebugSwitch>(i), false);
}

// The session is counted only in game mode, whatever the state. The user manager is saved only
// from the running state, so the screen saver saves a count of 0. fullScreen is written only by
// the running game.
TEST_F(ApplicationTest, TheEndCountsTheSessionAndSavesOnlyAfterACompleteLoad) {
    struct Case {
        const char* name;
        Marova2::Mode mode;
        Marova2::State state;
        unsigned sessions;
        bool saves;
        bool writesFullScreen;
    };
    const Case cases[] = {
        {"game, loading", Marova2::MODE_GAME, Marova2::STATE_LOADING, 1, false, false},
        {"game, splash", Marova2::MODE_GAME, Marova2::STATE_SPLASH, 1, false, false},
        {"game, running", Marova2::MODE_GAME, Marova2::STATE_RUNNING, 1, true, true},
        {"screen saver, running", Marova2::MODE_SCREENSAVER, Marova2::STATE_RUNNING, 0, true, false},
        {"configuration", Marova2::MODE_CONFIGURATION, Marova2::STATE_NOT_STARTED, 0, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own registry stores, documents folder and user manager, so the file,
        // the count and the registry value all start absent.
        marova2_testing::ScopedRegistryStores ownStores;
        marova2_testing::ScopedDocuments documents;
        user::UserManager::destroyInstance();
        makeApplication().setMode(c.mode);
        app->setState(c.state);
        testing_support::CaptureStream log;
        app->end();
        const std::string text = log.text();
        EXPECT_EQ(user::UserManager::instance().sessionCount(), c.sessions) << c.name;
        ASSERT_EQ(std::filesystem::exists(documents.userFile("userManager.!.bin")), c.saves) << c.name;
        if (c.saves) {
            const bang::Dictionary saved = documents.saved("userManager.!.bin");
            const bang::Token* sessions = saved.lookup(Symbol(u"session"));
            ASSERT_NE(sessions, nullptr) << c.name;
            EXPECT_EQ(sessions->number(), static_cast<float>(c.sessions)) << c.name;
        }
        const bang::Token fullScreen = marova2_testing::ScopedRegistryStores::userValue(u"fullScreen");
        // The value is a number only when end wrote it; in the other cases it has some other type.
        EXPECT_EQ(fullScreen.type() == bang::TYPE_NUM, c.writesFullScreen) << c.name;
        if (c.writesFullScreen) {
            EXPECT_EQ(fullScreen.number(), 0.0f) << c.name;   // a window, not full screen
        }
        // The frame rate line is logged in every case, all zeros because no frame was drawn.
        EXPECT_NE(text.find("FrameRate: 0.00 frames per second (0 frames in 0.00 seconds)\n"), std::string::npos)
            << text;
    }
    user::UserManager::destroyInstance();
}

// end opens the exit address only when one was set; the opener records each target and reports
// success.
TEST_F(ApplicationTest, TheExitAddressOpensAfterTheEnd) {
    std::vector<std::string> opened;
    platform::setDesktopOpener([&opened](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    testing_support::CaptureStream quiet;
    app->end();
    EXPECT_TRUE(opened.empty());
    makeApplication().setExitURL(String(u"https://example.com/thanks"));
    app->end();
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/thanks"});
}

}  // namespace
