// Simple animation trees: what each composite tells its children about a span,
// where the tweened values end up, when actions fire, and the actions' effects.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/SimpleAnimation.h"
#include "animation/SimpleAnimationActions.h"
#include "animation/SkeletonTesting.h"
#include "math/Vector2D.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/RenderGroup.h"
#include "video/RenderGroupTable.h"
#include "video/TextAnimation.h"

// A named namespace keeps the using-directive to this file in a unity build.
namespace simple_animation_test {

using namespace simpleAnimation;
using Span = std::pair<float, float>;

// A leaf of a given duration that records the spans it is told about.
class Probe : public Animation {
public:
    // The spans vector is only pointed to, not owned, so the caller's vector has to outlive the
    // probe.
    Probe(float length, std::vector<Span>* spans) : m_length(length), m_spans(spans) {}
    // Each span is recorded exactly as the parent composite passes it, with no clipping, so the
    // tests see what each composite hands down.
    void advance(float from, float to) override { m_spans->push_back({from, to}); }
    // Parents read this length to lay out and clip spans. The tests use 0 for an action-like leaf
    // and -1 for an endless child.
    float duration() const override { return m_length; }

private:
    float m_length;
    std::vector<Span>* m_spans;
};

// x 0 -> 10 over one second, then 10 -> 20 over the next.
std::unique_ptr<Animation> twoStepsOf(float* x) {
    // The caller owns the returned tree, whose two steps both write through the same pointer, so
    // the last step reached decides x.
    return std::unique_ptr<Animation>(
        sequence(duration(1.0f, linear(new FloatTarget(x), 0, 10)), duration(1.0f, linear(new FloatTarget(x), 10, 20))));
}

TEST(SimpleAnimationTest, ASequenceTellsEachChildTheOverlapOfTheSpanInItsOwnTime) {
    float x = -1.0f;
    auto steps = twoStepsOf(&x);
    EXPECT_FLOAT_EQ(steps->duration(), 2.0f);
    const struct {
        float from, to, x;
    } cases[] = {{0, 0.5f, 5}, {0.5f, 1.5f, 15}, {1.5f, 2.5f, 20}, {1.5f, 0.5f, 5}};
    for (const auto& c : cases) {
        steps->advance(c.from, c.to);
        EXPECT_FLOAT_EQ(x, c.x) << c.from << " to " << c.to;
    }

    std::vector<Span> first, second;
    // The probe lengths 1 and 2 give the sequence a length of 3. The second probe is told times in
    // its own clock, which is sequence time minus 1.
    std::unique_ptr<Animation> probes(sequence(new Probe(1, &first), new Probe(2, &second)));
    // The span (0.5, 1.5) splits into (0.5, 1) for the first probe and (1.5 - 1, 1.5 - 1) = (0,
    // 0.5) for the second.
    probes->advance(0.5f, 1.5f);
    probes->advance(2.5f, 0.25f);   // wrapped: (2.5, 3) then (0, 0.25)
    EXPECT_EQ(first, (std::vector<Span>{{0.5f, 1}, {0, 0.25f}}));
    // The wrapped part (2.5, 3) becomes (1.5, 2) for the second probe after subtracting its start
    // of 1.
    EXPECT_EQ(second, (std::vector<Span>{{0, 0.5f}, {1.5f, 2}}));
}

TEST(SimpleAnimationTest, AnActionFiresWheneverItsStartLiesInTheSpan) {
    std::vector<Span> fired, before, after;
    // The zero-length middle probe starts at 1, so it fires when a span touches time 1.
    std::unique_ptr<Animation> tree(sequence(new Probe(1, &before), new Probe(0, &fired), new Probe(1, &after)));
    const struct {
        float from, to;
        std::size_t firings;
    } cases[] = {{0.9f, 1.0f, 1}, {1.0f, 1.1f, 2}, {1.1f, 1.2f, 2}, {0.0f, 0.5f, 2}};
    for (const auto& c : cases) {
        tree->advance(c.from, c.to);
        EXPECT_EQ(fired.size(), c.firings) << c.from << " to " << c.to;
    }
    // An endless child in a sequence is never reached, and makes the sequence endless.
    std::vector<Span> endless;
    std::unique_ptr<Animation> never(sequence(new Probe(-1, &endless), new Probe(1, &after)));
    never->advance(0.0f, 0.5f);
    EXPECT_TRUE(endless.empty());
    EXPECT_FLOAT_EQ(never->duration(), -1.0f);
}

TEST(SimpleAnimationTest, RepeatSlowMoLoopAndParallelMapTheSpanForTheirChild) {
    std::vector<Span> spans;
    // The repeated length is 3 × 2 = 6. The expected spans show each end taken into the child's
    // own period: (0, 2.5) becomes (0, 0.5). For (5, 7), 5 becomes 1, and 7 is clipped to the end
    // at 6, which is the child's end at 2.
    std::unique_ptr<Animation> repeated(repeat(3, new Probe(2, &spans)));
    EXPECT_FLOAT_EQ(repeated->duration(), 6.0f);
    repeated->advance(0.0f, 2.5f);
    repeated->advance(5.0f, 7.0f);
    EXPECT_EQ(spans, (std::vector<Span>{{0, 0.5f}, {1, 2}}));

    spans.clear();
    // A factor of 0.5 doubles the length from 2 to 4 and halves the times passed down, so (0, 2)
    // becomes (0, 1).
    std::unique_ptr<Animation> slow(slowMo(0.5f, new Probe(2, &spans)));
    EXPECT_FLOAT_EQ(slow->duration(), 4.0f);
    slow->advance(0.0f, 2.0f);
    EXPECT_EQ(spans, (std::vector<Span>{{0, 1}}));

    std::vector<Span> a, b;
    std::unique_ptr<Animation> looped(loop(sequence(new Probe(2, &a), new Probe(1, &b))));
    // A loop reports -1, the same mark as an endless child.
    EXPECT_FLOAT_EQ(looped->duration(), -1.0f);
    // The looped sequence is 3 long, so 3.5 wraps to 0.5. The second child starts at 2, so it gets
    // (2.5 - 2, 1).
    looped->advance(2.5f, 3.5f);   // (2.5, 0.5): the second child to its end, the first from its start
    EXPECT_EQ(b, (std::vector<Span>{{0.5f, 1}}));
    EXPECT_EQ(a, (std::vector<Span>{{0, 0.5f}}));

    a.clear();
    b.clear();
    std::unique_ptr<Animation> together(parallel(new Probe(1, &a), new Probe(3, &b)));
    // A parallel takes the length of its longest child.
    EXPECT_FLOAT_EQ(together->duration(), 3.0f);
    together->advance(2.0f, 2.5f);   // unclipped for both
    EXPECT_EQ(a, (std::vector<Span>{{2, 2.5f}}));
    EXPECT_EQ(b, (std::vector<Span>{{2, 2.5f}}));
}

TEST(SimpleAnimationTest, DurationsShowTheEndOfTheSpanAlongTheirCurves) {
    float linearValue = 0, easedIn = 0, easedOut = 0, easedInOut = 0;
    // Each curve is stretched over 2 seconds, so advancing to 1 puts it at t = 0.5. The expected
    // values are 1 - cos(tπ/2) for ease-in, sin(tπ/2) for ease-out and 0.5 for ease-in-out.
    std::unique_ptr<Animation> curves(duration(2.0f, linear(new FloatTarget(&linearValue), 0, 1),
                                               easeIn(new FloatTarget(&easedIn), 0, 1),
                                               easeOut(new FloatTarget(&easedOut), 0, 1),
                                               easeInOut(new FloatTarget(&easedInOut), 0, 1)));
    curves->advance(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(linearValue, 0.5f);
    EXPECT_NEAR(easedIn, 1 - std::cos(3.14159265f / 4), 1e-6f);
    EXPECT_NEAR(easedOut, std::sin(3.14159265f / 4), 1e-6f);
    EXPECT_NEAR(easedInOut, 0.5f, 1e-6f);
    curves->advance(0.0f, 9.0f);   // past the end: exactly the end values
    // The check uses exact equality, not a tolerance: past the end the curves must land on 1
    // itself.
    EXPECT_EQ(easedIn, 1.0f);
    EXPECT_EQ(easedInOut, 1.0f);

    float y = 0;
    std::unique_ptr<Animation> setter(set(new FloatTarget(&y), 7.0f));
    EXPECT_FLOAT_EQ(setter->duration(), 0.0f);
    // A set has no length and still writes its value on a backward span such as (3, 1).
    setter->advance(3.0f, 1.0f);
    EXPECT_FLOAT_EQ(y, 7.0f);
    std::unique_ptr<Animation> pause(wait(1.5f));
    EXPECT_FLOAT_EQ(pause->duration(), 1.5f);
    // A wait only supplies a length; it has no target to check.
    pause->advance(0.0f, 1.0f);
}

TEST(SimpleAnimationTest, ChildrenWithoutLengthPassThroughLoopAndRepeat) {
    std::vector<Span> spans;
    std::unique_ptr<Animation> looped(loop(new Probe(0, &spans)));
    std::unique_ptr<Animation> repeated(repeat(2, new Probe(0, &spans)));
    looped->advance(1.0f, 2.0f);
    repeated->advance(-1.0f, 0.5f);
    // A zero-length child gets the span unchanged, negative times included, rather than one
    // wrapped by its zero period.
    EXPECT_EQ(spans, (std::vector<Span>{{1, 2}, {-1, 0.5f}}));
}

TEST(SimpleAnimationTest, RestartingALayoutAnimationPutsItsTimeBackToZero) {
    text::TextAnimation layout;
    layout.animationTime = 4.0f;
    // The restart sits at time 1, behind a wait of 1.
    std::unique_ptr<Animation> restart(sequence(wait(1.0f), restartLayout(&layout)));
    // The span (0, 0.5) does not reach 1, so the time stays at 4.
    restart->advance(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(layout.animationTime, 4.0f);
    // The span (0.5, 1) ends on 1, so the restart fires and zeroes the time.
    restart->advance(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(layout.animationTime, 0.0f);
    std::unique_ptr<Animation> none(restartLayout(nullptr));
    // With no layout, the test only requires that advancing returns.
    none->advance(0.0f, 1.0f);
}

class SimpleAnimationActionTest : public skeleton_testing::SkeletonFixture {};

TEST_F(SimpleAnimationActionTest, AParticleSystemActionAddsASystemToTheNamedGroupEachTime) {
    ASSERT_EQ(db(), database);
    video::RenderGroup group(Symbol(u"effects"));
    // The table is global, so the group is removed again before it leaves scope.
    video::RenderGroupTable::instance().add(&group);
    math::Vector2D where(10.0f, 20.0f);
    std::unique_ptr<Animation> puff(particleSystem(Symbol(u"puff"), Symbol(u"effects"), &where));
    std::unique_ptr<Animation> lost(particleSystem(Symbol(u"puff"), Symbol(u"nowhere"), &where));
    // Each advance, even a zero span at the action's start, adds one system. Two advances make 2,
    // and "nowhere" adds none to this group.
    puff->advance(0.0f, 0.0f);
    puff->advance(0.0f, 0.0f);
    lost->advance(0.0f, 0.0f);
    EXPECT_EQ(group.count(), 2u);
    EXPECT_TRUE(database->particleSystemFactory()->exists(Symbol(u"puff")));   // the placeholder
    video::RenderGroupTable::instance().remove(&group);
    group.deleteRenderables();
}

}  // namespace simple_animation_test
