// The plant visual table: pictures read with their defaults, the skeleton
// before the billboard, the file read again replacing the table, files and
// entries that are not as they should be, and the seeded pick.

#include <gtest/gtest.h>

#include "animation/Skeleton.h"
#include "math/Random.h"
#include "plant/PlantTesting.h"
#include "plant/PlantVisuals.h"
#include "support/TestSupport.h"
#include "video/Billboard2D.h"

namespace {

using plant::PlantVisuals;
using plant_testing::PlantFixture;

// Adds two shortcuts over the one shared visual table. The inherited TearDown destroys that
// instance, so each test starts with a table that has not yet been defined.
class PlantVisualsTest : public PlantFixture {
protected:
    static PlantVisuals& table() { return PlantVisuals::instance(); }
    // Returns the first picture of the named list, or null when the name has no list or the list
    // is empty. This lets a test ASSERT_NE on it before dereferencing.
    static plant::Visual* first(const char16_t* name) {
        plant::VisualList* list = table().find(Symbol(name));
        return list && !list->visuals.empty() ? list->visuals[0].get() : nullptr;
    }
};

// An empty dictionary gives all the defaults: ratio 0.9, chain and flip on, no billboard and no
// skeleton. With nothing to draw, the height is 0 whatever the ratio.
TEST_F(PlantVisualsTest, AnEmptyDictionaryGivesAPictureThatChainsAndFlips) {
    defineVisuals("[ 'bare' [ ( ) ] ]");
    plant::Visual* bare = first(u"bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_FLOAT_EQ(bare->heightRatio, 0.9f);
    EXPECT_TRUE(bare->chain);
    EXPECT_TRUE(bare->flip);
    EXPECT_EQ(bare->billboard, nullptr);
    EXPECT_EQ(bare->skeleton, nullptr);
    EXPECT_EQ(bare->height(), 0.0f);
}

// First picture: height 40 times initial scale 2 is 80, and ratio 0.5 makes 40. Second picture:
// height 4 with no scale given, times the default 0.9, is 3.6. A billboard picture counts as one
// element.
TEST_F(PlantVisualsTest, ABillboardsHeightIsItsScaledSizeTimesTheRatio) {
    defineVisuals(
        "[ 'stick' [ ( billboard: ( size: [ 10 40 ] initialScale: [ 1 2 ] ) heightRatio: 0.5"
        "                chain: 'false' flip: 'false' )"
        "              ( billboard: ( size: [ 4 4 ] ) ) ] ]");
    plant::VisualList* list = table().find(Symbol(u"stick"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->visuals.size(), 2u);
    const plant::Visual& tall = *list->visuals[0];
    EXPECT_FLOAT_EQ(tall.height(), 40.0f);
    EXPECT_FALSE(tall.chain);
    EXPECT_FALSE(tall.flip);
    EXPECT_FLOAT_EQ(list->visuals[1]->height(), 3.6f);
    EXPECT_EQ(tall.elementCount(), 1u);
    EXPECT_TRUE(tall.hitTest(math::Vector2D(0, 30)));
    EXPECT_FALSE(tall.hitTest(math::Vector2D(0, 50)));
}

// When both keys are given, the skeleton is used. The element count comes from its render list and
// the height from its bounds times the default 0.9, not from the billboard's 40 * 0.9 = 36.
TEST_F(PlantVisualsTest, ASkeletonWinsOverABillboard) {
    island_testing::addSkeleton(*database, dir.path(), u"frond", {u"a", u"b"});
    defineVisuals("[ 'frond' [ ( billboard: ( size: [ 10 40 ] ) skeleton: 'frond' ) ] ]");
    plant::Visual* frond = first(u"frond");
    ASSERT_NE(frond, nullptr);
    ASSERT_NE(frond->skeleton, nullptr);
    EXPECT_EQ(frond->elementCount(), frond->skeleton->renderList().size());
    EXPECT_EQ(frond->height(), frond->bounds().m_h * 0.9f);
    EXPECT_NE(frond->height(), 36.0f);
}

// A second define drops every list of the first. A name given twice in one file keeps its later
// list, so 'leaf' ends with ratio 0.5 rather than 0.25.
TEST_F(PlantVisualsTest, DefiningAgainKeepsOnlyTheSecondFilesLists) {
    defineVisuals("[ 'leaf' [ ( ) ] 'stick' [ ( ) ( ) ] ]");
    ASSERT_NE(table().find(Symbol(u"stick")), nullptr);
    defineVisuals("[ 'leaf' [ ( heightRatio: 0.25 ) ] 'leaf' [ ( heightRatio: 0.5 ) ] ]");
    EXPECT_EQ(table().find(Symbol(u"stick")), nullptr);
    ASSERT_NE(first(u"leaf"), nullptr);
    EXPECT_FLOAT_EQ(first(u"leaf")->heightRatio, 0.5f);
}

// A define that reads nothing, because the file is absent or holds no array, still empties the
// table instead of keeping the earlier lists.
TEST_F(PlantVisualsTest, AMissingFileOrOneWithoutAnArrayLeavesTheTableEmpty) {
    defineVisuals("[ 'leaf' [ ( ) ] ]");
    ASSERT_NE(table().find(Symbol(u"leaf")), nullptr);
    table().define(database, string::fromUtf8(dir.file("config/noSuchFile.!")));
    EXPECT_EQ(table().find(Symbol(u"leaf")), nullptr);

    defineVisuals("[ 'leaf' [ ( ) ] ]");
    defineVisuals("42");
    EXPECT_EQ(table().find(Symbol(u"leaf")), nullptr);
}

// Entries are taken two at a time. The double-quoted "leaf" is not a name, 'stick' is followed by
// 'pot' rather than a list, and 'twig' gets two pictures even though one entry is the number 7.
// The trailing 'odd' has no partner.
TEST_F(PlantVisualsTest, PairsThatAreNotANameAndAListAreLeftOut) {
    defineVisuals("[ \"leaf\" [ ( ) ] 'stick' 'pot' 'twig' [ 7 ( ) ] 'odd' ]");
    EXPECT_EQ(table().find(Symbol(u"leaf")), nullptr);
    EXPECT_EQ(table().find(Symbol(u"stick")), nullptr);
    plant::VisualList* twig = table().find(Symbol(u"twig"));
    ASSERT_NE(twig, nullptr);
    EXPECT_EQ(twig->visuals.size(), 2u);
    EXPECT_EQ(table().find(Symbol(u"odd")), nullptr);
}

// Two generators seeded with 5 run in step. Each pick from 'leaf' takes one draw modulo 3, so the
// ratios 0, 1 and 2 show which entry came. The empty list and the absent name return null without
// drawing, which the equal final draws confirm.
TEST_F(PlantVisualsTest, APickTakesOneDrawModuloTheListAndAMissingListNone) {
    defineVisuals("[ 'leaf' [ ( heightRatio: 0 ) ( heightRatio: 1 ) ( heightRatio: 2 ) ] 'none' [ ] ]");
    math::Random random(5);
    math::Random twin(5);
    for (int i = 0; i < 6; ++i) {
        const plant::Visual* picked = table().pick(Symbol(u"leaf"), random);
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->heightRatio, static_cast<float>(twin.next() % 3));
    }
    EXPECT_EQ(table().pick(Symbol(u"none"), random), nullptr);
    EXPECT_EQ(table().pick(Symbol(u"absent"), random), nullptr);
    EXPECT_EQ(random.next(), twin.next());
}

TEST_F(PlantVisualsTest, AMissingNameWarnsOnceUntilTheTableIsDefinedAgain) {
    // A plant of thousands of parts asks for the same missing names again
    // and again; a warning each time buried the log and took seconds.
    defineVisuals("[ 'none' [ ] ]");
    math::Random random(5);
    std::string log;
    {
        // Collects what is written while it lives; its text is copied out before the scope ends.
        testing_support::CaptureStream errors;
        for (int i = 0; i < 500; ++i) {
            EXPECT_EQ(table().pick(Symbol(u"absent"), random), nullptr);
            EXPECT_EQ(table().pick(Symbol(u"none"), random), nullptr);
        }
        defineVisuals("[ 'leaf' [ ( ) ] ]");
        EXPECT_EQ(table().pick(Symbol(u"absent"), random), nullptr);
        log = errors.text();
    }
    // 'absent' warns once before the redefinition and once after it, since defining again resets
    // the remembered names. The empty list 'none' warns once across all 500 rounds.
    EXPECT_EQ(testing_support::countOf(log, "no plant visual 'absent'"), 2u) << log;
    EXPECT_EQ(testing_support::countOf(log, "no plant visual 'none'"), 1u) << log;
}

}  // namespace
