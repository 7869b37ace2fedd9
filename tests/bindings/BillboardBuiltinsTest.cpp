// The billboard, texture and prototype builtins: definitions in and out of the
// managers of an asset database, the registered placeholders of unknown names,
// and mirrored copies of billboard definitions.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "BindingsTesting.h"
#include "platform/Text.h"
#include "support/TestSupport.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "texture/TextureTesting.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;

// Fixture whose helpers run a script through values() and expect it to leave exactly one token;
// billboards() reaches the billboard manager the builtins register into, so a test can count or
// fetch what a script defined.
class BillboardBuiltins : public bindings_testing::BindingsFixture {
protected:
    // The single value the script leaves, as display text.
    std::string single(const char16_t* script) {
        const bang::Array result = values(script);
        // This is reported rather than asserted so the test goes on; the empty text returned below
        // then fails the caller's own comparison instead of reading from an empty array.
        EXPECT_EQ(result.size(), 1u) << platform::toUtf8(script);
        return result.size() == 1 ? result.get(0).toDisplayString().toUtf8() : std::string();
    }

    // The string under "flip" of the dictionary the script leaves.
    std::string flipOf(const char16_t* script) {
        const bang::Array result = values(script);
        // Anything but one dictionary counts as a failure, and "?" is returned, a text no case
        // expects.
        if (result.size() != 1 || result.get(0).type() != bang::TYPE_DICT) {
            ADD_FAILURE() << platform::toUtf8(script) << " leaves no dictionary";
            return "?";
        }
        // Starts as "?" because "" is itself an expected result, when neither flip bit is set.
        String flip(u"?");
        bang::lookup(result.get(0).dictionary(), Symbol(u"flip"), bang::TYPE_STRING, flip);
        return flip.toUtf8();
    }

    static Billboard2DManager* billboards() { return db()->billboard2DManager(); }
};

// Each letter of the flip text toggles one bit, H or V, in either case and counted once however
// often it appears; other characters are ignored. The result is written H before V and is empty
// when no bit is set. For example, flip "V" with "HH" toggles H once and gives "HV", and "HV" with
// "hV" clears both to "".
TEST_F(BillboardBuiltins, FlipTextsToggleTheFlipBits) {
    struct Case {
        const char16_t* definition;
        const char16_t* flip;
        std::string result;
    };
    const Case cases[] = {
        {u"( flip: \"H\" )", u"\"H\"", ""},
        {u"( )", u"\"H\"", "H"},
        {u"( )", u"\"vh\"", "HV"},
        {u"( flip: \"HV\" )", u"\"hV\"", ""},
        {u"( flip: \"V\" )", u"\"HH\"", "HV"},
        {u"( flip: \"V\" )", u"\"\"", "V"},
        {u"( flip: \"V\" )", u"\"xyz\"", "V"},
    };
    // Both builtins take the same arguments (database name, definition dictionary, flip text) and
    // must give the same bits.
    for (const char16_t* builtin : {u" flipBillboard2D", u" flipBillboard3D"}) {
        for (const Case& c : cases) {
            const std::u16string script = u"'framework' " + std::u16string(c.definition) + u" " + c.flip + builtin;
            EXPECT_EQ(flipOf(script.c_str()), c.result) << platform::toUtf8(script);
        }
    }
    // Flipping the result again with the same text gives the first bits back.
    EXPECT_EQ(flipOf(u"'framework' 'framework' ( flip: \"V\" ) \"h\" flipBillboard2D \"h\" flipBillboard2D"), "V");
}

