// The drop builtins: where a drop starts and where it goes, in screen pixels
// or in the engine's world, its colour, text and display.

#include <string>

#include <gtest/gtest.h>

#include "bang/KorveldDatabase.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropDefinition.h"
#include "particleSystem/DropFactory.h"
#include "particleSystem/DropText.h"
#include "platform/Text.h"
#include "RendererBindingsTesting.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;
using math::Vector2D;

// Text that keeps what it was set to.
class KeptText : public DropText {
public:
    // A clone is a new, empty KeptText rather than a copy of shown, so the only text the test can
    // read is whatever was later set on the instance the drop's text() returns.
    DropText* clone() const override { return new KeptText(); }
    // Kept as UTF-8 so the test can compare it with a plain std::string such as "+10".
    void setText(const String& text) override { shown = text.toUtf8(); }
    // Updating and rendering do nothing, so the test sees only what setText was given.
    void update(float) override {}
    void render(video::Canvas&) override {}

    std::string shown;
};

// Every test starts with two drop definitions, "star" with no text and "coin" with a KeptText, and
// a current engine "cascade" whose game display is the render group that onlyDrop reads by
// default.
class DropBuiltins : public bindings_testing::RendererBindingsFixture {
protected:
    void SetUp() override {
        RendererBindingsFixture::SetUp();
        for (const char16_t* name : {u"star", u"coin"}) {
            auto* definition = new DropDefinition();
            definition->setName(Symbol(name));
            definition->setLifespan(-1.0f);
            // name is a raw char16_t pointer, so the comparison goes through u16string_view to
            // compare contents rather than addresses.
            if (name == std::u16string_view(u"coin")) definition->setText(new KeptText());
            db()->dropFactory()->add(definition);
        }
        engine = makeEngine(u"cascade");
        // Two pixels a world unit, the world's origin 100 pixels to the right.
        video::View2D& view = engine->view();
        // With m_flipY at 0, the cases below only halve y; for example, pixel y 50 becomes world y
        // 25 and is not mirrored.
        view.m_flipY = 0;
        view.m_screenOrigin = Vector2D(100, 0);
        // A 400 by 300 world shown on 800 by 600 pixels gives the factor of two; subtracting the
        // origin of 100 makes pixel x 100 into world x 0.
        view.setSizes(Vector2D(400, 300), Vector2D(800, 600));
    }

    // The drop the script made, the only member of the display.
    Drop* onlyDrop(const char16_t* script, const char16_t* display = u"cascade") {
        // Both displays are emptied first, so a count of one afterwards means this script made
        // exactly one drop there.
        for (const char16_t* name : {u"cascade", u"framework"}) group(name)->deleteRenderables();
        // An empty stack text means the builtin took every argument it was given.
        EXPECT_EQ(run(script), "") << platform::toUtf8(script);
        video::RenderGroup* held = group(display);
        EXPECT_EQ(held->count(), 1u) << platform::toUtf8(script);
        // Yields null when the display does not hold exactly one member, so callers ASSERT_NE
        // before dereferencing.
        return held->count() == 1 ? dynamic_cast<Drop*>(held->member(0)) : nullptr;
    }

    bindings_testing::RecordingEngine* engine = nullptr;
};

TEST_F(DropBuiltins, PositionsAndDestinations) {
    struct Case {
        const char16_t* script;
        Vector2D start, destination;
        bool inWorldSpace;
    };
    // Worked world cases: x 100.9 is cut to 100, minus the origin 100 gives 0, and halved stays 0;
    // x -3.5 is cut to -3, minus 100 gives -103, and halved gives -51.5; destX 300.7 becomes (300
    // - 100) / 2 = 100 and destY -1.5 becomes -1 / 2 = -0.5.
    const Case cases[] = {
        {u"'star' 100.9 50.5 drop", {100.9f, 50.5f}, {100.9f, 50.5f}, false},
        {u"'star' 100.9 50.5 ( ) dropV", {100.9f, 50.5f}, {100.9f, 50.5f}, false},
        {u"'star' 100.9 50.5 ( destX: 300 ) dropV", {100.9f, 50.5f}, {300, 50.5f}, false},
        {u"'star' 100.9 50.5 ( destY: -7 ignored: 1 ) dropV", {100.9f, 50.5f}, {100.9f, -7}, false},
        {u"'star' 100.9 50.5 ( inWorldSpace: 'false' ) dropV", {100.9f, 50.5f}, {100.9f, 50.5f}, false},
        // Pixels cut toward zero, then into the world; the destination too.
        {u"'star' 100.9 50.5 ( inWorldSpace: 'true' ) dropV", {0, 25}, {0, 25}, true},
        {u"'star' 100.9 50.5 ( inWorldSpace: 'no' destX: 300.7 destY: 10 ) dropV", {0, 25}, {100, 5}, true},
        {u"'star' -3.5 7 ( inWorldSpace: 'yes' destY: -1.5 ) dropV", {-51.5f, 3.5f}, {-51.5f, -0.5f}, true},
    };
    // Each new drop must sit at its start and be white, and its definition must be the very object
    // the factory holds for "star".
    for (const Case& c : cases) {
        Drop* drop = onlyDrop(c.script);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->start(), c.start) << platform::toUtf8(c.script);
        EXPECT_EQ(drop->position(), c.start) << platform::toUtf8(c.script);
        EXPECT_EQ(drop->destination(), c.destination) << platform::toUtf8(c.script);
        EXPECT_EQ(drop->isInWorldSpace(), c.inWorldSpace) << platform::toUtf8(c.script);
        EXPECT_EQ(drop->color(), Color(1, 1, 1, 1)) << platform::toUtf8(c.script);
        EXPECT_EQ(&drop->definition(), db()->dropFactory()->dropDefinition(Symbol(u"star")));
    }
}

