// The skeleton builtins over skeletons kept one file each in a data folder of
// the test's own: the list and the existence test (answered from the index,
// loading nothing), the total animation time with its operand order, touching
// (loading and preloading the textures drawn) and refreshing in place.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "platform/Text.h"
#include "RendererBindingsTesting.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "texture/TextureTesting.h"
#include "video/Billboard2DManager.h"

namespace {

using bindings_testing::reported;
using bindings_testing::typeCheck;

// Pointing the database at the temporary folder makes config/skeletons and its index live there.
class SkeletonBuiltins : public bindings_testing::RendererBindingsFixture {
protected:
    void SetUp() override {
        RendererBindingsFixture::SetUp();
        db()->setPath(string::fromUtf8(dir.path()));
    }

    static animation::SkeletonManager* skeletons() { return db()->skeletonManager(); }

    // The record of the skeleton the script's dictionary defines, as
    // "config/skeletons/<name>.bin".
    void writeSkeleton(const std::string& name, const char16_t* definition) {
        // The script parses the definition into a dictionary, and a Skeleton built from it is
        // serialized to the binary file.
        const bang::Array read = values(definition);
        ASSERT_EQ(read.size(), 1u);
        animation::Skeleton skeleton;
        skeleton.read(db(), read.get(0).dictionary());
        const std::string path = dir.file("config/skeletons/" + name + ".bin");
        // An empty write creates the folders, and the fopen with "wb" then replaces the file, so
        // rewriting a skeleton overwrites it.
        testing_support::writeFile(path, "");   // makes the folders
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(skeleton.serialize(db(), file));
        std::fclose(file);
    }
    // A skeleton whose one channel lasts `seconds`.
    void writeTimedSkeleton(const std::string& name, const std::string& seconds) {
        // The frames at 0 and at `seconds` seconds make `seconds` the total animation time; "3",
        // for example, gives 3.
        const String definition = string::fromUtf8("( name: '" + name +
                                                   "' root: ( name: 'body' animation: ( channels: ( rotation: "
                                                   "( frames: [ ( time: 0 ) ( time: " + seconds + " ) ] ) ) ) ) )");
        writeSkeleton(name, definition.text());
    }
    // The index of the names (sorted by the caller), read by the manager.
    void indexSkeletons(std::initializer_list<const char16_t*> names) {
        container::Vector<Symbol> symbols;
        for (const char16_t* name : names) symbols.put(Symbol(name));
        // The empty write makes the folders before the index is written; the manager's load then
        // reads only the index.
        testing_support::writeFile(dir.file("config/skeletons/index.bin"), "");
        ASSERT_TRUE(animation::SkeletonManager::writeIndexFile(
            string::fromUtf8(dir.file("config/skeletons/index.bin")), symbols));
        skeletons()->load();
    }

