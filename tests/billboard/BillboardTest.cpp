// The billboard base: flips, geometry, the prototype rules of its dictionary
// form and its binary record (through Billboard2D and Billboard3D, the two
// billboards one can make).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bang/Array.h"
#include "billboard/Billboard3D.h"
#include "billboard/BillboardTesting.h"

namespace {

using namespace billboard_testing;
using math::Vector2D;

// Checks the billboard base through its two concrete kinds: Billboard2D for most cases, and
// Billboard3D where the 3D fields matter. Textures come from addTexture, definitions from script
// text turned into dictionaries, and the prototype button from addButton, which the dictionary and
// record tests build on. Dictionary tests feed read and inspect what write produces. Record tests
// compare the bytes serialize gives, through record, with bytes built from nameBytes and
// floatBytes. They read them back with readRecord, which also requires the whole buffer to be
// consumed.
class BillboardTest : public BillboardFixture {};

// Renders a dictionary value so symbols and strings can be told apart: a symbol as its bare text,
// a string inside double quotes, a missing key as <absent> and anything else as <other>. The
// written blend therefore shows as modulate, while the written flip shows as "V" with its quotes.
std::string textOf(const bang::Dictionary& d, const char16_t* key) {
    const bang::Token* value = d.lookup(Symbol(key));
    if (!value) return "<absent>";
    if (value->type() == bang::TYPE_SYMBOL) return value->symbol().toString().toUtf8();
    if (value->type() == bang::TYPE_STRING) return "\"" + value->string().toUtf8() + "\"";
    return "<other>";
}

// ---- flips and geometry -----------------------------------------------------------------------------

TEST_F(BillboardTest, FlipStringsGiveAndTakeTheTwoBits) {
    // parseFlip reads only h and v in either case and ignores every other character. It sets each
    // bit once however often its letter repeats: hHvV gives 3, a-h gives 1, and both xyz and the
    // empty text give 0.
    const struct {
        const char16_t* text;
        unsigned bits;
    } cases[] = {{u"HV", 3}, {u"vh", 3}, {u"hHvV", 3}, {u"H", 1}, {u"v", 2}, {u"xyz", 0}, {u"", 0}, {u"a-h", 1}};
    for (const auto& c : cases) EXPECT_EQ(Billboard::parseFlip(String(c.text)), c.bits) << String(c.text).toUtf8();
    EXPECT_EQ(Billboard::flipString(3).toUtf8(), "HV");
    EXPECT_EQ(Billboard::flipString(1).toUtf8(), "H");
    EXPECT_EQ(Billboard::flipString(2).toUtf8(), "V");
    EXPECT_EQ(Billboard::flipString(0).toUtf8(), "");

    Billboard2D billboard;
    billboard.setFlip(1);
    // toggleFlip exclusive-ors its argument into the flip: 1 toggled by 3 leaves 2, which turns
    // horizontal off and vertical on.
    billboard.toggleFlip(3);
    EXPECT_EQ(billboard.flip(), 2u);
}

TEST_F(BillboardTest, FlipsExchangeCoordinatesAndMirrorTheAnchor) {
    Billboard2D billboard;
    // The upper left quarter of the texture, stored corner by corner.
    const Vector2D stored[4] = {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};
    for (unsigned i = 0; i < 4; ++i) billboard.setTexCoord(i, stored[i]);
    // Flip 1 swaps corner 0 with 3 and 1 with 2, flip 2 swaps 0 with 1 and 2 with 3, and flip 3
    // does both. So corner 0 under flip 3 draws stored corner 2, (0.5, 0.5).
    const struct {
        std::uint8_t flip;
        Vector2D expected[4];
    } cases[] = {
        {0, {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}}},
        {1, {{0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}}},
        {2, {{0, 0.5f}, {0, 0}, {0.5f, 0}, {0.5f, 0.5f}}},
        {3, {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}}},
    };
    for (const auto& c : cases) {
        billboard.setFlip(c.flip);
        Vector2D drawn[4];
        billboard.flippedTexCoords(drawn);
        for (unsigned i = 0; i < 4; ++i)
            EXPECT_EQ(drawn[i], c.expected[i]) << "flip " << int(c.flip) << " corner " << i;
        // flippedTexCoords writes into the caller's array, so the billboard's own coordinates keep
        // their stored order under every flip.
        EXPECT_EQ(billboard.texCoord(1), stored[1]);   // the stored coordinates stay
    }

    // The anchor of a 100 by 50 billboard at (10, 5), mirrored on the flipped axes
    // only when the billboard is not centred.
    billboard.setSize(Vector2D(100, 50));
    billboard.setCenter(Vector2D(10, 5));
    billboard.setCentered(false);
    // Mirroring measures the anchor from the far edge: x becomes 100 - 10 = 90 under flip 1, and y
    // becomes 50 - 5 = 45 under flip 2.
    const struct {
        std::uint8_t flip;
        Vector2D anchor;
    } anchors[] = {{0, {10, 5}}, {1, {90, 5}}, {2, {10, 45}}, {3, {90, 45}}};
    for (const auto& a : anchors) {
        billboard.setFlip(a.flip);
        EXPECT_EQ(billboard.flippedCenter(), a.anchor) << int(a.flip);
    }
    billboard.setCentered(true);
    // A centred billboard's anchor comes back as set, whatever the flip.
    EXPECT_EQ(billboard.flippedCenter(), Vector2D(10, 5));
}

