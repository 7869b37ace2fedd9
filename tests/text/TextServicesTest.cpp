// The text that the libraries below the interface show through the hooks the
// GUI library installs, set in real fonts: the frame-rate meter and the error
// label (the text services) and the drops' text.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/FrameworkErrorReport.h"
#include "framework/TextServices.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropDefinition.h"
#include "platform/Clock.h"
#include "text/FormattedDropText.h"
#include "text/TextLineServices.h"
#include "text/TextTesting.h"
#include "texture/TextureTesting.h"
#include "video/FPSMeter.h"
#include "video/SizedWindow.h"

namespace {

using math::Vector2D;
using text_testing::Drawn;

// Each test gets the text library's services on top of the shared text fixture, and the
// framework's hook is cleared with null before the fixture tears down, so no later test finds a
// service left installed.
class TextServicesTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        text::installTextServices();
    }
    void TearDown() override {
        framework::installTextServices(nullptr);
        TextFixture::TearDown();
    }
    // Reduces the recorded glyphs to their positions in drawing order, so one expectation checks
    // every placement at once.
    std::vector<Vector2D> glyphPlaces() {
        std::vector<Vector2D> places;
        for (const Drawn& glyph : canvas.glyphs()) places.emplace_back(glyph.x, glyph.y);
        return places;
    }
};

// canvas.forget() drops whatever the first render drew, so only the frame rendered after the clock
// has moved by 10 is checked.
TEST_F(TextServicesTest, TheFrameRateMeterSetsItsRateInTheDefaultFont) {
    addFont(u"font");   // every character 10 wide, 20 high, ascent 16
    video_testing::SizedWindow::install(800, 600);
    FPSMeter meter;
    meter.setVisible(true);
    meter.render(canvas);
    canvas.forget();
    clock->advance(10);
    meter.render(canvas);
    video::Window::destroyInstance();

    // "100" is 30 by 20: the box 40 by 30 in the top-right corner, the text 5
    // inside it, its middle on the box's.
    EXPECT_EQ(canvas.glyphText(), "100");
    // Worked numbers: the 40 by 30 box spans 760..800 and 570..600 in the 800 by 600 window; the
    // text starts 5 in at 765, with glyphs 10 apart; the baseline 577 is the box's middle 585 less
    // half the ascent, 8.
    EXPECT_EQ(glyphPlaces(), (std::vector<Vector2D>{{765, 577}, {775, 577}, {785, 577}}));
    const std::vector<Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].corners, (std::vector<Vector2D>{{760, 600}, {760, 570}, {800, 600}, {800, 570}}));
    // The box comes first in what was seen, so the text lands on top of it.
    EXPECT_EQ(canvas.seen().front().kind, Drawn::STRIP);   // the box under the text
}

// With '0' and '1' each 4 wide, "100" is 12 wide, and the box is 22 wide, from the position 100 to
// 122. The position is the box's left edge and vertical middle: 35..65 around 50, with the
// baseline at 50 - 8 = 42 and the glyphs at 105, 109 and 113.
TEST_F(TextServicesTest, AMeterWithAFontOfItsOwnUsesIt) {
    addFont(u"font");
    addFont(u"digits", 0.0f, {{u'0', 4.0f}, {u'1', 4.0f}});
    video_testing::SizedWindow::install(800, 600);
    FPSMeter meter;
    meter.setVisible(true);
    meter.setFont(Symbol(u"digits"));
    meter.setPosition(Vector2D(100, 50));
    meter.render(canvas);
    canvas.forget();
    clock->advance(10);
    meter.render(canvas);
    video::Window::destroyInstance();
    EXPECT_EQ(glyphPlaces(), (std::vector<Vector2D>{{105, 42}, {109, 42}, {113, 42}}));
    ASSERT_EQ(canvas.strips().size(), 1u);
    EXPECT_EQ(canvas.strips()[0].corners, (std::vector<Vector2D>{{100, 65}, {100, 35}, {122, 65}, {122, 35}}));
}

