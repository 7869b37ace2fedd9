// Render settings and line styles: defaults, reading and writing (only what
// differs from the defaults), textures through the texture manager, equality,
// opacity, texture animation, deep copies, and the line style's fade and width
// along the line.

#include <gtest/gtest.h>

#include <memory>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "math/KeyFrameTestSupport.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/AnimationDefinition.h"
#include "video/LineStyle.h"
#include "video/RenderSettings.h"
#include "video/VideoTesting.h"

namespace {

using key_frame_test::scriptDictionary;
using video::LineStyle;
using video::RenderSettings;
using video::RenderState;

// Counts the dictionary's keys through keyVector.
unsigned keyCount(const bang::Dictionary& dictionary) { return dictionary.keyVector().size(); }

// A database whose texture manager holds an opaque texture "stone" (256 pixels)
// and a texture with alpha "leaf" (32 pixels).
class TexturedTest : public ::testing::Test {
public:
    // Public because the case lambdas receive a TexturedTest& and call texture through it.
    Texture* texture(const char16_t* name) { return manager().texture(Symbol(name)); }

protected:
    // Each test gets a new database and manager. setReportMissing(false) is called before any
    // lookup, since one test asks for a name the manager lacks.
    void SetUp() override {
        database = std::make_unique<KorveldDatabase>(Symbol(u"islands"), String(u"."));
        manager().setReportMissing(false);
        // "stone" uses a format without alpha and "leaf" one with alpha; the opacity cases depend
        // on this difference.
        manager().add(makeTexture(u"stone", 256, surface::RGB888));
        manager().add(makeTexture(u"leaf", 32, surface::RGBA8888));
    }

    TextureManager& manager() { return *database->textureManager(); }

    // Allocates a square surface of the given size and format and wraps it in a texture tied to
    // this database; SetUp passes the result straight to the manager.
    TextureSimple* makeTexture(const char16_t* name, std::uint32_t size, std::uint32_t format) {
        auto pixels = std::make_unique<surface::Surface>();
        pixels->allocate(size, size, format);
        return new TextureSimple(database.get(), Symbol(name), std::move(pixels));
    }