// The qualified call reaches the base class's bounds rather than any Billboard2D override. Size 10
// by 20 scaled by (2, 1) gives a 20 by 20 box, which starts at (-10, -10) when centred. Not
// centred, the anchor (2, 3) scales to (4, 3), so the box starts at (-4, -3) even under flip 3,
// where the mirrored anchor would be (8, 17).
TEST_F(BillboardTest, BoundsSurroundTheDrawingPositionByTheUnflippedAnchor) {
    Billboard2D billboard;
    billboard.setSize(Vector2D(10, 20));
    billboard.setInitialScale(Vector2D(2, 1));
    EXPECT_EQ(billboard.Billboard::bounds(), math::Rectangle(-10, -10, 20, 20));
    billboard.setCentered(false);
    billboard.setCenter(Vector2D(2, 3));
    billboard.setFlip(3);
    EXPECT_EQ(billboard.Billboard::bounds(), math::Rectangle(-4, -3, 20, 20));
}

// A billboard is opaque only with alpha 1, a normal or source-only blend, and either no texture or
// one without alpha. Here glass is the rgba8888 texture with alpha 128, and each non-opaque row
// breaks exactly one of these conditions.
TEST_F(BillboardTest, OpacityNeedsFullAlphaAPlainBlendAndAnOpaqueTexture) {
    Texture* solid = addTexture(u"solid", 8, true);
    Texture* glass = addTexture(u"glass", 8, false);
    const struct {
        const char* name;
        Texture* texture;
        float alpha;
        video::RenderState::BlendStyle blend;
        bool opaque;
    } cases[] = {
        {"opaque texture", solid, 1.0f, video::RenderState::BLEND_NORMAL, true},
        {"source only", solid, 1.0f, video::RenderState::BLEND_SOURCE_ONLY, true},
        {"no texture", nullptr, 1.0f, video::RenderState::BLEND_NORMAL, true},
        {"half alpha", solid, 0.5f, video::RenderState::BLEND_NORMAL, false},
        {"additive", solid, 1.0f, video::RenderState::BLEND_ADDITIVE, false},
        {"modulate", solid, 1.0f, video::RenderState::BLEND_MODULATE, false},
        {"texture with alpha", glass, 1.0f, video::RenderState::BLEND_NORMAL, false},
    };
    for (const auto& c : cases) {
        Billboard2D billboard;
        billboard.setTexture(c.texture);
        billboard.setInitialColor(Color(1, 1, 1, c.alpha));
        billboard.setBlendStyle(c.blend);
        EXPECT_EQ(billboard.isOpaque(), c.opaque) << c.name;
    }
}

