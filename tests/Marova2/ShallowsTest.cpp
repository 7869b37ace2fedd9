// The driftwood log that lies from the home island's west beach down into the
// shallows, in process on data/: the sea tints and clips its lower part, and
// the monkey reaches its top from the water.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "animal/AnimalPath.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "video/VertexBatch.h"
#include "video/VideoTesting.h"
#include "video/Window.h"

namespace marova2_testing {

namespace {

// A canvas that keeps, for every draw call, its texture style and the
// viewport it was drawn in.
class ClipRecorder : public video_testing::RecordingCanvas {
public:
    struct Drawn {
        video::RenderState::TextureStyle style;
        math::Rectangle viewport;
        unsigned vertices;
    };

    void renderVertexBatch(video::VertexBatch& batch) override {
        drawn.push_back({batch.settings().m_textureStyle, video::Window::instance()->viewport(), batch.vertexCount()});
        RecordingCanvas::renderVertexBatch(batch);
    }
    const std::vector<Drawn>& calls() {
        flushBatch();
        return drawn;
    }

    std::vector<Drawn> drawn;
};

}  // namespace

class ShallowsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        newPlayer(u"Tester");
        ASSERT_TRUE(reachHomeIsland());
        log = itemNamed(u"driftwoodLog");
        ASSERT_NE(log, nullptr);
        ASSERT_EQ(log->attachLineCount(), 1u);
        top = log->attachLine(0);
        monkey = animalNamed(u"monkey");
        ASSERT_NE(monkey, nullptr);
        for (const char16_t* other : {u"crab", u"hannah", u"horatio"})
            if (animal::Animal* animal = animalNamed(other)) holdStill(*animal);
    }

    static const island::IslandDefinition& world() { return *island().definition(); }
    static std::string actionOf(const animal::Animal& animal) {
        return animal.action() ? animal.action()->name().toNonNullString().toUtf8() : std::string();
    }
    bool isOnTheLog() const { return monkey->currentNode() == top; }

    // The monkey swims out west of the log and treads water there.
    ::testing::AssertionResult swimOutBeyondTheLog() {
        const math::Vector3D out(-430.0f, 0.0f, -100.0f);
        clickWorld(out);
        const std::optional<float> took = secondsUntil([&] {
            const math::Vector3D at = monkey->position();
            return math::Vector2D(at.x - out.x, at.z - out.z).length() < 30.0f && actionOf(*monkey) == "floatAtSurface";
        }, 30.0f);
        if (!took) return ::testing::AssertionFailure() << "still " << actionOf(*monkey) << " at " << monkey->position().x;
        return ::testing::AssertionSuccess();
    }

    item::Item* log = nullptr;
    item::AttachLine* top = nullptr;
    animal::Animal* monkey = nullptr;
};

// The log lies from the beach into the sea: its top starts on dry land and
// ends under the water, and its origin stands in the sea.
TEST_F(ShallowsTest, TheLogLiesFromTheBeachIntoTheSea) {
    const std::vector<math::Vector3D>& points = top->worldPoints();
    ASSERT_GE(points.size(), 2u);
    EXPECT_GT(points.front().y, world().seaLevel() + 5.0f) << "its dry end";
    EXPECT_EQ(world().regionAtPoint(points.front())->type, island::Region::LAND);
    EXPECT_LT(points.back().y, world().seaLevel() - 5.0f) << "its sunken end";
    EXPECT_GT(world().waterDepth(points.back()), 5.0f);
    const island::Region* region = world().regionAtPoint(log->position());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->name, Symbol(u"waterItems"));
    EXPECT_GT(world().waterDepth(log->position()), 0.0f);
    // It lies on the ground, neither buried nor afloat.
    for (const math::Vector3D& point : points)
        EXPECT_NEAR(point.y, world().height(point) + 10.0f, 4.0f) << "at " << point.x;
}

// What stands in the water is drawn a second time in the sea's colour, cut
// at the water's line; what stands on land is drawn once.
TEST_F(ShallowsTest, WhatStandsInTheSeaIsTintedAndClippedAtTheWaterLine) {
    const struct {
        const char16_t* item;
        bool inTheSea;
    } cases[] = {{u"driftwoodLog", true}, {u"palmTree", false}, {u"hammock", false}};
    video::Window* window = video::Window::instance();
    const unsigned viewports = window->viewportCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item, c.item + std::char_traits<char16_t>::length(c.item)).c_str());
        item::Item* item = itemNamed(c.item);
        ASSERT_NE(item, nullptr);
        // The window flushes the drawing canvas as the clip begins and ends.
        ClipRecorder recorder;
        video::Canvas::setInstance(&recorder);
        item->render3D(recorder, Symbol());
        recorder.calls();
        video::Canvas::setInstance(canvas);
        unsigned plain = 0, tinted = 0;
        const float waterLine = std::round(
            project(math::Vector3D(item->position().x, world().seaLevel(), item->position().z)).y);
        for (const ClipRecorder::Drawn& drawn : recorder.calls()) {
            if (drawn.style == video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY) {
                tinted += drawn.vertices;
                EXPECT_EQ(drawn.viewport.m_y, 0.0f);
                EXPECT_EQ(drawn.viewport.m_h, waterLine) << "cut at the water's line";
            } else {
                plain += drawn.vertices;
                EXPECT_EQ(drawn.viewport.m_h, 600.0f) << "the whole window";
            }
        }
        EXPECT_GT(plain, 0u);
        EXPECT_EQ(tinted, c.inTheSea ? plain : 0u) << "the same picture again";
        EXPECT_EQ(window->viewportCount(), viewports) << "the water's clip is taken back";
    }
    // The log's water line crosses its picture: part above, part below.
    const float logLine = project(math::Vector3D(log->position().x, world().seaLevel(), log->position().z)).y;
    EXPECT_GT(project(top->worldPoints().front()).y, logLine);
    EXPECT_LT(project(top->worldPoints().back()).y, logLine);
}