    std::unique_ptr<KorveldDatabase> database;
};

// ---- render settings -----------------------------------------------------------------------------

TEST(RenderSettingsTest, DefaultsWriteAnEmptyDictionary) {
    // A default-constructed record: no texture, normal blend, white colour, lit, culled, depth
    // test and write on with less-or-equal, alpha test off with compare-always and reference 0, no
    // animation.
    RenderSettings settings;
    EXPECT_EQ(settings.m_texture, nullptr);
    EXPECT_EQ(settings.m_blend, RenderState::BLEND_NORMAL);
    EXPECT_EQ(settings.m_textureStyle, RenderState::TEXTURE_STYLE_NORMAL);
    EXPECT_EQ(settings.m_color, Color(1, 1, 1, 1));
    EXPECT_TRUE(settings.m_lit && settings.m_cull && settings.m_depthTest && settings.m_depthWrite);
    EXPECT_EQ(settings.m_depthFunction, RenderState::COMPARE_LESS_OR_EQUAL);
    EXPECT_FALSE(settings.m_alphaTest);
    EXPECT_EQ(settings.m_alphaFunction, RenderState::COMPARE_ALWAYS);
    EXPECT_EQ(settings.m_alphaReference, 0.0f);
    EXPECT_FALSE(settings.hasTextureAnimation());

    bang::Dictionary dictionary;
    settings.write(dictionary);
    // All defaults mean an empty written dictionary, which the later one-key-per-change checks
    // rely on.
    EXPECT_TRUE(dictionary.isEmpty());
}

TEST(RenderSettingsTest, EachChangedFieldWritesItsKeyAndReadsBack) {
    struct Case {
        const char16_t* key;
        void (*change)(RenderSettings&);
    };
    const Case cases[] = {
        {u"blend", [](RenderSettings& s) { s.m_blend = RenderState::BLEND_ADDITIVE; }},
        {u"textureStyle", [](RenderSettings& s) { s.m_textureStyle = RenderState::TEXTURE_STYLE_ADD_COLOR; }},
        {u"color", [](RenderSettings& s) { s.m_color = Color(0.5f, 0.25f, 1.0f, 0.75f); }},
        {u"lit", [](RenderSettings& s) { s.m_lit = false; }},
        {u"cull", [](RenderSettings& s) { s.m_cull = false; }},
        {u"depthTest", [](RenderSettings& s) { s.m_depthTest = false; }},
        {u"depthWrite", [](RenderSettings& s) { s.m_depthWrite = false; }},
        {u"depthFunction", [](RenderSettings& s) { s.m_depthFunction = RenderState::COMPARE_GREATER; }},
        {u"alphaTest", [](RenderSettings& s) { s.m_alphaTest = true; }},
        {u"alphaFunction", [](RenderSettings& s) { s.m_alphaFunction = RenderState::COMPARE_NOT_EQUAL; }},
        {u"alphaReference", [](RenderSettings& s) { s.m_alphaReference = 0.5f; }},
    };
    // Each case changes one field from its default. Writing must then produce exactly that one
    // key, reading it back must give an equal record, and the result must differ from a default
    // record.
    for (const Case& c : cases) {
        RenderSettings settings;
        c.change(settings);
        bang::Dictionary dictionary;
        settings.write(dictionary);
        EXPECT_EQ(keyCount(dictionary), 1u) << String(c.key).toUtf8();
        EXPECT_NE(dictionary.lookup(Symbol(c.key)), nullptr) << String(c.key).toUtf8();

        RenderSettings copy;
        // A null database is enough here, since no case touches the texture.
        copy.read(nullptr, dictionary);
        EXPECT_TRUE(copy.equals(settings)) << String(c.key).toUtf8();
        EXPECT_FALSE(copy.equals(RenderSettings())) << String(c.key).toUtf8();
    }
}

TEST(RenderSettingsTest, ReadsNamesFromScriptData) {
    // Enums are read from their script names, and booleans are given as quoted words such as
    // 'false'.
    const bang::Dictionary dictionary = scriptDictionary(
        u"(blend: 'modulate' textureStyle: 'constantColorOverlay' color: [1 0 0 0.5] lit: 'false' cull: 'false' "
        u"depthTest: 'false' depthWrite: 'false' depthFunction: 'always' alphaTest: 'true' alphaFunction: 'greater' "
        u"alphaReference: 0.25)");
    RenderSettings settings;
    settings.read(nullptr, dictionary);
    EXPECT_EQ(settings.m_blend, RenderState::BLEND_MODULATE);
    EXPECT_EQ(settings.m_textureStyle, RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    EXPECT_EQ(settings.m_color, Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(settings.m_lit || settings.m_cull || settings.m_depthTest || settings.m_depthWrite);
    EXPECT_EQ(settings.m_depthFunction, RenderState::COMPARE_ALWAYS);
    EXPECT_TRUE(settings.m_alphaTest);
    EXPECT_EQ(settings.m_alphaFunction, RenderState::COMPARE_GREATER);
    EXPECT_EQ(settings.m_alphaReference, 0.25f);

    bang::Dictionary written;
    settings.write(written);
    // With all eleven keys different from the defaults, writing gives back as many keys as were
    // read.
    EXPECT_EQ(keyCount(written), keyCount(dictionary));

    // Absent keys keep what the record has; a wrongly typed one is skipped.
    settings.read(nullptr, scriptDictionary(u"(lit: 'true' blend: 3)"));
    // Only lit changes. blend: 3 is a number rather than a name, so blend keeps modulate, and the
    // absent cull keeps false.
    EXPECT_TRUE(settings.m_lit);
    EXPECT_EQ(settings.m_blend, RenderState::BLEND_MODULATE);
    EXPECT_FALSE(settings.m_cull);
}

TEST(RenderSettingsTest, EqualityIgnoresTheTimeAndComparesAnimationStatesOnlyWhenBothAnimate) {
    RenderSettings a;
    RenderSettings b;
    b.m_time = 3.0f;
    // m_time is left out of equality; a time of 3 against 0 still compares equal.
    EXPECT_TRUE(a.equals(b));

    a.read(nullptr, scriptDictionary(u"(textureAnimation: (initialRotation: 30))"));
    ASSERT_TRUE(a.hasTextureAnimation());
    EXPECT_EQ(a.m_animationState.rotation, 30.0f);
    // The animation state is compared only when both records animate, so in either order one
    // animating record equals a plain one.
    EXPECT_TRUE(a.equals(b));   // only one record animates
    EXPECT_TRUE(b.equals(a));

    b.read(nullptr, scriptDictionary(u"(textureAnimation: (initialRotation: 45))"));
    EXPECT_FALSE(a.equals(b));
    // The comparison uses the evaluated state: rotation 30 with a zero translation equals rotation
    // 30 alone.
    b.read(nullptr, scriptDictionary(u"(textureAnimation: (initialRotation: 30 initialTranslation: [0 0]))"));
    EXPECT_TRUE(a.equals(b));
}

TEST(RenderSettingsTest, TheTextureAnimationIsEvaluatedWhenTheTimeIsSet) {
    RenderSettings settings;
    // The time is set before reading, and the animation is evaluated at that time while the record
    // is read.
    settings.setTime(1.0f);
    settings.read(nullptr, scriptDictionary(u"(textureAnimation: (channels: (translationX: (loop: 'false' frames: "
                                            u"[(time: 0 value: 0) (time: 2 value: 10)]))))"));
    ASSERT_TRUE(settings.hasTextureAnimation());
    // Read at the record's time.
    EXPECT_FLOAT_EQ(settings.m_animationState.translation.x, 5.0f);
    settings.setTime(0.0f);
    EXPECT_FLOAT_EQ(settings.m_animationState.translation.x, 0.0f);
    settings.advance(0.5f);
    settings.advance(1.0f);
    EXPECT_FLOAT_EQ(settings.m_time, 1.5f);
    // The two advances add up: 0 + 0.5 + 1.0 = 1.5, and halfway along 1.5/2 of the 0 to 10 ramp
    // gives 7.5.
    EXPECT_FLOAT_EQ(settings.m_animationState.translation.x, 7.5f);

    bang::Dictionary written;
    settings.write(written);
    ASSERT_NE(written.lookup(Symbol(u"textureAnimation")), nullptr);
    RenderSettings copy;
    copy.setTime(1.0f);
    copy.read(nullptr, written);
    // The written animation read back at time 1 gives 5 again, so the key frames survive the round
    // trip.
    EXPECT_FLOAT_EQ(copy.m_animationState.translation.x, 5.0f);

    // An animation whose dictionary is empty is not written.
    RenderSettings plain;
    plain.read(nullptr, scriptDictionary(u"(textureAnimation: ())"));
    // An empty textureAnimation dictionary still gives the record an animation, yet writing leaves
    // the key out.
    EXPECT_TRUE(plain.hasTextureAnimation());
    bang::Dictionary nothing;
    plain.write(nothing);
    EXPECT_TRUE(nothing.isEmpty());
}

TEST(RenderSettingsTest, CopiesOwnTheirOwnAnimation) {
    RenderSettings original;
    original.m_blend = RenderState::BLEND_ADDITIVE;
    original.read(nullptr, scriptDictionary(u"(textureAnimation: (initialRotation: 10))"));

    RenderSettings copy(original);
    ASSERT_TRUE(copy.hasTextureAnimation());
    // The copy constructor gives the copy its own animation object, not a shared pointer.
    EXPECT_NE(copy.m_textureAnimation, original.m_textureAnimation);
    EXPECT_TRUE(copy.equals(original));

    RenderSettings assigned;
    assigned = original;
    // copyFrom with itself as source leaves the animation and the blend in place.
    assigned.copyFrom(assigned);   // copying from itself keeps everything
    ASSERT_TRUE(assigned.hasTextureAnimation());
    EXPECT_NE(assigned.m_textureAnimation, original.m_textureAnimation);
    EXPECT_EQ(assigned.m_blend, RenderState::BLEND_ADDITIVE);

    // releaseOwned drops only the owned animation; plain fields such as blend remain.
    original.releaseOwned();
    EXPECT_FALSE(original.hasTextureAnimation());
    EXPECT_EQ(original.m_blend, RenderState::BLEND_ADDITIVE);
    // The copy still evaluates its own definition after the original's is released; the rotation
    // stays at its initial 10.
    copy.setTime(2.0f);   // the copy's definition is still alive
    EXPECT_EQ(copy.m_animationState.rotation, 10.0f);

    // reset returns the record to defaults: no animation, equal to a new record, and time 0.
    copy.reset();
    EXPECT_FALSE(copy.hasTextureAnimation());
    EXPECT_TRUE(copy.equals(RenderSettings()));
    EXPECT_EQ(copy.m_time, 0.0f);
}

TEST(RenderSettingsTest, ApplyTintsAndAnimatesUntilUnapplied) {
    video_testing::RecordingCanvas canvas;
    RenderSettings settings;
    settings.m_color = Color(0.5f, 1.0f, 1.0f, 1.0f);
    settings.read(nullptr, scriptDictionary(u"(textureAnimation: (initialTranslation: [0.25 0]))"));
    // apply pushes the colour and loads the texture matrix with the 0.25 translation in element 3,
    // then leaves the canvas in world matrix mode.
    settings.apply(canvas);
    EXPECT_EQ(canvas.colorStackSize(), 1u);
    EXPECT_EQ(canvas.color(), Color(0.5f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(canvas.matrixStack(video::Canvas::TEXTURE).top().m[3], 0.25f);
    EXPECT_EQ(canvas.matrixMode(), video::Canvas::WORLD);
    // unapply pops the colour and puts the identity back on the texture matrix stack.
    settings.unapply(canvas);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::TEXTURE).top(), math::Matrix());
}

TEST_F(TexturedTest, TexturesComeFromTheDatabasesTextureManager) {
    RenderSettings settings;
    // With a database, a texture name is looked up in that database's texture manager.
    settings.read(database.get(), scriptDictionary(u"(texture: 'stone')"));
    EXPECT_EQ(settings.m_texture, texture(u"stone"));

    bang::Dictionary written;
    settings.write(written);
    ASSERT_NE(written.lookup(Symbol(u"texture")), nullptr);
    // Writing stores the texture as its name symbol, not as a pointer.
    EXPECT_EQ(written.lookup(Symbol(u"texture"))->symbol(), Symbol(u"stone"));

    // A name the manager does not hold gives its placeholder.
    settings.read(database.get(), scriptDictionary(u"(texture: 'nowhere')"));
    // For a name it lacks, the manager returns a placeholder texture rather than null.
    ASSERT_NE(settings.m_texture, nullptr);
    EXPECT_TRUE(settings.m_texture->isPlaceholder());

    // The empty name clears the texture.
    bang::Dictionary clear;
    clear.insert(Symbol(u"texture"), bang::Token(Symbol::empty()));
    settings.read(database.get(), clear);
    EXPECT_EQ(settings.m_texture, nullptr);

    // Without a texture manager there is no texture.
    settings.m_texture = texture(u"stone");
    // Without a database the read sets the texture to null, even though a texture was set before.
    settings.read(nullptr, scriptDictionary(u"(texture: 'stone')"));
    EXPECT_EQ(settings.m_texture, nullptr);
}

TEST_F(TexturedTest, OpaqueNeedsAnOpaqueColourTheNormalBlendAndAnOpaqueTexture) {
    struct Case {
        const char* name;
        void (*change)(RenderSettings&, TexturedTest&);
        bool opaque;
    };
    // Opaque needs full colour alpha, the normal blend and either no texture or one without alpha:
    // 0.99 alpha, additive and source-only fail, "stone" passes, "leaf" fails.
    const Case cases[] = {
        {"defaults", [](RenderSettings&, TexturedTest&) {}, true},
        {"translucent colour", [](RenderSettings& s, TexturedTest&) { s.m_color.m_a = 0.99f; }, false},
        {"additive", [](RenderSettings& s, TexturedTest&) { s.m_blend = RenderState::BLEND_ADDITIVE; }, false},
        {"source only", [](RenderSettings& s, TexturedTest&) { s.m_blend = RenderState::BLEND_SOURCE_ONLY; }, false},
        {"opaque texture", [](RenderSettings& s, TexturedTest& t) { s.m_texture = t.texture(u"stone"); }, true},
        {"texture with alpha", [](RenderSettings& s, TexturedTest& t) { s.m_texture = t.texture(u"leaf"); }, false},
    };
    for (const Case& c : cases) {
        RenderSettings settings;
        c.change(settings, *this);
        EXPECT_EQ(settings.isOpaque(), c.opaque) << c.name;
    }
}

TEST_F(TexturedTest, DifferentTexturesAreNotEqual) {
    RenderSettings a;
    RenderSettings b;
    // Textures compare by pointer: one record with none, or two different textures, makes the
    // records unequal.
    a.m_texture = texture(u"stone");
    EXPECT_FALSE(a.equals(b));
    b.m_texture = texture(u"leaf");
    EXPECT_FALSE(a.equals(b));
    b.m_texture = texture(u"stone");
    EXPECT_TRUE(a.equals(b));
}

// ---- line styles ---------------------------------------------------------------------------------

TEST(LineStyleTest, ANewStyleIsUnlitAndWritesOnlyThatAndItsAlignment) {
    // A new style is unlit, aligned xz, with 4 steps. The unlit flag makes the written dictionary
    // hold two keys: the alignment name and a renderPass dictionary with lit alone.
    LineStyle style;
    EXPECT_FALSE(style.m_lit);
    EXPECT_EQ(style.m_alignment, LineStyle::ALIGN_XZ);
    EXPECT_EQ(style.m_steps, 4);
    bang::Dictionary dictionary;
    style.write(dictionary);
    EXPECT_EQ(keyCount(dictionary), 2u);
    ASSERT_NE(dictionary.lookup(Symbol(u"alignment")), nullptr);
    EXPECT_EQ(dictionary.lookup(Symbol(u"alignment"))->symbol(), Symbol(u"xz"));
    const bang::Token* renderPass = dictionary.lookup(Symbol(u"renderPass"));
    ASSERT_NE(renderPass, nullptr);
    EXPECT_EQ(keyCount(renderPass->dictionary()), 1u);   // lit: false

    LineStyle copy;
    copy.m_alignment = LineStyle::ALIGN_XY;
    copy.read(nullptr, dictionary);
    // Reading resets the XY alignment to the written xz.
    EXPECT_EQ(copy.m_alignment, LineStyle::ALIGN_XZ);
    EXPECT_FALSE(copy.m_lit);
}

TEST(LineStyleTest, ReadsAndWritesEveryKey) {
    // Render settings nest under renderPass; every other key is a line-style field at the top
    // level.
    const bang::Dictionary dictionary = scriptDictionary(
        u"(renderPass: (blend: 'additive') tOffset: 0.5 tScale: 2 sLeft: 0.25 sRight: 0.75 lineWidthStart: 3 "
        u"lineWidthEnd: 5 steps: 8 fadeInStart: 0.1 fadeInEnd: 0.2 fadeOutStart: 0.8 fadeOutEnd: 0.9 "
        u"alignment: 'faceCamera')");
    LineStyle style;
    style.read(nullptr, dictionary);
    EXPECT_EQ(style.m_blend, RenderState::BLEND_ADDITIVE);
    EXPECT_FALSE(style.m_lit);
    EXPECT_EQ(style.m_tOffset, 0.5f);
    EXPECT_EQ(style.m_tScale, 2.0f);
    EXPECT_EQ(style.m_sLeft, 0.25f);
    EXPECT_EQ(style.m_sRight, 0.75f);
    EXPECT_EQ(style.m_lineWidthStart, 3.0f);
    EXPECT_EQ(style.m_lineWidthEnd, 5.0f);
    EXPECT_EQ(style.m_steps, 8);
    EXPECT_FLOAT_EQ(style.m_fadeInStart, 0.1f);
    EXPECT_FLOAT_EQ(style.m_fadeInEnd, 0.2f);
    EXPECT_FLOAT_EQ(style.m_fadeOutStart, 0.8f);
    EXPECT_FLOAT_EQ(style.m_fadeOutEnd, 0.9f);
    EXPECT_EQ(style.m_alignment, LineStyle::ALIGN_FACE_CAMERA);

    bang::Dictionary written;
    style.write(written);
    // All thirteen keys differ from the defaults, so writing gives back as many keys as were read.
    EXPECT_EQ(keyCount(written), keyCount(dictionary));
    LineStyle copy;
    copy.read(nullptr, written);
    EXPECT_TRUE(copy.equals(style));
    EXPECT_EQ(copy.m_steps, 8);
    EXPECT_EQ(copy.m_fadeOutEnd, style.m_fadeOutEnd);
    EXPECT_EQ(copy.m_alignment, LineStyle::ALIGN_FACE_CAMERA);

    // An unknown alignment name keeps the alignment.
    copy.read(nullptr, scriptDictionary(u"(alignment: 'diagonal')"));
    EXPECT_EQ(copy.m_alignment, LineStyle::ALIGN_FACE_CAMERA);
}

TEST(LineStyleTest, ALitStyleReadsBackLit) {
    LineStyle style;
    style.m_lit = true;
    bang::Dictionary written;
    style.write(written);
    LineStyle copy;
    copy.read(nullptr, written);
    // A lit style written and read back comes out lit, not forced unlit.
    EXPECT_TRUE(copy.m_lit);
}

TEST(LineStyleTest, CopyFromTakesEveryField) {
    LineStyle style;
    style.read(nullptr, scriptDictionary(u"(renderPass: (textureAnimation: (initialRotation: 5)) tScale: 3 "
                                         u"lineWidthEnd: 7 alignment: 'xy')"));
    LineStyle copy;
    // copyFrom takes the line fields and gives the copy its own texture animation; the copy
    // constructor does the same for assigned.
    copy.copyFrom(style);
    EXPECT_EQ(copy.m_tScale, 3.0f);
    EXPECT_EQ(copy.m_lineWidthEnd, 7.0f);
    EXPECT_EQ(copy.m_alignment, LineStyle::ALIGN_XY);
    ASSERT_TRUE(copy.hasTextureAnimation());
    EXPECT_NE(copy.m_textureAnimation, style.m_textureAnimation);
    const LineStyle assigned = style;
    EXPECT_EQ(assigned.m_tScale, 3.0f);
    EXPECT_NE(assigned.m_textureAnimation, style.m_textureAnimation);
}

TEST(LineStyleTest, FadeRisesHoldsAndFalls) {
    LineStyle style;
    style.m_fadeInStart = 0.1f;
    style.m_fadeInEnd = 0.2f;
    style.m_fadeOutStart = 0.8f;
    style.m_fadeOutEnd = 0.9f;
    const struct {
        float s, fade;
    } cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.05f, 0.0f}, {0.1f, 0.0f}, {0.15f, 0.5f}, {0.2f, 1.0f},
        {0.5f, 1.0f},  {0.8f, 1.0f}, {0.85f, 0.5f}, {0.9f, 0.0f}, {0.95f, 0.0f}, {2.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(style.fade(c.s), c.fade, 1e-5f) << "s = " << c.s;

    // Without fades the whole line is opaque, ends included.
    const LineStyle plain;
    // With the fade bounds left at their defaults, the fade is 1 at every tested position,
    // including −0.5 and 1.5 outside the line.
    for (float s : {-0.5f, 0.0f, 0.5f, 1.0f, 1.5f}) EXPECT_EQ(plain.fade(s), 1.0f) << "s = " << s;
}

// Width goes linearly from start to end and is clamped outside 0 to 1: 0.25 gives 2 + 0.25 × 2 =
// 2.5, −1 gives 2 and 2 gives 4.
TEST(LineStyleTest, WidthRunsFromStartToEnd) {
    LineStyle style;
    style.m_lineWidthStart = 2.0f;
    style.m_lineWidthEnd = 4.0f;
    const struct {
        float s, width;
    } cases[] = {{-1.0f, 2.0f}, {0.0f, 2.0f}, {0.25f, 2.5f}, {0.5f, 3.0f}, {1.0f, 4.0f}, {2.0f, 4.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(style.width(c.s), c.width) << "s = " << c.s;
}

}  // namespace