// No window size is installed here. The label's box defaults to white at half alpha, and the space
// draws no glyph, so the glyph text reads "fps30". The first glyph is 5 in from x 10, and its
// baseline, 12, is the centre 20 less 8.
TEST_F(TextServicesTest, TheErrorLabelDrawsItsBoxAndTextInTheSystemFont) {
    addFont(u"fontSystem");
    error::drawLabel(&canvas, Vector2D(10, 20), String(u"fps 30"));
    // "fps 30" is 56 by 20: the box 66 by 25 centred on y 20, the text 5 in.
    EXPECT_EQ(canvas.glyphText(), "fps30");
    EXPECT_EQ(glyphPlaces().front(), Vector2D(15, 12));
    const std::vector<Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].corners, (std::vector<Vector2D>{{10, 32.5f}, {10, 7.5f}, {76, 32.5f}, {76, 7.5f}}));
    EXPECT_EQ(strips[0].color, text_testing::packed(1, 1, 1, 0.5f));

    // Kept inside the window on the right.
    canvas.forget();
    // A box 66 wide from x 790 would pass 800, so it is moved left to 734..800 and the text starts
    // 5 in at 739. The colour passed in replaces the default box colour.
    error::drawLabel(&canvas, Vector2D(790, 300), String(u"fps 30"), Color(0, 0, 0, 1));
    EXPECT_EQ(glyphPlaces().front(), Vector2D(739, 292));
    EXPECT_EQ(canvas.strips()[0].color, text_testing::packed(0, 0, 0, 1));
}

// The drop text maker is installed only while the definitions are read. The drops created after it
// is removed still draw their text, so each definition keeps the text it made while being read.
TEST_F(TextServicesTest, DropsDrawTheirOwnCopyOfTheirText) {
    addFont(u"font");
    addFont(u"big", 0.0f, {{u'4', 30.0f}});
    text::installDropTextMaker();
    DropDefinition plain;
    plain.read(database, gui_testing::dictionary(
                             u"( lifespan: -1 formattedText: ( text: \"hi\" alignment: [ 0 0 ] position: [ 5 0 ] ) )"));
    DropDefinition big;
    big.read(database, gui_testing::dictionary(u"( lifespan: -1 formattedText: ( font: 'big' alignment: [ 0 0 ] ) )"));
    DropDefinition missing;
    {
        testing_support::CaptureStream log;
        // An unknown font makes the reading log a message and leaves the definition with no text,
        // which the null check below confirms.
        missing.read(database, gui_testing::dictionary(u"( formattedText: ( font: 'gone' ) )"));
        EXPECT_NE(log.text().find("there is no font 'gone'"), std::string::npos);
    }
    ::installDropTextMaker(nullptr);
    EXPECT_EQ(missing.text(), nullptr);
    ASSERT_NE(plain.text(), nullptr);

    std::unique_ptr<Drop> first(plain.create(Vector2D(100, 100)));
    std::unique_ptr<Drop> second(plain.create(Vector2D(200, 100)));
    std::unique_ptr<Drop> large(big.create(Vector2D(0, 0)));
    // Changing the second drop's text leaves the first drawing "hi", so each drop holds its own
    // copy. The big definition has no text of its own and gets "44" here; its '4' is 30 wide, so
    // the glyphs sit at 0 and 30.
    second->setTextContent(String(u"42"));
    large->setTextContent(String(u"44"));
    first->render(canvas);
    second->render(canvas);
    large->render(canvas);
    EXPECT_EQ(canvas.glyphText(), "hi4244");
    // The plain drops add the read position [5 0] to their own, giving 105 and 205, then 10 more
    // per glyph.
    EXPECT_EQ(glyphPlaces(), (std::vector<Vector2D>{{105, 100}, {115, 100}, {205, 100}, {215, 100}, {0, 0}, {30, 0}}));
}

// With "fontSystem" never added, neither call draws anything, and the missing font is logged once,
// not once per call.
TEST_F(TextServicesTest, WithoutItsFontTheLabelShowsNothing) {
    testing_support::CaptureStream log;
    error::drawLabel(&canvas, Vector2D(10, 20), String(u"fps 30"));
    error::drawLabel(&canvas, Vector2D(10, 20), String(u"fps 30"));
    EXPECT_TRUE(canvas.glyphs().empty());
    EXPECT_EQ(texture_testing::countOf(log.text(), "there is no font 'fontSystem'"), 1u);
}

}  // namespace
