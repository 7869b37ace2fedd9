/*
 * Counts each handed list without reading the path or buffer; deserialize always reports success.
 */
#include "framework/AssetStandIns.h"

#include "file/BufferBinary.h"

namespace framework::standin {

void AssetManagerStandIn::loadDefinitions(const String&) { ++m_listsTaken; }

bool AssetManagerStandIn::deserialize(file::BufferBinary&) {
    ++m_listsTaken;
    return true;
}

}  // namespace framework::standin
