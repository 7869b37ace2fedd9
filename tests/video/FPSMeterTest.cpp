// The frame-rate meter: the rate of its own drawings, the box in the window's
// corner or at its position, the text inside it. The text is set through text
// services that measure every character as a cell of 10 by 20 pixels and
// remember what they were asked to draw (tests/text draws it with real fonts).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "framework/TextServices.h"
#include "video/FPSMeter.h"
#include "SizedWindow.h"
#include "VideoTesting.h"

namespace {

// What the last line drawn was asked to show.
struct DrawnLine {
    String text;
    Symbol font;
    math::Vector2D position;
    math::Vector2D alignment;
    Color color;
};

class CellTextServices : public framework::TextServices {
public:
    class Line : public framework::TextLine {
    public:
        Line(CellTextServices& owner, Symbol font) : m_owner(owner) { m_line.font = font; }
        void setText(const String& text) override { m_line.text = text; }
        float width() const override { return 10.0f * static_cast<float>(m_line.text.numChars()); }
        float height() const override { return 20.0f; }
        void setPosition(const math::Vector2D& position) override { m_line.position = position; }
        void setAlignment(const math::Vector2D& alignment) override { m_line.alignment = alignment; }
        void setColor(const Color& color) override { m_line.color = color; }
        void fillBounds(video::Canvas&, const Color&, float, float) override {}
        void render(video::Canvas&) override { m_owner.last = m_line; }

    private:
        CellTextServices& m_owner;
        DrawnLine m_line;
    };

    std::unique_ptr<framework::TextLine> newLine(Symbol font) override { return std::make_unique<Line>(*this, font); }

    DrawnLine last;
};

// A canvas that keeps the corners of every strip its vertex renderer draws.
class MeterCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexRenderer(video::VertexRenderer& drawn) override {
        RecordingCanvas::renderVertexRenderer(drawn);
        const auto& vertices = renderer.coloredVertices();
        std::vector<math::Vector2D> corners;
        for (unsigned i = 0; i < vertices.size(); ++i) {
            corners.emplace_back(vertices.get(i).x, vertices.get(i).y);
            colors.push_back(vertices.get(i).color);
        }
        strips.push_back(corners);
    }
    std::vector<std::vector<math::Vector2D>> strips;
    std::vector<std::uint32_t> colors;
};

class FPSMeterTest : public ::testing::Test {
protected:
    void SetUp() override {
        video_testing::SizedWindow::install(800, 600);
        auto services = std::make_unique<CellTextServices>();
        text = services.get();
        framework::installTextServices(std::move(services));
    }
    void TearDown() override {
        framework::installTextServices(nullptr);
        video::Window::destroyInstance();
    }

    // Draws once (which sets the meter's previous reading), waits, draws again.
    void drawAfter(std::uint32_t milliseconds) {
        meter.render(canvas);
        canvas.strips.clear();
        canvas.colors.clear();
        clock.advance(milliseconds);
        meter.render(canvas);
    }

    CellTextServices* text = nullptr;
    platform::ManualClock clock{5000};
    MeterCanvas canvas;
    FPSMeter meter;
};

TEST_F(FPSMeterTest, AHiddenMeterDrawsNothing) {
    EXPECT_FALSE(meter.isVisible());
    meter.render(canvas);
    EXPECT_TRUE(canvas.log.empty());
    EXPECT_TRUE(canvas.strips.empty());
}

TEST_F(FPSMeterTest, TheRateIsThatOfItsOwnDrawings) {
    meter.setVisible(true);
    struct Case {
        std::uint32_t milliseconds;
        const char* shown;
    };
    const Case cases[] = {{10, "100"}, {33, "30"}, {1, "1000"}, {1500, "0"}, {0, "0"}};
    for (const Case& c : cases) {
        drawAfter(c.milliseconds);
        EXPECT_EQ(text->last.text.toUtf8(), c.shown) << c.milliseconds << " ms";
    }
}

TEST_F(FPSMeterTest, TheBoxSitsInTheTopRightCornerAroundTheText) {
    meter.setVisible(true);
    drawAfter(10);   // "100": three cells, 30 by 20
    ASSERT_EQ(canvas.strips.size(), 1u);
    // x 760 to 800, y 570 to 600, as one strip: upper left, lower left, upper right, lower right.
    EXPECT_EQ(canvas.strips[0], (std::vector<math::Vector2D>{{760, 600}, {760, 570}, {800, 600}, {800, 570}}));
    // Dark and translucent, blended.
    EXPECT_EQ(canvas.colors[0], Color(0.0f, 0.0f, 0.0f, 0.7f).toPackedARGB());
    EXPECT_NE(std::find(canvas.state.log.begin(), canvas.state.log.end(), "blend 1"), canvas.state.log.end());
    EXPECT_NE(std::find(canvas.state.log.begin(), canvas.state.log.end(), "blendStyle 1"), canvas.state.log.end());

    const DrawnLine& drawn = text->last;
    EXPECT_EQ(drawn.position, math::Vector2D(765, 585));
    EXPECT_EQ(drawn.alignment, math::Vector2D(0, 0.5f));
    EXPECT_EQ(drawn.color, Color(1, 1, 1, 1));
    EXPECT_EQ(drawn.font, Symbol());
}

TEST_F(FPSMeterTest, APositionedBoxStaysThere) {
    meter.setVisible(true);
    meter.setPosition(math::Vector2D(100, 50));
    EXPECT_FALSE(meter.isAutoPositioned());
    meter.setBackgroundColor(Color(0.2f, 0.0f, 0.0f, 1.0f));
    meter.setTextColor(Color(1, 1, 0, 1));
    meter.setFont(Symbol(u"digits"));
    drawAfter(33);   // "30": 20 by 20, so the box is 30 by 30 centred on y 50
    ASSERT_EQ(canvas.strips.size(), 1u);
    EXPECT_EQ(canvas.strips[0], (std::vector<math::Vector2D>{{100, 65}, {100, 35}, {130, 65}, {130, 35}}));
    EXPECT_EQ(canvas.colors[0], Color(0.2f, 0.0f, 0.0f, 1.0f).toPackedARGB());
    EXPECT_EQ(text->last.position, math::Vector2D(105, 50));
    EXPECT_EQ(text->last.color, Color(1, 1, 0, 1));
    EXPECT_EQ(text->last.font, Symbol(u"digits"));
}

}  // namespace