// A click on the log's dry part while the monkey swims out beyond it: the
// monkey swims in, takes hold where the log goes under the sea, and walks its
// top up out of the water to the place clicked.
TEST_F(ShallowsTest, FromTheSeaTheMonkeyTakesTheLogWhereItGoesUnderAndWalksUpItsDryPart) {
    ASSERT_TRUE(swimOutBeyondTheLog());
    const math::Vector3D dry = top->pointAt(item::LinePosition{0, 0.3f});
    ASSERT_GT(dry.y, world().seaLevel() + 5.0f);
    click(project(dry) - math::Vector2D(0.0f, 4.0f));
    bool swam = false;
    std::optional<math::Vector3D> tookHold;
    float lowest = 0.0f;
    const std::optional<float> took = secondsUntil([&] {
        if (!isOnTheLog()) {
            swam = swam || actionOf(*monkey) == "swimUnderwater";
            return false;
        }
        if (!tookHold) {
            tookHold = monkey->position();
            lowest = tookHold->y;
        }
        lowest = std::min(lowest, monkey->position().y);
        return !monkey->route() && monkey->position().y > world().seaLevel();
    }, 20.0f);
    ASSERT_TRUE(took) << actionOf(*monkey) << " at " << monkey->position().x << " " << monkey->position().y;
    std::printf("the monkey walked up the log in %.1f s\n", *took);
    EXPECT_TRUE(swam);
    ASSERT_TRUE(tookHold);
    EXPECT_LT(tookHold->y, world().seaLevel()) << "it took hold under the sea";
    EXPECT_LT((*tookHold - top->worldPoints().back()).length(), 5.0f) << "where the log goes under";
    EXPECT_GE(lowest, tookHold->y - 1.0f) << "then only up";
    EXPECT_LT((monkey->position() - dry).length(), 10.0f) << "up to the place clicked";
}

// A click on the log's sunken part: the monkey, from the sea or from the
// grass, goes through the water to that place and takes hold there, past the
// log's way in; it neither leaps there through the air nor climbs the log.
TEST_F(ShallowsTest, TheMonkeyGoesThroughTheWaterToTheLogsSunkenPart) {
    const math::Vector3D wet = top->pointAt(item::LinePosition{1, 0.8f});
    ASSERT_LT(wet.y, world().seaLevel() - 3.0f);
    const struct {
        const char* what;
        bool fromTheSea;
    } cases[] = {{"from the grass", false}, {"from the sea", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fromTheSea) {
            ASSERT_TRUE(swimOutBeyondTheLog());
        }
        click(project(wet) - math::Vector2D(0.0f, 4.0f));
        ASSERT_NE(monkey->route(), nullptr);
        const std::vector<animal::AnimalPathStep>& legs = monkey->route()->steps();
        ASSERT_FALSE(legs.empty());
        for (const animal::AnimalPathStep& leg : legs) {
            EXPECT_NE(leg.kind, animal::LEG_JUMP);
            EXPECT_NE(leg.kind, animal::LEG_ATTACH_LINE);
        }
        EXPECT_EQ(legs.back().kind, animal::LEG_PLACE);
        EXPECT_EQ(legs.back().to.node, top);
        bool leapt = false, swam = false;
        const std::optional<float> took = secondsUntil([&] {
            leapt = leapt || actionOf(*monkey).rfind("jump", 0) == 0;
            swam = swam || actionOf(*monkey) == "swimUnderwater";
            return isOnTheLog() && !monkey->route();
        }, 30.0f);
        ASSERT_TRUE(took) << actionOf(*monkey) << " at " << monkey->position().x << " " << monkey->position().y;
        std::printf("%s the monkey reached the sunken log in %.1f s\n", c.what, *took);
        EXPECT_FALSE(leapt);
        EXPECT_EQ(swam, c.fromTheSea) << "deep water only beyond the log";
        EXPECT_LT((monkey->position() - wet).length(), 5.0f);
        EXPECT_LT(monkey->position().y, world().seaLevel());
        // Off again, ready for the next case.
        interrupt(*monkey);
    }
}

}  // namespace marova2_testing