TEST_F(DropBuiltins, ColourTextAndDisplay) {
    Drop* tinted = onlyDrop(u"'star' 1 2 ( color: [ 0.5 0.25 0 0.75 ] ) dropV");
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->color(), Color(0.5f, 0.25f, 0.0f, 0.75f));

    Drop* counted = onlyDrop(u"'coin' 1 2 ( text: \"+10\" ) dropV");
    ASSERT_NE(counted, nullptr);
    // Only "coin" was given a KeptText, so the cast succeeding shows this drop took its text from
    // that definition.
    auto* text = dynamic_cast<KeptText*>(counted->text());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->shown, "+10");
    // A drop without text ignores the option.
    EXPECT_NE(onlyDrop(u"'star' 1 2 ( text: \"+10\" ) dropV"), nullptr);

    // A drop in another display outlives the clearing of the game display.
    EXPECT_NE(onlyDrop(u"'star' 1 2 ( display: 'framework' ) dropV", u"framework"), nullptr);
    // onlyDrop emptied both displays before the framework drop was made, so the game display
    // starts this part empty.
    EXPECT_EQ(group(u"cascade")->count(), 0u);
    // This drop lands in the game display and clearGameEffects removes it again, while the
    // framework display keeps its one drop.
    EXPECT_EQ(run(u"'star' 5 5 drop clearGameEffects"), "");
    EXPECT_EQ(group(u"cascade")->count(), 0u);
    EXPECT_EQ(group(u"framework")->count(), 1u);
}

TEST_F(DropBuiltins, FailuresMakeNoDrop) {
    // Arguments come off the top one at a time, and those already taken are not put back; for "8
    // 'star' 'one' 2 drop", 2 is taken as ypos, 'one' fails as xpos and only "8 'star'" remains;
    // for "1 2 drop" the name is missing, so the report is an underflow and the stack ends empty.
    expectFailures({
        {u"'ghost' 1 2", u"drop", "", "builtin_drop: drop definition not found: ghost"},
        {u"'ghost' 1 2 ( )", u"dropV", "", "builtin_dropV: drop definition not found: ghost"},
        {u"'star' 1 2 ( display: 'nowhere' )", u"dropV", "", "builtin_dropV: render group not found: nowhere"},
        {u"'star' 1 2 'args'", u"dropV", "'star' 1 2",
         "builtin_dropV: " + typeCheck("args", "'args'", "symbol", "dictionary")},
        {u"'star' 1 \"2\" ( )", u"dropV", "'star' 1",
         "builtin_dropV: " + typeCheck("ypos", "\"2\"", "string", "number")},
        {u"8 'star' 'one' 2", u"drop", "8 'star'",
         "builtin_drop: " + typeCheck("xpos", "'one'", "symbol", "number")},
        {u"1 2", u"drop", "", "builtin_drop: stack underflow"},
    });
    // No failing call put anything into either display.
    EXPECT_EQ(group(u"cascade")->count() + group(u"framework")->count(), 0u);

    // With no current engine, both forms report it: drop with plain pixel arguments and dropV
    // asking for world space.
    framework::deleteCurrentGameEngine();
    for (const char16_t* name : {u"drop", u"dropV"}) {
        const bindings_testing::Outcome outcome =
            call(name == std::u16string_view(u"drop") ? u"'star' 1 2" : u"'star' 1 2 ( inWorldSpace: 'true' )", name);
        EXPECT_EQ(outcome.report,
                  reported("builtin_" + platform::toUtf8(name) + ": game engine not found: current"));
    }
}

}  // namespace