TEST_F(BillboardTest, TextureRectanglesAreMeasuredInTexelsOfTheTexturesWidth) {
    // Built on a texture, the billboard takes the texture's full size, 256 by 256, and the whole
    // of it as coordinates.
    Billboard2D billboard(addTexture(u"sheet", 256));
    EXPECT_EQ(billboard.size(), Vector2D(256, 256));
    EXPECT_EQ(billboard.texCoord(2), Vector2D(1, 1));

    // The four subRect numbers are texel bounds divided by the texture's width: 128 / 256 = 0.5
    // across and 64 / 256 = 0.25 down.
    billboard.read(database, dictionary("( subRect: [ 0 128 0 64 ] )"));
    const Vector2D quarter[4] = {{0, 0}, {0, 0.25f}, {0.5f, 0.25f}, {0.5f, 0}};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(billboard.texCoord(i), quarter[i]) << i;
    // Each side is rounded to the nearest texel.
    billboard.read(database, dictionary("( subRect: [ 10.4 20.6 0 0 ] )"));
    // 10.4 rounds down to 10 texels and 20.6 rounds up to 21 before the division.
    EXPECT_EQ(billboard.texCoord(0).x, 10.0f / 256);
    EXPECT_EQ(billboard.texCoord(2).x, 21.0f / 256);

    // Without a texture there is no width to measure by: nothing changes.
    testing_support::CaptureStream log;
    Billboard2D bare;
    // Neither call alters anything here: the zeros of a new billboard remain, and a log line names
    // the missing texture.
    bare.setSubRect(0, 10, 0, 10);
    bare.fitToTexture();
    EXPECT_EQ(bare.texCoord(2), Vector2D(0, 0));
    EXPECT_EQ(bare.size(), Vector2D(0, 0));
    EXPECT_TRUE(contains(log.text(), "has no texture"));
}

// ---- dictionary form ------------------------------------------------------------------------------

TEST_F(BillboardTest, APrototypeLendsItsFieldsUnlessTheDefinitionBringsAnotherTexture) {
    Billboard2D* button = addButton();
    addTexture(u"stone", 128);
    const Vector2D quarter[4] = {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};

    Billboard2D same;
    // Naming the prototype's own texture, wood, keeps every field the prototype lends, and the
    // billboard takes the prototype's name.
    same.read(database, dictionary("( prototype: 'button' texture: 'wood' )"));
    EXPECT_EQ(same.name(), Symbol(u"button"));
    EXPECT_EQ(same.texture(), button->texture());
    EXPECT_EQ(same.size(), Vector2D(10, 20));
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(same.texCoord(i), quarter[i]) << i;
    EXPECT_FALSE(same.isCentered());
    EXPECT_EQ(same.center(), Vector2D(2, 3));
    EXPECT_EQ(same.blendStyle(), video::RenderState::BLEND_ADDITIVE);

    // Another texture: the whole of it, as wide as it is on both axes; the rest
    // of the prototype stays.
    Billboard2D other;
    // A different texture refits size and coordinates to the whole of stone: 128 by 128, with
    // corner 3 at (1, 0). Centring and blend still come from button, and the given initialScale
    // applies.
    other.read(database, dictionary("( prototype: 'button' texture: 'stone' initialScale: [ 3 3 ] )"));
    EXPECT_EQ(other.name(), Symbol(u"button"));
    EXPECT_EQ(other.texture(), manager()->texture(Symbol(u"stone")));
    EXPECT_EQ(other.size(), Vector2D(128, 128));
    EXPECT_EQ(other.texCoord(3), Vector2D(1, 0));
    EXPECT_EQ(other.initialScale(), Vector2D(3, 3));
    EXPECT_FALSE(other.isCentered());
    EXPECT_EQ(other.blendStyle(), video::RenderState::BLEND_ADDITIVE);

    // Later keys win: "size" over the texture's width, "texCoords" over "subRect".
    Billboard2D plain;
    // Without a prototype the name stays empty and centring keeps its default of true, while flip
    // vH sets both bits, giving 3.
    plain.read(database, dictionary("( texture: 'stone' size: [ 5 6 ] subRect: [ 0 64 0 64 ] "
                                    "texCoords: [ [ 1 1 ] [ 1 0 ] [ 0 0 ] [ 0 1 ] ] flip: \"vH\" )"));
    EXPECT_EQ(plain.name(), Symbol::empty());
    EXPECT_EQ(plain.size(), Vector2D(5, 6));
    EXPECT_EQ(plain.texCoord(0), Vector2D(1, 1));
    EXPECT_EQ(plain.texCoord(3), Vector2D(0, 1));
    EXPECT_EQ(plain.flip(), 3u);
    EXPECT_TRUE(plain.isCentered());
}

