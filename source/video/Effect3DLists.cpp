/*
 * Creates, finds, frees and saves the named effect lists. Each new list goes into both the name
 * table and the ordered vector, and only the vector deletes them. Reading rebuilds the set through
 * addList, so both containers are filled together.
 */
#include "video/Effect3DLists.h"

#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Log.h"
#include "video/Effect3DList.h"

namespace video {

Effect3DLists::~Effect3DLists() { clear(); }

Effect3DList* Effect3DLists::addList(Symbol name) {
    auto* list = new Effect3DList();
    m_byName.insert(name, list);
    m_ordered.put(list);
    return list;
}

Effect3DList* Effect3DLists::list(Symbol name) const { return m_byName.find(name); }

bool Effect3DLists::contains(Symbol name) const { return m_byName.find(name) != nullptr; }

void Effect3DLists::clear() {
    // Deletion walks the ordered vector, not the table, so a list whose name was taken over is
    // still deleted exactly once; the table is emptied only afterwards.
    for (Effect3DList* list : m_ordered) delete list;
    m_ordered.deallocate();
    m_byName.clear();
}

bool Effect3DLists::serialize(std::FILE* file) const {
    const unsigned named = m_byName.count();
    // The count is checked before any byte is written, so a refused set leaves the file untouched.
    if (named > 0xFFFF) {
        logReportf(u"Effect3DLists::serialize: %u lists do not fit the count; nothing written", named);
        return false;
    }
    if (!file::serializeUShort(static_cast<unsigned short>(named), file)) return false;
    for (const auto& node : m_byName)
        if (!node.m_key.serialize(file) || !node.m_value->serialize(file)) return false;
    return true;
}

bool Effect3DLists::deserialize(file::BufferBinary& buffer) {
    clear();
    unsigned short count = 0;
    if (!file::deserializeUShort(count, buffer)) {
        logReport(u"Effect3DLists::deserialize: the count of lists is cut short");
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        Symbol name;
        if (!name.deserialize(buffer)) {
            logReportf(u"Effect3DLists::deserialize: the name of list %u is damaged or cut short", i);
            return false;
        }
        if (!addList(name)->deserialize(buffer)) {
            logReportf(u"Effect3DLists::deserialize: the list '%s' is damaged or cut short", name.text());
            return false;
        }
    }
    return true;
}

}  // namespace video
