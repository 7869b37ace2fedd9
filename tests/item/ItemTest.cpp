// Items: their saved form (the kind's name, the task's sand dollars) and how a
// saved item is made again by its kind; collision spheres.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Dictionary.h"
#include "island/IslandTesting.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Sphere.h"

namespace {

using namespace island_testing;
using math::Vector3D;

class ItemTest : public IslandFixture {};

TEST_F(ItemTest, ASavedItemComesBackAsItsKind) {
    TestItemDefinition& shell = addItemKind(u"shell");
    std::unique_ptr<item::Item> original(makeItem(shell, Vector3D(5, 6, -7)));
    original->setTaskSandDollars(12);
    bang::Dictionary saved;
    original->write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"type"))->symbol(), Symbol(u"item"));
    EXPECT_EQ(saved.lookup(Symbol(u"definition"))->symbol(), Symbol(u"shell"));
    EXPECT_EQ(saved.lookup(Symbol(u"taskSandDollars"))->number(), 12.0f);

    std::unique_ptr<item::Item> copy(item::Item::restore(saved));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->definition(), &shell);
    EXPECT_EQ(copy->position(), Vector3D(5, 6, -7));
    EXPECT_EQ(copy->taskSandDollars(), 12u);
    EXPECT_TRUE(copy->isItem());
    EXPECT_EQ(copy->asItem(), copy.get());

    copy->setTaskSandDollars(0);
    bang::Dictionary again;
    copy->write(again);
    EXPECT_EQ(again.lookup(Symbol(u"taskSandDollars")), nullptr) << "none for a task: not written";
}

TEST_F(ItemTest, AnItemOfAnUnknownKindIsLeftOut) {
    addItemKind(u"shell");
    testing_support::CaptureStream warnings;
    for (const char16_t* script : {u"( type: 'item' definition: 'pebble' )", u"( type: 'item' )",
                                   u"( type: 'item' definition: \"shell\" )"})
        EXPECT_EQ(item::Item::restore(value(script).dictionary()), nullptr);
    EXPECT_NE(warnings.text().find("no known item definition"), std::string::npos);
}

TEST_F(ItemTest, ALaterKindOfTheSameNameTakesThePlace) {
    addItemKind(u"shell", 3);
    TestItemDefinition& second = addItemKind(u"shell", 8);
    EXPECT_EQ(item::ItemDatabase::instance().definitionCount(), 1u);
    EXPECT_EQ(item::ItemDatabase::instance().definition(Symbol(u"shell")), &second);
    EXPECT_EQ(second.visualHeight(), 8.0f);
    EXPECT_EQ(item::ItemDatabase::instance().definition(Symbol(u"pebble")), nullptr);
}

TEST_F(ItemTest, CollisionShapesTouchSpheres) {
    std::unique_ptr<item::Item> ball(makeItem(addItemKind(u"ball", 10, 5), Vector3D(100, 0, 0)));
    std::unique_ptr<item::Item> flat(makeItem(addItemKind(u"rug"), Vector3D(100, 0, 0)));
    ASSERT_EQ(ball->collisionShapeCount(), 1u);
    EXPECT_EQ(flat->collisionShapeCount(), 0u);
    EXPECT_TRUE(ball->touchesSphere(math::Sphere(Vector3D(110, 0, 0), 6)));
    EXPECT_FALSE(ball->touchesSphere(math::Sphere(Vector3D(120, 0, 0), 6)));
    EXPECT_FALSE(flat->touchesSphere(math::Sphere(Vector3D(100, 0, 0), 6)));
}

}  // namespace
