// Weak item handles: an item the island removes (or that is deleted) leaves
// every handle to it null; a handle let go of first leaves the item's list
// sound; an item only taken off the island stays held.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "island/Island.h"
#include "island/ItemTesting.h"
#include "item/Item.h"
#include "item/ItemHandle.h"

namespace {

using namespace island_testing;
using math::Vector3D;

class ItemHandleTest : public ItemFixture {
protected:
    // A coconut on the island.
    item::Item* placed() {
        item::Item* made = newItem(u"coconut", Vector3D(-100, -40, -50));
        island->insertObject(made);
        return made;
    }
};

TEST_F(ItemHandleTest, TheIslandRemovingAnItemClearsEveryHandleToItAndNoOther) {
    // Removed at once, or marked and purged with the island's next sweep.
    for (const bool purged : {false, true}) {
        item::Item* doomed = placed();
        item::Item* kept = placed();
        item::ItemHandle first(doomed);
        item::ItemHandle copied(first);
        item::ItemHandle assigned;
        assigned = copied;
        item::ItemHandle other(kept);
        ASSERT_EQ(assigned.get(), doomed);

        if (purged) {
            doomed->markForRemoval();
            island->purge();
        } else {
            island->removeObject(doomed);
        }

        EXPECT_EQ(first.get(), nullptr) << "purged " << purged;
        EXPECT_FALSE(copied);
        EXPECT_FALSE(assigned);
        EXPECT_EQ(other.get(), kept);
        // A cleared handle takes a new item like an empty one.
        first.reset(kept);
        EXPECT_EQ(first.get(), kept);
        island->removeObject(kept);
        EXPECT_FALSE(first);
        EXPECT_FALSE(other);
    }
}

TEST_F(ItemHandleTest, HandlesLetGoInAnyOrderLeaveTheOthersHeld) {
    item::Item* coconut = placed();
    // Let go of from the middle, the front and the back of the item's list.
    for (const unsigned dropped : {0u, 1u, 2u}) {
        std::vector<std::unique_ptr<item::ItemHandle>> handles;
        for (int i = 0; i < 3; ++i) handles.push_back(std::make_unique<item::ItemHandle>(coconut));
        handles[dropped].reset();
        for (unsigned i = 0; i < handles.size(); ++i) {
            if (i != dropped) {
                EXPECT_EQ(handles[i]->get(), coconut) << dropped << " dropped, handle " << i;
            }
        }
        handles[(dropped + 1) % 3]->reset();
        EXPECT_EQ(handles[(dropped + 2) % 3]->get(), coconut);
    }
    item::ItemHandle last(coconut);
    island->removeObject(coconut);
    EXPECT_FALSE(last);
}

TEST_F(ItemHandleTest, AnItemTakenOffTheIslandStaysHeldUntilItIsDeleted) {
    item::Item* coconut = placed();
    item::ItemHandle handle(coconut);
    // An animal carrying it: it is off the island but alive.
    island->detachObject(coconut);
    EXPECT_EQ(handle.get(), coconut);
    delete coconut;
    EXPECT_FALSE(handle);
}

}  // namespace