    testing_support::TempDir dir;
};

TEST_F(SkeletonBuiltins, ListsAndExistenceAnswerFromTheIndexWithoutLoading) {
    indexSkeletons({u"Whale", u"crab", u"crabClaw", u"gull"});
    // "Whale" comes first because the caller passes the names in byte order. With the filter "CLAW
    // crab", only crabClaw, which contains both words in some letter case, remains.
    EXPECT_EQ(run(u"'framework' \"\" listAllSkeletons"), "[Whale crab crabClaw gull]");
    EXPECT_EQ(run(u"'framework' \"CLAW crab\" listAllSkeletons"), "[crabClaw]");
    EXPECT_EQ(run(u"'framework' 'gull' skeletonExists 'framework' 'yeti' skeletonExists"), "'true' 'false'");
    // Listing and existence answer from the index alone, so the count stays zero.
    EXPECT_EQ(skeletons()->count(), 0u) << "nothing is loaded";

    expectFailures({
        {u"'island' \"\"", u"listAllSkeletons", "", "builtin_listAllSkeletons: asset database not found: island"},
        {u"'framework' \"gull\"", u"skeletonExists", "'framework'",
         "builtin_skeletonExists: " + typeCheck("skeletonName", "\"gull\"", "string", "symbol")},
        {u"", u"skeletonExists", "", "builtin_skeletonExists: stack underflow"},
    });
}

TEST_F(SkeletonBuiltins, TheTotalAnimationTimeTakesTheDatabaseOnTop) {
    writeTimedSkeleton("crab", "3");
    indexSkeletons({u"crab"});
    // The skeleton name sits below and the database on top. The count of one shows that the query
    // loads the skeleton.
    EXPECT_EQ(run(u"'crab' 'framework' skeletonTotalAnimationTime"), "3");
    EXPECT_EQ(skeletons()->count(), 1u) << "the skeleton is loaded on demand";

    expectFailures({
        // In the order of skeletonExists the skeleton name is taken for the database.
        {u"'framework' 'crab'", u"skeletonTotalAnimationTime", "",
         "builtin_skeletonTotalAnimationTime: asset database not found: crab"},
        {u"'crab' \"framework\"", u"skeletonTotalAnimationTime", "'crab'",
         "builtin_skeletonTotalAnimationTime: " + typeCheck("database", "\"framework\"", "string", "symbol")},
        {u"7 'framework'", u"skeletonTotalAnimationTime", "",
         "builtin_skeletonTotalAnimationTime: " + typeCheck("skeleton", "7", "number", "symbol")},
    });

    // A name the manager lacks measures its placeholder, reported once.
    texture_testing::BoxRecorder reports;
    testing_support::CaptureStream log;
    // The placeholder has no animation, so it measures 0 both times, and the box reports it only
    // once across the two queries.
    EXPECT_EQ(run(u"'yeti' 'framework' skeletonTotalAnimationTime 'yeti' 'framework' skeletonTotalAnimationTime"),
              "0 0");
    log.text();
    EXPECT_EQ(reports.boxes,
              std::vector<std::string>{"Error: Skeleton 'yeti' not found in database framework.  Using placeholder."});
}

TEST_F(SkeletonBuiltins, TouchingLoadsEachSkeletonOnceAndMakesTheTexturesItDraws) {
    video::FakeGraphicsDevice& device = openFakeDevice();
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(4, 4, surface::RGBA8888);
    auto* dot = new TextureSimple(db(), Symbol(u"dot"), std::move(pixels));
    db()->textureManager()->add(dot);
    testing_support::CaptureStream log;
    // The billboard prototype draws the 4-by-4 "dot" texture that the crab's claw channel refers
    // to.
    db()->billboard2DManager()->addBillboard(Symbol(u"dot"), values(u"( texture: 'dot' size: [ 4 4 ] )").get(0).dictionary());
    writeSkeleton("crab", u"( name: 'crab' root: ( name: 'shell' children: [ "
                          u"( name: 'claw' billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) ] ) )");
    indexSkeletons({u"crab", u"gull"});
    // Reading the captured text consumes what the setup logged.
    log.text();

    EXPECT_EQ(run(u"[ ] touchSkeletons"), "");
    // An empty array loads no skeleton and makes no device texture.
    EXPECT_EQ(skeletons()->count(), 0u);
    EXPECT_EQ(dot->currentDeviceTexture(), nullptr);

    EXPECT_EQ(run(u"[ 'crab' 'crab' ] touchSkeletons"), "");
    // The repeated 'crab' loads once, and touching it makes its billboard's texture on the device
    // exactly once.
    EXPECT_EQ(skeletons()->count(), 1u);
    animation::Skeleton* crab = skeletons()->skeleton(Symbol(u"crab"));
    EXPECT_NE(dot->currentDeviceTexture(), nullptr);
    EXPECT_EQ(device.countCalls("createTexture"), 1u);

    // Touching again finds everything ready.
    EXPECT_EQ(run(u"[ 'crab' ] touchSkeletons"), "");
    // The same pointer and an unchanged createTexture count show that touching again neither
    // reloads the skeleton nor remakes the texture.
    EXPECT_EQ(skeletons()->skeleton(Symbol(u"crab")), crab);
    EXPECT_EQ(skeletons()->count(), 1u);
    EXPECT_EQ(device.countCalls("createTexture"), 1u);

    const bindings_testing::Outcome bad = call(u"'crab'", u"touchSkeletons");
    // A bare symbol is rejected, and being consumed it leaves the stack empty.
    EXPECT_EQ(bad.report, reported("builtin_touchSkeletons: " + typeCheck("names", "'crab'", "symbol", "array")));
    EXPECT_EQ(bad.stack, "");
}

TEST_F(SkeletonBuiltins, ARefreshReadsTheLoadedSkeletonsAgainInPlace) {
    // The ".!" files stand for the skeletons' sources, while the animation comes from the ".bin"
    // files written next.
    testing_support::writeFile(dir.file("config/skeletons/crab.!"), "( name: 'crab' )");
    testing_support::writeFile(dir.file("config/skeletons/gull.!"), "( name: 'gull' )");
    writeTimedSkeleton("crab", "3");
    writeTimedSkeleton("gull", "2");
    indexSkeletons({u"crab", u"gull"});
    EXPECT_EQ(run(u"'crab' 'framework' skeletonTotalAnimationTime"), "3");
    animation::Skeleton* crab = skeletons()->skeleton(Symbol(u"crab"));

    writeTimedSkeleton("crab", "5");
    // After the ".bin" is rewritten with 5 seconds, the refresh reads it into the same object.
    // "gull", never loaded, stays unloaded.
    EXPECT_EQ(run(u"'framework' refreshSkeletons 'crab' 'framework' skeletonTotalAnimationTime"), "5");
    EXPECT_EQ(skeletons()->skeleton(Symbol(u"crab")), crab) << "read again in place";
    EXPECT_EQ(skeletons()->count(), 1u) << "a skeleton not loaded stays unloaded";

    // A loaded skeleton whose source is gone is reported and stays usable.
    std::remove(dir.file("config/skeletons/crab.!").c_str());
    testing_support::CaptureStream log;
    // With crab.! removed, the list keeps only gull and the refresh logs the loss, yet the loaded
    // crab still answers 5.
    EXPECT_EQ(run(u"'framework' refreshSkeletons 'framework' \"\" listAllSkeletons"), "[gull]");
    const std::string text = log.text();
    EXPECT_NE(text.find("Skeleton no longer exists: crab"), std::string::npos) << text;
    EXPECT_EQ(run(u"'crab' 'framework' skeletonTotalAnimationTime"), "5");

    expectFailures({
        {u"'island'", u"refreshSkeletons", "", "builtin_refreshSkeletons: asset database not found: island"},
        {u"\"framework\"", u"refreshSkeletons", "",
         "builtin_refreshSkeletons: " + typeCheck("dbName", "\"framework\"", "string", "symbol")},
    });
}

}  // namespace