TEST_F(BillboardTest, KeysOfTheWrongTypeAreSkippedWithALogLine) {
    addTexture(u"stone", 128);
    testing_support::CaptureStream log;
    Billboard2D billboard;
    // Every value has the wrong shape: a bare number for size, three numbers for subRect, two
    // corners for texCoords, a symbol for flip and rotation, and a number for centered. Each key
    // is named in the log and skipped.
    billboard.read(database, dictionary("( texture: 'stone' size: 5 subRect: [ 1 2 3 ] "
                                        "texCoords: [ [ 0 0 ] [ 1 1 ] ] flip: 'H' initialRotation: 'left' "
                                        "centered: 0 )"));
    const std::string lines = log.text();
    for (const char* key : {"size", "subRect", "texCoords", "flip", "initialRotation", "centered"})
        EXPECT_TRUE(contains(lines, key)) << key;
    // What the texture gave stays; "centered" of anything but false is true.
    EXPECT_EQ(billboard.size(), Vector2D(128, 128));
    // Corner 1 of the whole stone texture, set when the texture key fitted the billboard.
    EXPECT_EQ(billboard.texCoord(1), Vector2D(0, 1));
    EXPECT_EQ(billboard.flip(), 0u);
    EXPECT_EQ(billboard.initialRotation(), 0.0f);
    EXPECT_TRUE(billboard.isCentered());

    // Neither prototype nor texture: nothing to fit to.
    const bang::Dictionary sized = dictionary("( size: [ 4 4 ] )");
    testing_support::CaptureStream later;
    Billboard2D bare;
    // Size is still taken, and read logs that it has nothing to fit to.
    bare.read(database, sized);
    EXPECT_EQ(bare.size(), Vector2D(4, 4));
    EXPECT_TRUE(contains(later.text(), "neither a prototype nor a texture"));
}

