// The inflatable puffer: which inflation skeleton it poses and when, the scale
// that keeps it the same size on screen, and its fins, drawn through skeleton
// services that record what they are asked.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "math/Matrix.h"
#include "scene/ComponentServices.h"
#include "sceneItems/PufferInflatable.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;
using math::Vector3D;

// Object whose address the services hand out as an animation::Skeleton*. name is the symbol it was
// fetched by. overrides maps each fin node to the renderable drawn after the body, in key order,
// so finLeft comes before finRight.
struct PufferSkeleton {
    std::string name;
    std::map<std::string, video::Renderable*> overrides;
};

// Skeletons that last 2 s, have the two fin nodes, and draw their overrides.
class PufferSkeletons : public game::SkeletonServices {
public:
    // The log is held by reference, so every line render writes lands in the fixture's vector,
    // which the tests read and clear.
    explicit PufferSkeletons(std::vector<std::string>& log) : m_log(log) {}

    // One object per name, made on the first request and returned again afterwards, so overrides
    // set during a drawing are still visible to kept() once it has finished.
    animation::Skeleton* skeleton(Database*, Symbol name) override {
        const std::string key = name.toString().toUtf8();
        auto found = m_kept.find(key);
        if (found == m_kept.end())
            found = m_kept.emplace(key, std::make_unique<PufferSkeleton>(PufferSkeleton{key, {}})).first;
        // The pointer is never used as a real skeleton; of() casts it back to PufferSkeleton.
        return reinterpret_cast<animation::Skeleton*>(found->second.get());
    }
    // A fixed 2 s. The case table expects the body time to be the inflation times this duration,
    // held in 0..2, so 0.25 gives t=0.5, 1.5 gives t=2 and -1 gives t=0.
    float duration(animation::Skeleton&) override { return 2.0f; }
    bool setNodeOverride(animation::Skeleton& skeleton, Symbol node, video::Renderable* renderable) override {
        const std::string name = node.toString().toUtf8();
        // Any node other than the two fins is refused with false and nothing is stored.
        if (name != "finLeft" && name != "finRight") return false;
        // Storing a null renderable keeps the key with a null value, which is what the fin test
        // checks after drawing.
        of(skeleton)->overrides[name] = renderable;
        return true;
    }
    // Writes one line per drawing, then draws each non-null override on the same canvas, so the
    // fin lines follow the body line and see the body's matrix and colour.
    void render(animation::Skeleton& skeleton, float time, video::Canvas& canvas) override {
        // The scale is how far the point (1,0,0) lands from the origin along x. With a world
        // matrix that scales by 2 and moves to (40,30), unit becomes (42,30) and the line shows
        // scale=2.0000.
        const Vector3D unit = canvas.topMatrix(video::Canvas::WORLD).transformPoint(Vector3D(1, 0, 0));
        const Vector3D origin = canvas.topMatrix(video::Canvas::WORLD).transformPoint(Vector3D(0, 0, 0));
        char text[160];
        std::snprintf(text, sizeof(text), "%s t=%g at=(%g,%g) scale=%.4f alpha=%g", of(skeleton)->name.c_str(),
                      time, origin.x, origin.y, unit.x - origin.x, canvas.topColor().m_a);
        m_log.push_back(text);
        for (auto& [node, renderable] : of(skeleton)->overrides)
            if (renderable) renderable->render(canvas);
    }
    static PufferSkeleton* of(animation::Skeleton& skeleton) { return reinterpret_cast<PufferSkeleton*>(&skeleton); }
    // Throws std::out_of_range for a name that was never fetched, so only skeletons the puffer has
    // used can be asked for.
    PufferSkeleton* kept(const std::string& name) { return m_kept.at(name).get(); }

private:
    std::vector<std::string>& m_log;
    std::map<std::string, std::unique_ptr<PufferSkeleton>> m_kept;
};

