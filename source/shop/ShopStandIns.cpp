/*
 * Keeps, in one static record, the last purchase request an item dock made and how many there have
 * been. Each request adds a log line and buys nothing.
 */
#include "shop/ShopStandIns.h"

#include "misc/Log.h"

namespace shop::standin {

namespace {

PurchaseRequests& purchaseRequestStore() {
    static PurchaseRequests kept;
    return kept;
}

}  // namespace

void attemptPurchase(const ItemDockContents& dock, unsigned index) {
    PurchaseRequests& kept = purchaseRequestStore();
    kept.dock = &dock;
    kept.index = index;
    ++kept.count;
    // An index past the end still counts and is logged with the empty symbol's text.
    const Symbol item = index < dock.entryCount() ? dock.entry(index).item : Symbol::empty();
    logReportf(u"shop: entry %u (%s) asked for; there is no shop yet, nothing is bought", index,
               item.text() ? item.text() : u"");
}

const PurchaseRequests& purchaseRequests() { return purchaseRequestStore(); }

void forgetPurchaseRequests() { purchaseRequestStore() = PurchaseRequests(); }

}  // namespace shop::standin