TEST_F(BillboardTest, AWrittenDefinitionReadsBackToTheSameBillboard) {
    addButton();
    addTexture(u"stone", 128);
    // This constructor starts from the prototype named button, and the setters below move each
    // field away from it.
    Billboard2D billboard(database, Symbol(u"button"));
    billboard.setTexture(manager()->texture(Symbol(u"stone")));
    billboard.setInitialColor(Color(0.5f, 0.25f, 1, 0.75f));
    billboard.setInitialScale(Vector2D(2, 3));
    billboard.setInitialRotation(30);
    billboard.setBlendStyle(video::RenderState::BLEND_MODULATE);
    billboard.setTextureStyle(video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    billboard.setSize(Vector2D(7, 9));
    billboard.setCenter(Vector2D(1, 2));
    billboard.setTexCoord(2, Vector2D(0.75f, 0.5f));
    billboard.setFlip(2);

    bang::Dictionary written;
    // write stores names and styles as symbols but flip as a string, as textOf shows, and writes
    // no position key.
    billboard.write(written);
    EXPECT_EQ(textOf(written, u"prototype"), "button");
    EXPECT_EQ(textOf(written, u"texture"), "stone");
    EXPECT_EQ(textOf(written, u"blend"), "modulate");
    EXPECT_EQ(textOf(written, u"textureStyle"), "addColor");
    EXPECT_EQ(textOf(written, u"centered"), "false");
    EXPECT_EQ(textOf(written, u"flip"), "\"V\"");
    EXPECT_EQ(textOf(written, u"position"), "<absent>");
    ASSERT_NE(written.lookup(Symbol(u"texCoords")), nullptr);
    EXPECT_EQ(written.lookup(Symbol(u"texCoords"))->array().size(), 4u);

    Billboard2D copy;
    // Reading back restores each field even though the texture is not the prototype's. The written
    // size and texCoords win over the stone texture's fit, so copy keeps (7, 9) and the changed
    // corner 2.
    copy.read(database, written);
    EXPECT_EQ(copy.name(), billboard.name());
    EXPECT_EQ(copy.texture(), billboard.texture());
    EXPECT_EQ(copy.initialColor(), billboard.initialColor());
    EXPECT_EQ(copy.initialScale(), billboard.initialScale());
    EXPECT_EQ(copy.initialRotation(), 30.0f);
    EXPECT_EQ(copy.blendStyle(), billboard.blendStyle());
    EXPECT_EQ(copy.textureStyle(), billboard.textureStyle());
    EXPECT_EQ(copy.size(), billboard.size());
    EXPECT_EQ(copy.center(), billboard.center());
    EXPECT_EQ(copy.isCentered(), billboard.isCentered());
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(copy.texCoord(i), billboard.texCoord(i)) << i;
    EXPECT_EQ(copy.flip(), 2u);

    // A texture style without a name is written as the empty name; no name, no "prototype".
    Billboard2D unnamed(manager()->texture(Symbol(u"stone")));
    // 0x123456 matches no named texture style, so write gives it the empty symbol, and flip 0 is
    // written as an empty string.
    unnamed.setTextureStyle(0x123456);
    written = bang::Dictionary();
    unnamed.write(written);
    EXPECT_EQ(textOf(written, u"textureStyle"), "");
    EXPECT_EQ(textOf(written, u"prototype"), "<absent>");
    EXPECT_EQ(textOf(written, u"flip"), "\"\"");
}

// ---- binary record -------------------------------------------------------------------------------------

TEST_F(BillboardTest, ARecordHoldsOnlyWhatDiffersFromThePrototypeOrTheEmptyBillboard) {
    // A record is a flag byte, the name in nameBytes form, tagged fields, and a closing 0xFF. The
    // flag is 1 when a prototype name follows and 0 when a texture name follows. Tags seen here
    // are 0 for size, 6 for the four texture coordinates and 7 for centring as one byte. Tag 4
    // holds the blend style and tag 5 the texture style, each as four little-endian bytes.
    addButton();
    Texture* stone = addTexture(u"stone", 128);

    // Unchanged on its prototype: the flag, the name and the end.
    Billboard2D onButton(database, Symbol(u"button"));
    // Nothing differs from button, so no tag lies between the name and the end byte.
    EXPECT_EQ(record(onButton), "\x01" + nameBytes("button") + "\xFF");
    // The prototype is not centred, the billboard is: tag 7 with 1.
    onButton.setCentered(true);
    EXPECT_EQ(record(onButton), "\x01" + nameBytes("button") + std::string("\x07\x01\xFF", 3));

    // No prototype: the texture's name, and each field against the empty billboard.
    Billboard2D onStone(stone);
    onStone.setCentered(false);
    // Against the empty billboard, the 128 by 128 size, the whole-texture coordinates and centring
    // off all differ, and every other field matches and is left out. The explicit string lengths
    // keep the zero bytes at which a plain literal would stop.
    EXPECT_EQ(record(onStone), std::string(1, '\0') + nameBytes("stone") + std::string(1, '\0') +
                                   floatBytes({128, 128}) + "\x06" + floatBytes({0, 0, 0, 1, 1, 1, 1, 0}) +
                                   std::string("\x07\x00\xFF", 3));

    // Blend and texture styles as 32-bit codes.
    Billboard2D styled(database, Symbol(u"button"));
    // Both styles differ, from button's additive and from the empty billboard's texture style, so
    // tags 4 and 5 appear.
    styled.setBlendStyle(video::RenderState::BLEND_NORMAL);
    styled.setTextureStyle(video::RenderState::TEXTURE_STYLE_SUBTRACT_COLOR);
    EXPECT_EQ(record(styled), "\x01" + nameBytes("button") + std::string("\x04\x01\x00\x00\x00", 5) +
                                  std::string("\x05\x02\x21\x30\x00\xFF", 6));
}

TEST_F(BillboardTest, ReadingARecordStartsFromThePrototypeAndLosesAReplacedTexture) {
    addButton();
    Texture* stone = addTexture(u"stone", 128);
    Billboard2D billboard(database, Symbol(u"button"));
    // The texture change leaves no trace in the record, so the read billboard gets button's wood
    // back, while the rotation is written as a tag and survives.
    billboard.setTexture(stone);
    billboard.setInitialRotation(45);

    Billboard2D read;
    ASSERT_TRUE(readRecord(read, record(billboard)));
    EXPECT_EQ(read.name(), Symbol(u"button"));
    EXPECT_EQ(read.texture(), manager()->texture(Symbol(u"wood")));   // the format has no texture tag
    EXPECT_EQ(read.initialRotation(), 45.0f);
    EXPECT_EQ(read.size(), Vector2D(10, 20));
    EXPECT_FALSE(read.isCentered());

    // A billboard with neither name nor texture is written with one warning
    // and comes back without a texture.
    Billboard2D bare;
    bare.setSize(Vector2D(3, 3));
    testing_support::CaptureStream log;
    // Serializing logs exactly one warning and writes flag 0 followed by an empty name, which is a
    // single zero byte.
    const std::string bytes = record(bare);
    const std::string warned = log.text();
    EXPECT_EQ(countOf(warned, "WARNING"), 1u) << warned;
    EXPECT_TRUE(contains(warned, "neither a name nor a texture")) << warned;
    EXPECT_EQ(bytes.substr(0, 2), std::string("\0\0", 2));
    // Reading starts afresh rather than from the target's state: back loses its stone texture but
    // gets the recorded size.
    Billboard2D back(stone);
    ASSERT_TRUE(readRecord(back, bytes));
    EXPECT_EQ(back.texture(), nullptr);
    EXPECT_EQ(back.size(), Vector2D(3, 3));
}

// Billboard3D adds position, alpha test, depth and alignment fields to the record. Writing the
// read copy again must give identical bytes, so no field may be lost or altered on the way,
// including sizes as small as 1e-3 and as large as 1e6.
TEST_F(BillboardTest, EveryFieldSurvivesARoundTripByteForByte) {
    addButton();
    Billboard3D billboard(database, Symbol(u"button"));
    billboard.setInitialColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    billboard.setInitialScale(Vector2D(-1, 2.5f));
    billboard.setInitialRotation(-90);
    billboard.setBlendStyle(video::RenderState::BLEND_SOURCE_ONLY);
    billboard.setTextureStyle(video::RenderState::TEXTURE_STYLE_PRIMARY_COLOR_OVERLAY);
    billboard.setSize(Vector2D(1e-3f, 1e6f));
    billboard.setTexCoord(0, Vector2D(0.125f, 0.875f));
    billboard.setCentered(true);
    billboard.setCenter(Vector2D(4, 5));
    billboard.setFlip(3);
    billboard.setPosition(math::Vector3D(1, -2, 3));
    billboard.setAlphaTest(true);
    billboard.setAlphaFunction(video::RenderState::COMPARE_GREATER);
    billboard.setAlphaReference(0.5f);
    billboard.setDepthTest(true);
    billboard.setDepthWrite(true);
    billboard.setAlignment(Billboard3D::ALIGN_FACE_CAMERA);

    const std::string bytes = record(billboard);
    Billboard3D read;
    ASSERT_TRUE(readRecord(read, bytes));
    EXPECT_EQ(record(read), bytes);
    EXPECT_EQ(read.initialColor(), billboard.initialColor());
    EXPECT_EQ(read.initialScale(), billboard.initialScale());
    EXPECT_EQ(read.textureStyle(), video::RenderState::TEXTURE_STYLE_PRIMARY_COLOR_OVERLAY);
    EXPECT_EQ(read.size(), billboard.size());
    EXPECT_EQ(read.texCoord(0), Vector2D(0.125f, 0.875f));
    EXPECT_EQ(read.flip(), 3u);
    EXPECT_EQ(read.position(), math::Vector3D(1, -2, 3));
    EXPECT_EQ(read.alphaFunction(), video::RenderState::COMPARE_GREATER);
    EXPECT_EQ(read.alignment(), Billboard3D::ALIGN_FACE_CAMERA);
    EXPECT_TRUE(read.depthWrite());
}

TEST_F(BillboardTest, ARecordCutShortAnywhereIsRefusedWithALogLine) {
    addButton();
    Billboard3D billboard(database, Symbol(u"button"));
    billboard.setInitialColor(Color(0.5f, 0.5f, 0.5f, 1));
    billboard.setBlendStyle(video::RenderState::BLEND_MODULATE);
    billboard.setTextureStyle(video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    billboard.setTexCoord(1, Vector2D(0.5f, 0.5f));
    billboard.setFlip(1);
    billboard.setPosition(math::Vector3D(1, 2, 3));
    billboard.setAlphaFunction(video::RenderState::COMPARE_LESS);
    billboard.setAlignment(Billboard3D::ALIGN_XZ);
    const std::string bytes = record(billboard);

    // Every proper prefix must make deserialize fail and log a line naming Billboard, from the
    // empty buffer up to one byte short.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        testing_support::CaptureStream log;
        Billboard3D read;
        file::BufferBinary in = buffer(bytes.substr(0, n));
        EXPECT_FALSE(read.deserialize(database, in)) << n;
        EXPECT_TRUE(contains(log.text(), "Billboard")) << n;
    }
}

TEST_F(BillboardTest, ATagNobodyKnowsCarriesNothing) {
    addTexture(u"stone", 128);
    // Flag 0 and the texture stone come first, then tag 0x14, which neither kind reads, with no
    // bytes after it. Then comes tag 3, rotation, with the float 33, and finally the end byte.
    const std::string bytes = std::string(1, '\0') + nameBytes("stone") + "\x14" + "\x03" + floatBytes({33}) + "\xFF";
    Billboard2D flat;
    ASSERT_TRUE(readRecord(flat, bytes));
    EXPECT_EQ(flat.texture(), manager()->texture(Symbol(u"stone")));
    // Rotation arriving as 33 shows that the unknown tag consumed no bytes, in both the 2D and the
    // 3D reader.
    EXPECT_EQ(flat.initialRotation(), 33.0f);
    Billboard3D deep;
    ASSERT_TRUE(readRecord(deep, bytes));
    EXPECT_EQ(deep.initialRotation(), 33.0f);
}

TEST_F(BillboardTest, AMissingPrototypeOrTextureInARecordGivesPlaceholders) {
    BoxRecorder boxes;
    testing_support::CaptureStream log;
    Billboard2D byName;
    // A prototype name the billboard manager lacks still reads: the name is kept, the texture is a
    // placeholder, and a log line explains.
    ASSERT_TRUE(readRecord(byName, "\x01" + nameBytes("ghost") + "\xFF"));
    EXPECT_EQ(byName.name(), Symbol(u"ghost"));
    ASSERT_NE(byName.texture(), nullptr);
    EXPECT_TRUE(byName.texture()->isPlaceholder());
    Billboard2D byTexture;
    // Likewise, a texture name the database lacks gives a placeholder texture.
    ASSERT_TRUE(readRecord(byTexture, std::string(1, '\0') + nameBytes("shade") + "\xFF"));
    ASSERT_NE(byTexture.texture(), nullptr);
    EXPECT_TRUE(byTexture.texture()->isPlaceholder());
    EXPECT_TRUE(contains(log.text(), "Billboard ghost not found in database framework.  Using placeholder."));
    EXPECT_TRUE(contains(log.text(), "Texture shade not found in database framework"));
}

TEST_F(BillboardTest, CopyingTakesEveryField) {
    addButton();
    Billboard3D source(database, Symbol(u"button"));
    source.setFlip(2);
    source.setInitialColor(Color(0, 1, 0, 1));
    source.setPosition(math::Vector3D(4, 5, 6));
    source.setAlignment(Billboard3D::ALIGN_XZ);
    source.setDepthTest(true);
    Billboard3D copy;
    copy.copyFrom(source);
    // Comparing records compares every serialized field at once, the 3D fields included.
    EXPECT_EQ(record(copy), record(source));
    EXPECT_EQ(copy.texture(), source.texture());
}

}  // namespace
