/*
 * Tests for Material: a default material writes an empty dictionary, and a changed one writes just
 * the keys that differ from the defaults. Reading leaves a field alone when its key is absent or
 * holds the wrong kind of token. Opacity looks at both the diffuse and the emission alpha, and
 * apply hands the material to the canvas. Each test builds its own material and dictionary, so
 * nothing is shared between tests.
 */
#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "video/Material.h"
#include "video/VideoTesting.h"

namespace {

using video::Material;

// The defaults the other tests measure against: white ambient, opaque black emission and shininess
// 0.
TEST(MaterialTest, ADefaultMaterialWritesNothing) {
    Material material;
    bang::Dictionary dictionary;
    material.write(dictionary);
    EXPECT_TRUE(dictionary.isEmpty());
    EXPECT_EQ(material.m_ambient, Color(1, 1, 1, 1));
    EXPECT_EQ(material.emission(), Color(0, 0, 0, 1));
    EXPECT_EQ(material.m_shininess, 0.0f);
}

TEST(MaterialTest, WritesOnlyWhatDiffersAndReadsItBack) {
    Material material;
    material.m_diffuse = Color(0.5f, 0.25f, 1.0f, 1.0f);
    material.m_emission = Color(0.1f, 0.0f, 0.0f, 1.0f);
    material.m_shininess = 12.0f;
    bang::Dictionary dictionary;
    material.write(dictionary);
    // Ambient and specular keep their defaults, so their keys stay out of the dictionary.
    EXPECT_EQ(dictionary.lookup(Symbol(u"ambient")), nullptr);
    EXPECT_EQ(dictionary.lookup(Symbol(u"specular")), nullptr);
    ASSERT_NE(dictionary.lookup(Symbol(u"diffuse")), nullptr);
    ASSERT_NE(dictionary.lookup(Symbol(u"emission")), nullptr);
    ASSERT_NE(dictionary.lookup(Symbol(u"shininess")), nullptr);

    Material copy;
    copy.read(dictionary);
    // Reading the written dictionary into a fresh material restores every field, and the copy no
    // longer equals a default material.
    EXPECT_TRUE(copy.equals(material));
    EXPECT_FALSE(copy.equals(Material()));
}

TEST(MaterialTest, ReadingKeepsTheValuesOfAbsentOrMistypedKeys) {
    bang::Dictionary dictionary;
    dictionary.insert(Symbol(u"shininess"), bang::Token(5.0f));
    // A float under "diffuse" is not a colour, so the read skips that key and diffuse stays white.
    dictionary.insert(Symbol(u"diffuse"), bang::Token(2.0f));   // not a colour
    Material material;
    material.read(dictionary);
    EXPECT_EQ(material.m_shininess, 5.0f);
    EXPECT_EQ(material.m_diffuse, Color(1, 1, 1, 1));
    EXPECT_EQ(material.m_ambient, Color(1, 1, 1, 1));
    EXPECT_EQ(material.m_specular, Color(1, 1, 1, 1));
    EXPECT_EQ(material.m_emission, Color(0, 0, 0, 1));
}

TEST(MaterialTest, OpaqueWhenEveryAlphaIsAtLeastOne) {
    Material material;
    material.m_diffuse = Color(0, 0, 0, 1);
    EXPECT_TRUE(material.isOpaque());
    // An alpha of 0.5 in diffuse is enough to make the material translucent.
    material.m_diffuse.m_a = 0.5f;
    EXPECT_FALSE(material.isOpaque());
    material.m_diffuse.m_a = 1.0f;
    // With diffuse opaque again, an emission alpha of 0.99 still makes it translucent, so both
    // alphas are checked.
    material.m_emission.m_a = 0.99f;
    EXPECT_FALSE(material.isOpaque());
}

TEST(MaterialTest, ApplyHandsTheMaterialToTheCanvas) {
    video_testing::RecordingCanvas canvas;
    Material material;
    material.m_specular = Color(0.2f, 0.2f, 0.2f, 1.0f);
    material.apply(canvas);
    // apply logs exactly one applyMaterial call, and the canvas records a material equal to this
    // one.
    EXPECT_EQ(canvas.countLog("applyMaterial"), 1u);
    EXPECT_TRUE(canvas.lastMaterial.equals(material));
}

}  // namespace