TEST_F(BillboardBuiltins, AFlipDescribesTheWholeBillboardAndRegistersNothing) {
    // A definition holding only a size comes back with every field filled in, defaults included,
    // so the check looks for pieces of the display text rather than the whole of it.
    const std::string flipped2D = single(u"'framework' ( size: [ 4 2 ] ) \"H\" flipBillboard2D");
    for (const char* key : {"size: [4 2]", "centered: 'true'", "texCoords:", "initialColor:", "flip: \"H\""})
        EXPECT_NE(flipped2D.find(key), std::string::npos) << key << " in " << flipped2D;
    // The 3D flip keeps its own fields, such as depth test and alpha reference, next to the new
    // flip.
    const std::string flipped3D =
        single(u"'framework' ( depthTest: 'true' alphaReference: 0.5 ) \"V\" flipBillboard3D");
    for (const char* key : {"depthTest: 'true'", "alphaReference: 0.5", "flip: \"V\""})
        EXPECT_NE(flipped3D.find(key), std::string::npos) << key << " in " << flipped3D;
    // The dictionary given is left as it was.
    EXPECT_EQ(run(u"( flip: \"H\" ) dup 'framework' swap \"H\" flipBillboard2D pop"), "(flip: \"H\")");
    // Neither flip added a billboard to the manager; each result is only a dictionary on the
    // stack.
    EXPECT_EQ(billboards()->billboardCount(), 0u);
}

TEST_F(BillboardBuiltins, DefiningDescribingAndPlaceholders) {
    EXPECT_EQ(run(u"'framework' 'ghost' billboardExists"), "'false'");
    EXPECT_EQ(billboards()->billboardCount(), 0u) << "testing registers nothing";

    // Describing an unknown name reports it once and registers its placeholder
    // (on the placeholder of the texture of that name).
    texture_testing::BoxRecorder reports;
    testing_support::CaptureStream log;
    // Described twice: the second call must give the same text and add no report, since the
    // placeholder is now registered.
    const std::string described = single(u"'framework' 'ghost' describeBillboard");
    EXPECT_EQ(single(u"'framework' 'ghost' describeBillboard"), described);
    log.text();
    // One box for the billboard, then one for the texture its placeholder asks for.
    EXPECT_EQ(reports.boxes,
              (std::vector<std::string>{"Error: Billboard ghost not found in database framework.  Using placeholder.",
                                        "Error: Texture ghost not found in database framework.  Using placeholder."}));
    EXPECT_NE(described.find("texture: 'ghost'"), std::string::npos) << described;
    EXPECT_EQ(run(u"'framework' 'ghost' billboardExists"), "'true'");

    // A new definition under a held name replaces it.
    EXPECT_EQ(run(u"'framework' 'sign' ( size: [ 4 2 ] ) defineBillboard"), "");
    Billboard2D* sign = billboards()->billboard(Symbol(u"sign"));
    EXPECT_EQ(run(u"'framework' 'sign' ( size: [ 8 8 ] centered: 'false' ) defineBillboard"), "");
    const std::string redefined = single(u"'framework' 'sign' describeBillboard");
    EXPECT_NE(redefined.find("size: [8 8]"), std::string::npos) << redefined;
    EXPECT_NE(redefined.find("centered: 'false'"), std::string::npos) << redefined;
    EXPECT_EQ(sign->size(), math::Vector2D(8, 8)) << "whoever held it sees the new definition";
    // For a defined billboard, prototypeWrite and describeBillboard give the same text.
    EXPECT_EQ(single(u"'framework' 'sign' prototypeWrite"), redefined);
    // The filter "SIG" picks out sign but not the ghost placeholder, so case doesn't matter to it.
    EXPECT_EQ(run(u"'framework' \"SIG\" listAllBillboards"), "[sign]");
}

TEST_F(BillboardBuiltins, APrototypeIsChangedInPlace) {
    EXPECT_EQ(run(u"'framework' 'button' ( size: [ 4 2 ] ) defineBillboard"), "");
    Billboard2D* button = billboards()->billboard(Symbol(u"button"));
    // A Billboard2D built from the name takes the values held at that moment, 4 by 2.
    const Billboard2D copied(db(), Symbol(u"button"));
    EXPECT_EQ(run(u"'framework' 'button' ( size: [ 16 16 ] ) prototypeRead"), "");
    // prototypeRead keeps the registered object and rewrites its fields to the 16 by 16 size.
    EXPECT_EQ(billboards()->billboard(Symbol(u"button")), button);
    EXPECT_EQ(button->size(), math::Vector2D(16, 16));
    EXPECT_EQ(copied.size(), math::Vector2D(4, 2)) << "a copy made before keeps its values";
    EXPECT_EQ(single(u"'framework' 'button' prototypeWrite"), single(u"'framework' 'button' describeBillboard"));
}