// Installs fresh recording services before each test and removes them before the base teardown, so
// each test starts with new skeletons and an empty log.
class PufferInflatableTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        auto services = std::make_unique<PufferSkeletons>(log);
        skeletons = services.get();
        game::installSkeletonServices(std::move(services));
    }
    void TearDown() override {
        game::installSkeletonServices(nullptr);
        SceneItemsTest::TearDown();
    }

    std::vector<std::string> log;
    PufferSkeletons* skeletons = nullptr;
};

TEST_F(PufferInflatableTest, TheInflationPicksThePoseAndTheScaleKeepsTheSize) {
    struct Case {
        bool topDown, wet;
        float inflation, size;
        const char* body;
    };
    // The scales fit a natural size that grows linearly with inflation held to 0..1. In side view
    // it is 55 at 0 and 115 at 1, with 85 at 0.5, wet or not. Top-down it runs from 100 to 200, so
    // 0.25 top-down is 125 and size 250 gives scale 2.
    const Case cases[] = {
        {false, false, 0.0f, 110.0f, "pufferInflate t=0 at=(40,30) scale=2.0000"},
        {false, false, 1.0f, 115.0f, "pufferInflate t=2 at=(40,30) scale=1.0000"},
        {false, true, 0.5f, 85.0f, "pufferInflateWet t=1 at=(40,30) scale=1.0000"},
        {true, false, 0.25f, 250.0f, "pufferInflateTopDown t=0.5 at=(40,30) scale=2.0000"},
        {true, true, 1.0f, 100.0f, "pufferInflateTopDownWet t=2 at=(40,30) scale=0.5000"},
        {false, false, 1.5f, 230.0f, "pufferInflate t=2 at=(40,30) scale=2.0000"},
        {false, false, -1.0f, 55.0f, "pufferInflate t=0 at=(40,30) scale=1.0000"},
    };
    // A new puffer for each case, with the log cleared just before render so only this drawing's
    // lines are checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        video::PufferInflatable puffer;
        puffer.setTopDown(c.topDown);
        puffer.setWet(c.wet);
        puffer.setInflation(c.inflation);
        puffer.setSize(c.size);
        puffer.setPosition(40, 30);
        log.clear();
        puffer.render(canvas);
        // One body line plus one line for each fin drawn through its override.
        ASSERT_EQ(log.size(), 3u);
        // Nothing pushes a colour here, so the alpha is the canvas default of 1.
        EXPECT_EQ(log[0], std::string(c.body) + " alpha=1");
    }
    // After all seven drawings the colour stack is empty and the world matrix stack is back to its
    // single base entry, so render pops what it pushes.
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

TEST_F(PufferInflatableTest, TheFinsFollowTheirOwnTimeInsideTheBody) {
    video::PufferInflatable puffer;
    puffer.setInflation(0.5f);
    puffer.setSize(170.0f);   // twice the natural 85
    // The fin time is separate from the body time: the body shows t=1 (0.5 of 2 s) while both fins
    // show 0.75.
    puffer.setFinTime(0.75f);
    puffer.render(canvas);
    ASSERT_EQ(log.size(), 3u);
    // The fins log the same origin and scale as the body because they are drawn from inside its
    // render.
    EXPECT_EQ(log[0], "pufferInflate t=1 at=(0,0) scale=2.0000 alpha=1");
    // Drawn where the body draws them, at the fin time.
    EXPECT_EQ(log[1], "pufferFinLeft t=0.75 at=(0,0) scale=2.0000 alpha=1");
    EXPECT_EQ(log[2], "pufferFinRight t=0.75 at=(0,0) scale=2.0000 alpha=1");
    // The stand-ins on the stack are gone from the body after the drawing.
    for (const auto& [node, renderable] : skeletons->kept("pufferInflate")->overrides)
        EXPECT_EQ(renderable, nullptr) << node;
}

// With the services removed, render writes no lines and puts nothing in a sprite batch.
TEST_F(PufferInflatableTest, WithoutSkeletonsNothingIsDrawn) {
    game::installSkeletonServices(nullptr);
    video::PufferInflatable puffer;
    puffer.render(canvas);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(canvas.drawnBatches().empty());
}

}  // namespace