TEST_F(BillboardBuiltins, TextureDefinitionsRoundTrip) {
    // A texture of size 64 with mipmaps and clamped wrapping, read from a PNG without alpha, is
    // registered directly so that textureWrite has something to describe.
    db()->textureManager()->add(new TextureSimple(db(), Symbol(u"wood"), String(u"wood.png"), 64, true,
                                                  Texture::WRAP_CLAMP, Texture::SOURCE_PNG_NO_ALPHA,
                                                  Texture::IPHONE_PVR_PERCEPTUAL));
    const std::string written = single(u"'framework' 'wood' textureWrite");
    // The keys come out in name order, file through wrap.
    EXPECT_EQ(written, "(file: \"wood.png\" mipmap: 'true' name: 'wood' size: 64 source: 'pngNoAlpha' wrap: 'clamp')");
    // Reading back the dictionary just written leaves nothing on the stack and, as the next line
    // checks, changes no field.
    EXPECT_EQ(run(u"'framework' 'wood' 'framework' 'wood' textureWrite textureRead"), "");
    EXPECT_EQ(single(u"'framework' 'wood' textureWrite"), written);

    // The pushed dictionary is the script's own.
    bang::Array pushed = values(u"'framework' 'wood' textureWrite");
    ASSERT_EQ(pushed.size(), 1u);
    // Changing the pushed copy must not reach the texture, so each textureWrite builds a new
    // dictionary.
    pushed.get(0).dictionary().insert(Symbol(u"size"), bang::Token(2.0f));
    EXPECT_EQ(single(u"'framework' 'wood' textureWrite"), written);

    // An unknown name is reported once, registered and defined by the dictionary.
    texture_testing::BoxRecorder reports;
    testing_support::CaptureStream log;
    // textureRead on an unknown name creates the placeholder and then applies the file and size
    // given.
    EXPECT_EQ(run(u"'framework' 'moss' ( file: \"moss.png\" size: 32 ) textureRead"), "");
    const std::string described = single(u"'framework' 'moss' textureWrite");
    log.text();
    // Only the texture is reported; no billboard is involved.
    EXPECT_EQ(reports.boxes,
              std::vector<std::string>{"Error: Texture moss not found in database framework.  Using placeholder."});
    EXPECT_NE(described.find("file: \"moss.png\""), std::string::npos) << described;
    EXPECT_NE(described.find("size: 32"), std::string::npos) << described;
    EXPECT_TRUE(db()->textureManager()->exists(Symbol(u"moss")));
}

TEST_F(BillboardBuiltins, FailuresDefineAndPushNothing) {
    // Each case lists what is left after the failure. An unknown database consumes every argument,
    // while a type failure leaves what lies below the argument that failed: prototypeRead keeps
    // 'framework' 'sign' after rejecting the array, and describeBillboard leaves nothing because
    // dbName is the deepest argument.
    expectFailures({
        {u"'island' 'sign' ( )", u"defineBillboard", "", "builtin_defineBillboard: asset database not found: island"},
        {u"'island' ( ) \"H\"", u"flipBillboard2D", "", "builtin_flipBillboard2D: asset database not found: island"},
        {u"'island' 'wood'", u"textureWrite", "", "builtin_textureWrite: asset database not found: island"},
        {u"'framework' 'sign' [ ]", u"prototypeRead", "'framework' 'sign'",
         "builtin_prototypeRead: " + typeCheck("dict", "[]", "array", "dictionary")},
        {u"'framework' ( ) 'H'", u"flipBillboard3D", "'framework' ()",
         "builtin_flipBillboard3D: " + typeCheck("flipStr", "'H'", "symbol", "string")},
        {u"'framework' [ ] \"H\"", u"flipBillboard2D", "'framework'",
         "builtin_flipBillboard2D: " + typeCheck("dictionary", "[]", "array", "dictionary")},
        {u"'framework' \"ghost\"", u"billboardExists", "'framework'",
         "builtin_billboardExists: " + typeCheck("billboardName", "\"ghost\"", "string", "symbol")},
        {u"\"framework\" 'ghost'", u"describeBillboard", "",
         "builtin_describeBillboard: " + typeCheck("dbName", "\"framework\"", "string", "symbol")},
    });
    EXPECT_EQ(billboards()->billboardCount(), 0u);
}

}  // namespace
